/*
 * Moves coloured blobs through a grid of tube pieces and decides where each one ends up. add takes
 * the next colour from the grid's pool and starts it just left of cell (0,0). update moves each
 * blob along straight pieces and round corner arcs. A blob passes to the falling list when it
 * reaches a flask, or when it enters a cell that is off the grid or closed on that side. Falling
 * blobs lose height each frame and then land: a flask of the same colour counts the blob, while a
 * flask of another colour breaks. Pixel-to-cell conversion needs the edges and cell size that
 * findEdges sets.
 */
#include <numbers>
#include <cmath>

#include "games/puzzles/tubes/tube_world.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/random.h"
#include "platform/text.h"

namespace tubes {

namespace {

constexpr int kHelpFlaskBroken = 412;

// A square neighbourhood test: within k on both axes.
bool near(const tTubeBlob& b, const tTubePiece& cell, double k) {
  return std::fabs(b.x - cell.x) <= k && std::fabs(b.y - cell.y) <= k;
}

void centreOn(tTubeBlob& b, const tTubePiece& cell) {
  b.x = static_cast<float>(cell.x);
  b.y = static_cast<float>(cell.y);
}

float random(float lo, float hi) { return platform::randomFloatBetween(lo, hi); }

// One row of the corner-arc table.
struct Arc {
  int entering;  // direction of travel into the corner
  int rotation;
  int dx, dy;  // the arc centre: the cell centre + (dx, dy) half cells
  int start;
  int dir;  // sign of the angle's change
  int stop;
  int exit;
};

// Rows are chosen by the direction of entry and the corner's rotation. The blob swings about a
// cell corner from the start angle to the stop angle, then leaves in the exit direction. Example:
// moving left into rotation 0, the centre is at the cell plus (half, half). Angle 270 is the right
// edge midpoint and 180 is the bottom edge midpoint, so the blob exits downward.
constexpr Arc kArcs[] = {
    {DIR_LEFT, 0, 1, 1, 270, -1, 180, DIR_DOWN},   {DIR_LEFT, 270, 1, -1, 90, 1, 180, DIR_UP},
    {DIR_RIGHT, 90, -1, 1, 270, 1, 360, DIR_DOWN}, {DIR_RIGHT, 180, -1, -1, 90, -1, 0, DIR_UP},
    {DIR_UP, 0, 1, 1, 180, 1, 270, DIR_RIGHT},     {DIR_UP, 90, -1, 1, 360, -1, 270, DIR_LEFT},
    {DIR_DOWN, 180, -1, -1, 0, 1, 90, DIR_LEFT},   {DIR_DOWN, 270, 1, -1, 180, -1, 90, DIR_RIGHT},
};

}  // namespace

void tTubeBlobs::findEdges() {
  // 128 is the unscaled cell size. With the edges half a cell before xPos and yPos, a pixel at
  // xPos falls in the middle of column 0. Rows use the x scale as well.
  topEdge = static_cast<float>(w_.yPos - 128 * w_.yScale * 0.5);
  leftEdge = static_cast<float>(w_.xPos - 128 * w_.xScale * 0.5);
  gridSize = static_cast<float>(128 * w_.xScale);
}

void tTubeBlobs::add() {
  tTubeGrid& grid = w_.grid;
  // The pool is used from its front. An empty pool adds nothing.
  if (grid.blobList.empty()) return;
  const tBlobPool entry = grid.blobList.front();
  grid.blobList.erase(grid.blobList.begin());
  tTubeBlob b;
  b.color.r = entry.r;
  b.color.g = entry.g;
  b.color.b = entry.b;
  const tTubePiece& first = grid.at(0, 0);
  // The blob starts 0.4 cell left of the first cell's centre and moves right, so it enters that
  // cell through its left side.
  b.x = static_cast<float>(first.x - 128 * w_.xScale * 0.4);
  b.y = static_cast<float>(first.y);
  b.angle = static_cast<float>(platform::randomIntBetween(0, 359));
  b.rotDir = random(-10, 10);
  b.xSpeed = grid.blobSpeed;
  list.push_back(b);
  w_.events->playSound("sndBlob", random(0.5f, 1.0f), random(0.75f, 1.25f));
  // The vat gauge shows how many blobs remain, and the flame goes out once the last one is
  // released.
  if (grid.vatGauge) grid.vatGauge->setCount(static_cast<int>(grid.blobList.size()));
  if (grid.blobList.empty()) w_.tubeFlame.unlight();
}

bool tTubeBlobs::validSquare(int x, int y) const { return w_.grid.inside(x, y); }

tCoords tTubeBlobs::pixelToGridCoords(int px, int py) const {
  // Until findEdges has set a positive size, every pixel maps to (-1,-1), outside the grid.
  if (gridSize <= 0) return {-1, -1};
  return {platform::truncateToInt(std::floor((px - leftEdge) / gridSize)),
          platform::truncateToInt(std::floor((py - topEdge) / gridSize))};
}

int tTubeBlobs::checkNewTile(int direction, int x, int y) const {
  if (!validSquare(x, y)) return -1;
  const tTubePiece& p = w_.grid.at(x, y);
  switch (p.piece) {
    case PIECE_FLASK:
      // A flask accepts a blob only while it moves down into it, and a stopper only while it moves
      // right into it.
      return direction == DIR_DOWN ? p.piece : -1;
    case PIECE_STOPPER:
      return direction == DIR_RIGHT ? p.piece : -1;
    case PIECE_EMPTY:
      return -1;
    default:
      break;
  }
  // A blob travelling in `direction` comes in through the opposite side.
  int side = 0;
  switch (direction) {
    case DIR_LEFT:
      side = DIR_RIGHT;
      break;
    case DIR_RIGHT:
      side = DIR_LEFT;
      break;
    case DIR_UP:
      side = DIR_DOWN;
      break;
    case DIR_DOWN:
      side = DIR_UP;
      break;
    default:
      return -1;
  }
  // Moving right means entering through the left side, so the piece must be open on its left.
  return (openSides(p.piece, p.rotation) & side) ? p.piece : -1;
}

std::list<tTubeBlob>::iterator tTubeBlobs::moveToFallingList(std::list<tTubeBlob>::iterator blob) {
  if (blob->anchored) {
    // An anchored blob's x and y are not updated along its arc. They are recomputed from the arc
    // angle here, so the fall starts where the arc had reached.
    const double r = 128 * w_.xScale * 0.5;
    blob->x = static_cast<float>(blob->anchorX + r * std::cos(blob->anchorAngle * std::numbers::pi / 180.0));
    blob->y = static_cast<float>(blob->anchorY + r * std::sin(blob->anchorAngle * std::numbers::pi / 180.0));
  }
  // The next iterator is taken before splice moves the node into fallingBlobList.
  auto next = std::next(blob);
  fallingBlobList.splice(fallingBlobList.end(), list, blob);
  return next;
}

// Drops every moving blob whose cell is (x, y).
void tTubeBlobs::dropBlobsIn(int x, int y) {
  for (auto it = list.begin(); it != list.end();) {
    if (it->gridX == x && it->gridY == y) {
      it = moveToFallingList(it);
    } else {
      ++it;
    }
  }
}

void tTubeBlobs::startArc(tTubeBlob& b, int entering, const tTubePiece& corner) const {
  // The arc radius is half a cell, matching the radius moveToFallingList uses.
  const double h = 128 * w_.xScale * 0.5;
  const float speed = w_.grid.blobSpeed;
  for (const Arc& a : kArcs) {
    // When no row matches, the blob is left unanchored and keeps its straight motion.
    if (a.entering != entering || a.rotation != corner.rotation) continue;
    b.anchorX = platform::truncateToInt(corner.x + a.dx * h);
    b.anchorY = platform::truncateToInt(corner.y + a.dy * h);
    b.anchored = 1;
    b.anchorAngle = static_cast<float>(a.start);
    // The angle changes by 1.5 times the blob speed per frame, in degrees. The clockwise flag
    // records an increasing angle, which decides the stop test in moveBlob.
    b.anchorDir = a.dir * 1.5f * speed;
    b.anchorStopAt = a.stop;
    b.anchorExitDir = a.exit;
    b.anchorRotationClockwise = a.dir > 0 ? 1 : 0;
    return;
  }
}

void tTubeBlobs::update() {
  for (auto it = fallingBlobList.begin(); it != fallingBlobList.end();) {
    // A falling blob spins and loses 0.1 height per frame; at zero or below it lands and is
    // removed.
    it->height -= 0.1f;
    it->angle = std::fmod(it->angle + it->rotDir, 360.0f);
    if (it->height > 0) {
      ++it;
      continue;
    }
    land(*it);
    it = fallingBlobList.erase(it);
  }
  // moveBlob advances the iterator itself, by ++it or through moveToFallingList.
  for (auto it = list.begin(); it != list.end();) moveBlob(it);
}

void tTubeBlobs::moveBlob(std::list<tTubeBlob>::iterator& it) {
  tTubeBlob& b = *it;
  tTubeGrid& grid = w_.grid;
  const float speed = grid.blobSpeed;
  b.angle = std::fmod(b.angle + b.rotDir, 360.0f);
  b.alpha = std::min(1.0f, b.alpha + 0.01f);

  if (b.anchored) {
    b.anchorAngle += b.anchorDir;
    // Clamps an overshoot to the stop angle, so the exit check below fires on the same frame.
    if (b.anchorRotationClockwise ? b.anchorAngle >= b.anchorStopAt : b.anchorAngle <= b.anchorStopAt) {
      b.anchorAngle = static_cast<float>(b.anchorStopAt);
    }
    if (b.anchorAngle == static_cast<float>(b.anchorStopAt)) {
      b.anchored = 0;
      const tTubePiece& cell = grid.at(b.gridX, b.gridY);
      const double hx = 128 * w_.xScale * 0.5;
      const double hy = 128 * w_.yScale * 0.5;
      b.xSpeed = b.ySpeed = 0;
      b.x = static_cast<float>(cell.x);
      b.y = static_cast<float>(cell.y);
      // The blob is placed on the cell edge it exits through, moving that way at blob speed.
      // Exiting up sets y to cell.y minus half a cell and ySpeed to -speed.
      switch (b.anchorExitDir) {
        case DIR_UP:
          b.ySpeed = -speed;
          b.y = static_cast<float>(cell.y - hy);
          break;
        case DIR_DOWN:
          b.ySpeed = speed;
          b.y = static_cast<float>(cell.y + hy);
          break;
        case DIR_LEFT:
          b.xSpeed = -speed;
          b.x = static_cast<float>(cell.x - hx);
          break;
        default:
          b.xSpeed = speed;
          b.x = static_cast<float>(cell.x + hx);
          break;
      }
    }
  } else {
    b.x += b.xSpeed;
    b.y += b.ySpeed;
  }

  // Finds the cell under the blob after this frame's motion. A blob placed exactly on a shared
  // edge at the end of an arc floors into the next cell, so that entry is handled this frame.
  const tCoords uv = pixelToGridCoords(platform::truncateToInt(b.x), platform::truncateToInt(b.y));
  const int u = uv.x, v = uv.y;

  // Rules of the cell the blob was in.
  if (grid.inside(b.gridX, b.gridY)) {
    const tTubePiece& cell = grid.at(b.gridX, b.gridY);
    // lastGridHit keeps the colour-match turn of one vat from firing twice.
    const bool here = b.lastGridHit.x == b.gridX && b.lastGridHit.y == b.gridY;
    if (cell.piece == PIECE_VAT) {
      // A horizontally moving blob that matches the vat's flask turns down once within 1.5 speed
      // of the vat's centre. A blob with no horizontal speed turns down within one speed.
      if (b.xSpeed != 0 && b.ySpeed == 0 && cell.flask && cell.flask->sameColour(b.color.r, b.color.g, b.color.b) &&
          near(b, cell, 1.5 * speed) && !here) {
        b.lastGridHit = {b.gridX, b.gridY};
        centreOn(b, cell);
        b.xSpeed = 0;
        b.ySpeed = speed;
      } else if (b.xSpeed == 0 && near(b, cell, speed) && !here) {
        centreOn(b, cell);
        b.xSpeed = 0;
        b.ySpeed = speed;
      }
    } else if (cell.piece == PIECE_FLASK && near(b, cell, speed)) {
      centreOn(b, cell);
      b.xSpeed = b.ySpeed = 0;
      b.gridX = u;
      b.gridY = v;
      it = moveToFallingList(it);
      return;
    } else if (cell.piece == PIECE_STOPPER && near(b, cell, speed)) {
      // It rests there for good, still a moving blob: the level cannot end while it does.
      centreOn(b, cell);
      b.xSpeed = b.ySpeed = 0;
    }
  }

  // Entering a new cell.
  int direction = 0;
  if (u < b.gridX) direction = DIR_LEFT;
  else if (u > b.gridX) direction = DIR_RIGHT;
  else if (v < b.gridY) direction = DIR_UP;
  else if (v > b.gridY) direction = DIR_DOWN;
  b.gridX = u;
  b.gridY = v;
  // Direction is nonzero only when the cell changed, with x checked before y.
  if (direction != 0) {
    const int kind = checkNewTile(direction, u, v);
    // A cell that does not accept the blob from this direction makes it fall.
    if (kind == -1) {
      it = moveToFallingList(it);
      return;
    }
    if (kind == PIECE_CORNER) {
      startArc(b, direction, grid.at(u, v));
    } else if (kind == PIECE_STRAIGHT || (direction == DIR_RIGHT && kind == PIECE_STOPPER) ||
               (direction == DIR_DOWN && kind == PIECE_FLASK)) {
      b.anchored = 0;
    } else if (direction == DIR_UP && kind == PIECE_VAT) {
      b.anchored = 0;
      // A blob entering a vat while moving up is turned to move down.
      b.ySpeed = std::fabs(b.ySpeed);
    }
  }
  ++it;
}

void tTubeBlobs::land(tTubeBlob& b) {
  tTubeEvents& ev = *w_.events;
  // A lost blob plays its sound and adds steam where it is.
  const auto lost = [&] {
    ev.playSound("sndBlobNone", random(0.8f, 1.0f), random(0.95f, 1.05f));
    w_.steamEmitter.add(platform::truncateToInt(b.x), platform::truncateToInt(b.y), 0.4f);
  };
  // Only a flask takes a blob: a small vat's record is no flask.
  if (!validSquare(b.gridX, b.gridY) || w_.grid.at(b.gridX, b.gridY).piece != PIECE_FLASK ||
      !w_.grid.at(b.gridX, b.gridY).flask) {
    return lost();
  }
  const tTubePiece& cell = w_.grid.at(b.gridX, b.gridY);
  tFlask& flask = *cell.flask;
  // A broken flask takes nothing more.
  if (flask.isBroken == 1) return lost();
  if (flask.sameColour(b.color.r, b.color.g, b.color.b)) {
    ++flask.blobsIn;
    w_.splashes.add(b.x, b.y);
    ev.playSound("sndBlobRight", random(0.8f, 1.0f), random(0.95f, 1.05f));
    if (flask.gauge) flask.gauge->setCount(flask.blobsIn);
    // The boil effect starts only once: when the count reaches blobsRequired while playStatus is 0
    // and no effect exists yet.
    if (ev.playStatus() == 0 && flask.blobsIn >= flask.blobsRequired && !flask.fx && w_.grid.library &&
        w_.grid.particleManager) {
      if (auto source = w_.grid.library->GetEffect("flaskboil")) {
        flask.fx = particles::CopyEffect(source, w_.grid.particleManager.get(), 0);
        if (flask.fx) {
          flask.fx->SetPosition(static_cast<float>(cell.x), static_cast<float>(cell.y + 12 * w_.yScale));
          flask.fx->SetSizex(static_cast<float>(w_.xScale));
          w_.grid.particleManager->addeffect(flask.fx);
        }
      }
    }
    return;
  }
  // A wrong colour stops any boil effect and marks the flask broken with its count set to zero. It
  // then fires help event 412, flags the world and puts out the flame.
  if (flask.fx) {
    flask.fx->softkill();
    flask.fx.reset();
  }
  flask.isBroken = 1;
  ev.playSound("sndGlassBreak", random(0.7f, 1.0f), random(0.95f, 1.05f));
  flask.blobsIn = 0;
  if (flask.gauge) flask.gauge->setCount(0);
  ev.fireHelp(kHelpFlaskBroken, 0);
  w_.flasksBroken = 1;
  w_.tubeFlame.unlight();
}

}  // namespace tubes
