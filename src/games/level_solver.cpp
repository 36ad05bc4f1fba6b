#include "games/level_solver.h"

#include <utility>

#include "games/matchthree/solver_driver.h"
#include "games/puzzles/gears/gears_solver.h"
#include "games/puzzles/pairs/pairs_solver.h"
#include "games/puzzles/jigsaw/jigsaw_solver.h"
#include "games/puzzles/tubes/tube_solver.h"
#include "games/puzzles/solitaire/solitaire_solver.h"
#include "games/puzzles/zodiac/zodiac_solver.h"
#include "games/puzzles/curse/curse_solver.h"
#include "games/puzzles/mirrors/mirror_solver.h"
#include "platform/input.h"

namespace games {

void injectPointerActions(const std::vector<tPointerAction>& actions) {
  for (const tPointerAction& a : actions) {
    platform::injectMouseMove(a.x, a.y);
    if (a.kind == tPointerAction::Kind::Down) platform::injectMouseButton(platform::MouseButton::Left, true);
    if (a.kind == tPointerAction::Kind::Up) platform::injectMouseButton(platform::MouseButton::Left, false);
  }
}

namespace {

using SolverMaker = std::unique_ptr<tLevelSolver> (*)();

// One row per level kind with a solver.
constexpr std::pair<std::string_view, SolverMaker> kSolvers[] = {
    {"MATCHTHREE", &matchthree::makeMatchThreeSolver},
    {"PAIRS", &makePairsSolver},
    {"JIGSAW", &jigsaw::makeJigsawSolver},
    {"TUBES", &tubes::makeTubesSolver},
    {"SOLITAIRE", &solitaire::makeSolitaireSolver},
    {"GEARS", &gears::makeGearsSolver},
    {"ZODIAC", &makeZodiacSolver},
    {"CURSE", &makeCurseSolver},
    {"MIRROR", &makeMirrorSolver},
};

}  // namespace

std::unique_ptr<tLevelSolver> makeLevelSolver(std::string_view keyword) {
  for (const auto& [name, make] : kSolvers)
    if (name == keyword) return make();
  return nullptr;
}

}  // namespace games
