/*
 * Checks tPlayer's spell reset, scene-completion map and help-item clearing, each test setting the
 * shared globals or hooks it needs and putting them back.
 */
#include "services/player.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(Player, ResetSpellsFollowsTheUnlimitedMode) {
  tPlayer player;
  player.spellcasts.fill(7);
  // With mode 0, the first two slots get 3, the last slot gets 1 and the rest get 0. With mode 1,
  // the first nine slots get 3.
  spellCheatMode = 0;
  player.resetSpells();
  EXPECT_EQ(player.spellcasts, (std::array<int, 10>{3, 3, 0, 0, 0, 0, 0, 0, 0, 1}));
  spellCheatMode = 1;
  player.resetSpells();
  EXPECT_EQ(player.spellcasts, (std::array<int, 10>{3, 3, 3, 3, 3, 3, 3, 3, 3, 1}));
  // spellCheatMode is shared by every test, so it goes back to 0.
  spellCheatMode = 0;
}

TEST(Player, SceneMapAnswersOnlyExactlyOneAndIgnoresBadLevels) {
  tPlayer player;
  player.markSceneCompleted(5);
  player.scenesCompleted[6] = 2;  // as a damaged save could hold
  // Out-of-range levels are neither recorded nor reported as completed.
  for (int bad : {-1, 74, 1000}) {
    player.markSceneCompleted(bad);
    EXPECT_EQ(player.hasSceneBeenCompleted(bad), 0);
  }
  EXPECT_EQ(player.hasSceneBeenCompleted(5), 1);
  EXPECT_EQ(player.hasSceneBeenCompleted(6), 0);
  player.scenesCompleted[0] = 1;
  player.resetSceneMap();
  EXPECT_EQ(player.hasSceneBeenCompleted(5), 0);
  EXPECT_EQ(player.scenesCompleted[0], 1);  // element 0 is left alone
}

TEST(Player, ClearAdventureHelpItemsKeepsTimeTrialOnlyMessages) {
  tPlayer player;
  for (const char* key : {"3", "12", "90003", "999"}) player.helpItemsShown[key] = key;
  // 12 is time-trial-only; 999 names no message at all.
  tPlayer::isCasualOnlyHelpEvent = [](const std::string& key) { return key == "12"; };
  player.clearAdventureHelpItems();
  // The hook is static, so it is cleared before the checks.
  tPlayer::isCasualOnlyHelpEvent = nullptr;
  EXPECT_EQ(player.helpItemsShown, (std::map<std::string, std::string>{{"12", "12"}}));
  // The numeric query matches the stored key "12".
  EXPECT_EQ(player.hasHelpEventFired(12), 1);
  EXPECT_EQ(player.hasHelpEventFired(3), 0);
}

}  // namespace
}  // namespace app
