#pragma once
// Every level of the adventure and of the time trial, as the tests that play each one name it.
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "level/best_times.h"
#include "level/level_types.h"
#include "platform/harness.h"

namespace testing_support {

// A level of the adventure (`casual` false) or of the time trial, named as its faults name it:
// "level006", "casual34".
struct Level {
  int number;
  bool casual;
};

inline std::string screenName(const Level& l) {
  char name[32];
  std::snprintf(name, sizeof name, l.casual ? "casual%d" : "level%03d", l.number);
  return name;
}

inline void PrintTo(const Level& l, std::ostream* os) { *os << screenName(l); }

// The level table's levels, then the time-trial list's, read from the content sources.
inline std::vector<Level> everyLevel() {
  std::vector<Level> levels;
  level::tLevelTypes types;
  if (types.populateFrom(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/types.bin"))
    for (const auto& [key, info] : types.List) levels.push_back({info.id, false});
  std::vector<std::string> lines;
  std::ifstream list(std::string(QH_SOURCE_DIR) + "/content/data/miscdata/casual.bin");
  for (std::string line; std::getline(list, line);) lines.push_back(line);
  for (const auto& [key, entry] : level::tCasualLevelCache(lines).map) levels.push_back({std::stoi(key), true});
  return levels;
}

// Plays `l` from the game's start, with a potion of each kind, until the harness stops the run.
inline void playLevel(const Level& l, app::RunOptions run) {
  run.startLevel = l.casual ? 1 : l.number;
  run.casualLevel = l.casual ? l.number : 0;
  run.potions = 1;
  try {
    app::runGame(run);
  } catch (const platform::HarnessStop&) {
  }
}

}  // namespace testing_support
