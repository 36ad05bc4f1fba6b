// The mirror rooms' pictures: flagstone floor cells that lay one floor, the mirror at its sixteen angles, the four
// teleporters, the prism, the machine whole and wrecked, the twelve wall shapes, the cannon at its
// sixteen directions, the beam, its glint and the two hit shapes. Cell m of the mirror shows its
// surface across beam direction m (the direction is the mirror's normal), so a beam drawn by the
// game meets the glass where the reflection rule turns it.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "games/puzzles/mirrors/mirror_beam.h"
#include "puzzles/puzzle_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

constexpr int kFrames = 16;

float radians(float degrees) { return degrees * kPi / 180.0f; }

// A flagstone of the hall's floor filling its whole cell, so neighbouring cells lay one floor: warm
// dressed stone, a dark joint along the cell's edges, and in some cells a crack, worn moss or a brass
// inlay so the floor does not repeat.
Canvas floorCell(int n) {
  constexpr int kCell = 128;
  Canvas c(kCell, kCell);
  Mask all(kCell, kCell, 1);
  c.fill(all, solid(rgb(0x1E1612)));  // the joints
  Mask slab(kCell, kCell);
  addRoundRect(slab, 2, 2, kCell - 4, kCell - 4, 5);
  const Color base = mix(rgb(0x645446), rgb(0x8A7460), static_cast<float>((n * 5) % 9) / 8.0f);
  const auto seed = 900 + static_cast<std::uint32_t>(n);
  c.fill(slab, [seed, base](float x, float y) {
    const float v = fbm(x / 34.0f, y / 34.0f, 5, seed);
    const float speck = hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) > 0.97f ? 0.9f : 1;
    return mix(base.scaled(0.72f), base.scaled(1.22f), v).scaled(speck);
  });
  // Worn smooth in the middle where feet pass.
  c.fill(slab, radialGradient(60, 56, 78, {{0, rgb(0xFFE8C8, 0.16f)}, {1, rgb(0xFFE8C8, 0)}}));
  if (n == 2 || n == 6) {
    std::vector<Point> crack = {{14, 30}, {40, 44}, {52, 70}, {78, 76}, {96, 104}};
    if (n == 6) crack = {{112, 18}, {90, 40}, {94, 62}, {70, 88}};
    Mask line(kCell, kCell);
    for (std::size_t i = 0; i + 1 < crack.size(); ++i)
      addCapsule(line, crack[i].x, crack[i].y, crack[i + 1].x, crack[i + 1].y, 1.6f);
    paintCarved(c, intersected(line, slab), rgb(0x1A120C), 1);
  }
  if (n == 4 || n == 8) {
    c.fill(slab, [seed, n](float x, float y) {
      const float cx = n == 4 ? 8.0f : 120.0f, d = std::hypot(x - cx, y - 120.0f) / 60.0f;
      const float m = std::clamp((fbm(x / 8, y / 8, 3, seed + 3) - d * 0.6f - 0.2f) * 3, 0.0f, 1.0f);
      return rgb(0x4E6A2A, 0.8f * m);
    });
  }
  if (n == 0) {
    Mask rose(kCell, kCell);
    addPolygon(rose, starPoints(64, 64, 8, 22, 8));
    addRing(rose, 64, 64, 27, 24.5f);
    paintCarved(c, rose, rgb(0x3A2A1C), 1, 0.8f);
    paintGold(c, shrunk(rose, 1), 40, 88);
  }
  // Edges darkened by wear and the dust of the joints.
  c.fill(subtracted(slab, blurred(shrunk(slab, 10), 8)), solid(rgb(0x2A1E14)), Blend::Over, 0.45f);
  bevel(c, slab, 5, 0.55f);
  return c;
}

// A two-sided mirror on a brass turntable: silvered glass in a gilt frame, its face along the line
// across `direction`, with the sky's light running along the glass.
Canvas mirrorCell(int direction) {
  constexpr int kSize = 88;
  constexpr float kHalf = 44;
  const float a = radians(games::getGeometricAngle(direction));
  const float sx = -std::sin(a), sy = std::cos(a);  // along the surface
  const float nx = std::cos(a), ny = std::sin(a);   // across it
  Canvas c(kSize, kSize);
  Mask base(kSize, kSize), rim(kSize, kSize);
  addEllipse(base, kHalf, kHalf, 22, 22);
  addRing(rim, kHalf, kHalf, 22, 18);
  dropShadow(c, base, 2, 3, 3, 0.5f);
  c.fill(base, radialGradient(kHalf - 6, kHalf - 6, 26, {{0, rgb(0x4A3A30)}, {1, rgb(0x1A120E)}}));
  paintGold(c, rim, kHalf - 22, kHalf + 22);
  Mask frame(kSize, kSize), glass(kSize, kSize), pin(kSize, kSize);
  addCapsule(frame, kHalf - 38 * sx, kHalf - 38 * sy, kHalf + 38 * sx, kHalf + 38 * sy, 20);
  addCapsule(glass, kHalf - 34 * sx, kHalf - 34 * sy, kHalf + 34 * sx, kHalf + 34 * sy, 12);
  addEllipse(pin, kHalf, kHalf, 5, 5);
  dropShadow(c, frame, 3, 4, 3, 0.55f);
  c.fill(frame, goldPaint(kHalf - 38, kHalf + 38));
  bevel(c, frame, 3, 0.7f);
  c.fill(glass, linearGradient(kHalf - 6 * nx, kHalf - 6 * ny, kHalf + 6 * nx, kHalf + 6 * ny,
                               {{0, rgb(0x9AB4D8)},
                                {0.3f, rgb(0xE8F4FF)},
                                {0.5f, rgb(0xB8CCE8)},
                                {0.7f, rgb(0xF4FAFF)},
                                {1, rgb(0x8AA4C8)}}));
  // Reflections: two slanted streaks of light and the glass's dark silvered ends.
  Mask streaks(kSize, kSize);
  for (float t : {-16.0f, -9.0f, 14.0f}) {
    const float px = kHalf + t * sx, py = kHalf + t * sy;
    addCapsule(streaks, px - 7 * nx - 6 * sx, py - 7 * ny - 6 * sy, px + 7 * nx + 6 * sx, py + 7 * ny + 6 * sy,
               t == -9.0f ? 2.0f : 3.5f);
  }
  c.fill(intersected(streaks, glass), solid(rgb(0xFFFFFF)), Blend::Over, 0.85f);
  c.fill(outlineOf(glass, 1.2f), solid(rgb(0x5A3A10)), Blend::Over, 0.7f);
  c.fill(pin, gemPaint(kHalf, kHalf, 5, palette::sapphire));
  sparkle(c, kHalf + 24 * sx, kHalf + 24 * sy, 7, rgb(0xFFFFFF), 0.9f);
  return c;
}

Canvas teleporterCell(int type, int frame) {
  static constexpr std::array<std::uint32_t, 4> kColours{0x5AC8FF, 0xB070FF, 0x60F0A0, 0xFFB050};
  const Color glow = rgb(kColours[static_cast<std::size_t>(type)]);
  constexpr float cx = 44, cy = 45;
  Canvas c(88, 90);
  Mask ring(88, 90), well(88, 90);
  addRing(ring, cx, cy, 38, 29);
  addEllipse(well, cx, cy, 29, 29);
  c.fill(well, radialGradient(cx, cy, 29, {{0, glow.scaled(1.3f)}, {0.6f, glow.scaled(0.5f)}, {1, rgb(0x0A0820)}}));
  const float turn = static_cast<float>(frame) / kFrames * 2 * kPi;
  for (int arm = 0; arm < 3; ++arm) {
    Mask swirl(88, 90);
    const float a = turn + static_cast<float>(arm) * 2 * kPi / 3;
    addCapsule(swirl, cx + 6 * std::cos(a), cy + 6 * std::sin(a), cx + 22 * std::cos(a + 0.9f),
               cy + 22 * std::sin(a + 0.9f), 4);
    c.fill(swirl, solid(glow.scaled(1.4f)), Blend::Add, 0.6f);
  }
  c.fill(ring, linearGradient(0, 7, 0, 83, {{0, rgb(0x9A94A8)}, {1, rgb(0x4A4458)}}));
  bevel(c, ring, 3, 0.6f);
  for (int rune = 0; rune < 4; ++rune) {
    Mask dot(88, 90);
    const float a = static_cast<float>(rune) * kPi / 2 - turn / 4;
    addEllipse(dot, cx + 33.5f * std::cos(a), cy + 33.5f * std::sin(a), 3, 3);
    c.fill(dot, solid(glow.scaled(1.5f)));
  }
  return c;
}

Canvas prismCell(int frame) {
  constexpr float cx = 54, cy = 55;
  Canvas c(108, 110);
  Mask body(108, 110);
  addPolygon(body, regularPolygon(cx, cy + 4, 3, 40));
  c.fill(shifted(body, 3, 4), solid(rgb(0x000000, 0.35f)));
  const float shimmer = 0.5f + 0.5f * std::sin(static_cast<float>(frame) / kFrames * 2 * kPi);
  c.fill(body, linearGradient(cx - 40, cy - 30, cx + 40, cy + 40,
                              {{0, rgb(0xF0E8FF)}, {shimmer * 0.8f + 0.1f, rgb(0xB8F0FF)}, {1, rgb(0x7A5AC8)}}));
  bevel(c, body, 4, 0.7f);
  Mask band(108, 110);
  addCapsule(band, cx - 20 + 30 * shimmer, cy - 16, cx - 30 + 30 * shimmer, cy + 30, 3);
  c.fill(intersected(band, body), solid(rgb(0xFFFFFF)), Blend::Add, 0.5f);
  return c;
}

// The machine: a spiked brass wheel turning one sixteenth of a tooth per cell; wrecked, it is
// blackened and broken open.
Canvas mineCell(int frame, bool dead) {
  constexpr float cx = 45, cy = 45;
  Canvas c(90, 90);
  Mask wheel(90, 90);
  const float turn = static_cast<float>(frame) / kFrames * (2 * kPi / 8);
  addPolygon(wheel, starPoints(cx, cy, 8, 36, 26, turn * 180 / kPi));
  Mask hub(90, 90);
  addEllipse(hub, cx, cy, 15, 15);
  c.fill(shifted(wheel, 2, 3), solid(rgb(0x000000, 0.35f)));
  if (dead) {
    c.fill(wheel, solid(rgb(0x3A3430)));
    Mask crack(90, 90);
    addCapsule(crack, cx - 20, cy - 24, cx + 16, cy + 22, 4);
    c.fill(crack, solid(rgb(0x120C0A)));
    c.fill(hub, solid(rgb(0x2A2420)));
  } else {
    c.fill(wheel, goldPaint(cy - 36, cy + 36));
    bevel(c, wheel, 3, 0.6f);
    c.fill(hub, gemPaint(cx, cy, 15, palette::ruby));
  }
  return c;
}

// Wall shape n filled inside its outline, which runs round the shape's corners line by line.
Canvas wallCell(const games::tMirrorWalls& walls, int n) {
  constexpr int kSize = 160;
  constexpr float kMid = 80;
  const auto& lines = walls.wall[static_cast<std::size_t>(n)];
  std::vector<Point> corners;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& a = lines[i];
    const auto& b = lines[(i + 1) % lines.size()];
    const auto& vertical = a.x1 == a.x2 ? a : b;
    const auto& horizontal = a.x1 == a.x2 ? b : a;
    corners.push_back({kMid + static_cast<float>(vertical.x1), kMid + static_cast<float>(horizontal.y1)});
  }
  Canvas c(kSize, kSize);
  Mask shape(kSize, kSize);
  addPolygon(shape, corners);
  c.fill(shape, [n](float x, float y) {
    const float v = fbm(x / 24.0f, y / 24.0f, 4, 1300 + static_cast<std::uint32_t>(n));
    const bool mortar = std::fmod(y, 24.0f) < 2.5f || std::fmod(x + (std::fmod(y, 48.0f) < 24 ? 0 : 16), 32.0f) < 2.5f;
    return mortar ? rgb(0x2A2430) : mix(rgb(0x6A6278), rgb(0x9A90A8), v);
  });
  bevel(c, shape, 4, 0.6f);
  return c;
}

Canvas cannonCell(int direction) {
  constexpr float cx = 54, cy = 52;
  const float a = radians(games::getGeometricAngle(direction));
  Canvas c(108, 104);
  Mask base(108, 104), barrel(108, 104), muzzle(108, 104);
  addEllipse(base, cx, cy, 28, 28);
  addCapsule(barrel, cx, cy, cx + 40 * std::cos(a), cy + 40 * std::sin(a), 13);
  addEllipse(muzzle, cx + 44 * std::cos(a), cy + 44 * std::sin(a), 8, 8);
  c.fill(shifted(united(base, barrel), 3, 4), solid(rgb(0x000000, 0.35f)));
  c.fill(base, linearGradient(0, cy - 28, 0, cy + 28, {{0, rgb(0x7A7088)}, {1, rgb(0x3A3448)}}));
  bevel(c, base, 4, 0.6f);
  c.fill(barrel, goldPaint(cy - 40, cy + 40));
  bevel(c, barrel, 3, 0.6f);
  c.fill(muzzle, radialGradient(cx + 44 * std::cos(a), cy + 44 * std::sin(a), 8,
                                {{0, rgb(0xFFF0E0)}, {0.5f, rgb(0xFF4030)}, {1, rgb(0x801010)}}));
  return c;
}

// The beam, stretched along x: a white-hot core in a red fire with a wide soft glow, opaque enough
// to stay bright through the game's flicker.
Canvas laserPicture() {
  Canvas c(64, 64);
  c.fillAll([](float, float y) {
    const float d = std::abs(y - 32) / 32;
    const float core = std::clamp((0.16f - d) / 0.08f, 0.0f, 1.0f);
    const float fire = std::clamp((0.42f - d) / 0.3f, 0.0f, 1.0f);
    const float halo = std::pow(std::max(0.0f, 1 - d), 2.0f) * 0.7f;
    const Color outer = rgb(0xFF3A1A, std::max(halo, fire));
    return mix(mix(outer, rgb(0xFF8A40, 1), fire * fire), rgb(0xFFFAE8, 1), core);
  });
  return c;
}

Canvas twinklePicture() {
  Canvas c(32, 32);
  Mask star(32, 32), core(32, 32);
  addPolygon(star, starPoints(16, 16, 4, 15, 2.5f));
  addEllipse(core, 16, 16, 5, 5);
  c.fill(blurred(core, 4), solid(rgb(0xFF6A30)));
  c.fill(blurred(star, 1.2f), solid(rgb(0xFFE8D0)), Blend::Add);
  c.fill(blurred(core, 1.5f), solid(rgb(0xFFFFFF)), Blend::Add);
  return c;
}

template <typename Draw>
Canvas mirrorStrip(int count, int w, int h, Draw draw) {
  std::vector<Canvas> cells;
  for (int i = 0; i < count; ++i) cells.push_back(draw(i));
  return joinedStrip(cells, w, h);
}

}  // namespace

void registerMirrorPictures(Registry& registry) {
  addPngPicture(registry, "graphics/mirrors/floortiles.png", {128, 128, 9}, "2",
                [] { return mirrorStrip(9, 128, 128, floorCell); });
  addPngPicture(registry, "graphics/mirrors/mirror.png", {88, 88, kFrames}, "2",
                [] { return mirrorStrip(kFrames, 88, 88, mirrorCell); });
  for (int t = 0; t < 4; ++t) {
    addPngPicture(registry, "graphics/mirrors/teleporter" + std::to_string(t + 1) + ".png", {88, 90, kFrames}, "1",
                  [t] { return mirrorStrip(kFrames, 88, 90, [t](int f) { return teleporterCell(t, f); }); });
  }
  addPngPicture(registry, "graphics/mirrors/prism.png", {108, 110, kFrames}, "1",
                [] { return mirrorStrip(kFrames, 108, 110, prismCell); });
  addPngPicture(registry, "graphics/mirrors/mine.png", {90, 90, kFrames}, "1",
                [] { return mirrorStrip(kFrames, 90, 90, [](int f) { return mineCell(f, false); }); });
  addPngPicture(registry, "graphics/mirrors/minedead.png", {90, 90, kFrames}, "1",
                [] { return mirrorStrip(kFrames, 90, 90, [](int f) { return mineCell(f, true); }); });
  addPngPicture(registry, "graphics/mirrors/walls.png", {160, 160, games::kWallShapes}, "1", [] {
    const games::tMirrorWalls walls = games::tMirrorWalls::Init(1, 1);
    return mirrorStrip(games::kWallShapes, 160, 160, [&walls](int n) { return wallCell(walls, n); });
  });
  addPngPicture(registry, "graphics/mirrors/cannon.png", {108, 104, kFrames}, "1",
                [] { return mirrorStrip(kFrames, 108, 104, cannonCell); });
  addPngPicture(registry, "graphics/mirrors/laser.png", {}, "2", laserPicture);
  addPngPicture(registry, "graphics/mirrors/nodetwinkle.png", {}, "2", twinklePicture);
}

}  // namespace pack
