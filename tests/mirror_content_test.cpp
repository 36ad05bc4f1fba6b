// The mirror level as the pack ships it: the friend-link cache fits the rooms of the packed level
// file exactly, so a changed room cannot ship with a stale cache.
#include <gtest/gtest.h>

#include "games/puzzles/mirrors/mirror_beam.h"
#include "games/puzzles/mirrors/mirror_room.h"
#include "level_pack_fixture.h"
#include "platform/files.h"
#include "platform/stream.h"

namespace {

class MirrorContent : public LevelPackTest {};

TEST_F(MirrorContent, TheFriendCacheInThePackIsTheOneItsRoomsGive) {
  const auto lines = platform::readTextLines("zip::data.bnk//leveldata/level73.bin");
  ASSERT_TRUE(lines);
  const auto cache = platform::loadFileIntoMemory("zip::data.bnk//miscdata/friends.bin");
  ASSERT_TRUE(cache);
  std::vector<games::tMirrorRoom> rooms;
  ASSERT_NO_THROW(games::loadMirrorRooms(*lines, rooms, "leveldata/level73.bin"));
  ASSERT_EQ(games::readFriendsCache(*cache, rooms), "");
  for (games::tMirrorRoom& room : rooms) games::computeFriends(room);
  EXPECT_EQ(games::writeFriendsCache(rooms), *cache);
}

}  // namespace
