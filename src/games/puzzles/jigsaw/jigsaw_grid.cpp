/*
 * Keeps the tiles of the picture puzzle, moves them, hit-tests them and draws them, plus the spark
 * particles shown when a tile lands home. Each piece has a fixed cell (targetX/targetY,
 * correctPiece) and the picture it shows now (piece), and home() tells whether the two agree.
 * swapMarked exchanges two tiles' pictures and places each at the other's cell. update then flies
 * them back, reports landings and rebuilds the LAYER_PLAY rects that pieceAt reads. draw must run
 * before drawBorder, because it sets the draw scale and the border's handle that drawBorder uses.
 */
#include "games/puzzles/jigsaw/jigsaw_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "services/globals.h"
#include "games/level_frame.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"
#include "ui/drawn_record.h"

namespace jigsaw {
namespace {

using platform::BlendMode;

// Flying tiles gain 0.75 px of speed per step until they reach 12 px per step.
constexpr float kAcceleration = 0.75f;
constexpr float kTopSpeed = 12;
constexpr float kOverlayFade = 0.005f;  // 200 steps from 1 to 0

// Cuts `count` square frames of TILE_SIZE from the image, starting at frame `first`.
platform::ImagePtr loadStrip(const std::string& name, int first, int count) {
  return platform::loadImageStrip(std::string(app::assetPrefix) + name, TILE_SIZE, TILE_SIZE, first, count);
}

void drawAt(const platform::ImagePtr& image, float x, float y, int frame) {
  if (image) ui::drawPiece(image, x, y, frame);
}

}  // namespace

// ---- Sparks

void tJigsawSparks::loadGraphics() {
  imgSpark = platform::loadImage(std::string(app::assetPrefix) + "graphics/twinkle1.png");
  if (imgSpark) platform::midHandleImage(imgSpark);
}

void tJigsawSparks::add(float cx, float cy, float half, int count) {
  auto spark = [&](float x, float y) {
    tJigsawSpark s;
    s.x = x;
    s.y = y;
    s.alpha = platform::randomFloatBetween(0.5f, 1.0f);
    s.rotSpeed = platform::randomFloatBetween(-10, 10);
    s.angle = static_cast<float>(platform::randomIntBetween(0, 359));
    // Speed is 1–2% of the offset from the centre, so sparks spread outward. A spark on the top
    // edge with half 64 starts rising at 0.64 to 1.28 px per step.
    s.xSpeed = platform::randomFloatBetween(0.01f, 0.02f) * (x - cx);
    s.ySpeed = platform::randomFloatBetween(0.01f, 0.02f) * (y - cy);
    list.push_back(s);
  };
  for (int i = 0; i < count; ++i) spark(cx + platform::randomFloatBetween(-half, half), cy - half);
  for (int i = 0; i < count; ++i) spark(cx + platform::randomFloatBetween(-half, half), cy + half);
  for (int i = 0; i < count; ++i) spark(cx - half, cy + platform::randomFloatBetween(-half, half));
  for (int i = 0; i < count; ++i) spark(cx + half, cy + platform::randomFloatBetween(-half, half));
}

void tJigsawSparks::update() {
  for (tJigsawSpark& s : list) {
    s.x += s.xSpeed;
    // Gravity adds 0.03 per step, with falling capped at 3 px per step.
    s.ySpeed = std::min(s.ySpeed + 0.03f, 3.0f);
    s.y += s.ySpeed;
    s.angle += s.rotSpeed;
    // Losing 0.02 alpha per step, a spark born at 1.0 lasts about 50 steps and is dropped below
    // 0.01.
    s.alpha -= 0.02f;
  }
  std::erase_if(list, [](const tJigsawSpark& s) { return s.alpha < 0.01f; });
}

void tJigsawSparks::draw() const {
  if (!imgSpark) return;
  platform::setBlendMode(BlendMode::Light);
  platform::setDrawColor(255, 255, 255);
  for (const tJigsawSpark& s : list) {
    // Scale follows alpha, so sparks shrink as they fade.
    platform::setDrawScale(s.alpha * 2, s.alpha * 2);
    platform::setDrawAlpha(s.alpha);
    platform::setDrawRotation(s.angle);
    platform::drawImage(imgSpark, s.x, s.y, 0);
  }
  platform::setDrawRotation(0);
  platform::setDrawScale(1, 1);
  platform::setBlendMode(BlendMode::Alpha);
}

// ---- The grid

void tJigsawGrid::initPieces(int xPos, int yPos) {
  list.assign(PIECE_COUNT, tJigsawPiece{});
  for (int r = 0; r < GRID_HEIGHT; ++r) {
    for (int c = 0; c < GRID_WIDTH; ++c) {
      tJigsawPiece& p = grid(c, r);
      p.x = p.targetX = static_cast<float>(xPos) + static_cast<float>(c) * TILE_SIZE * xScale;
      p.y = p.targetY = static_cast<float>(yPos) + TILE_SIZE * yScale * static_cast<float>(r);
      p.gridX = c;
      p.gridY = r;
      // Every tile starts holding its own picture, so the board is solved until shuffle runs.
      p.piece = p.correctPiece = r * GRID_WIDTH + c;
      p.alpha = 1;
    }
  }
}

void tJigsawGrid::loadGraphics(const std::string& puzzleFile) {
  imgBorder = loadStrip("graphics/jigsaw_border.png", 0, 9);
  imgHighlights = loadStrip("graphics/jigsaw_highlights.png", 0, 4);
  // The strip's first PIECE_COUNT frames go to slot 1, shown on home tiles and as the hover glow.
  // The next PIECE_COUNT go to slot 0, shown on loose and flying tiles.
  imgPuzzle[1] = loadStrip("graphics/puzzlepics/" + puzzleFile, 0, PIECE_COUNT);
  imgPuzzle[0] = loadStrip("graphics/puzzlepics/" + puzzleFile, PIECE_COUNT, PIECE_COUNT);
  for (const auto& image : {imgHighlights, imgPuzzle[0], imgPuzzle[1]}) {
    if (image) platform::midHandleImage(image);
  }
  sparks.loadGraphics();
}

void tJigsawGrid::shuffle() {
  if (list.size() != PIECE_COUNT) return;
  // Random pair swaps, which may pick the same cell twice, repeat until no tile is home. At least
  // one swap always happens.
  do {
    const int c1 = platform::randomIntBetween(0, GRID_WIDTH - 1);
    const int r1 = platform::randomIntBetween(0, GRID_HEIGHT - 1);
    const int c2 = platform::randomIntBetween(0, GRID_WIDTH - 1);
    const int r2 = platform::randomIntBetween(0, GRID_HEIGHT - 1);
    std::swap(grid(c1, r1).piece, grid(c2, r2).piece);
  } while (numberCorrect() != 0);
}

int tJigsawGrid::numberCorrect() const {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const tJigsawPiece& p) { return p.home(); }));
}

int tJigsawGrid::countMarked() const {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const tJigsawPiece& p) { return p.marked; }));
}

void tJigsawGrid::swapMarked(bool playing) {
  tJigsawPiece* a = nullptr;
  tJigsawPiece* b = nullptr;
  for (tJigsawPiece& p : list) {
    if (!p.marked) continue;
    // Marks are cleared as they are found, so a lone marked tile is unmarked and nothing moves.
    p.marked = 0;
    if (!a) {
      a = &p;
    } else {
      b = &p;
      break;
    }
  }
  if (!a || !b) return;
  // Each tile starts at the other's cell carrying the other's picture, then flies back to its own
  // cell, so the pictures appear to trade places.
  a->x = b->targetX;
  a->y = b->targetY;
  b->x = a->targetX;
  b->y = a->targetY;
  std::swap(a->piece, b->piece);
  for (tJigsawPiece* p : {a, b}) {
    p->moveAngle = platform::atan2Degrees(p->targetY - p->y, p->targetX - p->x);
    p->moving = 1;
    p->speed = 0;
  }
  refreshCollisionLayer(playing);
}

tLandings tJigsawGrid::update(bool playing) {
  tLandings landings;
  for (std::size_t i = 0; i < list.size(); ++i) {
    tJigsawPiece& p = list[i];
    if (p.moving) {
      p.speed = std::min(p.speed + kAcceleration, kTopSpeed);
      p.x += static_cast<float>(platform::cosDegrees(p.moveAngle)) * p.speed;
      p.y += static_cast<float>(platform::sinDegrees(p.moveAngle)) * p.speed;
      // A tile lands once the gap left is no more than one step at its current speed; it snaps
      // onto the target so it never overshoots.
      if (std::hypot(p.targetX - p.x, p.targetY - p.y) <= p.speed) {
        p.x = p.targetX;
        p.y = p.targetY;
        p.speed = 0;
        p.moving = 0;
        landings.arrived.push_back(static_cast<int>(i));
        if (p.home()) landings.arrivedHome.push_back(static_cast<int>(i));
      }
    } else if (p.home()) {
      // A resting home tile fades its overlay by 0.005 per step, from 1 to 0 in 200 steps.
      p.alpha = std::max(p.alpha - kOverlayFade, 0.0f);
    }
  }
  // Landed tiles change what can be clicked, so the rects are rebuilt only then.
  if (!landings.arrived.empty()) refreshCollisionLayer(playing);
  return landings;
}

void tJigsawGrid::lockBoard() {
  // With no rects, pieceAt finds nothing and clicks are ignored.
  platform::clearHitLayers(games::LAYER_PLAY);
  for (tJigsawPiece& p : list) p.marked = 0;
}

void tJigsawGrid::refreshCollisionLayer(bool playing) const {
  platform::clearHitLayers(games::LAYER_PLAY);
  if (!playing) return;
  const platform::DrawStateScope drawState;
  platform::setDrawScale(1, 1);
  const float h = TILE_SIZE * xScale * 0.5f;
  const auto w = static_cast<float>(platform::truncateToInt(TILE_SIZE * xScale));
  const auto ht = static_cast<float>(platform::truncateToInt(TILE_SIZE * yScale));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const tJigsawPiece& p = list[i];
    // Only loose tiles at rest get a rect, each tagged with its list index, which pieceAt hands
    // back as mouseOver.
    if (p.home() || p.moving) continue;
    platform::hitTestRect(static_cast<float>(platform::truncateToInt(p.x - h)),
                          static_cast<float>(platform::truncateToInt(p.y - h)), w, ht, 0, games::LAYER_PLAY,
                          static_cast<platform::HitTag>(i));
  }
}

int tJigsawGrid::pieceAt(float x, float y) {
  const auto tags = platform::probeRect(static_cast<float>(platform::truncateToInt(x)),
                                        static_cast<float>(platform::truncateToInt(y)), games::LAYER_PLAY);
  for (platform::HitTag tag : tags) {
    // Tags outside the piece range are skipped; -1 means no tile is there.
    if (tag >= 0 && tag < PIECE_COUNT) return tag;
  }
  return -1;
}

// ---- Drawing

void tJigsawGrid::draw(float fade, int mouseOver) const {
  if (list.size() != PIECE_COUNT) return;
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setBlendMode(BlendMode::Alpha);
  platform::setDrawScale(xScale, yScale);
  platform::setDrawAlpha(fade);
  if (imgBorder) platform::midHandleImage(imgBorder);
  const tJigsawPiece& ornament = grid(2, 0);
  // Highlight frame 3 is an ornament drawn one cell above column 2 of the top row.
  drawAt(imgHighlights, ornament.targetX, ornament.targetY - TILE_SIZE * yScale, 3);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const tJigsawPiece& p = list[i];
    // Flying tiles are left to drawMovingTiles.
    if (p.moving) continue;
    platform::setBlendMode(BlendMode::Alpha);
    platform::setDrawAlpha(fade);
    if (!p.home()) {
      drawAt(imgPuzzle[0], p.x, p.y, p.piece);
      // Under the picture's slot-0 frame, highlight frame 0 frames the loose tile. Hover and
      // marking each add a quarter-alpha light-blended layer.
      drawAt(imgHighlights, p.x, p.y, 0);
      if (static_cast<int>(i) == mouseOver) {
        platform::setBlendMode(BlendMode::Light);
        platform::setDrawAlpha(fade * 0.25f);
        drawAt(imgPuzzle[1], p.x, p.y, p.piece);
      }
      if (p.marked) {
        platform::setBlendMode(BlendMode::Light);
        platform::setDrawAlpha(fade * 0.25f);
        drawAt(imgHighlights, p.x, p.y, 1);
      }
    } else {
      drawAt(imgPuzzle[1], p.x, p.y, p.piece);
      // The overlay follows the screen's fade too, so it does not outlast the picture beneath.
      if (p.alpha > 0) {
        platform::setDrawAlpha(p.alpha * fade);
        drawAt(imgPuzzle[0], p.x, p.y, p.piece);
      }
    }
  }
  platform::setBlendMode(BlendMode::Alpha);
  platform::setDrawAlpha(fade * 0.8f);
  for (const tJigsawPiece& p : list) {
    // Highlight frame 2, at 0.8 of the fade, marks each cell a tile is flying to.
    if (p.moving) drawAt(imgHighlights, p.targetX, p.targetY, 2);
  }
}

void tJigsawGrid::drawBorder(float fade) const {
  if (list.size() != PIECE_COUNT || !imgBorder) return;
  platform::setBlendMode(BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setDrawAlpha(fade);
  const int right = GRID_WIDTH - 1;
  const int bottom = GRID_HEIGHT - 1;
  auto at = [&](int c, int r, int frame) { drawAt(imgBorder, grid(c, r).targetX, grid(c, r).targetY, frame); };
  // Border frames form a 3 × 3 set: corners 0, 2, 6, 8, left and right sides 3 and 5, top and
  // bottom 1 and 7. Each is drawn at an edge cell's centre.
  at(0, 0, 0);
  at(right, 0, 2);
  at(0, bottom, 6);
  at(right, bottom, 8);
  for (int r = 1; r < bottom; ++r) {
    at(0, r, 3);
    at(right, r, 5);
  }
  for (int c = 1; c < right; ++c) {
    at(c, 0, 1);
    at(c, bottom, 7);
  }
}

void tJigsawGrid::drawMovingTiles(float fade) const {
  if (!imgPuzzle[0]) return;
  // Enlarged by a tenth, with a black half-alpha copy 16 px down and right as a shadow, a flying
  // tile looks lifted off the board.
  platform::setDrawScale(xScale * 1.1f, yScale * 1.1f);
  for (const tJigsawPiece& p : list) {
    if (!p.moving) continue;
    platform::setDrawColor(0, 0, 0);
    platform::setDrawAlpha(fade * 0.5f);
    platform::drawImage(imgPuzzle[0], p.x + 16, p.y + 16, p.piece);
    platform::setDrawColor(255, 255, 255);
    platform::setDrawAlpha(fade);
    platform::drawImage(imgPuzzle[0], p.x, p.y, p.piece);
  }
  platform::setDrawScale(1, 1);
}

}  // namespace jigsaw
