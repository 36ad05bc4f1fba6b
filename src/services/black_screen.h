#pragma once

namespace app {

// Black frames for `ms` milliseconds, presented so the window is drawn and its events flow (the
// wait before the splash pictures and before the ending).
void presentBlackFor(int ms);

}  // namespace app
