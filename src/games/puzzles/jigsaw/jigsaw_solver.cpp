/*
 * Turns the grid on screen into pointer actions, one logic step at a time, and wraps that as a
 * level solver. tJigsawSolverDriver::next keeps the point-then-click sequence across calls in
 * hovered_ and pressed_. It releases a held button first, waits while not playing or while any
 * tile travels, then picks a target cell: it moves onto the target in one step and presses on it
 * in the next. tJigsawSolver finds the running picture puzzle screen each frame and injects what
 * next returns.
 */
#include "games/puzzles/jigsaw/jigsaw_solver.h"

#include <algorithm>

#include "services/screens.h"
#include "games/puzzles/jigsaw/jigsaw.h"

namespace jigsaw {

std::vector<tPointerAction> tJigsawSolverDriver::next(const tJigsawGrid& grid, bool playing) {
  using Kind = tPointerAction::Kind;
  // A press from the previous call is released at the same spot before anything else is checked.
  if (pressed_) {
    pressed_ = false;
    return {{Kind::Up, x_, y_}};
  }
  if (!playing || grid.list.size() != PIECE_COUNT) return {};
  if (std::any_of(grid.list.begin(), grid.list.end(), [](const tJigsawPiece& p) { return p.moving; })) return {};
  const auto marked = std::find_if(grid.list.begin(), grid.list.end(), [](const tJigsawPiece& p) { return p.marked; });
  const tJigsawPiece* target = nullptr;
  // With nothing marked, the target is the first misplaced cell. With a mark, the target is the
  // cell showing the marked cell's own tile. For example, if cell 0 is marked and needs tile 0,
  // the holder is whichever cell shows tile 0, and clicking it swaps that tile home.
  if (marked == grid.list.end()) {
    const auto misplaced =
        std::find_if(grid.list.begin(), grid.list.end(), [](const tJigsawPiece& p) { return !p.home(); });
    if (misplaced == grid.list.end()) return {};
    target = &*misplaced;
  } else {
    const auto holder = std::find_if(grid.list.begin(), grid.list.end(),
                                     [&](const tJigsawPiece& p) { return p.piece == marked->correctPiece; });
    if (holder == grid.list.end()) return {};
    target = &*holder;
  }
  const int index = static_cast<int>(target - grid.list.data());
  // The grid sees the pointer's cell one step after the move, so the click comes a step later.
  if (hovered_ != index) {
    hovered_ = index;
    return {{Kind::Move, target->targetX, target->targetY}};
  }
  hovered_ = -1;
  pressed_ = true;
  x_ = target->targetX;
  y_ = target->targetY;
  // Only the second click of a pair is counted, the one that triggers an exchange.
  if (marked != grid.list.end()) ++swaps_;
  return {{Kind::Move, target->targetX, target->targetY}, {Kind::Down, target->targetX, target->targetY}};
}

namespace {

class tJigsawSolver : public games::tLevelSolver {
 public:
  void onFrame() override {
    // The cast yields null when the running level is not the picture puzzle, and then nothing is
    // injected.
    const auto screen = std::dynamic_pointer_cast<games::tJigsaw>(app::runningScreens().runningLevel());
    if (screen) games::injectPointerActions(driver_.next(screen->grid, screen->playing()));
  }
  int movesPlayed() const override { return driver_.swapsPlayed(); }

 private:
  tJigsawSolverDriver driver_;
};

}  // namespace

std::unique_ptr<games::tLevelSolver> makeJigsawSolver() { return std::make_unique<tJigsawSolver>(); }

}  // namespace jigsaw
