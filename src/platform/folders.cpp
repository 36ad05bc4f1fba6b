/*
 * Finds the per-user data root, trying in order the override, an absolute XDG_DATA_HOME, HOME, and
 * then the password database. Every folder returned is built on that root. A mutex guards the
 * override so that setting it and reading it from different threads do not race.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

std::mutex overrideMutex;
std::string rootOverride;

std::string withSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

std::string dataRoot() {
  {
    std::lock_guard lock(overrideMutex);
    // A set override is used before any environment variable is looked at.
    if (!rootOverride.empty()) return withSlash(rootOverride);
  }
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return withSlash(xdg);  // relative values are invalid and ignored
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset.
  std::string homePath = home && home[0] ? home : "";
  if (homePath.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homePath = pw->pw_dir;
  }
  // When no home is found, "" is returned and paths built on it are relative.
  if (homePath.empty()) return "";
  return withSlash(homePath) + ".local/share/";
}

}  // namespace

std::string commonAppDataFolder() { return dataRoot(); }
std::string localAppDataFolder() { return dataRoot(); }

std::string gameDataFolder() { return commonAppDataFolder() + "Orvellan/Quillhaven/"; }

void setUserDataRootOverride(std::string_view path) {
  std::lock_guard lock(overrideMutex);
  rootOverride = std::string(path);
}

bool grantUsersFullAccess(std::string_view) { return false; }

}  // namespace platform
