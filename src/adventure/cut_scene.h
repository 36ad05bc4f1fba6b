#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adventure/scene_files.h"
#include "services/screens.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "ui/parchment_text.h"

class tScreenBorder;
namespace audio {
class tAudio;
}
namespace level {
class tWeather;
}
namespace particles {
class tlParticleManager;
class tlEffectsLibrary;
}  // namespace particles
namespace ui {
class tBackgroundImage;
class tFullScreenFader;
class tScreenFader;
class tGUITextBox;
}  // namespace ui

namespace adventure {

class tStringBuilder;

// A character picture: a grid of square cells drawn tile by tile with its bottom centre on the
// slot's point. Hit-tested pixel by pixel on LAYER_CHARACTERS, tagged with its id.
class tCharacter : public tCharacterParams {
 public:
  platform::ImagePtr img;
  float alpha = 1;
  float targetAlpha = 1;

  // "scenes/characters/" + name + ".char" and its picture; none (with the reason) when the file
  // is missing or refused.
  static std::shared_ptr<tCharacter> Init(const std::string& name, std::string* error);
  static std::shared_ptr<tCharacter> fromParams(const tCharacterParams& params);
  void refreshCollisionLayer(int x, int y) const;
  void Draw(int x, int y, float faderAlpha) const;
};

// Every hotspot of the hotspot table; the scene's list picks the clickable ones (LAYER_HOTSPOTS,
// tagged with their ids).
class tHotspots {
 public:
  std::map<std::string, tHotSpot> map;
  float textScale = ui::kParchmentTextScale;
  void Load();
  void refreshCollisionLayer(const std::optional<std::vector<std::string>>& list) const;
};

// The blinking click-to-continue icon at the pointer.
class tSceneClick {
 public:
  platform::ImagePtr img;
  float Frame = 0;
  void Update() { Frame = Frame + 0.05f >= 2 ? Frame + 0.05f - 2 : Frame + 0.05f; }
  void Draw() const;
};

// Play's result when the scene file could not be used: the level goes on without its scene and the
// scene is not recorded as seen.
inline constexpr int SCENE_NOT_LOADED = app::SCENE_NOT_LOADED;

// The screen that plays one story scene: backgrounds in two camera views, up to two characters,
// weather, music and incidental sounds, the dialogue in speech bubbles, then a verb-sentence puzzle
// until the scene's win action is formed; the post-dialogue follows and a click ends the scene.
class tcutScene : public app::tCutSceneScreen {
 public:
  tcutScene();
  ~tcutScene() override;

  std::string sceneTitle;
  std::array<std::uint8_t, 2> charExists{};
  std::array<std::shared_ptr<tCharacter>, 2> charsFront;
  std::array<std::shared_ptr<tCharacter>, 2> charsBack;
  std::array<std::shared_ptr<platform::Pixmap>, 2> background;
  std::array<std::shared_ptr<platform::Pixmap>, 2> altBackground;
  int helpID = 0;
  std::uint8_t fairyAvatar = 0;
  std::uint8_t isProlog = 0;
  std::map<std::string, std::shared_ptr<platform::Pixmap>> backgroundCache;
  std::array<std::shared_ptr<ui::tBackgroundImage>, 2> bkgImageToDraw;
  std::uint8_t canProcessDialog = 0;
  std::array<int, 2> characterXPos{};
  std::uint8_t charFacing = 0;
  int weatherType = 0;
  std::string musicFile;
  platform::ImagePtr avatar;
  std::string incidentalList;
  std::shared_ptr<tHotspots> hotspots;
  std::optional<std::vector<std::string>> hotspotList;
  std::shared_ptr<ui::tScreenFader> fader;
  std::shared_ptr<tStringBuilder> stringBuilder;
  std::shared_ptr<ui::tGUITextBox> actionTextGadget;
  std::shared_ptr<tScreenBorder> border;
  std::shared_ptr<level::tWeather> weather;
  std::shared_ptr<audio::tAudio> sound;
  std::optional<std::vector<tWinAction>> winAction;
  int usedItem = 0;
  std::shared_ptr<particles::tlParticleManager> particleManager;
  std::shared_ptr<particles::tlEffectsLibrary> library;
  int RETURN_TO_MAP = 0;
  std::shared_ptr<ui::tFullScreenFader> FULLSCREENFADER;
  int highlightHelpButtonAt = -1;
  std::shared_ptr<tSceneClick> clickIcon;
  std::string loadError;  // empty unless the scene file could not be used
  std::string sceneFile;  // the file name under scenes/, for messages

  // Reads "scenes/" + fileName and what it names. A scene that cannot be used (a refused scene or
  // character file, or an item, hotspot or character named that is not there: checkSceneObjects)
  // comes back with loadError set (also written to the standard error stream); its Play then
  // returns SCENE_NOT_LOADED at once.
  static std::shared_ptr<tcutScene> Init(const std::string& fileName);
  // The same from the file's lines (tests); `fileName` is for messages.
  static std::shared_ptr<tcutScene> fromLines(const std::vector<std::string>& lines, const std::string& fileName);

  void initialise() override;
  int Play() override;
  void updateLogic() override;
  void drawScreen() override;
  bool loopDone() const override;
  void cleanUp() override;
  void abortGame() override;

  void showHelp();
  void showHint();
  void endOfSceneChecker();
  void updateCharacterAlpha();
  void Update();
  void refreshCollisionLayer() const;
  void Draw() const;
  void checkMouse();
  void parseGUI();
  void levelDone(int status) { levelStatus = static_cast<std::uint8_t>(status); }

  // The characters of the current view at the left and right slots (none where empty).
  std::array<std::shared_ptr<tCharacter>, 2> viewCharacters() const;
  // A sound of the cut-scene bank by field name; an incidental sound by its exact cached name.
  void playSound(std::string_view field) const;
  void playIncidental(const std::string& name) const;
  // The item sparkle at a cell of the inventory.
  void sparkleAt(int x, int y) const;

 private:
  void refuse(const std::string& fileName, std::string problem);
  bool clickThisStep() const;
};

// The scene being played (app::runningScreens().cutScene), or none.
std::shared_ptr<tcutScene> runningCutScene();

}  // namespace adventure
