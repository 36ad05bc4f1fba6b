#pragma once

namespace app {

// The program's body: start-up, then the screen sequence. Returns the process exit code.
int runGame();

}  // namespace app
