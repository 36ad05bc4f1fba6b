#pragma once
#include <string>
#include <vector>

#include "build/builder.h"

namespace pack {

// Labelled pages of every picture in the pack, written as <FILE>-<page>.png for path FILE.png:
// boards (mock-ups of the front end and match-three levels composed from the pack, and the PNG
// frames in `shotsFolder` when one is given), backgrounds (levels, scenes, map), characters,
// rewards, kinds (the pieces of each level kind) and interface. Each picture is scaled into a tile
// over a checkerboard with its path beneath; grid lines mark the cells of strips. The mock-ups are
// also written alone at 800 x 600. False when a page could not be written.
bool writeContactSheet(const std::vector<BuiltAsset>& built, const std::string& path,
                       const std::string& shotsFolder = {});

}  // namespace pack
