// The story's text files: scene files, character files, the hotspot table, the name tables (item
// and character names) and the scene list. Each reader is given the same input; a scene it accepts
// must hold only verbs 0 to 4 and weather bits 0 to 15, and a character only a usable cell grid.
#include <cstdlib>

#include "adventure/scene_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = fuzz::linesOf(data, size);
  std::string error;
  if (const auto scene = adventure::parseSceneFile(lines, &error)) {
    if (scene->weatherType < 0 || scene->weatherType > 15) std::abort();
    if (scene->winAction) {
      for (const auto& w : *scene->winAction) {
        if (w.action < adventure::VERB_NONE || w.action > adventure::VERB_USE) std::abort();
      }
    }
  } else if (error.empty()) {
    std::abort();
  }
  if (const auto c = adventure::parseCharacterFile(lines, &error)) {
    if (c->id <= 1000 || c->cellsTall < 1 || c->cellsWide < 1 || c->cellSize < 1) std::abort();
  }
  for (const auto& [key, h] : adventure::parseHotspotTable(lines)) {
    if (h.id < adventure::HOTSPOT_ID_FIRST || h.id > adventure::HOTSPOT_ID_LAST) std::abort();
  }
  for (const auto& [key, o] : adventure::parseNameTable(lines, 1, 199)) {
    if (o.id < 1 || o.id > 199) std::abort();
  }
  for (int level : adventure::parseSceneList(lines, 73)) {
    if (level < 1 || level > 73) std::abort();
  }
  return 0;
}
