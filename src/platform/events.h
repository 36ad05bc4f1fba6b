#pragma once

namespace platform {

// Drains the system's event queue: updates keyboard and mouse state and turns window events into
// game events. presentFrame calls it once per frame.
void pollSystem();

}  // namespace platform
