#pragma once
#include <optional>
#include <vector>

#include "games/matchthree/solver_driver.h"
#include "games/puzzles/solitaire/solitaire_board.h"

namespace solitaire {

// A peg position: hole statuses [x * height + y] (0 none, 1 peg, 2 empty).
struct tPegPosition {
  int width = 0;
  int height = 0;
  std::vector<int> status;
};

tPegPosition positionOf(const tSolitaireBoard& board);

// The jumps, in play order, that leave at most `pegsRequired` pegs; none when no sequence does or
// the search gives up after `maxPositions` positions. Depth first, in the board's move order,
// remembering positions already found to be dead ends.
std::optional<std::vector<tSolitaireValidMove>> solvePegs(const tPegPosition& start, int pegsRequired,
                                                          long maxPositions = 5'000'000);

// Plays a peg board with the pointer, as a player would: it works out the jumps from the board on
// screen, then clicks each jumping peg and, a step later, its landing hole, releasing the button in
// between. When the board no longer matches its plan (a retry), it plans again.
class tSolitaireDriver {
 public:
  std::vector<matchthree::tPointerAction> next(const tSolitaireBoard& board, int pegsRequired);
  int movesPlayed() const { return moves_; }
  bool planFound() const { return planFound_; }

 private:
  std::vector<tSolitaireValidMove> plan_;
  std::vector<int> expected_;  // the statuses the plan expects when the next jump starts
  std::size_t next_ = 0;
  int phase_ = 0;  // 0 pick up, 1 release, 2 drop, 3 release
  int moves_ = 0;
  bool planFound_ = false;
};

}  // namespace solitaire
