#pragma once
#include "art/canvas.h"

namespace pack {

// The level rewards, inventory items 11 to 30, and the story's loaf (5), tongs (32), mallet (35),
// mirror (36) and shears (47), each drawn as the thing its name says (a leaf of emerald, a pearl in its shell, a ruby on a
// crown...). A 128 x 128 picture with the object centred at (64, cy); `glint` (0 to 1) sweeps a sparkle across it, and below 0 leaves it out.
art::Canvas rewardObject(int id, float cy = 64, float glint = -1);

}  // namespace pack
