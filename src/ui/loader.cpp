/*
 * Runs the loading bar: each progress mark or fade drives a small modal loop through the common
 * screen loop until a condition holds. `tLoader::Loop` adapts the loader to `app::tScreen`,
 * forwarding logic and drawing, and ends when the predicate installed by `runUntil` returns true.
 * Each logic step moves the shown progress 2 toward the target and the alpha 0.1 in the fade
 * direction. `drawProgress` draws the bar up to that progress with a spark at its head. After each
 * fade, `flushSystemEvents` drains and rebuilds the event queue.
 */
#include "ui/loader.h"

#include <string>

#include "services/globals.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "ui/mouse_pointer.h"

namespace ui {

// The loader's modal loop as a screen of the common loop.
class tLoader::Loop : public app::tScreen {
 public:
  explicit Loop(tLoader& owner) : owner_(owner) {}
  int Play() override { return 0; }
  void updateLogic() override { owner_.updateLogic(); }
  void drawScreen() override { owner_.drawScreen(); }
  // With no predicate set, the loop never reports done.
  bool loopDone() const override { return done && done(); }
  std::function<bool()> done;

 private:
  tLoader& owner_;
};

// `Loop` keeps a reference back to this loader, which is why the loader's copy operations are
// deleted.
tLoader::tLoader() : loop_(std::make_unique<Loop>(*this)) {
  imgProgbar = platform::loadImageStrip(std::string(app::assetPrefix) + "graphics/progbar.png", 64, 64, 0, 2,
                                        platform::ImageFlags::Filtered);
  platform::setImageHandle(imgProgbar, 0, 0);
}

tLoader::~tLoader() = default;

app::tGameTiming& tLoader::timing() { return loop_->timing; }

const app::tScreen& tLoader::barLoop() const { return *loop_; }

void tLoader::runUntil(std::function<bool()> done) {
  loop_->done = std::move(done);
  app::runScreenLoop(*loop_, frameOps);
  // Clearing the predicate drops the lambda that captured `this`.
  loop_->done = nullptr;
}

void tLoader::loaderStart() {
  loaderProgress = 0;
  loaderProgressTarget = 0;
  startTime = platform::millisecondsSinceStart();
  mousePointer().SetStatus(POINTER_ARROW, 1);
  fade(1);
}

void tLoader::setProgress(int mark) {
  loaderProgressTarget = mark;
  // Even when progress already meets the mark, one frame still runs before the check ends the
  // loop.
  runUntil([this] { return loaderProgress >= loaderProgressTarget; });
  // Reaching 100, or any mark above it, fades the bar out.
  if (loaderProgress >= 100) fade(2);
}

void tLoader::fade(int direction) {
  fadeDir = direction;
  // Fading in always starts from 0 and fading out from 1, whatever the current alpha.
  alpha = direction == 1 ? 0.0f : 1.0f;
  runUntil([this] { return fadeDir == 0; });
  // Events are drained after every fade, including the fade-in that `loaderStart` runs.
  flushSystemEvents();
}

void tLoader::updateLogic() {
  updateProgress();
  updateAlpha();
}

void tLoader::updateProgress() {
  if (loaderProgress < loaderProgressTarget) {
    loaderProgress += 2;
    // Overshoot is cut to the target: from 99 toward 100 the step gives 100, not 101.
    if (loaderProgress > loaderProgressTarget) loaderProgress = loaderProgressTarget;
  }
}

void tLoader::updateAlpha() {
  if (fadeDir == 1) {
    alpha += 0.1f;
    // The fade-in ends at the first step above 1, and the fade-out at the first step at or below
    // 0. Ten steps of 0.1 in single precision can land just either side, so a fade takes 10 or 11
    // steps.
    if (alpha > 1) {
      alpha = 1;
      fadeDir = 0;
    }
  } else if (fadeDir == 2) {
    alpha -= 0.1f;
    if (alpha <= 0) {
      alpha = 0;
      fadeDir = 0;
    }
  }
}

void tLoader::drawScreen() const {
  drawProgress();
  // The pointer fades opposite to the bar, so it is invisible while the bar is fully shown.
  if (drawMouse == 1) mousePointer().Draw(1 - alpha);
}

void tLoader::drawProgress() const {
  // `head` is the bar's length in virtual pixels; progress 50 gives 400.
  const float head = 800.0f * static_cast<float>(loaderProgress) / 100.0f;
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawScale(1, 1);
  platform::setDrawRotation(0);
  platform::setDrawColor(250, 220, 250);
  platform::setDrawAlpha(0.2f * alpha);
  platform::setImageHandle(imgProgbar, 0, 0);
  // The bar is frame 0, stretched from x 0 to the head, 6 high at y 577, at a fifth of the alpha.
  platform::drawImageRect(imgProgbar, 0, 577, head, 6, 0);
  platform::setDrawAlpha(alpha);
  // The spark is frame 1, centred on the head at y 580 at full alpha.
  platform::midHandleImage(imgProgbar);
  platform::drawImage(imgProgbar, head, 580, 1);
}

void tLoader::flushSystemEvents() {
  bool terminateWaiting = false;
  bool fromWindow = false;
  for (platform::EventId id = platform::pollEvent(); id != platform::EventId::None; id = platform::pollEvent()) {
    // Only terminate requests are remembered; every other waiting event is dropped.
    if (id != platform::EventId::AppTerminate) continue;
    terminateWaiting = true;
    // `fromWindow` is kept if any waiting request came from the window.
    fromWindow = fromWindow || platform::currentEventFromWindow();
  }
  platform::postEvent(platform::windowHasFocus() ? platform::EventId::AppResume : platform::EventId::AppSuspend);
  if (terminateWaiting) platform::postEvent(platform::EventId::AppTerminate, fromWindow);
}

}  // namespace ui
