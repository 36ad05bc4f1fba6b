// The mirror level as the pack ships it: the friend-link cache fits the rooms of the packed level
// file exactly, so a changed room cannot ship with a stale cache; each room stands in a place of
// its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "games/puzzles/mirrors/mirror_beam.h"
#include "games/puzzles/mirrors/mirror_room.h"
#include "level_pack_fixture.h"
#include "platform/files.h"
#include "platform/pixmap.h"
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

// Mean difference of two pictures' channels, 0..255, over every fourth pixel both ways.
double meanDifference(const platform::Pixmap& a, const platform::Pixmap& b) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < a.height(); y += 4) {
    for (int x = 0; x < a.width(); x += 4) {
      for (int shift : {0, 8, 16}) {
        sum += std::abs(static_cast<int>((a.pixel(x, y) >> shift) & 0xFF) -
                        static_cast<int>((b.pixel(x, y) >> shift) & 0xFF));
        ++n;
      }
    }
  }
  return n ? sum / n : 0;
}

// The eight rooms name eight different backgrounds, each a whole-tile picture of the pack, and no
// two of them are near copies of each other or of the level's own background.
TEST_F(MirrorContent, EachRoomHasABackgroundOfItsOwn) {
  const auto lines = platform::readTextLines("zip::data.bnk//leveldata/level73.bin");
  ASSERT_TRUE(lines);
  std::vector<games::tMirrorRoom> rooms;
  ASSERT_NO_THROW(games::loadMirrorRooms(*lines, rooms, "leveldata/level73.bin"));
  std::vector<std::shared_ptr<platform::Pixmap>> pictures{
      platform::loadPixmap("zip::data.bnk//graphics/backgrounds/castle.jpg")};
  std::set<std::string> names;
  for (const games::tMirrorRoom& room : rooms) {
    SCOPED_TRACE(room.levelName);
    EXPECT_TRUE(names.insert(room.backgroundFile).second) << room.backgroundFile;
    auto picture = platform::loadPixmap("zip::data.bnk//graphics/backgrounds/" + room.backgroundFile);
    ASSERT_TRUE(picture) << room.backgroundFile;
    EXPECT_EQ(picture->width(), 1024);
    EXPECT_EQ(picture->height(), 768);
    pictures.push_back(picture);
  }
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    for (std::size_t j = i + 1; j < pictures.size(); ++j) {
      EXPECT_GT(meanDifference(*pictures[i], *pictures[j]), 12.0) << "pictures " << i << " and " << j;
    }
  }
}

}  // namespace
