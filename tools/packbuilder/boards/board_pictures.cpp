// The match-three board's pictures. Tiles are jewels of distinct colour and shape, drawn at twice
// the cell size; frame 0 is the tile at rest and frames 1 to 11 sweep a shine across it and light
// it up (the game plays them forward and back while the tile is hovered). Cells, blocks, chains and
// border rims are 64 x 64 cells drawn at the board's scale.
#include "boards/board_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/style.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

constexpr int kTile = 128;
constexpr int kBoardCell = 64;
constexpr int kTileFrames = 12;

float boardSmoothStep(float a, float b, float v) {
  float t = std::clamp((v - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Rounds the convex corners of a shape.
Mask rounded(const Mask& m, float radius) { return grown(shrunk(m, radius), radius); }

std::vector<Point> polyline(std::initializer_list<Point> corners, std::initializer_list<Point> controls,
                            int steps = 14) {
  // Quadratic pieces: corner[i] -> corner[i + 1] bent towards controls[i]; the last piece closes.
  std::vector<Point> c(corners), k(controls), out;
  for (std::size_t i = 0; i < c.size(); ++i) appendQuadratic(out, c[i], k[i], c[(i + 1) % c.size()], steps);
  return out;
}

// ---- Tiles ----------------------------------------------------------------------------------------

struct Jewel {
  Color base;
  Color deep;    // the colour at the girdle
  float facets;  // 0 for a smooth (pearl) surface
  bool pearly;
};

Mask jewelShape(int number) {
  Mask m(kTile, kTile);
  switch (number) {
    case 1:  // ruby heart
      addPolygon(m, polyline({{64, 108}, {19, 56}, {42, 22}, {64, 40}, {86, 22}, {109, 56}},
                             {{26, 88}, {11, 28}, {58, 18}, {70, 18}, {117, 28}, {102, 88}}));
      return rounded(m, 3);
    case 2: {  // sapphire drop
      std::vector<Point> p;
      appendQuadratic(p, {64, 14}, {40, 46}, {30, 76}, 16);
      for (int i = 0; i <= 24; ++i) {
        float a = kPi - kPi * i / 24.0f;
        p.push_back({64 + 34 * std::cos(a), 76 + 34 * std::sin(a)});
      }
      appendQuadratic(p, {98, 76}, {88, 46}, {64, 14}, 16);
      addPolygon(m, p);
      return rounded(m, 3);
    }
    case 3:  // emerald, step cut
      addPolygon(m, {{46, 18}, {82, 18}, {100, 36}, {100, 92}, {82, 110}, {46, 110}, {28, 92}, {28, 36}});
      return rounded(m, 3);
    case 4:  // amber cabochon
      addEllipse(m, 64, 64, 44, 44);
      return m;
    case 5:  // amethyst star
      addPolygon(m, starPoints(64, 68, 5, 57, 28));
      return rounded(m, 5);
    case 6: {  // moonstone crescent
      Mask cut(kTile, kTile);
      addEllipse(m, 62, 64, 46, 46);
      addEllipse(cut, 88, 50, 36, 36);
      return rounded(subtracted(m, cut), 4);
    }
    case 7:  // rose quartz flower
      for (int i = 0; i < 5; ++i) {
        float a = -kPi / 2 + i * 2 * kPi / 5;
        addEllipse(m, 64 + 25 * std::cos(a), 66 + 25 * std::sin(a), 21, 21);
      }
      addEllipse(m, 64, 66, 24, 24);
      return m;
    case 8:  // aquamarine lozenge
      addPolygon(m, {{64, 12}, {106, 64}, {64, 116}, {22, 64}});
      return rounded(m, 5);
    case 9:  // topaz hexagon
      addPolygon(m, regularPolygon(64, 64, 6, 48, -90));
      return rounded(m, 4);
    default:  // silver triangle
      addPolygon(m, regularPolygon(64, 72, 3, 56, -90));
      return rounded(m, 7);
  }
}

Jewel jewelLook(int number) {
  switch (number) {
    case 1:
      return {rgb(0xE8253E), rgb(0x5A0614), 1, false};
    case 2:
      return {rgb(0x3A78F0), rgb(0x0C1E5C), 1, false};
    case 3:
      return {rgb(0x2BC46E), rgb(0x06402A), 1, false};
    case 4:
      return {rgb(0xF59A22), rgb(0x6A2A04), 0.35f, false};
    case 5:
      return {rgb(0xB45CF0), rgb(0x380E5E), 1, false};
    case 6:
      return {rgb(0xF4EEE6), rgb(0x7E7C9E), 0, true};
    case 7:
      return {rgb(0xFF8EC0), rgb(0x8A2456), 0.6f, false};
    case 8:
      return {rgb(0x48E0E8), rgb(0x0A5460), 1, false};
    case 9:
      return {rgb(0xFFD83A), rgb(0x7A5206), 1, false};
    default:
      return {rgb(0xD6DCE6), rgb(0x3A4252), 1, false};
  }
}

// The jewel at rest: shadow, dark rim, faceted body lit from the top-left, bevel and a highlight.
Canvas jewelAtRest(const Mask& shape, const Jewel& look) {
  Canvas c(kTile, kTile);
  const std::vector<float> sd = signedDistance(shape);
  float depthMax = 1;
  double sx = 0, sy = 0, area = 0;
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      float k = shape.at(x, y);
      depthMax = std::max(depthMax, -sd[static_cast<std::size_t>(y) * kTile + x]);
      sx += k * x;
      sy += k * y;
      area += k;
    }
  const float cx = static_cast<float>(sx / area) + 0.5f, cy = static_cast<float>(sy / area) + 0.5f;

  dropShadow(c, grown(shape, 2), 3, 6, 5, 0.6f);
  c.fill(outlineOf(shape, 2.5f), solid(look.deep.scaled(0.45f)));
  c.fill(shape, [&](float x, float y) {
    const int ix = std::clamp(static_cast<int>(x), 0, kTile - 1), iy = std::clamp(static_cast<int>(y), 0, kTile - 1);
    const float depth = std::clamp(-sd[static_cast<std::size_t>(iy) * kTile + ix] / (depthMax * 0.6f), 0.0f, 1.0f);
    const float dx = x - cx, dy = y - cy;
    // Light from the top-left, 0 (away) to 1 (towards).
    const float light = std::clamp(0.5f - 0.5f * (dx + dy) / (depthMax * 2.2f), 0.0f, 1.0f);
    float facet = 1;
    if (look.facets > 0 && depth < 0.85f) {
      const int wedge = static_cast<int>(std::floor((std::atan2(dy, dx) + kPi) / (kPi / 4))) & 7;
      facet = 1 + look.facets * (0.16f * ((wedge * 5) % 8) / 7.0f - 0.08f);
    }
    Color body = mix(look.deep, look.base, 0.35f + 0.65f * std::sqrt(depth));
    body = body.scaled(facet * (0.72f + 0.5f * light));
    if (look.pearly) {
      // Soft colours playing over a pearly surface.
      const float a = std::atan2(dy, dx);
      body = mix(body, rgb(0xFFD2E6), 0.18f * (0.5f + 0.5f * std::sin(a * 2 + 1)));
      body = mix(body, rgb(0xC8E8FF), 0.18f * (0.5f + 0.5f * std::cos(a * 3)));
    }
    // Light caught inside the stone along its lower-right edge.
    const float rim = boardSmoothStep(0.0f, 0.25f, depth) * (1 - boardSmoothStep(0.25f, 0.5f, depth));
    const float far = std::clamp((dx + dy) / (depthMax * 2.0f), 0.0f, 1.0f);
    body = mix(body, mix(look.base, Color(1, 1, 1), 0.35f), rim * far * 0.8f);
    return body;
  });
  bevel(c, shape, 4, 0.45f);
  // The glossy highlight and a glint.
  Mask spot(kTile, kTile);
  addEllipse(spot, cx - depthMax * 0.55f, cy - depthMax * 0.6f, depthMax * 0.42f, depthMax * 0.24f);
  c.fill(intersected(blurred(spot, 3), shape), solid(Color(1, 1, 1)), Blend::Over, look.pearly ? 0.55f : 0.65f);
  sparkle(c, cx - depthMax * 0.7f, cy - depthMax * 0.55f, 9, Color(1, 1, 1), 0.9f);
  return c;
}

// Frame f of 12: a band of light sweeps from the top-left to the bottom-right and the stone warms.
Canvas jewelFrame(const Canvas& rest, const Mask& shape, const Jewel& look, int f) {
  Canvas c = rest;
  if (f == 0) return c;
  const float t = f / static_cast<float>(kTileFrames - 1);
  Canvas halo(kTile, kTile);
  glow(halo, shape, 7, mix(look.base, Color(1, 1, 1), 0.4f), 0.55f * t, Blend::Over);
  c.draw(halo, 0, 0, Blend::Under);
  const float band = -1.3f + 2.6f * t;
  Mask shine(kTile, kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      const float u = ((x - 64.0f) + (y - 64.0f)) / 110.0f;
      const float v = (u - band) / 0.13f;
      shine.at(x, y) = shape.at(x, y) * std::exp(-v * v) * 0.6f;
    }
  c.fill(shine, solid(rgb(0xFFF8E8)), Blend::Add);
  c.fill(shape, solid(mix(look.base, Color(1, 1, 1), 0.5f)), Blend::Add, 0.12f * t);
  if (f >= 5) sparkle(c, 86, 40, 6 + 10 * (t - 0.4f), Color(1, 1, 1), 0.9f);
  return c;
}

Canvas tileSheet(int number) {
  const Mask shape = jewelShape(number);
  const Jewel look = jewelLook(number);
  const Canvas rest = jewelAtRest(shape, look);
  std::vector<Canvas> cells;
  for (int f = 0; f < kTileFrames; ++f) cells.push_back(jewelFrame(rest, shape, look, f));
  return joinedStrip(cells, kTile, kTile);
}

// ---- Chains and padlock ----------------------------------------------------------------------------

std::vector<Point> turnedEllipsePoints(float cx, float cy, float a, float b, float degrees) {
  std::vector<Point> p;
  const float r = degrees * kPi / 180, cr = std::cos(r), sr = std::sin(r);
  for (int i = 0; i < 32; ++i) {
    const float t = i * 2 * kPi / 32;
    const float ex = a * std::cos(t), ey = b * std::sin(t);
    p.push_back({cx + ex * cr - ey * sr, cy + ex * sr + ey * cr});
  }
  return p;
}

// One oval link seen face-on, its long axis at `degrees`; `gap` opens it (a broken link).
Mask linkRing(int w, int h, float cx, float cy, float degrees, float length, bool gap = false) {
  Mask outer(w, h), inner(w, h);
  addPolygon(outer, turnedEllipsePoints(cx, cy, length, length * 0.6f, degrees));
  addPolygon(inner, turnedEllipsePoints(cx, cy, length - 2.8f, length * 0.6f - 2.8f, degrees));
  Mask ring = subtracted(outer, inner);
  if (gap) {
    Mask cut(w, h);
    const float r = degrees * kPi / 180;
    addEllipse(cut, cx + std::cos(r) * length, cy + std::sin(r) * length, 3, 3);
    ring = subtracted(ring, cut);
  }
  return ring;
}

// One link seen edge-on.
Mask linkEdge(int w, int h, float cx, float cy, float degrees, float length) {
  Mask m(w, h);
  const float r = degrees * kPi / 180, dx = std::cos(r) * (length - 1.5f), dy = std::sin(r) * (length - 1.5f);
  addCapsule(m, cx - dx, cy - dy, cx + dx, cy + dy, 3.6f);
  return m;
}

// Forged iron: dark outline, steel body shaded from the top, a bevel.
void paintIron(Canvas& c, const Mask& shape) {
  dropShadow(c, shape, 1, 2, 1.5f, 0.7f);
  c.fill(outlineOf(shape, 1.2f), solid(rgb(0x101216)));
  c.fill(shape, linearGradient(0, 0, static_cast<float>(c.width()), static_cast<float>(c.height()),
                               {{0, rgb(0xC9CED8)}, {0.5f, rgb(0x7C8494)}, {1, rgb(0x434A58)}}));
  bevel(c, shape, 1.5f, 0.6f);
}

// A chain crossing the cell from (x0, y0) to (x1, y1), links alternating face-on and edge-on.
Mask chainMask(float x0, float y0, float x1, float y1) {
  Mask m(kBoardCell, kBoardCell);
  const float degrees = std::atan2(y1 - y0, x1 - x0) * 180 / kPi;
  const float len = std::hypot(x1 - x0, y1 - y0);
  const int links = static_cast<int>(len / 9.5f);
  for (int i = 0; i <= links; ++i) {
    const float t = i / static_cast<float>(links);
    const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
    m = united(m, i % 2 == 0 ? linkRing(kBoardCell, kBoardCell, x, y, degrees, 6.5f)
                             : linkEdge(kBoardCell, kBoardCell, x, y, degrees, 6.5f));
  }
  return m;
}

void drawPadlock(Canvas& c, float cx, float cy, float k) {
  Mask shackle(c.width(), c.height());
  addRing(shackle, cx, cy - 6 * k, 6.5f * k, 4 * k);
  Mask lower(c.width(), c.height());
  addRect(lower, cx - 8 * k, cy - 6 * k, 16 * k, 12 * k);
  paintIron(c, subtracted(shackle, lower));
  Mask body(c.width(), c.height());
  addRoundRect(body, cx - 8 * k, cy - 3 * k, 16 * k, 13 * k, 3 * k);
  dropShadow(c, body, 1, 2, 1.5f, 0.6f);
  c.fill(outlineOf(body, 1.2f), solid(rgb(0x2A1604)));
  paintGold(c, body, cy - 3 * k, cy + 10 * k);
  Mask hole(c.width(), c.height());
  addEllipse(hole, cx, cy + 2 * k, 1.8f * k, 1.8f * k);
  addRect(hole, cx - 0.8f * k, cy + 2 * k, 1.6f * k, 4 * k);
  c.fill(hole, solid(rgb(0x1A0E04)));
}

// ---- Cells, blocks and enchantment --------------------------------------------------------------------

// An ordinary cell: a recessed panel of dark velvet, lit on its upper and left edges.
Canvas plainCell() {
  Canvas c(kBoardCell, kBoardCell);
  c.fillAll([](float x, float y) {
    const float n = fbm(x / 14, y / 14, 3, 501);
    Color col = mix(rgb(0x1C1226), rgb(0x2C1D34), n).withAlpha(0.8f);
    if (x < 1.5f || y < 1.5f) col = rgb(0x5A4470, 0.85f);
    if (x > kBoardCell - 1.5f || y > kBoardCell - 1.5f) col = rgb(0x0A060E, 0.9f);
    return col;
  });
  return c;
}

// The block under a tile: a gilded slab with an embossed lozenge pattern.
Canvas blockCell() {
  Canvas c(kBoardCell, kBoardCell);
  Mask slab(kBoardCell, kBoardCell);
  addRoundRect(slab, 1, 1, kBoardCell - 2, kBoardCell - 2, 6);
  c.fill(slab, [](float x, float y) {
    const float n = fbm(x / 9, y / 9, 4, 502);
    Color col = mix(rgb(0x8E6420), rgb(0xD2A44A), 0.35f + 0.5f * n);
    // A lozenge lattice pressed into the gold.
    const float u = std::fabs(std::fmod(x + y + 64, 16.0f) - 8), v = std::fabs(std::fmod(x - y + 64, 16.0f) - 8);
    if (std::min(u, v) < 1.0f) col = col.scaled(0.82f);
    return col;
  });
  bevel(c, slab, 4, 0.8f);
  c.fill(outlineOf(slab, 1), solid(rgb(0x3A2408)));
  return c;
}

Canvas chainCell(bool two) {
  Canvas c(kBoardCell, kBoardCell);
  paintIron(c, chainMask(4, 6, 60, 58));
  if (two) paintIron(c, chainMask(60, 6, 4, 58));
  drawPadlock(c, 32, 36, 1.1f);
  return c;
}

// The enchantment, drawn as light over the tile: a frosted crystal shell with a rune ring.
Canvas enchantmentCell() {
  Canvas c(kBoardCell, kBoardCell);
  Mask shell(kBoardCell, kBoardCell), inside(kBoardCell, kBoardCell);
  addRoundRect(shell, 3, 3, 58, 58, 10);
  addRoundRect(inside, 9, 9, 46, 46, 7);
  Mask edge = blurred(subtracted(shell, inside), 1.5f);
  c.fill(blurred(shell, 6), solid(rgb(0x2A78C8)), Blend::Add, 0.35f);
  c.fill(edge, solid(rgb(0x6FDCFF)), Blend::Add, 0.9f);
  Mask frost(kBoardCell, kBoardCell);
  const float strokes[][4] = {{8, 8, 24, 22},  {56, 8, 42, 20}, {8, 56, 22, 42},  {56, 56, 40, 44},
                              {20, 6, 26, 16}, {6, 40, 16, 36}, {58, 26, 48, 30}, {38, 58, 36, 48}};
  for (const auto& s : strokes) addCapsule(frost, s[0], s[1], s[2], s[3], 1.4f);
  c.fill(frost, solid(rgb(0xCFF4FF)), Blend::Add, 0.55f);
  Mask rune(kBoardCell, kBoardCell);
  addRing(rune, 32, 32, 23, 21.5f);
  for (int i = 0; i < 6; ++i) {
    const float a = i * kPi / 3;
    addEllipse(rune, 32 + 22.2f * std::cos(a), 32 + 22.2f * std::sin(a), 2.2f, 2.2f);
  }
  c.fill(rune, solid(rgb(0xC89BFF)), Blend::Add, 0.6f);
  for (auto [x, y] : {std::pair{9.0f, 9.0f}, {55.0f, 9.0f}, {9.0f, 55.0f}, {55.0f, 55.0f}})
    sparkle(c, x, y, 6, rgb(0xE8FAFF), 0.9f);
  return c;
}

// ---- Broken pieces ----------------------------------------------------------------------------------

Canvas iceShard(int quarter) {
  constexpr int k = 32;
  Canvas c(k, k);
  std::vector<Point> p{{3, 3}, {29, 5}, {26, 18}, {15, 29}, {4, 25}};
  const bool right = quarter == 1 || quarter == 3, bottom = quarter >= 2;
  for (Point& q : p) {
    if (right) q.x = k - q.x;
    if (bottom) q.y = k - q.y;
  }
  Mask m(k, k);
  addPolygon(m, p);
  c.fill(m, linearGradient(0, 0, k, k, {{0, rgb(0xE6FAFF, 0.95f)}, {1, rgb(0x5CB8E8, 0.8f)}}));
  bevel(c, m, 2, 0.7f);
  c.fill(outlineOf(m, 1), solid(rgb(0x1C4A70, 0.8f)));
  sparkle(c, right ? 20.0f : 12.0f, bottom ? 20.0f : 12.0f, 4, Color(1, 1, 1), 0.8f);
  return c;
}

Canvas chainPiece(int kind) {
  constexpr int k = 32;
  Canvas c(k, k);
  if (kind == 0) paintIron(c, linkRing(k, k, 16, 16, 20, 10));
  if (kind == 1) paintIron(c, linkEdge(k, k, 16, 16, 60, 10));
  if (kind == 2) paintIron(c, linkRing(k, k, 16, 16, -35, 10, true));
  return c;
}

Canvas padlockPiece() {
  Canvas c(32, 32);
  drawPadlock(c, 16, 17, 1.3f);
  return c;
}

// ---- Border rims ------------------------------------------------------------------------------------

// The rim's colour at distance d from the board's edge: a dark seam, a gold bead, dark wood, an
// outline and a soft shadow cast away from the board. It depends on d only, so neighbouring rims
// meet without seams.
Color rimColour(float d) {
  constexpr float kWood = 15;
  if (d < 1.5f) return rgb(0x140A04);
  if (d < 6) {
    const float u = (d - 1.5f) / 4.5f;
    return mix(palette::goldLight, palette::goldDark, u * u);
  }
  if (d < 7) return rgb(0x1E0F05);
  if (d < kWood) {
    const float u = (d - 7) / (kWood - 7);
    return mix(palette::wood, palette::woodDark, u);
  }
  if (d < kWood + 1.5f) return rgb(0x0E0703);
  const float fade = std::clamp(1 - (d - kWood - 1.5f) / 7, 0.0f, 1.0f);
  return rgb(0x000000, 0.5f * fade * fade);
}

// Frame 1-15: rims along the sides named by the bits (1 up, 2 down, 4 left, 8 right).
Canvas sideRim(int bits) {
  Canvas c(kBoardCell, kBoardCell);
  c.fillAll([bits](float x, float y) {
    float d = 1e9f;
    if (bits & 1) d = std::min(d, y);
    if (bits & 2) d = std::min(d, kBoardCell - y);
    if (bits & 4) d = std::min(d, x);
    if (bits & 8) d = std::min(d, kBoardCell - x);
    return rimColour(d);
  });
  return c;
}

// Frame 16-19: the rim turning round a corner point of the cell (a board cell lies diagonally).
Canvas cornerRim(float px, float py) {
  Canvas c(kBoardCell, kBoardCell);
  c.fillAll([px, py](float x, float y) { return rimColour(std::hypot(x - px, y - py)); });
  return c;
}

Canvas borderStrip() {
  std::vector<Canvas> cells{plainCell()};
  for (int bits = 1; bits <= 15; ++bits) cells.push_back(sideRim(bits));
  cells.push_back(cornerRim(0, 0));
  cells.push_back(cornerRim(kBoardCell, 0));
  cells.push_back(cornerRim(0, kBoardCell));
  cells.push_back(cornerRim(kBoardCell, kBoardCell));
  return joinedStrip(cells, kBoardCell, kBoardCell);
}

// ---- Glows, glint and hint stars ----------------------------------------------------------------------

// The selection glow, drawn turning: a ring of light with eight jewelled points.
Canvas selectionGlow() {
  constexpr int k = 80;
  Canvas c(k, k);
  Mask halo(k, k);
  addRing(halo, 40, 40, 36, 26);
  c.fill(blurred(halo, 5), solid(rgb(0xFFD98A)), Blend::Add, 0.7f);
  Mask ring(k, k);
  addRing(ring, 40, 40, 34, 31.5f);
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4;
    const float x = 40 + 33 * std::cos(a), y = 40 + 33 * std::sin(a);
    addPolygon(ring, {{x + 4 * std::cos(a), y + 4 * std::sin(a)},
                      {x + 2.5f * std::cos(a + kPi / 2), y + 2.5f * std::sin(a + kPi / 2)},
                      {x - 4 * std::cos(a), y - 4 * std::sin(a)},
                      {x - 2.5f * std::cos(a + kPi / 2), y - 2.5f * std::sin(a + kPi / 2)}});
  }
  c.fill(ring, solid(rgb(0xFFF2C8)), Blend::Add);
  sparkle(c, 40, 7, 7, Color(1, 1, 1), 1);
  sparkle(c, 73, 40, 5, Color(1, 1, 1), 0.8f);
  return c;
}

Canvas pressedGlow() {
  Canvas c(kBoardCell, kBoardCell);
  Mask square(kBoardCell, kBoardCell);
  addRoundRect(square, 8, 8, 48, 48, 12);
  c.fill(blurred(square, 8), solid(rgb(0xFFE2A0)), Blend::Add, 0.75f);
  return c;
}

Canvas glint() {
  Canvas c(kTile, kTile);
  c.fillAll(
      radialGradient(64, 64, 44, {{0, rgb(0xFFFFFF, 0.55f)}, {0.4f, rgb(0xFFF4D8, 0.18f)}, {1, rgb(0xFFF4D8, 0)}}),
      Blend::Add);
  sparkle(c, 64, 64, 52, rgb(0xFFFDF4), 1);
  return c;
}

// Hint stars: a gold four-pointed star and a paler eight-pointed one, long thin rays round a small
// core (drawn large and turning).
Canvas hintStar(bool eight) {
  Canvas c(kTile, kTile);
  const Color tint = eight ? rgb(0xE8F0FF) : rgb(0xFFE08A);
  c.fillAll(
      radialGradient(64, 64, 30, {{0, tint.withAlpha(0.8f)}, {0.5f, tint.withAlpha(0.2f)}, {1, tint.withAlpha(0)}}),
      Blend::Add);
  Mask rays(kTile, kTile);
  const int n = eight ? 8 : 4;
  for (int i = 0; i < n; ++i) {
    const float a = i * 2 * kPi / n;
    const float len = (eight && i % 2) ? 36 : 60;
    addPolygon(rays, {{64 + len * std::cos(a), 64 + len * std::sin(a)},
                      {64 + 5 * std::cos(a + kPi / 2), 64 + 5 * std::sin(a + kPi / 2)},
                      {64 + 5 * std::cos(a - kPi / 2), 64 + 5 * std::sin(a - kPi / 2)}});
  }
  c.fill(blurred(rays, 1.5f), solid(tint), Blend::Add);
  Mask core(kTile, kTile);
  addEllipse(core, 64, 64, 9, 9);
  c.fill(blurred(core, 3), solid(Color(1, 1, 1)), Blend::Add);
  return c;
}

}  // namespace

void registerBoardPictures(Registry& registry) {
  for (int n = 1; n <= kTileImageCount; ++n)
    addPngPicture(registry, "graphics/matchthree/" + std::to_string(n) + ".png", {kTile, kTile, kTileFrames}, "2",
                  [n] { return tileSheet(n); });
  addPngPicture(registry, "graphics/block_tiles.png", {kBoardCell, kBoardCell, 4}, "1", [] {
    return joinedStrip({blockCell(), chainCell(false), chainCell(true), enchantmentCell()}, kBoardCell, kBoardCell);
  });
  addPngPicture(registry, "graphics/block_parts.png", {32, 32, 8}, "1", [] {
    return joinedStrip({iceShard(0), iceShard(1), iceShard(2), iceShard(3), chainPiece(0), chainPiece(1), chainPiece(2),
                        padlockPiece()},
                       32, 32);
  });
  addPngPicture(registry, "graphics/highlight.png", {}, "1", selectionGlow);
  addPngPicture(registry, "graphics/mousehighlight.png", {}, "1", pressedGlow);
  addPngPicture(registry, "graphics/border.png", {kBoardCell, kBoardCell, 20}, "1", borderStrip);
  addPngPicture(registry, "graphics/zodiachighlight.png", {}, "1", glint);
  addPngPicture(registry, "graphics/tipstar.png", {kTile, kTile, 2}, "1", [] {
    return joinedStrip({hintStar(false), hintStar(true)}, kTile, kTile);
  });
}

}  // namespace pack
