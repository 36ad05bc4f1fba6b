#pragma once
#include <optional>
#include <vector>

#include "games/puzzles/mirrors/mirror_room.h"

namespace games {

// A setting of the pieces that steers the beam onto a live machine: the angle each mirror must be
// turned to and the deflection each prism must show, by index into the room's List. Pieces the
// beam does not meet keep their current values (and are not listed).
struct tMirrorRoute {
  struct Setting {
    int tile = 0;   // index into List
    int value = 0;  // mirror angle, or prism deflection -2..2
  };
  std::vector<Setting> settings;
  ui::tCoords machine;
};

// Searches the mirrors and prisms the beam meets, in the order it meets them, for a setting whose
// trace ends on a machine not yet exploded. Does not change `room`. None when no setting does.
std::optional<tMirrorRoute> findMirrorRoute(const tMirrorRoom& room);

}  // namespace games
