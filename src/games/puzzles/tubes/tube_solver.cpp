/*
 * Finds a rotation for each turnable tube so that every blob colour runs from its vat down to a
 * flask of that colour, then plays that answer with simulated pointer actions. Search walks
 * depth-first with backtracking and shares one chosen_ table across colours, so later runs must
 * agree with earlier ones. tTubeSolverDriver solves once per level. On each later step it turns
 * pieces through a move, press and release sequence, waits for the turns to end, starts the flow
 * and sets the time cog. tTubesSolver feeds its actions into the input each frame.
 */
#include "games/puzzles/tubes/tube_solver.h"

#include <functional>

#include "services/player.h"
#include "services/screens.h"
#include "games/puzzles/tubes/tubes.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace tubes {

namespace {

using Kind = games::tPointerAction::Kind;

int opposite(int dir) {
  switch (dir) {
    case DIR_UP:
      return DIR_DOWN;
    case DIR_DOWN:
      return DIR_UP;
    case DIR_LEFT:
      return DIR_RIGHT;
    default:
      return DIR_LEFT;
  }
}

void step(int dir, int& x, int& y) {
  if (dir == DIR_UP) --y;
  if (dir == DIR_DOWN) ++y;
  if (dir == DIR_LEFT) --x;
  if (dir == DIR_RIGHT) ++x;
}

// Depth-first search for rotations: each colour's run is followed from its vat, choosing the
// rotation of every piece it meets that no earlier run has fixed.
class Search {
 public:
  explicit Search(const tTubeGrid& g) : g_(g), chosen_(g.cells.size(), -1) {}

  std::optional<std::vector<int>> run() {
    // One start per distinct colour, in list order; a colour with no matching vat in row 0 gets no
    // start and is not routed.
    std::vector<std::pair<int, tFlaskColor>> starts;  // the vat's column and the colour
    for (const tMaxBlob& m : g_.maxBlobList) {
      if (m.num <= 0) continue;
      bool seen = false;
      for (const auto& s : starts) seen = seen || s.second.sameColour(m.r, m.g, m.b);
      if (seen) continue;
      for (int x = 0; x < g_.gridWidth; ++x) {
        const tTubePiece& p = g_.at(x, 0);
        if (p.piece == PIECE_VAT && p.flask && p.flask->sameColour(m.r, m.g, m.b)) {
          starts.push_back({x, tFlaskColor{m.r, m.g, m.b}});
          break;
        }
      }
    }
    if (!routeFrom(starts, 0)) return std::nullopt;
    return chosen_;
  }

 private:
  bool routeFrom(const std::vector<std::pair<int, tFlaskColor>>& starts, std::size_t i) {
    if (i == starts.size()) return true;
    // Each run starts in row 1 under its vat, moving down. The next colour is routed only from
    // inside a run that has succeeded, so a later failure backtracks into the earlier colours'
    // choices.
    return follow(starts[i].first, 1, DIR_DOWN, starts[i].second, 0, [&] { return routeFrom(starts, i + 1); });
  }

  bool follow(int x, int y, int dir, const tFlaskColor& colour, int depth, const std::function<bool()>& then) {
    // Vats in row 0 are never entered again, and the depth cap of twice the cell count ends runs
    // that circle through crossings; e.g. 12 cells stop at depth 25.
    if (!g_.inside(x, y) || y == 0 || depth > static_cast<int>(g_.cells.size()) * 2) return false;
    const tTubePiece& p = g_.at(x, y);
    if (p.piece == PIECE_FLASK) {
      return dir == DIR_DOWN && p.flask && p.flask->sameColour(colour.r, colour.g, colour.b) && then();
    }
    if (p.piece != PIECE_STRAIGHT && p.piece != PIECE_CORNER && p.piece != PIECE_CROSSING) return false;
    // Cells are indexed column by column, as x * gridHeight + y, the same order as grid.cells.
    const std::size_t index = static_cast<std::size_t>(x) * g_.gridHeight + y;
    std::vector<int> options;
    // Locked pieces and crossings keep their current rotation, and a cell that an earlier run has
    // fixed allows only that rotation.
    if (p.isLocked || p.piece == PIECE_CROSSING) {
      options = {p.targetRotation};
    } else if (chosen_[index] >= 0) {
      options = {chosen_[index]};
    } else if (p.piece == PIECE_STRAIGHT) {
      options = {0, 90};
    } else {
      options = {0, 90, 180, 270};
    }
    // A blob moving down enters through the cell's up side, so the entry side is the opposite of
    // the travel direction.
    const int entry = opposite(dir);
    for (int rotation : options) {
      const int sides = openSides(p.piece, rotation);
      if (!(sides & entry)) continue;
      // A corner leaves by its other open side; straights and crossings keep the direction and
      // need the far side open as well.
      const int exit = p.piece == PIECE_CORNER ? (sides & ~entry) : dir;
      if (!(sides & exit)) continue;
      const int before = chosen_[index];
      if (!p.isLocked && p.piece != PIECE_CROSSING) chosen_[index] = rotation;
      int nx = x, ny = y;
      step(exit, nx, ny);
      if (follow(nx, ny, exit, colour, depth + 1, then)) return true;
      // The choice is undone before the next rotation is tried, so a failed branch leaves chosen_
      // as it was.
      chosen_[index] = before;
    }
    return false;
  }

  const tTubeGrid& g_;
  std::vector<int> chosen_;
};

}  // namespace

std::optional<std::vector<int>> solveRotations(const tTubeGrid& grid) { return Search(grid).run(); }

int turnsNeeded(const tTubePiece& piece, int wanted) {
  if (wanted < 0 || !piece.turnable()) return 0;
  // The double modulo keeps the count in 0..3 when the difference is negative: target 270 and
  // wanted 90 give -2, which becomes 2 turns, and a straight then needs 0.
  const int turns = (((wanted - piece.targetRotation) / 90) % 4 + 4) % 4;
  return piece.piece == PIECE_STRAIGHT ? turns % 2 : turns;
}

std::vector<games::tPointerAction> tTubeSolverDriver::next(const tTubes& level) {
  const tTubeWorld& w = level.world;
  if (!level.dataStore) return {};  // still being set up
  if (!planned_) {
    solution_ = solveRotations(w.grid);
    planned_ = true;
  }
  // A press made on the last step is released now, so every click spans three steps: move, press,
  // release.
  if (pressed_) {
    pressed_ = false;
    return {{Kind::Up, pressX_, pressY_}};
  }
  if (level.levelStatus != 0 || !solution_) return {};
  // A step with the pointer already on the target presses; else the pointer moves there first.
  const auto clickAt = [&](float x, float y) -> std::vector<games::tPointerAction> {
    if (aimX_ == x && aimY_ == y) {
      pressed_ = true;
      pressX_ = x;
      pressY_ = y;
      aimX_ = aimY_ = -1;
      ++clicks_;
      return {{Kind::Move, x, y}, {Kind::Down, x, y}};
    }
    aimX_ = x;
    aimY_ = y;
    return {{Kind::Move, x, y}};
  };
  const std::vector<int>& wanted = *solution_;
  const tTubePiece* spare = nullptr;
  for (std::size_t i = 0; i < w.grid.cells.size(); ++i) {
    const tTubePiece& p = w.grid.cells[i];
    if (!p.turnable() || p.gridY == 0 || p.gridY == w.grid.gridHeight - 1) continue;
    // spare ends as the last middle piece whose rotation does not matter, or as the first turnable
    // piece when every piece matters.
    if (!spare || wanted[i] < 0) spare = &p;
    if (turnsNeeded(p, wanted[i]) > 0 && !p.turning()) {
      return clickAt(static_cast<float>(p.x), static_cast<float>(p.y));
    }
  }
  for (const tTubePiece& p : w.grid.cells) {
    if (p.turning()) return {};  // let the last turns finish
  }
  const bool timed = app::currentPlayer && app::currentPlayer->isTimed == 1;
  if (w.tubeFlame.isLit == 0 && !w.grid.blobList.empty() && w.flasksBroken == 0) {
    // In timed play the click on spare lights the burner; in relaxed play the driver presses Start
    // at the middle of its width.
    if (timed && spare) return clickAt(static_cast<float>(spare->x), static_cast<float>(spare->y));
    const auto start = ui::gui().button.find(ui::GADGET_TUBES_START);
    if (!timed && start && start->visible == 1) {
      return clickAt(start->x + start->width * start->scale / 2, start->y);
    }
  }
  if (!cogDone_ && w.timeMultiplier.runSpeed == 1) {
    // On the cog's rim: its hub is open.
    std::vector<games::tPointerAction> actions =
        clickAt(static_cast<float>(w.timeMultiplier.x) + 32 * w.timeMultiplier.scale / 0.75f,
                static_cast<float>(w.timeMultiplier.y));
    // cogDone_ is set only on the press step, so the cog is clicked once.
    if (pressed_) cogDone_ = true;
    return actions;
  }
  return {};
}

namespace {

class tTubesSolver : public games::tLevelSolver {
 public:
  void onFrame() override {
    const auto level = std::dynamic_pointer_cast<tTubes>(app::runningScreens().runningLevel());
    if (!level) return;
    games::injectPointerActions(driver_.next(*level));
  }
  int movesPlayed() const override { return driver_.movesPlayed(); }

 private:
  tTubeSolverDriver driver_;
};

}  // namespace

std::unique_ptr<games::tLevelSolver> makeTubesSolver() { return std::make_unique<tTubesSolver>(); }

}  // namespace tubes
