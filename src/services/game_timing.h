#pragma once
#include <cstdint>

namespace app {

// The fixed-step clock of a screen loop: logic steps of SUperiod ms (1000 / ReqFPS in integer
// division, 16), counted against the millisecond clock. Each screen owns one (`timing`); the pause
// screen and the title screen's focus handling reset it so no backlog runs after a pause.
class tGameTiming {
 public:
  tGameTiming();

  std::int32_t ReqFPS = 60;
  std::int32_t SUperiod = 16;
  std::int32_t SUtime = 0;     // time up to which steps have run
  std::int32_t SUelapsed = 0;  // ms since SUtime at the start of the pass
  std::int32_t SU = 0;         // steps due in this pass
  std::int32_t SUticks = 0;    // step counter within the pass

  // SUtime one period before now, so the first pass runs exactly one step.
  void resetTiming();

  // Measures a pass: sets SUelapsed and SU. A backlog of more than 1000 steps (a stall of 16 s or
  // more) runs one step and moves SUtime so that the clock is level with now after it. A clock that
  // reads earlier than SUtime (it wrapped) resets the timing.
  void measurePass();
  // Advances SUtime by one period; called before each logic step of the pass.
  void advanceStep() { SUtime += SUperiod; }
};

}  // namespace app
