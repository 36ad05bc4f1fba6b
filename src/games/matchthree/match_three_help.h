#pragma once
#include <vector>

#include "help/help_views.h"
#include "platform/image.h"

// What the help highlights read of the match-three board: its controller derives from the view and gives a
// snapshot when a help event fires (positions in virtual screen units, grids [column][row]).
namespace help {

struct tMatchThreeTileView {
  float targetX = 0, targetY = 0;  // the tile's resting cell centre
  int status = 0;                  // 3 chained, 4 double-chained, 5 enchanted
};
struct tMatchThreeHelpState {
  std::vector<tCellMove> validMoves;
  std::vector<std::vector<tMatchThreeTileView>> grid;
  std::vector<tMatchThreeTileView> tileList;
  int xPos = 0, yPos = 0;  // centre of the top-left cell
  int Width = 0, Height = 0;
  double xScale = 1, yScale = 1;  // a cell is 64 x 64 before scaling
};
class tMatchThreeHelpView {
 public:
  virtual ~tMatchThreeHelpView() = default;
  virtual tMatchThreeHelpState helpState() const = 0;
};

}  // namespace help
