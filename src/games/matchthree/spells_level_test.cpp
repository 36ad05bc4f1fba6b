// Spells, the shelf and the chest on the real match-three screen, driven by pointer clicks on the
// harness.
#include <gtest/gtest.h>

#include <algorithm>

#include "services/player.h"
#include "games/matchthree/match_three_test_support.h"
#include "level/candle_timer.h"
#include "level/info_scrolls.h"
#include "particles/engine.h"
#include "games/level_solver.h"

namespace games {
namespace {

using matchthree::tMatchThreeBoard;
using matchthree::tTile;

// Each test gives the harness an onStep callback, which receives the watched level as it runs. A
// `stage` counter in the callback makes each action happen once and in order; later stages only
// read state or end the run with abortGame.
class SpellsOnTheLevel : public testing_support::LevelRunTest {
 protected:
  WatchedFactory factory;

  // Clicks at the potion's shelf coordinates. The ASSERT only leaves this helper, so the callback
  // must not count on the click having happened when the potion is missing.
  static void clickPotion(WatchedMatchThree& m, int id) {
    const tShelfPotion* p = m.shelf->potion(id);
    ASSERT_TRUE(p);
    m.clicks.click(static_cast<float>(p->x), static_cast<float>(p->y));
  }
  // Clicks the cell's home centre rather than where its tile is drawn, so the click lands on the
  // cell even while the tile is moving.
  static void clickCell(WatchedMatchThree& m, int x, int y) {
    const tTile& t = m.board.grid(x, y);
    m.clicks.click(t.targetX, t.targetY);
  }
  // A board cell with a tile of status `status` whose tile is not falling, or none.
  static const tTile* cellWithStatus(const WatchedMatchThree& m, int status) {
    // Returns the first match in tileList order, so on an unchanged board repeated calls pick the
    // same cell. `available` limits it to board cells, and img >= 0 requires a tile kind.
    for (const tTile* t : m.board.tileList)
      if (t->available && t->status == status && t->img >= 0) return t;
    return nullptr;
  }
  static bool atRest(const WatchedMatchThree& m) {
    // This is the point where clicks reach the shelf and board: fader status 0, no tile moving and
    // no spell in progress.
    return m.fader->status == 0 && !m.board.anyTilesMoving() && m.spells->SPELL_IN_PROGRESS == -1;
  }
};

TEST_F(SpellsOnTheLevel, VanishIsCastByClicksAndSpendsOneChargeAfterItsBuildUp) {
  potions = 2;
  int stage = 0;
  int blocksBefore = -1, chargeDuringBuildUp = -1, chargeAfter = -1, bottles = 0;
  const tTile* target = nullptr;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    // Every step first lets the pointer go, so a click made in one step is released at the start
    // of the next.
    m.clicks.release();
    if (bottles == 0) bottles = static_cast<int>(m.spellicons->List.size());
    // The level must be at rest and past its first 30 steps before the potion is clicked.
    if (stage == 0 && atRest(m) && m.steps > 30) {
      clickPotion(m, SPELL_VANISH);
      stage = 1;
    } else if (stage == 1) {
      EXPECT_EQ(m.shelf->SELECTEDID, SPELL_VANISH);
      EXPECT_EQ(m.board.SELECTION_MODE, tMatchThreeBoard::SELECTION_SPELL);
      target = cellWithStatus(m, matchthree::STATUS_BLOCK);
      ASSERT_TRUE(target);
      // Records the count before the cast; Vanish on a block should lower it by exactly one.
      blocksBefore = m.board.remainingTiles;
      clickCell(m, target->x, target->y);
      stage = 2;
    } else if (stage == 2 && m.spells->SPELL_IN_PROGRESS == SPELL_VANISH) {
      chargeDuringBuildUp = app::currentPlayer->spellcasts[SPELL_VANISH];
      stage = 3;
    } else if (stage == 3 && m.spells->SPELL_IN_PROGRESS == -1) {
      chargeAfter = app::currentPlayer->spellcasts[SPELL_VANISH];
      m.abortGame();
      stage = 4;
    }
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_ABORTED);
  EXPECT_EQ(stage, 4);
  EXPECT_EQ(bottles, 9);
  EXPECT_EQ(chargeDuringBuildUp, 2);  // nothing is spent before the spell acts
  EXPECT_EQ(chargeAfter, 1);
  EXPECT_EQ(factory.level->board.remainingTiles, blocksBefore - 1);
  // After the cast, the board is back in normal swap selection.
  EXPECT_EQ(factory.level->board.SELECTION_MODE, tMatchThreeBoard::SELECTION_SWAP);
}

// The shelf's pointer logic finds the potion under the pointer whatever scale and rotation the last
// drawing left (a scale of 0 must not shrink its probe to nothing) and leaves them as they were.
TEST_F(SpellsOnTheLevel, TheShelfFindsThePotionUnderThePointerWhateverTheDrawStateAndLeavesIt) {
  potions = 2;
  bool moved = false, checked = false;
  int over = -1;
  platform::DrawState after;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    // The check runs once, on a step where the level is at rest.
    if (checked || !atRest(m) || m.steps <= 30) return;
    const tShelfPotion* p = m.shelf->potion(SPELL_VANISH);
    ASSERT_TRUE(p);
    // The first eligible step only moves the pointer and returns, so the move has taken effect
    // before checkMouse runs on a later step.
    if (!moved) {
      platform::injectMouseMove(static_cast<float>(p->x), static_cast<float>(p->y));
      moved = true;
      return;
    }
    // The draw state is set to scale 0 and rotation 45 just before the probe. The expectations
    // below check that the potion is still found and that these values come back unchanged.
    platform::setDrawScale(0, 0);
    platform::setDrawRotation(45);
    m.shelf->checkMouse();
    over = m.shelf->mouseOver;
    after = platform::getDrawState();
    checked = true;
    m.abortGame();
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_ABORTED);
  ASSERT_TRUE(checked);
  EXPECT_EQ(over, SPELL_VANISH);
  EXPECT_EQ(after.scaleX, 0);
  EXPECT_EQ(after.scaleY, 0);
  EXPECT_EQ(after.rotation, 45);
}

TEST_F(SpellsOnTheLevel, AHintThatCannotShowGivesTheBoardBackAndKeepsTheCharge) {
  potions = 1;
  int stage = 0;
  int chargeAfter = -1;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    // The potion is clicked only while no hint is showing (an empty tip list), so the hint added
    // next is the only one.
    if (stage == 0 && atRest(m) && m.steps > 30 && m.tip->List.empty()) {
      clickPotion(m, SPELL_HINT);
      stage = 1;
    } else if (stage == 1) {
      ASSERT_EQ(m.shelf->SELECTEDID, SPELL_HINT);
      // A hint comes up before the tile is picked (the idle hint of the time trial, say).
      m.tip->AddEmitter(100, 100, 10, 5, 1);
      const tTile* t = cellWithStatus(m, matchthree::STATUS_PLAIN);
      ASSERT_TRUE(t);
      clickCell(m, t->x, t->y);
      stage = 2;
    } else if (stage == 2 && m.shelf->selectionList.empty()) {
      EXPECT_EQ(m.shelf->SELECTEDID, -1);
      EXPECT_EQ(m.spells->SPELL_IN_PROGRESS, -1);
      EXPECT_EQ(m.board.SELECTION_MODE, tMatchThreeBoard::SELECTION_SWAP);
      chargeAfter = app::currentPlayer->spellcasts[SPELL_HINT];
      m.abortGame();
      stage = 3;
    }
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_ABORTED);
  EXPECT_EQ(stage, 3);
  // The charge is still the one charge the test started with.
  EXPECT_EQ(chargeAfter, 1);
}

TEST_F(SpellsOnTheLevel, TheAutoShuffleRunsWithNoStoredChargeAndTheCandleWaitsForIt) {
  int stage = 0;
  int storedCharge = -1;
  bool pausedDuringBuildUp = false;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    if (stage == 0 && atRest(m) && m.steps > 30) {
      // The auto-shuffle must still start when its stored charge is zero.
      app::currentPlayer->spellcasts[SPELL_AUTOSHUFFLE] = 0;  // as a damaged save could hold
      // With no valid move left, the board starts the auto-shuffle by itself on a later step.
      m.board.validMoves.list.clear();
      stage = 1;
    } else if (stage == 1 && m.spells->SPELL_IN_PROGRESS == SPELL_AUTOSHUFFLE) {
      // The candle is read during the build-up; it must be paused for the shuffle.
      pausedDuringBuildUp = level::candleTimer->candlePaused == 1;
      EXPECT_EQ(m.board.SELECTION_MODE, tMatchThreeBoard::SELECTION_SPELL);
      stage = 2;
    } else if (stage == 2 && m.spells->SPELL_IN_PROGRESS == -1) {
      EXPECT_FALSE(m.board.validMoves.list.empty());
      EXPECT_EQ(m.board.SELECTION_MODE, tMatchThreeBoard::SELECTION_SWAP);
      // Once the shuffle is done, the candle must be running again.
      EXPECT_EQ(level::candleTimer->candlePaused, 0);
      storedCharge = app::currentPlayer->spellcasts[SPELL_AUTOSHUFFLE];
      m.abortGame();
      stage = 3;
    }
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_ABORTED);
  EXPECT_EQ(stage, 3);
  EXPECT_TRUE(pausedDuringBuildUp);
  EXPECT_EQ(factory.level->shuffles, 1);
  EXPECT_EQ(storedCharge, 1);
}

TEST_F(SpellsOnTheLevel, ACastWhileCastEffectsStillRunIsDroppedAndThePotionPutBack) {
  potions = 2;
  int stage = 0, until = 0;
  int blocksBefore = -1, chargeAfter = -1;
  bool built = false;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    // Latches true if any build-up started at any step of the run, not only during stage 2.
    built = built || m.spells->SPELL_IN_PROGRESS != -1;
    if (stage == 0 && atRest(m) && m.steps > 30) {
      clickPotion(m, SPELL_VANISH);
      stage = 1;
    } else if (stage == 1) {
      ASSERT_EQ(m.shelf->SELECTEDID, SPELL_VANISH);
      const tTile* target = cellWithStatus(m, matchthree::STATUS_BLOCK);
      ASSERT_TRUE(target);
      blocksBefore = m.board.remainingTiles;
      clickCell(m, target->x, target->y);
      stage = 2;
    } else if (stage == 2) {
      // The effects of an earlier cast (a shuffle's, say) are still running.
      if (m.spellcastManager->effects().empty()) m.startEffect(m.spellcastManager, "shuffle", 400, 300, 0);
      // The potion being deselected is how the dropped cast shows.
      if (m.shelf->SELECTEDID == -1) {
        EXPECT_EQ(m.spells->SPELL_IN_PROGRESS, -1);
        EXPECT_EQ(m.shelf->selectionList.size(), 1u);  // the picked tile stays picked
        EXPECT_EQ(m.board.SELECTION_MODE, tMatchThreeBoard::SELECTION_SPELL);
        // Waits another 120 steps to show that the dropped cast does not start later and spends
        // nothing.
        until = m.steps + 120;
        stage = 3;
      }
    } else if (stage == 3 && m.steps >= until) {
      chargeAfter = app::currentPlayer->spellcasts[SPELL_VANISH];
      m.abortGame();
      stage = 4;
    }
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_ABORTED);
  EXPECT_EQ(stage, 4);
  EXPECT_FALSE(built);  // no build-up ever started
  EXPECT_EQ(chargeAfter, 2);
  // No block was removed, matching the unspent charge.
  EXPECT_EQ(factory.level->board.remainingTiles, blocksBefore);
}

TEST_F(SpellsOnTheLevel, TheAutoShuffleClearsTheShelfsTileHighlightsBeforeItCasts) {
  potions = 1;
  int stage = 0;
  bool highlightsGone = false;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    if (stage == 0 && atRest(m) && m.steps > 30) {
      clickPotion(m, SPELL_SWAP);
      stage = 1;
    } else if (stage == 1 && m.shelf->SELECTEDID == SPELL_SWAP) {
      const tTile* t = cellWithStatus(m, matchthree::STATUS_PLAIN);
      ASSERT_TRUE(t);
      clickCell(m, t->x, t->y);
      stage = 2;
    } else if (stage == 2 && m.shelf->selectionList.size() == 1) {
      // One of the two tiles picked and highlighted when the board runs out of moves.
      ASSERT_FALSE(m.shelf->particleManager->effects().empty());
      // Emptying the move list makes the board start the auto-shuffle while that tile is still
      // highlighted.
      m.board.validMoves.list.clear();
      stage = 3;
    } else if (stage == 3 && m.spells->SPELL_IN_PROGRESS == SPELL_AUTOSHUFFLE) {
      const auto& effects = m.shelf->particleManager->effects();
      // Every shelf effect must be gone (null) or dying. An empty list also passes, since all_of
      // is true on an empty range.
      highlightsGone = std::all_of(effects.begin(), effects.end(), [](const auto& e) { return !e || e->dying == 1; });
      m.abortGame();
      stage = 4;
    }
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_ABORTED);
  EXPECT_EQ(stage, 4);
  EXPECT_TRUE(highlightsGone);
}

TEST_F(SpellsOnTheLevel, LeavingTheLevelPaysTheTakingsAndTheCoinsStillFlyingOnce) {
  std::int64_t before = -1;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    if (m.steps == 5) {
      before = app::currentPlayer->groats;
      // Sets the level's takings and sends two coins to the chest, then leaves at once while they
      // are still flying.
      m.chest->groats->groatsThisLevel = 7;
      m.chest->coins.add(100, 100, m.chest->x, m.chest->y, 0);
      m.chest->coins.add(120, 100, m.chest->x, m.chest->y, 1);
      m.abortGame();  // the pause screen's Exit Game while the coins fly
    }
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_ABORTED);
  // The end balance must include the takings and the flying coins exactly once each.
  EXPECT_EQ(factory.level->playerGroatsAtEnd, before + 7 + 15);
}

TEST_F(SpellsOnTheLevel, TakingsStopAtTheGroatBound) {
  std::int64_t shown = -1;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    if (m.steps == 5) {
      // The player starts 10 below the bound.
      app::currentPlayer->groats = app::MAX_GROATS - 10;
      m.chest->groats->groatsThisLevel = 30;  // the counter would climb 20 past the bound
      m.chest->coins.add(100, 100, m.chest->x, m.chest->y, 0);
    } else if (m.steps == 40) {
      // Read at step 40, well after the coin was added. The displayed counter must stop at the
      // bound as well as the stored balance.
      shown = m.chest->groats->groatsDisplayValue;
      m.abortGame();
    }
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_ABORTED);
  EXPECT_EQ(factory.level->playerGroatsAtEnd, app::MAX_GROATS);
  EXPECT_EQ(shown, app::MAX_GROATS);
}

}  // namespace
}  // namespace games

namespace games {
namespace {

TEST_F(SpellsOnTheLevel, TheSolverCastsTheSpellsItCarriesAndWins) {
  potions = 1;
  // The solver is chosen by the level kind's name and plays through onFrame on each step.
  std::unique_ptr<tLevelSolver> solver = makeLevelSolver("MATCHTHREE");
  int spent = -1;
  bool leaving = false;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    if (m.levelStatus == app::LEVEL_PLAYING) {
      solver->onFrame();
      spent = 0;
      // Sums how far each spell's charge is below one; a positive total means the solver used at
      // least one charge.
      for (int i = 0; i < PLAYER_SPELLS; ++i) spent += 1 - app::currentPlayer->spellcasts[static_cast<std::size_t>(i)];
    } else if (!leaving && m.infoScroll->stinger && m.infoScroll->stinger->soundPlayed == 1) {
      m.clicks.click(300, 300);
      leaving = true;
    }
  };
  EXPECT_EQ(play(factory, 1, 20000), app::LEVEL_COMPLETE);
  EXPECT_GT(spent, 0);
}

}  // namespace
}  // namespace games
