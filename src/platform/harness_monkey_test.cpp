#include "platform/harness_monkey.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/events.h"
#include "platform/input.h"

namespace platform {
namespace {

// The pointer path of a seed, taken from the real input state, with every action checked to occur
// and nothing left held or unfocused after releaseAll (a game started next would see it).
std::vector<float> pointerPath(std::uint64_t seed) {
  injectMouseMove(0, 0);
  pollSystem();
  HarnessMonkey monkey(seed);
  std::vector<float> path;
  for (int frame = 0; frame < 40000; ++frame) {
    monkey.act();
    pollSystem();
    path.push_back(mouseX() * 1000 + mouseY());
  }
  monkey.releaseAll();
  pollSystem();
  for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
    EXPECT_FALSE(mouseDown(button)) << static_cast<int>(button);
  for (int action = 0; action < static_cast<int>(HarnessMonkey::Action::Count); ++action)
    EXPECT_GT(monkey.count(static_cast<HarnessMonkey::Action>(action)), 0u) << "action " << action;
  return path;
}

TEST(HarnessMonkey, ASeedGivesTheSameInputAndLeavesNothingHeld) {
  const std::vector<float> first = pointerPath(5);
  EXPECT_EQ(pointerPath(5), first);
  EXPECT_NE(pointerPath(6), first);
}

}  // namespace
}  // namespace platform
