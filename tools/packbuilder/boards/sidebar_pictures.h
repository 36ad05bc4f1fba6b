#pragma once
#include "art/canvas.h"
#include "pack.h"

namespace pack {

// The chest, coins and groat pile, the potion shelf and its bottles, and the best-time ladder.
void registerSidebarPictures(Registry& registry);
// The liquid colour of spell `id`'s potion (0..8).
art::Color spellPotionColour(int id);

}  // namespace pack
