#pragma once
#include <string>
#include <utility>
#include <vector>

#include "art/canvas.h"
#include "build/builder.h"

namespace pack {

// Mock-ups at 800 x 600 of a few match-three levels of the pack (an early, a middle and a late one),
// each named "level<N>": background, frame, board and candle as the level screen lays them out.
std::vector<std::pair<std::string, art::Canvas>> boardPreviews(const std::vector<BuiltAsset>& built);

}  // namespace pack
