// The match-three board's highlight generators against a fake board.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "games/matchthree/match_three_help.h"
#include "help/highlight_generators_test_support.h"
#include "platform/image.h"

namespace help {
namespace {

using FakeMatchThree = FakeLevel<tMatchThreeHelpView, tMatchThreeHelpState>;

class MatchThreeHighlights : public GeneratorTest {
 protected:
  // A 4 x 4 board of 64-unit cells at scale 0.75 whose top-left cell centre is (100, 100).
  std::shared_ptr<FakeMatchThree> matchThree() {
    // Held as the running level screen, so the generators' view lookup finds this fake.
    auto m = std::make_shared<FakeMatchThree>();
    auto& s = m->state;
    s.xPos = 100, s.yPos = 100, s.Width = 4, s.Height = 4, s.xScale = 0.75, s.yScale = 0.75;
    s.grid.assign(4, std::vector<tMatchThreeTileView>(4));
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        // The cell pitch is 48 units, which is 64 × 0.75.
        s.grid[c][r].targetX = 100 + c * 48.0f;
        s.grid[c][r].targetY = 100 + r * 48.0f;
        // The index in tileList is column × 4 + row, so index 5 is column 1, row 1, centred at
        // (148,148).
        s.tileList.push_back(s.grid[c][r]);
      }
    app::runningScreens().hold(app::ScreenKind::Level, m);
    return m;
  }
};

TEST_F(MatchThreeHighlights, AnyMoveFramesThePairFromItsSmallerCell) {
  auto m = matchThree();
  // The fixture starts with no valid moves.
  EXPECT_EQ(run("m3_anymove"), nullptr);  // no valid swap: no box
  m->state.validMoves = {{2, 1, 1, 1}};   // horizontal, given right to left
  EXPECT_EQ(rects(run("m3_anymove")), (std::vector<Rect>{{124, 124, 96, 48}}));
  m->state.validMoves = {{0, 2, 0, 3}};  // vertical
  // Here the start cell is the upper one: cell (0,2) at (100,196) minus 24 gives (76,172).
  EXPECT_EQ(rects(run("m3_anymove")), (std::vector<Rect>{{76, 172, 48, 96}}));
  EXPECT_EQ(rects(run("m3_wholeboard")), (std::vector<Rect>{{76, 76, 192, 192}}));
}

TEST_F(MatchThreeHighlights, TileStatusGeneratorsFrameExactlyOneMatchingTile) {
  auto m = matchThree();
  EXPECT_TRUE(rects(run("m3_chained")).empty());
  m->state.tileList[5].status = 3;
  // The side is 48 × 0.8 = 38.4 and the box is centred at (148,148), giving 128 and 38 after
  // truncation.
  EXPECT_EQ(rects(run("m3_chained")), (std::vector<Rect>{{128, 128, 38, 38}}));
  for (int i : {1, 9, 12}) m->state.tileList[i].status = 5;
  const auto one = rects(run("m3_enchanted"));
  ASSERT_EQ(one.size(), 1u);
  // Indices 1, 9 and 12 are cells (0,1), (2,1) and (3,0). Since only one is kept, any of their
  // three boxes is accepted.
  EXPECT_TRUE(one[0] == (Rect{80, 128, 38, 38}) || one[0] == (Rect{176, 128, 38, 38}) ||
              one[0] == (Rect{224, 80, 38, 38}))
      << one[0];
  // No tile has status 4.
  EXPECT_TRUE(rects(run("m3_doublechained")).empty());
}

}  // namespace
}  // namespace help
