#pragma once
#include <array>
#include <string_view>

#include "games/level_kind.h"
#include "games/matchthree/match_three_row.h"
#include "games/puzzles/amulets/amulets_row.h"
#include "games/puzzles/curse/curse_row.h"
#include "games/puzzles/gears/gears_row.h"
#include "games/puzzles/jigsaw/jigsaw_row.h"
#include "games/puzzles/mirrors/mirrors_row.h"
#include "games/puzzles/pairs/pairs_row.h"
#include "games/puzzles/solitaire/solitaire_row.h"
#include "games/puzzles/tubes/tubes_row.h"
#include "games/puzzles/zodiac/zodiac_row.h"

namespace games {

// Every level kind's row: a new kind adds its own here.
inline constexpr std::array kLevelKinds{&kMatchThreeKind, &kTubesKind, &kGearsKind,  &kJigsawKind,  &kSolitaireKind,
                                        &kPairsKind,      &kCurseKind, &kZodiacKind, &kMirrorsKind, &kAmuletsKind};

// No two rows share a keyword, a HUD page, a sound area or a help event.
static_assert(KindIdsDistinct<sharedKindId(kLevelKinds)>::value);

// The row of a level-table keyword ("GEARS"), or none.
constexpr const LevelKind* levelKindOf(std::string_view keyword) {
  if (keyword.empty()) return nullptr;
  for (const LevelKind* kind : kLevelKinds)
    if (kind->keyword == keyword) return kind;
  return nullptr;
}

// The row of the kind that plays the time-trial levels; not a constant unless exactly one row does.
constexpr const LevelKind& timeTrialKind() {
  const LevelKind* found = nullptr;
  for (const LevelKind* kind : kLevelKinds) {
    if (!kind->timeTrial) continue;
    if (found) throw "more than one level kind plays the time trial";
    found = kind;
  }
  if (!found) throw "no level kind plays the time trial";
  return *found;
}
static_assert(!timeTrialKind().keyword.empty());

// Gives the layers below what they keep of a kind: its help events to the help system (a start, "?",
// box or code event that a screen of no level kind or a story scene fires is refused), its HUD
// widgets to the page table, its sound bank to the banks, its help events' boxes to the help system
// and its level keys to the level file's reader. Registering a row again changes nothing; a row
// whose maker builds another kind's controller, whose page, sound area or help event another row
// or screen has, or whose keys the reader cannot keep, throws std::invalid_argument naming the kind.
void registerLevelKind(const LevelKind& kind);
// Registers every row of kLevelKinds, once: start-up does, before the pages and banks are made, and
// so do the programs that read level files without it (the fuzz targets, the test suite).
void registerLevelKinds();

}  // namespace games
