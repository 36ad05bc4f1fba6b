#pragma once
#include <array>

#include "art/canvas.h"

namespace pack {

// The adventure's own items, each drawn as the thing the story hands over (a sealed letter, a coil of
// rope, a silver groat, a brass spyglass...), at the finish of the reward objects. 128 x 128.
inline constexpr std::array<int, 16> kStoryItemIds = {1, 2, 3, 4, 6, 7, 8, 31, 33, 34, 37, 46, 48, 49, 50, 51};
art::Canvas storyItem(int id);

}  // namespace pack
