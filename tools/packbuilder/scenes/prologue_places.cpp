// The prologue's places: Thornkeep's hall, the Vellmark road, Ostvar's harbour and the Grimsulk
// gate. Each draws the things its hotspots name where the hotspot table puts them (screen units
// x 1.28 on the 1024 x 768 picture).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "places/place_art.h"
#include "scenes/scene_art.h"
#include "scenes/scene_pictures.h"
#include "scenes/scene_places.h"
#include "places/vista_art.h"
#include "pictures.h"

namespace pack {
namespace {

using namespace art;

using place::blank;
using place::kH;
using place::kW;

void drawChest(Canvas& c) {
  const float x = 40 * kPicture, y = 440 * kPicture, w = 150 * kPicture, h = 110 * kPicture;
  // A sailor's sea chest on the wharf: a planked body wider at the foot, a rounded lid, iron
  // corners and straps with rivets, rope beckets at the ends and a brass hasp with its padlock.
  const float left = x + 14, right = x + w - 14, lidTop = y + 12, lidFoot = y + 46, foot = y + h - 8;
  Mask body = blank(), lid = blank();
  addPolygon(body, {{left, lidFoot}, {right, lidFoot}, {right + 5, foot}, {left - 5, foot}});
  std::vector<Point> dome{{left - 2, lidFoot}};
  appendQuadratic(dome, {left - 2, lidFoot}, {left, lidTop}, {(left + right) / 2, lidTop}, 8);
  appendQuadratic(dome, {(left + right) / 2, lidTop}, {right, lidTop}, {right + 2, lidFoot}, 8);
  addPolygon(lid, dome);
  const Mask whole = united(body, lid);
  dropShadow(c, whole, 0, 8, 8, 0.5f);
  Canvas wood(kW, kH);
  paintWood(wood, whole, 29);
  c.draw(wood, 0, 0);
  Mask seams = blank();
  for (int i = 1; i < 3; ++i) addRect(seams, left - 5, lidFoot + i * (foot - lidFoot) / 3, right - left + 10, 1.5f);
  addRect(seams, left - 4, lidFoot - 1, right - left + 8, 3);
  c.fill(intersected(seams, whole), solid(rgb(0x1E140C)), Blend::Over, 0.8f);
  c.fill(lid, linearGradient(0, lidTop, 0, lidFoot, {{0, rgb(0xFFFFFF, 0.12f)}, {1, rgb(0x000000, 0.2f)}}));
  // Iron: straps over the lid and down the front, corners at the foot, riveted.
  Mask iron = blank(), rivets = blank();
  for (float u : {0.22f, 0.78f}) {
    const float sx = left + (right - left) * u;
    addRect(iron, sx - 6, lidTop - 4, 12, foot - lidTop + 4);
    for (int i = 0; i < 4; ++i) addEllipse(rivets, sx, lidFoot + 10 + i * (foot - lidFoot - 16) / 3, 2, 2);
  }
  for (float side : {-1.0f, 1.0f}) {
    const float cx = side < 0 ? left - 5 : right + 5;
    addPolygon(iron, {{cx, foot}, {cx - side * 22, foot}, {cx - side * 2, foot - 22}});
    addPolygon(iron, {{cx - side * 4, lidFoot}, {cx - side * 20, lidFoot}, {cx - side * 4, lidFoot + 16}});
  }
  iron = intersected(iron, whole);
  c.fill(iron, linearGradient(0, lidTop, 0, foot, {{0, rgb(0x6A6A74)}, {1, rgb(0x34343C)}}));
  bevel(c, iron, 2, 0.5f);
  c.fill(intersected(rivets, iron), solid(rgb(0xA8A8B4)));
  // Rope beckets hanging at the ends.
  Mask rope = blank();
  for (float side : {-1.0f, 1.0f}) {
    const float ex = side < 0 ? left - 3 : right + 3, ey = lidFoot + 18;
    std::vector<Point> loop;
    appendQuadratic(loop, {ex, ey}, {ex + side * 16, ey + 14}, {ex, ey + 24}, 10);
    for (std::size_t i = 1; i < loop.size(); ++i)
      addCapsule(rope, loop[i - 1].x, loop[i - 1].y, loop[i].x, loop[i].y, 2.4f);
  }
  c.fill(rope, solid(rgb(0xB89A68)));
  c.fill(subtracted(grown(rope, 0.9f), rope), solid(rgb(0x3A2A18)), Blend::Over, 0.7f);
  // The hasp from the lid and the padlock through it.
  const float mx = (left + right) / 2;
  Mask hasp = blank(), shackle = blank(), padlock = blank();
  addRoundRect(hasp, mx - 7, lidFoot - 12, 14, 24, 3);
  addRing(shackle, mx, lidFoot + 16, 7, 2.5f);
  addRoundRect(padlock, mx - 10, lidFoot + 16, 20, 18, 4);
  paintGold(c, hasp, lidFoot - 12, lidFoot + 12);
  c.fill(subtracted(shackle, padlock), solid(rgb(0x8A8A94)));
  paintGold(c, padlock, lidFoot + 16, lidFoot + 34);
  Mask keyhole = blank();
  addEllipse(keyhole, mx, lidFoot + 23, 2.2f, 2.2f);
  addRect(keyhole, mx - 1, lidFoot + 23, 2, 6);
  c.fill(keyhole, solid(rgb(0x1A1208)));
}

// The old gate of the pass: two pillars set in the cliffs carry the inscribed lintel; shut, a
// studded door fills the way between them, open, the road runs on into the light beyond.
void drawGateStone(Canvas& c, bool open) {
  const float x = 250 * kPicture, y = 90 * kPicture, w = 220 * kPicture, h = 150 * kPicture;
  const float H = static_cast<float>(kH);
  Mask way = blank();
  addRect(way, x + 50, y + h - 10, w - 100, H - y - h + 10);
  if (open) {
    c.fill(way, linearGradient(0, y + h, 0, H, {{0, rgb(0xFFE8B0)}, {0.45f, rgb(0xE8B070)}, {1, rgb(0x6A4A30)}}));
    Mask road = blank();
    addPolygon(road, {{x + w / 2 - 8, y + h}, {x + w / 2 + 8, y + h}, {x + w - 50, H}, {x + 50, H}});
    c.fill(intersected(road, way), linearGradient(0, y + h, 0, H, {{0, rgb(0xC8A070)}, {1, rgb(0x5A4430)}}));
    c.fill(glowFor(way, 40, rgb(0xFFD080)).alphaMask(), solid(rgb(0xFFC070)), Blend::Add, 0.5f);
  } else {
    Canvas door(kW, kH);
    paintWood(door, way, 43);
    c.draw(door, 0, 0);
    Mask straps = blank();
    for (int i = 0; i < 4; ++i) addRect(straps, x + 50, y + h + 40 + i * 100.0f, w - 100, 12);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 5; ++j) addEllipse(straps, x + 64 + j * (w - 128) / 4, y + h + 46 + i * 100.0f, 5, 5);
    straps = intersected(straps, way);
    c.fill(straps, solid(rgb(0x2A2A30)));
    bevel(c, straps, 2, 0.5f);
  }
  Mask pillars = blank();
  addRect(pillars, x + 10, y + h - 10, 46, H - y - h + 10);
  addRect(pillars, x + w - 56, y + h - 10, 46, H - y - h + 10);
  dropShadow(c, pillars, 6, 0, 10, 0.5f);
  c.fill(pillars, linearGradient(0, y, 0, H, {{0, rgb(0x6A655C)}, {1, rgb(0x2A2824)}}));
  bevel(c, pillars, 6, 0.4f);
  Mask slab = blank();
  addRoundRect(slab, x, y, w, h, 16);
  dropShadow(c, slab, 0, 8, 10, 0.6f);
  c.fill(slab, linearGradient(0, y, 0, y + h, {{0, rgb(0x8A8478)}, {1, rgb(0x4A463E)}}));
  bevel(c, slab, 8, 0.5f);
  // The old words: three lines of runes cut into the stone, each a stave with its branches, inside
  // a cut border; they glow when the gate opens.
  struct Stroke {
    float u0, v0, u1, v1;
  };
  static const std::vector<std::vector<Stroke>> kGlyphs = {
      {{0, 0, 0, 1}, {0, 0.1f, 0.7f, 0.35f}, {0, 0.4f, 0.7f, 0.65f}},
      {{0, 0, 0, 1}, {0, 0.05f, 0.7f, 0.3f}, {0.7f, 0.3f, 0, 0.55f}},
      {{0, 0, 0, 1}, {0.7f, 0, 0.7f, 1}, {0, 0.3f, 0.7f, 0.6f}},
      {{0.35f, 0, 0.35f, 1}, {0, 0.1f, 0.35f, 0.45f}, {0.7f, 0.1f, 0.35f, 0.45f}},
      {{0.35f, 0.1f, 0.7f, 0.5f}, {0.7f, 0.5f, 0.35f, 0.9f}, {0.35f, 0.9f, 0, 0.5f}, {0, 0.5f, 0.35f, 0.1f}},
      {{0, 0, 0, 1}, {0, 0.5f, 0.7f, 0}, {0, 0.5f, 0.7f, 1}},
      {{0.35f, 0, 0.35f, 1}, {0.35f, 0, 0, 0.3f}, {0.35f, 0, 0.7f, 0.3f}},
      {{0, 0, 0, 1}, {0.7f, 0, 0.7f, 1}, {0, 0, 0.35f, 0.35f}, {0.35f, 0.35f, 0.7f, 0}},
      {{0.7f, 0, 0, 0.35f}, {0, 0.35f, 0.7f, 0.65f}, {0.7f, 0.65f, 0, 1}},
      {{0.7f, 0, 0, 0.5f}, {0, 0.5f, 0.7f, 1}, {0.7f, 0.25f, 0.7f, 0.75f}},
  };
  Mask runes = blank();
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 7; ++i) {
      const std::uint32_t g = (static_cast<std::uint32_t>(i * 7 + row * 5) * 2654435761u >> 7) % kGlyphs.size();
      const float rx = x + 34 + i * 33.0f, ry = y + 31 + row * 50.0f;
      for (const Stroke& st : kGlyphs[g])
        addCapsule(runes, rx + st.u0 * 26, ry + st.v0 * 30, rx + st.u1 * 26, ry + st.v1 * 30, 2.2f);
    }
  }
  Mask border = blank();
  addRoundRect(border, x + 14, y + 14, w - 28, h - 28, 8);
  runes = united(runes, subtracted(border, shrunk(border, 2.5f)));
  if (open) {
    c.fill(blurred(grown(runes, 2), 6), solid(rgb(0x70C0FF)), Blend::Add);
    c.fill(runes, solid(rgb(0xC8ECFF)));
  } else {
    // Cut into the stone: the groove dark and shaded under its upper edge, its lower lip catching
    // the light.
    c.fill(subtracted(shifted(runes, 0, 1), runes), solid(rgb(0xC8C2B4)), Blend::Over, 0.7f);
    c.fill(runes, solid(rgb(0x3A352E)));
    c.fill(subtracted(runes, shifted(runes, 0, 1)), solid(rgb(0x1A1612)));
  }
}

// Thornkeep's hall: stone walls under oak beams, the window on the hills set in the wall, the
// hearth, a long table and Ostvar's banner, his lantern on black; at dusk, or by night with the moon in the window.
Canvas thornkeepHall(bool night) {
  Canvas c(kW, kH);
  place::drawRoom(c, {.wall = place::Wall::Stone,
                      .floor = place::Floor::Planks,
                      .wallColour = night ? rgb(0x4A4454) : rgb(0x7A6A5E),
                      .floorColour = rgb(0x6A4428),
                      .floorY = 500,
                      .beams = true,
                      .light = night ? rgb(0xFF9A40) : rgb(0xFFC080),
                      .lightX = 440,
                      .seed = 201});
  const place::Sky outside = night ? place::skyFor(place::Light::Night, 202) : place::skyFor(place::Light::Dusk, 203);
  place::drawWindow(c, 520 * kPicture, 60 * kPicture, 140 * kPicture, 120 * kPicture, true, outside, rgb(0x9A8E80));
  place::drawHangingBanner(c, 900, 70, 90, 270, rgb(0x2A2630), palette::gold);
  place::drawShelf(c, 30, 150, 200, 330, 4, 204);
  place::drawHearth(c, 340, 500, 220, 190, true);
  place::drawTable(c, 300, 580, 330, 90, 205);
  place::drawCandleStand(c, 700, 650, 150);
  if (night) c.fillAll(solid(rgb(0x101838)), Blend::Over, 0.2f);
  return c;
}

// The road across Vellmark: a lane between hedgerows over rolling fields, a milestone; in the rain
// the sky closes and the ruts hold water.
Canvas vellmarkRoad(bool rain) {
  Canvas c(kW, kH);
  const place::Sky sky =
      rain ? place::skyFor(place::Light::Storm, 211) : place::skyFor(place::Light::Day, 212, 0.7f, 0.16f);
  place::drawSky(c, sky, 430);
  place::drawHills(c, 430, 80, 340, rgb(0x7A9A6A), rgb(0x5A7A4A), 213);
  place::drawHills(c, 500, 70, 260, rgb(0x6A9A3A), rgb(0x4A7A2A), 214);
  // Hedgerows between the fields: bushes strung along gently sloping lines.
  Mask hedges = blank();
  for (int row = 0; row < 4; ++row) {
    const float y0 = 470 + row * 30.0f, y1 = 490 + row * 56.0f, size = 7 + row * 4.0f;
    for (float x = -20; x < 1044; x += size * 1.2f) {
      const float t = (x + 20) / 1064, y = y0 + (y1 - y0) * t + 10 * std::sin(x / 90 + row);
      addEllipse(hedges, x, y, size * (0.9f + 0.4f * hash01(static_cast<int>(x), row, 219)), size * 0.8f);
    }
  }
  c.fill(hedges, [](float x, float y) { return mix(rgb(0x2A4A1A), rgb(0x3E6A26), fbm(x / 6, y / 6, 3, 220)); });
  place::drawPath(c, 560, 520, 640, 470, rgb(0x9A8260), rgb(0xC0A878));
  for (int i = 0; i < 4; ++i)
    place::drawLeafTree(c, 60.0f + i * 300 + (i % 2) * 80, 520 + (i % 2) * 20.0f, 170, rgb(0x3A6A2A), rgb(0x3A2A1A),
                        215 + i);
  Mask posts = blank();
  for (int i = 0; i < 7; ++i) {
    const float t = i / 6.0f, px = 820 + 200 * t * t, py = 500 + 268 * t;
    addRect(posts, px, py - 20 - 40 * t, 4 + 6 * t, 20 + 40 * t);
  }
  addCapsule(posts, 820, 490, 1024, 720, 2.5f);
  Canvas wood(kW, kH);
  paintWood(wood, posts, 216);
  c.draw(wood, 0, 0);
  Mask stone = blank();
  addRoundRect(stone, 450, 560, 50, 80, 20);
  c.fill(stone, linearGradient(450, 0, 500, 0, {{0, rgb(0xA8A498)}, {1, rgb(0x6A665C)}}));
  bevel(c, stone, 5, 0.4f);
  if (rain) {
    Mask puddles = blank();
    for (int i = 0; i < 5; ++i)
      addEllipse(puddles, 520 + 90 * hash01(i, 1, 217), 620 + 28.0f * i, 40 + 10.0f * i, 5 + 2.0f * i);
    c.fill(puddles, solid(rgb(0x8A9AAA)), Blend::Over, 0.6f);
    place::drawRain(c, 1.0f, 218);
  }
  vignette(c, 0.4f);
  return c;
}

// Ostvar's harbour in the morning: warehouses on a timber wharf, nets drying, the ship at anchor
// out in the roads (under sail in the alternate).
Canvas ostvarHarbour(bool sailing) {
  Canvas c(kW, kH);
  const place::Sky sky =
      place::skyFor(sailing ? place::Light::Golden : place::Light::Dawn, sailing ? 221 : 222, 0.9f, 0.36f);
  place::drawSky(c, sky, 440);
  place::drawPeaks(c, 450, 90, 180, rgb(0x6A6A80), rgb(0xB0B0C0), 0, 223);
  place::drawSea(c, 440, rgb(0x3A6A8A), rgb(0x14304A), sky, 224);
  place::drawTallShip(
      c, {.x = 430 * kPicture, .y = 230 * kPicture, .w = 230 * kPicture, .h = 200 * kPicture, .furled = !sailing});
  Mask sheds = blank();
  addRect(sheds, 0, 330, 300, 300);
  addPolygon(sheds, {{-10, 334}, {140, 250}, {300, 334}});
  addRect(sheds, 280, 420, 150, 210);
  addPolygon(sheds, {{272, 424}, {355, 370}, {438, 424}});
  dropShadow(c, sheds, 6, 0, 10, 0.5f);
  Canvas boards(kW, kH);
  paintWood(boards, sheds, 225, true);
  c.draw(boards, 0, 0);
  Mask doors = blank();
  addRect(doors, 90, 470, 100, 160);
  addRect(doors, 320, 520, 70, 110);
  addRect(doors, 60, 360, 40, 50);
  addRect(doors, 190, 360, 40, 50);
  c.fill(doors, solid(rgb(0x1A120C)));
  // A net hung to dry over a pole on two trestles standing on the wharf, sagging between the posts,
  // its mesh a lattice of diamonds gathered towards the pole.
  Mask rack = blank();
  for (float x : {452.0f, 598.0f}) addRect(rack, x - 4, 520, 8, 104);
  addCapsule(rack, 440, 522, 612, 522, 4);
  Canvas rackWood(kW, kH);
  paintWood(rackWood, rack, 227);
  dropShadow(c, rack, 4, 4, 6, 0.4f);
  c.draw(rackWood, 0, 0);
  Mask drape = blank();
  std::vector<Point> hem{{446, 524}, {606, 524}, {604, 560}};
  appendQuadratic(hem, {604, 560}, {588, 604}, {560, 590}, 8);
  appendQuadratic(hem, {560, 590}, {526, 612}, {492, 594}, 8);
  appendQuadratic(hem, {492, 594}, {460, 606}, {448, 566}, 8);
  addPolygon(drape, hem);
  Mask mesh = blank();
  for (int i = -8; i < 20; ++i) {
    const float x = 420 + i * 12.0f;
    addCapsule(mesh, x, 522, x + 90, 622, 0.9f);
    addCapsule(mesh, x + 90, 522, x, 622, 0.9f);
  }
  c.fill(intersected(mesh, drape), solid(rgb(0x4A3A26)), Blend::Over, 0.85f);
  Mask cords = blank();
  addCapsule(cords, 446, 526, 606, 526, 1.6f);
  for (std::size_t i = 3; i + 1 < hem.size(); i += 4) addEllipse(cords, hem[i].x, hem[i].y - 2, 4, 3);
  c.fill(cords, solid(rgb(0x8A6A40)));
  Mask wharf = blank();
  addRect(wharf, 0, 620, kW, 40);
  for (int i = 0; i < 9; ++i) addRect(wharf, 20 + i * 125.0f, 620, 22, 148);
  Canvas planks(kW, kH);
  paintWood(planks, wharf, 226, true);
  c.draw(planks, 0, 0);
  bevel(c, wharf, 3, 0.4f);
  drawChest(c);
  vignette(c, 0.4f);
  return c;
}

// The Grimsulk gate: the pass between sheer walls of rock, the old gate across it.
Canvas grimsulkGate(bool open) {
  Canvas c(kW, kH);
  const place::Sky sky = place::skyFor(open ? place::Light::Dawn : place::Light::Dusk, open ? 231 : 232, 0.45f, 0.5f);
  place::drawSky(c, sky, 460);
  place::drawPeaks(c, 470, 330, 150, rgb(0x4A3E46), rgb(0xD8D0E0), 0.25f, 233);
  place::drawHills(c, 560, 30, 200, rgb(0x5A4A40), rgb(0x3A3028), 234);
  Mask cliffs = blank();
  addPolygon(cliffs, {{0, 0}, {180, 0}, {260, 120}, {250, 300}, {340, 400}, {340, kH}, {0, kH}});
  addPolygon(cliffs, {{kW, 0}, {800, 0}, {700, 140}, {720, 280}, {580, 380}, {580, kH}, {kW, kH}});
  // Streaked rock broken into ledges: the ledges' lips catch the light, their undersides shade.
  c.fill(cliffs, [](float x, float y) {
    const float n = fbm(x / 22, y / 70, 5, 235), ledge = std::fmod(y / 48 + n * 1.6f, 1.0f);
    const float shade = 0.25f + 0.45f * n + (ledge < 0.1f ? -0.15f : 0.12f * (1 - ledge));
    return mix(rgb(0x1E181C), rgb(0x5E5250), std::clamp(shade, 0.0f, 1.0f));
  });
  bevel(c, cliffs, 12, 0.45f);
  drawGateStone(c, open);
  place::drawRocks(c, 620, 1000, kH, 60, rgb(0x4A4042), 236);
  vignette(c, 0.5f);
  return c;
}

struct Background {
  const char* file;
  Canvas (*draw)(bool);
  bool alternate;
};

constexpr Background kBackgrounds[] = {
    {"thornkeep_hall.jpg", thornkeepHall, false}, {"thornkeep_hall_night.jpg", thornkeepHall, true},
    {"vellmark_road.jpg", vellmarkRoad, false},   {"vellmark_road_rain.jpg", vellmarkRoad, true},
    {"ostvar_harbour.jpg", ostvarHarbour, false}, {"ostvar_harbour_ship.jpg", ostvarHarbour, true},
    {"grimsulk_gate.jpg", grimsulkGate, false},   {"grimsulk_gate_open.jpg", grimsulkGate, true},
};

}  // namespace

Canvas sceneBackdrop(const std::string& file) {
  for (const Background& b : kBackgrounds) {
    if (file == b.file) return b.draw(b.alternate);
  }
  return Canvas(kW, kH);
}

void registerPrologueBackgrounds(Registry& registry) {
  for (const Background& b : kBackgrounds) {
    addJpegPicture(registry, std::string("scenes/backgrounds/") + b.file, "7", [b] { return b.draw(b.alternate); });
  }
}

}  // namespace pack
