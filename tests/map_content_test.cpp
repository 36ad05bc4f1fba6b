// The world map of the pack: every level has a node on screen and a visibility row, the map grows
// with progress (islands and landmarks per area, the route up to the current node), and every
// piece a level reveals is in the pack.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "adventure/map_data.h"
#include "adventure/shop_names.h"
#include "adventure/spell_shop.h"
#include "app/globals.h"
#include "app/player.h"
#include "level_pack_fixture.h"
#include "platform/stream.h"

namespace adventure {
namespace {

class MapContent : public LevelPackTest {};

TEST_F(MapContent, EveryLevelHasANodeOnScreenAndItsShopAName) {
  const auto nodes = parseMapNodes(platform::readTextLines(std::string(app::assetPrefix) + "mapdata/nodes.bin").value());
  tShopNamer::Init();
  tShopNamer::Generate(1);
  for (int level = 1; level <= app::LEVEL_COUNT; ++level) {
    SCOPED_TRACE(level);
    const auto found = nodes.find(std::to_string(level));
    ASSERT_NE(found, nodes.end());
    EXPECT_TRUE(found->second.x > 10 && found->second.x < 790 && found->second.y > 10 && found->second.y < 590);
    const int shop = level::levelTypes.List.at(std::to_string(level)).shopID;
    EXPECT_NE(tShopNamer::nameOf(shop), "");
    EXPECT_GT(tShopNamer::buyingFraction(shop), 0.0f);
  }
  // Every spell is for sale at a price.
  const auto stock = stockFor(parseShopItems(platform::readTextLines(std::string(app::assetPrefix) + "shop/itemlist.bin").value()),
                              app::tPlayer{});
  for (const tShopItem& item : stock) {
    EXPECT_GE(item.id, 0);
    EXPECT_GT(item.cost, 0);
  }
}

TEST_F(MapContent, TheMapGrowsWithProgressAndEveryRevealedPieceIsInThePack) {
  struct Case {
    int level, islands, features, routes;
  } cases[] = {{1, 1, 1, 0}, {2, 1, 1, 1}, {11, 1, 1, 10}, {12, 2, 2, 11}, {45, 5, 5, 44}, {67, 7, 7, 66}, {73, 7, 7, 72}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const tVisibility v = tVisibility::Init(c.level, app::assetPrefix);
    EXPECT_EQ(v.id, c.level);
    EXPECT_EQ(v.maxIsland, c.islands);
    EXPECT_EQ(v.maxFeature, c.features);
    EXPECT_EQ(v.maxRoute, c.routes);
  }
  auto pieces = [](const char* file) {
    return parseMapPieces(platform::readTextLines(std::string(app::assetPrefix) + file).value());
  };
  const tVisibility all = tVisibility::Init(app::LEVEL_COUNT, app::assetPrefix);
  struct Kind {
    const char* file;
    const char* folder;
    bool (tVisibility::*shows)(int) const;
  };
  for (const Kind& k : {Kind{"mapdata/islands.bin", "islands/", &tVisibility::showsIsland},
                        Kind{"mapdata/features.bin", "features/", &tVisibility::showsFeature},
                        Kind{"mapdata/route.bin", "route/", &tVisibility::showsRoute}}) {
    for (const auto& p : pieces(k.file)) {
      if ((all.*k.shows)(p.id)) {
        EXPECT_TRUE(inPack(std::string("graphics/gamemap/") + k.folder + std::to_string(p.id) + ".png")) << p.id;
      }
    }
  }

  // The whole map bakes into its 108 tiles; the first level's map is plainer than the last's.
  const auto first = bakeMapPixmap(tVisibility::Init(1, app::assetPrefix), app::assetPrefix);
  const auto last = bakeMapPixmap(all, app::assetPrefix);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(last.empty());
  EXPECT_NE(first.pixels(), last.pixels());
  if (const char* shot = std::getenv("QH_MAP_SHOT")) platform::savePixmapPng(last, shot);
}

}  // namespace
}  // namespace adventure
