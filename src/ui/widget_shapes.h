#pragma once
#include "platform/image.h"

namespace ui {

// An axis-aligned box in virtual screen units; x1 and y1 are exclusive.
struct tBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return !(x0 < x1 && y0 < y1); }
};

// The box of a frame's pixels with alpha 128 or more, in the frame's own pixels; empty when none.
tBox opaqueBox(const platform::ImagePtr& image, int frame);

}  // namespace ui
