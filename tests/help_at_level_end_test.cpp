// No hint about play shows once a level is won. A level of each kind is played by its solver in
// timed adventure play; while it plays, the "?" message is asked for again whenever no message is
// queued, so one is always up or waiting as the winning move is made, however quickly. From the win
// on, every message queued then fades out and no new one shows, while the level-end scroll plays.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "every_level.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "help/help_system.h"
#include "level/level_types.h"
#include "platform/harness.h"
#include "services/screens.h"

namespace {

using games::LevelKind;

// The first level of the level table that the kind plays; 0 when none (the amulet lock, a stage of
// the mirror hall, ends on its own message and no scroll).
int firstLevelOf(const LevelKind& kind) {
  level::tLevelTypes types;
  if (kind.keyword.empty() || !types.populateFrom(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/types.bin"))
    return 0;
  int first = 0;
  for (const auto& [key, info] : types.List)
    if (info.levelType == kind.keyword && (first == 0 || info.id < first)) first = info.id;
  return first;
}

// The keywords of the kinds that have levels.
std::vector<std::string> kindsWithLevels() {
  std::vector<std::string> kinds;
  for (const LevelKind* k : games::kLevelKinds)
    if (firstLevelOf(*k) != 0) kinds.emplace_back(k->keyword);
  return kinds;
}

class HelpAtLevelEnd : public games::testing_support::LevelRunTest,
                       public ::testing::WithParamInterface<std::string> {};

TEST_P(HelpAtLevelEnd, NoHintAboutPlayShowsAfterTheWin) {
  const LevelKind& kind = *games::levelKindOf(GetParam());
  const int number = firstLevelOf(kind);
  constexpr int kPlayed = 12000, kAfter = 150;
  std::unique_ptr<games::tLevelSolver> solver;
  int wonAt = -1, queuedAsWon = 0;
  std::map<int, std::string> shownAfter;  // by message id, as first seen
  platform::HarnessOptions options;
  options.maxFrames = kPlayed;
  options.onFrame = [&](int frame) {
    const auto level = std::dynamic_pointer_cast<games::tLevelFrame>(app::runningScreens().runningLevel());
    if (!level) {
      if (wonAt >= 0) throw platform::HarnessStop();
      return;
    }
    help::tHelpSystem& help = help::helpSystem();
    if (wonAt < 0) {
      if (level->levelStatus == app::LEVEL_PLAYING) {
        if (help.currentHelp.empty() && kind.helpEvent > 0) help.fireEvent(kind.helpEvent, 1);
        if (!solver) solver = games::makeLevelSolver(level->kind.keyword);
        if (solver) solver->onFrame();
        queuedAsWon = static_cast<int>(help.currentHelp.size());
        return;
      }
      if (level->levelStatus != app::LEVEL_COMPLETE) throw platform::HarnessStop();
      wonAt = frame;
    }
    for (const auto& m : help.currentHelp)
      if (m->alpha > 0 && m->fadeDir != 2)
        shownAfter.emplace(m->id, "message " + std::to_string(m->id) + " \"" + m->rawText + "\" shows " +
                                      std::to_string(frame - wonAt) + " frames after the win");
    if (frame - wonAt >= kAfter) throw platform::HarnessStop();
  };
  {
    platform::Harness harness(options);
    testing_support::playLevel({number, false}, headlessRun());
  }
  ASSERT_GE(wonAt, 0) << "level " << number << " was not won";
  EXPECT_GT(queuedAsWon, 0) << "no message was queued as the winning move was made";
  for (const auto& [id, shown] : shownAfter) ADD_FAILURE() << "level " << number << ": " << shown;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HelpAtLevelEnd, ::testing::ValuesIn(kindsWithLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
