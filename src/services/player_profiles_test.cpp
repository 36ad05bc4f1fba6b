#include "services/player_profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>

#include "adventure/inventory.h"
#include "services/game_stats.h"
#include "services/notices.h"
#include "services/string_encryptor.h"
#include "services/user_files.h"
#include "services/user_files_test_support.h"
#include "platform/random.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"

namespace app {
namespace {

using testing_support::InterruptedWrites;
using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

const std::string kAnnFile = "0A1B-2C3D4E5F6071-8293A4B5";
const std::string kBoFile = "FFFF-000000000000-12345678";

// Key 0xA5: "Ann" at level 5 with 1234567 groats, potions 3,3,0,2,0,0,0,0,1, isNew 1, seed 77,
// time-trial level 4, a saved game, no extras, items 11 and 2, help events 10, 2 and 300 shown,
// scenes 1 and 5 seen, timed play.
const std::vector<std::uint8_t> kGoldenSave = {
    0x03, 0x00, 0x00, 0x00, 0xE4, 0xCB, 0xCB, 0x80, 0x1A, 0x4F, 0x2C, 0x07, 0x00, 0x00, 0x00, 0x94, 0x97, 0x96, 0x91,
    0x90, 0x93, 0x92, 0x6C, 0xD8, 0xE3, 0x51, 0x6C, 0xD8, 0xE3, 0x51, 0x69, 0xD8, 0xE3, 0x51, 0x6B, 0xD8, 0xE3, 0x51,
    0x69, 0xD8, 0xE3, 0x51, 0x69, 0xD8, 0xE3, 0x51, 0x69, 0xD8, 0xE3, 0x51, 0x69, 0xD8, 0xE3, 0x51, 0x6A, 0xD8, 0xE3,
    0x51, 0x01, 0x4D, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x94, 0x94, 0xD9,
    0x97, 0x08, 0x00, 0x00, 0x00, 0x94, 0x95, 0xD9, 0x97, 0xD9, 0x96, 0x95, 0x95, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
};
// Offsets into kGoldenSave.
constexpr std::size_t kLevelAt = 7, kIsNewAt = 58, kSeedAt = 59, kSpell3At = 22 + 12, kCasualAt = 63, kHeldCountAt = 69,
                      kHelpCountAt = 77, kScenesAt = 89, kIsTimedAt = 162;

// Key 0xA5: "Ann" / kAnnFile, then "Bo" / kBoFile.
const std::vector<std::uint8_t> kGoldenIndex = {
    0x03, 0x00, 0x00, 0x00, 0xE4, 0xCB, 0xCB, 0x1A, 0x00, 0x00, 0x00, 0x95, 0xE4, 0x94, 0xE7, 0x88, 0x97, 0xE6, 0x96,
    0xE1, 0x91, 0xE0, 0x90, 0xE3, 0x93, 0x95, 0x92, 0x94, 0x88, 0x9D, 0x97, 0x9C, 0x96, 0xE4, 0x91, 0xE7, 0x90, 0x02,
    0x00, 0x00, 0x00, 0xE7, 0xCA, 0x1A, 0x00, 0x00, 0x00, 0xE3, 0xE3, 0xE3, 0xE3, 0x88, 0x95, 0x95, 0x95, 0x95, 0x95,
    0x95, 0x95, 0x95, 0x95, 0x95, 0x95, 0x95, 0x88, 0x94, 0x97, 0x96, 0x91, 0x90, 0x93, 0x92, 0x9D,
};

std::vector<std::uint8_t> withInt(std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

tPlayer annAsSaved() {
  tPlayer p;
  p.name = "Ann";
  p.filename = kAnnFile;
  p.level = 5;
  p.groats = 1234567;
  p.spellcasts = {3, 3, 0, 2, 0, 0, 0, 0, 1, 1};
  p.isNew = 1;
  p.randomSeed = 77;
  p.highestCasualLevel = 4;
  p.hasSavedGame = 1;
  p.heldItems = "11|2";
  p.helpItemsShown = {{"10", "10"}, {"2", "2"}, {"300", "300"}};
  p.scenesCompleted[1] = 1;
  p.scenesCompleted[5] = 1;
  p.isTimed = 1;
  return p;
}

void expectSamePlayer(const tPlayer& a, const tPlayer& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.groats, b.groats);
  EXPECT_EQ(a.spellcasts, b.spellcasts);
  EXPECT_EQ(a.isNew, b.isNew);
  EXPECT_EQ(a.randomSeed, b.randomSeed);
  EXPECT_EQ(a.highestCasualLevel, b.highestCasualLevel);
  EXPECT_EQ(a.hasSavedGame, b.hasSavedGame);
  EXPECT_EQ(a.canGetExtras, b.canGetExtras);
  EXPECT_EQ(a.heldItems, b.heldItems);
  EXPECT_EQ(a.helpItemsShown, b.helpItemsShown);
  EXPECT_EQ(a.scenesCompleted, b.scenesCompleted);
  EXPECT_EQ(a.isTimed, b.isTimed);
}

class PlayerProfiles : public ::testing::Test {
 protected:
  void SetUp() override {
    stringEncryptor::setKey(0xA5);
    currentPlayer.reset();
    adventure::inventory.reset();
    spellCheatMode = 0;
    stats.dataFolder = folder.str();
  }
  void TearDown() override {
    currentPlayer.reset();
    adventure::inventory.reset();
    spellCheatMode = 0;
  }
  std::string players() const { return folder.str() + "players/"; }

  TempFolder folder;
  UserFiles files;
  tGameStats stats;
};

TEST_F(PlayerProfiles, SaveFileGoldenBytesAndRoundTrip) {
  tPlayerProfiles profiles(folder.str(), stats, files);
  auto ann = std::make_shared<tPlayer>(annAsSaved());
  ann->heldItems = "stale";  // the signed-in player's items come from the inventory
  currentPlayer = ann;
  adventure::inventory = std::make_shared<adventure::tInventory>();
  adventure::inventory->addHeldItems("11|2");
  ASSERT_TRUE(profiles.savePlayer(*ann));
  EXPECT_EQ(readBytes(players() + kAnnFile), kGoldenSave);

  std::string why;
  std::optional<tPlayer> back = tPlayerProfiles::decodePlayer(kGoldenSave, why);
  ASSERT_TRUE(back.has_value()) << why;
  expectSamePlayer(*back, annAsSaved());
  EXPECT_EQ(tPlayerProfiles::encodePlayer(*back), kGoldenSave);
}

TEST_F(PlayerProfiles, IndexGoldenBytesAndRoundTrip) {
  tPlayerProfiles profiles(folder.str(), stats, files);
  profiles.addToIndex("Ann", kAnnFile);
  profiles.addToIndex("Bo", kBoFile);
  ASSERT_TRUE(profiles.saveIndexFile());
  EXPECT_EQ(readBytes(players() + "index"), kGoldenIndex);
  tPlayerProfiles reread(folder.str(), stats, files);
  ASSERT_EQ(reread.list.size(), 2u);
  EXPECT_EQ(reread.list[1].name, "Bo");
  EXPECT_EQ(reread.list[1].filename, kBoFile);
}

TEST_F(PlayerProfiles, ReadsTheOptionalAndEmptyFields) {
  std::string why;
  // A file that ends right after the scene bytes plays timed.
  std::vector<std::uint8_t> noIsTimed(kGoldenSave.begin(), kGoldenSave.end() - 1);
  auto early = tPlayerProfiles::decodePlayer(withInt(noIsTimed, kLevelAt, 9 + levelSaveMask), why);
  ASSERT_TRUE(early.has_value()) << why;
  EXPECT_EQ(early->isTimed, 1);
  EXPECT_EQ(early->level, 9);

  // Held-items counts of 0 and -5 read as "" and are followed by no bytes.
  for (std::int32_t count : {0, -5}) {
    RecordWriter out;
    out.scrambledString("Bo");
    out.int32(static_cast<std::int32_t>(1 + levelSaveMask));
    out.scrambledString("20");
    for (int i = 0; i < 9; ++i) out.int32(static_cast<std::int32_t>(spellSaveMask));
    out.byte(0);
    out.int32(1);
    out.int32(3);
    out.byte(0);
    out.byte(1);
    out.int32(count);
    out.int32(count);
    for (int n = 0; n < 73; ++n) out.byte(0);
    out.byte(0);
    SCOPED_TRACE(count);
    auto player = tPlayerProfiles::decodePlayer(out.bytes(), why);
    ASSERT_TRUE(player.has_value()) << why;
    EXPECT_EQ(player->heldItems, "");
    EXPECT_TRUE(player->helpItemsShown.empty());
    EXPECT_EQ(player->groats, 20);
    EXPECT_EQ(player->canGetExtras, 1);
    EXPECT_EQ(player->isTimed, 0);
    EXPECT_EQ(player->spellcasts[9], 1);
  }
}

TEST_F(PlayerProfiles, RefusesDamagedAndOutOfRangeSaveFiles) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
      {"level 0", withInt(kGoldenSave, kLevelAt, 0 + levelSaveMask)},
      {"level 74", withInt(kGoldenSave, kLevelAt, 74 + levelSaveMask)},
      {"time-trial level 41", withInt(kGoldenSave, kCasualAt, 41)},
      {"time-trial level 0", withInt(kGoldenSave, kCasualAt, 0)},
      {"negative potions", withInt(kGoldenSave, kSpell3At, static_cast<std::uint32_t>(-1) + spellSaveMask)},
      {"held count past the end", withInt(kGoldenSave, kHeldCountAt, 1u << 30)},
      {"help count past the end", withInt(kGoldenSave, kHelpCountAt, 200)},
      {"name count past the end", withInt(kGoldenSave, 0, 0x7FFFFFFF)},
      {"seed 0", withInt(kGoldenSave, kSeedAt, 0)},
      {"seed 16385", withInt(kGoldenSave, kSeedAt, 16385)},
  };
  for (auto [label, at] : {std::pair{"isNew", kIsNewAt},
                           {"hasSavedGame", kIsNewAt + 9},
                           {"canGetExtras", kIsNewAt + 10},
                           {"a scene", kScenesAt + 4},
                           {"isTimed", kIsTimedAt}}) {
    std::vector<std::uint8_t> bytes = kGoldenSave;
    bytes[at] = 2;
    cases.push_back({std::string(label) + " 2", bytes});
  }
  std::vector<std::uint8_t> badGroats = kGoldenSave;
  badGroats[15 + 3] = '4' ^ 0x0F ^ 0xA5;  // "123?567"
  cases.push_back({"groats not a number", badGroats});
  // Every cut before the end of the scene bytes.
  for (std::size_t n = 0; n < kIsTimedAt; ++n)
    cases.push_back(
        {"cut at " + std::to_string(n), {kGoldenSave.begin(), kGoldenSave.begin() + static_cast<std::ptrdiff_t>(n)}});

  for (const auto& [label, bytes] : cases) {
    std::string why;
    EXPECT_FALSE(tPlayerProfiles::decodePlayer(bytes, why).has_value()) << label;
  }
}

TEST_F(PlayerProfiles, ARefusedSaveFileKeepsThePreviousPlayer) {
  tPlayerProfiles profiles(folder.str(), stats, files);
  writeBytes(players() + kAnnFile, kGoldenSave);
  ASSERT_TRUE(profiles.loadCurrentPlayer("Ann", kAnnFile));
  const std::shared_ptr<tPlayer> ann = currentPlayer;
  EXPECT_EQ(ann->filename, kAnnFile);
  EXPECT_EQ(stats.lastPlayerUsed.filename, kAnnFile);
  ASSERT_NE(adventure::inventory, nullptr);
  EXPECT_EQ(profiles.updateHeldItemString(), "11|2");

  writeBytes(players() + kBoFile, withInt(kGoldenSave, kLevelAt, 80 + levelSaveMask));
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"Bo", kBoFile},                       // damaged
      {"Cy", "0000-000000000000-00000000"},  // missing
      {"Di", "../../display.bin"},           // not a name the game makes
      {"Ed", "0a1b-2c3d4e5f6071-8293a4b5"},  // lower case
      {"|", kBoFile},                        // nobody
  };
  for (const auto& [name, file] : refused) {
    EXPECT_FALSE(profiles.loadCurrentPlayer(name, file)) << file;
    EXPECT_EQ(currentPlayer, ann);
    EXPECT_EQ(stats.lastPlayerUsed.filename, kAnnFile);
  }
  std::optional<tNotice> notice = takeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->header, "Player Not Loaded");
  EXPECT_EQ(notice->text, "The saved game of 'Bo' is damaged and cannot be read.");
  EXPECT_EQ(takeNotice()->text, "The saved game of 'Cy' is missing.");

  // A file larger than any save is refused unread, even when its start is a good save.
  std::vector<std::uint8_t> huge = kGoldenSave;
  huge.resize(maxSaveFileBytes + 1);
  writeBytes(players() + kBoFile, huge);
  EXPECT_FALSE(profiles.loadCurrentPlayer("Bo", kBoFile));
  EXPECT_EQ(currentPlayer, ann);
  huge.resize(maxSaveFileBytes);
  writeBytes(players() + kBoFile, huge);
  EXPECT_TRUE(profiles.loadCurrentPlayer("Ann", kBoFile));
}

// Hand-edited copies of one save, each with one field changed, through the real loader (with the
// pack's item and level tables): what the game itself cannot make is refused as damaged, the
// player signed in before stays, and the file is left as it was.
TEST_F(PlayerProfiles, HandEditedSavesAreHeldToWhatTheGameMakes) {
  platform::setArchivePassword("data.bnk", platform::dataArchivePassword());
  struct Case {
    std::string label;
    std::function<void(tPlayer&)> edit;
    bool loads;
  };
  std::string everyId;
  for (int id = 1; id <= 51; ++id) everyId += (id > 1 ? "|" : "") + std::to_string(id);
  const auto items = [](int level, std::string held) {
    return [level, held](tPlayer& p) {
      p.level = level;
      p.heldItems = held;
    };
  };
  const std::vector<Case> cases = {
      {"as saved", [](tPlayer&) {}, true},
      {"no groats", [](tPlayer& p) { p.groats = 0; }, true},
      {"groats at the bound", [](tPlayer& p) { p.groats = MAX_GROATS; }, true},
      {"groats past the bound", [](tPlayer& p) { p.groats = MAX_GROATS + 1; }, false},
      {"groats at the 64-bit limit", [](tPlayer& p) { p.groats = std::numeric_limits<std::int64_t>::max(); }, false},
      {"negative groats", [](tPlayer& p) { p.groats = -5000; }, false},
      {"groats of -1", [](tPlayer& p) { p.groats = -1; }, false},
      {"every potion full", [](tPlayer& p) { p.spellcasts = {3, 3, 3, 3, 3, 3, 3, 3, 3, 1}; }, true},
      {"4 potions", [](tPlayer& p) { p.spellcasts[3] = 4; }, false},
      {"255 potions", [](tPlayer& p) { p.spellcasts[8] = 255; }, false},
      {"2^31-1 potions", [](tPlayer& p) { p.spellcasts[0] = std::numeric_limits<std::int32_t>::max(); }, false},
      {"no name", [](tPlayer& p) { p.name = ""; }, false},
      {"another player's name", [](tPlayer& p) { p.name = "Bo"; }, false},
      {"the name in other case", [](tPlayer& p) { p.name = "ann"; }, false},
      {"no items", items(5, ""), true},
      {"a reward from the level after it", items(4, "11"), true},
      {"a reward before its level is won", items(3, "11"), false},
      {"a scene's gift at its level", items(12, "31|1"), true},
      {"a scene's gift before its level", items(11, "31"), false},
      {"the last level's reward once finished", items(73, "30|51|11"), true},
      {"an item nothing gives", items(73, "7"), false},
      {"an id the item table lacks", items(73, "99"), false},
      {"every id at level 17", items(17, everyId), false},
      {"an item twice", items(5, "11|11"), false},
      {"an empty piece", items(5, "11||2"), false},
      {"id 0", items(5, "0"), false},
      {"id 200", items(73, "200"), false},
      {"a negative id", items(5, "-11"), false},
      {"not a number", items(5, "11|x"), false},
  };

  tPlayerProfiles profiles(folder.str(), stats, files);
  profiles.addToIndex("Ann", kAnnFile);
  profiles.addToIndex("Bo", kBoFile);
  tPlayer bo = annAsSaved();
  bo.name = "Bo";
  writeBytes(players() + kBoFile, tPlayerProfiles::encodePlayer(bo));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(profiles.loadCurrentPlayer("Bo", kBoFile));
    const std::shared_ptr<tPlayer> before = currentPlayer;
    clearNotices();
    tPlayer edited = annAsSaved();
    c.edit(edited);
    const std::vector<std::uint8_t> bytes = tPlayerProfiles::encodePlayer(edited);
    writeBytes(players() + kAnnFile, bytes);

    ASSERT_EQ(profiles.loadCurrentPlayer("Ann", kAnnFile), c.loads);
    if (c.loads) {
      expectSamePlayer(*currentPlayer, edited);
      EXPECT_EQ(profiles.updateHeldItemString(), edited.heldItems);
      continue;
    }
    EXPECT_EQ(currentPlayer, before);
    EXPECT_EQ(stats.lastPlayerUsed.filename, kBoFile);
    EXPECT_EQ(readBytes(players() + kAnnFile), bytes);
    std::optional<tNotice> notice = takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->text, "The saved game of 'Ann' is damaged and cannot be read.");
  }

  // The index's name for the file counts too, not only the name the player was chosen by.
  writeBytes(players() + kAnnFile, tPlayerProfiles::encodePlayer(bo));
  EXPECT_FALSE(profiles.loadCurrentPlayer("Bo", kAnnFile));
  EXPECT_EQ(currentPlayer->filename, kBoFile);
}

TEST_F(PlayerProfiles, IndexDropsEmptyAndForeignEntries) {
  RecordWriter out;
  for (auto [name, file] : std::vector<std::pair<std::string, std::string>>{
           {"Ann", kAnnFile}, {"NoFile", ""}, {"", kBoFile}, {"Evil", "../../../etc/x"}, {"Bo", kBoFile}})
    out.scrambledString(name), out.scrambledString(file);
  writeBytes(players() + "index", out.bytes());
  tPlayerProfiles profiles(folder.str(), stats, files);
  ASSERT_EQ(profiles.list.size(), 2u);
  EXPECT_EQ(profiles.list[0].name, "Ann");
  EXPECT_EQ(profiles.list[1].name, "Bo");
  EXPECT_FALSE(noticeWaiting());
}

// An index that is missing, empty, zero-filled, damaged, too large or not a file would hide every
// profile, and the next new player would rewrite it alone: it is rebuilt from the save files.
TEST_F(PlayerProfiles, AnUnusableIndexIsRebuiltFromTheSaveFiles) {
  struct Case {
    std::string label;
    std::optional<std::vector<std::uint8_t>> index;  // nothing: a folder named "index"
    bool keptAside;
  };
  const std::vector<Case> cases = {
      {"missing", std::vector<std::uint8_t>{}, false},
      {"empty", std::vector<std::uint8_t>{}, false},
      {"zero-filled", std::vector<std::uint8_t>(4096, 0), true},
      {"damaged", std::vector<std::uint8_t>(kGoldenIndex.begin(), kGoldenIndex.end() - 3), true},
      {"too large", std::vector<std::uint8_t>(maxIndexFileBytes + 1, 0), true},
      {"a folder", std::nullopt, false},
  };
  tPlayer bo = annAsSaved();
  bo.name = "Bo";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder here;
    const std::string dir = here.str() + "players/";
    writeBytes(dir + kAnnFile, kGoldenSave);
    writeBytes(dir + kBoFile, tPlayerProfiles::encodePlayer(bo));
    writeBytes(dir + "0000-000000000000-00000000", withInt(kGoldenSave, kLevelAt, 80 + levelSaveMask));  // damaged
    writeBytes(dir + "notes.txt", {1, 2, 3});
    if (!c.index) {
      std::filesystem::create_directories(dir + "index");
    } else if (c.label != "missing") {
      writeBytes(dir + "index", *c.index);
    }
    clearNotices();
    tGameStats settings;
    settings.dataFolder = here.str();
    tPlayerProfiles profiles(here.str(), settings, files);
    ASSERT_EQ(profiles.list.size(), 2u);
    EXPECT_EQ(profiles.list[0].name, "Ann");
    EXPECT_EQ(profiles.list[0].filename, kAnnFile);
    EXPECT_EQ(profiles.list[1].name, "Bo");
    std::optional<tNotice> notice = takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->header, "Players Recovered");
    EXPECT_EQ(std::filesystem::exists(dir + "index.damaged"), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(readBytes(dir + "index.damaged"), *c.index);
    }
    if (!c.index) continue;  // the folder stays; the next start rebuilds again

    // The rebuilt index is on disk, and a new player joins the others instead of replacing them.
    ASSERT_TRUE(profiles.addPlayer("Cy"));
    tPlayerProfiles reread(here.str(), settings, files);
    ASSERT_EQ(reread.list.size(), 3u);
    EXPECT_EQ(reread.list[2].name, "Cy");
    EXPECT_FALSE(noticeWaiting());
  }
}

// Without save files to rebuild from, a damaged index is still kept aside before any later index
// save could replace it, and start-up's second reading says nothing more.
TEST_F(PlayerProfiles, ARefusedIndexIsKeptAsideAndReportedOnce) {
  const std::vector<std::uint8_t> damaged(kGoldenIndex.begin(), kGoldenIndex.end() - 3);
  writeBytes(players() + "index", damaged);
  ::testing::internal::CaptureStderr();
  tPlayerProfiles profiles(folder.str(), stats, files);
  profiles.cacheData();  // start-up reads it again
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(profiles.list.empty());
  const std::size_t first = printed.find("refused");
  ASSERT_NE(first, std::string::npos) << printed;
  EXPECT_EQ(printed.find("refused", first + 1), std::string::npos) << printed;
  ASSERT_TRUE(profiles.addPlayer("Ann"));
  EXPECT_EQ(readBytes(players() + "index.damaged"), damaged);
}

// A crash while the index is written can leave it cut where a record ends, and one just after a
// player's deletion leaves the player's save unlisted: it still reads, but those players would
// vanish from the list while their saves stay on disk. Cut at every record boundary, each start
// lists all three again and says what it found: an empty list made again, or saves added back.
TEST_F(PlayerProfiles, AnIndexCutAtARecordBoundaryGetsBackEveryPlayerWithASave) {
  {
    tPlayerProfiles profiles(folder.str(), stats, files);
    for (const char* name : {"Ann", "Bo", "Cy"}) ASSERT_TRUE(profiles.addPlayer(name));
  }
  const std::vector<std::uint8_t> whole = readBytes(players() + "index");
  std::vector<std::size_t> boundaries{0};
  for (std::size_t at = 0, field = 0; at < whole.size(); ++field) {
    at += 4 + (whole[at] | whole[at + 1] << 8 | whole[at + 2] << 16 | whole[at + 3] << 24);
    if (field % 2 == 1) boundaries.push_back(at);
  }
  ASSERT_EQ(boundaries.size(), 4u);
  ASSERT_EQ(boundaries.back(), whole.size());
  const auto sortedNames = [](const std::vector<tCachedPlayer>& list) {
    std::vector<std::string> names;
    for (const tCachedPlayer& entry : list) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
  };
  for (std::size_t cut : boundaries) {
    SCOPED_TRACE(cut);
    writeBytes(players() + "index", std::vector<std::uint8_t>(whole.begin(), whole.begin() + cut));
    clearNotices();
    tPlayerProfiles profiles(folder.str(), stats, files);
    profiles.cacheData();  // start-up reads it again
    EXPECT_EQ(sortedNames(profiles.list), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    const std::optional<tNotice> notice = takeNotice();
    EXPECT_EQ(notice.has_value(), cut != whole.size());
    if (notice) {
      EXPECT_EQ(notice->header, "Players Recovered");
      const std::map<std::size_t, std::string> told = {
          {boundaries[0], "The list of players was damaged and has been made again from the saved games."},
          {boundaries[1], "Saved players missing from the list of players were found and added back: 'Bo', 'Cy'."},
          {boundaries[2], "A saved player missing from the list of players was found and added back: 'Cy'."},
      };
      EXPECT_EQ(notice->text, told.at(cut));
    }
    EXPECT_FALSE(noticeWaiting());
    // The index on disk lists them all again.
    EXPECT_EQ(sortedNames(tPlayerProfiles(folder.str(), stats, files).list), sortedNames(profiles.list));
  }
}

// Temporary files of interrupted saves are the game's to remove at start; nothing else is.
TEST_F(PlayerProfiles, LeftoverTemporaryFilesOfTheGamesOwnFilesAreRemoved) {
  const std::vector<std::string> removed = {".display.bin.tmp-12-0", ".hiscores.bin.tmp-3-44", "players/.index.tmp-7-1",
                                            "players/." + kAnnFile + ".tmp-99-3"};
  const std::vector<std::string> kept = {
      ".notes.txt.tmp-1-2",     "players/.index.tmp-7", "players/.index.tmp-x-1", "players/index.tmp-1-1",
      "players/.index.old-1-1", "players/" + kAnnFile,  "players/.ABC.tmp-1-1",   "display.bin"};
  for (const std::string& name : removed) writeBytes(folder.str() + name, {1});
  for (const std::string& name : kept) writeBytes(folder.str() + name, {1});
  removeLeftoverTemporaryFiles(folder.str());
  for (const std::string& name : removed) EXPECT_FALSE(std::filesystem::exists(folder.str() + name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(folder.str() + name)) << name;
}

TEST_F(PlayerProfiles, ChecksNewNames) {
  tPlayerProfiles profiles(folder.str(), stats, files);
  profiles.addToIndex("bob", kBoFile);
  profiles.services.isDefaultBestTimeName = [](const std::string& lowered) { return lowered == "merrow"; };
  const std::vector<std::pair<std::string, int>> cases = {{"", 0},        {"  \t", 0},      {"  Bob", 0}, {"BOB ", 0},
                                                          {"Merrow", -1}, {" merrow ", -1}, {"Bobby", 1}, {"Ann", 1}};
  for (const auto& [name, result] : cases) EXPECT_EQ(profiles.isNameValid(name), result) << "'" << name << "'";
}

TEST_F(PlayerProfiles, HelpItemsTextAndMap) {
  tPlayer player;
  player.helpItemsShown = tPlayerProfiles::makeHelpItemsShownFromString("7|12||7");
  EXPECT_EQ(player.helpItemsShown.size(), 3u);  // "7", "12" and the empty piece
  EXPECT_EQ(tPlayerProfiles::makeStringFromHelpItemsShown(player), "|12|7");
  player.helpItemsShown.clear();
  EXPECT_EQ(tPlayerProfiles::makeStringFromHelpItemsShown(player), "");
}

TEST_F(PlayerProfiles, CreatesFileNamesOfTheGamesFormThatAreFree) {
  tPlayerProfiles profiles(folder.str(), stats, files);
  platform::seedRandom(4242);
  const std::string first = profiles.createFilename();
  // Four, twelve and eight upper-case hexadecimal digits joined by dashes.
  const std::string_view name(first);
  const auto hex = [](std::string_view s) { return s.find_first_not_of("0123456789ABCDEF") == std::string_view::npos; };
  ASSERT_EQ(name.size(), 26u) << first;
  EXPECT_TRUE(name[4] == '-' && name[17] == '-' && hex(name.substr(0, 4)) && hex(name.substr(5, 12)) &&
              hex(name.substr(18)))
      << first;
  EXPECT_TRUE(isSaveFileName(first));
  writeBytes(players() + first, {1});
  platform::seedRandom(4242);
  const std::string second = profiles.createFilename();
  EXPECT_NE(second, first);
  EXPECT_TRUE(isSaveFileName(second));
}

TEST_F(PlayerProfiles, AddPlayerSignsInANewProfile) {
  tPlayerProfiles profiles(folder.str(), stats, files);  // no "players" folder yet
  bool shopNamesMade = false;
  profiles.services.onPlayerLoaded = [&] { shopNamesMade = true; };
  ASSERT_TRUE(profiles.addPlayer("  Zephyrwick "));
  ASSERT_NE(currentPlayer, nullptr);
  EXPECT_EQ(currentPlayer->name, "Zephyrwick");
  EXPECT_EQ(currentPlayer->level, 1);
  EXPECT_EQ(currentPlayer->highestCasualLevel, 3);
  EXPECT_EQ(currentPlayer->isNew, 1);
  EXPECT_EQ(currentPlayer->isTimed, 0);
  EXPECT_EQ(currentPlayer->spellcasts, (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_GE(currentPlayer->randomSeed, 1);
  EXPECT_LE(currentPlayer->randomSeed, 16384);
  EXPECT_TRUE(shopNamesMade);
  EXPECT_EQ(spellCheatMode, 1);
  EXPECT_EQ(stats.lastPlayerUsed.name, "Zephyrwick");
  EXPECT_EQ(stats.lastPlayerUsed.filename, currentPlayer->filename);

  tPlayerProfiles reread(folder.str(), stats, files);
  ASSERT_EQ(reread.list.size(), 1u);
  EXPECT_EQ(reread.list[0].filename, currentPlayer->filename);
  tGameStats settings;
  settings.dataFolder = folder.str();
  settings.loadPrefs(files, 1);
  EXPECT_EQ(settings.lastPlayerUsed.filename, currentPlayer->filename);
}

// A profile is made only once its save file and the index are written; otherwise nothing of it
// stays, the player signed in before stays, and the player is told why.
TEST_F(PlayerProfiles, APlayerThatCannotBeSavedIsNotMade) {
  writeBytes(players() + kAnnFile, kGoldenSave);
  tPlayerProfiles profiles(folder.str(), stats, files);
  ASSERT_EQ(profiles.list.size(), 1u);  // rebuilt from Ann's save
  ASSERT_TRUE(profiles.loadCurrentPlayer("Ann", kAnnFile));
  const std::shared_ptr<tPlayer> ann = currentPlayer;
  clearNotices();

  struct Case {
    const char* failing;
    const char* why;      // told to the player
    const char* printed;  // on the error stream, after the file's path
  };
  for (const Case& c :
       {Case{"save file on a full disk", "the disk is full", " could not be created (the disk is full)."},
        Case{"index", "a folder stands where the file belongs",
             "index could not be created (a folder stands where the file belongs)."}}) {
    SCOPED_TRACE(c.failing);
    std::optional<InterruptedWrites> interrupted;
    if (c.failing == std::string("index")) {
      std::filesystem::remove(players() + "index");
      std::filesystem::create_directories(players() + "index");  // cannot be replaced
    } else {
      interrupted.emplace(0);
    }
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(profiles.addPlayer("Bo"));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    EXPECT_EQ(printed.find("the old one is kept"), std::string::npos) << printed;
    EXPECT_EQ(currentPlayer, ann);
    EXPECT_EQ(stats.lastPlayerUsed.filename, kAnnFile);
    ASSERT_EQ(profiles.list.size(), 1u);
    std::vector<std::string> told;
    while (std::optional<tNotice> notice = takeNotice()) told.push_back(notice->text);
    EXPECT_NE(std::find(told.begin(), told.end(), "'Bo' could not be saved: " + std::string(c.why) + "."), told.end())
        << testing::PrintToString(told);
    std::size_t saves = 0;
    for (const auto& entry : std::filesystem::directory_iterator(players()))
      saves += isSaveFileName(entry.path().filename().string()) ? 1 : 0;
    EXPECT_EQ(saves, 1u) << "no save file of the profile that was not made";
  }
}

// While saving is off a new player is made for the run: listed and signed in, kept in memory
// through saves, sign-ins and index merges, written nowhere, and gone once deleted. A saved player
// deleted then leaves the list only: the folder stays as it was.
TEST_F(PlayerProfiles, WhileSavingIsOffANewPlayerIsKeptForTheRunOnly) {
  writeBytes(players() + kAnnFile, kGoldenSave);
  tPlayerProfiles profiles(folder.str(), stats, files);
  const auto before = readBytes(players() + "index");
  struct SavingOff {
    explicit SavingOff(UserFiles& files) : files(files) { files.setSavingOff("the test says so"); }
    ~SavingOff() { files.setSavingOff(""); }
    UserFiles& files;
  } savingOff{files};
  clearNotices();
  ::testing::internal::CaptureStderr();
  const bool made = profiles.addPlayer("Bo");
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find("could not be"), std::string::npos) << printed;  // no failed write is reported
  ASSERT_TRUE(made);
  ASSERT_NE(currentPlayer, nullptr);
  const std::string bo = currentPlayer->filename;
  EXPECT_EQ(currentPlayer->name, "Bo");
  currentPlayer->level = 7;
  EXPECT_TRUE(profiles.savePlayer(*currentPlayer));
  ASSERT_TRUE(profiles.loadCurrentPlayer("Ann", kAnnFile));
  EXPECT_FALSE(profiles.saveIndexFile());  // merges with the index on disk, which lacks Bo
  ASSERT_TRUE(profiles.loadCurrentPlayer("Bo", bo));
  EXPECT_EQ(currentPlayer->level, 7);
  EXPECT_EQ(profiles.list.size(), 2u);
  EXPECT_FALSE(noticeWaiting());
  EXPECT_FALSE(std::filesystem::exists(players() + bo));
  EXPECT_EQ(readBytes(players() + "index"), before);

  profiles.deletePlayer("Bo", bo);
  EXPECT_EQ(profiles.list.size(), 1u);
  EXPECT_FALSE(profiles.loadCurrentPlayer("Bo", bo));
  profiles.deletePlayer("Ann", kAnnFile);
  EXPECT_TRUE(profiles.list.empty());
  EXPECT_EQ(readBytes(players() + kAnnFile), kGoldenSave);
  EXPECT_EQ(readBytes(players() + "index"), before);
}

TEST_F(PlayerProfiles, ResetPlayerStartsAFreshAdventure) {
  tPlayerProfiles profiles(folder.str(), stats, files);
  writeBytes(players() + kAnnFile, kGoldenSave);
  ASSERT_TRUE(profiles.loadCurrentPlayer("Ann", kAnnFile));
  tPlayer::isCasualOnlyHelpEvent = [](const std::string& key) { return key == "300"; };
  profiles.resetPlayer(*currentPlayer);
  tPlayer::isCasualOnlyHelpEvent = nullptr;
  std::string why;
  auto saved = tPlayerProfiles::decodePlayer(readBytes(players() + kAnnFile), why);
  ASSERT_TRUE(saved.has_value()) << why;
  EXPECT_EQ(saved->level, 1);
  EXPECT_EQ(saved->groats, 0);
  EXPECT_EQ(saved->heldItems, "");
  EXPECT_EQ(saved->hasSavedGame, 0);
  EXPECT_EQ(saved->spellcasts, (std::array<int, 10>{3, 3, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(saved->helpItemsShown, (std::map<std::string, std::string>{{"300", "300"}}));
  EXPECT_EQ(saved->hasSceneBeenCompleted(5), 0);
  EXPECT_EQ(saved->highestCasualLevel, 4);  // time-trial progress, extras and mode are kept
  EXPECT_EQ(saved->isTimed, 1);
}

TEST_F(PlayerProfiles, DeleteNeedsAnExactMatch) {
  tPlayerProfiles profiles(folder.str(), stats, files);
  profiles.addToIndex("Ann", kAnnFile);
  ASSERT_TRUE(profiles.saveIndexFile());
  writeBytes(players() + kAnnFile, kGoldenSave);
  std::vector<std::string> removedScores;
  profiles.services.removePlayerFromHighScores = [&](const std::string& name) { removedScores.push_back(name); };
  profiles.deletePlayer("Ann", kBoFile);
  profiles.deletePlayer("Bo", kAnnFile);
  profiles.deletePlayer("ann", kAnnFile);
  EXPECT_EQ(profiles.list.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(players() + kAnnFile));
  EXPECT_TRUE(removedScores.empty());

  profiles.deletePlayer("Ann", kAnnFile);
  EXPECT_TRUE(profiles.list.empty());
  EXPECT_FALSE(std::filesystem::exists(players() + kAnnFile));
  EXPECT_EQ(removedScores, std::vector<std::string>{"Ann"});
  EXPECT_TRUE(tPlayerProfiles(folder.str(), stats, files).list.empty());
}

TEST_F(PlayerProfiles, DeletingTheSignedInProfileNeverBringsItsFileBack) {
  tPlayerProfiles profiles(folder.str(), stats, files);
  ASSERT_TRUE(profiles.addPlayer("Ann"));
  const std::shared_ptr<tPlayer> ann = currentPlayer;
  const std::string file = ann->filename;
  ASSERT_TRUE(std::filesystem::exists(players() + file));

  profiles.deletePlayer("Ann", file);
  EXPECT_EQ(currentPlayer, nullptr);
  EXPECT_EQ(stats.lastPlayerUsed.name, "|");
  EXPECT_EQ(stats.lastPlayerUsed.filename, "|");
  // A screen still holding the old player saves it: nothing comes back.
  EXPECT_FALSE(profiles.savePlayer(*ann));
  profiles.resetPlayer(*ann);
  EXPECT_FALSE(std::filesystem::exists(players() + file));

  // The next start signs in nobody and, with no profile left, opens on the new-player page.
  tGameStats next;
  next.dataFolder = folder.str();
  tPlayerProfiles nextProfiles(folder.str(), next, files);
  EXPECT_EQ(next.loadPrefs(files, nextProfiles.list.size()), PAGE_NEW_PLAYER);
  EXPECT_FALSE(nextProfiles.loadCurrentPlayer(next.lastPlayerUsed.name, next.lastPlayerUsed.filename));
}

// Two sessions on one folder, each with the index as it was when it started: every write merges
// with the index on disk, so a player made by either is never dropped, and a player deleted by
// either does not come back.
TEST_F(PlayerProfiles, SessionsOnOneFolderKeepEachOthersPlayers) {
  writeBytes(players() + kAnnFile, kGoldenSave);
  tPlayerProfiles first(folder.str(), stats, files);
  tGameStats otherStats;
  otherStats.dataFolder = folder.str();
  tPlayerProfiles second(folder.str(), otherStats, files);
  ASSERT_EQ(first.list.size(), 1u);
  ASSERT_EQ(second.list.size(), 1u);

  ASSERT_TRUE(first.addPlayer("Bo"));
  ASSERT_TRUE(second.addPlayer("Cy"));
  const auto names = [](const std::vector<tCachedPlayer>& list) {
    std::vector<std::string> out;
    for (const tCachedPlayer& entry : list) out.push_back(entry.name);
    return out;
  };
  EXPECT_EQ(names(tPlayerProfiles(folder.str(), stats, files).list), (std::vector<std::string>{"Ann", "Cy", "Bo"}));

  // The first deletes Ann; the second, still listing her, makes Dee: Ann stays deleted.
  first.deletePlayer("Ann", kAnnFile);
  ASSERT_TRUE(second.addPlayer("Dee"));
  EXPECT_EQ(names(tPlayerProfiles(folder.str(), stats, files).list), (std::vector<std::string>{"Cy", "Bo", "Dee"}));
  ASSERT_TRUE(first.saveIndexFile());
  EXPECT_EQ(names(tPlayerProfiles(folder.str(), stats, files).list), (std::vector<std::string>{"Bo", "Cy", "Dee"}));
}

// Every user file is written whole or not at all: a save cut off after any number of bytes leaves
// the old file exactly as it was, and it still loads.
TEST_F(PlayerProfiles, ASaveInterruptedAtEveryByteKeepsTheOldFile) {
  tPlayerProfiles profiles(folder.str(), stats, files);
  writeBytes(players() + kAnnFile, kGoldenSave);
  ASSERT_TRUE(profiles.loadCurrentPlayer("Ann", kAnnFile));
  profiles.addToIndex("Ann", kAnnFile);
  ASSERT_TRUE(profiles.saveIndexFile());
  const std::vector<std::uint8_t> oldIndex = readBytes(players() + "index");
  const std::vector<std::uint8_t> oldSettings = readBytes(folder.str() + "display.bin");
  ASSERT_FALSE(oldSettings.empty());

  // New progress, a second profile and changed settings, all bigger than what is on disk.
  currentPlayer->level = 6;
  currentPlayer->name = "Annabel";
  currentPlayer->helpItemsShown["4242"] = "4242";
  profiles.addToIndex("Bo", kBoFile);
  stats.sound.musicVolume = 9;
  const std::size_t longest = std::max({tPlayerProfiles::encodePlayer(*currentPlayer).size(),
                                        tPlayerProfiles::encodeIndex(profiles.list).size(), stats.prefsBytes().size()});
  for (std::size_t cut = 0; cut < longest; ++cut) {
    SCOPED_TRACE(cut);
    InterruptedWrites interrupted(cut);
    EXPECT_FALSE(profiles.savePlayer(*currentPlayer));
    EXPECT_FALSE(profiles.saveIndexFile());
    EXPECT_FALSE(stats.savePrefs(files));
    ASSERT_EQ(readBytes(players() + kAnnFile), kGoldenSave);
    ASSERT_EQ(readBytes(players() + "index"), oldIndex);
    ASSERT_EQ(readBytes(folder.str() + "display.bin"), oldSettings);
  }

  // The writes were really cut inside the file layer: their partial temporary files are there.
  std::size_t partialSaves = 0;
  for (const auto& entry : std::filesystem::directory_iterator(players()))
    partialSaves += entry.path().filename().string().starts_with("." + kAnnFile + ".tmp-") ? 1 : 0;
  EXPECT_EQ(partialSaves, longest);

  // The half-written leftovers confuse nothing: the old state loads whole.
  tGameStats settings;
  settings.dataFolder = folder.str();
  tPlayerProfiles reread(folder.str(), settings, files);
  EXPECT_EQ(settings.loadPrefs(files, reread.list.size()), PAGE_TITLE);
  EXPECT_EQ(settings.sound.musicVolume, 5);
  ASSERT_EQ(reread.list.size(), 1u);
  ASSERT_TRUE(reread.loadCurrentPlayer(settings.lastPlayerUsed.name, settings.lastPlayerUsed.filename));
  expectSamePlayer(*currentPlayer, annAsSaved());

  // And an uninterrupted save goes through.
  currentPlayer->level = 6;
  ASSERT_TRUE(reread.savePlayer(*currentPlayer));
  std::string why;
  EXPECT_EQ(tPlayerProfiles::decodePlayer(readBytes(players() + kAnnFile), why)->level, 6);
}

}  // namespace
}  // namespace app
