// Pictures of the story scenes: the speech bubble, the click-to-continue icon, the two portraits,
// the characters seen from the front and from behind, the scene backgrounds, and the inventory's
// cell backdrop, frame and item pictures.
#include <cmath>
#include <string>
#include <vector>

#include "art/effects.h"
#include "art/style.h"
#include "frontend/landscape.h"
#include "level/scene_art.h"
#include "level/scene_pictures.h"
#include "pictures.h"

namespace pack {

using namespace art;

namespace {

// The bubble drawn whole on 192 x 192 and cut into corners, edges and centre; cells 1 and 2 are the
// top edge with the tail rising at its left or right end.
Canvas sceneBubble() {
  // The bubble is drawn whole and then cut up, so each corner and edge cell lines up with its
  // neighbours. The rounded rectangle spans 24..168 on both axes, which leaves the outline
  // crossing every one of the nine 64 x 64 cells.
  Canvas panel(192, 192);
  Mask shape(192, 192);
  addRoundRect(shape, 24, 24, 144, 144, 26);
  panel.fill(shape, solid(palette::cream));
  // Subtracting the shape shrunk by 5 leaves a 5-pixel gold rim inside the outline. The cream body
  // keeps the rest.
  panel.fill(subtracted(shape, shrunk(shape, 5)), solid(palette::goldDark));
  // The panel is a 3 x 3 grid: col and row 0..2 pick the 64 x 64 cell at (col * 64, row * 64).
  auto cell = [&](int col, int row) { return cropped(panel, col * 64, row * 64, 64, 64); };
  // Builds from the plain top-edge cell, where the bubble's border runs at y 24..29. The
  // triangle's base at y 40 sits inside the cream body, so the tail grows out of the bubble.
  auto tail = [&](bool right) {
    Canvas c = cell(1, 0);
    Mask t(64, 64);
    // The apex leans outward. For right, x = 40 gives a base 26..54 and an apex at (54, 0). For
    // left, x = 24 gives a base 10..38 and an apex at (10, 0).
    const float x = right ? 40.0f : 24.0f;
    addPolygon(t, {{x - 14, 40}, {x + (right ? 14.0f : -14.0f), 0}, {x + 14, 40}});
    // A 4-pixel outline around the tail.
    Mask rim = subtracted(grown(t, 4), t);
    // Rows from y 34 down are cut from the outline, so it stops short of the bubble's interior and
    // doesn't draw a line across the join.
    rim = subtracted(rim, [&] {
      Mask below(64, 64);
      addRect(below, 0, 34, 64, 30);
      return below;
    }());
    c.fill(rim, solid(palette::goldDark));
    // The tail is filled after its rim so the cream covers the bubble's gold border where the two
    // meet.
    c.fill(t, solid(palette::cream));
    return c;
  };
  // The cell order is the index order: 0 is the top-left corner and 1 and 2 are the tails. Then
  // 3..4 finish the top row, 5..7 are the middle row and 8..10 are the bottom row, eleven cells as
  // declared at registration.
  std::vector<Canvas> cells{cell(0, 0), tail(false), tail(true), cell(1, 0), cell(2, 0), cell(0, 1),
                            cell(1, 1), cell(2, 1), cell(0, 2), cell(1, 2), cell(2, 2)};
  return joinedStrip(cells, 64, 64);
}

// A mouse with its left button unlit and lit.
Canvas clickMouse() {
  std::vector<Canvas> cells;
  // Cell 0 has the button unlit and cell 1 has it lit; lit doubles as the ruby/dark switch.
  for (int lit = 0; lit < 2; ++lit) {
    Canvas c(64, 64);
    Mask body(64, 64);
    addRoundRect(body, 16, 6, 32, 52, 15);
    dropShadow(c, body, 2, 3, 3, 0.5f);
    c.fill(body, solid(palette::parchment));
    Mask button(64, 64);
    addRoundRect(button, 18, 8, 13, 20, 6);
    c.fill(button, solid(lit ? palette::ruby : palette::parchmentDark));
    // The 2-pixel outline is filled last, so it sits over the body's edge and the shadow.
    c.fill(subtracted(grown(body, 2), body), solid(palette::woodDark));
    cells.push_back(c);
  }
  return joinedStrip(cells, 64, 64);
}

}  // namespace

// Paint order builds the figure back to front: shadow, robe, trim, staff, loose hair, head, then
// hood or hair cap and the face. Each later fill covers the earlier ones where they overlap.
Canvas figure(const Figure& f, bool back) {
  const int w = 256, h = 512;
  Canvas c(w, h);
  Mask robe(w, h);
  // The polygon runs from the neck point at y 150 to a hem at y 500. The ellipse rounds the
  // shoulders.
  addPolygon(robe, {{128, 150}, {70, 230}, {50, 500}, {206, 500}, {186, 230}});
  addEllipse(robe, 128, 200, 58, 60);
  Mask shadow(w, h);
  // A flat blurred ellipse at y 500 grounds the feet; it is filled before the robe so the robe
  // covers its upper half.
  addEllipse(shadow, 128, 500, 90, 10);
  c.fill(blurred(shadow, 5), solid(rgb(0x000000, 0.5f)));
  // Horizontal shading across the robe's 50..206 width: darker at both sides, brightest just left
  // of centre at 0.45.
  c.fill(robe, linearGradient(50, 0, 206, 0, {{0, f.robe.scaled(0.6f)}, {0.45f, f.robe}, {1, f.robe.scaled(0.5f)}}));
  Mask hem(w, h);
  addRect(hem, 50, 478, 156, 14);
  // Trim bands are clipped to the robe so they follow its slanted sides.
  c.fill(intersected(hem, robe), solid(f.trim));
  Mask belt(w, h);
  addRect(belt, 60, 300, 136, 10);
  c.fill(intersected(belt, robe), solid(f.trim));
  if (f.staff) {
    Mask staff(w, h);
    // The staff stands at x 212, just right of the robe's widest point at 206, and its jewel sits
    // at the top end.
    addCapsule(staff, 212, 120, 212, 500, 7);
    Canvas wood(w, h);
    paintWood(wood, staff, 7);
    c.draw(wood, 0, 0);
    paintJewel(c, 212, 112, 12, palette::sapphire);
  }
  // Loose hair is drawn before the head so the head ellipse overlaps it.
  if (f.longHair) {
    // Down the back, or falling beside the face to the shoulders.
    Mask locks(w, h);
    if (back) {
      addRoundRect(locks, 84, 90, 88, 180, 36);
    } else {
      addCapsule(locks, 96, 100, 94, 196, 14);
      addCapsule(locks, 160, 100, 162, 196, 14);
    }
    c.fill(locks, solid(f.hair.scaled(0.85f)));
  }
  Mask head(w, h);
  addEllipse(head, 128, 112, 38, 44);
  // Seen from behind, the whole head takes the hair colour, so the face is hidden without any
  // extra shape.
  c.fill(head, solid(back ? f.hair : f.skin));
  if (f.hood) {
    Mask hood(w, h);
    addEllipse(hood, 128, 104, 50, 58);
    Mask face(w, h);
    addEllipse(face, 128, 118, 32, 38);
    // From the front the face ellipse is cut out of the hood. From behind the hood is filled
    // solid.
    c.fill(back ? hood : subtracted(hood, face), solid(f.robe.scaled(0.8f)));
  } else if (!back) {
    Mask hair(w, h);
    addEllipse(hair, 128, 84, 40, 22);
    c.fill(hair, solid(f.hair));
  }
  if (!back) {
    Mask eyes(w, h);
    addEllipse(eyes, 114, 112, 4, 5);
    addEllipse(eyes, 142, 112, 4, 5);
    c.fill(eyes, solid(palette::ink));
    // A beard covers the place of the mouth, so only beardless faces get a mouth.
    if (f.beard) {
      Mask beard(w, h);
      addPolygon(beard, {{100, 126}, {156, 126}, {128, 196}});
      c.fill(beard, solid(f.hair));
    } else {
      Mask mouth(w, h);
      addCapsule(mouth, 118, 136, 138, 136, 2.5f);
      c.fill(mouth, solid(rgb(0x7A2A20)));
    }
  }
  // Shading follows the robe mask only, and is applied after everything drawn over it.
  bevel(c, robe, 4, 0.25f);
  return c;
}

namespace {

// The fields are set in order robe, trim, skin, hair, hood, beard, staff. Only Torvane has a beard
// and staff, and Grimsulk and the wisp are the hooded ones.
const Figure kTorvane{rgb(0x2C4A8C), palette::gold, rgb(0xE8C09A), rgb(0xD8D8D8), false, true, true};
const Figure kOstvar{rgb(0x6A3A1C), rgb(0xB08A50), rgb(0xD8A880), rgb(0x3A2412), false, false, false};
const Figure kGrimsulk{rgb(0x2E3A2A), rgb(0x8A1A1A), rgb(0xA8B890), rgb(0x101010), true, false, false};
const Figure kWisp{rgb(0x9AD8FF), rgb(0xFFFFFF), rgb(0xE0F4FF), rgb(0xB0E0FF), true, false, false};

// A portrait beside the bubbles, 512 x 512 with its handle at the bottom centre; the bubble covers
// its lower third, so the figure sits in the upper part: the faerie, or a parchment with a quill in
// its inkwell.
Canvas portrait(bool fairy) {
  Canvas c(512, 512);
  if (fairy) {
    // The two wing ellipses are blurred and half transparent so they read as light behind the
    // body.
    Mask wings(512, 512);
    addEllipse(wings, 180, 170, 90, 50);
    addEllipse(wings, 332, 170, 90, 50);
    c.fill(blurred(wings, 2), solid(rgb(0xBFE8FF, 0.55f)));
    Mask body(512, 512);
    addPolygon(body, {{256, 160}, {196, 400}, {316, 400}});
    c.fill(body, linearGradient(196, 0, 316, 0, {{0, palette::emerald.scaled(0.6f)}, {1, palette::emerald}}));
    Mask head(512, 512);
    addEllipse(head, 256, 120, 46, 52);
    // An additive glow around the head is drawn before the head itself, so it shows only as a
    // halo.
    c.fill(glowFor(head, 30).alphaMask(), solid(rgb(0xFFE8A0, 0.35f)), Blend::Add);
    c.fill(head, solid(rgb(0xF2D2B0)));
    Mask hair(512, 512);
    addEllipse(hair, 256, 88, 52, 30);
    c.fill(hair, solid(rgb(0xE0A030)));
    Mask eyes(512, 512);
    addEllipse(eyes, 240, 122, 5, 6);
    addEllipse(eyes, 272, 122, 5, 6);
    c.fill(eyes, solid(palette::ink));
  } else {
    Mask sheet(512, 512);
    addRoundRect(sheet, 130, 40, 220, 300, 12);
    dropShadow(c, sheet, 0, 6, 8, 0.5f);
    Canvas paper(512, 512);
    paintParchment(paper, sheet, 13);
    c.draw(paper, 0, 0);
    Mask lines(512, 512);
    for (int i = 0; i < 7; ++i) addRect(lines, 160, 80 + i * 34.0f, 160 - (i % 2) * 40.0f, 5);
    c.fill(lines, solid(palette::ink.withAlpha(0.6f)));
    Mask well(512, 512);
    addRoundRect(well, 350, 270, 70, 60, 14);
    c.fill(well, solid(palette::night));
    // The quill's foot at y 272..274 ends at the top of the inkwell, which begins at y 270.
    bevel(c, well, 5, 0.5f);
    Mask quill(512, 512);
    addPolygon(quill, {{384, 272}, {450, 90}, {470, 100}, {392, 274}});
    addEllipse(quill, 452, 120, 14, 40);
    c.fill(quill, solid(palette::cream));
  }
  return c;
}

// The inventory's cell backdrop and its frame's nine cells.
Canvas cellBack() {
  Canvas c(128, 128);
  // The backdrop fades to fully transparent at radius 62 around the centre.
  c.fillAll(radialGradient(64, 64, 62, {{0, rgb(0x3A2412, 0.9f)}, {0.8f, rgb(0x2E1B10, 0.7f)}, {1, rgb(0x2E1B10, 0)}}));
  Mask rim(128, 128);
  addRing(rim, 64, 64, 60, 56);
  // The gold ring covers radii 56..60 around (64, 64). The last two arguments are its top and
  // bottom rows, 4 and 124, the same pattern the other paintGold calls use.
  paintGold(c, rim, 4, 124);
  return c;
}

// Item pictures, 128 x 128: the story's objects by shape, the level rewards as cut gems.
enum class Shape { Key, Lantern, Letter, Rope, Bread, Coin, Herb, Horn, Gem };

// Key, lantern, letter, coin and gem paint themselves and return, ignoring tint except for the
// gem. Rope, bread, herb and horn only build the mask and break to the shared tinted fill at the
// end. seed feeds the letter's parchment and the gem's shape.
Canvas item(Shape shape, Color tint, int seed) {
  Canvas c(128, 128);
  Mask m(128, 128);
  switch (shape) {
    case Shape::Key:
      addRing(m, 40, 64, 22, 11);
      addCapsule(m, 58, 64, 112, 64, 9);
      // The two rects below the shaft are the key's teeth.
      addRect(m, 92, 64, 8, 22);
      addRect(m, 104, 64, 8, 16);
      paintGold(c, m, 40, 90);
      return c;
    case Shape::Lantern:
      addRoundRect(m, 40, 36, 48, 70, 10);
      c.fill(glowFor(m, 14).alphaMask(), solid(rgb(0xFFD060, 0.6f)), Blend::Add);
      c.fill(m, radialGradient(64, 72, 40, {{0, rgb(0xFFF0A0)}, {1, rgb(0xE08020)}}));
      {
        Mask cage(128, 128);
        addRing(cage, 64, 30, 14, 9);
        addRect(cage, 36, 32, 56, 8);
        addRect(cage, 36, 102, 56, 8);
        addRect(cage, 61, 36, 6, 70);
        paintGold(c, cage, 16, 110);
      }
      return c;
    case Shape::Letter:
      addRoundRect(m, 20, 36, 88, 60, 4);
      {
        Canvas paper(128, 128);
        paintParchment(paper, m, static_cast<std::uint32_t>(seed));
        c.draw(paper, 0, 0);
        Mask seal(128, 128);
        addEllipse(seal, 64, 70, 11, 11);
        c.fill(seal, solid(palette::ruby));
      }
      return c;
    case Shape::Rope:
      // Two concentric rings make the coiled rope.
      addRing(m, 64, 64, 44, 30);
      addRing(m, 64, 64, 26, 14);
      break;
    case Shape::Bread:
      addEllipse(m, 64, 70, 48, 30);
      break;
    case Shape::Coin:
      addEllipse(m, 64, 64, 40, 40);
      paintGold(c, m, 24, 104);
      {
        Mask mark(128, 128);
        addPolygon(mark, starPoints(64, 64, 5, 20, 9));
        c.fill(mark, solid(palette::goldDark));
      }
      return c;
    case Shape::Herb:
      addCapsule(m, 64, 112, 64, 40, 4);
      // Three leaves climb the stem at x 50, 64 and 78 and y 44, 64 and 84.
      for (int i = 0; i < 3; ++i) addEllipse(m, 50 + i * 14.0f, 44 + i * 20.0f, 16, 8);
      break;
    case Shape::Horn:
      addPolygon(m, {{20, 50}, {108, 30}, {112, 52}, {30, 76}});
      addEllipse(m, 108, 41, 10, 18);
      break;
    case Shape::Gem: {
      // Side count 5 + seed % 3 is 5..7, and the rotation steps 12 degrees with seed % 4. For seed
      // 11 that gives 7 sides turned -54 degrees.
      addPolygon(m, regularPolygon(64, 64, 5 + seed % 3, 44, -90.0f + (seed % 4) * 12.0f));
      // The grown mask is filled first and the gem over it, leaving a 5-pixel gold setting around
      // the stone.
      c.fill(grown(m, 5), solid(palette::goldDark));
      c.fill(m, radialGradient(52, 50, 60, {{0, tint.scaled(1.6f)}, {0.5f, tint}, {1, tint.scaled(0.4f)}}));
      bevel(c, m, 6, 0.6f);
      return c;
    }
  }
  // Shared fill for the mask-only shapes: a vertical gradient from a lightened tint at the top to
  // a darkened one near the bottom.
  c.fill(m, linearGradient(0, 20, 0, 110, {{0, tint.scaled(1.3f)}, {1, tint.scaled(0.6f)}}));
  bevel(c, m, 4, 0.4f);
  return c;
}

// What a background shows besides its landscape: the things its hotspots name, drawn where the
// hotspot table puts them (screen units x 1.28 on the 1024 x 768 picture).
enum class Prop { None, HallWindow, Harbour, HarbourSailing, GateStone, GateStoneLit };

void drawShip(Canvas& c, bool sailing) {
  // The ship's box is given in screen units and scaled to the picture: x 430 becomes 550.4 pixels
  // and w 230 becomes 294.4.
  const float x = 430 * kPicture, y = 230 * kPicture, w = 230 * kPicture, h = 200 * kPicture;
  Mask hull(c.width(), c.height());
  // The hull fills the bottom 30% of the box, and the masts stand on it, rising from the box top.
  addPolygon(hull, {{x, y + h * 0.7f}, {x + w, y + h * 0.7f}, {x + w * 0.85f, y + h}, {x + w * 0.12f, y + h}});
  Canvas wood(c.width(), c.height());
  paintWood(wood, hull, 23);
  c.draw(wood, 0, 0);
  Mask masts(c.width(), c.height());
  for (float mx : {0.35f, 0.65f}) addRect(masts, x + w * mx - 4, y, 8, h * 0.7f);
  c.fill(masts, solid(palette::woodDark));
  Mask sails(c.width(), c.height());
  for (float mx : {0.35f, 0.65f}) {
    // Set sails hang from y + 20 down to 60% of the box. Furled sails are two short bars across
    // each mast.
    if (sailing) {
      addPolygon(sails, {{x + w * mx - 50, y + 20}, {x + w * mx + 50, y + 20}, {x + w * mx + 56, y + h * 0.6f},
                         {x + w * mx - 44, y + h * 0.6f}});
    } else {
      addCapsule(sails, x + w * mx - 46, y + 30, x + w * mx + 46, y + 30, 9);
      addCapsule(sails, x + w * mx - 40, y + 90, x + w * mx + 40, y + 90, 8);
    }
  }
  c.fill(sails, solid(palette::cream.scaled(0.9f)));
  bevel(c, sails, 4, 0.3f);
}

void drawChest(Canvas& c) {
  // At 1.28 the chest's box starts at (51.2, 563.2) and measures 192 x 140.8 pixels.
  const float x = 40 * kPicture, y = 440 * kPicture, w = 150 * kPicture, h = 110 * kPicture;
  Mask box(c.width(), c.height());
  addRoundRect(box, x + 10, y + 20, w - 20, h - 30, 10);
  dropShadow(c, box, 0, 8, 8, 0.5f);
  Canvas wood(c.width(), c.height());
  paintWood(wood, box, 29);
  c.draw(wood, 0, 0);
  Mask bands(c.width(), c.height());
  addRect(bands, x + 10, y + 48, w - 20, 10);
  addRect(bands, x + w * 0.3f, y + 20, 10, h - 30);
  addRect(bands, x + w * 0.7f, y + 20, 10, h - 30);
  // Iron bands are clipped to the box so they stop at its rounded edges.
  c.fill(intersected(bands, box), solid(rgb(0x4A4A52)));
  Mask lock(c.width(), c.height());
  addRoundRect(lock, x + w / 2 - 12, y + 50, 24, 28, 5);
  paintGold(c, lock, y + 50, y + 78);
}

void drawWindow(Canvas& c) {
  const float x = 520 * kPicture, y = 60 * kPicture, w = 140 * kPicture, h = 120 * kPicture;
  Mask frame(c.width(), c.height());
  // A corner radius of half the width rounds the top into an arch.
  addRoundRect(frame, x, y, w, h, w / 2);
  c.fill(frame, solid(palette::woodDark));
  Mask panes(c.width(), c.height());
  addRoundRect(panes, x + 12, y + 12, w - 24, h - 24, w / 2 - 12);
  c.fill(panes, linearGradient(0, y, 0, y + h, {{0, rgb(0x6A7AB0)}, {1, rgb(0xE0A070)}}));
  Mask bars(c.width(), c.height());
  addRect(bars, x + w / 2 - 3, y, 6, h);
  addRect(bars, x, y + h * 0.55f, w, 6);
  // Glazing bars are clipped to the frame's outline so they don't poke out of the arch.
  c.fill(intersected(bars, frame), solid(palette::woodDark));
}

void drawGateStone(Canvas& c, bool lit) {
  const float x = 250 * kPicture, y = 90 * kPicture, w = 220 * kPicture, h = 150 * kPicture;
  // Two pillars carry the inscribed lintel down to the ground: the old gate.
  Mask pillars(c.width(), c.height());
  // Each pillar runs from 10 pixels above the slab's bottom edge to the canvas bottom. With y =
  // 115.2 and h = 192 that is height 470.8, starting at 297.2, ending at 768. They are drawn
  // before the slab so its bottom overlaps their tops.
  addRect(pillars, x + 10, y + h - 10, 46, c.height() - y - h + 10);
  addRect(pillars, x + w - 56, y + h - 10, 46, c.height() - y - h + 10);
  dropShadow(c, pillars, 6, 0, 10, 0.5f);
  c.fill(pillars, linearGradient(0, y, 0, static_cast<float>(c.height()), {{0, rgb(0x6A655C)}, {1, rgb(0x2A2824)}}));
  bevel(c, pillars, 6, 0.4f);
  Mask slab(c.width(), c.height());
  addRoundRect(slab, x, y, w, h, 16);
  dropShadow(c, slab, 0, 8, 10, 0.6f);
  c.fill(slab, linearGradient(0, y, 0, y + h, {{0, rgb(0x8A8478)}, {1, rgb(0x4A463E)}}));
  bevel(c, slab, 8, 0.5f);
  Mask runes(c.width(), c.height());
  // Three rows of seven runes. Each rune is two strokes whose length and slope vary with i and
  // row, so neighbours differ.
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 7; ++i) {
      const float rx = x + 30 + i * 34.0f, ry = y + 40 + row * 50.0f;
      addCapsule(runes, rx, ry, rx + 12 + (i * 7 + row * 3) % 10, ry + 18, 3);
      addCapsule(runes, rx + 4, ry + 18, rx + 18, ry + (i % 2) * 10.0f, 3);
    }
  }
  // When lit, a blurred, grown copy of the runes is added before the runes themselves, giving a
  // glow around pale strokes. When unlit the runes are dark cuts.
  if (lit) c.fill(blurred(grown(runes, 2), 6), solid(rgb(0x70C0FF)), Blend::Add);
  c.fill(runes, solid(lit ? rgb(0xC8ECFF) : rgb(0x2A2620)));
}

Canvas sceneBackground(const LandscapeStyle& style, Prop prop) {
  // The landscape is drawn first and any prop is painted over it.
  Canvas c = drawLandscape(1024, 768, style);
  switch (prop) {
    case Prop::None: break;
    case Prop::HallWindow: drawWindow(c); break;
    case Prop::Harbour:
      drawShip(c, false);
      drawChest(c);
      break;
    case Prop::HarbourSailing:
      drawShip(c, true);
      drawChest(c);
      break;
    case Prop::GateStone: drawGateStone(c, false); break;
    case Prop::GateStoneLit: drawGateStone(c, true); break;
  }
  return c;
}

struct SceneBackground {
  // The name is used both for lookup by sceneBackdrop and as the registered path under
  // scenes/backgrounds/.
  const char* file;
  LandscapeStyle style;
  Prop prop = Prop::None;
};

}  // namespace

LandscapeStyle variant(std::uint32_t seed, std::uint32_t sky, std::uint32_t horizon, std::uint32_t hills, bool castle,
                       bool sea, float moonY) {
  // Starts from the shared scene style and replaces only the colours, seed, castle, sea and moon
  // height.
  LandscapeStyle s = sceneStyle();
  s.seed = seed;
  // All the derived shades come from the three given colours: a darker sky top, lighter far hills,
  // and a foreground at half the hill colour.
  s.skyTop = rgb(sky).scaled(0.6f);
  s.skyMiddle = rgb(sky);
  s.horizon = rgb(horizon);
  s.farHills = rgb(hills).scaled(1.2f);
  s.nearHills = rgb(hills);
  s.foreground = rgb(hills).scaled(0.5f);
  s.castle = castle;
  s.castleX = 0.3f;
  s.sea = sea;
  s.moonY = moonY;
  s.fireflies = 20;
  return s;
}

namespace {

const std::vector<SceneBackground>& sceneBackgrounds() {
  // Built once on first call and shared by sceneBackdrop and registration, so both see the same
  // entries.
  static const std::vector<SceneBackground> backgrounds = {
      {"thornkeep_hall.jpg", variant(11, 0x3A2A5A, 0xC07A4A, 0x2A3A2A, true, false, 0.2f), Prop::HallWindow},
      {"thornkeep_hall_night.jpg", variant(12, 0x101030, 0x303060, 0x1A221A, true, false, 0.15f), Prop::HallWindow},
      {"vellmark_road.jpg", variant(21, 0x4A6AA0, 0xF0C080, 0x3A5A2A, false, false, 0.3f)},
      {"vellmark_road_rain.jpg", variant(22, 0x303A48, 0x6A7480, 0x2A3A2A, false, false, 0.9f)},
      {"ostvar_harbour.jpg", variant(31, 0x2A4A7A, 0xE0A070, 0x2A3A4A, false, true, 0.25f), Prop::Harbour},
      {"ostvar_harbour_ship.jpg", variant(32, 0x1A2A4A, 0xA06A50, 0x1A2A3A, false, true, 0.2f), Prop::HarbourSailing},
      {"grimsulk_gate.jpg", variant(41, 0x2A1A2A, 0x8A3A2A, 0x1A1A1A, true, false, 0.12f), Prop::GateStone},
      {"grimsulk_gate_open.jpg", variant(42, 0x3A1A1A, 0xD06A2A, 0x1A1A1A, true, false, 0.5f), Prop::GateStoneLit},
  };
  return backgrounds;
}

Canvas backdropOf(const SceneBackground& b) {
  // Works on a copy so the table's style stays as listed.
  LandscapeStyle style = b.style;
  // The window spans x 665.6..844.8 of 1024, about 0.65..0.83 of the width, so a moon at 0.5 stays
  // left of it.
  if (b.prop == Prop::HallWindow) style.moonX = 0.5f;  // clear of the window
  return sceneBackground(style, b.prop);
}

const Figure* castMember(const std::string& name) {
  if (name == "torvane") return &kTorvane;
  if (name == "ostvar") return &kOstvar;
  if (name == "grimsulk") return &kGrimsulk;
  if (name == "wisp") return &kWisp;
  // Unknown names get no figure.
  return nullptr;
}

}  // namespace

Canvas sceneCharacter(const std::string& name, bool back) {
  const Figure* look = castMember(name);
  // An unknown name still yields a transparent canvas of the figure's size, so callers can place
  // it the same way.
  return look ? figure(*look, back) : Canvas(256, 512);
}

Canvas sceneBackdrop(const std::string& file) {
  // Exact, case-sensitive match on the file name. An unknown name falls through to a blank 1024 x
  // 768 canvas.
  for (const SceneBackground& b : sceneBackgrounds()) {
    if (file == b.file) return backdropOf(b);
  }
  return Canvas(1024, 768);
}

void registerScenePictures(Registry& registry) {
  addPngPicture(registry, "graphics/speechbubble.png", {64, 64, 11}, "1", sceneBubble);
  addPngPicture(registry, "graphics/clickmouse.png", {64, 64, 2}, "1", clickMouse);
  addPngPicture(registry, "scenes/avatars/ui-fairy.png", {}, "2", [] { return portrait(true); });
  addPngPicture(registry, "scenes/avatars/ui-info.png", {}, "2", [] { return portrait(false); });
  // Each of the four characters is registered twice, for example torvane_front.png and
  // torvane_back.png.
  for (const char* name : {"torvane", "ostvar", "grimsulk", "wisp"}) {
    for (bool back : {false, true}) {
      const std::string who = name;
      const std::string file = who + (back ? "_back" : "_front") + ".png";
      // The lambda captures its own copy of the name and side, so it stays valid after the loop
      // ends.
      addPngPicture(registry, "scenes/characters/images/" + file, {256, 256, 2}, "1",
                    [who, back] { return sceneCharacter(who, back); });
    }
  }
  for (const SceneBackground& b : sceneBackgrounds()) {
    // Each background is captured by value, so the drawing call doesn't depend on the table at
    // render time.
    addJpegPicture(registry, std::string("scenes/backgrounds/") + b.file, "5", [b] { return backdropOf(b); });
  }
  addPngPicture(registry, "inventory/images/back.png", {}, "1", cellBack);
  addPngPicture(registry, "inventory/images/border.png", {64, 64, 9}, "1", [] { return framedWoodSheet(5); });
  struct Item {
    int id;
    Shape shape;
    std::uint32_t tint;
  };
  // A tint of 0 goes to shapes that paint their own colours and never read it.
  const std::vector<Item> story = {{1, Shape::Key, 0}, {2, Shape::Lantern, 0}, {3, Shape::Letter, 0},
                                   {4, Shape::Rope, 0xB08A50}, {5, Shape::Bread, 0xC8904A}, {6, Shape::Coin, 0},
                                   {7, Shape::Herb, 0x3A8A3A}, {8, Shape::Horn, 0xE0D0B0}};
  // The item id also serves as its seed, which only the letter uses among these.
  for (const Item& i : story) {
    addPngPicture(registry, "inventory/images/" + std::to_string(i.id) + ".png", {}, "1",
                  [i] { return item(i.shape, rgb(i.tint), i.id); });
  }
  const std::uint32_t gems[] = {0xB0122E, 0x138A52, 0x1D4FB8, 0x7A2DB0, 0xE07A1A, 0x1AA8B0, 0xD23C8C};
  // Twenty gem items, ids 11..30. The seven tints cycle with id % 7, so id 11 takes entry 4 and
  // ids 7 apart share a colour, while the shape still varies with the id.
  for (int id = 11; id <= 30; ++id) {
    const Color tint = rgb(gems[id % 7]);
    addPngPicture(registry, "inventory/images/" + std::to_string(id) + ".png", {}, "1",
                  [tint, id] { return item(Shape::Gem, tint, id); });
  }
}

}  // namespace pack
