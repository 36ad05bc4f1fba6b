/*
 * Checks where the marker lands for a given set of names, and how checkStar and Reset hide and
 * restore it. Pictures are off, so no image is loaded.
 */
#include "games/matchthree/best_time_icons.h"

#include <gtest/gtest.h>

#include "ui/gui_widgets.h"

namespace games {
namespace {

std::array<level::tHighScore, 5> places(std::array<const char*, 5> names) {
  std::array<level::tHighScore, 5> rows;
  for (std::size_t i = 0; i < 5; ++i) {
    rows[i].name = names[i];
    // The times rise by 10 so that row 0 is fastest; the marker looks only at the names.
    rows[i].time = 30 + 10 * static_cast<int>(i);
  }
  return rows;
}

TEST(BestTimeLadder, MarkerSitsOnThePlayersBestPlace) {
  struct Case {
    std::array<const char*, 5> names;
    int x, y, position;
    float scale;
  };
  // The expected values come from the ladder defaults: place i gives x 725 + i, y 436 + 26i and
  // scale 1.5 - 0.1i. With no place the values stay at 0, 0, 0 and 1.
  const Case cases[] = {
      {{"Ann", "Bo", "tester", "Cy", "Di"}, 727, 488, 2, 1.3f},      // names match ignoring case
      {{"Ann", "Tester", "Bo", "TESTER", "Di"}, 726, 462, 1, 1.4f},  // the better of two places
      {{"Ann", "Bo", "Cy", "Di", "Ed"}, 0, 0, 0, 1.0f},              // no place: no marker
  };
  for (const Case& c : cases) {
    auto icons = tBestTimeIcons::Init(places(c.names), "Tester", false);
    EXPECT_EQ(icons->marker.x, c.x) << c.names[2];
    EXPECT_EQ(icons->marker.y, c.y) << c.names[2];
    EXPECT_EQ(icons->marker.Position, c.position) << c.names[2];
    EXPECT_FLOAT_EQ(icons->marker.scale, c.scale) << c.names[2];
  }
}

TEST(BestTimeLadder, PassingTheMarkedPlaceHidesTheMarkerUntilReset) {
  auto icons = tBestTimeIcons::Init(places({"Ann", "Tester", "Bo", "Cy", "Di"}), "Tester", false);
  std::array<std::shared_ptr<ui::tGUITextBox>, 5> boxes;
  for (auto& b : boxes) {
    b = std::make_shared<ui::tGUITextBox>();
    b->enabled = 0;
  }
  // Losing place 0 keeps the marker on place 1; losing place 1 then hides it.
  icons->isActive[0] = 0;
  icons->checkStar();
  EXPECT_TRUE(icons->marker.visible);
  icons->isActive[1] = 0;
  icons->checkStar();
  EXPECT_FALSE(icons->marker.visible);
  icons->Reset(boxes);
  EXPECT_TRUE(icons->marker.visible);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(icons->isActive[i], 1);
    EXPECT_EQ(boxes[i]->enabled, 1);
  }
}

}  // namespace
}  // namespace games
