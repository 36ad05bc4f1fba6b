#pragma once
#include <string>
#include <vector>

namespace app {

struct PlayableLevel {
  int level;
  std::string kind;  // the level table's upper-case kind keyword
};

// The adventure levels of the pack's level table whose kind has a screen in this build, in level
// order (for soak runs and benchmarks: a kind joins them when its screen is built). Reads the table
// from data.bnk in the working folder.
std::vector<PlayableLevel> playableLevels();

}  // namespace app
