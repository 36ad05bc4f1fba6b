#pragma once
#include <memory>
#include <vector>

#include "games/level_solver.h"
#include "games/puzzles/jigsaw/jigsaw_grid.h"

namespace jigsaw {

using games::tPointerAction;

// Plays the picture grid with the pointer, as a player would: once per logic step it looks at the
// grid on screen and gives the pointer actions for that step. While no tile travels it brings the
// first misplaced cell home: it points at that cell, clicks it, then points at the cell holding the
// tile that belongs there and clicks that, which sends both flying. Each swap puts at least one tile
// home, so a grid is solved in at most 19 swaps.
class tJigsawSolverDriver {
 public:
  std::vector<tPointerAction> next(const tJigsawGrid& grid, bool playing);
  int swapsPlayed() const { return swaps_; }

 private:
  int hovered_ = -1;      // the cell the pointer was moved onto, awaiting its click
  bool pressed_ = false;  // the button is down since the last step
  float x_ = 0, y_ = 0;   // where it went down
  int swaps_ = 0;
};

// The picture puzzle's solver for qh-solve: drives the running picture puzzle screen's grid with
// tJigsawSolverDriver.
std::unique_ptr<games::tLevelSolver> makeJigsawSolver();

}  // namespace jigsaw
