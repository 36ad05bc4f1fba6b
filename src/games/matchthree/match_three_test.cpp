// The match-three level played through the game's real start-up and screens on the harness, with
// pointer input worked out from the board on screen.
#include "games/matchthree/match_three.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/player.h"
#include "games/level_run_test_support.h"
#include "games/matchthree/match_three_test_support.h"
#include "games/matchthree/solver_driver.h"
#include "level/candle_timer.h"
#include "level/info_scrolls.h"
#include "platform/input.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace games {
namespace {

using matchthree::tTile;

// Kind, status and groat of every board cell.
std::vector<std::tuple<int, int, int>> boardState(const matchthree::tMatchThreeBoard& board) {
  std::vector<std::tuple<int, int, int>> cells;
  for (const tTile* t : board.tileList) cells.emplace_back(t->img, t->status, t->groatColor);
  return cells;
}

int groatValue(int colour) { return colour == 0 ? 10 : colour == 1 ? 5 : colour == 2 ? 1 : 0; }

class MatchThreeLevel : public testing_support::LevelRunTest {
 protected:
  WatchedFactory factory;
};

TEST_F(MatchThreeLevel, SolverWinsTheFirstLevelByPointerAndTheGroatsUnderItsBlocksArePaid) {
  matchthree::tSolverDriver driver;
  int hiddenUnderBlocks = -1;
  bool candleLit = false;
  int leaveClickAt = -1;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    if (hiddenUnderBlocks < 0) {
      hiddenUnderBlocks = 0;
      for (const tTile* t : m.board.tileList) {
        if (t->status >= matchthree::STATUS_BLOCK) hiddenUnderBlocks += groatValue(t->groatColor);
      }
    }
    candleLit = candleLit || level::candleTimer->burning == 1;
    if (m.levelStatus == app::LEVEL_PLAYING) {
      m.drive(driver);
    } else if (leaveClickAt < 0 && m.infoScroll->stinger && m.infoScroll->stinger->soundPlayed == 1) {
      m.clicks.click(300, 300);
      leaveClickAt = m.steps;
    }
  };
  EXPECT_EQ(play(factory, 1, 20000), app::LEVEL_COMPLETE);
  const WatchedMatchThree& m = *factory.level;
  EXPECT_EQ(m.board.remainingTiles, 0);
  EXPECT_GT(driver.movesPlayed(), 3);
  EXPECT_TRUE(candleLit);  // the first click after the first removal lights it
  EXPECT_EQ(m.playerGroatsAtEnd, hiddenUnderBlocks);
}

TEST_F(MatchThreeLevel, CandleBurningOutLosesAndTryAgainGivesBackTheStartingBoardExactly) {
  matchthree::tSolverDriver driver;
  std::vector<std::tuple<int, int, int>> start, beforeRetry, afterRetry;
  std::string failText;
  bool retried = false;
  bool shortened = false;
  bool savedGame = false;
  int candleAfter = -1, candleFull = 0;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    if (start.empty()) start = boardState(m.board);
    if (m.levelStatus == app::LEVEL_PLAYING && !retried) {
      if (driver.movesPlayed() < 3) {
        m.drive(driver);
      } else if (!m.board.anyTilesMoving() && !shortened) {
        // Two seconds left on the candle (lit by the clicks after the first removal).
        EXPECT_EQ(level::candleTimer->burning, 1);
        level::candleTimer->timeRemaining = 20;
        shortened = true;
      }
    }
    if (m.levelStatus == app::LEVEL_FAILED && failText.empty() && m.infoScroll->scroll) {
      failText = m.infoScroll->scroll->txt;
      beforeRetry = boardState(m.board);
    }
    if (m.retryAbortVisible == 1 && !retried) {
      m.clickButton(ui::GADGET_RETRY);
      retried = true;
    } else if (retried && afterRetry.empty() && m.levelStatus == app::LEVEL_PLAYING) {
      afterRetry = boardState(m.board);
      candleAfter = level::candleTimer->timeRemaining;
      candleFull = level::candleTimer->maxTime;
      savedGame = app::currentPlayer->hasSavedGame == 1;
      m.abortGame();  // the pause screen's Exit Game
    }
  };
  EXPECT_EQ(play(factory, 1, 20000), app::LEVEL_ABORTED);
  EXPECT_EQ(failText, "Out of time!");
  ASSERT_FALSE(start.empty());
  EXPECT_NE(beforeRetry, start);  // three moves changed the board
  EXPECT_EQ(afterRetry, start);
  EXPECT_EQ(candleAfter, candleFull);
  EXPECT_TRUE(savedGame);
}

TEST_F(MatchThreeLevel, BoardWhereNoMoveCanExistEndsInsteadOfShufflingForEver) {
  std::string failText;
  bool locked = false;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    if (!locked && m.steps == 5) {
      // Two board cells left, one on a block: no line of three, so no arrangement can give a run.
      int kept = 0;
      for (tTile* t : m.board.tileList) {
        if (!t->available) continue;
        if (++kept <= 2) {
          t->status = kept == 1 ? matchthree::STATUS_BLOCK : matchthree::STATUS_PLAIN;
        } else {
          t->available = 0;
          t->status = matchthree::STATUS_NONE;
          t->img = -1;
        }
      }
      m.board.recountTiles();
      m.board.validMoves.countMoves();
      locked = true;
    }
    if (m.levelStatus == app::LEVEL_FAILED && failText.empty() && m.infoScroll->scroll) {
      failText = m.infoScroll->scroll->txt;
    }
    if (m.retryAbortVisible == 1 && m.RETURN_TO_MAP == 0) m.clickButton(ui::GADGET_BACK_TO_MAP);
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_FAILED);
  EXPECT_EQ(failText, "No moves remaining!");
  EXPECT_EQ(factory.level->shuffles, 0);
}

TEST(MatchThreeDrawing, BorderFramesBySideAndCornerBits) {
  using namespace matchthree;
  struct Case {
    int bits;
    bool hole;
    std::vector<int> frames;
  };
  const Case cases[] = {
      {BORDER_UP, false, {1}},
      {BORDER_UP | BORDER_LEFT, false, {5}},
      {BORDER_UP | BORDER_UPLEFT, false, {1}},  // sides hide corners outside the grid
      {BORDER_UPLEFT | BORDER_DOWNRIGHT, false, {16, 19}},
      {BORDER_UPRIGHT | BORDER_DOWNLEFT, false, {17, 18}},
      {BORDER_UP | BORDER_DOWNRIGHT, true, {1, 19}},  // a hole shows both
      {0, true, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(borderFrames(c.bits, c.hole), c.frames) << c.bits << " " << c.hole;
}

}  // namespace
}  // namespace games
