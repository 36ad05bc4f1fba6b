#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/screen.h"

class tScreenBorder;
class tStore;
class tInfoScrolls;
namespace ui {
class tGUITextBox;
}

namespace app {

// Level outcomes (`levelStatus`, the result of a level screen's Play) and the "back" result of the
// world map and the trophy room.
inline constexpr int LEVEL_PLAYING = 0;
inline constexpr int LEVEL_COMPLETE = 1;
inline constexpr int LEVEL_FAILED = 2;
inline constexpr int LEVEL_ABORTED = 10;
inline constexpr int RESULT_BACK = -1;
// A cut-scene's Play result when its scene file could not be used (the reason went to the standard
// error stream): the level goes on without the scene, which is not recorded as seen.
inline constexpr int SCENE_NOT_LOADED = -2;

// A level screen: the match-three level and the eight puzzle kinds (and the amulet stage of the
// mirror level). Play returns `levelStatus` (1 won, 2 failed, 10 left through "Exit Game") once the
// screen has faded out and its music has stopped. `initialise` reads the level given by
// gameStats.levelNumber.
class tLevelScreen : public tScreen {
 public:
  // 0 while the level is being played; the pause screen and the quit handling act only then.
  std::uint8_t levelStatus = LEVEL_PLAYING;
  // The pause screen's "Exit Game": sets levelStatus to 10 and puts the candle out; Play then ends
  // with the outcome 10.
  virtual void abortGame() = 0;
  // The amulet-lock stage while it runs inside the mirror level (its levelStatus and abortGame take
  // the place of the level's own), else none.
  virtual std::shared_ptr<tLevelScreen> activeStage() { return nullptr; }
  // The HUD page the level plays on; the pause screen shows it again on resuming.
  virtual int hudPage() const = 0;

  std::shared_ptr<tScreenBorder> border;     // places the HUD's "Back to Map" and "Try Again"
  std::shared_ptr<tStore> dataStore;         // the retry snapshot of the level's start
  std::shared_ptr<tInfoScrolls> infoScroll;  // the level-end scroll
};

// The world map and the trophy room: the player chooses a level or goes back. Play returns the
// chosen level (the map: the adventure level, also stored in gameStats.levelNumber; the trophy
// room: the time-trial level 1..40, with gameStats.levelNumber set to its level file's number and
// currentPlayer.lastCasualLevelPlayed to the level) once faded out with the music stopped, or -1
// (RESULT_BACK) when the player leaves to the title screen.
class tLevelSelectScreen : public tScreen {
 public:
  // -1 until a level has been chosen; the pause screen and the quit handling pause only before.
  int nodeClicked = -1;
  // Set to 1 by the pause screen's "Exit Game", after which the screen leaves to the title screen.
  std::uint8_t RETURN_TO_FRONTEND = 0;
};

// The trophy room adds what page 121's initial states read.
class tTrophyRoomScreen : public tLevelSelectScreen {
 public:
  int selectedLevel = -1;  // below 0 when none is selected, else 1..40
  std::shared_ptr<ui::tGUITextBox> awardText;
};

// A story cut-scene, built from the scene file "scenes/" + its file name. Play returns its
// levelStatus: 10 when the player left it (the inventory is then restored), any other value when
// it ended normally.
class tCutSceneScreen : public tScreen {
 public:
  std::uint8_t levelStatus = LEVEL_PLAYING;
  std::uint8_t hideInventory = 0;  // 1 hides the verb, help and "Inventory" gadgets of page 11
  virtual void abortGame() = 0;
};

// The story intro: while it plays (RETURN_TO_MAP 0) a close request ends the program at once.
class tIntroScreen : public tScreen {
 public:
  int RETURN_TO_MAP = 0;
};

// Every screen main runs. A level is one kind of screen: which level kind it is comes from the
// request's level-table keyword and, once it runs, from the level itself.
enum class ScreenKind {
  Splash,
  Intro,
  FrontEnd,
  OverviewMap,
  TrophyRoom,
  CutScene,
  Ending,
  Level,
};

// A readable name for messages ("the world map").
std::string_view screenName(ScreenKind kind);

// The screen globals: each holds its screen while main runs it and is empty otherwise. The pause
// screen, the quit handling, the menu pages and the help system reach the running screen here; the
// level being played is one global whatever its kind, which answers for itself.
struct RunningScreens {
  std::shared_ptr<tScreen> splash;
  std::shared_ptr<tIntroScreen> intro;
  std::shared_ptr<tScreen> frontEnd;
  std::shared_ptr<tLevelSelectScreen> overviewMap;
  std::shared_ptr<tTrophyRoomScreen> trophyRoom;
  std::shared_ptr<tCutSceneScreen> cutScene;
  std::shared_ptr<tScreen> ending;
  std::shared_ptr<tLevelScreen> level;  // the level being played, whatever its kind

  // Stores `screen` in the global of its kind (empty when it is not of that global's type).
  void hold(ScreenKind kind, const std::shared_ptr<tScreen>& screen);
  // Empties the global of that kind.
  void release(ScreenKind kind) { hold(kind, nullptr); }
  // The screen held in the global of that kind, or none.
  std::shared_ptr<tScreen> held(ScreenKind kind) const;
  // The kind whose global holds `screen`, if any.
  std::optional<ScreenKind> kindOf(const tScreen* screen) const;
  // The level screen being played, if any.
  std::shared_ptr<tLevelScreen> runningLevel() const { return level; }
  // What is played now: the running level's active stage (the amulet lock of the mirror level), else
  // the running level; none when no level runs.
  std::shared_ptr<tLevelScreen> playedStage() const;
};

RunningScreens& runningScreens();

// What main asks for: the kind, and the arguments some screens take (the title screen's
// initialise(lastOutcome), tcutScene.Init(fileName), the level's kind).
struct ScreenRequest {
  ScreenKind kind = ScreenKind::FrontEnd;
  int lastOutcome = 0;
  std::string sceneFile;
  std::string levelKind;  // for a level: the level table's upper-case kind keyword
};

// Makes the screens main runs. A kind that is not built gives no screen.
class ScreenFactory {
 public:
  virtual ~ScreenFactory() = default;
  virtual std::shared_ptr<tScreen> create(const ScreenRequest& request) = 0;
};

}  // namespace app
