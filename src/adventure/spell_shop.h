#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/player.h"
#include "platform/image.h"

namespace adventure {

inline constexpr int SHOP_SPELLS = 9;                            // spell ids 0..8 are for sale
inline constexpr int SHOP_STOCK_LIMIT = app::MAX_SPELL_CHARGES;  // carried + in stock of one spell

// One spell for sale.
struct tShopItem {
  int id = 0;
  std::string itemName;
  std::string itemDesc;
  int cost = 0;
  int numberAvailable = 0;
  platform::ImagePtr img;  // "shop/images/<id>.png", 16 frames of 128 x 128, centred
  float scale = 0;         // drawn size, easing towards targetScale
  float targetScale = 0;
  bool isAnimating = false;
  float Frame = 0;  // 0 <= Frame < 16
};

// "shop/itemlist.bin": lines "id|name|description|cost", keyed by the id's decimal text (a later id
// replaces an earlier one); empty and short lines and negative costs are skipped. A cost of 0 is a
// free potion; any other price is kept as read (groats saturate at their bound, and a sell price is
// held within the int range).
std::map<std::string, tShopItem> parseShopItems(const std::vector<std::string>& lines);

// "miscdata/shelfpositions.bin" read for the shop: lines "id|x|y" with ids 0..8 only (others and
// short or empty lines skipped), scaled by `scale` and truncated; a later id replaces an earlier one.
std::array<std::array<int, 2>, SHOP_SPELLS> parseShopShelfPositions(const std::vector<std::string>& lines, float scale);

// The nine spells in id order with their stock (3 − carried, which can fall below 0 for a player
// carrying more); a spell missing from the list is not sold (id -1).
std::array<tShopItem, SHOP_SPELLS> stockFor(const std::map<std::string, tShopItem>& library,
                                            const app::tPlayer& player);

enum class tTrade { Done, NotEnoughGroats, Refused };

// The groats paid for one potion: cost × fraction, truncated; never below 0.
std::int64_t sellPrice(const tShopItem& item, float buyingFraction);
// Buying needs an item for sale with stock above 0, and groats of at least its cost.
bool canBuy(const tShopItem& item);
// Selling needs a potion of that spell carried.
bool canSell(const tShopItem& item, const app::tPlayer& player);
// A player already carrying SHOP_STOCK_LIMIT of the spell is refused whatever the stock says.
tTrade buyItem(tShopItem& item, app::tPlayer& player);
// The price is added with the player's groat bound (app::MAX_GROATS).
tTrade sellItem(tShopItem& item, app::tPlayer& player, float buyingFraction);

}  // namespace adventure
