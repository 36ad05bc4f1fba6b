// Highlight boxes and their generators against fake screens held in the screens' globals.
#include "help/highlight_generators.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "services/screens.h"
#include "help/help_views.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "ui/gui.h"

namespace help {
namespace {

template <class View, class State>
class FakeLevel : public app::tLevelScreen, public View {
 public:
  State state;
  State helpState() const override { return state; }
  int Play() override { return 0; }
  void updateLogic() override {}
  void drawScreen() override {}
  bool loopDone() const override { return true; }
  void abortGame() override {}
  int hudPage() const override { return 0; }
};
using FakeMatchThree = FakeLevel<tMatchThreeHelpView, tMatchThreeHelpState>;
using FakeGears = FakeLevel<tGearsHelpView, tGearsHelpState>;
using FakeMirrors = FakeLevel<tMirrorsHelpView, tMirrorsHelpState>;

struct Rect {
  int x, y, w, h;
  bool operator==(const Rect&) const = default;
};
std::vector<Rect> rects(const std::shared_ptr<tHighlightList>& list) {
  std::vector<Rect> out;
  if (list)
    for (const auto& b : *list) out.push_back({b->x, b->y, b->w, b->h});
  return out;
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::seedRandom(11); }
  void TearDown() override { app::runningScreens() = app::RunningScreens{}; }
  static std::shared_ptr<tHighlightList> run(std::string_view name, int owner = 7) {
    tHighlightGenerator g = highlightGeneratorNamed(name);
    EXPECT_TRUE(g) << name;
    auto list = g ? g(owner) : nullptr;
    if (list) {
      for (const auto& b : *list) EXPECT_EQ(b->owner, owner) << name;
    }
    return list;
  }
  // A 4 x 4 board of 64-unit cells at scale 0.75 whose top-left cell centre is (100, 100).
  std::shared_ptr<FakeMatchThree> matchThree() {
    auto m = std::make_shared<FakeMatchThree>();
    auto& s = m->state;
    s.xPos = 100, s.yPos = 100, s.Width = 4, s.Height = 4, s.xScale = 0.75, s.yScale = 0.75;
    s.grid.assign(4, std::vector<tMatchThreeTileView>(4));
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        s.grid[c][r].targetX = 100 + c * 48.0f;
        s.grid[c][r].targetY = 100 + r * 48.0f;
        s.tileList.push_back(s.grid[c][r]);
      }
    app::runningScreens().hold(app::ScreenKind::MatchThree, m);
    return m;
  }
  app::RunObjectOwner<ui::tGUI> gui_{ui::gui, std::make_unique<ui::tGUI>()};
};

TEST_F(GeneratorTest, AnyMoveFramesThePairFromItsSmallerCell) {
  auto m = matchThree();
  EXPECT_EQ(run("m3_anymove"), nullptr);  // no valid swap: no box
  m->state.validMoves = {{2, 1, 1, 1}};   // horizontal, given right to left
  EXPECT_EQ(rects(run("m3_anymove")), (std::vector<Rect>{{124, 124, 96, 48}}));
  m->state.validMoves = {{0, 2, 0, 3}};  // vertical
  EXPECT_EQ(rects(run("m3_anymove")), (std::vector<Rect>{{76, 172, 48, 96}}));
  EXPECT_EQ(rects(run("m3_wholeboard")), (std::vector<Rect>{{76, 76, 192, 192}}));
}

TEST_F(GeneratorTest, TileStatusGeneratorsFrameExactlyOneMatchingTile) {
  auto m = matchThree();
  EXPECT_TRUE(rects(run("m3_chained")).empty());
  m->state.tileList[5].status = 3;
  EXPECT_EQ(rects(run("m3_chained")), (std::vector<Rect>{{128, 128, 38, 38}}));
  for (int i : {1, 9, 12}) m->state.tileList[i].status = 5;
  const auto one = rects(run("m3_enchanted"));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(one[0] == (Rect{80, 128, 38, 38}) || one[0] == (Rect{176, 128, 38, 38}) ||
              one[0] == (Rect{224, 80, 38, 38}))
      << one[0];
  EXPECT_TRUE(rects(run("m3_doublechained")).empty());
}

TEST_F(GeneratorTest, ThinningKeepsCountAndOrder) {
  std::vector<int> v{1, 2, 3, 4, 5, 6, 7};
  thinTo(v, 3);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
  std::vector<int> few{4, 2};
  thinTo(few, 3);
  EXPECT_EQ(few, (std::vector<int>{4, 2}));
}

TEST_F(GeneratorTest, GearsFrameEmptySpindlesAtMostThree) {
  auto g = std::make_shared<FakeGears>();
  g->state.imgSpindle = platform::createImage(40, 40);
  g->state.scale = 0.5f;
  g->state.spindles = {{100, 100, -1}, {200, 100, 2}, {300, 100, -1}};
  app::runningScreens().hold(app::ScreenKind::GearsGame, g);
  EXPECT_EQ(rects(run("gears_threeSpindles")), (std::vector<Rect>{{90, 90, 20, 20}, {290, 90, 20, 20}}));
  g->state.spindles = {{10, 0, -1}, {20, 0, -1}, {30, 0, -1}, {40, 0, -1}, {50, 0, -1}};
  const auto three = rects(run("gears_threeSpindles"));
  ASSERT_EQ(three.size(), 3u);
  EXPECT_LT(three[0].x, three[1].x);
  EXPECT_LT(three[1].x, three[2].x);
  // First and last cog, by their kinds' image sizes.
  g->state.imgCog = {platform::createImage(64, 64), platform::createImage(100, 100)};
  g->state.firstCog = tSpindleView{50, 60, 0};
  g->state.lastCog = tSpindleView{300, 200, 1};
  EXPECT_EQ(rects(run("gears_firstlast")), (std::vector<Rect>{{34, 44, 32, 32}, {275, 175, 50, 50}}));
}

TEST_F(GeneratorTest, MirrorTeleportersAndFirstMachine) {
  auto m = std::make_shared<FakeMirrors>();
  auto& s = m->state;
  s.imgBack = platform::createImage(50, 50);
  s.gridWidth = 3, s.gridHeight = 3;
  s.gridarray.assign(3, std::vector<tMirrorTileView>(3));
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) s.gridarray[c][r].x = 100 + c * 50.0f, s.gridarray[c][r].y = 100 + r * 50.0f;
  app::runningScreens().hold(app::ScreenKind::Mirrors, m);
  EXPECT_TRUE(rects(run("mirror_Teleporters")).empty());
  // Two pairs: the column-major scan meets (0, 1) first, so its pair (0, 1) <-> (2, 1) is framed.
  s.gridarray[1][0] = {150, 100, MIRRORTILE_TELEPORTER, 2, 2};
  s.gridarray[2][2] = {200, 200, MIRRORTILE_TELEPORTER, 1, 0};
  s.gridarray[0][1] = {100, 150, MIRRORTILE_TELEPORTER, 2, 1};
  s.gridarray[2][1] = {200, 150, MIRRORTILE_TELEPORTER, 0, 1};
  EXPECT_EQ(rects(run("mirror_Teleporters")), (std::vector<Rect>{{75, 125, 50, 50}, {175, 125, 50, 50}}));
  // A partner outside the room frames the teleporter alone.
  s.gridarray[0][1].otherX = 9;
  EXPECT_EQ(rects(run("mirror_Teleporters")).size(), 1u);
  // The beam reaches no machine: nothing; then the first machine along it.
  s.laserEnds = {{0, 0}, {1, 1}};
  EXPECT_TRUE(rects(run("mirror_FirstMachine")).empty());
  s.gridarray[1][1].tileType = MIRRORTILE_MINE;
  s.laserEnds = {{0, 0}, {1, 1}, {2, 0}};
  EXPECT_EQ(rects(run("mirror_FirstMachine")), (std::vector<Rect>{{125, 125, 50, 50}}));
}

TEST_F(GeneratorTest, FixedBoxesAndAbsentScreens) {
  EXPECT_EQ(rects(run("candle")), (std::vector<Rect>{{689, 359, 92, 225}}));
  EXPECT_EQ(rects(run("tubes_StartButton")), (std::vector<Rect>{{700, 451, 59, 16}}));
  // Screens that are not running give no box.
  for (const char* name : {"m3_anymove", "gears_firstlast", "tubes_thermoscope", "map_star", "zodiac_start", "runes",
                           "pegs_available", "curse_progress", "mirror_Prism", "amulet_Positions"})
    EXPECT_TRUE(rects(run(name)).empty()) << name;
  // A GUI without the hint and Restart buttons: no hint-button box, the inventory panel still
  // framed, no Restart box.
  EXPECT_EQ(run("scene_hintButton"), nullptr);
  EXPECT_EQ(rects(run("scene_inventory")), (std::vector<Rect>{{687, 31, 98, 51}, {687, 113, 98, 470}}));
  EXPECT_TRUE(rects(run("m3_restart")).empty());
}

TEST(HighlightTable, EveryIdWithBoxesHasItsGenerator) {
  const std::pair<int, const char*> table[] = {{1, "m3_anymove"},
                                               {18, "m3_anymove"},
                                               {2, "candle"},
                                               {442, "candle"},
                                               {90003, "m3_potionshelf"},
                                               {19, "m3_chained"},
                                               {17, "m3_restart"},
                                               {90411, "tubes_StartButton"},
                                               {474, "mirror_FirstMachine"},
                                               {2017, "scene_hintButton"},
                                               {90002, ""},
                                               {90403, ""},
                                               {2001, ""},
                                               {920, ""}};
  for (const auto& [id, name] : table) {
    EXPECT_EQ(highlightGeneratorName(id), name) << id;
    if (*name) {
      EXPECT_TRUE(highlightGeneratorFor(id)) << id;
    }
  }
}

class HighlightBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wasVirtual_ = platform::virtualClockInUse();
    platform::useVirtualClock(true);
  }
  void TearDown() override { platform::useVirtualClock(wasVirtual_); }
  tHelpHighlight boxes;
  bool wasVirtual_ = false;
};

TEST_F(HighlightBoxesTest, GeneratorsReplaceOthersKeepAndBoxesFadeInTenStepsAndOut) {
  boxes.createHighlight(2);  // the candle
  ASSERT_TRUE(boxes.List);
  ASSERT_EQ(boxes.List->size(), 1u);
  for (int i = 0; i < 9; ++i) boxes.Update();
  EXPECT_EQ(boxes.List->front()->fadeDir, 1);
  boxes.Update();
  EXPECT_EQ(boxes.List->front()->fadeDir, 0);
  // No generator: the shown boxes stay.
  boxes.createHighlight(90002);
  ASSERT_EQ(boxes.List->size(), 1u);
  EXPECT_EQ(boxes.List->front()->owner, 2);
  // Removing an id that owns nothing changes nothing; the owner's boxes fade out and go.
  boxes.removeHighlights(5);
  EXPECT_EQ(boxes.List->front()->fadeDir, 0);
  boxes.removeHighlights(2);
  for (int i = 0; i < 10; ++i) boxes.Update();
  EXPECT_TRUE(boxes.List->empty());
  // A generator replaces the list at once, whatever the old boxes' fade.
  boxes.createHighlight(3);
  boxes.createHighlight(440);
  ASSERT_EQ(boxes.List->size(), 1u);
  EXPECT_EQ(boxes.List->front()->owner, 440);
  // Boxes told to go before they showed go at once.
  boxes.removeHighlights(440);
  boxes.Update();
  EXPECT_TRUE(boxes.List->empty());
}

TEST_F(HighlightBoxesTest, PulseSwingsBetweenHalfAndFullEvery360Ms) {
  EXPECT_FLOAT_EQ(tHelpHighlight::pulseAt(0), 1.0f);
  EXPECT_FLOAT_EQ(tHelpHighlight::pulseAt(360), 0.5f);
  EXPECT_FLOAT_EQ(tHelpHighlight::pulseAt(720), 1.0f);
  // The frame lies outside the box: corners of size e beyond each corner.
  const auto pieces = highlightFramePieces(100, 50, 40, 30, 20);
  ASSERT_EQ(pieces.size(), 8u);
  EXPECT_EQ(pieces[0].frame, 0);
  EXPECT_FLOAT_EQ(pieces[0].x, 80);
  EXPECT_FLOAT_EQ(pieces[0].y, 30);
  EXPECT_EQ(pieces[3].frame, 7);
  EXPECT_FLOAT_EQ(pieces[3].x, 140);
  EXPECT_FLOAT_EQ(pieces[3].y, 80);
}

}  // namespace
}  // namespace help
