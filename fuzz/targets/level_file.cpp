// A level file "leveldata/level<N>.bin", read as every kind of level (and as a level missing from
// the table).
#include <string>

#include "fuzz_support.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "level/level_parameters.h"
#include "level/level_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  games::registerLevelKinds();
  const std::optional<std::vector<std::string>> lines = fuzz::linesOf(data, size);
  level::tLevelParameters::createFrom(lines, nullptr);
  for (const games::LevelKind* kind : games::kLevelKinds) {
    if (kind->keyword.empty()) continue;  // a stage of another level: no level table keyword
    level::tLevelInfo info;
    info.id = 1;
    info.name = "Fuzz";
    info.levelType = std::string(kind->keyword);
    level::tLevelParameters::createFrom(lines, &info);
  }
  return 0;
}
