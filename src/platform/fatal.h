#pragma once
#include <string>

namespace platform {

// A condition the game cannot continue from: the text goes to the standard error stream and the
// process ends with exit code -1 (255). Nothing catches it.
[[noreturn]] void fatalError(const std::string& message);

}  // namespace platform
