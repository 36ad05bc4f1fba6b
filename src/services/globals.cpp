/*
 * Holds the version text and the one GameGlobals, made on first use.
 */
#include "services/globals.h"

namespace app {

std::string_view versionString() { return QH_VERSION; }

GameGlobals& globals() {
  static GameGlobals instance;
  return instance;
}

}  // namespace app
