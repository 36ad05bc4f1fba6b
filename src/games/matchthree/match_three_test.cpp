// The match-three level played through the game's real start-up and screens on the harness, with
// pointer input worked out from the board on screen.
#include "games/matchthree/match_three.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "services/player.h"
#include "audio/audio_channel.h"
#include "audio/audio_test_support.h"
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
  // Tuples come out in tileList order, and the retry test compares two snapshots index by index,
  // so it relies on each index naming the same board cell in both.
  std::vector<std::tuple<int, int, int>> cells;
  for (const tTile* t : board.tileList) cells.emplace_back(t->img, t->status, t->groatColor);
  return cells;
}

// Colour 0 is worth 10, 1 is worth 5, 2 is worth 1, and any other value 0. For example, blocks
// hiding colours 0, 2 and 2 sum to 12.
int groatValue(int colour) { return colour == 0 ? 10 : colour == 1 ? 5 : colour == 2 ? 1 : 0; }

// The fixture owns the factory, whose single watched level is what every test's play call runs.
class MatchThreeLevel : public testing_support::LevelRunTest {
 protected:
  WatchedFactory factory;
};

// Each playing step the solver drives the pointer. After the level ends, one click at (300, 300)
// is made, only once the info scroll's stinger sound has played. The groats hidden under blocks
// are summed on the first step and must equal the player's groats after the loop.
TEST_F(MatchThreeLevel, SolverWinsTheFirstLevelByPointerAndTheGroatsUnderItsBlocksArePaid) {
  matchthree::tSolverDriver driver;
  int hiddenUnderBlocks = -1;
  bool candleLit = false;
  int leaveClickAt = -1;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    // -1 means not yet counted. The sum is taken on the first step, before any move can clear a
    // block.
    if (hiddenUnderBlocks < 0) {
      hiddenUnderBlocks = 0;
      for (const tTile* t : m.board.tileList) {
        // Every status at or above STATUS_BLOCK counts as covering its groat.
        if (t->status >= matchthree::STATUS_BLOCK) hiddenUnderBlocks += groatValue(t->groatColor);
      }
    }
    // The flag is sticky, so a candle that stops when the level ends still counts as lit.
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

// Three solver moves change the board. The candle is then cut so time runs out. Retry is clicked
// on the fail screen, and the first playing step after it snapshots the board, candle and save
// flag before aborting.
TEST_F(MatchThreeLevel, CandleBurningOutLosesAndTryAgainDealsANewBoardOnTheStartStatuses) {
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
      // Only three moves are made, enough that the pre-retry board differs from the start.
      if (driver.movesPlayed() < 3) {
        m.drive(driver);
      } else if (!m.board.anyTilesMoving() && !shortened) {
        // Two seconds left on the candle (lit by the clicks after the first removal).
        EXPECT_EQ(level::candleTimer->burning, 1);
        // This is set once, only while no tile is moving.
        level::candleTimer->timeRemaining = 20;
        shortened = true;
      }
    }
    // The failure text and the pre-retry board are captured once, on the first failed step whose
    // scroll exists.
    if (m.levelStatus == app::LEVEL_FAILED && failText.empty() && m.infoScroll->scroll) {
      failText = m.infoScroll->scroll->txt;
      beforeRetry = boardState(m.board);
    }
    // retryAbortVisible equal to 1 shows the buttons; Retry is pressed only once.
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
  ASSERT_EQ(afterRetry.size(), start.size());
  // The start's blocks and chains come back under new tiles and newly hidden groats: a board the
  // player has seen cannot be replayed from memory.
  bool newKinds = false, newGroats = false;
  // Each cell must keep its starting status, and a cell with a non-zero status must hold a kind of
  // at least 0. At least one kind and at least one groat must differ from the start.
  for (std::size_t i = 0; i < start.size(); ++i) {
    const auto& [kind, status, groat] = afterRetry[i];
    EXPECT_EQ(status, std::get<1>(start[i])) << i;
    if (status != 0) {
      EXPECT_GE(kind, 0) << i;
    }
    newKinds = newKinds || kind != std::get<0>(start[i]);
    newGroats = newGroats || groat != std::get<2>(start[i]);
  }
  EXPECT_TRUE(newKinds);
  EXPECT_TRUE(newGroats);
  EXPECT_EQ(candleAfter, candleFull);
  EXPECT_TRUE(savedGame);
}

// On step 5 the board is cut to two available cells. The level must then fail with "No moves
// remaining!" without shuffling.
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
        // The first available tile becomes a block and the second a plain tile. Every later one is
        // emptied: unavailable, STATUS_NONE, img -1.
        if (++kept <= 2) {
          t->status = kept == 1 ? matchthree::STATUS_BLOCK : matchthree::STATUS_PLAIN;
        } else {
          t->available = 0;
          t->status = matchthree::STATUS_NONE;
          t->img = -1;
        }
      }
      // Both counts are redone after the edit, so the level judges the edited board rather than
      // counts from before it.
      m.board.recountTiles();
      m.board.validMoves.countMoves();
      locked = true;
    }
    if (m.levelStatus == app::LEVEL_FAILED && failText.empty() && m.infoScroll->scroll) {
      failText = m.infoScroll->scroll->txt;
    }
    // Going back to the map instead of retrying lets the run end as LEVEL_FAILED.
    if (m.retryAbortVisible == 1 && m.RETURN_TO_MAP == 0) m.clickButton(ui::GADGET_BACK_TO_MAP);
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_FAILED);
  EXPECT_EQ(failText, "No moves remaining!");
  EXPECT_EQ(factory.level->shuffles, 0);
}

// Six solver moves run with FakeAudio recording each channel, then the game is aborted once tiles
// are still. Volumes are divided by the effects master to get each sound's own volume.
TEST_F(MatchThreeLevel, SwapAndLandingSoundsVaryWithinTheirRanges) {
  audio::testing::FakeAudio audio;
  matchthree::tSolverDriver driver;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    if (driver.movesPlayed() < 6) {
      m.drive(driver);
    } else if (!m.board.anyTilesMoving() && m.levelStatus == app::LEVEL_PLAYING) {
      m.abortGame();
    }
  };
  EXPECT_EQ(play(factory, 1, 6000), app::LEVEL_ABORTED);
  // The master must be positive, since it is divided by.
  const float master = audio::effectsMasterVolume();
  ASSERT_GT(master, 0);
  std::vector<float> swapVolumes, swapRates, dropVolumes, dropRates;
  // Matching on the path's end ignores the asset prefix in front of it.
  const auto endsWith = [](const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  };
  for (const auto& c : audio.channels) {
    if (endsWith(c->soundPath, "sounds/matchthree/swap.ogg")) {
      swapVolumes.push_back(c->volume / master);
      swapRates.push_back(c->rate);
    } else if (endsWith(c->soundPath, "sounds/matchthree/drop.ogg")) {
      dropVolumes.push_back(c->volume / master);
      dropRates.push_back(c->rate);
    }
  }
  // At least three of each sound are needed for the spread check below to mean anything.
  ASSERT_GE(swapVolumes.size(), 3u);
  ASSERT_GE(dropVolumes.size(), 3u);
  for (std::size_t i = 0; i < swapVolumes.size(); ++i) {
    // The 1e-4 slack absorbs rounding from the division by the master volume. Swaps must lie in
    // volume 0.5 to 0.75 and rate 0.8 to 1.2.
    EXPECT_GE(swapVolumes[i], 0.5f - 1e-4f);
    EXPECT_LE(swapVolumes[i], 0.75f + 1e-4f);
    EXPECT_GE(swapRates[i], 0.8f);
    EXPECT_LE(swapRates[i], 1.2f);
  }
  for (std::size_t i = 0; i < dropVolumes.size(); ++i) {
    // Landings vary in volume from 0.7 to 1.0 only; their rate is always exactly 1.
    EXPECT_GE(dropVolumes[i], 0.7f - 1e-4f);
    EXPECT_LE(dropVolumes[i], 1.0f + 1e-4f);
    EXPECT_EQ(dropRates[i], 1.0f);
  }
  // Drawn afresh for every swap and landing.
  EXPECT_NE(*std::min_element(swapRates.begin(), swapRates.end()),
            *std::max_element(swapRates.begin(), swapRates.end()));
  // Swaps are checked by rate and landings by volume, the value each varies.
  EXPECT_NE(*std::min_element(dropVolumes.begin(), dropVolumes.end()),
            *std::max_element(dropVolumes.begin(), dropVolumes.end()));
}

// Each case gives border bits, the hole flag and the exact frame list borderFrames must return, in
// order.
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
  // On a mismatch the bits and the hole flag are printed to name the failing case.
  for (const Case& c : cases) EXPECT_EQ(borderFrames(c.bits, c.hole), c.frames) << c.bits << " " << c.hole;
}

}  // namespace
}  // namespace games
