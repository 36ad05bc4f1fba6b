#pragma once
#include <string>

#include "pack.h"

namespace pack {

// The level progress gauge of the puzzle screens.
void registerProgressGaugePicture(Registry& registry);
// The rune pairs level: rune symbols and glows, and the rune stone, card and pebble tiles.
void registerPairsPictures(Registry& registry);
// The zodiac tiles level: cells, signs, the board frame and the queue slot.
void registerZodiacPictures(Registry& registry);
// The mirror rooms: floor, mirror, teleporters, prism, machines, walls, cannon, beam and hit shapes.
void registerMirrorPictures(Registry& registry);
// The curse level: the blob frames and their collision disc.
void registerCursePictures(Registry& registry);
// The mirror level's friend-link cache "miscdata/friends.bin", from content/data/leveldata/level73.bin.
void registerMirrorFriendsCache(Registry& registry, const std::string& contentDir);
// The amulet lock: the lock and its key, gems, flashes, the shelf's items and tiles, the castle wall.
void registerAmuletPictures(Registry& registry);

}  // namespace pack
