/*
 * Solves peg solitaire positions by depth-first search and plays the answer with simulated pointer
 * input. Search jumps, recurses and undoes in place on a flat copy of the hole statuses. It
 * remembers fully explored losing positions as bit strings and stops once a position budget is
 * spent. tSolitaireDriver works in a four-phase cycle: press on a peg, release, press on its
 * landing hole, release. It keeps the plan and the statuses it expects before each jump, and plans
 * again when the board differs. tSolitaireSolver passes it the running solitaire screen each frame
 * while levelStatus is 0, and injects the actions it returns.
 */
#include "games/puzzles/solitaire/solitaire_solver.h"

#include <string>
#include <unordered_set>

#include "services/screens.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "platform/display.h"
#include "platform/hit_test.h"

namespace solitaire {
namespace {

class Search {
 public:
  Search(const tPegPosition& start, int required, long limit)
      : w_(start.width), h_(start.height), s_(start.status), required_(required), limit_(limit) {
    // Counts the starting pegs. solve keeps pegs_ in step with every jump and every undo.
    for (int v : s_) pegs_ += v == HOLE_PEG;
  }

  std::optional<std::vector<tSolitaireValidMove>> run() {
    if (solve()) return path_;
    return std::nullopt;
  }

 private:
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return HOLE_NONE;
    // Indexing is column-major, x * height + y: with height 2, cell (2,1) is index 5.
    return s_[static_cast<std::size_t>(x) * h_ + y];
  }
  int& cell(int x, int y) { return s_[static_cast<std::size_t>(x) * h_ + y]; }

  std::string key() const {
    // Packs one bit per hole, set when the hole holds a peg, so 49 holes take 7 bytes. Peg bits
    // alone identify a position, because jumps only ever land on empty holes and never on a
    // missing one.
    std::string k((s_.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < s_.size(); ++i)
      if (s_[i] == HOLE_PEG) k[i / 8] = static_cast<char>(k[i / 8] | (1 << (i % 8)));
    return k;
  }

  bool solve() {
    // A position already at or below the target succeeds at once, with an empty path at the top
    // level.
    if (pegs_ <= required_) return true;
    // Every call counts against the budget. Once it is exceeded, each caller also returns false
    // through the check after its undo.
    if (++visited_ > limit_) return false;
    std::string here = key();
    if (dead_.count(here)) return false;
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        if (at(x, y) != HOLE_PEG) continue;
        for (const auto& d : kSteps) {
          const int mx = x + d[0], my = y + d[1], tx = x + 2 * d[0], ty = y + 2 * d[1];
          if (at(mx, my) != HOLE_PEG || at(tx, ty) != HOLE_EMPTY) continue;
          // Makes the jump in place: the start and the jumped hole become empty and the landing
          // hole gets a peg.
          cell(x, y) = cell(mx, my) = HOLE_EMPTY;
          cell(tx, ty) = HOLE_PEG;
          --pegs_;
          path_.push_back({x, y, tx, ty});
          if (solve()) return true;
          // Undoes in reverse so the next direction is tried from the same position.
          path_.pop_back();
          ++pegs_;
          cell(x, y) = cell(mx, my) = HOLE_PEG;
          cell(tx, ty) = HOLE_EMPTY;
          // Stops here without marking the position dead, because its subtree was not fully
          // searched.
          if (visited_ > limit_) return false;
        }
      }
    }
    // Only positions whose every jump was tried and failed within the budget are marked dead.
    dead_.insert(std::move(here));
    return false;
  }

  int w_, h_;
  std::vector<int> s_;
  int required_;
  long limit_;
  int pegs_ = 0;
  long visited_ = 0;
  std::vector<tSolitaireValidMove> path_;
  std::unordered_set<std::string> dead_;
};

// The board takes a click on the hole now (the pegs, or the landing holes while a peg is held).
bool touchable(const tSolitaireHole& h) {
  // A hole counts as clickable when a probe of the play layer at its centre finds something.
  const bool hit =
      !platform::probeRect(static_cast<float>(h.actualX), static_cast<float>(h.actualY), games::LAYER_PLAY, 1).empty();
  return hit;
}

}  // namespace

tPegPosition positionOf(const tSolitaireBoard& board) {
  return {board.boardWidth, board.boardHeight, board.statuses()};
}

std::optional<std::vector<tSolitaireValidMove>> solvePegs(const tPegPosition& start, int pegsRequired,
                                                          long maxPositions) {
  // Rejects empty boards and status vectors whose length is not width*height, since indexing
  // assumes that length.
  if (start.width < 1 || start.height < 1 ||
      start.status.size() != static_cast<std::size_t>(start.width) * start.height) {
    return std::nullopt;
  }
  return Search(start, pegsRequired, maxPositions).run();
}

std::vector<games::tPointerAction> tSolitaireDriver::next(const tSolitaireBoard& board, int pegsRequired) {
  using Kind = games::tPointerAction::Kind;
  // Phases 1 and 3 only release the button: phase 1 goes to 2 and phase 3 goes back to 0.
  if (phase_ == 1 || phase_ == 3) {
    phase_ = (phase_ + 1) % 4;
    return {{Kind::Up, 0, 0}};
  }
  if (phase_ == 0) {
    const std::vector<int> now = board.statuses();
    // Waits while the board still shows a held peg, and presses no new peg until it is dropped.
    if (board.mouse.pegHeld) return {};
    // Plans again when the plan is used up or the board differs from what the plan expects, for
    // example after the level is reset.
    if (next_ >= plan_.size() || now != expected_) {
      auto plan = solvePegs(positionOf(board), pegsRequired);
      planFound_ = plan.has_value();
      plan_ = plan.value_or(std::vector<tSolitaireValidMove>{});
      next_ = 0;
      expected_ = now;
      // An empty plan, whether unsolvable or already at the target, gives no actions. planFound_
      // tells these two cases apart.
      if (plan_.empty()) return {};
    }
    const tSolitaireHole* from = board.hole(plan_[next_].startX, plan_[next_].startY);
    // Stays in phase 0 until the peg's hole takes clicks, so the same press is tried on the next
    // frame.
    if (!from || !touchable(*from)) return {};
    phase_ = 1;
    return {{Kind::Move, static_cast<float>(from->actualX), static_cast<float>(from->actualY)},
            {Kind::Down, static_cast<float>(from->actualX), static_cast<float>(from->actualY)}};
  }
  // phase 2: drop on the landing hole, unless the click was lost (a press before the level took
  // input): then pick up again.
  if (!board.mouse.pegHeld) {
    // The press did not pick the peg up. next_ is unchanged, so the same jump is tried again from
    // phase 0.
    phase_ = 0;
    return {};
  }
  const tSolitaireValidMove& m = plan_[next_];
  const tSolitaireHole* to = board.hole(m.endX, m.endY);
  if (!to || !touchable(*to)) return {};
  // The position the plan expects once this jump is made.
  const auto index = [&](int x, int y) { return static_cast<std::size_t>(x) * board.boardHeight + y; };
  // Applies the jump to expected_ with the same x*height+y indexing as positionOf. A jump (1,3) to
  // (3,3) empties (1,3) and (2,3) and fills (3,3).
  expected_[index(m.startX, m.startY)] = HOLE_EMPTY;
  expected_[index((m.startX + m.endX) / 2, (m.startY + m.endY) / 2)] = HOLE_EMPTY;
  expected_[index(m.endX, m.endY)] = HOLE_PEG;
  // next_ and moves_ advance when the landing hole is pressed. If the board does not show this
  // jump at the next phase 0, the comparison with expected_ causes a new plan.
  ++next_;
  ++moves_;
  phase_ = 3;
  return {{Kind::Move, static_cast<float>(to->actualX), static_cast<float>(to->actualY)},
          {Kind::Down, static_cast<float>(to->actualX), static_cast<float>(to->actualY)}};
}

namespace {

class tSolitaireSolver : public games::tLevelSolver {
 public:
  void onFrame() override {
    auto screen = std::dynamic_pointer_cast<games::tSolitaireGame>(app::runningScreens().runningLevel());
    // Plays only while levelStatus is 0. Any other status, or a level of another kind, makes the
    // frame a no-op.
    if (!screen || screen->levelStatus != 0) return;
    games::injectPointerActions(driver_.next(screen->board, screen->pegsRequired()));
  }
  int movesPlayed() const override { return driver_.movesPlayed(); }

 private:
  tSolitaireDriver driver_;
};

}  // namespace

std::unique_ptr<games::tLevelSolver> makeSolitaireSolver() { return std::make_unique<tSolitaireSolver>(); }

}  // namespace solitaire
