// The castle's eight rooms as designed: each reads, and a player steering the beam with the route
// search clears every machine of every room.
#include <gtest/gtest.h>

#include <fstream>

#include "games/puzzles/mirrors/mirror_beam.h"
#include "games/puzzles/mirrors/mirror_route.h"
#include "level/level_sections.h"
#include "platform/random.h"

namespace games {
namespace {

// Reads the shipped level file from the source tree. A missing file yields no lines, which the
// ASSERT_FALSE below turns into one clear failure.
std::vector<std::string> designLines() {
  std::ifstream in(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/level73.bin");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(MirrorLevelDesign, EveryRoomCanBeClearedByTurningMirrors) {
  // Seeds the generator so floor cells, animation phases and any random beam behaviour repeat
  // between runs.
  platform::seedRandom(7);
  const std::vector<std::string> lines = designLines();
  ASSERT_FALSE(lines.empty());
  for (int r = 0; r < kMirrorRooms; ++r) {
    SCOPED_TRACE("room " + std::to_string(r + 1));
    tMirrorRoom room;
    ASSERT_NO_THROW(loadMirrorRoom(lines, r, room, "l.bin"));
    // Teleporter pairs and friend links must be set before a route is searched or the beam traced.
    room.addOtherTeleporters();
    computeFriends(room);
    EXPECT_GE(room.totalNodes, 1);
    // Each pass must destroy exactly one machine, so a room with N machines takes N routes.
    while (room.nodesLeft > 0) {
      const std::optional<tMirrorRoute> route = findMirrorRoute(room);
      ASSERT_TRUE(route) << room.nodesLeft << " machines left out of reach";
      for (const auto& s : route->settings) {
        // A setting on a mirror is its angle; on any other tile it goes into the prism deflection.
        tMirrorTile& tile = room.List[static_cast<std::size_t>(s.tile)];
        (tile.tileType == MIRRORTILE_MIRROR ? tile.mirrorAngle : tile.prismRandomiser) = s.value;
      }
      const int before = room.nodesLeft;
      // traceBeam runs at most 200 times and stops as soon as the count of machines left drops.
      for (int step = 0; step < 200 && room.nodesLeft == before; ++step) traceBeam(room, true);
      ASSERT_EQ(room.nodesLeft, before - 1);
    }
  }
}

TEST(MirrorLevelDesign, TheFriendCacheFitsItsOwnRoomsOnly) {
  const std::vector<std::string> lines = designLines();
  const std::vector<std::uint8_t> cache = buildFriendsCache(lines, "l.bin");
  std::vector<tMirrorRoom> rooms;
  ASSERT_NO_THROW(loadMirrorRooms(lines, rooms, "l.bin"));
  ASSERT_EQ(readFriendsCache(cache, rooms), "");
  std::vector<tMirrorRoom> computed = rooms;
  for (tMirrorRoom& room : computed) computeFriends(room);
  // The shipped cache must match links freshly computed from the pieces, byte for byte.
  EXPECT_EQ(writeFriendsCache(rooms), writeFriendsCache(computed));
  // The cannon of room 1 sees its mirror; a cache built before room 1 gained a column does not fit.
  EXPECT_TRUE(
      rooms[0].at(rooms[0].startX, rooms[0].startY).friends[static_cast<std::size_t>(rooms[0].startDir)].hasFriend());
  // One more column changes room 1's tile count, so the cache's length no longer fits and the read
  // is refused.
  std::vector<std::string> wider = lines;
  for (std::string& line : wider) {
    // Only the first line starting with GRIDWIDTH: is changed; the break stops there.
    if (line.rfind("GRIDWIDTH:", 0) == 0) {
      line = "GRIDWIDTH:" + std::to_string(std::stoi(line.substr(10)) + 1);
      break;
    }
  }
  ASSERT_NO_THROW(loadMirrorRooms(wider, rooms, "l.bin"));
  EXPECT_NE(readFriendsCache(cache, rooms), "");
  try {
    // A block header with no sections must throw, naming the file, the missing section and the
    // block.
    buildFriendsCache({"[LEVEL1]"}, "l.bin");
    ADD_FAILURE() << "a room without [PARAMS] was read";
  } catch (const level::tLevelFileError& e) {
    EXPECT_STREQ(e.what(), "l.bin: no [PARAMS] section in [LEVEL1]");
  }
}

}  // namespace
}  // namespace games
