#pragma once
#include <string>
#include <vector>

namespace app {

// What the game's command line asks for. The game takes no options but --help and --version:
// they print their text on the standard output and end with status 0; any other argument prints
// the usage on the standard error stream and ends with status 2. No argument plays.
struct CommandLine {
  enum class Action { Play, Help, Version, Refuse };
  Action action = Action::Play;
  std::string text;  // what to print, ending in a new line; "" for Play
  int exitCode = 0;
};

CommandLine readCommandLine(const std::vector<std::string>& arguments);

}  // namespace app
