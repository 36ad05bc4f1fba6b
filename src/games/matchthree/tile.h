#pragma once
#include <cstdint>

namespace matchthree {

// Cell statuses. A status above STATUS_BLOCK locks the cell: its tile cannot be selected,
// swapped or moved, and nothing falls through it. Every status above STATUS_PLAIN counts towards
// the blocks left to clear.
inline constexpr int STATUS_NONE = 0;
inline constexpr int STATUS_PLAIN = 1;
inline constexpr int STATUS_BLOCK = 2;
inline constexpr int STATUS_CHAINED = 3;
inline constexpr int STATUS_DOUBLECHAINED = 4;
inline constexpr int STATUS_ENCHANTED = 5;

// Border flags of a cell outside the board: where the board continues next to it.
inline constexpr int BORDER_UP = 1;
inline constexpr int BORDER_DOWN = 2;
inline constexpr int BORDER_LEFT = 4;
inline constexpr int BORDER_RIGHT = 8;
inline constexpr int BORDER_UPLEFT = 16;
inline constexpr int BORDER_UPRIGHT = 32;
inline constexpr int BORDER_DOWNLEFT = 64;
inline constexpr int BORDER_DOWNRIGHT = 128;

// Groats hidden on cells.
inline constexpr int GROAT_NONE = -1;
inline constexpr int GROAT_GOLD = 0;
inline constexpr int GROAT_SILVER = 1;
inline constexpr int GROAT_BRONZE = 2;

// The board's hit layer.
inline constexpr std::uint32_t LAYER_PLAY = 1;

// One cell of the board. The cell object stays in its place for the whole level; a swap or a fall
// moves the kind and its look (`img` .. `targetHighlightAlpha`) to another cell, while status,
// groat, removal flag and opacity stay with the cell.
struct tTile {
  int img = 0;  // kind of the tile, -1 none
  float frame = 0;
  int animationDir = 0;  // 0 still, 1 forward, -1 back
  int status = 0;
  float alpha = 1.0f;
  int border = 0;
  float highlightAmount = 0;
  float targetHighlightAmount = 0;
  float highlightAlpha = 0;
  float targetHighlightAlpha = 0;
  float mouseHighlightAlpha = 0;
  float mouseHighlightTargetAlpha = 0;
  int x = 0;
  int y = 0;
  std::uint8_t available = 0;  // 1 for a board cell
  float xSpeed = 0;
  float ySpeed = 0;
  float actualX = 0;  // where the tile is drawn (centre)
  float actualY = 0;
  float targetX = 0;  // the cell's home (centre)
  float targetY = 0;
  std::uint8_t removalFlag = 0;
  int groatColor = 0;
};

// A border piece lying outside the grid.
struct borderTile {
  float x = 0;
  float y = 0;
  int border = 0;
};

}  // namespace matchthree
