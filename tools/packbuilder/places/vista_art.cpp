/*
 * Paints the far and middle pieces of outdoor views (a castle, a banded harbour tower, a candle,
 * distant islands on the horizon, sailboats, a rigged tall ship and Ostvar's flag) and puts two
 * whole backgrounds together from them and from place_art's pieces: a valley under a castle and a
 * harbour town. Each piece builds masks the size of the canvas with blankOf, fills them with
 * colours or per-pixel Paint lambdas, and relies on painting order alone for depth: what is filled
 * later covers what came before. Shadows and glows go down before the shapes they belong to.
 * Scatter positions and sizes come from vistaRnd, keyed by index and seed.
 */
#include "places/vista_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"

namespace pack::place {

using namespace art;

namespace {

// The height of every canvas drawValley and drawHarbourView create, whatever width the caller asks
// for; the harbour quay also uses it as the picture's bottom edge.
constexpr float kViewH = 768;

// Masks take the canvas's own size rather than kW x kH, so the views work at any width.
Mask blankOf(const Canvas& c) { return Mask(c.width(), c.height()); }

// Distinct keys k for one index give separate draws, such as a pine's position and its height.
float vistaRnd(int i, std::uint32_t k, std::uint32_t seed) { return hash01(static_cast<std::uint32_t>(i), k, seed); }

// Dressed stone in courses: each block its own tone, dark joints, lit from the left of `lightX`.
Paint masonry(Color stone, float k, float left, float right, std::uint32_t seed) {
  // Evaluated once per pixel. Courses are 13k tall and blocks 28k wide, with every odd course
  // shifted half a block for a running bond; with k = 1 and y = 20 the row is 1 and x moves right
  // by 14.
  return [=](float x, float y) {
    const float rowH = 13 * k, blockW = 28 * k;
    // std::floor rather than truncation, so coordinates left of or above zero still fall in the
    // right course and column.
    const int row = static_cast<int>(std::floor(y / rowH));
    const float shifted = x + (row % 2) * blockW * 0.5f;
    const int col = static_cast<int>(std::floor(shifted / blockW));
    Color base = mix(stone.scaled(0.85f), stone.scaled(1.1f),
                     hash01(static_cast<std::uint32_t>(row + 4096), static_cast<std::uint32_t>(col + 4096), seed));
    const float fy = y - row * rowH, fx = shifted - col * blockW;
    // The first 1.2k pixels along each block's top and left edge are darkened to 60% and read as
    // mortar joints.
    if (fy < 1.2f * k || fx < 1.2f * k) base = base.scaled(0.6f);
    // t runs 0..1 from left to right and the light falls quadratically from 1.15 to 0.65; at t =
    // 0.5 the scale is 1.025. The max with 1 avoids dividing by zero when left equals right.
    const float t = std::clamp((x - left) / std::max(1.0f, right - left), 0.0f, 1.0f);
    return base.scaled(1.15f - 0.5f * t * t);
  };
}

// A cone of slate, lit on its left flank.
void addCone(Mask& m, float x, float baseY, float half, float height) {
  // A flat triangle, base on baseY from x - half to x + half, apex `height` above x; any shading
  // comes from the paint it is filled with.
  addPolygon(m, {{x - half, baseY}, {x, baseY - height}, {x + half, baseY}});
}

// Bright (1.25) at x0, dark (0.55) at x1, clamped beyond them, with a darker line every 7k pixels
// down for the courses of slates.
Paint slate(Color roof, float x0, float x1, float k) {
  return [=](float x, float y) {
    const float t = std::clamp((x - x0) / std::max(1.0f, x1 - x0), 0.0f, 1.0f);
    Color base = mix(roof.scaled(1.25f), roof.scaled(0.55f), t);
    if (std::fmod(y, 7 * k) < 1.1f * k) base = base.scaled(0.75f);
    return base;
  };
}

void battlements(Mask& m, float x0, float x1, float topY, float k) {
  // Merlons 7k wide every 12k, reaching 8k above topY and 1k below it so they join the wall top;
  // none starts within 4k of x1.
  for (float bx = x0; bx < x1 - 4 * k; bx += 12 * k) addRect(m, bx, topY - 8 * k, 7 * k, 9 * k);
}

}  // namespace

// cx and groundY place the castle's foot and k scales every size. The curtain wall and gate go
// down first, then each tower in array order (body, parapet, cone, pennant); windows from all
// towers gather in one mask that is painted once at the end, glowing when lit.
void drawCastle(Canvas& c, float cx, float groundY, float k, Color stone, bool lit, std::uint32_t seed) {
  // Offset from cx, width and height, all before scaling by k.
  struct Tower {
    float dx, width, height;
  };
  // Outer towers first, so the nearer keep overlaps them.
  const Tower towers[] = {{-175, 44, 170}, {175, 44, 180}, {-100, 60, 240}, {105, 58, 255}, {0, 96, 330}};
  const Color roof = rgb(0x3A4A7A);
  // The curtain wall and gate behind the towers' feet.
  Mask wall = blankOf(c);
  // The wall is 350k wide, and its bottom reaches 2k below groundY so no gap shows at the ground
  // line.
  addRect(wall, cx - 175 * k, groundY - 110 * k, 350 * k, 112 * k);
  battlements(wall, cx - 175 * k, cx + 175 * k, groundY - 110 * k, k);
  // The shadow is cast before the fill so it lies under the wall, not over it.
  dropShadow(c, wall, 6 * k, 4 * k, 10 * k, 0.4f);
  c.fill(wall, masonry(stone.scaled(0.88f), k, cx - 175 * k, cx + 175 * k, seed));
  Mask gate = blankOf(c);
  // A corner radius of half the 40k width rounds the gate's top into an arch.
  addRoundRect(gate, cx - 20 * k, groundY - 62 * k, 40 * k, 66 * k, 20 * k);
  c.fill(gate, linearGradient(0, groundY - 62 * k, 0, groundY, {{0, rgb(0x24180E)}, {1, rgb(0x120A06)}}));
  Mask windows = blankOf(c);
  for (const Tower& t : towers) {
    // For the keep at k = 0.9: half = 43.2 and top = groundY - 297.
    const float x = cx + t.dx * k, half = t.width * k / 2, top = groundY - t.height * k;
    Mask body = blankOf(c);
    addRect(body, x - half, top, 2 * half, groundY - top + 2);
    dropShadow(c, body, 6 * k, 2 * k, 10 * k, 0.45f);
    // Each tower's seed is shifted by its offset so block tones differ from tower to tower; the +
    // 400 keeps the -175 towers positive.
    c.fill(body, masonry(stone, k, x - half, x + half, seed + static_cast<std::uint32_t>(t.dx + 400)));
    // A jutting parapet under the roof.
    Mask parapet = blankOf(c);
    addRect(parapet, x - half - 4 * k, top - 2 * k, 2 * half + 8 * k, 9 * k);
    battlements(parapet, x - half - 4 * k, x + half + 4 * k, top - 2 * k, k);
    c.fill(parapet, masonry(stone.scaled(1.05f), k, x - half, x + half, seed + 7));
    bevel(c, parapet, 2 * k, 0.4f);
    Mask cone = blankOf(c);
    // The cone is 1.35 times the tower's width high and overhangs the parapet by 5k on each side;
    // its base at top - 8k sits among the parapet's merlons.
    const float coneH = t.width * k * 1.35f, coneBase = top - 8 * k;
    addCone(cone, x, coneBase, half + 5 * k, coneH);
    c.fill(cone, slate(roof, x - half, x + half, k));
    // A pennant on the keep and the tall towers.
    if (t.height > 200) {
      Mask pole = blankOf(c), flag = blankOf(c);
      const float tip = coneBase - coneH;
      addCapsule(pole, x, tip, x, tip - 22 * k, 1.2f * k);
      c.fill(pole, solid(rgb(0x2A2018)));
      // A 20k flag from the pole at the cone's tip, its fly edge notched back to x + 6k.
      addPolygon(flag, {{x, tip - 22 * k}, {x + 20 * k, tip - 18 * k}, {x + 6 * k, tip - 15 * k}, {x, tip - 12 * k}});
      c.fill(flag, linearGradient(x, 0, x + 20 * k, 0, {{0, rgb(0x2A5AC0)}, {1, rgb(0x163A8A)}}));
    }
    // Arched windows in rows up the tower.
    for (float wy = top + 26 * k; wy < groundY - 50 * k; wy += 52 * k) {
      // The slot index mixes height and tower offset so each tower's rows draw differently; about
      // 35% of slots stay blank.
      const int i = static_cast<int>(wy + t.dx);
      if (vistaRnd(i, 1, seed) < 0.35f) continue;
      // Only towers wider than 80 (the keep) set their windows 14k left or right of centre; the
      // others centre them.
      const float wx = x + (t.width > 80 ? (vistaRnd(i, 2, seed) < 0.5f ? -14 : 14) * k : 0);
      addRoundRect(windows, wx - 4 * k, wy, 8 * k, 16 * k, 4 * k);
    }
  }
  if (lit) {
    // The glow goes under the panes; the gradient then runs over the keep's full height so panes
    // grow paler towards the top.
    glow(c, windows, 10 * k, rgb(0xFFB040), 0.8f);
    c.fill(windows, linearGradient(0, groundY - 330 * k, 0, groundY, {{0, rgb(0xFFF0C0)}, {1, rgb(0xFFC060)}}));
  } else {
    c.fill(windows, solid(rgb(0x1A1410)));
  }
}

void drawHarbourTower(Canvas& c, float x, float groundY, float topY, bool lantern, float shade) {
  // Half-widths at the foot and under the gallery, in plain pixels: this tower is not scaled.
  const float foot = 34, neck = 24;
  Mask rock = blankOf(c);
  addEllipse(rock, x, groundY + 10, 90, 34);
  addEllipse(rock, x - 40, groundY + 20, 60, 30);
  c.fill(rock, [=](float px, float py) {
    const float n = fbm(px / 16, py / 16, 4, 611);
    // Darkened by noise and by depth, the depth share rising over 60 pixels from 20 above groundY.
    return mix(rgb(0x5A5450), rgb(0x2E2A28), 0.35f * n + 0.5f * std::clamp((py - groundY + 20) / 60, 0.0f, 1.0f));
  });
  bevel(c, rock, 5, 0.35f);
  Mask tower = blankOf(c);
  // A tapered shaft from 4 pixels below groundY up to 10 below topY, where the ledge covers its
  // end.
  addPolygon(tower, {{x - foot, groundY + 4}, {x - neck, topY + 10}, {x + neck, topY + 10}, {x + foot, groundY + 4}});
  dropShadow(c, tower, 8, 4, 12, 0.45f);
  // Whitewash with two red bands, rounded by light from the left.
  c.fill(tower, [=](float px, float py) {
    // t is 0 at topY and 1 at groundY; the red bands cover 22–34% and 58–70% of the way down. half
    // follows the taper, so `across` is measured over the tower's width at that height, and the
    // shading falls from 1.08 to 0.53 times shade.
    const float t = std::clamp((py - topY) / (groundY - topY), 0.0f, 1.0f);
    const bool band = (t > 0.22f && t < 0.34f) || (t > 0.58f && t < 0.7f);
    Color base = band ? rgb(0xA8402E) : rgb(0xE8E0D0);
    const float half = neck + (foot - neck) * t, across = std::clamp((px - (x - half)) / (2 * half), 0.0f, 1.0f);
    base = base.scaled(shade * (1.08f - 0.55f * across * across));
    return mix(base, base.scaled(0.85f), fbm(px / 8, py / 8, 3, 612));
  });
  Mask door = blankOf(c), slits = blankOf(c);
  addRoundRect(door, x - 9, groundY - 30, 18, 32, 9);
  // Two slit windows, at 45% and 80% of the way from topY down to the ground.
  for (float f : {0.45f, 0.8f}) addRoundRect(slits, x - 4, topY + (groundY - topY) * f - 10, 8, 18, 4);
  c.fill(door, solid(rgb(0x2A1A10)));
  glow(c, slits, 8, rgb(0xFFB040), 0.6f);
  c.fill(slits, solid(rgb(0xFFE0A0)));
  // The gallery: a stone ledge with an iron rail.
  Mask ledge = blankOf(c), rail = blankOf(c);
  addRoundRect(ledge, x - neck - 10, topY, 2 * neck + 20, 12, 3);
  addRect(rail, x - neck - 8, topY - 14, 2 * neck + 16, 2.5f);
  // Posts every 8 pixels; the bound of +9 lets the last post land at the rail's right end.
  for (float rx = x - neck - 8; rx <= x + neck + 9; rx += 8) addRect(rail, rx, topY - 14, 2, 14);
  // The rail is filled only when the lantern is drawn.
  if (lantern) c.fill(rail, solid(rgb(0x1E1A18)));
  c.fill(ledge, linearGradient(x - neck, 0, x + neck, 0, {{0, rgb(0xD8D0C0)}, {1, rgb(0x6A6258)}}));
  bevel(c, ledge, 2, 0.5f);
  // Without the lantern the tower ends at its gallery; drawHarbourView stands a candle there
  // instead.
  if (!lantern) return;
  Mask glass = blankOf(c), cap = blankOf(c);
  addRect(glass, x - 14, topY - 34, 28, 34);
  addCone(cap, x, topY - 32, 20, 22);
  // A 160-pixel halo added over the whole canvas before the glass, so the glass sits bright in its
  // middle.
  c.fillAll(radialGradient(x, topY - 18, 160,
                           {{0, rgb(0xFFD080, 0.55f)}, {0.3f, rgb(0xFFB050, 0.18f)}, {1, rgb(0xFFB050, 0)}}),
            Blend::Add);
  c.fill(glass, radialGradient(x, topY - 18, 22, {{0, rgb(0xFFFBE0)}, {1, rgb(0xFFC060)}}));
  Mask bars = blankOf(c);
  // Three bars: the glass's left edge, its middle and its right edge.
  for (float bx : {-14.0f, -1.0f, 12.0f}) addRect(bars, x + bx, topY - 34, 2, 34);
  c.fill(bars, solid(rgb(0x2A2018)));
  c.fill(cap, linearGradient(x - 20, 0, x + 20, 0, {{0, rgb(0x8A3A2A)}, {1, rgb(0x3A1A14)}}));
}

// topY is the top of the wax and baseY its foot, where the gold dish sits; the halo is added
// first, then wax, melt pool, wick and dish in front.
void drawCandle(Canvas& c, float x, float topY, float baseY) {
  const float half = 7.5f;
  c.fillAll(radialGradient(x, topY - 10, 90,
                           {{0, rgb(0xFFC870, 0.42f)}, {0.4f, rgb(0xFFA040, 0.12f)}, {1, rgb(0xFFA040, 0)}}),
            Blend::Add);
  Mask wax = blankOf(c);
  addRect(wax, x - half, topY, 2 * half, baseY - topY);
  // The thin ellipse rounds the candle's top; the two capsules below it are drips down the sides.
  addEllipse(wax, x, topY, half, 2.5f);
  addCapsule(wax, x - half + 1.5f, topY + 1, x - half + 1.5f, topY + 12, 1.6f);  // drips
  addCapsule(wax, x + half - 2, topY + 1, x + half - 2, topY + 7, 1.4f);
  c.fill(wax, linearGradient(x - half, 0, x + half, 0,
                             {{0, rgb(0xC9A877)}, {0.3f, rgb(0xFFF8E6)}, {0.65f, rgb(0xF2E6C8)}, {1, rgb(0x9C7E52)}}));
  Mask pool = blankOf(c);
  addEllipse(pool, x, topY, half - 2, 1.5f);
  c.fill(pool, solid(rgb(0xFFF3D0)), Blend::Over, 0.9f);
  Mask wick = blankOf(c);
  addCapsule(wick, x, topY, x + 0.5f, topY - 4, 1.2f);
  c.fill(wick, solid(rgb(0x1A120C)));
  Mask dish = blankOf(c);
  addEllipse(dish, x, baseY, 14, 3.5f);
  addRoundRect(dish, x - 5, baseY, 10, 6, 2);
  dropShadow(c, dish, 0, 1, 2, 0.5f);
  // The gold is shaded over the dish's own height, from just above baseY to its foot.
  paintGold(c, dish, baseY - 4, baseY + 6);
}

// Three far land forms on the horizon: a snow peak at 20% of the width, a smoking fire mountain at
// 4% and a wooded isle at 62%. peakHeight scales only the snow peak's height, not its width. Every
// colour is pulled towards the sky's haze.
void drawIslands(Canvas& c, float horizonY, const Sky& sky, std::uint32_t seed, float peakHeight) {
  const float w = static_cast<float>(c.width());
  const Color haze = mix(sky.horizon, sky.middle, 0.35f);
  // `far` is the share of haze: 0.5 for the peak and isle, 0.3 for the snow.
  auto hazed = [&](Color col, float far) { return mix(col, haze, far); };
  // The snow peak.
  Mask peak = blankOf(c), snow = blankOf(c);
  const float px = w * 0.2f;
  const float k = peakHeight;
  // The base sits 2 pixels below the horizon so it meets the sea without a gap.
  addPolygon(peak, {{px - 150, horizonY + 2},
                    {px - 60, horizonY - 50 * k},
                    {px - 20, horizonY - 92 * k},
                    {px + 10, horizonY - 78 * k},
                    {px + 40, horizonY - 60 * k},
                    {px + 130, horizonY + 2}});
  // The snow shares the peak's three top vertices and ends in a jagged lower edge.
  addPolygon(snow, {{px - 44, horizonY - 62 * k},
                    {px - 20, horizonY - 92 * k},
                    {px + 10, horizonY - 78 * k},
                    {px + 30, horizonY - 64 * k},
                    {px + 8, horizonY - 68 * k},
                    {px - 12, horizonY - 60 * k},
                    {px - 28, horizonY - 66 * k}});
  c.fill(peak,
         linearGradient(px - 60, 0, px + 60, 0, {{0, hazed(rgb(0x6A7088), 0.5f)}, {1, hazed(rgb(0x3A4058), 0.5f)}}));
  c.fill(snow, solid(hazed(rgb(0xF4F6FF), 0.3f)));
  // The fire mountain, smoking, an ember glow at its crater.
  const float vx = w * 0.04f;
  Mask cone = blankOf(c);
  addPolygon(cone,
             {{vx - 90, horizonY + 2}, {vx - 16, horizonY - 58}, {vx + 14, horizonY - 58}, {vx + 100, horizonY + 2}});
  c.fill(cone, solid(hazed(rgb(0x3A2A2A), 0.45f)));
  Mask smoke = blankOf(c);
  // Seven puffs growing and drifting right on a curve; the last (t = 1) is centred at (vx + 44,
  // horizonY - 140) with radii 38 x 23.
  for (int i = 0; i < 7; ++i) {
    const float t = i / 6.0f;
    addEllipse(smoke, vx + 40 * t * t + 4, horizonY - 70 - 70 * t, 12 + 26 * t, 9 + 14 * t);
  }
  // Blurred 6 pixels and laid at 60% so the puffs merge into one plume.
  c.fill(blurred(smoke, 6), solid(hazed(rgb(0x6A5A5A), 0.4f)), Blend::Over, 0.6f);
  c.fillAll(radialGradient(vx, horizonY - 58, 30, {{0, rgb(0xFF7030, 0.5f)}, {1, rgb(0xFF7030, 0)}}), Blend::Add);
  // The wooded isle, its pines small with distance.
  const float fx = w * 0.62f;
  Mask isle = blankOf(c);
  addEllipse(isle, fx, horizonY + 4, 110, 26);
  for (int i = 0; i < 14; ++i) {
    // Fourteen pines within 90 pixels of the isle's centre; lift raises them near the middle, 18
    // at the centre and about 3.3 at 90 pixels out, following the isle's hump.
    const float tx = fx - 90 + 180 * vistaRnd(i, 1, seed), lift = 18 * (1 - std::abs(tx - fx) / 110);
    const float th = 14 + 14 * vistaRnd(i, 2, seed);
    addPolygon(
        isle,
        {{tx, horizonY - lift - th}, {tx + th * 0.35f, horizonY - lift + 2}, {tx - th * 0.35f, horizonY - lift + 2}});
  }
  Mask sea = blankOf(c);
  // Clipping to above horizonY + 1 keeps the lower half of the isle's ellipse from showing below
  // the waterline.
  addRect(sea, 0, 0, w, horizonY + 1);
  c.fill(intersected(isle, sea), solid(hazed(rgb(0x2A4A3A), 0.5f)));
}

// waterY is the waterline and k scales the boat; the dark reflection goes down first, then hull,
// mast and sails in front.
void drawSailboat(Canvas& c, float x, float waterY, float k, Color sail) {
  Mask hull = blankOf(c), mast = blankOf(c), sails = blankOf(c);
  addPolygon(hull, {{x - 34 * k, waterY - 10 * k},
                    {x + 38 * k, waterY - 12 * k},
                    {x + 26 * k, waterY + 2 * k},
                    {x - 26 * k, waterY + 2 * k}});
  addRect(mast, x - 1.5f * k, waterY - 80 * k, 3 * k, 72 * k);
  // A larger sail right of the mast and a smaller one left of it.
  addPolygon(sails, {{x + 3 * k, waterY - 78 * k}, {x + 3 * k, waterY - 16 * k}, {x + 36 * k, waterY - 18 * k}});
  addPolygon(sails, {{x - 3 * k, waterY - 70 * k}, {x - 3 * k, waterY - 16 * k}, {x - 28 * k, waterY - 18 * k}});
  Mask reflection = blankOf(c);
  addEllipse(reflection, x, waterY + 8 * k, 34 * k, 5 * k);
  c.fill(blurred(reflection, 3 * k), solid(rgb(0x000000)), Blend::Over, 0.3f);
  // The wood is painted into a canvas of its own, then laid over the picture at the origin.
  Canvas wood(c.width(), c.height());
  paintWood(wood, hull, 613);
  c.draw(wood, 0, 0);
  c.fill(mast, solid(palette::woodDark));
  c.fill(sails,
         linearGradient(x - 28 * k, 0, x + 36 * k, 0, {{0, sail.scaled(0.8f)}, {0.5f, sail}, {1, sail.scaled(0.75f)}}));
  bevel(c, sails, 2 * k, 0.3f);
}

// The cloth's fly edge is cut back to 86% of the width at mid-height; the lantern is centred at
// 44% across, starting 16% down and 68% of the flag's height tall.
void drawOstvarFlag(Canvas& c, float x, float y, float w, float h) {
  Mask cloth = blankOf(c);
  addPolygon(cloth,
             {{x, y}, {x + w, y + h * 0.08f}, {x + w * 0.86f, y + h * 0.5f}, {x + w, y + h * 0.92f}, {x, y + h}});
  c.fill(cloth, linearGradient(x, 0, x + w, 0, {{0, rgb(0x1A1A22)}, {1, rgb(0x34303C)}}));
  drawLanternEmblem(c, x + w * 0.44f, y + h * 0.16f, h * 0.68f);
}

// Everything is placed in the box b through pt, which maps unit coordinates (u, v) into it; the
// waterline is 86% of the way down. Order: reflection, spars, rigging, jib, sails, then the hull
// over their feet, foam and the flag.
void drawTallShip(Canvas& c, const TallShip& b) {
  auto pt = [&](float u, float v) { return Point{b.x + b.w * u, b.y + b.h * v}; };
  const float water = b.y + b.h * 0.86f;
  // The hull's reflection in the water, broken by ripples.
  Mask hull = blankOf(c);
  // The outline runs along the sheer from the stern (u = 0) to the bow (0.96), curves down and
  // back to the keel, returns along it and rises round the stern; the rail loop further down
  // relies on this order.
  std::vector<Point> outline{pt(0.0f, 0.5f), pt(0.2f, 0.5f), pt(0.23f, 0.6f)};
  appendQuadratic(outline, pt(0.23f, 0.6f), pt(0.5f, 0.64f), pt(0.74f, 0.59f), 8);
  outline.push_back(pt(0.76f, 0.55f));
  outline.push_back(pt(0.96f, 0.53f));
  appendQuadratic(outline, pt(0.96f, 0.53f), pt(0.92f, 0.8f), pt(0.84f, 0.9f), 8);
  outline.push_back(pt(0.12f, 0.9f));
  appendQuadratic(outline, pt(0.12f, 0.9f), pt(0.03f, 0.78f), pt(0.0f, 0.5f), 8);
  addPolygon(hull, outline);
  Mask reflection = blankOf(c);
  {
    std::vector<Point> flipped;
    // Mirrored about the waterline: y becomes 2 * water - y.
    for (const Point& p : outline) flipped.push_back({p.x, 2 * water - p.y});
    addPolygon(reflection, flipped);
    Mask below = blankOf(c);
    // The reflection is kept to a band 30% of the box high below the water.
    addRect(below, 0, water, static_cast<float>(c.width()), b.h * 0.3f);
    reflection = intersected(reflection, below);
    Mask ripples = blankOf(c);
    // Eight strips, each lower one thicker, cut out of the reflection so it breaks into bands.
    for (int i = 0; i < 8; ++i) addRect(ripples, b.x - 10, water + 4 + i * 7.0f, b.w + 20, 1.5f + i * 0.6f);
    c.fill(subtracted(reflection, ripples), solid(rgb(0x1A2430)), Blend::Over, 0.35f);
  }
  // Masts and bowsprit behind the sails.
  Mask spars = blankOf(c);
  // The mainmast at half the width, the foremast at 0.8, and the bowsprit leaning out beyond the
  // box to 1.12.
  addCapsule(spars, b.x + b.w * 0.5f, b.y, b.x + b.w * 0.5f, b.y + b.h * 0.62f, 8);
  addCapsule(spars, b.x + b.w * 0.8f, b.y + b.h * 0.14f, b.x + b.w * 0.8f, b.y + b.h * 0.56f, 7);
  addCapsule(spars, b.x + b.w * 0.94f, b.y + b.h * 0.54f, b.x + b.w * 1.12f, b.y + b.h * 0.4f, 6);
  c.fill(spars, linearGradient(b.x, 0, b.x + b.w, 0, {{0, palette::woodDark}, {1, palette::woodDark.scaled(0.8f)}}));
  // Rigging: stays from the mastheads and shrouds fanning down to the rails.
  Mask rigging = blankOf(c);
  const Point mainTop = pt(0.5f, 0.02f), foreTop = pt(0.8f, 0.15f), sprit = pt(1.12f, 0.4f);
  addCapsule(rigging, mainTop.x, mainTop.y, b.x + b.w * 0.02f, b.y + b.h * 0.5f, 1.4f);
  addCapsule(rigging, mainTop.x, mainTop.y, foreTop.x, foreTop.y, 1.4f);
  addCapsule(rigging, foreTop.x, foreTop.y, sprit.x, sprit.y, 1.4f);
  // Four shrouds from each mast fanning out to the rail.
  for (int i = 0; i < 4; ++i) {
    addCapsule(rigging, b.x + b.w * 0.5f, b.y + b.h * 0.2f, b.x + b.w * (0.34f + 0.04f * i), b.y + b.h * 0.61f, 1.1f);
    addCapsule(rigging, b.x + b.w * 0.8f, b.y + b.h * 0.26f, b.x + b.w * (0.7f + 0.035f * i), b.y + b.h * 0.57f, 1.1f);
  }
  c.fill(rigging, solid(rgb(0x2A1E16, 0.85f)));
  // The jib, a triangle of canvas from the foremast to the bowsprit.
  Mask jib = blankOf(c);
  std::vector<Point> jibPts{pt(0.83f, 0.2f)};
  appendQuadratic(jibPts, pt(0.83f, 0.2f), pt(1.0f, 0.3f), pt(1.1f, 0.42f), 8);
  jibPts.push_back(pt(0.84f, 0.5f));
  addPolygon(jib, jibPts);
  c.fill(jib, linearGradient(b.x + b.w * 0.8f, 0, b.x + b.w * 1.1f, 0,
                             {{0, palette::cream.scaled(0.8f)}, {1, palette::cream}}));
  // The grown mask minus the jib is a 1.2-pixel ring drawn as its edge rope.
  c.fill(subtracted(grown(jib, 1.2f), jib), solid(rgb(0x5A4A38)));
  // Square sails filled by the wind, each hung from its yard.
  auto sail = [&](float cx, float top, float bottom, float half) {
    if (b.furled) {
      // The canvas gathered in a roll along the yard, tied with gaskets.
      Mask roll = blankOf(c);
      addCapsule(roll, b.x + b.w * (cx - half), b.y + b.h * top + 5, b.x + b.w * (cx + half), b.y + b.h * top + 5,
                 std::max(4.0f, b.h * 0.022f));
      c.fill(roll, linearGradient(0, b.y + b.h * top, 0, b.y + b.h * top + 12,
                                  {{0, palette::cream}, {1, palette::cream.scaled(0.7f)}}));
      c.fill(subtracted(grown(roll, 1.2f), roll), solid(rgb(0x5A4A38)));
      Mask ties = blankOf(c);
      for (int i = 0; i < 5; ++i) {
        const float u = b.x + b.w * (cx - half + 2 * half * (i + 0.5f) / 5);
        addCapsule(ties, u, b.y + b.h * top, u + 1, b.y + b.h * top + 11, 1.2f);
      }
      // The ties are clipped to the roll, grown by a pixel, so they wrap it without sticking out.
      c.fill(intersected(ties, grown(roll, 1)), solid(rgb(0x5A4A38)));
      Mask yard = blankOf(c);
      addCapsule(yard, b.x + b.w * (cx - half - 0.03f), b.y + b.h * top, b.x + b.w * (cx + half + 0.03f),
                 b.y + b.h * top, 5);
      c.fill(yard, solid(palette::woodDark));
      return;
    }
    Mask cloth = blankOf(c);
    std::vector<Point> pts{pt(cx - half, top), pt(cx + half, top)};
    // The sides bulge to 1.22 half-widths at mid-height, and the foot's control point lies above
    // its corners so it curves upwards as if full of wind.
    appendQuadratic(pts, pt(cx + half, top), pt(cx + half * 1.22f, (top + bottom) / 2), pt(cx + half * 1.05f, bottom),
                    8);
    appendQuadratic(pts, pt(cx + half * 1.05f, bottom), pt(cx, bottom - 0.05f), pt(cx - half * 1.05f, bottom), 8);
    appendQuadratic(pts, pt(cx - half * 1.05f, bottom), pt(cx - half * 1.22f, (top + bottom) / 2), pt(cx - half, top),
                    8);
    addPolygon(cloth, pts);
    c.fill(subtracted(grown(cloth, 1.4f), cloth), solid(rgb(0x5A4A38)));
    // The highlight's centre sits left of the middle and 40% of the way down the sail.
    c.fill(cloth, radialGradient(
                      b.x + b.w * (cx - half * 0.3f), b.y + b.h * (top + (bottom - top) * 0.4f), b.w * half * 1.6f,
                      {{0, palette::cream}, {0.7f, palette::cream.scaled(0.88f)}, {1, palette::cream.scaled(0.7f)}}));
    Mask seams = blankOf(c);
    for (int i = 1; i < 4; ++i) {
      const float u = cx - half + 2 * half * i / 4.0f;
      // Seams lean outwards from the middle by 15% of their distance from cx, fanning with the
      // cloth.
      addCapsule(seams, b.x + b.w * u, b.y + b.h * top, b.x + b.w * (u + (u - cx) * 0.15f), b.y + b.h * bottom, 1);
    }
    c.fill(intersected(seams, cloth), solid(rgb(0x8A7A60)), Blend::Over, 0.5f);
    Mask yard = blankOf(c);
    addCapsule(yard, b.x + b.w * (cx - half - 0.03f), b.y + b.h * top, b.x + b.w * (cx + half + 0.03f), b.y + b.h * top,
               5);
    c.fill(yard, solid(palette::woodDark));
  };
  // Two sails on each mast, the upper one smaller; main first, fore last.
  sail(0.5f, 0.24f, 0.38f, 0.17f);
  sail(0.5f, 0.41f, 0.57f, 0.21f);
  sail(0.8f, 0.24f, 0.36f, 0.1f);
  sail(0.8f, 0.39f, 0.53f, 0.13f);
  // The hull: planks, a gilded rail, a dark wale, gunports and the stern's lit windows.
  dropShadow(c, hull, 0, 4, 6, 0.4f);
  Canvas wood(c.width(), c.height());
  paintWood(wood, hull, 51, true);
  c.draw(wood, 0, 0);
  // A wash darkening the planks up to 45% towards the keel.
  c.fill(hull, linearGradient(0, b.y + b.h * 0.5f, 0, b.y + b.h * 0.9f,
                              {{0, rgb(0x000000, 0.0f)}, {1, rgb(0x000000, 0.45f)}}));
  Mask rail = blankOf(c), wale = blankOf(c);
  // Walks the outline while x keeps growing (with a pixel's slack), so only the sheer from stern
  // to bow gets a rail and wale; the bow's curve back towards the keel ends the loop.
  for (std::size_t i = 1; i < outline.size() && outline[i].x > outline[i - 1].x - 1; ++i) {
    addCapsule(rail, outline[i - 1].x, outline[i - 1].y + 3, outline[i].x, outline[i].y + 3, 4);
    addCapsule(wale, outline[i - 1].x, outline[i - 1].y + b.h * 0.12f, outline[i].x, outline[i].y + b.h * 0.12f, 6);
  }
  // Rail and wale are clipped to the hull so nothing spills beyond its edge.
  paintGold(c, intersected(rail, hull), b.y + b.h * 0.5f, b.y + b.h * 0.66f);
  c.fill(intersected(wale, hull), solid(rgb(0x1E140C)));
  Mask ports = blankOf(c);
  // Five gunports spread from 0.3 to 0.74 of the width, each ringed in dark gold.
  for (int i = 0; i < 5; ++i) addRoundRect(ports, b.x + b.w * (0.3f + i * 0.11f), b.y + b.h * 0.67f, 9, 8, 1.5f);
  c.fill(ports, solid(rgb(0x140C08)));
  c.fill(subtracted(grown(ports, 1.5f), ports), solid(palette::goldDark));
  Mask windows = blankOf(c);
  // Three lit windows near the stern at the left.
  for (int i = 0; i < 3; ++i) addRoundRect(windows, b.x + b.w * (0.03f + i * 0.055f), b.y + b.h * 0.55f, 8, 11, 3);
  glow(c, windows, 6, rgb(0xFFC060), 0.6f);
  c.fill(windows, solid(rgb(0xFFE0A0)));
  bevel(c, hull, 5, 0.4f);
  // Foam where the hull meets the water.
  Mask foam = blankOf(c);
  addCapsule(foam, b.x + b.w * 0.08f, water, b.x + b.w * 0.9f, water, 5);
  // Foam is kept to 6 pixels around the hull.
  c.fill(intersected(blurred(foam, 2), grown(hull, 6)), solid(rgb(0xE8F4FF)), Blend::Over, 0.7f);
  // Both flags hang from just right of the mainmast's head.
  if (b.ostvars) {
    // Clear of the topsail's yard below it.
    if (b.distant) {
      // A dark flag with no more than a dull glint where the badge is.
      const float x = b.x + b.w * 0.5f + 4, y = b.y + 2, w = b.w * 0.26f, h = b.h * 0.15f;
      Mask cloth = blankOf(c);
      addPolygon(cloth,
                 {{x, y}, {x + w, y + h * 0.08f}, {x + w * 0.86f, y + h * 0.5f}, {x + w, y + h * 0.92f}, {x, y + h}});
      c.fill(cloth, linearGradient(x, 0, x + w, 0, {{0, rgb(0x1A1A22)}, {1, rgb(0x34303C)}}));
      Mask glint = blankOf(c);
      addEllipse(glint, x + w * 0.44f, y + h * 0.5f, h * 0.2f, h * 0.26f);
      // Blurred and clipped to the cloth, so the glint fades without leaving the flag.
      c.fill(intersected(blurred(glint, h * 0.2f), cloth), solid(rgb(0x8A7040)), Blend::Over, 0.6f);
    } else {
      drawOstvarFlag(c, b.x + b.w * 0.5f + 4, b.y + 2, b.w * 0.26f, b.h * 0.15f);
    }
  } else {
    // The old king's pennant: blue, a gold star at the hoist, streaming from the masthead.
    const float x = b.x + b.w * 0.5f + 4, y = b.y + 4, w = b.w * 0.4f, h = b.h * 0.12f;
    Mask pennant = blankOf(c);
    std::vector<Point> edge{{x, y}};
    // Two curves taper the pennant to its fly at x + w, leaving a small notch between 45% and 55%
    // of its height.
    appendQuadratic(edge, {x, y}, {x + w * 0.5f, y + h * 0.1f}, {x + w, y + h * 0.45f}, 8);
    appendQuadratic(edge, {x + w, y + h * 0.55f}, {x + w * 0.5f, y + h * 0.8f}, {x, y + h}, 8);
    addPolygon(pennant, edge);
    c.fill(pennant, linearGradient(x, 0, x + w, 0, {{0, rgb(0x2A4A9A)}, {1, rgb(0x1A2A6A)}}));
    Mask star = blankOf(c);
    addPolygon(star, starPoints(x + h * 0.5f, y + h * 0.5f, 5, h * 0.36f, h * 0.15f));
    paintGold(c, star, y, y + h);
  }
}

// A valley picture `width` wide and kViewH high, painted from far to near: sky over a horizon at
// 470, a strip of sea, far hills, mist, the castle's hill and castle, the middle hills over the
// hill's foot, the road, an optional village, the near fields and two framing trees, fireflies in
// the dark and a vignette.
Canvas drawValley(int width, const ValleyView& v) {
  const float w = static_cast<float>(width), cx = v.castleX * w;
  Canvas c(width, static_cast<int>(kViewH));
  const bool night = v.light == Light::Night, dusk = v.light == Light::Dusk;
  // The sun or moon goes on the side away from the castle: a castle left of centre puts the body
  // at 0.8.
  const float bodyX = cx / w < 0.5f ? 0.8f : 0.2f;
  const Sky sky = skyFor(v.light, v.seed, bodyX, v.light == Light::Dawn ? 0.4f : 0.2f);
  drawSky(c, sky, 470);
  // The grey sea beyond the hills at the far side from the castle.
  const bool seaLeft = v.castleX >= 0.5f;
  Mask sea = blankOf(c);
  addRect(sea, seaLeft ? 0 : w * 0.6f, 450, w * 0.4f, 30);
  c.fill(sea, solid(mix(sky.horizon, rgb(0x6A7888), 0.5f)));
  const Color far = mix(rgb(0x5A7090), sky.horizon, 0.35f), grass = night  ? rgb(0x1E3A2A)
                                                                    : dusk ? rgb(0x3A5A3A)
                                                                           : rgb(0x5A8A3A);
  drawHills(c, 470, 50, 240, far, mix(far, grass, 0.4f), v.seed + 1);
  drawMist(c, 440, 520, sky.horizon, 0.35f, v.seed + 2);
  // The castle's hill, the castle on it, the road winding up.
  Mask hill = blankOf(c);
  addEllipse(hill, cx, 560, 330, 150);
  // Grass darkens from y 410 to 610 and is mottled by noise.
  c.fill(hill, [=](float x, float y) {
    const float n = fbm(x / 50, y / 50, 4, v.seed + 3);
    const Color top = grass.scaled(1.15f), bottom = grass.scaled(0.7f);
    return mix(mix(top, bottom, std::clamp((y - 410) / 200, 0.0f, 1.0f)), grass.scaled(0.8f), n * 0.5f);
  });
  const Color stone = night ? rgb(0x5A5A70) : dusk ? mix(rgb(0xA89A88), sky.middle, 0.35f) : rgb(0xB8AC98);
  // Ground at 440 stands the castle on the hill's crown (its top is at 410); windows glow at
  // night, dusk and dawn.
  drawCastle(c, cx, 440, 0.9f, stone, night || dusk || v.light == Light::Dawn, v.seed + 4);
  drawHills(c, 600, 40, 200, grass.scaled(0.9f), grass.scaled(0.55f), v.seed + 5);
  const float dim = night ? 0.4f : dusk ? 0.7f : 1;
  // The road runs from near the left of the castle at the bottom edge up to the gate at (cx, 452),
  // dimmed in the dark.
  drawPath(c, cx - 120, 90, cx, 452, rgb(0x8A7A5A).scaled(dim), rgb(0x7A6A4E).scaled(dim * 0.8f));
  if (v.village) {
    // On the hill's flank above the captions' band: right of the castle, or left where the right
    // edge's tree would hide it.
    float vx = std::max(cx + 150, w * 0.66f);
    if (vx + 200 > w * 0.92f) vx = cx - 350;
    // Windows are lit in every light but Day.
    drawHouses(c, vx, vx + 200, 560, 0.45f, rgb(0xD8C8A8), rgb(0x7A3A2A), !(v.light == Light::Day), v.seed + 6);
  }
  // The near fields, dark enough for captions, trees framing both sides.
  drawHills(c, 690, 30, 260, grass.scaled(0.6f), grass.scaled(0.3f), v.seed + 7);
  const Color leaf = night ? rgb(0x1A3020) : dusk ? rgb(0x2E4A2A) : rgb(0x3E6A2A);
  // Ground lines below the canvas bottom (790 and 800 against 768) run the trunks off the edge.
  drawLeafTree(c, w * 0.02f, 790, 440, leaf, rgb(0x2A1E14), v.seed + 8);
  drawLeafTree(c, w * 0.99f, 800, 420, leaf, rgb(0x2A1E14), v.seed + 9);
  if (dusk || night) drawFireflies(c, 18, 560, 740, rgb(0xE8FF9A), v.seed + 10);
  vignette(c, 0.4f);
  return c;
}

// A harbour picture over a horizon at 430: sky, islands, sea, mist, the left headland with pines,
// boats, the town hill and far houses, the tower with lantern or candle, near houses, the quay, an
// evening glint and tint, then a vignette.
Canvas drawHarbourView(int width, const HarbourView& v) {
  const float w = static_cast<float>(width), horizon = 430, tx = v.towerX * w;
  Canvas c(width, static_cast<int>(kViewH));
  const Sky sky = skyFor(v.light, v.seed, 0.42f, v.light == Light::Dawn ? 0.5f : 0.2f);
  drawSky(c, sky, horizon);
  drawIslands(c, horizon, sky, v.seed + 1, v.peakHeight);
  const bool evening = v.light == Light::Dusk || v.light == Light::Night;
  drawSea(c, horizon, evening ? rgb(0x4A4A7A) : rgb(0x5A7AA8), evening ? rgb(0x10142C) : rgb(0x1A3050), sky,
          v.seed + 2);
  drawMist(c, horizon - 20, horizon + 30, sky.horizon, 0.3f, v.seed + 3);
  // The headland on the left, pines along its crest, a boat in its lee.
  drawHeadland(c, false, 640, w * 0.22f, 170, rgb(0x5A5448), rgb(0x3A5A30), v.seed + 4);
  for (int i = 0; i < 4; ++i) {
    // Pines at 0.015 to 0.135 of the width sit on the crest's curve; for i = 0, t is about 0.068
    // and the foot is near y 494.
    const float t = (0.015f + 0.04f * i) / 0.22f;  // along the headland, whose crest falls as 1 - t^2
    drawPine(c, w * 0.22f * t, 640 - 170 * (1 - t * t) * 0.9f + 6, 130 - 12 * i, rgb(0x1E3A2E), 0, v.seed + 5 + i);
  }
  // The near boat is optional and lies in the headland's lee; the far one, at 0.35 scale, rides
  // the horizon.
  if (v.nearBoat) drawSailboat(c, w * 0.265f, 600, 0.8f, rgb(0xF0E4C8));
  drawSailboat(c, w * 0.47f, 470, 0.35f, rgb(0xE8D8B8));
  // The town on its hill under the tower.
  const float townX = w * 0.6f;
  Mask hill = blankOf(c);
  // The hill rises from townX towards the tower and runs past the right edge.
  addPolygon(hill, {{townX, 640}, {townX + 60, 520}, {tx - 80, 470}, {w + 8, 430}, {w + 8, 640}});
  c.fill(hill, linearGradient(0, 430, 0, 640, {{0, rgb(0x5A6A44)}, {1, rgb(0x2E3A26)}}));
  const Color walls = evening ? rgb(0xA89888) : rgb(0xE4D4B4), roofs = evening ? rgb(0x6A3030) : rgb(0x8A3A2A);
  drawHouses(c, townX + 70, w + 20, 520, 0.45f, walls.scaled(0.9f), roofs, evening, v.seed + 6);
  // The lantern and the candle exclude each other: a candle turns the lantern off and stands on
  // the gallery, its wax from 46 to 8 pixels above topY.
  drawHarbourTower(c, tx, 540, v.towerTopY, !v.candle, evening ? 0.78f : 1);
  if (v.candle) drawCandle(c, tx, v.towerTopY - 46, v.towerTopY - 8);
  // The near row comes after the tower so its houses stand in front of the tower's foot.
  drawHouses(c, townX + 10, w + 20, 630, 0.7f, walls, roofs, evening, v.seed + 7);
  // The quay along the foot of the town, lamplight on the water beside it.
  Mask quay = blankOf(c);
  addPolygon(quay, {{townX - 20, 628}, {w + 8, 628}, {w + 8, kViewH + 2}, {townX + 40, kViewH + 2}});
  // Large blocks (k = 2.2) with a light span from -2w to 2w, so the shading changes only slightly
  // across the picture: 1.025 at x = 0 and about 0.955 at x = w.
  c.fill(quay, masonry(evening ? rgb(0x6A6272) : rgb(0x9A9284), 2.2f, -2 * w, 2 * w, v.seed + 8));
  c.fill(quay, linearGradient(0, 628, 0, kViewH, {{0, rgb(0x000000, 0)}, {1, rgb(0x000000, 0.45f)}}));
  Mask coping = blankOf(c);
  addPolygon(coping, {{townX - 24, 624}, {w + 8, 624}, {w + 8, 636}, {townX - 18, 636}});
  c.fill(coping, solid(evening ? rgb(0x8A8294) : rgb(0xB8B0A0)));
  // Coping and quay are bevelled as one shape, so no edge is drawn between them.
  bevel(c, united(coping, quay), 4, 0.35f);
  if (evening) {
    Mask glints = blankOf(c);
    // Forty strokes of lamplight on the water left of the quay's foot, added at 45%.
    for (int i = 0; i < 40; ++i) {
      const float gx = townX - 60 + 80 * vistaRnd(i, 1, v.seed), gy = 640 + 120 * vistaRnd(i, 2, v.seed);
      addRoundRect(glints, gx, gy, 10 + 14 * vistaRnd(i, 3, v.seed), 1.8f, 0.9f);
    }
    c.fill(glints, solid(rgb(0xFFC870)), Blend::Add, 0.45f);
    // A faint navy wash over the whole evening picture.
    c.fillAll(solid(rgb(0x1A1840)), Blend::Over, 0.12f);
  }
  vignette(c, 0.45f);
  return c;
}

}  // namespace pack::place
