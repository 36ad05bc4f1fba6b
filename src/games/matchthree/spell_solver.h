#pragma once
#include <array>
#include <optional>
#include <vector>

#include "games/level_solver.h"
#include "games/matchthree/spell_actions.h"

namespace games {

class tMatchThree;

// A spell the solver would cast now: the potion and the cells to pick.
struct tSpellChoice {
  int spell = -1;
  std::vector<ui::tCoords> cells;
};

// The spell that helps most on this board with the charges held, or none: Chainbreak and
// Enchantment on a locked tile, Explode where its cross covers three or more blocks and locks,
// Light along the row or column with most of them (four or more), Vanish on one of the last three
// blocks. `charges` are the potions held of spells 0 to 8.
std::optional<tSpellChoice> chooseSpell(const matchthree::tMatchThreeBoard& board,
                                        const std::array<int, PLAYER_SPELLS>& charges);

// Casts the solver's spells on the running match-three screen with real pointer clicks: the
// potion on the shelf, then the tiles. It acts only while the board is at rest in normal play;
// `next` gives the pointer actions of this step and is true while a cast is on its way.
class tSpellCaster {
 public:
  bool next(const tMatchThree& level, std::vector<tPointerAction>& actions);
  int casts() const { return casts_; }

 private:
  std::vector<std::vector<tPointerAction>> script_;
  int waiting_ = 0;  // steps since the clicks of a cast
  int casts_ = 0;
  bool disabled_ = false;
};

}  // namespace games
