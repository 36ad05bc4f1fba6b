#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/color.h"

namespace level {
class tLevelParameters;
}

namespace games {

// Help events of the zodiac level.
inline constexpr int HELP_ZODIAC_FIRST_TILE = 431;
inline constexpr int HELP_ZODIAC_MISMATCH = 432;
inline constexpr int HELP_ZODIAC_NO_NEIGHBOUR = 433;
inline constexpr int HELP_ZODIAC_PLACED = 434;
inline constexpr int HELP_ZODIAC_OCCUPIED = 435;

inline constexpr int kZodiacSigns = 12;  // sign cells of the sign sheet
inline constexpr int kZodiacCell = 128;  // cell size in picture units

// The tile colours of a level's "[COLORS]" section.
struct tZodiacColors {
  std::vector<ui::tColor> colors;
};
// Reads the section from the level file's lines: after a line that trimmed and upper-cased is
// "[COLORS]", one "r,g,b" line per colour (empty lines skipped; pieces after the third ignored) up
// to "[/COLORS]". A missing section or end line, a line without three numbers of 0 to 255, or no
// colour at all throws level::tLevelFileError naming `file` and the line.
tZodiacColors readZodiacColors(const std::vector<std::string>& lines, std::string_view file);

// The checks of a level's zodiac values: a board of at least 2 cells, NUMBEROFIMAGES 1 to 12, the
// start cell on the board, a goal of at least one tile.
std::string checkZodiacParameters(const level::tLevelParameters& parameters);

enum tZodiacStatus : int { ZODIAC_EMPTY = 0, ZODIAC_PLACED = 1, ZODIAC_START = 2 };

// One board cell.
struct tZodiacTile {
  float x = 0, y = 0;  // screen centre
  int gridx = 0, gridy = 0;
  int image = 0;     // sign slot of the placed tile
  ui::tColor color;  // the placed tile's colour; black when empty
  int Status = ZODIAC_EMPTY;
  float scale = 0;  // grows from 0 to 1 when a tile is placed
  float targetScale = 0;
  std::uint8_t scaling = 0;
  int startOffset = 0;  // degrees of spin a placed tile arrives with
};

// A tile of the queue: a sign slot and a colour of the level's list.
struct tZodiacNextPiece {
  int Frame = 0;
  ui::tColor color;
};

// The answer of the placement rule, with the help event that explains a refusal (0 for none).
struct tZodiacFit {
  bool fits = false;
  int helpEvent = 0;
  bool forced = false;
};

// The board's cells and their geometry, and the rules of placing tiles on it.
class tZodiacBoard {
 public:
  int Width = 0, Height = 0;
  int startX = 0, startY = 0;
  int xpos = 0, ypos = 0;  // screen centre of cell (0, 0)
  float xScale = 1, yScale = 1;
  int piecesRequired = 0;
  int piecesAdded = 0;
  std::vector<tZodiacTile> List;  // row by row: y outer, x inner

  // Cells of a width x height board centred on (centreX, centreY), the start cell marked, each
  // cell with a random arrival spin of 45..270 degrees either way.
  void init(int width, int height, int sx, int sy, double percentRequired, int centreX, int centreY);
  bool onBoard(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
  tZodiacTile& at(int x, int y) { return List[static_cast<std::size_t>(y * Width + x)]; }
  const tZodiacTile& at(int x, int y) const { return List[static_cast<std::size_t>(y * Width + x)]; }

  // Whether `tile` may go on cell [x, y]: the cell is empty, has an occupied orthogonal
  // neighbour, and every placed neighbour shares its colour or its sign (the start cell accepts
  // anything).
  tZodiacFit checkCanGoAt(const tZodiacNextPiece& tile, int x, int y) const;
  // The cells where `tile` fits, x outer, y inner.
  std::vector<const tZodiacTile*> validMoves(const tZodiacNextPiece& tile) const;
  // Puts `tile` on cell [x, y] to grow in, counts it, and returns the gauge percentage.
  int place(const tZodiacNextPiece& tile, int x, int y);
  // One growth step: every growing cell moves 0.05 toward its target; returns the cells that
  // reached a target of 1 this step.
  std::vector<const tZodiacTile*> grow();
  // Back to the start: every cell but the start cell empty, nothing placed.
  void clear();
  bool goalMet() const { return piecesAdded >= piecesRequired; }
};

// The scale of a 128-unit cell for a width x height board: the board fits 550 x 440, at most 1.
float zodiacBoardScale(int width, int height);

// The queue of coming tiles; the first is the current tile. Sign and colour are drawn uniformly
// and independently.
struct tZodiacQueue {
  static constexpr int maxPieces = 3;
  std::vector<tZodiacNextPiece> List;
  int numberOfMoves = 0;

  // Fills the queue up to maxPieces from `signs` sign slots and the `colors`.
  void refreshList(int signs, const std::vector<ui::tColor>& colors);
  const tZodiacNextPiece& current() const { return List.front(); }
  // Takes the current tile off and refills.
  void pop(int signs, const std::vector<ui::tColor>& colors);
};

// The diagonal glow sweep: every 15..30 s of 10 Hz ticks the diagonals x + y = 0, 1, ... light up,
// one per tick.
struct tZodiacSweep {
  int nextTrigger = 0;
  int currentPtr = 0;
  int lastHighlightsAdded = 0;
  int maxX = 0;  // Width + Height
  bool Running = false;

  void setTrigger(int tick);
  // The cells (x, y) lit at this tick.
  std::vector<std::pair<int, int>> update(int tick, int width, int height);
};

}  // namespace games
