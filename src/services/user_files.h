#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/folder_lock.h"

namespace app {

// The lock file that marks a data folder in use for a run.
inline constexpr const char* dataFolderLockName = "running.lock";

// What a user file holds, in the player's words ("the settings", "the progress of 'Ann'"). A
// player's progress is named first where several files are.
struct FileHolds {
  std::string words;
  bool progress = false;
};

// The player's files in the data folder (settings, player index, saves, best times) as one run
// reads and writes them: the folder's lock, whether saving is on, and each file as the run last
// left it. The session owns one for the run and hands it to each saver; a saver's every read,
// write and removal goes through it.
class UserFiles {
 public:
  // Takes the data folder's lock (`folder` ends in "/") for as long as this object lives. False
  // when another run holds it. When no lock can be taken for any other reason, or the folder or
  // its "players" folder cannot be written to (said as such, not as a lock file that cannot be
  // used), saving goes off and the player is told why.
  bool lockFolder(const std::string& folder);

  // Reads a file whole when it is a regular file of at most `maxBytes` (the largest its format can
  // be); a larger one is refused before anything is read. Nothing, with `why` set, otherwise;
  // `missing` tells a file that is not there from one that is refused. The file is noted before
  // its bytes are taken, so a change made during the read counts as a change.
  std::optional<std::vector<std::uint8_t>> read(std::string_view path, const FileHolds& holds, std::uint64_t maxBytes,
                                                std::string& why, bool& missing);
  // The whole content at once, atomically (platform::writeFileAtomically), so an interrupted save
  // keeps the old file. The file is made owner-only, whatever stood at the path before (a link to
  // a device gives its place to a file of the player's own). While the lock is held the file it
  // replaces is looked at before the write and again right before the rename (checkBeforeSave),
  // so a newer save of another copy is never written over. While saving is off it writes nothing
  // and returns false.
  bool write(std::string_view path, const FileHolds& holds, std::span<const std::uint8_t> bytes);
  // Removes a regular file, with the same check, and notes it gone. While saving is off it removes
  // nothing.
  bool remove(std::string_view path, const FileHolds& holds);

  // Each user file this run read, wrote or removed is remembered as it left it (its stamp and a
  // digest of its content, or its absence), so that the run can tell whether another copy of the
  // game has saved there since. A caller that renames or removes a user file itself notes it here.
  void note(std::string_view path);
  // True when `path` was remembered and is no longer as the run left it: another stamp, or, where
  // the stamp cannot tell (a same-size rewrite within the disk's clock tick keeps the device,
  // inode, size and time), other content.
  bool changedByOthers(std::string_view path) const;
  // Every remembered file no longer as the run left it, in path order.
  std::vector<std::string> changedByOthers() const;

  // Run before each write or removal while the lock is held. When the lock file was removed or
  // replaced since it was taken, the lock is taken again on the file now there and kept only while
  // every file the run read or wrote is as the run left it. Then, whatever became of the lock
  // file, the file about to be replaced is looked at. When another copy holds the new lock, may
  // have saved meanwhile, or something else stands at the file's path, saving goes off for the rest
  // of the run, the player told what happened ("another copy of the game has saved the progress of
  // 'Ann'"), and this run's older state is written nowhere. False when saving is off.
  bool checkBeforeSave(std::string_view path);

  // Saving off for the rest of the run, said once on screen and on the error stream with `why`:
  // the data folder cannot be locked (another copy could be using it), cannot be written to, or
  // another copy saved in it. The savers then stay quiet about each write that does not happen.
  void turnSavingOff(const std::string& why);
  // The same, told to nobody; "" turns saving back on (tests).
  void setSavingOff(std::string why) { savingOffWhy_ = std::move(why); }
  bool savingOff() const { return !savingOffWhy_.empty(); }
  const std::string& whySavingOff() const { return savingOffWhy_; }

 private:
  struct Seen {
    std::optional<platform::FileStamp> stamp;  // nothing for a file that was absent
    std::optional<std::uint64_t> digest;       // nothing when the run did not take its content
    FileHolds holds;
  };
  void remember(std::string_view path, std::optional<platform::FileStamp> stamp, std::optional<std::uint64_t> digest,
                const FileHolds* holds);
  bool differs(const std::string& path, const Seen& seen) const;
  // What became of the changed files, in the player's words; `since` for a lock lost meanwhile.
  std::string whatChanged(const std::vector<std::string>& paths, bool since) const;
  void checkLock();

  platform::FolderLock lock_;
  std::string lockPath_;
  std::map<std::string, Seen, std::less<>> seen_;
  std::string savingOffWhy_;
};

}  // namespace app
