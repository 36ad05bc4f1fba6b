#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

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

  // The file held stops being the lock once removed or replaced: a new one there is free.
  ASSERT_EQ(first.tryLock(path), FolderLock::State::Held);
  EXPECT_TRUE(first.holdsFileAt(path));
  std::filesystem::remove(path);
  EXPECT_FALSE(first.holdsFileAt(path));
  EXPECT_EQ(stateInAnotherProcess(path), static_cast<int>(FolderLock::State::Held));
  std::ofstream(path).put('x');
  EXPECT_FALSE(first.holdsFileAt(path));

  EXPECT_EQ(first.tryLock((folder / "missing" / "running.lock").string()), FolderLock::State::Failed);
  std::filesystem::remove_all(folder);
}

// Two copies of the game starting on one folder at once: each process tries the lock and keeps what
// it got until both have tried (however late the machine's load lets the second start), then exits
// with its state (a failure without a reason counts as held, so a silent failure cannot pass). An
// open that blocks is ended by the alarm: -1.
std::array<int, 2> statesOfTwoProcesses(const std::string& path) {
  int tried[2], release[2];
  if (::pipe(tried) != 0 || ::pipe(release) != 0) return {-2, -2};
  std::array<pid_t, 2> children{};
  for (pid_t& child : children) {
    child = ::fork();
    if (child == 0) {
      ::alarm(60);
      ::close(tried[0]);
      ::close(release[1]);
      // Root reads and writes everything: the permission cases are tried as an ordinary account.
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
      FolderLock lock;
      const FolderLock::State state = lock.tryLock(path);
      const char done = 1;
      if (::write(tried[1], &done, 1) != 1) ::_exit(101);
      char end = 0;
      while (::read(release[0], &end, 1) > 0) {
      }
      const bool explained = state != FolderLock::State::Failed || !lock.failure().empty();
      ::_exit(static_cast<int>(explained ? state : FolderLock::State::Held));
    }
  }
  ::close(tried[1]);
  ::close(release[0]);
  // Both have tried (or ended): then they may let go.
  char done[2];
  for (std::size_t got = 0; got < sizeof done;) {
    const ssize_t n = ::read(tried[0], done + got, sizeof done - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(release[1]);
  ::close(tried[0]);
  std::array<int, 2> states{};
  for (std::size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    ::waitpid(children[i], &status, 0);
    states[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::sort(states.begin(), states.end());
  return states;
}

TEST(FolderLock, APathThatCannotBeLockedFailsWithItsReasonInEveryCopyWithoutBlocking) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("qh-lock-cases-" + std::to_string(::getpid()));
  constexpr int held = static_cast<int>(FolderLock::State::Held);
  constexpr int busy = static_cast<int>(FolderLock::State::Busy);
  constexpr int failed = static_cast<int>(FolderLock::State::Failed);
  struct Case {
    const char* what;
    std::function<void(const fs::path& lock)> make;
    std::array<int, 2> states;
  };
  const Case cases[] = {
      {"a regular file", [](const fs::path&) {}, {held, busy}},
      {"a folder", [](const fs::path& lock) { fs::create_directory(lock); }, {failed, failed}},
      {"a dangling link",
       [](const fs::path& lock) { fs::create_symlink(lock.parent_path() / "gone", lock); },
       {failed, failed}},
      {"a link to a file",
       [](const fs::path& lock) {
         std::ofstream(lock.parent_path() / "target").put('x');
         fs::create_symlink(lock.parent_path() / "target", lock);
       },
       {failed, failed}},
      {"an unreadable file",
       [](const fs::path& lock) {
         std::ofstream(lock).put('x');
         fs::permissions(lock, fs::perms::none);
       },
       {failed, failed}},
      {"a pipe",
       [](const fs::path& lock) {
         ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
         fs::permissions(lock, fs::perms::all);  // opened by the children, whoever they run as
       },
       {failed, failed}},
      {"a missing file in a read-only folder",
       [](const fs::path& lock) {
         fs::permissions(lock.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                 fs::perms::group_exec | fs::perms::others_read |
                                                 fs::perms::others_exec);
       },
       {failed, failed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Others may enter and, for the regular file, make the lock file: the children may run as them.
    fs::permissions(folder, fs::perms::all);
    const fs::path lock = folder / "running.lock";
    c.make(lock);
    EXPECT_EQ(statesOfTwoProcesses(lock.string()), c.states);
    fs::permissions(folder, fs::perms::all);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace platform
