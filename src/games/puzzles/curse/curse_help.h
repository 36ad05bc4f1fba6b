#pragma once
#include <vector>

#include "help/help_views.h"
#include "platform/image.h"

// What the help highlights read of the curse level: its controller derives from the view and gives a
// snapshot when a help event fires (positions in virtual screen units, grids [column][row]).
namespace help {

struct tCurseHelpState {
  float borderX = 0, borderY = 0, borderWidth = 800,
        borderHeight = 600;  // the border's xOrigin, yOrigin, Width, Height
  tScaledPicture progress;
};
class tCurseHelpView {
 public:
  virtual ~tCurseHelpView() = default;
  virtual tCurseHelpState helpState() const = 0;
};

}  // namespace help
