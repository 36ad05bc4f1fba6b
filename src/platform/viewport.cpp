/*
 * Maps points between the display and the virtual canvas through one shared Viewport, fitting the
 * canvas by a single uniform scale and centring it.
 */
#include "platform/viewport.h"

#include <algorithm>

namespace platform {
namespace {
Viewport current;
}

float Viewport::scale() const {
  if (virtualWidth <= 0 || virtualHeight <= 0) return 1.0f;
  // The smaller ratio keeps the whole canvas visible: 1920 x 1080 over 800 x 600 gives min(2.4,
  // 1.8) = 1.8, so offsetX is (1920 - 1440) / 2 = 240 and offsetY is 0.
  return std::min(static_cast<float>(displayWidth) / virtualWidth, static_cast<float>(displayHeight) / virtualHeight);
}

float Viewport::offsetX() const { return (displayWidth - virtualWidth * scale()) * 0.5f; }
float Viewport::offsetY() const { return (displayHeight - virtualHeight * scale()) * 0.5f; }

const Viewport& viewport() { return current; }
void setViewport(const Viewport& v) { current = v; }

PointF displayToVirtual(float x, float y) {
  float s = current.scale();
  if (s <= 0) return {x, y};
  return {(x - current.offsetX()) / s, (y - current.offsetY()) / s};
}

PointF virtualToDisplay(float x, float y) {
  float s = current.scale();
  return {x * s + current.offsetX(), y * s + current.offsetY()};
}

}  // namespace platform
