/*
 * Plays a gears board automatically. findWinningPlacement searches by backtracking for a size on
 * each spindle so that, using only the cogs now on the board, a single forkless chain runs from
 * the handle to the last cog. It then parks the leftover cogs where they touch no chain cog.
 * nextMove compares the live board with that placement and chooses one pick-up and drop. Each
 * frame, tGearsSolver works on the running level: it caches the placement, turns each move into
 * six pointer actions spaced by idle frames, and counts the moves it scripts.
 */
#include "games/puzzles/gears/gears_solver.h"

#include <algorithm>
#include <functional>

#include "services/screens.h"
#include "games/puzzles/gears/gears_game.h"
#include "ui/background_image.h"
#include "ui/fader.h"

namespace gears {
namespace {

// The board as the search sees it: positions, the fixed ends and the movable cogs.
struct tProblem {
  // Borrowed board; first and last are indexes into board.list, and cogs is the pool of movable
  // sizes.
  const tSpindles& board;
  std::size_t first = 0, last = 0;
  std::vector<int> cogs;  // size indexes of the movable cogs

  // Copies both spindles and gives them the radii of trial sizes, so a hypothetical placement is
  // tested without touching the board.
  bool touchesAs(std::size_t a, int sizeA, std::size_t b, int sizeB) const {
    spindle sa = *board.list[a], sb = *board.list[b];
    sa.radius = radiusOf(a, sizeA);
    sb.radius = radiusOf(b, sizeB);
    return board.touches(sa, sb);
  }
  int radiusOf(std::size_t i, int size) const {
    // The fixed ends keep their board radius whatever size is passed. The handle's size is
    // COG_HANDLE (5), which lies outside kCogSizes. A size of -1 gives radius 0. Size 2 at scale
    // 0.5 gives 77 × 0.5 = 38.5, truncated to 38.
    if (i == first || i == last) return board.list[i]->radius;
    return size < 0 ? 0 : static_cast<int>(static_cast<float>(kCogSizes[size].radiusFactor) * board.scale);
  }
};

}  // namespace

std::optional<std::vector<int>> findWinningPlacement(const tSpindles& board) {
  // Without both fixed ends there is no chain to build.
  if (!board.firstCog || !board.lastCog) return std::nullopt;
  tProblem p{board, 0, 0, {}};
  for (std::size_t i = 0; i < board.list.size(); ++i) {
    // The ends are matched by pointer. Every other spindle with a cog adds its size to the pool,
    // and empty ones add nothing.
    if (board.list[i] == board.firstCog) p.first = i;
    else if (board.list[i] == board.lastCog) p.last = i;
    else if (board.list[i]->hasCog()) p.cogs.push_back(board.list[i]->cog);
  }
  // Pool counts by size index 0..4. For example, cogs {1,3,1} give counts {0,2,0,1,0}.
  std::vector<int> counts(5, 0);
  for (int c : p.cogs) ++counts[static_cast<std::size_t>(c)];
  const std::size_t n = board.list.size();
  std::vector<int> size(n, -1);
  std::vector<std::size_t> chain{p.first};
  // size is the trial placement, with -1 for unplaced. The chain starts at the handle, whose value
  // 5 radiusOf never reads.
  size[p.first] = board.firstCog->cog;
  size[p.last] = board.lastCog->cog;

  // The leftover cogs go where they touch no cog of the chain.
  auto placeRest = [&]() -> bool {
    // Expands the counts into a list, so counts {0,2,0,1,0} become rest {1,1,3}.
    std::vector<int> rest;
    for (int c = 0; c < 5; ++c)
      for (int k = 0; k < counts[static_cast<std::size_t>(c)]; ++k) rest.push_back(c);
    std::vector<bool> inChain(n, false);
    for (std::size_t i : chain) inChain[i] = true;
    // The last cog joins the forbidden set, so no leftover may touch it either.
    inChain[p.last] = true;
    std::function<bool(std::size_t)> place = [&](std::size_t k) -> bool {
      if (k == rest.size()) return true;
      for (std::size_t s = 0; s < n; ++s) {
        if (inChain[s] || size[s] >= 0) continue;
        bool clear = true;
        for (std::size_t c = 0; c < n && clear; ++c)
          if (inChain[c] && p.touchesAs(s, rest[k], c, size[c])) clear = false;
        if (!clear) continue;
        size[s] = rest[k];
        if (place(k + 1)) return true;
        // Undoes the trial and tries the next spindle. When none fits, false backtracks to the
        // previous leftover.
        size[s] = -1;
      }
      return false;
    };
    return place(0);
  };

  // Depth-first growth of the chain from its current end. On success, size holds the whole
  // placement, leftovers included.
  std::function<bool()> extend = [&]() -> bool {
    const std::size_t at = chain.back();
    // Requiring more than one link keeps the handle alone from counting as a finished chain.
    if (chain.size() > 1 && p.touchesAs(at, size[at], p.last, size[p.last])) {
      // The last cog must be the only unvisited cog touching the end of the chain, and touch no
      // earlier chain cog.
      bool clean = true;
      for (std::size_t k = 0; k + 1 < chain.size() && clean; ++k)
        if (p.touchesAs(chain[k], size[chain[k]], p.last, size[p.last])) clean = false;
      // If the leftovers cannot be parked, the search goes on to lengthen the chain instead.
      if (clean && placeRest()) return true;
    }
    for (std::size_t next = 0; next < n; ++next) {
      // Skips both fixed ends and any spindle already in the chain.
      if (next == p.first || next == p.last || size[next] >= 0) continue;
      for (int c = 0; c < 5; ++c) {
        if (counts[static_cast<std::size_t>(c)] == 0 || !p.touchesAs(at, size[at], next, c)) continue;
        // No fork: the new cog touches no earlier chain cog, nor the last cog unless it ends here.
        bool clean = true;
        // The current end is left out of this test, since it must touch the new cog.
        for (std::size_t k = 0; k + 1 < chain.size() && clean; ++k)
          if (p.touchesAs(chain[k], size[chain[k]], next, c)) clean = false;
        if (!clean) continue;
        // If the handle already touches the last cog, no first link is allowed, so such a board
        // returns no placement.
        if (chain.size() == 1 && p.touchesAs(p.first, size[p.first], p.last, size[p.last])) continue;
        // Takes the size from the pool. The three lines after the recursive call undo this on
        // failure.
        --counts[static_cast<std::size_t>(c)];
        size[next] = c;
        chain.push_back(next);
        if (extend()) return true;
        chain.pop_back();
        size[next] = -1;
        ++counts[static_cast<std::size_t>(c)];
      }
    }
    return false;
  };
  if (!extend()) return std::nullopt;
  // One entry per spindle: chain and leftover sizes, -1 for empty, and the ends' own values.
  return size;
}

std::optional<tCogMove> nextMove(const tSpindles& board, const std::vector<int>& placement) {
  const std::size_t n = board.list.size();
  // The ends are never moved, and the handle's 5 would never match a pool size anyway.
  auto fixed = [&](std::size_t i) { return board.list[i] == board.firstCog || board.list[i] == board.lastCog; };
  // True for a movable spindle whose cog differs from its planned one, whether it is empty but
  // wanted full, full but wanted empty, or holds the wrong size.
  auto wrong = [&](std::size_t i) { return !fixed(i) && board.list[i]->cog != placement[i]; };
  // A cog that is not where it belongs, onto an empty spindle that wants its size.
  for (std::size_t to = 0; to < n; ++to) {
    // First pass: an empty target that wants a cog takes it from any wrong spindle holding that
    // size. Such a source always holds a cog, since placement[to] is at least 0.
    if (!wrong(to) || board.list[to]->hasCog()) continue;
    for (std::size_t from = 0; from < n; ++from)
      if (wrong(from) && board.list[from]->cog == placement[to])
        return tCogMove{static_cast<int>(from), static_cast<int>(to)};
  }
  // Otherwise clear a spindle holding the wrong cog onto any empty spindle that wants none.
  for (std::size_t from = 0; from < n; ++from) {
    if (!wrong(from) || !board.list[from]->hasCog()) continue;
    for (std::size_t to = 0; to < n; ++to)
      if (!fixed(to) && !board.list[to]->hasCog() && placement[to] < 0)
        return tCogMove{static_cast<int>(from), static_cast<int>(to)};
  }
  // Reached when all movable spindles match, or when neither pass finds a pair.
  return std::nullopt;
}

namespace {

using games::tPointerAction;

class tGearsSolver : public games::tLevelSolver {
 public:
  // Called once per frame. It acts only on a running gears level that is playing, with its fade
  // finished and spindles present.
  void onFrame() override {
    auto game = std::dynamic_pointer_cast<games::tGearsGame>(app::runningScreens().runningLevel());
    // Nothing until the level is set up and its fade-in is over.
    if (!game || !game->background || !game->background->fader || game->levelStatus != 0 ||
        game->background->fader->status != 0 || game->cogs.list.empty())
      return;
    // wait_ = 2 after each action gives two idle frames, so actions land every third frame.
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (!script_.empty()) {
      // Each script entry is one batch of pointer actions, injected whole and then dropped from
      // the front.
      games::injectPointerActions(script_.front());
      script_.erase(script_.begin());
      wait_ = 2;
      return;
    }
    // Plans nothing while a cog is in hand, for example after a drop that did not land.
    if (game->mouse.cogHeld) return;
    // The placement is worked out once and reused. A failed search leaves it empty, so the search
    // is retried every frame.
    if (!placement_) placement_ = findWinningPlacement(game->cogs);
    if (!placement_) return;
    const auto move = nextMove(game->cogs, *placement_);
    if (!move) return;
    const gears::spindle& from = *game->cogs.list[static_cast<std::size_t>(move->from)];
    const gears::spindle& to = *game->cogs.list[static_cast<std::size_t>(move->to)];
    const auto fx = static_cast<float>(from.x), fy = static_cast<float>(from.y);
    const auto tx = static_cast<float>(to.x), ty = static_cast<float>(to.y);
    // Move, press and release at the source picks the cog up; the same three at the target drop
    // it.
    script_ = {{{tPointerAction::Kind::Move, fx, fy}}, {{tPointerAction::Kind::Down, fx, fy}},
               {{tPointerAction::Kind::Up, fx, fy}},   {{tPointerAction::Kind::Move, tx, ty}},
               {{tPointerAction::Kind::Down, tx, ty}}, {{tPointerAction::Kind::Up, tx, ty}}};
    // Counts a move when it is scripted, not when its clicks complete.
    ++moves_;
  }
  int movesPlayed() const override { return moves_; }

 private:
  // Cached target sizes by spindle index.
  std::optional<std::vector<int>> placement_;
  // Pending pointer batches of the current move.
  std::vector<std::vector<tPointerAction>> script_;
  int wait_ = 0;
  int moves_ = 0;
};

}  // namespace

// Each call gives a fresh solver with no cached placement.
std::unique_ptr<games::tLevelSolver> makeGearsSolver() { return std::make_unique<tGearsSolver>(); }

}  // namespace gears
