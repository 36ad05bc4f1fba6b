#pragma once
#include "pack.h"

namespace pack {

// The world map: its base picture, island, feature and route pieces, the node, visibility and piece
// files that place them, the map star, its shadow and the vortex mote.
void registerMapPictures(Registry& registry);

}  // namespace pack
