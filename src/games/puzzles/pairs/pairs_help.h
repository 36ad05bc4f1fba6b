#pragma once
#include <vector>

#include "help/help_views.h"
#include "platform/image.h"

// What the help highlights read of the rune pairs level: its controller derives from the view and gives a
// snapshot when a help event fires (positions in virtual screen units, grids [column][row]).
namespace help {

struct tRuneView {
  float x = 0, y = 0, scale = 1;
};
struct tPairsHelpState {
  std::vector<tRuneView> runes;
  platform::ImagePtr imgGrave;
};
class tPairsHelpView {
 public:
  virtual ~tPairsHelpView() = default;
  virtual tPairsHelpState helpState() const = 0;
};

}  // namespace help
