#pragma once
#include "pack.h"

namespace pack {

// The in-level services' pictures: candle, HUD clock face, weather sprites, time-trial cards.
void registerLevelServicePictures(Registry& registry);

}  // namespace pack
