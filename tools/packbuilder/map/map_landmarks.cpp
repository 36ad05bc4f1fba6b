// The world map's landmarks (a windmill, a lighthouse, falls, a cloister, a stone circle, a forge
// under a fire mountain and a castle) and its scenery sprites, in the storybook style: flat colour
// lit from the top-left, a soft shadow on the ground and a dark ink outline.
#include "map/map_landmarks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"

namespace pack {

using namespace art;

// Returns the mask joined with a copy of itself blurred by `width` and passed through scaledMask
// at 2.5, so the result covers the shape plus a band around its edge whose breadth follows
// `width`.
Mask spreadMask(const Mask& m, float width) { return united(m, scaledMask(blurred(m, width), 2.5f)); }
// The band left when the shape itself is cut out of its spread. It lies wholly outside `m`, so ink
// drawn in it outlines a part without covering the part's own fill or bevel.
Mask rimMask(const Mask& m, float width) { return subtracted(spreadMask(m, width), m); }

namespace {

// Every landmark is laid out as offsets from these: kLandmarkMid is the canvas's horizontal centre
// and kFoot the ground line that feet, doors and shadows sit on.
constexpr float kLandmarkMid = kLandmarkW / 2.0f, kFoot = static_cast<float>(kLandmarkFoot);

const Color kStone = rgb(0xD8CFC0), kStoneDark = rgb(0x8C8478), kSlate = rgb(0x3E5A86), kRoofRed = rgb(0xA8402C);

// Fills a part, lights it from the top-left and inks its edge.
void part(Canvas& c, const Mask& m, const Paint& paint, float bevelRadius = 3, float ink = 1.3f) {
  // Fill, then bevel, then outline. The outline comes last so it sits over the bevel's shading.
  // Because the rim lies outside the part, it also covers the edges of parts drawn earlier, so
  // draw order decides which outlines show.
  c.fill(m, paint);
  bevel(c, m, bevelRadius, 0.45f);
  c.fill(rimMask(m, ink), solid(palette::ink), Blend::Over, 0.85f);
}
void part(Canvas& c, const Mask& m, Color color, float bevelRadius = 3, float ink = 1.3f) {
  // The gradient spans the whole mask height rather than the part's own bounds, so parts high on
  // the canvas come out lighter. A part halfway down is shaded about (1.12 + 0.82) / 2 = 0.97 of
  // its colour.
  part(c, m,
       linearGradient(0, 0, 0, static_cast<float>(m.height()), {{0, color.scaled(1.12f)}, {1, color.scaled(0.82f)}}),
       bevelRadius, ink);
}
Paint stonePaint(Color base, std::uint32_t seed) {
  // Brightness varies per pixel as 0.85 + 0.25·fbm. At an fbm of 0 the base is darkened to 0.85;
  // at 1 it is lifted to 1.10. Dividing the coordinates by 9 sets the grain size, and the seed
  // keeps neighbouring parts from sharing one pattern.
  return [base, seed](float x, float y) { return base.scaled(0.85f + 0.25f * fbm(x / 9, y / 9, 3, seed)); };
}

// Every mask has the canvas's size, so masks line up pixel for pixel and can be united,
// intersected and filled directly.
Mask blankLandmark() { return Mask(kLandmarkW, kLandmarkH); }

void groundShadow(Canvas& c, float w) {
  Mask s = blankLandmark();
  // The shadow is shifted 6 pixels right, away from the top-left light, and sits 1 pixel above the
  // ground line. Each landmark draws it before its body so the building covers its centre.
  addEllipse(s, kLandmarkMid + 6, kFoot - 1, w, 9);
  c.fill(blurred(s, 4), solid(rgb(0x102018)), Blend::Over, 0.45f);
}

// Battlements along the top of a wall from x0 to x1.
void addCrenels(Mask& m, float x0, float x1, float top) {
  // Merlons 5 wide and 7 tall, one every 9 pixels, each starting 6 above `top` so it overlaps the
  // wall by a pixel and joins it. The test keeps the last merlon within x1, with half a pixel to
  // spare. For 24..116 this gives ten merlons, the last at 105, because 114 + 5 would pass 116.5.
  for (float x = x0; x + 5 <= x1 + 0.5f; x += 9) addRect(m, x, top - 6, 5, 7);
}

void banner(Canvas& c, float x, float top, Color color) {
  Mask pole = blankLandmark(), flag = blankLandmark();
  addCapsule(pole, x, top, x, top + 18, 1.2f);
  // A swallow-tailed flag: the notch point at x + 9 cuts into the fly end between the two tips at
  // x + 15.
  addPolygon(flag, {{x + 1, top}, {x + 15, top + 3}, {x + 9, top + 6}, {x + 15, top + 9}, {x + 1, top + 10}});
  c.fill(pole, solid(palette::woodDark));
  part(c, flag, color, 1.5f, 1);
}

Canvas windmill() {
  Canvas c(kLandmarkW, kLandmarkH);
  groundShadow(c, 34);
  Mask body = blankLandmark(), base = blankLandmark(), cap = blankLandmark(), door = blankLandmark(),
       window = blankLandmark();
  // The tower tapers from 40 pixels wide at the foot to 22 at 72 pixels up. The base and the cap
  // overlap it, so no gap shows between the pieces.
  addPolygon(body, {{kLandmarkMid - 20, kFoot},
                    {kLandmarkMid + 20, kFoot},
                    {kLandmarkMid + 11, kFoot - 72},
                    {kLandmarkMid - 11, kFoot - 72}});
  addRect(base, kLandmarkMid - 21, kFoot - 16, 42, 16);
  addPolygon(cap, {{kLandmarkMid - 16, kFoot - 70},
                   {kLandmarkMid + 16, kFoot - 70},
                   {kLandmarkMid + 10, kFoot - 84},
                   {kLandmarkMid, kFoot - 94},
                   {kLandmarkMid - 10, kFoot - 84}});
  addRoundRect(door, kLandmarkMid - 6, kFoot - 20, 12, 20, 5);
  addRoundRect(window, kLandmarkMid - 4, kFoot - 52, 8, 10, 3);
  // The door and window are flat fills drawn after the bevelled walls, so they read as openings
  // without their own outline.
  part(c, body, stonePaint(rgb(0xF0E2C0), 11));
  part(c, base, stonePaint(kStone, 12), 2);
  part(c, cap, kRoofRed);
  c.fill(door, solid(palette::woodDark));
  c.fill(window, solid(rgb(0x2A2A40)));
  // Four sails on a hub, turned a little, each a cloth panel on a spar.
  const float hx = kLandmarkMid, hy = kFoot - 76;
  Mask cloth = blankLandmark(), spars = blankLandmark();
  for (int k = 0; k < 4; ++k) {
    // The sails stand at 20, 110, 200 and 290 degrees. (dx, dy) runs along a spar and (nx, ny) is
    // its perpendicular, which sets the cloth 13 pixels to one side of the spar.
    const float a = (20 + 90 * k) * kPi / 180, dx = std::cos(a), dy = std::sin(a), nx = -dy, ny = dx;
    addPolygon(cloth, {{hx + dx * 10, hy + dy * 10},
                       {hx + dx * 58, hy + dy * 58},
                       {hx + dx * 58 + nx * 13, hy + dy * 58 + ny * 13},
                       {hx + dx * 14 + nx * 13, hy + dy * 14 + ny * 13}});
    addCapsule(spars, hx, hy, hx + dx * 60, hy + dy * 60, 1.6f);
    // Cross-battens at 22, 34 and 46 pixels out; 58 fails the test, so each sail has three.
    for (float r = 22; r < 58; r += 12)
      addCapsule(spars, hx + dx * r, hy + dy * r, hx + dx * r + nx * 13, hy + dy * r + ny * 13, 0.8f);
  }
  // Cloth first, then the spars over it, then the hub last so it caps all four spars.
  part(c, cloth, rgb(0xF6EEDC), 2, 1);
  c.fill(spars, solid(palette::wood));
  Mask hub = blankLandmark();
  addEllipse(hub, hx, hy, 5, 5);
  part(c, hub, palette::woodLight, 2, 1);
  return c;
}

Canvas lighthouse() {
  Canvas c(kLandmarkW, kLandmarkH);
  groundShadow(c, 36);
  Mask rocks = blankLandmark();
  addEllipse(rocks, kLandmarkMid - 18, kFoot - 6, 20, 10);
  addEllipse(rocks, kLandmarkMid + 16, kFoot - 5, 22, 9);
  addEllipse(rocks, kLandmarkMid, kFoot - 10, 18, 10);
  part(c, rocks, stonePaint(rgb(0x8A8478), 21));
  Mask tower = blankLandmark(), bands = blankLandmark(), gallery = blankLandmark(), lantern = blankLandmark(),
       roof = blankLandmark(), door = blankLandmark();
  // The tower's foot starts 12 above the ground so it stands on the rocks drawn before it.
  addPolygon(tower, {{kLandmarkMid - 15, kFoot - 12},
                     {kLandmarkMid + 15, kFoot - 12},
                     {kLandmarkMid + 9, kFoot - 84},
                     {kLandmarkMid - 9, kFoot - 84}});
  // Full-width stripes 12 tall, every 24 pixels from 30 above the foot. They are placed at −30,
  // −54 and −78; −102 fails the test. They are clipped to the tower below.
  for (float y = kFoot - 30; y > kFoot - 86; y -= 24) addRect(bands, 0, y, kLandmarkW, 12);
  addRoundRect(gallery, kLandmarkMid - 15, kFoot - 88, 30, 6, 2);
  addRect(lantern, kLandmarkMid - 8, kFoot - 104, 16, 16);
  addPolygon(roof, {{kLandmarkMid - 12, kFoot - 103}, {kLandmarkMid + 12, kFoot - 103}, {kLandmarkMid, kFoot - 120}});
  addRoundRect(door, kLandmarkMid - 5, kFoot - 26, 10, 14, 4);
  part(c, tower, rgb(0xF4EEE0));
  c.fill(intersected(bands, tower), solid(rgb(0xB8322A)), Blend::Over, 0.92f);
  // A second bevel over the painted stripes shades them the same way as the white stone around
  // them.
  bevel(c, tower, 3, 0.35f);
  // The glow goes down before the lantern, so the halo shows only around it. The gallery and roof
  // drawn after overlap its bottom and top edges.
  glow(c, lantern, 8, rgb(0xFFD860), 0.9f);
  part(c, lantern, rgb(0xFFE27A), 2, 1);
  part(c, gallery, rgb(0x3A3030), 1, 1);
  part(c, roof, rgb(0xB8322A), 2, 1.2f);
  c.fill(door, solid(palette::woodDark));
  return c;
}

Canvas fallsLandmark() {
  Canvas c(kLandmarkW, kLandmarkH);
  groundShadow(c, 56);
  Mask rock = blankLandmark(), snow = blankLandmark(), water = blankLandmark(), pool = blankLandmark(),
       foam = blankLandmark();
  // A mountain with two peaks, a low one at x 50 and the high one at x 88. The snow and shade
  // below are clipped to this outline.
  addPolygon(rock, {{6, kFoot - 4},
                    {34, kFoot - 70},
                    {50, kFoot - 92},
                    {64, kFoot - 78},
                    {88, kFoot - 118},
                    {112, kFoot - 72},
                    {134, kFoot - 4}});
  Mask cap = blankLandmark();
  addPolygon(cap, {{36, kFoot - 76}, {50, kFoot - 96}, {62, kFoot - 80}, {54, kFoot - 82}, {46, kFoot - 74}});
  addPolygon(
      cap,
      {{74, kFoot - 92}, {88, kFoot - 122}, {104, kFoot - 90}, {96, kFoot - 94}, {88, kFoot - 86}, {80, kFoot - 94}});
  // The caps are clipped to the rock, so snow never pokes past the ridge line.
  snow = intersected(cap, rock);
  part(c, rock, stonePaint(rgb(0x7C8AA0), 31), 5);
  // The shaded side of the mountain, right of the ridges.
  Mask shade = blankLandmark();
  // A wedge from the high peak down to the right foot, darkened at 30%, on the side away from the
  // top-left light.
  addPolygon(shade, {{88, kFoot - 118}, {134, kFoot - 4}, {92, kFoot - 4}, {96, kFoot - 70}});
  c.fill(intersected(shade, rock), solid(rgb(0x1A2438)), Blend::Over, 0.3f);
  c.fill(snow, linearGradient(0, kFoot - 122, 0, kFoot - 74, {{0, rgb(0xFFFFFF)}, {1, rgb(0xD8E6F4)}}));
  addPolygon(water, {{kLandmarkMid - 7, kFoot - 74},
                     {kLandmarkMid + 5, kFoot - 74},
                     {kLandmarkMid + 10, kFoot - 10},
                     {kLandmarkMid - 12, kFoot - 10}});
  c.fill(water, linearGradient(0, kFoot - 74, 0, kFoot - 10, {{0, rgb(0xCFEFFF)}, {1, rgb(0x6FB8E8)}}));
  Mask streaks = blankLandmark();
  // Five streaks 3.6 pixels apart. Every other one starts 8 pixels lower, and each fans by (k − 2)
  // × 1.2 at its foot. They are then clipped to the falling water.
  for (int k = 0; k < 5; ++k) {
    const float x = kLandmarkMid - 6 + k * 3.6f;
    addCapsule(streaks, x, kFoot - 70 + (k % 2) * 8, x + (k - 2) * 1.2f, kFoot - 16, 0.8f);
  }
  c.fill(intersected(streaks, water), solid(rgb(0xFFFFFF)), Blend::Over, 0.8f);
  c.fill(rimMask(water, 1), solid(rgb(0x1E3A5A)), Blend::Over, 0.7f);
  // The pool spans from 14 above the foot to 2 below it, covering the water's lower end at −10.
  // The foam drawn after it hides the join.
  addEllipse(pool, kLandmarkMid, kFoot - 6, 30, 8);
  part(c, pool, rgb(0x4E9AD0), 2, 1.2f);
  for (int k = 0; k < 7; ++k) addEllipse(foam, kLandmarkMid - 14 + k * 4.5f, kFoot - 9 - (k % 2) * 2, 5, 3.5f);
  c.fill(foam, solid(rgb(0xFFFFFF)), Blend::Over, 0.9f);
  return c;
}

Canvas cloisterLandmark() {
  Canvas c(kLandmarkW, kLandmarkH);
  groundShadow(c, 56);
  Mask hall = blankLandmark(), roof = blankLandmark(), arches = blankLandmark(), tower = blankLandmark(),
       spire = blankLandmark(), belfry = blankLandmark(), bell = blankLandmark();
  addRect(hall, 16, kFoot - 40, 84, 40);
  addPolygon(roof, {{12, kFoot - 38}, {104, kFoot - 38}, {92, kFoot - 58}, {24, kFoot - 58}});
  // Arches at x 23, 38, 53, 68 and 83, each 9 wide, so the last ends at 92, inside the hall's
  // right edge at 100.
  for (int k = 0; k < 5; ++k) addRoundRect(arches, 23 + k * 15.0f, kFoot - 28, 9, 22, 4.5f);
  addRect(tower, 94, kFoot - 92, 26, 92);
  addPolygon(spire, {{90, kFoot - 90}, {124, kFoot - 90}, {107, kFoot - 128}});
  addRoundRect(belfry, 100, kFoot - 82, 14, 20, 7);
  addEllipse(bell, 107, kFoot - 68, 5, 5.5f);
  part(c, hall, stonePaint(kStone, 41));
  part(c, roof, kSlate);
  c.fill(arches, solid(rgb(0x2A2230)));
  // The tower overlaps the hall's right 6 pixels and the roof's end. Drawn after them, its outline
  // crosses both.
  part(c, tower, stonePaint(kStone, 42));
  part(c, spire, kSlate, 2);
  c.fill(belfry, solid(rgb(0x2A2230)));
  // The gold paint's band runs from 74 to 62 above the foot, matching the bell's height of 73.5 to
  // 62.5.
  c.fill(bell, goldPaint(kFoot - 74, kFoot - 62));
  Mask rose = blankLandmark();
  addEllipse(rose, 58, kFoot - 48, 4.5f, 4.5f);
  c.fill(rose, solid(rgb(0xF2C870)));
  return c;
}

Canvas stoneCircle() {
  Canvas c(kLandmarkW, kLandmarkH);
  Mask mound = blankLandmark();
  addEllipse(mound, kLandmarkMid, kFoot - 14, 64, 24);
  part(c, mound, rgb(0x5E8A4A), 6, 1);
  // Stones on a ring seen from above at a slant, drawn back to front.
  struct Stone {
    float x, y, scale;
  };
  std::vector<Stone> stones;
  for (int k = 0; k < 9; ++k) {
    // Nine stones on an ellipse 48 wide and 15 deep. Scale 0.8 + 0.2·sin(a) makes the nearer
    // stones, lower on the canvas, up to 1.0 and the far ones as small as 0.6.
    const float a = k * 2 * kPi / 9 + 0.3f;
    stones.push_back({kLandmarkMid + 48 * std::cos(a), kFoot - 18 + 15 * std::sin(a), 0.8f + 0.2f * std::sin(a)});
  }
  // Sorted by foot height so stones are painted back to front and nearer ones overlap farther
  // ones.
  std::sort(stones.begin(), stones.end(), [](const Stone& a, const Stone& b) { return a.y < b.y; });
  bool altarDrawn = false;
  for (const Stone& s : stones) {
    // The altar goes in just before the first stone in front of the ring's centre line. Stones
    // behind it are covered by it, and stones in front cover it.
    if (!altarDrawn && s.y > kFoot - 18) {
      Mask altar = blankLandmark();
      addRoundRect(altar, kLandmarkMid - 14, kFoot - 26, 28, 12, 3);
      part(c, altar, stonePaint(rgb(0xA8A090), 52), 2);
      altarDrawn = true;
    }
    Mask m = blankLandmark(), sh = blankLandmark();
    // A front stone at scale 1.0 is 11 × 34 pixels; one at 0.6 is 6.6 × 20.4.
    const float w = 11 * s.scale, h = 34 * s.scale;
    addEllipse(sh, s.x + 5, s.y, w * 0.9f, 3.5f);
    c.fill(blurred(sh, 2), solid(rgb(0x102010)), Blend::Over, 0.45f);
    addRoundRect(m, s.x - w / 2, s.y - h, w, h, w * 0.45f);
    // The stone's x, cast to an integer, is its seed, giving each stone its own grain.
    part(c, m, stonePaint(rgb(0xA8A498), static_cast<std::uint32_t>(s.x)), 2, 1.1f);
  }
  // Lichen on the stones' feet and a glimmer over the altar.
  sparkle(c, kLandmarkMid, kFoot - 44, 14, rgb(0xCFF4FF), 0.9f);
  return c;
}

Canvas forgeLandmark() {
  Canvas c(kLandmarkW, kLandmarkH);
  Mask smoke = blankLandmark();
  addEllipse(smoke, 62, 24, 12, 9);
  addEllipse(smoke, 72, 14, 15, 10);
  addEllipse(smoke, 86, 8, 12, 7);
  // The smoke is painted before the shadow and the mountain, so anything drawn later lies over it.
  c.fill(blurred(smoke, 2), solid(rgb(0x8A8080)), Blend::Over, 0.7f);
  groundShadow(c, 58);
  Mask hill = blankLandmark(), lava = blankLandmark(), crater = blankLandmark();
  addPolygon(hill, {{4, kFoot - 2}, {48, kFoot - 92}, {78, kFoot - 96}, {136, kFoot - 2}});
  addEllipse(crater, 63, kFoot - 94, 15, 4);
  addCapsule(lava, 58, kFoot - 92, 50, kFoot - 62, 2.6f);
  addCapsule(lava, 50, kFoot - 62, 44, kFoot - 40, 2.2f);
  addCapsule(lava, 70, kFoot - 92, 80, kFoot - 58, 2.4f);
  part(c, hill, stonePaint(rgb(0x5A4438), 61), 5);
  // The glow goes down before the crater and lava fills, so the orange halo shows only around
  // their edges.
  glow(c, united(lava, crater), 5, rgb(0xFF7A20), 0.8f);
  c.fill(crater, solid(rgb(0xFFB040)));
  // The gradient runs from the crater's height to the lowest flow's end, so each flow cools from
  // yellow to red as it runs down.
  c.fill(lava, linearGradient(0, kFoot - 96, 0, kFoot - 40, {{0, rgb(0xFFD060)}, {1, rgb(0xE04A10)}}));
  // The smithy at the mountain's foot, its door and chimney aglow.
  Mask hut = blankLandmark(), roof = blankLandmark(), chimney = blankLandmark(), door = blankLandmark();
  addRect(hut, 74, kFoot - 30, 44, 30);
  addPolygon(roof, {{70, kFoot - 28}, {122, kFoot - 28}, {110, kFoot - 44}, {82, kFoot - 44}});
  addRect(chimney, 106, kFoot - 56, 9, 18);
  addRoundRect(door, 86, kFoot - 20, 12, 20, 5);
  // The chimney is drawn before the hut and roof, so the roof covers its lower part.
  part(c, chimney, stonePaint(kStoneDark, 62), 1.5f);
  part(c, hut, stonePaint(rgb(0xB0A090), 63));
  part(c, roof, rgb(0x4A3A34));
  glow(c, door, 6, rgb(0xFF8A30), 0.9f);
  c.fill(door, linearGradient(0, kFoot - 20, 0, kFoot, {{0, rgb(0xFFD070)}, {1, rgb(0xE0601A)}}));
  Mask anvil = blankLandmark();
  // An anvil in profile: the face 14 wide at 10 pixels up, narrowing to a waist, on a 5-pixel foot
  // that stands on the ground line.
  addPolygon(anvil, {{102, kFoot - 10},
                     {116, kFoot - 10},
                     {113, kFoot - 6},
                     {110, kFoot - 6},
                     {111, kFoot},
                     {106, kFoot},
                     {107, kFoot - 6},
                     {104, kFoot - 6}});
  c.fill(anvil, solid(rgb(0x2A2A30)));
  return c;
}

Canvas castleLandmark() {
  Canvas c(kLandmarkW, kLandmarkH);
  groundShadow(c, 60);
  Mask wall = blankLandmark(), keep = blankLandmark(), top = blankLandmark(), towers = blankLandmark(),
       roofs = blankLandmark(), gate = blankLandmark(), windows = blankLandmark();
  addRect(wall, 22, kFoot - 40, 96, 40);
  // The crenels join the wall's own mask, so wall and battlements share one fill and one outline.
  addCrenels(wall, 24, 116, kFoot - 40);
  addRect(keep, 48, kFoot - 78, 44, 40);
  addCrenels(keep, 49, 91, kFoot - 78);
  addRect(top, 62, kFoot - 106, 16, 30);
  addRect(towers, 12, kFoot - 64, 22, 64);
  addRect(towers, 106, kFoot - 64, 22, 64);
  addPolygon(roofs, {{9, kFoot - 62}, {37, kFoot - 62}, {23, kFoot - 90}});
  addPolygon(roofs, {{103, kFoot - 62}, {131, kFoot - 62}, {117, kFoot - 90}});
  Mask spire = blankLandmark();
  addPolygon(spire, {{59, kFoot - 104}, {81, kFoot - 104}, {70, kFoot - 120}});
  addRoundRect(gate, 60, kFoot - 26, 20, 26, 10);
  for (float x : {56.0f, 68.0f, 80.0f}) addRoundRect(windows, x, kFoot - 68, 5, 10, 2.5f);
  addRoundRect(windows, 20, kFoot - 50, 5, 9, 2.5f);
  addRoundRect(windows, 114, kFoot - 50, 5, 9, 2.5f);
  // Back to front: keep, its top, the spire, then the wall. The wall overlaps the keep's foot by 2
  // pixels. The towers come after the wall and cover its ends.
  part(c, keep, stonePaint(rgb(0xE4DCCC), 71));
  part(c, top, stonePaint(rgb(0xE4DCCC), 72));
  part(c, spire, kSlate, 2);
  part(c, wall, stonePaint(kStone, 73));
  part(c, towers, stonePaint(rgb(0xE4DCCC), 74));
  part(c, roofs, kSlate, 2);
  c.fill(windows, solid(rgb(0x2A2440)));
  c.fill(gate, solid(palette::woodDark));
  Mask bars = blankLandmark();
  // Bars at x 63, 67, 71 and 75, clipped to the gate's rounded top.
  for (float x = 63; x < 79; x += 4) addRect(bars, x, kFoot - 24, 1.2f, 24);
  c.fill(intersected(bars, gate), solid(palette::goldDark));
  // Each pole is 18 tall. From 106 above the foot it ends at −88, 2 pixels inside the tower roof's
  // tip at −90. The centre pole ends at −116, inside the spire's tip at −120.
  banner(c, 23, kFoot - 106, rgb(0xC02A2A));
  banner(c, 117, kFoot - 106, rgb(0xC02A2A));
  banner(c, 70, kFoot - 134, rgb(0xE0B030));
  return c;
}

Mask sprite() { return Mask(kSceneryW, kSceneryH); }
// The scenery sprites' own centre and ground line, as kLandmarkMid and kFoot are for landmarks.
constexpr float kSx = kSceneryW / 2.0f, kSf = static_cast<float>(kSceneryFoot);

void spriteShadow(Canvas& c, float w) {
  Mask s = sprite();
  // The same right-shifted ground shadow as the landmarks', scaled down: 4 pixels deep with a
  // 2-pixel blur.
  addEllipse(s, kSx + 4, kSf - 1, w, 4);
  c.fill(blurred(s, 2), solid(rgb(0x102018)), Blend::Over, 0.4f);
}

}  // namespace

Canvas landmarkPicture(Landmark kind) {
  switch (kind) {
    case Landmark::Windmill:
      return windmill();
    case Landmark::Lighthouse:
      return lighthouse();
    case Landmark::Falls:
      return fallsLandmark();
    case Landmark::Cloister:
      return cloisterLandmark();
    case Landmark::StoneCircle:
      return stoneCircle();
    case Landmark::Forge:
      return forgeLandmark();
    case Landmark::Castle:
      return castleLandmark();
  }
  // A value outside the seven cases falls through to an empty canvas of landmark size.
  return Canvas(kLandmarkW, kLandmarkH);
}

Canvas sceneryPicture(Scenery kind, Color tint, std::uint32_t seed) {
  Canvas c(kSceneryW, kSceneryH);
  // A hash01 of 0.75 gives j = 0.25, which makes an oak's crown radius 10.5, a pine 35.5 tall and
  // a peak 41.25 tall.
  const float j = hash01(seed, 3, 77) - 0.5f;  // a little variety in size
  switch (kind) {
    case Scenery::Oak: {
      spriteShadow(c, 11);
      Mask trunk = sprite(), leaves = sprite();
      addRect(trunk, kSx - 2, kSf - 14, 4, 14);
      const float r = 10 + 2 * j;
      // A crown and two lower side lobes. The side lobes reach 18 and 17 pixels up, so the crown
      // overhangs the 14-pixel trunk.
      addEllipse(leaves, kSx, kSf - 22 - r * 0.4f, r, r * 0.9f);
      addEllipse(leaves, kSx - r * 0.6f, kSf - 18, r * 0.7f, r * 0.6f);
      addEllipse(leaves, kSx + r * 0.6f, kSf - 17, r * 0.7f, r * 0.6f);
      part(c, trunk, palette::wood, 1, 1);
      part(c, leaves, tint, 4, 1.1f);
      Mask light = sprite();
      addEllipse(light, kSx - r * 0.35f, kSf - 26 - r * 0.4f, r * 0.35f, r * 0.25f);
      c.fill(blurred(light, 1.5f), solid(rgb(0xFFFFE0)), Blend::Over, 0.25f);
      break;
    }
    case Scenery::Pine:
    case Scenery::SnowPine: {
      spriteShadow(c, 8);
      Mask trunk = sprite(), needles = sprite(), snow = sprite();
      addRect(trunk, kSx - 1.5f, kSf - 8, 3, 8);
      const float h = 34 + 6 * j;
      // Three tiers, each 9 lower and 3.5 wider than the last: half-widths 6, 9.5 and 13. Each is
      // 14 tall, so they overlap by 5. The snow mask is built for both pines, but only SnowPine
      // fills it.
      for (int k = 0; k < 3; ++k) {
        const float top = kSf - h + k * 9, w = 6 + k * 3.5f;
        addPolygon(needles, {{kSx, top}, {kSx + w, top + 14}, {kSx - w, top + 14}});
        addPolygon(snow, {{kSx, top}, {kSx + w * 0.55f, top + 7}, {kSx, top + 5}, {kSx - w * 0.55f, top + 7}});
      }
      part(c, trunk, palette::wood, 1, 1);
      part(c, needles, tint, 2, 1);
      if (kind == Scenery::SnowPine) c.fill(snow, solid(rgb(0xF4F8FF)));
      break;
    }
    case Scenery::Cottage: {
      spriteShadow(c, 12);
      Mask walls = sprite(), roof = sprite(), door = sprite();
      addRect(walls, kSx - 9, kSf - 13, 18, 13);
      addPolygon(roof, {{kSx - 12, kSf - 12}, {kSx + 12, kSf - 12}, {kSx + 7, kSf - 24}, {kSx - 7, kSf - 24}});
      addRect(door, kSx - 2, kSf - 8, 4, 8);
      part(c, walls, rgb(0xF0E4C8), 1.5f, 1);
      part(c, roof, tint, 2, 1);
      c.fill(door, solid(palette::woodDark));
      break;
    }
    case Scenery::Hill: {
      Mask hill = sprite();
      addEllipse(hill, kSx, kSf, 20 + 3 * j, 15);
      // The ellipse is centred on the ground line and clipped to the area above it, leaving a half
      // dome. Hills get no ground shadow and a fainter 45% outline.
      hill = intersected(hill, [] {
        Mask above = sprite();
        addRect(above, 0, 0, kSceneryW, kSf);
        return above;
      }());
      c.fill(hill, linearGradient(kSx - 20, 0, kSx + 20, 0, {{0, tint.scaled(1.2f)}, {1, tint.scaled(0.75f)}}));
      c.fill(rimMask(hill, 1), solid(palette::ink), Blend::Over, 0.45f);
      break;
    }
    case Scenery::Peak: {
      spriteShadow(c, 16);
      Mask rock = sprite(), snow = sprite(), shade = sprite();
      const float h = 40 + 5 * j;
      addPolygon(rock, {{kSx - 20, kSf}, {kSx, kSf - h}, {kSx + 20, kSf}});
      addPolygon(snow, {{kSx, kSf - h},
                        {kSx + 7, kSf - h + 14},
                        {kSx + 2, kSf - h + 11},
                        {kSx - 3, kSf - h + 15},
                        {kSx - 7, kSf - h + 14}});
      // The right half of the cone, darkened like the falls' shaded side. Peaks skip part(), so
      // they get no bevel.
      addPolygon(shade, {{kSx, kSf - h}, {kSx + 20, kSf}, {kSx + 3, kSf}});
      c.fill(rock, solid(tint));
      c.fill(shade, solid(rgb(0x1A2030)), Blend::Over, 0.3f);
      c.fill(intersected(snow, rock), solid(rgb(0xF8FBFF)));
      c.fill(rimMask(rock, 1.1f), solid(palette::ink), Blend::Over, 0.85f);
      break;
    }
    case Scenery::Reeds: {
      Mask pool = sprite(), reeds = sprite(), heads = sprite();
      addEllipse(pool, kSx, kSf - 4, 16, 6);
      part(c, pool, rgb(0x4A7A78), 2, 1);
      for (int k = 0; k < 5; ++k) {
        // Each reed's height comes from the seed and its index, so sprites with different seeds
        // get different stands. The stalks lean outward by (k − 2) × 0.8.
        const float x = kSx - 12 + k * 5.5f, top = kSf - 22 - 5 * hash01(seed, k, 78);
        addCapsule(reeds, x, kSf - 4, x + (k - 2) * 0.8f, top, 0.9f);
        addCapsule(heads, x + (k - 2) * 0.8f, top, x + (k - 2) * 0.8f, top + 5, 1.6f);
      }
      c.fill(reeds, solid(tint));
      c.fill(heads, solid(palette::wood));
      break;
    }
    case Scenery::DeadTree: {
      spriteShadow(c, 8);
      Mask wood = sprite();
      // A trunk and three branches in one mask, filled flat with the tint, with a thinner 0.8
      // outline at 60%.
      addCapsule(wood, kSx, kSf, kSx + 1, kSf - 28, 2.2f);
      addCapsule(wood, kSx + 1, kSf - 16, kSx - 9, kSf - 28, 1.3f);
      addCapsule(wood, kSx, kSf - 22, kSx + 10, kSf - 34, 1.3f);
      addCapsule(wood, kSx - 5, kSf - 23, kSx - 6, kSf - 32, 1);
      c.fill(wood, solid(tint));
      c.fill(rimMask(wood, 0.8f), solid(palette::ink), Blend::Over, 0.6f);
      break;
    }
    case Scenery::Rock: {
      spriteShadow(c, 10);
      Mask rock = sprite();
      addEllipse(rock, kSx - 4, kSf - 6, 9 + 2 * j, 7);
      addEllipse(rock, kSx + 6, kSf - 4, 7, 5);
      // The caller's seed drives the stone grain, so two rocks with different seeds differ in
      // texture as well as size.
      part(c, rock, stonePaint(tint, seed), 2, 1);
      break;
    }
  }
  return c;
}

}  // namespace pack
