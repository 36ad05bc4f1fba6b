// The verdicts qh-solve's runs reach from what they observed: the whole time trial's ending, a time
// entered in the saved best-time table, and the adventure's story scenes against the scene list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../tools/solver/run_checks.h"
#include "services/string_encryptor.h"
#include "services/user_files_test_support.h"
#include "level/best_times.h"
#include "services/user_files.h"

namespace {

using app::testing_support::TempFolder;
using app::testing_support::writeBytes;

// Starts from a run that passes, then changes one thing per case and expects the fault text to
// contain that case's fragment, so each fault is shown to come from that change alone.
TEST(WholeTimeTrialVerdict, PassesOnlyWhenTheGameIsLeftByBackExitAndYesAfterEveryCard) {
  solver::TimeTrialRun won;
  // Every card passed; the fault texts below count 40 cards, so that is the run's card count here.
  won.passed = won.cards;
  won.finished = true;
  won.backToTitle = true;
  won.quitConfirmed = true;
  won.exitCode = 0;
  // An empty string is the verdict for a run with no fault.
  EXPECT_EQ(solver::timeTrialRunFault(won), "");

  struct Case {
    const char* what;
    void (*change)(solver::TimeTrialRun&);
    // Only a fragment: the check uses find, so the rest of the message may vary.
    const char* fault;  // part of the fault named
  };
  const Case cases[] = {
      {"hung after the last card",
       [](solver::TimeTrialRun& r) {
         // With `stopped` set, the message carries the stop's own reason rather than the plain
         // frame-limit wording the next case expects.
         r.finished = false;
         r.stopped = "the game was still running 6000 frames after the last card (title screen, page 104)";
       },
       "still running 6000 frames after the last card"},
      {"frame limit", [](solver::TimeTrialRun& r) { r.finished = false; }, "did not end after 40 of 40 cards"},
      {"Back went elsewhere", [](solver::TimeTrialRun& r) { r.backToTitle = false; }, "Back did not lead"},
      {"ended without Exit", [](solver::TimeTrialRun& r) { r.quitConfirmed = false; }, "without the title page's Exit"},
      {"exit code", [](solver::TimeTrialRun& r) { r.exitCode = 3; }, "exit code 3"},
      {"ended early",
       [](solver::TimeTrialRun& r) {
         // One card short, and with a place given, the fault names where the run ended and how
         // many of the 40 passed.
         r.passed = 39;
         r.where = "trophy room, card 40";
       },
       "ended at trophy room, card 40 after 39 of 40"},
  };
  for (const Case& c : cases) {
    // A fresh copy of the passing run per case, so no case's change leaks into the next.
    solver::TimeTrialRun run = won;
    c.change(run);
    // The verdict is computed again for the failure message, so a failing case prints the whole
    // text it got.
    EXPECT_NE(solver::timeTrialRunFault(run).find(c.fault), std::string::npos)
        << c.what << ": " << solver::timeTrialRunFault(run);
  }
}

class BestTimeEntry : public ::testing::Test {
 protected:
  // One line per casual level, each shaped "level|file|120", enough for the best-time handler to
  // know every level.
  std::shared_ptr<level::tCasualLevelCache> cache() const {
    std::vector<std::string> lines;
    for (int level = 1; level <= level::CASUAL_LEVEL_COUNT; ++level)
      lines.push_back(std::to_string(level) + "|l.bin|120");
    return std::make_shared<level::tCasualLevelCache>(lines);
  }
  // The table as the run reads it back from the data folder.
  std::shared_ptr<level::tHighScoreHandler> saved(const std::vector<std::string>& lines) {
    // Each line is scrambled and ended with CR LF, the form the handler reads back from its file.
    std::vector<std::uint8_t> bytes;
    for (const std::string& line : lines) {
      const auto s = app::stringEncryptor::scramble(line);
      bytes.insert(bytes.end(), s.begin(), s.end());
      bytes.push_back('\r');
      bytes.push_back('\n');
    }
    writeBytes(path(), bytes);
    // The table is read back through Init from the file just written, as the run sees it.
    return level::tHighScoreHandler::Init(cache(), path(), files_);
  }
  std::string path() const { return folder_.str() + "hiscores.bin"; }
  TempFolder folder_;
  app::UserFiles files_;
};

TEST_F(BestTimeEntry, TheGamesOwnEntryPassesAndATableWithAnotherTimeOrNameIsRefused) {
  // The game enters 96.9 s as 96 whole seconds: the check agrees with what it saves.
  auto game = saved({"1|Gold|80", "1|Rival|120", "1|Slow|150"});
  // In 80, 120, 150 a time of 96 comes after 80 and before 120, so the first-based place is 2.
  const int place = game->checkTime(96, 1);
  ASSERT_EQ(place, 2);
  // 969 is 96.9 s in tenths, which the game enters as 96 whole seconds.
  game->addScore(1, "Racer", 969);
  ASSERT_TRUE(game->saveScores());
  // The table is read again from disk, and the name is asked in lower case although "Racer" was
  // entered; the verdict still passes.
  EXPECT_EQ(
      solver::bestTimeEntryFault(*level::tHighScoreHandler::Init(cache(), path(), files_), 1, "racer", place, 969), "");

  struct Case {
    const char* what;
    std::vector<std::string> table;
    int place;
    std::string fault;
  };
  // Each table breaks one rule: a slower or rounded-up time at the place, another name there, no
  // such place, or an entry where place 6 means the time was not entered.
  const Case cases[] = {
      {"5 s slower at the place",
       {"1|Gold|80", "1|Racer|101", "1|Rival|120"},
       2,
       "best-time table has 101 s at place 2, the stopwatch measured 96 s"},
      {"rounded up",
       {"1|Gold|80", "1|Racer|97", "1|Rival|120"},
       2,
       "best-time table has 97 s at place 2, the stopwatch measured 96 s"},
      {"another name at the place",
       {"1|Gold|80", "1|Rival|96", "1|Racer|96"},
       2,
       "best-time table has \"Rival\" at place 2 and the player at 3"},
      {"missing", {"1|Gold|80"}, 2, "best-time table has no place 2"},
      {"entered though beyond the table",
       {"1|A|1", "1|B|2", "1|C|3", "1|D|4", "1|Racer|96"},
       6,
       "best-time table has the time at place 5, expected none"},
  };
  for (const Case& c : cases) {
    auto table = saved(c.table);
    EXPECT_EQ(solver::bestTimeEntryFault(*table, 1, "Racer", c.place, 969), c.fault) << c.what;
  }
  // Five entries, none the player's, and place 6: a time not entered and not found passes.
  EXPECT_EQ(solver::bestTimeEntryFault(*saved({"1|A|1", "1|B|2", "1|C|3", "1|D|4", "1|E|5"}), 1, "Racer", 6, 969), "");
}

TEST(SceneOrder, TheScenesDueComeFromTheSceneListAndAMissingOrExtraSceneIsNamed) {
  // From "12|3|7|3|x|74" come 3, 7 and 12, once each and sorted, with 0 for the prologue in front;
  // 74 lies beyond level 73, and neither "x" nor the second entry's 5 is among the scenes due.
  const std::vector<int> expected = solver::expectedScenes({"12|3|7|3|x|74", "5"}, 73);
  ASSERT_EQ(expected, (std::vector<int>{0, 3, 7, 12}));

  struct Case {
    std::vector<int> won;
    int upTo;
    std::string fault;
  };
  // `upTo` limits which scenes are due: a scene before a level above it is not yet required.
  const Case cases[] = {
      {{0, 3, 7, 12}, 73, ""},
      {{0, 3}, 6, ""},  // the scene before level 7 is not due yet
      {{0, 3}, 7, "the scene before level 7 was not won"},
      {{3, 7, 12}, 73, "the prologue was not won"},
      {{0, 3, 5}, 5, "the scene before level 5 was played, but the scene list names no such scene"},
      {{0, 3, 3}, 3, "the scene before level 3 was played again"},
      {{0, 7, 3, 12}, 73, "scenes won in the order 0, 7, 3, 12, the scene list's order is 0, 3, 7, 12"},
      {{0, 3, 12}, 7, "the scene before level 7 was not won"},
  };
  for (const Case& c : cases) {
    // The whole fault text is compared, not a fragment.
    EXPECT_EQ(solver::sceneOrderFault(expected, c.won, c.upTo), c.fault)
        << testing::PrintToString(c.won) << " up to " << c.upTo;
  }
}

}  // namespace
