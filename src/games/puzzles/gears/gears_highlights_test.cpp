// The gears level's highlight generators against a fake level.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "games/puzzles/gears/gears_help.h"
#include "help/highlight_generators_test_support.h"
#include "platform/image.h"

namespace help {
namespace {

using FakeGears = FakeLevel<tGearsHelpView, tGearsHelpState>;

// The highlight generator frames empty spindles, at most three of them, and the first and last
// cogs by their image sizes.
TEST_F(GeneratorTest, GearsFrameEmptySpindlesAtMostThree) {
  auto g = std::make_shared<FakeGears>();
  g->state.imgSpindle = platform::createImage(40, 40);
  g->state.scale = 0.5f;
  // The third value of each spindle is its cog, and -1 marks an empty one. So only the first and
  // third spindles are framed. A 40-pixel image at scale 0.5 gives a 20-pixel box centred on the
  // spindle: 100 - 10 = 90.
  g->state.spindles = {{100, 100, -1}, {200, 100, 2}, {300, 100, -1}};
  app::runningScreens().hold(app::ScreenKind::Level, g);
  EXPECT_EQ(rects(run("gears_threeSpindles")), (std::vector<Rect>{{90, 90, 20, 20}, {290, 90, 20, 20}}));
  g->state.spindles = {{10, 0, -1}, {20, 0, -1}, {30, 0, -1}, {40, 0, -1}, {50, 0, -1}};
  // With five empty spindles, exactly three boxes come back, ordered left to right by x.
  const auto three = rects(run("gears_threeSpindles"));
  ASSERT_EQ(three.size(), 3u);
  EXPECT_LT(three[0].x, three[1].x);
  EXPECT_LT(three[1].x, three[2].x);
  // First and last cog, by their kinds' image sizes.
  g->state.imgCog = {platform::createImage(64, 64), platform::createImage(100, 100)};
  g->state.firstCog = tSpindleView{50, 60, 0};
  g->state.lastCog = tSpindleView{300, 200, 1};
  // The third field picks the cog image. 64 × 0.5 = 32 centred on 50,60 gives 34,44. 100 × 0.5 =
  // 50 centred on 300,200 gives 275,175.
  EXPECT_EQ(rects(run("gears_firstlast")), (std::vector<Rect>{{34, 44, 32, 32}, {275, 175, 50, 50}}));
}

}  // namespace
}  // namespace help
