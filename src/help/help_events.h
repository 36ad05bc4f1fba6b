#pragma once
#include <string_view>

#include "help/help_system.h"

namespace help {

// The help events of screens that are no level kind.
inline constexpr int HELP_MAP_WELCOME = 101;  // the world map
inline constexpr int HELP_SATCHEL = 201;      // the map's satchel
inline constexpr int HELP_SHOP = 301;         // the map's shop
inline constexpr int HELP_TROPHY_ROOM = 2016;
// A story scene's "?", named by its file (HELPID): 2100 + the scene's number.
inline constexpr int HELP_SCENE_QUESTION_FIRST = 2100;
inline constexpr int HELP_SCENE_QUESTION_LAST = 2199;

// The screen of no level kind that fires help event `id` ("the world map's welcome"), or "" for an id
// none of them fires.
std::string_view screenFiringHelpEvent(int id);

// Gives help event `id` (a start, "?" or box event) to the level kind `owner`, a name that outlives
// the program. An event that a screen of no level kind fires, or that another kind has, throws
// std::invalid_argument naming the event and who fires it; the same kind again adds nothing.
void claimKindHelpEvent(int id, std::string_view owner);

}  // namespace help
