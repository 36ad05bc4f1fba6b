// The world map of the pack: every level has a node on screen and a visibility row, the map grows
// with progress (islands and landmarks per area, the route up to the current node), and every
// piece a level reveals is in the pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "adventure/map_data.h"
#include "adventure/map_stars.h"
#include "adventure/shop_names.h"
#include "adventure/spell_shop.h"
#include "services/globals.h"
#include "services/player.h"
#include "help/help_system.h"
#include "level_pack_fixture.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "ui/bitmap_font.h"
#include "ui/menu_pages.h"

namespace adventure {
namespace {

class MapContent : public LevelPackTest {};

TEST_F(MapContent, EveryLevelHasANodeOnScreenAndItsShopAName) {
  std::string problem;
  const auto nodes =
      parseMapNodes(platform::readTextLines(std::string(app::assetPrefix) + "mapdata/nodes.bin").value(), &problem);
  EXPECT_EQ(problem, "");
  tShopNamer::Init();
  tShopNamer::Generate(1);
  for (int level = 1; level <= app::LEVEL_COUNT; ++level) {
    SCOPED_TRACE(level);
    const auto found = nodes.find(std::to_string(level));
    ASSERT_NE(found, nodes.end());
    EXPECT_TRUE(found->second.x > 10 && found->second.x < 790 && found->second.y > 10 && found->second.y < 590);
    const int shop = level::levelTypes().List.at(std::to_string(level)).shopID;
    EXPECT_NE(tShopNamer::nameOf(shop), "");
    EXPECT_GT(tShopNamer::buyingFraction(shop), 0.0f);
  }
  // Every spell is for sale at a price.
  const auto stock =
      stockFor(parseShopItems(platform::readTextLines(std::string(app::assetPrefix) + "shop/itemlist.bin").value()),
               app::tPlayer{});
  for (const tShopItem& item : stock) {
    EXPECT_GE(item.id, 0);
    EXPECT_GT(item.cost, 0);
  }
}

// A box of the screen in virtual units.
struct Box {
  float x0, y0, x1, y1;
  bool inside(const Box& outer) const { return x0 >= outer.x0 && y0 >= outer.y0 && x1 <= outer.x1 && y1 <= outer.y1; }
  bool meets(const Box& other) const { return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1; }
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

// The pixels of a frame (cells of `cell` units in a row) with at least `alpha`, as a box in the
// cell's own pixels.
Box inkOf(const platform::Pixmap& strip, int cell, int frame, std::uint32_t alpha) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (int y = 0; y < cell; ++y) {
    for (int x = 0; x < cell; ++x) {
      if ((strip.pixel(frame * cell + x, y) >> 24) < alpha) continue;
      b = {std::min(b.x0, static_cast<float>(x)), std::min(b.y0, static_cast<float>(y)),
           std::max(b.x1, static_cast<float>(x + 1)), std::max(b.y1, static_cast<float>(y + 1))};
    }
  }
  return b;
}

platform::Pixmap packPicture(const std::string& path) {
  const auto pixmap = platform::loadPixmap(std::string(app::assetPrefix) + path);
  EXPECT_TRUE(pixmap) << path;
  return pixmap ? *pixmap : platform::Pixmap();
}

// Every level's node, and the star hopping over the node of the level to play, lie where the player
// can see and click them: inside the frame, below the header, clear of the side panel's buttons and
// of the faerie and her welcome's bubble.
TEST_F(MapContent, EveryNodeAndItsStarLieOnTheVisibleMap) {
  // The map's frame and header as its pictures draw them: opaque from the screen's edge inwards.
  const platform::Pixmap top = packPicture("graphics/screenborder_top.png");
  const platform::Pixmap frame = packPicture("graphics/screenborder.png");
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(frame.empty());
  const float header = inkOf(top, 64, 2, 128).y1;
  const float side = inkOf(frame, 64, 3, 128).x1;
  const float bottom = 64 - inkOf(frame, 64, 7, 128).y0;
  const Box visible{side, header, 800 - side, 600 - bottom};
  EXPECT_GE(header, 55);  // the header's depth as drawn

  // The side panel's buttons in map mode, as the GUI draws them: the left end drawn right to left
  // from the button's left edge, the right end after its width (handles at (64, 29) and (0, 29)).
  const platform::Pixmap button = packPicture("graphics/gui_button.png");
  ASSERT_FALSE(button.empty());
  const Box leftEnd = inkOf(button, 64, 0, 128), rightEnd = inkOf(button, 64, 2, 128);
  std::vector<Box> buttons;
  for (const ui::WidgetRow& row : ui::menuPageTable()) {
    if (row.page != ui::PAGE_MAP || row.kind != ui::WidgetKind::Button) continue;
    if (row.id == ui::GADGET_BUY || row.id == ui::GADGET_SELL) continue;  // shop mode only
    const float left = row.x - row.width * 0.5f * row.scale;
    buttons.push_back({left + (leftEnd.x0 - 64) * row.scale, row.y + (leftEnd.y0 - 29) * row.scale,
                       left + row.width * row.scale + rightEnd.x1 * row.scale, row.y + (leftEnd.y1 - 29) * row.scale});
  }
  ASSERT_EQ(buttons.size(), 4u);

  // The star: every frame of its picture (the glow included), drawn at half size from the handle
  // (32, 58), and at the top of its hop.
  const platform::Pixmap star = packPicture("graphics/mapstar.png");
  ASSERT_FALSE(star.empty());
  Box ink{1e9f, 1e9f, -1e9f, -1e9f};
  for (int f = 0; f < 32; ++f) {
    const Box b = inkOf(star, 64, f, 32);
    ink = {std::min(ink.x0, b.x0), std::min(ink.y0, b.y0), std::max(ink.x1, b.x1), std::max(ink.y1, b.y1)};
  }
  tMapStars hopping;
  hopping.add(0, 0, 1);
  float highest = 0;
  for (int step = 0; step < 200; ++step) {
    hopping.Update();
    highest = std::max(highest, hopping.List[0].alt);
  }
  EXPECT_GT(highest, 10);

  // The faerie and the bubble of her welcome on the map, which points at the star.
  ui::loadFonts();
  help::tHelpSystem faerie;
  faerie.scale = help::HELP_SCALE;
  faerie.loadHelp();
  const auto welcome = faerie.help.find("101");
  ASSERT_NE(welcome, faerie.help.end());
  std::vector<Box> helpBoxes;
  for (const help::tHelpRect& r :
       {help::faerieBox(faerie.stance()),
        help::bubbleBox(faerie.stance(), welcome->second->text.size(), welcome->second->Width)})
    helpBoxes.push_back({r.x, r.y, r.x + r.w, r.y + r.h});

  const auto nodes =
      parseMapNodes(platform::readTextLines(std::string(app::assetPrefix) + "mapdata/nodes.bin").value());
  for (int level = 1; level <= app::LEVEL_COUNT; ++level) {
    SCOPED_TRACE(level);
    const auto found = nodes.find(std::to_string(level));
    ASSERT_NE(found, nodes.end());
    const float x = static_cast<float>(found->second.x), y = static_cast<float>(found->second.y);
    const Box node{x - 4, y - 4, x + 4, y + 4};  // the ring of a finished node
    EXPECT_TRUE(node.inside(visible)) << node << " outside " << visible;
    for (const Box& b : helpBoxes) EXPECT_FALSE(node.meets(b)) << "the node " << node << " under the faerie's " << b;
    for (const float alt : {0.0f, highest}) {
      const Box drawn{x + (ink.x0 - 32) * 0.5f, y - alt + (ink.y0 - 58) * 0.5f, x + (ink.x1 - 32) * 0.5f,
                      y - alt + (ink.y1 - 58) * 0.5f};
      EXPECT_TRUE(drawn.inside(visible)) << "the star " << drawn << " outside " << visible;
      for (const Box& b : buttons) EXPECT_FALSE(drawn.meets(b)) << "the star " << drawn << " under the button " << b;
      for (const Box& b : helpBoxes)
        EXPECT_FALSE(drawn.meets(b)) << "the star " << drawn << " under the faerie's " << b;
    }
  }
}

TEST_F(MapContent, TheMapGrowsWithProgressAndEveryRevealedPieceIsInThePack) {
  struct Case {
    int level, islands, features, routes;
  } cases[] = {{1, 1, 1, 0},   {2, 1, 1, 1},   {11, 1, 1, 10}, {12, 2, 2, 11},
               {45, 5, 5, 44}, {67, 7, 7, 66}, {73, 7, 7, 72}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const tVisibility v = tVisibility::Init(c.level, app::assetPrefix);
    EXPECT_EQ(v.id, c.level);
    EXPECT_EQ(v.maxIsland, c.islands);
    EXPECT_EQ(v.maxFeature, c.features);
    EXPECT_EQ(v.maxRoute, c.routes);
  }
  auto pieces = [](const char* file) {
    std::string problem;
    auto read = parseMapPieces(platform::readTextLines(std::string(app::assetPrefix) + file).value(), &problem);
    EXPECT_EQ(problem, "") << file;
    return read;
  };
  std::string problem;
  const tVisibility all = tVisibility::Init(app::LEVEL_COUNT, app::assetPrefix, &problem);
  EXPECT_EQ(problem, "");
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
