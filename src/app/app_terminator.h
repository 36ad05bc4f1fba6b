#pragma once
#include <functional>
#include <stdexcept>

namespace ui {

class tGUI;

// Thrown by the quit handling to end the program at once (a close request during the intro); the
// game's run catches it and returns exit code 0. Everything the game holds is released on the way.
class ProgramEndRequested : public std::runtime_error {
 public:
  ProgramEndRequested() : std::runtime_error("the program was closed") {}
};

// How a terminate request (the window's close request, from its button or the full-screen "X"; Esc)
// is answered.
enum class TerminateAnswer {
  Nothing,     // dropped
  EndProgram,  // the launch intro: the program ends at once, nothing saved
  Pause,       // a click, then the pause screen
  QuitPage,    // a click, then the quit confirmation page 101
  Refuse,      // the error sound
};

// The answer for a request while `page` has the input, from the screen running now
// (app::runningScreens()): the world map and the trophy room pause until a level was chosen; a
// level HUD (2..10), the amulet stage (12) and a cut-scene (11) pause while still being played; the
// title screen's pages 100, 102, 107, 109, 110, 120 and 125 ask to quit; 101, 104, 105, 106 and the
// pause page 111 refuse; the intro (20) ends the program while it plays. A page whose screen is not
// running, and every other page, drops the request.
TerminateAnswer terminateAnswer(int page);

// The quit handling: called last in every GUI update with the input page. Does nothing unless the
// current event is the terminate request; then acts on terminateAnswer, except for the window's
// own close request (its button, or the "X" in full screen) on the pages that would refuse or drop
// it while the title screen runs (gui.onWindowClose set): that leaves the game (gui.onWindowClose).
//
// A close request from the window that arrives while no screen can act on it (a screen change,
// loading, the level-end scroll, a map or trophy room leaving for a level) is kept
// (platform::windowCloseWaiting) and acted on at the first update whose page pauses or asks to
// quit: the next screen's pause page, or the quit page on the title screen.
class tAppTerminator {
 public:
  explicit tAppTerminator(tGUI& gui) : gui_(gui) {}
  // Ends the program for the intro's case. The default throws ProgramEndRequested.
  std::function<void()> endProgram;
  // Pauses the running screen. The default is the pauser's pause.
  std::function<void()> pause;

  int Update(int page);

 private:
  void act(TerminateAnswer answer);
  tGUI& gui_;
};

// Makes the GUI answer terminate requests (its appTerminator hook) with a tAppTerminator.
void installAppTerminator(tGUI& gui);

}  // namespace ui
