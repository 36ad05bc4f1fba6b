#pragma once
#include <optional>
#include <vector>

#include "platform/image.h"

// What the highlight generators read of the running screens. A screen offers its state by also
// deriving from its kind's view below; the generators find the screen in its global
// (app::runningScreens()) and ask it for a snapshot when a help event fires. Positions are virtual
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

struct tFlaskView {
  bool isBroken = false;
  float gaugeX = 0, gaugeY = 0;
};
struct tTubePieceView {
  int piece = 0;
  double x = 0, y = 0;
  std::optional<tFlaskView> flask;
};
struct tTubesHelpState {
  double xScale = 1, yScale = 1;
  int gridWidth = 0, gridHeight = 0;
  std::vector<std::vector<tTubePieceView>> grid;  // the flasks in the bottom row
  platform::ImagePtr imgTube, imgFlask;
  tScaledPicture timeMultiplier;
  float thermometerX = 0, thermometerY = 0;
  platform::ImagePtr imgThermometer;
};
class tTubesHelpView {
 public:
  virtual ~tTubesHelpView() = default;
  virtual tTubesHelpState helpState() const = 0;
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

inline constexpr int MIRRORTILE_EMPTY = 0;
inline constexpr int MIRRORTILE_MIRROR = 1;
inline constexpr int MIRRORTILE_TELEPORTER = 2;
inline constexpr int MIRRORTILE_PRISM = 3;
inline constexpr int MIRRORTILE_MINE = 4;
inline constexpr int MIRRORTILE_WALL = 5;
inline constexpr int MIRRORTILE_SOURCE = 6;

struct tMirrorTileView {
  float x = 0, y = 0;
  int tileType = MIRRORTILE_EMPTY;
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
