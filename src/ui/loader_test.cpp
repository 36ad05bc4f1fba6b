/*
 * Drives the loader on a virtual clock, with frame hooks that record the progress and alpha of
 * each presented frame and advance the clock by one step. That makes the whole sequence of frames
 * exact and comparable. The cases cover the 2-per-step advance and the fade-out, marks at or below
 * the bar and above 100, and the fade-in from `loaderStart`. They also cover the event flush's
 * handling of focus and terminate requests, and the pixels a real display frame shows.
 */
#include "ui/loader.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/harness.h"
#include "ui/mouse_pointer.h"
#include "ui/mouse_pointer_test_support.h"

namespace ui {
namespace {

class LoaderTest : public testing_support::PackFolderTest {
 protected:
  void SetUp() override {
    PackFolderTest::SetUp();
    // A skipped fixture returns before touching the clock; `TearDown` restores the clock only when
    // the fixture was not skipped.
    if (IsSkipped()) return;
    wasVirtual_ = platform::virtualClockInUse();
    platform::useVirtualClock(true);
    // The loader sets and draws the mouse pointer, so one is installed for the test's lifetime.
    pointer_.own(std::make_unique<tMousePointer>());
    load = std::make_unique<tLoader>();
    // Each frame moves the clock one step, so every frame runs exactly one step.
    load->frameOps.clearScreen = [] {};
    load->frameOps.presentFrame = [this] {
      shown.push_back(load->loaderProgress);
      alphas.push_back(load->alpha);
      platform::advanceVirtualClock(16);
    };
  }
  void TearDown() override {
    // The loader goes first, before the pointer it uses.
    load.reset();
    pointer_.reset();
    if (!IsSkipped()) platform::useVirtualClock(wasVirtual_);
    PackFolderTest::TearDown();
  }
  std::unique_ptr<tLoader> load;
  std::vector<int> shown;
  std::vector<float> alphas;

 private:
  bool wasVirtual_ = false;
  app::RunObjectOwner<tMousePointer> pointer_{mousePointer};
};

TEST_F(LoaderTest, BarAdvancesTwoAStepToTheMarkThenFadesOut) {
  load->loaderProgress = 75;
  load->alpha = 1;
  load->setProgress(100);
  ASSERT_GE(shown.size(), 13u);
  const std::vector<int> movement(shown.begin(), shown.begin() + 13);
  // From 75, twelve steps of 2 reach 99, and the thirteenth is capped at 100.
  EXPECT_EQ(movement, (std::vector<int>{77, 79, 81, 83, 85, 87, 89, 91, 93, 95, 97, 99, 100}));
  // Then the fade-out (10 or 11 steps of 0.1 in single precision), ending at 0.
  const std::size_t fadeFrames = shown.size() - 13;
  EXPECT_GE(fadeFrames, 10u);
  EXPECT_LE(fadeFrames, 11u);
  EXPECT_EQ(load->alpha, 0);
  EXPECT_EQ(load->fadeDir, 0);
}

TEST_F(LoaderTest, MarkNotAboveTheBarDrawsOneFrameAndMarksAbove100AreReached) {
  load->loaderProgress = 50;
  // 40 is not above 50, so one frame is drawn and the progress stays at 50.
  load->setProgress(40);
  EXPECT_EQ(shown, std::vector<int>{50});
  EXPECT_EQ(load->loaderProgress, 50);

  shown.clear();
  load->setProgress(120);
  EXPECT_EQ(load->loaderProgress, 120);
  ASSERT_GE(shown.size(), 45u);
  // From 50 to 120 is 35 steps of 2, so `shown[34]` is the first frame at 120; 10 or 11 fade
  // frames follow.
  EXPECT_LE(shown.size(), 46u);  // 35 steps of movement, then the fade-out
  EXPECT_EQ(shown[34], 120);
  EXPECT_EQ(load->alpha, 0);
}

TEST_F(LoaderTest, StartFadesInFromNothing) {
  load->loaderProgress = 30;
  load->loaderStart();
  EXPECT_EQ(load->loaderProgress, 0);
  EXPECT_EQ(load->fadeDir, 0);
  EXPECT_EQ(load->alpha, 1);
  ASSERT_FALSE(alphas.empty());
  // The first recorded frame already shows one 0.1 step up from 0.
  EXPECT_NEAR(alphas.front(), 0.1f, 1e-6);
}

TEST_F(LoaderTest, FlushKeepsTheTrueFocusStateAndATerminateRequest) {
  platform::injectWindowEvent(platform::WindowEventKind::FocusGained);
  platform::pollSystem();
  platform::postEvent(platform::EventId::MouseLeave);
  platform::postEvent(platform::EventId::AppSuspend);
  platform::postEvent(platform::EventId::AppResume);
  // Three events are waiting and focus is held, so after the flush only AppResume remains.
  tLoader::flushSystemEvents();
  EXPECT_EQ(platform::pendingEventCount(), 1);
  EXPECT_EQ(platform::pollEvent(), platform::EventId::AppResume);

  // The window lost the focus while loading, and the player asked to close it.
  platform::injectWindowEvent(platform::WindowEventKind::FocusLost);
  // The close request queues a terminate. After the flush, AppSuspend comes first (focus was
  // lost), then the terminate, then nothing.
  platform::injectWindowEvent(platform::WindowEventKind::CloseRequest);
  platform::pollSystem();
  tLoader::flushSystemEvents();
  EXPECT_EQ(platform::pollEvent(), platform::EventId::AppSuspend);
  EXPECT_EQ(platform::pollEvent(), platform::EventId::AppTerminate);
  EXPECT_EQ(platform::pollEvent(), platform::EventId::None);

  // Restores focus and empties the queue, so later tests start with focus and no waiting events.
  platform::injectWindowEvent(platform::WindowEventKind::FocusGained);
  platform::pollSystem();
  platform::flushEvents();
}

TEST_F(LoaderTest, BarAndSparkAreDrawnAlongTheBottom) {
  platform::HarnessOptions options;
  platform::Harness harness(options);
  ASSERT_TRUE(platform::openDisplay(800, 600));
  platform::setClearColor(0, 0, 0);
  // The real display's frame ops are used here so the presented frame can be captured.
  load->frameOps = app::displayFrameOps();
  load->alpha = 1;
  load->loaderProgress = 48;
  // From 48 to 50 is a single step, which puts the head at 800 × 50 / 100 = 400.
  load->setProgress(50);
  const platform::Pixmap shot = platform::captureFrame();
  auto lit = [&](int x, int y) { return (shot.pixel(x, y) & 0xFFFFFFu) != 0; };
  // The spark is centred on the head at y 580.
  EXPECT_TRUE(lit(400, 580));   // the spark at the bar's head
  EXPECT_TRUE(lit(100, 579));   // the bar
  // Past the head, the bar's row stays black.
  EXPECT_FALSE(lit(600, 579));  // beyond the head
  // The middle of the screen is never drawn.
  EXPECT_FALSE(lit(100, 300));
  platform::closeDisplay();
}

}  // namespace
}  // namespace ui
