// The zodiac tiles pictures: the board's cells (empty, start, plate), twelve star signs drawn
// white so the game tints them, the board's nine-part frame and the queue's slot.
#include <array>
#include <cmath>
#include <vector>

#include "art/effects.h"
#include "art/style.h"
#include "level/puzzle_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

constexpr int kCell = 128;

struct Stroke {
  float x0, y0, x1, y1;
};

// Twelve star-sign marks in a unit box: lines of a constellation.
const std::array<std::vector<Stroke>, 12>& signStrokes() {
  static const std::array<std::vector<Stroke>, 12> s{{
      {{0.2f, 0.8f, 0.5f, 0.2f}, {0.5f, 0.2f, 0.8f, 0.8f}, {0.32f, 0.55f, 0.68f, 0.55f}},
      {{0.2f, 0.3f, 0.8f, 0.3f}, {0.2f, 0.7f, 0.8f, 0.7f}, {0.4f, 0.3f, 0.4f, 0.7f}, {0.6f, 0.3f, 0.6f, 0.7f}},
      {{0.5f, 0.15f, 0.5f, 0.85f}, {0.25f, 0.4f, 0.75f, 0.4f}, {0.3f, 0.85f, 0.7f, 0.85f}},
      {{0.2f, 0.2f, 0.8f, 0.8f}, {0.8f, 0.2f, 0.2f, 0.8f}, {0.5f, 0.15f, 0.5f, 0.85f}},
      {{0.2f, 0.5f, 0.8f, 0.5f}, {0.65f, 0.3f, 0.8f, 0.5f}, {0.65f, 0.7f, 0.8f, 0.5f}, {0.3f, 0.3f, 0.3f, 0.7f}},
      {{0.2f, 0.75f, 0.4f, 0.25f}, {0.4f, 0.25f, 0.6f, 0.75f}, {0.6f, 0.75f, 0.8f, 0.25f}},
      {{0.25f, 0.25f, 0.75f, 0.25f}, {0.75f, 0.25f, 0.75f, 0.75f}, {0.75f, 0.75f, 0.25f, 0.75f}, {0.25f, 0.75f, 0.25f, 0.25f}},
      {{0.5f, 0.15f, 0.2f, 0.55f}, {0.5f, 0.15f, 0.8f, 0.55f}, {0.2f, 0.55f, 0.5f, 0.85f}, {0.8f, 0.55f, 0.5f, 0.85f}},
      {{0.2f, 0.2f, 0.45f, 0.8f}, {0.45f, 0.8f, 0.8f, 0.2f}, {0.55f, 0.55f, 0.8f, 0.8f}},
      {{0.15f, 0.5f, 0.35f, 0.3f}, {0.35f, 0.3f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.65f, 0.3f}, {0.65f, 0.3f, 0.85f, 0.5f},
       {0.3f, 0.75f, 0.7f, 0.75f}},
      {{0.5f, 0.15f, 0.5f, 0.85f}, {0.2f, 0.5f, 0.8f, 0.5f}, {0.3f, 0.25f, 0.7f, 0.25f}},
      {{0.2f, 0.8f, 0.8f, 0.2f}, {0.55f, 0.2f, 0.8f, 0.2f}, {0.8f, 0.2f, 0.8f, 0.45f}, {0.3f, 0.45f, 0.55f, 0.7f}},
  }};
  return s;
}

// A sign: white strokes with star points at their ends, a soft dark rim so it reads on any plate.
Canvas signCell(int sign) {
  Canvas c(kCell, kCell);
  Mask lines(kCell, kCell), stars(kCell, kCell);
  const float box = 80, left = (kCell - box) / 2, top = (kCell - box) / 2;
  for (const Stroke& s : signStrokes()[static_cast<std::size_t>(sign)]) {
    const float x0 = left + s.x0 * box, y0 = top + s.y0 * box, x1 = left + s.x1 * box, y1 = top + s.y1 * box;
    addCapsule(lines, x0, y0, x1, y1, 7);
    addPolygon(stars, starPoints(x0, y0, 4, 9, 3));
    addPolygon(stars, starPoints(x1, y1, 4, 9, 3));
  }
  const Mask body = united(lines, stars);
  c.fill(blurred(grown(body, 3), 2), solid(rgb(0x1A1008)), Blend::Over, 0.6f);
  c.fill(body, linearGradient(0, 20, 0, 108, {{0, rgb(0xFFFFFF)}, {1, rgb(0xD8D8D8)}}));
  return c;
}

Canvas signsSheet() {
  std::vector<Canvas> cells;
  for (int s = 0; s < 12; ++s) cells.push_back(signCell(s));
  return joinedStrip(cells, kCell, kCell);
}

// 0 an empty cell (a dark inset), 1 the start cell (inset with a gold star), 2 a tile's plate
// (light stone, tinted by the level).
Canvas cellFrame(int f) {
  Canvas c(kCell, kCell);
  Mask square(kCell, kCell);
  addRoundRect(square, 4, 4, kCell - 8, kCell - 8, 12);
  if (f == 2) {
    dropShadow(c, square, 2, 3, 4, 0.5f);
    c.fill(square, radialGradient(54, 48, 90, {{0, rgb(0xFFFFFF)}, {1, rgb(0xC8C4BC)}}));
    bevel(c, square, 6, 0.7f);
    return c;
  }
  paintInset(c, square, 6, 4, kCell - 4);
  if (f == 1) {
    Mask star(kCell, kCell);
    addPolygon(star, starPoints(64, 64, 8, 40, 16));
    c.fill(blurred(grown(star, 3), 3), solid(rgb(0x000000)), Blend::Over, 0.4f);
    paintGold(c, star, 24, 104);
  }
  return c;
}

// The board's frame: a 3 x 3 sheet of 64-pixel gilt-wood pieces, corners and edges.
Canvas borderSheet() {
  Canvas whole(192, 192);
  Mask outer(192, 192), inner(192, 192);
  addRoundRect(outer, 2, 2, 188, 188, 22);
  addRect(inner, 64, 64, 64, 64);
  const Mask rim = subtracted(outer, inner);
  paintFramedWood(whole, rim, 41, 9);
  Mask lip(192, 192);
  addRect(lip, 54, 54, 84, 84);
  paintGold(whole, subtracted(lip, inner), 54, 138);
  std::vector<Canvas> cells;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) cells.push_back(cropped(whole, col * 64, row * 64, 64, 64));
  }
  return joinedStrip(cells, 64, 64);
}

// The queue's slot: 0 a dark round back, 1 its gilt ring.
Canvas slotFrame(int f) {
  Canvas c(256, 256);
  if (f == 0) {
    Mask back(256, 256);
    addEllipse(back, 128, 128, 118, 118);
    c.fill(back, radialGradient(128, 110, 130, {{0, rgb(0x3A2C50)}, {1, rgb(0x120A1E)}}), Blend::Over, 0.9f);
    return c;
  }
  Mask ring(256, 256);
  addRing(ring, 128, 128, 124, 104);
  dropShadow(c, ring, 2, 4, 5, 0.5f);
  paintGold(c, ring, 4, 252);
  return c;
}

template <typename Draw>
Canvas strip(int frames, int size, Draw draw) {
  std::vector<Canvas> cells;
  for (int f = 0; f < frames; ++f) cells.push_back(draw(f));
  return joinedStrip(cells, size, size);
}

}  // namespace

void registerZodiacPictures(Registry& registry) {
  addPngPicture(registry, "graphics/zodiactiles.png", {kCell, kCell, 3}, "1", [] { return strip(3, kCell, cellFrame); });
  addPngPicture(registry, "graphics/zodiacsigns.png", {kCell, kCell, 12}, "1", signsSheet);
  addPngPicture(registry, "graphics/zodiacborder.png", {64, 64, 9}, "1", borderSheet);
  addPngPicture(registry, "graphics/zodiacnexttiles.png", {256, 256, 2}, "1", [] { return strip(2, 256, slotFrame); });
}

}  // namespace pack
