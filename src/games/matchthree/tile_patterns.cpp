/*
 * Builds the list of near-match patterns from the built-in offset table. fetchData walks the flat
 * table, reading a (dx, dy) pair at each position unless that position holds a closing mark. Each
 * closing mark ends the current pattern, and the stop mark ends the walk. It also sets MaxPatterns
 * to the highest valid pattern index.
 */
#include "games/matchthree/tile_patterns.h"

#include <array>

namespace matchthree {

namespace {

// Offset pairs (dx, dy); 99 closes a pattern, 100 the table.
constexpr std::array tilePatterns{
    0,   0, 1, 0, 2, 1, 99,                // 0
    0,   1, 1, 1, 2, 0, 99,                // 1
    0,   1, 1, 0, 2, 0, 99,                // 2
    0,   0, 1, 1, 2, 1, 99,                // 3
    0,   0, 0, 1, 1, 2, 99,                // 4
    1,   0, 1, 1, 0, 2, 99,                // 5
    0,   0, 1, 1, 1, 2, 99,                // 6
    1,   0, 0, 1, 0, 2, 99,                // 7
    0,   0, 1, 0, 3, 0, 99,                // 8
    0,   0, 2, 0, 3, 0, 99,                // 9
    0,   0, 0, 1, 0, 3, 99,                // 10
    0,   0, 0, 2, 0, 3, 99,                // 11
    0,   0, 0, 1, 1, 2, 2,  2, 99,         // 12
    0,   2, 1, 2, 2, 1, 2,  0, 99,         // 13
    1,   0, 2, 0, 0, 1, 0,  2, 99,         // 14
    0,   0, 1, 0, 2, 1, 2,  2, 99,         // 15
    0,   0, 1, 0, 0, 1, 1,  1, 99,         // 16
    0,   0, 1, 1, 2, 1, 3,  2, 99,         // 17
    0,   2, 1, 1, 2, 1, 3,  0, 99,         // 18
    0,   0, 1, 1, 1, 2, 2,  3, 99,         // 19
    2,   0, 1, 1, 1, 2, 0,  3, 99,         // 20
    0,   0, 1, 0, 2, 1, 3,  0, 4,  0, 99,  // 21
    0,   1, 1, 1, 2, 0, 3,  1, 4,  1, 99,  // 22
    0,   0, 0, 1, 1, 2, 0,  3, 0,  4, 99,  // 23
    1,   0, 1, 1, 0, 2, 1,  3, 1,  4, 99,  // 24
    100,
};

}  // namespace

// Clears any earlier result first, so calling it twice gives the same list rather than a doubled
// one.
void tTileData::fetchData() {
  tileList.clear();
  tTilePattern pattern;
  for (std::size_t i = 0; i < tilePatterns.size();) {
    // Only the first value of a pair is tested for the marks; the value read as dy is taken as is,
    // so a 99 or 100 there is treated as an offset.
    int value = tilePatterns[i];
    if (value == 100) break;
    if (value == 99) {
      // The finished pattern is copied into the list and then reset. This keeps the next pattern
      // from inheriting the pairs already read.
      tileList.push_back(pattern);
      pattern = {};
      ++i;
      continue;
    }
    // A run "a, b, 99" yields one pattern holding the single pair (a, b); each pair moves the
    // cursor two places.
    pattern.tileList.push_back({value, tilePatterns[i + 1]});
    i += 2;
  }
  // With the 25 patterns in the table this is 24, the index of the last pattern and not a count.
  MaxPatterns = static_cast<int>(tileList.size()) - 1;
}

}  // namespace matchthree
