/*
 * Checks the data pack before play. dataPackProblem tests, in order, that the path is a file, that
 * the archive lists any entries, and then that each essential entry exists and reads; it returns
 * the first failure as the player's message. requireDataPack turns that message into a fatal
 * error.
 */
#include "app/data_pack.h"

#include <filesystem>
#include <system_error>

#include "platform/fatal.h"
#include "platform/file_system.h"
#include "platform/zip_archive.h"

namespace app {

const std::vector<std::string>& essentialPackEntries() {
  static const std::vector<std::string> entries = {
      "fonts/gothfont.png",      "fonts/gothfont.ini",       "fonts/scorefont.png",     "fonts/scorefont.ini",
      "fonts/scrollfont.png",    "fonts/scrollfont.ini",     "graphics/gui_button.png", "graphics/gui_checkbox.png",
      "graphics/gui_slider.png", "graphics/gui_textbox.png", "graphics/gui_header.png", "graphics/mousepointer.png",
  };
  return entries;
}

std::optional<std::string> dataPackProblem(std::string_view pack) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(pack), error);
  // The message names the absolute path when it can be resolved, and otherwise the path as given.
  const std::string named = "The game's data pack " + (error ? std::string(pack) : absolute.string());
  const std::string reinstall = " Please install the game again.";
  if (platform::fileKind(pack) != platform::FileKind::File) return named + " is missing." + reinstall;
  // An empty entry list counts as "cannot be opened", whether the file is no archive at all or an
  // archive holding nothing.
  if (platform::archiveEntryNames(pack).empty()) return named + " is damaged: it cannot be opened." + reinstall;
  // The check stops at the first fault, so the list's order decides which entry is named. With a
  // wrong password, fonts/gothfont.png is named.
  for (const std::string& entry : essentialPackEntries()) {
    if (!platform::archiveHasEntry(pack, entry)) return named + " is damaged: it has no " + entry + "." + reinstall;
    if (!platform::readArchiveEntry(pack, entry))
      return named + " is damaged: its entry " + entry + " is damaged and cannot be read." + reinstall;
  }
  return std::nullopt;
}

void requireDataPack(std::string_view pack) {
  if (std::optional<std::string> problem = dataPackProblem(pack)) platform::fatalError(*problem);
}

}  // namespace app
