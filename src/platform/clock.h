#pragma once
#include <cstdint>

namespace platform {

// The millisecond clock. In real mode it counts from the first call; in virtual mode (the harness,
// tests) it stands still until advanceVirtualClock moves it, and presentFrame moves it by 16 ms,
// so a screen's loop gives the same result on every run.
int millisecondsSinceStart();
void useVirtualClock(bool on);
bool virtualClockInUse();
void advanceVirtualClock(int milliseconds);
// Sets the virtual clock's reading (virtual mode only): the harness starts every run at 0, so a
// run gives the same frames however long the process has been running.
void setVirtualClock(int milliseconds);

// The seed the game's generator starts from: the wall clock's milliseconds, so every launch deals
// differently (the millisecond clock above counts from the start and would give nearly the same
// seed every run); on the virtual clock the fixed kFixedSeed, so runs of the harness and tests
// repeat exactly.
inline constexpr std::int64_t kFixedSeed = 20061;
std::int64_t startingSeed();

// Waits about one millisecond of real time (sleeps; in virtual mode it advances the clock by 1 ms
// so a loop that waits for time to pass always ends).
void waitOneMillisecond();

// Waits `milliseconds` (nothing for 0 or less): sleeps on the real clock; on the virtual clock it
// advances the clock by that much at once.
void sleepMilliseconds(int milliseconds);

// A counter that ticks `hertz` times a second on the millisecond clock. Setting the count keeps the
// phase: the next tick still comes when it would have come.
class TickTimer {
 public:
  explicit TickTimer(int hertz);
  int ticks() const;
  void setTicks(int count);
  int hertz() const { return hertz_; }
  // Stops counting: ticks() keeps its value from now on (setTicks still sets it).
  void stop();
  bool stopped() const { return stopped_; }

 private:
  std::int64_t elapsedTicks() const;
  int hertz_;
  int startMs_;
  std::int64_t offset_ = 0;
  bool stopped_ = false;
  std::int64_t stoppedAt_ = 0;
};

// Starts a tick timer at `hertz` (1 or more).
TickTimer startTickTimer(int hertz);

}  // namespace platform
