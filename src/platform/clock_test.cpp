#include <gtest/gtest.h>

#include <chrono>

#include "platform/clock.h"

using namespace platform;

namespace {

class VirtualClockTest : public ::testing::Test {
 protected:
  void SetUp() override { useVirtualClock(true); }
  void TearDown() override { useVirtualClock(false); }
};

TEST_F(VirtualClockTest, SleepAdvancesTheVirtualClockAndStoppedTimersFreeze) {
  const int t0 = millisecondsSinceStart();
  sleepMilliseconds(2000);
  sleepMilliseconds(-5);
  EXPECT_EQ(millisecondsSinceStart(), t0 + 2000);

  TickTimer candle = startTickTimer(10);
  advanceVirtualClock(350);
  EXPECT_EQ(candle.ticks(), 3);
  candle.stop();
  advanceVirtualClock(1000);
  EXPECT_EQ(candle.ticks(), 3);
  candle.setTicks(0);  // the screens zero the pending ticks every step
  advanceVirtualClock(1000);
  EXPECT_EQ(candle.ticks(), 0);
  EXPECT_TRUE(candle.stopped());
}

TEST_F(VirtualClockTest, SettingTicksEveryStepFreezesAGameClock) {
  // The pause screen writes the stored count back every step; the count then never moves.
  TickTimer frameTimer = startTickTimer(10);
  advanceVirtualClock(250);
  const int stored = frameTimer.ticks();
  for (int step = 0; step < 100; ++step) {
    advanceVirtualClock(16);
    frameTimer.setTicks(stored);
  }
  EXPECT_EQ(frameTimer.ticks(), stored);
  advanceVirtualClock(50);  // 250 + 1600 + 50 ms: the phase of the 100 ms ticks is kept
  EXPECT_EQ(frameTimer.ticks(), stored + 1);
}

}  // namespace

// The game's generator starts from the wall clock, so launches differ; the virtual clock of the
// harness and tests gives one fixed seed, so their runs repeat.
TEST(StartingSeed, WallClockOrFixedOnTheVirtualClock) {
  platform::useVirtualClock(true);
  EXPECT_EQ(platform::startingSeed(), platform::kFixedSeed);
  platform::useVirtualClock(false);
  const auto now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  EXPECT_NEAR(static_cast<double>(platform::startingSeed()), static_cast<double>(now), 5000.0);
}
