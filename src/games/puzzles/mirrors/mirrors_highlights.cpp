// The help highlights of the mirror level and its amulet lock, by the names the help events use.
#include <span>

#include "games/puzzles/mirrors/mirrors_help.h"
#include "games/puzzles/mirrors/mirrors_row.h"
#include "help/highlight_boxes.h"
#include "platform/random.h"

namespace help {
namespace {

// Each generator below returns null when this finds no mirror level view, and an empty list when
// the view has nothing to frame.
const tMirrorsHelpView* mirrors() { return runningLevelView<tMirrorsHelpView>(); }

// The box is the background image's size times the room scale times k, centred on the tile; a
// 50-unit image at scale 1 gives a 50-unit box with k 1 and 40 with k 0.8.
std::shared_ptr<tHighlightCoords> mirrorCell(int owner, const tMirrorsHelpState& s, const tMirrorTileView& t,
                                             double k) {
  return centred(owner, t.x, t.y, imgW(s.imgBack) * s.xScale * k, imgH(s.imgBack) * s.yScale * k);
}

// Column i is scanned fully before column i + 1, so matches come in column-major order; cells that
// cell() does not give are skipped.
std::vector<tMirrorTileView> tilesOfType(const tMirrorsHelpState& s, int type) {
  std::vector<tMirrorTileView> found;
  for (int i = 0; i < s.gridWidth; ++i)
    for (int j = 0; j < s.gridHeight; ++j)
      if (const auto* t = cell(s.gridarray, i, j); t && t->tileType == type) found.push_back(*t);
  return found;
}

// thinTo is applied with 3 before framing, and each box is 0.8 of a tile.
ListPtr mirror_thinned(int owner, int type) {
  const auto* view = mirrors();
  if (!view) return nullptr;
  const tMirrorsHelpState s = view->helpState();
  std::vector<tMirrorTileView> found = tilesOfType(s, type);
  thinTo(found, 3);
  ListPtr list = newList();
  for (const auto& t : found) list->push_back(mirrorCell(owner, s, t, 0.8));
  return list;
}

ListPtr mirror_Mirrors(int owner) { return mirror_thinned(owner, games::MIRRORTILE_MIRROR); }
// The machines are the MINE tiles.
ListPtr mirror_Machines(int owner) { return mirror_thinned(owner, games::MIRRORTILE_MINE); }

// Only the first teleporter in scan order is framed, with its partner; the test's pairs (1,0) and
// (0,1) give (0,1) first because column 0 is scanned before column 1.
ListPtr mirror_Teleporters(int owner) {
  const auto* view = mirrors();
  if (!view) return nullptr;
  const tMirrorsHelpState s = view->helpState();
  std::vector<tMirrorTileView> found = tilesOfType(s, games::MIRRORTILE_TELEPORTER);
  ListPtr list = newList();
  if (found.empty()) return list;
  list->push_back(mirrorCell(owner, s, found.front(), 1));
  // A teleporter without a partner inside the room frames itself only.
  if (const auto* partner = cell(s.gridarray, found.front().otherX, found.front().otherY))
    list->push_back(mirrorCell(owner, s, *partner, 1));
  return list;
}

// One prism is chosen at random among all found, so repeated runs can frame different prisms.
ListPtr mirror_Prism(int owner) {
  const auto* view = mirrors();
  if (!view) return nullptr;
  const tMirrorsHelpState s = view->helpState();
  std::vector<tMirrorTileView> found = tilesOfType(s, games::MIRRORTILE_PRISM);
  ListPtr list = newList();
  if (found.empty()) return list;
  const int pick = platform::randomIntBetween(0, static_cast<int>(found.size()) - 1);
  list->push_back(mirrorCell(owner, s, found[static_cast<std::size_t>(pick)], 1));
  return list;
}

// Beam ends are cast to int for the cell lookup and walked in order; the loop stops at the first
// MINE, so at most one box is given.
ListPtr mirror_FirstMachine(int owner) {
  const auto* view = mirrors();
  if (!view) return nullptr;
  const tMirrorsHelpState s = view->helpState();
  ListPtr list = newList();
  for (const auto& end : s.laserEnds) {
    const auto* t = cell(s.gridarray, static_cast<int>(end.x), static_cast<int>(end.y));
    if (t && t->tileType == games::MIRRORTILE_MINE) {
      list->push_back(mirrorCell(owner, s, *t, 1));
      break;
    }
  }
  return list;
}

// Each node gets an 80-unit square whose corner lies 40 units up and left of it, so the node is at
// its centre.
ListPtr amulet_Positions(int owner) {
  const auto* view = mirrors();
  if (!view) return nullptr;
  ListPtr list = newList();
  for (const auto& n : view->helpState().amuletNodes)
    list->push_back(box(owner, trunc(n.x - 40), trunc(n.y - 40), 80, 80));
  return list;
}

}  // namespace
}  // namespace help

namespace games {

// The table is static, so the returned span stays valid after the call.
std::span<const help::NamedHighlight> mirrorsHighlights() {
  using namespace help;
  static const NamedHighlight kTable[] = {
      {"mirror_Mirrors", mirror_Mirrors},           {"mirror_Machines", mirror_Machines},
      {"mirror_Teleporters", mirror_Teleporters},   {"mirror_Prism", mirror_Prism},
      {"mirror_FirstMachine", mirror_FirstMachine}, {"amulet_Positions", amulet_Positions}};
  return kTable;
}

}  // namespace games
