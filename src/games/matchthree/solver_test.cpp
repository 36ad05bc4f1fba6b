#include "games/matchthree/solver.h"

#include <gtest/gtest.h>

#include "games/matchthree/board_test_support.h"
#include "games/matchthree/solver_driver.h"
#include "platform/hit_test.h"
#include "platform/random.h"

namespace matchthree {
namespace {

using testing::loadRows;
using testing::setKinds;

TEST(MatchThreeSolver, SettlingCountsBlocksLayersAndCascades) {
  tMatchThreeBoard board;
  loadRows(board, {"1 1 1 1", "1 1 1 1", "2 2 3 1"});
  setKinds(board, {"cdbc", "bcea", "aaab"});
  tSolverGrid grid(board);
  // Row 2 "aaa" runs over two blocks and a chained tile.
  tMoveOutcome o = grid.play(0, 0, 1, 0);
  EXPECT_EQ(o.blocksCleared, 2);
  EXPECT_EQ(o.layersBroken, 1);
  EXPECT_EQ(grid.statusAt(2, 2), STATUS_BLOCK);
  EXPECT_EQ(grid.kindAt(2, 2), 0);  // the chained tile stays
  // (0,2) and (1,2) were refilled by falling tiles from above.
  EXPECT_GE(grid.kindAt(0, 2), 0);
  EXPECT_EQ(grid.kindAt(0, 0), -1);
}

TEST(MatchThreeSolver, ChoosesTheMoveThatClearsBlocks) {
  struct Case {
    std::vector<std::string> codes;
    std::vector<std::string> kinds;
    tSolverMove expected;
  };
  const Case cases[] = {
      // Either of two moves makes a run; only the lower one runs over blocks.
      {{"1 1 1 1", "1 1 1 1", "2 2 1 1"}, {"bbcb", "dcde", "aada"}, {3, 2, 2, 2, 0}},
      // A run through a chain beats a plain run lower down.
      {{"3 1 1 1", "1 1 1 1", "1 1 1 1"}, {"bbcb", "daee", "ccdc"}, {3, 0, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    tMatchThreeBoard board;
    loadRows(board, c.codes);
    setKinds(board, c.kinds);
    board.validMoves.countMoves();
    ASSERT_GE(board.validMoves.list.size(), 2u) << c.kinds[0];
    auto move = chooseMove(board);
    ASSERT_TRUE(move);
    EXPECT_EQ(std::make_tuple(move->startX, move->startY, move->endX, move->endY),
              std::make_tuple(c.expected.startX, c.expected.startY, c.expected.endX, c.expected.endY))
        << c.kinds[0];
  }
  tMatchThreeBoard none;
  loadRows(none, {"1 1", "1 1"});
  setKinds(none, {"ab", "cd"});
  none.validMoves.countMoves();
  EXPECT_FALSE(chooseMove(none));
}

TEST(MatchThreeSolver, ClearsABoardOfBlocksPlayingOnlyTheModel) {
  // The chooser, playing the board's own rules with tiles falling and refilling, clears a board of
  // blocks and chains within a bounded number of moves.
  for (int seed = 1; seed <= 5; ++seed) {
    platform::seedRandom(seed);
    tMatchThreeBoard board;
    loadRows(board,
             {"1 1 1 1 1 1 1", "1 2 2 2 2 2 1", "1 2 3 4 3 2 1", "1 2 2 5 2 2 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1"});
    board._m3numberoftiles = 5;
    board.Build(8, 1000, 1, 0);
    int moves = 0;
    while (board.remainingTiles > 0 && moves < 300) {
      auto move = chooseMove(board);
      if (!move) {  // the automatic shuffle
        for (tTile* t : board.tileList)
          if (t->available && t->status <= STATUS_BLOCK) t->img = -1;
        board.Build(8, 100, 0, 0);
        continue;
      }
      board.swapTiles(move->startX, move->startY, move->endX, move->endY, 1);
      ASSERT_TRUE(testing::settle(board));
      ++moves;
    }
    EXPECT_EQ(board.remainingTiles, 0) << seed;
  }
}

TEST(MatchThreeSolver, TheDriverWinsWithPointerClicksAndDrags) {
  // The board's own pointer handler takes the driver's actions through the hit layer, as on screen.
  platform::seedRandom(77);
  testing::RecordingEvents events;
  tMatchThreeBoard board(&events);
  loadRows(board, {"0 1 1 1 1 1 0", "1 1 2 2 2 1 1", "1 2 3 1 3 2 1", "1 1 2 4 2 1 1", "0 1 1 1 1 1 0"});
  board._m3numberoftiles = 5;
  board.fillAttempts = 6;
  board.buildLevel();
  tSolverDriver driver;
  EXPECT_GE(testing::playWithDriver(board, 40000, driver), 0);
  EXPECT_EQ(board.remainingTiles, 0);
  EXPECT_GT(driver.movesPlayed(), 4);
  EXPECT_EQ(events.swaps, driver.movesPlayed());  // every click pair and drag made its swap
  platform::clearHitLayers(LAYER_PLAY);
}

}  // namespace
}  // namespace matchthree
