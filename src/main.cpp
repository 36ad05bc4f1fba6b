#include <string>

#include "app/game.h"
#include "services/globals.h"
#include "platform/fatal.h"
#include "platform/program_folder.h"

int main() {
  // data.bnk, fx/ and the icon are read from beside the executable (a build folder), else from the
  // installed data folder, wherever the game is started from.
  platform::setErrorBoxTitle(std::string(app::gameTitle));
  app::RunOptions options;
  options.programFolder = platform::requireGameDataFolder();
  return app::runGame(options);
}
