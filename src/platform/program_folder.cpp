/*
 * Finds the folder that holds the game's data pack by trying candidate folders in a fixed order,
 * and turns a failed search into a message for the player. gameDataCandidates builds the two
 * normalised folders. searchGameData opens data.bnk in each of them and stops at the first regular
 * file, or at an open error other than absence. The message helpers rebuild the same candidates,
 * so the missing-pack message names exactly the folders that were searched. requireGameDataFolder
 * starts from the executable's folder and hands any problem to fatalError.
 */
#include "platform/program_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/fatal.h"

namespace platform {
namespace {

constexpr std::string_view kDataPack = "data.bnk";

// Normalises the path on its own, without touching the filesystem, and ends it in "/" so that a
// file name can be appended. An empty or "." result becomes "./". For example,
// "usr/games/../share/games/quillhaven" gives "usr/share/games/quillhaven/".
std::string asFolder(const std::filesystem::path& path) {
  std::string folder = path.lexically_normal().string();
  if (folder.empty() || folder == ".") return "./";
  if (folder.back() != '/') folder.push_back('/');
  return folder;
}

}  // namespace

std::string executableFolder() {
  std::error_code error;
  // On failure the error code is set instead of an exception being thrown. The empty result then
  // makes gameDataCandidates fall back to the working directory.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

std::string_view installedDataFromExecutable() { return QH_INSTALLED_DATA_FROM_EXECUTABLE; }

std::vector<std::string> gameDataCandidates(std::string_view programFolder, std::string_view installedData) {
  // An empty folder would join with installedData into a bare relative path, so "." stands in for
  // it.
  const std::filesystem::path program = programFolder.empty() ? "." : std::filesystem::path(programFolder);
  return {asFolder(program), asFolder(program / installedData)};
}

GameDataSearch searchGameData(std::string_view programFolder, std::string_view installedData) {
  const std::vector<std::string> folders = gameDataCandidates(programFolder, installedData);
  for (const std::string& folder : folders) {
    const std::string pack = folder + std::string(kDataPack);
    const int fd = ::open(pack.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a pipe must not block
    if (fd < 0) {
      const int error = errno;
      // Nothing there (or a path through a file): try the next folder. Anything else means the pack
      // may well be there but this account cannot reach it, and another folder would hide that.
      if (error == ENOENT || error == ENOTDIR) continue;
      return {std::nullopt, unreadableGameDataMessage(pack, std::strerror(error))};
    }
    struct stat st {};
    // The descriptor is used only for fstat. A directory or pipe named data.bnk opens but is not a
    // regular file, so the search moves on to the next folder.
    const bool isFile = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (isFile) return {folder, {}};
  }
  return {std::nullopt, missingGameDataMessage(programFolder, installedData)};
}

std::optional<std::string> findGameDataFolder(std::string_view programFolder, std::string_view installedData) {
  return searchGameData(programFolder, installedData).folder;
}

std::string missingGameDataMessage(std::string_view programFolder, std::string_view installedData) {
  const std::vector<std::string> folders = gameDataCandidates(programFolder, installedData);
  // gameDataCandidates always returns two folders, so both indexes exist.
  return "The game's data pack " + std::string(kDataPack) + " is in neither " + folders[0] + " nor " + folders[1] +
         ". Please install the game again.";
}

std::string unreadableGameDataMessage(std::string_view pack, std::string_view reason) {
  return "The game's data pack " + std::string(pack) + " is there but cannot be read (" + std::string(reason) +
         "). Please install the game again, or make its data folder readable for every account.";
}

std::string requireGameDataFolder() {
  GameDataSearch search = searchGameData(executableFolder());
  if (search.folder) return *search.folder;
  fatalError(search.problem);
}

}  // namespace platform
