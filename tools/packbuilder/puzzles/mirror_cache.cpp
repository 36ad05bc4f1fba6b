// The mirror level's friend-link cache, worked out from the rooms of the level file as it is packed,
// so the cache always fits the rooms that ship.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "games/puzzles/mirrors/mirror_room.h"
#include "level/level_sections.h"
#include "puzzles/puzzle_pictures.h"

namespace pack {

void registerMirrorFriendsCache(Registry& registry, const std::string& contentDir) {
  const std::string levelFile = contentDir + "/data/leveldata/level73.bin";
  Asset asset;
  asset.path = "miscdata/friends.bin";
  asset.kind = AssetKind::Binary;
  asset.cached = false;  // follows the level file, which the cache key does not see
  asset.make = [levelFile] {
    std::ifstream in(levelFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    try {
      return games::buildFriendsCache(lines, levelFile);
    } catch (const level::tLevelFileError& e) {
      std::fprintf(stderr, "packbuilder: %s\n", e.what());
      return std::vector<std::uint8_t>{};
    }
  };
  registry.add(std::move(asset));
}

}  // namespace pack
