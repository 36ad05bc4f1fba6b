#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

namespace ui {
class tScreenFader;
}

namespace jigsaw {

inline constexpr int GRID_WIDTH = 5;
inline constexpr int GRID_HEIGHT = 4;
inline constexpr int PIECE_COUNT = GRID_WIDTH * GRID_HEIGHT;
inline constexpr int TILE_SIZE = 128;  // the tile pictures; a cell is TILE_SIZE x the grid's scale
// The grid's centre. Its place is (340, 340), mended 7 units right: there its lower left cells
// reach 3 units into the faerie's corner (her picture ends at x 103, the grid's left edge stands at
// 100), and no level value places the grid. The mend keeps her corner clear with room for rounding.
inline constexpr int GRID_CENTRE_X = 347;
inline constexpr int GRID_CENTRE_Y = 340;
inline constexpr float GRID_SCALE = 0.75f;

// One cell of the picture grid. The cell stays in place; the picture it shows (`piece`) travels. A
// cell is home when it shows the tile that belongs there.
struct tJigsawPiece {
  float x = 0, y = 0;              // where the cell's picture is drawn now (centre)
  float targetX = 0, targetY = 0;  // the cell's centre
  int gridX = 0, gridY = 0;
  int piece = 0;         // tile number shown here
  int correctPiece = 0;  // tile number that belongs here: row x 5 + column
  std::uint8_t marked = 0;
  double moveAngle = 0;  // direction of travel, degrees
  std::uint8_t moving = 0;
  float speed = 0;
  float alpha = 0;  // the unsolved look laid over a tile that is home; falls once home

  bool home() const { return piece == correctPiece; }
};

// The sparkle of a tile that lands home: sparks thrown out from the cell's four sides, falling and
// fading. Stored flat.
class tJigsawSparks {
 public:
  struct tJigsawSpark {
    float x = 0, y = 0, xSpeed = 0, ySpeed = 0, alpha = 0, angle = 0, rotSpeed = 0;
  };
  platform::ImagePtr imgSpark;
  std::vector<tJigsawSpark> list;

  // Loads the spark picture (none draws nothing).
  void loadGraphics();
  // `count` sparks on each side of the cell centred on (cx, cy) with half-size `half`.
  void add(float cx, float cy, float half, int count);
  void update();
  void draw() const;
};

// What one step of the grid's motion brought: the cells whose pictures arrived, and among them those
// now home.
struct tLandings {
  std::vector<int> arrived;
  std::vector<int> arrivedHome;
};

// The 5 x 4 picture grid: the tiles, their selection and exchange, their flight to their new cells,
// the hit layer of the pieces that can be picked, and the drawing.
class tJigsawGrid {
 public:
  platform::ImagePtr imgBorder;                 // nine-part frame, 9 cells of 128 x 128
  platform::ImagePtr imgHighlights;             // 0 misplaced overlay, 1 selection glow, 2 destination, 3 ornament
  std::array<platform::ImagePtr, 2> imgPuzzle;  // 0 the unsolved look, 1 the solved look
  std::vector<tJigsawPiece> list;               // every cell, row by row
  tJigsawSparks sparks;
  float xScale = GRID_SCALE, yScale = GRID_SCALE;

  // The pieces of a solved grid whose top-left cell is centred on (xPos, yPos).
  void initPieces(int xPos, int yPos);
  // Loads the frame, highlights and puzzle pictures ("graphics/puzzlepics/" + puzzleFile: cells 0..19
  // the solved look, 20..39 the unsolved look); a look the file cannot give is not drawn.
  void loadGraphics(const std::string& puzzleFile);

  tJigsawPiece& grid(int column, int row) { return list[static_cast<std::size_t>(row * GRID_WIDTH + column)]; }
  const tJigsawPiece& grid(int column, int row) const {
    return list[static_cast<std::size_t>(row * GRID_WIDTH + column)];
  }

  // Random exchanges until no tile is home (at least one).
  void shuffle();
  int numberCorrect() const;
  int countMarked() const;
  // Exchanges the pictures of the first two marked cells (both lose their mark) and sends each flying
  // from the other's cell to its own.
  void swapMarked(bool playing);
  // One step of motion and of the home tiles' fading overlays.
  tLandings update(bool playing);
  // Clears the hit layer and every mark.
  void lockBoard();
  // Layer 1 holds every piece that is not home and not travelling, tagged with its index; empty
  // unless the level is being played.
  void refreshCollisionLayer(bool playing) const;
  // The index of the piece whose hit rectangle is under the point, or -1.
  static int pieceAt(float x, float y);

  // Drawing at the fader alpha `fade`; `mouseOver` is the piece under the pointer or -1.
  void draw(float fade, int mouseOver) const;
  void drawBorder(float fade) const;
  void drawMovingTiles(float fade) const;
};

}  // namespace jigsaw
