#include "pack.h"

namespace pack {

void registerAudioAssets(Registry&) {}

}  // namespace pack
