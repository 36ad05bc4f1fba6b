// The time-trial list "miscdata/casual.bin".
#include "fuzz_support.h"
#include "level/best_times.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  level::tCasualLevelCache cache(fuzz::linesOf(data, size));
  // Positions are worked out before any lookup; then each level from 1 to CASUAL_LEVEL_COUNT is
  // looked up, present or not.
  cache.calculatePositions();
  for (int level = 1; level <= level::CASUAL_LEVEL_COUNT; ++level) cache.find(level);
  return 0;
}
