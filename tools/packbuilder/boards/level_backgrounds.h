#pragma once
#include "pack.h"

namespace pack {

// The landscapes behind the match-three boards ("graphics/backgrounds/<name>.jpg").
void registerLevelBackgrounds(Registry& registry);

}  // namespace pack
