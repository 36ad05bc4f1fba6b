#pragma once
#include "pack.h"

namespace pack {

// The level-end scroll, reward items, time-trial statues, the faerie, her speech bubble and the
// highlight frame.
void registerHelpPictures(Registry& registry);

}  // namespace pack
