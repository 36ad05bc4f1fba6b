#pragma once
#include <array>
#include <vector>

#include "games/puzzles/mirrors/mirror_room.h"

namespace games {

// Screen angle in degrees of beam direction 0..15 (0 down, clockwise on screen); 0 for others.
float getGeometricAngle(int direction);
// Direction of a beam arriving with direction `d` after a mirror of angle `m` (its normal). The
// mirror blocks the beam when the result equals d or is d's reverse.
int getReflectionDir(int m, int d);

// One straight segment of the beam.
struct tLaserNode {
  int x = 0;
  int y = 0;
  int endX = 0;
  int endY = 0;
  float angle = 0;
  float laserLength = 0;
  ui::tCoords endGridCoords;  // the piece the segment ends at; (0, 0) otherwise
  bool meetsPiece = false;    // the segment ends on a piece or wall of the room, not off the board
};
// Shortens `node` by `d` at its start; its end stays put but for truncation.
void subtractLaserOffset(tLaserNode& node, float d);

// One trace of the beam through a room and what it did on the way.
struct tBeamTrace {
  std::vector<tLaserNode> nodes;
  struct End {
    ui::tCoords tile;
    bool fire = false;  // the burning end: a machine, a wall or the cannon
  };
  std::optional<End> end;                       // none when the beam leaves the board or stops on an empty tile
  std::vector<ui::tCoords> glowingTeleporters;  // teleporters the beam jumped through
  std::vector<ui::tCoords> exploded;            // machines that exploded in this trace
  bool touchedMachine = false;
};
// Traces the beam from the cannon along the friend links (nothing while `isOn` is false), setting
// the tiles' `laserHit` and `laserStopped`, damaging the machine it reaches and lowering
// `nodesLeft` for one that explodes. Each tile is entered once, so the trace always ends.
tBeamTrace traceBeam(tMirrorRoom& room, bool isOn);

// A wall line relative to the tile's centre.
struct tMirrorWallLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The twelve wall shapes at a room's scale.
struct tMirrorWalls {
  std::array<std::vector<tMirrorWallLine>, kWallShapes> wall;
  static tMirrorWalls Init(double xScale, double yScale);
};

// Whether segment P1-P2 crosses segment Q1-Q2 (a touching end counts).
bool segmentsCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy);
// Where the infinite lines through P1-P2 and Q1-Q2 meet; Q2 for distinct parallels, Q1 when they
// coincide.
void lineIntersection(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy, double& x,
                      double& y);

// Radius, at scale 1, of the round hit shape that every piece but a wall shows the beam.
inline constexpr float kMirrorColliderRadius = 40;
// Computes every tile's sixteen friend links from the room's pieces: a ray from the tile's centre
// meets the round shapes of the other pieces and the lines of the walls; the friend is the hit
// piece whose centre is nearest, and a wall's link ends where the ray crosses its lines.
void computeFriends(tMirrorRoom& room);

}  // namespace games
