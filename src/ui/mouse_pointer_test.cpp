/*
 * Tests for tMousePointer: the arrow-frame formula, the glow's life through SetStatus, the decay
 * of the tilt, the one-event-per-step pump with window tracking, and drawing across display mode
 * changes. The fixture runs in the build folder with the content pack and skips when the pack is
 * missing. It registers the pointer under test as the run's mousePointer through a RunObjectOwner,
 * so changeGraphicsMode acts on it. TearDown releases the pointer before the base class restores
 * the shared drawing, input and settings state.
 */
#include "ui/mouse_pointer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "particles/engine.h"
#include "platform/harness.h"
#include "ui/display_modes.h"
#include "ui/mouse_pointer_test_support.h"

namespace ui {
namespace {

TEST(MousePointerFrame, FollowsThePointerAcrossTheScreen) {
  struct Case {
    float x;
    int frame;
  };
  // Worked values: 400 / 800 × 11 = 5.5 gives 5, 799 gives 10.98 and so 10, and 800 gives 11. -40
  // is clamped to 0 and 1300 to 11.
  for (Case c : {Case{0, 0}, Case{-40, 0}, Case{400, 5}, Case{799, 10}, Case{800, 11}, Case{1300, 11}}) {
    EXPECT_EQ(tMousePointer::arrowFrame(c.x, 800), c.frame) << c.x;
  }
}

class MousePointerTest : public testing_support::PackFolderTest {
 protected:
  void SetUp() override {
    PackFolderTest::SetUp();
    // A skipped SetUp creates no pointer.
    if (IsSkipped()) return;
    pointer = &owner_.own(std::make_unique<tMousePointer>());
  }
  void TearDown() override {
    // The pointer, and with it its glow, is released before the base class restores the shared
    // state.
    owner_.reset();
    pointer = nullptr;
    PackFolderTest::TearDown();
  }
  // Reports whether the manager still runs the effect; this is how the test tells a dying glow
  // from a killed one.
  bool managerHolds(const std::shared_ptr<particles::tlEffect>& effect) const {
    const auto& list = pointer->particleManager->effects();
    return std::find(list.begin(), list.end(), effect) != list.end();
  }
  // The pointer under test is the run's pointer: a graphics-mode change reaches it.
  app::RunObjectOwner<tMousePointer> owner_{mousePointer};
  tMousePointer* pointer = nullptr;
};

TEST_F(MousePointerTest, WandGlowStartsDiesOutAndIsKilled) {
  ASSERT_TRUE(pointer->library);
  pointer->SetStatus(POINTER_WAND, 1);
  auto first = pointer->glow;
  ASSERT_TRUE(first);
  // The same status and effects hit SetStatus's early return, so the glow is unchanged.
  pointer->SetStatus(POINTER_WAND, 1);  // no change: the same glow
  EXPECT_EQ(pointer->glow, first);
  EXPECT_EQ(pointer->particleManager->effects().size(), 1u);

  // softkill marks the glow as dying, but the manager keeps it until it fades.
  pointer->SetStatus(POINTER_WAND, 0);  // dies out, still run by the manager
  EXPECT_EQ(first->dying, 1);
  EXPECT_TRUE(managerHolds(first));
  pointer->SetStatus(POINTER_WAND, 1);  // a new glow beside the dying one
  auto second = pointer->glow;
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_TRUE(managerHolds(second));

  // The arrow hard-kills the glow, which removes it from the manager at once.
  pointer->SetStatus(POINTER_ARROW, 0);  // killed at once
  EXPECT_FALSE(pointer->glow);
  EXPECT_FALSE(managerHolds(second));
  EXPECT_EQ(pointer->wandEffects, 1);  // the arrow leaves the wand's setting as it was
  pointer->SetStatus(POINTER_WAND, 1);
  EXPECT_TRUE(pointer->glow);
}

TEST_F(MousePointerTest, StillWandTiltDecaysToRest) {
  // Matching lastx to the current display x means Update sees no motion and aims at 0. From 25 the
  // tilt decays by 10 % per step (25 × 0.9 = 22.5) and snaps once below 0.01, which takes about 75
  // steps.
  pointer->lastx = static_cast<int>(platform::mouseDisplayX());
  pointer->angle = 25;
  pointer->Update();
  EXPECT_FLOAT_EQ(pointer->angle, 22.5f);
  EXPECT_EQ(pointer->targetAngle, 0);
  float previous = pointer->angle;
  int steps = 1;
  while (pointer->angle != 0 && steps < 200) {
    pointer->Update();
    ASSERT_LE(pointer->angle, previous);
    ASSERT_GE(pointer->angle, 0);
    previous = pointer->angle;
    ++steps;
  }
  EXPECT_EQ(pointer->angle, 0);
  EXPECT_LT(steps, 100);
}

TEST_F(MousePointerTest, PumpsOneEventPerStepAndTracksThePointerInTheWindow) {
  // After pollSystem these two window events become AppSuspend and MouseLeave, and each Update
  // takes only one of them.
  platform::injectWindowEvent(platform::WindowEventKind::FocusLost);
  platform::injectWindowEvent(platform::WindowEventKind::PointerLeave);
  platform::pollSystem();
  ASSERT_EQ(platform::pendingEventCount(), 2);

  pointer->Update();
  EXPECT_EQ(platform::currentEvent(), platform::EventId::AppSuspend);
  EXPECT_EQ(app::gameStats.display.mouseInWindow, 0);
  EXPECT_EQ(platform::pendingEventCount(), 1);
  pointer->Update();
  EXPECT_EQ(platform::currentEvent(), platform::EventId::MouseLeave);
  platform::postEvent(platform::EventId::MouseEnter);
  pointer->Update();
  EXPECT_EQ(app::gameStats.display.mouseInWindow, 1);
  // MouseLeave is taken first and clears the flag; the next step's AppResume sets it again.
  platform::postEvent(platform::EventId::MouseLeave);
  platform::postEvent(platform::EventId::AppResume);
  pointer->Update();
  EXPECT_EQ(app::gameStats.display.mouseInWindow, 0);
  pointer->Update();
  EXPECT_EQ(app::gameStats.display.mouseInWindow, 1);
  pointer->Update();
  // With the queue empty, the current event is None.
  EXPECT_EQ(platform::currentEvent(), platform::EventId::None);
}

// Draws the pointer over black at (300, 200) and presents it.
void drawPointerFrame(tMousePointer& pointer) {
  platform::setClearColor(0, 0, 0);
  platform::clearScreen();
  pointer.Draw(1);
  platform::presentFrame(0);
}

// Counts the pixels in the size × size square whose colour bits are not zero; the top byte is
// ignored.
int litPixelsAround(int x, int y, int size) {
  const platform::Pixmap shot = platform::captureFrame();
  int lit = 0;
  for (int j = y; j < y + size; ++j) {
    for (int i = x; i < x + size; ++i) lit += (shot.pixel(i, j) & 0xFFFFFFu) != 0 ? 1 : 0;
  }
  return lit;
}

TEST_F(MousePointerTest, IsDrawnInTheWindowOnlyAndSurvivesModeChanges) {
  platform::HarnessOptions options;
  platform::Harness harness(options);
  app::gameStats.display.fullScreen = 0;
  changeGraphicsMode();
  ASSERT_TRUE(platform::displayOpen());
  platform::injectMouseMove(300, 200);
  platform::pollSystem();

  drawPointerFrame(*pointer);
  // The arrow's handle is its top-left corner, so its pixels lie right of and below (300, 200).
  const int arrow = litPixelsAround(300, 200, 32);
  EXPECT_GT(arrow, 50);
  // The screen corner must stay black.
  EXPECT_EQ(litPixelsAround(0, 0, 32), 0);

  app::gameStats.display.mouseInWindow = 0;
  drawPointerFrame(*pointer);
  EXPECT_EQ(litPixelsAround(300, 200, 32), 0);
  app::gameStats.display.mouseInWindow = 1;

  // Full screen and back: the same picture, from the same loaded images.
  const platform::ImagePtr arrowImage = pointer->img;
  app::gameStats.display.fullScreen = 1;
  changeGraphicsMode();
  EXPECT_EQ(app::gameStats.display.depth, 32);
  EXPECT_EQ(platform::displayDepth(), 32);
  drawPointerFrame(*pointer);
  // The same lit count after switching to full screen shows the same pictures drawn at the same
  // place.
  EXPECT_EQ(litPixelsAround(300, 200, 32), arrow);
  app::gameStats.display.fullScreen = 0;
  changeGraphicsMode();
  EXPECT_EQ(app::gameStats.display.depth, 0);
  EXPECT_EQ(platform::virtualWidth(), 800);
  EXPECT_EQ(platform::virtualHeight(), 600);
  EXPECT_EQ(pointer->img, arrowImage);
  drawPointerFrame(*pointer);
  EXPECT_EQ(litPixelsAround(300, 200, 32), arrow);

  // The wand with its glow, and the busy sign, draw too.
  pointer->SetStatus(POINTER_WAND, 1);
  for (int i = 0; i < 20; ++i) pointer->Update();
  drawPointerFrame(*pointer);
  // The square starts 10 pixels further up and left and is larger, so it catches the tilted wand
  // and its glow.
  EXPECT_GT(litPixelsAround(290, 190, 40), 50);
  pointer->SetStatus(POINTER_BUSY, 0);
  drawPointerFrame(*pointer);
  // The busy sign is centred on the pointer, so the square starts 16 pixels before (300, 200) on
  // each axis.
  EXPECT_GT(litPixelsAround(284, 184, 32), 50);
  platform::closeDisplay();
}

}  // namespace
}  // namespace ui
