#pragma once
#include <memory>

#include "games/level_solver.h"

namespace games {

// Plays the mirror level: the amulet solver opens the lock on the door, then in each room it finds a setting of the current room's mirrors that steers the beam onto a
// live machine, clicks each mirror round to its angle and waits while a prism on the way shows
// another deflection.
std::unique_ptr<tLevelSolver> makeMirrorSolver();

}  // namespace games
