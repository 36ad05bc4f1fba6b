#pragma once
// Shared between the image and drawing code of src/platform only.
#include "platform/image.h"

namespace platform::detail {

// Destroys the frame's textures if they belong to the display that is open now; stale ones were
// freed with their renderer.
void releaseFrameTextures(Image::Frame& frame);

}  // namespace platform::detail
