// The gears level played through the game's real start-up and screens on the harness, with pointer
// input worked out from the board on screen.
#include "games/puzzles/gears/gears_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "games/level_run_test_support.h"
#include "games/puzzles/gears/gears_solver.h"
#include "level/candle_timer.h"
#include "level/info_scrolls.h"
#include "ui/background_image.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace games {
namespace {

constexpr int kGearsLevels[] = {3, 16, 32, 51, 59};

class WatchedGears : public testing_support::WatchedLevel<tGearsGame, WatchedGears> {
 public:
  void clickAt(const gears::spindle& s) { clicks.click(static_cast<float>(s.x), static_cast<float>(s.y)); }
  std::vector<int> cogsOnBoard() const {
    std::vector<int> out;
    for (const auto& s : cogs.cogStates()) out.push_back(s.cog);
    return out;
  }
};

using GearsFactory = games::testing_support::OneLevelFactory<WatchedGears, app::ScreenKind::GearsGame>;

class GearsLevel : public testing_support::LevelRunTest {};

TEST_F(GearsLevel, SolverWinsEveryAdventureGearsLevelByPointerAndTheTrainTurns) {
  for (int levelNumber : kGearsLevels) {
    GearsFactory factory;
    auto solver = gears::makeGearsSolver();
    float speedAtEnd = 0;
    bool animating = false;
    factory.level->onStep = [&](WatchedGears& g) {
      solver->onFrame();
      speedAtEnd = g.cogs.baseSpeed;
      animating = animating || (g.winAnim && g.winAnim->animPlaying);
    };
    EXPECT_EQ(play(factory, levelNumber, 6000), app::LEVEL_COMPLETE) << "level " << levelNumber;
    EXPECT_GT(speedAtEnd, 0.5f) << levelNumber;
    EXPECT_TRUE(animating) << levelNumber;
    EXPECT_EQ(factory.level->allCogsMatched, 1);
  }
}

TEST_F(GearsLevel, TheCandleFailsTheLevelDropsTheHeldCogAndTryAgainRestoresTheStart) {
  GearsFactory factory;
  std::vector<int> start, afterRetry;
  int phase = 0, matchedAfterRetry = -1;
  bool heldAfterFail = true;
  gears::SpindlePtr picked;
  factory.level->onStep = [&](WatchedGears& g) {
    g.clicks.release();
    if (start.empty()) start = g.cogsOnBoard();
    if (g.steps % 2 || g.background->fader->status != 0) return;
    switch (phase) {
      case 0:  // pick a cog up, put it down elsewhere: the candle lights
      case 2:  // pick one up again and hold it while the candle burns out
        for (const auto& s : g.cogs.list) {
          if (s->hasCog() && s->clickable) {
            picked = s;
            g.clickAt(*s);
            break;
          }
        }
        ++phase;
        break;
      case 1:
        for (const auto& s : g.cogs.list) {
          if (!s->hasCog() && s != picked && !g.cogs.touches(*s, *g.cogs.firstCog)) {
            g.clickAt(*s);
            break;
          }
        }
        phase = 2;
        break;
      case 3:
        ASSERT_TRUE(g.mouse.cogHeld);
        EXPECT_EQ(level::candleTimer->burning, 1);
        level::candleTimer->timeRemaining = 1;
        phase = 4;
        break;
      case 4:
        if (g.levelStatus != app::LEVEL_FAILED) break;
        heldAfterFail = g.mouse.cogHeld != nullptr;
        phase = 5;
        break;
      case 5:
        if (g.retryAbortVisible != 1) break;
        g.clickButton(ui::GADGET_RETRY);
        phase = 6;
        break;
      case 6:
        if (g.levelStatus != app::LEVEL_PLAYING) break;
        afterRetry = g.cogsOnBoard();
        matchedAfterRetry = g.allCogsMatched;
        g.abortGame();
        phase = 7;
        break;
      default: break;
    }
  };
  EXPECT_EQ(play(factory, 16, 4000), app::LEVEL_ABORTED);
  EXPECT_EQ(phase, 7);
  EXPECT_FALSE(heldAfterFail);
  EXPECT_EQ(afterRetry, start);
  EXPECT_EQ(matchedAfterRetry, 0);
}

}  // namespace
}  // namespace games
