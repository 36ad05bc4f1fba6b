// Highlight boxes, the event table and the generators of no level kind.
#include "help/highlight_generators.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "games/level_kinds.h"
#include "help/highlight_generators_test_support.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "ui/gui.h"

namespace help {
namespace {

TEST_F(GeneratorTest, ThinningKeepsCountAndOrder) {
  std::vector<int> v{1, 2, 3, 4, 5, 6, 7};
  thinTo(v, 3);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
  std::vector<int> few{4, 2};
  thinTo(few, 3);
  EXPECT_EQ(few, (std::vector<int>{4, 2}));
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

// Every generator the table names is found, and every level kind's help-box event names the
// generator its row gives (registered from the rows).
TEST(HighlightTable, EveryNamedGeneratorIsFound) {
  for (int id = 1; id < 100000; ++id) {
    const std::string_view name = highlightGeneratorName(id);
    if (!name.empty()) {
      EXPECT_TRUE(highlightGeneratorNamed(name)) << id << " " << name;
    }
  }
  for (const games::LevelKind* kind : games::kLevelKinds) {
    for (const games::HelpBoxes& boxes : kind->helpBoxes) {
      EXPECT_EQ(highlightGeneratorName(boxes.event), boxes.generator)
          << kind->controller << "'s help event " << boxes.event << " is not registered with its generator";
    }
  }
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
