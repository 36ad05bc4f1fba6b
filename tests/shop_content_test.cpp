// The shops of the pack: every shop of the level table has a base name and a buying rate, the name
// file lists no shop that no level has, and the item list sells the nine spells under the names the
// potion shelf shows, at prices that follow what each spell does.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "adventure/shop_names.h"
#include "adventure/spell_shop.h"
#include "services/globals.h"
#include "services/player.h"
#include "games/matchthree/spell_actions.h"
#include "level_pack_fixture.h"
#include "platform/stream.h"

namespace adventure {
namespace {

class ShopContent : public LevelPackTest {};

std::map<std::string, tShopItem> packItems() {
  const auto lines = platform::readTextLines(std::string(app::assetPrefix) + "shop/itemlist.bin");
  EXPECT_TRUE(lines);
  return parseShopItems(lines.value_or(std::vector<std::string>{}));
}

TEST_F(ShopContent, EveryShopOfTheLevelTableHasANameAndARateAtWhichEverySpellSells) {
  tShopNamer::Init();
  const auto stock = stockFor(packItems(), app::tPlayer{});
  std::set<std::string> used;
  for (const auto& [level, info] : level::levelTypes().List) {
    if (info.shopID <= 0) continue;
    SCOPED_TRACE("level " + level + ", shop " + std::to_string(info.shopID));
    const std::string key = std::to_string(info.shopID);
    used.insert(key);
    ASSERT_TRUE(tShopNamer::shopBaseNames.count(key));
    EXPECT_FALSE(tShopNamer::shopBaseNames.at(key).empty());
    const float fraction = tShopNamer::buyingFraction(info.shopID);
    EXPECT_TRUE(fraction > 0 && fraction < 1) << fraction;
    // Selling back pays something for every spell, and never as much as buying costs.
    for (const tShopItem& item : stock) {
      EXPECT_GE(sellPrice(item, fraction), 1) << item.itemName;
      EXPECT_LT(sellPrice(item, fraction), item.cost) << item.itemName;
    }
  }
  EXPECT_FALSE(used.empty());
  for (const auto& [key, name] : tShopNamer::shopBaseNames)
    EXPECT_TRUE(used.count(key)) << name << " is no level's shop";
  EXPECT_FALSE(tShopNamer::shopNamePrefixes.empty());
  EXPECT_FALSE(tShopNamer::shopNameSuffixes.empty());
}

TEST_F(ShopContent, TheNineSpellsAreForSaleUnderTheirShelfNamesAtPricesThatFollowTheirPower) {
  const auto items = packItems();
  EXPECT_EQ(items.size(), static_cast<std::size_t>(SHOP_SPELLS));
  int cost[SHOP_SPELLS] = {};
  for (int id = 0; id < SHOP_SPELLS; ++id) {
    SCOPED_TRACE("spell " + std::to_string(id));
    const auto found = items.find(std::to_string(id));
    ASSERT_NE(found, items.end());
    const tShopItem& item = found->second;
    // The shop's name carries the name the level's potion shelf shows.
    EXPECT_NE(item.itemName.find(games::getPotionName(id)), std::string::npos) << item.itemName;
    EXPECT_GE(item.itemDesc.size(), 20u);
    EXPECT_LE(item.itemDesc.size(), 90u);  // one or two lines of the keeper's speech
    EXPECT_GT(item.cost, 0);
    cost[id] = item.cost;
  }
  using namespace games;
  // The hint is the cheapest help; spells that clear many tiles cost more than one that clears one.
  for (int id = 1; id < SHOP_SPELLS; ++id) EXPECT_LT(cost[SPELL_HINT], cost[id]) << id;
  for (int many : {SPELL_MULTI, SPELL_EXPLODE, SPELL_LIGHT}) EXPECT_GT(cost[many], cost[SPELL_VANISH]) << many;
}

}  // namespace
}  // namespace adventure
