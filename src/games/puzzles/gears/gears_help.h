#pragma once
#include <optional>
#include <vector>

#include "help/help_views.h"
#include "platform/image.h"

// What the help highlights read of the gears level: its controller derives from the view and gives a
// snapshot when a help event fires (positions in virtual screen units, grids [column][row]).
namespace help {

struct tSpindleView {
  int x = 0, y = 0;
  int cog = -1;  // the cog kind; -1 an empty spindle
};
struct tGearsHelpState {
  std::vector<platform::ImagePtr> imgCog;  // by cog kind
  platform::ImagePtr imgSpindle;
  std::vector<tSpindleView> spindles;
  float scale = 1;
  std::optional<tSpindleView> firstCog, lastCog;
  tScaledPicture winAnim;
};
class tGearsHelpView {
 public:
  virtual ~tGearsHelpView() = default;
  virtual tGearsHelpState helpState() const = 0;
};

}  // namespace help
