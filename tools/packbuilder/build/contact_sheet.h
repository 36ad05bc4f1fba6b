#pragma once
#include <string>
#include <vector>

#include "build/builder.h"

namespace pack {

// A PNG of every picture in the pack (pictures, font pictures, the icon and wallpapers), each
// scaled into a tile over a checkerboard with its path beneath, so the whole set can be judged at
// a glance. Grid lines mark the cells of strips. False when it could not be written.
bool writeContactSheet(const std::vector<BuiltAsset>& built, const std::string& path);

}  // namespace pack
