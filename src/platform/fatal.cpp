#include "platform/fatal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/display.h"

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

void fatalError(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  showErrorBox(message);
  std::exit(-1);
}

}  // namespace platform
