/*
 * Maps help event ids to the screen that fires them, and records which owner claims every other
 * id. Claims are kept in one map for the whole run, so a screen's id, or an id already held by
 * another owner, makes claimKindHelpEvent throw.
 */
#include "help/help_events.h"

#include <map>
#include <stdexcept>
#include <string>

#include "level/candle_timer.h"

namespace help {
namespace {

// An inclusive id range, first to last, with the text naming what fires it.
struct ScreenEvents {
  int first;
  int last;
  std::string_view firedBy;
};

constexpr ScreenEvents kScreenEvents[] = {
    {HELP_MAP_WELCOME, HELP_MAP_WELCOME, "the world map's welcome"},
    {HELP_SATCHEL, HELP_SATCHEL, "the satchel's welcome"},
    {HELP_SHOP, HELP_SHOP, "the shop's welcome"},
    {HELP_SCENE_INTRO, HELP_SCENE_INTRO, "a scene's introduction"},
    {HELP_SCENE_HINT, HELP_SCENE_HINT, "a scene's \"?\""},
    {HELP_TROPHY_ROOM, HELP_TROPHY_ROOM, "the trophy room's welcome"},
    {HELP_SCENE_QUESTION_FIRST, HELP_SCENE_QUESTION_LAST, "a story scene's \"?\""},
    {HELP_NOMOVES_FIRST, HELP_NOMOVES_FIRST + 2, "one of the board's no-moves notes"},
    {level::HELP_CANDLE_FIRST, level::HELP_CANDLE_FIRST + 4, "one of the candle's low-time warnings"},
};

std::map<int, std::string_view>& claimedEvents() {
  static std::map<int, std::string_view> claimed;
  return claimed;
}

}  // namespace

// Returns the first range in the table holding id, or an empty view when none does.
std::string_view screenFiringHelpEvent(int id) {
  for (const ScreenEvents& e : kScreenEvents)
    if (id >= e.first && id <= e.last) return e.firedBy;
  return {};
}

void claimKindHelpEvent(int id, std::string_view owner) {
  if (const std::string_view screen = screenFiringHelpEvent(id); !screen.empty())
    throw std::invalid_argument("help event " + std::to_string(id) + " is " + std::string(screen));
  auto& claimed = claimedEvents();
  // emplace leaves an existing entry untouched: claiming 500 for "a" twice passes, then claiming
  // it for "b" throws.
  const auto [at, added] = claimed.emplace(id, owner);
  if (!added && at->second != owner) {
    throw std::invalid_argument("help event " + std::to_string(id) + " is fired by " + std::string(at->second));
  }
}

}  // namespace help
