#pragma once
#include <cstdint>

#include "art/canvas.h"
#include "frontend/landscape.h"

// Drawing shared by the story scenes' picture files: the scale from the game's 800 x 600 screen to
// the 1024 x 768 backgrounds.
namespace pack {

// Screen units to background pixels: hotspot rectangles times this land on the background's props.
constexpr float kPicture = 1.28f;

}  // namespace pack
