#pragma once
#include <vector>

#include "games/matchthree/board.h"
#include "games/matchthree/solver.h"

namespace matchthree {

// One pointer action, in virtual screen units.
struct tPointerAction {
  enum class Kind { Move, Down, Up };
  Kind kind = Kind::Move;
  float x = 0;
  float y = 0;
};

// Delivers the actions as real pointer input (moves and left-button presses), as the harness's
// scripts do.
void injectPointerActions(const std::vector<tPointerAction>& actions);

// Plays a match-three board with the pointer, as a player would: once per logic step it looks at
// the board on screen and gives the pointer actions for that step. When the board is at rest it
// picks a move (chooseMove) and plays it by clicking the two tiles, or, every other move, by
// pressing on the first and dragging onto the second; then it waits until everything has settled.
// The positions are the cells' home positions on screen.
class tSolverDriver {
 public:
  std::vector<tPointerAction> next(const tMatchThreeBoard& board);
  int movesPlayed() const { return moves_; }

 private:
  enum class State { Idle, Playing, Waiting };
  State state_ = State::Idle;
  std::vector<std::vector<tPointerAction>> script_;  // actions of the coming steps, front first
  int moves_ = 0;
  int waited_ = 0;
};

}  // namespace matchthree
