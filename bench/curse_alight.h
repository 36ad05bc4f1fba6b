#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

#include "games/puzzles/curse/curse_blobs.h"
#include "level/electric.h"

namespace bench {

// Every blob of the field alight, as a chain reaction leaves it: a spell blob at the centre, then
// each drifting blob in turn, the nearest to one already alight first, joined to that one by an arc.
inline void setEveryBlobAlight(games::tCurseBlobs& blobs, level::tElectric& electric, float x, float y) {
  std::vector<const games::tCurseBlob*> alight{&blobs.add(x, y, true, true)};
  std::vector<games::tCurseBlob*> drifting;
  for (games::tCurseBlob& b : blobs.List)
    if (b.Status == games::BLOB_DRIFTING) drifting.push_back(&b);
  while (!drifting.empty()) {
    std::size_t next = 0;
    const games::tCurseBlob* from = alight.front();
    float best = INFINITY;
    for (std::size_t i = 0; i < drifting.size(); ++i) {
      for (const games::tCurseBlob* a : alight) {
        const float d = std::hypot(drifting[i]->x - a->x, drifting[i]->y - a->y);
        if (d < best) best = d, next = i, from = a;
      }
    }
    games::tCurseBlob& b = *drifting[next];
    drifting.erase(drifting.begin() + static_cast<std::ptrdiff_t>(next));
    b.Status = games::BLOB_BURNING;
    b.deathTime = blobs.ticks + blobs.deathTicks;
    ++blobs.numBurningBlobs;
    ++blobs.numBlobsKilled;
    electric.add(from->blobID, static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(from->x),
                 static_cast<int>(from->y));
    alight.push_back(&b);
  }
  blobs.refreshCollisionLayer();
}

}  // namespace bench
