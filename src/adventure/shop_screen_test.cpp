// The spell shop of the world map through the harness: the real start-up, a signed-in player at
// level 1 (a shop buying back at 50%), and the shop button, a potion and Buy or Sell clicked with
// the injected pointer; leaving for the map saves the player.
#include "adventure/shop_screen.h"
#include "adventure/dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "adventure/overview_map.h"
#include "app/game.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/screens.h"
#include "app/screen_factory.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "level/level_parameters.h"
#include "games/level_run_test_support.h"
#include "help/help_layout_test_support.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace adventure {
namespace {

enum class Act { Buy, Sell };

// One trade of the table: the player carries `carried` of `spell` from the start and holds `groats`
// just before the potion is picked.
struct Trade {
  const char* what;
  int spell;
  int carried;
  std::int64_t groats;
  bool viaShelf;  // pick the potion on the shelf rather than its grid cell
  Act act;
  int presses;
  // What follows.
  std::int64_t groatsAfter;
  int carriedAfter;
  int stockAfter;
  bool buyEnabled, sellEnabled, refused;
};

struct Seen {
  std::int64_t groats = -1;
  int carried = -1;
  int stock = -99;
  bool buyEnabled = false;
  bool sellEnabled = false;
  std::string buyText, sellText, speech;
  int picked = -1;
};

struct Visit {
  Seen unpicked;           // after clicking Buy and Sell with nothing picked
  std::vector<Seen> seen;  // one per trade
  std::string caption;
  float firstScale = -1, restingScale = -1;
  int modeAfterMap = 0;
  std::optional<app::tPlayer> savedOnMap;   // after the Map button
  std::optional<app::tPlayer> savedOnExit;  // after leaving the map from shop mode
  // As the shop's first message shows: the shop's hit shapes the faerie and her bubble touch, and
  // her boxes.
  std::set<platform::HitTag> underFaerie;
  std::vector<help::tHelpRect> faerie;
  int message = 0;
};

class ShopRun : public games::testing_support::LevelRunTest {
 protected:
  // Opens the map at level 1 and, once it has faded in, clicks every 15 frames: the shop button;
  // for each trade the potion and `presses` times Buy or Sell; then the Map button, which saves.
  Visit runShop(const std::vector<Trade>& trades) {
    platform::HarnessOptions options;
    options.maxFrames = 1500;
    options.shotsDir = std::string(QH_BUILD_DIR) + "/reference-shots";
    std::filesystem::create_directories(options.shotsDir);
    platform::Harness* shooter = nullptr;
    std::shared_ptr<tOverviewMap> map;
    Visit visit;
    games::testing_support::PointerClicks pointer;
    std::vector<std::function<void(tShop&)>> steps;
    // Where the page puts a button, shown or not.
    const auto press = [&](int id) {
      const auto b = ui::gui().button.find(id);
      ASSERT_TRUE(b) << id;
      pointer.click(b->x + b->width * b->scale / 2, b->y);
    };
    steps.push_back([&](tShop&) { pointer.click(720, 490); });  // Spell Shop
    // Buy and Sell are hidden until a potion is picked: clicking where they stand trades nothing.
    steps.push_back([&](tShop&) {
      visit.underFaerie = help::testing_support::tagsUnderFaerie(games::LAYER_SHOP);
      visit.faerie = help::testing_support::faerieBoxes();
      if (!help::helpSystem().currentHelp.empty()) visit.message = help::helpSystem().currentHelp.front()->id;
      press(ui::GADGET_BUY);
    });
    steps.push_back([&](tShop&) { press(ui::GADGET_SELL); });
    steps.push_back([&](tShop& shop) { visit.unpicked = record(shop); });
    for (const Trade& t : trades) {
      steps.push_back([&](tShop& shop) {
        app::currentPlayer->groats = t.groats;
        const auto& bottle = shop.shelf.bottle[static_cast<std::size_t>(t.spell)];
        if (t.viaShelf)
          pointer.click(static_cast<float>(shop.shelf.x + bottle[0]), static_cast<float>(shop.shelf.y + bottle[1]));
        else pointer.click(shop.cellX(t.spell), shop.cellY(t.spell));
      });
      for (int i = 0; i < t.presses; ++i) {
        steps.push_back([&](tShop&) { press(t.act == Act::Buy ? ui::GADGET_BUY : ui::GADGET_SELL); });
      }
      steps.push_back([&](tShop& shop) {
        visit.seen.push_back(record(shop));
        if (t.refused) shooter->writeShot("map-shop-refusal");
      });
    }
    steps.push_back([&](tShop& shop) {
      shooter->writeShot("map-shop");
      visit.caption = level::levelParameters ? level::levelParameters->general.levelName : "";
      visit.restingScale = shop.stockItems[6].scale;
      pointer.click(720, 455);  // Map
    });
    // Back into the shop for one more potion, then out through the pause screen's exit.
    steps.push_back([&](tShop&) {
      visit.savedOnMap = savedPlayer();
      visit.modeAfterMap = map->MODE;
      pointer.click(720, 490);
    });
    steps.push_back([&](tShop& shop) {
      app::currentPlayer->groats = 80;
      pointer.click(shop.cellX(6), shop.cellY(6));
    });
    steps.push_back([&](tShop&) { press(ui::GADGET_BUY); });
    steps.push_back([&](tShop&) { map->RETURN_TO_FRONTEND = 1; });
    std::size_t next = 0;
    int start = -1;
    options.onFrame = [&](int frame) {
      pointer.release();
      if (!map || !map->shop || next >= steps.size()) return;
      if (visit.firstScale < 0) visit.firstScale = map->shop->stockItems[0].scale;
      if (start < 0) {
        if (map->FULLSCREENFADER->alpha <= 0 && map->mapFader->alpha >= 1) start = frame;
        return;
      }
      if ((frame - start) % 15 == 0) steps[next++](*map->shop);
    };
    platform::Harness harness(options);
    shooter = &harness;
    app::RunOptions run = headlessRun();
    app::GameSession session(run);
    app::GameSequenceServices services;
    app::GameScreenFactory factory;
    app::startUp(session, factory, services, false);
    if (!app::playerProfiles().addPlayer("Shopper") || !app::currentPlayer) return visit;
    app::tPlayer& player = *app::currentPlayer;
    player.level = 1;
    player.spellcasts = {};
    for (const Trade& t : trades) player.spellcasts[static_cast<std::size_t>(t.spell)] = t.carried;
    map = std::make_shared<tOverviewMap>();
    app::runningScreens().overviewMap = map;
    try {
      map->initialise();
      map->Play();
    } catch (const platform::HarnessStop&) {
    }
    EXPECT_EQ(next, steps.size()) << "the clicks did not all happen";
    visit.savedOnExit = savedPlayer();
    app::runningScreens().overviewMap.reset();
    return visit;
  }

  static std::optional<app::tPlayer> savedPlayer() {
    std::ifstream file(app::playerProfiles().playersFolder() + app::currentPlayer->filename, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string why;
    return app::tPlayerProfiles::decodePlayer(bytes, why);
  }

  static Seen record(const tShop& shop) {
    Seen seen;
    seen.picked = shop.pickedItem;
    seen.groats = app::currentPlayer->groats;
    seen.speech = shop.speech.currentParagraph ? shop.speech.currentParagraph->rawText : std::string();
    if (seen.picked < 0) return seen;
    seen.carried = app::currentPlayer->spellcasts[static_cast<std::size_t>(seen.picked)];
    seen.stock = shop.stockItems[static_cast<std::size_t>(seen.picked)].numberAvailable;
    const auto buy = ui::gui().button.find(ui::GADGET_BUY);
    const auto sell = ui::gui().button.find(ui::GADGET_SELL);
    seen.buyEnabled = buy && buy->visible && buy->enabled;
    seen.sellEnabled = sell && sell->visible && sell->enabled;
    seen.buyText = buy ? buy->text : "";
    seen.sellText = sell ? sell->text : "";
    return seen;
  }
};

bool isRefusal(const std::string& text) {
  for (const char* r :
       {"You don't have enough groats for that.", "You don't have enough money.", "Sorry, that item is too expensive.",
        "You cannot afford it.", "You need more money to buy that."}) {
    if (text == r) return true;
  }
  return false;
}

TEST_F(ShopRun, BuyingAndSellingWithThePointerAsATableOfCasesAndSavedOnLeaving) {
  // Level 1's shop buys back at 50%. Costs: Hint (0) 25, Vanish (1) 40, Swap (2) 60,
  // Chainbreak (3) 50, Enchantment (4) 55, Multi (5) 90, Shuffle (8) 45.
  const std::vector<Trade> trades = {
      {"enough groats", 2, 0, 100, false, Act::Buy, 1, 40, 1, 2, true, true, false},
      {"exactly the cost leaves 0", 0, 0, 25, false, Act::Buy, 1, 0, 1, 2, true, true, false},
      {"one groat short is refused in words", 3, 0, 49, false, Act::Buy, 1, 49, 0, 3, true, false, true},
      {"buying up to a full shelf, then no stock", 8, 1, 100, false, Act::Buy, 3, 10, 3, 0, false, true, false},
      {"a full carry is offered no stock", 1, 3, 500, false, Act::Buy, 1, 500, 3, 0, false, true, false},
      {"selling pays the truncated half, picked on the shelf", 4, 1, 0, true, Act::Sell, 1, 27, 0, 3, true, false,
       false},
      {"nothing to sell", 5, 0, 7, false, Act::Sell, 2, 7, 0, 3, true, false, false},
  };
  const Visit visit = runShop(trades);
  ASSERT_EQ(visit.seen.size(), trades.size());
  // The faerie greets the shop beside the shopkeeper (drawn from x 35 to 265 over the bottom-left
  // corner), clear of her, of the potions and of the buttons at the right.
  EXPECT_EQ(visit.message, 301);
  EXPECT_TRUE(visit.underFaerie.empty());
  ASSERT_EQ(visit.faerie.size(), 2u);
  for (const help::tHelpRect& r : visit.faerie) {
    EXPECT_GE(r.x, 265);
    EXPECT_LE(r.x + r.w, 670);
    EXPECT_LE(r.y + r.h, 600);
  }
  EXPECT_EQ(visit.unpicked.picked, -1);
  EXPECT_EQ(visit.unpicked.groats, 0);
  const int costs[] = {25, 40, 60, 50, 55, 90, 80, 100, 45};
  for (std::size_t i = 0; i < trades.size(); ++i) {
    const Trade& t = trades[i];
    const Seen& seen = visit.seen[i];
    SCOPED_TRACE(t.what);
    EXPECT_EQ(seen.picked, t.spell);
    EXPECT_EQ(seen.groats, t.groatsAfter);
    EXPECT_EQ(seen.carried, t.carriedAfter);
    EXPECT_EQ(seen.stock, t.stockAfter);
    EXPECT_EQ(seen.buyEnabled, t.buyEnabled);
    EXPECT_EQ(seen.sellEnabled, t.sellEnabled);
    EXPECT_EQ(isRefusal(seen.speech), t.refused) << seen.speech;
    EXPECT_EQ(seen.buyText, "Buy for " + std::to_string(costs[t.spell]));
    EXPECT_EQ(seen.sellText, "Sell for " + std::to_string(costs[t.spell] / 2));
  }
  EXPECT_EQ(visit.seen[0].speech, "Swaps any two tiles, near or far.");              // the picked potion's description
  EXPECT_EQ(visit.caption.rfind("Mossbank Apothecary - ", 0), 0u) << visit.caption;  // the shop's generated name
  EXPECT_EQ(visit.firstScale, 0.0f);                                                 // potions grow in from nothing
  EXPECT_FLOAT_EQ(visit.restingScale, 0.6f * 0.85f * 0.6f);
  // Leaving for the map saved what was bought and sold; leaving the map from the shop saves too.
  EXPECT_EQ(visit.modeAfterMap, MAPMODE_MAP);
  ASSERT_TRUE(visit.savedOnMap.has_value());
  EXPECT_EQ(visit.savedOnMap->groats, trades.back().groatsAfter);
  for (const Trade& t : trades)
    EXPECT_EQ(visit.savedOnMap->spellcasts[static_cast<std::size_t>(t.spell)], t.carriedAfter) << t.what;
  ASSERT_TRUE(visit.savedOnExit.has_value());
  EXPECT_EQ(visit.savedOnExit->groats, 0);
  EXPECT_EQ(visit.savedOnExit->spellcasts[6], 1);
}

}  // namespace
}  // namespace adventure
