// The pictures beside the match-three board: the gold chest with its coins and groat pile, the
// potion shelf with its bottles, shadows, charge stars and spell icons, and the best-time ladder.
#include "boards/sidebar_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/style.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

// ---- Chest and groats ----------------------------------------------------------------------------

// Frame 0 closed to frame 7 open. The lid turns back about its hinge on the box's back edge (at y
// 112, seen a little from above), so every frame shows it joined to the box: its front face while
// it rises, its dark inside face above the back edge once it is up, and the gold in the box between.
Canvas chestFrame(int frame) {
  Canvas c(256, 256);
  Mask shadow(256, 256);
  addEllipse(shadow, 128, 222, 96, 14);
  c.fill(blurred(shadow, 6), solid(Color(0, 0, 0, 0.45f)));
  constexpr float kHinge = 112;
  const float angle = frame / 7.0f * 100.0f * kPi / 180;
  const float cosA = std::cos(angle), sinA = std::sin(angle);
  const float frontEdge = kHinge + 14 * cosA - 74 * sinA;  // the lid's front lower edge: 126 closed
  const float shellTop = frontEdge - 60 * cosA;            // its top seen over that edge: 66 closed
  const auto bands = [&](float top, float bottom) {
    for (float bx : {60.0f, 182.0f}) {
      Mask band(256, 256);
      addRect(band, bx, top, 14, bottom - top);
      paintGold(c, band, top, bottom);
    }
  };
  if (frame > 0) {
    // The lid's inside face, from the hinge up to its front edge.
    Mask inner(256, 256);
    addRect(inner, 40, frontEdge, 176, kHinge + 4 - frontEdge);
    c.fill(inner, linearGradient(0, frontEdge, 0, kHinge, {{0, rgb(0x4A2C14)}, {1, rgb(0x1E1008)}}));
    bands(frontEdge, kHinge + 4);
    // The inside of the box beyond its front rim, with its heap of gold.
    const float t = frame / 7.0f;
    Mask inside(256, 256);
    addRect(inside, 40, kHinge - 2, 176, 128 - kHinge);
    c.fill(inside, linearGradient(0, kHinge, 0, 128, {{0, rgb(0x1A0E06)}, {1, rgb(0x3A2210)}}));
    Mask heap(256, 256);
    addEllipse(heap, 128, 124, 72, 4 + 10 * t);
    paintGold(c, heap, 120 - 10 * t, 130);
    c.fill(blurred(heap, 10), solid(rgb(0xFFE9A0, 0.35f * t)), Blend::Add);
  }
  // Body.
  Mask body(256, 256);
  addRoundRect(body, 38, 124, 180, 94, 8);
  paintWood(c, body, 77);
  bands(124, 218);
  Mask rim(256, 256);
  addRect(rim, 38, 120, 180, 10);
  paintGold(c, rim, 120, 130);
  Mask lock(256, 256);
  addRoundRect(lock, 114, 128, 28, 34, 5);
  paintGold(c, lock, 128, 162);
  Mask hole(256, 256);
  addEllipse(hole, 128, 141, 4, 5);
  addRect(hole, 126, 143, 4, 10);
  c.fill(hole, solid(rgb(0x20140A)));
  // The lid's outer shell while it still faces the front: a rounded top over its lower edge.
  if (cosA > 0.05f) {
    const float chamfer = 18 * cosA;
    Mask lid(256, 256);
    addPolygon(lid, {{38, frontEdge},
                     {38, shellTop + chamfer},
                     {60, shellTop},
                     {196, shellTop},
                     {218, shellTop + chamfer},
                     {218, frontEdge}});
    paintWood(c, lid, 91);
    bands(shellTop + 2, frontEdge);
  }
  Mask lidRim(256, 256);
  addRect(lidRim, 38, frontEdge - 6, 180, 8);
  paintGold(c, lidRim, frontEdge - 6, frontEdge + 2);
  return c;
}

Color groatColour(int colour) {
  switch (colour) {
    case 0:
      return rgb(0xF2C14E);
    case 1:
      return rgb(0xD8DEE6);
    default:
      return rgb(0xC57A3A);
  }
}

// A coin seen turning: frame i of 16 shows it at 360 x i / 16 degrees about its upright axis.
Canvas coinFrame(int colour, int frame) {
  Canvas c(64, 64);
  const float turn = std::cos(frame * 2 * kPi / 16);
  const float rx = std::max(3.0f, 26 * std::fabs(turn));
  const Color face = groatColour(colour);
  Mask edge(64, 64);
  addEllipse(edge, 32 + (turn < 0 ? 2.0f : -2.0f), 32, rx + 2, 27);
  c.fill(edge, solid(face.scaled(0.55f)));
  Mask coin(64, 64);
  addEllipse(coin, 32, 32, rx, 26);
  c.fill(coin, linearGradient(0, 6, 0, 58, {{0, face.scaled(1.25f)}, {0.5f, face}, {1, face.scaled(0.7f)}}));
  if (rx > 10) {
    Mask ring(64, 64);
    addEllipse(ring, 32, 32, rx * 0.78f, 20);
    c.fill(subtracted(ring, shrunk(ring, 2)), solid(face.scaled(0.6f)));
    Mask star(64, 64);
    std::vector<Point> p = starPoints(32, 32, 5, 11, 5);
    for (Point& q : p) q.x = 32 + (q.x - 32) * rx / 26;
    addPolygon(star, p);
    c.fill(star, solid(face.scaled(0.75f)));
  }
  Mask shine(64, 64);
  addEllipse(shine, 32 - rx * 0.35f, 20, rx * 0.3f, 5);
  c.fill(blurred(shine, 2), solid(Color(1, 1, 1, 0.6f)), Blend::Add);
  return c;
}

Canvas coinStrip(int colour) {
  std::vector<Canvas> cells;
  for (int i = 0; i < 16; ++i) cells.push_back(coinFrame(colour, i));
  return joinedStrip(cells, 64, 64);
}

// A small stack of gold coins set in the left end of the groat counter's field. The game draws the
// picture at 0.45 with its centre 16 units right of the field's left edge (the counter's field
// runs from 672 to 798 and 302 to 328 on screen; the pile's centre is at (681, 315)), so the coins
// lie right of and about the picture's centre, inside the field, clear of the number at its right.
Canvas groatPile() {
  Canvas c(128, 96);
  struct C {
    float x, y;
  };
  const C coins[] = {{67, 56}, {85, 56}, {103, 56}, {76, 47}, {94, 47}, {85, 38}};
  for (const C& k : coins) {
    Mask side(128, 96);
    addEllipse(side, k.x, k.y + 2.5f, 9.5f, 4.5f);
    c.fill(side, solid(rgb(0x8A6418)));
    Mask top(128, 96);
    addEllipse(top, k.x, k.y, 9.5f, 4.5f);
    paintGold(c, top, k.y - 4.5f, k.y + 4.5f);
  }
  Mask glint(128, 96);
  addEllipse(glint, 83, 37, 5, 1.5f);
  c.fill(blurred(glint, 2), solid(Color(1, 1, 0.8f, 0.8f)), Blend::Add);
  return c;
}

// ---- Potion shelf ---------------------------------------------------------------------------------

constexpr int kShelfW = 384;
constexpr int kShelfH = 448;

// The bottle colours of the nine spells.
constexpr std::uint32_t kPotion[9] = {0xF7E26B, 0x6FC3FF, 0x7CE38B, 0xC0C8D4, 0x9EE8FF,
                                      0xFF7FD0, 0xFF8A3D, 0xB48CFF, 0x52E0B8};

// Three wooden boards on two side posts; the bottles stand on the boards (three per board).
Canvas shelf() {
  Canvas c(kShelfW, kShelfH);
  Mask back(kShelfW, kShelfH);
  addRoundRect(back, 22, 8, kShelfW - 44, kShelfH - 16, 10);
  c.fill(back, linearGradient(0, 0, 0, kShelfH, {{0, rgb(0x3B2616)}, {1, rgb(0x24160C)}}));
  for (float x : {10.0f, kShelfW - 34.0f}) {
    Mask post(kShelfW, kShelfH);
    addRoundRect(post, x, 0, 24, kShelfH, 6);
    paintFramedWood(c, post, 3, 41);
  }
  for (int i = 0; i < 3; ++i) {
    Mask board(kShelfW, kShelfH);
    addRoundRect(board, 4, 132.0f + i * 140, kShelfW - 8, 20, 4);
    paintFramedWood(c, board, 3, 53 + i);
  }
  return c;
}

// One spell's bottle: 96 x 112, a round flask with a neck and cork, filled with the spell's colour.
Mask bottleShape(int id) {
  Mask m(96, 112);
  switch (id % 3) {
    case 0:
      addEllipse(m, 48, 76, 34, 32);
      break;  // round flask
    case 1:
      addRoundRect(m, 18, 42, 60, 66, 14);
      break;  // square bottle
    default:
      addPolygon(m, {{48, 36}, {86, 106}, {10, 106}});
      break;  // cone
  }
  addRoundRect(m, 38, 12, 20, 36, 4);
  return m;
}

Canvas bottle(int id) {
  Canvas c(96, 112);
  const Mask shape = bottleShape(id);
  const Color liquid = rgb(kPotion[id]);
  c.fill(shape, solid(Color(0.75f, 0.85f, 0.9f, 0.35f)));
  Mask fill(96, 112);
  addRect(fill, 0, 58, 96, 54);
  c.fill(intersected(shrunk(shape, 4), fill),
         linearGradient(0, 58, 0, 108, {{0, liquid.scaled(1.2f)}, {1, liquid.scaled(0.55f)}}));
  c.fill(outlineOf(shrunk(shape, 1), 2), solid(Color(1, 1, 1, 0.5f)));
  Mask cork(96, 112);
  addRoundRect(cork, 36, 4, 24, 14, 4);
  c.fill(cork, linearGradient(0, 4, 0, 18, {{0, rgb(0xC89A62)}, {1, rgb(0x7A5530)}}));
  Mask shine(96, 112);
  addCapsule(shine, 30, 56, 26, 90, 5);
  c.fill(blurred(intersected(shine, shape), 2), solid(Color(1, 1, 1, 0.55f)), Blend::Add);
  Mask glow(96, 112);
  addEllipse(glow, 48, 84, 22, 16);
  c.fill(blurred(intersected(glow, shape), 6), solid(liquid.withAlpha(0.5f)), Blend::Add);
  return c;
}

Canvas bottleShadow(int id) {
  Canvas c(112, 40);
  Mask m(112, 40);
  addEllipse(m, 56, 20, 40 - (id % 3) * 4, 9);
  c.fill(blurred(m, 5), solid(Color(0, 0, 0, 0.6f)));
  return c;
}

// The click shape of a bottle (drawn at half scale over the shelf at 0.35).
Canvas potionCollider() {
  Canvas c(64, 96);
  Mask m(64, 96);
  addRoundRect(m, 4, 4, 56, 88, 16);
  c.fill(m, solid(Color(1, 1, 1)));
  return c;
}

// Cells 2n and 2n + 1: the left and right halves of a row of three stars, n of them lit.
Canvas chargeStars() {
  Canvas row(128, 64);
  for (int i = 0; i < 3; ++i) {
    Mask star(128, 64);
    addPolygon(star, starPoints(28 + i * 36, 40, 5, 17, 7));
    row.fill(grown(star, 2), solid(rgb(0x2A1A0C)));
    row.fill(star, solid(rgb(0x6B5A48)));
  }
  std::vector<Canvas> cells;
  for (int n = 0; n <= 3; ++n) {
    Canvas lit = row;
    for (int i = 0; i < n; ++i) {
      Mask star(128, 64);
      addPolygon(star, starPoints(28 + i * 36, 40, 5, 17, 7));
      paintGold(lit, star, 23, 57);
    }
    cells.push_back(cropped(lit, 0, 0, 64, 64));
    cells.push_back(cropped(lit, 64, 0, 64, 64));
  }
  return joinedStrip(cells, 64, 64);
}

Canvas selectionHalo() {
  Canvas c(256, 256);
  c.fillAll(
      radialGradient(128, 128, 120, {{0, rgb(0xFFF0B0, 0.9f)}, {0.45f, rgb(0xFFB040, 0.35f)}, {1, rgb(0xFF8000, 0)}}));
  Mask rays(256, 256);
  for (int i = 0; i < 12; ++i) {
    const float a = i * 2 * kPi / 12;
    addPolygon(rays, {{128 + 120 * std::cos(a), 128 + 120 * std::sin(a)},
                      {128 + 10 * std::cos(a + 0.5f), 128 + 10 * std::sin(a + 0.5f)},
                      {128 + 10 * std::cos(a - 0.5f), 128 + 10 * std::sin(a - 0.5f)}});
  }
  c.fill(blurred(rays, 3), solid(rgb(0xFFE080, 0.5f)), Blend::Add);
  return c;
}

// Sixteen frames of a spell's rune turning once: a glowing sign of the spell in a ring.
Canvas spellIcon(int id, int frame) {
  Canvas c(64, 64);
  const Color tint = rgb(kPotion[id]);
  const float a = frame * 2 * kPi / 16;
  Mask ring(64, 64);
  addRing(ring, 32, 32, 26, 22);
  c.fill(ring, solid(tint.withAlpha(0.8f)));
  Mask sign(64, 64);
  const int points = 3 + id % 4;
  std::vector<Point> p = starPoints(32, 32, points, 18, 7);
  for (Point& q : p) {
    const float dx = q.x - 32, dy = q.y - 32;
    q = {32 + dx * std::cos(a) - dy * std::sin(a), 32 + dx * std::sin(a) + dy * std::cos(a)};
  }
  addPolygon(sign, p);
  c.fill(blurred(sign, 3), solid(tint.withAlpha(0.7f)), Blend::Add);
  c.fill(sign, solid(tint.scaled(1.3f)));
  return c;
}

Canvas spellIconStrip(int id) {
  std::vector<Canvas> cells;
  for (int i = 0; i < 16; ++i) cells.push_back(spellIcon(id, i));
  return joinedStrip(cells, 64, 64);
}

// ---- Best-time ladder -----------------------------------------------------------------------------

// Gold, silver, bronze, plain, passed (grey).
Canvas rankIcon(int cell) {
  Canvas c(64, 64);
  static constexpr std::uint32_t kFace[5] = {0xF2C14E, 0xD8DEE6, 0xC57A3A, 0x8FA8C0, 0x5A5A5A};
  const Color face = rgb(kFace[cell]);
  Mask medal(64, 64);
  addEllipse(medal, 32, 32, 22, 22);
  c.fill(grown(medal, 3), solid(face.scaled(0.4f)));
  c.fill(medal, radialGradient(26, 24, 30, {{0, face.scaled(1.3f)}, {1, face.scaled(0.7f)}}));
  Mask star(64, 64);
  addPolygon(star, starPoints(32, 33, 5, 14, 6));
  c.fill(star, solid(face.scaled(cell == 4 ? 0.8f : 1.15f)));
  return c;
}

Canvas markerStar() {
  Canvas c(64, 64);
  c.fillAll(
      radialGradient(32, 32, 30, {{0, rgb(0xFFF4C0, 0.8f)}, {0.5f, rgb(0xFFD060, 0.25f)}, {1, rgb(0xFFB000, 0)}}));
  Mask star(64, 64);
  addPolygon(star, starPoints(32, 32, 4, 30, 5));
  c.fill(blurred(star, 1), solid(rgb(0xFFF0A0)), Blend::Add);
  return c;
}

}  // namespace

art::Color spellPotionColour(int id) { return rgb(kPotion[id]); }

void registerSidebarPictures(Registry& registry) {
  addPngPicture(registry, "graphics/chest_sidebar.png", {256, 256, 8}, "2", [] {
    std::vector<Canvas> cells;
    for (int i = 0; i < 8; ++i) cells.push_back(chestFrame(i));
    return joinedStrip(cells, 256, 256);
  });
  const char* coins[3] = {"graphics/groat_gold.png", "graphics/groat_silver.png", "graphics/groat_bronze.png"};
  for (int i = 0; i < 3; ++i) addPngPicture(registry, coins[i], {64, 64, 16}, "1", [i] { return coinStrip(i); });
  addPngPicture(registry, "graphics/groatpile.png", {}, "3", groatPile);

  addPngPicture(registry, "graphics/shelf/shelf.png", {}, "1", shelf);
  addPngPicture(registry, "graphics/shelf/potion_collider.png", {}, "1", potionCollider);
  addPngPicture(registry, "graphics/shelf/stars.png", {64, 64, 8}, "1", chargeStars);
  addPngPicture(registry, "graphics/shelf/hilight.png", {}, "1", selectionHalo);
  for (int id = 0; id < 9; ++id) {
    const std::string n = std::to_string(id);
    addPngPicture(registry, "graphics/shelf/bottles/" + n + ".png", {}, "1", [id] { return bottle(id); });
    addPngPicture(registry, "graphics/shelf/shadows/" + n + ".png", {}, "1", [id] { return bottleShadow(id); });
    addPngPicture(registry, "graphics/shelf/spellicon_" + n + ".png", {64, 64, 16}, "1",
                  [id] { return spellIconStrip(id); });
  }

  addPngPicture(registry, "graphics/besttimestars.png", {64, 64, 5}, "1", [] {
    std::vector<Canvas> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(rankIcon(i));
    return joinedStrip(cells, 64, 64);
  });
  addPngPicture(registry, "graphics/besttimemarker.png", {}, "1", markerStar);
}

}  // namespace pack
