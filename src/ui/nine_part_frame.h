#pragma once
#include "platform/image.h"

namespace ui {

// A framed panel around the rectangle (x, y, w, h) from a sheet of 3 x 3 cells of 64 x 64: the
// corner cells at `cornerScale` hang outside the rectangle's corners, the edge cells are stretched
// along its sides with a thickness of 64 x cornerScale outside it, and the centre cell fills it.
// Drawn with the current colour, alpha and blending; the scale, rotation and handle are restored.
void drawNinePartFrame(const platform::ImagePtr& sheet, float x, float y, float w, float h, float cornerScale);

}  // namespace ui
