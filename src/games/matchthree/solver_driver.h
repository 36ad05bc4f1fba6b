#pragma once
#include <memory>
#include <vector>

#include "games/matchthree/board.h"
#include "games/matchthree/solver.h"
#include "games/level_solver.h"

namespace matchthree {

using games::injectPointerActions;
using games::tPointerAction;

// Plays a match-three board with the pointer, as a player would: once per logic step it looks at
// the board on screen and gives the pointer actions for that step. When the board is at rest it
// picks a move (chooseMove) and plays it by clicking the two tiles, or, every other move, by
// pressing on the first and dragging onto the second; then it waits until everything has settled.
// The positions are the cells' home positions on screen.
class tSolverDriver {
 public:
  std::vector<tPointerAction> next(const tMatchThreeBoard& board);
  int movesPlayed() const { return moves_; }
  // No clicks of a move are still to come.
  bool idle() const { return script_.empty(); }

 private:
  enum class State { Idle, Playing, Waiting };
  State state_ = State::Idle;
  std::vector<std::vector<tPointerAction>> script_;  // actions of the coming steps, front first
  int moves_ = 0;
  int waited_ = 0;
};

// The match-three kind's solver for qh-solve and the tests: drives the running match-three screen's
// board with tSolverDriver.
std::unique_ptr<games::tLevelSolver> makeMatchThreeSolver();

}  // namespace matchthree
