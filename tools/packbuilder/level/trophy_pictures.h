#pragma once
#include "pack.h"

namespace pack {

// The trophy room: its background with the side panel, the best-time panel's frame and the rank
// badges.
void registerTrophyPictures(Registry& registry);

}  // namespace pack
