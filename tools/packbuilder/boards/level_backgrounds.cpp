// Backgrounds of the match-three levels: one place per stretch of the adventure, each in its own
// landscape and light, from the sunny glade of the first island to the great hall of the castle.
// They are drawn at 1024 x 768 (whole 128-pixel tiles) and shown stretched over the screen behind
// the board, so they stay calm in value: the boards and the sidebar keep their contrast on them.
#include "boards/level_backgrounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "places/place_art.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;
using namespace place;

// The open sky a background is painted under, down to its horizon. Its clouds are what lets a
// level's weather fall: rain, snow and thunder come from a sky that holds clouds.
struct OpenSky {
  Sky sky;
  float horizonY = 0;
};

void paintSky(Canvas& c, const OpenSky& s) { drawSky(c, s.sky, s.horizonY); }

OpenSky gladeSky() { return {skyFor(Light::Day, 11, 0.62f, 0.1f), 470}; }

// Sunlit woodland: beeches round a mossy clearing, light falling through the leaves.
Canvas gladeBackground() {
  Canvas c(kW, kH);
  paintSky(c, gladeSky());
  drawHills(c, 470, 60, 260, rgb(0x6A9A6A), rgb(0x3A6A42), 12);
  for (int i = 0; i < 7; ++i)
    drawLeafTree(c, 120.0f + i * 140, 520, 260 + 40 * (i % 3), rgb(0x4A8A3A), rgb(0x4A3A2A), 20 + i);
  drawHills(c, 580, 40, 200, rgb(0x5A9A3A), rgb(0x2A5A22), 13);
  drawRocks(c, 360, 700, 640, 40, rgb(0x7A8070), 14);
  for (float x : {30.0f, 990.0f})
    drawLeafTree(c, x, 790, 720, rgb(0x2E6A2A), rgb(0x3A2A1A), static_cast<std::uint32_t>(x));
  drawLightRays(c, 640, 0, 900, rgb(0xFFF4C0), 0.35f);
  drawFireflies(c, 24, 500, 740, rgb(0xFFF8B0), 15);
  vignette(c, 0.45f);
  return c;
}

// A hollow of brambles under a thundery sky, a dark pool at its heart, rain sweeping across.
OpenSky brambleSky() { return {skyFor(Light::Storm, 21), 430}; }

Canvas bramble() {
  Canvas c(kW, kH);
  paintSky(c, brambleSky());
  drawHills(c, 430, 90, 300, rgb(0x3A4438), rgb(0x22281E), 22);
  Mask pool = blank();
  addEllipse(pool, 520, 600, 330, 70);
  drawHills(c, 560, 60, 180, rgb(0x2E3A26), rgb(0x161C12), 23);
  c.fill(pool, linearGradient(0, 530, 0, 670, {{0, rgb(0x5A6A78)}, {1, rgb(0x1A2430)}}));
  for (int i = 0; i < 8; ++i) {
    const float x = i < 4 ? 20.0f + i * 70 : 760.0f + (i - 4) * 80;
    drawDeadTree(c, x, 780, 230 + 30 * (i % 3), rgb(0x2A1E22), 30 + i);
  }
  Mask thorns = blank();
  for (int i = 0; i < 60; ++i) {
    const float x = hash01(i, 1, 24) * kW, y = 640 + hash01(i, 2, 24) * 140;
    addEllipse(thorns, x, y, 40 + 30 * hash01(i, 3, 24), 24);
  }
  c.fill(thorns, linearGradient(0, 620, 0, 768, {{0, rgb(0x2A3424)}, {1, rgb(0x0E120A)}}));
  Mask berries = blank();
  for (int i = 0; i < 40; ++i) addEllipse(berries, hash01(i, 4, 25) * kW, 650 + hash01(i, 5, 25) * 110, 4, 4);
  c.fill(berries, solid(rgb(0x5A1A4A)));
  drawRain(c, 1.0f, 26);
  vignette(c, 0.55f);
  return c;
}

// Rows of apple trees in the golden afternoon, a windmill on the hill, foxgloves in the grass.
OpenSky orchardSky() { return {skyFor(Light::Golden, 31, 0.2f, 0.34f), 480}; }

Canvas orchard() {
  Canvas c(kW, kH);
  paintSky(c, orchardSky());
  drawHills(c, 460, 110, 380, rgb(0xB0A060), rgb(0x7A7A3A), 32);
  // The windmill on the far hill.
  Mask mill = blank();
  addPolygon(mill, {{780, 320}, {812, 320}, {820, 400}, {772, 400}});
  addPolygon(mill, {{772, 322}, {796, 296}, {820, 322}});
  c.fill(mill, solid(rgb(0x8A6A4A)));
  Mask sails = blank();
  for (int i = 0; i < 4; ++i) {
    const float a = 0.4f + i * 1.5708f;
    addCapsule(sails, 796, 312, 796 + 70 * std::cos(a), 312 + 70 * std::sin(a), 5);
  }
  c.fill(sails, solid(rgb(0xE8D8B0)));
  drawHills(c, 540, 50, 240, rgb(0x8AA040), rgb(0x5A7A2A), 33);
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 9; ++i) {
      const float x = 40.0f + i * 125 + (row % 2) * 60, ground = 560.0f + row * 80, hgt = 150.0f + row * 70;
      drawLeafTree(c, x, ground, hgt, rgb(0x5A8A2A), rgb(0x4A3220), 40 + row * 10 + i);
      Mask apples = blank();
      for (int a = 0; a < 10; ++a)
        addEllipse(apples, x + (hash01(a, 1, 41 + i + row) - 0.5f) * hgt * 0.5f,
                   ground - hgt * (0.55f + 0.3f * hash01(a, 2, 41 + i)), hgt * 0.018f, hgt * 0.018f);
      c.fill(apples, solid(rgb(0xD03A1A)));
    }
  }
  Mask flowers = blank();
  for (int i = 0; i < 120; ++i) addEllipse(flowers, hash01(i, 1, 34) * kW, 700 + hash01(i, 2, 34) * 68, 3, 6);
  c.fill(flowers, solid(rgb(0xD070B0)));
  drawLightRays(c, 200, 0, 700, rgb(0xFFE0A0), 0.12f);
  vignette(c, 0.4f);
  return c;
}

// A fishing smack at her mooring, `len` long from stern to stem with her waterline at `water`, her
// bow to the right or (`left`) to the left: a planked hull under a painted top strake and a rail,
// the mast stayed fore and aft, the mainsail furled on its boom, a lit
// lantern on the mast if `lit`, and her reflection broken by ripples. Returns where her bow line
// leaves the stem.
Point drawMooredBoat(Canvas& c, float x, float water, float len, bool left, Color strake, bool lit,
                     std::uint32_t seed) {
  const float k = len / 130;
  auto at = [&](float u, float v) { return Point{left ? x + len * (1 - u) : x + len * u, water + v * k}; };
  // The hull from the transom along the sheer to the stem, down the stem and back along the keel.
  std::vector<Point> outline{at(0.02f, 18), at(0, -6)};
  appendQuadratic(outline, at(0, -6), at(0.55f, 0), at(1, -16), 12);
  appendQuadratic(outline, at(1, -16), at(0.97f, 10), at(0.78f, 14), 8);
  outline.push_back(at(0.12f, 14));
  Mask hull = place::blank();
  addPolygon(hull, outline);
  std::vector<Point> sheer;
  appendQuadratic(sheer, at(0, -6), at(0.55f, 0), at(1, -16), 12);
  auto sheerAt = [&](float u) { return sheer[static_cast<std::size_t>(std::clamp(u, 0.0f, 1.0f) * 12)]; };
  // Reflection: the hull mirrored in the water, cut by ripples.
  Mask mirror = place::blank();
  {
    std::vector<Point> flipped;
    for (const Point& p : outline) flipped.push_back({p.x, 2 * water - p.y + 4 * k});
    addPolygon(mirror, flipped);
    Mask ripples = place::blank();
    for (int i = 0; i < 6; ++i) addRect(ripples, x - 10, water + 3 * k + i * 5 * k, len + 20, (1 + i * 0.5f) * k);
    c.fill(blurred(subtracted(mirror, ripples), 1.5f), solid(rgb(0x0A1020)), Blend::Over, 0.45f);
  }
  // Mast, boom and stays behind the sails.
  const Point step = sheerAt(0.42f), head{step.x, step.y - 118 * k};
  const Point boomEnd = at(0.03f, -24), boomFrom{step.x, step.y - 20 * k};
  Mask spars = place::blank(), lines = place::blank();
  addCapsule(spars, step.x, step.y, head.x, head.y, 2.6f * k);
  addCapsule(spars, boomFrom.x, boomFrom.y, boomEnd.x, boomEnd.y, 1.8f * k);
  const Point stem = at(1, -16), transom = at(0, -6);
  addCapsule(lines, head.x, head.y + 2, stem.x, stem.y, 0.6f);
  addCapsule(lines, head.x, head.y + 2, transom.x, transom.y, 0.6f);
  addCapsule(lines, head.x, head.y + 30 * k, boomEnd.x, boomEnd.y, 0.5f);
  c.fill(lines, solid(rgb(0x1A140E)), Blend::Over, 0.8f);
  c.fill(spars,
         linearGradient(step.x - 3, 0, step.x + 3, 0, {{0, palette::woodDark.scaled(1.3f)}, {1, palette::woodDark}}));
  // The mainsail furled along the boom, lashed with ties.
  Mask furled = place::blank(), ties = place::blank();
  std::vector<Point> bundle;
  appendQuadratic(bundle, {boomFrom.x, boomFrom.y - 4 * k}, {(boomFrom.x + boomEnd.x) / 2, boomFrom.y + 1 * k},
                  {boomEnd.x + (left ? -3 : 3) * k, boomEnd.y - 3 * k}, 8);
  for (std::size_t i = 1; i < bundle.size(); ++i)
    addCapsule(furled, bundle[i - 1].x, bundle[i - 1].y, bundle[i].x, bundle[i].y, 5.5f * k);
  for (int i = 1; i < 5; ++i) {
    const float t = i / 5.0f;
    const float tx = boomFrom.x + (boomEnd.x - boomFrom.x) * t, ty = boomFrom.y + (boomEnd.y - boomFrom.y) * t - 3 * k;
    addRect(ties, tx - 0.8f * k, ty - 6 * k, 1.6f * k, 12 * k);
  }
  const Color canvasColour = rgb(0xD8CCB0).scaled(0.8f);
  c.fill(furled, linearGradient(0, boomFrom.y - 8 * k, 0, boomFrom.y + 6 * k,
                                {{0, canvasColour.scaled(1.1f)}, {1, canvasColour.scaled(0.65f)}}));
  c.fill(subtracted(grown(furled, 0.8f), furled), solid(rgb(0x2A2218)), Blend::Over, 0.6f);
  c.fill(intersected(ties, furled), solid(rgb(0x5A3A22)));
  // The hull: planks under a painted strake, a rail along the sheer, dark below the waterline.
  Canvas wood(c.width(), c.height());
  paintWood(wood, hull, seed);
  c.draw(wood, 0, 0);
  Mask band = place::blank(), seams = place::blank(), rail = place::blank();
  for (std::size_t i = 1; i < sheer.size(); ++i) {
    const Point a = sheer[i - 1], b = sheer[i];
    addPolygon(band, {a, b, {b.x, b.y + 7 * k}, {a.x, a.y + 7 * k}});
    addCapsule(rail, a.x, a.y, b.x, b.y, 1.6f * k);
    for (int s = 1; s <= 2; ++s) addCapsule(seams, a.x, a.y + (7 + 6 * s) * k, b.x, b.y + (7 + 6 * s) * k, 0.5f);
  }
  c.fill(intersected(band, hull),
         linearGradient(0, water - 20 * k, 0, water, {{0, strake.scaled(1.15f)}, {1, strake.scaled(0.8f)}}));
  c.fill(intersected(seams, hull), solid(rgb(0x1E140C)), Blend::Over, 0.7f);
  Mask below = place::blank();
  addRect(below, x - 4, water + 5 * k, len + 8, 20 * k);
  c.fill(intersected(below, hull), solid(rgb(0x10141E)), Blend::Over, 0.65f);
  c.fill(rail, solid(palette::woodLight.scaled(0.8f)));
  c.fill(subtracted(grown(hull, 1), hull), solid(rgb(0x120C08)), Blend::Over, 0.8f);
  if (lit) {
    Mask lamp = place::blank();
    addRoundRect(lamp, head.x - 3.5f * k, head.y + 44 * k, 7 * k, 9 * k, 2);
    glow(c, lamp, 18 * k, rgb(0xFFC060), 0.7f);
    c.fill(lamp, solid(rgb(0xFFE8A0)));
  }
  return at(1, -14);
}

// Quillhaven's harbour at nightfall: a stone quay, moored boats, lit houses along the shore, the
// lighthouse lit on its headland. The sky stays deep down to a low rose horizon, so the curse
// level's orbs (drawn as added light) keep their colour over it.
OpenSky harbourSky() {
  Sky sky = skyFor(Light::Dusk, 41, 0.3f, 0.14f);
  sky.top = rgb(0x10143A);
  sky.middle = rgb(0x3A2E64);
  sky.horizon = rgb(0xA85A58);
  return {sky, 440};
}

Canvas harbourBackground() {
  Canvas c(kW, kH);
  const Sky sky = harbourSky().sky;
  paintSky(c, harbourSky());
  drawSea(c, 440, rgb(0x2A4A78), rgb(0x0E2038), sky, 42);
  drawHeadland(c, true, 470, 300, 120, rgb(0x4A4650), rgb(0x2E4A34), 43);
  Mask tower = blank();
  addPolygon(tower, {{880, 270}, {912, 270}, {922, 388}, {870, 388}});
  c.fill(tower, solid(rgb(0xF0E8D8)));
  Mask bands = blank();
  addRect(bands, 860, 300, 80, 14);
  addRect(bands, 860, 340, 80, 14);
  c.fill(intersected(bands, tower), solid(palette::ruby));
  Mask cap = blank();
  addPolygon(cap, {{872, 256}, {896, 226}, {920, 256}});
  addRect(cap, 880, 256, 32, 14);
  c.fill(cap, solid(rgb(0x2A2A34)));
  Mask lamp = blank();
  addRect(lamp, 883, 256, 26, 12);
  glow(c, lamp, 40, rgb(0xFFD070), 0.8f);
  c.fill(lamp, solid(rgb(0xFFE8A0)));
  Mask embankment = blank();
  addPolygon(embankment, {{0, 440}, {330, 440}, {360, 492}, {0, 492}});
  c.fill(embankment, linearGradient(0, 440, 0, 492, {{0, rgb(0x6A6270)}, {1, rgb(0x3A3440)}}));
  bevel(c, embankment, 4, 0.4f);
  drawHouses(c, -20, 320, 446, 0.7f, rgb(0x8A7E80), rgb(0x5A2A2A), true, 44);
  // Boats at their moorings, their bow lines made fast to the quay's bollards.
  const Color strakes[3] = {rgb(0x2A5A8A), rgb(0x8A2A2A), rgb(0x2A6A4A)};
  Point bows[3];
  for (int i = 0; i < 3; ++i) {
    bows[i] = drawMooredBoat(c, 330.0f + i * 190, 586.0f + 30 * (i % 2), 130, i == 1, strakes[i], i != 1,
                             static_cast<std::uint32_t>(45 + i));
  }
  Mask quay = blank();
  addRect(quay, 0, 680, kW, 90);
  c.fill(quay, [](float x, float y) {
    const int row = static_cast<int>((y - 680) / 30), col = static_cast<int>((x + row * 40) / 80);
    return mix(rgb(0x5A5660), rgb(0x34303A), 0.3f + 0.5f * hash01(row, col, 46));
  });
  Mask joints = blank();
  for (int r = 0; r < 3; ++r) addRect(joints, 0, 680 + r * 30.0f, kW, 2);
  c.fill(intersected(joints, quay), solid(rgb(0x2A261E)));
  Mask bollards = blank();
  for (float x : {120.0f, 520.0f, 900.0f}) addRoundRect(bollards, x, 650, 26, 40, 10);
  c.fill(bollards, solid(rgb(0x2A2A30)));
  bevel(c, bollards, 4, 0.5f);
  Mask ropes = blank();
  const float posts[3] = {533, 533, 913};
  for (int i = 0; i < 3; ++i) {
    std::vector<Point> rope;
    const Point post{posts[i], 660};
    appendQuadratic(rope, bows[i], {(bows[i].x + post.x) / 2, std::max(bows[i].y, post.y) + 14}, post, 12);
    for (std::size_t j = 1; j < rope.size(); ++j)
      addCapsule(ropes, rope[j - 1].x, rope[j - 1].y, rope[j].x, rope[j].y, 1.3f);
  }
  c.fill(ropes, solid(rgb(0x8A7450)));
  c.fill(subtracted(grown(ropes, 0.8f), ropes), solid(rgb(0x1E160E)), Blend::Over, 0.6f);
  vignette(c, 0.4f);
  return c;
}

// The open sea at dawn: sea stacks out in the swell, fog lying on the water.
OpenSky tidesSky() { return {skyFor(Light::Dawn, 51, 0.58f, 0.5f), 420}; }

Canvas tides() {
  Canvas c(kW, kH);
  const Sky sky = tidesSky().sky;
  paintSky(c, tidesSky());
  drawSea(c, 420, rgb(0x4A6A8A), rgb(0x14283E), sky, 52);
  Mask stacks = blank();
  addPolygon(stacks, {{140, 560}, {160, 360}, {190, 330}, {230, 350}, {250, 560}});
  addPolygon(stacks, {{720, 500}, {735, 400}, {760, 390}, {790, 420}, {800, 500}});
  addPolygon(stacks, {{880, 620}, {900, 300}, {950, 270}, {1000, 330}, {1030, 620}});
  c.fill(stacks, linearGradient(0, 270, 0, 620, {{0, rgb(0x5A5060)}, {1, rgb(0x1E1A24)}}));
  bevel(c, stacks, 8, 0.4f);
  Mask foam = blank();
  for (float x : {195.0f, 760.0f, 955.0f}) addEllipse(foam, x, x < 700 ? 560 : (x < 900 ? 500 : 620), 90, 8);
  c.fill(blurred(foam, 4), solid(rgb(0xF0F4FF)), Blend::Over, 0.6f);
  drawMist(c, 380, 520, rgb(0xE8D0D8), 0.55f, 53);
  Mask gulls = blank();
  for (int i = 0; i < 6; ++i) {
    const float x = 300 + hash01(i, 1, 54) * 400, y = 120 + hash01(i, 2, 54) * 160, s = 8 + 6 * hash01(i, 3, 54);
    addCapsule(gulls, x - s, y - s * 0.4f, x, y, 1.4f);
    addCapsule(gulls, x, y, x + s, y - s * 0.4f, 1.4f);
  }
  c.fill(gulls, solid(rgb(0x3A3040)));
  vignette(c, 0.45f);
  return c;
}

// A snowbound pine wood under a white sky, snow falling.
OpenSky frostSky() { return {skyFor(Light::Overcast, 61), 420}; }

Canvas frost() {
  Canvas c(kW, kH);
  paintSky(c, frostSky());
  drawPeaks(c, 430, 220, 300, rgb(0x8A98B0), rgb(0xF4F8FF), 0.7f, 62);
  drawHills(c, 500, 50, 260, rgb(0xE8EEF8), rgb(0xB8C8DC), 63);
  for (int i = 0; i < 14; ++i)
    drawPine(c, 20.0f + i * 75 + 20 * hash01(i, 1, 64), 540, 150 + 60 * hash01(i, 2, 64), rgb(0x3A5A5A), 0.9f, 65 + i);
  drawHills(c, 640, 40, 200, rgb(0xF4F8FF), rgb(0xC8D4E8), 66);
  for (float x : {60.0f, 960.0f}) drawPine(c, x, 800, 620, rgb(0x2A4848), 0.45f, static_cast<std::uint32_t>(x));
  drawSnowfall(c, 500, 67);
  vignette(c, 0.35f);
  return c;
}

// The glacier at night: blue ice cliffs round a frozen lake, the northern lights over them.
OpenSky glacierSky() {
  Sky sky = skyFor(Light::Night, 71);
  sky.bodyX = -1;  // the lights fill the sky; no moon tonight
  sky.clouds = 0;
  return {sky, 460};
}

Canvas glacier() {
  Canvas c(kW, kH);
  paintSky(c, glacierSky());
  drawAurora(c, 300, 72);
  drawPeaks(c, 470, 300, 260, rgb(0x4A6A90), rgb(0xC8E0F4), 0.55f, 73);
  Mask ice = blank();
  addPolygon(ice, {{0, 470}, {0, 380}, {120, 360}, {260, 420}, {340, 470}});
  addPolygon(ice, {{kW, 470}, {kW, 330}, {880, 350}, {760, 430}, {700, 470}});
  c.fill(ice, linearGradient(0, 330, 0, 470, {{0, rgb(0xB8E0F8)}, {1, rgb(0x4A88B8)}}));
  Mask cracks = blank();
  for (int i = 0; i < 14; ++i) {
    const float x = hash01(i, 1, 74) * kW;
    addCapsule(cracks, x, 360, x + 10, 470, 1.5f);
  }
  c.fill(intersected(cracks, ice), solid(rgb(0x2A5A8A)), Blend::Over, 0.6f);
  Mask lake = blank();
  addRect(lake, 0, 470, kW, 300);
  c.fill(lake, linearGradient(0, 470, 0, 768, {{0, rgb(0x6A9AC0)}, {1, rgb(0x1A3050)}}));
  Mask sheen = blank();
  for (int i = 0; i < 40; ++i) {
    const float y = 480 + hash01(i, 1, 75) * 280, x = hash01(i, 2, 75) * kW;
    addCapsule(sheen, x, y, x + 80 + 100 * hash01(i, 3, 75), y + 6, 1.2f);
  }
  c.fill(sheen, solid(rgb(0xC8F0E0)), Blend::Add, 0.35f);
  drawRocks(c, 0, 280, 768, 70, rgb(0x4A5A70), 76);
  drawRocks(c, 760, 1024, 768, 70, rgb(0x4A5A70), 77);
  vignette(c, 0.5f);
  return c;
}

// The scriveners' town at a rainy dusk: crooked roofs and lit windows, the bell tower over them.
OpenSky townSky() {
  Sky sky = skyFor(Light::Dusk, 81);
  sky.clouds = 0.8f;  // rain clouds over the roofs: the row's rain falls from them
  sky.stars = false;
  return {sky, 620};
}

Canvas town() {
  Canvas c(kW, kH);
  paintSky(c, townSky());
  drawHouses(c, -30, 1060, 430, 0.6f, rgb(0x5A4A60), rgb(0x3A2E44), true, 82);
  Mask lane = blank();
  addRect(lane, 0, 430, kW, 190);
  c.fill(lane, linearGradient(0, 430, 0, 620, {{0, rgb(0x3A3040)}, {1, rgb(0x6A5060)}}));
  Mask tower = blank();
  addRect(tower, 600, 180, 70, 260);
  addPolygon(tower, {{590, 184}, {635, 90}, {680, 184}});
  c.fill(tower, linearGradient(600, 0, 670, 0, {{0, rgb(0x6A5A66)}, {1, rgb(0x3A3040)}}));
  Mask belfry = blank();
  addRoundRect(belfry, 618, 200, 34, 50, 17);
  c.fill(belfry, solid(rgb(0x1A1420)));
  Mask bell = blank();
  addPolygon(bell, {{628, 222}, {642, 222}, {648, 246}, {622, 246}});
  paintGold(c, bell, 222, 246);
  drawHouses(c, -60, 1080, 610, 1.0f, rgb(0xD8C0A0), rgb(0x6A3A3A), true, 83);
  drawCobbles(c, 610, rgb(0x6A5E58), 84);
  Mask lampPosts = blank();
  for (float x : {240.0f, 780.0f}) {
    addRect(lampPosts, x - 4, 500, 8, 130);
    addRoundRect(lampPosts, x - 14, 478, 28, 30, 6);
  }
  c.fill(lampPosts, solid(rgb(0x1A1A1E)));
  for (float x : {240.0f, 780.0f}) {
    c.fillAll(radialGradient(x, 493, 140, {{0, rgb(0xFFC060, 0.5f)}, {1, rgb(0xFFC060, 0)}}), Blend::Add);
    Mask flame = blank();
    addRect(flame, x - 8, 484, 16, 18);
    c.fill(flame, solid(rgb(0xFFE8A0)));
  }
  vignette(c, 0.45f);
  return c;
}

// The cloister walk by night: an arcade of columns opening on the moonlit garth.
Canvas cloisterBackground() {
  Canvas c(kW, kH);
  drawRoom(c, {.wall = Wall::Stone,
               .floor = Floor::Flags,
               .wallColour = rgb(0x4A4658),
               .floorColour = rgb(0x3A3844),
               .floorY = 560,
               .light = rgb(0x8AA0E0),
               .seed = 91});
  Sky night = skyFor(Light::Night, 92, 0.62f, 0.3f);
  night.bodyR = 0.06f;
  drawArcade(c, 40, 984, 120, 560, 4, rgb(0x8A8698), night);
  // Moonlight laid across the flags through the arches.
  Mask light = blank();
  for (int i = 0; i < 4; ++i) {
    const float x = 100 + i * 236.0f;
    addPolygon(light, {{x, 570}, {x + 150, 570}, {x + 230, 768}, {x + 40, 768}});
  }
  c.fill(blurred(light, 12), solid(rgb(0xA8B8F0)), Blend::Add, 0.18f);
  Mask vault = blank();
  addRect(vault, 0, 0, kW, 110);
  c.fill(vault, linearGradient(0, 0, 0, 110, {{0, rgb(0x1A1824)}, {1, rgb(0x34303E)}}));
  vignette(c, 0.5f);
  return c;
}

// A fen at dusk: black pools among the reeds, drowned trees, mist and marsh lights.
OpenSky marshSky() {
  Sky sky = skyFor(Light::Dusk, 101);
  sky.middle = rgb(0x3A4A44);
  sky.horizon = rgb(0x7A7A52);  // low, so the curse level's orbs keep their colour over it
  return {sky, 470};
}

Canvas marshBackground() {
  Canvas c(kW, kH);
  paintSky(c, marshSky());
  drawHills(c, 470, 50, 300, rgb(0x34443A), rgb(0x1E2A22), 102);
  for (int i = 0; i < 6; ++i)
    drawDeadTree(c, 80.0f + i * 170 + 40 * hash01(i, 1, 103), 520, 200 + 80 * hash01(i, 2, 103), rgb(0x1E2420),
                 104 + i);
  Mask ground = blank();
  addRect(ground, 0, 500, kW, 270);
  c.fill(ground, linearGradient(0, 500, 0, 768, {{0, rgb(0x2A3A26)}, {1, rgb(0x121A10)}}));
  Mask pools = blank();
  for (int i = 0; i < 7; ++i)
    addEllipse(pools, hash01(i, 1, 105) * kW, 540 + hash01(i, 2, 105) * 200, 90 + 80 * hash01(i, 3, 105),
               18 + 14 * hash01(i, 4, 105));
  c.fill(pools, linearGradient(0, 500, 0, 768, {{0, rgb(0x6A7A60)}, {1, rgb(0x1E2A22)}}));
  c.fill(subtracted(pools, shifted(pools, 0, 4)), solid(rgb(0xC8D8A0)), Blend::Over, 0.5f);
  drawReeds(c, 0, 1024, 600, 90, rgb(0x4A5A2A), 106);
  drawReeds(c, 0, 300, 770, 160, rgb(0x3A4A22), 107);
  drawReeds(c, 740, 1024, 770, 160, rgb(0x3A4A22), 108);
  drawMist(c, 460, 640, rgb(0xA8B898), 0.3f, 109);
  drawFireflies(c, 14, 480, 700, rgb(0xA0FFD0), 110);
  vignette(c, 0.5f);
  return c;
}

// A bare hilltop in a storm: standing stones in a ring, a lightning-struck tree, ravens.
OpenSky ravenSky() { return {skyFor(Light::Storm, 111), 500}; }

Canvas raven() {
  Canvas c(kW, kH);
  paintSky(c, ravenSky());
  Mask bolt = blank();
  addCapsule(bolt, 760, 0, 730, 90, 2.5f);
  addCapsule(bolt, 730, 90, 770, 160, 2.5f);
  addCapsule(bolt, 770, 160, 740, 260, 2);
  glow(c, bolt, 20, rgb(0xC0D0FF), 0.8f);
  c.fill(bolt, solid(rgb(0xF4F8FF)));
  drawHills(c, 500, 150, 500, rgb(0x4A4A44), rgb(0x24241E), 112);
  Mask stones = blank();
  for (int i = 0; i < 7; ++i) {
    const float x = 220 + i * 95.0f, top = 400 + 30 * std::abs(i - 3.0f) - 40 * hash01(i, 1, 113),
                base = 520 + 8 * std::abs(i - 3.0f);
    addPolygon(stones, {{x - 18, base}, {x - 14, top + 8}, {x, top}, {x + 14, top + 10}, {x + 18, base}});
  }
  addRect(stones, 390, 380, 220, 22);
  c.fill(stones, linearGradient(0, 360, 0, 540, {{0, rgb(0x8A8A84)}, {1, rgb(0x3A3A36)}}));
  bevel(c, stones, 5, 0.4f);
  drawDeadTree(c, 110, 800, 560, rgb(0x1A1618), 114);
  drawRocks(c, 600, 1024, 768, 60, rgb(0x4A4A44), 115);
  Mask birds = blank();
  for (int i = 0; i < 9; ++i) {
    const float x = 250 + hash01(i, 1, 116) * 600, y = 100 + hash01(i, 2, 116) * 200, s = 10 + 8 * hash01(i, 3, 116);
    addPolygon(birds, {{x - s, y - s * 0.3f},
                       {x - s * 0.3f, y - s * 0.1f},
                       {x, y + s * 0.2f},
                       {x + s * 0.3f, y - s * 0.1f},
                       {x + s, y - s * 0.3f},
                       {x, y}});
  }
  c.fill(birds, solid(rgb(0x0A0A0E)));
  drawRain(c, 0.6f, 117);
  vignette(c, 0.55f);
  return c;
}

// The ember pass: black peaks under a sky of ash, a river of lava glowing in the gorge.
OpenSky emberSky() { return {skyFor(Light::Ember, 121), 420}; }

Canvas emberBackground() {
  Canvas c(kW, kH);
  paintSky(c, emberSky());
  drawPeaks(c, 450, 300, 220, rgb(0x3A2622), rgb(0xE06A2A), 0.08f, 122);
  drawPeaks(c, 560, 240, 160, rgb(0x1E1412), rgb(0xFF7A2A), 0.0f, 123);
  Mask lava = blank();
  std::vector<Point> river;
  for (int i = 0; i <= 20; ++i) {
    const float t = i / 20.0f;
    river.push_back({480 + std::sin(t * 5) * 140 * t - 40 * t, 520 + t * 250});
  }
  for (int i = 20; i >= 0; --i) {
    const float t = i / 20.0f;
    river.push_back({520 + std::sin(t * 5) * 140 * t + 120 * t, 520 + t * 250});
  }
  addPolygon(lava, river);
  glow(c, lava, 50, rgb(0xFF6A10), 0.9f);
  c.fill(lava, [](float x, float y) {
    return mix(rgb(0xFFE070), rgb(0xE0400A), std::clamp((fbm(x / 20, y / 14, 4, 124) - 0.3f) * 2.5f, 0.0f, 1.0f));
  });
  drawRocks(c, 0, 300, kH, 90, rgb(0x1E1412), 125);
  drawRocks(c, 740, 1024, kH, 90, rgb(0x1E1412), 127);
  drawEmbers(c, 90, 100, 700, 126);
  vignette(c, 0.5f);
  return c;
}

// A torch in an iron sconce on the wall, its light pooled round it: a pitch-wrapped head burning
// with curved tongues of fire.
void drawWallTorch(Canvas& c, float x, float y, std::uint32_t seed) {
  Mask iron = blank();
  addRect(iron, x - 4, y, 8, 46);
  addPolygon(iron, {{x - 14, y - 6}, {x + 14, y - 6}, {x + 8, y + 10}, {x - 8, y + 10}});
  addRect(iron, x - 12, y + 40, 24, 8);
  c.fill(iron, solid(rgb(0x1E1A18)));
  bevel(c, iron, 2, 0.5f);
  c.fillAll(radialGradient(x, y - 20, 190, {{0, rgb(0xFFA040, 0.42f)}, {1, rgb(0xFFA040, 0)}}), Blend::Add);
  Mask head = blank();
  addRoundRect(head, x - 10, y - 16, 20, 14, 5);
  c.fill(head, solid(rgb(0x3A2A1E)));
  drawFire(c, x, y - 8, 28, 42, 3, seed);
}

// The castle's great hall by night: tall windows on a starry sky with the moon in the middle one,
// columns between them carrying torches, Ostvar's banners at the ends, moonlight laid across a chequered
// floor. The middle of the wall stays plain, where the boards stand.
Canvas castleHall() {
  Canvas c(kW, kH);
  const float floorY = 560;
  drawRoom(c, {.wall = Wall::Stone,
               .floor = Floor::Chequer,
               .wallColour = rgb(0x4C443E),
               .floorColour = rgb(0x4A4038),
               .floorY = floorY,
               .beams = true,
               .light = rgb(0xE8904C),
               .seed = 131});
  const Sky moonlit = skyFor(Light::Night, 132);
  Sky starlit = moonlit;
  starlit.bodyX = -1;  // the moon stands in the middle window only
  const float windowX[] = {132, 462, 792}, windowW = 100;
  for (int i = 0; i < 3; ++i)
    drawWindow(c, windowX[i], 96, windowW, 320, true, i == 1 ? moonlit : starlit, rgb(0x7A7268));
  // Moonlight from the windows, laid across the floor.
  Mask light = blank();
  for (float x : windowX) addPolygon(light, {{x, 416}, {x + windowW, 416}, {x + windowW + 90, kH}, {x - 30, kH}});
  Mask floor = blank();
  addRect(floor, 0, floorY, kW, kH - floorY);
  c.fill(intersected(blurred(light, 22), floor), solid(rgb(0xA8C0FF)), Blend::Add, 0.1f);
  for (float x : {347.0f, 677.0f}) {
    drawColumn(c, x, 40, floorY, 48, rgb(0x9A8E80));
    drawWallTorch(c, x, 262, x > 500 ? 7402 : 7401);
  }
  drawHangingBanner(c, 22, 80, 80, 300, rgb(0x2A2630), palette::gold);
  drawHangingBanner(c, 922, 80, 80, 300, rgb(0x2A2630), palette::gold);
  drawRug(c, 512, 590, 440, 178, rgb(0x6A1A20));
  for (float x : {70.0f, 954.0f}) drawCandleStand(c, x, 720, 170);
  vignette(c, 0.45f);
  return c;
}

// An oval mirror in a gold frame, the song held in its glass as faint rings.
void drawOvalMirror(Canvas& c, float x, float y, float w, float h) {
  Mask glass = blank();
  addRoundRect(glass, x, y, w, h, w * 0.45f);
  const Mask framed = grown(glass, 10);
  dropShadow(c, framed, 4, 8, 10, 0.6f);
  paintGold(c, subtracted(framed, glass), y - 10, y + h + 10);
  c.fill(glass, linearGradient(x, y, x + w, y + h, {{0, rgb(0x5A6A8A)}, {0.5f, rgb(0xA0B0D0)}, {1, rgb(0x3A4A6A)}}));
  Mask song = blank();
  for (int i = 0; i < 3; ++i) addRing(song, x + w / 2, y + h * 0.45f, w * (0.12f + 0.1f * i), w * (0.1f + 0.1f * i));
  c.fill(intersected(song, glass), solid(rgb(0xFFF0C0, 0.3f)));
}

// The hall of mirrors as its scene shows it: purple brick, a round window on the moon and oval mirrors
// in gold, with Ostvar's banners on the west and east walls, torches on two columns and a red carpet
// from a gilt threshold. The mirror rooms stand over the middle (x 90 to 794, y 189 to 630), the
// same in every room; what each room is named for stands round them: the window, the mirrors, the
// columns' torches and the banners' heads along the top, the banners down the sides, the carpet, the
// threshold and the columns' feet on the floor below. The torches burn above the rooms' top edge.
Canvas mirrorHall() {
  Canvas c(kW, kH);
  const float floorTop = 632;
  Mask wall = blank();
  addRect(wall, 0, 0, kW, floorTop);
  c.fill(wall, linearGradient(0, 0, 0, floorTop, {{0, rgb(0x2A2436)}, {1, rgb(0x4A4050)}}));
  Mask joints = blank();
  for (int row = 0; row * 40.0f < floorTop; ++row) {
    addRect(joints, 0, row * 40.0f, kW, 3);
    for (int col = 0; col < 14; ++col) addRect(joints, col * 80.0f + (row % 2) * 40.0f, row * 40.0f, 3, 40);
  }
  c.fill(intersected(joints, wall), solid(rgb(0x1A1622, 0.6f)));
  Mask floor = blank();
  addRect(floor, 0, floorTop, kW, kH - floorTop);
  c.fill(floor, linearGradient(0, floorTop, 0, kH, {{0, rgb(0x3A3040)}, {1, rgb(0x141018)}}));
  Mask tiles = blank();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 16; ++col)
      if ((row + col) % 2) addRect(tiles, col * 64.0f, floorTop + row * 40.0f, 64, 40);
  c.fill(intersected(tiles, floor), solid(rgb(0x000000, 0.25f)));
  Mask skirting = blank();
  addRect(skirting, 0, floorTop - 8, kW, 10);
  c.fill(skirting, solid(rgb(0x1A1622)));

  // The round window on the moon, over the middle of the rooms.
  const float windowX = 442, windowY = 132, windowR = 80;
  Mask window = blank();
  addEllipse(window, windowX, windowY, windowR, windowR);
  Sky night = skyFor(Light::Night, 731);
  night.bodyX = (windowX + 28) / kW;
  night.bodyY = (windowY - 14) / kH;
  night.bodyR = 24.0f / kH;
  night.clouds = 0.1f;
  Canvas view(kW, kH);
  drawSky(view, night, windowY + windowR);
  view.clipTo(window);
  const Mask reveal = subtracted(grown(window, 12), window);
  c.fill(reveal, solid(rgb(0x6A6070)));
  bevel(c, reveal, 4, 0.5f);
  c.draw(view, 0, 0);
  c.fillAll(radialGradient(windowX, windowY, 260, {{0, rgb(0xA8C0FF, 0.14f)}, {1, rgb(0xA8C0FF, 0)}}), Blend::Add);

  // Mirrors either side of the window, their frames clear of the rooms' top edge (where a beam may
  // end: no mirror seems to stand in its way), columns with their torches between.
  for (float x : {196.0f, 270.0f, 566.0f, 640.0f}) drawOvalMirror(c, x, 82, 48, 84);
  for (float x : {148.0f, 736.0f}) {
    drawColumn(c, x, 40, floorTop + 6, 34, rgb(0x7A7088));
    drawWallTorch(c, x, 150, x > 500 ? 7312 : 7311);
  }
  drawHangingBanner(c, 22, 86, 62, 400, rgb(0x2A2630), palette::gold);
  drawHangingBanner(c, 780, 86, 58, 400, rgb(0x2A2630), palette::gold);

  // The red carpet down the middle from the rooms to the threshold at the foot of the view.
  drawRug(c, windowX, floorTop - 40, 400, kH - floorTop + 40, rgb(0x6A1A20));
  Mask threshold = blank();
  addRect(threshold, 200, 712, 484, 26);
  dropShadow(c, threshold, 0, 6, 8, 0.5f);
  c.fill(threshold, linearGradient(0, 712, 0, 738, {{0, rgb(0x8A8098)}, {1, rgb(0x4A4458)}}));
  bevel(c, threshold, 4, 0.4f);
  Mask lip = blank();
  addRect(lip, 200, 710, 484, 6);
  paintGold(c, lip, 710, 716);
  vignette(c, 0.45f);
  return c;
}

struct Place {
  const char* file;
  std::function<Canvas()> draw;
  const char* version = "4";
  OpenSky (*sky)() = nullptr;  // none for a room: no weather falls in it
};

const std::vector<Place>& places() {
  static const std::vector<Place> all = {
      {"glade.jpg", gladeBackground, "4", gladeSky},
      {"bramble.jpg", bramble, "4", brambleSky},
      {"orchard.jpg", orchard, "4", orchardSky},
      {"harbour.jpg", harbourBackground, "5", harbourSky},
      {"tides.jpg", tides, "4", tidesSky},
      {"frost.jpg", frost, "4", frostSky},
      {"glacier.jpg", glacier, "4", glacierSky},
      {"town.jpg", town, "4", townSky},
      {"cloister.jpg", cloisterBackground},
      {"marsh.jpg", marshBackground, "5", marshSky},
      {"raven.jpg", raven, "4", ravenSky},
      {"ember.jpg", emberBackground, "4", emberSky},
      {"castle.jpg", castleHall},
      {"mirrorhall.jpg", mirrorHall},
  };
  return all;
}

}  // namespace

std::optional<float> levelBackgroundCloudShare(const std::string& file) {
  static std::mutex lock;
  static std::map<std::string, float> measured;
  for (const Place& p : places()) {
    if (file != p.file) continue;
    if (!p.sky) return 0.0f;
    std::lock_guard hold(lock);
    auto it = measured.find(file);
    if (it == measured.end()) {
      const OpenSky open = p.sky();
      it = measured.emplace(file, visibleCloudShare(open.sky, open.horizonY)).first;
    }
    return it->second;
  }
  return std::nullopt;
}

void registerLevelBackgrounds(Registry& registry) {
  for (const Place& p : places())
    addJpegPicture(registry, std::string("graphics/backgrounds/") + p.file, p.version, p.draw);
}

}  // namespace pack
