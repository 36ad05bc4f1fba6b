#pragma once
#include "pack.h"

namespace pack {

// The story scenes' bubble, click icon, portraits, characters and backgrounds, and the inventory's
// cell, frame and item pictures.
void registerScenePictures(Registry& registry);

}  // namespace pack
