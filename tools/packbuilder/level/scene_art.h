#pragma once
#include <cstdint>

#include "art/canvas.h"
#include "frontend/landscape.h"

// Drawing shared by the story scenes' picture files: the robed figures, the landscape variants
// behind them, and the scale from the game's 800 x 600 screen to the 1024 x 768 backgrounds.
namespace pack {

// A figure in a long robe, 256 x 512, its feet at the bottom centre. From behind the face is hidden
// by the hood or hair.
struct Figure {
  art::Color robe, trim, skin, hair;
  bool hood;
  bool beard;
  bool staff;
  bool longHair = false;  // hair down to the shoulders (down the back when seen from behind)
};
art::Canvas figure(const Figure& f, bool back);

// The scenes' dusk landscape in other colours: sky, horizon and hills, with or without a castle or
// the sea, the moon at the given height.
LandscapeStyle variant(std::uint32_t seed, std::uint32_t sky, std::uint32_t horizon, std::uint32_t hills, bool castle,
                       bool sea, float moonY);

// Screen units to background pixels: hotspot rectangles times this land on the background's props.
constexpr float kPicture = 1.28f;

}  // namespace pack
