/*
 * Checks the shop file parsers against empty, short, repeated and out-of-range lines and against
 * extreme prices, then runs buying and selling through stockFor, buyItem and sellItem as a table
 * of cases on spell 4, comparing the result, groats, carry and stock after each. Every case also
 * confirms that a slot missing from the list is refused both ways. A last check covers stock left
 * in a slot after the carry has already filled.
 */
#include "adventure/spell_shop.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace adventure {
namespace {

TEST(SpellShopFiles, ItemListAndShelfPositionsSkipWhatCannotBeUsed) {
  // Only id 0 survives: the empty line, the three-field Vanish line and the negative Swap cost are
  // dropped, and the five-field Hint line replaces the first one.
  const auto items =
      parseShopItems({"0|Hint|Shows a move|25", "", "1|Vanish|Short", "0|Hint|Better|30|x", "2|Swap|Free?|-5"});
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items.at("0").cost, 30);
  EXPECT_EQ(items.at("0").itemDesc, "Better");

  // Empty lines no longer move the Hint bottle to (0, 0); ids outside 0..8 write nothing.
  const auto bottles =
      parseShopShelfPositions({"0|-41|20", "", "9|5|5", "-1|7|7", "3|10", "4|100|-3", "4|50|-3"}, 0.75f);
  EXPECT_EQ(bottles[0][0], -30);  // -30.75 truncates towards zero
  EXPECT_EQ(bottles[0][1], 15);
  // The second id 4 line replaces the first: 50 × 0.75 = 37.5 gives 37, and -3 × 0.75 = -2.25
  // gives -2.
  EXPECT_EQ(bottles[4][0], 37);
  EXPECT_EQ(bottles[4][1], -2);
  // "3|10" has only two fields, so slot 3 keeps its zero.
  EXPECT_EQ(bottles[3][0], 0);
}

// A free potion is sold for nothing; any dearer price is kept as read, the largest as the int bound.
TEST(SpellShopFiles, EveryPriceOfZeroOrMoreIsSold) {
  // Every cost here is 0 or more, so all five are kept; the eleven-digit cost is read at the int
  // bound rather than skipped.
  const auto items =
      parseShopItems({"0|Hint|a|1", "1|Vanish|b|0", "2|Swap|c|100000", "3|Chain|d|100001", "4|Enchant|e|99999999999"});
  EXPECT_EQ(items.size(), 5u);
  ASSERT_EQ(items.count("1"), 1u);
  EXPECT_EQ(items.at("1").cost, 0);
  ASSERT_EQ(items.count("3"), 1u);
  EXPECT_EQ(items.at("3").cost, 100001);
  ASSERT_EQ(items.count("4"), 1u);
  EXPECT_EQ(items.at("4").cost, std::numeric_limits<int>::max());
}

// Each case trades spell 4 from a one-entry list, so stock starts at the limit minus the carry: a
// carry of 0 gives 3, a carry of 5 gives -2.
TEST(SpellShopTrade, BuyingAndSellingAsATableOfCases) {
  enum Act { Buy, Sell };
  struct Case {
    const char* what;
    Act act;
    int carried;
    std::int64_t groats;
    int cost;
    float fraction;
    tTrade result;
    std::int64_t groatsAfter;
    int carriedAfter;
    int stockAfter;
  } cases[] = {
      {"exact cost leaves 0 groats", Buy, 0, 25, 25, 0.5f, tTrade::Done, 0, 1, 2},
      {"one groat short is refused with words", Buy, 0, 24, 25, 0.5f, tTrade::NotEnoughGroats, 24, 0, 3},
      {"no stock left", Buy, 3, 100, 25, 0.5f, tTrade::Refused, 100, 3, 0},
      {"stock below 0 from a bigger carry", Buy, 5, 100, 25, 0.5f, tTrade::Refused, 100, 5, -2},
      {"selling pays the truncated fraction", Sell, 1, 0, 25, 0.5f, tTrade::Done, 12, 0, 3},
      {"nothing carried cannot be sold", Sell, 0, 7, 25, 0.5f, tTrade::Refused, 7, 0, 3},
      {"a shop without a rate pays nothing", Sell, 2, 7, 25, 0.0f, tTrade::Done, 7, 1, 2},
      {"a negative rate pays nothing", Sell, 2, 7, 25, -1.0f, tTrade::Done, 7, 1, 2},
      {"selling at the groat bound keeps the bound", Sell, 1, app::MAX_GROATS, 25, 0.5f, tTrade::Done, app::MAX_GROATS,
       0, 3},
      {"selling near the bound stops at it", Sell, 1, app::MAX_GROATS - 5, 25, 0.5f, tTrade::Done, app::MAX_GROATS, 0,
       3},
      {"groats past any bound never wrap", Sell, 1, std::numeric_limits<std::int64_t>::max(), 25, 1.0f, tTrade::Done,
       app::MAX_GROATS, 0, 3},
      {"buying at the bound", Buy, 0, app::MAX_GROATS, 25, 0.5f, tTrade::Done, app::MAX_GROATS - 25, 1, 2},
      {"a free potion with no groats", Buy, 0, 0, 0, 0.5f, tTrade::Done, 0, 1, 2},
      {"a free potion takes no groats", Buy, 0, 7, 0, 0.5f, tTrade::Done, 7, 1, 2},
      {"a free potion sells for nothing", Sell, 1, 7, 0, 1.0f, tTrade::Done, 7, 0, 3},
      {"the dearest price at four times pays up to the groat bound", Sell, 1, 0, std::numeric_limits<int>::max(), 4.0f,
       tTrade::Done, app::MAX_GROATS, 0, 3},
      {"the dearest price is more than a full purse", Buy, 0, app::MAX_GROATS, std::numeric_limits<int>::max(), 0.5f,
       tTrade::NotEnoughGroats, app::MAX_GROATS, 0, 3},
  };
  // A fresh player and fresh stock per case, so no case depends on the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::tPlayer player;
    player.groats = c.groats;
    player.spellcasts[4] = c.carried;
    tShopItem offer;
    offer.id = 4;
    offer.itemName = "Enchant";
    offer.cost = c.cost;
    // Only "4" is listed, so every other slot, slot 0 included, comes back with id -1.
    const auto stock = stockFor({{"4", offer}}, player);
    // A copy: the trade changes this item and leaves the built array as it was.
    tShopItem item = stock[4];
    // Example: selling at 25 × 0.5 = 12.5 pays 12, the carry goes from 1 to 0 and the stock from 2
    // to 3.
    EXPECT_EQ(c.act == Buy ? buyItem(item, player) : sellItem(item, player, c.fraction), c.result);
    // Near the bound, MAX_GROATS - 5 plus 12 ends at MAX_GROATS, and a purse at the int64 maximum
    // also ends at MAX_GROATS.
    EXPECT_EQ(player.groats, c.groatsAfter);
    EXPECT_EQ(player.spellcasts[4], c.carriedAfter);
    EXPECT_EQ(item.numberAvailable, c.stockAfter);
    EXPECT_EQ(stock[0].id, -1);  // not in the list: not for sale
    tShopItem missing = stock[0];
    // Slot 0 fails forSale, so both trades are refused whatever the player carries or holds.
    EXPECT_EQ(buyItem(missing, player), tTrade::Refused);
    EXPECT_EQ(sellItem(missing, player, 1), tTrade::Refused);
  }

  // Stock left over from before the player's carry filled up buys nothing more.
  app::tPlayer full;
  full.groats = 500;
  full.spellcasts[4] = SHOP_STOCK_LIMIT;
  tShopItem stale;
  stale.id = 4;
  stale.cost = 25;
  stale.numberAvailable = 1;
  // The slot claims one left, but the carry already equals SHOP_STOCK_LIMIT, so buyItem refuses
  // before looking at groats, and neither purse nor carry moves.
  EXPECT_EQ(buyItem(stale, full), tTrade::Refused);
  EXPECT_EQ(full.spellcasts[4], SHOP_STOCK_LIMIT);
  EXPECT_EQ(full.groats, 500);
}

}  // namespace
}  // namespace adventure
