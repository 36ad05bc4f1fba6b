#include "app/startup.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "services/game_stats.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/user_files.h"
#include "level/best_times.h"
#include "level/level_types.h"
#include "services/os_services.h"
#include "services/user_files_test_support.h"
#include "platform/folders.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/harness.h"
#include "platform/hit_test.h"
#include "platform/image.h"

namespace app {
namespace {

namespace fs = std::filesystem;

using testing_support::TempFolder;

// Records, as it is destroyed, which object its slot holds then.
struct Probe {
  Probe(int id, const RunObject<Probe>& slot, std::vector<std::string>& log) : id(id), slot(slot), log(log) {}
  ~Probe() {
    log.push_back(std::to_string(id) + " ends, slot " + (slot.installed() ? std::to_string(slot().id) : "empty"));
  }
  int id;
  const RunObject<Probe>& slot;
  std::vector<std::string>& log;
};

int modeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 0777);
}

TEST(StartUp, DataFolderAndItsPlayersFolderAreMadeOwnerOnly) {
  TempFolder root;
  const std::string folder = root.str() + "Orvellan/Quillhaven/";
  UserFiles files;
  ASSERT_TRUE(ensureUserDataFolder(folder, files));
  EXPECT_EQ(modeOf(folder), 0700);
  EXPECT_EQ(modeOf(folder + "players"), 0700);

  // A folder that exists without "players" gets it back.
  fs::remove(folder + "players");
  ASSERT_TRUE(ensureUserDataFolder(folder, files));
  EXPECT_TRUE(fs::is_directory(folder + "players"));

  // A file in the folder's place: nothing can be made, and it says so.
  const std::string blocked = root.str() + "blocked";
  std::ofstream(blocked) << "x";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ensureUserDataFolder(blocked + "/", files));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be created"), std::string::npos);
  EXPECT_TRUE(files.savingOff());
}

TEST(StartUp, SpecialFoldersAreTheDataRoot) {
  TempFolder root;
  platform::setUserDataRootOverride(root.str());
  EXPECT_EQ(getSpecialFolderPath(CSIDL_COMMON_APPDATA), root.str());
  EXPECT_EQ(getSpecialFolderPath(CSIDL_LOCAL_APPDATA), root.str());
  EXPECT_EQ(getSpecialFolderPath(5), "");
  platform::setUserDataRootOverride("");
}

TEST(StartUp, DesktopRatios) {
  struct Case {
    int width, height;
    const char* ratio;
  };
  for (const Case& c : {Case{1024, 768, "4:3"}, Case{1280, 1024, "5:4"}, Case{1440, 900, "16:10"},
                        Case{1680, 1050, "16:10"}, Case{1920, 1080, "16:9"}, Case{1366, 768, "683:384"},
                        Case{768, 1366, "384:683"}, Case{0, 0, ""}, Case{1024, 0, ""}}) {
    EXPECT_EQ(DesktopRatio(c.width, c.height), c.ratio) << c.width << "x" << c.height;
  }
}

// A headless run on the virtual clock, from this build's content pack, on the data folder under `root`.
RunOptions headlessRun(const std::string& root) {
  RunOptions options;
  options.headless = true;
  options.virtualClock = true;
  options.userDataRoot = root;
  options.programFolder = QH_BUILD_DIR;
  return options;
}

// Runs the game with an input script, calling `onFrame` each frame; -1 when the script did not end it.
int runScript(const RunOptions& options, const std::string& text, std::function<void(int frame)> onFrame = nullptr) {
  std::string error;
  auto script = platform::parseHarnessScript(text, &error);
  EXPECT_TRUE(script) << error;
  platform::HarnessOptions harnessOptions;
  if (script) harnessOptions.script = *script;
  harnessOptions.maxFrames = 2000;
  harnessOptions.onFrame = std::move(onFrame);
  platform::Harness harness(harnessOptions);
  // The game's screens leave image and drawing switches as they set them; later tests expect them
  // as they were.
  const bool autoCentre = platform::autoCentreHandle();
  const platform::DrawState drawState = platform::getDrawState();
  int code = -1;
  try {
    code = runGame(options);
  } catch (const platform::HarnessStop&) {
  }
  platform::setAutoCentreHandle(autoCentre);
  platform::setDrawState(drawState);
  platform::clearHitLayers(0);
  return code;
}

// The same with an input script of tests/scripts/.
int runScripted(const RunOptions& options, const std::string& scriptName) {
  std::ifstream in(std::string(QH_SOURCE_DIR) + "/tests/scripts/" + scriptName);
  std::stringstream text;
  text << in.rdbuf();
  return runScript(options, text.str());
}

// A fixture's owner inside a run's puts the run's object back when it ends; an object is taken out
// of its slot before it is destroyed, so nothing reaches it half gone.
TEST(RunObject, OwnersPutBackWhatTheyReplacedBeforeDestroyingTheirs) {
  RunObject<Probe> slot{"The probe"};
  std::vector<std::string> log;
  {
    RunObjectOwner<Probe> run(slot, std::make_unique<Probe>(1, slot, log));
    {
      RunObjectOwner<Probe> fixture(slot, std::make_unique<Probe>(2, slot, log));
      EXPECT_EQ(slot().id, 2);
    }
    EXPECT_EQ(slot().id, 1);
    run.own(std::make_unique<Probe>(3, slot, log));
    EXPECT_EQ(slot().id, 3);
  }
  EXPECT_FALSE(slot.installed());
  EXPECT_EQ(log, (std::vector<std::string>{"2 ends, slot 1", "1 ends, slot empty", "3 ends, slot empty"}));
}

TEST(RunObjectDeathTest, ReachingOneThatNoRunMadeEndsTheProgramNamingIt) {
  RunObject<int> slot{"The probe"};
  EXPECT_EXIT(static_cast<void>(slot()), testing::ExitedWithCode(255), "The probe is used while no run has made it");
}

// The whole start-up, headless, from the content pack of this build.
TEST(StartUp, FirstRunMakesTheDataFolderAndEndsAfterTheScreensThatExist) {
  const std::string program = QH_BUILD_DIR;
  if (!fs::exists(program + "/data.bnk")) GTEST_SKIP() << "no content pack in " << program;
  TempFolder root;
  const RunOptions options = headlessRun(root.str());
  const fs::path before = fs::current_path();

  // The run's state is its own: what was there before it is set aside and given back when it ends.
  const auto outsider = std::make_shared<tPlayer>();
  currentPlayer = outsider;
  gameStats.levelNumber = 42;

  // The splash screens are clicked through and the story intro follows (a first start shows it);
  // the script's Esc arrives while the intro plays, which ends the program at once.
  EXPECT_EQ(runScripted(options, "first_start.txt"), 0);
  EXPECT_EQ(currentPlayer, outsider);
  EXPECT_EQ(gameStats.levelNumber, 42);
  currentPlayer.reset();
  gameStats = tGameStats();
  const std::string folder = root.str() + "Orvellan/Quillhaven/";
  EXPECT_EQ(modeOf(folder), 0700);
  EXPECT_TRUE(fs::is_directory(folder + "players"));
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_EQ(platform::gameDataFolder().rfind(root.str(), 0), std::string::npos);  // the override is undone
  // The run's objects went with it: none is left installed for a later screen to reach.
  EXPECT_FALSE(ui::gui.installed() || ui::mousePointer.installed() || ui::loader.installed() ||
               ui::pauser.installed() || help::helpSystem.installed() || playerProfiles.installed() ||
               level::levelTypes.installed() || level::highScoreHandler.installed());

  // A second run finds the folder and reads what the first left.
  EXPECT_EQ(runScripted(options, "first_start.txt"), 0);

  // While another run holds the folder, a start says so and ends with status 255, every file of
  // the folder as it was; once that run ends, the folder can be used again.
  const auto snapshot = [&] {
    std::vector<std::pair<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      files.emplace_back(entry.path().string(), entry.last_write_time());
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto untouched = snapshot();
  platform::FolderLock running;
  ASSERT_EQ(running.tryLock(folder + dataFolderLockName), platform::FolderLock::State::Held);
  testing::internal::CaptureStderr();
  EXPECT_EQ(runScripted(options, "first_start.txt"), 255);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is already running"), std::string::npos);
  EXPECT_EQ(snapshot(), untouched);
  running.release();
  EXPECT_EQ(runScripted(options, "first_start.txt"), 0);
}

// The player signed in when a first start from the title screen has named one, and what the run
// printed.
struct FirstStart {
  std::string player;
  std::string errors;
};
// `toldFirst`: the title screen opens on a message, which "OK" closes. The new player's name is
// typed and confirmed, then the window is closed at `namedFrame`; `during` sees every frame.
constexpr int kNamedFrameTold = 420, kNamedFrame = 330;
FirstStart runFirstStart(RunOptions options, bool toldFirst, std::function<void(int frame)> during = nullptr) {
  options.skipSplash = true;
  const int shift = toldFirst ? 100 : 0;
  const int namedFrame = toldFirst ? kNamedFrameTold : kNamedFrame;
  const std::string script = std::string(toldFirst ? "200 click 340 420\n" : "") + std::to_string(200 + shift) +
                             " text Ann\n" + std::to_string(240 + shift) + " click 340 380\n" +
                             std::to_string(namedFrame) + " close\n";
  FirstStart run;
  testing::internal::CaptureStderr();
  runScript(options, script, [&](int frame) {
    if (during) during(frame);
    if (frame == namedFrame && currentPlayer) run.player = currentPlayer->name;
  });
  run.errors = testing::internal::GetCapturedStderr();
  return run;
}

std::vector<std::string> filesUnder(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// A lock file that cannot be used does not stop the game, nor does it run unlocked and silent: it
// says why, on screen and on the error stream, and saves nothing, so a second copy on the folder
// cannot save over this one. The first start can still be played: the player named is made for
// the run. An unreadable file is readable to root, whose run takes the lock as on any file.
TEST(StartUp, AnUnusableLockFileRunsTheGameSavingNothingAndSaysWhy) {
  const std::string program = QH_BUILD_DIR;
  if (!fs::exists(program + "/data.bnk")) GTEST_SKIP() << "no content pack in " << program;
  struct Case {
    const char* what;
    void (*make)(const std::string& lock);
    const char* reason;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& lock) { fs::create_directory(lock); },
       "a folder stands where the lock file belongs"},
      {"a pipe", [](const std::string& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
       "it is not a regular file"},
      {"a dangling link", [](const std::string& lock) { fs::create_symlink(lock + ".gone", lock); },
       "it is a symbolic link, not a file"},
      {"a socket",
       [](const std::string& lock) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         ASSERT_LT(lock.size(), sizeof(address.sun_path));
         lock.copy(address.sun_path, lock.size());
         ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
         ::close(fd);
       },
       "it is not a regular file"},
      {"an unreadable file",
       [](const std::string& lock) {
         std::ofstream(lock).put('x');
         fs::permissions(lock, fs::perms::none);
       },
       "permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder root;
    const RunOptions options = headlessRun(root.str());
    const std::string folder = root.str() + "Orvellan/Quillhaven/";
    const std::string lock = folder + dataFolderLockName;
    fs::create_directories(folder + "players");
    c.make(lock);
    const std::vector<std::string> before = filesUnder(folder);
    // Root reads a file of mode 000.
    const bool usable = fs::is_regular_file(fs::symlink_status(lock)) && ::access(lock.c_str(), R_OK) == 0;
    platform::FolderLock::State secondCopy = platform::FolderLock::State::Failed;
    const FirstStart run = runFirstStart(options, !usable, [&](int frame) {
      if (frame != (usable ? kNamedFrame : kNamedFrameTold)) return;
      platform::FolderLock other;
      secondCopy = other.tryLock(lock);
    });
    EXPECT_EQ(run.player, "Ann");
    if (usable) {
      EXPECT_EQ(secondCopy, platform::FolderLock::State::Busy);
      EXPECT_TRUE(fs::exists(folder + "players/index"));
      continue;
    }
    EXPECT_NE(run.errors.find(lock + " cannot be used (" + c.reason + ")"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("Nothing will be saved"), std::string::npos) << run.errors;
    // The player named on the first start was not saved, and neither were the settings.
    EXPECT_EQ(filesUnder(folder), before);
  }
}

// A data folder that cannot be written to is said to be one, not a lock file that cannot be used.
// Root writes to any folder: the start is tried as an ordinary account.
TEST(StartUpDeathTest, AReadOnlyDataFolderIsNamedAsTheFolderThatCannotBeWritten) {
  TempFolder root;
  const std::string folder = root.str() + "Orvellan/Quillhaven/";
  fs::create_directories(folder + "players");
  const auto readAndEnter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  for (const std::string& f : {root.str(), root.str() + "Orvellan/", folder})
    fs::permissions(f, readAndEnter, fs::perm_options::add);
  fs::permissions(folder, readAndEnter, fs::perm_options::replace);
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        GameSession session{RunOptions{}};
        session.lockDataFolder(folder);
        ::_exit(session.userFiles().savingOff() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "The game's folder .*Quillhaven/ cannot be written to \\(permission denied\\)");
  fs::permissions(folder, fs::perms::owner_all);
}

// The lock file removed while the game runs: at the next save the game takes the lock again on a
// new file, unless another copy started meanwhile and holds it, or saved while it ran and quit;
// then saving goes off and the player is told, nothing another copy wrote is written over, and the
// player named after that is made for the run only. A lock file renamed away and back around
// another copy's run leaves this run's lock in place: the stamp of the file a save would replace
// still keeps the other copy's save.
TEST(StartUp, ALockFileRemovedWhileTheGameRunsIsTakenAgainOrSavingGoesOff) {
  const std::string program = QH_BUILD_DIR;
  if (!fs::exists(program + "/data.bnk")) GTEST_SKIP() << "no content pack in " << program;
  constexpr int kAfterNaming = 280, kNextSave = 300;  // Ann is named and saved at frame 240
  // What the other copy does while this run plays, and the lock it holds.
  struct World {
    std::string folder;
    platform::FolderLock other;
    std::string annFile;  // Ann's save, once named
  };
  const auto removeLock = [](World& w) { ASSERT_TRUE(fs::remove(w.folder + dataFolderLockName)); };
  // The other copy signs Ann in, saves her further on (and, with `settingsToo`, the settings) and quits.
  const auto otherCopySavesAnn = [](World& w, bool settingsToo) {
    ASSERT_TRUE(currentPlayer);
    w.annFile = w.folder + "players/" + currentPlayer->filename;
    ASSERT_EQ(w.other.tryLock(w.folder + dataFolderLockName), platform::FolderLock::State::Held);
    std::string why;
    std::optional<tPlayer> newer = tPlayerProfiles::decodePlayer(testing_support::readBytes(w.annFile), why);
    ASSERT_TRUE(newer) << why;
    newer->level = 5;
    ASSERT_TRUE(platform::writeFileAtomically(w.annFile, tPlayerProfiles::encodePlayer(*newer)));
    if (settingsToo) {
      const std::string settings = w.folder + "display.bin";
      ASSERT_TRUE(platform::writeFileAtomically(settings, testing_support::readBytes(settings)));
    }
    w.other.release();
  };
  struct Row {
    const char* what;
    std::function<void(World&, int frame)> during;
    bool saved;        // Ann, named at frame 240, is saved by this run
    const char* said;  // the reason saving went off ($F: the data folder), "" while it stays on
  };
  const Row rows[] = {
      {"no other copy",
       [&](World& w, int frame) {
         if (frame == 100) removeLock(w);
         if (frame == kAfterNaming) {
           platform::FolderLock second;  // the lock was taken again when Ann was saved
           EXPECT_EQ(second.tryLock(w.folder + dataFolderLockName), platform::FolderLock::State::Busy);
         }
       },
       true, ""},
      {"another copy holds the new lock",
       [&](World& w, int frame) {
         if (frame != 100) return;
         removeLock(w);
         ASSERT_EQ(w.other.tryLock(w.folder + dataFolderLockName), platform::FolderLock::State::Held);
       },
       false,
       "$Frunning.lock was removed or replaced while the game ran, and another copy of the game is now using the "
       "folder"},
      // This run's next save of Ann finds the lock free but must not put her older state over the
      // newer one.
      {"another copy saved the same player and quit",
       [&](World& w, int frame) {
         if (frame == kAfterNaming) {
           removeLock(w);
           otherCopySavesAnn(w, false);
         }
         if (frame == kNextSave) playerProfiles().savePlayer(*currentPlayer);
       },
       true,
       "$Frunning.lock was removed or replaced while the game ran, and another copy of the game has since saved "
       "the progress of 'Ann'"},
      // This run finds its own lock file again; the file its save would replace is not as it left it.
      {"the lock file renamed away and back around another copy's save",
       [&](World& w, int frame) {
         const std::string lock = w.folder + dataFolderLockName;
         if (frame == kAfterNaming) {
           fs::rename(lock, lock + ".away");
           otherCopySavesAnn(w, true);
           fs::rename(lock + ".away", lock);
         }
         if (frame == kNextSave) playerProfiles().savePlayer(*currentPlayer);
       },
       true, "Another copy of the game has saved the progress of 'Ann' and the settings in $F while this one ran"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder root;
    const RunOptions options = headlessRun(root.str());
    World world;
    world.folder = root.str() + "Orvellan/Quillhaven/";
    const FirstStart run = runFirstStart(options, false, [&](int frame) { row.during(world, frame); });
    EXPECT_EQ(run.player, "Ann");
    EXPECT_EQ(fs::exists(world.folder + "players/index"), row.saved);
    if (*row.said == '\0') {
      EXPECT_EQ(run.errors.find("Nothing will be saved"), std::string::npos) << run.errors;
      continue;
    }
    std::string said = row.said;
    said.replace(said.find("$F"), 2, world.folder);
    EXPECT_NE(run.errors.find(said), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("Nothing will be saved"), std::string::npos) << run.errors;
    if (world.annFile.empty()) continue;
    std::string why;
    const std::optional<tPlayer> kept = tPlayerProfiles::decodePlayer(testing_support::readBytes(world.annFile), why);
    ASSERT_TRUE(kept) << why;
    EXPECT_EQ(kept->level, 5);  // the other copy's progress
  }
}

}  // namespace
}  // namespace app
