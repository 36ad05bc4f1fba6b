#pragma once
#include <cstdint>

#include "platform/image.h"

namespace adventure {

// The side of an item cell before scaling.
inline constexpr float kItemCell = 128;

// A grid of item cells of kItemCell x scale units, row by row, the first cell centred on (xPos, yPos).
// The inventory and the spell shop lay out their panels with it.
class tItemGrid {
 public:
  int cellsWide = 0;
  int cellsHigh = 0;
  float scale = 0;
  float itemScale = 0;
  std::uint8_t showBorder = 0;
  float borderScale = 0;
  int xPos = 0;
  int yPos = 0;
  int mouseOver = -1;  // id of the item under the pointer, -1 none

  // Grid place and size; a scale of 0 keeps the current one. The frame follows `border` each time:
  // the cut-scene's column has no room for the frame the world map's grid switched on.
  void setParameters(int x, int y, int wide, int high, float cellScale, bool border, float cornerScale);
  // Cell centre of grid cell i.
  float cellX(int i) const;
  float cellY(int i) const;
};

// The first tag under a 2 x 2 probe at the truncated pointer position in `layer`, or -1.
int pointerTag(std::uint32_t layer);

}  // namespace adventure
