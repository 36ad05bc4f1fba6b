// The time trial as a player meets it: the whole game started headless at the title screen, a new
// player made, the time trial chosen, a card picked in the trophy room and its level won by the
// match-three solver with real pointer input, then the room again with the new time and the next
// card unlocked.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "adventure/trophy_room.h"
#include "app/game.h"
#include "services/player.h"
#include "services/screens.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "level/best_times.h"
#include "particles/engine.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace {

using TimeTrialRun = games::testing_support::LevelRunTest;

// What the room showed when it came back after the level.
struct Return {
  int visits = 0;
  int highest = 0;
  int selected = 0;
  int place = -1;
  bool sparkled = false;
};

TEST_F(TimeTrialRun, ACardChosenFromTheTitleIsWonItsTimeEnteredAndTheNextCardUnlocked) {
  constexpr int kCard = 3;  // the highest card a new player has
  std::unique_ptr<games::tLevelSolver> solver = games::makeLevelSolver("MATCHTHREE");
  ASSERT_TRUE(solver);
  games::testing_support::PointerClicks pointer;
  Return seen;
  // The room last seen, held weakly: a room made after the last one ended may take its address,
  // so a visit is told by the last room having ended, not by the address.
  std::weak_ptr<app::tTrophyRoomScreen> lastRoom;
  int roomStart = 0, lastPage = -1, pageStart = 0;
  bool typed = false, escape = false, playClicked = false;
  platform::Harness* shooter = nullptr;

  platform::HarnessOptions options;
  options.maxFrames = 8000;
  options.shotsDir = std::string(QH_BUILD_DIR) + "/reference-shots";
  std::filesystem::create_directories(options.shotsDir);
  options.onFrame = [&](int frame) {
    pointer.release();
    if (escape) platform::injectKey(platform::Key::Escape, false);
    escape = false;
    const app::RunningScreens& screens = app::runningScreens();
    if (const auto* room = dynamic_cast<const adventure::tTrophyRoom*>(screens.trophyRoom.get())) {
      if (!room->particleManager) return;  // still loading
      if (lastRoom.lock() != screens.trophyRoom) {
        lastRoom = screens.trophyRoom;
        roomStart = frame;
        ++seen.visits;
      }
      const int t = frame - roomStart;
      if (seen.visits == 1 && t == 80) {
        const level::tCasualLevel* card = level::highScoreHandler().levelCache->find(kCard);
        pointer.click(static_cast<float>(card->x), static_cast<float>(card->y));
      } else if (seen.visits == 1 && t >= 100 && !playClicked && room->selectedLevel == kCard) {
        playClicked = true;
        pointer.click(700, 280);  // "Play Level 3"
      } else if (seen.visits == 2 && t < 30 && !room->particleManager->effects().empty()) {
        seen.sparkled = true;
      } else if (seen.visits == 2 && t == 75) {
        shooter->writeShot("time-trial-room-after-win");
        seen.highest = app::currentPlayer->highestCasualLevel;
        seen.selected = room->selectedLevel;
        seen.place = level::highScoreHandler().getPositionInList(app::currentPlayer->name, kCard);
      } else if (seen.visits == 2 && t == 80) {
        pointer.click(700, 560);  // Back
      }
      return;
    }
    if (screens.held(app::ScreenKind::Level)) {
      solver->onFrame();
      return;
    }
    if (!screens.frontEnd) return;
    const int page = ui::gui().CURRENTPAGE;
    if (page != lastPage) {
      lastPage = page;
      pageStart = frame;
    }
    const int t = frame - pageStart;
    if (t < 60 || t % 40 != 0) return;
    switch (page) {
      case ui::PAGE_NEWPLAYER:
        if (!typed) platform::injectText("Ann");
        else pointer.click(340, 380);  // OK
        typed = true;
        break;
      case ui::PAGE_TITLE:
        if (seen.visits == 0) {
          pointer.click(340, 300);  // Play
        } else {
          platform::injectKey(platform::Key::Escape, true);
          escape = true;
        }
        break;
      case ui::PAGE_GAMEMODE:
        pointer.click(340, 300);
        break;  // Time Trial
      case ui::PAGE_QUIT:
        pointer.click(240, 300);
        break;  // Yes
      default:
        break;
    }
  };
  int exitCode = -1;
  {
    platform::Harness harness(options);
    shooter = &harness;
    app::RunOptions run = headlessRun();
    run.skipSplash = true;
    try {
      exitCode = app::runGame(run);
    } catch (const platform::HarnessStop&) {
      ADD_FAILURE() << "still running after " << harness.frame() << " frames";
    }
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(seen.visits, 2);
  EXPECT_GT(solver->movesPlayed(), 0);
  EXPECT_GE(seen.place, 1);  // the won time stands in the level's table
  EXPECT_LE(seen.place, 3);
  EXPECT_EQ(seen.highest, kCard + 1);
  EXPECT_EQ(seen.selected, kCard);
  EXPECT_TRUE(seen.sparkled);
}

}  // namespace
