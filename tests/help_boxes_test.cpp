// The faerie's highlight boxes on every level of the adventure and of the time trial: every box of
// every message that shows frames something the level draws, and a message whose event has boxes
// frames at least one thing. Each level is played by its kind's solver as the player first sees it
// (timed, a potion of every spell on the shelf, every message new), so its messages fire where
// they fire in play, for at most 40 seconds of play. Each message is held as it comes to show whole
// (the solver waits while it fades in, as a player reads): a box over nothing fails, naming the
// level, the kind's row and its helpBoxes entry that gives the event its boxes, the message and
// the box. A message replaced within three frames is not seen, and
// not held.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/game.h"
#include "every_level.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "help/help_system.h"
#include "help_boxes.h"
#include "platform/harness.h"
#include "services/screens.h"

namespace {

using testing_support::everyLevel;
using testing_support::Level;
using testing_support::screenName;

class HelpBoxes : public games::testing_support::LevelRunTest, public ::testing::WithParamInterface<Level> {};

// The row that gives a help event its boxes: "tGearsGame's helpBoxes {401, gears_firstlast}".
std::string boxesRowOf(int event) {
  for (const games::LevelKind* kind : games::kLevelKinds)
    for (const games::HelpBoxes& boxes : kind->helpBoxes)
      if (boxes.event == event)
        return std::string(kind->controller) + "'s helpBoxes {" + std::to_string(event) + ", " +
               std::string(boxes.generator) + "}";
  return "no level kind's helpBoxes";
}

TEST_P(HelpBoxes, EveryBoxFramesWhatTheLevelDraws) {
  const Level& l = GetParam();
  // A message shown whole for less than kRead frames (replaced at once by the next) is not seen.
  constexpr int kPlayed = 2400, kRead = 3;
  std::unique_ptr<games::tLevelSolver> solver;
  bool ran = false;
  // The message showing whole (its id and when it was fired), its faults as it came to, and for how
  // many frames it has shown.
  std::pair<int, int> showing{0, -1};
  std::map<std::string, testing_support::HelpBoxFault> faults;
  int wholeFor = 0;
  const auto report = [&] {
    if (wholeFor >= kRead)
      for (const auto& [what, f] : faults)
        ADD_FAILURE() << screenName(l) << ", " << boxesRowOf(f.event) << ": " << what << f.measure;
    faults.clear();
    wholeFor = 0;
  };
  platform::HarnessOptions options;
  options.maxFrames = kPlayed;
  options.onFrame = [&](int) {
    const auto level = std::dynamic_pointer_cast<games::tLevelFrame>(app::runningScreens().runningLevel());
    if (!level) {
      if (ran) throw platform::HarnessStop();
      return;
    }
    ran = true;
    if (!solver) solver = games::makeLevelSolver(level->kind.keyword);
    // As a player reads a message before playing on, the solver waits while one fades in.
    const auto& messages = help::helpSystem().currentHelp;
    if (solver && (messages.empty() || messages.front()->fadeDir != 1)) solver->onFrame();
    const bool whole = !messages.empty() && messages.front()->alpha >= 1 && messages.front()->fadeDir != 2;
    const std::pair<int, int> now =
        whole ? std::pair{messages.front()->id, messages.front()->shownAt} : std::pair{0, -1};
    if (now != showing) {
      report();
      showing = now;
      if (whole) {
        wholeFor = 1;
        for (const auto& f : testing_support::helpBoxFaults()) faults[f.what] = f;
      }
      return;
    }
    if (whole) ++wholeFor;
  };
  platform::Harness harness(options);
  testing_support::playLevel(l, headlessRun());
  report();
  EXPECT_TRUE(ran) << screenName(l) << ": the level did not run";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HelpBoxes, ::testing::ValuesIn(everyLevel()),
                         [](const ::testing::TestParamInfo<Level>& info) { return screenName(info.param); });

}  // namespace
