// A rune pairs level file's "[CUSTOM]" tile positions, read as the level screen reads them, and the
// tiles dealt when the level's pairs keys pass their checks.
#include <string>

#include "fuzz_support.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/pairs/runes.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "level/level_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  games::registerLevelKinds();
  const std::optional<std::vector<std::string>> lines = fuzz::linesOf(data, size);
  if (!lines) return 0;
  level::tLevelInfo info;
  info.id = 1;
  info.levelType = "PAIRS";
  const auto parameters = level::tLevelParameters::createFrom(lines, &info);
  games::tPairsLayout layout;
  try {
    layout = games::readPairsLayout(*lines, "leveldata/level1.bin");
  } catch (const level::tLevelFileError&) {
    return 0;
  }
  if (!games::checkPairsParameters(*parameters).empty()) return 0;
  games::dealRunes(static_cast<int>(layout.tiles.size()), parameters->pairs.numRunes);
  return 0;
}
