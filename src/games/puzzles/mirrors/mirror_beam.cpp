/*
 * Traces a laser beam through a mirror-puzzle room and precomputes the links the trace follows.
 * computeFriends gives each non-empty tile, for each of the sixteen directions, the nearest piece
 * its ray meets, testing round colliders for pieces and the scaled line shapes of tMirrorWalls for
 * walls. traceBeam then walks those links from the cannon, turning at mirrors, jumping through
 * teleporters, deflecting at prisms and damaging mines, and records each straight segment.
 * buildFriendsCache loads every room, pairs its teleporters, computes its links and serialises the
 * result.
 */
#include "games/puzzles/mirrors/mirror_beam.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <numbers>

#include "level/level_sections.h"
#include "platform/text.h"
#include "platform/maths.h"

namespace games {
namespace {

using platform::truncateToInt;

// Direction 0 points at 90 degrees, and each index adds 26.5 then 18.5 degrees in turn, so odd
// directions follow the 2:1 slopes of about 26.6 degrees instead of even 22.5-degree steps; index
// d + 8 is always d's reverse, 180 degrees on.
constexpr std::array<float, kBeamDirections> kAngles{90,  116.5f, 135, 153.5f, 180, 206.5f, 225, 243.5f,
                                                     270, 296.5f, 315, 333.5f, 0,   26.5f,  45,  63.5f};

struct ShapeLine {
  int x1, y1, x2, y2;
};
// Only the first count of the six lines are used; shapes with four lines leave the rest zeroed.
struct Shape {
  int count;
  std::array<ShapeLine, 6> lines;
};
// Wall shapes in unscaled units from the tile's centre: 0-3 corners of an L, 4-7 bars along the
// top, right, bottom and left, 8-11 small corner blocks.
constexpr std::array<Shape, kWallShapes> kWallShapeTable{{
    {6,
     {{{-72, -64, 72, -64},
       {64, -72, 64, -24},
       {72, -32, -40, -32},
       {-32, -40, -32, 72},
       {-24, 64, -72, 64},
       {-64, 72, -64, -72}}}},
    {6,
     {{{-72, -64, 72, -64},
       {64, -72, 64, 72},
       {72, 64, 24, 64},
       {32, 72, 32, -40},
       {40, -32, -72, -32},
       {-64, -24, -64, -72}}}},
    {6,
     {{{-72, -64, -24, -64},
       {-32, -72, -32, 40},
       {-40, 32, 72, 32},
       {64, 24, 64, 72},
       {72, 64, -72, 64},
       {-64, 72, -64, -72}}}},
    {6,
     {{{24, -64, 72, -64},
       {64, -72, 64, 72},
       {72, 64, -72, 64},
       {-64, 72, -64, 24},
       {-72, 32, 40, 32},
       {32, 40, 32, -72}}}},
    {4, {{{-72, -64, 72, -64}, {64, -72, 64, -24}, {72, -32, -72, -32}, {-64, -24, -64, -72}}}},
    {4, {{{24, -64, 72, -64}, {64, -72, 64, 72}, {72, 64, 24, 64}, {32, 72, 32, -72}}}},
    {4, {{{-72, 32, 72, 32}, {64, 24, 64, 72}, {72, 64, -72, 64}, {-64, 72, -64, 24}}}},
    {4, {{{-72, -64, -24, -64}, {-32, -72, -32, 72}, {-24, 64, -72, 64}, {-64, 72, -64, -72}}}},
    {4, {{{-72, -64, -24, -64}, {-32, -72, -32, -24}, {-24, -32, -72, -32}, {-64, -24, -64, -72}}}},
    {4, {{{24, -64, 72, -64}, {64, -72, 64, -24}, {72, -32, 24, -32}, {32, -24, 32, -72}}}},
    {4, {{{-72, 32, -24, 32}, {-32, 24, -32, 72}, {-24, 64, -72, 64}, {-64, 72, -64, 24}}}},
    {4, {{{24, 32, 72, 32}, {64, 24, 64, 72}, {72, 64, 24, 64}, {32, 72, 32, 24}}}},
}};

// Returns -1, 0 or 1; the zero for a point lying on the line is what lets segmentsCross count a
// touching end.
int sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// C++ % keeps the dividend's sign, so adding 16 brings negatives into range: -2 gives (-2 + 16) %
// 16 = 14.
int mod16(int v) { return ((v % kBeamDirections) + kBeamDirections) % kBeamDirections; }

// Length of the ray a tile casts when looking for friends; meetsFriend also ignores pieces farther
// along than this.
constexpr float kFriendRay = 1024;

// Where a ray from `from` in direction `k` first crosses wall `wall`'s lines: the offset from the
// wall's centre and the distance, or dist -1 when no line crosses.
void findOffset(const tMirrorTile& from, const tMirrorTile& wall, int k, const tMirrorWalls& walls, double& offX,
                double& offY, int& dist) {
  // Centres are truncated the same way as in meetsFriend and traceBeam, so link distances agree
  // with the drawn beam.
  const float ax = static_cast<float>(truncateToInt(from.x));
  const float ay = static_cast<float>(truncateToInt(from.y));
  const float angle = getGeometricAngle(k);
  // The ray is the finite segment from the centre to 1024 units along direction k, so a wall line
  // farther away is never found.
  const float bx = ax + static_cast<float>(kFriendRay * platform::cosDegrees(angle));
  const float by = ay + static_cast<float>(kFriendRay * platform::sinDegrees(angle));
  const float wx = static_cast<float>(truncateToInt(wall.x));
  const float wy = static_cast<float>(truncateToInt(wall.y));
  double bestX = 0, bestY = 0;
  int best = -1;
  // Each line of the wall's shape is moved to the wall's centre, and the crossing nearest the
  // ray's start wins; because only a strictly smaller distance replaces the best, equal distances
  // keep the earlier line.
  for (const tMirrorWallLine& line : walls.wall[static_cast<std::size_t>(wall.wallType)]) {
    const float cx = wx + line.x1, cy = wy + line.y1, dx = wx + line.x2, dy = wy + line.y2;
    if (!segmentsCross(ax, ay, bx, by, cx, cy, dx, dy)) continue;
    double px = 0, py = 0;
    lineIntersection(ax, ay, bx, by, cx, cy, dx, dy, px, py);
    // The distance is truncated to whole units, so a crossing at 63.9 counts as 63.
    const int d = truncateToInt(std::hypot(px - ax, py - ay));
    if ((best == -1 || d < best) && !(px == -1 && py == -1)) {
      best = d;
      bestX = px;
      bestY = py;
    }
  }
  offX = bestX - wx;
  offY = bestY - wy;
  dist = best;
}

}  // namespace

// Any direction outside 0..15 returns 0, the same angle as direction 12.
float getGeometricAngle(int direction) {
  if (direction < 0 || direction >= kBeamDirections) return 0;
  return kAngles[static_cast<std::size_t>(direction)];
}

// The reversed incoming direction is mirrored about the normal m. For example, m = 2 and d = 0
// give 2 * 2 - 8 = -4; % leaves that negative, and adding 16 gives 12.
int getReflectionDir(int m, int d) {
  int r = (2 * m - ((d + 8) % kBeamDirections)) % kBeamDirections;
  if (r < 0) r += kBeamDirections;
  return r;
}

// The start moves d along the angle, and the end is rebuilt from the new truncated start. For
// example, x 100, length 200 and d 55 at angle 0 give x 155, length 145 and endX 300.
void subtractLaserOffset(tLaserNode& node, float d) {
  node.laserLength -= d;
  node.x = truncateToInt(node.x + d * platform::cosDegrees(node.angle));
  node.y = truncateToInt(node.y + d * platform::sinDegrees(node.angle));
  node.endX = truncateToInt(node.x + node.laserLength * platform::cosDegrees(node.angle));
  node.endY = truncateToInt(node.y + node.laserLength * platform::sinDegrees(node.angle));
}

tBeamTrace traceBeam(tMirrorRoom& room, bool isOn) {
  tBeamTrace trace;
  // resetMirrors runs before the early return, so it runs on every call, whether the beam is on or
  // off.
  room.resetMirrors();
  if (!isOn || room.List.empty()) return trace;
  ui::tCoords cur{room.startX, room.startY};
  int dir = room.startDir;
  // Records the tile where the beam stops and marks it laserStopped; only one end is stored, since
  // every call is followed by break.
  auto stop = [&](bool fire) {
    trace.end = tBeamTrace::End{cur, fire};
    room.at(cur.x, cur.y).laserStopped = 1;
  };
  while (cur.x >= 0 && cur.y >= 0) {
    const tMirrorTile& from = room.at(cur.x, cur.y);
    const tFriendNode& link = from.friends[static_cast<std::size_t>(dir)];
    tLaserNode node;
    node.x = truncateToInt(from.x);
    node.y = truncateToInt(from.y);
    node.angle = getGeometricAngle(dir);
    // With no friend, the segment runs 1000 units off the board, meetsPiece stays false, and the
    // loop ends with no end recorded.
    node.laserLength = link.hasFriend() ? static_cast<float>(link.dist) : 1000.0f;
    node.meetsPiece = link.hasFriend();
    node.endX = truncateToInt(node.x + node.laserLength * platform::cosDegrees(node.angle));
    node.endY = truncateToInt(node.y + node.laserLength * platform::sinDegrees(node.angle));
    trace.nodes.push_back(node);
    if (!link.hasFriend()) break;
    cur = {link.x, link.y};
    tMirrorTile& next = room.at(cur.x, cur.y);
    // A tile entered a second time stops the beam there without fire; without this check, a ring
    // of mirrors would send the beam round forever.
    if (next.laserHit) {
      stop(false);
      break;
    }
    next.laserHit = 1;
    if (next.tileType == MIRRORTILE_EMPTY) break;
    // Only segments ending on a non-empty piece get endGridCoords; the others keep the default.
    trace.nodes.back().endGridCoords = cur;
    if (next.tileType == MIRRORTILE_MIRROR) {
      const int r = getReflectionDir(next.mirrorAngle, dir);
      // The beam is blocked when the mirror sends it straight back or along its surface: m 0 with
      // d 0 gives 8, the reverse, and m 4 with d 0 gives 0.
      if (r == dir || dir == (r + 8) % kBeamDirections) {
        stop(false);
        break;
      }
      dir = r;
    } else if (next.tileType == MIRRORTILE_TELEPORTER) {
      // A teleporter with no partner lets the beam go on from itself in the same direction; if the
      // partner was already hit, the beam stops on the entry teleporter.
      if (next.otherTeleporter) {
        if (room.at(next.otherTeleporter->x, next.otherTeleporter->y).laserHit) {
          stop(false);
          break;
        }
        trace.glowingTeleporters.push_back(cur);
        // The next pass casts from the partner's friend link in the same direction.
        cur = *next.otherTeleporter;
      }
    } else if (next.tileType == MIRRORTILE_PRISM) {
      // Adds the prism's offset modulo 16: direction 0 with 2 gives 2, and with -2 gives 14.
      dir = mod16(dir + next.prismRandomiser);
    } else if (next.tileType == MIRRORTILE_MINE) {
      trace.touchedMachine = true;
      // Damage builds once per trace until it passes 1.0; then the level is clamped, the mine is
      // marked dead and nodesLeft is lowered once, since a dead mine takes no more damage. For
      // example, 0.2 with damage 0.3 gives 0.5, 0.8, then 1.1, which explodes.
      if (!next.mineDead) {
        next.mineAnimSpeed += next.mineHitDamage;
        if (next.mineAnimSpeed > 1.0f) {
          next.mineAnimSpeed = 1.0f;
          next.mineDead = 1;
          --room.nodesLeft;
          trace.exploded.push_back(cur);
        }
      }
      // A mine stops the beam with fire whether it is alive or dead.
      stop(true);
      break;
    } else {  // the cannon or a wall
      stop(true);
      break;
    }
  }
  // Moves the first segment's start 55 units, at room scale, away from the cannon's centre; later
  // segments keep their full length.
  if (!trace.nodes.empty()) subtractLaserOffset(trace.nodes.front(), 55 * room.xScale);
  return trace;
}

// Each end of each line is scaled and truncated separately; for example, -72 at scale 0.75 becomes
// -54.
tMirrorWalls tMirrorWalls::Init(double xScale, double yScale) {
  tMirrorWalls walls;
  for (std::size_t s = 0; s < kWallShapes; ++s) {
    const Shape& shape = kWallShapeTable[s];
    for (int i = 0; i < shape.count; ++i) {
      const ShapeLine& l = shape.lines[static_cast<std::size_t>(i)];
      walls.wall[s].push_back({truncateToInt(l.x1 * xScale), truncateToInt(l.y1 * yScale), truncateToInt(l.x2 * xScale),
                               truncateToInt(l.y2 * yScale)});
    }
  }
  return walls;
}

// Two orientation tests: C and D must lie on different sides of AB, and A and B on different sides
// of CD. Collinear segments give equal zeros and so never count, while a single zero against a
// non-zero side still counts as a crossing.
bool segmentsCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
  auto side = [](double px, double py, double qx, double qy, double x, double y) {
    return sign((qx - px) * (y - py) - (qy - py) * (x - px));
  };
  if (side(ax, ay, bx, by, cx, cy) == side(ax, ay, bx, by, dx, dy)) return false;
  return side(cx, cy, dx, dy, ax, ay) != side(cx, cy, dx, dy, bx, by);
}

void lineIntersection(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy, double& x,
                      double& y) {
  // den is the cross product of the two directions, and zero means parallel; otherwise t places
  // the meeting point along AB without clamping, so the point may lie outside either segment.
  const double den = static_cast<double>(bx - ax) * (dy - cy) - static_cast<double>(by - ay) * (dx - cx);
  if (den != 0) {
    const double t = (static_cast<double>(dx - cx) * (ay - cy) - static_cast<double>(dy - cy) * (ax - cx)) / den;
    x = ax + t * (bx - ax);
    y = ay + t * (by - ay);
    return;
  }
  // For parallel lines, the cross of AB with AC is zero only when C lies on AB's line, that is,
  // when the lines coincide.
  const double onLine = static_cast<double>(bx - ax) * (cy - ay) - static_cast<double>(by - ay) * (cx - ax);
  if (onLine != 0) {
    x = dx;
    y = dy;
  } else {
    x = cx;
    y = cy;
  }
}

namespace {

// Whether the ray from `from` in direction `k` meets `to`, and how far apart their centres are.
bool meetsFriend(const tMirrorTile& from, const tMirrorTile& to, int k, double ux, double uy, double reach,
                 const tMirrorWalls& walls, int& dist) {
  const double cx = truncateToInt(to.x) - truncateToInt(from.x);
  const double cy = truncateToInt(to.y) - truncateToInt(from.y);
  bool hit = false;
  // A wall is hit only when the ray crosses one of its lines, not through the round collider.
  if (to.tileType == MIRRORTILE_WALL) {
    double offX = 0, offY = 0;
    int d = -1;
    findOffset(from, to, k, walls, offX, offY, d);
    hit = d >= 0;
  } else {
    // along projects the centre offset onto the unit ray, and the cross product gives the distance
    // off it; for example, a centre 256 ahead and 30 to the side is hit when reach is at least 30.
    const double along = cx * ux + cy * uy;
    hit = along > 0 && along <= kFriendRay && std::abs(cx * uy - cy * ux) <= reach;
  }
  // The distance returned is between centres, even for a wall; computeFriends replaces it with the
  // crossing distance for the wall it picks.
  dist = truncateToInt(std::hypot(cx, cy));
  return hit;
}

}  // namespace

// Each link is the nearest piece the ray meets, the first in list order among equals. The pieces
// are visited ring by ring around the tile (rings of tiles `r` columns or rows away, whose centres
// lie at least r tile spacings away), up to the ring past which the ray has left the room, and no
// further once a ring lies beyond the nearest piece met: a full room links in a few hundredths of
// the time of trying every piece against every other.
void computeFriends(tMirrorRoom& room) {
  // Wall lines are scaled once per room and reused for every tile and direction below.
  const tMirrorWalls walls = tMirrorWalls::Init(room.xScale, room.yScale);
  const double reach = kMirrorColliderRadius * room.xScale + 2;  // the ray is 4 units thick
  const double spacing = kMirrorTileSize * std::min(room.xScale, room.yScale);
  double wallReach = 0;
  // wallReach is the largest coordinate of any scaled wall line, how far a wall's lines can stand
  // from its centre: 72 at scale 1.
  for (const auto& shape : walls.wall)
    for (const tMirrorWallLine& l : shape)
      wallReach =
          std::max({wallReach, std::abs(1.0 * l.x1), std::abs(1.0 * l.y1), std::abs(1.0 * l.x2), std::abs(1.0 * l.y2)});
  // Tiles farther than this many spacings from every point of the ray cannot meet it.
  const int margin = static_cast<int>(std::ceil((std::max(reach, wallReach) + 2) / spacing)) + 1;
  // No ring beyond the larger grid side can hold a tile of the room.
  const int rings = std::max(room.gridWidth, room.gridHeight);
  for (tMirrorTile& from : room.List) {
    // Links are cleared first, so empty tiles and directions that meet nothing keep no friend.
    from.friends.fill(tFriendNode{});
    if (from.tileType == MIRRORTILE_EMPTY) continue;
    for (int k = 0; k < kBeamDirections; ++k) {
      const float angle = getGeometricAngle(k);
      const double ux = platform::cosDegrees(angle), uy = platform::sinDegrees(angle);
      // How many spacings the ray runs before it is `margin` tiles past the room's edge.
      double out = rings + margin;
      for (const auto& [u, at, side] :
           {std::tuple{ux, from.gridx, room.gridWidth}, std::tuple{uy, from.gridy, room.gridHeight}}) {
        // On each axis, this is how far the ray runs in grid steps before it is margin tiles past
        // the far edge; an axis the ray barely moves along sets no limit. For example, at gridx 2
        // of width 10, heading right with margin 2, the run is (10 - 1 + 2 - 2) / 1 = 9.
        if (u > 1e-9) out = std::min(out, (side - 1 + margin - at) / u);
        if (u < -1e-9) out = std::min(out, (-margin - at) / u);
      }
      // Rings past the point where the ray, plus its margin, has left the room cannot meet it, so
      // the search stops there: 9 + 2 + 1 = 12 in the example, capped at rings.
      const int lastRing = std::min(rings, static_cast<int>(out) + margin + 1);
      const tMirrorTile* best = nullptr;
      int bestDist = 0;
      auto consider = [&](int x, int y) {
        // Ring positions outside the grid are skipped, so rings around an edge tile need no
        // clipping.
        if (!room.inside(x, y)) return;
        const tMirrorTile& to = room.at(x, y);
        int d = 0;
        if (to.tileType == MIRRORTILE_EMPTY || !meetsFriend(from, to, k, ux, uy, reach, walls, d)) return;
        if (!best || d < bestDist || (d == bestDist && &to < best)) {
          best = &to;
          bestDist = d;
        }
      };
      // For example, with bestDist 256 and spacing 128, ring 3 starts at 384 - 3 = 381, which is
      // beyond 256, so rings from 3 on are skipped.
      for (int r = 1; r <= lastRing; ++r) {
        // A ring's centres lie at least r spacings away, less a unit for each truncated centre.
        if (best && r * spacing - 3 > bestDist) break;
        for (int dy = -r; dy <= r; ++dy) {
          // Top and bottom rows are walked in full and the rows between only at their two ends, so
          // each tile of the ring is tried once.
          if (dy == -r || dy == r) {
            for (int dx = -r; dx <= r; ++dx) consider(from.gridx + dx, from.gridy + dy);
          } else {
            consider(from.gridx - r, from.gridy + dy);
            consider(from.gridx + r, from.gridy + dy);
          }
        }
      }
      if (!best) continue;
      tFriendNode& link = from.friends[static_cast<std::size_t>(k)];
      // Pieces keep the centre distance with zero wall offsets; for a wall, findOffset replaces
      // dist with the distance to the first line crossed and stores where it crosses.
      link = {best->gridx, best->gridy, bestDist, 0, 0};
      if (best->tileType == MIRRORTILE_WALL)
        findOffset(from, *best, k, walls, link.wallOffsetX, link.wallOffsetY, link.dist);
    }
  }
}

void loadMirrorRooms(const std::vector<std::string>& lines, std::vector<tMirrorRoom>& rooms, std::string_view file) {
  // Replaces any earlier contents with kMirrorRooms default rooms before each one is loaded by
  // index.
  rooms.assign(kMirrorRooms, tMirrorRoom{});
  int machines = 0;
  for (int r = 0; r < kMirrorRooms; ++r) {
    tMirrorRoom& room = rooms[static_cast<std::size_t>(r)];
    loadMirrorRoom(lines, r, room, file);
    // A room without a machine is cleared as it opens.
    machines += room.totalNodes;
    room.addOtherTeleporters();
  }
  // The check runs across all rooms together, so one room with a machine is enough.
  if (machines < 1) {
    throw level::tLevelFileError(std::string(file), 0, "[MINES]",
                                 "no machine stands in any room ([MINES] places none that no wall covers), so the "
                                 "castle would be won before any move");
  }
}

// Loading, linking and serialising run in this order, since computeFriends reads each loaded
// room's tiles.
std::vector<std::uint8_t> buildFriendsCache(const std::vector<std::string>& lines, std::string_view file) {
  std::vector<tMirrorRoom> rooms;
  loadMirrorRooms(lines, rooms, file);
  for (tMirrorRoom& room : rooms) computeFriends(room);
  return writeFriendsCache(rooms);
}

}  // namespace games
