#pragma once
#include <optional>
#include <string>

#include "pack.h"

namespace pack {

// The landscapes behind the match-three boards ("graphics/backgrounds/<name>.jpg").
void registerLevelBackgrounds(Registry& registry);

// The share of a level background's sky that its clouds visibly cover, as the background paints it
// (0 for a room, which shows no open sky); nullopt for a file that is none of the backgrounds.
std::optional<float> levelBackgroundCloudShare(const std::string& file);

}  // namespace pack
