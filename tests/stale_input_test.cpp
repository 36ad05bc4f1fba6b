// Input given on one screen does not act on the next: a key pressed during the splash screens, a
// click still queued when a level starts. The whole game runs headless through the harness.
#include <gtest/gtest.h>

#include <string>

#include "app/game.h"
#include "services/screens.h"
#include "games/level_run_test_support.h"
#include "games/matchthree/match_three_test_support.h"
#include "platform/harness.h"
#include "platform/harness_script.h"
#include "platform/input.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "level/pauser.h"

namespace {

class StaleInput : public games::testing_support::LevelRunTest {};

// Esc pressed while the splash screens show is not answered by the intro (where Esc ends the game)
// nor by the title screen (where it asks "Really leave Quillhaven?").
TEST_F(StaleInput, EscDuringTheSplashScreensActsOnNothingAfterThem) {
  // The splash screens clicked through, then the intro's Skip; a first start opens the title
  // screen on the new player's page.
  std::string error;
  const auto script = platform::parseHarnessScript(
      "150 key Escape\n"
      "200 click 400 300\n"
      "270 click 400 300\n"
      "460 click 770 550\n",
      &error);
  ASSERT_TRUE(script) << error;
  platform::HarnessOptions options;
  options.script = *script;
  options.maxFrames = 800;
  bool introShown = false, quitAsked = false;
  int titlePage = -1;
  options.onFrame = [&](int) {
    const auto& screens = app::runningScreens();
    introShown = introShown || screens.intro != nullptr;
    if (screens.frontEnd) {
      titlePage = ui::gui().CURRENTPAGE;
      quitAsked = quitAsked || titlePage == ui::PAGE_QUIT;
    }
  };
  bool stillRunning = false;
  {
    platform::Harness harness(options);
    try {
      app::runGame(headlessRun());
    } catch (const platform::HarnessStop&) {
      stillRunning = true;
    }
  }
  EXPECT_TRUE(stillRunning) << "the game ended";
  EXPECT_TRUE(introShown);
  EXPECT_FALSE(quitAsked);
  EXPECT_EQ(titlePage, ui::PAGE_NEWPLAYER);
}

// A match-three level that is given a click on its board and Esc while it prepares to start, after
// its loading screen's last frame (a player still clicking through the scene before it).
class ClickedWhileStarting : public games::WatchedMatchThree {
 protected:
  void startPlay() override {
    games::WatchedMatchThree::startPlay();
    platform::injectMouseMove(static_cast<float>(board.boardCentreX), static_cast<float>(board.boardCentreY));
    platform::injectMouseButton(platform::MouseButton::Left, true);
    platform::injectMouseButton(platform::MouseButton::Left, false);
    platform::injectKey(platform::Key::Escape, true);
    platform::injectKey(platform::Key::Escape, false);
  }
};

TEST_F(StaleInput, InputQueuedWhileALevelPreparesDoesNotReachIt) {
  games::testing_support::OneLevelFactory<ClickedWhileStarting> factory;
  int clicks = 0, pausedSteps = 0;
  factory.level->onStep = [&](games::WatchedMatchThree& level) {
    clicks += ui::gui().leftClicked();
    pausedSteps += ui::pauser().Paused;
    if (level.steps == 120) level.abortGame();
  };
  EXPECT_EQ(play(factory, 2, 600), app::LEVEL_ABORTED);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(pausedSteps, 0);
  EXPECT_EQ(factory.level->board.mouse.selectedX, -1);
}

}  // namespace
