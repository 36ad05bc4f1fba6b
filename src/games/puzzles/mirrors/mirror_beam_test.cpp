// Reflection, the plane geometry, the friend computation and the beam trace over small rooms.
#include "games/puzzles/mirrors/mirror_beam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <tuple>

#include "games/puzzles/mirrors/mirror_route.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace games {
namespace {

TEST(MirrorBeam, ReflectionTurnsOrBlocksAndRetracesItsPath) {
  EXPECT_EQ(getReflectionDir(2, 0), 12);  // a beam going down turns right
  EXPECT_EQ(getReflectionDir(0, 0), 8);   // straight back: blocked
  EXPECT_EQ(getReflectionDir(4, 0), 0);   // along the surface: blocked
  EXPECT_EQ(getReflectionDir(6, 12), 8);
  // Besides the named cases, all 256 mirror and direction pairs stay in 0..15 and are reversible;
  // for m 6 and d 12 the result is 12 - (20 % 16) = 8.
  for (int m = 0; m < 16; ++m) {
    for (int d = 0; d < 16; ++d) {
      const int r = getReflectionDir(m, d);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, 16);
      // A beam sent back along the way out comes back along the way in.
      EXPECT_EQ(getReflectionDir(m, (r + 8) % 16), (d + 8) % 16) << m << "," << d;
    }
  }
  EXPECT_FLOAT_EQ(getGeometricAngle(13), 26.5f);
  // 16 is outside the range and falls back to 0.
  EXPECT_FLOAT_EQ(getGeometricAngle(16), 0);
}

TEST(MirrorBeam, GeometryOfCrossingsAndIntersections) {
  EXPECT_TRUE(segmentsCross(0, 0, 10, 10, 0, 10, 10, 0));
  EXPECT_TRUE(segmentsCross(0, 0, 10, 0, 5, 0, 5, 5));  // touching end point
  EXPECT_FALSE(segmentsCross(0, 0, 10, 0, 5, 1, 5, 5));
  // C and D straddle AB's line, but A and B both lie on the same side of CD's line at x = 11, so
  // the second test fails.
  EXPECT_FALSE(segmentsCross(0, 0, 10, 0, 11, -1, 11, 1));  // would meet beyond the first segment's end
  EXPECT_FALSE(segmentsCross(0, 0, 10, 0, 0, 2, 10, 2));    // parallel
  const struct {
    float c[8];
    double x, y;
  } cases[] = {
      {{0, 0, 10, 10, 0, 10, 10, 0}, 5, 5},
      {{0, 0, 10, 0, 5, 5, 5, 3}, 5, 0},    // infinite lines
      {{0, 0, 10, 0, 0, 2, 10, 2}, 10, 2},  // distinct parallels: Q2
      {{0, 0, 10, 0, 3, 0, 8, 0}, 3, 0},    // coincident: Q1
  };
  for (const auto& c : cases) {
    double x = -9, y = -9;
    lineIntersection(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], c.c[6], c.c[7], x, y);
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
  }
}

TEST(MirrorBeam, SubtractLaserOffsetMovesTheStartOnly) {
  // Angle 0 points along +x, so the start moves right by 55 while endX is rebuilt from 155 + 145.
  tLaserNode node{100, 100, 300, 100, 0, 200, {}};
  subtractLaserOffset(node, 55);
  EXPECT_EQ(node.x, 155);
  EXPECT_EQ(node.endX, 300);
  EXPECT_FLOAT_EQ(node.laserLength, 145);
}

// A room from a picture: 'C' the cannon, 'a'..'p' a mirror of angle 0..15, 'T'/'U' teleporters of
// type 0/1, 'P' a prism, 'X' a machine of damage 0.3, '1'..'9' a wall of that cell value.
tMirrorRoom pictureRoom(const std::vector<std::string>& rows, int startDir) {
  // Each picture cell feeds one of the level sections; the walls section gets one comma-separated
  // value per cell, with 0 where there is no wall digit.
  std::ostringstream params, mirrors, teleporters, prisms, mines, walls;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      const std::string at = std::to_string(x) + "|" + std::to_string(y);
      if (c == 'C') params << "STARTX:" << x << "\nSTARTY:" << y << "\n";
      if (c >= 'a' && c <= 'p') mirrors << at << "|" << (c - 'a') << "\n";
      if (c == 'T' || c == 'U') teleporters << at << "|" << (c - 'T') << "\n";
      if (c == 'P') prisms << at << "\n";
      if (c == 'X') mines << at << "|0.3\n";
      walls << (x ? "," : "") << (c >= '1' && c <= '9' ? std::string(1, c) : "0");
    }
    walls << "\n";
  }
  std::ostringstream text;
  // A minimal level text with [LEVEL1], its parameters and every section, which loadMirrorRoom
  // reads with index 0.
  text << "[LEVEL1]\n[PARAMS]\n"
       << params.str() << "STARTDIR:" << startDir << "\nGRIDWIDTH:" << rows[0].size() << "\nGRIDHEIGHT:" << rows.size()
       << "\n[/PARAMS]\n[FLOORMAP]\n[/FLOORMAP]\n[MIRRORS]\n"
       << mirrors.str() << "[/MIRRORS]\n[TELEPORTERS]\n"
       << teleporters.str() << "[/TELEPORTERS]\n[PRISMS]\n"
       << prisms.str() << "[/PRISMS]\n[MINES]\n"
       << mines.str() << "[/MINES]\n[WALLS]\n"
       << walls.str() << "[/WALLS]\n";
  std::vector<std::string> lines;
  std::istringstream in(text.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  tMirrorRoom room;
  // EXPECT_NO_THROW turns a bad picture into a test failure instead of an escaping exception.
  EXPECT_NO_THROW(loadMirrorRoom(lines, 0, room, "l.bin"));
  // Teleporters are paired before the links are computed, as loadMirrorRooms and buildFriendsCache
  // do.
  room.addOtherTeleporters();
  computeFriends(room);
  return room;
}

// Each link is the nearest piece whose centre lies on the ray (ahead of the tile, within the
// collider's reach of it), the first in list order among equals: checked against every piece on
// rooms of random pieces and sizes, from one column to rooms wider than the screen's fit.
TEST(MirrorBeam, FriendLinksAreTheNearestPieceOnEachRay) {
  // A fixed seed keeps the random rooms the same on every run.
  platform::seedRandom(85);
  const char pieces[] = {'a', 'e', 'k', 'T', 'U', 'P', 'X'};
  // share sets the odds of a piece per cell: 1 fills every cell, and 5 about one cell in five. No
  // walls are placed, so only the round-collider test is checked.
  for (const auto& [width, height, share] : {std::tuple{1, 6, 2}, {9, 7, 2}, {12, 12, 5}, {32, 3, 3}, {24, 24, 1}}) {
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    for (std::string& row : rows)
      for (char& c : row)
        if (platform::randomIntBetween(1, share) == 1) c = pieces[platform::randomIntBetween(0, 6)];
    // The cannon overwrites whatever piece the corner got.
    rows[0][0] = 'C';
    const tMirrorRoom room = pictureRoom(rows, 0);
    const double reach = kMirrorColliderRadius * room.xScale + 2;
    for (const tMirrorTile& from : room.List) {
      if (from.tileType == MIRRORTILE_EMPTY) continue;
      for (int k = 0; k < kBeamDirections; ++k) {
        const double ux = platform::cosDegrees(getGeometricAngle(k)), uy = platform::sinDegrees(getGeometricAngle(k));
        tFriendNode nearest;
        // The reference tries every piece with no ring pruning; replacing only on a strictly
        // smaller distance keeps the first in list order among ties.
        for (const tMirrorTile& to : room.List) {
          if (&to == &from || to.tileType == MIRRORTILE_EMPTY) continue;
          const double cx = static_cast<int>(to.x) - static_cast<int>(from.x);
          const double cy = static_cast<int>(to.y) - static_cast<int>(from.y);
          const double along = cx * ux + cy * uy;
          if (along <= 0 || std::abs(cx * uy - cy * ux) > reach) continue;
          const int d = static_cast<int>(std::hypot(cx, cy));
          if (!nearest.hasFriend() || d < nearest.dist) nearest = {to.gridx, to.gridy, d, 0, 0};
        }
        const tFriendNode& link = from.friends[static_cast<std::size_t>(k)];
        EXPECT_EQ(std::tuple(link.x, link.y, link.dist), std::tuple(nearest.x, nearest.y, nearest.dist))
            << width << " x " << height << ": tile " << from.gridx << "," << from.gridy << " direction " << k;
      }
    }
  }
}

// One picture room with its expected trace; prismRandomiser is written to every tile, but only
// prisms use it.
struct TraceCase {
  const char* name;
  std::vector<std::string> rows;
  int startDir;
  int prismRandomiser;
  std::vector<ui::tCoords> path;  // the pieces the segments end at ((0, 0) reads as none)
  std::optional<tBeamTrace::End> end;
  int lastLength;  // length of the last segment
};

TEST(MirrorBeam, TraceThroughSmallRooms) {
  using E = tBeamTrace::End;
  // Lengths are at the picture room's scale: neighbouring centres are 128 apart, the first segment
  // loses 55 at its start, and a segment off the board runs 1000. For example, the knight move is
  // hypot(256, 128) = 286, and the prism's diagonal is hypot(128, 128) = 181. In the
  // passed-partner case the beam comes back to the teleporter at (0, 2) after (2, 0) was hit, so
  // it stops there without fire.
  const TraceCase cases[] = {
      {"straight at a machine", {"C.X"}, 12, 0, {{2, 0}}, E{{2, 0}, true}, 256 - 55},
      {"off the board", {"C.."}, 12, 0, {}, std::nullopt, 1000 - 55},
      {"knight move", {"C..", "..X"}, 13, 0, {{2, 1}}, E{{2, 1}, true}, 286 - 55},
      {"mirror turns down to right", {"C..", "...", "c.X"}, 0, 0, {{0, 2}, {2, 2}}, E{{2, 2}, true}, 256},
      {"mirror facing back blocks", {"C..", "...", "a.X"}, 0, 0, {{0, 2}}, E{{0, 2}, false}, 256 - 55},
      {"mirror edge-on blocks", {"C..", "...", "e.X"}, 0, 0, {{0, 2}}, E{{0, 2}, false}, 256 - 55},
      {"teleporter jump", {"C.T", "...", "T.X"}, 12, 0, {{2, 0}, {2, 2}}, E{{2, 2}, true}, 256},
      {"teleporter whose partner was passed",
       {"C.T", "g.c", "T.g"},
       12,
       0,
       {{2, 0}, {2, 2}, {2, 1}, {0, 1}, {0, 2}},
       E{{0, 2}, false},
       128},
      {"prism deflects", {".C.", ".P.", "X.."}, 0, 2, {{1, 1}, {0, 2}}, E{{0, 2}, true}, 181},
      {"prism deflects away", {".C.", ".P.", "X.."}, 0, -2, {{1, 1}}, std::nullopt, 1000},
      {"wall bar stops it at its face", {"C.8"}, 12, 0, {{2, 0}}, E{{2, 0}, true}, 192 - 55},
      {"corner wall lets it pass", {"C.9X"}, 12, 0, {{3, 0}}, E{{3, 0}, true}, 384 - 55},
      {"back into the cannon", {"C.c", "...", "k.g"}, 12, 0, {{2, 0}, {2, 2}, {0, 2}}, E{{0, 0}, true}, 256},
  };
  for (const TraceCase& c : cases) {
    SCOPED_TRACE(c.name);
    tMirrorRoom room = pictureRoom(c.rows, c.startDir);
    for (tMirrorTile& tile : room.List) tile.prismRandomiser = c.prismRandomiser;
    const tBeamTrace trace = traceBeam(room, true);
    std::vector<ui::tCoords> path;
    for (const tLaserNode& node : trace.nodes) {
      // A (0, 0) end counts as none, which works because only the cannon stands at (0, 0) in these
      // pictures; the cannon's end is read from trace.end instead.
      if (node.endGridCoords != ui::tCoords{}) path.push_back(node.endGridCoords);
    }
    EXPECT_EQ(path, c.path);
    ASSERT_EQ(trace.end.has_value(), c.end.has_value());
    if (c.end) {
      EXPECT_EQ(trace.end->tile, c.end->tile);
      EXPECT_EQ(trace.end->fire, c.end->fire);
      EXPECT_TRUE(room.at(c.end->tile.x, c.end->tile.y).laserStopped);
    }
    ASSERT_FALSE(trace.nodes.empty());
    // Lengths come from whole-unit truncated distances, so they are compared within 0.5.
    EXPECT_NEAR(trace.nodes.back().laserLength, c.lastLength, 0.5);
    // Every segment meets a piece but one that leaves the board, whose end has no glint.
    for (std::size_t i = 0; i < trace.nodes.size(); ++i) {
      const bool last = i + 1 == trace.nodes.size();
      EXPECT_EQ(trace.nodes[i].meetsPiece, !last || c.end.has_value()) << i;
    }
  }
}

TEST(MirrorBeam, MachinesTakeDamagePerStepAndStillStopTheBeamOnceExploded) {
  tMirrorRoom room = pictureRoom({"C.X"}, 12);
  // Tracing with the beam off returns an empty trace and leaves the machine at its loaded level of
  // 0.2.
  EXPECT_TRUE(traceBeam(room, false).nodes.empty());  // off: nothing traced, no damage
  EXPECT_FLOAT_EQ(room.at(2, 0).mineAnimSpeed, 0.2f);
  // 0.2 plus 0.3 per trace gives 0.5, 0.8, then 1.1, which is clamped to 1.0 and explodes on the
  // third trace; the fourth trace finds the machine dead, adds nothing and still burns.
  const float expected[] = {0.5f, 0.8f, 1.0f, 1.0f};
  for (int step = 0; step < 4; ++step) {
    const tBeamTrace trace = traceBeam(room, true);
    EXPECT_FLOAT_EQ(room.at(2, 0).mineAnimSpeed, expected[step]) << step;
    EXPECT_EQ(trace.exploded.size(), step == 2 ? 1u : 0u) << step;
    EXPECT_TRUE(trace.touchedMachine);
    ASSERT_TRUE(trace.end);
    EXPECT_TRUE(trace.end->fire);
  }
  EXPECT_TRUE(room.at(2, 0).mineDead);
  // The room's single machine is gone, so nodesLeft was lowered once, to 0.
  EXPECT_EQ(room.nodesLeft, 0);
}

TEST(MirrorRoute, FindsTheSettingThatSteersTheBeamOntoALiveMachine) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    int startDir;
    std::vector<tMirrorRoute::Setting> settings;  // tile index, value
    std::optional<ui::tCoords> machine;
  } cases[] = {
      {"already aimed", {"C.X"}, 12, {}, ui::tCoords{2, 0}},
      {"one mirror", {"C..", "...", "a.X"}, 0, {{6, 2}}, ui::tCoords{2, 2}},
      {"two mirrors in turn", {"C.a", "...", "X.a"}, 12, {{2, 2}, {8, 6}}, ui::tCoords{0, 2}},
      {"a prism's deflection", {".C.", ".P.", "X.."}, 0, {{4, 2}}, ui::tCoords{0, 2}},
      {"walled off", {"C4X"}, 12, {}, std::nullopt},
  };
  // A setting's tile is the row-major index y * width + x, and its value is the setting applied
  // there; for example, {6, 2} in a three-wide room sets tile (0, 2) to mirror angle 2, which
  // turns the beam right.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tMirrorRoom room = pictureRoom(c.rows, c.startDir);
    const std::optional<tMirrorRoute> route = findMirrorRoute(room);
    ASSERT_EQ(route.has_value(), c.machine.has_value());
    if (!route) continue;
    EXPECT_EQ(route->machine, *c.machine);
    ASSERT_EQ(route->settings.size(), c.settings.size());
    for (std::size_t i = 0; i < c.settings.size(); ++i) {
      EXPECT_EQ(route->settings[i].tile, c.settings[i].tile);
      EXPECT_EQ(route->settings[i].value, c.settings[i].value);
    }
    EXPECT_FLOAT_EQ(room.at(c.machine->x, c.machine->y).mineAnimSpeed, 0.2f);  // the search leaves the room alone
  }
}

}  // namespace
}  // namespace games
