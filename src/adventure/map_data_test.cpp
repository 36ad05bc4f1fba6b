#include "adventure/map_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/pixmap.h"
#include "platform/random.h"

namespace adventure {
namespace {

namespace fs = std::filesystem;

TEST(MapNodes, LaterIdReplacesEarlierAndShortLinesAreSkipped) {
  const auto nodes = parseMapNodes({"1|10|20", "", "2|30", "x|5|6", "01|11|21|extra", "-3|1|2"});
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes.at("1").x, 11);  // "01" is id 1
  EXPECT_EQ(nodes.at("1").y, 21);
  EXPECT_EQ(nodes.at("0").x, 5);  // no digits give 0
  EXPECT_EQ(nodes.at("-3").y, 2);
}

TEST(MapVisibility, RowsAreMatchedAsExactTextAndTheFirstCounts) {
  const std::vector<std::string> rows = {"", "07|9|9|9", " 7|8|8|8", "7|2|3|6", "7|5|5|5", "8|-1|1", "9|-1|0|4"};
  struct Case {
    int level;
    int id, island, feature, route;
  } cases[] = {{7, 7, 2, 3, 6}, {8, 0, 0, 0, 0}, {9, 9, -1, 0, 4}, {10, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    tVisibility v;
    v.readLines(rows, c.level);
    EXPECT_EQ(v.id, c.id);
    EXPECT_EQ(v.maxIsland, c.island);
    EXPECT_EQ(v.maxFeature, c.feature);
    EXPECT_EQ(v.maxRoute, c.route);
  }
  tVisibility none{9, -1, 0, 0};
  EXPECT_FALSE(none.showsIsland(-5));  // -1 reveals no island at all
  tVisibility nothingListed;
  EXPECT_TRUE(nothingListed.showsIsland(0));
  EXPECT_FALSE(nothingListed.showsRoute(1));
}

TEST(MapPieces, FileOrderIsKeptAndShortLinesSkipped) {
  const auto pieces = parseMapPieces({"3,10,20", "1,5", "", "2,-4,7,junk"});
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].id, 3);
  EXPECT_EQ(pieces[1].x, -4);
}

// A map folder with a plain base picture and pieces named by the test.
class MapBake : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qh_map_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "mapdata");
    fs::create_directories(root_ / "graphics/gamemap/islands");
    fs::create_directories(root_ / "graphics/gamemap/features");
    fs::create_directories(root_ / "graphics/gamemap/route");
    picture("graphics/gamemap/map_base.png", platform::Pixmap(MAP_WIDTH, MAP_HEIGHT, kSea));
  }
  void TearDown() override { fs::remove_all(root_); }

  void picture(const std::string& path, const platform::Pixmap& pix) {
    ASSERT_TRUE(platform::savePixmapPng(pix, (root_ / path).string()));
  }
  void text(const std::string& path, const std::string& content) { std::ofstream(root_ / path) << content; }
  std::string root() const { return root_.string() + "/"; }

  static constexpr std::uint32_t kSea = 0xFF0000FF;
  fs::path root_;
};

TEST_F(MapBake, LayersIslandsUnderFeaturesUnderRoutesAndClipsPiecesAtTheEdges) {
  picture("graphics/gamemap/islands/1.png", platform::Pixmap(4, 4, 0xFF00FF00));
  picture("graphics/gamemap/islands/2.png", platform::Pixmap(4, 4, 0xFF00FF01));
  picture("graphics/gamemap/features/1.png", platform::Pixmap(2, 2, 0x80FFFF00));  // pasted: alpha kept
  platform::Pixmap route(3, 1, 0);
  route.setPixel(0, 0, 0xFFFF0000);  // an opaque dot, then transparent pixels
  picture("graphics/gamemap/route/1.png", route);
  picture("graphics/gamemap/route/2.png", platform::Pixmap(1, 1, 0xFF111111));
  // Island 1 hangs over the top-left corner, island 2 over the bottom-right one; island 3 is not revealed.
  text("mapdata/islands.bin", "1,-1,-1\n2,1534,1150\n3,100,100\n");
  text("mapdata/features.bin", "1,1,1\n");
  text("mapdata/route.bin", "1,0,0\n1,1,0\n2,5,5\n");
  const platform::Pixmap map = bakeMapPixmap(tVisibility{1, 2, 1, 1}, root());
  ASSERT_EQ(map.width(), MAP_WIDTH);
  EXPECT_EQ(map.pixel(0, 0), 0xFFFF0000u);      // route over feature-free island corner
  EXPECT_EQ(map.pixel(1, 0), 0xFFFF0000u);      // the later route piece on top
  EXPECT_EQ(map.pixel(2, 0), 0xFF00FF00u);      // its transparent pixels leave the island visible
  EXPECT_EQ(map.pixel(2, 2), 0x80FFFF00u);      // the feature replaced the island, alpha included
  EXPECT_EQ(map.pixel(1535, 1151), 0xFF00FF01u);
  EXPECT_EQ(map.pixel(100, 100), kSea);         // island 3 hidden
  EXPECT_EQ(map.pixel(5, 5), kSea);             // route 2 beyond maxRoute
}

TEST_F(MapBake, MissingFilesAndPiecesLeaveThemOutAndABadBaseGivesNoMap) {
  text("mapdata/islands.bin", "1,0,0\n");  // its picture is missing
  text("mapdata/route.bin", "1,0,0\n");    // so is this one
  const platform::Pixmap map = bakeMapPixmap(tVisibility{1, 5, 5, 5}, root());  // no features file
  ASSERT_FALSE(map.empty());
  EXPECT_EQ(map.pixel(0, 0), kSea);
  const auto strip = bakeToMap(tVisibility{}, root());
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->frameCount(), 108);
  EXPECT_EQ(strip->width(), 128);

  picture("graphics/gamemap/map_base.png", platform::Pixmap(1024, 768, kSea));
  EXPECT_TRUE(bakeMapPixmap(tVisibility{}, root()).empty());
  EXPECT_FALSE(bakeToMap(tVisibility{}, root()));
}

TEST_F(MapBake, TheStarStandsOnTheLevelsNodeAndALevelWithoutANodeGetsNone) {
  text("mapdata/nodes.bin", "1|100|200\n2|300|400\n");
  auto coords = tLevelCoords::Init(nullptr, 2, root());
  ASSERT_EQ(coords.mapStars.List.size(), 1u);
  EXPECT_EQ(coords.mapStars.List[0].x, 300);
  EXPECT_EQ(coords.mapStars.List[0].levelID, 2);
  EXPECT_TRUE(tLevelCoords::Init(nullptr, 73, root()).mapStars.List.empty());
  fs::remove(root_ / "mapdata/nodes.bin");
  EXPECT_TRUE(tLevelCoords::Init(nullptr, 1, root()).List.empty());
}

TEST(MapStars, AStarHopsWithAPeriodOf39StepsAndItsFrameWraps) {
  tMapStars stars;
  stars.add(10, 20, 3);
  stars.List[0].Frame = 31.5f;
  std::vector<int> landings;
  float highest = 0;
  for (int step = 1; step <= 117; ++step) {
    stars.Update();
    if (step == 1) {
      EXPECT_FLOAT_EQ(stars.List[0].Frame, 0.0f);
    }
    highest = std::max(highest, stars.List[0].alt);
    if (stars.List[0].alt == 0) landings.push_back(step);
  }
  EXPECT_EQ(landings, (std::vector<int>{39, 78, 117}));
  EXPECT_NEAR(highest, 19, 1);
}

TEST(MapVortexes, MotesStopWhenThePointerLeavesAndTheVortexGoesWithItsLastMote) {
  platform::seedRandom(5);
  tVortexes v;
  v.add(100, 100, 12, 0.25f, 0.15f, 4, 255, 255, 128);
  int tick = 0;
  for (int step = 0; step < 30; ++step) v.Update(tick += 1);
  tVortex& vortex = v.vortexList.at("4");
  EXPECT_GT(vortex.List.size(), 5u);
  for (const tVortexParticle& p : vortex.List) {
    EXPECT_GE(p.angle, 0);
    EXPECT_LT(p.angle, 360);
  }
  vortex.emitting = false;
  const std::size_t motes = vortex.List.size();
  v.Update(tick += 1);
  EXPECT_LE(v.vortexList.at("4").List.size(), motes);  // no new mote once the pointer left
  v.vortexList.at("4").emitting = true;                 // back on the node: the same vortex emits again
  v.Update(tick += 10);
  EXPECT_EQ(v.vortexList.size(), 1u);
  v.vortexList.at("4").emitting = false;
  int steps = 0;
  while (!v.vortexList.empty() && steps < 1000) {
    v.Update(tick += 1);
    ++steps;
  }
  EXPECT_TRUE(v.vortexList.empty());
  EXPECT_NEAR(steps, 210, 2);
}

TEST(MapVortexes, AMoteAngleBelowZeroWrapsTo360MinusTheRemainder) {
  tVortexes v;
  v.add(0, 0, 6, 0.1f, 0.1f, 1, 200, 50, 0);
  tVortexParticle p;
  p.angle = 2;
  p.spinSpeed = 5;
  v.vortexList.at("1").List.push_back(p);
  v.vortexList.at("1").emitting = false;
  v.Update(0);
  EXPECT_FLOAT_EQ(v.vortexList.at("1").List[0].angle, 357);
}

}  // namespace
}  // namespace adventure
