#pragma once
#include "pack.h"

namespace pack {

// The level progress gauge of the puzzle screens.
void registerProgressGaugePicture(Registry& registry);
// The rune pairs level: rune symbols and glows, and the gravestone, card and stone tiles.
void registerPairsPictures(Registry& registry);
// The curse level: the blob frames and their collision disc.
void registerCursePictures(Registry& registry);

}  // namespace pack
