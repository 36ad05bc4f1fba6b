#include "games/matchthree/solver_driver.h"

#include "services/screens.h"
#include "games/matchthree/match_three.h"
#include "games/matchthree/spell_solver.h"

namespace matchthree {

namespace {

using Kind = tPointerAction::Kind;

bool atRest(const tMatchThreeBoard& board) {
  bool loaded = board.grid.rows() == board.Height + 1 && !board.tileList.empty();
  return loaded && board.levelStatus() == 0 && !board.anyTilesMoving() &&
         board.SELECTION_MODE == tMatchThreeBoard::SELECTION_SWAP;
}

}  // namespace

std::vector<tPointerAction> tSolverDriver::next(const tMatchThreeBoard& board) {
  if (!script_.empty()) {
    auto actions = script_.front();
    script_.erase(script_.begin());
    if (script_.empty()) {
      state_ = State::Waiting;
      waited_ = 0;
    }
    return actions;
  }
  if (board.levelStatus() != 0) return {};
  if (state_ == State::Waiting) {
    // A swap takes a few steps to start moving; wait for it, then for the board to settle.
    ++waited_;
    if (waited_ < 3 || !atRest(board)) return {};
    state_ = State::Idle;
  }
  if (!atRest(board)) return {};
  auto centre = [&](int x, int y) {
    const tTile& t = board.grid(x, y);
    return std::pair{t.targetX, t.targetY};
  };
  if (board.mouse.selectedX >= 0) {  // a selection left over: click it away
    auto [sx, sy] = centre(board.mouse.selectedX, board.mouse.selectedY);
    script_ = {{{Kind::Move, sx, sy}, {Kind::Down, sx, sy}}, {{Kind::Up, sx, sy}}};
    return next(board);
  }
  auto move = chooseMove(board);
  if (!move) return {};  // the screen shuffles a board without moves
  auto [ax, ay] = centre(move->startX, move->startY);
  auto [bx, by] = centre(move->endX, move->endY);
  if (moves_ % 2 == 0) {
    script_ = {{{Kind::Move, ax, ay}, {Kind::Down, ax, ay}},
               {{Kind::Up, ax, ay}},
               {{Kind::Move, bx, by}, {Kind::Down, bx, by}},
               {{Kind::Up, bx, by}}};
  } else {
    script_ = {{{Kind::Move, ax, ay}, {Kind::Down, ax, ay}}, {{Kind::Move, bx, by}}, {{Kind::Up, bx, by}}};
  }
  ++moves_;
  state_ = State::Playing;
  return next(board);
}

namespace {

class tMatchThreeSolver : public games::tLevelSolver {
 public:
  void onFrame() override {
    // The running level's own board: other boards may be made and dropped beside it.
    const auto* level = dynamic_cast<const games::tMatchThree*>(app::runningScreens().runningLevel().get());
    if (!level) return;
    // The spells it carries are cast between moves, where they help.
    std::vector<tPointerAction> actions;
    if (driver_.idle() && caster_.next(*level, actions)) {
      injectPointerActions(actions);
      return;
    }
    injectPointerActions(driver_.next(level->board));
  }
  int movesPlayed() const override { return driver_.movesPlayed() + caster_.casts(); }

 private:
  tSolverDriver driver_;
  games::tSpellCaster caster_;
};

}  // namespace

std::unique_ptr<games::tLevelSolver> makeMatchThreeSolver() { return std::make_unique<tMatchThreeSolver>(); }

}  // namespace matchthree
