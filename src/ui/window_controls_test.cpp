/*
 * Tests the full-screen corner controls on a live GUI. The fixture switches to full screen,
 * creates the controls, and injects pointer moves and clicks through stepAt. The tests then check
 * the hover alphas, the switch to a window with its settings and check box, the pixels drawn in
 * the corner, and the queued close event. TearDown returns the display to a window and clears the
 * running screens.
 */
#include "ui/window_controls.h"

#include <gtest/gtest.h>

#include "services/screens.h"
#include "platform/events.h"
#include "ui/display_modes.h"
#include "ui/gui_test_support.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"

namespace ui {
namespace {

// A screen that does nothing, installed as the front end so that update calls onOptionsFullScreen.
class NoScreen : public app::tScreen {
 public:
  int Play() override { return 0; }
  void updateLogic() override {}
  void drawScreen() override {}
  bool loopDone() const override { return true; }
};

class WindowControls : public testing_support::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // Everything after this needs an open display; when GuiFixture has skipped, setup stops here.
    if (IsSkipped()) return;
    pointer_.own(std::make_unique<tMousePointer>());
    useScript("");
    fullScreen();
    initMinimiseBox(gui());
    // initMinimiseBox stores the controls through their base type; the cast reaches the alpha
    // fields the tests read.
    controls_ = dynamic_cast<tGUI_Maximize*>(gui().maximize.get());
    ASSERT_NE(controls_, nullptr);
  }
  void TearDown() override {
    app::runningScreens() = app::RunningScreens{};
    if (!IsSkipped()) {
      app::gameStats.display.fullScreen = 0;
      changeGraphicsMode();
    }
    pointer_.reset();
    GuiFixture::TearDown();
  }
  static void fullScreen() {
    app::gameStats.display.fullScreen = 1;
    changeGraphicsMode();
    ASSERT_GT(platform::displayDepth(), 0);
  }
  // One GUI step with the pointer at (x, y), clicked or not.
  void stepAt(float x, float y, bool click = false) {
    platform::injectMouseMove(x, y);
    // The press is delivered before gui().update() so the step sees the button down. The release
    // follows it so the next step starts unpressed.
    if (click) platform::injectMouseButton(platform::MouseButton::Left, true);
    deliver();
    gui().update();
    if (click) {
      platform::injectMouseButton(platform::MouseButton::Left, false);
      deliver();
    }
  }
  // Whether anything but black was drawn in the corner where the controls sit.
  bool cornerDrawn() {
    platform::setClearColor(0, 0, 0);
    platform::clearScreen();
    controls_->draw();
    platform::presentFrame(0);
    const platform::Pixmap frame = platform::captureFrame();
    for (int y = 0; y < 16; ++y) {
      for (int x = 768; x < 800; ++x) {
        // Only the colour bits are tested against the black clear. The scan covers x 768..800, y
        // 0..16, where both controls sit.
        if ((frame.pixel(x, y) & 0xFFFFFF) != 0) return true;
      }
    }
    return false;
  }

  tGUI_Maximize* controls_ = nullptr;
  app::RunObjectOwner<tMousePointer> pointer_{mousePointer};
};

TEST_F(WindowControls, HoverLightsTheControlUnderThePointer) {
  struct Case {
    float x, y;
    float maximize, close;
  };
  // (776, 8) lies in "_" and (792, 8) in "X". (792, 30) lies below the 16-pixel-high shapes and
  // (760, 8) left of them, so both controls stay at 0.6 there.
  for (const Case& c : {Case{400, 300, 0.6f, 0.6f}, Case{776, 8, 1, 0.6f}, Case{792, 8, 0.6f, 1},
                        Case{792, 30, 0.6f, 0.6f}, Case{760, 8, 0.6f, 0.6f}}) {
    stepAt(c.x, c.y);
    EXPECT_FLOAT_EQ(controls_->maximizeAlpha, c.maximize) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(controls_->closeAlpha, c.close) << c.x << "," << c.y;
  }
  EXPECT_TRUE(cornerDrawn());
}

TEST_F(WindowControls, UnderscoreGoesToAWindowAndTakesTheClick) {
  // With the options page shown in full screen, the check box starts at 1, which the click must
  // clear.
  gui().menupage[PAGE_OPTIONS].show(true, true, false, true);
  ASSERT_EQ(gui().checkBox.find(GADGET_FULLSCREEN)->state, 1);
  app::runningScreens().frontEnd = std::make_shared<NoScreen>();
  int told = -1;
  gui().onOptionsFullScreen = [&](std::uint8_t full) { told = full; };

  stepAt(776, 8, true);
  // leftClicked is false because takeLeftClick consumed the click.
  EXPECT_FALSE(gui().leftClicked());  // no widget sees the click
  EXPECT_EQ(platform::displayDepth(), 0);
  EXPECT_EQ(app::gameStats.display.fullScreen, 0);
  EXPECT_EQ(app::gameStats.display.depth, 0);
  EXPECT_EQ(gui().checkBox.find(GADGET_FULLSCREEN)->state, 0);
  EXPECT_EQ(told, 0);

  // In a window the corner is neither drawn nor probed: a click there is an ordinary click.
  EXPECT_FALSE(cornerDrawn());
  // Events left from the mode change are flushed, so the count below reflects only what the second
  // click queues.
  platform::flushEvents();
  stepAt(776, 8, true);
  EXPECT_TRUE(gui().leftClicked());
  EXPECT_EQ(platform::pendingEventCount(), 0);
}

// "X" stands in for the window's close button: its request is the window's, kept until acted on.
TEST_F(WindowControls, CrossQueuesTheWindowsCloseRequest) {
  platform::flushEvents();
  // The waiting flag is cleared first, so the later true can come only from the click.
  platform::setWindowCloseWaiting(false);
  stepAt(792, 8);
  // Hovering over "X" queues nothing; only a click posts the event.
  EXPECT_EQ(platform::pendingEventCount(), 0);
  stepAt(792, 8, true);
  EXPECT_EQ(platform::pendingEventCount(), 1);
  EXPECT_TRUE(platform::windowCloseWaiting());
  EXPECT_EQ(platform::pollEvent(), platform::EventId::AppTerminate);
  // The event is marked as the window's own, and the display is still in full screen because
  // nothing has handled the event yet.
  EXPECT_TRUE(platform::currentEventFromWindow());
  EXPECT_GT(platform::displayDepth(), 0);
  // The queued request and the waiting flag are cleared, so no close request is left for the next
  // test.
  platform::flushEvents();
  platform::setWindowCloseWaiting(false);
}

}  // namespace
}  // namespace ui
