#pragma once
#include "pack.h"

namespace pack {

// The spell shop: the potions for sale, cell backdrop and frame, the cabinet, the shopkeepers.
void registerShopPictures(Registry& registry);

}  // namespace pack
