// Swaps, falls, the pointer and the cells' look on the match-three board.
#include <algorithm>
#include <cmath>

#include "games/matchthree/board.h"
#include "platform/display.h"
#include "platform/hit_test.h"

namespace matchthree {

namespace {

// Key built from grid coordinates, e.g. column 3 row 12 gives "3:12". A cell stays active whatever
// tile data swapTiles moves into it.
std::string keyOf(const tTile& t) { return std::to_string(t.x) + ":" + std::to_string(t.y); }

// Moves `value` towards `target` by `up` when below it and `down` when above it, never past it.
void approach(float& value, float target, float up, float down) {
  // Rises by `up` and falls by `down`; e.g. at 0.5 with target 0, a step down of 0.1 gives 0.4.
  if (value < target) value = std::min(target, value + up);
  else if (value > target) value = std::max(target, value - down);
}

// One axis of a travelling swap: accelerates towards home up to the top speed.
void travel(float& actual, float& speed, float home, float accel, float top) {
  // Speed grows by accel in the direction of home up to top. The position may pass home, which is
  // why arrived checks the direction of motion, not equality.
  if (actual < home) {
    speed = std::min(speed + accel, top);
    actual += speed;
  } else if (actual > home) {
    speed = std::max(speed - accel, -top);
    actual += speed;
  }
}

// Whether a travelling cell has reached home: by its x motion if it has any, else by its y motion.
bool arrived(const tTile& t) {
  // A tile with no speed on either axis never counts as arrived.
  if (t.xSpeed < 0) return t.actualX <= t.targetX;
  if (t.xSpeed > 0) return t.actualX >= t.targetX;
  if (t.ySpeed < 0) return t.actualY <= t.targetY;
  if (t.ySpeed > 0) return t.actualY >= t.targetY;
  return false;
}

}  // namespace

// ---- tSwappedTiles

bool tSwappedTiles::isFalling(const tTile& tile) const {
  // Matching is by address, so the same cell is found whatever its contents.
  return std::find(fallingTiles.begin(), fallingTiles.end(), &tile) != fallingTiles.end();
}

void tSwappedTiles::addFallingTile(tTile& tile) {
  // Keeps each cell at most once in the falling list.
  if (!isFalling(tile)) fallingTiles.push_back(&tile);
}

void tSwappedTiles::removeFallingTile(tTile& tile) {
  fallingTiles.erase(std::remove(fallingTiles.begin(), fallingTiles.end(), &tile), fallingTiles.end());
}

void tSwappedTiles::addNewPair(tTile& a, tTile& b) {
  tTilePair pair;
  pair.tile[0] = &a;
  pair.tile[1] = &b;
  movedPairs.push_back(pair);
  // Both cells are marked active at once, so the pointer cannot start another swap with either of
  // them.
  makeActive(pair);
}

void tSwappedTiles::makeActive(const tTilePair& pair) {
  for (tTile* t : pair.tile) activeTiles[keyOf(*t)] = t;
}

void tSwappedTiles::makeInactive(const tTilePair& pair) {
  for (tTile* t : pair.tile) activeTiles.erase(keyOf(*t));
}

bool tSwappedTiles::isActive(const tTile& tile) const { return activeTiles.count(keyOf(tile)) > 0; }

bool tSwappedTiles::isActiveOrFalling(const tTile& tile) const { return isActive(tile) || isFalling(tile); }

// Snaps both cells home and stops them, so rounding or overshoot in travel never leaves a tile off
// its cell.
void tSwappedTiles::stopTilePair(const tTilePair& pair) {
  for (tTile* t : pair.tile) {
    t->xSpeed = t->ySpeed = 0;
    t->actualX = t->targetX;
    t->actualY = t->targetY;
  }
}

bool tSwappedTiles::doMatchCheck(const tTilePair& pair) {
  // Both checks run with no short-circuit, so matches through either cell are flagged before
  // removal.
  bool a = board_.checkForMatches(pair.tile[0]->x, pair.tile[0]->y);
  bool b = board_.checkForMatches(pair.tile[1]->x, pair.tile[1]->y);
  return a || b;
}

void tSwappedTiles::Update() {
  // Returned pairs move first. A pair handed over by updateMovedTiles in this call therefore
  // starts travelling back on the next step, not twice in one step.
  updateReturnedTiles();
  updateMovedTiles();
  updateFallingTiles();
}

void tSwappedTiles::updateMovedTiles() {
  // Acceleration is 0.5 and top speed 6, both scaled by the board's x scale.
  float s = static_cast<float>(board_.xScale);
  for (std::size_t i = 0; i < movedPairs.size();) {
    // A copy, because the entry may be erased below.
    tTilePair pair = movedPairs[i];
    int outcome = -1;  // -1 still travelling, 0 no match, 1 match
    for (tTile* t : pair.tile) {
      travel(t->actualY, t->ySpeed, t->targetY, 0.5f * s, 6 * s);
      travel(t->actualX, t->xSpeed, t->targetX, 0.5f * s, 6 * s);
      // The first tile of the pair to arrive ends the swap for both: the pair is snapped home and
      // matched once.
      if (outcome < 0 && arrived(*t)) {
        stopTilePair(pair);
        outcome = doMatchCheck(pair) ? 1 : 0;
      }
    }
    if (outcome == 0) {
      // No match: swapTiles with animate 0 swaps the contents back and starts each cell's content
      // at the other cell's position, so the returned pair travels back home.
      board_.swapTiles(pair.tile[0]->x, pair.tile[0]->y, pair.tile[1]->x, pair.tile[1]->y, 0);
      movedPairs.erase(movedPairs.begin() + static_cast<std::ptrdiff_t>(i));
      returnedPairs.push_back(pair);
    } else if (outcome == 1) {
      // A match frees both cells and removes the tiles that were flagged.
      makeInactive(pair);
      movedPairs.erase(movedPairs.begin() + static_cast<std::ptrdiff_t>(i));
      board_.removeFlaggedTiles();
    } else {
      // The index advances only when the pair is kept.
      ++i;
    }
  }
}

void tSwappedTiles::updateReturnedTiles() {
  float s = static_cast<float>(board_.xScale);
  for (std::size_t i = 0; i < returnedPairs.size();) {
    tTilePair pair = returnedPairs[i];
    bool done = false;
    for (tTile* t : pair.tile) {
      travel(t->actualY, t->ySpeed, t->targetY, 0.5f * s, 6 * s);
      travel(t->actualX, t->xSpeed, t->targetX, 0.5f * s, 6 * s);
      // As with moved pairs, either tile arriving ends the return for the pair.
      if (arrived(*t)) done = true;
    }
    if (!done) {
      ++i;
      continue;
    }
    stopTilePair(pair);
    returnedPairs.erase(returnedPairs.begin() + static_cast<std::ptrdiff_t>(i));
    makeInactive(pair);
    // The restored layout is checked again, and any flagged tiles are removed.
    if (doMatchCheck(pair)) board_.removeFlaggedTiles();
  }
}

void tSwappedTiles::updateFallingTiles() {
  float s = static_cast<float>(board_.yScale);
  bool landed = false;
  for (std::size_t i = 0; i < fallingTiles.size();) {
    tTile* t = fallingTiles[i];
    // Leftover upward speed is dropped so that a falling tile only moves down.
    if (t->ySpeed < 0) t->ySpeed = 0;
    // Gravity adds 0.5 a step up to 12, both scaled by y; at yScale 0.5 that is 0.25 a step up to
    // 6.
    t->ySpeed = std::min(t->ySpeed + 0.5f * s, 12 * s);
    t->actualY += t->ySpeed;
    if (t->actualY < t->targetY) {
      ++i;
      continue;
    }
    // Snapped to its cell on landing, even if the last step went past it.
    t->actualY = t->targetY;
    t->ySpeed = 0;
    fallingTiles.erase(fallingTiles.begin() + static_cast<std::ptrdiff_t>(i));
    landed = true;
    // Each landed tile is checked for matches at once.
    if (board_.checkForMatches(t->x, t->y)) board_.removeFlaggedTiles();
  }
  // One landing event per step, however many tiles landed.
  if (landed) board_.events().tilesLanded();
}

// Cancels every swap involving the tile. Moved pairs still hold swapped contents, so they are
// swapped back first; returned pairs are only snapped home.
void tSwappedTiles::removeFromPairLists(const tTile& tile) {
  bool found = false;
  for (std::size_t i = 0; i < movedPairs.size();) {
    tTilePair pair = movedPairs[i];
    if (pair.tile[0] != &tile && pair.tile[1] != &tile) {
      ++i;
      continue;
    }
    board_.swapTiles(pair.tile[0]->x, pair.tile[0]->y, pair.tile[1]->x, pair.tile[1]->y, 0);
    stopTilePair(pair);
    makeInactive(pair);
    movedPairs.erase(movedPairs.begin() + static_cast<std::ptrdiff_t>(i));
    // The check comes before `|| found`, so it runs for every pair; the flagged tiles are removed
    // once, at the end.
    found = doMatchCheck(pair) || found;
  }
  for (std::size_t i = 0; i < returnedPairs.size();) {
    tTilePair pair = returnedPairs[i];
    if (pair.tile[0] != &tile && pair.tile[1] != &tile) {
      ++i;
      continue;
    }
    stopTilePair(pair);
    makeInactive(pair);
    returnedPairs.erase(returnedPairs.begin() + static_cast<std::ptrdiff_t>(i));
    found = doMatchCheck(pair) || found;
  }
  if (found) board_.removeFlaggedTiles();
}

void tSwappedTiles::clear() {
  movedPairs.clear();
  returnedPairs.clear();
  fallingTiles.clear();
  activeTiles.clear();
}

// ---- The board

void tMatchThreeBoard::swapTiles(int x1, int y1, int x2, int y2, int animate) {
  // Exchanges the look, animation and highlight state of two cells; their grid coordinates and
  // targets stay with the cells.
  tTile& a = grid(x1, y1);
  tTile& b = grid(x2, y2);
  std::swap(a.img, b.img);
  std::swap(a.frame, b.frame);
  std::swap(a.animationDir, b.animationDir);
  std::swap(a.highlightAmount, b.highlightAmount);
  std::swap(a.targetHighlightAmount, b.targetHighlightAmount);
  std::swap(a.highlightAlpha, b.highlightAlpha);
  std::swap(a.targetHighlightAlpha, b.targetHighlightAlpha);
  // Each cell's content starts drawn where the other cell sits, so travel animates it home.
  a.actualX = b.targetX;
  a.actualY = b.targetY;
  b.actualX = a.targetX;
  b.actualY = a.targetY;
  a.xSpeed = a.ySpeed = b.xSpeed = b.ySpeed = 0;
  // Only animate 1 registers a swap; 0 is used to put contents back without a new animation.
  if (animate == 1) {
    swappedTiles.addNewPair(a, b);
    events().swapStarted();
  }
}

bool tMatchThreeBoard::anyTilesMoving() const {
  // The board counts as moving while any swap, return, fall or active cell remains.
  return !swappedTiles.activeTiles.empty() || !swappedTiles.fallingTiles.empty() || !swappedTiles.movedPairs.empty() ||
         !swappedTiles.returnedPairs.empty();
}

void tMatchThreeBoard::refreshCollisionLayer() {
  // The hit layer is always cleared, but it is only rebuilt while levelStatus is 0, so no cell can
  // be hit otherwise.
  platform::clearHitLayers(LAYER_PLAY);
  if (levelStatus() != 0) return;
  const platform::DrawStateScope drawState;
  platform::setDrawScale(static_cast<float>(xScale), static_cast<float>(yScale));
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const tTile& t = grid(x, y);
      if (!t.available) continue;
      // Each rect is centred on the cell's home and tagged y * Width + x; with Width 13, tag 30
      // maps back to (4,2).
      platform::hitTestRect(std::trunc(t.targetX - tileWidth * xScale / 2),
                            std::trunc(t.targetY - tileHeight * yScale / 2), static_cast<float>(tileWidth + 1),
                            static_cast<float>(tileHeight + 1), 0, LAYER_PLAY, y * Width + x);
    }
}

void tMatchThreeBoard::deselectAll() {
  // Every highlight target goes to 0, and the pointer's selection is cleared with it.
  for (tTile* t : tileList) t->targetHighlightAlpha = 0;
  mouse.clearSelection();
}

void tMatchThreeBoard::lockBoard() {
  // Clears the play layer so no cell can be hit until refreshCollisionLayer rebuilds it.
  platform::clearHitLayers(LAYER_PLAY);
  deselectAll();
  events().boardLocked();
  SELECTION_MODE = SELECTION_SWAP;
}

void tMatchThreeBoard::update() {
  const tTile& cursor = mouse.overTile;
  for (tTile* t : tileList) {
    if (!t->available) continue;
    bool under = cursor.x == t->x && cursor.y == t->y;
    // The press highlight keeps its target only while the button is down over this cell; check
    // sets the target to 1.
    if (!(under && mouse.leftDown)) t->mouseHighlightTargetAlpha = 0;
    // The press highlight rises 0.2 a step and falls 0.1 a step.
    approach(t->mouseHighlightAlpha, t->mouseHighlightTargetAlpha, 0.2f, 0.1f);

    bool selected = mouse.selectedX == t->x && mouse.selectedY == t->y;
    t->targetHighlightAlpha = selected ? 0.5f : -1.0f;
    if (!selected) {
      // An unselected highlight fades 0.05 a step down to -1; a selected one rises to 0.5.
      t->highlightAlpha = std::max(-1.0f, t->highlightAlpha - 0.05f);
    } else {
      float before = t->highlightAlpha;
      t->highlightAlpha = std::min(0.5f, t->highlightAlpha + 0.05f);
      // Fires when the highlight crosses zero on the way up.
      if (before <= 0 && t->highlightAlpha >= 0) events().tileSelected();
      // While the button is not held, a selected highlight skips the part below zero.
      if (t->highlightAlpha < 0 && mouse.mouseHeld == 0) t->highlightAlpha = 0;
    }

    if (under && t->status <= STATUS_BLOCK) {
      t->targetHighlightAmount = 0.1f;
      // Hovering starts the tile's animation once, only if it is idle and the board is not fading.
      if (t->animationDir == 0 && !events().boardFading()) t->animationDir = 1;
    } else {
      t->targetHighlightAmount = 0;
    }
    approach(t->highlightAmount, t->targetHighlightAmount, 0.01f, 0.005f);

    if (t->animationDir == 1) {
      // Frames advance 0.2 a step to the last frame, then run back to 0. With 5 frames, last is 4:
      // frame passes 4 at 5.0 after 25 steps, is clamped to 4, and takes 20 steps back.
      int last = std::max(events().tileFrames(t->img) - 1, 0);
      t->frame += 0.2f;
      if (static_cast<int>(t->frame) > last) {
        t->frame = static_cast<float>(last);
        t->animationDir = -1;
      }
    } else if (t->animationDir == -1) {
      t->frame -= 0.2f;
      if (t->frame <= 0) {
        t->frame = 0;
        t->animationDir = 0;
      }
    }
    t->alpha = std::min(1.0f, t->alpha + 0.05f);
  }
}

// ---- The pointer

void tMatchThreeMouse::check(tMatchThreeBoard& board, const tPointerInput& input) {
  leftDown = input.leftDown;
  // -1 marks that the pointer is over no cell.
  overTile.x = overTile.y = overTile.img = -1;
  const auto tags = platform::probeRect(std::trunc(input.x), std::trunc(input.y), LAYER_PLAY);
  for (platform::HitTag tag : tags) {
    // Tags outside the grid are skipped; if several hit, the last valid one wins.
    if (board.Width <= 0 || tag < 0 || tag >= board.Width * board.Height) continue;
    // The tag is decoded back into column and row.
    const tTile& t = board.grid(tag % board.Width, tag / board.Width);
    overTile.x = t.x;
    overTile.y = t.y;
    overTile.img = t.img;
  }
  // cursor may be null; every later use checks it.
  tTile* cursor = board.cellAt(overTile.x, overTile.y);

  if (board.SELECTION_MODE == tMatchThreeBoard::SELECTION_SWAP) {
    if (input.leftDown && cursor && cursor->status <= STATUS_BLOCK) cursor->mouseHighlightTargetAlpha = 1;
    // Released: the step's clicks were already taken by the GUI's update, so there is no mouse
    // state left to clear.
    if (!input.leftDown) mouseHeld = 0;
    // Acts on a fresh click, or on a press continuing from a selection made while the button was
    // held.
    if ((input.leftClicked && mouseHeld == 0) || mouseHeld == 1) {
      tTile* selected = board.cellAt(selectedX, selectedY);
      bool hadSelection = selected != nullptr;
      if (selected && cursor) {
        // Distance from the selected cell on each axis.
        int dx = std::abs(cursor->x - selectedX), dy = std::abs(cursor->y - selectedY);
        if (dx <= 1 && dy <= 1) {
          // A fresh click on the selected cell deselects it.
          if (dx == 0 && dy == 0) {
            if (mouseHeld == 0) {
              board.events().tileDeselected();
              clearSelection();
            }
          } else if (dx + dy == 1) {
            // Both tiles must be at rest: neither falling nor part of a swap.
            if (!board.swappedTiles.isActiveOrFalling(*cursor) && !board.swappedTiles.isActiveOrFalling(*selected) &&
                cursor->status <= STATUS_BLOCK && board.swappedTiles.movedPairs.empty()) {
              // animate 1 hands the pair to updateMovedTiles. The pointer state is then cleared so
              // that the same press does not select the tile now under it.
              board.swapTiles(selectedX, selectedY, cursor->x, cursor->y, 1);
              board.events().hintsFlushed();
              clearSelection();
              overTile.x = overTile.y = overTile.img = -1;
              cursor = nullptr;
            }
          }
        }
        // A diagonal or distant cell moves the selection to the cell under the pointer.
        if (cursor && mouseHeld == 0 && selectedX >= 0 && (dx > 1 || dy > 1 || (dx == 1 && dy == 1))) {
          if (cursor->status <= STATUS_BLOCK) {
            selectedX = cursor->x;
            selectedY = cursor->y;
            mouseHeld = 1;
          }
        }
      }
      // With no selection, a resting cell that is not locked becomes selected.
      if (!hadSelection && mouseHeld == 0 && board.swappedTiles.movedPairs.empty() && cursor &&
          !board.swappedTiles.isActiveOrFalling(*cursor) && cursor->status <= STATUS_BLOCK) {
        selectedX = cursor->x;
        selectedY = cursor->y;
        mouseHeld = 1;
      }
      // Off the board, or on a cell whose status is above STATUS_BLOCK, the selection is dropped.
      if (!cursor || cursor->status > STATUS_BLOCK) {
        clearSelection();
        mouseHeld = 0;
      }
    }
  }
  // Board clicks count only on available cells and not when the pointer is over a widget.
  if (input.leftClicked && cursor && cursor->available && !input.overWidget) board.events().boardClicked();
}

}  // namespace matchthree
