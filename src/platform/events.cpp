#include "platform/events.h"

#include <SDL.h>

namespace platform {

void pollSystem() {
  if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PumpEvents();
}

}  // namespace platform
