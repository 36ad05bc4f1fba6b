#include "adventure/scene_solver.h"

#include <gtest/gtest.h>

#include "games/level_frame.h"
#include "platform/display.h"
#include "platform/hit_test.h"

namespace adventure {
namespace {

struct HitBox {
  float x, y, w, h;
  bool holds(const tScenePoint& p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

class SceneSolverPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::clearHitLayers(0);
    platform::setDrawScale(1, 1);
  }
  void TearDown() override { platform::clearHitLayers(0); }
  static void place(const HitBox& b, std::uint32_t layer, int id) {
    platform::hitTestRect(b.x, b.y, b.w, b.h, 0, layer, id);
  }
};

// The pointer takes a held item before a character and a character before a hotspot, so an object
// partly covered is clicked only where it shows; every attempt stays on the object.
TEST_F(SceneSolverPoints, APointPicksTheObjectAsThePointerWouldAndLaterAttemptsStayOnIt) {
  const HitBox hotspot{100, 100, 200, 200}, character{150, 150, 100, 150}, item{100, 100, 64, 64};
  place(hotspot, games::LAYER_HOTSPOTS, 204);
  place(character, games::LAYER_CHARACTERS, 1002);
  place(item, games::LAYER_INVENTORY, 2);
  for (int attempt = 0; attempt < 5; ++attempt) {
    const auto h = sceneObjectPoint(204, attempt);
    ASSERT_TRUE(h);
    EXPECT_TRUE(hotspot.holds(*h) && !character.holds(*h) && !item.holds(*h)) << attempt << ": " << h->x << "," << h->y;
    const auto c = sceneObjectPoint(1002, attempt);
    ASSERT_TRUE(c);
    EXPECT_TRUE(character.holds(*c) && !item.holds(*c)) << attempt;
    const auto i = sceneObjectPoint(2, attempt);
    ASSERT_TRUE(i);
    EXPECT_TRUE(item.holds(*i)) << attempt;
  }
  const auto first = sceneObjectPoint(204, 0), retry = sceneObjectPoint(204, 1);
  EXPECT_TRUE(first->x != retry->x || first->y != retry->y);  // a click that did not take is tried elsewhere
  EXPECT_FALSE(sceneObjectPoint(203));                        // not on screen
}

TEST_F(SceneSolverPoints, TheAsideClickAvoidsEveryObject) {
  EXPECT_EQ(sceneAsidePoint().x, 340);  // the usual place when it is free
  const HitBox banner{0, 0, 800, 64};
  place(banner, games::LAYER_HOTSPOTS, 210);
  EXPECT_FALSE(banner.holds(sceneAsidePoint()));
}

}  // namespace
}  // namespace adventure
