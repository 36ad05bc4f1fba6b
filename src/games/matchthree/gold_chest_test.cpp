/*
 * Checks the gold chest's groat counter and its flying coins without drawing anything: the
 * counter's catch-up toward the player's groats, the crediting of coins that arrive at the chest,
 * and the rule that a coin already credited at the level's end adds nothing when it lands.
 */
#include "games/matchthree/gold_chest.h"

#include <gtest/gtest.h>

#include "platform/random.h"
#include "ui/gui.h"

namespace games {
namespace {

// The chest writes its counter to the GUI's text box.
class GoldChest : public ::testing::Test {
  app::RunObjectOwner<ui::tGUI> gui_{ui::gui, std::make_unique<ui::tGUI>()};
};

TEST_F(GoldChest, CounterStartsTwentyBehindAndClimbsOneGroatPerStep) {
  auto chest = tGoldChest::Init(nullptr, false);
  chest->updateCounter(1000);
  // The counter starts at most 20 below its target: 1000 - 20 = 980 after the first step.
  EXPECT_EQ(chest->groats->groatsDisplayValue, 980);
  // Nineteen more one-groat steps give 999, the next gives 1000, and after that the value stays at
  // its target.
  for (int i = 0; i < 19; ++i) chest->updateCounter(1000);
  EXPECT_EQ(chest->groats->groatsDisplayValue, 999);
  chest->updateCounter(1000);
  EXPECT_EQ(chest->groats->groatsDisplayValue, 1000);
  chest->updateCounter(1000);
  EXPECT_EQ(chest->groats->groatsDisplayValue, 1000);
}

TEST_F(GoldChest, ThreeGoldCoinsArriveOnceEachAndTheCounterClimbsByThirty) {
  // Seeding the random source makes every run of this test take the same course.
  platform::seedRandom(7);
  auto chest = tGoldChest::Init(nullptr, true);
  chest->updateCounter(0);
  // Colour 0 is gold, worth 10, so the three coins should add 30. They aim 20 below the chest
  // point, as cleared tiles launch them.
  for (int i = 0; i < 3; ++i) chest->coins.add(200 + 50 * i, 300, chest->x, chest->y + 20, 0);
  int steps = 0;
  int opened = 0;
  while (!chest->coins.List.empty() && steps < 1000) {
    const int before = chest->CHEST_STATUS;
    chest->Update();
    // Counts only steps where the chest goes from closed to open, so a chest kept open by later
    // arrivals still counts once.
    if (before == 0 && chest->CHEST_STATUS == 1) ++opened;
    chest->coins.Update(*chest);
    chest->updateCounter(0);
    ++steps;
  }
  EXPECT_LT(steps, 1000);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(chest->CHEST_STATUS, 1);
  EXPECT_EQ(chest->groats->groatsThisLevel, 30);
  EXPECT_EQ(chest->coins.glowList.size(), 3u);
  int climbed = 0;
  while (chest->groats->groatsDisplayValue < 30 && climbed < 100) {
    chest->updateCounter(0);
    ++climbed;
  }
  EXPECT_EQ(chest->groats->groatsDisplayValue, 30);
  EXPECT_LE(climbed, 30);
}

TEST_F(GoldChest, CoinsCreditedAtTheLevelsEndAddNothingOnArrival) {
  platform::seedRandom(3);
  auto chest = tGoldChest::Init(nullptr, false);
  chest->coins.add(100, 100, chest->x, chest->y, 0);  // gold
  chest->coins.add(120, 100, chest->x, chest->y, 1);  // silver
  chest->coins.add(140, 100, chest->x, chest->y, 2);  // bronze
  // Gold, silver and bronze are worth 10 + 5 + 1 = 16. The second call finds each hasValue already
  // cleared and returns 0.
  EXPECT_EQ(chest->coins.takeValueInFlight(), 16);
  EXPECT_EQ(chest->coins.takeValueInFlight(), 0);
  for (int i = 0; i < 1000 && !chest->coins.List.empty(); ++i) chest->coins.Update(*chest);
  EXPECT_TRUE(chest->coins.List.empty());
  // The coins arrive already credited, so the takings stay 0.
  EXPECT_EQ(chest->groats->groatsThisLevel, 0);
}

}  // namespace
}  // namespace games
