// What the player reads on every level of the adventure and of the time trial is seen whole: the
// level's name in its header (drawn again with no name, the header shows the difference over the
// whole name, and nothing else does), clear of the header's gold; no text cut by the screen's edge
// or drawn over; and where the level has the faerie stand, neither she nor the bubble her tallest
// and widest message needs meets anything the level draws (the candle, the clock, a gauge, a widget,
// a panel, a text; the board only under her translucent bubble), and her bubble is drawn at 0.8 of
// her message's opacity. Each level is played as the player first sees it: timed, so the candle and
// the clock show, with a potion of every spell on the shelf; checked once it has faded in and while
// her first message shows. The eight mirror rooms are checked throughout as the solver plays them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/game.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "games/puzzles/mirrors/mirrors.h"
#include "help/help_system.h"
#include "services/screens.h"
#include "platform/harness.h"
#include "ui/drawn_record.h"
#include "every_level.h"
#include "screen_layout.h"

namespace {

using testing_support::everyLevel;
using testing_support::Level;
using testing_support::screenName;

class FaerieClear : public games::testing_support::LevelRunTest, public ::testing::WithParamInterface<Level> {};
using FaerieClearOfTheMirrorRooms = games::testing_support::LevelRunTest;

// Reports each of a screen's faults once, however many frames show it.
class FaultsOnce {
 public:
  explicit FaultsOnce(std::string screen) : screen_(std::move(screen)) {}
  void check() {
    for (const testing_support::LayoutFault& f : testing_support::readableFaults())
      if (seen_.insert(f.shape + " " + f.fault).second)
        ADD_FAILURE() << screen_ << ": " << f.shape << " " << f.fault << ": " << f.detail;
  }

 private:
  std::string screen_;
  std::set<std::string> seen_;
};

// Whether the faerie's first message shows whole now.
bool messageShown() {
  const auto& messages = help::helpSystem().currentHelp;
  return !messages.empty() && messages.front()->alpha >= 1;
}

TEST_P(FaerieClear, WhatThePlayerReadsIsSeenWhole) {
  const Level& l = GetParam();
  constexpr int kFadedIn = 120, kLast = 420;
  platform::HarnessOptions options;
  options.maxFrames = kLast + 10;
  FaultsOnce faults(screenName(l));
  bool checked = false, spoken = false, bubbleDrawn = false;
  // Once the screen has faded in, and while her first message shows.
  options.onFrame = [&](int frame) {
    if (frame < kFadedIn) return;
    if (!checked || (!spoken && messageShown())) {
      // Her bubble's opacity is held by the check whenever the frame drew her message.
      const auto& faerie = ui::lastDrawnFrame().faerie;
      bubbleDrawn = bubbleDrawn || (faerie && faerie->messageAlpha >= 1);
      faults.check();
    }
    checked = true;
    spoken = spoken || messageShown();
    if (spoken || frame >= kLast) throw platform::HarnessStop();
  };
  platform::Harness harness(options);
  testing_support::playLevel(l, headlessRun());
  EXPECT_TRUE(checked) << "the level ended before frame " << kFadedIn;
  EXPECT_TRUE(bubbleDrawn) << "her first message was not drawn whole by frame " << kLast;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FaerieClear, ::testing::ValuesIn(everyLevel()),
                         [](const ::testing::TestParamInfo<Level>& info) { return screenName(info.param); });

// The mirror level's rooms, each checked every few frames while it shows whole, as the solver plays
// it and the beam turns: "level073-room1" to "level073-room8".
TEST_F(FaerieClearOfTheMirrorRooms, WhatThePlayerReadsIsSeenWhole) {
  auto solver = games::makeLevelSolver("MIRROR");
  ASSERT_TRUE(solver);
  std::map<int, FaultsOnce> rooms;
  platform::HarnessOptions options;
  options.maxFrames = 20000;
  options.onFrame = [&](int frame) {
    solver->onFrame();
    const auto mirrors = std::dynamic_pointer_cast<games::tMirrors>(app::runningScreens().level);
    if (!mirrors || mirrors->amulet) {
      if (rooms.size() == 8) throw platform::HarnessStop();
      return;
    }
    if (static_cast<std::size_t>(mirrors->subLevel) >= mirrors->grid.size() || !mirrors->current().fader ||
        mirrors->current().fader->alpha < 1)
      return;
    const int room = mirrors->subLevel;
    auto at = rooms.find(room);
    if (at == rooms.end()) at = rooms.emplace(room, FaultsOnce("level073-room" + std::to_string(room + 1))).first;
    else if (frame % 8 != 0) return;
    at->second.check();
  };
  platform::Harness harness(options);
  app::RunOptions run = headlessRun();
  run.startLevel = 73;
  try {
    app::runGame(run);
  } catch (const platform::HarnessStop&) {
  }
  EXPECT_EQ(rooms.size(), 8u);
}

}  // namespace
