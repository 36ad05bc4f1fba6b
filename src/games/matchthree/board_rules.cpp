// Matching, removal, refill and the move list of the match-three board.
#include <algorithm>

#include "services/globals.h"
#include "games/matchthree/board.h"
#include "platform/random.h"

namespace matchthree {

// Flags the horizontal and vertical runs of three or more through (x, y) and says whether any was
// found. Each arm scans at most four cells past (x, y), so a run is at most nine long. A cell in a
// travelling swap ends an arm, but (x, y) itself is not checked. Example: kinds "aaaab" checked at
// (0,0) give low 0 and high 3, so four cells are flagged. When both lines qualify, as in an L or a
// T, both are flagged, but matchFound fires once.
bool tMatchThreeBoard::checkForMatches(int x, int y) {
  // An ended level neither flags cells nor stamps lastMoveTime.
  if (levelStatus() != 0) return false;
  if (!validSquare(x, y, 1)) return false;
  int k = grid(x, y).img;
  bool flagged = false;
  auto joins = [&](int cx, int cy) {
    return validSquare(cx, cy, 1) && !swappedTiles.isActive(grid(cx, cy)) && grid(cx, cy).img == k;
  };
  for (int dir = 0; dir < 2; ++dir) {
    int dx = dir == 0 ? 1 : 0, dy = dir == 0 ? 0 : 1;
    int low = 0, high = 0;
    while (low < 4 && joins(x - (low + 1) * dx, y - (low + 1) * dy)) ++low;
    while (high < 4 && joins(x + (high + 1) * dx, y + (high + 1) * dy)) ++high;
    if (low + high + 1 >= 3) {
      for (int i = -low; i <= high; ++i) grid(x + i * dx, y + i * dy).removalFlag = 1;
      refreshNeeded = 1;
      flagged = true;
    }
  }
  if (flagged) {
    lastMoveTime = app::frameTimer().ticks();
    events().matchFound();
  }
  return flagged;
}

// Peels one layer off each flagged cell. Cells at block level or below lose their tile (img -1)
// and report tileCleared before the groat is reset, so the event still sees it. A block also drops
// a status and lowers remainingTiles. Locked cells keep their tile, report the status they had,
// then lose one level.
void tMatchThreeBoard::removeFlaggedTiles() {
  if (levelStatus() != 0) return;
  // removalStarted fires even with nothing flagged. refreshNeeded gates the rest, so removal flags
  // set without it stay in place.
  events().removalStarted();
  if (refreshNeeded == 0) return;
  events().removalEvent();
  for (tTile* t : tileList) {
    if (!t->removalFlag) continue;
    if (t->status <= STATUS_BLOCK) {
      events().tileCleared(*t);
      if (t->status == STATUS_BLOCK) t->groatColor = GROAT_NONE;
      if (t->status > STATUS_PLAIN) {
        --t->status;
        --remainingTiles;
      }
      t->removalFlag = 0;
      t->img = -1;
    } else {
      t->removalFlag = 0;
      int before = t->status;
      events().layerBroken(*t, before);
      --t->status;
    }
  }
  refreshNeeded = 0;
}

// Gives every available empty cell a new kind where it stands, with no falling motion.
void tMatchThreeBoard::fillInPlace() {
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      tTile& t = grid(x, y);
      if (t.available && t.img < 0) t.img = drawKindFor(x, y);
    }
}

// Counts the empty open cells straight below (x, y). A hole, a locked cell or a tile ends the
// count, so nothing drops past them.
int tMatchThreeBoard::countBlanksBelow(int x, int y) const {
  int n = 0;
  for (int cy = y + 1; cy < Height; ++cy) {
    const tTile& t = grid(x, cy);
    if (!t.available || t.status > STATUS_BLOCK || t.img >= 0) break;
    ++n;
  }
  return n;
}

// Start height for a new tile: one scaled tile height above the highest drawn point of the open
// column segment holding (x, y). The walk up from the segment's bottom includes tiles already
// falling. Because fillBlanks fills a column bottom first, new tiles queue one height apart.
// Example: with two blanks under a locked cell, the lower one gets the upper cell's target minus
// h, and the upper one that minus h again.
float tMatchThreeBoard::findHighestFallingTile(int x, int y) const {
  // The column segment: down to the first cell that is no board cell or is locked (the guard row
  // ends every column), then up from its bottom while cells are open board cells.
  int bottom = y;
  while (bottom + 1 < grid.rows()) {
    const tTile& t = grid(x, bottom + 1);
    if (!t.available || t.status > STATUS_BLOCK) break;
    ++bottom;
  }
  float highest = grid(x, y).targetY;
  for (int cy = bottom; cy >= 0; --cy) {
    const tTile& t = grid(x, cy);
    if (!t.available || t.status > STATUS_BLOCK) break;
    highest = std::min(highest, t.actualY);
  }
  return highest - static_cast<float>(tileHeight * yScale);
}

// Does nothing, not even a move recount, when no available cell is empty. GRID_FILL mode, or force
// 1, fills in place; in GRID_DROP mode that fill leaves no blanks for the drop pass below.
void tMatchThreeBoard::fillBlanks(int force) {
  bool anyEmpty = false;
  for (const tTile* t : tileList)
    if (t->available && t->img < 0) {
      anyEmpty = true;
      break;
    }
  if (!anyEmpty) return;
  if (mode == GRID_FILL || force == 1) fillInPlace();
  if (mode == GRID_DROP) {
    // Rows run bottom up so that a tile which drops leaves its cell empty for the tile above. In a
    // column a, b, blank, b drops first and a then finds a blank too.
    for (int y = Height - 1; y >= 0; --y) {
      for (int x = 0; x < Width; ++x) {
        tTile& t = grid(x, y);
        if (!t.available || t.img < 0 || t.status > STATUS_BLOCK) continue;
        int n = countBlanksBelow(x, y);
        if (n <= 0) continue;
        swappedTiles.removeFromPairLists(t);
        // Cancelling a swap may have cleared runs: look again.
        if (t.img < 0 || (n = countBlanksBelow(x, y)) <= 0) continue;
        // A tile dropped again while it still falls goes on from where it is drawn, and its old
        // cell leaves the falling list: it is empty now.
        float drawnY = t.actualY;
        bool wasFalling = swappedTiles.isFalling(t);
        // Moves the tile n rows down, onto the lowest blank of the run.
        swapTiles(x, y, x, y + n, 0);
        tTile& to = grid(x, y + n);
        if (wasFalling) {
          swappedTiles.removeFallingTile(t);
          to.actualY = drawnY;
        }
        to.ySpeed = 0;
        to.highlightAmount = 0;
        to.targetHighlightAmount = 0;
        swappedTiles.addFallingTile(to);
      }
    }
    // Empty cells go back to their own place, so findHighestFallingTile reads their target height
    // and not a stale drawn one.
    for (tTile* t : tileList)
      if (t->img < 0) {
        t->actualX = t->targetX;
        t->actualY = t->targetY;
      }
    // Each column fills bottom up, so every new tile sees the one just placed below it as the
    // highest drawn point.
    for (int x = 0; x < Width; ++x) {
      for (int y = Height - 1; y >= 0; --y) {
        tTile& t = grid(x, y);
        if (!t.available || t.img >= 0 || t.status > STATUS_BLOCK) continue;
        t.img = drawKindFor(x, y);
        t.actualY = findHighestFallingTile(x, y);
        t.ySpeed = 0;
        t.alpha = 0;
        t.highlightAmount = 0;
        t.targetHighlightAmount = 0;
        t.frame = 0;
        t.animationDir = 0;
        swappedTiles.addFallingTile(t);
      }
    }
  }
  validMoves.countMoves();
}

// ---- Hints

bool tMatchThreeBoard::idleHintDue(int ticks) const {
  // Due only while the level runs, once lastMoveTime holds a time rather than -1, and only
  // strictly later than IDLE_HINT_TICKS after it.
  return levelStatus() == 0 && lastMoveTime != -1 && ticks > lastMoveTime + IDLE_HINT_TICKS;
}

// A random listed move, or none when the list is empty.
std::optional<tValidMoveData> tMatchThreeBoard::pickHintMove() const {
  if (validMoves.list.empty()) return std::nullopt;
  int n = static_cast<int>(validMoves.list.size());
  return validMoves.list[platform::randomIntBetween(0, n - 1)];
}

void tMatchThreeBoard::checkTileTypes(bool& chained, bool& doubleChained, bool& enchanted) const {
  chained = doubleChained = enchanted = false;
  for (const tTile* t : tileList) {
    chained = chained || t->status == STATUS_CHAINED;
    doubleChained = doubleChained || t->status == STATUS_DOUBLECHAINED;
    enchanted = enchanted || t->status == STATUS_ENCHANTED;
  }
}

// ---- The move list

void tValidMoves::addMove(int startX, int startY, int endX, int endY) {
  if (board_.isLocked(startX, startY) || board_.isLocked(endX, endY)) return;
  list.push_back({startX, startY, endX, endY});
}

// Rebuilds the list of swaps that make a run. kindAt gives -1 off the board, and holds needs a
// kind of 0 or more, so empty or outside cells never match. One move can be found by several
// shapes and listed more than once.
void tValidMoves::countMoves() {
  list.clear();
  const tMatchThreeBoard& b = board_;
  auto kindAt = [&](int x, int y) { return b.validSquare(x, y, 1) ? b.grid(x, y).img : -1; };
  auto holds = [&](int x, int y, int k) { return k >= 0 && kindAt(x, y) == k; };
  auto open = [&](int x, int y) { return b.validSquare(x, y, 1) && b.isBoardCell(x, y) && !b.isLocked(x, y); };
  auto accepted = [&](int x, int y, int k) { return holds(x, y, k) && open(x, y); };
  // Two in a line plus a third one step beside the cell beyond them.
  struct Shape {
    int px, py;   // the pair's second cell
    int tx, ty;   // the target
    int c[3][2];  // candidates
  };
  // Pairs run right, left, down and up. The candidates are the target's three neighbours other
  // than the pair's cell. Example, first shape at (x, y): the pair is (x, y) and (x+1, y) and the
  // target is (x+2, y). A matching open tile at (x+2, y-1), (x+2, y+1) or (x+3, y) moves onto the
  // target.
  static constexpr Shape kShapes[4] = {
      {1, 0, 2, 0, {{2, -1}, {2, 1}, {3, 0}}},
      {-1, 0, -2, 0, {{-2, -1}, {-2, 1}, {-3, 0}}},
      {0, 1, 0, 2, {{1, 2}, {-1, 2}, {0, 3}}},
      {0, -1, 0, -2, {{1, -2}, {-1, -2}, {0, -3}}},
  };
  for (int x = 0; x < b.Width; ++x) {
    for (int y = 0; y < b.Height; ++y) {
      if (!b.isBoardCell(x, y)) continue;
      int k = kindAt(x, y);
      for (const Shape& s : kShapes) {
        if (!holds(x + s.px, y + s.py, k)) continue;
        int tx = x + s.tx, ty = y + s.ty;
        // A hole, an edge or a locked target takes no move.
        if (!open(tx, ty)) continue;
        for (const auto& c : s.c)
          if (accepted(x + c[0], y + c[1], k)) addMove(x + c[0], y + c[1], tx, ty);
      }
      // Gap shapes: equal tiles on both sides of the cell, a third beside it.
      auto gap = [&](int ax, int ay, int bx, int by, int c1x, int c1y, int c2x, int c2y) {
        if (!b.isBoardCell(ax, ay) || !b.isBoardCell(bx, by)) return;
        int m = kindAt(ax, ay);
        if (m < 0 || kindAt(bx, by) != m) return;
        if (accepted(c1x, c1y, m)) addMove(c1x, c1y, x, y);
        if (accepted(c2x, c2y, m)) addMove(c2x, c2y, x, y);
      };
      // The first call covers a horizontal gap with movers above and below; the second a vertical
      // gap with movers left and right. The gap cell's own kind is never compared, since the mover
      // replaces it.
      gap(x - 1, y, x + 1, y, x, y - 1, x, y + 1);
      gap(x, y - 1, x, y + 1, x - 1, y, x + 1, y);
    }
  }
}

}  // namespace matchthree
