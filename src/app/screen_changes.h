#pragma once
#include <optional>
#include <string>
#include <vector>

#include "services/screens.h"

namespace app {

// Who presented a frame: a screen's own loop, the loading screen's loop, or neither (the black
// frames presented between screens, the wait before the splash pictures and the ending).
enum class FrameSource { Screen, Loader, Between };

struct TracedFrame {
  int index = 0;      // presented frames, counted from 1
  int clockMs = 0;    // the millisecond clock at the present (the virtual clock under the harness)
  double wallMs = 0;  // real time at the present
  FrameSource source = FrameSource::Between;
  std::optional<ScreenKind> screen;  // Screen frames: the kind of the running screen
  const tScreen* loop = nullptr;     // the presenting loop (a new run of a screen has a new loop)
  bool black = false;                // under 1 % of the picture lit: the pointer and the loading bar do not count
};

// One change of screen, from the input that asked for it (or, without one, from the old screen's
// last lit frame) to the first frame of the new screen that is not black, split as a player sees it.
struct ScreenChange {
  ScreenKind from = ScreenKind::Splash;
  ScreenKind to = ScreenKind::Splash;
  int inputFrame = 0;     // the frame after which the input came; 0 without one
  int fadeOutMs = 0;      // the old screen, still lit: its fade-out
  int waitMs = 0;         // the old screen, black: waits on its music and sounds
  int betweenMs = 0;      // black frames outside any screen's loop
  int loaderMs = 0;       // the loading screen's frames (its bar's own pace)
  double loadWorkMs = 0;  // real time of the loading work between the loading screen's frames
  int darkMs = 0;         // the new screen's black frames before its fade-in shows anything
  // Clock time during which the screen is black (the loading work not included).
  int blackMs() const { return waitMs + betweenMs + loaderMs + darkMs; }
  // Clock time from the input to the first lit frame of the new screen.
  int clockMs() const { return fadeOutMs + blackMs(); }
};

// Records every presented frame (call record() after each present: the harness's onFrame) and
// splits the changes of screen in it. Reads the presented frame, so frame capture must be on.
class ScreenChangeTrace {
 public:
  void record(int frame);
  // Input that may start a change came after `frame`.
  void markInput(int frame);
  const std::vector<TracedFrame>& frames() const { return frames_; }
  // Every change of screen seen so far, in order.
  std::vector<ScreenChange> changes() const;

 private:
  std::vector<TracedFrame> frames_;
  std::vector<int> inputs_;
};

// The changes as a Markdown table, one row each, times in ms.
std::string formatScreenChanges(const std::vector<ScreenChange>& changes);

// Drives a first launch through the main changes of screen with pointer and keys, as a player
// would: the splash pictures clicked away, the intro skipped, a player made, the time trial chosen,
// its first level started from the trophy room and left through the pause screen, the trophy
// room left, the adventure started (its prologue and then its map left through the pause screen),
// then the saved adventure continued from the title screen. Call onFrame after each present (the
// harness's onFrame); it records into `trace`. done() once the continued adventure's map shows.
class ScreenChangeTour {
 public:
  explicit ScreenChangeTour(ScreenChangeTrace& trace) : trace_(trace) {}
  void onFrame(int frame);
  bool done() const { return done_; }

 private:
  void click(int frame, float x, float y);
  void keepSavedAdventure();
  void leaveThroughPause(int frame, int t);

  ScreenChangeTrace& trace_;
  const tScreen* lastLoop_ = nullptr;
  int loopStart_ = 0;
  int lastPage_ = -1;
  int pageStart_ = 0;
  int roomVisits_ = 0;
  int mapVisits_ = 0;
  bool savedGame_ = false;  // the player has an adventure to continue
  int acted_ = 0;           // actions taken in the current screen run
  bool released_ = true;
  bool escapeHeld_ = false;
  bool leaving_ = false;  // the title screen was asked to leave: no more clicks on it
  bool done_ = false;
};

}  // namespace app
