/*
 * Replays pointer actions as injected mouse moves and left-button presses and releases, in list
 * order.
 */
#include "games/level_solver.h"

#include "platform/input.h"

namespace games {

void injectPointerActions(const std::vector<tPointerAction>& actions) {
  for (const tPointerAction& a : actions) {
    // Moving first makes each press or release land at its own point.
    platform::injectMouseMove(a.x, a.y);
    if (a.kind == tPointerAction::Kind::Down) platform::injectMouseButton(platform::MouseButton::Left, true);
    if (a.kind == tPointerAction::Kind::Up) platform::injectMouseButton(platform::MouseButton::Left, false);
  }
}

}  // namespace games
