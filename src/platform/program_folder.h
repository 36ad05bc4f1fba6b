#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder of the running executable (links resolved), or "" when it cannot be read.
std::string executableFolder();

// Where an installed game keeps its data (data.bnk, fx/, the icon and the splash archive), relative to
// the folder its executable is installed in: "../share/games/quillhaven" with the default layout.
// Set by the build from the install layout (packaging/CMakeLists.txt), relative so that a moved
// install prefix still finds its data.
std::string_view installedDataFromExecutable();

// The folders that may hold the game's data for an executable in `programFolder`, in the order they
// are tried: the folder itself (a build folder, where the pack is made beside the executable), then
// `programFolder`/`installedData` (an installed game). Paths are normalised and end in "/"; an
// empty `programFolder` stands for the working directory.
std::vector<std::string> gameDataCandidates(std::string_view programFolder,
                                            std::string_view installedData = installedDataFromExecutable());

// The outcome of looking for the pack: the folder that holds it, or the player's message saying why
// there is none.
struct GameDataSearch {
  std::optional<std::string> folder;
  std::string problem;  // empty when a folder was found
};

// Tries the folders in order: the first whose data.bnk opens as a file is the one. A data.bnk that
// is there but cannot be opened (no permission to read it or to enter its folder, a link loop) ends
// the search with a message that says so and why, rather than one saying that nothing is there.
GameDataSearch searchGameData(std::string_view programFolder,
                              std::string_view installedData = installedDataFromExecutable());

// The folder of searchGameData; nothing when none holds a readable pack.
std::optional<std::string> findGameDataFolder(std::string_view programFolder,
                                              std::string_view installedData = installedDataFromExecutable());

// The player's message when no folder holds the data: every folder looked in is named.
std::string missingGameDataMessage(std::string_view programFolder,
                                   std::string_view installedData = installedDataFromExecutable());

// The player's message when `pack` is there but cannot be opened, with the system's reason.
std::string unreadableGameDataMessage(std::string_view pack, std::string_view reason);

// The data folder of the running executable; when there is none, the game ends with the message
// of the search (standard error stream, and a message box where there is a display).
std::string requireGameDataFolder();

}  // namespace platform
