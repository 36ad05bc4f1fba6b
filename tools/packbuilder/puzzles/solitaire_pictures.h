#pragma once
#include "pack.h"

namespace pack {

// The peg solitaire board pictures (round and square), pegs and holes.
void registerSolitairePictures(Registry& registry);

}  // namespace pack
