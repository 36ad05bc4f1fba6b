#pragma once
#include <map>
#include <string>

namespace adventure {

// The levels that have a scene, from the first line of "scenes/scenemap.bin": level number text ->
// scene file name ("7" -> "7.scene"). The prologue "0.scene" is played without being listed.
extern std::map<std::string, std::string> sceneIndex;

class tSceneMap {
 public:
  // Fills sceneIndex; a missing list leaves it empty (no level has a scene) with a message.
  static void Load();
};

}  // namespace adventure
