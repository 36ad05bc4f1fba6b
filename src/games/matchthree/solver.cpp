/*
 * Scores candidate moves by replaying them on a copy of the board. tSolverGrid holds each cell's
 * tile kind and status; play swaps two kinds, then alternates clearRuns and fall until no run
 * remains, tallying a tMoveOutcome. chooseMove replays every listed valid move from one starting
 * copy and keeps the best score.
 */
#include "games/matchthree/solver.h"

#include <utility>

namespace matchthree {

tSolverGrid::tSolverGrid(const tMatchThreeBoard& board) : width(board.Width), height(board.Height) {
  kind.assign(static_cast<std::size_t>(width) * height, -1);
  status.assign(kind.size(), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const tTile& t = board.grid(x, y);
      if (!t.available) continue;
      kindAt(x, y) = t.img;
      statusAt(x, y) = t.status;
    }
}

bool tSolverGrid::clearRuns(tMoveOutcome& outcome) {
  std::vector<char> flag(kind.size(), 0);
  bool any = false;
  for (int dir = 0; dir < 2; ++dir) {
    int dx = dir == 0, dy = dir == 1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int k = kindAt(x, y);
        if (k < 0 || statusAt(x, y) == 0) continue;
        int px = x - dx, py = y - dy;
        // A cell that continues a same-kind run from its predecessor is skipped, so each run is
        // measured once, from its start.
        if (px >= 0 && py >= 0 && statusAt(px, py) != 0 && kindAt(px, py) == k) continue;  // not a run's start
        int n = 1;
        while (x + n * dx < width && y + n * dy < height && statusAt(x + n * dx, y + n * dy) != 0 &&
               kindAt(x + n * dx, y + n * dy) == k)
          ++n;
        if (n < 3) continue;
        any = true;
        // Both directions are flagged before anything is removed, so a cell where a row run and a
        // column run cross is handled once.
        for (int i = 0; i < n; ++i) flag[static_cast<std::size_t>(y + i * dy) * width + x + i * dx] = 1;
      }
  }
  if (!any) return false;
  for (std::size_t i = 0; i < flag.size(); ++i) {
    if (!flag[i]) continue;
    // Plain and block cells lose their tile, and a block becomes plain; higher statuses lose one
    // layer and keep their tile.
    if (status[i] <= STATUS_BLOCK) {
      if (status[i] == STATUS_BLOCK) {
        ++outcome.blocksCleared;
        status[i] = STATUS_PLAIN;
      }
      ++outcome.tilesCleared;
      kind[i] = -1;
    } else {
      ++outcome.layersBroken;
      --status[i];
    }
  }
  return true;
}

void tSolverGrid::fall() {
  // Chained and enchanted cells hold their tile and stop tiles above them from falling past.
  auto open = [&](int x, int y) { return statusAt(x, y) != 0 && statusAt(x, y) <= STATUS_BLOCK; };
  for (int x = 0; x < width; ++x)
    for (int y = height - 1; y >= 0; --y) {
      if (!open(x, y) || kindAt(x, y) < 0) continue;
      int to = y;
      while (to + 1 < height && open(x, to + 1) && kindAt(x, to + 1) < 0) ++to;
      if (to != y) std::swap(kindAt(x, y), kindAt(x, to));
    }
}

tMoveOutcome tSolverGrid::play(int x1, int y1, int x2, int y2) {
  tMoveOutcome outcome;
  std::swap(kindAt(x1, y1), kindAt(x2, y2));
  // A swap that makes no run leaves every count at zero.
  for (int round = 0; round < 50 && clearRuns(outcome); ++round) {
    if (round > 0) ++outcome.cascades;
    fall();
  }
  return outcome;
}

std::optional<tSolverMove> chooseMove(const tMatchThreeBoard& board) {
  std::optional<tSolverMove> best;
  if (board.grid.rows() != board.Height + 1) return best;  // not loaded yet
  const tSolverGrid start(board);
  // Columns that still hold blocks: clearing tiles there brings new tiles down over them.
  std::vector<int> blocksInColumn(start.width, 0);
  for (int y = 0; y < start.height; ++y)
    for (int x = 0; x < start.width; ++x)
      if (start.status[static_cast<std::size_t>(y) * start.width + x] > STATUS_PLAIN) ++blocksInColumn[x];
  for (const tValidMoveData& m : board.validMoves.list) {
    tSolverGrid grid = start;
    tMoveOutcome o = grid.play(m.startX, m.startY, m.endX, m.endY);
    int overBlocks = 0;
    for (int y = 0; y < grid.height; ++y)
      for (int x = 0; x < grid.width; ++x)
        if (grid.kindAt(x, y) < 0 && grid.statusAt(x, y) != 0 && blocksInColumn[x] > 0) ++overBlocks;
    // Example: a three-tile run clears one block with no cascade, leaves three empty cells over
    // block columns, and its lower tile is on row 2; it scores 1000 + 24 + 6 + 2 = 1032.
    int score = o.blocksCleared * 1000 + o.layersBroken * 400 + o.cascades * 60 + overBlocks * 8 + o.tilesCleared * 2 +
                std::max(m.startY, m.endY);
    // When scores tie, the earlier listed move is kept.
    if (!best || score > best->score) best = tSolverMove{m.startX, m.startY, m.endX, m.endY, score};
  }
  return best;
}

}  // namespace matchthree
