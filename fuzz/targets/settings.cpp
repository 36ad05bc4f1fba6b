// The settings file "display.bin"; a file that is read must write back to a file that reads.
#include <cstdlib>
#include <string>

#include "services/game_stats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::tGameStats stats;
  std::string why;
  if (stats.readPrefsBytes({data, size}, why)) {
    app::tGameStats again;
    if (!again.readPrefsBytes(stats.prefsBytes(), why)) std::abort();
  }
  return 0;
}
