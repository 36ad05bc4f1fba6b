#pragma once
#include "pack.h"

namespace pack {

// The gears level pictures: five brass cogs, the crank handle, the steel wheels, the spindle and
// its cap, the hit shape, and the win animation.
void registerGearsPictures(Registry& registry);

}  // namespace pack
