#pragma once
#include <vector>

namespace matchthree {

// The near-match patterns planted by the board build: each is a set of cell offsets from an
// anchor cell which, given one kind, one swap turns into a run of three or more.
struct tTileMapPair {
  int x = 99;
  int y = 99;
};

struct tTilePattern {
  std::vector<tTileMapPair> tileList;
};

class tTileData {
 public:
  int MaxPatterns = 0;  // number of patterns - 1
  std::vector<tTilePattern> tileList;

  // Reads the built-in table.
  void fetchData();
};

}  // namespace matchthree
