#pragma once
#include <memory>
#include <vector>

#include "games/level_solver.h"

namespace games {

class tCurseBlobs;

// Chooses where to cast: between reactions, at the blob (where it will be a few steps on) with the
// most blobs around it, kept inside the play area.
struct tCastArea {
  float left = 0, top = 0, right = 800, bottom = 600;  // a cast must land strictly inside
};
bool chooseCast(const tCurseBlobs& blobs, const tCastArea& area, float& x, float& y);

std::unique_ptr<tLevelSolver> makeCurseSolver();

}  // namespace games
