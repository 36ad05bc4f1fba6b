/*
 * Implements the time-trial stopwatch and the HUD clock. tCasualTimer::Create retires the
 * stopwatch held in casualTimer and makes a new one on a 10 Hz tick timer. Update adds the ticks
 * gathered since the last call to timeElapsed only while running, and clears them either way.
 * tTimerDisplay binds to the time text box of one menu page. Each Update writes that box either
 * the candle's timeRemaining (game mode 2) or the stopwatch's elapsed time, and Draw puts a
 * shadowed clock face at the box's position.
 */
#include "level/casual_timer.h"

#include "services/globals.h"
#include "services/player.h"
#include "level/candle_timer.h"
#include "platform/display.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/gui_widgets.h"
#include "ui/menu_page.h"

namespace level {

std::shared_ptr<tCasualTimer> casualTimer;

std::shared_ptr<tCasualTimer> tCasualTimer::Create() {
  if (casualTimer) {
    casualTimer->timer.stop();
    casualTimer.reset();
  }
  auto watch = std::make_shared<tCasualTimer>();
  // Ten ticks a second make timeElapsed count tenths: 2500 ms of running gives 25.
  watch->timer = platform::startTickTimer(10);
  watch->timeIsValid = 0;
  return watch;
}

void tCasualTimer::Update() {
  if (isRunning == 1) timeElapsed += timer.ticks();
  // Ticks are cleared even while paused, so paused time is dropped.
  timer.setTicks(0);
}

std::shared_ptr<tTimerDisplay> tTimerDisplay::Init(std::shared_ptr<ui::tScreenFader> fader, int pageId) {
  auto display = std::make_shared<tTimerDisplay>();
  display->img = platform::loadImage(std::string(app::assetPrefix) + "graphics/clockface.png");
  platform::midHandleImage(display->img);
  display->fader = std::move(fader);
  display->textBox = display->findTimerTextbox(pageId);
  // The box is shown for a timed player or in game mode 1; with no player, only mode 1 shows it.
  const bool shown = (app::currentPlayer && app::currentPlayer->isTimed == 1) || app::globals().gameMode == 1;
  if (shown) ui::gui().textbox.show(GADGET_TIMER_TEXT);
  else ui::gui().textbox.hide(GADGET_TIMER_TEXT);
  return display;
}

std::shared_ptr<ui::tGUITextBox> tTimerDisplay::findTimerTextbox(int pageId) const {
  ui::tMenuPage* page = ui::gui().page(pageId);
  if (!page) return nullptr;
  for (const auto& box : page->list.textboxes)
    if (box && box->gadgetID == GADGET_TIMER_TEXT) return box;
  return nullptr;
}

void tTimerDisplay::Update() {
  if (!textBox) return;
  std::int64_t tenths = 0;
  if (app::globals().gameMode == 2) {
    tenths = candleTimer ? candleTimer->timeRemaining : 0;
  } else {
    tenths = casualTimer ? casualTimer->timeElapsed : 0;
  }
  // Both sources are in tenths. Integer division turns 605 into 60, shown as "1:00"; a negative
  // -25 becomes -2, and getTimeString shows 0:00.
  textBox->text = getTimeString(static_cast<int>(tenths / 10));
}

std::string tTimerDisplay::getTimeString(int seconds) {
  // Example: 3725 gives m 62 and s 5, then h 1 and m 2, which reads "1:02:05".
  int s = seconds < 0 ? 0 : seconds;
  int m = s / 60;
  s -= 60 * m;
  const int h = m / 60;
  m -= 60 * h;
  std::string text;
  if (h > 0) text = std::to_string(h) + ":";
  if (h > 0 && m < 10) text += "0";
  text += std::to_string(m) + ":";
  if (s < 10) text += "0";
  return text + std::to_string(s);
}

void tTimerDisplay::Draw() const {
  if (app::globals().gameMode == 2 && app::currentPlayer && app::currentPlayer->isTimed == 0) return;
  if (!textBox) return;
  const float alpha = fader ? fader->alpha : 1.0f;
  // The face is placed at whole units, truncated from the box position.
  const float px = static_cast<float>(static_cast<int>(textBox->x));
  const float py = static_cast<float>(static_cast<int>(textBox->y));
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawScale(0.4f, 0.4f);
  platform::setDrawColor(0, 0, 0);
  platform::setDrawAlpha(0.75f * alpha);
  // The shadow is a black copy at 75% of the alpha, 4 units left and 4 down, drawn before the
  // white face.
  platform::drawImage(img, px - 4, py + 4);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(alpha);
  ui::beginHolder("the clock", {}, alpha);
  ui::drawPiece(img, px, py, 0);
  ui::endHolder();
  platform::setDrawScale(1, 1);
}

}  // namespace level
