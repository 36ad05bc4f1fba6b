// The gears level played through the game's real start-up and screens on the harness, with pointer
// input worked out from the board on screen.
#include "games/puzzles/gears/gears_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "games/level_run_test_support.h"
#include "games/puzzles/gears/gears_solver.h"
#include "help/help_system.h"
#include "level/screen_border.h"
#include "platform/image.h"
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

using GearsFactory = testing_support::OneLevelFactory<WatchedGears>;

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
      default:
        break;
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

namespace games {
namespace {

// Any cog the player can carry may end on any spindle between the handle and the wheel: the largest
// of them, on every such spindle, and the handle and the wheel on theirs, stay inside the play area
// (below the header, inside the border's edges).
TEST_F(GearsLevel, EveryCogFitsInsideThePlayAreaWhereverItIsPut) {
  for (int levelNumber : kGearsLevels) {
    GearsFactory factory;
    factory.level->onStep = [&](WatchedGears& g) {
      SCOPED_TRACE("level " + std::to_string(levelNumber));
      const auto radius = [&](int cog) {
        return platform::imageFrameWidth(g.imgCog[static_cast<std::size_t>(cog)]) * g.cogs.scale / 2;
      };
      float carried = 0;
      for (const auto& s : g.cogs.list)
        if (s != g.cogs.firstCog && s != g.cogs.lastCog && s->hasCog()) carried = std::max(carried, radius(s->cog));
      const float left = g.border->xOrigin + 12, right = g.border->xOrigin + g.border->Width - 12;
      const float top = g.border->yOrigin + 60, bottom = g.border->yOrigin + g.border->Height - 12;
      for (const auto& s : g.cogs.list) {
        // The pictures' teeth reach 12 pixels short of their frame.
        const float r = (s == g.cogs.firstCog || s == g.cogs.lastCog ? radius(s->cog) : carried) - 12 * g.cogs.scale;
        EXPECT_GE(s->y - r, top) << s->x << "," << s->y;
        EXPECT_LE(s->y + r, bottom) << s->x << "," << s->y;
        EXPECT_GE(s->x - r, left) << s->x << "," << s->y;
        EXPECT_LE(s->x + r, right) << s->x << "," << s->y;
      }
      g.abortGame();
    };
    EXPECT_EQ(play(factory, levelNumber, 200), app::LEVEL_ABORTED);
  }
}

// The win animation stands whole in the side panel: every frame's painted pixels, where the level
// draws them, lie right of the board's border and left of the screen's right edge.
TEST_F(GearsLevel, TheWinAnimationShowsWholeInTheSidePanel) {
  GearsFactory factory;
  factory.level->onStep = [&](WatchedGears& g) {
    const tWinAnimation& anim = *g.winAnim;
    ASSERT_TRUE(anim.img);
    const float panelLeft = g.border->xOrigin + g.border->Width;
    for (int frame = 0; frame < anim.frameCount(); ++frame) {
      const platform::Pixmap& p = anim.img->framePixels(frame);
      int x0 = p.width(), y0 = p.height(), x1 = -1, y1 = -1;
      for (int py = 0; py < p.height(); ++py)
        for (int px = 0; px < p.width(); ++px)
          if ((p.pixel(px, py) >> 24) >= 32)
            x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px + 1), y1 = std::max(y1, py + 1);
      const auto sx = [&](int px) { return anim.x + (px - anim.img->handleX()) * anim.scale; };
      const auto sy = [&](int py) { return anim.y + (py - anim.img->handleY()) * anim.scale; };
      EXPECT_GE(sx(x0), panelLeft) << "frame " << frame;
      EXPECT_LE(sx(x1), 800) << "frame " << frame;
      EXPECT_GE(sy(y0), 0) << "frame " << frame;
    }
    g.abortGame();
  };
  EXPECT_EQ(play(factory, kGearsLevels[0], 200), app::LEVEL_ABORTED);
}

TEST_F(GearsLevel, TheFirstMessageFramesTheHandleAndTheWheel) {
  GearsFactory factory;
  std::vector<help::tHighlightCoords> boxes;
  factory.level->onStep = [&](WatchedGears& g) {
    if (boxes.empty() && !help::helpSystem().currentHelp.empty() && help::helpSystem().currentHelp.front()->id == 401 &&
        help::helpSystem().highlight->List) {
      for (const auto& b : *help::helpSystem().highlight->List) boxes.push_back(*b);
      g.abortGame();
    }
  };
  EXPECT_EQ(play(factory, 3, 600), app::LEVEL_ABORTED);
  ASSERT_EQ(boxes.size(), 2u);
  const gears::spindle& first = *factory.level->cogs.firstCog;
  const gears::spindle& last = *factory.level->cogs.lastCog;
  for (const auto& [box, s] : {std::pair{boxes[0], first}, std::pair{boxes[1], last}}) {
    EXPECT_NEAR(box.x + box.w / 2.0, s.x, 1);
    EXPECT_NEAR(box.y + box.h / 2.0, s.y, 1);
    EXPECT_GT(box.w, 40);
  }
}

}  // namespace
}  // namespace games
