/*
 * Gives the program one millisecond clock: steady real time counted from its first reading or, in
 * virtual mode, a counter moved only by advanceVirtualClock, setVirtualClock and the waits.
 * TickTimer derives its ticks from whichever is active, and the mode and counter are file-level
 * state shared by every function here.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point realStart() {
  // Initialised on the first call, so real time counts from the first reading.
  static const SteadyClock::time_point start = SteadyClock::now();
  return start;
}

bool virtualMode = false;
std::int64_t virtualNow = 0;

}  // namespace

int millisecondsSinceStart() {
  if (virtualMode) return static_cast<int>(virtualNow);
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - realStart());
  return static_cast<int>(elapsed.count());
}

void useVirtualClock(bool on) {
  // Switching on starts the counter at the current real reading, so time does not jump back;
  // switching off returns to real time.
  if (on && !virtualMode) virtualNow = millisecondsSinceStart();
  virtualMode = on;
}

bool virtualClockInUse() { return virtualMode; }

std::int64_t startingSeed() {
  if (virtualMode) return kFixedSeed;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void advanceVirtualClock(int milliseconds) {
  if (virtualMode) virtualNow += std::max(0, milliseconds);
}

void setVirtualClock(int milliseconds) {
  if (virtualMode) virtualNow = milliseconds;
}

void waitOneMillisecond() {
  if (virtualMode) {
    advanceVirtualClock(1);
    return;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(500));
}

void sleepMilliseconds(int milliseconds) {
  if (milliseconds <= 0) return;
  if (virtualMode) {
    advanceVirtualClock(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

TickTimer::TickTimer(int hertz) : hertz_(std::max(1, hertz)), startMs_(millisecondsSinceStart()) {}

std::int64_t TickTimer::elapsedTicks() const {
  std::int64_t ms = static_cast<std::int64_t>(millisecondsSinceStart()) - startMs_;
  // Integer division floors: at 10 Hz, 350 ms give 3 ticks.
  return ms * hertz_ / 1000;
}

int TickTimer::ticks() const { return static_cast<int>(stopped_ ? stoppedAt_ : elapsedTicks() + offset_); }

void TickTimer::setTicks(int count) {
  if (stopped_) stoppedAt_ = count;
  else offset_ = count - elapsedTicks();
}

void TickTimer::stop() {
  if (stopped_) return;
  stoppedAt_ = elapsedTicks() + offset_;
  stopped_ = true;
}

TickTimer startTickTimer(int hertz) { return TickTimer(hertz); }

}  // namespace platform
