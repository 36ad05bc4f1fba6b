#pragma once
#include "pack.h"

namespace pack {

// The screen effects' pictures: the border (frame and titled header row), the five lens-flare
// sprites, the lightning strip and its glow.
void registerScreenEffectPictures(Registry& registry);

}  // namespace pack
