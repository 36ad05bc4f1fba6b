// The shop names "shop/shopnames.bin", read into emptied tables as at start-up, then every shop
// named for a player.
#include "adventure/shop_names.h"
#include "fuzz_support.h"

using adventure::tShopNamer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tShopNamer::shopNames.clear();
  tShopNamer::shopBuyingPercentages.clear();
  tShopNamer::shopBaseNames.clear();
  tShopNamer::shopNamePrefixes.clear();
  tShopNamer::shopNameSuffixes.clear();
  tShopNamer::readLines(fuzz::linesOf(data, size));
  tShopNamer::Generate(777);
  for (int shop = 0; shop <= adventure::SHOP_ID_MAX + 1; ++shop) {
    tShopNamer::nameOf(shop);
    tShopNamer::buyingFraction(shop);
  }
  return 0;
}
