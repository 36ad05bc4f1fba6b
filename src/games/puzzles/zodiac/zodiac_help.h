#pragma once
#include <vector>

#include "help/help_views.h"
#include "platform/image.h"

// What the help highlights read of the zodiac level: its controller derives from the view and gives a
// snapshot when a help event fires (positions in virtual screen units, grids [column][row]).
namespace help {

struct tZodiacHelpState {
  int startX = 0, startY = 0;
  std::vector<std::vector<tPointView>> gridarray;
  std::vector<platform::ImagePtr> imgTiles;  // element 0 gives the cell size
  float xScale = 1, yScale = 1;
  tScaledPicture progress;
};
class tZodiacHelpView {
 public:
  virtual ~tZodiacHelpView() = default;
  virtual tZodiacHelpState helpState() const = 0;
};

}  // namespace help
