#pragma once
#include <optional>
#include <vector>

#include "help/help_views.h"
#include "platform/image.h"

// What the help highlights read of the peg solitaire level: its controller derives from the view and gives a
// snapshot when a help event fires (positions in virtual screen units, grids [column][row]).
namespace help {

struct tSolitaireHoleView {
  float actualX = 0, actualY = 0;
  int status = 0;   // 1 a peg, 2 an empty hole
  int dropRed = 0;  // 255 a hole the held peg can jump to, 200 the held peg's own hole
};
struct tSolitaireHelpState {
  platform::ImagePtr imgPeg;
  int boardWidth = 0, boardHeight = 0;
  float pegXScale = 1, pegYScale = 1;
  std::vector<std::vector<tSolitaireHoleView>> board;
  std::vector<tCellMove> validMoveList;
  std::optional<tCellMove> pegHeld;  // startX, startY: the grid cell of the held peg
};
class tSolitaireHelpView {
 public:
  virtual ~tSolitaireHelpView() = default;
  virtual tSolitaireHelpState helpState() const = 0;
};

}  // namespace help
