/*
 * Presents cleared frames about every 16 ms until `ms` have passed since the call; `stop` is
 * checked after each present, and `ms` of 0 or less presents nothing.
 */
#include "services/black_screen.h"

#include "platform/clock.h"
#include "platform/display.h"

namespace app {

void presentBlackFor(int ms, bool (*stop)()) {
  const int start = platform::millisecondsSinceStart();
  while (platform::millisecondsSinceStart() - start < ms) {
    const int frameStart = platform::millisecondsSinceStart();
    platform::clearScreen();
    platform::presentFrame(1);
    if (stop && stop()) return;
    while (platform::millisecondsSinceStart() - frameStart < 16) platform::waitOneMillisecond();
  }
}

}  // namespace app
