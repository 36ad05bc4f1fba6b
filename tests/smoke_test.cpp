#include <gtest/gtest.h>

#include "platform/clock.h"

TEST(Clock, VirtualClockAdvancesOnlyWhenMoved) {
  platform::useVirtualClock(true);
  int t0 = platform::millisecondsSinceStart();
  platform::TickTimer timer = platform::startTickTimer(10);
  platform::advanceVirtualClock(16 * 7);
  EXPECT_EQ(platform::millisecondsSinceStart(), t0 + 112);
  EXPECT_EQ(timer.ticks(), 1);
  timer.setTicks(0);
  platform::advanceVirtualClock(88);
  EXPECT_EQ(timer.ticks(), 1);  // the phase is kept: the second tick came at 200 ms
  platform::useVirtualClock(false);
}
