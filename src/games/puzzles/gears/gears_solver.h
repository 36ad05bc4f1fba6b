#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "games/level_solver.h"
#include "games/puzzles/gears/spindles.h"

namespace gears {

// A winning placement: the cog size index wanted on every spindle of the board (-1 empty), such
// that the chain walk from the handle reaches the last cog with no fork. The cogs are those the
// board holds now; nothing when no placement wins.
std::optional<std::vector<int>> findWinningPlacement(const tSpindles& board);

// The next move towards the placement: the spindle to pick a cog up from and the empty spindle to
// put it on; nothing when the board already matches.
struct tCogMove {
  int from = -1;
  int to = -1;
};
std::optional<tCogMove> nextMove(const tSpindles& board, const std::vector<int>& placement);

// The gears kind's solver for qh-solve and the tests: it works out a winning placement from the
// board of the running gears level and carries the cogs there with pointer clicks.
std::unique_ptr<games::tLevelSolver> makeGearsSolver();

}  // namespace gears
