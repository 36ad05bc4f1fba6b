#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game.h"
#include "services/globals.h"
#include "platform/fatal.h"
#include "platform/program_folder.h"

int main(int argc, char** argv) {
  const app::CommandLine line = app::readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.action != app::CommandLine::Action::Play) {
    std::fputs(line.text.c_str(), line.action == app::CommandLine::Action::Refuse ? stderr : stdout);
    return line.exitCode;
  }
  // data.bnk, fx/ and the icon are read from beside the executable (a build folder), else from the
  // installed data folder, wherever the game is started from.
  platform::setErrorBoxTitle(std::string(app::gameTitle));
  app::RunOptions options;
  options.programFolder = platform::requireGameDataFolder();
  return app::runGame(options);
}
