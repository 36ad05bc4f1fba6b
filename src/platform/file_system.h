#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a path names. The values are the ones the game compares with (0, 1, 2).
enum class FileKind { Missing = 0, File = 1, Folder = 2 };
FileKind fileKind(std::string_view path);
// True when the path names anything at all (a pipe, a device, a dangling link too).
bool pathExists(std::string_view path);
// What stands at a path itself, a link not followed.
enum class EntryKind { Missing, File, Folder, Link, Other };
EntryKind entryKind(std::string_view path);

// What tells one state of a file from another without reading it: the file itself (device and
// inode), its size and its modification time to the nanosecond. A file replaced by a rename gets
// another inode or time, so two equal stamps name a file that nobody has written in between.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the file at `path` (links followed); nothing when no file is there.
std::optional<FileStamp> fileStamp(std::string_view path);

// Who may use a folder created by createFolder: OwnerOnly (0700) for the game's data folder,
// Normal (0755, less the umask) otherwise.
enum class FolderAccess { Normal, OwnerOnly };

// Creates a folder; with `recursive`, every missing folder above it too (all with `access`).
// True when the folder exists afterwards (also when it existed before).
bool createFolder(std::string_view path, bool recursive, FolderAccess access = FolderAccess::Normal);

// True when files can be made in the folder; otherwise false, with `why` in a player's words.
bool folderWritable(std::string_view path, std::string& why);

// Deletes a file (never a folder). True when it was deleted.
bool deleteFile(std::string_view path);

// Moves a file, replacing what the destination named. True on success.
bool renameFile(std::string_view from, std::string_view to);

// Who may use a file that writeFileAtomically or copyFile makes.
enum class FileAccess { KeepReplaced, OwnerOnly };

// Copies a file path or a "zip::archive//entry" URL to a file, replacing it atomically with
// `access` as writeFileAtomically's. False when the source cannot be read or the destination cannot
// be written (it then keeps its old content).
bool copyFile(std::string_view sourceUrl, std::string_view destination, FileAccess access = FileAccess::KeepReplaced);

// The folder of a path: "." when it names no folder, "/" for a file at the top.
std::string folderOf(const std::string& path);

// Writes `bytes` as the whole content of `path` so that a crash or a failed write never leaves a
// half-written file: the bytes go to a temporary file in the same folder, are flushed to the disk,
// and the temporary file is renamed over `path`. On failure the old file is kept unchanged and no
// temporary file is left. With KeepReplaced, a file that is replaced keeps its permissions and a
// new one gets 0644 less the umask; with OwnerOnly the file is 0600 whatever stood at the path (a
// link is replaced, never followed for its permissions).
bool writeFileAtomically(std::string_view path, std::span<const std::uint8_t> bytes,
                         FileAccess access = FileAccess::KeepReplaced);
bool writeFileAtomically(std::string_view path, std::string_view bytes);

// The same write with a last look before it lands: `mayReplace` runs once the temporary file is
// complete and on the disk, right before it is renamed over `path`; false leaves the old file and
// removes the temporary one (the write fails, lastWriteFailure ""). On success, the stamp of the
// file written, taken from the open file itself: the path, looked at after the rename, may
// already name a file someone else put there.
std::optional<FileStamp> writeFileAtomically(std::string_view path, std::span<const std::uint8_t> bytes,
                                             FileAccess access, const std::function<bool()>& mayReplace);

// For tests: runs `hook` at two points of every atomic write, so that a test can change the disk
// there as another program would: once the temporary file is complete, before the last look
// (TemporaryWritten), and once it is renamed over the target, before the folder is flushed
// (Renamed). Nothing (the default) runs nothing.
enum class WriteStep { TemporaryWritten, Renamed };
void setWriteStepHook(std::function<void(WriteStep, const std::string& path)> hook);

// The file that a temporary file of writeFileAtomically was to replace: "name" for
// ".name.tmp-PID-N"; nothing for any other name. A run that dies mid-write leaves such a file.
std::optional<std::string> temporaryFileTarget(std::string_view name);

// Why the last atomic write that failed did not happen, in words a player can read ("the disk is
// full", kFolderNotWritable); "" before any failure.
inline constexpr std::string_view kFolderNotWritable = "the game's folder cannot be written to";
std::string lastWriteFailure();

// For tests: while set, every atomic write stops after that many bytes, the way a crash or a full
// disk stops it (lastWriteFailure then says the disk is full): the bytes written so far stay in the temporary file beside the target, which is
// never renamed over it, and the write reports failure. Nothing (the default) writes normally.
void setWriteInterruption(std::optional<std::size_t> afterBytes);

// For tests: the disk as a crash leaves it. While set, the file layer stops changing the disk once it
// has taken that many steps: each byte an atomic write puts into its temporary file is a step, and
// so is each rename over a target, deleteFile and renameFile. From the crash point on, every write,
// rename and delete does nothing and fails, so the files stay exactly as a process that died there
// would leave them. Walking the limit from 0 to writeCrashSteps() of a run that was not cut stops
// an operation at every point within its writes and between them. Nothing (the default) turns it off.
void setWriteCrash(std::optional<std::size_t> afterSteps);
// The steps taken since setWriteCrash was last called, and the step at which each write's bytes,
// each rename and each delete began, in order.
std::size_t writeCrashSteps();
std::vector<std::size_t> writeCrashMarks();

struct FolderEntry {
  std::string name;  // the name within the folder
  FileKind kind;     // File or Folder (other kinds of entry are left out)
};
// The files and folders directly inside `path`, sorted by name; empty when it is not a folder.
std::vector<FolderEntry> listFolder(std::string_view path);

}  // namespace platform
