#pragma once
#include "art/canvas.h"

// Wolves for the scene backgrounds, drawn at the characters' level of detail.
namespace pack {

// A grey wolf standing side on with its head low, its feet on the ground at (x, groundY), about
// 190 * scale pixels from tail to nose and 130 * scale tall; facing left or right.
void drawWolf(art::Canvas& c, float x, float groundY, float scale, bool faceLeft, unsigned seed);

}  // namespace pack
