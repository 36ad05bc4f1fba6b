/*
 * Implements the perfect-memory pointer player and wraps it as the kind's tLevelSolver. Each call
 * to next first replays any queued script; otherwise, while the level is playing, it records the
 * symbol of every tile showing its face, stays idle while a tile turns or two are up, then picks a
 * tile with chooseTile. A click is spread over three calls: Move and Down now, Up on the next
 * call, and an empty step after that. tPairsSolver calls next once per frame on whichever pairs
 * screen is running and reports the click count as its moves.
 */
#include "games/puzzles/pairs/pairs_solver.h"

#include "services/screens.h"
#include "games/puzzles/pairs/pairs_game.h"

namespace games {

// Returns the index of an open tile (neither matched nor selected) in priority order: a known
// partner, then a tile never seen face up, then any open tile, or -1 when none is open.
int tPairsSolverDriver::chooseTile(const tRunes& runes) const {
  const auto& list = runes.list;
  auto open = [&](int i) {
    return !list[static_cast<std::size_t>(i)].matched && !list[static_cast<std::size_t>(i)].selected;
  };
  // besides keeps the search from returning the tile it is pairing with; seen_ is a std::map, so
  // the lowest such index wins.
  auto knownPartner = [&](int symbol, int besides) {
    for (const auto& [i, s] : seen_) {
      if (s == symbol && i != besides && open(i)) return i;
    }
    return -1;
  };
  auto unseen = [&] {
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      if (open(i) && !seen_.count(i)) return i;
    }
    return -1;
  };
  // next has already returned when two tiles are up, so the else branch runs only with no tile up:
  // it opens the first seen tile whose partner is also remembered and open.
  if (runes.visibleList.size() == 1) {
    const int up = runes.visibleList.front();
    if (const int partner = knownPartner(list[static_cast<std::size_t>(up)].rune, up); partner >= 0) return partner;
  } else {
    for (const auto& [i, s] : seen_) {
      if (open(i) && knownPartner(s, i) >= 0) return i;
    }
  }
  if (const int fresh = unseen(); fresh >= 0) return fresh;
  // Reached when every open tile has been seen but none completes a known pair, for example with
  // one tile up whose partner is already matched.
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (open(i)) return i;
  }
  return -1;
}

std::vector<tPointerAction> tPairsSolverDriver::next(const tRunes& runes, bool playing) {
  // The queued release is replayed before the playing check, so an Up still arrives after the
  // level leaves play and no button stays held.
  if (!script_.empty()) {
    auto actions = script_.front();
    script_.erase(script_.begin());
    return actions;
  }
  if (!playing) return {};
  bool turning = false;
  for (std::size_t i = 0; i < runes.list.size(); ++i) {
    const tRune& r = runes.list[i];
    if (r.frame > 5) seen_[static_cast<int>(i)] = r.rune;  // its symbol shows
    turning = turning || r.isTurning;
  }
  // Waiting here keeps the player from clicking a third tile while a pair is up, a click the game
  // would ignore.
  if (turning || runes.visibleList.size() >= 2) return {};
  const int tile = chooseTile(runes);
  if (tile < 0) return {};
  const tRune& r = runes.list[static_cast<std::size_t>(tile)];
  const float x = static_cast<float>(r.x), y = static_cast<float>(r.y);
  ++clicks_;
  // The trailing empty entry makes the call after the release do nothing, leaving a frame for the
  // click to take effect before seen_ is read again.
  script_ = {{{tPointerAction::Kind::Up, x, y}}, {}};
  return {{tPointerAction::Kind::Move, x, y}, {tPointerAction::Kind::Down, x, y}};
}

namespace {

class tPairsSolver : public tLevelSolver {
 public:
  void onFrame() override {
    // The cast yields null while the running level is not a pairs game, and runes can be null
    // before it is set up; in either case the frame is skipped.
    const auto screen = std::dynamic_pointer_cast<tPairsGame>(app::runningScreens().runningLevel());
    if (!screen || !screen->runes) return;
    injectPointerActions(driver_.next(*screen->runes, screen->playing()));
  }
  int movesPlayed() const override { return driver_.clicks(); }

 private:
  tPairsSolverDriver driver_;
};

}  // namespace

std::unique_ptr<tLevelSolver> makePairsSolver() { return std::make_unique<tPairsSolver>(); }

}  // namespace games
