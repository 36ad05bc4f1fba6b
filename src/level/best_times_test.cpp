/*
 * Exercises the best-time tables and trophy-room cards against a temporary folder. Each test
 * builds a handler with tHighScoreHandler::Init from a level list of uniform par (cacheWithPar)
 * and a hand-written table file (scrambledFile). It then checks ranking, saving, damaged input,
 * player removal, card layout and badge baking. fileLines turns a saved file back into plain
 * "level|name|seconds" lines so expectations can be stated as text. The fixture seeds the random
 * source and installs a current player named "Me"; TearDown clears that player and the global
 * stopwatch so no state leaks between tests.
 */
#include "level/best_times.h"
#include "services/user_files.h"

#include <gtest/gtest.h>

#include "services/notices.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "services/player.h"
#include "services/string_encryptor.h"
#include "services/user_files_test_support.h"
#include "level/casual_timer.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"
#include "platform/text.h"

namespace level {
namespace {

using app::testing_support::readBytes;
using app::testing_support::TempFolder;
using app::testing_support::writeBytes;

// All 40 levels get the same par, so default and refill times have known bounds; the lines go
// through the constructor that loads no images.
std::shared_ptr<tCasualLevelCache> cacheWithPar(int par) {
  std::vector<std::string> lines;
  for (int level = 1; level <= CASUAL_LEVEL_COUNT; ++level) {
    lines.push_back(std::to_string(level) + "|level" + std::to_string(level) + ".bin|" + std::to_string(par));
  }
  return std::make_shared<tCasualLevelCache>(lines);
}

// The file's lines, unscrambled, CR LF checked.
std::vector<std::string> fileLines(const std::string& path) {
  // Splits on CR, requires LF right after it and forbids an unterminated tail, so a save with a
  // bare LF or a cut-off line fails the test.
  std::vector<std::uint8_t> bytes = readBytes(path);
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n');
      lines.push_back(app::stringEncryptor::XORString(line));
      line.clear();
      ++i;
    } else {
      line.push_back(static_cast<char>(bytes[i]));
    }
  }
  EXPECT_TRUE(line.empty());
  return lines;
}

// Builds a file the way fileBytes does but without the nameIsStorable filter, so tests can plant
// damaged or unusual lines.
std::vector<std::uint8_t> scrambledFile(const std::vector<std::string>& lines) {
  std::vector<std::uint8_t> bytes;
  for (const std::string& line : lines) {
    auto s = app::stringEncryptor::scramble(line);
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  return bytes;
}

std::vector<int> times(const std::vector<tHighScore>& rows) {
  std::vector<int> out;
  for (const tHighScore& r : rows) out.push_back(r.time);
  return out;
}

class BestTimesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes default tables, refills and card jitter repeat from run to run.
    platform::seedRandom(11);
    app::currentPlayer = std::make_shared<app::tPlayer>();
    app::currentPlayer->name = "Me";
  }
  void TearDown() override {
    app::currentPlayer.reset();
    casualTimer.reset();
  }
  std::string path() const { return folder_.str() + "hiscores.bin"; }
  std::unique_ptr<tHighScoreHandler> handlerWithFile(const std::vector<std::string>& lines) {
    writeBytes(path(), scrambledFile(lines));
    // Every table file here is read with par 120.
    return tHighScoreHandler::Init(cacheWithPar(120), path(), files_);
  }
  // Level 1 holds A..E at 90, 95, 110, 120, 130.
  std::unique_ptr<tHighScoreHandler> standardTable() {
    return handlerWithFile({"1|A|90", "1|B|95", "1|C|110", "1|D|120", "1|E|130"});
  }
  TempFolder folder_;
  app::UserFiles files_;
};

TEST_F(BestTimesTest, FirstStartMakesAndSavesTheDefaultTables) {
  // With par 120, createHiScores puts the first row at 65 s or more and the last at 205 s or less,
  // in strictly ascending order with five distinct rivals.
  auto h = tHighScoreHandler::Init(cacheWithPar(120), path(), files_);
  ASSERT_EQ(h->hiscores.size(), 40u);
  for (const auto& [key, rows] : h->hiscores) {
    ASSERT_EQ(rows.size(), 5u) << key;
    std::set<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      names.insert(rows[i].name);
      if (i > 0) {
        EXPECT_LT(rows[i - 1].time, rows[i].time) << key;
      }
      EXPECT_EQ(rows[i].displayTime, tHighScoreHandler::timeToString(rows[i].time));
    }
    EXPECT_EQ(names.size(), 5u) << key;
    EXPECT_GE(rows.front().time, 120 - 55);
    EXPECT_LE(rows.back().time, 120 + 85);
  }
  std::vector<std::string> lines = fileLines(path());
  // 40 tables of five rows each.
  ASSERT_EQ(lines.size(), 200u);
  // Levels in the text order of their keys.
  EXPECT_EQ(platform::stringSplit(lines[0], "|")[0], "1");
  EXPECT_EQ(platform::stringSplit(lines[5], "|")[0], "10");
  EXPECT_EQ(platform::stringSplit(lines[199], "|")[0], "9");

  // Read back as saved.
  auto again = tHighScoreHandler::Init(cacheWithPar(120), path(), files_);
  for (const auto& [key, rows] : h->hiscores) {
    EXPECT_EQ(times(again->hiscores[key]), times(rows)) << key;
    EXPECT_EQ(again->hiscores[key][0].name, rows[0].name);
  }
}

// A best-time file that is a link to a device: the tables start afresh and are saved in a file of
// the player's own, the device untouched.
TEST_F(BestTimesTest, AFileLinkedToADeviceIsReplacedByAnOwnerOnlyFile) {
  // fileKind does not report the link as a plain file, so default tables are made and saved. The
  // result must be a regular owner-only file, with /dev/null still a character device.
  std::filesystem::create_symlink("/dev/null", path());
  auto h = tHighScoreHandler::Init(cacheWithPar(120), path(), files_);
  EXPECT_EQ(h->hiscores["1"].size(), 5u);
  EXPECT_EQ(std::filesystem::symlink_status(path()).type(), std::filesystem::file_type::regular);
  EXPECT_EQ(std::filesystem::status(path()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(fileLines(path()).size(), 200u);
  EXPECT_EQ(std::filesystem::status("/dev/null").type(), std::filesystem::file_type::character);
}

TEST_F(BestTimesTest, RankingScenario) {
  auto h = standardTable();
  // In the table 90, 95, 110, 120, 130, 100 s comes before 110 (3) and 200 s after all five (6);
  // 1000 tenths are 100 s and "Me" has no row, so the reward is place 3.
  EXPECT_EQ(h->checkTime(100, 1), 3);
  EXPECT_EQ(h->checkTime(95, 1), 3);  // an equal time goes after
  EXPECT_EQ(h->checkTime(200, 1), 6);
  EXPECT_EQ(h->hasPlayerGotNewReward(1000, 1), 3);

  struct Step {
    const char* name;
    int tenths;
    std::vector<int> times;
    int myPosition;
  };
  const std::vector<Step> steps{
      {"Me", 1009, {90, 95, 100, 110, 120}, 3},  // enters at 3, 130 drops out
      {"me", 980, {90, 95, 98, 110, 120}, 3},    // same player, better: replaces
      {"Me", 1000, {90, 95, 98, 110, 120}, 3},   // worse: nothing changes
      {"Me", 980, {90, 95, 98, 110, 120}, 3},    // equal: nothing changes
      {"Other", 950, {90, 95, 95, 98, 110}, 4},  // an equal newcomer goes after the old row
      {"Slow", 3000, {90, 95, 95, 98, 110}, 4},  // slower than all five: enters and drops out
  };
  for (const Step& s : steps) {
    h->addScore(1, s.name, s.tenths);
    EXPECT_EQ(times(*h->list(1)), s.times) << s.name << " " << s.tenths;
    EXPECT_EQ(h->getPositionInList("Me", 1), s.myPosition) << s.name;
  }
  // Other's 95 went in after B's equal 95.
  EXPECT_EQ((*h->list(1))[1].name, "B");
  EXPECT_EQ((*h->list(1))[2].name, "Other");
  EXPECT_EQ(h->getPositionInList("Slow", 1), -1);
  EXPECT_EQ(h->hasPlayerGotNewReward(990, 1), -1);  // worse than my own row
  EXPECT_EQ(h->hasPlayerGotNewReward(930, 1), 2);
}

TEST_F(BestTimesTest, ARivalsNameInAnotherCaseOwnsTheRow) {
  auto h = handlerWithFile({"3|Neya|80", "3|Ilsa|90"});
  // "neya" matches "Neya"; 70 s replaces 80 s and the other row stays.
  EXPECT_EQ(h->getPositionInList("neya", 3), 1);
  h->addScore(3, "neya", 700);
  EXPECT_EQ(times(*h->list(3)), (std::vector<int>{70, 90}));
}

// Lists that are not five long (a damaged or edited file) never lose an improved time.
TEST_F(BestTimesTest, AnImprovedTimeIsNeverLost) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<int> after;
  };
  // Four rows, one row, and seven rows that reading cuts to 50, 60, 100, 110, 120 before 90 s
  // replaces Me's 100.
  const std::vector<Case> cases{
      {{"2|A|50", "2|Me|100", "2|C|110", "2|D|120"}, {50, 90, 110, 120}},
      {{"2|Me|100"}, {90}},
      {{"2|A|50", "2|B|60", "2|Me|100", "2|C|110", "2|D|120", "2|E|130", "2|F|140"}, {50, 60, 90, 110, 120}},
  };
  for (const Case& c : cases) {
    auto h = handlerWithFile(c.lines);
    h->addScore(2, "Me", 900);
    EXPECT_EQ(times(*h->list(2)), c.after) << c.lines.size() << " rows";
    EXPECT_NE(h->getPositionInList("Me", 2), -1);
  }
}

// A save of the tables cut off after any number of bytes keeps the old file whole, and it loads.
TEST_F(BestTimesTest, ASaveInterruptedAtEveryByteKeepsTheOldFile) {
  auto h = tHighScoreHandler::Init(cacheWithPar(120), path(), files_);
  const std::vector<std::uint8_t> old = readBytes(path());
  // 10 tenths are 1 s, first place in level 7.
  h->addScore(7, "Me", 10);
  const std::size_t size = h->fileBytes().size();
  // The new contents must not be trivially short, so the cuts run across a full-sized save.
  ASSERT_GT(size, old.size() / 2);
  // Every cut length from 0 to the whole size, inclusive: each save must fail and leave the old
  // bytes.
  for (std::size_t cut = 0; cut <= size; ++cut) {
    app::testing_support::InterruptedWrites interrupted(cut);
    EXPECT_FALSE(h->saveScores());
    ASSERT_EQ(readBytes(path()), old) << "cut after " << cut << " bytes";
  }
  // The old file still loads whole: Me is absent and all 40 tables exist.
  auto reread = tHighScoreHandler::Init(cacheWithPar(120), path(), files_);
  EXPECT_EQ(reread->getPositionInList("Me", 7), -1);
  EXPECT_EQ(reread->hiscores.size(), 40u);
  // An uninterrupted save succeeds, and Me is first in level 7 when the file is read again.
  ASSERT_TRUE(h->saveScores());
  EXPECT_EQ(tHighScoreHandler::Init(cacheWithPar(120), path(), files_)->getPositionInList("Me", 7), 1);
}

// Par times that would put the rival times below 0 or past an int are refused with the file and
// level; those levels take the default par, and a fresh table stays in order.
TEST_F(BestTimesTest, ParTimesOutsideTheirRangeAreLeftOut) {
  // Notices are cleared so the count below sees only those raised by this constructor.
  app::clearNotices();
  testing::internal::CaptureStderr();
  // 59 is under CASUAL_PAR_MIN; -2147483648, 2147483647 and 2147482648 lie outside it too, while
  // 60 and 2147482647 (int max - 1000, CASUAL_PAR_MAX) are the ends of the range.
  const tCasualLevelCache cache({"1|level1.bin|2147483647", "2|level2.bin|-2147483648", "3|level4.bin|59",
                                 "4|level5.bin|60", "5|level6.bin|2147482647", "6|level7.bin|2147482648"},
                                "miscdata/casual.bin");
  const std::string said = testing::internal::GetCapturedStderr();
  std::vector<std::string> kept;
  for (const auto& [key, entry] : cache.map) kept.push_back(key);
  EXPECT_EQ(kept, (std::vector<std::string>{"4", "5"}));
  EXPECT_NE(said.find("miscdata/casual.bin: level 1 has the par time 2147483647; it must be 60 to 2147482647 seconds"),
            std::string::npos)
      << said;
  int told = 0;
  while (app::takeNotice()) ++told;
  // One notice per refused level: 1, 2, 3 and 6.
  EXPECT_EQ(told, 4);
}

TEST_F(BestTimesTest, DamagedLinesAreSkipped) {
  testing::internal::CaptureStderr();
  // Only "5|Good|70" and "07|Padded|80" are valid; the rest fail on level range, field count,
  // digits or empty name, and "07" still reads as level 7.
  auto h = handlerWithFile({
      "5|Good|70",
      "41|Beyond|10",
      "0|Zero|10",
      "abc|Word|10",
      "5|Short",
      "5",
      "5|Bar|in|20",
      "5|Bad|7x",
      "5|Neg|-3",
      "5||30",
      "07|Padded|80",
  });
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("skipped"), std::string::npos);
  EXPECT_EQ(h->hiscores.size(), 40u);
  EXPECT_EQ(times(*h->list(5)), (std::vector<int>{70}));
  EXPECT_EQ(times(*h->list(7)), (std::vector<int>{80}));
  // No table exists beyond level 40.
  EXPECT_EQ(h->list(41), nullptr);

  // Raw garbage: no line survives, nothing crashes.
  writeBytes(path(), {0x01, 0xFF, '\n', '\r', '\n', 0x00, 0x7C, 0x7C});
  testing::internal::CaptureStderr();
  h = tHighScoreHandler::Init(cacheWithPar(120), path(), files_);
  testing::internal::GetCapturedStderr();
  for (const auto& [key, rows] : h->hiscores) EXPECT_TRUE(rows.empty()) << key;

  // A file larger than any best-time table is refused unread, good first line and all.
  std::vector<std::uint8_t> huge = scrambledFile({"5|Good|70"});
  // Padding with LF bytes makes the file one byte over maxBestTimesFileBytes; the read refuses it,
  // so even its good first line never arrives.
  huge.resize(maxBestTimesFileBytes + 1, '\n');
  writeBytes(path(), huge);
  testing::internal::CaptureStderr();
  h = tHighScoreHandler::Init(cacheWithPar(120), path(), files_);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("larger"), std::string::npos);
  EXPECT_TRUE(h->list(5)->empty());
}

TEST_F(BestTimesTest, NamesThatWouldBreakTheFileNeverReachIt) {
  auto h = standardTable();
  // The character whose XOR with key() is 10, the LF byte; nameIsStorable must refuse it, as it
  // refuses the '|' in "Pip|0".
  const char lineFeedInFile = static_cast<char>(10 ^ app::stringEncryptor::key());
  testing::internal::CaptureStderr();
  h->addScore(1, "Pip|0", 100);
  h->addScore(1, std::string("Lo") + lineFeedInFile, 100);
  testing::internal::GetCapturedStderr();
  // Both names were refused, so the table is unchanged and the saved file holds exactly its five
  // lines.
  EXPECT_EQ(times(*h->list(1)), (std::vector<int>{90, 95, 110, 120, 130}));
  EXPECT_FALSE(tHighScoreHandler::nameIsStorable(""));
  EXPECT_TRUE(tHighScoreHandler::nameIsStorable("Ann-Marie 2"));
  ASSERT_TRUE(h->saveScores());
  EXPECT_EQ(fileLines(path()).size(), 5u);
}

TEST_F(BestTimesTest, AddPlayerTimeRecordsAValidStopwatchAndDropsIt) {
  auto h = standardTable();
  app::currentPlayer->lastCasualLevelPlayed = 1;
  casualTimer = tCasualTimer::Create();
  // 1000 tenths are 100 s, which would rank third in the standard table.
  casualTimer->timeElapsed = 1000;
  h->addPlayerTime();  // not valid: nothing
  EXPECT_EQ(h->getPositionInList("Me", 1), -1);
  ASSERT_TRUE(casualTimer);
  casualTimer->timeIsValid = 1;
  // Now valid: the time is recorded and saved, and the stopwatch is released.
  h->addPlayerTime();
  EXPECT_FALSE(casualTimer);
  EXPECT_EQ(h->getPositionInList("Me", 1), 3);
  // Reading the file again shows addPlayerTime saved.
  auto reread = tHighScoreHandler::Init(cacheWithPar(120), path(), files_);
  EXPECT_EQ(reread->getPositionInList("Me", 1), 3);
  h->findMyTimes("Me");
  EXPECT_EQ(app::currentPlayer->casualHighScorePosition[1], 3);
  EXPECT_EQ(app::currentPlayer->casualHighScorePosition[2], -1);
}

TEST_F(BestTimesTest, RemovingAPlayerRefillsWithUnusedRivals) {
  auto h = handlerWithFile(
      {"1|A|90", "1|Me|95", "1|C|110", "1|D|120", "1|E|130", "2|Me|1", "2|Me|2", "2|Me|3", "2|Me|4", "2|Me|5"});
  // "ME" matches "Me" ignoring case. Level 1 loses one row and gets one refill 40..75 s after 130;
  // level 2 loses all five and starts again from par 120.
  h->removePlayerFromHighScores("ME");
  const auto& one = *h->list(1);
  ASSERT_EQ(one.size(), 5u);
  EXPECT_EQ(times(one).front(), 90);
  EXPECT_GE(one.back().time, 130 + 40);
  EXPECT_LE(one.back().time, 130 + 75);
  EXPECT_EQ(tHighScoreHandler::isNameInList("Me", one), 0);
  std::set<std::string> names;
  for (const auto& r : one) names.insert(platform::lowerText(r.name));
  EXPECT_EQ(names.size(), 5u);
  // An emptied table starts again from the par time.
  ASSERT_EQ(h->list(2)->size(), 5u);
  EXPECT_GE(h->list(2)->front().time, 120 + 40);
  // Every short table is refilled, so the saved file is whole again.
  EXPECT_EQ(fileLines(path()).size(), 200u);

  // Nobody to remove: the file is not written.
  std::filesystem::remove(path());
  h->removePlayerFromHighScores("Nobody");
  EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(BestTimesTest, TimeToString) {
  struct Case {
    int seconds;
    const char* text;
  };
  for (const Case& c : {Case{5, "0:05"}, Case{59, "0:59"}, Case{60, "1:00"}, Case{75, "1:15"}, Case{3600, "60:00"}}) {
    EXPECT_EQ(tHighScoreHandler::timeToString(c.seconds), c.text);
  }
}

TEST_F(BestTimesTest, LevelListAndCardLayout) {
  // "" is skipped quietly, "41|x.bin|1" is out of range and "2|short" has too few fields, leaving
  // three entries.
  std::vector<std::string> lines{"",           "1|level3.bin|150", "9|level12.bin|200", "40|level60.bin|90",
                                 "41|x.bin|1", "2|short"};
  testing::internal::CaptureStderr();
  tCasualLevelCache cache(lines);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(cache.map.size(), 3u);
  EXPECT_EQ(cache.find(9)->filename, "level12.bin");
  EXPECT_EQ(cache.find(9)->time, 200);
  struct Card {
    int level, x, y;
  };
  // Grid centres for levels 1, 9 and 40, allowing for the jitter of up to 3 pixels.
  for (const Card& c : {Card{1, 70, 130}, Card{9, 70, 229}, Card{40, 532, 526}}) {
    const tCasualLevel* e = cache.find(c.level);
    EXPECT_NEAR(e->x, c.x, 3) << c.level;
    EXPECT_NEAR(e->y, c.y, 3) << c.level;
    EXPECT_GE(e->angle, -5.0f);
    EXPECT_LT(e->angle, 5.0f);
    EXPECT_FLOAT_EQ(e->scale, 0.4f);
  }
  // Highlights: up 0.1 a step, down 0.05, only the hovered and selected cards keep their target.
  cache.map["1"].highlightTargetAlpha = 1;
  cache.map["9"].highlightTargetAlpha = 1;
  cache.map["40"].highlightAlpha = 1;
  // Over ten calls, cards 1 and 9 rise from 0 to 1 in steps of 0.1, while card 40 falls from 1 by
  // 0.05 to 0.5.
  for (int i = 0; i < 10; ++i) cache.Update(1, 9);
  EXPECT_FLOAT_EQ(cache.map["1"].highlightAlpha, 1.0f);
  EXPECT_FLOAT_EQ(cache.map["9"].highlightAlpha, 1.0f);
  EXPECT_NEAR(cache.map["40"].highlightAlpha, 0.5f, 1e-5f);
  // Card 1 is no longer hovered, so its target drops to 0.
  cache.Update(-1, 9);
  EXPECT_FLOAT_EQ(cache.map["1"].highlightTargetAlpha, 0.0f);
}

// Badges are baked onto the cards from the pack's badge sheet: gold for first place, the plain one
// for fifth, none where the player has no row.
TEST_F(BestTimesTest, CardsCarryThePlayersBadges) {
  const std::filesystem::path build = QH_BUILD_DIR;
  // Needs the built content pack and is skipped without it.
  if (!std::filesystem::exists(build / "data.bnk")) GTEST_SKIP() << "no content pack";
  const std::filesystem::path before = std::filesystem::current_path();
  // The working directory moves to the build folder so the "data.bnk" archive paths resolve; it is
  // restored at the end.
  std::filesystem::current_path(build);
  platform::setArchivePassword("data.bnk", platform::dataArchivePassword());
  // Makes this handler the one highScoreHandler() returns, which refreshCardImages reads. Me is
  // 1st in level 1, 5th in level 2 and absent from level 3.
  const app::RunObjectOwner<tHighScoreHandler> handler(
      highScoreHandler,
      handlerWithFile({"1|Me|50", "1|B|60", "2|A|10", "2|B|20", "2|C|30", "2|D|40", "2|Me|50", "3|A|10"}));
  auto& cache = *highScoreHandler().levelCache;
  cache.refreshCardImages();
  auto plain = platform::loadImageStrip("zip::data.bnk//graphics/preview_thumb.png", 128, 128, 0, 40);
  auto sheet = platform::loadPixmap("zip::data.bnk//graphics/preview_cardstars.png");
  ASSERT_TRUE(cache.imgThumb && plain && sheet);
  // Card pixel (110, 112) is 8 right of and 7 below the badge corner at (102, 105), matching sheet
  // pixel (column + 8, 7).
  auto at = [](const platform::ImagePtr& image, int frame) { return image->framePixels(frame).pixel(110, 112); };
  EXPECT_EQ(at(cache.imgThumb, 0), sheet->pixel(32 + 8, 7));  // gold
  EXPECT_EQ(at(cache.imgThumb, 1), sheet->pixel(0 + 8, 7));   // plain, fifth place
  EXPECT_EQ(at(cache.imgThumb, 2), at(plain, 2));             // no row, no badge
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace level
