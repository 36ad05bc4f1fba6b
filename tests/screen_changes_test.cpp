// Changes of screen as a player meets them on a first launch: from the click to the new screen's
// first lit frame, the screen may be black only while its fades run (the old screen's fade-out and
// its music's fade, the new screen's fade-in) and while the next screen loads behind the loading bar.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/screen_changes.h"
#include "games/level_run_test_support.h"
#include "platform/harness.h"

namespace {

using ScreenChanges = games::testing_support::LevelRunTest;
using app::ScreenKind;

constexpr int kStepMs = 16;

// The loading bar at its own pace: 10 steps of fade-in, 50 of progress, 10 of fade-out, and one
// frame for each mark it is already at.
constexpr int kLoaderMs = (10 + 50 + 10 + 6) * kStepMs;

struct Expected {
  ScreenKind from;
  ScreenKind to;
  // The old screen's longest fade from the click, in steps: its picture's fade-out or its music's
  // (the screen returns once both are done).
  int oldSteps;
  // The new screen's fade-in, in steps: it may be black for part of it.
  int newSteps;
};

// The splash's black picture fades in over 50 steps. Music: the intro's skipped music fades at 0.005
// a step (200 steps), the title's, the trophy room's and the map's at 0.01 (100), an aborted level's
// at 0.005, a left cut-scene's at 0.02 (50). Fade-ins: the title's from -0.5 (25 dark steps, then 50),
// the others from black at 0.02 (50). The last change is Continue Saved Game: Start From the Beginning
// would show the prologue instead of the map.
constexpr std::array<Expected, 10> kTour = {{
    {ScreenKind::Splash, ScreenKind::Intro, 50, 50},
    {ScreenKind::Intro, ScreenKind::FrontEnd, 200, 75},
    {ScreenKind::FrontEnd, ScreenKind::TrophyRoom, 100, 50},
    {ScreenKind::TrophyRoom, ScreenKind::Level, 100, 50},
    {ScreenKind::Level, ScreenKind::TrophyRoom, 200, 50},
    {ScreenKind::TrophyRoom, ScreenKind::FrontEnd, 100, 75},
    {ScreenKind::FrontEnd, ScreenKind::CutScene, 100, 50},
    {ScreenKind::CutScene, ScreenKind::OverviewMap, 50, 50},
    {ScreenKind::OverviewMap, ScreenKind::FrontEnd, 100, 75},
    {ScreenKind::FrontEnd, ScreenKind::OverviewMap, 100, 50},
}};

TEST_F(ScreenChanges, ShowNoBlackBeyondTheirFadesAndTheirLoad) {
  app::ScreenChangeTrace trace;
  app::ScreenChangeTour tour(trace);
  platform::HarnessOptions options;
  options.maxFrames = 10000;
  options.onFrame = [&tour](int frame) {
    tour.onFrame(frame);
    if (tour.done()) throw platform::HarnessStop();
  };
  {
    platform::Harness harness(options);
    try {
      app::runGame(headlessRun());
    } catch (const platform::HarnessStop&) {
    }
  }
  ASSERT_TRUE(tour.done()) << "the tour stopped at frame " << trace.frames().size() << ":\n"
                           << app::formatScreenChanges(trace.changes());
  const std::vector<app::ScreenChange> changes = trace.changes();
  ASSERT_EQ(changes.size(), kTour.size()) << app::formatScreenChanges(changes);
  for (std::size_t i = 0; i < kTour.size(); ++i) {
    const app::ScreenChange& c = changes[i];
    const Expected& e = kTour[i];
    SCOPED_TRACE(std::string(app::screenName(e.from)) + " to " + std::string(app::screenName(e.to)));
    EXPECT_EQ(c.from, e.from);
    EXPECT_EQ(c.to, e.to);
    EXPECT_EQ(c.betweenMs, 0) << "black frames drawn outside any screen";
    EXPECT_GT(c.inputFrame, 0);
    // The frame of the click, the steps of the fade, and the last frame, up while the next screen
    // is made.
    EXPECT_LE(c.fadeOutMs + c.waitMs, (e.oldSteps + 3) * kStepMs) << "the old screen stayed past its fades";
    EXPECT_LE(c.loaderMs, kLoaderMs) << "the loading bar ran longer than its own pace";
    EXPECT_LE(c.darkMs, e.newSteps * kStepMs) << "the new screen stayed black past its fade-in";
  }
}

}  // namespace
