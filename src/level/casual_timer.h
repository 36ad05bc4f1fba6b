#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/image.h"

namespace ui {
class tScreenFader;
class tGUITextBox;
}  // namespace ui

namespace level {

// The stopwatch of a time-trial level, in tenths of a second on its own 10 Hz tick timer. Time is
// counted only while running; ticks that arrive while it is paused are dropped, not deferred.
class tCasualTimer {
 public:
  platform::TickTimer timer{10};
  std::uint8_t isRunning = 0;
  std::int64_t timeElapsed = 0;
  std::uint8_t timeIsValid = 0;  // set by the match-three screen on a win; only then is the time recorded

  // A new stopwatch; stops the tick timer of the one `casualTimer` holds and empties it. The caller
  // stores the result in `casualTimer`.
  static std::shared_ptr<tCasualTimer> Create();
  void Update();
  void startTimer() { isRunning = 1; }
  void pauseTimer() { isRunning = 0; }
};

extern std::shared_ptr<tCasualTimer> casualTimer;

inline constexpr int GADGET_TIMER_TEXT = 16384;

// The HUD clock: a clock face under the HUD text box that shows the candle's time left (adventure)
// or the stopwatch's time (time trial). Hidden, with no face, in relaxed adventure play.
class tTimerDisplay {
 public:
  platform::ImagePtr img;
  std::shared_ptr<ui::tScreenFader> fader;
  int x = 0;
  int y = 0;
  std::shared_ptr<ui::tGUITextBox> textBox;  // none when the page has no time text box

  static std::shared_ptr<tTimerDisplay> Init(std::shared_ptr<ui::tScreenFader> fader, int pageId);
  // The page's first text box with gadget id 16384, or none.
  std::shared_ptr<ui::tGUITextBox> findTimerTextbox(int pageId) const;
  void Update();
  // "m:ss", or "h:mm:ss" from an hour; a negative time shows as 0:00.
  static std::string getTimeString(int seconds);
  void Draw() const;
};

}  // namespace level
