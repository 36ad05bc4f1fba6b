#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_sections.h"

// Reading the tubes' level-file sections: the layout characters, the layout rows and the numbered
// data lines.
namespace tubes {

struct LayoutChar {
  int piece;
  int rotation;
};

// The kind and rotation a layout character gives; anything unknown is an empty cell.
LayoutChar layoutOf(char c);

// The layout rows of the "[CUSTOM]" section: every line that is not a comment, blank ones
// included, with its spaces removed; the width is that of the first non-empty row.
struct tTubeLayout {
  int width = 0;
  std::vector<std::string> rows;
  std::vector<int> lineNumbers;
};

// Refuses a layout under 2 x 3 or over the largest grid.
tTubeLayout readTubeLayout(const level::tLevelSections& file, const level::tLevelSection& custom);

// A section the file gives must be closed; nullptr when the file has none.
const level::tLevelSection* closedOrNone(const level::tLevelSections& file, std::string_view name);

// The file line number of each data line (neither blank nor a comment) of `section`.
std::vector<int> dataLineNumbers(const level::tLevelSection* section);

// The integer fields of each data line (neither blank nor a comment) of `section`, read leniently
// (text without digits is 0). A line with fewer than `count` fields is refused: its missing fields
// would be read from nothing. A colour outside 0..255 is drawn clamped.
std::vector<std::vector<int>> tubeDataFields(const level::tLevelSections& file, const level::tLevelSection* section,
                                             std::size_t count);

// Throws level::tLevelFileError at the first [LOCKS] line whose cell holds no tube of the puzzle (a
// straight, corner or crossing between the feed pipe and the flasks): outside the layout, on an empty
// cell, a vat, the stopper, a flask or the feed pipe. The game plays such a lock as it reads it; the
// pack builder refuses it in a level it ships.
void checkLocksOnPieces(const std::vector<std::string>& lines, std::string_view source);

}  // namespace tubes
