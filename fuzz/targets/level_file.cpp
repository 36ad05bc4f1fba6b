// A level file "leveldata/level<N>.bin", read as every kind of level (and as a level missing from
// the table).
#include <array>
#include <string_view>

#include "fuzz_support.h"
#include "level/level_parameters.h"
#include "level/level_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<std::string_view, 9> kinds{"MATCHTHREE", "GEARS", "TUBES",  "SOLITAIRE", "PAIRS",
                                                         "JIGSAW",     "CURSE", "ZODIAC", "MIRROR"};
  const std::optional<std::vector<std::string>> lines = fuzz::linesOf(data, size);
  level::tLevelParameters::createFrom(lines, nullptr);
  for (std::string_view kind : kinds) {
    level::tLevelInfo info;
    info.id = 1;
    info.name = "Fuzz";
    info.levelType = std::string(kind);
    level::tLevelParameters::createFrom(lines, &info);
  }
  return 0;
}
