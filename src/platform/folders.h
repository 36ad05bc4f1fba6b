#pragma once
#include <string>
#include <string_view>

namespace platform {

// The per-user data folders. On Linux the "common" (all users) and the "local" application-data
// folders are the same: $XDG_DATA_HOME when it is set to an absolute path, else
// $HOME/.local/share (HOME from the environment, else the password database). Both end in "/".
// When no home can be found the result is "", so paths built on it are relative to the working
// directory.
std::string commonAppDataFolder();
std::string localAppDataFolder();

// The game's own folder: commonAppDataFolder() + "Orvellan/Quillhaven/".
std::string gameDataFolder();

// Replaces the data root (the XDG data folder) for both folders above, so tests and the harness
// can keep their files apart. An empty path goes back to the real folders.
void setUserDataRootOverride(std::string_view path);

// Opening a folder to every local account is not done on this platform (the data folder stays
// owner-only): nothing is changed and the result is false ("not supported").
bool grantUsersFullAccess(std::string_view path);

}  // namespace platform
