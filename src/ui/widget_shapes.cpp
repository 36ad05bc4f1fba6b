/*
 * Finds the bounding box of one image frame's pixels whose alpha, the pixel's top byte, is at
 * least 128.
 */
#include "ui/widget_shapes.h"

#include <algorithm>

#include "platform/image.h"

namespace ui {

tBox opaqueBox(const platform::ImagePtr& image, int frame) {
  if (!image || frame < 0 || frame >= image->frameCount()) return {};
  const platform::Pixmap& pixels = image->framePixels(frame);
  int x0 = pixels.width(), y0 = pixels.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      if ((pixels.pixel(x, y) >> 24) < 128) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  // x1 still -1 means no pixel passed. The +1 makes the far edges exclusive, so a lone opaque
  // pixel at (3, 5) gives (3, 5, 4, 6).
  if (x1 < 0) return {};
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 + 1), static_cast<float>(y1 + 1)};
}

}  // namespace ui
