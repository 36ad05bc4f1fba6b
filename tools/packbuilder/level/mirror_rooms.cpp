// The castle's eight mirror rooms, each a place of its own behind its floor tiles: the torchlit
// entrance hall, the portrait gallery, the armoury, the moonlit stair, the crystal chapel, the
// library of glass, the throne walk and the glowing heart of the castle. Drawn at 1024 x 768 like
// the level backgrounds; the room's tiles sit over the middle, so the features keep to the edges
// and the top and the middle stays calm in value.
#include <cmath>
#include <functional>
#include <string>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "level/place_art.h"
#include "level/puzzle_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;
using namespace place;

// A torch in an iron sconce on the wall, its light pooled round it.
void drawRoomTorch(Canvas& c, float x, float y) {
  Mask iron = blank();
  addRect(iron, x - 4, y, 8, 46);
  addPolygon(iron, {{x - 14, y - 6}, {x + 14, y - 6}, {x + 8, y + 10}, {x - 8, y + 10}});
  addRect(iron, x - 12, y + 40, 24, 8);
  c.fill(iron, solid(rgb(0x1E1A18)));
  bevel(c, iron, 2, 0.5f);
  c.fillAll(radialGradient(x, y - 20, 190, {{0, rgb(0xFFA040, 0.42f)}, {1, rgb(0xFFA040, 0)}}), Blend::Add);
  Mask flame = blank();
  addPolygon(flame, {{x - 12, y - 6}, {x - 6, y - 30}, {x, y - 48}, {x + 7, y - 28}, {x + 12, y - 6}});
  glow(c, flame, 16, rgb(0xFF8020), 0.7f);
  c.fill(flame, linearGradient(0, y - 48, 0, y - 6, {{0, rgb(0xFFF4B0)}, {0.6f, rgb(0xFFB040)}, {1, rgb(0xE05010)}}));
}

// A gilt frame round a painting of a sitter's head and shoulders against a dark ground.
void drawPortrait(Canvas& c, float x, float y, float w, float h, Color ground, Color robe, std::uint32_t seed) {
  Mask frame = blank();
  addRect(frame, x - 12, y - 12, w + 24, h + 24);
  dropShadow(c, frame, 4, 8, 10, 0.5f);
  paintGold(c, frame, y - 12, y + h + 12);
  Mask canvas = blank();
  addRect(canvas, x, y, w, h);
  c.fill(canvas, linearGradient(0, y, 0, y + h, {{0, ground.scaled(1.2f)}, {1, ground.scaled(0.6f)}}));
  const float cx = x + w * (0.45f + 0.1f * hash01(seed, 1, 7));
  Mask body = blank();
  addEllipse(body, cx, y + h * 0.98f, w * 0.42f, h * 0.34f);
  c.fill(intersected(body, canvas), solid(robe));
  Mask face = blank();
  addEllipse(face, cx, y + h * 0.42f, w * 0.17f, h * 0.16f);
  c.fill(face, linearGradient(cx - w * 0.17f, 0, cx + w * 0.17f, 0, {{0, rgb(0xE8C0A0)}, {1, rgb(0xA87A60)}}));
  Mask hair = blank();
  addEllipse(hair, cx, y + h * 0.33f, w * 0.19f, h * 0.1f);
  c.fill(hair, solid(hash01(seed, 2, 7) < 0.5f ? rgb(0x3A2A1E) : rgb(0xC8C0B8)));
}

// A heater shield with a coloured field and a bend, two swords crossed behind it.
void drawShield(Canvas& c, float cx, float y, float w, Color field, Color charge) {
  Mask swords = blank();
  addCapsule(swords, cx - w * 0.9f, y - w * 0.3f, cx + w * 0.9f, y + w * 1.5f, 5);
  addCapsule(swords, cx + w * 0.9f, y - w * 0.3f, cx - w * 0.9f, y + w * 1.5f, 5);
  c.fill(swords, linearGradient(0, y - w * 0.3f, 0, y + w * 1.5f, {{0, rgb(0xE8ECF0)}, {1, rgb(0x8A9098)}}));
  Mask hilts = blank();
  for (float s : {-1.0f, 1.0f}) {
    addCapsule(hilts, cx + s * w * 0.7f, y + w * 1.25f, cx + s * w * 0.95f, y + w * 1.05f, 4);
    addEllipse(hilts, cx + s * w * 0.95f, y + w * 1.58f, 7, 7);
  }
  paintGold(c, hilts, y + w, y + w * 1.7f);
  Mask shield = blank();
  addPolygon(shield, {{cx - w / 2, y},
                      {cx + w / 2, y},
                      {cx + w / 2, y + w * 0.55f},
                      {cx + w * 0.3f, y + w * 0.95f},
                      {cx, y + w * 1.15f},
                      {cx - w * 0.3f, y + w * 0.95f},
                      {cx - w / 2, y + w * 0.55f}});
  dropShadow(c, shield, 4, 6, 8, 0.5f);
  c.fill(shield, solid(field));
  Mask bend = blank();
  addCapsule(bend, cx - w / 2, y, cx + w / 2, y + w * 1.1f, w * 0.12f);
  c.fill(intersected(bend, shield), solid(charge));
  c.fill(subtracted(shield, shrunk(shield, 5)), solid(rgb(0xB8BCC4)));
  bevel(c, shield, 4, 0.5f);
}

// A tall pointed (lancet) window with the sky outside and a stone frame.
void drawLancet(Canvas& c, float x, float y, float w, float h, const Sky& outside, Color frame) {
  drawWindow(c, x, y, w, h, true, outside, frame);
}

// The great hall inside the castle door: torches either side of the inner arch, the castle's
// banners between them, the night courtyard seen through the open doorway.
Canvas entranceHall() {
  Canvas c(kW, kH);
  drawRoom(c, {.wall = Wall::Stone,
               .floor = Floor::Flags,
               .wallColour = rgb(0x6A5A52),
               .floorColour = rgb(0x4A3E3A),
               .floorY = 560,
               .beams = true,
               .light = rgb(0xFFA860),
               .seed = 201});
  // The inner arch, open on the courtyard at night.
  Mask arch = blank();
  addRoundRect(arch, 392, 150, 240, 260, 120);
  addRect(arch, 392, 270, 240, 290);
  Mask reveal = subtracted(grown(arch, 26), arch);
  Mask keep = blank();
  addRect(keep, 0, 0, kW, 560);
  c.fill(intersected(reveal, keep), linearGradient(0, 120, 0, 560, {{0, rgb(0x8A7A70)}, {1, rgb(0x4A403A)}}));
  bevel(c, intersected(reveal, keep), 6, 0.5f);
  Canvas view(kW, kH);
  Sky night = skyFor(Light::Night, 202, 0.56f, 0.3f);
  drawSky(view, night, 470);
  Mask yard = blank();
  addRect(yard, 0, 470, kW, 100);
  view.fill(yard, linearGradient(0, 470, 0, 560, {{0, rgb(0x2A2C3A)}, {1, rgb(0x14141C)}}));
  view.clipTo(intersected(arch, keep));
  c.draw(view, 0, 0);
  for (float x : {250.0f, 774.0f}) drawRoomTorch(c, x, 250);
  drawHangingBanner(c, 80, 120, 100, 300, rgb(0x7A1A22), palette::gold);
  drawHangingBanner(c, 844, 120, 100, 300, rgb(0x7A1A22), palette::gold);
  drawRug(c, 512, 600, 360, 168, rgb(0x6A1A20));
  vignette(c, 0.45f);
  return c;
}

// A long gallery of ancestors: gilt-framed portraits along a panelled wall, a runner down the
// boards, candles in sconces between the frames.
Canvas longGallery() {
  Canvas c(kW, kH);
  drawRoom(c, {.wall = Wall::Timber,
               .floor = Floor::Planks,
               .wallColour = rgb(0x5A3A2A),
               .floorColour = rgb(0x5A4030),
               .floorY = 540,
               .light = rgb(0xFFC880),
               .seed = 211});
  Mask rail = blank();
  addRect(rail, 0, 380, kW, 12);
  addRect(rail, 0, 60, kW, 10);
  c.fill(rail, solid(rgb(0x2A1A10)));
  bevel(c, rail, 2, 0.5f);
  const Color grounds[] = {rgb(0x2A3A2A), rgb(0x3A2A34), rgb(0x243040), rgb(0x3A3424), rgb(0x2E2434)};
  const Color robes[] = {rgb(0x6A1A1A), rgb(0x1A3A6A), rgb(0x4A2A5A), rgb(0x2A4A2A), rgb(0x6A4A1A)};
  for (int i = 0; i < 5; ++i) {
    const float x = 40 + i * 200.0f, h = i % 2 ? 190.0f : 220.0f;
    drawPortrait(c, x, 130 + (220 - h) / 2, 140, h, grounds[i], robes[i], 212 + i);
  }
  for (int i = 0; i < 4; ++i) {
    const float x = 210 + i * 200.0f;
    Mask sconce = blank();
    addRect(sconce, x - 3, 300, 6, 40);
    addEllipse(sconce, x, 300, 12, 4);
    paintGold(c, sconce, 296, 340);
    Mask candle = blank();
    addRect(candle, x - 4, 274, 8, 24);
    c.fill(candle, solid(rgb(0xF4E8C8)));
    Mask flame = blank();
    addEllipse(flame, x, 266, 4, 8);
    c.fillAll(radialGradient(x, 266, 90, {{0, rgb(0xFFC060, 0.4f)}, {1, rgb(0xFFC060, 0)}}), Blend::Add);
    c.fill(flame, solid(rgb(0xFFF0B0)));
  }
  Mask runner = blank();
  addPolygon(runner, {{440, 540}, {584, 540}, {700, kH}, {324, kH}});
  c.fill(runner, linearGradient(0, 540, 0, kH, {{0, rgb(0x3A1A4A)}, {1, rgb(0x5A2A6A)}}));
  c.fill(subtracted(runner, shrunk(runner, 8)), solid(palette::gold.scaled(0.7f)));
  vignette(c, 0.5f);
  return c;
}

// The armoury: shields and crossed swords hung on cold stone, racks of spears by the walls, the
// forge's red light from the right.
Canvas armoury() {
  Canvas c(kW, kH);
  drawRoom(c, {.wall = Wall::Stone,
               .floor = Floor::Flags,
               .wallColour = rgb(0x54565E),
               .floorColour = rgb(0x3A3C42),
               .floorY = 560,
               .beams = true,
               .light = rgb(0xFF8A50),
               .lightX = 880,
               .seed = 221});
  const Color fields[] = {rgb(0x1A3A7A), rgb(0x7A1A1A), rgb(0x1A5A2A), rgb(0x5A1A5A)};
  for (int i = 0; i < 4; ++i) {
    drawShield(c, 150 + i * 240.0f, 130, 90, fields[i], i % 2 ? palette::gold : rgb(0xE8E4D8));
  }
  // Spear racks along the foot of the wall.
  for (float x0 : {30.0f, 820.0f}) {
    Mask shafts = blank(), heads = blank();
    for (int i = 0; i < 5; ++i) {
      const float x = x0 + i * 34;
      addRect(shafts, x - 3, 330, 6, 230);
      addPolygon(heads, {{x - 8, 334}, {x, 296}, {x + 8, 334}});
    }
    Canvas wood(kW, kH);
    paintWood(wood, shafts, static_cast<std::uint32_t>(x0));
    c.draw(wood, 0, 0);
    c.fill(heads, linearGradient(0, 296, 0, 334, {{0, rgb(0xE8ECF0)}, {1, rgb(0x6A7078)}}));
    Mask rack = blank();
    addRect(rack, x0 - 16, 470, 170, 14);
    addRect(rack, x0 - 16, 540, 170, 14);
    Canvas rackWood(kW, kH);
    paintWood(rackWood, rack, static_cast<std::uint32_t>(x0) + 1);
    c.draw(rackWood, 0, 0);
  }
  vignette(c, 0.5f);
  return c;
}

// The moonlit stair: a stone stair climbing past tall windows, the moon and the stars outside and
// cold light laid across the steps. No lamp burns here.
Canvas moonlitStair() {
  Canvas c(kW, kH);
  drawRoom(c, {.wall = Wall::Stone,
               .floor = Floor::Flags,
               .wallColour = rgb(0x3E4660),
               .floorColour = rgb(0x2A3044),
               .floorY = 600,
               .light = rgb(0x7A90D0),
               .lightX = 620,
               .seed = 231});
  Sky night = skyFor(Light::Night, 232, 0.6f, 0.3f);
  drawLancet(c, 150, 90, 110, 300, night, rgb(0x6A7088));
  Sky high = skyFor(Light::Night, 233, 0.6f, 0.3f);
  high.bodyX = -1;  // the moon stands in the first window only
  drawLancet(c, 470, 60, 110, 260, high, rgb(0x6A7088));
  drawLancet(c, 790, 90, 110, 300, high, rgb(0x6A7088));
  // The stair: steps rising from the lower left to a landing on the right.
  Mask treads = blank(), risers = blank();
  const int steps = 11;
  for (int i = 0; i < steps; ++i) {
    const float x = 20 + i * 78.0f, y = 720 - i * 30.0f;
    addRect(risers, x, y, kW - x, 30);
    addRect(treads, x, y - 6, kW - x, 8);
  }
  c.fill(risers, linearGradient(0, 390, 0, kH, {{0, rgb(0x4A5068)}, {1, rgb(0x22263A)}}));
  c.fill(treads, solid(rgb(0x7A86A8)));
  Mask balustrade = blank();
  addCapsule(balustrade, 20, 640, 880, 330, 5);
  for (int i = 0; i < 12; ++i) {
    const float x = 40 + i * 72.0f, y = 640 - (x - 20) * (310.0f / 860);
    addRect(balustrade, x - 4, y, 8, 66);
  }
  c.fill(balustrade, solid(rgb(0x1A1E2A)));
  bevel(c, balustrade, 2, 0.4f);
  // Moonlight through the windows, falling across the steps.
  Mask light = blank();
  for (float x : {150.0f, 470.0f, 790.0f}) addPolygon(light, {{x, 360}, {x + 110, 360}, {x + 260, kH}, {x + 60, kH}});
  c.fill(blurred(light, 18), solid(rgb(0xA8C0FF)), Blend::Add, 0.16f);
  vignette(c, 0.55f);
  return c;
}

// The crystal chapel: a rose window of coloured glass over the altar, crystals grown from the
// floor along the walls, each throwing back the window's light.
Canvas crystalChapel() {
  Canvas c(kW, kH);
  drawRoom(c, {.wall = Wall::Stone,
               .floor = Floor::Chequer,
               .wallColour = rgb(0x8A8294),
               .floorColour = rgb(0x5A5468),
               .floorY = 560,
               .light = rgb(0xC0A0FF),
               .seed = 241});
  // The rose window.
  const float rx = 512, ry = 200, r = 130;
  Mask rose = blank();
  addEllipse(rose, rx, ry, r, r);
  Mask rim = subtracted(grown(rose, 18), rose);
  c.fill(rim, solid(rgb(0x6A6278)));
  bevel(c, rim, 5, 0.5f);
  const Color glass[] = {rgb(0xC02A4A), rgb(0x2A5AC0), rgb(0xE0B030), rgb(0x2A9A6A), rgb(0x8A3AC0), rgb(0x3AB0D0)};
  for (int i = 0; i < 12; ++i) {
    const float a0 = i * 0.5236f, a1 = a0 + 0.5236f;
    Mask pane = blank();
    addPolygon(pane, {{rx, ry},
                      {rx + r * std::cos(a0), ry + r * std::sin(a0)},
                      {rx + r * std::cos((a0 + a1) / 2) * 1.02f, ry + r * std::sin((a0 + a1) / 2) * 1.02f},
                      {rx + r * std::cos(a1), ry + r * std::sin(a1)}});
    c.fill(intersected(pane, rose), solid(glass[i % 6].scaled(0.8f)));
  }
  Mask tracery = blank();
  for (int i = 0; i < 12; ++i) {
    const float a = i * 0.5236f;
    addCapsule(tracery, rx, ry, rx + r * std::cos(a), ry + r * std::sin(a), 3);
  }
  addRing(tracery, rx, ry, r * 0.42f, r * 0.36f);
  addEllipse(tracery, rx, ry, 16, 16);
  c.fill(intersected(tracery, grown(rose, 2)), solid(rgb(0x2A2430)));
  glow(c, rose, 60, rgb(0xC8A0FF), 0.35f);
  // The altar below it.
  Mask altar = blank();
  addRect(altar, 430, 470, 164, 90);
  addRect(altar, 416, 462, 192, 14);
  dropShadow(c, altar, 0, 6, 10, 0.5f);
  c.fill(altar, linearGradient(0, 462, 0, 560, {{0, rgb(0xD8D0E0)}, {1, rgb(0x8A8298)}}));
  bevel(c, altar, 3, 0.5f);
  Mask cloth = blank();
  addRect(cloth, 446, 462, 132, 64);
  c.fill(cloth, linearGradient(0, 462, 0, 526, {{0, rgb(0x4A2A8A)}, {1, rgb(0x2A1A5A)}}));
  c.fill(subtracted(cloth, shrunk(cloth, 4)), solid(palette::gold.scaled(0.8f)));
  for (float x : {448.0f, 576.0f}) drawCandleStand(c, x, 462, 30);
  // Crystals grown up the walls' feet.
  for (int i = 0; i < 14; ++i) {
    const bool left = i < 7;
    const float x = left ? 20 + i * 44.0f : 720 + (i - 7) * 44.0f;
    const float hgt = 80 + 150 * hash01(i, 1, 242), tilt = (hash01(i, 2, 242) - 0.5f) * 40, base = 570 + 20 * (i % 2);
    Mask crystal = blank();
    addPolygon(crystal, {{x - 14, base},
                         {x - 12 + tilt, base - hgt},
                         {x + tilt, base - hgt - 26},
                         {x + 12 + tilt, base - hgt},
                         {x + 14, base}});
    glow(c, crystal, 22, rgb(0x9AD8FF), 0.3f);
    c.fill(crystal,
           linearGradient(x - 14, 0, x + 14, 0, {{0, rgb(0x6AA8E0)}, {0.45f, rgb(0xE0F4FF)}, {1, rgb(0x5A70C0)}}));
  }
  sparkles(c, 24, 20, 320, 984, 260, 6, 14, rgb(0xF0F8FF), 243);
  vignette(c, 0.45f);
  return c;
}

// The library of glass: shelves of books behind glass doors, glass lamps hung from the ceiling
// throwing a green-gold light.
Canvas glassLibrary() {
  Canvas c(kW, kH);
  drawRoom(c, {.wall = Wall::Plaster,
               .floor = Floor::Planks,
               .wallColour = rgb(0x4A5A50),
               .floorColour = rgb(0x4A3A2A),
               .floorY = 560,
               .light = rgb(0xC8E0A0),
               .seed = 251});
  for (int i = 0; i < 4; ++i) {
    const float x = 24 + i * 252.0f;
    drawShelf(c, x, 90, 220, 470, 5, 252 + i);
    // The glass doors: a pale sheen with a bright edge and a slanting highlight.
    Mask pane = blank();
    addRect(pane, x + 8, 98, 204, 454);
    c.fill(pane, solid(rgb(0xC8F0E8)), Blend::Over, 0.12f);
    Mask glint = blank();
    addPolygon(glint, {{x + 30, 98}, {x + 70, 98}, {x + 20, 300}, {x + 8, 300}, {x + 8, 190}});
    addPolygon(glint, {{x + 150, 330}, {x + 175, 330}, {x + 110, 552}, {x + 85, 552}});
    c.fill(intersected(glint, pane), solid(rgb(0xF0FFF8)), Blend::Add, 0.16f);
    Mask mullion = blank();
    addRect(mullion, x + 108, 98, 4, 454);
    c.fill(mullion, solid(rgb(0x2A2016)));
  }
  // Glass lamps on chains.
  for (float x : {276.0f, 528.0f, 780.0f}) {
    Mask chain = blank();
    addRect(chain, x - 1.5f, 0, 3, 40);
    c.fill(chain, solid(rgb(0x1A1A1A)));
    c.fillAll(radialGradient(x, 62, 150, {{0, rgb(0xE8FFB0, 0.4f)}, {1, rgb(0xE8FFB0, 0)}}), Blend::Add);
    Mask globe = blank();
    addEllipse(globe, x, 62, 20, 24);
    c.fill(globe, radialGradient(x - 5, 56, 26, {{0, rgb(0xFFFFE0)}, {1, rgb(0x9AD080)}}));
    Mask cap = blank();
    addRect(cap, x - 10, 36, 20, 6);
    paintGold(c, cap, 36, 42);
  }
  vignette(c, 0.45f);
  return c;
}

// The throne walk: a red carpet between columns to the empty throne on its dais, banners of the
// castle hung behind it.
Canvas throneWalk() {
  Canvas c(kW, kH);
  drawRoom(c, {.wall = Wall::Stone,
               .floor = Floor::Chequer,
               .wallColour = rgb(0x6A5E50),
               .floorColour = rgb(0x5A4E40),
               .floorY = 500,
               .light = rgb(0xFFC070),
               .seed = 261});
  drawHangingBanner(c, 330, 60, 90, 280, rgb(0x1A3A7A), palette::gold);
  drawHangingBanner(c, 604, 60, 90, 280, rgb(0x1A3A7A), palette::gold);
  // The dais and the throne.
  Mask dais = blank();
  addRect(dais, 380, 470, 264, 30);
  addRect(dais, 350, 490, 324, 22);
  c.fill(dais, linearGradient(0, 470, 0, 512, {{0, rgb(0x9A8A70)}, {1, rgb(0x5A4E40)}}));
  bevel(c, dais, 3, 0.5f);
  Mask throne = blank();
  addRoundRect(throne, 462, 250, 100, 230, 30);
  addRect(throne, 440, 390, 144, 24);
  addRect(throne, 440, 414, 18, 60);
  addRect(throne, 566, 414, 18, 60);
  dropShadow(c, throne, 4, 8, 12, 0.6f);
  paintGold(c, throne, 250, 474);
  Mask cushion = blank();
  addRoundRect(cushion, 478, 270, 68, 120, 20);
  c.fill(cushion, linearGradient(478, 0, 546, 0, {{0, rgb(0x5A0E16)}, {0.5f, rgb(0x9A1A2A)}, {1, rgb(0x4A0A12)}}));
  paintJewel(c, 512, 244, 12, palette::ruby);
  for (float x : {100.0f, 260.0f, 764.0f, 924.0f}) drawColumn(c, x, 40, 500, 56, rgb(0x9A8E80));
  Mask carpet = blank();
  addPolygon(carpet, {{470, 512}, {554, 512}, {720, kH}, {304, kH}});
  c.fill(carpet, linearGradient(0, 512, 0, kH, {{0, rgb(0x6A0E16)}, {1, rgb(0xA01A26)}}));
  c.fill(subtracted(carpet, shrunk(carpet, 7)), solid(palette::gold.scaled(0.8f)));
  vignette(c, 0.45f);
  return c;
}

// The heart of the castle: a chamber hewn in the rock round the castle's glowing heart-stone,
// runes circling it on the floor, its light the only light.
Canvas castleHeart() {
  Canvas c(kW, kH);
  drawRoom(c, {.wall = Wall::Rock,
               .floor = Floor::Flags,
               .wallColour = rgb(0x3A2E3A),
               .floorColour = rgb(0x2A222A),
               .floorY = 580,
               .light = rgb(0xFF70B0),
               .seed = 271});
  const float hx = 512, hy = 170;
  c.fillAll(
      radialGradient(hx, hy, 420, {{0, rgb(0xFF80C0, 0.45f)}, {0.5f, rgb(0xB040A0, 0.12f)}, {1, rgb(0x000000, 0)}}),
      Blend::Add);
  Mask rays = blank();
  for (int i = 0; i < 16; ++i) {
    const float a = i * 0.3927f + 0.2f;
    addPolygon(rays, {{hx, hy},
                      {hx + 460 * std::cos(a - 0.05f), hy + 460 * std::sin(a - 0.05f)},
                      {hx + 460 * std::cos(a + 0.05f), hy + 460 * std::sin(a + 0.05f)}});
  }
  c.fill(blurred(rays, 10), solid(rgb(0xFFB0E0)), Blend::Add, 0.1f);
  // The heart-stone: a faceted gem held in a gold cage.
  Mask gem = blank();
  addPolygon(
      gem,
      {{hx, hy - 80}, {hx + 56, hy - 30}, {hx + 40, hy + 50}, {hx, hy + 86}, {hx - 40, hy + 50}, {hx - 56, hy - 30}});
  glow(c, gem, 50, rgb(0xFF60B0), 0.8f);
  c.fill(gem, radialGradient(hx - 14, hy - 20, 100, {{0, rgb(0xFFE0F0)}, {0.4f, rgb(0xF04890)}, {1, rgb(0x7A1040)}}));
  Mask facets = blank();
  addCapsule(facets, hx, hy - 80, hx, hy + 86, 1.5f);
  addCapsule(facets, hx - 56, hy - 30, hx + 56, hy - 30, 1.5f);
  addCapsule(facets, hx - 40, hy + 50, hx, hy - 30, 1.2f);
  addCapsule(facets, hx + 40, hy + 50, hx, hy - 30, 1.2f);
  c.fill(intersected(facets, gem), solid(rgb(0xFFE8F4)), Blend::Over, 0.5f);
  Mask cage = blank();
  addRing(cage, hx, hy, 100, 94);
  addCapsule(cage, hx, hy - 100, hx, 0, 3);
  c.fill(cage, solid(palette::gold));
  bevel(c, cage, 2, 0.5f);
  // The rune circle on the floor.
  Mask ring = blank();
  addEllipse(ring, 512, 672, 380, 70);
  Mask inner = blank();
  addEllipse(inner, 512, 672, 362, 62);
  Mask runes = blank();
  for (int i = 0; i < 18; ++i) {
    const float a = i * 0.349f, x = 512 + 371 * std::cos(a), y = 672 + 66 * std::sin(a);
    addRect(runes, x - 5, y - 6, 10, 12);
  }
  const Mask band = united(subtracted(ring, inner), runes);
  glow(c, band, 10, rgb(0xFF70C0), 0.5f);
  c.fill(band, solid(rgb(0xFFA8D8)), Blend::Over, 0.7f);
  sparkles(c, 30, 200, 40, 624, 300, 4, 10, rgb(0xFFD0EC), 272);
  vignette(c, 0.55f);
  return c;
}

struct MirrorRoomPlace {
  const char* file;
  std::function<Canvas()> draw;
};

}  // namespace

void registerMirrorRoomBackgrounds(Registry& registry) {
  const MirrorRoomPlace places[] = {
      {"mirror_entrance.jpg", entranceHall}, {"mirror_gallery.jpg", longGallery},  {"mirror_armoury.jpg", armoury},
      {"mirror_stair.jpg", moonlitStair},    {"mirror_chapel.jpg", crystalChapel}, {"mirror_library.jpg", glassLibrary},
      {"mirror_throne.jpg", throneWalk},     {"mirror_heart.jpg", castleHeart},
  };
  for (const MirrorRoomPlace& p : places)
    addJpegPicture(registry, std::string("graphics/backgrounds/") + p.file, "1", p.draw);
}

}  // namespace pack
