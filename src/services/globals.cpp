#include "services/globals.h"

namespace app {

GameGlobals& globals() {
  static GameGlobals instance;
  return instance;
}

}  // namespace app
