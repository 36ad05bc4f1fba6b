#pragma once
#include "pack.h"

namespace pack {

// The chest, coins and groat pile, the potion shelf and its bottles, and the best-time ladder.
void registerSidebarPictures(Registry& registry);

}  // namespace pack
