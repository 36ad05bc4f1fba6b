#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

std::string reasonOf(int error) {
  switch (error) {
    case EISDIR:
      return "a folder stands where the lock file belongs";
    case ELOOP:
      return "it is a symbolic link, not a file";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "the folder is read-only";
    case ENOENT:
    case ENOTDIR:
      return "the folder is missing";
    case ENXIO:  // a socket (or a device with nothing behind it) opened without blocking
      return "it is not a regular file";
    default:
      return std::strerror(error);
  }
}

}  // namespace

FolderLock::~FolderLock() { release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), failure_(std::move(other.failure_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    failure_ = std::move(other.failure_);
  }
  return *this;
}

FolderLock::State FolderLock::tryLock(std::string_view path) {
  release();
  failure_.clear();
  const std::string name(path);
  const auto failed = [this](std::string why) {
    failure_ = std::move(why);
    return State::Failed;
  };
  // Read-only and created when missing, so an existing lock file is never changed; never through a
  // link, and never waiting (a pipe of that name would block a plain open for ever).
  const int fd = ::open(name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return failed(reasonOf(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failed("it is not a regular file");
  }
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return State::Busy;
    return failed(reasonOf(error));
  }
  fd_ = fd;
  return State::Held;
}

bool FolderLock::holdsFileAt(std::string_view path) const {
  if (fd_ < 0) return false;
  struct stat held {};
  struct stat named {};
  if (::fstat(fd_, &held) != 0 || ::lstat(std::string(path).c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void FolderLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
