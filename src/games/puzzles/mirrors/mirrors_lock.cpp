// The amulet lock in front of the mirror rooms.
#include "games/puzzles/amulets/amulets.h"
#include "games/puzzles/mirrors/mirrors.h"

namespace games {

// A fresh lock replaces any lock the game already held.
void initialiseAmuletLock(tMirrors& game) {
  auto lock = std::make_shared<tAmulets>();
  lock->initialise();
  game.amulet = lock;
}

// The lock is dropped after one play, so a second call returns 0 without playing; 0 also when no
// lock was set.
int playAmuletLock(tMirrors& game) {
  if (!game.amulet) return 0;
  const int result = game.amulet->Play();
  game.amulet.reset();
  return result;
}

// Empty unless the held lock is a tAmulets; node coordinates become floats.
std::vector<help::tPointView> amuletSockets(const tMirrors& game) {
  std::vector<help::tPointView> sockets;
  if (const auto* lock = dynamic_cast<const tAmulets*>(game.amulet.get()))
    for (const tAmuletListItem& n : lock->amuletNodes)
      sockets.push_back({static_cast<float>(n.coords.x), static_cast<float>(n.coords.y)});
  return sockets;
}

}  // namespace games
