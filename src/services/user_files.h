#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace app {

// The player's files in the data folder (settings, player index, saves, best times) as one run
// reads and writes them: whether saving is on, what runs before each write, and each file as the
// run last left it.
class UserFiles {
 public:
  // Runs at the start of each write or removal with the file's path, before saving being off is
  // looked at, so it may turn saving off for that write and the rest of the run (start-up checks
  // the data folder's lock and the file's stamp here).
  using BeforeWrite = std::function<void(std::string_view path)>;

  // Reads a file whole when it is a regular file of at most `maxBytes` (the largest its format can
  // be); a larger one is refused before anything is read. Nothing, with `why` set, otherwise;
  // `missing` tells a file that is not there from one that is refused. The file is noted before
  // its bytes are taken, so a change made during the read counts as a change.
  std::optional<std::vector<std::uint8_t>> read(std::string_view path, std::uint64_t maxBytes, std::string& why,
                                                bool& missing);
  // The whole content at once, atomically (platform::writeFileAtomically), so an interrupted save
  // keeps the old file. The file is made owner-only, whatever stood at the path before (a link to
  // a device gives its place to a file of the player's own). While saving is off it writes nothing
  // and returns false.
  bool write(std::string_view path, std::span<const std::uint8_t> bytes);
  // Removes a regular file and notes it gone. While saving is off it removes nothing.
  bool remove(std::string_view path);

  // Each user file this run read, wrote or removed is remembered as it left it (its stamp, or its
  // absence), so that the run can tell whether another copy of the game has saved there since.
  // A caller that renames a user file notes it here.
  void note(std::string_view path);
  // True when `path` was remembered and is no longer as the run left it: one look at the file.
  bool changedByOthers(std::string_view path) const;
  // Every remembered file no longer as the run left it, in path order.
  std::vector<std::string> changedByOthers() const;

  void setBeforeWrite(BeforeWrite check) { beforeWrite_ = std::move(check); }

  // Saving off for the rest of the run: the data folder cannot be locked (another copy could be
  // using it), cannot be written to, or another copy saved in it. The player was told once, with
  // `why`; the savers then stay quiet about each write that does not happen. "" turns it back on.
  void setSavingOff(std::string why) { savingOffWhy_ = std::move(why); }
  bool savingOff() const { return !savingOffWhy_.empty(); }
  const std::string& whySavingOff() const { return savingOffWhy_; }

 private:
  // Nothing for a file that was absent.
  std::map<std::string, std::optional<platform::FileStamp>, std::less<>> seen_;
  std::string savingOffWhy_;
  BeforeWrite beforeWrite_;
};

// The run's user files. The session gives it a fresh record when it starts (saving on, nothing
// remembered, no check before writes) and puts back the one before when it ends.
extern UserFiles userFiles;

// The savers' short forms, on the run's record.
inline std::optional<std::vector<std::uint8_t>> readUserFile(std::string_view path, std::uint64_t maxBytes,
                                                             std::string& why, bool& missing) {
  return userFiles.read(path, maxBytes, why, missing);
}
inline bool writeUserFile(std::string_view path, std::span<const std::uint8_t> bytes) {
  return userFiles.write(path, bytes);
}
inline bool removeUserFile(std::string_view path) { return userFiles.remove(path); }
inline void noteUserFile(std::string_view path) { userFiles.note(path); }
inline void setSavingOff(std::string why) { userFiles.setSavingOff(std::move(why)); }
inline bool savingOff() { return userFiles.savingOff(); }
inline const std::string& whySavingOff() { return userFiles.whySavingOff(); }

}  // namespace app
