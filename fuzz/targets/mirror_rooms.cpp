// The mirror level's room blocks, and the friend-link cache read against a small room.
#include <span>

#include "fuzz_support.h"
#include "games/puzzles/mirrors/mirror_room.h"
#include "level/level_sections.h"

namespace {

// A room of 4 x 3 tiles with a cannon, a mirror and two machines.
const char* const kRoom =
    "[LEVEL1]\n[PARAMS]\nNAME:Hall\nSTARTX:0\nSTARTY:0\nSTARTDIR:12\nGRIDWIDTH:4\nGRIDHEIGHT:3\n[/PARAMS]\n"
    "[FLOORMAP]\n1,1,1,1\n1,1,1,1\n1,1,1,1\n[/FLOORMAP]\n[MIRRORS]\n3|0|0\n[/MIRRORS]\n[TELEPORTERS]\n"
    "[/TELEPORTERS]\n[PRISMS]\n[/PRISMS]\n[MINES]\n1|2|0.34\n3|2|0.34\n[/MINES]\n[WALLS]\n0,0,0,0\n0,0,0,0\n"
    "0,0,0,0\n[/WALLS]\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input as a level file.
  std::vector<games::tMirrorRoom> rooms;
  try {
    games::loadMirrorRooms(fuzz::linesOf(data, size), rooms, "leveldata/level73.bin");
  } catch (const level::tLevelFileError&) {
  }
  // The input as the cache of the fixed room: once at its length and once as it comes.
  static const std::vector<std::string> roomLines =
      fuzz::linesOf(reinterpret_cast<const std::uint8_t*>(kRoom), std::char_traits<char>::length(kRoom));
  games::tMirrorRoom room;
  try {
    games::loadMirrorRoom(roomLines, 0, room, "room.bin");
  } catch (const level::tLevelFileError&) {
    __builtin_trap();
  }
  std::vector<std::uint8_t> cache(data, data + size);
  games::readFriendsCache(cache, std::span<games::tMirrorRoom>(&room, 1));
  cache.resize(games::friendsCacheSize(std::span<const games::tMirrorRoom>(&room, 1)));
  games::readFriendsCache(cache, std::span<games::tMirrorRoom>(&room, 1));
  return 0;
}
