// The world map's data files: nodes ("id|x|y"), pieces ("id,x,y") and visibility.
#include "adventure/map_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = fuzz::linesOf(data, size);
  adventure::parseMapNodes(lines);
  adventure::parseMapPieces(lines);
  for (const int level : {1, 40, 73}) {
    adventure::tVisibility visibility;
    visibility.readLines(lines, level);
  }
  return 0;
}
