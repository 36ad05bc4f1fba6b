/*
 * Reports errors. printError formats one line to stderr through printableText, and showErrorBox
 * shows a blocking SDL box titled by setErrorBoxTitle. fatalError does both, in that order, and
 * then exits.
 */
#include "platform/fatal.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/display.h"
#include "platform/text.h"

namespace platform {
namespace {

std::string& boxTitle() {
  static std::string title;
  return title;
}

}  // namespace

void setErrorBoxTitle(const std::string& title) { boxTitle() = title; }

void showErrorBox(const std::string& message) {
  if (headless()) return;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string_view name = driver ? driver : "";
  if (name == "offscreen" || name == "dummy") return;
  // Without a display SDL answers at once with an error; nothing else to do then.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, boxTitle().c_str(), message.c_str(), nullptr);
}

void printError(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  // The first pass only measures and uses up args, so the second pass formats from the copy. For
  // example, "%d" with 42 gives length 2 and a 3-byte write, the last byte being the terminator.
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // A negative length (a formatting error) leaves the text empty.
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  std::fputs((printableText(text) + "\n").c_str(), stderr);
}

void fatalError(const std::string& message) {
  printError("%s", message.c_str());
  std::fflush(stderr);
  showErrorBox(message);
  std::exit(-1);
}

}  // namespace platform
