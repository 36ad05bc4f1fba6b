// The room block reader, the room's placement, teleporter pairs and the friend-link cache.
#include "games/puzzles/mirrors/mirror_room.h"

#include "level/level_sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "games/puzzles/mirrors/mirror_beam.h"
#include "platform/random.h"

namespace games {
namespace {

// Splits the text into lines and keeps blank ones, as the level file's reader sees them.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Room 1 is a plain 3 x 3 block; room 2 has its sections out of order, empty lines and overrides.
const char* const kTwoRooms = R"(NAME:Castle
[LEVEL1]
[PARAMS]
NAME:Hall
STARTX:0
STARTY:0
STARTDIR:12
GRIDWIDTH:3
GRIDHEIGHT:3
[/PARAMS]
[FLOORMAP]
[/FLOORMAP]
[MIRRORS]
[/MIRRORS]
[TELEPORTERS]
[/TELEPORTERS]
[PRISMS]
[/PRISMS]
[MINES]
2|0|0.3
[/MINES]
[WALLS]
[/WALLS]
[LEVEL2]
[WALLS]
0,,12

1,0,0,0
[/WALLS]
[MINES]
3|1|0.05
0|1|0.5
[/MINES]
[PARAMS]
NAME:Gallery
STARTX:1
STARTY:0
STARTDIR:0
GRIDWIDTH:4
GRIDHEIGHT:3
[/PARAMS]
[PRISMS]
3|2
[/PRISMS]
[TELEPORTERS]
1|2|3
[/TELEPORTERS]
[MIRRORS]
0|1|5

0|1|7
2|1|9
[/MIRRORS]
[FLOORMAP]
1,0,1,1
1,1,1,1
[/FLOORMAP]
)";

TEST(MirrorRoomLoad, ReadsEachBlockWithItsSectionsInAnyOrder) {
  // Seeded so the random floor cells and frames repeat; only floorFrame >= 0 is checked.
  platform::seedRandom(3);
  const auto lines = splitLines(kTwoRooms);
  tMirrorRoom room;
  ASSERT_NO_THROW(loadMirrorRoom(lines, 0, room, "l.bin"));
  EXPECT_EQ(room.levelName, "Hall");
  EXPECT_EQ(room.at(0, 0).tileType, MIRRORTILE_SOURCE);
  EXPECT_EQ(room.at(2, 0).tileType, MIRRORTILE_MINE);
  EXPECT_FLOAT_EQ(room.at(2, 0).mineHitDamage, 0.3f);
  // The one machine is at (2, 0).
  EXPECT_EQ(room.totalNodes, 1);

  // Reloading into the same object works because loadMirrorRoom starts from a fresh room, so List
  // holds 12 tiles, not 9 + 12.
  ASSERT_NO_THROW(loadMirrorRoom(lines, 1, room, "l.bin"));
  EXPECT_EQ(room.levelName, "Gallery");
  EXPECT_EQ(room.levelID, 1);
  EXPECT_EQ(room.List.size(), 12u);
  EXPECT_EQ(room.at(1, 0).tileType, MIRRORTILE_SOURCE);
  EXPECT_EQ(room.startDir, 0);
  EXPECT_EQ(room.at(1, 0).floorFrame, -1);  // floor map "0"
  EXPECT_GE(room.at(0, 0).floorFrame, 0);
  // In row "0,,12", cell 2 is shape 12, stored 0-based as 11, while the "" at (1, 0) leaves the
  // cannon in place.
  EXPECT_EQ(room.at(2, 0).tileType, MIRRORTILE_WALL);  // "12": the last shape
  EXPECT_EQ(room.at(2, 0).wallType, 11);
  EXPECT_EQ(room.at(0, 0).tileType, MIRRORTILE_EMPTY);  // "0" and "" make no wall
  // A later line for a tile wins, and walls come last: the mine at (0, 1) is walled over.
  EXPECT_EQ(room.at(0, 1).tileType, MIRRORTILE_WALL);
  EXPECT_EQ(room.at(0, 1).wallType, 0);
  // The later of the two (0, 1) mirror lines gives angle 7, but a mine then replaces that mirror.
  // (2, 1) keeps its 9.
  EXPECT_EQ(room.at(2, 1).mirrorAngle, 9);
  EXPECT_EQ(room.at(1, 2).tileType, MIRRORTILE_TELEPORTER);
  EXPECT_EQ(room.at(1, 2).teleporterType, 3);
  EXPECT_EQ(room.at(3, 2).tileType, MIRRORTILE_PRISM);
  // The mines at (3, 1) and (0, 1) make 2, and walling over (0, 1) brings it back to 1.
  EXPECT_EQ(room.totalNodes, 1);  // only the machine at (3, 1) is left to destroy
  EXPECT_EQ(room.nodesLeft, 1);
  EXPECT_EQ(room.at(3, 1).tileID, "3:1");
}

TEST(MirrorRoomLoad, DamagedBlocksAreRefusedWithTheReason) {
  const std::string good = R"([LEVEL1]
[PARAMS]
STARTX:0
STARTY:0
GRIDWIDTH:3
GRIDHEIGHT:2
[/PARAMS]
[FLOORMAP]
[/FLOORMAP]
[MIRRORS]
[/MIRRORS]
[TELEPORTERS]
[/TELEPORTERS]
[PRISMS]
[/PRISMS]
[MINES]
[/MINES]
[WALLS]
[/WALLS]
)";
  tMirrorRoom room;
  // The unchanged block loads, so each case below fails only through its one change.
  ASSERT_NO_THROW(loadMirrorRoom(splitLines(good), 0, room, "l.bin"));
  // Replaces only the first occurrence of from.
  auto replace = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string text;
    int room;
    const char* reason;
  } cases[] = {
      {good, 1, "l.bin: no [LEVEL2] block"},
      {replace("[PRISMS]\n[/PRISMS]\n", "") + "[LEVEL2]\n[PRISMS]\n[/PRISMS]\n", 0,
       "l.bin: no [PRISMS] section in [LEVEL1]"},
      {replace("[/MINES]\n", ""), 0, "line 16: the [MINES] section has no [/MINES] line in [LEVEL1]"},
      {replace("GRIDWIDTH:3", "GRIDWIDTH:0"), 0, "l.bin: line 5: GRIDWIDTH is 0; it must be 1 to 56 in [LEVEL1]"},
      {replace("GRIDHEIGHT:2", "GRIDHEIGHT:999"), 0, "GRIDHEIGHT is 999"},
      {replace("STARTX:0", "STARTX:3"), 0, "line 2: the cannon lies outside the 3 x 2 grid in [LEVEL1]"},
      {replace("[PARAMS]", "[PARAMS]\nSTARTDIR:16"), 0, "STARTDIR"},
      {replace("[/MIRRORS]", "3|0|1\n[/MIRRORS]"), 0, "l.bin: line 11: \"3|0|1\" lies outside the 3 x 2 grid"},
      {replace("[/MIRRORS]", "1|-1|1\n[/MIRRORS]"), 0, "the row is -1"},
      {replace("[/MIRRORS]", "1|1\n[/MIRRORS]"), 0, "fewer than 3 fields"},
      {replace("[/MIRRORS]", "1|1|16\n[/MIRRORS]"), 0, "angle"},
      {replace("[/MIRRORS]", "0|0|1\n[/MIRRORS]"), 0, "cannon's tile"},
      {replace("[/TELEPORTERS]", "1|1|4\n[/TELEPORTERS]"), 0, "teleporter type"},
      {replace("[/MINES]", "1|1\n[/MINES]"), 0, "fewer than 3 fields"},
      {replace("[/MINES]", "1|1|0\n[/MINES]"), 0, "damage"},
      {replace("[/WALLS]", "0,13\n[/WALLS]"), 0, "wall cell \"13\""},
      {replace("[/WALLS]", "0,A\n[/WALLS]"), 0, "wall cell \"A\""},
      {replace("[/WALLS]", "0,0,0,1\n[/WALLS]"), 0, "more cells"},
      {replace("[/FLOORMAP]", "1\n1\n1\n[/FLOORMAP]"), 0, "a row beyond"},
  };
  // Each case must throw tLevelFileError with the reason in its message; a load that succeeds is
  // reported as a failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      loadMirrorRoom(splitLines(c.text), c.room, room, "l.bin");
      ADD_FAILURE() << "accepted";
    } catch (const level::tLevelFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(MirrorRoomLoad, RoomsFitTheBoxAndAreNeverEnlarged) {
  // 6 x 4 scales by 550/768. 3 x 3 would scale to 440/384 ≈ 1.15 but is capped at 1, so xpos = 345
  // − 128 = 217. 1 x 8 scales by 440/1024, and its single column stays at x 345.
  const struct {
    int w, h;
    float scale;
    int xpos, ypos;
  } cases[] = {
      {6, 4, 0.7161458f, 115, 182},  // 345 - 229.2 and 320 - 137.5, truncated
      {3, 3, 1.0f, 217, 192},
      {1, 8, 440.0f / 1024, 345, 127},
  };
  for (const auto& c : cases) {
    tMirrorRoom room;
    room.gridWidth = c.w;
    room.gridHeight = c.h;
    room.setGameScale();
    room.setGameCentre();
    EXPECT_FLOAT_EQ(room.xScale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(room.xScale, room.yScale);
    EXPECT_EQ(room.xpos, c.xpos) << c.w << "x" << c.h;
    EXPECT_EQ(room.ypos, c.ypos) << c.w << "x" << c.h;
  }
}

TEST(MirrorRoomLoad, TeleportersPairWithTheLastOfTheirTypeInTheScan) {
  tMirrorRoom room;
  room.gridWidth = 3;
  room.gridHeight = 2;
  // A bare List of 6 tiles is enough, since addOtherTeleporters reads only tile types and
  // teleporter types.
  room.List.resize(6);
  auto teleporter = [&room](int x, int y, int type) {
    room.at(x, y).tileType = MIRRORTILE_TELEPORTER;
    room.at(x, y).teleporterType = type;
  };
  teleporter(0, 0, 2);
  teleporter(2, 1, 2);
  teleporter(1, 1, 1);
  room.addOtherTeleporters();
  EXPECT_EQ(room.at(0, 0).otherTeleporter, (ui::tCoords{2, 1}));
  EXPECT_EQ(room.at(2, 1).otherTeleporter, (ui::tCoords{0, 0}));
  EXPECT_FALSE(room.at(1, 1).otherTeleporter);  // alone of its type

  teleporter(1, 0, 2);  // a third of type 2: the scan runs down columns, so (2, 1) is met last
  // Pairs need not be mutual: (0, 0) and (1, 0) both point at (2, 1), which points at (1, 0).
  room.addOtherTeleporters();
  EXPECT_EQ(room.at(0, 0).otherTeleporter, (ui::tCoords{2, 1}));
  EXPECT_EQ(room.at(1, 0).otherTeleporter, (ui::tCoords{2, 1}));
  EXPECT_EQ(room.at(2, 1).otherTeleporter, (ui::tCoords{1, 0}));
}

TEST(MirrorFriendsCache, RoundTripsAndRefusesADamagedCacheWhole) {
  const auto lines = splitLines(kTwoRooms);
  std::vector<tMirrorRoom> rooms(2);
  ASSERT_NO_THROW(loadMirrorRoom(lines, 0, rooms[0], "l.bin"));
  ASSERT_NO_THROW(loadMirrorRoom(lines, 1, rooms[1], "l.bin"));
  for (tMirrorRoom& room : rooms) computeFriends(room);
  const std::vector<std::uint8_t> cache = writeFriendsCache(rooms);
  // 9 + 12 tiles, 16 directions and 36 bytes a record.
  ASSERT_EQ(cache.size(), (9 + 12) * 16 * 36u);

  // Each call loads both rooms with no links, so every read starts with no friends set.
  auto fresh = [&lines] {
    std::vector<tMirrorRoom> out(2);
    EXPECT_NO_THROW(loadMirrorRoom(lines, 0, out[0], "l.bin"));
    EXPECT_NO_THROW(loadMirrorRoom(lines, 1, out[1], "l.bin"));
    return out;
  };
  std::vector<tMirrorRoom> read = fresh();
  ASSERT_EQ(readFriendsCache(cache, read), "");
  const tFriendNode& link = read[0].at(0, 0).friends[12];  // the cannon looks right at the machine
  EXPECT_EQ(link.x, 2);
  EXPECT_EQ(link.y, 0);
  // 256 is two tile spacings of 128, the machine being two columns from the cannon at scale 1.
  EXPECT_EQ(link.dist, 256);
  // Writing the read links back gives the cache byte for byte.
  EXPECT_EQ(writeFriendsCache(read), cache);

  // Coordinates are truncated doubles; -1 means none.
  std::vector<std::uint8_t> truncated = cache;
  const double two = 2.9;
  // Offset 12 * 36 + 20 is the x field of direction 12 on room 1's first tile.
  std::memcpy(&truncated[12 * 36 + 20], &two, sizeof two);
  read = fresh();
  ASSERT_EQ(readFriendsCache(truncated, read), "");
  EXPECT_EQ(read[0].at(0, 0).friends[12].x, 2);

  // Copies the cache and overwrites one double at the given byte offset.
  auto damaged = [&cache](std::size_t offset, double value) {
    std::vector<std::uint8_t> bytes = cache;
    std::memcpy(&bytes[offset], &value, sizeof value);
    return bytes;
  };
  // 12 * 36 is tile 0:0, direction 12. 10 * 576 is the eleventh tile overall: room 1's 9 tiles
  // come first, so it is room 2's tile 1:0, where x = 4 lies outside the 4-wide grid. The +4
  // offset is wallOffsetX and +28 is y.
  const struct {
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {std::vector<std::uint8_t>(cache.begin(), cache.end() - 1), "bytes where the rooms need"},
      {std::vector<std::uint8_t>(), "bytes where the rooms need"},
      {damaged(12 * 36 + 20, 3), "bad link in room 1 at tile 0:0, direction 12"},
      {damaged(10 * 576 + 20, 4), "bad link in room 2 at tile 1:0, direction 0"},
      {damaged(12 * 36 + 4, std::nan("")), "bad link"},
      {damaged(12 * 36 + 28, -2), "bad link"},
  };
  // After any refusal, no link in either room may keep a friend, including links read before the
  // bad record.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    read = fresh();
    EXPECT_NE(readFriendsCache(c.bytes, read).find(c.reason), std::string::npos);
    for (const tMirrorRoom& room : read) {
      for (const tMirrorTile& tile : room.List) {
        for (const tFriendNode& f : tile.friends) EXPECT_FALSE(f.hasFriend());
      }
    }
  }
}

}  // namespace
}  // namespace games
