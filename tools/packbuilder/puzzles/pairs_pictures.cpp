// The rune pairs pictures: 26 rune symbols and their glows, and the three tile backs (rune
// stone, playing card, pebble), each 12 frames of a tile turning from face down (0) to face up (11). The
// face shown at frame f >= 6 is (f - 5) / 6 of its full width, the width the game draws the symbol
// with, so the symbol always fills the face it sits on.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "art/style.h"
#include "puzzles/puzzle_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

constexpr int kPairsCell = 128;
constexpr int kSymbols = 26;
constexpr int kTurnFrames = 12;

struct Stroke {
  float x0, y0, x1, y1;
};

// Rune letterforms in a unit box, staves upright.
const std::array<std::vector<Stroke>, kSymbols>& glyphs() {
  static const std::array<std::vector<Stroke>, kSymbols> g{{
      {{0.35f, 0.1f, 0.35f, 0.9f}, {0.35f, 0.45f, 0.7f, 0.2f}, {0.35f, 0.65f, 0.7f, 0.4f}},
      {{0.3f, 0.9f, 0.3f, 0.15f}, {0.3f, 0.15f, 0.7f, 0.4f}, {0.7f, 0.4f, 0.7f, 0.9f}},
      {{0.35f, 0.1f, 0.35f, 0.9f}, {0.35f, 0.3f, 0.65f, 0.5f}, {0.65f, 0.5f, 0.35f, 0.7f}},
      {{0.35f, 0.1f, 0.35f, 0.9f}, {0.35f, 0.1f, 0.65f, 0.3f}, {0.35f, 0.35f, 0.65f, 0.55f}},
      {{0.35f, 0.1f, 0.35f, 0.9f}, {0.35f, 0.1f, 0.65f, 0.3f}, {0.65f, 0.3f, 0.35f, 0.5f}, {0.35f, 0.5f, 0.65f, 0.9f}},
      {{0.65f, 0.1f, 0.3f, 0.5f}, {0.3f, 0.5f, 0.65f, 0.9f}},
      {{0.25f, 0.1f, 0.75f, 0.9f}, {0.75f, 0.1f, 0.25f, 0.9f}},
      {{0.3f, 0.9f, 0.3f, 0.15f}, {0.3f, 0.15f, 0.7f, 0.35f}, {0.7f, 0.35f, 0.3f, 0.55f}},
      {{0.3f, 0.1f, 0.3f, 0.9f}, {0.7f, 0.1f, 0.7f, 0.9f}, {0.3f, 0.35f, 0.7f, 0.6f}},
      {{0.3f, 0.1f, 0.3f, 0.9f}, {0.7f, 0.1f, 0.7f, 0.9f}, {0.3f, 0.5f, 0.7f, 0.5f}},
      {{0.5f, 0.1f, 0.5f, 0.9f}},
      {{0.35f, 0.2f, 0.55f, 0.4f}, {0.55f, 0.4f, 0.35f, 0.6f}, {0.45f, 0.4f, 0.65f, 0.6f}, {0.65f, 0.6f, 0.45f, 0.8f}},
      {{0.5f, 0.1f, 0.5f, 0.9f}, {0.3f, 0.3f, 0.7f, 0.7f}},
      {{0.3f, 0.1f, 0.3f, 0.9f}, {0.3f, 0.3f, 0.6f, 0.1f}, {0.3f, 0.7f, 0.6f, 0.9f}},
      {{0.5f, 0.1f, 0.5f, 0.9f}, {0.5f, 0.45f, 0.25f, 0.2f}, {0.5f, 0.45f, 0.75f, 0.2f}},
      {{0.65f, 0.1f, 0.35f, 0.3f}, {0.35f, 0.3f, 0.65f, 0.5f}, {0.65f, 0.5f, 0.35f, 0.7f}, {0.35f, 0.7f, 0.65f, 0.9f}},
      {{0.5f, 0.1f, 0.5f, 0.9f}, {0.5f, 0.1f, 0.25f, 0.35f}, {0.5f, 0.1f, 0.75f, 0.35f}},
      {{0.35f, 0.1f, 0.35f, 0.9f},
       {0.35f, 0.1f, 0.65f, 0.3f},
       {0.65f, 0.3f, 0.35f, 0.5f},
       {0.35f, 0.5f, 0.65f, 0.7f},
       {0.65f, 0.7f, 0.35f, 0.9f}},
      {{0.3f, 0.1f, 0.3f, 0.9f}, {0.7f, 0.1f, 0.7f, 0.9f}, {0.3f, 0.1f, 0.5f, 0.35f}, {0.5f, 0.35f, 0.7f, 0.1f}},
      {{0.3f, 0.1f, 0.3f, 0.9f}, {0.7f, 0.1f, 0.7f, 0.9f}, {0.3f, 0.25f, 0.7f, 0.5f}, {0.7f, 0.25f, 0.3f, 0.5f}},
      {{0.35f, 0.1f, 0.35f, 0.9f}, {0.35f, 0.1f, 0.65f, 0.35f}},
      {{0.5f, 0.15f, 0.75f, 0.5f}, {0.75f, 0.5f, 0.5f, 0.85f}, {0.5f, 0.85f, 0.25f, 0.5f}, {0.25f, 0.5f, 0.5f, 0.15f}},
      {{0.25f, 0.1f, 0.25f, 0.9f}, {0.75f, 0.1f, 0.75f, 0.9f}, {0.25f, 0.1f, 0.75f, 0.9f}, {0.75f, 0.1f, 0.25f, 0.9f}},
      {{0.5f, 0.1f, 0.75f, 0.4f},
       {0.75f, 0.4f, 0.5f, 0.7f},
       {0.5f, 0.7f, 0.25f, 0.4f},
       {0.25f, 0.4f, 0.5f, 0.1f},
       {0.5f, 0.7f, 0.3f, 0.9f},
       {0.5f, 0.7f, 0.7f, 0.9f}},
      {{0.5f, 0.1f, 0.5f, 0.9f}, {0.5f, 0.55f, 0.25f, 0.8f}, {0.5f, 0.55f, 0.75f, 0.8f}},
      {{0.3f, 0.2f, 0.7f, 0.2f}, {0.3f, 0.5f, 0.7f, 0.5f}, {0.3f, 0.8f, 0.7f, 0.8f}, {0.5f, 0.2f, 0.5f, 0.8f}},
  }};
  return g;
}

// Six jewel hues, so neighbouring symbols of a deal differ in colour as well as in shape.
Color symbolColor(int symbol) {
  static const std::array<Color, 6> colours{rgb(0xE8B838), rgb(0xD8384A), rgb(0x3F7FE8),
                                            rgb(0x2EB86A), rgb(0xA050E0), rgb(0x40C8D8)};
  return colours[static_cast<std::size_t>(symbol % 6)];
}

Mask glyphMask(int symbol, float width) {
  Mask m(kPairsCell, kPairsCell);
  const float box = 84, left = (kPairsCell - box) / 2, top = (kPairsCell - box) / 2;
  for (const Stroke& s : glyphs()[static_cast<std::size_t>(symbol)]) {
    addCapsule(m, left + s.x0 * box, top + s.y0 * box, left + s.x1 * box, top + s.y1 * box, width);
  }
  return m;
}

// The symbol: a jewel-coloured rune with a dark outline and a bright core.
Canvas symbolCell(int symbol) {
  Canvas c(kPairsCell, kPairsCell);
  const Mask body = glyphMask(symbol, 11);
  const Color colour = symbolColor(symbol);
  c.fill(blurred(grown(body, 3), 1.5f), solid(rgb(0x1A1008)), Blend::Over, 0.85f);
  c.fill(body, linearGradient(0, 20, 0, 108, {{0, mix(colour, rgb(0xFFFFFF), 0.35f)}, {1, colour.scaled(0.7f)}}));
  c.fill(glyphMask(symbol, 3.5f), solid(mix(colour, rgb(0xFFFFFF), 0.7f)), Blend::Over, 0.8f);
  return c;
}

// The glow of a matched symbol, for additive drawing: coloured light around a white-hot core.
Canvas glowCell(int symbol) {
  Canvas c(kPairsCell, kPairsCell);
  const Mask body = glyphMask(symbol, 11);
  c.fill(blurred(grown(body, 6), 7), solid(symbolColor(symbol)), Blend::Add, 0.9f);
  c.fill(blurred(body, 2), solid(mix(symbolColor(symbol), rgb(0xFFFFFF), 0.6f)), Blend::Add, 0.8f);
  return c;
}

Canvas runesSheet() {
  std::vector<Canvas> cells;
  for (int s = 0; s < kSymbols; ++s) cells.push_back(symbolCell(s));
  for (int s = 0; s < kSymbols; ++s) cells.push_back(glowCell(s));
  return joinedStrip(cells, kPairsCell, kPairsCell);
}

// How wide the turning tile shows at frame f (1 face on, near 0 edge on) and whether its face is
// towards the player.
float turnWidth(int f) {
  return f <= 5 ? (6.0f - static_cast<float>(f)) / 6.0f : (static_cast<float>(f) - 5.0f) / 6.0f;
}
bool faceUp(int f) { return f >= 6; }

// Stone texture: grey with noise, darkened by moss on the back.
Paint pairsStonePaint(std::uint32_t seed, Color base, float mossy) {
  return [seed, base, mossy](float x, float y) {
    const float n = fbm(x / 18, y / 18, 4, seed);
    Color c = base.scaled(0.8f + 0.4f * n);
    const float moss = std::clamp((fbm(x / 11, y / 11, 3, seed + 7) - 0.55f) * 4 * mossy, 0.0f, 1.0f);
    return mix(c, rgb(0x4E6B2A), moss * 0.8f);
  };
}

// Rune stone: a rough standing stone on a tuft of grass, face centred on (83, 62). Its back is
// carved with a band along its edge and a bind rune that glows faintly in the grooves; its face is a
// dressed, paler panel for the symbol. Everything across the stone narrows with the turn.
Canvas runeStoneFrame(int f) {
  Canvas c(kPairsCell, kPairsCell);
  const float cx = 83, bottom = 108, k = turnWidth(f);
  const float half = std::max(38 * k, 1.5f);
  Mask ground(kPairsCell, kPairsCell);
  addEllipse(ground, cx - 6, bottom + 2, 44, 9);
  c.fill(blurred(ground, 3), solid(rgb(0x1E160C)), Blend::Over, 0.55f);
  // An uneven outline: wider at the shoulder, a leaning crown, rough flanks.
  static constexpr std::array<std::array<float, 2>, 14> kOutline{{{-0.94f, 108},
                                                                  {-1.0f, 84},
                                                                  {-0.96f, 58},
                                                                  {-0.88f, 40},
                                                                  {-0.7f, 26},
                                                                  {-0.42f, 14},
                                                                  {-0.12f, 8},
                                                                  {0.12f, 9},
                                                                  {0.36f, 16},
                                                                  {0.62f, 30},
                                                                  {0.84f, 44},
                                                                  {0.98f, 66},
                                                                  {0.93f, 90},
                                                                  {0.98f, 108}}};
  std::vector<Point> outline;
  for (const auto& p : kOutline) outline.push_back({cx + p[0] * half, p[1]});
  Mask slab(kPairsCell, kPairsCell);
  addPolygon(slab, outline);
  c.fill(blurred(shifted(slab, -7, 4), 4), solid(rgb(0x000000)), Blend::Over, 0.45f);
  if (f != 0 && f != kTurnFrames - 1) c.fill(shifted(slab, 3, 0), solid(rgb(0x3C3E46)));
  const auto x = [cx, k](float u) { return cx + u * k; };
  if (faceUp(f)) {
    c.fill(slab, pairsStonePaint(11, rgb(0xA8A8A4), 0.35f));
    Mask panel(kPairsCell, kPairsCell);
    const float ph = std::max(half - 9, 0.5f);
    addRoundRect(panel, cx - ph, 28, ph * 2, 68, 6);
    c.fill(panel, pairsStonePaint(29, rgb(0xD2CCBC), 0.0f));
    c.fill(panel, solid(rgb(0x2A2630)), Blend::Over, 0.3f);
    bevel(c, panel, 3, 0.5f, 45);  // lit from below: sunk into the stone
  } else {
    c.fill(slab, pairsStonePaint(5, rgb(0x7E8290), 1.0f));
    // Grain of the rock: darker seams slanting across.
    c.fill(slab, [](float px, float py) {
      const float v = fbm(px / 9 + py / 30, py / 5, 3, 818);
      return rgb(0x1A1C24, std::clamp((v - 0.6f) * 2.0f, 0.0f, 0.35f));
    });
    Mask band = subtracted(shrunk(slab, 7), shrunk(slab, 9.5f));
    Mask rune(kPairsCell, kPairsCell);
    const float w = std::max(5 * k, 1.2f);
    addCapsule(rune, x(0), 32, x(0), 92, w);
    for (float side : {-1.0f, 1.0f}) {
      addCapsule(rune, x(0), 48, x(side * 16), 34, w);
      addCapsule(rune, x(0), 76, x(side * 16), 90, w);
      addCapsule(rune, x(0), 56, x(side * 12), 62, w * 0.8f);
      addCapsule(rune, x(side * 12), 62, x(0), 68, w * 0.8f);
    }
    const Mask grooves = united(intersected(band, slab), rune);
    paintCarved(c, grooves, rgb(0x20222A), 2);
    c.fill(blurred(rune, 3), solid(rgb(0x5AD8C8)), Blend::Add, 0.35f);
    c.fill(rune, solid(rgb(0x7AF0E0)), Blend::Add, 0.22f);
  }
  bevel(c, slab, 4, 0.55f);
  // Grass in front of the stone's foot.
  Mask grass(kPairsCell, kPairsCell);
  for (int i = 0; i < 11; ++i) {
    const float gx = cx - 42 + static_cast<float>(i) * 8.5f;
    addCapsule(grass, gx, bottom + 5, gx + 3 - static_cast<float>(i % 3) * 3,
               bottom - 5 - static_cast<float>(i % 2) * 4, 2.5f);
  }
  c.fill(grass, linearGradient(0, bottom - 10, 0, bottom + 4, {{0, rgb(0x8FB048)}, {1, rgb(0x3A5A1E)}}));
  return c;
}

// Playing card: a gilt-edged card with a patterned back and a parchment face.
Canvas cardFrame(int f) {
  Canvas c(kPairsCell, kPairsCell);
  const float cx = 64, cy = 64, half = std::max(40 * turnWidth(f), 1.5f), halfH = 56;
  Mask card(kPairsCell, kPairsCell);
  addRoundRect(card, cx - half, cy - halfH, half * 2, halfH * 2, std::min(8.0f, half));
  dropShadow(c, card, 3, 4, 4, 0.5f);
  Mask inner(kPairsCell, kPairsCell);
  const float ih = std::max(half - 6, 0.5f);
  addRoundRect(inner, cx - ih, cy - halfH + 6, ih * 2, halfH * 2 - 12, std::min(5.0f, ih));
  paintGold(c, card, cy - halfH, cy + halfH);
  if (faceUp(f)) {
    paintParchment(c, inner, 23);
  } else {
    c.fill(inner, linearGradient(0, cy - halfH, 0, cy + halfH, {{0, rgb(0x8A1A2E)}, {1, rgb(0x4A0A18)}}));
    Mask diamonds(kPairsCell, kPairsCell);
    for (int row = 0; row < 7; ++row) {
      for (int col = -3; col <= 3; ++col) {
        const float dx = cx + static_cast<float>(col) * 14 * turnWidth(f) + (row % 2 ? 7 * turnWidth(f) : 0);
        const float dy = cy - 42 + static_cast<float>(row) * 14;
        addPolygon(diamonds, {{dx, dy - 5}, {dx + 4 * turnWidth(f), dy}, {dx, dy + 5}, {dx - 4 * turnWidth(f), dy}});
      }
    }
    c.fill(intersected(diamonds, shrunk(inner, 3)), solid(rgb(0xE8B838)), Blend::Over, 0.75f);
  }
  return c;
}

// Stone: a flat river pebble in the grass that rolls over to show its smooth face; the face is
// centred (11 - f) * 2 pixels right of (80, 62) while it turns.
Canvas stoneFrame(int f) {
  Canvas c(kPairsCell, kPairsCell);
  const float cx = faceUp(f) ? 80 + static_cast<float>(kTurnFrames - 1 - f) * 2 : 80 + static_cast<float>(f) * 2;
  const float cy = 62, rx = std::max(44 * turnWidth(f), 2.0f), ry = 40;
  Mask pebble(kPairsCell, kPairsCell);
  addEllipse(pebble, cx, cy, rx, ry);
  Mask shadow(kPairsCell, kPairsCell);
  addEllipse(shadow, cx - 6, cy + 8, rx + 2, ry);
  c.fill(blurred(shadow, 5), solid(rgb(0x000000)), Blend::Over, 0.45f);
  if (f != 0 && f != kTurnFrames - 1) c.fill(shifted(pebble, 3, 2), solid(rgb(0x55524C)));
  if (faceUp(f)) {
    c.fill(pebble, pairsStonePaint(17, rgb(0xC8C0B0), 0.0f));
  } else {
    c.fill(pebble, pairsStonePaint(3, rgb(0x7A7670), 0.9f));
    Mask ring(kPairsCell, kPairsCell);
    addRing(ring, cx, cy, std::max(22 * turnWidth(f), 1.0f), std::max(17 * turnWidth(f), 0.0f));
    c.fill(ring, solid(rgb(0x3A3630)), Blend::Over, 0.5f);
  }
  bevel(c, pebble, 5, 0.6f);
  return c;
}

template <typename Draw>
Canvas turnStrip(Draw draw) {
  std::vector<Canvas> cells;
  for (int f = 0; f < kTurnFrames; ++f) cells.push_back(draw(f));
  return joinedStrip(cells, kPairsCell, kPairsCell);
}

}  // namespace

void registerPairsPictures(Registry& registry) {
  addPngPicture(registry, "graphics/runes.png", {kPairsCell, kPairsCell, 2 * kSymbols}, "1", runesSheet);
  addPngPicture(registry, "graphics/gravestone.png", {kPairsCell, kPairsCell, kTurnFrames}, "2",
                [] { return turnStrip(runeStoneFrame); });
  addPngPicture(registry, "graphics/playingcard.png", {kPairsCell, kPairsCell, kTurnFrames}, "1",
                [] { return turnStrip(cardFrame); });
  addPngPicture(registry, "graphics/stone.png", {kPairsCell, kPairsCell, kTurnFrames}, "1",
                [] { return turnStrip(stoneFrame); });
}

}  // namespace pack
