#pragma once
#include <optional>
#include <vector>

#include "games/matchthree/board.h"

namespace matchthree {

// A move the solver may play: the tile at (startX, startY) swaps with its neighbour (endX, endY).
struct tSolverMove {
  int startX = 0;
  int startY = 0;
  int endX = 0;
  int endY = 0;
  int score = 0;
};

// What a move does on a board settled from it, counting only the tiles already there (the new
// tiles of the refill are unknown and never match).
struct tMoveOutcome {
  int blocksCleared = 0;  // cells whose last block went (status 2 to 1)
  int layersBroken = 0;   // chains and enchantments broken (statuses 3 to 5 lowered)
  int tilesCleared = 0;
  int cascades = 0;  // rounds of runs after the first
  int score = 0;
};

// The board as the solver reads it: kinds, statuses and board cells, with the rules of matching,
// removal and falling applied to whole rounds at once.
class tSolverGrid {
 public:
  explicit tSolverGrid(const tMatchThreeBoard& board);
  int width = 0;
  int height = 0;
  std::vector<int> kind;    // -1 none
  std::vector<int> status;  // 0 not a board cell
  int& kindAt(int x, int y) { return kind[static_cast<std::size_t>(y) * width + x]; }
  int& statusAt(int x, int y) { return status[static_cast<std::size_t>(y) * width + x]; }

  // Swaps two cells and settles the board, counting what the move cleared.
  tMoveOutcome play(int x1, int y1, int x2, int y2);

 private:
  bool clearRuns(tMoveOutcome& outcome);
  void fall();
};

// Scores every move of the board's move list and returns the best: most blocks cleared, then
// chains and enchantments broken, then the longest cascades and tiles cleared over blocks; ties
// go to the move lowest on the board (more tiles above it fall and cascade). None when the list is
// empty.
std::optional<tSolverMove> chooseMove(const tMatchThreeBoard& board);

}  // namespace matchthree
