#include "platform/program_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/fatal.h"
#include "platform/file_system.h"

namespace platform {
namespace {

constexpr std::string_view kDataPack = "data.bnk";

std::string asFolder(const std::filesystem::path& path) {
  std::string folder = path.lexically_normal().string();
  if (folder.empty() || folder == ".") return "./";
  if (folder.back() != '/') folder.push_back('/');
  return folder;
}

}  // namespace

std::string executableFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

std::string_view installedDataFromExecutable() { return QH_INSTALLED_DATA_FROM_EXECUTABLE; }

std::vector<std::string> gameDataCandidates(std::string_view programFolder, std::string_view installedData) {
  const std::filesystem::path program = programFolder.empty() ? "." : std::filesystem::path(programFolder);
  return {asFolder(program), asFolder(program / installedData)};
}

std::optional<std::string> findGameDataFolder(std::string_view programFolder, std::string_view installedData) {
  for (const std::string& folder : gameDataCandidates(programFolder, installedData)) {
    if (fileKind(folder + std::string(kDataPack)) == FileKind::File) return folder;
  }
  return std::nullopt;
}

std::string missingGameDataMessage(std::string_view programFolder, std::string_view installedData) {
  const std::vector<std::string> folders = gameDataCandidates(programFolder, installedData);
  return "The game's data pack " + std::string(kDataPack) + " is in neither " + folders[0] + " nor " + folders[1] +
         ". Please install the game again.";
}

std::string requireGameDataFolder() {
  const std::string program = executableFolder();
  if (std::optional<std::string> folder = findGameDataFolder(program)) return *folder;
  fatalError(missingGameDataMessage(program));
}

}  // namespace platform
