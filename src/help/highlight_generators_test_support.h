/*
 * FakeLevel is a level screen that also offers a help view and returns whatever state a test
 * stores in it; all of its screen methods do nothing. Tests put it in the running screens, and the
 * generators find it there through dynamic_cast. GeneratorTest seeds the game's generator so that
 * thinning repeats its choices, and it installs a fresh GUI for each test. run looks a generator
 * up by name, expects it to exist, and checks that every box it makes carries the given owner.
 */
#pragma once
// A level screen that offers a help view, and a fixture that runs highlight generators by name.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "help/highlight_generators.h"
#include "platform/random.h"
#include "services/screens.h"
#include "ui/gui.h"

namespace help {

template <class View, class State>
class FakeLevel : public app::tLevelScreen, public View {
 public:
  // helpState returns a copy of this on each call.
  State state;
  State helpState() const override { return state; }
  int Play() override { return 0; }
  void updateLogic() override {}
  void drawScreen() override {}
  bool loopDone() const override { return true; }
  void abortGame() override {}
  int hudPage() const override { return 0; }
};
struct Rect {
  int x, y, w, h;
  bool operator==(const Rect&) const = default;
};
// A null list gives an empty vector, so tests treat null and empty alike.
inline std::vector<Rect> rects(const std::shared_ptr<tHighlightList>& list) {
  std::vector<Rect> out;
  if (list)
    for (const auto& b : *list) out.push_back({b->x, b->y, b->w, b->h});
  return out;
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::seedRandom(11); }
  // Resetting the running screens keeps one test's fake level from reaching the next test.
  void TearDown() override { app::runningScreens() = app::RunningScreens{}; }
  static std::shared_ptr<tHighlightList> run(std::string_view name, int owner = 7) {
    tHighlightGenerator g = highlightGeneratorNamed(name);
    EXPECT_TRUE(g) << name;
    // An unknown name gives null after the failed expectation.
    auto list = g ? g(owner) : nullptr;
    if (list) {
      for (const auto& b : *list) EXPECT_EQ(b->owner, owner) << name;
    }
    return list;
  }
  // The new GUI has no buttons, so button 207 is absent unless a test adds it.
  app::RunObjectOwner<ui::tGUI> gui_{ui::gui, std::make_unique<ui::tGUI>()};
};

}  // namespace help
