/*
 * Reads the shop's item list and shelf positions from "|"-separated lines, builds a per-spell
 * stock from that item map and the player's carried charges, and applies buy and sell trades to
 * one stock slot and the player together. stockFor looks items up by the id's decimal text, the
 * same key parseShopItems writes, and every trade passes through forSale, so a slot with no list
 * entry (id -1) is refused both ways. A completed trade moves one charge between the slot and the
 * player, so carried plus stock stays the same.
 */
#include "adventure/spell_shop.h"

#include <string>

#include "platform/text.h"
#include "ui/bitmap_font.h"

namespace adventure {
namespace {

// Shared gate for canBuy and canSell: the id must index the nine slots and the player's
// spellcasts, and a negative cost means not for sale.
bool forSale(const tShopItem& item) { return item.id >= 0 && item.id < SHOP_SPELLS && item.cost >= 0; }

}  // namespace

std::map<std::string, tShopItem> parseShopItems(const std::vector<std::string>& lines) {
  std::map<std::string, tShopItem> items;
  for (const std::string& line : lines) {
    const auto fields = platform::stringSplit(line, "|");
    // Fields past the fourth are ignored, so "0|Hint|Better|30|x" is kept.
    if (line.empty() || fields.size() < 4) continue;
    tShopItem item;
    item.id = ui::lenientInt(fields[0]);
    item.itemName = fields[1];
    item.itemDesc = fields[2];
    item.cost = ui::lenientInt(fields[3]);
    if (item.cost < 0) continue;
    // The key is rebuilt from the parsed id rather than taken from the raw field.
    items[platform::stringFromInt(item.id)] = item;
  }
  return items;
}

std::array<std::array<int, 2>, SHOP_SPELLS> parseShopShelfPositions(const std::vector<std::string>& lines,
                                                                    float scale) {
  // Zero-initialised, so an id with no usable line stays at (0, 0).
  std::array<std::array<int, 2>, SHOP_SPELLS> bottles{};
  for (const std::string& line : lines) {
    const auto fields = platform::stringSplit(line, "|");
    if (line.empty() || fields.size() < 3) continue;
    const int id = ui::lenientInt(fields[0]);
    if (id < 0 || id >= SHOP_SPELLS) continue;
    // Truncation goes towards zero: -41 × 0.75 = -30.75 gives -30.
    bottles[static_cast<std::size_t>(id)] = {platform::truncateToInt(ui::lenientInt(fields[1]) * scale),
                                             platform::truncateToInt(ui::lenientInt(fields[2]) * scale)};
  }
  return bottles;
}

std::array<tShopItem, SHOP_SPELLS> stockFor(const std::map<std::string, tShopItem>& library,
                                            const app::tPlayer& player) {
  std::array<tShopItem, SHOP_SPELLS> stock;
  for (int id = 0; id < SHOP_SPELLS; ++id) {
    tShopItem& slot = stock[static_cast<std::size_t>(id)];
    const auto found = library.find(platform::stringFromInt(id));
    if (found == library.end()) {
      slot.id = -1;
      continue;
    }
    slot = found->second;
    // Not clamped: with a limit of 3, a carry of 5 gives -2, which canBuy then refuses.
    slot.numberAvailable = SHOP_STOCK_LIMIT - player.spellcasts[static_cast<std::size_t>(id)];
  }
  return stock;
}

std::int64_t sellPrice(const tShopItem& item, float buyingFraction) {
  // Example: cost 55 at 0.5 is 27.5, paid as 27; a zero or negative fraction pays 0.
  const int price = platform::truncateToInt(static_cast<float>(item.cost) * buyingFraction);
  return price > 0 ? price : 0;
}

bool canBuy(const tShopItem& item) { return forSale(item) && item.numberAvailable > 0; }

bool canSell(const tShopItem& item, const app::tPlayer& player) {
  return forSale(item) && player.spellcasts[static_cast<std::size_t>(item.id)] > 0;
}

tTrade buyItem(tShopItem& item, app::tPlayer& player) {
  // The carry check comes before the groat check, so a slot with stock left but a full carry is
  // Refused, not NotEnoughGroats, and nothing changes.
  if (!canBuy(item) || player.spellcasts[static_cast<std::size_t>(item.id)] >= SHOP_STOCK_LIMIT) return tTrade::Refused;
  if (player.groats < item.cost) return tTrade::NotEnoughGroats;
  player.addGroats(-static_cast<std::int64_t>(item.cost));
  ++player.spellcasts[static_cast<std::size_t>(item.id)];
  --item.numberAvailable;
  return tTrade::Done;
}

tTrade sellItem(tShopItem& item, app::tPlayer& player, float buyingFraction) {
  if (!canSell(item, player)) return tTrade::Refused;
  player.addGroats(sellPrice(item, buyingFraction));
  --player.spellcasts[static_cast<std::size_t>(item.id)];
  ++item.numberAvailable;
  return tTrade::Done;
}

}  // namespace adventure
