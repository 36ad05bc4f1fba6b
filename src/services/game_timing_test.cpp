#include "services/game_timing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "services/screen.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/input.h"

namespace app {
namespace {

class VirtualClock : public testing::Test {
 protected:
  void SetUp() override { platform::useVirtualClock(true); }
  void TearDown() override { platform::useVirtualClock(false); }
};

// Counts the logic steps run before each presented frame, and the passes begun (with the steps
// already run in the pass then).
class CountingScreen : public tScreen {
 public:
  explicit CountingScreen(int frames) : framesLeft_(frames) {}
  int Play() override { return 0; }
  void beginPass() override {
    ++passes;
    stepsBeforePass += steps;
  }
  void updateLogic() override { ++steps; }
  void drawScreen() override {}
  bool loopDone() const override { return framesLeft_ == 0; }
  void framePresented() { --framesLeft_; }

  int steps = 0;
  int passes = 0;
  int stepsBeforePass = 0;

 private:
  int framesLeft_;
};

TEST_F(VirtualClock, LoopRunsTheDueStepsOfEachPass) {
  // Time passing during each frame, and what the next pass does with it. A pass with no step due
  // draws again only when the present waits for the vertical blank; otherwise the loop sleeps until
  // the step is due. A pass begins (beginPass) before its first step, and only when it has steps.
  struct Case {
    bool presentWaits;
    std::vector<int> stepsExpected;
    std::vector<int> backlogExpected;  // now - SUtime after the pass
    std::vector<int> passesExpected;
  };
  const std::vector<int> frameTimes = {40, 10, 5, 20000, 16, 0, 0};
  const std::vector<Case> cases{
      {true, {1, 2, 1, 0, 1, 1, 0}, {0, 8, 2, 7, 0, 0, 1}, {1, 1, 1, 0, 1, 1, 0}},
      {false, {1, 2, 1, 1, 1, 1, 1}, {0, 8, 2, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    CountingScreen screen(static_cast<int>(c.stepsExpected.size()));
    std::vector<int> steps, backlog, passes;
    std::size_t frame = 0;
    FrameOps ops;
    ops.presentFrame = [&] {
      steps.push_back(screen.steps);
      backlog.push_back(platform::millisecondsSinceStart() - screen.timing.SUtime);
      passes.push_back(screen.passes);
      screen.steps = 0;
      screen.passes = 0;
      screen.framePresented();
      platform::advanceVirtualClock(frameTimes[frame++]);
    };
    ops.presentWaits = [&] { return c.presentWaits; };
    runScreenLoop(screen, ops);
    EXPECT_EQ(steps, c.stepsExpected) << c.presentWaits;
    EXPECT_EQ(backlog, c.backlogExpected) << c.presentWaits;
    EXPECT_EQ(passes, c.passesExpected) << c.presentWaits;
    EXPECT_EQ(screen.stepsBeforePass, 0) << c.presentWaits;
  }
}

TEST_F(VirtualClock, ResetPutsTheClockOnePeriodBehind) {
  tGameTiming timing;
  platform::advanceVirtualClock(500);
  timing.resetTiming();
  EXPECT_EQ(timing.SUperiod, 16);
  EXPECT_EQ(platform::millisecondsSinceStart() - timing.SUtime, 16);
  timing.measurePass();
  EXPECT_EQ(timing.SU, 1);
}

TEST_F(VirtualClock, ExceptionsFromThePresentLeaveTheLoop) {
  CountingScreen screen(100);
  FrameOps ops;
  ops.presentFrame = [] { throw std::runtime_error("frame limit reached"); };
  EXPECT_THROW(runScreenLoop(screen, ops), std::runtime_error);
  EXPECT_EQ(screen.steps, 1);
}

// With the display's own present on the virtual clock (16 ms a frame) the loop runs one step per
// frame, and the harness's way of stopping a run, an exception from the present hook, leaves it.
TEST_F(VirtualClock, DisplayPresentPacesOneStepPerFrame) {
  platform::setHeadless(true);
  CountingScreen screen(1000);
  int frames = 0;
  platform::setPresentHook([&] {
    if (++frames == 10) throw std::runtime_error("frame limit reached");
  });
  EXPECT_THROW(runScreenLoop(screen), std::runtime_error);
  platform::setPresentHook(nullptr);
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(screen.steps, 10);
}

// The loop drops the input given before it, whether already taken from the window or still queued
// there, and answers what comes while it runs.
TEST_F(VirtualClock, LoopAnswersOnlyInputGivenWhileItRuns) {
  using platform::Key;
  using platform::MouseButton;
  const auto press = [] {
    platform::injectKey(Key::Escape, true);
    platform::injectKey(Key::Escape, false);
    platform::injectMouseButton(MouseButton::Left, true);
    platform::injectMouseButton(MouseButton::Left, false);
    platform::injectText("a");
  };
  press();
  platform::pollSystem();  // taken from the window
  press();                 // still queued

  struct InputScreen : CountingScreen {
    using CountingScreen::CountingScreen;
    void updateLogic() override {
      CountingScreen::updateLogic();
      escapes += platform::keyHit(Key::Escape);
      clicks += platform::mouseHit(MouseButton::Left);
      while (const int c = platform::getChar()) typed += static_cast<char>(c);
    }
    int escapes = 0, clicks = 0;
    std::string typed;
  } screen(3);
  std::vector<int> stepsBefore;  // the input the steps had seen when each frame was presented
  FrameOps ops;
  ops.presentFrame = [&] {
    stepsBefore.push_back(screen.escapes + screen.clicks + static_cast<int>(screen.typed.size()));
    if (stepsBefore.size() == 1) press();  // while the loop runs, as the harness gives it
    platform::pollSystem();
    screen.framePresented();
    platform::advanceVirtualClock(16);
  };
  runScreenLoop(screen, ops);
  EXPECT_EQ(stepsBefore, (std::vector<int>{0, 4, 4}));
  EXPECT_EQ(screen.escapes, 1);
  EXPECT_EQ(screen.clicks, 1);
  EXPECT_EQ(screen.typed,
            "\x1b"
            "a");
}

// Each frame's drawing starts at scale 1, unrotated, whatever the frame before left (the pointer,
// drawn last, leaves half size or a turn).
TEST_F(VirtualClock, EveryFrameIsDrawnFromScaleOneUnrotated) {
  struct DrawingScreen : CountingScreen {
    using CountingScreen::CountingScreen;
    void drawScreen() override {
      const platform::DrawState st = platform::getDrawState();
      found.push_back({st.scaleX, st.scaleY, st.rotation});
      platform::setDrawScale(0.5f, 0.5f);
      platform::setDrawRotation(30);
    }
    std::vector<std::vector<float>> found;
  } screen(3);
  FrameOps ops;
  ops.presentFrame = [&] {
    screen.framePresented();
    platform::advanceVirtualClock(16);
  };
  runScreenLoop(screen, ops);
  EXPECT_EQ(screen.found, (std::vector<std::vector<float>>(3, {1, 1, 0})));
  platform::setDrawState(platform::DrawState{});
}

}  // namespace
}  // namespace app
