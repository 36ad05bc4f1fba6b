// The zodiac level played through the game's real start-up and screens on the harness, with real
// pointer clicks on the board.
#include "games/puzzles/zodiac/zodiac_tiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/globals.h"
#include "services/player.h"
#include "games/level_run_test_support.h"
#include "games/puzzles/level_progress.h"
#include "games/puzzles/zodiac/zodiac_solver.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/info_scrolls.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace games {
namespace {

// The real zodiac screen, watched after each logic step.
class WatchedZodiac : public testing_support::WatchedLevel<tZodiacTiles, WatchedZodiac> {
 public:
  // Clicks the cell the solver picks; false when the current tile fits nowhere.
  bool placeBySolver() {
    const int cell = chooseZodiacMove(grid, nextPieces, static_cast<int>(imgTiles.size()), colorList);
    if (cell < 0) return false;
    const tZodiacTile& t = grid.List[static_cast<std::size_t>(cell)];
    clicks.click(t.x, t.y);
    return true;
  }
  int occupied() const {
    int n = 0;
    for (const tZodiacTile& t : grid.List) n += t.Status == ZODIAC_PLACED;
    return n;
  }
};

using ZodiacFactory = testing_support::OneLevelFactory<WatchedZodiac>;

class ZodiacLevel : public testing_support::LevelRunTest {
 protected:
  ZodiacFactory factory;
};

constexpr int kFirstZodiacLevel = 21;

TEST_F(ZodiacLevel, SolverWinsByPointerAndTheCandleWaitsForTheSecondTile) {
  std::vector<int> targets;
  std::vector<bool> litAfter;  // the candle after each placement
  int firstTrigger = -1;
  bool helpFadedWithTheBoard = false;
  factory.level->onStep = [&](WatchedZodiac& z) {
    z.clicks.release();
    if (firstTrigger < 0) firstTrigger = z.sweep.nextTrigger;
    if (z.levelStatus == app::LEVEL_COMPLETE && help::helpSystem().fader && help::helpSystem().fader->alpha < 0.5f)
      helpFadedWithTheBoard = true;
    if (targets.empty() || targets.back() != z.progress->targetProgress) {
      targets.push_back(z.progress->targetProgress);
      if (targets.size() > 1) litAfter.push_back(level::candleTimer->burning == 1);
    }
    if (z.playing() && z.steps % 4 == 0) z.placeBySolver();
  };
  EXPECT_EQ(play(factory, kFirstZodiacLevel, 4000), app::LEVEL_COMPLETE);
  const WatchedZodiac& z = *factory.level;
  // 6 x 4 at 0.5: 12 tiles, each a twelfth of the goal, truncated.
  EXPECT_EQ(z.grid.piecesRequired, 12);
  EXPECT_EQ(targets, (std::vector<int>{0, 8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100}));
  ASSERT_GE(litAfter.size(), 2u);
  EXPECT_FALSE(litAfter[0]);  // the first tile shows help 431 and leaves the candle
  EXPECT_TRUE(litAfter[1]);
  // Armed when play started (the tick count at 0), not minutes late.
  EXPECT_GE(firstTrigger, 150);
  EXPECT_LE(firstTrigger, 300);
  EXPECT_EQ(z.nextPieces.List.size(), 3u);
  EXPECT_TRUE(helpFadedWithTheBoard);  // the help bubble goes with the board on a win
}

TEST_F(ZodiacLevel, CandleBurningOutLosesAndTryAgainRestoresTheStartKeepingTheQueue) {
  std::string failText;
  std::vector<tZodiacNextPiece> queueAtFail;
  bool shortened = false, retried = false, checked = false;
  factory.level->onStep = [&](WatchedZodiac& z) {
    z.clicks.release();
    if (z.playing() && !retried) {
      if (z.grid.piecesAdded < 3) {
        if (z.steps % 4 == 0) z.placeBySolver();
      } else if (!shortened) {
        level::candleTimer->timeRemaining = 10;
        shortened = true;
      }
    }
    if (z.levelStatus == app::LEVEL_FAILED && failText.empty() && z.infoScroll->scroll) {
      failText = z.infoScroll->scroll->txt;
      queueAtFail = z.nextPieces.List;
    }
    if (z.retryAbortVisible == 1 && !retried) {
      z.clickButton(ui::GADGET_RETRY);
      retried = true;
    } else if (retried && !checked && z.playing()) {
      checked = true;
      EXPECT_EQ(z.occupied(), 0);
      EXPECT_EQ(z.grid.at(z.grid.startX, z.grid.startY).Status, ZODIAC_START);
      EXPECT_EQ(z.grid.piecesAdded, 0);
      EXPECT_EQ(z.progress->targetProgress, 0);
      EXPECT_EQ(level::candleTimer->timeRemaining, level::candleTimer->maxTime);
      ASSERT_EQ(z.nextPieces.List.size(), queueAtFail.size());
      for (std::size_t i = 0; i < queueAtFail.size(); ++i) {
        EXPECT_EQ(z.nextPieces.List[i].Frame, queueAtFail[i].Frame);
        EXPECT_EQ(z.nextPieces.List[i].color, queueAtFail[i].color);
      }
      EXPECT_FALSE(z.validMoves.empty());  // beside the start cell
      z.abortGame();
    }
  };
  EXPECT_EQ(play(factory, kFirstZodiacLevel, 6000), app::LEVEL_ABORTED);
  EXPECT_EQ(failText, "Out of time!");
  EXPECT_TRUE(checked);
}

TEST_F(ZodiacLevel, ATileThatFitsNowherePutsTheCandleOutAndLoses) {
  std::string failText;
  bool candleOut = false;
  factory.level->onStep = [&](WatchedZodiac& z) {
    if (z.steps != 5) {
      if (z.levelStatus == app::LEVEL_FAILED && failText.empty() && z.infoScroll->scroll) {
        failText = z.infoScroll->scroll->txt;
      }
      if (z.retryAbortVisible == 1) z.abortGame();
      return;
    }
    // Every cell but the start cell and one far from it holds sign 0 in the first colour; the
    // current tile is another sign in another colour.
    level::candleTimer->light(0);
    const int freeX = z.grid.startX == 0 ? z.grid.Width - 1 : 0;
    for (tZodiacTile& t : z.grid.List) {
      if (t.Status == ZODIAC_START || (t.gridx == freeX && t.gridy == 0)) continue;
      t.Status = ZODIAC_PLACED;
      t.image = 0;
      t.color = z.colorList[0];
    }
    z.nextPieces.List[0] = {1, z.colorList[1]};
    z.refreshCollisionLayer();
    z.countPossibleMoves();
    candleOut = level::candleTimer->burning == 0;
  };
  EXPECT_EQ(play(factory, kFirstZodiacLevel, 3000), app::LEVEL_ABORTED);
  EXPECT_TRUE(candleOut);
  EXPECT_EQ(failText, "No moves remaining!");
}

TEST_F(ZodiacLevel, APlacementThatLeavesTheNextTileNowhereLosesInTheFollowingStep) {
  int placedStep = -1, failedStep = -1;
  std::string failText;
  factory.level->onStep = [&](WatchedZodiac& z) {
    z.clicks.release();
    if (z.steps == 5) {
      // Every cell is filled with sign 0 in the first colour but the start cell and one beside it,
      // where the current tile (sign 0) fits; once it is there no cell is left for the next.
      const int freeX = z.grid.startX + 1 < z.grid.Width ? z.grid.startX + 1 : z.grid.startX - 1;
      for (tZodiacTile& t : z.grid.List) {
        if (t.Status == ZODIAC_START || (t.gridx == freeX && t.gridy == z.grid.startY)) continue;
        t.Status = ZODIAC_PLACED;
        t.scale = t.targetScale = 1;
        t.image = 0;
        t.color = z.colorList[0];
      }
      z.nextPieces.List[0] = {0, z.colorList[1]};
      z.refreshCollisionLayer();
      z.countPossibleMoves();
      ASSERT_EQ(z.validMoves.size(), 1u);
      const tZodiacTile& free = z.grid.at(freeX, z.grid.startY);
      z.clicks.click(free.x, free.y);
    }
    if (placedStep < 0 && z.grid.piecesAdded == 1) {
      placedStep = z.steps;
      EXPECT_TRUE(z.playing());  // the test of this step ran before the tile went down
    }
    if (failedStep < 0 && z.levelStatus == app::LEVEL_FAILED) failedStep = z.steps;
    if (z.levelStatus == app::LEVEL_FAILED && failText.empty() && z.infoScroll->scroll) {
      failText = z.infoScroll->scroll->txt;
    }
    if (z.retryAbortVisible == 1) z.abortGame();
  };
  EXPECT_EQ(play(factory, kFirstZodiacLevel, 3000), app::LEVEL_ABORTED);
  ASSERT_GT(placedStep, 0);
  EXPECT_EQ(failedStep, placedStep + 1);
  EXPECT_EQ(failText, "No moves remaining!");
}

TEST_F(ZodiacLevel, RefusedClicksExplainThemselvesAndPlaceNothing) {
  int occupiedEvent = -1, isolatedEvent = -1, placedAfter = -1;
  factory.level->onStep = [&](WatchedZodiac& z) {
    z.clicks.release();
    const tZodiacTile& start = z.grid.at(z.grid.startX, z.grid.startY);
    const tZodiacTile& far = z.grid.at(z.grid.startX == 0 ? z.grid.Width - 1 : 0, z.grid.Height - 1);
    if (z.steps == 6) z.clicks.click(start.x, start.y);
    if (z.steps == 10) z.clicks.click(far.x, far.y);
    if (z.steps == 14) {
      occupiedEvent = app::currentPlayer->hasHelpEventFired(HELP_ZODIAC_OCCUPIED);
      isolatedEvent = app::currentPlayer->hasHelpEventFired(HELP_ZODIAC_NO_NEIGHBOUR);
      placedAfter = z.grid.piecesAdded;
      z.abortGame();
    }
  };
  EXPECT_EQ(play(factory, kFirstZodiacLevel, 2000), app::LEVEL_ABORTED);
  EXPECT_EQ(occupiedEvent, 1);
  EXPECT_EQ(isolatedEvent, 1);
  EXPECT_EQ(placedAfter, 0);
}

}  // namespace
}  // namespace games
