#pragma once
#include <memory>
#include <string_view>
#include <vector>

namespace games {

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

// Plays one level kind through the real screens, as a player would: called after every presented
// frame, it looks at the running level (what the screen shows or its model holds) and gives real
// pointer input for the next steps. It does nothing while its kind's level is not running.
class tLevelSolver {
 public:
  virtual ~tLevelSolver() = default;
  virtual void onFrame() = 0;
  // Moves made so far, for the report.
  virtual int movesPlayed() const = 0;
};

// The solver of a level kind by the level table's keyword ("MATCHTHREE", ...), made by its row's
// `solver`; empty when the kind has none.
std::unique_ptr<tLevelSolver> makeLevelSolver(std::string_view keyword);

}  // namespace games
