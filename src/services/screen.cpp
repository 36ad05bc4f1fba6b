#include "services/screen.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"

namespace app {
namespace {

const tScreen* loopScreen = nullptr;

// Marks `screen` as the one in its loop for the loop's life, however the loop ends.
class LoopMark {
 public:
  explicit LoopMark(const tScreen& screen) : outer_(loopScreen) { loopScreen = &screen; }
  ~LoopMark() { loopScreen = outer_; }
  LoopMark(const LoopMark&) = delete;
  LoopMark& operator=(const LoopMark&) = delete;

 private:
  const tScreen* outer_;
};

}  // namespace

const tScreen* screenInLoop() { return loopScreen; }

void runScreenLoop(tScreen& screen, const FrameOps& frame) {
  const LoopMark mark(screen);
  // A screen answers only what is given while it runs: input still pending from the screen before
  // (its last clicks, a key pressed during the splash screens or while this screen loaded) is
  // dropped here, once for every screen.
  platform::dropPendingInput();
  tGameTiming& timing = screen.timing;
  timing.resetTiming();
  for (;;) {
    timing.measurePass();
    if (timing.SUelapsed == 0) {
      platform::waitOneMillisecond();
      continue;
    }
    // A present that does not wait for the vertical blank would draw the same state again: sleep
    // until the next step is due instead.
    if (timing.SU == 0 && !(frame.presentWaits && frame.presentWaits())) {
      platform::sleepMilliseconds(timing.SUperiod - timing.SUelapsed);
      continue;
    }
    if (timing.SU > 0) screen.beginPass();
    for (timing.SUticks = 1; timing.SUticks <= timing.SU; ++timing.SUticks) {
      timing.advanceStep();
      screen.updateLogic();
    }
    if (frame.clearScreen) frame.clearScreen();
    // Every frame is drawn from scale 1, unrotated: nothing the last frame's drawing left (the
    // pointer is drawn at half size or turned) carries over, and logic leaves the draw state alone.
    platform::setDrawScale(1, 1);
    platform::setDrawRotation(0);
    screen.drawScreen();
    if (frame.presentFrame) frame.presentFrame();
    if (screen.loopDone()) break;
  }
}

FrameOps displayFrameOps() {
  FrameOps ops;
  ops.clearScreen = [] { platform::clearScreen(); };
  ops.presentFrame = [] { platform::presentFrame(1); };
  ops.presentWaits = [] { return platform::presentWaitsForVerticalBlank(); };
  return ops;
}

}  // namespace app
