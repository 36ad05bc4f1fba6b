#pragma once
#include "pack.h"

namespace pack {

// The level progress gauge of the puzzle screens.
void registerProgressGaugePicture(Registry& registry);

}  // namespace pack
