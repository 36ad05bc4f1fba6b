#include "services/user_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "services/run_object.h"
#include "services/user_files_test_support.h"

namespace app {
namespace {

namespace fs = std::filesystem;

using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

// Whatever stands where a user file is saved, the save is a regular file of the player's alone,
// and what stood there is left as it was.
TEST(UserFiles, ASaveIsAnOwnerOnlyFileWhateverStoodAtItsPath) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path, const std::string& folder)> make;
  };
  const Case cases[] = {
      {"nothing", [](const std::string&, const std::string&) {}},
      {"a file others can write",
       [](const std::string& path, const std::string&) {
         writeBytes(path, {1});
         fs::permissions(path, fs::perms::all);
       }},
      {"a link to a device",
       [](const std::string& path, const std::string&) { fs::create_symlink("/dev/null", path); }},
      {"a link to a file others can write",
       [](const std::string& path, const std::string& folder) {
         writeBytes(folder + "elsewhere", {1});
         fs::permissions(folder + "elsewhere", fs::perms::all);
         fs::create_symlink(folder + "elsewhere", path);
       }},
  };
  const std::vector<std::uint8_t> bytes{'s', 'a', 'v', 'e'};
  RunStateOwner<UserFiles> run{userFiles};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.str() + "hiscores.bin";
    c.make(path, folder.str());
    ASSERT_TRUE(writeUserFile(path, bytes));
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(readBytes(path), bytes);
    if (fs::exists(folder.str() + "elsewhere")) {
      EXPECT_EQ(readBytes(folder.str() + "elsewhere"), std::vector<std::uint8_t>{1});
    }
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Each file is remembered as the run last read, wrote or removed it; one the run never touched is
// nobody else's change.
TEST(UserFiles, AFileIsChangedByOthersOnlyOnceTheRunHasLeftItAndItIsNotSo) {
  TempFolder folder;
  RunStateOwner<UserFiles> run{userFiles};
  const std::string read = folder.str() + "read", written = folder.str() + "written", absent = folder.str() + "absent",
                    untouched = folder.str() + "untouched";
  writeBytes(read, {1});
  writeBytes(untouched, {1});
  std::string why;
  bool missing = false;
  ASSERT_TRUE(readUserFile(read, 16, why, missing));
  EXPECT_FALSE(readUserFile(absent, 16, why, missing));
  EXPECT_TRUE(missing);
  ASSERT_TRUE(writeUserFile(written, std::vector<std::uint8_t>{2}));
  for (const std::string& path : {read, written, absent, untouched}) EXPECT_FALSE(userFiles.changedByOthers(path));
  EXPECT_TRUE(userFiles.changedByOthers().empty());

  // Another copy's saves: each replaces the file whole, as every save does.
  for (const std::string& path : {read, written, absent, untouched})
    ASSERT_TRUE(platform::writeFileAtomically(path, std::vector<std::uint8_t>{3}));
  for (const std::string& path : {read, written, absent}) EXPECT_TRUE(userFiles.changedByOthers(path)) << path;
  EXPECT_FALSE(userFiles.changedByOthers(untouched));
  EXPECT_EQ(userFiles.changedByOthers(), (std::vector<std::string>{absent, read, written}));

  // Noted again (read, or removed by this run), the file is as the run left it.
  ASSERT_TRUE(readUserFile(read, 16, why, missing));
  ASSERT_TRUE(removeUserFile(written));
  EXPECT_EQ(userFiles.changedByOthers(), std::vector<std::string>{absent});
}

// The check before a write sees the file it is about to replace, and may stop that write.
TEST(UserFiles, TheCheckBeforeAWriteCanTurnSavingOffForThatWrite) {
  TempFolder folder;
  RunStateOwner<UserFiles> run{userFiles};
  std::vector<std::string> checked;
  userFiles.setBeforeWrite([&](std::string_view path) {
    checked.emplace_back(path);
    if (path.ends_with("second")) setSavingOff("the test says so");
  });
  EXPECT_TRUE(writeUserFile(folder.str() + "first", std::vector<std::uint8_t>{1}));
  EXPECT_FALSE(writeUserFile(folder.str() + "second", std::vector<std::uint8_t>{1}));
  EXPECT_FALSE(removeUserFile(folder.str() + "first"));
  EXPECT_EQ(checked,
            (std::vector<std::string>{folder.str() + "first", folder.str() + "second", folder.str() + "first"}));
  EXPECT_TRUE(fs::exists(folder.str() + "first"));
  EXPECT_FALSE(fs::exists(folder.str() + "second"));
  EXPECT_EQ(whySavingOff(), "the test says so");
}

}  // namespace
}  // namespace app
