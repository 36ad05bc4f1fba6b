#pragma once
#include <array>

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

}  // namespace games
