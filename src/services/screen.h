#pragma once
#include <functional>

#include "services/game_timing.h"

namespace app {

// The common shape of every screen: created for one run, `initialise` loads it (behind the loading
// screen), `Play` runs its loop and returns its result. A screen supplies one logic step, the
// drawing of one frame (which changes no state) and its end condition; runScreenLoop is the loop.
class tScreen {
 public:
  virtual ~tScreen() = default;

  virtual void initialise() {}
  // Runs the screen and returns its result: the screen's preparations (arrow pointer, frameTimer's
  // count to 0, its fade-in, its music, a mouse flush), runScreenLoop (which resets `timing`), then
  // its clean-up.
  virtual int Play() = 0;
  // Once in each pass of the loop that runs logic steps, before the first of them.
  virtual void beginPass() {}
  virtual void updateLogic() = 0;
  virtual void drawScreen() = 0;
  // Checked after each presented frame; true ends the loop.
  virtual bool loopDone() const = 0;
  virtual void cleanUp() {}

  tGameTiming timing;
};

// What the loop does with a drawn frame. The default clears the canvas before the draw and presents
// it on the vertical blank; tests supply their own. presentWaits tells whether presenting waits for
// the vertical blank (unset: it does not).
struct FrameOps {
  std::function<void()> clearScreen;
  std::function<void()> presentFrame;
  std::function<bool()> presentWaits;
};
FrameOps displayFrameOps();

// The loop of every screen's Play: drops the input given before it (platform::dropPendingInput),
// resets the screen's timing, then runs passes: beginPass and the due logic steps, one drawn and presented frame,
// and the end condition. Waiting for the clock to move sleeps a millisecond at a time. A pass with no step due draws again only when the present waits for the
// vertical blank; otherwise the loop sleeps until the next step is due. Exceptions from the
// screen or the frame operations pass through unchanged.
void runScreenLoop(tScreen& screen, const FrameOps& frame = displayFrameOps());

// The screen whose loop is running (the innermost one: the loading screen's loop runs inside a
// screen's initialise), or nullptr between loops. Frame observers use it to tell who presented.
const tScreen* screenInLoop();

}  // namespace app
