#pragma once

namespace ui {

// An (x, y) pair: cells, positions and offsets throughout the game.
struct tCoords {
  int x = 0;
  int y = 0;
  friend bool operator==(const tCoords&, const tCoords&) = default;
};

}  // namespace ui
