#pragma once
#include <vector>

#include "platform/image.h"

// What the highlight generators read of the running screens. A screen offers its state by also
// deriving from its view (the world map's below, a level kind's in its own folder); the generators
// find the screen in its global (app::runningScreens()) and ask it for a snapshot when a help event
// fires. Positions are virtual
// screen units (centres unless named otherwise); grids are indexed [column][row]; images give frame
// sizes. A screen that is not running, or that does not offer the view, gives no boxes.
namespace help {

// A pair of board cells, column first.
struct tCellMove {
  int startX = 0, startY = 0, endX = 0, endY = 0;
};

// The level progress gauge, the win animation, the time cog: an image drawn at (x, y) at a scale.
struct tScaledPicture {
  platform::ImagePtr img;
  float x = 0, y = 0;
  float scale = 1;
};

struct tPointView {
  float x = 0, y = 0;
};
struct tMapHelpState {
  platform::ImagePtr imgStar;
  std::vector<tPointView> stars;
};
class tMapHelpView {
 public:
  virtual ~tMapHelpView() = default;
  virtual tMapHelpState helpState() const = 0;
};

}  // namespace help
