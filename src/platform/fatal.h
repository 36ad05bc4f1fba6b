#pragma once
#include <string>

namespace platform {

// A condition the game cannot continue from: the text goes to the standard error stream and, where
// there is a display, to a message box (showErrorBox), then the process ends with exit code -1
// (255). Nothing catches it.
[[noreturn]] void fatalError(const std::string& message);

// Writes one line, from a printf format, to the standard error stream in printableText's form: the
// one way the game writes there, so no text a message takes from a file reaches the terminal raw.
[[gnu::format(printf, 1, 2)]] void printError(const char* format, ...);

// Shows an error in a message box, and waits until the player closes it: a desktop launch shows no
// standard error stream. Does nothing headless, under SDL's offscreen or dummy video drivers, or
// where no display can be reached.
void showErrorBox(const std::string& message);
// The boxes' title (the game's name).
void setErrorBoxTitle(const std::string& title);

}  // namespace platform
