#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace platform {
namespace {

// What another process gets when it tries the lock: 0 held, 1 busy, 2 failed.
int stateInAnotherProcess(const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    FolderLock lock;
    ::_exit(static_cast<int>(lock.tryLock(path)));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FolderLock, OneHolderAcrossProcessesAndSessions) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qh-lock-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "running.lock").string();

  FolderLock first;
  ASSERT_EQ(first.tryLock(path), FolderLock::State::Held);
  EXPECT_EQ(stateInAnotherProcess(path), static_cast<int>(FolderLock::State::Busy));
  FolderLock second;
  EXPECT_EQ(second.tryLock(path), FolderLock::State::Busy);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);

  first.release();
  EXPECT_EQ(stateInAnotherProcess(path), static_cast<int>(FolderLock::State::Held));
  EXPECT_EQ(second.tryLock(path), FolderLock::State::Held);
  // Moved, the lock stays held until its last owner lets go.
  FolderLock moved = std::move(second);
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(first.tryLock(path), FolderLock::State::Busy);
  moved.release();

  EXPECT_EQ(first.tryLock((folder / "missing" / "running.lock").string()), FolderLock::State::Failed);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
