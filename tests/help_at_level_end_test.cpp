// No hint about play shows once a level is decided, won or lost. A level of each kind is played by
// its solver in timed adventure play; while it plays, the "?" message is asked for again whenever
// no message is queued, so one is always up or waiting as the level is decided, however quickly.
// Each kind is played to a win and, where it can be lost, to a loss: its candle burnt down to its
// last tick (the candle's own warning fires in that step), or, for a kind without a candle, its
// first reason of its own for failing. From the end on, every message queued then fades out and no
// new one shows, while the level-end scroll stands; after a retry the "?" message shows again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "every_level.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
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

// A kind with levels, played to a win or to a loss.
struct End {
  std::string kind;
  bool won = true;
};

std::string endName(const End& end) { return end.kind + (end.won ? "_won" : "_lost"); }
void PrintTo(const End& end, std::ostream* os) { *os << endName(end); }

// Whether the kind's levels can be lost: its candle burns down, or it has reasons of its own.
bool canBeLost(const LevelKind& kind) { return kind.candle || !kind.failures.empty(); }

// Each kind that has levels to a win, and each of them that can be lost to a loss.
std::vector<End> everyEnd() {
  std::vector<End> ends;
  for (const LevelKind* k : games::kLevelKinds) {
    if (firstLevelOf(*k) == 0) continue;
    ends.push_back({std::string(k->keyword), true});
    if (canBeLost(*k)) ends.push_back({std::string(k->keyword), false});
  }
  return ends;
}

class HelpAtLevelEnd : public games::testing_support::LevelRunTest, public ::testing::WithParamInterface<End> {};

TEST_P(HelpAtLevelEnd, NoHintAboutPlayShowsAfterTheEnd) {
  const End& end = GetParam();
  const LevelKind& kind = *games::levelKindOf(end.kind);
  const int number = firstLevelOf(kind);
  const std::uint8_t outcome = end.won ? app::LEVEL_COMPLETE : app::LEVEL_FAILED;
  // The loss comes once the level has played this long, its first message shown.
  constexpr int kPlayed = 12000, kAfter = 150, kLostFrom = 120;
  std::unique_ptr<games::tLevelSolver> solver;
  int endedAt = -1, queuedAtTheEnd = 0;
  bool shownOnRetry = false;
  std::map<int, std::string> shownAfter;  // by message id, as first seen
  platform::HarnessOptions options;
  options.maxFrames = kPlayed;
  options.onFrame = [&](int frame) {
    const auto level = std::dynamic_pointer_cast<games::tLevelFrame>(app::runningScreens().runningLevel());
    if (!level) {
      if (endedAt >= 0) throw platform::HarnessStop();
      return;
    }
    help::tHelpSystem& help = help::helpSystem();
    if (endedAt < 0) {
      if (level->levelStatus == app::LEVEL_PLAYING) {
        if (help.currentHelp.empty() && kind.helpEvent > 0) help.fireEvent(kind.helpEvent, 1);
        if (!solver) solver = games::makeLevelSolver(level->kind.keyword);
        // Toward a loss the solver plays only until the candle is lit (a board's first match).
        const bool lit = level::candleTimer && level::candleTimer->burning;
        if (solver && (end.won || (kind.candle && !lit))) solver->onFrame();
        if (!end.won && frame >= kLostFrom) {
          if (!kind.candle) {
            level->levelFailed(kind.failures.front().reason);
          } else if (lit) {
            level::candleTimer->timeRemaining = std::min(level::candleTimer->timeRemaining, 1);
          }
        }
        queuedAtTheEnd = static_cast<int>(help.currentHelp.size());
        if (level->levelStatus == app::LEVEL_PLAYING) return;
      }
      if (level->levelStatus != outcome) throw platform::HarnessStop();
      endedAt = frame;
    }
    for (const auto& m : help.currentHelp)
      if (m->alpha > 0 && m->fadeDir != 2)
        shownAfter.emplace(m->id, "message " + std::to_string(m->id) + " \"" + m->rawText + "\" shows " +
                                      std::to_string(frame - endedAt) + " frames after the end");
    if (frame - endedAt < kAfter) return;
    // A retry plays on: the "?" message shows again.
    if (!end.won && kind.helpEvent > 0) {
      level->retry();
      help.fireEvent(kind.helpEvent, 1);
      shownOnRetry = !help.currentHelp.empty() && help.currentHelp.back()->id == kind.helpEvent;
    }
    throw platform::HarnessStop();
  };
  {
    platform::Harness harness(options);
    testing_support::playLevel({number, false}, headlessRun());
  }
  ASSERT_GE(endedAt, 0) << "level " << number << " was not " << (end.won ? "won" : "lost");
  EXPECT_GT(queuedAtTheEnd, 0) << "no message was queued as the level was decided";
  for (const auto& [id, shown] : shownAfter) ADD_FAILURE() << "level " << number << ": " << shown;
  if (!end.won && kind.helpEvent > 0) {
    EXPECT_TRUE(shownOnRetry) << "no hint after the retry";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HelpAtLevelEnd, ::testing::ValuesIn(everyEnd()),
                         [](const ::testing::TestParamInfo<End>& info) { return endName(info.param); });

}  // namespace
