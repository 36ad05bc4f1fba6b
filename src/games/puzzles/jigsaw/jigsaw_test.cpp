// The picture puzzle level played through the game's real start-up and screens on the harness, with
// pointer input aimed at the cells on screen.
#include "games/puzzles/jigsaw/jigsaw.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "services/player.h"
#include "games/level_run_test_support.h"
#include "games/puzzles/jigsaw/jigsaw_solver.h"
#include "level/candle_timer.h"
#include "level/info_scrolls.h"
#include "platform/input.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace games {
namespace {

// The real picture puzzle screen, watched after each logic step.
class WatchedJigsaw : public testing_support::WatchedLevel<tJigsaw, WatchedJigsaw> {
 public:
  void drive(jigsaw::tJigsawSolverDriver& driver) {
    games::injectPointerActions(driver.next(grid, levelStatus == app::LEVEL_PLAYING));
  }
  // Points at a cell now and clicks it in the next step (the grid sees the pointer a step late).
  void pointAt(int cell) {
    clicks.move(grid.list[static_cast<std::size_t>(cell)].targetX, grid.list[static_cast<std::size_t>(cell)].targetY);
  }
  std::vector<int> tiles() const {
    std::vector<int> t;
    for (const jigsaw::tJigsawPiece& p : grid.list) t.push_back(p.piece);
    return t;
  }
  int firstMisplaced() const {
    for (std::size_t i = 0; i < grid.list.size(); ++i)
      if (!grid.list[i].home()) return static_cast<int>(i);
    return -1;
  }
  bool anyMoving() const {
    for (const jigsaw::tJigsawPiece& p : grid.list)
      if (p.moving) return true;
    return false;
  }
  struct Clicks : testing_support::PointerClicks {
    void move(float x, float y) {
      platform::injectMouseMove(x, y);
      x_ = x;
      y_ = y;
    }
    void press() { click(x_, y_); }
    float x_ = 0, y_ = 0;
  } clicks;
};

using JigsawFactory = testing_support::OneLevelFactory<WatchedJigsaw>;

class JigsawLevel : public testing_support::LevelRunTest {
 protected:
  JigsawFactory factory;
};

std::vector<int> jigsawLevels() {
  std::vector<int> levels;
  std::ifstream table(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/types.bin");
  for (std::string line; std::getline(table, line);) {
    if (line.find("|JIGSAW|") != std::string::npos) levels.push_back(std::stoi(line));
  }
  return levels;
}

// The first picture puzzle of the adventure, won by the solver's clicks within its candle, the
// candle lit by the first tile home. The whole adventure run (scripts/whole-runs.sh) wins every one.
TEST_F(JigsawLevel, SolverWinsTheFirstAdventurePictureByPointerWithinItsCandle) {
  const std::vector<int> levels = jigsawLevels();
  ASSERT_EQ(levels.size(), 5u);
  const int n = levels.front();
  jigsaw::tJigsawSolverDriver driver;
  int candleLeft = -1;
  bool dealtWithNoneHome = false;
  bool leaving = false;
  factory.level->onStep = [&](WatchedJigsaw& m) {
    if (m.steps == 1) dealtWithNoneHome = m.grid.numberCorrect() == 0 && level::candleTimer->burning == 0;
    m.drive(driver);  // after the end it only lets go of the button
    if (m.levelStatus == app::LEVEL_PLAYING) {
      candleLeft = level::candleTimer->timeRemaining;
      if (m.grid.numberCorrect() > 0 && !m.anyMoving()) {
        EXPECT_EQ(level::candleTimer->burning, 1);
      }
    } else if (!leaving && m.infoScroll->stinger && m.infoScroll->stinger->soundPlayed == 1) {
      m.clicks.click(300, 300);
      leaving = true;
    } else {
      m.clicks.release();
    }
  };
  EXPECT_EQ(play(factory, n, 5000), app::LEVEL_COMPLETE);
  EXPECT_TRUE(dealtWithNoneHome);
  EXPECT_GT(candleLeft, 0);
  EXPECT_GE(driver.swapsPlayed(), 10);
  EXPECT_LE(driver.swapsPlayed(), 19);
}

// Clicking a tile marks it, clicking it again clears the mark; two marked tiles are exchanged at once.
// Exchanging two tiles into their own cells lights the candle, throws 24 sparks and records the
// help event.
TEST_F(JigsawLevel, SelectDeselectAndAnExchangeIntoBothHomesLightsTheCandleWithSparks) {
  // Steps of a little script: 1 point at 0, 2 click, 4 click again (deselect), 6 click 0,
  // 7 point at 1, 8 click (exchange).
  int markedAfterFirst = -1, markedAfterSecond = -1, markedAfterSwap = -1;
  bool litBeforeLanding = true;
  std::size_t sparksAtLanding = 0;
  factory.level->onStep = [&](WatchedJigsaw& m) {
    m.clicks.release();
    switch (m.steps) {
      case 1:
        // Cells 0 and 1 hold each other's tiles; the rest is a cycle, so nothing else is home.
        for (int i = 2; i < jigsaw::PIECE_COUNT; ++i)
          m.grid.list[static_cast<std::size_t>(i)].piece = i == 19 ? 2 : i + 1;
        m.grid.list[0].piece = 1;
        m.grid.list[1].piece = 0;
        m.grid.refreshCollisionLayer(true);
        m.pointAt(0);
        break;
      case 2:
        m.clicks.press();
        break;
      case 3:
        markedAfterFirst = m.grid.list[0].marked;
        break;
      case 4:
        m.clicks.press();
        break;
      case 5:
        markedAfterSecond = m.grid.list[0].marked;
        break;
      case 6:
        m.clicks.press();
        break;
      case 7:
        m.pointAt(1);
        break;
      case 8:
        m.clicks.press();
        break;
      case 9:
        markedAfterSwap = m.grid.countMarked();
        litBeforeLanding = level::candleTimer->burning == 1;
        break;
      default:
        if (sparksAtLanding == 0 && m.grid.numberCorrect() == 2 && !m.anyMoving()) {
          sparksAtLanding = m.grid.sparks.list.size();
          EXPECT_EQ(level::candleTimer->burning, 1);
          EXPECT_EQ(app::currentPlayer->hasHelpEventFired(HELP_JIGSAW_TILE_HOME), 1);
          m.abortGame();
        }
    }
  };
  EXPECT_EQ(play(factory, 10, 600), app::LEVEL_ABORTED);
  EXPECT_EQ(markedAfterFirst, 1);
  EXPECT_EQ(markedAfterSecond, 0);
  EXPECT_EQ(markedAfterSwap, 0);
  EXPECT_FALSE(litBeforeLanding);  // the candle waits for the first tile home
  EXPECT_EQ(sparksAtLanding, 24u);
}

// The lit candle burning out with a tile marked: the mark goes, the level fails in that step and
// the board takes no more clicks. Try Again deals anew with no tile home and an unlit, full candle.
TEST_F(JigsawLevel, CandleBurningOutLocksAndFailsAndTryAgainDealsAnew) {
  jigsaw::tJigsawSolverDriver driver;
  int failStep = -1, burntOutStep = -1;
  int markedAtFail = -1;
  std::vector<int> atFail, afterLateClick;
  std::string failText;
  bool retried = false;
  int homeAfterRetry = -1, candleAfter = -1, candleFull = 0, litAfter = -1;
  bool pickableAfterRetry = false;
  factory.level->onStep = [&](WatchedJigsaw& m) {
    m.clicks.release();
    if (m.levelStatus == app::LEVEL_PLAYING && !retried) {
      if (m.grid.numberCorrect() < 4) {
        m.drive(driver);
      } else if (!m.anyMoving() && burntOutStep < 0) {
        // Mark a tile, then the candle runs out.
        platform::injectMouseButton(platform::MouseButton::Left, false);
        m.grid.list[static_cast<std::size_t>(m.firstMisplaced())].marked = 1;
        level::candleTimer->timeRemaining = 0;
        burntOutStep = m.steps + 1;
      }
    }
    if (m.levelStatus == app::LEVEL_FAILED && failStep < 0) {
      failStep = m.steps;
      markedAtFail = m.grid.countMarked();
      if (m.infoScroll->scroll) failText = m.infoScroll->scroll->txt;
      atFail = m.tiles();
      m.pointAt(m.firstMisplaced());  // then a click on a misplaced tile behind the scroll
    } else if (failStep > 0 && m.steps == failStep + 1) {
      m.clicks.press();
    } else if (failStep > 0 && m.steps == failStep + 3) {
      afterLateClick = m.tiles();
    }
    if (m.retryAbortVisible == 1 && !retried) {
      m.clickButton(ui::GADGET_RETRY);
      retried = true;
    } else if (retried && homeAfterRetry < 0 && m.levelStatus == app::LEVEL_PLAYING) {
      homeAfterRetry = m.grid.numberCorrect();
      candleAfter = level::candleTimer->timeRemaining;
      candleFull = level::candleTimer->maxTime;
      litAfter = level::candleTimer->burning;
      pickableAfterRetry = jigsaw::tJigsawGrid::pieceAt(m.grid.list[0].targetX, m.grid.list[0].targetY) == 0;
      m.abortGame();  // the pause screen's Exit Game
    }
  };
  EXPECT_EQ(play(factory, 10, 3000), app::LEVEL_ABORTED);
  EXPECT_EQ(failStep, burntOutStep);
  EXPECT_EQ(markedAtFail, 0);
  EXPECT_EQ(afterLateClick, atFail);
  EXPECT_EQ(failText, "Out of time!");
  EXPECT_EQ(homeAfterRetry, 0);
  EXPECT_EQ(candleAfter, candleFull);
  EXPECT_EQ(litAfter, 0);
  EXPECT_TRUE(pickableAfterRetry);
}

// A candle with no time left fails the level whether or not it was lit.
TEST_F(JigsawLevel, AnUnlitCandleWithNoTimeLeftFailsTheLevel) {
  int failedAt = 0;
  factory.level->onStep = [&](WatchedJigsaw& m) {
    if (m.steps == 1) level::candleTimer->timeRemaining = 0;
    if (failedAt == 0 && m.levelStatus == app::LEVEL_FAILED) {
      failedAt = m.steps;
      m.abortGame();
    }
    if (m.steps == 120) m.abortGame();
  };
  EXPECT_EQ(play(factory, 10, 600), app::LEVEL_ABORTED);
  EXPECT_EQ(failedAt, 2);
}

}  // namespace
}  // namespace games
