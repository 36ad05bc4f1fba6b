// The rune pairs level played through the game's real start-up and screens on the harness, with
// real pointer clicks on the tiles.
#include "games/puzzles/pairs/pairs_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/globals.h"
#include "services/player.h"
#include "games/level_run_test_support.h"
#include "games/puzzles/level_progress.h"
#include "games/puzzles/pairs/pairs_solver.h"
#include "level/candle_timer.h"
#include "level/info_scrolls.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace games {
namespace {

// The real pairs screen, watched after each logic step.
class WatchedPairs : public testing_support::WatchedLevel<tPairsGame, WatchedPairs> {
 public:
  void clickTile(int index) {
    const tRune& r = runes->list[static_cast<std::size_t>(index)];
    clicks.click(static_cast<float>(r.x), static_cast<float>(r.y));
  }
  bool anyTurning() const {
    for (const tRune& r : runes->list) {
      if (r.isTurning) return true;
    }
    return false;
  }
  // The first tile whose symbol is (or is not) that of tile `of`, besides it.
  int tileWith(int of, bool same) const {
    const auto& list = runes->list;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      if (i != of && (list[static_cast<std::size_t>(i)].rune == list[static_cast<std::size_t>(of)].rune) == same)
        return i;
    }
    return -1;
  }
};

using PairsFactory = testing_support::OneLevelFactory<WatchedPairs>;

struct TileState {
  int x, y, rune;
  float frame;
  bool matched;
  bool operator==(const TileState&) const = default;
};
std::vector<TileState> tiles(const tRunes& runes) {
  std::vector<TileState> out;
  for (const tRune& r : runes.list) out.push_back({r.x, r.y, r.rune, r.frame, r.matched == 1});
  return out;
}

class PairsLevel : public testing_support::LevelRunTest {
 protected:
  PairsFactory factory;
};

constexpr int kFirstPairsLevel = 8;

TEST_F(PairsLevel, SolverWinsByPointerWithTheGaugeFollowingTheMatches) {
  tPairsSolverDriver driver;
  bool candleLit = false;
  std::vector<int> targets;
  factory.level->onStep = [&](WatchedPairs& p) {
    candleLit = candleLit || level::candleTimer->burning == 1;
    if (targets.empty() || targets.back() != p.progress->targetProgress) targets.push_back(p.progress->targetProgress);
    injectPointerActions(driver.next(*p.runes, p.playing()));
  };
  EXPECT_EQ(play(factory, kFirstPairsLevel, 8000), app::LEVEL_COMPLETE);
  const WatchedPairs& p = *factory.level;
  EXPECT_EQ(p.runes->runesNotMatched, 0);
  EXPECT_TRUE(candleLit);
  // Twelve tiles: each match adds a sixth of the goal, truncated.
  EXPECT_EQ(targets, (std::vector<int>{0, 16, 33, 50, 66, 83, 100}));
  EXPECT_GE(driver.clicks(), 12);
}

// A click the rules allow turns its tile up; the clicks they forbid (a tile already up, a matched
// tile, a third tile while two are up) change nothing. Each row starts from every tile face down.
TEST_F(PairsLevel, AllowedAndForbiddenClicks) {
  struct Row {
    const char* what;
    std::vector<int> up;  // tiles turned up before the click (by index in the pick below)
    bool matchedFirst;    // the first tile of `up` is matched instead
    int clicked;          // index in the pick below
    bool turns;
  };
  const std::vector<Row> rows{
      {"a face-down tile", {}, false, 0, true},      {"a second tile beside one up", {0}, false, 1, true},
      {"the tile already up", {0}, false, 0, false}, {"a third tile while two are up", {0, 1}, false, 2, false},
      {"a matched tile", {0}, true, 0, false},
  };
  std::vector<std::string> wrong;
  std::size_t row = 0;
  int phaseStep = 0;
  std::vector<int> pick;  // tile 0, a tile of another symbol, a third tile of neither
  factory.level->onStep = [&](WatchedPairs& p) {
    if (!p.playing()) return;
    if (row >= rows.size()) return p.abortGame();
    if (p.anyTurning() && phaseStep == 0) return;
    const Row& r = rows[row];
    if (pick.empty()) {
      pick = {0, p.tileWith(0, false), -1};
      for (int i = 1; i < static_cast<int>(p.runes->list.size()) && pick[2] < 0; ++i)
        if (i != pick[1] && p.runes->list[static_cast<std::size_t>(i)].rune != p.runes->list[0].rune) pick[2] = i;
    }
    tRunes& runes = *p.runes;
    const int target = pick[static_cast<std::size_t>(r.clicked)];
    ++phaseStep;
    if (phaseStep == 1) {
      runes.resetTiles();
      for (int u : r.up) runes.turnUp(pick[static_cast<std::size_t>(u)]);
      if (r.matchedFirst) {
        tRune& matched = runes.list[static_cast<std::size_t>(pick[0])];
        matched.matched = 1, matched.isTurning = 0, matched.frame = tRunes::kFaceUp;
        runes.visibleList.clear();
      }
      runes.refreshCollisionLayer(true);
    } else if (phaseStep == 3) {
      p.clickTile(target);
    } else if (phaseStep == 4) {
      p.clicks.release();
    } else if (phaseStep == 6) {
      const std::size_t upBefore = r.matchedFirst ? 0 : r.up.size();
      const bool turned = runes.visibleList.size() > upBefore && runes.visibleList.back() == target;
      if (turned != r.turns) wrong.push_back(r.what);
      phaseStep = 0;
      ++row;
    }
  };
  EXPECT_EQ(play(factory, kFirstPairsLevel, 10000), app::LEVEL_ABORTED);
  EXPECT_EQ(row, rows.size());
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

// Timed and relaxed play: the candle waits for a click on a tile; a mismatched pair stays up until
// the tick count passes the mismatch's tick + 5, ignoring clicks, then both turn back together; the
// help events of a mismatch and a match.
class PairsTiming : public PairsLevel, public ::testing::WithParamInterface<bool> {};

TEST_P(PairsTiming, MismatchTurnsBackTogetherAfterHalfASecondAndMatchesStay) {
  const bool relaxed = GetParam();
  enum class Phase { Background, First, Second, Waiting, Pair, Done } phase = Phase::Background;
  int a = -1, b = -1, third = -1, mismatchTick = -1, turnBackTick = -1;
  bool litByBackground = false, thirdTurned = false;
  int mismatchEvent = -1, matchEvent = -1, relaxedMatchEvent = -1;
  factory.level->onStep = [&](WatchedPairs& p) {
    p.clicks.release();
    const int now = app::frameTimer().ticks();
    if (p.steps < 5 || p.anyTurning() || p.steps % 2) return;  // clicks every other step, once settled
    switch (phase) {
      case Phase::Background:
        if (p.steps == 6) {
          p.clicks.click(5, 5);
        } else if (p.steps > 8) {
          litByBackground = level::candleTimer->burning == 1;
          a = 0;
          b = p.tileWith(a, false);
          third = p.tileWith(a, true);
          p.clickTile(a);
          phase = Phase::First;
        }
        break;
      case Phase::First:
        p.clickTile(b);
        phase = Phase::Second;
        break;
      case Phase::Second:
        if (p.runes->runeResetTime < 0) break;
        mismatchTick = p.runes->runeResetTime - 5;
        EXPECT_LE(now, mismatchTick + 1);
        p.clickTile(third);  // ignored: two tiles are up
        phase = Phase::Waiting;
        break;
      default:
        break;
    }
  };
  auto watchTurnBack = [&](WatchedPairs& p) {
    if (phase == Phase::Waiting) {
      const auto& list = p.runes->list;
      thirdTurned = thirdTurned || list[static_cast<std::size_t>(third)].selected;
      const bool aBack = list[static_cast<std::size_t>(a)].targetFrame == 0;
      const bool bBack = list[static_cast<std::size_t>(b)].targetFrame == 0;
      EXPECT_EQ(aBack, bBack);
      if (aBack && turnBackTick < 0) turnBackTick = app::frameTimer().ticks();
      if (aBack && !p.anyTurning()) phase = Phase::Pair;
    } else if (phase == Phase::Pair && p.steps % 2 == 0 && !p.anyTurning()) {
      if (p.runes->visibleList.empty()) {
        p.clickTile(a);
      } else if (p.runes->visibleList.size() == 1) {
        p.clickTile(third);
        phase = Phase::Done;
      }
    } else if (phase == Phase::Done && !p.anyTurning() && p.runes->runesNotMatched < p.runes->totalRunes) {
      const app::tPlayer& player = *app::currentPlayer;
      mismatchEvent = player.hasHelpEventFired(HELP_PAIRS_MISMATCH);
      matchEvent = player.hasHelpEventFired(HELP_PAIRS_MATCH);
      relaxedMatchEvent = player.hasHelpEventFired(90000 + HELP_PAIRS_MATCH);
      p.abortGame();
    }
  };
  const auto step = factory.level->onStep;
  factory.level->onStep = [&](WatchedPairs& p) {
    step(p);
    watchTurnBack(p);
  };
  EXPECT_EQ(play(factory, kFirstPairsLevel, 4000, relaxed), app::LEVEL_ABORTED);
  const WatchedPairs& p = *factory.level;
  EXPECT_TRUE(relaxed || !litByBackground);  // relaxed play burns from the start
  ASSERT_GE(mismatchTick, 0);
  EXPECT_EQ(turnBackTick, mismatchTick + 6);
  EXPECT_FALSE(thirdTurned);
  EXPECT_TRUE(p.runes->list[static_cast<std::size_t>(a)].matched);
  EXPECT_TRUE(p.runes->list[static_cast<std::size_t>(third)].matched);
  EXPECT_EQ(p.progress->targetProgress, 16);
  EXPECT_EQ(mismatchEvent, 1);
  EXPECT_EQ(matchEvent, relaxed ? 0 : 1);
  EXPECT_EQ(relaxedMatchEvent, relaxed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(TimedAndRelaxed, PairsTiming, ::testing::Bool());

TEST_F(PairsLevel, CandleBurningOutLosesLocksTheTilesAndTryAgainDealsAnewOnTheSameLayout) {
  tPairsSolverDriver driver;
  std::vector<TileState> start, afterFail, afterRetry;
  std::string failText;
  bool shortened = false, retried = false;
  int clickedAfterFail = -1;
  int gaugeAfterRetry = -1;
  factory.level->onStep = [&](WatchedPairs& p) {
    p.clicks.release();
    if (start.empty()) start = tiles(*p.runes);
    if (p.playing() && !retried) {
      if (p.runes->runesNotMatched > p.runes->totalRunes - 4) {
        injectPointerActions(driver.next(*p.runes, true));
      } else if (!shortened && !p.anyTurning()) {
        level::candleTimer->timeRemaining = 10;  // a second left
        shortened = true;
      }
    }
    if (p.levelStatus == app::LEVEL_FAILED && failText.empty() && p.infoScroll->scroll) {
      failText = p.infoScroll->scroll->txt;
      afterFail = tiles(*p.runes);
    }
    if (p.levelStatus == app::LEVEL_FAILED && clickedAfterFail < 0 && p.steps % 2 == 0) {
      for (int i = 0; i < static_cast<int>(p.runes->list.size()); ++i) {
        const tRune& r = p.runes->list[static_cast<std::size_t>(i)];
        if (!r.matched && !r.selected) {
          p.clickTile(i);
          clickedAfterFail = i;
          break;
        }
      }
    } else if (p.retryAbortVisible == 1 && !retried) {
      // The click after the loss turned nothing.
      EXPECT_EQ(p.runes->list[static_cast<std::size_t>(clickedAfterFail)].targetFrame, 0);
      EXPECT_EQ(p.runes->list[static_cast<std::size_t>(clickedAfterFail)].selected, 0);
      p.clickButton(ui::GADGET_RETRY);
      retried = true;
    } else if (retried && afterRetry.empty() && p.playing()) {
      afterRetry = tiles(*p.runes);
      gaugeAfterRetry = p.progress->targetProgress;
      EXPECT_EQ(p.progress->progress, 0);
      EXPECT_EQ(p.runes->runesNotMatched, p.runes->totalRunes);
      EXPECT_EQ(level::candleTimer->timeRemaining, level::candleTimer->maxTime);
      p.abortGame();
    }
  };
  EXPECT_EQ(play(factory, kFirstPairsLevel, 8000), app::LEVEL_ABORTED);
  EXPECT_EQ(failText, "Out of time!");
  EXPECT_GE(clickedAfterFail, 0);
  ASSERT_EQ(afterRetry.size(), start.size());
  EXPECT_NE(afterFail, start);  // two pairs were matched
  bool redealt = false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    EXPECT_EQ(afterRetry[i].x, start[i].x);
    EXPECT_EQ(afterRetry[i].y, start[i].y);
    EXPECT_EQ(afterRetry[i].frame, 0);
    EXPECT_FALSE(afterRetry[i].matched);
    redealt = redealt || afterRetry[i].rune != start[i].rune;
  }
  EXPECT_TRUE(redealt);
  EXPECT_EQ(gaugeAfterRetry, 0);
}

}  // namespace
}  // namespace games
