// A match-three level played through the real game on the harness: the solver's pointer makes the
// first matches (which light the candle), the candle burns out, the level is lost, and Try Again,
// clicked where it shows, gives back the starting board.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game.h"
#include "app/screens.h"
#include "app/user_files_test_support.h"
#include "games/matchthree/board.h"
#include "games/matchthree/board_test_support.h"
#include "games/matchthree/match_three.h"
#include "games/matchthree/solver_driver.h"
#include "level/candle_timer.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/hit_test.h"
#include "platform/image.h"
#include "platform/input.h"
#include "ui/gui.h"
#include "ui/gui_widgets.h"
#include "ui/menu_pages.h"

namespace {

using matchthree::tMatchThreeBoard;

void inject(const std::vector<matchthree::tPointerAction>& actions) { matchthree::injectPointerActions(actions); }

TEST(MatchThreePlay, ABurntOutCandleLosesAndTryAgainGivesBackTheStartingBoard) {
  if (!std::filesystem::exists(std::string(QH_BUILD_DIR) + "/data.bnk")) GTEST_SKIP() << "no content pack";
  app::testing_support::TempFolder root;

  enum class Phase { Starting, Playing, Burning, Lost, Retried, Done } phase = Phase::Starting;
  std::vector<std::string> startKinds;
  std::vector<int> startStatuses;
  int movesAtLight = 0;
  int clickFrame = 0;
  matchthree::tSolverDriver driver;
  std::vector<matchthree::tPointerAction> pending;  // the Try Again click: press, then release

  platform::HarnessOptions options;
  options.maxFrames = 6000;
  options.onFrame = [&](int frame) {
    auto screen = std::dynamic_pointer_cast<games::tMatchThree>(app::runningScreens().matchThree);
    if (!screen) return;
    const tMatchThreeBoard& board = screen->board;
    switch (phase) {
      case Phase::Starting:
        if (board.validMoves.list.empty()) return;
        startKinds = matchthree::testing::kindsOf(board);
        startStatuses = board.statuses();
        phase = Phase::Playing;
        [[fallthrough]];
      case Phase::Playing:
        if (level::candleTimer && level::candleTimer->burning) {
          // Lit by the first click after the first removal; let it burn down to half a second.
          movesAtLight = driver.movesPlayed();
          level::candleTimer->timeRemaining = 5;
          phase = Phase::Burning;
          inject({{matchthree::tPointerAction::Kind::Up, 5, 5}});
          return;
        }
        inject(driver.next(board));
        return;
      case Phase::Burning:
        if (screen->levelStatus == 2) phase = Phase::Lost;
        return;
      case Phase::Lost: {
        if (clickFrame != 0) break;
        if (!screen->retryAbortVisible) return;
        auto button = ui::gui->button.find(ui::GADGET_RETRY, true);
        if (!button || button->btnAlpha < 1) return;
        // Point at the button, press on the next frame, release on the one after.
        float x = button->x + button->width * button->scale / 2, y = button->y;
        inject({{matchthree::tPointerAction::Kind::Move, x, y}});
        clickFrame = frame;
        pending = {{matchthree::tPointerAction::Kind::Down, x, y}, {matchthree::tPointerAction::Kind::Up, x, y}};
        return;
      }
      case Phase::Retried:
        break;
      case Phase::Done:
        throw platform::HarnessStop();
    }
    if (!pending.empty() && frame > clickFrame) {
      inject({pending.front()});
      pending.erase(pending.begin());
    }
    if (phase == Phase::Retried && !board.anyTilesMoving()) {
      EXPECT_EQ(matchthree::testing::kindsOf(board), startKinds);
      EXPECT_EQ(board.statuses(), startStatuses);
      EXPECT_EQ(screen->levelStatus, 0);
      EXPECT_EQ(board.lastMoveTime, -1);
      EXPECT_GT(level::candleTimer->timeRemaining, 100);
      phase = Phase::Done;
    }
  };
  // The retry happens within a step of the click: watch for the level to be played again.
  auto watch = options.onFrame;
  options.onFrame = [&](int frame) {
    watch(frame);
    auto screen = std::dynamic_pointer_cast<games::tMatchThree>(app::runningScreens().matchThree);
    if (phase == Phase::Lost && clickFrame != 0 && screen && screen->levelStatus == 0) phase = Phase::Retried;
  };

  const bool autoCentre = platform::autoCentreHandle();
  const platform::DrawState drawState = platform::getDrawState();
  {
    platform::Harness harness(options);
    app::RunOptions run;
    run.headless = true;
    run.virtualClock = true;
    run.userDataRoot = root.str();
    run.programFolder = QH_BUILD_DIR;
    run.startLevel = 1;
    app::GameScreenFactory factory;
    try {
      app::runLevel(run, factory);
    } catch (const platform::HarnessStop&) {
    }
  }
  platform::setAutoCentreHandle(autoCentre);
  platform::setDrawState(drawState);
  platform::clearHitLayers(0);

  EXPECT_GE(movesAtLight, 2);  // one move to see the first removal, one click to light the candle
  EXPECT_EQ(phase, Phase::Done);
}

}  // namespace
