#pragma once
// qh-solve's whole runs: the adventure from a new player on the title page to the ending, and the
// time trial's every level from the trophy room, played through the real game with real input.
#include <string>

#include "app/game.h"

namespace wholerun {

struct Options {
  app::RunOptions run;      // headless, virtual clock, data folder, program folder
  std::string shotsDir;     // where the last frame of a failed run is written ("" for none)
  int restartAfter = 37;    // the adventure is left and the game started again after this level
  int levelFrames = 60000;  // a level or scene not over after this many frames stops the run
};

// Each prints one line per level (and scene) and "N passed, N failed"; 0 when the whole run was won
// and every check held, else 1 with the level or scene that stopped it named.
int playWholeAdventure(const Options& options);
int playWholeTimeTrial(const Options& options);

}  // namespace wholerun
