/*
 * Derives how many logic steps each loop pass runs from the millisecond clock. measurePass sets SU
 * to the whole periods since SUtime; the loop's advanceStep then moves SUtime up, so leftover
 * milliseconds carry into the next pass.
 */
#include "services/game_timing.h"

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"

namespace app {

tGameTiming::tGameTiming() { SUtime = platform::millisecondsSinceStart() - SUperiod; }

void tGameTiming::resetTiming() {
  SUperiod = 1000 / ReqFPS;
  SUtime = platform::millisecondsSinceStart() - SUperiod;
  SUelapsed = 0;
  SU = 0;
  SUticks = 0;
}

void tGameTiming::measurePass() {
  const std::int64_t now = platform::millisecondsSinceStart();
  std::int64_t elapsed = now - SUtime;
  if (elapsed < 0) {
    resetTiming();
    elapsed = SUperiod;
  }
  // Example: 20000 ms behind at 16 ms is 1250 periods, so one step runs and SUtime is set one
  // period back, leaving no backlog after it.
  if (elapsed / SUperiod > 1000) {
    SUelapsed = static_cast<std::int32_t>(std::min<std::int64_t>(elapsed, INT32_MAX));
    SU = 1;
    SUtime = static_cast<std::int32_t>(now - SUperiod);
    return;
  }
  SUelapsed = static_cast<std::int32_t>(elapsed);
  SU = SUelapsed / SUperiod;
}

}  // namespace app
