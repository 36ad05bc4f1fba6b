#pragma once
#include <string>
#include <string_view>

namespace platform {

// An exclusive advisory lock on a file (flock), held while the object lives and released with it
// or when the process ends, however it ends. Two holders conflict even within one process, since
// each opens the file anew. The lock file is created when missing and never written.
class FolderLock {
 public:
  enum class State { Held, Busy, Failed };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Tries once, without waiting: Held when this object now holds the lock, Busy when another
  // holder has it, Failed when no lock can be taken (a read-only or missing folder, or a path that
  // is not a regular file: a folder, a link, a pipe, a device). Links are never followed.
  State tryLock(std::string_view path);
  void release();
  bool held() const { return fd_ >= 0; }
  // True while the file held is the one at `path` itself (same device and inode): false once that
  // file was removed or replaced, when a new file there would let another holder in beside this one.
  bool holdsFileAt(std::string_view path) const;
  // Why the last tryLock failed, in words a player can read; "" after Held or Busy.
  const std::string& failure() const { return failure_; }

 private:
  int fd_ = -1;
  std::string failure_;
};

}  // namespace platform
