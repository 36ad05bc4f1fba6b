/*
 * Lays out item grids and reads the pointer's hit tag: setParameters stores a grid's origin, size
 * and scales, and cellX and cellY derive each cell's centre from them.
 */
#include "adventure/panel_frame.h"

#include <algorithm>
#include <vector>

#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/text.h"

namespace adventure {

void tItemGrid::setParameters(int x, int y, int wide, int high, float cellScale, bool border, float cornerScale) {
  xPos = x;
  yPos = y;
  // At least one column, so the modulo and division in cellX and cellY never divide by zero.
  cellsWide = std::max(1, wide);
  cellsHigh = std::max(0, high);
  if (cellScale != 0) {
    scale = cellScale;
    itemScale = cellScale * 0.85f;
  }
  showBorder = border ? 1 : 0;
  borderScale = cornerScale;
  mouseOver = -1;
}

float tItemGrid::cellX(int i) const {
  // Cell 5 of a 4-wide grid at scale 0.5 sits in column 1, so it lies at xPos + 64; cellY puts it
  // in row 1, at yPos + 64.
  return static_cast<float>(xPos) + scale * 128 * static_cast<float>(i % cellsWide);
}
float tItemGrid::cellY(int i) const {
  return static_cast<float>(yPos) + scale * 128 * static_cast<float>(i / cellsWide);
}

int pointerTag(std::uint32_t layer) {
  const float x = static_cast<float>(platform::truncateToInt(platform::mouseX()));
  const float y = static_cast<float>(platform::truncateToInt(platform::mouseY()));
  const std::vector<platform::HitTag> tags = platform::probeRect(x, y, layer);
  // When tags overlap, only the first one counts.
  return tags.empty() ? -1 : tags.front();
}

}  // namespace adventure
