#include "app/game.h"

#include <cstdio>

namespace app {

int runGame() {
  std::fprintf(stderr, "Quillhaven: Glimmerlore: no screens are built yet.\n");
  return 0;
}

}  // namespace app
