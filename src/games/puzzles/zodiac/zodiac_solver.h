#pragma once
#include <memory>
#include <vector>

#include "games/level_solver.h"
#include "games/puzzles/zodiac/zodiac_board.h"

namespace games {

// The cell (index into the board's List) where the current tile of `queue` goes, or -1 when it
// fits nowhere. Each legal cell is tried: a cell that leaves the next queued tiles a place ranks
// first, then the one that leaves the most tile kinds (sign and colour) a place, then the one
// that keeps the most room: the sum over empty cells of the tile kinds that fit there.
int chooseZodiacMove(const tZodiacBoard& board, const tZodiacQueue& queue, int signs,
                     const std::vector<ui::tColor>& colors);

// The level solver of the zodiac kind: clicks the chosen cell once the board is still.
std::unique_ptr<tLevelSolver> makeZodiacSolver();

}  // namespace games
