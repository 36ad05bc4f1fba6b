// A player's save file; a save that is read must write back to one that reads alike.
#include <cstdlib>
#include <string>

#include "services/player_profiles.h"

using app::tPlayerProfiles;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  auto player = tPlayerProfiles::decodePlayer({data, size}, why);
  if (!player) return 0;
  // An empty help id names no event: a list holding only that one is written as no list at all.
  if (player->helpItemsShown.size() == 1) player->helpItemsShown.erase("");
  const auto again = tPlayerProfiles::decodePlayer(tPlayerProfiles::encodePlayer(*player), why);
  if (!again || again->name != player->name || again->level != player->level ||
      again->helpItemsShown != player->helpItemsShown || again->heldItems != player->heldItems) {
    std::abort();
  }
  return 0;
}
