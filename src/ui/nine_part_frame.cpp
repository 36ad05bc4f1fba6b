/*
 * Draws a framed panel from a 3 x 3 sheet. The four corner cells are drawn at cornerScale, each
 * with a handle that makes it hang outside one corner of the rectangle. The four edge cells are
 * stretched at unit scale along the sides, and the centre cell fills the rectangle. The outer box,
 * shifted by the draw origin, is then passed to recordPanel with the current alpha.
 */
#include "ui/nine_part_frame.h"

#include "platform/display.h"
#include "ui/drawn_record.h"

namespace ui {

void drawNinePartFrame(const platform::ImagePtr& sheet, float x, float y, float w, float h, float cornerScale) {
  if (!sheet) return;
  const platform::DrawStateScope drawState;
  platform::setDrawRotation(0);
  platform::setDrawScale(cornerScale, cornerScale);
  struct Corner {
    int frame;
    float hx, hy, x, y;
  };
  // Frames 0, 2, 6 and 8 are the sheet's corners. Handle (64, 64) puts the top-left cell's
  // bottom-right corner on (x, y), and handle (0, 0) puts the bottom-right cell's top-left corner
  // on (x + w, y + h). At cornerScale 0.5, each corner covers 32 x 32 outside the rectangle.
  for (const Corner& c : {Corner{0, 64, 64, x, y}, Corner{2, 0, 64, x + w, y}, Corner{6, 64, 0, x, y + h},
                          Corner{8, 0, 0, x + w, y + h}}) {
    platform::setImageHandle(sheet, c.hx, c.hy);
    platform::drawImage(sheet, c.x, c.y, c.frame);
  }
  platform::setDrawScale(1, 1);
  platform::setImageHandle(sheet, 0, 0);
  // t is the drawn size of a corner, so the edges outside the rectangle match its thickness: at
  // cornerScale 0.5, t = 32.
  const float t = 64 * cornerScale;
  platform::drawImageRect(sheet, x - t, y, t, h, 3);
  platform::drawImageRect(sheet, x + w, y, t, h, 5);
  platform::drawImageRect(sheet, x, y - t, w, t, 1);
  platform::drawImageRect(sheet, x, y + h, w, t, 7);
  platform::drawImageRect(sheet, x, y, w, h, 4);
  const platform::PointF o = platform::getDrawOrigin();
  // The recorded box takes in the corners too. For x = 100, w = 200, t = 32 and origin 0, it runs
  // from 68 to 332.
  recordPanel({x - t + o.x, y - t + o.y, x + w + t + o.x, y + h + t + o.y}, platform::getDrawAlpha());
}

}  // namespace ui
