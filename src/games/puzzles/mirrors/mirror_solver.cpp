/*
 * Plays the mirror rooms through injected pointer input after the amulet solver has had its turn.
 * It keeps one route from findMirrorRoute and clicks the first mirror on it whose angle is wrong.
 * Each click is split over two frames: Move and Down now, and Up on the next.
 */
#include "games/puzzles/mirrors/mirror_solver.h"

#include <optional>

#include "services/screens.h"
#include "games/puzzles/amulets/amulets.h"
#include "games/puzzles/mirrors/mirror_route.h"
#include "games/puzzles/mirrors/mirrors.h"

namespace games {

namespace {

constexpr int kRouteFrames = 600;  // a route not finished by then is searched again

class tMirrorSolver : public tLevelSolver {
 public:
  void onFrame() override {
    // The castle door's lock comes first.
    lock_->onFrame();
    if (tAmulets::playing()) return;
    if (release_) {
      injectPointerActions({{tPointerAction::Kind::Up, x_, y_}});
      release_ = false;
      return;
    }
    const auto screen = std::dynamic_pointer_cast<tMirrors>(app::runningScreens().runningLevel());
    if (!screen || !screen->playing()) return;
    const tMirrorRoom& room = screen->current().room;
    if (room.gridDone || room.List.empty()) return;
    // Short-circuit order matters here. The age only counts up while a route exists for the same
    // room, and the route's machine is looked up only when a route exists.
    if (!route_ || room_ != screen->subLevel || ++age_ > kRouteFrames ||
        room.at(route_->machine.x, route_->machine.y).mineDead) {
      route_ = findMirrorRoute(room);
      room_ = screen->subLevel;
      age_ = 0;
      if (!route_) return;
    }
    // Only mirrors are clicked; a prism on the route is left to change its deflection by itself.
    for (const tMirrorRoute::Setting& s : route_->settings) {
      const tMirrorTile& tile = room.List[static_cast<std::size_t>(s.tile)];
      // Angles m and m + 8 reflect alike.
      if (tile.tileType != MIRRORTILE_MIRROR || tile.mirrorAngle % 8 == s.value % 8) continue;
      x_ = tile.x;
      y_ = tile.y;
      injectPointerActions({{tPointerAction::Kind::Move, x_, y_}, {tPointerAction::Kind::Down, x_, y_}});
      release_ = true;
      ++clicks_;
      return;
    }
  }
  int movesPlayed() const override { return clicks_ + lock_->movesPlayed(); }

 private:
  std::unique_ptr<tLevelSolver> lock_ = makeAmuletSolver();
  std::optional<tMirrorRoute> route_;
  int room_ = -1;
  int age_ = 0;
  bool release_ = false;
  float x_ = 0, y_ = 0;
  int clicks_ = 0;
};

}  // namespace

std::unique_ptr<tLevelSolver> makeMirrorSolver() { return std::make_unique<tMirrorSolver>(); }

}  // namespace games
