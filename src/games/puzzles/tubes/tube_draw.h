#pragma once
#include "games/puzzles/tubes/tube_world.h"

namespace tubes {

// The layers of the tubes play, each at the screen fader's alpha F.
void drawGrid(const tTubeWorld& w, float F);   // vats, flasks, gauges, burner, splashes, tubes
void drawBlobs(const tTubeWorld& w, float F);  // falling, then moving blobs
void drawLocks(const tTubeWorld& w, float F);

}  // namespace tubes
