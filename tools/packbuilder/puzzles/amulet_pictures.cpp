// The amulet lock on the castle door: the carved stone lock with its eight sockets, the turning key,
// a socket's glow, the eight gems turning (8 cells each), their flash, the shelf's items and slot
// tile, the hit shapes of a slot and a socket, and the castle wall behind it all.
#include <array>
#include <cmath>
#include <numbers>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "places/place_art.h"
#include "puzzles/puzzle_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

constexpr int kAmuletCell = 128;

// Sapphire, topaz, garnet, diamond, ruby, amethyst, emerald, onyx.
constexpr std::array<std::uint32_t, 8> kGemColours{0x2856D8, 0xF0B030, 0x8A1030, 0xE8F4FF,
                                                   0xE01838, 0x9040D0, 0x18B060, 0x30303C};
constexpr std::array<const char*, 8> kGemFiles{"sapphire", "topaz",    "garnet",  "diamond",
                                               "ruby",     "amethyst", "emerald", "onyx"};

Canvas amuletStrip(int count, int w, int h, const std::function<Canvas(int)>& draw) {
  Canvas out(w * count, h);
  for (int i = 0; i < count; ++i) out.draw(draw(i), i * w, 0);
  return out;
}

// A cut gem seen from above: an octagon of facets, with a glint that travels round it by frame.
Canvas gemCell(int gem, int frame) {
  const Color base = rgb(kGemColours[static_cast<std::size_t>(gem)]);
  constexpr float c = 64, r = 44;
  Canvas out(kAmuletCell, kAmuletCell);
  Mask body(kAmuletCell, kAmuletCell), table(kAmuletCell, kAmuletCell);
  addPolygon(body, regularPolygon(c, c, 8, r, 22.5f));
  addPolygon(table, regularPolygon(c, c, 8, r * 0.55f, 22.5f));
  dropShadow(out, body, 2, 3, 3, 0.5f);
  out.fill(body, gemPaint(c, c, r, base));
  // Facets: alternate light and dark wedges between the table and the girdle.
  for (int k = 0; k < 8; ++k) {
    const float a0 = (22.5f + 45.0f * static_cast<float>(k)) * kPi / 180, a1 = a0 + kPi / 4;
    Mask facet(kAmuletCell, kAmuletCell);
    addPolygon(facet, {{c + r * std::cos(a0), c + r * std::sin(a0)},
                       {c + r * std::cos(a1), c + r * std::sin(a1)},
                       {c + 0.55f * r * std::cos(a1), c + 0.55f * r * std::sin(a1)},
                       {c + 0.55f * r * std::cos(a0), c + 0.55f * r * std::sin(a0)}});
    const float light = 0.5f + 0.5f * std::cos(a0 + kPi / 8 + kPi * 0.75f);
    out.fill(facet, solid(light > 0.5f ? Color(1, 1, 1) : Color(0, 0, 0)), Blend::Over,
             0.08f + 0.18f * std::abs(light - 0.5f));
  }
  out.fill(table, radialGradient(c - 8, c - 10, r * 0.7f, {{0, base.scaled(1.6f)}, {1, base.scaled(1.05f)}}),
           Blend::Over, 0.7f);
  bevel(out, body, 3, 0.55f);
  const float a = (static_cast<float>(frame) / 8.0f) * 2 * kPi - kPi / 2;
  sparkle(out, c + 0.6f * r * std::cos(a), c + 0.6f * r * std::sin(a), 12, Color(1, 1, 1), 0.9f);
  return out;
}

// The flash over a gem: a soft white burst with four rays; cells 8..15 are stronger (for the onyx).
Canvas highlightCell(int n) {
  const float strength = n >= 8 ? 1.0f : 0.7f;
  const float turn = static_cast<float>(n % 8) * kPi / 16;
  Canvas out(kAmuletCell, kAmuletCell);
  out.fillAll([strength](float x, float y) {
    const float d = std::hypot(x - 64, y - 64) / 60;
    const float v = std::max(0.0f, 1 - d);
    return Color(1, 1, 0.95f, strength * v * v);
  });
  Mask rays(kAmuletCell, kAmuletCell);
  for (int k = 0; k < 2; ++k) {
    const float a = turn + static_cast<float>(k) * kPi / 2;
    addCapsule(rays, 64 - 56 * std::cos(a), 64 - 56 * std::sin(a), 64 + 56 * std::cos(a), 64 + 56 * std::sin(a), 3);
  }
  out.fill(blurred(rays, 2), solid(Color(1, 1, 1)), Blend::Add, strength);
  return out;
}

// An amulet: a gold medallion with its element's stone and sign.
Canvas amuletCell(int element) {
  static constexpr std::array<std::uint32_t, 4> kStones{0x3C8A3A, 0x9CC8F0, 0xE04A1A, 0x2060C8};
  constexpr float c = 64;
  Canvas out(kAmuletCell, kAmuletCell);
  Mask ring(kAmuletCell, kAmuletCell), stone(kAmuletCell, kAmuletCell), loop(kAmuletCell, kAmuletCell);
  addEllipse(ring, c, c + 6, 46, 46);
  addRing(loop, c, 16, 11, 6);
  addEllipse(stone, c, c + 6, 32, 32);
  dropShadow(out, united(ring, loop), 2, 3, 3, 0.5f);
  paintGold(out, loop, 5, 27);
  paintGold(out, ring, 20, 112);
  const Color base = rgb(kStones[static_cast<std::size_t>(element)]);
  out.fill(stone, gemPaint(c, c + 6, 32, base));
  bevel(out, stone, 4, 0.5f);
  Mask sign(kAmuletCell, kAmuletCell);
  switch (element) {
    case 0:  // earth: a mountain
      addPolygon(sign, {{c - 20, c + 22}, {c - 2, c - 12}, {c + 6, c + 2}, {c + 12, c - 6}, {c + 22, c + 22}});
      break;
    case 1:  // air: three drifting strokes
      for (int k = 0; k < 3; ++k) {
        const float y = c - 6 + 10 * static_cast<float>(k);
        addCapsule(sign, c - 18 + 4 * static_cast<float>(k), y, c + 16 - 4 * static_cast<float>(k), y, 3);
      }
      break;
    case 2: {  // fire: a flame
      std::vector<Point> flame;
      appendQuadratic(flame, {c, c - 20}, {c + 22, c + 8}, {c, c + 24});
      appendQuadratic(flame, {c, c + 24}, {c - 22, c + 8}, {c, c - 20});
      addPolygon(sign, flame);
      break;
    }
    default: {  // water: a drop
      std::vector<Point> drop;
      appendQuadratic(drop, {c, c - 20}, {c + 24, c + 14}, {c, c + 22});
      appendQuadratic(drop, {c, c + 22}, {c - 24, c + 14}, {c, c - 20});
      addPolygon(sign, drop);
      break;
    }
  }
  out.fill(sign, solid(rgb(0xFFF4DA)), Blend::Over, 0.85f);
  bevel(out, sign, 1.5f, 0.4f);
  return out;
}

Canvas itemsPicture() {
  return amuletStrip(12, kAmuletCell, kAmuletCell, [](int id) { return id < 4 ? amuletCell(id) : gemCell(id - 4, 1); });
}

// A shelf slot: a dark velvet cushion in a gilt frame.
Canvas tileBackPicture() {
  Canvas out(kAmuletCell, kAmuletCell);
  Mask frame(kAmuletCell, kAmuletCell);
  addRoundRect(frame, 6, 6, kAmuletCell - 12, kAmuletCell - 12, 16);
  dropShadow(out, frame, 2, 4, 4, 0.5f);
  paintInset(out, frame, 7, 6, kAmuletCell - 6);
  Mask cushion = shrunk(frame, 9);
  out.fill(cushion, radialGradient(64, 56, 64, {{0, rgb(0x4A1E3A)}, {1, rgb(0x1E0A18)}}), Blend::Over, 0.9f);
  return out;
}

Canvas colliderPicture() {
  Canvas out(2 * kAmuletCell, kAmuletCell);
  Mask shapes(2 * kAmuletCell, kAmuletCell);
  addRoundRect(shapes, 4, 4, kAmuletCell - 8, kAmuletCell - 8, 14);
  addEllipse(shapes, kAmuletCell + 64, 64, 60, 60);
  out.fill(shapes, solid(rgb(0xFFFFFF)));
  return out;
}

Canvas gemBorderPicture() {
  Canvas out(112, 112);
  out.fillAll([](float x, float y) {
    const float d = std::hypot(x - 56, y - 56);
    const float band = std::max(0.0f, 1 - std::abs(d - 40) / 14);
    const float core = std::max(0.0f, 1 - d / 54) * 0.25f;
    return Color(0.55f, 0.9f, 1.0f, std::min(1.0f, band * band + core));
  });
  return out;
}

// The door's lock: a round carved stone in a gilt ring, a groove joining eight gilt sockets, the
// four elements' marks between them and the keyhole plate in the middle. The picture's handle is
// (245, 246); the sockets lie 153 units from it.
Canvas lockPicture() {
  constexpr int W = 490, H = 492;
  constexpr float cx = 245, cy = 246;
  Canvas out(W, H);
  Mask disc(W, H), rim(W, H);
  addEllipse(disc, cx, cy, 236, 236);
  addRing(rim, cx, cy, 236, 218);
  dropShadow(out, disc, 6, 8, 10, 0.6f);
  out.fill(disc, [](float x, float y) {
    const float v = fbm(x / 60, y / 60, 5, 7301);
    return mix(rgb(0x4E4A5A), rgb(0x8A8496), v);
  });
  bevel(out, disc, 10, 0.5f);
  // Carved rings.
  Mask groove(W, H);
  addRing(groove, cx, cy, 158, 148);
  addRing(groove, cx, cy, 96, 90);
  out.fill(groove, solid(rgb(0x1A1622)), Blend::Over, 0.55f);
  out.fill(shifted(groove, 1, 2), solid(rgb(0xD0CCDA)), Blend::Over, 0.15f);
  // Sockets at the eight places of the circle.
  for (int k = 0; k < 8; ++k) {
    const float a = -kPi / 2 + static_cast<float>(k) * kPi / 4;
    const float sx = cx + 153 * std::cos(a), sy = cy + 153 * std::sin(a);
    Mask setting(W, H), well(W, H);
    addEllipse(setting, sx, sy, 44, 44);
    addEllipse(well, sx, sy, 35, 35);
    paintInset(out, setting, 8, sy - 44, sy + 44);
    out.fill(well, radialGradient(sx, sy - 6, 40, {{0, rgb(0x2A2036)}, {1, rgb(0x0A0810)}}), Blend::Over, 0.85f);
  }
  // The keyhole plate.
  Mask plate(W, H);
  addEllipse(plate, cx, cy, 80, 80);
  paintInset(out, plate, 10, cy - 80, cy + 80);
  paintGold(out, rim, cy - 236, cy + 236);
  sparkles(out, 10, 40, 40, W - 80, H - 80, 3, 6, rgb(0xFFF4DA), 7303);
  out.clipTo(grown(disc, 12));
  return out;
}

// The key in the lock: a gilt cross with a jewelled boss, turned by the game.
Canvas keyPicture() {
  constexpr int S = 150;
  constexpr float c = 75;
  Canvas out(S, S);
  Mask cross(S, S);
  addCapsule(cross, c, 12, c, S - 12, 22);
  addCapsule(cross, 12, c, S - 12, c, 22);
  addEllipse(cross, c, c, 34, 34);
  dropShadow(out, cross, 3, 4, 4, 0.55f);
  paintGold(out, cross, 10, S - 10);
  paintJewel(out, c, c, 16, palette::ruby);
  for (int k = 0; k < 4; ++k) {
    const float a = static_cast<float>(k) * kPi / 2;
    paintJewel(out, c + 52 * std::cos(a), c + 52 * std::sin(a), 6, palette::sapphire);
  }
  return out;
}

// The castle wall by the door at night: dressed stone, torchlight from both sides.
// The castle's great door behind the lock: a studded oak door in a stone arch, torches in sconces
// either side, the hall's flagstones in front. The lock (centred at about (400, 400) of the
// picture) covers the door's middle; the arch, bands and torches show round it.
Canvas wallPicture() {
  constexpr int W = 1024, H = 768;
  constexpr float floorY = 690, cx = 400;
  Canvas out(W, H);
  place::drawRoom(out, {.wall = place::Wall::Stone,
                        .floor = place::Floor::Flags,
                        .wallColour = rgb(0x4E4858),
                        .floorColour = rgb(0x3A3440),
                        .floorY = floorY,
                        .light = rgb(0xFFA040),
                        .lightX = cx,
                        .seed = 7301});
  Mask door(W, H);
  addRoundRect(door, cx - 250, 40, 500, floorY - 40 + 250, 250);
  Mask above(W, H);
  addRect(above, 0, 0, static_cast<float>(W), floorY);
  door = intersected(door, above);
  const Mask surround = subtracted(grown(door, 34), door);
  dropShadow(out, grown(door, 34), 0, 10, 16, 0.6f);
  out.fill(surround, [](float x, float y) {
    const float a = std::atan2(y - 290, x - 400);
    const int block = static_cast<int>((a + 3.2f) * 7);
    return mix(rgb(0x8A8278), rgb(0x5A5450), 0.3f + 0.5f * hash01(static_cast<std::uint32_t>(block), 1, 7302));
  });
  bevel(out, surround, 6, 0.45f);
  Canvas planks(W, H);
  paintWood(planks, door, 7303, true);
  out.draw(planks, 0, 0);
  Mask seams(W, H);
  for (int i = 1; i < 6; ++i) addRect(seams, cx - 250 + i * 500 / 6.0f - 2, 40, 4, floorY);
  out.fill(intersected(seams, door), solid(rgb(0x1A120C, 0.7f)));
  Mask bands(W, H);
  for (float y : {200.0f, 420.0f, 620.0f}) addRect(bands, cx - 260, y, 520, 22);
  Mask studs(W, H);
  for (float y : {211.0f, 431.0f, 631.0f})
    for (int i = 0; i < 9; ++i) addEllipse(studs, cx - 220 + i * 55, y, 6, 6);
  const Mask iron = intersected(united(bands, studs), grown(door, 4));
  out.fill(iron, linearGradient(0, 40, 0, floorY, {{0, rgb(0x6A6C78)}, {1, rgb(0x2A2A32)}}));
  bevel(out, iron, 2, 0.5f);
  for (float tx : {70.0f, 730.0f}) {
    Mask sconce(W, H);
    addRect(sconce, tx - 5, 250, 10, 90);
    addPolygon(sconce, {{tx - 22, 240}, {tx + 22, 240}, {tx + 12, 270}, {tx - 12, 270}});
    out.fill(sconce, linearGradient(0, 240, 0, 340, {{0, rgb(0x5A5A64)}, {1, rgb(0x24242A)}}));
    bevel(out, sconce, 2, 0.5f);
    Mask head(W, H);
    addRoundRect(head, tx - 12, 226, 24, 18, 6);
    out.fill(head, solid(rgb(0x3A2A1E)));
    out.fillAll(radialGradient(tx, 210, 260, {{0, rgb(0xFFB050, 0.45f)}, {1, rgb(0xFFB050, 0)}}), Blend::Add);
    place::drawFire(out, tx, 236, 36, 64, 3, tx > 400 ? 7305 : 7304);
  }
  vignette(out, 0.5f);
  return out;
}

}  // namespace

void registerAmuletPictures(Registry& registry) {
  const std::string dir = "graphics/castlelock/";
  addPngPicture(registry, dir + "castle_entry.png", {}, "1", lockPicture);
  addPngPicture(registry, dir + "castle_key.png", {}, "1", keyPicture);
  addPngPicture(registry, dir + "gemborder.png", {}, "1", gemBorderPicture);
  for (int g = 0; g < 8; ++g) {
    addPngPicture(registry, dir + kGemFiles[static_cast<std::size_t>(g)] + ".png", {kAmuletCell, kAmuletCell, 8}, "1",
                  [g] { return amuletStrip(8, kAmuletCell, kAmuletCell, [g](int f) { return gemCell(g, f); }); });
  }
  addPngPicture(registry, dir + "highlights.png", {kAmuletCell, kAmuletCell, 16}, "1",
                [] { return amuletStrip(16, kAmuletCell, kAmuletCell, highlightCell); });
  addPngPicture(registry, dir + "amulets.png", {kAmuletCell, kAmuletCell, 12}, "1", itemsPicture);
  addPngPicture(registry, dir + "tiles_back.png", {}, "1", tileBackPicture);
  addPngPicture(registry, dir + "itemcollider.png", {kAmuletCell, kAmuletCell, 2}, "1", colliderPicture);
  addJpegPicture(registry, "graphics/backgrounds/73a.jpg", "2", wallPicture);
}

}  // namespace pack
