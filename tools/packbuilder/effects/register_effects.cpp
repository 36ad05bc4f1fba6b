#include "pack.h"

namespace pack {

void registerEffectArchives(Registry&) {}

}  // namespace pack
