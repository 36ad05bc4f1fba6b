#pragma once
#include "pack.h"

namespace pack {

// The alchemy tubes level's pictures: tubes, vats, flasks, locks, thermometer, time cog, blobs,
// steam, splashes and gauges.
void registerTubePictures(Registry& registry);

}  // namespace pack
