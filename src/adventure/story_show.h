#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "services/screens.h"
#include "platform/image.h"

namespace ui {
class tBackgroundImage;
class tFullScreenFader;
}  // namespace ui

namespace adventure {

// End states of the story shows (RETURN_TO_MAP).
inline constexpr int SHOW_RUNNING = 0;
inline constexpr int SHOW_LEAVING = 1;
inline constexpr int SHOW_FADING = 2;
inline constexpr int SHOW_DONE = 3;

// One picture of a show: it fades in over the pictures before it, zooms by moving its corners, and
// carries a caption that grows and drifts upwards.
struct tDynamicImage {
  std::string path;  // loaded shortly before it is shown, and let go once a picture covers it
  std::shared_ptr<ui::tBackgroundImage> image;
  bool opaque = false;  // the loaded picture hides all that is drawn before it once fully faded in
  std::string caption;
  float captionScale = 0.65f;
  float captionY = 500;
  float alpha = 0;
  int fadeDir = 0;  // 1 while fading in
  float cornerSpeed = 0;
  float cornerxOffset = 0;  // never below 0
  float corneryOffset = 0;  // 0.75 of the horizontal one, never below 0
};

struct tBird {
  float x = 0;
  float y = 0;
  float Frame = 0;
  float xspeed = 0;
};

// A few small birds flapping across the title picture towards the right edge.
class tBirdFlock {
 public:
  platform::ImagePtr img;  // nine cells of 64 x 64
  std::list<tBird> List;
  int startX = 0;
  int startY = 0;

  static std::shared_ptr<tBirdFlock> Init(int x, int y, int count);
  void makeFlock(int count);
  // Birds move on by their speed; one past x 832 is gone.
  void Update();
  void Draw(float alpha) const;
};

// The pictures of a show in order, and those shown so far (later ones drawn over earlier ones).
class tImageHandler {
 public:
  explicit tImageHandler(float captionStartScale) : captionStartScale_(captionStartScale) {}

  std::vector<std::shared_ptr<tDynamicImage>> cache;
  std::vector<std::shared_ptr<tDynamicImage>> visible;
  int imagePtr = -1;  // the last picture shown
  std::shared_ptr<tBirdFlock> flock;
  int flockAtPicture = -1;  // the flock starts with this picture (the intro's title)

  // Only the first picture is loaded here; each later one is loaded once the picture before it has
  // faded in (or when it is shown, at the latest).
  void add(const std::string& path, const std::string& caption, float cornerOffset, float cornerSpeed);
  // The next picture starts fading in; nothing once every picture is shown.
  void showNext();
  // Shows the next picture when the show's clock has passed `switchAtMs[k]` while picture k is the
  // last shown; then one step of every shown picture (in the step in which a picture ends its fade,
  // the pictures after it wait). A picture that ends its fade opaque lets go of the pictures under
  // it, which it hides for good, and the picture after it is loaded.
  void Update(int clockMs, const std::vector<int>& switchAtMs);
  // Drops every shown picture but `keep`.
  void flushImages(const std::shared_ptr<tDynamicImage>& keep);
  void Draw() const;

 private:
  void load(int index);
  void pictureFadedIn(std::size_t visibleIndex);

  float captionStartScale_;
};

// The common run of the intro and the ending: the picture show timed against its music track's
// play position, "Skip", and the end states. Without a track to play (the music file missing or
// not playable) the show follows the clock instead and ends after `lengthMs`.
class tStoryShow {
 public:
  tStoryShow(float captionStartScale, std::vector<int> switchAtMs, int lengthMs, int skipGadget);

  std::uint8_t levelStatus = 0;  // always 0: "Skip" acts while it is
  std::shared_ptr<ui::tFullScreenFader> FULLSCREENFADER;
  tImageHandler cache;

  // The show's clock in milliseconds: the music's play position, or the time of the steps run
  // since the show started when no track plays.
  int clockMs() const;
  bool followsClock() const { return followsClock_; }

 protected:
  // The fader, and the music handler for "music/" + track.
  void prepare(const std::string& track);
  // Fades in, starts the track once (no loop) and shows the first picture.
  void startShow();
  // One logic step of either show.
  void step(int& returnToMap);
  void drawShow() const;
  bool showDone(int returnToMap) const;
  // A click of the skip button; the intro also takes its check box.
  virtual void parseGUI(int& returnToMap);
  void endOfGameChecker(int& returnToMap);

 private:
  std::vector<int> switchAtMs_;
  int lengthMs_;
  int skipGadget_;
  bool followsClock_ = false;
  int steps_ = 0;
};

// The story intro at start-up: three pictures, the last the game's title with a flock of birds,
// "Skip" and the "Always show this at startup" check box (saved with the settings at once).
class tIntro final : public app::tIntroScreen, public tStoryShow {
 public:
  tIntro();
  int stored_GUIPage = 0;  // the page shown again afterwards

  void initialise() override;
  int Play() override;
  void updateLogic() override { step(RETURN_TO_MAP); }
  void drawScreen() override { drawShow(); }
  bool loopDone() const override { return showDone(RETURN_TO_MAP); }
  void loadGraphics();

 protected:
  void parseGUI(int& returnToMap) override;
};

// The story ending after the last level (and on request from the extras page): five captioned
// pictures and "Skip", after two seconds of black.
class tEnding final : public app::tScreen, public tStoryShow {
 public:
  tEnding();
  int RETURN_TO_MAP = SHOW_RUNNING;

  void initialise() override;
  int Play() override;
  void updateLogic() override { step(RETURN_TO_MAP); }
  void drawScreen() override { drawShow(); }
  bool loopDone() const override { return showDone(RETURN_TO_MAP); }
  void loadGraphics();
};

}  // namespace adventure
