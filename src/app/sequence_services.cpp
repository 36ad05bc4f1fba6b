/*
 * Maps the sequence's service calls onto the game's global state: the current player, game stats,
 * the level table, the scene index, the high-score handler, the menu GUI and the platform layer.
 * Player calls do nothing when no player is loaded, and the getters then return a fallback of 0,
 * false or -1. Boolean flags are stored on the player as the ints 1 or 0.
 */
#include "app/sequence_services.h"

#include <string>

#include "adventure/inventory.h"
#include "adventure/scene_map.h"
#include "services/game_stats.h"
#include "services/globals.h"
#include "services/os_services.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "level/best_times.h"
#include "level/level_types.h"
#include "platform/display.h"
#include "ui/gui.h"
#include "platform/hit_test.h"
#include "platform/input.h"

namespace app {

int GameSequenceServices::playerLevel() const { return currentPlayer ? currentPlayer->level : 0; }
void GameSequenceServices::setPlayerLevel(int level) {
  if (currentPlayer) currentPlayer->level = level;
}
// Any nonzero stored value counts as a saved game.
bool GameSequenceServices::playerHasSavedGame() const { return currentPlayer && currentPlayer->hasSavedGame != 0; }
void GameSequenceServices::setPlayerHasSavedGame(bool value) {
  if (currentPlayer) currentPlayer->hasSavedGame = value ? 1 : 0;
}
void GameSequenceServices::setPlayerCanGetExtras(bool value) {
  if (currentPlayer) currentPlayer->canGetExtras = value ? 1 : 0;
}
bool GameSequenceServices::hasSceneBeenCompleted(int level) const {
  // Only a stored value of exactly 1 counts as completed, so for example 2 reads as false.
  return currentPlayer && currentPlayer->hasSceneBeenCompleted(level) == 1;
}
void GameSequenceServices::markSceneCompleted(int level) {
  if (currentPlayer) currentPlayer->markSceneCompleted(level);
}
void GameSequenceServices::resetSceneMap() {
  if (currentPlayer) currentPlayer->resetSceneMap();
}
// Gives -1 with no player, unlike the 0 the other getters use.
int GameSequenceServices::lastCasualLevelPlayed() const {
  return currentPlayer ? currentPlayer->lastCasualLevelPlayed : -1;
}
int GameSequenceServices::highestCasualLevel() const { return currentPlayer ? currentPlayer->highestCasualLevel : 0; }
void GameSequenceServices::setHighestCasualLevel(int level) {
  if (currentPlayer) currentPlayer->highestCasualLevel = level;
}
void GameSequenceServices::setLevelWasUnlocked(bool value) {
  if (currentPlayer) currentPlayer->levelWasUnlocked = value ? 1 : 0;
}
// The setters above change only the in-memory player; this call writes it through the profiles
// store.
void GameSequenceServices::savePlayer() {
  if (currentPlayer) playerProfiles().savePlayer(*currentPlayer);
}
void GameSequenceServices::addInventoryItem(int itemId, int isNew) {
  // isNew is narrowed to uint8_t, so only its low byte arrives: 256 becomes 0 and 257 becomes 1.
  if (adventure::inventory) adventure::inventory->addItem(itemId, static_cast<std::uint8_t>(isNew));
}

int GameSequenceServices::levelNumber() const { return gameStats.levelNumber; }
// showIntro and fullScreen are true only when the stored value is exactly 1.
bool GameSequenceServices::showIntro() const { return gameStats.general.showIntro == 1; }
bool GameSequenceServices::fullScreen() const { return gameStats.display.fullScreen == 1; }

// An unknown level gives nullopt; a known one gives its type keyword and reward item from the
// shared level table.
std::optional<LevelEntry> GameSequenceServices::levelEntry(int level) const {
  const level::tLevelInfo* info = level::levelTypes().ValueForKey(level);
  if (!info) return std::nullopt;
  return LevelEntry{info->levelType, info->rewardItem};
}
bool GameSequenceServices::sceneIndexContains(int level) const {
  // The scene index is keyed by the level's decimal string, so level 12 looks up "12".
  return adventure::sceneIndex.count(std::to_string(level)) > 0;
}

void GameSequenceServices::addPlayerTime() { level::highScoreHandler().addPlayerTime(); }
int GameSequenceServices::playerTimePosition() const {
  if (!currentPlayer) return 0;
  const int position =
      level::highScoreHandler().getPositionInList(currentPlayer->name, currentPlayer->lastCasualLevelPlayed);
  // Zero or negative positions from the handler are reported as 0.
  return position > 0 ? position : 0;
}

void GameSequenceServices::hideAllPages() { ui::gui().hideAllPages(); }
void GameSequenceServices::mouseFlush() { ui::gui().mouseFlush(); }
void GameSequenceServices::showPage(int pageId) {
  // Out-of-range ids are ignored: with 8 pages, ids -1 and 8 show nothing, while 0 through 7 show
  // that page.
  if (pageId >= 0 && pageId < static_cast<int>(ui::gui().menupage.size()))
    ui::gui().menupage[static_cast<std::size_t>(pageId)].show(true, true, false, false);
}

void GameSequenceServices::clearHitLayers() { platform::clearHitLayers(0); }
void GameSequenceServices::resetDrawOrigin() { platform::setDrawOrigin(0, 0); }
// Sets the frame timer's tick count back to 0.
void GameSequenceServices::resetFrameTimer() { frameTimer().setTicks(0); }
void GameSequenceServices::disableMaximizeBox() { app::disableMaximizeBox(); }
void GameSequenceServices::enableMinMaxBoxes() { app::enableMinMaxBoxes(); }
void GameSequenceServices::hideMousePointer() { platform::hidePointer(); }

}  // namespace app
