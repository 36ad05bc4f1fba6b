#pragma once
#include <string>

#include "art/canvas.h"
#include "pack.h"

namespace pack {

// How a scene character is shown: facing the viewer or seen from behind.
enum class Pose { Front, Back };

// A character of the story scenes by its file name ("torvane", "ostvar", "grimsulk", "wisp",
// "maren", "tamsin", "firespirit"): 256 x 512, feet at the bottom centre. Empty if unknown.
art::Canvas sceneCharacter(const std::string& name, Pose pose);

// "scenes/characters/images/<name>_front.png" and "_back.png" for every character, each two cells
// of 256 x 256 one above the other.
void registerSceneCharacters(Registry& registry);

}  // namespace pack
