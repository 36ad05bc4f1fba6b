/*
 * Checks the settings file against a golden byte layout, the first page loadPrefs picks, and the
 * refusal of damaged or out-of-range files. Each test gets a temporary folder and a UserFiles;
 * statsIn makes a record with default values pointed at that folder, so a loaded record differs
 * from the defaults only by what the file holds. Cases are built by patching the golden bytes at
 * the offsets of single items.
 */
#include "services/game_stats.h"

#include <gtest/gtest.h>

#include "services/string_encryptor.h"
#include "services/user_files.h"
#include "services/user_files_test_support.h"

namespace app {
namespace {

using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

// Key 0xA5; depth 32, window, last player "Ann" / 0A1B-2C3D4E5F6071-8293A4B5, effects 7, music 3,
// no intro.
const std::vector<std::uint8_t> kGoldenSettings = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,
    0x00, 0x00, 0x00, 0xE4, 0xCB, 0xCB, 0x1A, 0x00, 0x00, 0x00, 0x95, 0xE4, 0x94, 0xE7, 0x88,
    0x97, 0xE6, 0x96, 0xE1, 0x91, 0xE0, 0x90, 0xE3, 0x93, 0x95, 0x92, 0x94, 0x88, 0x9D, 0x97,
    0x9C, 0x96, 0xE4, 0x91, 0xE7, 0x90, 0x07, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00,
};

class GameStatsFile : public ::testing::Test {
 protected:
  // The golden bytes hold names scrambled under this key, so every test sets it before writing or
  // reading.
  void SetUp() override { stringEncryptor::setKey(0xA5); }
  tGameStats statsIn(const TempFolder& folder) {
    tGameStats stats;
    stats.dataFolder = folder.str();
    return stats;
  }
  TempFolder folder;
  UserFiles files;
};

// Width 1024 is not stored, so the record read back has the constructor's 800 while every stored
// item matches.
TEST_F(GameStatsFile, WritesTheGoldenBytesAndReadsThemBack) {
  tGameStats stats = statsIn(folder);
  stats.display.width = 1024;  // never stored
  stats.display.fullScreen = 0;
  stats.lastPlayerUsed = {"Ann", "0A1B-2C3D4E5F6071-8293A4B5"};
  stats.sound = {7, 3};
  stats.general.showIntro = 0;
  ASSERT_TRUE(stats.savePrefs(files));
  EXPECT_EQ(readBytes(folder.str() + "display.bin"), kGoldenSettings);

  tGameStats loaded = statsIn(folder);
  // One profile, a file read and a named last player give PAGE_TITLE.
  EXPECT_EQ(loaded.loadPrefs(files, 1), PAGE_TITLE);
  EXPECT_EQ(loaded.general.prefsLoadedOK, 1);
  EXPECT_EQ(loaded.display.width, 800);
  EXPECT_EQ(loaded.display.depth, 32);
  EXPECT_EQ(loaded.display.fullScreen, 0);
  EXPECT_EQ(loaded.lastPlayerUsed.name, "Ann");
  EXPECT_EQ(loaded.lastPlayerUsed.filename, "0A1B-2C3D4E5F6071-8293A4B5");
  EXPECT_EQ(loaded.sound.effectsVolume, 7);
  EXPECT_EQ(loaded.sound.musicVolume, 3);
  EXPECT_EQ(loaded.general.showIntro, 0);
}

// Dropping only the final byte leaves nine items; the file is accepted, effects volume 7 is taken,
// and showIntro stays at its default 1.
TEST_F(GameStatsFile, ANineItemFileKeepsTheIntroSetting) {
  writeBytes(folder.str() + "display.bin",
             std::vector<std::uint8_t>(kGoldenSettings.begin(), kGoldenSettings.end() - 1));
  tGameStats stats = statsIn(folder);
  ASSERT_TRUE(stats.loadPrefs(files, 1).has_value());
  EXPECT_EQ(stats.general.showIntro, 1);
  EXPECT_EQ(stats.sound.effectsVolume, 7);
}

TEST_F(GameStatsFile, ChoosesTheFirstTitlePage) {
  // Without settings nobody is remembered: the profiles there are offered, else a new one.
  tGameStats noFile = statsIn(folder);
  // No file: three profiles give the choose page, none gives the new-player page, and
  // prefsLoadedOK stays 0.
  EXPECT_EQ(noFile.loadPrefs(files, 3), PAGE_CHOOSE_PLAYER);
  EXPECT_EQ(noFile.general.prefsLoadedOK, 0);
  EXPECT_EQ(statsIn(folder).loadPrefs(files, 0), PAGE_NEW_PLAYER);

  struct Case {
    std::string name, filename;
    std::size_t profiles;
    std::uint8_t askForResolution;
    std::optional<int> page;
  };
  const std::string file = "0A1B-2C3D4E5F6071-8293A4B5";
  // The cases follow loadPrefs's order: zero profiles wins over a named player, "|" with profiles
  // gives the choose page, a named player gives the title, and askForResolution 1 gives no page at
  // all.
  for (const Case& c : {Case{"Ann", file, 0, 0, PAGE_NEW_PLAYER}, Case{"|", "|", 2, 0, PAGE_CHOOSE_PLAYER},
                        Case{"Ann", file, 2, 0, PAGE_TITLE}, Case{"Ann", file, 2, 1, std::nullopt}}) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.profiles));
    // Each case overwrites the same display.bin, so the reader sees only that case's settings.
    tGameStats writer = statsIn(folder);
    writer.lastPlayerUsed = {c.name, c.filename};
    ASSERT_TRUE(writer.savePrefs(files));
    tGameStats stats = statsIn(folder);
    stats.general.askForResolution = c.askForResolution;
    EXPECT_EQ(stats.loadPrefs(files, c.profiles), c.page);
  }
}

TEST_F(GameStatsFile, RefusesShortDamagedAndOutOfRangeFiles) {
  // Writes value little-endian over the four bytes at `at`; withInt(8, 8) puts 08 00 00 00 at
  // offsets 8..11, the depth.
  auto withInt = [](std::size_t at, std::int32_t value) {
    std::vector<std::uint8_t> bytes = kGoldenSettings;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    return bytes;
  };
  std::vector<std::vector<std::uint8_t>> refused = {
      withInt(8, 8),      // depth
      withInt(51, 11),    // effects volume
      withInt(55, -1),    // music volume
      withInt(14, 1000),  // name count past the end
      withInt(14, -3),    // negative name count
  };
  std::vector<std::uint8_t> badFlag = kGoldenSettings;
  badFlag[12] = 2;  // full screen
  refused.push_back(badFlag);
  badFlag = kGoldenSettings;
  badFlag.back() = 7;  // intro
  refused.push_back(badFlag);
  // One byte over the size limit, so it is refused before any parsing.
  refused.emplace_back(maxPrefsFileBytes + 1, 0);  // larger than any settings file
  // A file name that is not one the game makes ("../../x" scrambled, count 7).
  RecordWriter badName;
  for (std::int32_t v : {0, 0, 32}) badName.int32(v);
  badName.byte(1);
  badName.byte(0);
  badName.scrambledString("Ann");
  badName.scrambledString("../../x");
  badName.int32(5);
  badName.int32(5);
  refused.push_back(badName.bytes());
  // Every cut before the end of item 9.
  for (std::size_t n = 0; n + 1 < kGoldenSettings.size(); ++n)
    refused.emplace_back(kGoldenSettings.begin(), kGoldenSettings.begin() + static_cast<std::ptrdiff_t>(n));

  for (std::size_t i = 0; i < refused.size(); ++i) {
    SCOPED_TRACE(i);
    writeBytes(folder.str() + "display.bin", refused[i]);
    tGameStats stats = statsIn(folder);
    // A last player set before loading must survive the refusal; with two profiles and no file
    // read, the page is PAGE_CHOOSE_PLAYER.
    stats.lastPlayerUsed = {"Kept", "FFFF-000000000000-12345678"};
    EXPECT_EQ(stats.loadPrefs(files, 2), PAGE_CHOOSE_PLAYER);
    EXPECT_EQ(stats.general.prefsLoadedOK, 0);
    EXPECT_EQ(stats.general.showIntro, 1);
    EXPECT_EQ(stats.lastPlayerUsed.name, "Kept");
    EXPECT_EQ(stats.lastPlayerUsed.filename, "FFFF-000000000000-12345678");
    EXPECT_EQ(stats.display.depth, 32);
    EXPECT_EQ(stats.display.fullScreen, 1);
    EXPECT_EQ(stats.sound.effectsVolume, 8);
    EXPECT_EQ(stats.sound.musicVolume, 5);
  }

  // Depth 0 is the windowed mode the game itself stores.
  writeBytes(folder.str() + "display.bin", withInt(8, 0));
  tGameStats windowed = statsIn(folder);
  EXPECT_EQ(windowed.loadPrefs(files, 2), PAGE_TITLE);
  EXPECT_EQ(windowed.display.depth, 0);
}

}  // namespace
}  // namespace app
