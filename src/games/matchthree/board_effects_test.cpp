/*
 * Unit tests that drive each board effect step by step. They use a fixed random seed and a frame
 * timer whose ticks are set by hand, so the timed effects move on only when tick is called. The
 * tests check positions, speed directions and the exact step at which items expire.
 */
#include "games/matchthree/board_effects.h"

#include <gtest/gtest.h>

#include "services/globals.h"
#include "platform/random.h"

namespace games {
namespace {

class BoardEffects : public ::testing::Test {
 protected:
  // A fixed seed keeps the random ranges repeatable. A stopped timer set to tick 0 lets the sweep
  // and star deadlines be reached exactly.
  void SetUp() override {
    platform::seedRandom(7);
    app::frameTimer().stop();
    app::frameTimer().setTicks(0);
  }
  // Resetting the globals keeps tick changes from leaking into the next test.
  void TearDown() override { app::globals() = app::GameGlobals{}; }
  static void tick(int n) { app::frameTimer().setTicks(app::frameTimer().ticks() + n); }
};

TEST_F(BoardEffects, GoldGroatTextRisesFiveUnitsOverFiftyStepsThenGoes) {
  tFloatingText text;
  // A starting alpha of 5 gives the text a life of exactly 50 updates.
  text.Add("+10", 100, 200, 0.1f, 5.0f);
  for (int step = 1; step <= 49; ++step) text.update();
  ASSERT_EQ(text.list.size(), 1u);
  EXPECT_NEAR(text.list[0].y, 200 - 4.9f, 1e-3);
  EXPECT_GT(text.list[0].alpha, 0.05f);
  text.update();
  EXPECT_TRUE(text.list.empty());
}

TEST_F(BoardEffects, EnchantmentQuartersFallApartAndVanishWithinFiftySteps) {
  tBlockParts parts;
  parts.xScale = parts.yScale = 0.625f;
  for (int type = 0; type < 4; ++type) parts.add(100, 100, type);
  // Top quarters leave upwards or level, the right ones to the right.
  EXPECT_LE(parts.list[0].ySpeed, 0);
  EXPECT_LT(parts.list[0].xSpeed, 0);
  EXPECT_GT(parts.list[1].xSpeed, 0);
  EXPECT_GE(parts.list[3].ySpeed, 0);
  const float startY = parts.list[0].y;
  for (int step = 0; step < 20; ++step) parts.update();
  // The upward start speed is at most 0.625 and gravity adds 0.125 a step, so after 20 steps the
  // quarter is below its start.
  EXPECT_GT(parts.list[0].y, startY);  // gravity wins
  for (int step = 20; step < 50; ++step) parts.update();
  EXPECT_TRUE(parts.list.empty());
}

TEST_F(BoardEffects, SweepLightsOneDiagonalPerTickAcrossThe24DiagonalsThenWaits) {
  int lit = 0;
  // The reader rejects columns from 13 on, so only the 143 board cells report a tile.
  auto sweep = tMatchThreeHighlights::Init(nullptr, 13, 11, 1.0f, [&lit](int column, int row, auto& cell) {
    if (column >= 13) return false;  // outside the board
    cell.x = static_cast<float>(column);
    cell.y = static_cast<float>(row);
    cell.status = 1;
    ++lit;
    return true;
  });
  const int first = sweep->nextTrigger;
  EXPECT_GE(first, 150);
  EXPECT_LE(first, 300);
  // One past the trigger, because Update starts only when now is greater than nextTrigger.
  app::frameTimer().setTicks(first + 1);
  sweep->Update();
  EXPECT_EQ(sweep->Running, 1);
  EXPECT_EQ(sweep->currentPtr, 1);
  sweep->Update();  // same tick: no second diagonal
  EXPECT_EQ(sweep->currentPtr, 1);
  // Passes 2 to 24, one per tick; after the 24th, currentPtr reaches maxX and the sweep stops.
  for (int d = 2; d <= 24; ++d) {
    tick(1);
    sweep->Update();
  }
  EXPECT_EQ(sweep->Running, 0);
  EXPECT_EQ(lit, 13 * 11);  // every cell once
  EXPECT_GE(sweep->nextTrigger, app::frameTimer().ticks() + 150);
}

TEST_F(BoardEffects, HintStarsShowOnceUntilTheirTimeThenFadeAndAllowANewHint) {
  tTipStars stars;
  stars.AddEmitter(50, 60, 32, 5, 2.5f);
  stars.AddEmitter(90, 90, 32, 5, 2.5f);  // a second request adds nothing
  ASSERT_EQ(stars.List.size(), 2u);
  EXPECT_EQ(stars.List[0].x, 50);
  // Ten steps of 0.1 bring both stars from 0 to full alpha.
  for (int step = 0; step < 10; ++step) stars.Update();
  EXPECT_FLOAT_EQ(stars.List[0].alpha, 1.0f);
  tick(50);
  stars.Update();
  // Time is up: the stars fade, and the emitter stays until they have gone.
  ASSERT_EQ(stars.List.size(), 2u);
  for (const tTipStars::Star& s : stars.List) EXPECT_EQ(s.fadeDir, 2);
  EXPECT_EQ(stars.emitterList.size(), 1u);
  // Refused: the due emitter is still present while its stars fade.
  stars.AddEmitter(90, 90, 32, 5, 2.5f);
  EXPECT_EQ(stars.List[0].x, 50);
  int steps = 1;
  while (!stars.List.empty() && steps < 100) {
    EXPECT_EQ(stars.emitterList.size(), 1u);
    stars.Update();
    ++steps;
  }
  EXPECT_EQ(steps, 1 + 34);  // then 1.0 falls by 0.03 a step
  EXPECT_TRUE(stars.emitterList.empty());
  stars.AddEmitter(90, 90, 32, 5, 2.5f);
  // Once the emitter has gone, a new hint adds its two stars.
  EXPECT_EQ(stars.List.size(), 2u);
}

TEST_F(BoardEffects, DeadTileShrinksAwayAtBoardScale) {
  tDeadTiles dead;
  // Frame 3.7 is truncated to 3 when drawn.
  dead.Add(10, 10, 0.625f, 2, 3.7f);
  ASSERT_EQ(dead.list.size(), 1u);
  EXPECT_FLOAT_EQ(dead.list[0].scale, 0.3125f);
  int steps = 0;
  while (!dead.list.empty() && steps < 100) {
    dead.update();
    ++steps;
  }
  // 0.3125 falls by 0.015625 a step: gone at 0.02 or below after 19 steps.
  EXPECT_EQ(steps, 19);
}

}  // namespace
}  // namespace games
