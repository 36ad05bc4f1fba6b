#pragma once
// Shared between the image and drawing code of src/platform only.
#include "platform/image.h"

struct SDL_Window;

namespace platform::detail {

// Destroys the frame's textures if they belong to the display that is open now; stale ones were
// freed with their renderer.
void releaseFrameTextures(Image::Frame& frame);

// A window asked for full screen that kept its windowed size because no window manager acts on the
// request is laid over the whole screen (X11 only; elsewhere nothing happens).
void fillScreenWithoutWindowManager(SDL_Window* window);

}  // namespace platform::detail
