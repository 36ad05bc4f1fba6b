// The amulet lock in front of the mirror rooms.
#include "games/puzzles/mirrors/mirrors.h"

namespace games {

void initialiseAmuletLock(tMirrors&) {}

int playAmuletLock(tMirrors&) { return 0; }

}  // namespace games
