// The zodiac tiles pictures: the board's cells (empty, start, plate), the twelve signs drawn
// white so the game tints them, the board's nine-part frame and the queue's slot.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "art/effects.h"
#include "art/style.h"
#include "puzzles/puzzle_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

constexpr int kZodiacCell = 128;

// A sign's pen path in a unit box: straight lines, quadratic curves and circles.
struct Pen {
  enum Kind { Line, Curve, Circle } kind;
  float a, b, c, d, e = 0, f = 0;  // Line: x0 y0 x1 y1; Curve: x0 y0 cx cy x1 y1; Circle: cx cy r
};

constexpr Pen L(float x0, float y0, float x1, float y1) { return {Pen::Line, x0, y0, x1, y1}; }
constexpr Pen Q(float x0, float y0, float cx, float cy, float x1, float y1) {
  return {Pen::Curve, x0, y0, cx, cy, x1, y1};
}
constexpr Pen O(float cx, float cy, float r) { return {Pen::Circle, cx, cy, r, 0}; }

// The twelve signs of the zodiac, ram to fishes, as their usual glyphs.
const std::array<std::vector<Pen>, 12>& signPaths() {
  static const std::array<std::vector<Pen>, 12> s{{
      {L(0.5f, 0.88f, 0.5f, 0.42f), Q(0.5f, 0.42f, 0.46f, 0.12f, 0.3f, 0.14f),
       Q(0.3f, 0.14f, 0.12f, 0.18f, 0.16f, 0.42f), Q(0.5f, 0.42f, 0.54f, 0.12f, 0.7f, 0.14f),
       Q(0.7f, 0.14f, 0.88f, 0.18f, 0.84f, 0.42f)},
      {O(0.5f, 0.64f, 0.2f), Q(0.16f, 0.14f, 0.3f, 0.44f, 0.5f, 0.44f), Q(0.5f, 0.44f, 0.7f, 0.44f, 0.84f, 0.14f)},
      {L(0.38f, 0.26f, 0.38f, 0.74f), L(0.62f, 0.26f, 0.62f, 0.74f), Q(0.18f, 0.16f, 0.5f, 0.34f, 0.82f, 0.16f),
       Q(0.18f, 0.84f, 0.5f, 0.66f, 0.82f, 0.84f)},
      {O(0.3f, 0.4f, 0.1f), Q(0.3f, 0.3f, 0.6f, 0.12f, 0.86f, 0.32f), O(0.7f, 0.6f, 0.1f),
       Q(0.7f, 0.7f, 0.4f, 0.88f, 0.14f, 0.68f)},
      {O(0.28f, 0.64f, 0.11f), Q(0.38f, 0.6f, 0.22f, 0.16f, 0.54f, 0.16f), Q(0.54f, 0.16f, 0.82f, 0.18f, 0.64f, 0.56f),
       Q(0.64f, 0.56f, 0.54f, 0.84f, 0.84f, 0.8f)},
      {L(0.14f, 0.26f, 0.14f, 0.76f), Q(0.14f, 0.34f, 0.26f, 0.16f, 0.34f, 0.34f), L(0.34f, 0.34f, 0.34f, 0.76f),
       Q(0.34f, 0.34f, 0.46f, 0.16f, 0.54f, 0.34f), L(0.54f, 0.34f, 0.54f, 0.84f),
       Q(0.54f, 0.5f, 0.9f, 0.36f, 0.76f, 0.66f), Q(0.76f, 0.66f, 0.66f, 0.84f, 0.5f, 0.9f)},
      {L(0.14f, 0.8f, 0.86f, 0.8f), L(0.14f, 0.62f, 0.34f, 0.62f), Q(0.34f, 0.62f, 0.2f, 0.26f, 0.5f, 0.26f),
       Q(0.5f, 0.26f, 0.8f, 0.26f, 0.66f, 0.62f), L(0.66f, 0.62f, 0.86f, 0.62f)},
      {L(0.14f, 0.26f, 0.14f, 0.72f), Q(0.14f, 0.34f, 0.26f, 0.16f, 0.34f, 0.34f), L(0.34f, 0.34f, 0.34f, 0.72f),
       Q(0.34f, 0.34f, 0.46f, 0.16f, 0.54f, 0.34f), L(0.54f, 0.34f, 0.54f, 0.72f),
       Q(0.54f, 0.72f, 0.58f, 0.86f, 0.8f, 0.84f), L(0.8f, 0.84f, 0.7f, 0.74f), L(0.8f, 0.84f, 0.7f, 0.92f)},
      {L(0.18f, 0.84f, 0.82f, 0.2f), L(0.82f, 0.2f, 0.5f, 0.2f), L(0.82f, 0.2f, 0.82f, 0.52f),
       L(0.3f, 0.44f, 0.58f, 0.72f)},
      {L(0.12f, 0.28f, 0.28f, 0.72f), Q(0.28f, 0.72f, 0.32f, 0.2f, 0.5f, 0.24f), L(0.5f, 0.24f, 0.52f, 0.72f),
       O(0.66f, 0.66f, 0.12f), Q(0.54f, 0.72f, 0.56f, 0.92f, 0.36f, 0.9f)},
      {L(0.12f, 0.44f, 0.28f, 0.3f), L(0.28f, 0.3f, 0.44f, 0.44f), L(0.44f, 0.44f, 0.6f, 0.3f),
       L(0.6f, 0.3f, 0.76f, 0.44f), L(0.76f, 0.44f, 0.88f, 0.32f), L(0.12f, 0.7f, 0.28f, 0.56f),
       L(0.28f, 0.56f, 0.44f, 0.7f), L(0.44f, 0.7f, 0.6f, 0.56f), L(0.6f, 0.56f, 0.76f, 0.7f),
       L(0.76f, 0.7f, 0.88f, 0.58f)},
      {Q(0.2f, 0.14f, 0.46f, 0.5f, 0.2f, 0.86f), Q(0.8f, 0.14f, 0.54f, 0.5f, 0.8f, 0.86f), L(0.2f, 0.5f, 0.8f, 0.5f)},
  }};
  return s;
}

Mask signMask(int sign, float width) {
  Mask m(kZodiacCell, kZodiacCell);
  const float box = 84, left = (kZodiacCell - box) / 2, top = (kZodiacCell - box) / 2;
  const auto X = [&](float u) { return left + u * box; };
  const auto Y = [&](float v) { return top + v * box; };
  for (const Pen& p : signPaths()[static_cast<std::size_t>(sign)]) {
    std::vector<Point> pts;
    if (p.kind == Pen::Line) {
      pts = {{X(p.a), Y(p.b)}, {X(p.c), Y(p.d)}};
    } else if (p.kind == Pen::Curve) {
      appendQuadratic(pts, {X(p.a), Y(p.b)}, {X(p.c), Y(p.d)}, {X(p.e), Y(p.f)}, 16);
    } else {
      for (int i = 0; i <= 32; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / 32;
        pts.push_back({X(p.a + p.c * std::cos(t)), Y(p.b + p.c * std::sin(t))});
      }
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
      addCapsule(m, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, width);
  }
  return m;
}

// A sign, drawn white for the game to tint: an enamelled glyph with a lit upper edge, a dark rim
// and a soft shadow, so it reads on a pale plate and on the dark slot alike.
Canvas signCell(int sign) {
  Canvas c(kZodiacCell, kZodiacCell);
  const Mask body = signMask(sign, 9);
  c.fill(blurred(shifted(grown(body, 2), 2, 3), 2.5f), solid(rgb(0x000000)), Blend::Over, 0.45f);
  c.fill(grown(body, 2.2f), solid(rgb(0x1A1008)), Blend::Over, 0.9f);
  c.fill(body, linearGradient(0, 22, 0, 106, {{0, rgb(0xFFFFFF)}, {1, rgb(0xC8C8C8)}}));
  bevel(c, body, 2.5f, 0.6f);
  c.fill(intersected(signMask(sign, 2.5f), shifted(body, 1, 1)), solid(rgb(0xFFFFFF)), Blend::Over, 0.6f);
  return c;
}

Canvas signsSheet() {
  std::vector<Canvas> cells;
  for (int s = 0; s < 12; ++s) cells.push_back(signCell(s));
  return joinedStrip(cells, kZodiacCell, kZodiacCell);
}

// The board's stone: deep lapis with flecks of gold, one slab across every cell.
Paint lapisPaint(std::uint32_t seed) {
  return [seed](float x, float y) {
    const float v = fbm(x / 30, y / 30, 4, seed);
    const Color stone = mix(rgb(0x141C48), rgb(0x2C3C86), v);
    return hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) > 0.985f ? rgb(0xE8C060) : stone;
  };
}

// 0 an empty cell: a carved socket in the lapis board, a gold inlay along the cell's edges (two
// cells meeting make one line) and the twelve-point wheel faintly cut into its floor; 1 the start
// cell: the socket with a glowing gold sun; 2 a laid tile: an ivory stone plate over the whole cell,
// tinted by the level.
Canvas cellFrame(int f) {
  Canvas c(kZodiacCell, kZodiacCell);
  Mask all(kZodiacCell, kZodiacCell, 1);
  if (f == 2) {
    Mask plate(kZodiacCell, kZodiacCell);
    addRoundRect(plate, 1, 1, kZodiacCell - 2, kZodiacCell - 2, 8);
    c.fill(all, solid(rgb(0x3A3228)));
    c.fill(plate, [](float x, float y) {
      const float v = fbm(x / 40, y / 40, 4, 2121);
      const float vein = std::clamp(std::abs(fbm(x / 46 + 3, y / 70, 4, 2122) - 0.5f) / 0.012f, 0.0f, 1.0f);
      return mix(rgb(0xE4DED2), rgb(0xFFFFFF), v).scaled(0.9f + 0.1f * vein);
    });
    Mask border(kZodiacCell, kZodiacCell);
    addRoundRect(border, 12, 12, kZodiacCell - 24, kZodiacCell - 24, 8);
    paintCarved(c, subtracted(border, shrunk(border, 2)), rgb(0x8A8276), 1, 0.7f);
    bevel(c, plate, 6, 0.6f);
    return c;
  }
  c.fill(all, lapisPaint(1717));
  Mask inlay = subtracted(all, shrunk(all, 2.5f));
  paintGold(c, inlay, 0, kZodiacCell);
  Mask socket(kZodiacCell, kZodiacCell);
  addRoundRect(socket, 13, 13, kZodiacCell - 26, kZodiacCell - 26, 12);
  Mask bead = subtracted(grown(socket, 3), socket);
  paintGold(c, bead, 10, kZodiacCell - 10);
  c.fill(socket, radialGradient(64, 70, 70, {{0, rgb(0x1C2458)}, {1, rgb(0x080A20)}}));
  // Shadow under the socket's upper lip.
  Mask shade = intersected(socket, shifted(scaledMask(blurred(subtracted(all, socket), 5), 1.6f), 2, 3));
  c.fill(shade, solid(rgb(0x000000)), Blend::Over, 0.8f);
  if (f == 0) {
    Mask wheel(kZodiacCell, kZodiacCell);
    addRing(wheel, 64, 64, 30, 28.5f);
    for (int i = 0; i < 12; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / 12;
      addCapsule(wheel, 64 + 30 * std::cos(a), 64 + 30 * std::sin(a), 64 + 36 * std::cos(a), 64 + 36 * std::sin(a),
                 1.5f);
      addEllipse(wheel, 64 + 41 * std::cos(a), 64 + 41 * std::sin(a), 1.8f, 1.8f);
    }
    c.fill(wheel, solid(rgb(0x6A7AC8)), Blend::Over, 0.35f);
  } else {
    Mask star(kZodiacCell, kZodiacCell), rays(kZodiacCell, kZodiacCell);
    addPolygon(star, starPoints(64, 64, 8, 34, 14));
    addPolygon(rays, starPoints(64, 64, 16, 46, 10, -78.75f));
    c.fill(blurred(rays, 6), solid(rgb(0xFFB040)), Blend::Add, 0.6f);
    c.fill(blurred(grown(star, 3), 3), solid(rgb(0x000000)), Blend::Over, 0.5f);
    paintGold(c, star, 30, 98);
    paintJewel(c, 64, 64, 8, palette::ruby);
  }
  return c;
}

// The board's frame: a 3 x 3 sheet of 64-pixel pieces (the game draws them at half size, edges
// stretched along the board). A moulding shaded by distance from the outer edge, so it is the same
// all along each side: a gold bead, a lacquered wooden cove, a gold fillet, a lapis band and an inner
// gold bead; gold stars with rubies at the corners.
Canvas borderSheet() {
  Canvas whole(192, 192);
  Mask outer(192, 192), inner(192, 192);
  addRoundRect(outer, 2, 2, 188, 188, 10);
  addRect(inner, 62, 62, 68, 68);
  const Mask rim = subtracted(outer, inner);
  const std::vector<float> distance = signedDistance(outer);
  const Paint gold = goldPaint(0, 8);
  whole.fill(rim, [&distance, &gold](float x, float y) {
    const int ix = std::clamp(static_cast<int>(x), 0, 191), iy = std::clamp(static_cast<int>(y), 0, 191);
    const float d = -distance[static_cast<std::size_t>(iy) * 192 + static_cast<std::size_t>(ix)];
    const auto band = [&gold](float t, float from, float to) { return gold(0, (t - from) / (to - from) * 8); };
    if (d < 5) return band(d, 0, 5);
    if (d < 7) return rgb(0x1A0A04);
    if (d < 38) {
      const float t = (d - 7) / 31;
      const float lit = 0.55f + 0.6f * std::sin(t * kPi) - 0.25f * t;
      return mix(rgb(0x240A04), rgb(0x6A2A12), std::clamp(lit, 0.0f, 1.0f));
    }
    if (d < 42) return band(d, 38, 42);
    if (d < 52) return mix(rgb(0x1C2660), rgb(0x2C3C86), 0.5f + 0.5f * std::sin((d - 42) / 10 * kPi));
    if (d < 56) return band(d, 52, 56);
    return rgb(0x0C0604).withAlpha(0.85f);
  });
  for (float x : {32.0f, 160.0f}) {
    for (float y : {32.0f, 160.0f}) {
      Mask star(192, 192);
      addPolygon(star, starPoints(x, y, 8, 26, 12, -90));
      dropShadow(whole, star, 1, 2, 2, 0.6f);
      paintGold(whole, star, y - 26, y + 26);
      paintJewel(whole, x, y, 9, palette::ruby);
    }
  }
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
Canvas zodiacStrip(int frames, int size, Draw draw) {
  std::vector<Canvas> cells;
  for (int f = 0; f < frames; ++f) cells.push_back(draw(f));
  return joinedStrip(cells, size, size);
}

}  // namespace

void registerZodiacPictures(Registry& registry) {
  addPngPicture(registry, "graphics/zodiactiles.png", {kZodiacCell, kZodiacCell, 3}, "2",
                [] { return zodiacStrip(3, kZodiacCell, cellFrame); });
  addPngPicture(registry, "graphics/zodiacsigns.png", {kZodiacCell, kZodiacCell, 12}, "2", signsSheet);
  addPngPicture(registry, "graphics/zodiacborder.png", {64, 64, 9}, "3", borderSheet);
  addPngPicture(registry, "graphics/zodiacnexttiles.png", {256, 256, 2}, "1",
                [] { return zodiacStrip(2, 256, slotFrame); });
}

}  // namespace pack
