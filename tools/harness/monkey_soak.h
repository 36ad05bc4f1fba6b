#pragma once
#include <cstdint>

#include "app/game.h"

// A soak run of the real game under random input (platform::HarnessMonkey): the game is started
// again and again until `frames` frames have been presented, each run either from the splash
// screens (through the title pages) or at a level of a kind the game builds (`level`, or one drawn
// from the level table), each cut off after `runFrames` frames at most. A watchdog ends the process
// when no frame is presented while it spends `hangSeconds` of CPU (or ten times as long passes). Prints what was done and the resident
// memory after the first minute and at the end; returns the exit code (0: every run ended well and,
// in a run of 100,000 frames or more, memory grew by 10 % or less).
struct MonkeySoak {
  std::uint64_t seed = 1;
  long long frames = 10000;
  int runFrames = 20000;
  int level = 0;  // 0: runs alternate between the title and levels drawn at random
  int hangSeconds = 120;
};

int runMonkeySoak(const app::RunOptions& base, const MonkeySoak& soak);
