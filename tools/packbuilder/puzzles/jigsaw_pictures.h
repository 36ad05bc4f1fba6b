#pragma once
#include "pack.h"

namespace pack {

// The picture puzzle's scenes, previews, frame, highlights and pin.
void registerJigsawPictures(Registry& registry);

}  // namespace pack
