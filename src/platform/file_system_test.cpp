/*
 * Tests the file layer against a real temporary folder: what paths name, folder creation with its
 * permissions, deleting, renaming and listing, atomic writes that either replace a file whole or
 * leave it as it was, the last look and stamp of a write, copying out of a password-protected
 * archive, and the data-folder lookup driven by environment variables. Each FileSystemTest works
 * in its own folder, which SetUp empties first and TearDown removes, so no test sees another's
 * files.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/zip_archive.h"
#include "platform/zip_writer.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Reads the bytes as they are; a file that cannot be opened reads as "".
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name make the folder unique per run and per test, and
    // remove_all clears what a run that died left there.
    dir_ = (fs::temp_directory_path() / ("qh-fs-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_F(FileSystemTest, KindsCreateDeleteRenameAndList) {
  const std::string file = dir_ + "/a.txt";
  EXPECT_EQ(fileKind(file), FileKind::Missing);
  EXPECT_EQ(fileKind(""), FileKind::Missing);
  ASSERT_TRUE(writeFileAtomically(file, std::string_view("abc")));
  EXPECT_EQ(fileKind(file), FileKind::File);
  // Checks the numeric value 2 that the game compares with, not only the enumerator.
  EXPECT_EQ(static_cast<int>(fileKind(dir_)), 2);

  const std::string data = dir_ + "/share/Orvellan/Quillhaven/";
  // Neither "share" nor the folders below it exist yet, so only the recursive call can succeed.
  EXPECT_FALSE(createFolder(data + "players", false)) << "not recursive: the parent is missing";
  ASSERT_TRUE(createFolder(data + "players", true, FolderAccess::OwnerOnly));
  // Every level the recursive call made must be 0700, not only the last one.
  for (const std::string& level : {dir_ + "/share", data, data + "players"}) {
    struct stat st {};
    ASSERT_EQ(::stat(level.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
  }
  EXPECT_TRUE(createFolder(data, true)) << "an existing folder is fine";
  // a.txt is a file, so no folder can be made beneath it.
  EXPECT_FALSE(createFolder(file + "/sub", true)) << "a file is in the way";

  EXPECT_FALSE(deleteFile(dir_ + "/share")) << "folders are not deleted as files";
  ASSERT_TRUE(renameFile(file, dir_ + "/b.txt"));
  EXPECT_EQ(readAll(dir_ + "/b.txt"), "abc");
  // After the rename the folder holds b.txt and share; sorting by name puts "b.txt" first.
  auto entries = listFolder(dir_);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "b.txt");
  EXPECT_EQ(entries[0].kind, FileKind::File);
  EXPECT_EQ(entries[1].name, "share");
  EXPECT_EQ(entries[1].kind, FileKind::Folder);
  EXPECT_TRUE(deleteFile(dir_ + "/b.txt"));
  EXPECT_FALSE(deleteFile(dir_ + "/b.txt"));
  EXPECT_TRUE(listFolder(dir_ + "/missing").empty());
}

TEST_F(FileSystemTest, AtomicWriteReplacesWholeOrKeepsTheOldFile) {
  const std::string path = dir_ + "/display.bin";
  ASSERT_TRUE(writeFileAtomically(path, std::string_view("old settings")));
  ::chmod(path.c_str(), 0600);
  ASSERT_TRUE(writeFileAtomically(path, std::string_view("new")));
  EXPECT_EQ(readAll(path), "new");
  struct stat st {};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "a replaced file keeps its permissions";

  // A write that fails part way (the file size limit stands in for a full disk).
  const std::string big(64 * 1024, 'x');
  // The file size limit is saved so it can be restored before the checks, since later writes in
  // this process need it.
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the test
  // process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = old;
  // 1024 bytes is far below the 64 KiB write, so the temporary file fills part way and the write
  // fails.
  tight.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  const bool written = writeFileAtomically(path, big);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(readAll(path), "new");
  // Only display.bin remains: the half-written temporary file was removed.
  EXPECT_EQ(listFolder(dir_).size(), 1u) << "no temporary file is left behind";

  EXPECT_FALSE(writeFileAtomically(dir_ + "/missing/x.bin", std::string_view("x")));
  EXPECT_FALSE(writeFileAtomically(dir_, std::string_view("x"))) << "a folder is not replaced";
}

// The last look runs with the new content complete beside the target and can still keep the old
// file; the stamp given back is the written file's own, even when another file took the path the
// moment the rename was done.
TEST_F(FileSystemTest, AtomicWriteLooksLastBeforeTheRenameAndStampsTheFileItWrote) {
  const std::string path = dir_ + "/display.bin";
  // Views the text as bytes without copying; the literals it is given live for the whole test.
  const auto bytes = [](std::string_view text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  ASSERT_TRUE(writeFileAtomically(path, std::string_view("old")));
  std::size_t filesAtTheLook = 0;
  // Refusing at the last look: the count taken there is display.bin plus the complete temporary
  // file.
  EXPECT_FALSE(writeFileAtomically(path, bytes("refused"), FileAccess::OwnerOnly, [&] {
    filesAtTheLook = listFolder(dir_).size();
    return false;
  }));
  EXPECT_EQ(filesAtTheLook, 2u) << "the temporary file is complete at the look";
  EXPECT_EQ(readAll(path), "old");
  EXPECT_EQ(listFolder(dir_).size(), 1u) << "no temporary file is left behind";
  // A refused look is not a failure to report, so the message stays "".
  EXPECT_EQ(lastWriteFailure(), "");

  std::optional<FileStamp> other;
  // At the Renamed step another program's write is imitated: the target is replaced right after
  // this write's rename and before the folder is flushed.
  setWriteStepHook([&](WriteStep step, const std::string& target) {
    if (step != WriteStep::Renamed || other) return;
    other = FileStamp{};  // the write below runs no step of its own
    ASSERT_TRUE(writeFileAtomically(target, std::string_view("another's")));
    other = fileStamp(target);
  });
  // The stamp returned must be the one of the file this call wrote (size 4), while the path now
  // names the other file.
  const std::optional<FileStamp> mine = writeFileAtomically(path, bytes("mine"), FileAccess::OwnerOnly, nullptr);
  setWriteStepHook(nullptr);
  ASSERT_TRUE(mine && other);
  EXPECT_NE(*mine, *other);
  EXPECT_EQ(mine->size, 4);
  EXPECT_EQ(readAll(path), "another's");
}

TEST_F(FileSystemTest, CopyFileTakesArchiveEntriesAndFailsWithoutTouchingTheDestination) {
  const std::string archive = dir_ + "/data.bnk";
  {
    // The writer lives in its own scope so the archive is finished before it is read; the entry is
    // protected with the password "pw".
    ZipWriter zip(archive);
    zip.addEntry("graphics/wallpapers/paper1w.bmp", std::string("BM wide picture"), "pw");
    ASSERT_TRUE(zip.finish());
  }
  // Without the password the entry could not be read.
  setArchivePassword(archive, "pw");
  const std::string dest = dir_ + "/wallpaper.bmp";
  ASSERT_TRUE(writeFileAtomically(dest, std::string_view("previous")));
  // A missing entry fails and leaves the destination's old content.
  EXPECT_FALSE(copyFile("zip::" + archive + "//graphics/wallpapers/paper9w.bmp", dest));
  EXPECT_EQ(readAll(dest), "previous");
  // The entry is found although the path's case differs from the stored name.
  EXPECT_TRUE(copyFile("zip::" + archive + "//Graphics/Wallpapers/PAPER1W.bmp", dest));
  EXPECT_EQ(readAll(dest), "BM wide picture");
  EXPECT_TRUE(copyFile(dest, dir_ + "/copy.bmp"));
  EXPECT_EQ(readAll(dir_ + "/copy.bmp"), "BM wide picture");
  // The password and the cached archive are dropped so nothing of this archive outlives its
  // folder.
  setArchivePassword(archive, "");
  closeCachedArchives();
}

TEST(Folders, FollowXdgDataHomeAndTheOverride) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  // The values are copied, since the pointers getenv returned may not stay valid after setenv.
  const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(commonAppDataFolder(), "/data/xdg/");
  EXPECT_EQ(localAppDataFolder(), "/data/xdg/");
  EXPECT_EQ(gameDataFolder(), "/data/xdg/Orvellan/Quillhaven/");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(commonAppDataFolder(), "/home/player/.local/share/");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(gameDataFolder(), "/home/player/.local/share/Orvellan/Quillhaven/");

  // The override wins over XDG_DATA_HOME and HOME alike.
  setUserDataRootOverride("/tmp/qh-test-root");
  EXPECT_EQ(gameDataFolder(), "/tmp/qh-test-root/Orvellan/Quillhaven/");
  EXPECT_EQ(localAppDataFolder(), "/tmp/qh-test-root/");
  // An empty override goes back to the environment.
  setUserDataRootOverride("");
  EXPECT_EQ(commonAppDataFolder(), "/home/player/.local/share/");

  EXPECT_FALSE(grantUsersFullAccess("/tmp")) << "not supported: reported, not pretended";

  // The saved values are restored, and HOME is removed again if it was unset before the test.
  if (savedXdg) ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  if (savedHome) ::setenv("HOME", home.c_str(), 1);
  else ::unsetenv("HOME");
}

}  // namespace
