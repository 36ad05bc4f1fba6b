#include "app/screen.h"

#include "platform/clock.h"
#include "platform/display.h"

namespace app {

void runScreenLoop(tScreen& screen, const FrameOps& frame) {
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
    for (timing.SUticks = 1; timing.SUticks <= timing.SU; ++timing.SUticks) {
      timing.advanceStep();
      screen.updateLogic();
    }
    if (frame.clearScreen) frame.clearScreen();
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
