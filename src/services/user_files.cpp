#include "services/user_files.h"

#include <utility>

#include "platform/files.h"

namespace app {

UserFiles userFiles;

void UserFiles::note(std::string_view path) { seen_[std::string(path)] = platform::fileStamp(path); }

bool UserFiles::changedByOthers(std::string_view path) const {
  const auto known = seen_.find(path);
  return known != seen_.end() && platform::fileStamp(path) != known->second;
}

std::vector<std::string> UserFiles::changedByOthers() const {
  std::vector<std::string> changed;
  for (const auto& [path, stamp] : seen_) {
    if (platform::fileStamp(path) != stamp) changed.push_back(path);
  }
  return changed;
}

std::optional<std::vector<std::uint8_t>> UserFiles::read(std::string_view path, std::uint64_t maxBytes,
                                                         std::string& why, bool& missing) {
  note(path);
  missing = false;
  if (!platform::pathExists(path)) {
    missing = true;
    why = "it is missing";
    return std::nullopt;
  }
  bool tooLarge = false;
  std::optional<std::vector<std::uint8_t>> bytes = platform::loadFileIntoMemory(path, maxBytes, tooLarge);
  if (!bytes) why = tooLarge ? "it is larger than such a file can be" : "it is not a readable file";
  return bytes;
}

bool UserFiles::write(std::string_view path, std::span<const std::uint8_t> bytes) {
  if (beforeWrite_) beforeWrite_(path);
  if (savingOff()) return false;
  if (!platform::writeFileAtomically(path, bytes, platform::FileAccess::OwnerOnly)) return false;
  note(path);
  return true;
}

bool UserFiles::remove(std::string_view path) {
  if (beforeWrite_) beforeWrite_(path);
  if (savingOff()) return false;
  const bool removed = platform::deleteFile(path);
  note(path);
  return removed;
}

}  // namespace app
