#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "audio/audio_backend.h"
#include "platform/image.h"

namespace ui {
class tScreenFader;
}
namespace particles {
class tlParticleManager;
class tlEffectsLibrary;
}  // namespace particles

// The level-end scroll: the result message fading in over the play area, the adventure reward item
// or the time-trial statue under it, the win or fail jingle, and a star burst on a win. Every level
// screen makes one in its initialise (`Init` with its fader), calls `add` when the level ends,
// `Update` every logic step, `Draw` every frame, and `stopStinger` (plus displayDuration = -1 on the
// shown scroll) when the player retries. All timing is in ticks of the 10 Hz frameTimer.

inline constexpr std::uint8_t SCROLL_LEVEL_COMPLETE = 1;
inline constexpr std::uint8_t SCROLL_LEVEL_FAILED = 2;
// displayDuration of a failed scroll: a tick never reached in play.
inline constexpr std::int64_t SCROLL_NEVER = 2592000;

// The message of an outcome and of a fail reason every level kind may fail with (1 to 3); "" for any
// other reason, whose words are its kind's.
std::string_view scrollMessage(int outcome, int failReason);

class tInfoScroll {
 public:
  float x = 0, y = 0;
  float alpha = 0, targetAlpha = 0;
  float fadeSpeed = 0;
  std::string txt;
  float scale = 0;
  float fontScale = 0;
  std::uint8_t fading = 0;  // 0 still, 1 fading in, 2 fading out
  std::int64_t fadeInDelay = 0;
  std::int64_t displayDuration = 0;  // tick at which it fades out; 0 never
  std::uint8_t soundPlayed = 0;

  void setText(std::string_view text) { txt = std::string(text); }
  // The message centred on (x, y) in scrollFont; the current draw state applies.
  void drawTxt(int x, int y) const;
};

// The two jingles. A jingle that cannot be heard (no audio device, or a channel that does not play)
// is timed on the logic steps instead, for its length, so the screens that wait for it show the
// same things for the same time as with sound.
class tStinger {
 public:
  tStinger();  // loads the sounds
  audio::SoundPtr sndFail;
  audio::SoundPtr sndWin;
  std::uint8_t soundPlayed = 0;
  audio::ChannelPtr chan;
  int silentMsLeft = 0;  // what is left of a jingle timed on the steps

  void loadSounds();
  // 0 the failure jingle, 1 the win jingle, at the music volume; nothing without that sound.
  void Play(int which);
  // One logic step of 16 ms.
  void step();
  // The jingle is heard, or its timed length has not run out.
  bool isPlaying() const;
};

// An adventure level's reward: a 32-frame item between two turning stars.
class tRewardItem {
 public:
  platform::ImagePtr img;
  platform::ImagePtr imgStar;
  float Frame = 0;
  std::shared_ptr<ui::tScreenFader> fader;
  std::array<float, 2> starAngle{};
  std::array<float, 2> starSpeed{};

  // None for item 0.
  static std::shared_ptr<tRewardItem> Init(int item, std::shared_ptr<ui::tScreenFader> fader);
  void Update();
  void Draw(int x, int y, float alpha) const;
};

// The time-trial statues: gold, silver, bronze (awardType 1..3; -1 none).
class tCasualRewardItem {
 public:
  std::array<platform::ImagePtr, 3> img;
  platform::ImagePtr imgStar;
  float Frame = 0;
  std::shared_ptr<ui::tScreenFader> fader;
  int awardType = -1;
  std::array<float, 2> starAngle{};
  std::array<float, 2> starSpeed{};

  static std::shared_ptr<tCasualRewardItem> Init(std::shared_ptr<ui::tScreenFader> fader);
  void Update();
  // Draws nothing while no statue is set.
  void Draw(int x, int y, float alpha) const;
};

class tInfoScrolls {
 public:
  tInfoScrolls();
  ~tInfoScrolls();
  tInfoScrolls(const tInfoScrolls&) = delete;
  tInfoScrolls& operator=(const tInfoScrolls&) = delete;

  platform::ImagePtr img;
  std::shared_ptr<tInfoScroll> scroll;
  std::shared_ptr<tStinger> stinger;
  std::shared_ptr<ui::tScreenFader> fader;
  std::uint8_t levelStatus = 0;
  std::shared_ptr<tRewardItem> rewardItem;
  std::shared_ptr<tCasualRewardItem> casualRewardItem;
  std::shared_ptr<particles::tlParticleManager> particleManager;
  std::shared_ptr<particles::tlEffectsLibrary> library;
  std::uint8_t showingParticles = 0;

  // A handler for the running mode (gameMode 2 adventure: jingles and the current level's reward;
  // 1 time trial: the win jingle and the statues).
  static std::shared_ptr<tInfoScrolls> Init(std::shared_ptr<ui::tScreenFader> fader);

  // Shows a new scroll (replacing any shown one) with `message`: outcome 1 complete, 2 failed;
  // fadeSpeed alpha per step; delay and display time in seconds (display 0: stays).
  void add(std::uint8_t outcome, float fadeSpeed, std::int64_t delay, std::int64_t displayTime, float x, float y,
           float scale, float fontScale, std::string_view message);
  void Update();
  void Draw() const;
  void stopStinger();
  // The statue of a won time-trial scroll: 1 gold, 2 silver, 3 bronze; other values are ignored.
  void setAward(int award);

  // Where the scroll is drawn: (x, y), moved up to y x 0.8 when something shows under it.
  std::array<int, 2> drawingPoint() const;
};
