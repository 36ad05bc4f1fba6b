#pragma once
#include "pack.h"

namespace pack {

// The trophy room: its background with the side panel and the best-time panel's frame.
void registerTrophyPictures(Registry& registry);

}  // namespace pack
