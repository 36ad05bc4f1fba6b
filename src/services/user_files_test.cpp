#include "services/user_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "services/notices.h"
#include "services/player_profiles.h"
#include "services/user_files_test_support.h"

namespace app {
namespace {

namespace fs = std::filesystem;

using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

const FileHolds kBestTimes{"the best times"};
const FileHolds kSettings{"the settings"};

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Runs `act` once, at `step` of the next atomic write: another program changing the disk at that
// point of a save. Its own writes run no step.
class AtWriteStep {
 public:
  AtWriteStep(platform::WriteStep step, std::function<void()> act) {
    platform::setWriteStepHook(
        [step, act = std::move(act), done = false](platform::WriteStep now, const std::string&) mutable {
          if (done || now != step) return;
          done = true;
          act();
        });
  }
  ~AtWriteStep() { platform::setWriteStepHook(nullptr); }
  AtWriteStep(const AtWriteStep&) = delete;
  AtWriteStep& operator=(const AtWriteStep&) = delete;
};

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
  UserFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.str() + "hiscores.bin";
    c.make(path, folder.str());
    ASSERT_TRUE(files.write(path, kBestTimes, bytes));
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
  UserFiles files;
  const std::string read = folder.str() + "read", written = folder.str() + "written", absent = folder.str() + "absent",
                    untouched = folder.str() + "untouched";
  writeBytes(read, {1});
  writeBytes(untouched, {1});
  std::string why;
  bool missing = false;
  ASSERT_TRUE(files.read(read, kSettings, 16, why, missing));
  EXPECT_FALSE(files.read(absent, kSettings, 16, why, missing));
  EXPECT_TRUE(missing);
  ASSERT_TRUE(files.write(written, kSettings, std::vector<std::uint8_t>{2}));
  for (const std::string& path : {read, written, absent, untouched}) EXPECT_FALSE(files.changedByOthers(path));
  EXPECT_TRUE(files.changedByOthers().empty());

  // Another copy's saves: each replaces the file whole, as every save does.
  for (const std::string& path : {read, written, absent, untouched})
    ASSERT_TRUE(platform::writeFileAtomically(path, std::vector<std::uint8_t>{3}));
  for (const std::string& path : {read, written, absent}) EXPECT_TRUE(files.changedByOthers(path)) << path;
  EXPECT_FALSE(files.changedByOthers(untouched));
  EXPECT_EQ(files.changedByOthers(), (std::vector<std::string>{absent, read, written}));

  // Noted again (read, or removed by this run), the file is as the run left it.
  ASSERT_TRUE(files.read(read, kSettings, 16, why, missing));
  ASSERT_TRUE(files.remove(written, kSettings));
  EXPECT_EQ(files.changedByOthers(), std::vector<std::string>{absent});
}

// With the data folder locked, another copy's save (the lock file tampered with, so both run) is
// never written over, wherever it lands in this run's saves: just after this run's rename, while
// this run's next save is being written, or between two saves as a same-size rewrite within the
// disk's clock tick, which keeps the file's device, inode, size and time. What took the file's
// place is kept, saving goes off, and the player is told what happened.
TEST(UserFiles, NoSaveLandsOverWhatAnotherCopyPutThereMeanwhile) {
  struct Row {
    const char* what;
    int write;                                // the run's save (1 to 3) during or before which it happens
    std::optional<platform::WriteStep> step;  // nothing: before that save starts
    std::function<void(const std::string& path)> other;
    const char* said;  // "" while saving stays on; $F the folder
  };
  const auto otherCopySaves = [](const std::string& path) {
    ASSERT_TRUE(platform::writeFileAtomically(path, std::string_view("their save")));
  };
  const Row rows[] = {
      {"no other copy", 1, std::nullopt, [](const std::string&) {}, ""},
      {"another copy saves just after this run's rename", 1, platform::WriteStep::Renamed, otherCopySaves,
       "Another copy of the game has saved the settings in $F while this one ran"},
      {"another copy saves while this run's save is written", 2, platform::WriteStep::TemporaryWritten, otherCopySaves,
       "Another copy of the game has saved the settings in $F while this one ran"},
      {"another copy rewrites it in place within the clock tick", 2, std::nullopt,
       [](const std::string& path) {
         struct stat before {};
         ASSERT_EQ(::stat(path.c_str(), &before), 0);
         writeBytes(path, bytesOf("their 1"));  // as long as "saved 1"
         const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         struct stat after {};
         ASSERT_EQ(::stat(path.c_str(), &after), 0);
         ASSERT_EQ(after.st_ino, before.st_ino);
         ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
       },
       "Another copy of the game has saved the settings in $F while this one ran"},
      {"a link put in its place", 2, std::nullopt,
       [](const std::string& path) {
         writeBytes(path + ".elsewhere", bytesOf("elsewhere"));
         fs::remove(path);
         fs::create_symlink(path + ".elsewhere", path);
       },
       "The file holding the settings was replaced by a symbolic link while the game ran"},
      {"removed", 3, std::nullopt, [](const std::string& path) { fs::remove(path); },
       "The file holding the settings was removed while the game ran"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    fs::create_directories(folder.str() + "players");
    const std::string path = folder.str() + "display.bin";
    UserFiles files;
    ASSERT_TRUE(files.lockFolder(folder.str()));
    ASSERT_FALSE(files.savingOff());
    clearNotices();
    testing::internal::CaptureStderr();
    // What the other program left at the path, to be found there at the end.
    std::optional<fs::file_type> left;
    std::vector<std::uint8_t> leftBytes;
    const auto otherActs = [&] {
      row.other(path);
      left = fs::symlink_status(path).type();
      leftBytes = readBytes(path);
    };
    bool refused = false;
    for (int save = 1; save <= 3; ++save) {
      std::optional<AtWriteStep> during;
      if (save == row.write && row.step) during.emplace(*row.step, otherActs);
      if (save == row.write && !row.step) otherActs();
      refused = !files.write(path, kSettings, bytesOf("saved " + std::to_string(save))) || refused;
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    if (*row.said == '\0') {
      EXPECT_FALSE(refused);
      EXPECT_EQ(readBytes(path), bytesOf("saved 3"));
      EXPECT_EQ(errors, "");
      continue;
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(files.savingOff());
    EXPECT_EQ(fs::symlink_status(path).type(), *left);
    EXPECT_EQ(readBytes(path), leftBytes);
    std::string said = row.said;
    if (const std::size_t f = said.find("$F"); f != std::string::npos) said.replace(f, 2, folder.str());
    EXPECT_NE(errors.find(said + ". Nothing will be saved in this run."), std::string::npos) << errors;
    const std::optional<tNotice> told = takeNotice();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->header, "Nothing Will Be Saved");
  }
}

// Another copy starting on the folder removes the temporary files it finds (those of a run that
// ended mid-save): one being written goes with them. The old file is kept, and the failure says
// what happened.
TEST(UserFiles, ASaveWhoseTemporaryFileIsRemovedMidWriteSaysSo) {
  TempFolder folder;
  fs::create_directories(folder.str() + "players");
  const std::string path = folder.str() + "display.bin";
  writeBytes(path, bytesOf("old settings"));
  UserFiles files;
  {
    AtWriteStep otherStart(platform::WriteStep::TemporaryWritten, [&] { removeLeftoverTemporaryFiles(folder.str()); });
    EXPECT_FALSE(files.write(path, kSettings, bytesOf("new settings")));
  }
  EXPECT_FALSE(files.savingOff());
  EXPECT_EQ(readBytes(path), bytesOf("old settings"));
  EXPECT_EQ(platform::lastWriteFailure(),
            "the file was removed while it was being written (another copy of the game starting on this folder "
            "removes such files)");
}

}  // namespace
}  // namespace app
