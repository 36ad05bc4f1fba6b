/*
 * Tests the map readers and the baking against small in-memory lines or a temporary map folder,
 * and steps the star and vortex animations directly. The MapBake fixture gives each test its own
 * folder with a plain base picture of the right size. Tests write only the data files and pictures
 * they need and then read the results through the same calls the map screen uses. The field test
 * builds the problem text each value should give and compares it with what the readers report.
 */
#include "adventure/map_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/pixmap.h"
#include "platform/random.h"

namespace adventure {
namespace {

namespace fs = std::filesystem;

TEST(MapNodes, ALaterLineForALevelReplacesTheEarlierAndExtraFieldsAreIgnored) {
  std::string problem;
  // "01" is read as level 1 and replaces "1|10|20"; the fourth field lies beyond the three node
  // fields and is ignored.
  const auto nodes = parseMapNodes({"1|10|20", "", "2|30|40", "01|11|21|extra"}, &problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes.at("1").x, 11);  // "01" is level 1
  EXPECT_EQ(nodes.at("1").y, 21);
  EXPECT_EQ(nodes.at("2").y, 40);
}

TEST(MapVisibility, RowsAreMatchedAsExactTextAndTheFirstCounts) {
  // Neither "07" nor " 7" is the text "7", so level 7 takes "7|2|3|6", the first exact row;
  // "7|5|5|5" comes too late.
  const std::vector<std::string> rows = {"", "07|9|9|9", " 7|8|8|8", "7|2|3|6", "7|5|5|5", "8|-1|1|0", "9|-1|0|4"};
  struct Case {
    int level;
    int id, island, feature, route;
  } cases[] = {{7, 7, 2, 3, 6}, {8, 8, -1, 1, 0}, {9, 9, -1, 0, 4}, {10, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    tVisibility v;
    EXPECT_EQ(v.readLines(rows, c.level), "");
    EXPECT_EQ(v.id, c.id);
    EXPECT_EQ(v.maxIsland, c.island);
    EXPECT_EQ(v.maxFeature, c.feature);
    EXPECT_EQ(v.maxRoute, c.route);
  }
  tVisibility none{9, -1, 0, 0};
  // The -1 test comes before the comparison, so even -5 <= -1 is hidden.
  EXPECT_FALSE(none.showsIsland(-5));  // -1 reveals no island at all
  tVisibility nothingListed;
  // Default limits of 0 still reveal piece 0, and only piece 0.
  EXPECT_TRUE(nothingListed.showsIsland(0));
  EXPECT_FALSE(nothingListed.showsRoute(1));
}

TEST(MapPieces, FileOrderIsKeptAndExtraFieldsIgnored) {
  // "junk" lies beyond the three piece fields and is ignored; -4 is inside the X range.
  const auto pieces = parseMapPieces({"3,10,20", "", "2,-4,7,junk"});
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].id, 3);
  EXPECT_EQ(pieces[1].x, -4);
}

// A map folder with a plain base picture and pieces named by the test.
class MapBake : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name combines the random seed and the test's name, so tests get separate folders;
    // remove_all clears what an earlier run left.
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
  // The trailing slash is needed because the readers join root and path by plain concatenation.
  std::string root() const { return root_.string() + "/"; }

  // The base picture's fill, used to check that a pixel was left uncovered.
  static constexpr std::uint32_t kSea = 0xFF0000FF;
  fs::path root_;
};

// Limits {1, 2, 1, 1}: islands up to 2, features and routes up to 1. Island 1 at (-1, -1) covers
// pixels 0 to 2, feature 1 covers (1, 1) to (2, 2), and route 1 is drawn twice, at x 0 and at x 1.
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
  // Each route 1 has an opaque pixel at its x and transparent ones after it, so (2, 0) gets only
  // transparent pixels.
  text("mapdata/route.bin", "1,0,0\n1,1,0\n2,5,5\n");
  const platform::Pixmap map = bakeMapPixmap(tVisibility{1, 2, 1, 1}, root());
  ASSERT_EQ(map.width(), MAP_WIDTH);
  EXPECT_EQ(map.pixel(0, 0), 0xFFFF0000u);  // route over feature-free island corner
  EXPECT_EQ(map.pixel(1, 0), 0xFFFF0000u);  // the later route piece on top
  EXPECT_EQ(map.pixel(2, 0), 0xFF00FF00u);  // its transparent pixels leave the island visible
  EXPECT_EQ(map.pixel(2, 2), 0x80FFFF00u);  // the feature replaced the island, alpha included
  // Island 2 at (1534, 1150) keeps only its top-left 2 x 2 pixels inside the picture.
  EXPECT_EQ(map.pixel(1535, 1151), 0xFF00FF01u);
  EXPECT_EQ(map.pixel(100, 100), kSea);  // island 3 hidden
  EXPECT_EQ(map.pixel(5, 5), kSea);      // route 2 beyond maxRoute
}

TEST_F(MapBake, MissingFilesAndPiecesLeaveThemOutAndABadBaseGivesNoMap) {
  // No features file is written: with no lines it adds no pieces and is not treated as refused.
  text("mapdata/islands.bin", "1,0,0\n");                                       // its picture is missing
  text("mapdata/route.bin", "1,0,0\n");                                         // so is this one
  const platform::Pixmap map = bakeMapPixmap(tVisibility{1, 5, 5, 5}, root());  // no features file
  ASSERT_FALSE(map.empty());
  EXPECT_EQ(map.pixel(0, 0), kSea);
  const auto strip = bakeToMap(tVisibility{}, root());
  ASSERT_TRUE(strip);
  // 1536 / 128 by 1152 / 128 gives 12 x 9 = 108 tiles.
  EXPECT_EQ(strip->frameCount(), 108);
  EXPECT_EQ(strip->width(), 128);

  // A base of the wrong size is rejected by both the pixmap bake and the tiled one.
  picture("graphics/gamemap/map_base.png", platform::Pixmap(1024, 768, kSea));
  EXPECT_TRUE(bakeMapPixmap(tVisibility{}, root()).empty());
  EXPECT_FALSE(bakeToMap(tVisibility{}, root()));
}

TEST_F(MapBake, TheStarStandsOnTheLevelsNodeAndALevelWithoutANodeGetsNone) {
  text("mapdata/nodes.bin", "1|100|200\n2|300|400\n");
  // A null fader is enough here, since only node placement is checked.
  auto coords = tLevelCoords::Init(nullptr, 2, root());
  ASSERT_EQ(coords.mapStars.List.size(), 1u);
  EXPECT_EQ(coords.mapStars.List[0].x, 300);
  EXPECT_EQ(coords.mapStars.List[0].levelID, 2);
  // Level 73 has no row in this file, so no star is placed.
  EXPECT_TRUE(tLevelCoords::Init(nullptr, 73, root()).mapStars.List.empty());
  fs::remove(root_ / "mapdata/nodes.bin");
  // A missing node file is reported on stderr but gives an empty table, not a refusal.
  EXPECT_TRUE(tLevelCoords::Init(nullptr, 1, root()).List.empty());
}

// Each field of the map files at its edges, past them and with hostile values, through the readers
// that the map screen uses: a value outside its field's range refuses the whole file, naming the
// file, the line and the field.
TEST_F(MapBake, EveryFieldIsRefusedOutsideItsRangeNamingFileLineAndField) {
  struct Field {
    const char* file;
    const char* first;  // a good first line
    const char* row;    // the second line, "%" standing for the field under test
    const char* key;
    long long lo, hi;
  };
  // Bounds match the range tables, with 73 as the LEVEL limit, 255 as the id and reveal limit, and
  // the map size as the piece offsets.
  const Field fields[] = {
      {"mapdata/nodes.bin", "1|100|100", "%|400|300", "LEVEL", 1, 73},
      {"mapdata/nodes.bin", "1|100|100", "5|%|300", "X", 0, 800},
      {"mapdata/nodes.bin", "1|100|100", "5|400|%", "Y", 0, 600},
      {"mapdata/visibility.bin", "1|0|0|0", "%|1|1|1", "LEVEL", 1, 73},
      {"mapdata/visibility.bin", "1|0|0|0", "5|%|1|1", "MAXISLAND", -1, 255},
      {"mapdata/visibility.bin", "1|0|0|0", "5|1|%|1", "MAXFEATURE", -1, 255},
      {"mapdata/visibility.bin", "1|0|0|0", "5|1|1|%", "MAXROUTE", -1, 255},
      {"mapdata/islands.bin", "1,0,0", "%,0,0", "ID", 0, 255},
      {"mapdata/features.bin", "1,0,0", "1,%,0", "X", -1536, 1536},
      {"mapdata/route.bin", "1,0,0", "1,0,%", "Y", -1152, 1152},
  };
  // The problem the readers report for the map folder as it stands.
  const auto read = [this](const std::string& file) {
    std::string problem;
    // Node problems are read from tLevelCoords::problem, the field the screen keeps.
    if (file == "mapdata/nodes.bin") return tLevelCoords::Init(nullptr, 5, root()).problem;
    if (file == "mapdata/visibility.bin") {
      tVisibility::Init(5, root(), &problem);
    } else if (bakeMapPixmap(tVisibility{5, -1, -1, -1}, root(), &problem).empty() == problem.empty()) {
      ADD_FAILURE() << "a map baked from a refused file, or none from good ones";
    }
    return problem;
  };
  for (const Field& f : fields) {
    std::vector<std::string> values;
    // Each bound, one past each, 0, the smallest int, and a number too large for an int.
    for (long long v : {f.lo, f.hi, f.lo - 1, f.hi + 1, 0LL, -2147483648LL, 99999999999LL})
      values.push_back(std::to_string(v));
    for (const char* hostile : {"abc", "", "1.5", "7x"}) values.push_back(hostile);
    for (const std::string& value : values) {
      SCOPED_TRACE(std::string(f.file) + " " + f.key + " = \"" + value + "\"");
      std::string row = f.row;
      row.replace(row.find('%'), 1, value);
      text(f.file, std::string(f.first) + "\n" + row + "\n");
      const std::string bounds = std::to_string(f.lo) + " to " + std::to_string(f.hi);
      std::string expected = std::string(f.file) + ": line 2: " + f.key + " is ";
      char* end = nullptr;
      const long long number = std::strtoll(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0') {
        expected += "\"" + value + "\", not a whole number from " + bounds;
      } else if (number >= f.lo && number <= f.hi) {
        expected.clear();
      } else {
        expected += value + "; it must be " + bounds;
      }
      EXPECT_EQ(read(f.file), expected);
      // Removing the file lets the next value start from a folder without it.
      fs::remove(root_ / f.file);
    }
  }

  // A line short of a field, and a file of more rows than the map can use.
  text("mapdata/nodes.bin", "5|400\n");
  const tLevelCoords coords = tLevelCoords::Init(nullptr, 5, root());
  EXPECT_EQ(coords.problem, "mapdata/nodes.bin: line 1: Y is missing");
  // A refused node file leaves no node for level 5 and so no star.
  EXPECT_TRUE(coords.mapStars.List.empty());
  std::string rows;
  for (int n = 0; n < MAP_ROWS_MAX; ++n) rows += "1,0,0\n";
  text("mapdata/route.bin", rows);
  // Exactly MAP_ROWS_MAX rows are still accepted.
  EXPECT_EQ(read("mapdata/route.bin"), "");
  text("mapdata/route.bin", rows + "\n1,0,0\n");
  EXPECT_EQ(read("mapdata/route.bin"), "mapdata/route.bin: line 258: the file has more than 256 rows");
}

TEST(MapStars, AStarHopsWithAPeriodOf39StepsAndItsFrameWraps) {
  tMapStars stars;
  stars.add(10, 20, 3);
  // Set near the end of its cycle so that the first Update wraps it back to 0.
  stars.List[0].Frame = 31.5f;
  std::vector<int> landings;
  float highest = 0;
  for (int step = 1; step <= 117; ++step) {
    stars.Update();
    if (step == 1) {
      EXPECT_FLOAT_EQ(stars.List[0].Frame, 0.0f);
    }
    highest = std::max(highest, stars.List[0].alt);
    // Steps where the star is back on the ground; the test expects one every 39 steps.
    if (stars.List[0].alt == 0) landings.push_back(step);
  }
  EXPECT_EQ(landings, (std::vector<int>{39, 78, 117}));
  EXPECT_NEAR(highest, 19, 1);
}

TEST(MapVortexes, MotesStopWhenThePointerLeavesAndTheVortexGoesWithItsLastMote) {
  // A fixed seed makes the number of motes and the steps until the vortex empties repeatable.
  platform::seedRandom(5);
  tVortexes v;
  v.add(100, 100, 12, 0.25f, 0.15f, 4, 255, 255, 128);
  int tick = 0;
  for (int step = 0; step < 30; ++step) v.Update(tick += 1);
  // Vortexes are keyed by their id as decimal text.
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
  v.vortexList.at("4").emitting = true;                // back on the node: the same vortex emits again
  v.Update(tick += 10);
  EXPECT_EQ(v.vortexList.size(), 1u);
  v.vortexList.at("4").emitting = false;
  int steps = 0;
  // The step cap ends the loop if the vortex never empties.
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
  // With angle 2 and spin 5, the mote's angle passes below zero, and the test expects it to come
  // back as 357.
  v.Update(0);
  EXPECT_FLOAT_EQ(v.vortexList.at("1").List[0].angle, 357);
}

}  // namespace
}  // namespace adventure
