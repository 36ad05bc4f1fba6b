#include "games/puzzles/mirrors/mirror_route.h"

#include <algorithm>

#include "games/puzzles/mirrors/mirror_beam.h"

namespace games {
namespace {

struct Search {
  tMirrorRoom room;
  std::vector<tMirrorRoute::Setting> fixed;

  bool isFixed(int index) const {
    return std::any_of(fixed.begin(), fixed.end(), [index](const auto& s) { return s.tile == index; });
  }

  // The first mirror or prism on the traced path whose setting is still open, or -1.
  int firstOpenPiece(const tBeamTrace& trace) const {
    for (const tLaserNode& node : trace.nodes) {
      const ui::tCoords at = node.endGridCoords;
      const int index = at.y * room.gridWidth + at.x;
      const int type = room.List[static_cast<std::size_t>(index)].tileType;
      if ((type == MIRRORTILE_MIRROR || type == MIRRORTILE_PRISM) && !isFixed(index)) return index;
    }
    return -1;
  }

  std::optional<tMirrorRoute> run() {
    tMirrorRoom probe = room;  // the trace damages machines; keep the search's room whole
    const tBeamTrace trace = traceBeam(probe, true);
    if (trace.end && trace.end->fire) {
      const tMirrorTile& end = room.at(trace.end->tile.x, trace.end->tile.y);
      if (end.tileType == MIRRORTILE_MINE && !end.mineDead) return tMirrorRoute{fixed, trace.end->tile};
    }
    const int open = firstOpenPiece(trace);
    if (open < 0) return std::nullopt;
    tMirrorTile& piece = room.List[static_cast<std::size_t>(open)];
    const bool mirror = piece.tileType == MIRRORTILE_MIRROR;
    const int saved = mirror ? piece.mirrorAngle : piece.prismRandomiser;
    // Angles m and m + 8 reflect alike, so eight angles cover every mirror's choices.
    const int first = mirror ? 0 : -2;
    const int last = mirror ? 7 : 2;
    for (int value = first; value <= last; ++value) {
      (mirror ? piece.mirrorAngle : piece.prismRandomiser) = value;
      fixed.push_back({open, value});
      if (auto route = run()) return route;
      fixed.pop_back();
    }
    (mirror ? piece.mirrorAngle : piece.prismRandomiser) = saved;
    return std::nullopt;
  }
};

}  // namespace

std::optional<tMirrorRoute> findMirrorRoute(const tMirrorRoom& room) {
  Search search{room, {}};
  return search.run();
}

}  // namespace games
