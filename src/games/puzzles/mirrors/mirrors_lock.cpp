// The amulet lock in front of the mirror rooms.
#include "games/puzzles/amulets/amulets.h"
#include "games/puzzles/mirrors/mirrors.h"

namespace games {

void initialiseAmuletLock(tMirrors& game) {
  auto lock = std::make_shared<tAmulets>();
  lock->initialise();
  game.amulet = lock;
}

int playAmuletLock(tMirrors& game) {
  if (!game.amulet) return 0;
  const int result = game.amulet->Play();
  game.amulet.reset();
  return result;
}

}  // namespace games
