#include "games/level_solver.h"

#include "games/level_kinds.h"
#include "platform/input.h"

namespace games {

void injectPointerActions(const std::vector<tPointerAction>& actions) {
  for (const tPointerAction& a : actions) {
    platform::injectMouseMove(a.x, a.y);
    if (a.kind == tPointerAction::Kind::Down) platform::injectMouseButton(platform::MouseButton::Left, true);
    if (a.kind == tPointerAction::Kind::Up) platform::injectMouseButton(platform::MouseButton::Left, false);
  }
}

std::unique_ptr<tLevelSolver> makeLevelSolver(std::string_view keyword) {
  const LevelKind* kind = levelKindOf(keyword);
  return kind && kind->solver ? kind->solver() : nullptr;
}

}  // namespace games
