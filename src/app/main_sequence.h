#pragma once
#include <optional>
#include <string>

#include "services/game_modes.h"
#include "services/game_stats.h"
#include "services/player.h"
#include "services/screens.h"

namespace app {

inline constexpr int UNLOCK_RANK = 3;  // best-time positions 1..3 unlock the next time-trial level

// One entry of the level table.
struct LevelEntry {
  std::string levelType;  // the level-kind keyword as stored
  int rewardItem = 0;     // inventory item won with the level; 0 for none
};

// What the screen sequence reads and changes outside the screens: the global objects of start-up
// (currentPlayer, gameStats, levelTypes, sceneIndex, inventory, highScoreHandler, gui) and the few
// platform calls main makes between screens.
class SequenceServices {
 public:
  virtual ~SequenceServices() = default;

  // currentPlayer
  virtual int playerLevel() const = 0;
  virtual void setPlayerLevel(int level) = 0;
  virtual bool playerHasSavedGame() const = 0;
  virtual void setPlayerHasSavedGame(bool value) = 0;
  virtual void setPlayerCanGetExtras(bool value) = 0;
  virtual bool hasSceneBeenCompleted(int level) const = 0;
  virtual void markSceneCompleted(int level) = 0;
  virtual void resetSceneMap() = 0;
  virtual int lastCasualLevelPlayed() const = 0;
  virtual int highestCasualLevel() const = 0;
  virtual void setHighestCasualLevel(int level) = 0;
  virtual void setLevelWasUnlocked(bool value) = 0;
  // playerProfiles.savePlayer(currentPlayer)
  virtual void savePlayer() = 0;
  // inventory.addItem
  virtual void addInventoryItem(int itemId, int count) = 0;

  // gameStats
  virtual int levelNumber() const = 0;
  virtual bool showIntro() const = 0;
  virtual bool fullScreen() const = 0;

  // levelTypes().List[level], sceneIndex
  virtual std::optional<LevelEntry> levelEntry(int level) const = 0;
  virtual bool sceneIndexContains(int level) const = 0;

  // highScoreHandler: enter the time of the won time-trial level, and the current player's
  // position (1-based; 0 when absent) in that level's best times.
  virtual void addPlayerTime() = 0;
  virtual int playerTimePosition() const = 0;

  // gui, hit layers, drawing state, frameTimer, the window and its pointer
  virtual void hideAllPages() = 0;
  virtual void mouseFlush() = 0;
  // Shows the page with others hidden and initial states reset, without sound; it becomes the page
  // the next title screen opens on.
  virtual void showPage(int pageId) = 0;
  virtual void clearHitLayers() = 0;
  virtual void resetDrawOrigin() = 0;
  virtual void resetFrameTimer() = 0;
  virtual void disableMaximizeBox() = 0;
  virtual void enableMinMaxBoxes() = 0;
  virtual void hideMousePointer() = 0;
};

// How the sequence ended: the exit code, and the screen it needed that is not built (if that is why).
struct SequenceEnd {
  int exitCode = 0;
  std::optional<ScreenKind> missingScreen;
};

// The end of start-up: the splash screens (unless `playSplash` is false), then the intro when the
// settings ask for it (and `playIntro` is true). A screen that is not built is skipped with a message.
void playOpening(ScreenFactory& factory, SequenceServices& services, bool playSplash = true, bool playIntro = true);

// One level played the way the adventure plays it, without the map or the level's scene: the kind
// from the level table, the screen made, initialised and played with its global set. The outcome,
// or nothing (with a message) when the level has no known kind or its screen is not built.
std::optional<int> playLevel(ScreenFactory& factory, SequenceServices& services, int levelNumber);

// One story scene ("0.scene", "<level>.scene") played as the adventure plays it: its outcome, or
// nothing (with no message) when the cut-scene screen is not built.
std::optional<int> playScene(ScreenFactory& factory, SequenceServices& services, const std::string& fileName);
// After a won time-trial level: its time enters the best-time table, and a top-three time on the
// highest unlocked level unlocks the next; the player is saved.
void recordTimeTrialWin(SequenceServices& services);

// The endless screen sequence: title screen, then the adventure (prologue, world map, cut-scene,
// level, ending) or the time trial (trophy room, match-three level), then back. It returns when the
// title screen leaves the game, or when a screen it needs is not built (with a message on the
// standard error stream).
SequenceEnd runMainSequence(ScreenFactory& factory, SequenceServices& services);

}  // namespace app
