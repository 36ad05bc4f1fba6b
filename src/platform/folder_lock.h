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
  // holder has it, Failed when the file cannot be opened (a read-only or missing folder).
  State tryLock(std::string_view path);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
