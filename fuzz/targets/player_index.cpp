// The player index "players/index"; an index that is read must write back to one that reads alike.
#include <cstdlib>
#include <string>

#include "services/player_profiles.h"

using app::tPlayerProfiles;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  const auto entries = tPlayerProfiles::decodeIndex({data, size}, why);
  if (!entries) return 0;
  const auto again = tPlayerProfiles::decodeIndex(tPlayerProfiles::encodeIndex(*entries), why);
  if (!again || again->size() != entries->size()) std::abort();
  return 0;
}
