#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/coords.h"

namespace games {

inline constexpr int MIRRORTILE_EMPTY = 0;
inline constexpr int MIRRORTILE_MIRROR = 1;
inline constexpr int MIRRORTILE_TELEPORTER = 2;
inline constexpr int MIRRORTILE_PRISM = 3;
inline constexpr int MIRRORTILE_MINE = 4;  // a machine
inline constexpr int MIRRORTILE_WALL = 5;
inline constexpr int MIRRORTILE_SOURCE = 6;  // the cannon

inline constexpr int kMirrorRooms = 8;
inline constexpr int kBeamDirections = 16;
inline constexpr int kWallShapes = 12;
inline constexpr int kMirrorTileSize = 128;  // tile spacing at scale 1
// Largest room side the reader accepts, at the hang line: a level whose rooms the pack's cache of
// links does not fit works them out as it loads, in one step, about 9 us a tile of a full room on
// the shared build machine; eight full rooms of 56 x 56 take about a quarter second
// (BM_MirrorFullRoomsLinked, docs/performance.md). In play such rooms draw in a few ms a frame.
inline constexpr int kMaxRoomSide = 56;

// One friend link: the tile a ray from this tile's centre meets first in one direction.
struct tFriendNode {
  int x = -1;  // column of the friend tile, -1 for none
  int y = -1;
  int dist = 0;  // beam length to the friend's centre, or to the wall line for a wall
  double wallOffsetX = 0;
  double wallOffsetY = 0;
  bool hasFriend() const { return x != -1 && y != -1; }
};

// One tile of a room: floor, at most one piece, its animation and its beam flags.
struct tMirrorTile {
  std::array<tFriendNode, kBeamDirections> friends{};
  std::optional<ui::tCoords> otherTeleporter;
  float x = 0;  // screen position of the centre
  float y = 0;
  int gridx = 0;
  int gridy = 0;
  std::string tileID;
  int floorFrame = 0;  // floor cell 0..8, or -1 for no floor
  int tileType = MIRRORTILE_EMPTY;
  int mirrorAngle = 0;  // 0..15: the mirror's normal in direction units
  float teleporterFrame = 0;
  int teleporterType = 0;
  float prismFrame = 0;
  int prismRandomiser = 0;  // deflection -2..2
  int prismNextChange = 0;
  float mineFrame = 0;
  float mineAnimSpeed = 0;  // also the damage gauge: explodes above 1.0
  float mineHitDamage = 0.01f;
  std::uint8_t mineDead = 0;
  std::uint8_t laserHit = 0;
  std::uint8_t laserStopped = 0;
  int wallType = 0;  // wall shape 0..11
};

// One mirror room as read from its level-file block: the grid of tiles and the room's placement.
struct tMirrorRoom {
  int levelID = 0;
  std::string levelName;
  std::vector<tMirrorTile> List;  // rows top to bottom, columns left to right
  int xpos = 0;                   // screen position of tile (0, 0)'s centre
  int ypos = 0;
  float xScale = 1;
  float yScale = 1;
  int startX = 0;
  int startY = 0;
  int gridWidth = 0;
  int gridHeight = 0;
  int startDir = 0;
  int totalNodes = 0;
  int nodesLeft = 0;
  int laserOnAt = -1;
  int levelStartTime = 0;
  std::uint8_t gridDone = 0;

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < gridWidth && y < gridHeight; }
  // The tile at column x, row y; both must be inside the grid.
  tMirrorTile& at(int x, int y) { return List[static_cast<std::size_t>(y * gridWidth + x)]; }
  const tMirrorTile& at(int x, int y) const { return List[static_cast<std::size_t>(y * gridWidth + x)]; }

  // Fits the room into the 550 x 440 box centred on (345, 320), never enlarging it.
  void setGameScale();
  void setGameCentre();
  // Points every teleporter at the last other teleporter of its type in a column-major scan.
  void addOtherTeleporters();
  void resetMirrors();
};

// Reads room `room` (0..7) from the mirror level file's lines: the block opened by "[LEVEL<room+1>]"
// with its seven sections ([PARAMS], [FLOORMAP], [MIRRORS], [TELEPORTERS], [PRISMS], [MINES],
// [WALLS]), each looked for only inside the block. A block that cannot be used throws
// level::tLevelFileError naming `file`, the line, the key or section and the block. Floor cells and
// animation phases come from the game's generator.
void loadMirrorRoom(const std::vector<std::string>& lines, int room, tMirrorRoom& out, std::string_view file);

// Reads the eight rooms of the mirror level file and pairs their teleporters; throws the first
// block's problem, or that no room holds a machine (the castle would be won before any move).
void loadMirrorRooms(const std::vector<std::string>& lines, std::vector<tMirrorRoom>& rooms, std::string_view file);

// The friend-link cache: for each room, each tile in list order, each direction, one 36-byte
// little-endian record (int32 dist, double wallOffsetX, wallOffsetY, x, y).
inline constexpr std::size_t kFriendRecordSize = 36;
std::size_t friendsCacheSize(std::span<const tMirrorRoom> rooms);
std::vector<std::uint8_t> writeFriendsCache(std::span<const tMirrorRoom> rooms);
// Reads the cache into the rooms' links. A cache whose length does not match the rooms, or with a
// link outside its room's grid, a negative length or a non-finite wall offset, is refused as a
// whole: every link is left without a friend and the reason is returned. "" when read.
std::string readFriendsCache(std::span<const std::uint8_t> bytes, std::span<tMirrorRoom> rooms);
// The cache of the level file's rooms as the pack ships it: every room's links computed from its
// pieces. Throws level::tLevelFileError naming `file` when the rooms cannot be read.
std::vector<std::uint8_t> buildFriendsCache(const std::vector<std::string>& lines, std::string_view file);

}  // namespace games
