#pragma once

namespace app {

// Black frames for `ms` milliseconds, presented so the window is drawn and its events flow (the
// wait before the splash pictures and before the ending); cut short as soon as `stop`, when given,
// is true after a frame.
void presentBlackFor(int ms, bool (*stop)() = nullptr);

}  // namespace app
