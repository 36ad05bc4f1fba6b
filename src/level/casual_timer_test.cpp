#include "level/casual_timer.h"

#include <gtest/gtest.h>

#include "services/globals.h"
#include "services/player.h"
#include "level/candle_timer.h"
#include "platform/clock.h"
#include "ui/gui.h"
#include "ui/gui_widgets.h"
#include "platform/image.h"
#include "platform/display.h"

namespace level {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading and drawing change the image layer's switches and the drawing state; both are put back.
    autoCentre_ = platform::autoCentreHandle();
    drawState_ = platform::getDrawState();
    wasVirtual_ = platform::virtualClockInUse();
    platform::useVirtualClock(true);
    gui_.own(std::make_unique<ui::tGUI>());
    box_ = ui::gui().textbox.add(2, GADGET_TIMER_TEXT, 760, 40.9f, 80, "", 1, false, 1);
    ui::gui().textbox.add(9, GADGET_TIMER_TEXT, 100, 100, 80, "", 1, false, 1);
    app::currentPlayer = std::make_shared<app::tPlayer>();
  }
  void TearDown() override {
    gui_.reset();
    casualTimer.reset();
    candleTimer.reset();
    app::currentPlayer.reset();
    app::globals().gameMode = 0;
    platform::useVirtualClock(wasVirtual_);
    platform::setAutoCentreHandle(autoCentre_);
    platform::setDrawState(drawState_);
  }
  // Every clock text box of the GUI shows (1) or hides (0) together.
  static int shown() { return ui::gui().textbox.find(GADGET_TIMER_TEXT, true)->visible; }
  std::shared_ptr<ui::tGUITextBox> box_;
  bool wasVirtual_ = false;
  bool autoCentre_ = false;
  platform::DrawState drawState_;
  app::RunObjectOwner<ui::tGUI> gui_{ui::gui};
};

TEST_F(ClockTest, TimeStrings) {
  struct Case {
    int seconds;
    const char* text;
  };
  for (const Case& c : {Case{0, "0:00"}, Case{5, "0:05"}, Case{65, "1:05"}, Case{600, "10:00"}, Case{3599, "59:59"},
                        Case{3600, "1:00:00"}, Case{3725, "1:02:05"}, Case{-1, "0:00"}, Case{-75, "0:00"}}) {
    EXPECT_EQ(tTimerDisplay::getTimeString(c.seconds), c.text) << c.seconds;
  }
}

TEST_F(ClockTest, StopwatchCountsOnlyWhileRunning) {
  app::globals().gameMode = 1;
  casualTimer = tCasualTimer::Create();
  auto display = tTimerDisplay::Init(nullptr, 2);
  EXPECT_EQ(shown(), 1);
  casualTimer->startTimer();
  platform::advanceVirtualClock(2500);
  casualTimer->Update();
  casualTimer->pauseTimer();
  EXPECT_EQ(casualTimer->timeElapsed, 25);
  platform::advanceVirtualClock(1000);
  casualTimer->Update();
  casualTimer->startTimer();
  casualTimer->Update();
  EXPECT_EQ(casualTimer->timeElapsed, 25);  // the paused second is lost, not deferred
  display->Update();
  EXPECT_EQ(box_->text, "0:02");
}

TEST_F(ClockTest, AdventureShowsTheCandleAndHidesInRelaxedPlay) {
  app::globals().gameMode = 2;
  app::currentPlayer->isTimed = 1;
  candleTimer = tCandleTimer::Create(1, nullptr);
  candleTimer->timeRemaining = 605;
  auto display = tTimerDisplay::Init(nullptr, 2);
  EXPECT_EQ(display->textBox, box_);  // the box of the page asked for
  EXPECT_EQ(shown(), 1);
  display->Update();
  EXPECT_EQ(box_->text, "1:00");
  candleTimer->timeRemaining = 59;
  display->Update();
  EXPECT_EQ(box_->text, "0:05");
  candleTimer->timeRemaining = -25;  // overdrawn by a penalty
  display->Update();
  EXPECT_EQ(box_->text, "0:00");

  app::currentPlayer->isTimed = 0;
  display = tTimerDisplay::Init(nullptr, 2);
  EXPECT_EQ(shown(), 0);

  // A page without the time text box: the clock has nothing to write to or draw at.
  display = tTimerDisplay::Init(nullptr, 7);
  EXPECT_FALSE(display->textBox);
  display->Update();
  display->Draw();
}

}  // namespace
}  // namespace level
