// The rules of the picture grid: dealing, picking, exchanging and flying home.
#include "games/puzzles/jigsaw/jigsaw_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "games/level_frame.h"
#include "games/puzzles/jigsaw/jigsaw.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "platform/hit_test.h"
#include "platform/random.h"

namespace jigsaw {
namespace {

class JigsawGrid : public ::testing::Test {
 protected:
  void SetUp() override { grid.initPieces(148, 196); }
  void TearDown() override { platform::clearHitLayers(games::LAYER_PLAY); }

  // Shows tile `order[i]` in cell i.
  void deal(const std::vector<int>& order) {
    for (std::size_t i = 0; i < order.size(); ++i) grid.list[i].piece = order[i];
  }
  std::vector<int> tiles() const {
    std::vector<int> t;
    for (const tJigsawPiece& p : grid.list) t.push_back(p.piece);
    return t;
  }
  // Steps until nothing travels; the landings of every step.
  std::vector<tLandings> settle() {
    std::vector<tLandings> steps;
    while (std::any_of(grid.list.begin(), grid.list.end(), [](const tJigsawPiece& p) { return p.moving; }) &&
           steps.size() < 100) {
      steps.push_back(grid.update(true));
    }
    return steps;
  }
  bool pickable(int cell) const {
    return tJigsawGrid::pieceAt(grid.list[static_cast<std::size_t>(cell)].targetX,
                                grid.list[static_cast<std::size_t>(cell)].targetY) == cell;
  }

  tJigsawGrid grid;
};

TEST_F(JigsawGrid, CellsSitOnA96PixelPitchFromTheTopLeftCentre) {
  EXPECT_EQ(grid.grid(0, 0).targetX, 148);
  EXPECT_EQ(grid.grid(0, 0).targetY, 196);
  EXPECT_EQ(grid.grid(4, 3).targetX, 148 + 4 * 96);
  EXPECT_EQ(grid.grid(4, 3).targetY, 196 + 3 * 96);
  EXPECT_EQ(grid.grid(3, 2).correctPiece, 13);
  EXPECT_EQ(grid.numberCorrect(), PIECE_COUNT);
}

// Both the first deal (from a solved grid) and a retry's deal (from a nearly solved one) leave every
// tile out of its cell, and every tile shown once.
TEST_F(JigsawGrid, ShuffleDealsAPermutationWithNoTileHome) {
  for (int seed = 1; seed <= 200; ++seed) {
    platform::seedRandom(seed);
    grid.initPieces(148, 196);
    if (seed % 2 == 0) std::swap(grid.list[3].piece, grid.list[7].piece);  // two misplaced, 18 home
    grid.shuffle();
    ASSERT_EQ(grid.numberCorrect(), 0) << seed;
    std::vector<int> sorted = tiles();
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < PIECE_COUNT; ++i) ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i) << seed;
  }
}

TEST_F(JigsawGrid, ExchangeSwapsTheTilesAtOnceAndFliesEachFromTheOtherCell) {
  deal({1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 17, 16, 19, 18});
  grid.list[0].marked = 1;
  grid.list[4].marked = 1;
  grid.swapMarked(true);
  EXPECT_EQ(grid.countMarked(), 0);
  EXPECT_EQ(grid.list[0].piece, 5);
  EXPECT_EQ(grid.list[4].piece, 1);
  // Cell 0's new picture starts in cell 4 and heads left; cell 4's starts in cell 0 and heads right.
  EXPECT_EQ(grid.list[0].x, grid.list[4].targetX);
  EXPECT_EQ(grid.list[4].x, grid.list[0].targetX);
  EXPECT_NEAR(grid.list[0].moveAngle, 180, 1e-9);
  EXPECT_NEAR(grid.list[4].moveAngle, 0, 1e-9);
  EXPECT_TRUE(grid.list[0].moving && grid.list[4].moving);
  EXPECT_FALSE(pickable(0));  // travelling tiles cannot be picked
  EXPECT_TRUE(pickable(1));
}

TEST_F(JigsawGrid, TwoTilesExchangedIntoTheirCellsLandHomeInTheSameStepAndLeaveTheHitLayer) {
  deal({1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 17, 16, 19, 18});
  grid.refreshCollisionLayer(true);
  grid.list[2].marked = 1;
  grid.list[3].marked = 1;
  grid.swapMarked(true);
  const std::vector<tLandings> steps = settle();
  ASSERT_FALSE(steps.empty());
  // A cell of 96 pixels at 0.75 more per step: at the twelve-step mark the tiles are still flying.
  EXPECT_GT(steps.size(), 12u);
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_TRUE(steps[i].arrived.empty());
  EXPECT_EQ(steps.back().arrived, (std::vector<int>{2, 3}));
  EXPECT_EQ(steps.back().arrivedHome, (std::vector<int>{2, 3}));
  EXPECT_EQ(grid.list[2].x, grid.list[2].targetX);
  EXPECT_FALSE(pickable(2));
  EXPECT_FALSE(pickable(3));
  EXPECT_TRUE(pickable(4));
  EXPECT_EQ(grid.numberCorrect(), 2);
}

TEST_F(JigsawGrid, OnlyMisplacedTilesAtRestArePickableAndOnlyWhilePlaying) {
  deal({0, 2, 1, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 18});
  grid.refreshCollisionLayer(true);
  const std::vector<std::pair<int, bool>> cases = {{0, false}, {1, true},  {2, true},
                                                   {3, false}, {18, true}, {19, true}};
  for (auto [cell, expected] : cases) EXPECT_EQ(pickable(cell), expected) << cell;
  EXPECT_EQ(tJigsawGrid::pieceAt(20, 20), -1);  // off the grid
  grid.refreshCollisionLayer(false);
  EXPECT_FALSE(pickable(1));
  grid.refreshCollisionLayer(true);
  grid.list[1].marked = 1;
  grid.lockBoard();
  EXPECT_FALSE(pickable(1));
  EXPECT_EQ(grid.countMarked(), 0);
}

TEST_F(JigsawGrid, AHomeTilesUnsolvedOverlayFadesOverTwoHundredSteps) {
  deal({0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
  for (int i = 0; i < 199; ++i) grid.update(true);
  EXPECT_GT(grid.list[0].alpha, 0);
  grid.update(true);
  grid.update(true);  // a step's slack for single-precision sums
  EXPECT_EQ(grid.list[0].alpha, 0);
  EXPECT_EQ(grid.list[1].alpha, 1);  // misplaced: untouched
}

TEST_F(JigsawGrid, SparksAreThrownFromAllFourSidesAndFadeAway) {
  platform::seedRandom(7);
  grid.sparks.add(200, 200, 48, 3);
  ASSERT_EQ(grid.sparks.list.size(), 12u);
  EXPECT_EQ(grid.sparks.list[0].y, 152);  // top
  EXPECT_EQ(grid.sparks.list[3].y, 248);  // bottom
  EXPECT_EQ(grid.sparks.list[6].x, 152);  // left
  EXPECT_EQ(grid.sparks.list[9].x, 248);  // right
  for (int i = 0; i < 60 && !grid.sparks.list.empty(); ++i) grid.sparks.update();
  EXPECT_TRUE(grid.sparks.list.empty());
}

TEST(JigsawLevelChecks, LevelFileTable) {
  struct Case {
    std::vector<std::string> lines;
    bool ok;
  };
  const std::vector<Case> cases = {
      {{"FILE:a.png", "[CUSTOM]", "[/CUSTOM]"}, true},
      {{" [custom] ", "1,2:3"}, true},  // unclosed: nothing of it is used, the end of the file ends it
      {{"FILE:a.png", "' [CUSTOM]"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    if (c.ok) {
      EXPECT_NO_THROW(games::checkJigsawSection(c.lines, "leveldata/level10.bin"));
    } else {
      try {
        games::checkJigsawSection(c.lines, "leveldata/level10.bin");
        ADD_FAILURE() << "accepted";
      } catch (const level::tLevelFileError& e) {
        EXPECT_EQ(std::string(e.what()), "leveldata/level10.bin: no [CUSTOM] section");
      }
    }
  }
}

}  // namespace
}  // namespace jigsaw
