#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "services/screen.h"
#include "services/run_object.h"
#include "platform/image.h"

namespace ui {

// The loading screen every screen shows while its `initialise` loads: a thin additive bar along the
// bottom of a black screen, advancing toward the marks the loading code sets. Each mark runs a
// small modal loop of its own (the screen loop, so the window keeps answering), which draws until
// the shown progress reaches the mark, 2 points a step; at 100 the bar fades out and the waiting
// events are drained.
class tLoader {
 public:
  // Loads "graphics/progbar.png" (the bar and its spark, 64 x 64 each) from the data archive.
  tLoader();
  ~tLoader();
  tLoader(const tLoader&) = delete;
  tLoader& operator=(const tLoader&) = delete;

  platform::ImagePtr imgProgbar;
  int loaderProgress = 0;
  int loaderProgressTarget = 0;
  int startTime = 0;
  int fadeDir = 0;  // 0 idle, 1 fading in, 2 fading out
  float alpha = 0;
  float targetAlpha = 0;
  std::uint8_t drawMouse = 0;

  // Progress to 0, the arrow pointer, and the bar faded in.
  void loaderStart();
  // Runs until the shown progress reaches `mark` (one frame when it already has); fades out at 100.
  void setProgress(int mark);
  // Fades in (1) or out (2), then drains the events (flushSystemEvents).
  void fade(int direction);
  void updateLogic();
  void updateProgress();
  void updateAlpha();
  void drawScreen() const;
  void drawProgress() const;

  // Drops every waiting event, then queues the window's true state: AppResume when it has the
  // focus, else AppSuspend (so a level loaded behind an unfocused window pauses at once); a
  // terminate request that was waiting is queued again after it, so it is still answered.
  static void flushSystemEvents();

  app::tGameTiming& timing();
  // The screen whose loop draws the bar (app::screenInLoop() is it while the bar is drawn).
  const app::tScreen& barLoop() const;
  // How each loop frame is cleared and presented (the display by default; tests count frames).
  app::FrameOps frameOps = app::displayFrameOps();

 private:
  void runUntil(std::function<bool()> done);
  class Loop;
  std::unique_ptr<Loop> loop_;
};

// The game's loading screen, made and owned by start-up.
inline app::RunObject<tLoader> loader{"The loading screen"};

}  // namespace ui
