// Pictures of the journey's scenes from Quillhaven harbour to the Library of Whispers: Maren and
// Tamsin and the backgrounds with the props their hotspots name (each drawn at its hotspot's rectangle).
#include <string>
#include <vector>

#include "art/effects.h"
#include "art/style.h"
#include "level/place_art.h"
#include "level/scene_art.h"
#include "level/scene_pictures.h"
#include "level/scene_places.h"
#include "level/wolf_art.h"
#include "pictures.h"

namespace pack {
namespace {

using namespace art;

// A hotspot's rectangle in background pixels.
struct Box {
  // Left, top, width and height, already multiplied by kPicture.
  float x, y, w, h;
};

// Scales all four numbers by kPicture. The boxes are made inline by journeyBackground, so props
// take them as arguments.
Box box(float x, float y, float w, float h) { return {x * kPicture, y * kPicture, w * kPicture, h * kPicture}; }

// All shapes start from an empty mask the size of the canvas, so masks of one canvas combine pixel
// for pixel.
Mask mask(const Canvas& c) { return Mask(c.width(), c.height()); }

// Ostvar's banner: a black field with a golden lantern, hanging from (x, y).
void drawBanner(Canvas& c, float x, float y, float w, float h) {
  Mask cloth = mask(c);
  // The fly end has a notch at 86% of the width, halfway down.
  addPolygon(cloth, {{x, y}, {x + w, y + h * 0.08f}, {x + w * 0.86f, y + h * 0.5f}, {x + w, y + h * 0.92f}, {x, y + h}});
  c.fill(cloth, linearGradient(x, 0, x + w, 0, {{0, rgb(0x1A1A22)}, {1, rgb(0x34303C)}}));
  Mask lantern = mask(c);
  // The lantern is centred 42% across and halfway down, with s at 22% of the banner height setting
  // its size.
  const float cx = x + w * 0.42f, cy = y + h * 0.5f, s = h * 0.22f;
  addRoundRect(lantern, cx - s * 0.6f, cy - s * 0.8f, s * 1.2f, s * 1.7f, s * 0.3f);
  // A ring centred at cy − s, just above the body's top (cy − 0.8s), makes the handle.
  addRing(lantern, cx, cy - s, s * 0.35f, s * 0.18f);
  // The gold runs from the handle's top (cy − 1.4s) to cy + s.
  paintGold(c, lantern, cy - s * 1.4f, cy + s);
}

void drawShip(Canvas& c, Box b) {
  Mask hull = mask(c);
  // The hull fills the lower 32% of the box and narrows toward the keel.
  addPolygon(hull, {{b.x, b.y + b.h * 0.68f}, {b.x + b.w, b.y + b.h * 0.68f}, {b.x + b.w * 0.86f, b.y + b.h},
                    {b.x + b.w * 0.12f, b.y + b.h}});
  Canvas wood(c.width(), c.height());
  paintWood(wood, hull, 51);
  c.draw(wood, 0, 0);
  Mask mast = mask(c);
  addRect(mast, b.x + b.w * 0.5f - 4, b.y, 8, b.h * 0.68f);
  c.fill(mast, solid(palette::woodDark));
  Mask sails = mask(c);
  // The sails are thick capsules at 34% and 56% of the height; the lower one is shorter and
  // thinner.
  addCapsule(sails, b.x + b.w * 0.2f, b.y + b.h * 0.34f, b.x + b.w * 0.8f, b.y + b.h * 0.34f, 9);
  addCapsule(sails, b.x + b.w * 0.26f, b.y + b.h * 0.56f, b.x + b.w * 0.74f, b.y + b.h * 0.56f, 8);
  c.fill(sails, solid(palette::cream.scaled(0.9f)));
  bevel(c, sails, 4, 0.3f);
  // The mast is 8 wide and centred, so centre + 4 starts the banner at its right edge, just below
  // the top.
  drawBanner(c, b.x + b.w * 0.5f + 4, b.y + 4, b.w * 0.34f, b.h * 0.2f);
}

void drawLighthouse(Canvas& c, Box b, bool lit) {
  Mask headland = mask(c);
  // The headland's base line is fixed in picture units, not tied to the box.
  const float shore = 440 * kPicture;
  // The headland runs from just under the tower's foot to the canvas's right edge, down to the
  // shore, and back 110 left of the tower.
  addPolygon(headland, {{b.x - 6, b.y + b.h - 8}, {b.x + b.w + 16, b.y + b.h - 12}, {static_cast<float>(c.width()), b.y + b.h + 24},
                        {static_cast<float>(c.width()), shore}, {b.x - 110, shore}});
  c.fill(headland, linearGradient(0, b.y + b.h, 0, shore, {{0, rgb(0x5A6450)}, {1, rgb(0x2A3028)}}));
  bevel(c, headland, 10, 0.4f);
  Mask tower = mask(c);
  addPolygon(tower, {{b.x + b.w * 0.22f, b.y + b.h * 0.28f}, {b.x + b.w * 0.78f, b.y + b.h * 0.28f},
                     {b.x + b.w * 0.92f, b.y + b.h}, {b.x + b.w * 0.08f, b.y + b.h}});
  c.fill(tower, solid(rgb(0xE8E0D0)));
  Mask bands = mask(c);
  // Three bands at 40%, 60% and 80% of the height are clipped to the tapering tower.
  for (int i = 0; i < 3; ++i) addRect(bands, b.x, b.y + b.h * (0.4f + i * 0.2f), b.w, b.h * 0.08f);
  c.fill(intersected(bands, tower), solid(palette::ruby));
  bevel(c, tower, 8, 0.4f);
  Mask lamp = mask(c);
  addRoundRect(lamp, b.x + b.w * 0.28f, b.y + b.h * 0.1f, b.w * 0.44f, b.h * 0.18f, 6);
  // The glow goes under the lamp so the lamp's solid fill stays crisp.
  if (lit) glow(c, lamp, 40, rgb(0xFFD060), 0.9f);
  c.fill(lamp, solid(lit ? rgb(0xFFE8A0) : rgb(0x2A3040)));
  Mask cap = mask(c);
  // The cap is a roof triangle plus a thin gallery ledge at 27% of the height, just above the
  // tower's top.
  addPolygon(cap, {{b.x + b.w * 0.2f, b.y + b.h * 0.11f}, {b.x + b.w * 0.5f, b.y}, {b.x + b.w * 0.8f, b.y + b.h * 0.11f}});
  addRect(cap, b.x + b.w * 0.16f, b.y + b.h * 0.27f, b.w * 0.68f, b.h * 0.03f);
  c.fill(cap, solid(palette::woodDark));
}

// The view through the spyglass: the banner close up in a ring of darkness.
Canvas spyglassView() {
  // A standalone picture in raw 1024 × 768 pixels; nothing in it scales with kPicture.
  Canvas c(1024, 768);
  c.fillAll(solid(rgb(0x0A0810)));
  Mask lens = mask(c);
  // The lens has radius 300 around (440, 384), spanning y 84 to 684, which is why the gradient and
  // mast use those bounds.
  addEllipse(lens, 440, 384, 300, 300);
  c.fill(lens, linearGradient(0, 84, 0, 684, {{0, rgb(0x6A9AD0)}, {1, rgb(0xE8D0A8)}}));
  Mask mast = mask(c);
  // The mast is clipped to the lens so it shows only through the glass.
  addRect(mast, 250, 84, 18, 600);
  c.fill(intersected(mast, lens), solid(palette::woodDark));
  Canvas flag(1024, 768);
  // The banner starts at x 268, the mast's right edge (250 + 18).
  drawBanner(flag, 268, 200, 360, 260);
  c.draw(flag, 0, 0);
  Mask rim = mask(c);
  // The rim's radii of 316 and 296 straddle the lens edge at 300, covering it. The gold runs 384 ±
  // 316, from 68 to 700.
  addRing(rim, 440, 384, 316, 296);
  paintGold(c, rim, 68, 700);
  vignette(c, 0.5f);
  return c;
}

// The lamp room at the top of the lighthouse: iron window bars against the sky, a stone floor.
void drawLampRoom(Canvas& c, float floorY) {
  Mask bars = mask(c);
  // Six 12-wide bars stand 200 apart from x 40. A cross bar sits at 18% of the floor height.
  for (int i = 0; i < 6; ++i) addRect(bars, 40 + i * 200.0f, 0, 12, floorY);
  addRect(bars, 0, floorY * 0.18f, static_cast<float>(c.width()), 10);
  c.fill(bars, solid(rgb(0x1A1A22)));
  bevel(c, bars, 4, 0.4f);
  Mask floor = mask(c);
  addRect(floor, 0, floorY, static_cast<float>(c.width()), c.height() - floorY);
  c.fill(floor, linearGradient(0, floorY, 0, static_cast<float>(c.height()), {{0, rgb(0x5A5660)}, {1, rgb(0x2A2830)}}));
  Mask joints = mask(c);
  // Four joint lines lie 70 apart, starting at the floor line.
  for (int row = 0; row < 4; ++row) addRect(joints, 0, floorY + row * 70.0f, static_cast<float>(c.width()), 3);
  c.fill(joints, solid(rgb(0x1A1820, 0.7f)));
  Mask sill = mask(c);
  // The sill starts 10 above the floor line and is 14 tall, so it covers the join between wall and
  // floor.
  addRect(sill, 0, floorY - 10, static_cast<float>(c.width()), 14);
  c.fill(sill, solid(rgb(0x7A7480)));
  bevel(c, sill, 4, 0.4f);
}

// The great lamp of the lighthouse on its brass stand; cold with a black splinter, or burning.
void drawGreatLamp(Canvas& c, Box b, bool lit) {
  Mask stand = mask(c);
  // The stand is a trapezoid in the lower 38% of the box.
  addPolygon(stand, {{b.x + b.w * 0.3f, b.y + b.h * 0.62f}, {b.x + b.w * 0.7f, b.y + b.h * 0.62f},
                     {b.x + b.w * 0.85f, b.y + b.h}, {b.x + b.w * 0.15f, b.y + b.h}});
  dropShadow(c, stand, 0, 6, 10, 0.5f);
  paintGold(c, stand, b.y + b.h * 0.62f, b.y + b.h);
  Mask lens = mask(c);
  // The lens is centred at 36% of the height with a vertical radius of 30%, so it spans 6–66% and
  // overlaps the stand's top at 62%.
  addEllipse(lens, b.x + b.w / 2, b.y + b.h * 0.36f, b.w * 0.42f, b.h * 0.3f);
  if (lit) {
    // Lit: a wide halo, then a gradient from near white at the centre to amber at the edge.
    glow(c, lens, 80, rgb(0xFFC850), 1.0f);
    c.fill(lens, radialGradient(b.x + b.w / 2, b.y + b.h * 0.36f, b.w * 0.42f,
                                {{0, rgb(0xFFFFF0)}, {0.5f, rgb(0xFFE080)}, {1, rgb(0xE09030)}}));
  } else {
    c.fill(lens, radialGradient(b.x + b.w / 2, b.y + b.h * 0.36f, b.w * 0.42f,
                                {{0, rgb(0x506078)}, {1, rgb(0x202838)}}));
    Mask splinter = mask(c);
    const float sx = b.x + b.w / 2, sy = b.y + b.h * 0.36f;
    // The splinter is made of fixed offsets around the lens centre, so it does not scale with the
    // box.
    addPolygon(splinter, {{sx - 8, sy + 34}, {sx + 4, sy - 40}, {sx + 14, sy + 30}});
    glow(c, splinter, 14, rgb(0x8A40C0), 0.7f);
    c.fill(splinter, solid(rgb(0x08060C)));
  }
  Mask bands = mask(c);
  // The bands at 20%, 36% and 52% are drawn in both states and clipped to the lens. The middle one
  // crosses the splinter.
  for (float k : {0.2f, 0.36f, 0.52f}) addRect(bands, b.x, b.y + b.h * k - 3, b.w, 6);
  c.fill(intersected(bands, lens), solid(palette::goldDark));
  bevel(c, lens, 10, 0.4f);
}

void drawLogbook(Canvas& c, Box b) {
  Mask book = mask(c);
  // The cover is inset 6 on each side and fills 30–90% of the height.
  addRoundRect(book, b.x + 6, b.y + b.h * 0.3f, b.w - 12, b.h * 0.6f, 8);
  dropShadow(c, book, 0, 6, 8, 0.5f);
  c.fill(book, solid(rgb(0x6A2A1A)));
  bevel(c, book, 5, 0.4f);
  Mask pages = mask(c);
  // The pages poke 10 above the cover's top edge.
  addRect(pages, b.x + 16, b.y + b.h * 0.3f - 10, b.w - 32, 14);
  c.fill(pages, solid(palette::parchment));
  Mask clasp = mask(c);
  addRect(clasp, b.x + b.w / 2 - 10, b.y + b.h * 0.45f, 20, b.h * 0.3f);
  paintGold(c, clasp, b.y + b.h * 0.45f, b.y + b.h * 0.75f);
}

void drawSignpost(Canvas& c, Box b) {
  Mask post = mask(c);
  addRect(post, b.x + b.w * 0.42f, b.y + b.h * 0.1f, b.w * 0.16f, b.h * 0.9f);
  Mask boards = mask(c);
  // The upper board points right with its tip at 25% of the height. The lower board points left
  // with its tip at 50%.
  addPolygon(boards, {{b.x, b.y + b.h * 0.16f}, {b.x + b.w * 0.85f, b.y + b.h * 0.16f}, {b.x + b.w, b.y + b.h * 0.25f},
                      {b.x + b.w * 0.85f, b.y + b.h * 0.34f}, {b.x, b.y + b.h * 0.34f}});
  addPolygon(boards, {{b.x + b.w * 0.15f, b.y + b.h * 0.42f}, {b.x + b.w, b.y + b.h * 0.42f},
                      {b.x + b.w, b.y + b.h * 0.58f}, {b.x + b.w * 0.15f, b.y + b.h * 0.58f}, {b.x, b.y + b.h * 0.5f}});
  const Mask all = united(post, boards);
  dropShadow(c, all, 4, 4, 6, 0.4f);
  Canvas wood(c.width(), c.height());
  paintWood(wood, all, 73);
  c.draw(wood, 0, 0);
  Mask snow = mask(c);
  // Snow caps the post top and lies along the top edge of each board.
  addEllipse(snow, b.x + b.w * 0.5f, b.y + b.h * 0.1f, b.w * 0.14f, 6);
  addCapsule(snow, b.x + 4, b.y + b.h * 0.16f, b.x + b.w * 0.82f, b.y + b.h * 0.16f, 4);
  addCapsule(snow, b.x + b.w * 0.16f, b.y + b.h * 0.42f, b.x + b.w - 4, b.y + b.h * 0.42f, 4);
  c.fill(snow, solid(rgb(0xF4F8FF)));
}

// A frozen fall between two dark cliffs; in the vision three mirrors of the hall shine in the ice.
void drawFrozenFalls(Canvas& c, Box b, bool vision) {
  Mask cliffs = mask(c);
  // Some cliff points use fractions of b.y itself, so the cliff outline changes if the box moves
  // up or down.
  addPolygon(cliffs, {{b.x - 60, b.y + b.h}, {b.x - 40, b.y + b.h * 0.5f}, {b.x - 70, b.y * 0.6f}, {b.x - 30, 0},
                      {b.x + b.w * 0.2f, 0}, {b.x + b.w * 0.16f, b.y + b.h}});
  addPolygon(cliffs, {{b.x + b.w * 0.84f, b.y + b.h}, {b.x + b.w * 0.8f, 0}, {b.x + b.w + 40, 0},
                      {b.x + b.w + 80, b.y * 0.8f}, {b.x + b.w + 50, b.y + b.h * 0.6f}, {b.x + b.w + 70, b.y + b.h}});
  c.fill(cliffs, linearGradient(0, 0, 0, b.y + b.h, {{0, rgb(0x4A5060)}, {1, rgb(0x22262E)}}));
  bevel(c, cliffs, 8, 0.5f);
  Mask ice = mask(c);
  // The ice runs from the canvas top to the box bottom, 17–83% across. It overlaps the cliffs'
  // inner edges (16–20% and 80–84%) so no gap shows.
  addRect(ice, b.x + b.w * 0.17f, 0, b.w * 0.66f, b.y + b.h);
  c.fill(ice, linearGradient(b.x + b.w * 0.17f, 0, b.x + b.w * 0.83f, 0,
                             {{0, rgb(0xA8D0F0)}, {0.5f, rgb(0xF0FAFF)}, {1, rgb(0x90B8E0)}}));
  Mask streaks = mask(c);
  for (int i = 0; i < 9; ++i) {
    // Nine streaks are spaced 7% apart from 22% across. Their ends lean −6, 0 or +6 by i % 3, and
    // they end at 60–90% of the height by i % 4.
    const float sx = b.x + b.w * (0.22f + i * 0.07f);
    addCapsule(streaks, sx, 0, sx + (i % 3 - 1) * 6.0f, b.y + b.h * (0.6f + (i % 4) * 0.1f), 3);
  }
  c.fill(streaks, solid(rgb(0x7AA8D8, 0.6f)));
  if (vision) {
    Mask mirrors = mask(c);
    for (int i = 0; i < 3; ++i) {
      // Three mirrors at 30%, 50% and 70% across, each 40 wide and 45% of the box tall, hang from
      // 25% of its height.
      const float mx = b.x + b.w * (0.3f + i * 0.2f), my = b.y + b.h * 0.25f;
      addRoundRect(mirrors, mx - 20, my, 40, b.h * 0.45f, 20);
    }
    glow(c, mirrors, 30, rgb(0x70C0FF), 1.0f);
    // Filling the grown mask minus the mirrors leaves a 5-wide gold rim around each one.
    c.fill(subtracted(grown(mirrors, 5), mirrors), solid(palette::gold));
    c.fill(mirrors, linearGradient(0, b.y + b.h * 0.25f, 0, b.y + b.h * 0.7f, {{0, rgb(0xE0F4FF)}, {1, rgb(0x60A0E0)}}));
    sparkles(c, 12, b.x + b.w * 0.2f, b.y + b.h * 0.2f, b.w * 0.6f, b.h * 0.55f, 4, 10, rgb(0xE0F4FF), 81);
  }
}

void drawIcePool(Canvas& c, Box b) {
  Mask pool = mask(c);
  addEllipse(pool, b.x + b.w / 2, b.y + b.h / 2, b.w / 2, b.h / 2);
  c.fill(pool, linearGradient(0, b.y, 0, b.y + b.h, {{0, rgb(0xC8E4F8)}, {1, rgb(0x7AA0C8)}}));
  Mask cracks = mask(c);
  // The two crack segments meet at (55%, 60%) to form one bent crack.
  addCapsule(cracks, b.x + b.w * 0.3f, b.y + b.h * 0.4f, b.x + b.w * 0.55f, b.y + b.h * 0.6f, 2);
  addCapsule(cracks, b.x + b.w * 0.55f, b.y + b.h * 0.6f, b.x + b.w * 0.75f, b.y + b.h * 0.45f, 2);
  c.fill(cracks, solid(rgb(0xFFFFFF, 0.8f)));
  bevel(c, pool, 6, 0.4f);
}

// The bell tower standing between the characters: its belfry with the great bell at the bell's
// hotspot, the tax notice nailed to the wall below.
void drawBellTower(Canvas& c, Box bell, Box notice, bool ringing) {
  Mask tower = mask(c);
  // The tower body runs from 20% of the bell box down past the canvas bottom. The roof triangle
  // peaks 60 above the box.
  addRect(tower, bell.x + bell.w * 0.06f, bell.y + bell.h * 0.2f, bell.w * 0.88f, c.height() - bell.y);
  addPolygon(tower, {{bell.x - 10, bell.y + bell.h * 0.22f}, {bell.x + bell.w / 2, bell.y - 60},
                     {bell.x + bell.w + 10, bell.y + bell.h * 0.22f}});
  dropShadow(c, tower, 8, 0, 12, 0.5f);
  c.fill(tower, linearGradient(bell.x, 0, bell.x + bell.w, 0, {{0, rgb(0x8A7A68)}, {0.5f, rgb(0xB8A890)}, {1, rgb(0x6A5A4A)}}));
  bevel(c, tower, 8, 0.4f);
  Mask arch = mask(c);
  // The belfry opening has a corner radius of half its width, giving a round top.
  addRoundRect(arch, bell.x + bell.w * 0.2f, bell.y + bell.h * 0.26f, bell.w * 0.6f, bell.h * 0.74f, bell.w * 0.3f);
  c.fill(arch, solid(rgb(0x1A1424)));
  Mask body = mask(c);
  // The bell is a trapezoid from 36% to 92% of the box height, capped by an ellipse crown.
  const float bx = bell.x + bell.w / 2, top = bell.y + bell.h * 0.36f, bottom = bell.y + bell.h * 0.92f;
  addPolygon(body, {{bx - bell.w * 0.12f, top}, {bx + bell.w * 0.12f, top}, {bx + bell.w * 0.26f, bottom},
                    {bx - bell.w * 0.26f, bottom}});
  addEllipse(body, bx, top, bell.w * 0.12f, bell.h * 0.08f);
  // The glow is laid before the gold so the bell stays solid over it.
  if (ringing) glow(c, body, 24, rgb(0xFFE080), 0.8f);
  paintGold(c, body, top, bottom);
  if (ringing) {
    Mask rings = mask(c);
    for (int i = 1; i <= 3; ++i) {
      // The rings have outer radii of 0.7, 0.9 and 1.1 of the width and are each 4 thick.
      addRing(rings, bx, bell.y + bell.h * 0.6f, bell.w * (0.5f + i * 0.2f), bell.w * (0.5f + i * 0.2f) - 4);
    }
    // Subtracting the tower shows the sound rings only outside the stone.
    c.fill(subtracted(rings, tower), solid(rgb(0xFFF0C0, 0.7f)));
  }
  Mask sheet = mask(c);
  addRect(sheet, notice.x, notice.y, notice.w, notice.h);
  dropShadow(c, sheet, 3, 5, 6, 0.5f);
  Canvas paper(c.width(), c.height());
  paintParchment(paper, sheet, 91);
  c.draw(paper, 0, 0);
  Mask lines = mask(c);
  // Five text lines lie 22 apart. Odd lines are 30 shorter so they read as a ragged edge.
  for (int i = 0; i < 5; ++i) addRect(lines, notice.x + 16, notice.y + 22 + i * 22.0f, notice.w - 32 - (i % 2) * 30, 5);
  c.fill(lines, solid(palette::ink.withAlpha(0.7f)));
  Mask seal = mask(c);
  // The seal sits 24 in from the notice's right edge and 22 up from its bottom.
  addEllipse(seal, notice.x + notice.w - 24, notice.y + notice.h - 22, 12, 12);
  c.fill(seal, solid(rgb(0x1A1A22)));
}

// The cloister's arched window with the moon in it, and the lectern with the silver-bound book;
// in the glow a moonbeam falls on the page and its hidden letters shine.
void drawCloister(Canvas& c, Box window, Box lectern, bool glowing) {
  // The caller sizes its columns from the same 0.62, so the two must change together.
  const float floorY = c.height() * 0.62f;
  Mask wall = mask(c);
  addRect(wall, 0, 0, static_cast<float>(c.width()), floorY);
  Mask pane = mask(c);
  // The pane is inset 14 on the sides and top and sits flush at the bottom. A radius of half its
  // width rounds its top.
  addRoundRect(pane, window.x + 14, window.y + 14, window.w - 28, window.h - 14, (window.w - 28) / 2);
  // The pane is removed from the wall so the scenery's moon and sky show through.
  const Mask stone = subtracted(wall, pane);
  c.fill(stone, linearGradient(0, 0, 0, floorY, {{0, rgb(0x2A2838)}, {1, rgb(0x3A3648)}}));
  Mask blocks = mask(c);
  for (int row = 0; row * 48.0f < floorY; ++row) {
    addRect(blocks, 0, row * 48.0f, static_cast<float>(c.width()), 3);
    // Joints run every 120, shifted 60 on odd rows.
    for (float x = (row % 2) * 60.0f; x < c.width(); x += 120) addRect(blocks, x, row * 48.0f, 3, 48);
  }
  c.fill(intersected(blocks, stone), solid(rgb(0x1A1824, 0.6f)));
  Mask floor = mask(c);
  addRect(floor, 0, floorY, static_cast<float>(c.width()), c.height() - floorY);
  c.fill(floor, linearGradient(0, floorY, 0, static_cast<float>(c.height()), {{0, rgb(0x26242E)}, {1, rgb(0x121018)}}));
  Mask frame = mask(c);
  addRoundRect(frame, window.x, window.y, window.w, window.h, window.w / 2);
  // The frame is the window minus the pane, a 14-wide border. A central mullion 8 wide is then
  // added.
  frame = subtracted(frame, pane);
  addRect(frame, window.x + window.w / 2 - 4, window.y + 10, 8, window.h - 10);
  c.fill(frame, solid(rgb(0x6A6478)));
  bevel(c, frame, 6, 0.5f);
  if (glowing) {
    Mask beam = mask(c);
    // The beam runs from the middle 40% of the window's bottom to the lectern's top surface at 30%
    // of its height. It is blurred and added before the stand and book so they cover its lower
    // end.
    addPolygon(beam, {{window.x + window.w * 0.3f, window.y + window.h}, {window.x + window.w * 0.7f, window.y + window.h},
                      {lectern.x + lectern.w, lectern.y + lectern.h * 0.3f}, {lectern.x, lectern.y + lectern.h * 0.3f}});
    c.fill(blurred(beam, 10), solid(rgb(0xC8D8FF, 0.35f)), Blend::Add);
  }
  Mask stand = mask(c);
  addRect(stand, lectern.x + lectern.w * 0.42f, lectern.y + lectern.h * 0.4f, lectern.w * 0.16f, lectern.h * 0.6f);
  addPolygon(stand, {{lectern.x, lectern.y + lectern.h * 0.42f}, {lectern.x + lectern.w, lectern.y + lectern.h * 0.3f},
                     {lectern.x + lectern.w, lectern.y + lectern.h * 0.42f}, {lectern.x, lectern.y + lectern.h * 0.52f}});
  dropShadow(c, stand, 4, 6, 8, 0.5f);
  Canvas wood(c.width(), c.height());
  paintWood(wood, stand, 101);
  c.draw(wood, 0, 0);
  // The open book: two pages rising from the spine, bound in silver.
  Mask book = mask(c);
  // The spine sits at the lectern's centre, 36% down, where the two pages dip.
  const float spineX = lectern.x + lectern.w / 2, spineY = lectern.y + lectern.h * 0.36f;
  // The pages' lower edges slope from the lectern top's corners down to the spine. Their top
  // corners sit 4 below the lectern top, and the spine's top is at 12%.
  addPolygon(book, {{lectern.x, lectern.y + lectern.h * 0.3f}, {spineX, spineY}, {lectern.x + lectern.w, lectern.y + lectern.h * 0.3f},
                    {lectern.x + lectern.w - 6, lectern.y + 4}, {spineX, lectern.y + lectern.h * 0.12f}, {lectern.x + 6, lectern.y + 4}});
  dropShadow(c, book, 2, 4, 6, 0.5f);
  // Filling the book grown by 6, minus the book, leaves a 6-wide silver rim.
  c.fill(subtracted(grown(book, 6), book), solid(rgb(0xC8CCD8)));
  // The gradient is dark at the outer edges and at the spine (0.5) and light at 0.45 and 0.55,
  // shading the two pages.
  c.fill(book, linearGradient(lectern.x, 0, lectern.x + lectern.w, 0,
                              {{0, palette::parchmentDark}, {0.45f, palette::parchment}, {0.5f, palette::parchmentDark},
                               {0.55f, palette::parchment}, {1, palette::parchmentDark}}));
  Mask spine = mask(c);
  addCapsule(spine, spineX, lectern.y + lectern.h * 0.12f, spineX, spineY, 2);
  c.fill(spine, solid(palette::ink.withAlpha(0.5f)));
  if (glowing) {
    Mask letters = mask(c);
    for (int i = 0; i < 4; ++i) {
      const float ly = lectern.y + lectern.h * (0.12f + i * 0.05f);
      // Four rows of letters lie 5% apart. The left page's row sits 10 lower than the right page's
      // row.
      addRect(letters, lectern.x + 18, ly + 10, lectern.w * 0.3f, 4);
      addRect(letters, lectern.x + lectern.w * 0.56f, ly, lectern.w * 0.3f, 4);
    }
    glow(c, letters, 8, rgb(0x90B0FF), 0.9f);
    c.fill(letters, solid(rgb(0xE8F0FF)));
  }
}

// Each scene is paired with its alternate state, which journeyBackground turns into a flag.
enum class Backdrop { Harbour, HarbourDusk, Lamp, LampLit, Path, PathDawn, Falls, FallsVision, Bells, BellsRinging,
                      Cloister, CloisterGlow };

Canvas journeyBackground(Backdrop kind) {
  switch (kind) {
    case Backdrop::Harbour:
    case Backdrop::HarbourDusk: {
      // Both harbour pictures draw the lighthouse unlit; only the scenery changes.
      Canvas c = drawScenery(kind == Backdrop::HarbourDusk ? Scenery::HarbourDusk : Scenery::Harbour);
      drawShip(c, box(250, 250, 190, 170));
      drawLighthouse(c, box(585, 70, 85, 230), false);
      return c;
    }
    case Backdrop::Lamp:
    case Backdrop::LampLit: {
      const bool lit = kind == Backdrop::LampLit;
      Canvas c = drawScenery(lit ? Scenery::LampRoomLit : Scenery::LampRoom);
      // The floor line is shared by the lamp room and the objects placed above it.
      drawLampRoom(c, 330 * kPicture);
      drawGreatLamp(c, box(260, 100, 160, 230), lit);
      drawLogbook(c, box(270, 470, 140, 80));
      return c;
    }
    case Backdrop::Path:
    case Backdrop::PathDawn: {
      const bool dawn = kind == Backdrop::PathDawn;
      Canvas c = drawScenery(dawn ? Scenery::SnowPathDawn : Scenery::SnowPath);
      drawSignpost(c, box(300, 200, 80, 170));
      if (!dawn) {
        // Two wolves on the path, one snarling at each traveller.
        drawWolf(c, 275 * kPicture, 515 * kPicture, 0.9f, true, 11);
        drawWolf(c, 420 * kPicture, 505 * kPicture, 0.85f, false, 23);
      }
      return c;
    }
    case Backdrop::Falls:
    case Backdrop::FallsVision: {
      Canvas c = drawScenery(Scenery::Falls);
      drawFrozenFalls(c, box(240, 70, 200, 300), kind == Backdrop::FallsVision);
      drawIcePool(c, box(240, 420, 200, 90));
      return c;
    }
    case Backdrop::Bells:
    case Backdrop::BellsRinging: {
      const bool ringing = kind == Backdrop::BellsRinging;
      Canvas c = drawScenery(ringing ? Scenery::TownSquareDusk : Scenery::TownSquare);
      drawBellTower(c, box(250, 70, 180, 150), box(270, 330, 130, 110), ringing);
      return c;
    }
    case Backdrop::Cloister:
    case Backdrop::CloisterGlow: {
      Canvas c = drawScenery(Scenery::CloisterNight);
      drawCloister(c, box(260, 70, 160, 180), box(270, 360, 140, 120), kind == Backdrop::CloisterGlow);
      // Each column reaches 20 past the floor line drawCloister uses (0.62 of the height).
      for (float x : {70.0f, 954.0f}) place::drawColumn(c, x, 0, c.height() * 0.62f + 20, 70, rgb(0x6A6478));
      place::drawCandleStand(c, 620, 700, 170);
      return c;
    }
  }
  // Reached only for a value outside the listed enumerators, and gives a blank picture.
  return Canvas(1024, 768);
}

}  // namespace

void registerJourneyScenePictures(Registry& registry) {
  const std::vector<std::pair<const char*, Backdrop>> backgrounds = {
      {"quillhaven_harbour.jpg", Backdrop::Harbour},    {"quillhaven_harbour_dusk.jpg", Backdrop::HarbourDusk},
      {"lighthouse_lamp.jpg", Backdrop::Lamp},          {"lighthouse_lamp_lit.jpg", Backdrop::LampLit},
      {"frosted_path.jpg", Backdrop::Path},             {"frosted_path_dawn.jpg", Backdrop::PathDawn},
      {"frostwater_falls.jpg", Backdrop::Falls},        {"frostwater_falls_vision.jpg", Backdrop::FallsVision},
      {"bell_tower.jpg", Backdrop::Bells},              {"bell_tower_ringing.jpg", Backdrop::BellsRinging},
      {"moonlit_cloister.jpg", Backdrop::Cloister},     {"moonlit_cloister_glow.jpg", Backdrop::CloisterGlow},
  };
  // Each background gets version "8"; the spyglass picture keeps its own version, "2".
  for (const auto& [file, kind] : backgrounds) {
    // A plain copy is captured because structured bindings cannot be captured by a lambda before
    // C++20.
    const Backdrop k = kind;
    addJpegPicture(registry, std::string("scenes/backgrounds/") + file, "8", [k] { return journeyBackground(k); });
  }
  addJpegPicture(registry, "scenes/backgrounds/quillhaven_banner.jpg", "2", spyglassView);
}

}  // namespace pack
