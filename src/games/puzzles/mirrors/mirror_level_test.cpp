// The castle's eight rooms as designed: each reads, and a player steering the beam with the route
// search clears every machine of every room.
#include <gtest/gtest.h>

#include <fstream>

#include "games/puzzles/mirrors/mirror_beam.h"
#include "games/puzzles/mirrors/mirror_route.h"
#include "platform/random.h"

namespace games {
namespace {

std::vector<std::string> designLines() {
  std::ifstream in(std::string(QH_SOURCE_DIR) + "/tools/packbuilder/level/mirror_level.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(MirrorLevelDesign, EveryRoomCanBeClearedByTurningMirrors) {
  platform::seedRandom(7);
  const std::vector<std::string> lines = designLines();
  ASSERT_FALSE(lines.empty());
  for (int r = 0; r < kMirrorRooms; ++r) {
    SCOPED_TRACE("room " + std::to_string(r + 1));
    tMirrorRoom room;
    ASSERT_EQ(loadMirrorRoom(lines, r, room), "");
    room.addOtherTeleporters();
    computeFriends(room);
    EXPECT_GE(room.totalNodes, 1);
    while (room.nodesLeft > 0) {
      const std::optional<tMirrorRoute> route = findMirrorRoute(room);
      ASSERT_TRUE(route) << room.nodesLeft << " machines left out of reach";
      for (const auto& s : route->settings) {
        tMirrorTile& tile = room.List[static_cast<std::size_t>(s.tile)];
        (tile.tileType == MIRRORTILE_MIRROR ? tile.mirrorAngle : tile.prismRandomiser) = s.value;
      }
      const int before = room.nodesLeft;
      for (int step = 0; step < 200 && room.nodesLeft == before; ++step) traceBeam(room, true);
      ASSERT_EQ(room.nodesLeft, before - 1);
    }
  }
}

}  // namespace
}  // namespace games
