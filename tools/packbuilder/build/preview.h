#pragma once
#include <vector>

#include "art/canvas.h"
#include "build/builder.h"

namespace pack {

// Mock-ups of the title page and the options page at the game's 800 x 600, composed from the built
// pictures and fonts the way the game places and blends them (pieces by their handles, text added
// as light), so the contact sheet shows how the pack looks together. Empty when a piece is missing.
std::vector<art::Canvas> frontEndPreviews(const std::vector<BuiltAsset>& built);

}  // namespace pack
