// The help highlights of the match-three board, by the names the help events use.
#include <span>

#include "games/matchthree/match_three_help.h"
#include "games/matchthree/match_three_row.h"
#include "help/highlight_boxes.h"
#include "platform/random.h"
#include "ui/gui.h"

namespace help {
namespace {

const tMatchThreeHelpView* matchThree() { return runningLevelView<tMatchThreeHelpView>(); }

ListPtr m3_anymove(int owner) {
  const auto* view = matchThree();
  if (!view) return nullptr;
  const tMatchThreeHelpState s = view->helpState();
  if (s.validMoves.empty()) return nullptr;
  const tCellMove& m =
      s.validMoves[static_cast<std::size_t>(platform::randomIntBetween(0, static_cast<int>(s.validMoves.size()) - 1))];
  const bool fromStart = m.startX < m.endX || m.startY < m.endY;
  const tMatchThreeTileView* t = fromStart ? cell(s.grid, m.startX, m.startY) : cell(s.grid, m.endX, m.endY);
  if (!t) return nullptr;
  const int x = trunc(t->targetX - 32 * s.xScale), y = trunc(t->targetY - 32 * s.yScale);
  ListPtr list = newList();
  if (m.startX == m.endX) list->push_back(box(owner, x, y, trunc(64 * s.xScale), trunc(128 * s.yScale)));
  else list->push_back(box(owner, x, y, trunc(128 * s.xScale), trunc(64 * s.yScale)));
  return list;
}

ListPtr m3_wholeboard(int owner) {
  const auto* view = matchThree();
  if (!view) return nullptr;
  const tMatchThreeHelpState s = view->helpState();
  return fixed(owner, {{trunc(s.xPos - 32 * s.xScale), trunc(s.yPos - 32 * s.yScale), trunc(s.Width * 64 * s.xScale),
                        trunc(s.Height * 64 * s.yScale)}});
}

ListPtr m3_tileOfStatus(int owner, int status) {
  const auto* view = matchThree();
  if (!view) return nullptr;
  const tMatchThreeHelpState s = view->helpState();
  std::vector<tMatchThreeTileView> found;
  for (const auto& t : s.tileList)
    if (t.status == status) found.push_back(t);
  thinTo(found, 1);
  ListPtr list = newList();
  for (const auto& t : found)
    list->push_back(centred(owner, t.targetX, t.targetY, 64 * s.xScale * 0.8, 64 * s.yScale * 0.8));
  return list;
}

ListPtr m3_restart(int owner) {
  if (ui::gui().button.find(13, true)) return fixed(owner, {{731, 54, 46, 20}});
  return newList();
}

}  // namespace
}  // namespace help

namespace games {

std::span<const help::NamedHighlight> matchThreeHighlights() {
  using namespace help;
  static const NamedHighlight kTable[] = {{"m3_anymove", m3_anymove},
                                          {"m3_wholeboard", m3_wholeboard},
                                          {"m3_enchanted", [](int o) { return m3_tileOfStatus(o, 5); }},
                                          {"m3_doublechained", [](int o) { return m3_tileOfStatus(o, 4); }},
                                          {"m3_chained", [](int o) { return m3_tileOfStatus(o, 3); }},
                                          {"m3_potionshelf",
                                           [](int o) {
                                             return fixed(o, {{675, 22, 106, 151}});
                                           }},
                                          {"m3_groatChest",
                                           [](int o) {
                                             return fixed(o, {{661, 204, 120, 119}});
                                           }},
                                          {"m3_restart", m3_restart}};
  return kTable;
}

}  // namespace games
