// The level table "leveldata/types.bin".
#include "fuzz_support.h"
#include "level/level_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  level::tLevelTypes table;
  table.addLines(fuzz::linesOf(data, size));
  // Each parsed entry's id is fed back through ValueForKey, so that lookup runs over every id the
  // input produced.
  for (const auto& [key, info] : table.List) table.ValueForKey(info.id);
  return 0;
}
