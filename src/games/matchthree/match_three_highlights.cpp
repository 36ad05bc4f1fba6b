// The help highlights of the match-three board, by the names the help events use.
#include <array>
#include <span>
#include <vector>

#include "games/matchthree/match_three_help.h"
#include "games/matchthree/match_three_row.h"
#include "help/highlight_boxes.h"
#include "platform/random.h"
#include "ui/gui.h"

namespace help {
namespace {

// Callers treat a null view as no match-three level running and return nullptr.
const tMatchThreeHelpView* matchThree() { return runningLevelView<tMatchThreeHelpView>(); }

// The box round a move's two cells, from its upper or left cell.
std::array<int, 4> moveBox(const tMatchThreeHelpState& s, const tCellMove& m) {
  // The box is anchored at the upper or left cell, moved back half a cell from its centre. For
  // example, at scale 0.75 the move (2,1)→(1,1) uses cell (1,1) centred at (148,148). That gives x
  // = 148 − 24 = 124 and a 96 × 48 box.
  const bool fromStart = m.startX < m.endX || m.startY < m.endY;
  const tMatchThreeTileView* t = fromStart ? cell(s.grid, m.startX, m.startY) : cell(s.grid, m.endX, m.endY);
  // A move naming a cell off the grid yields a zero box, which m3_anymove then rejects.
  if (!t) return {0, 0, 0, 0};
  const int x = trunc(t->targetX - 32 * s.xScale), y = trunc(t->targetY - 32 * s.yScale);
  if (m.startX == m.endX) return {x, y, trunc(64 * s.xScale), trunc(128 * s.yScale)};
  return {x, y, trunc(128 * s.xScale), trunc(64 * s.yScale)};
}

// Picks one valid swap at random, preferring those whose box is clear of the faerie's bubble. It
// falls back to all moves when none are clear.
ListPtr m3_anymove(int owner) {
  const auto* view = matchThree();
  if (!view) return nullptr;
  const tMatchThreeHelpState s = view->helpState();
  std::vector<std::array<int, 4>> boxes, clear;
  for (const tCellMove& m : s.validMoves) {
    const std::array<int, 4> b = moveBox(s, m);
    boxes.push_back(b);
    if (clearOfTheBubble(b[0], b[1], b[2], b[3])) clear.push_back(b);
  }
  const std::vector<std::array<int, 4>>& from = clear.empty() ? boxes : clear;
  if (from.empty()) return nullptr;
  const std::array<int, 4>& b =
      from[static_cast<std::size_t>(platform::randomIntBetween(0, static_cast<int>(from.size()) - 1))];
  // A zero width means the chosen move had no cell.
  if (b[2] == 0) return nullptr;
  return fixed(owner, {b});
}

// xPos is the top-left cell's centre, so half a cell is taken off. For example, a 4-cell board at
// 0.75 starting at 100 gives x 76 and width 192.
ListPtr m3_wholeboard(int owner) {
  const auto* view = matchThree();
  if (!view) return nullptr;
  const tMatchThreeHelpState s = view->helpState();
  return fixed(owner, {{trunc(s.xPos - 32 * s.xScale), trunc(s.yPos - 32 * s.yScale), trunc(s.Width * 64 * s.xScale),
                        trunc(s.Height * 64 * s.yScale)}});
}

// Boxes are 80% of a cell and centred on the tile. Tiles clear of the bubble are preferred, and
// thinTo keeps a single one. An empty list, not null, means no tile has the status.
ListPtr m3_tileOfStatus(int owner, int status) {
  const auto* view = matchThree();
  if (!view) return nullptr;
  const tMatchThreeHelpState s = view->helpState();
  std::vector<tMatchThreeTileView> found, clear;
  const double side = 64 * s.xScale * 0.8;
  for (const auto& t : s.tileList) {
    if (t.status != status) continue;
    found.push_back(t);
    if (clearOfTheBubble(t.targetX - side / 2, t.targetY - side / 2, side, side)) clear.push_back(t);
  }
  if (!clear.empty()) found = clear;
  thinTo(found, 1);
  ListPtr list = newList();
  for (const auto& t : found)
    list->push_back(centred(owner, t.targetX, t.targetY, 64 * s.xScale * 0.8, 64 * s.yScale * 0.8));
  return list;
}

// The fixed box is shown only while gadget 13 exists; otherwise the list is empty.
ListPtr m3_restart(int owner) {
  if (ui::gui().button.find(13, true)) return fixed(owner, {{731, 54, 46, 20}});
  return newList();
}

}  // namespace
}  // namespace help

namespace games {

std::span<const help::NamedHighlight> matchThreeHighlights() {
  using namespace help;
  // Status 5 is enchanted, 4 double-chained and 3 chained, as in tMatchThreeTileView. The names
  // are those kMatchThreeHelpBoxes refers to.
  static const NamedHighlight kTable[] = {{"m3_anymove", m3_anymove},
                                          {"m3_wholeboard", m3_wholeboard},
                                          {"m3_enchanted", [](int o) { return m3_tileOfStatus(o, 5); }},
                                          {"m3_doublechained", [](int o) { return m3_tileOfStatus(o, 4); }},
                                          {"m3_chained", [](int o) { return m3_tileOfStatus(o, 3); }},
                                          {"m3_potionshelf",
                                           [](int o) {
                                             // Fixed screen coordinates of the potion shelf.
                                             return fixed(o, {{675, 22, 106, 151}});
                                           }},
                                          {"m3_groatChest",
                                           [](int o) {
                                             // Fixed screen coordinates of the groat chest.
                                             return fixed(o, {{661, 204, 120, 119}});
                                           }},
                                          {"m3_restart", m3_restart}};
  return kTable;
}

}  // namespace games
