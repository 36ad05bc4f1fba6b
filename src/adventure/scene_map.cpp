/*
 * Rebuilds the global sceneIndex from the scene list file. parseSceneList keeps level numbers up
 * to app::LEVEL_COUNT and collects problems, and each kept level maps from its decimal text to
 * "<level>.scene". An unreadable file leaves the index empty and prints one message.
 */
#include "adventure/scene_map.h"

#include <cstdio>

#include "adventure/scene_files.h"
#include "services/globals.h"
#include "services/player.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "platform/fatal.h"

namespace adventure {

std::map<std::string, std::string> sceneIndex;

void tSceneMap::Load() {
  // Cleared first, so a failed read or a shorter list leaves no entries from an earlier Load.
  sceneIndex.clear();
  const auto lines = platform::readTextLines(std::string(app::assetPrefix) + "scenes/scenemap.bin");
  if (!lines) {
    platform::printError("Quillhaven: Glimmerlore: scenes/scenemap.bin cannot be read; no level has a scene.");
    return;
  }
  std::vector<std::string> problems;
  for (int level : parseSceneList(*lines, app::LEVEL_COUNT, &problems)) {
    const std::string key = platform::stringFromInt(level);
    sceneIndex[key] = key + ".scene";
  }
  // Problems are printed only after every valid level is indexed, one message for each.
  for (const std::string& p : problems) {
    platform::printError("Quillhaven: Glimmerlore: scenes/scenemap.bin: %s; skipped.", p.c_str());
  }
}

}  // namespace adventure
