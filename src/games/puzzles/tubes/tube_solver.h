#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "games/level_solver.h"
#include "games/puzzles/tubes/tube_grid.h"

namespace tubes {

class tTubes;

// Rotations that lead every blob colour of the pool from the first small vat of its colour to a
// flask of that colour: one entry per cell (the grid's order), -1 where any rotation will do.
// Locked pieces keep theirs. Nothing when no such arrangement exists.
std::optional<std::vector<int>> solveRotations(const tTubeGrid& grid);

// Quarter turns still needed to bring a piece from its target rotation to `wanted` (a straight
// looks the same after a half turn).
int turnsNeeded(const tTubePiece& piece, int wanted);

// Plays a tubes level with the pointer: works out the rotations once, clicks the pieces round
// (one click every other step, never on a piece still turning), sets the time cog to x2, and in
// relaxed play presses Start once the tubes are right; in timed play the first turn lights the
// burner.
class tTubeSolverDriver {
 public:
  std::vector<games::tPointerAction> next(const tTubes& level);
  int movesPlayed() const { return clicks_; }
  bool solved() const { return solution_.has_value(); }

 private:
  std::optional<std::vector<int>> solution_;
  bool planned_ = false;
  bool pressed_ = false;
  bool cogDone_ = false;
  int clicks_ = 0;
  float aimX_ = -1, aimY_ = -1;    // where the pointer was sent, to press there next step
  float pressX_ = 0, pressY_ = 0;  // where the button went down
};

std::unique_ptr<games::tLevelSolver> makeTubesSolver();

}  // namespace tubes
