#pragma once
#include "art/canvas.h"
#include "pack.h"

namespace pack {

// The match-three board: the tile sheets (one per image number, 12 frames of 128 x 128), the cell
// and block backgrounds, chains and enchantment, broken pieces, the border pieces, the selection
// and pressed glows, the glint and the hint stars.
void registerBoardPictures(Registry& registry);

// Image numbers that have a tile sheet "graphics/matchthree/<n>.png".
inline constexpr int kTileImageCount = 10;

}  // namespace pack
