#pragma once

namespace platform {

// How the virtual canvas (800 x 600 by default) sits in the real display: scaled by one factor to
// fit, centred, with bars on the sides that do not fit. The display layer sets it whenever the
// display or the canvas size changes; input maps pointer positions through it.
struct Viewport {
  int displayWidth = 800;
  int displayHeight = 600;
  int virtualWidth = 800;
  int virtualHeight = 600;

  float scale() const;
  float offsetX() const;
  float offsetY() const;
};

const Viewport& viewport();
void setViewport(const Viewport& v);

struct PointF {
  float x = 0;
  float y = 0;
};

PointF displayToVirtual(float x, float y);
PointF virtualToDisplay(float x, float y);

}  // namespace platform
