/*
 * Picks the zodiac level's moves by trying every legal cell for the current tile, then every legal
 * cell for the tile after it, and ranking the boards that result by Score; tZodiacSolver feeds the
 * chosen cell to the running level as pointer actions. The solver keeps its own count of placed
 * tiles and chooses again only when the level is playing and the board's count matches it, so it
 * waits for each click to land before the next.
 */
#include "games/puzzles/zodiac/zodiac_solver.h"

#include "services/screens.h"
#include "games/puzzles/zodiac/zodiac_tiles.h"

namespace games {

namespace {

// Compared field by field, in declaration order, so room only breaks ties of the first two.
struct Score {
  int nextFit = 0;  // queued tiles after the current one that still have a place
  int kinds = 0;    // tile kinds that still have a place
  int room = 0;     // sum over empty cells of the tile kinds that fit there
  bool operator>(const Score& o) const {
    if (nextFit != o.nextFit) return nextFit > o.nextFit;
    if (kinds != o.kinds) return kinds > o.kinds;
    return room > o.room;
  }
};

// nextFit counts queue entries from index 1, so the queue passed in should start with the tile
// already placed; kinds and room try every sign with every colour, one validMoves scan each.
Score scoreBoard(const tZodiacBoard& board, const tZodiacQueue& queue, int signs,
                 const std::vector<ui::tColor>& colors) {
  Score s;
  for (std::size_t i = 1; i < queue.List.size(); ++i) {
    if (!board.validMoves(queue.List[i]).empty()) ++s.nextFit;
  }
  for (int sign = 0; sign < signs; ++sign) {
    for (const ui::tColor& c : colors) {
      const int cells = static_cast<int>(board.validMoves({sign, c}).size());
      if (cells > 0) ++s.kinds;
      s.room += cells;
    }
  }
  return s;
}

}  // namespace

int chooseZodiacMove(const tZodiacBoard& board, const tZodiacQueue& queue, int signs,
                     const std::vector<ui::tColor>& colors) {
  if (queue.List.empty()) return -1;
  int best = -1;
  Score bestScore;
  // The queue as it will stand after the current tile is placed, so its current() is the next
  // tile.
  tZodiacQueue later = queue;
  later.List.erase(later.List.begin());
  for (const tZodiacTile* cell : board.validMoves(queue.current())) {
    tZodiacBoard trial = board;
    trial.place(queue.current(), cell->gridx, cell->gridy);
    // The best the next tile can do from there; the board itself when it fits nowhere.
    Score s = scoreBoard(trial, queue, signs, colors);
    for (const tZodiacTile* next : trial.validMoves(later.current())) {
      tZodiacBoard second = trial;
      second.place(later.current(), next->gridx, next->gridy);
      Score t = scoreBoard(second, later, signs, colors);
      // Counts the next tile itself, which found a place on this path, on top of the tiles after
      // it.
      t.nextFit += 1;
      if (t > s) s = t;
    }
    // Ties keep the first cell found, in validMoves order (x outer, y inner).
    if (best < 0 || s > bestScore) {
      // The same row-by-row index as the board's List.
      best = cell->gridy * board.Width + cell->gridx;
      bestScore = s;
    }
  }
  return best;
}

namespace {

class tZodiacSolver : public tLevelSolver {
 public:
  void onFrame() override {
    const auto screen = std::dynamic_pointer_cast<tZodiacTiles>(app::runningScreens().runningLevel());
    // Nothing to do unless a zodiac level with a built board is running.
    if (!screen || screen->grid.List.empty()) return;
    // A queued batch is sent one per frame, so the level sees move, press and release on separate
    // frames.
    if (!script_.empty()) {
      injectPointerActions(script_.front());
      script_.erase(script_.begin());
      return;
    }
    // Re-syncs and waits while not playing, or after a click the board did not count as expected.
    if (!screen->playing() || screen->grid.piecesAdded != placed_) {
      placed_ = screen->grid.piecesAdded;
      return;
    }
    const int cell = chooseZodiacMove(screen->grid, screen->nextPieces, static_cast<int>(screen->imgTiles.size()),
                                      screen->colorList);
    if (cell < 0) return;
    const tZodiacTile& t = screen->grid.List[static_cast<std::size_t>(cell)];
    ++moves_;
    ++placed_;
    // The move goes out now; press, release and an empty frame follow from script_ on the next
    // three frames.
    script_ = {{{tPointerAction::Kind::Down, t.x, t.y}}, {{tPointerAction::Kind::Up, t.x, t.y}}, {}};
    injectPointerActions({{tPointerAction::Kind::Move, t.x, t.y}});
  }
  int movesPlayed() const override { return moves_; }

 private:
  std::vector<std::vector<tPointerAction>> script_;
  int moves_ = 0;
  int placed_ = 0;
};

}  // namespace

std::unique_ptr<tLevelSolver> makeZodiacSolver() { return std::make_unique<tZodiacSolver>(); }

}  // namespace games
