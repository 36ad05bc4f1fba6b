// The mirror level's highlight generators against a fake level.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "games/puzzles/mirrors/mirrors_help.h"
#include "help/highlight_generators_test_support.h"
#include "platform/image.h"

namespace help {
namespace {

using FakeMirrors = FakeLevel<tMirrorsHelpView, tMirrorsHelpState>;

TEST_F(GeneratorTest, MirrorTeleportersAndFirstMachine) {
  auto m = std::make_shared<FakeMirrors>();
  auto& s = m->state;
  s.imgBack = platform::createImage(50, 50);
  s.gridWidth = 3, s.gridHeight = 3;
  s.gridarray.assign(3, std::vector<tMirrorTileView>(3));
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) s.gridarray[c][r].x = 100 + c * 50.0f, s.gridarray[c][r].y = 100 + r * 50.0f;
  app::runningScreens().hold(app::ScreenKind::Level, m);
  EXPECT_TRUE(rects(run("mirror_Teleporters")).empty());
  // Two pairs: the column-major scan meets (0, 1) first, so its pair (0, 1) <-> (2, 1) is framed.
  s.gridarray[1][0] = {150, 100, games::MIRRORTILE_TELEPORTER, 2, 2};
  s.gridarray[2][2] = {200, 200, games::MIRRORTILE_TELEPORTER, 1, 0};
  s.gridarray[0][1] = {100, 150, games::MIRRORTILE_TELEPORTER, 2, 1};
  s.gridarray[2][1] = {200, 150, games::MIRRORTILE_TELEPORTER, 0, 1};
  EXPECT_EQ(rects(run("mirror_Teleporters")), (std::vector<Rect>{{75, 125, 50, 50}, {175, 125, 50, 50}}));
  // A partner outside the room frames the teleporter alone.
  s.gridarray[0][1].otherX = 9;
  EXPECT_EQ(rects(run("mirror_Teleporters")).size(), 1u);
  // The beam reaches no machine: nothing; then the first machine along it.
  s.laserEnds = {{0, 0}, {1, 1}};
  EXPECT_TRUE(rects(run("mirror_FirstMachine")).empty());
  s.gridarray[1][1].tileType = games::MIRRORTILE_MINE;
  s.laserEnds = {{0, 0}, {1, 1}, {2, 0}};
  EXPECT_EQ(rects(run("mirror_FirstMachine")), (std::vector<Rect>{{125, 125, 50, 50}}));
}

}  // namespace
}  // namespace help
