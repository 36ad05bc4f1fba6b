#pragma once
#include <vector>

#include "games/puzzles/mirrors/mirror_room.h"
#include "help/help_views.h"
#include "platform/image.h"

// What the help highlights read of the mirror level: its controller derives from the view and gives a
// snapshot when a help event fires (positions in virtual screen units, grids [column][row]).
namespace help {

struct tMirrorTileView {
  float x = 0, y = 0;
  int tileType = games::MIRRORTILE_EMPTY;
  int otherX = -1, otherY = -1;  // a teleporter's partner cell
};
struct tMirrorsHelpState {
  // The room being played (grid[subLevel]).
  int gridWidth = 0, gridHeight = 0;
  std::vector<std::vector<tMirrorTileView>> gridarray;
  float xScale = 1, yScale = 1;
  std::vector<tPointView> laserEnds;  // each beam segment's end cell (x column, y row), in order
  platform::ImagePtr imgBack;
  std::vector<tPointView> amuletNodes;  // the amulet stage's node positions; empty without it
};
class tMirrorsHelpView {
 public:
  virtual ~tMirrorsHelpView() = default;
  virtual tMirrorsHelpState helpState() const = 0;
};

}  // namespace help
