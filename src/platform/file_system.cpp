/*
 * Wraps POSIX file calls: kind and stamp queries, folder creation and listing, and writes that
 * replace a file only through a temporary beside it and a rename. writeFileAtomically writes and
 * syncs the temporary, sets its permissions and renames it over the target; on failure it records
 * an errno for lastWriteFailure. Process-wide test controls act on that path: a byte limit that
 * stops a write part way, a step counter that simulates a crash, and a hook called after each
 * stage.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "platform/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Loops over short writes and retries after EINTR. Any other error returns false with errno left
// as write set it.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

constexpr std::string_view kTemporaryMark = ".tmp-";

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Opens a new, uniquely named temporary file beside `path` (temporaryFileTarget reads the name).
// The mode 0666 is reduced by the umask.
std::optional<std::pair<int, std::string>> openTemporaryBeside(const std::string& path, mode_t mode) {
  static std::atomic<unsigned> counter{0};
  std::string folder = folderOf(path);
  std::string base = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  for (int attempt = 0; attempt < 16; ++attempt) {
    // For "saves/game.dat", pid 1234 and counter 0, the name is "saves/.game.dat.tmp-1234-0". A
    // path with no slash uses itself as the base and "." as the folder.
    std::string temp = folder + "/." + base + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1));
    // O_EXCL makes the open fail rather than reuse an existing file. On EEXIST the next counter
    // value is tried, up to 16 times; any other error returns with errno set.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return std::make_pair(fd, temp);
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::size_t>& writeInterruption() {
  static std::optional<std::size_t> afterBytes;
  return afterBytes;
}

// limit is how many steps may be taken and steps counts those taken. crashed stays true once the
// limit cuts an operation short, and marks holds the step count at the start of each operation.
struct WriteCrash {
  std::optional<std::size_t> limit;
  std::size_t steps = 0;
  bool crashed = false;
  std::vector<std::size_t> marks;
};

WriteCrash& writeCrash() {
  static WriteCrash crash;
  return crash;
}

// Takes up to `wanted` steps towards the crash point; fewer (and crashed from then on) when it
// comes first.
std::size_t stepsBeforeCrash(std::size_t wanted) {
  WriteCrash& crash = writeCrash();
  if (!crash.limit) return wanted;
  // With limit 5, steps 3 and wanted 4, room is 2: two steps are taken, steps becomes 5 and
  // crashed is set. Without a limit nothing is counted.
  const std::size_t room = crash.crashed || *crash.limit <= crash.steps ? 0 : *crash.limit - crash.steps;
  const std::size_t taken = std::min(wanted, room);
  crash.steps += taken;
  if (taken < wanted) crash.crashed = true;
  return taken;
}

bool takeOneStep() {
  // Each delete, each rename, and the final rename of a write are one step each; writing data
  // counts one step per byte.
  writeCrash().marks.push_back(writeCrash().steps);
  return stepsBeforeCrash(1) == 1;
}

int& lastWriteErrno() {
  static int error = 0;
  return error;
}

// Records why a write failed (an errno value, EIO when 0) and returns false.
bool writeFailed(int error) {
  lastWriteErrno() = error != 0 ? error : EIO;
  return false;
}

FileStamp stampFromStat(const struct stat& st) {
  return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::int64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::function<void(WriteStep, const std::string&)>& writeStepHook() {
  static std::function<void(WriteStep, const std::string&)> hook;
  return hook;
}

// Not an errno value: the temporary file of a write was removed before its rename.
constexpr int kTemporaryRemoved = -1;

void syncFolder(const std::string& folder) {
  // Syncing the folder makes the rename itself durable. A failure to open it is ignored.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename is already visible
  ::close(fd);
}

}  // namespace

FileKind fileKind(std::string_view path) {
  struct stat st {};
  // stat follows links, so a link reports its target's kind. Sockets, devices and the like count
  // as Missing.
  if (path.empty() || ::stat(std::string(path).c_str(), &st) != 0) return FileKind::Missing;
  if (S_ISDIR(st.st_mode)) return FileKind::Folder;
  if (S_ISREG(st.st_mode)) return FileKind::File;
  return FileKind::Missing;
}

std::optional<FileStamp> fileStamp(std::string_view path) {
  struct stat st {};
  if (path.empty() || ::stat(std::string(path).c_str(), &st) != 0) return std::nullopt;
  return stampFromStat(st);
}

bool pathExists(std::string_view path) {
  struct stat st {};
  return !path.empty() && ::lstat(std::string(path).c_str(), &st) == 0;
}

EntryKind entryKind(std::string_view path) {
  struct stat st {};
  if (path.empty() || ::lstat(std::string(path).c_str(), &st) != 0) return EntryKind::Missing;
  if (S_ISLNK(st.st_mode)) return EntryKind::Link;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  return S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Other;
}

std::string folderOf(const std::string& path) {
  // "a/b" gives "a", "b" gives "." and "/b" gives "/".
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool createFolder(std::string_view path, bool recursive, FolderAccess access) {
  const mode_t mode = access == FolderAccess::OwnerOnly ? 0700 : 0755;
  std::string target(path);
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  if (target.empty()) return false;
  std::vector<std::string> levels{target};
  if (recursive) {
    // Each prefix ending before a slash goes ahead of the target in ascending order, so "a/b/c"
    // gives "a", "a/b", "a/b/c". A doubled slash adds no extra level.
    for (std::size_t i = 1; i < target.size(); ++i)
      if (target[i] == '/' && target[i - 1] != '/') levels.insert(levels.end() - 1, target.substr(0, i));
  }
  for (const std::string& level : levels) {
    // EEXIST is accepted even when a file holds the name, so the final kind check decides the
    // result.
    if (::mkdir(level.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  return fileKind(target) == FileKind::Folder;
}

bool folderWritable(std::string_view path, std::string& why) {
  if (::access(std::string(path).c_str(), W_OK | X_OK) == 0) return true;
  why = errno == EROFS ? "the disk is read-only" : std::strerror(errno);
  if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
  return false;
}

bool deleteFile(std::string_view path) {
  // Only regular files, after following links, are deleted. Once the simulated crash has hit,
  // nothing is deleted.
  if (fileKind(path) != FileKind::File || !takeOneStep()) return false;
  return ::unlink(std::string(path).c_str()) == 0;
}

bool renameFile(std::string_view from, std::string_view to) {
  if (!takeOneStep()) return false;
  return ::rename(std::string(from).c_str(), std::string(to).c_str()) == 0;
}

bool copyFile(std::string_view sourceUrl, std::string_view destination, FileAccess access) {
  auto bytes = loadFileIntoMemory(sourceUrl);
  return bytes && writeFileAtomically(destination, *bytes, access);
}

std::optional<FileStamp> writeFileAtomically(std::string_view pathView, std::span<const std::uint8_t> bytes,
                                             FileAccess access, const std::function<bool()>& mayReplace) {
  const std::string path(pathView);
  const auto failed = [](int error) -> std::optional<FileStamp> {
    writeFailed(error);
    return std::nullopt;
  };
  // An empty path or a folder at the path fails with EISDIR before any temporary exists. After a
  // simulated crash every write fails with EIO.
  if (path.empty() || fileKind(path) == FileKind::Folder) return failed(EISDIR);
  if (writeCrash().crashed) return failed(EIO);
  const bool ownerOnly = access == FileAccess::OwnerOnly;
  auto temp = openTemporaryBeside(path, ownerOnly ? 0600 : 0666);
  if (!temp) return failed(errno);
  auto [fd, tempPath] = *temp;
  // Stopped part way, as by a crash or a full disk: the temporary file stays and the target is not
  // touched.
  const std::optional<std::size_t> interrupted = writeInterruption();
  writeCrash().marks.push_back(writeCrash().steps);
  // With an interruption of 10 and 100 bytes, 10 bytes land in the temporary, which is kept, and
  // ENOSPC is reported. This happens even when the interruption covers every byte.
  const std::size_t reached = stepsBeforeCrash(interrupted ? std::min(*interrupted, bytes.size()) : bytes.size());
  if (interrupted || reached < bytes.size()) {
    writeAll(fd, bytes.data(), reached);
    ::close(fd);
    return failed(ENOSPC);
  }
  bool ok = writeAll(fd, bytes.data(), bytes.size());
  struct stat old {};
  // Owner-only files get exactly 0600, since fchmod ignores the umask. Otherwise an existing
  // target's permission bits carry over, and a new file keeps 0666 reduced by the umask.
  if (ok && ownerOnly) {
    ok = ::fchmod(fd, 0600) == 0;
  } else if (ok && ::stat(path.c_str(), &old) == 0) {
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  }
  // The data reaches the disk before the rename can make it the target.
  if (ok) ok = ::fsync(fd) == 0;
  // The rename keeps the file's device, inode, size and time: its stamp is taken here.
  struct stat written {};
  if (ok) ok = ::fstat(fd, &written) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && writeStepHook()) writeStepHook()(WriteStep::TemporaryWritten, path);
  // A declined replacement removes the temporary and clears the recorded error, so
  // lastWriteFailure returns empty text for it.
  if (ok && mayReplace && !mayReplace()) {
    ::unlink(tempPath.c_str());
    lastWriteErrno() = 0;
    return std::nullopt;
  }
  if (ok && !takeOneStep()) return failed(EIO);  // crashed before the rename: the temporary file stays
  if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
    ok = false;
    // The temporary file gone from a folder still there: something removed it while it was written.
    error = errno == ENOENT && fileKind(folderOf(path)) == FileKind::Folder ? kTemporaryRemoved : errno;
  }
  if (!ok) {
    ::unlink(tempPath.c_str());
    return failed(error);
  }
  if (writeStepHook()) writeStepHook()(WriteStep::Renamed, path);
  syncFolder(folderOf(path));
  return stampFromStat(written);
}

bool writeFileAtomically(std::string_view path, std::span<const std::uint8_t> bytes, FileAccess access) {
  return writeFileAtomically(path, bytes, access, nullptr).has_value();
}

bool writeFileAtomically(std::string_view path, std::string_view bytes) {
  return writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::string> temporaryFileTarget(std::string_view name) {
  // Reverses openTemporaryBeside's naming. In ".game.dat.tmp-1234-0" the mark is at 9 with digits
  // on both sides of the dash, giving "game.dat". rfind lets a target name contain ".tmp-", and
  // mark < 2 rejects an empty target.
  if (name.size() < 2 || name.front() != '.') return std::nullopt;
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark < 2) return std::nullopt;
  const std::string_view numbers = name.substr(mark + kTemporaryMark.size());
  const std::size_t dash = numbers.find('-');
  if (dash == std::string_view::npos || !allDigits(numbers.substr(0, dash)) || !allDigits(numbers.substr(dash + 1)))
    return std::nullopt;
  return std::string(name.substr(1, mark - 1));
}

void setWriteInterruption(std::optional<std::size_t> afterBytes) { writeInterruption() = afterBytes; }

void setWriteStepHook(std::function<void(WriteStep, const std::string& path)> hook) {
  writeStepHook() = std::move(hook);
}

std::string lastWriteFailure() {
  switch (lastWriteErrno()) {
    case 0:
      return "";
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EACCES:
    case EPERM:
    case EROFS:
      return std::string(kFolderNotWritable);
    case EISDIR:
      return "a folder stands where the file belongs";
    case ENOENT:
    case ENOTDIR:
      return "the game's folder is missing";
    case kTemporaryRemoved:
      return "the file was removed while it was being written (another copy of the game starting on this folder "
             "removes such files)";
    default: {
      std::string text = std::strerror(lastWriteErrno());
      if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
}

// Also clears steps, the crashed flag and the marks. nullopt turns the simulation off.
void setWriteCrash(std::optional<std::size_t> afterSteps) { writeCrash() = {afterSteps, 0, false, {}}; }

std::size_t writeCrashSteps() { return writeCrash().steps; }

std::vector<std::size_t> writeCrashMarks() { return writeCrash().marks; }

std::vector<FolderEntry> listFolder(std::string_view path) {
  std::vector<FolderEntry> entries;
  std::error_code ec;
  fs::directory_iterator it(fs::path(std::string(path)), ec);
  if (ec) return entries;
  // An error opening or advancing the folder stops the listing with what was gathered so far.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& entry = *it;
    std::error_code kindError;
    // Only folders and regular files are listed, with links judged by their targets. Names are
    // then sorted bytewise.
    if (entry.is_directory(kindError)) entries.push_back({entry.path().filename().string(), FileKind::Folder});
    else if (entry.is_regular_file(kindError)) entries.push_back({entry.path().filename().string(), FileKind::File});
  }
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace platform
