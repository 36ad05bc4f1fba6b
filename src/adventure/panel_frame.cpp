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
  cellsWide = std::max(1, wide);
  cellsHigh = std::max(0, high);
  if (cellScale != 0) {
    scale = cellScale;
    itemScale = cellScale * 0.85f;
  }
  if (border) showBorder = 1;
  borderScale = cornerScale;
  mouseOver = -1;
}

float tItemGrid::cellX(int i) const { return static_cast<float>(xPos) + scale * 128 * static_cast<float>(i % cellsWide); }
float tItemGrid::cellY(int i) const { return static_cast<float>(yPos) + scale * 128 * static_cast<float>(i / cellsWide); }

void drawPanelFrame(const platform::ImagePtr& sheet, float left, float top, float w, float h, float cornerScale) {
  if (!sheet) return;
  platform::setDrawScale(cornerScale, cornerScale);
  struct Corner {
    int cell;
    float hx, hy, x, y;
  };
  for (const Corner& c : {Corner{0, 64, 64, left, top}, Corner{2, 0, 64, left + w, top},
                          Corner{6, 64, 0, left, top + h}, Corner{8, 0, 0, left + w, top + h}}) {
    platform::setImageHandle(sheet, c.hx, c.hy);
    platform::drawImage(sheet, c.x, c.y, c.cell);
  }
  const float e = 64 * cornerScale;
  platform::setDrawScale(1, 1);
  platform::setImageHandle(sheet, 0, 0);
  platform::drawImageRect(sheet, left - e, top, e, h, 3);
  platform::drawImageRect(sheet, left + w, top, e, h, 5);
  platform::drawImageRect(sheet, left, top - e, w, e, 1);
  platform::drawImageRect(sheet, left, top + h, w, e, 7);
  platform::drawImageRect(sheet, left, top, w, h, 4);
}

int pointerTag(std::uint32_t layer) {
  const float x = static_cast<float>(platform::truncateToInt(platform::mouseX()));
  const float y = static_cast<float>(platform::truncateToInt(platform::mouseY()));
  const auto state = platform::getDrawState();
  platform::setDrawScale(1, 1);
  const std::vector<platform::HitTag> tags = platform::hitTestRect(x, y, 2, 2, layer, 0);
  platform::setDrawState(state);
  return tags.empty() ? -1 : tags.front();
}

}  // namespace adventure
