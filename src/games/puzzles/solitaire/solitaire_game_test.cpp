// The peg solitaire level played through the game's real start-up and screens on the harness, with
// pointer input worked out from the board on screen.
#include "games/puzzles/solitaire/solitaire_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/player.h"
#include "games/level_run_test_support.h"
#include "games/puzzles/level_progress.h"
#include "games/puzzles/solitaire/solitaire_solver.h"
#include "help/help_system.h"
#include "help/highlight_generators.h"
#include "help_boxes.h"
#include "level/candle_timer.h"
#include "level/info_scrolls.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace games {
namespace {

using solitaire::HOLE_EMPTY;
using solitaire::HOLE_PEG;

constexpr int kFirstPegLevel = 14;  // 24 pegs, 4 may stay

class WatchedSolitaire : public testing_support::WatchedLevel<tSolitaireGame, WatchedSolitaire> {
 public:
  void drive(solitaire::tSolitaireDriver& driver) { injectPointerActions(driver.next(board, pegsRequired())); }
  void clickHole(int x, int y) {
    const auto* h = board.hole(x, y);
    ASSERT_TRUE(h);
    clicks.click(static_cast<float>(h->actualX), static_cast<float>(h->actualY));
  }
  std::string counterText() const {
    const auto box = ui::gui().textbox.find(91, true);
    return box ? box->text : std::string();
  }
  int pegsOnBoard() const {
    int n = 0;
    for (int s : board.statuses()) n += s == HOLE_PEG;
    return n;
  }
};

using SolitaireFactory = testing_support::OneLevelFactory<WatchedSolitaire>;

class SolitaireLevel : public testing_support::LevelRunTest {
 protected:
  SolitaireFactory factory;
};

TEST_F(SolitaireLevel, SolverWinsByPointerTheJumperStaysAndTheOtherPegsFade) {
  solitaire::tSolitaireDriver driver;
  bool candleLit = false;
  bool leaving = false;
  std::string counterAtStart, counterAtEnd;
  int pegsAtEnd = -1, fadingAtEnd = -1, targetAtEnd = -1;
  std::size_t helpBoxesAtStart = 0;
  factory.level->onStep = [&](WatchedSolitaire& m) {
    if (counterAtStart.empty()) {
      counterAtStart = m.counterText();
      // The help's peg highlight reads the screen: a box per jumping peg and per empty hole.
      if (const auto boxes = help::highlightGeneratorNamed("pegs_available")(0)) helpBoxesAtStart = boxes->size();
    }
    candleLit = candleLit || level::candleTimer->burning == 1;
    if (m.levelStatus == app::LEVEL_PLAYING) {
      m.drive(driver);
      return;
    }
    injectPointerActions({{tPointerAction::Kind::Up, 0, 0}});
    if (pegsAtEnd < 0) {
      pegsAtEnd = m.pegsOnBoard();
      fadingAtEnd = 0;  // the pegs that began to fade in this step
      for (const auto& peg : m.board.deadPegs.list) fadingAtEnd += peg.alpha > 0.97f;
      counterAtEnd = m.counterText();
      targetAtEnd = m.progress->targetProgress;
      // Nothing on the board can be touched now.
      EXPECT_TRUE(platform::hitTestRect(0, 0, 800, 600, LAYER_PLAY, 0).empty());
    }
    if (!leaving && m.infoScroll->stinger && m.infoScroll->stinger->soundPlayed == 1) {
      m.clicks.click(300, 300);
      leaving = true;
    }
  };
  EXPECT_EQ(play(factory, kFirstPegLevel, 20000), app::LEVEL_COMPLETE);
  EXPECT_TRUE(driver.planFound());
  EXPECT_EQ(driver.movesPlayed(), 20);  // 24 pegs down to 4
  EXPECT_EQ(counterAtStart, "20 to go");
  EXPECT_EQ(helpBoxesAtStart, 2u + 1u);
  EXPECT_EQ(counterAtEnd, "0 to go");
  EXPECT_EQ(targetAtEnd, 100);
  EXPECT_TRUE(candleLit);
  EXPECT_EQ(pegsAtEnd, 1);        // the peg that made the last jump
  EXPECT_EQ(fadingAtEnd, 3 + 1);  // the three others and the peg it jumped
}

TEST_F(SolitaireLevel, TheCandleRunsOutAndTryAgainRestoresTheStartWithTheHeldPegBack) {
  std::vector<int> start, afterRetry;
  std::string failText, counterAfterRetry;
  int phase = 0, fadingBeforeRetry = 0;
  int failedAtStep = -1, pegsAfterFail = -1, statusAfterClickOnFailedBoard = -1;
  float gaugeAfterRetry = -1;
  std::size_t movesAfterRetry = 0;
  factory.level->onStep = [&](WatchedSolitaire& m) {
    m.clicks.release();
    if (start.empty()) start = m.board.statuses();
    if (m.steps % 2) return;  // a step with the button up between clicks
    switch (phase) {
      case 0:
        level::candleTimer->timeRemaining = 5;  // half a second once lit
        m.clickHole(3, 1);
        phase = 1;
        break;
      case 1:
        m.clickHole(1, 1);  // the jump over (2, 1): the candle lights
        phase = 2;
        break;
      case 2:
        EXPECT_EQ(level::candleTimer->burning, 1);
        m.clickHole(0, 0);  // pick up a peg and hold it until the candle is out
        phase = 3;
        break;
      case 3:
        if (m.levelStatus != app::LEVEL_FAILED) break;
        failedAtStep = m.steps;
        pegsAfterFail = m.board.pegsRemaining;
        EXPECT_FALSE(m.board.mouse.pegHeld);
        EXPECT_EQ(m.board.status(0, 0), HOLE_EMPTY);  // the held peg is lost
        m.clickHole(0, 1);                            // a peg of the failed board
        phase = 4;
        break;
      case 4:
        statusAfterClickOnFailedBoard = m.board.status(0, 1);
        if (m.infoScroll->scroll) failText = m.infoScroll->scroll->txt;
        if (m.retryAbortVisible != 1) break;
        fadingBeforeRetry = static_cast<int>(m.board.deadPegs.list.size());
        m.clickButton(ui::GADGET_RETRY);
        phase = 5;
        break;
      case 5:
        if (m.levelStatus != app::LEVEL_PLAYING) break;
        afterRetry = m.board.statuses();
        counterAfterRetry = m.counterText();
        movesAfterRetry = m.board.validMoveList.size();
        gaugeAfterRetry = m.progress->progress;
        m.abortGame();  // the pause screen's Exit Game
        phase = 6;
        break;
    }
  };
  EXPECT_EQ(play(factory, kFirstPegLevel, 3000), app::LEVEL_ABORTED);
  EXPECT_GT(failedAtStep, 0);
  EXPECT_EQ(failText, "Out of time!");
  EXPECT_EQ(pegsAfterFail, 23);
  EXPECT_EQ(statusAfterClickOnFailedBoard, HOLE_PEG);  // not picked up
  EXPECT_EQ(fadingBeforeRetry, 0);                     // (the jumped peg has faded by now)
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(afterRetry, start);
  EXPECT_EQ(counterAfterRetry, "20 to go");
  EXPECT_EQ(movesAfterRetry, 2u);  // the two jumps into the one empty hole
  EXPECT_EQ(gaugeAfterRetry, 0.0f);
}

// A position without jumps ends the level on the next step: won when it already has no more pegs
// than required, else failed with "No moves remaining!".
TEST_F(SolitaireLevel, APositionWithoutJumpsWinsWhenItMeetsTheTargetElseFails) {
  struct Case {
    int pegsLeft;
    int outcome;
    const char* text;
  };
  for (const Case c :
       {Case{4, app::LEVEL_COMPLETE, "Level complete!"}, Case{5, app::LEVEL_FAILED, "No moves remaining!"}}) {
    SCOPED_TRACE(c.pegsLeft);
    SolitaireFactory levelFactory;
    std::string text;
    bool leaving = false;
    levelFactory.level->onStep = [&](WatchedSolitaire& m) {
      m.clicks.release();
      if (m.steps == 3) {
        // Pegs far apart on the board: no peg has a neighbour to jump.
        std::vector<int> s = m.board.statuses();
        int placed = 0;
        for (int x = 0; x < m.board.boardWidth; ++x)
          for (int y = 0; y < m.board.boardHeight; ++y)
            s[static_cast<std::size_t>(x * m.board.boardHeight + y)] =
                x % 2 == 0 && y % 2 == 0 && placed++ < c.pegsLeft ? HOLE_PEG : HOLE_EMPTY;
        m.board.setStatuses(s);
        m.board.pegsRemaining = c.pegsLeft;
        m.board.countMovesLeft();
        EXPECT_TRUE(m.board.validMoveList.empty());
      }
      if (m.steps == 4) {
        EXPECT_EQ(m.levelStatus, c.outcome);
      }
      if (m.infoScroll->scroll && text.empty()) text = m.infoScroll->scroll->txt;
      if (m.retryAbortVisible == 1 && !leaving) {
        m.clickButton(ui::GADGET_BACK_TO_MAP);
        leaving = true;
      }
    };
    EXPECT_EQ(play(levelFactory, kFirstPegLevel, 3000), c.outcome);
    EXPECT_EQ(text, c.text);
  }
}

// A peg picked up where it cannot jump, then one that can: "nowhere to jump" frames the held peg's
// hole, "the glowing holes" frames the holes it can land on, and every box frames what the board
// draws.
TEST_F(SolitaireLevel, PickedUpPegsMessagesFrameTheirHolesOnTheBoard) {
  struct Pick {
    int event;
    bool canJump;
  };
  const Pick picks[] = {{solitaire::HELP_PEG_NO_LANDING, false}, {solitaire::HELP_PEG_LANDINGS, true}};
  std::size_t next = 0;
  int pickedAt = 0, shownFor = 0;
  std::pair<int, int> held;
  bool leaving = false;
  std::vector<std::string> faults;
  factory.level->onStep = [&](WatchedSolitaire& m) {
    m.clicks.release();
    if (leaving) {
      // The pegs taken off the board end the level; then back to the map.
      if (m.retryAbortVisible == 1) m.clickButton(ui::GADGET_BACK_TO_MAP);
      return;
    }
    if (m.steps < 150) return;
    if (next > 0) {
      const auto& shown = help::helpSystem().currentHelp;
      if (std::any_of(shown.begin(), shown.end(),
                      [&](const auto& h) { return h->id == picks[next - 1].event && h->alpha >= 1; }))
        ++shownFor;
      if (shownFor == 20)
        for (const auto& f : ::testing_support::helpBoxFaults()) faults.push_back(f.what + f.measure);
      if (shownFor < 20 && m.steps - pickedAt < 200) return;
      EXPECT_GE(shownFor, 20) << "message " << picks[next - 1].event << " did not show";
      if (m.board.mouse.pegHeld) {
        m.clickHole(held.first, held.second);  // puts the peg back
        return;
      }
    }
    if (next == std::size(picks)) {
      m.board.setStatuses(std::vector<int>(m.board.statuses().size(), HOLE_EMPTY));
      m.board.countMovesLeft();
      leaving = true;
      return;
    }
    help::helpSystem().clearEvents();
    const Pick& pick = picks[next++];
    for (int x = 0; x < m.board.boardWidth && pickedAt != m.steps; ++x)
      for (int y = 0; y < m.board.boardHeight && pickedAt != m.steps; ++y) {
        if (m.board.status(x, y) != HOLE_PEG) continue;
        const bool jumps = std::any_of(m.board.validMoveList.begin(), m.board.validMoveList.end(),
                                       [&](const auto& v) { return v.startX == x && v.startY == y; });
        if (jumps != pick.canJump) continue;
        m.clickHole(x, y);
        held = {x, y};
        pickedAt = m.steps;
      }
    ASSERT_EQ(pickedAt, m.steps) << "no peg for message " << pick.event;
    shownFor = 0;
  };
  play(factory, kFirstPegLevel, 3000);
  EXPECT_EQ(next, std::size(picks));
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// The board casts its shadow with its own picture drawn dark: outside the board's rounded shape
// the picture is clear, so the shadow is rounded too (both boards: level 14 square, 37 round).
TEST_F(SolitaireLevel, TheBoardsShadowHasTheBoardsShape) {
  for (int levelNumber : {kFirstPegLevel, 37}) {
    SolitaireFactory factory;
    factory.level->onStep = [&](WatchedSolitaire& g) {
      const platform::Pixmap& p = g.board.imgBoard->framePixels(0);
      const int w = p.width() - 1, h = p.height() - 1;
      for (const auto& [x, y] : {std::pair{2, 2}, std::pair{w - 2, 2}, std::pair{2, h - 2}, std::pair{w - 2, h - 2}})
        EXPECT_EQ(p.pixel(x, y) >> 24, 0u) << "level " << levelNumber << " corner " << x << "," << y;
      EXPECT_EQ(p.pixel(w / 2, h / 2) >> 24, 255u) << "level " << levelNumber;
      g.abortGame();
    };
    EXPECT_EQ(play(factory, levelNumber, 300), app::LEVEL_ABORTED);
  }
}

}  // namespace
}  // namespace games
