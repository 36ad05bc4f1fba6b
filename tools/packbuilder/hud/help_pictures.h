#pragma once
#include "art/canvas.h"
#include "pack.h"

namespace pack {

// The level-end scroll, reward items, time-trial statues, the faerie, her speech bubble and the
// highlight frame.
void registerHelpPictures(Registry& registry);

// The faerie, 256 x 256 with her feet near the bottom centre, in one of five moods: 0 content
// (plain instructions), 1 delighted (praise), 2 thoughtful (a hint), 3 worried (warnings), 4
// surprised.
art::Canvas faerieCell(int mood);

}  // namespace pack
