#pragma once
#include "app/main_sequence.h"

namespace app {

// The screen sequence's view of the game's own global objects. Services of modules that are not
// built yet answer as if empty: no level table entry, no scene index entry, no best times.
class GameSequenceServices : public SequenceServices {
 public:
  int playerLevel() const override;
  void setPlayerLevel(int level) override;
  bool playerHasSavedGame() const override;
  void setPlayerHasSavedGame(bool value) override;
  void setPlayerCanGetExtras(bool value) override;
  bool hasSceneBeenCompleted(int level) const override;
  void markSceneCompleted(int level) override;
  void resetSceneMap() override;
  int lastCasualLevelPlayed() const override;
  int highestCasualLevel() const override;
  void setHighestCasualLevel(int level) override;
  void setLevelWasUnlocked(bool value) override;
  void savePlayer() override;
  void addInventoryItem(int itemId, int count) override;

  int levelNumber() const override;
  bool showIntro() const override;
  bool fullScreen() const override;

  std::optional<LevelEntry> levelEntry(int level) const override;
  bool sceneIndexContains(int level) const override;

  void addPlayerTime() override;
  int playerTimePosition() const override;

  void hideAllPages() override;
  void mouseFlush() override;
  void showPage(int pageId) override;
  void clearHitLayers() override;
  void resetDrawOrigin() override;
  void resetFrameTimer() override;
  void disableMaximizeBox() override;
  void enableMinMaxBoxes() override;
  void hideMousePointer() override;
};

}  // namespace app
