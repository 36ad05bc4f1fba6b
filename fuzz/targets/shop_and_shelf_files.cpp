// The spell shop's item list and shelf positions, and the potion shelf's layout files.
#include "adventure/spell_shop.h"
#include "fuzz_support.h"
#include "games/matchthree/potion_shelf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = fuzz::linesOf(data, size);
  adventure::parseShopItems(lines);
  adventure::parseShopShelfPositions(lines, 0.6f);
  games::parseShelfLayout(lines);
  return 0;
}
