#pragma once
#include <map>
#include <vector>

#include "games/matchthree/solver_driver.h"
#include "games/puzzles/pairs/runes.h"

namespace games {

// Plays a rune pairs level with the pointer as a player with a perfect memory would: it remembers
// every symbol it has seen face up; with no tile up it turns one of a known pair, else a tile it
// has not seen; with one tile up it turns that tile's known partner, else a tile it has not seen.
// It clicks each tile at its place and waits while any tile turns or a pair is up.
class tPairsSolverDriver {
 public:
  std::vector<matchthree::tPointerAction> next(const tRunes& runes, bool playing);
  int clicks() const { return clicks_; }

 private:
  int chooseTile(const tRunes& runes) const;
  std::map<int, int> seen_;  // tile index -> symbol seen face up
  std::vector<std::vector<matchthree::tPointerAction>> script_;
  int clicks_ = 0;
};

}  // namespace games
