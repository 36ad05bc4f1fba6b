// The mirror rooms' pictures: flagstone floor cells, the mirror at its sixteen angles, the four
// teleporters, the prism, the machine whole and wrecked, the twelve wall shapes, the cannon at its
// sixteen directions, the beam, its glint and the two hit shapes. Cell m of the mirror shows its
// surface across beam direction m (the direction is the mirror's normal), so a beam drawn by the
// game meets the glass where the reflection rule turns it.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "games/puzzles/mirrors/mirror_beam.h"
#include "level/puzzle_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

// Sixteen is used both as the number of beam directions (the mirror and cannon cells) and as the
// number of animation cells. A full loop spans frames 0 to 15, so frame 16 would look the same as
// frame 0.
constexpr int kFrames = 16;
constexpr float kPi = std::numbers::pi_v<float>;

float radians(float degrees) { return degrees * kPi / 180.0f; }

// n runs over the nine floor cells. The base colour repeats every third cell: n%3 of 0, 1 and 2
// gives mix weights 0, 0.5 and 1. Each cell still differs because the noise seed is 900+n.
Canvas floorCell(int n) {
  constexpr int kCell = 128;
  Canvas c(kCell, kCell);
  Mask slab(kCell, kCell);
  addRoundRect(slab, 3, 3, kCell - 6, kCell - 6, 10);
  const Color base = mix(rgb(0x4A4258), rgb(0x5E5466), static_cast<float>(n % 3) / 2.0f);
  c.fill(slab, [n, base](float x, float y) {
    const float v = fbm(x / 40.0f, y / 40.0f, 4, 900 + static_cast<std::uint32_t>(n));
    return mix(base.scaled(0.8f), base.scaled(1.2f), v);
  });
  bevel(c, slab, 4, 0.5f);
  return c;
}

// A two-sided mirror in a gilt frame, its glass along the line across `direction`.
Canvas mirrorCell(int direction) {
  constexpr int kSize = 88;
  constexpr float kHalf = 44;
  // The unit vector (-sin a, cos a) is perpendicular to the beam vector (cos a, sin a). For a
  // geometric angle of 0 degrees, sx=0 and sy=1, so the glass runs straight up and down, across a
  // beam travelling along x.
  const float a = radians(games::getGeometricAngle(direction));
  const float sx = -std::sin(a), sy = std::cos(a);  // along the surface
  Canvas c(kSize, kSize);
  Mask frame(kSize, kSize), glass(kSize, kSize), pin(kSize, kSize);
  // The frame reaches 36 px each way with radius 14, and the glass reaches 33 px with radius 8.
  // That leaves about 6 px of gilt showing round the glass.
  addCapsule(frame, kHalf - 36 * sx, kHalf - 36 * sy, kHalf + 36 * sx, kHalf + 36 * sy, 14);
  addCapsule(glass, kHalf - 33 * sx, kHalf - 33 * sy, kHalf + 33 * sx, kHalf + 33 * sy, 8);
  addEllipse(pin, kHalf, kHalf, 9, 9);
  // The shadow is drawn first, offset by (2, 3), so the frame covers all of it except the
  // lower-right edge.
  c.fill(shifted(frame, 2, 3), solid(rgb(0x000000, 0.35f)));
  c.fill(frame, goldPaint(kHalf - 36, kHalf + 36));
  bevel(c, frame, 3, 0.6f);
  // The gradient runs along the glass. A dark stop at 0.45 sits right against a bright stop at
  // 0.55, which gives a sharp light streak across the middle of the mirror.
  c.fill(glass, linearGradient(kHalf - 33 * sx, kHalf - 33 * sy, kHalf + 33 * sx, kHalf + 33 * sy,
                               {{0, rgb(0xDDE8F4)}, {0.45f, rgb(0x8FA6C8)}, {0.55f, rgb(0xF4FAFF)}, {1, rgb(0x9AB0CC)}}));
  c.fill(pin, gemPaint(kHalf, kHalf, 9, palette::sapphire));
  return c;
}

// type must be 0 to 3, since it indexes the four glow colours directly.
Canvas teleporterCell(int type, int frame) {
  static constexpr std::array<std::uint32_t, 4> kColours{0x5AC8FF, 0xB070FF, 0x60F0A0, 0xFFB050};
  const Color glow = rgb(kColours[static_cast<std::size_t>(type)]);
  constexpr float cx = 44, cy = 45;
  Canvas c(88, 90);
  Mask ring(88, 90), well(88, 90);
  addRing(ring, cx, cy, 38, 29);
  addEllipse(well, cx, cy, 29, 29);
  c.fill(well, radialGradient(cx, cy, 29, {{0, glow.scaled(1.3f)}, {0.6f, glow.scaled(0.5f)}, {1, rgb(0x0A0820)}}));
  // turn is frame/16 of a full circle; for example, frame 4 gives pi/2. The three arms are 2pi/3
  // apart, so the swirl loops without a jump.
  const float turn = static_cast<float>(frame) / kFrames * 2 * kPi;
  for (int arm = 0; arm < 3; ++arm) {
    Mask swirl(88, 90);
    const float a = turn + static_cast<float>(arm) * 2 * kPi / 3;
    // Each arm starts 6 px out and ends 22 px out, 0.9 rad further round. This leans the arms into
    // a spiral.
    addCapsule(swirl, cx + 6 * std::cos(a), cy + 6 * std::sin(a), cx + 22 * std::cos(a + 0.9f),
               cy + 22 * std::sin(a + 0.9f), 4);
    c.fill(swirl, solid(glow.scaled(1.4f)), Blend::Add, 0.6f);
  }
  c.fill(ring, linearGradient(0, 7, 0, 83, {{0, rgb(0x9A94A8)}, {1, rgb(0x4A4458)}}));
  bevel(c, ring, 3, 0.6f);
  for (int rune = 0; rune < 4; ++rune) {
    Mask dot(88, 90);
    // The runes turn backwards at a quarter of the swirl's speed. Over the 16 frames they move
    // pi/2, exactly one rune spacing, so this loop is seamless too.
    const float a = static_cast<float>(rune) * kPi / 2 - turn / 4;
    // A radius of 33.5 sits midway between the ring's outer 38 and inner 29.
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
  // shimmer swings between 0 and 1: frame 0 gives 0.5, frame 4 gives 1 and frame 12 gives 0.
  const float shimmer = 0.5f + 0.5f * std::sin(static_cast<float>(frame) / kFrames * 2 * kPi);
  // The middle stop stays within 0.1 to 0.9, so the three stops keep their order between 0 and 1.
  c.fill(body, linearGradient(cx - 40, cy - 30, cx + 40, cy + 40,
                              {{0, rgb(0xF0E8FF)}, {shimmer * 0.8f + 0.1f, rgb(0xB8F0FF)}, {1, rgb(0x7A5AC8)}}));
  bevel(c, body, 4, 0.7f);
  Mask band(108, 110);
  // The streak slides 30 px as shimmer goes from 0 to 1. It is clipped to the body so it never
  // leaves the glass.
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
  // starPoints takes degrees, so turn is converted. The star has 8 points, outer radius 36 and
  // inner radius 26; frame 8 gives 22.5 degrees.
  addPolygon(wheel, starPoints(cx, cy, 8, 36, 26, turn * 180 / kPi));
  Mask hub(90, 90);
  addEllipse(hub, cx, cy, 15, 15);
  c.fill(shifted(wheel, 2, 3), solid(rgb(0x000000, 0.35f)));
  // Live and wrecked cells share the wheel, hub and shadow geometry, so switching between them
  // does not move the machine.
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
  // Each line is paired with the next, wrapping from the last back to the first. The vertical one
  // of the pair (x1 == x2) supplies the corner's x and the other supplies its y. For example, a
  // vertical line at x=-40 and a horizontal line at y=-30 give the corner (40, 50).
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& a = lines[i];
    const auto& b = lines[(i + 1) % lines.size()];
    const auto& vertical = a.x1 == a.x2 ? a : b;
    const auto& horizontal = a.x1 == a.x2 ? b : a;
    // Wall coordinates are relative to the shape's centre, so 80 is added to place them in the 160
    // px cell.
    corners.push_back({kMid + static_cast<float>(vertical.x1), kMid + static_cast<float>(horizontal.y1)});
  }
  Canvas c(kSize, kSize);
  Mask shape(kSize, kSize);
  addPolygon(shape, corners);
  c.fill(shape, [n](float x, float y) {
    const float v = fbm(x / 24.0f, y / 24.0f, 4, 1300 + static_cast<std::uint32_t>(n));
    // Horizontal mortar joints fall every 24 px. Vertical joints fall every 32 px, and alternate
    // rows are shifted by 16. For example, at y=30 the offset is 16, so a joint covers x from 16
    // to 18.5.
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
  // The barrel runs 40 px along the direction angle. The muzzle is centred at 44 px, just past the
  // barrel's end.
  addCapsule(barrel, cx, cy, cx + 40 * std::cos(a), cy + 40 * std::sin(a), 13);
  addEllipse(muzzle, cx + 44 * std::cos(a), cy + 44 * std::sin(a), 8, 8);
  // The base and barrel are united first so they cast a single shadow with no darker overlap.
  c.fill(shifted(united(base, barrel), 3, 4), solid(rgb(0x000000, 0.35f)));
  c.fill(base, linearGradient(0, cy - 28, 0, cy + 28, {{0, rgb(0x7A7088)}, {1, rgb(0x3A3448)}}));
  bevel(c, base, 4, 0.6f);
  c.fill(barrel, goldPaint(cy - 40, cy + 40));
  bevel(c, barrel, 3, 0.6f);
  c.fill(muzzle, radialGradient(cx + 44 * std::cos(a), cy + 44 * std::sin(a), 8,
                                {{0, rgb(0xFFF0E0)}, {0.5f, rgb(0xFF4030)}, {1, rgb(0x801010)}}));
  return c;
}

Canvas laserPicture() {
  Canvas c(64, 64);
  c.fillAll([](float, float y) {
    // The picture varies only with y, so it can be stretched along the beam. At y=32 the core
    // weight is 1 and the pixel is the opaque pale colour. The core fades out by d=1/6, about 5 px
    // off centre. At y=48 only the halo remains, with 0.3 squared giving 0.09 alpha.
    const float d = std::abs(y - 32) / 32;
    const float core = std::max(0.0f, 1 - d * 6);
    const float halo = std::max(0.0f, 1 - d) * 0.6f;
    return mix(rgb(0xFF2A1A, halo * halo), rgb(0xFFF0E0, 1), core);
  });
  return c;
}

Canvas twinklePicture() {
  Canvas c(32, 32);
  Mask star(32, 32);
  // A four-point star with outer radius 15 and inner radius 3, softened by a 1.5 px blur.
  addPolygon(star, starPoints(16, 16, 4, 15, 3));
  c.fill(blurred(star, 1.5f), solid(rgb(0xFFE8D0)));
  return c;
}

// Draws cells 0 to count-1 in order, then hands them to joinedStrip at w by h each.
template <typename Draw>
Canvas strip(int count, int w, int h, Draw draw) {
  std::vector<Canvas> cells;
  for (int i = 0; i < count; ++i) cells.push_back(draw(i));
  return joinedStrip(cells, w, h);
}

}  // namespace

// Each entry gives a path, a {width, height, count} cell layout, the string "1" and a callable
// that draws the picture.
void registerMirrorPictures(Registry& registry) {
  addPngPicture(registry, "graphics/mirrors/floortiles.png", {128, 128, 9}, "1", [] { return strip(9, 128, 128, floorCell); });
  addPngPicture(registry, "graphics/mirrors/mirror.png", {88, 88, kFrames}, "1",
                [] { return strip(kFrames, 88, 88, mirrorCell); });
  for (int t = 0; t < 4; ++t) {
    // File numbers run 1 to 4, while t is passed as the type index 0 to 3.
    addPngPicture(registry, "graphics/mirrors/teleporter" + std::to_string(t + 1) + ".png", {88, 90, kFrames}, "1",
                  [t] { return strip(kFrames, 88, 90, [t](int f) { return teleporterCell(t, f); }); });
  }
  addPngPicture(registry, "graphics/mirrors/prism.png", {108, 110, kFrames}, "1",
                [] { return strip(kFrames, 108, 110, prismCell); });
  addPngPicture(registry, "graphics/mirrors/mine.png", {90, 90, kFrames}, "1",
                [] { return strip(kFrames, 90, 90, [](int f) { return mineCell(f, false); }); });
  addPngPicture(registry, "graphics/mirrors/minedead.png", {90, 90, kFrames}, "1",
                [] { return strip(kFrames, 90, 90, [](int f) { return mineCell(f, true); }); });
  addPngPicture(registry, "graphics/mirrors/walls.png", {160, 160, games::kWallShapes}, "1", [] {
    // The wall set is built once per drawing and shared by reference with every cell. This holds
    // because strip finishes inside this lambda.
    const games::tMirrorWalls walls = games::tMirrorWalls::Init(1, 1);
    return strip(games::kWallShapes, 160, 160, [&walls](int n) { return wallCell(walls, n); });
  });
  addPngPicture(registry, "graphics/mirrors/cannon.png", {108, 104, kFrames}, "1",
                [] { return strip(kFrames, 108, 104, cannonCell); });
  // The laser and glint are single pictures, so their cell layout is left empty.
  addPngPicture(registry, "graphics/mirrors/laser.png", {}, "1", laserPicture);
  addPngPicture(registry, "graphics/mirrors/nodetwinkle.png", {}, "1", twinklePicture);
}

}  // namespace pack
