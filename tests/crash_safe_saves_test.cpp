// A crash at any point while the game writes its user files (settings, player index, save files,
// best times) leaves each file as it was or as it was to become, and the next start finds every
// player. Each operation, the start before it included, is cut off by the file layer at one step (a
// byte, a rename or a delete) after another; past the cut nothing more reaches the disk, as when the
// process dies there. Every step of files up to 256 bytes is a cut, and the first 256 and last two
// bytes of longer ones (the best-time file; every byte of its write is cut in best_times_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "adventure/inventory.h"
#include "services/game_stats.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/string_encryptor.h"
#include "services/user_files.h"
#include "services/user_files_test_support.h"
#include "level/best_times.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/random.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

// The user files under the data folder by relative path; temporary files (".name.tmp-...") left by
// a cut-off write are not user files.
using Files = std::map<std::string, std::vector<std::uint8_t>>;

Files userFiles(const std::string& root) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
      files[fs::relative(entry.path(), root).string()] = readBytes(entry.path().string());
  }
  return files;
}

void restore(const std::string& root, const Files& files) {
  fs::remove_all(root);
  fs::create_directories(root);
  for (const auto& [path, bytes] : files) writeBytes(root + path, bytes);
}

std::shared_ptr<level::tCasualLevelCache> casualLevels() {
  std::vector<std::string> lines;
  for (int level = 1; level <= CASUAL_LEVEL_COUNT; ++level)
    lines.push_back(std::to_string(level) + "|level" + std::to_string(level) + ".bin|120");
  return std::make_shared<level::tCasualLevelCache>(lines);
}

// The user-file part of the game's start: settings, player index, last player, best times.
struct Start {
  explicit Start(const std::string& root) {
    platform::seedRandom(platform::startingSeed());
    stats.dataFolder = root;
    profiles = std::make_unique<tPlayerProfiles>(root, stats, files);
    profiles->services.removePlayerFromHighScores = [this](const std::string& name) {
      scores->removePlayerFromHighScores(name);
    };
    profiles->cacheData();
    stats.loadPrefs(files, profiles->list.size());
    profiles->loadCurrentPlayer(stats.lastPlayerUsed.name, stats.lastPlayerUsed.filename);
    scores = level::tHighScoreHandler::Init(casualLevels(), root + "hiscores.bin", files);
  }
  const tCachedPlayer* find(const std::string& name) const {
    for (const tCachedPlayer& entry : profiles->list)
      if (entry.name == name) return &entry;
    return nullptr;
  }

  UserFiles files;
  tGameStats stats;
  std::unique_ptr<tPlayerProfiles> profiles;
  std::shared_ptr<level::tHighScoreHandler> scores;
};

struct Operation {
  const char* name;
  bool fromNothing;  // starts with no data folder at all instead of Ann and Bo's
  std::function<void(Start&)> run;
};

void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

class CrashSafeSaves : public ::testing::TestWithParam<Operation> {
 protected:
  void SetUp() override {
    stringEncryptor::setKey(0xA5);
    platform::useVirtualClock(true);
    reset();
  }
  void TearDown() override {
    platform::setWriteCrash(std::nullopt);
    reset();
  }
  static void reset() {
    currentPlayer.reset();
    adventure::inventory.reset();
  }

  // Ann (signed in, with progress) and Bo, changed settings and a best time of each.
  Files twoPlayers() {
    {
      Start start(root());
      EXPECT_TRUE(start.profiles->addPlayer("Bo"));
      EXPECT_TRUE(start.profiles->addPlayer("Ann"));
      currentPlayer->level = 4;
      EXPECT_TRUE(start.profiles->savePlayer(*currentPlayer));
      start.stats.sound.musicVolume = 7;
      EXPECT_TRUE(start.stats.savePrefs(start.files));
      start.scores->addScore(2, "Ann", 350);
      start.scores->addScore(2, "Bo", 420);
      EXPECT_TRUE(start.scores->saveScores());
    }
    reset();
    return userFiles(root());
  }

  std::string root() const { return folder.str() + "Quillhaven/"; }
  TempFolder folder;
};

TEST_P(CrashSafeSaves, EveryCrashPointLeavesWholeFilesAndEveryPlayer) {
  const Operation& operation = GetParam();
  const Files before = operation.fromNothing ? Files{} : twoPlayers();

  // The whole operation, start included, counting the file layer's steps.
  restore(root(), before);
  platform::setWriteCrash(SIZE_MAX);
  {
    Start start(root());
    operation.run(start);
  }
  const std::size_t steps = platform::writeCrashSteps();
  const std::vector<std::size_t> marks = platform::writeCrashMarks();
  platform::setWriteCrash(std::nullopt);
  reset();
  const Files after = userFiles(root());
  ASSERT_NE(after, before) << "the operation writes nothing";

  for (std::size_t cut = 0; cut < steps; ++cut) {
    const auto nextMark = std::upper_bound(marks.begin(), marks.end(), cut);
    const std::size_t sinceMark = nextMark == marks.begin() ? cut : cut - *(nextMark - 1);
    const std::size_t untilMark = nextMark == marks.end() ? steps - cut : *nextMark - cut;
    if (sinceMark >= 256 && untilMark > 2) continue;
    SCOPED_TRACE("crash after step " + std::to_string(cut) + " of " + std::to_string(steps));
    restore(root(), before);
    platform::setWriteCrash(cut);
    {
      Start start(root());
      operation.run(start);
    }
    ASSERT_EQ(platform::writeCrashSteps(), cut);
    platform::setWriteCrash(std::nullopt);
    reset();

    const Files now = userFiles(root());
    std::map<std::string, bool> paths;
    for (const Files* files : {&before, &after, &now})
      for (const auto& entry : *files) paths[entry.first] = true;
    for (const auto& entry : paths) {
      const std::string& path = entry.first;
      const auto state = [&](const Files& files) {
        auto found = files.find(path);
        return found == files.end() ? std::optional<std::vector<std::uint8_t>>{} : found->second;
      };
      ASSERT_TRUE(state(now) == state(before) || state(now) == state(after)) << path << " is damaged";
    }

    // The next start: every player of the index loads, Ann and Bo are there unless the operation
    // removes them, and a signed-in player stays signed in.
    Start next(root());
    for (const tCachedPlayer& entry : next.profiles->list) {
      std::string why;
      ASSERT_TRUE(tPlayerProfiles::decodePlayer(readBytes(root() + "players/" + entry.filename), why))
          << entry.name << ": " << why;
    }
    if (!operation.fromNothing) {
      ASSERT_TRUE(next.find("Ann"));
      ASSERT_NE(currentPlayer, nullptr);
      EXPECT_EQ(currentPlayer->name, "Ann");
    }
    reset();
  }
}

INSTANTIATE_TEST_SUITE_P(, CrashSafeSaves,
                         ::testing::Values(Operation{"FirstStartAndFirstPlayer", true,
                                                     [](Start& s) { s.profiles->addPlayer("Ann"); }},
                                           Operation{"NewPlayer", false, [](Start& s) { s.profiles->addPlayer("Cy"); }},
                                           Operation{"Progress", false,
                                                     [](Start& s) {
                                                       currentPlayer->level = 9;
                                                       currentPlayer->groats = 123456;
                                                       currentPlayer->helpItemsShown["77"] = "77";
                                                       s.profiles->savePlayer(*currentPlayer);
                                                     }},
                                           Operation{"Settings", false,
                                                     [](Start& s) {
                                                       s.stats.sound.musicVolume = 2;
                                                       s.stats.sound.effectsVolume = 3;
                                                       s.stats.savePrefs(s.files);
                                                     }},
                                           Operation{"BestTime", false,
                                                     [](Start& s) {
                                                       s.scores->addScore(2, "Ann", 200);
                                                       s.scores->saveScores();
                                                     }},
                                           Operation{"DeletePlayer", false,
                                                     [](Start& s) {
                                                       const tCachedPlayer bo = *s.find("Bo");
                                                       s.profiles->deletePlayer(bo.name, bo.filename);
                                                     }}),
                         [](const ::testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
