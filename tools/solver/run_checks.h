#pragma once
// qh-solve's verdicts from what a run observed, apart from the driving: the end of the whole time
// trial, a time entered in a best-time table, and the story scenes of the whole adventure.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adventure/scene_files.h"
#include "level/best_times.h"
#include "platform/text.h"

namespace solver {

// What the whole time trial saw.
struct TimeTrialRun {
  int cards = level::CASUAL_LEVEL_COUNT;  // cards to win
  int passed = 0;                         // cards won and checked
  bool finished = false;                  // the game returned by itself
  std::string stopped;                    // why it did not (a check, or the frame limit)
  std::string where;                      // where the run was when the game returned
  bool backToTitle = false;               // after the last card the room's Back led to the title page
  bool quitConfirmed = false;             // then the title page's Exit and the question's Yes
  int exitCode = -1;
};

// Empty when every card was won and the game was then left by Back, Exit and Yes with exit code 0.
inline std::string timeTrialRunFault(const TimeTrialRun& run) {
  const std::string after = " after " + std::to_string(run.passed) + " of " + std::to_string(run.cards) + " cards";
  if (!run.finished) return (run.stopped.empty() ? std::string("the game did not end") : run.stopped) + after;
  if (run.passed < run.cards) return "the game ended at " + run.where + after;
  if (!run.backToTitle) return "the trophy room's Back did not lead to the title page";
  if (!run.quitConfirmed) return "the game ended without the title page's Exit and Yes (" + run.where + ")";
  if (run.exitCode != 0) return "exit code " + std::to_string(run.exitCode);
  return {};
}

// Empty when the saved table of `level` holds `player` at `place` with the stopwatch's `tenths` as
// the table keeps it (whole seconds, cut), or, for a place beyond the table, does not hold the player.
inline std::string bestTimeEntryFault(const level::tHighScoreHandler& saved, int level, std::string_view player,
                                      int place, std::int64_t tenths) {
  const int seconds = static_cast<int>(tenths / 10);
  const int entered = saved.getPositionInList(player, level);
  if (place > level::HIGH_SCORES_PER_LEVEL) {
    if (entered == -1) return {};
    return "best-time table has the time at place " + std::to_string(entered) + ", expected none";
  }
  const std::vector<level::tHighScore>* rows = saved.list(level);
  if (!rows || rows->size() < static_cast<std::size_t>(place) || place < 1)
    return "best-time table has no place " + std::to_string(place);
  const level::tHighScore& row = (*rows)[static_cast<std::size_t>(place - 1)];
  if (!platform::sameTextIgnoringCase(row.name, player) || entered != place)
    return "best-time table has \"" + row.name + "\" at place " + std::to_string(place) + " and the player at " +
           std::to_string(entered);
  if (row.time != seconds)
    return "best-time table has " + std::to_string(row.time) + " s at place " + std::to_string(place) +
           ", the stopwatch measured " + std::to_string(seconds) + " s";
  return {};
}

// Scenes by the level they come before; the prologue is 0.
inline constexpr int kPrologue = 0;

inline std::string sceneName(int scene) {
  return scene == kPrologue ? std::string("the prologue") : "the scene before level " + std::to_string(scene);
}

// The scenes a new adventure plays, in order, from the scene list's lines: the prologue, then the
// scene of every level the list names, each before its level.
inline std::vector<int> expectedScenes(const std::vector<std::string>& sceneList, int lastLevel) {
  std::vector<int> scenes = adventure::parseSceneList(sceneList, lastLevel);
  std::sort(scenes.begin(), scenes.end());
  scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
  scenes.insert(scenes.begin(), kPrologue);
  return scenes;
}

// Empty when the scenes won so far are the expected ones up to level `upTo` (those due before it is
// played), in their order; else the first scene missing, unexpected or out of order.
inline std::string sceneOrderFault(const std::vector<int>& expected, const std::vector<int>& won, int upTo) {
  const auto listed = [&](int scene) { return std::find(expected.begin(), expected.end(), scene) != expected.end(); };
  for (std::size_t i = 0; i < won.size(); ++i) {
    if (!listed(won[i])) return sceneName(won[i]) + " was played, but the scene list names no such scene";
    if (std::find(won.begin(), won.begin() + static_cast<std::ptrdiff_t>(i), won[i]) !=
        won.begin() + static_cast<std::ptrdiff_t>(i))
      return sceneName(won[i]) + " was played again";
  }
  std::vector<int> due;
  for (int scene : expected) {
    if (scene > upTo) continue;
    due.push_back(scene);
    if (std::find(won.begin(), won.end(), scene) == won.end()) return sceneName(scene) + " was not won";
  }
  if (won == due) return {};
  std::string order;
  for (int scene : won) order.append(order.empty() ? "" : ", ").append(std::to_string(scene));
  std::string wanted;
  for (int scene : due) wanted.append(wanted.empty() ? "" : ", ").append(std::to_string(scene));
  return "scenes won in the order " + order + ", the scene list's order is " + wanted;
}

}  // namespace solver
