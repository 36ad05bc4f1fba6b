#include "services/user_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "platform/files.h"
#include "services/notices.h"
#include "platform/fatal.h"

namespace app {
namespace {

// FNV-1a: tells the content the run left from another; no adversary picks the bytes.
std::uint64_t digestOf(std::span<const std::uint8_t> bytes) {
  std::uint64_t digest = 14695981039346656037ull;
  for (const std::uint8_t byte : bytes) digest = (digest ^ byte) * 1099511628211ull;
  return digest;
}

// "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return text;
}

// What became of a user file that is no longer a regular file ("replaced by a symbolic link");
// "" while it is one.
std::string whatBecameOf(const std::string& path) {
  switch (platform::entryKind(path)) {
    case platform::EntryKind::File:
      return "";
    case platform::EntryKind::Missing:
      return "removed";
    case platform::EntryKind::Link:
      return "replaced by a symbolic link";
    case platform::EntryKind::Folder:
      return "replaced by a folder";
    case platform::EntryKind::Other:
      break;
  }
  return "replaced by something that is not a file";
}

}  // namespace

void UserFiles::turnSavingOff(const std::string& why) {
  if (savingOff()) return;
  platform::printError("Quillhaven: Glimmerlore: %s. Nothing will be saved in this run.", why.c_str());
  tellPlayer("Nothing Will Be Saved",
             why +
                 ". The game plays on, but nothing is saved: not your settings, your players, your progress or "
                 "your best times.");
  setSavingOff(why);
}

bool UserFiles::lockFolder(const std::string& folder) {
  lockPath_ = folder + dataFolderLockName;
  switch (lock_.tryLock(lockPath_)) {
    case platform::FolderLock::State::Busy:
      return false;
    case platform::FolderLock::State::Failed: {
      // A lock file that could not be made in a folder that cannot be written to: the folder is what
      // the player must know about. Otherwise, unlocked, a second copy could start on the folder and
      // save over this one's players.
      std::string why;
      if (!platform::pathExists(lockPath_) && !platform::folderWritable(folder, why)) {
        turnSavingOff("The game's folder " + folder + " cannot be written to (" + why + ")");
      } else {
        turnSavingOff("The lock file " + lockPath_ + " cannot be used (" + lock_.failure() +
                      "), so another copy of the game could be using the folder");
      }
      return true;
    }
    case platform::FolderLock::State::Held:
      break;
  }
  for (const std::string& each : {folder, folder + "players"}) {
    std::string why;
    if (!platform::folderWritable(each, why)) {
      turnSavingOff("The game's folder " + each + " cannot be written to (" + why + ")");
      break;
    }
  }
  return true;
}

void UserFiles::checkLock() {
  // A lock file removed while the game runs lets a second copy start on the folder with a new one.
  if (lock_.holdsFileAt(lockPath_)) return;
  const std::string lost = "The lock file " + lockPath_ + " was removed or replaced while the game ran";
  switch (lock_.tryLock(lockPath_)) {
    case platform::FolderLock::State::Held:
      // Another copy may have run on the folder while it was unlocked and saved newer progress: this
      // run's older state must not go over it. Kept only while every file this run read or wrote is
      // as it left it.
      if (const std::vector<std::string> changed = changedByOthers(); !changed.empty()) {
        lock_.release();
        turnSavingOff(lost + ", and " + whatChanged(changed, true));
      }
      return;
    case platform::FolderLock::State::Busy:
      turnSavingOff(lost + ", and another copy of the game is now using the folder");
      return;
    case platform::FolderLock::State::Failed:
      turnSavingOff(lost + " and cannot be used again (" + lock_.failure() +
                    "), so another copy of the game could be using the folder");
      return;
  }
}

bool UserFiles::checkBeforeSave(std::string_view path) {
  if (savingOff() || !lock_.held()) return !savingOff();
  checkLock();
  // A lock file renamed away and back around another copy's run leaves this run's lock in place:
  // only the file itself tells that the other copy saved it.
  if (!savingOff() && changedByOthers(path)) {
    std::string why = whatChanged(changedByOthers(), false);
    why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    turnSavingOff(why);
  }
  return !savingOff();
}

std::string UserFiles::whatChanged(const std::vector<std::string>& paths, bool since) const {
  std::vector<const Seen*> saved;
  std::vector<std::string> clauses;
  for (const std::string& path : paths) {
    const Seen& seen = seen_.find(path)->second;
    if (const std::string became = whatBecameOf(path); !became.empty() && seen.stamp) {
      clauses.push_back("the file holding " + seen.holds.words + (since ? " has since been " : " was ") + became +
                        (since ? "" : " while the game ran"));
    } else {
      saved.push_back(&seen);
    }
  }
  if (!saved.empty()) {
    std::stable_partition(saved.begin(), saved.end(), [](const Seen* s) { return s->holds.progress; });
    std::vector<std::string> words;
    for (const Seen* s : saved) words.push_back(s->holds.words);
    clauses.insert(clauses.begin(), since ? "another copy of the game has since saved " + listed(words)
                                          : "another copy of the game has saved " + listed(words) + " in " +
                                                platform::folderOf(lockPath_) + "/ while this one ran");
  }
  std::string text;
  for (const std::string& clause : clauses) text += (text.empty() ? "" : ", and ") + clause;
  return text;
}

void UserFiles::remember(std::string_view path, std::optional<platform::FileStamp> stamp,
                         std::optional<std::uint64_t> digest, const FileHolds* holds) {
  const auto [entry, added] = seen_.try_emplace(std::string(path), Seen{{}, {}, FileHolds{std::string(path)}});
  entry->second.stamp = stamp;
  entry->second.digest = digest;
  if (holds != nullptr) entry->second.holds = *holds;
}

void UserFiles::note(std::string_view path) { remember(path, platform::fileStamp(path), std::nullopt, nullptr); }

bool UserFiles::differs(const std::string& path, const Seen& seen) const {
  const std::optional<platform::FileStamp> now = platform::fileStamp(path);
  if (now != seen.stamp) return true;
  if (!now || !seen.digest) return false;
  // Equal stamps: a rewrite within the disk's clock tick (a second on some disks) that kept the
  // size and took the old inode again looks the same, so the content decides.
  bool tooLarge = false;
  const std::optional<std::vector<std::uint8_t>> bytes =
      platform::loadFileIntoMemory(path, static_cast<std::uint64_t>(now->size), tooLarge);
  return !bytes || digestOf(*bytes) != *seen.digest;
}

bool UserFiles::changedByOthers(std::string_view path) const {
  const auto known = seen_.find(path);
  return known != seen_.end() && differs(known->first, known->second);
}

std::vector<std::string> UserFiles::changedByOthers() const {
  std::vector<std::string> changed;
  for (const auto& [path, seen] : seen_) {
    if (differs(path, seen)) changed.push_back(path);
  }
  return changed;
}

std::optional<std::vector<std::uint8_t>> UserFiles::read(std::string_view path, const FileHolds& holds,
                                                         std::uint64_t maxBytes, std::string& why, bool& missing) {
  const std::optional<platform::FileStamp> stamp = platform::fileStamp(path);
  remember(path, stamp, std::nullopt, &holds);
  missing = false;
  if (!platform::pathExists(path)) {
    missing = true;
    why = "it is missing";
    return std::nullopt;
  }
  bool tooLarge = false;
  std::optional<std::vector<std::uint8_t>> bytes = platform::loadFileIntoMemory(path, maxBytes, tooLarge);
  if (!bytes) why = tooLarge ? "it is larger than such a file can be" : "it is not a readable file";
  if (bytes) remember(path, stamp, digestOf(*bytes), &holds);
  return bytes;
}

bool UserFiles::write(std::string_view path, const FileHolds& holds, std::span<const std::uint8_t> bytes) {
  if (!checkBeforeSave(path)) return false;
  // Looked at again once the new content is on the disk: another copy's save made meanwhile stays.
  const std::optional<platform::FileStamp> written = platform::writeFileAtomically(
      path, bytes, platform::FileAccess::OwnerOnly, [&] { return checkBeforeSave(path); });
  if (!written) return false;
  remember(path, written, digestOf(bytes), &holds);
  return true;
}

bool UserFiles::remove(std::string_view path, const FileHolds& holds) {
  if (!checkBeforeSave(path)) return false;
  const bool removed = platform::deleteFile(path);
  // Gone as this run left it; a file another copy put there since is not taken for this run's.
  remember(path, removed ? std::nullopt : platform::fileStamp(path), std::nullopt, &holds);
  return removed;
}

}  // namespace app
