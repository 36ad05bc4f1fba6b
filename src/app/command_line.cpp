/*
 * Turns the program's arguments into one CommandLine. An empty list plays, a lone --help or
 * --version gets its text with status 0, and anything else is refused with status 2 and the usage
 * appended.
 */
#include "app/command_line.h"

#include "services/globals.h"
#include "platform/text.h"

namespace app {
namespace {

const std::string kUsage = "usage: quillhaven [--help | --version]\n";

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  const std::string& first = arguments.front();
  if (arguments.size() == 1 && first == "--help") {
    return {CommandLine::Action::Help,
            kUsage + "Plays " + std::string(gameTitle) +
                ", full screen on its first start and afterwards as it was\n"
                "left, full screen or in a window.\n"
                "  --help     print this help and end\n"
                "  --version  print the game's version and end\n"
                "The player's data is kept in $XDG_DATA_HOME/Orvellan/Quillhaven/ (by default\n"
                "~/.local/share/Orvellan/Quillhaven/).\n",
            0};
  }
  if (arguments.size() == 1 && first == "--version") {
    return {CommandLine::Action::Version, std::string(gameTitle) + " " + std::string(versionString()) + "\n", 0};
  }
  // The one-argument --help and --version cases have already returned, so a first argument of
  // --help or --version here means a second one exists. For "--help x" the name shown is "x"; for
  // "-v" it is "-v".
  const std::string& unknown = first == "--help" || first == "--version" ? arguments[1] : first;
  // Shown as typed, but never obeyed by the terminal.
  return {CommandLine::Action::Refuse,
          "quillhaven: unknown argument \"" + platform::printableText(unknown) + "\"\n" + kUsage, 2};
}

}  // namespace app
