// The alchemy tubes level's pictures: glass tubes, vats, flasks, locks, the burner's thermometer,
// the time cog, blobs, steam, splashes and the flask gauges.
#include "puzzles/tube_pictures.h"

#include <algorithm>
#include <cmath>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "pictures.h"

namespace pack {

using namespace art;

namespace {

// Every strip cell is 128 x 128, and the tube shapes below place their centre lines at 64, half of
// this.
constexpr int kTubeCell = 128;
// Tubes are 2 * 20 = 40 pixels across, so a horizontal tube covers rows 44..84 and a vertical one
// columns 44..84.
constexpr float kBore = 20;  // half the width of a tube

// Only partly opaque, so whatever is drawn beneath a tube shows through its body.
const Color kGlass = Color(0.78f, 0.92f, 0.96f, 0.42f);
const Color kGlassRim = Color(0.32f, 0.5f, 0.56f, 0.9f);

// Clear glass: a pale body, a darker rim, a bright streak along the light side.
void paintGlass(Canvas& c, const Mask& shape) {
  // The body and the 3-pixel rim are filled in turn, then the streak on top; each later fill
  // overlays the earlier one.
  c.fill(shape, solid(kGlass));
  c.fill(subtracted(shape, shrunk(shape, 3)), solid(kGlassRim));
  Mask inner = shrunk(shape, 6);
  // Keeps the band of the inner shape that a copy moved 5 right and 5 down does not cover. That is
  // a crescent along the top and left edges, the light side.
  Mask streak = subtracted(inner, shifted(inner, 5, 5));
  c.fill(blurred(streak, 1.5f), solid(Color(1, 1, 1, 0.75f)));
}

// A brass collar across a tube end, centred on (x, y), across the axis given.
void collar(Canvas& c, float x, float y, bool vertical) {
  Mask m(c.width(), c.height());
  // `vertical` names the tube the collar sits on. An upright tube gets a flat 48 x 10 band lying
  // across it, 4 pixels past the bore on each side.
  if (vertical) {
    addRoundRect(m, x - kBore - 4, y - 5, 2 * kBore + 8, 10, 3);
  } else {
    addRoundRect(m, x - 5, y - kBore - 4, 10, 2 * kBore + 8, 3);
  }
  // The gold gradient runs over the bore's span about `y`, whichever way the collar lies.
  paintGold(c, m, y - kBore, y + kBore);
  bevel(c, m, 2, 0.5f);
}

Mask horizontalTube(int w, int h) {
  Mask m(w, h);
  addRect(m, 0, h / 2.0f - kBore, static_cast<float>(w), 2 * kBore);
  return m;
}

Mask verticalTube(int w, int h) {
  Mask m(w, h);
  addRect(m, w / 2.0f - kBore, 0, 2 * kBore, static_cast<float>(h));
  return m;
}

// The corner open to the right and the bottom: a quarter ring about the bottom-right corner.
Mask cornerTube() {
  Mask m(kTubeCell, kTubeCell);
  // Ring about the cell's bottom-right corner with radii 84 and 44. At the bottom edge it covers x
  // 44..84, and at the right edge y 44..84, so its ends meet a straight vertical or horizontal
  // tube exactly.
  addRing(m, kTubeCell, kTubeCell, kTubeCell / 2.0f + kBore, kTubeCell / 2.0f - kBore);
  return m;
}

Mask neckStub() {
  Mask m(kTubeCell, kTubeCell);
  // A short pipe 26 high, narrower than the 40-pixel bore, reaching from the left edge to x = 70.
  addRect(m, 0, kTubeCell / 2.0f - 13, kTubeCell / 2.0f + 6, 26);
  return m;
}

Canvas tubeFrame(int frame) {
  Canvas c(kTubeCell, kTubeCell);
  const float mid = kTubeCell / 2.0f;
  // Frames: 0 straight, 1 cross, 2 corner, 3 stub, and 4 or 5 locks. Any other value also draws a
  // lock clamp.
  switch (frame) {
    case 0:
      paintGlass(c, horizontalTube(kTubeCell, kTubeCell));
      // Collars at x = 6 and 122 span 1..11 and 117..127, so they sit flush with the cell's open
      // ends.
      collar(c, 6, mid, false);
      collar(c, kTubeCell - 6, mid, false);
      break;
    case 1: {
      paintGlass(c, united(horizontalTube(kTubeCell, kTubeCell), verticalTube(kTubeCell, kTubeCell)));
      Mask hub(kTubeCell, kTubeCell);
      addRing(hub, mid, mid, kBore + 6, kBore - 2);
      paintGold(c, hub, mid - kBore, mid + kBore);
      bevel(c, hub, 2, 0.5f);
      for (float at : {6.0f, kTubeCell - 6.0f}) {
        collar(c, at, mid, false);
        collar(c, mid, at, true);
      }
      break;
    }
    case 2:
      paintGlass(c, cornerTube());
      collar(c, kTubeCell - 6, mid, false);
      collar(c, mid, kTubeCell - 6, true);
      break;
    case 3:
      paintGlass(c, neckStub());
      collar(c, 6, mid, false);
      break;
    default: {
      // Locks: a brass clamp across the tube with a keyhole gem (4 for upright tubes, 5 for level ones).
      Mask band(kTubeCell, kTubeCell);
      // Frame 5 is a narrow upright clamp, 18 wide and 64 high, which crosses a level tube. Every
      // other lock frame turns it to lie across an upright tube.
      if (frame == 5) {
        addRoundRect(band, mid - 9, mid - kBore - 12, 18, 2 * kBore + 24, 5);
      } else {
        addRoundRect(band, mid - kBore - 12, mid - 9, 2 * kBore + 24, 18, 5);
      }
      dropShadow(c, band, 3, 3, 3, 0.5f);
      paintGold(c, band, mid - kBore, mid + kBore);
      bevel(c, band, 3, 0.7f);
      paintJewel(c, mid, mid, 7, palette::ruby);
      break;
    }
  }
  return c;
}

Canvas shadowOf(const Mask& m) {
  Canvas c(m.width(), m.height());
  // The shadow is the mask blurred by 4 at 55% black, in place and without an offset. Callers that
  // want it displaced shift the mask first.
  c.fill(blurred(m, 4), solid(Color(0, 0, 0, 0.55f)));
  return c;
}

Canvas tubeShadowFrame(int frame) {
  // Lock frames return an empty cell, so this strip still has the same six cells as the tube
  // strip.
  switch (frame) {
    case 0:
      return shadowOf(horizontalTube(kTubeCell, kTubeCell));
    case 1:
      return shadowOf(united(horizontalTube(kTubeCell, kTubeCell), verticalTube(kTubeCell, kTubeCell)));
    case 2:
      return shadowOf(cornerTube());
    case 3:
      return shadowOf(neckStub());
    default:
      return Canvas(kTubeCell, kTubeCell);
  }
}

// ---- Vats

Mask largeVatBody() {
  Mask m(kTubeCell, kTubeCell);
  addEllipse(m, 64, 74, 46, 42);
  // A rounded neck 32 wide rises from the bulb, which is 92 x 84.
  addRoundRect(m, 48, 16, 32, 40, 6);
  return m;
}

Mask smallVatBulb() {
  Mask m(kTubeCell, kTubeCell);
  addEllipse(m, 64, 64, 40, 36);
  return m;
}

Mask stopperCap() {
  Mask m(kTubeCell, kTubeCell);
  // The same pipe and cap outline that vat frame 3 paints, used only for that frame's shadow.
  addRect(m, 0, 64 - kBore, 62, 2 * kBore);
  addRoundRect(m, 56, 64 - kBore - 8, 22, 2 * kBore + 16, 7);
  return m;
}

Canvas vatFrame(int frame) {
  Canvas c(kTubeCell, kTubeCell);
  // Frames 0..3 are the vat, its shine, the spout and the stopper. Frames 4..7 are their shadows,
  // with 5 being the floor shadow. Frame 8 is the small vat, and 9 (the default) is its shadow.
  // Shadow cases return at once instead of breaking.
  switch (frame) {
    case 0: {  // the large copper vat
      const Mask body = largeVatBody();
      c.fill(body, linearGradient(0, 30, 0, 120, {{0, rgb(0xC9713A)}, {0.6f, rgb(0x8A4220)}, {1, rgb(0x4A200E)}}));
      bevel(c, body, 6, 0.8f);
      Mask rim(kTubeCell, kTubeCell);
      addRoundRect(rim, 42, 12, 44, 10, 4);
      addRect(rim, 20, 70, 88, 6);
      // Clipping to the body grown by 2 keeps the neck lip and the waist band within the vat's
      // outline.
      rim = intersected(rim, grown(body, 2));
      paintGold(c, rim, 10, 80);
      Mask rivets(kTubeCell, kTubeCell);
      // Seven rivets at x = 26 + 12.7 i run from 26 to about 102, centred in the waist band at
      // rows 70..76.
      for (int i = 0; i < 7; ++i) addEllipse(rivets, 26 + i * 12.7f, 73, 2, 2);
      c.fill(rivets, solid(palette::goldLight));
      break;
    }
    case 1: {  // a shine over the vat
      Mask shine(kTubeCell, kTubeCell);
      addEllipse(shine, 46, 60, 12, 22);
      c.fill(blurred(shine, 4), solid(Color(1, 0.95f, 0.85f, 0.35f)));
      break;
    }
    case 2: {  // the spout into the feed pipe
      // Starts at the centre of the cell so the glass pipe leaves from the vat's middle toward the
      // right edge.
      Mask spout(kTubeCell, kTubeCell);
      addRect(spout, 64, 64 - kBore, 64, 2 * kBore);
      paintGlass(c, spout);
      collar(c, 70, 64, false);
      collar(c, kTubeCell - 6, 64, false);
      break;
    }
    case 3: {  // the stopper
      Mask pipe(kTubeCell, kTubeCell);
      addRect(pipe, 0, 64 - kBore, 60, 2 * kBore);
      paintGlass(c, pipe);
      Mask cap(kTubeCell, kTubeCell);
      addRoundRect(cap, 56, 64 - kBore - 8, 22, 2 * kBore + 16, 7);
      paintGold(c, cap, 36, 92);
      bevel(c, cap, 3, 0.7f);
      break;
    }
    case 4:
      return shadowOf(largeVatBody());
    case 5: {
      Mask floor(kTubeCell, kTubeCell);
      addEllipse(floor, 64, 112, 50, 10);
      c.fill(blurred(floor, 5), solid(Color(0, 0, 0, 0.5f)));
      break;
    }
    case 6: {
      Mask spout(kTubeCell, kTubeCell);
      addRect(spout, 64, 64 - kBore, 64, 2 * kBore);
      return shadowOf(spout);
    }
    case 7:
      return shadowOf(stopperCap());
    case 8: {  // a small vat: a glass bulb on the feed pipe
      paintGlass(c, horizontalTube(kTubeCell, kTubeCell));
      const Mask bulb = smallVatBulb();
      paintGlass(c, bulb);
      Mask ring(kTubeCell, kTubeCell);
      // The ring is circular while the bulb is 40 x 36. The ring's inner radius of 36 keeps it
      // from covering the bulb's top and bottom.
      addRing(ring, 64, 64, 41, 36);
      paintGold(c, ring, 28, 100);
      collar(c, 6, 64, false);
      collar(c, kTubeCell - 6, 64, false);
      break;
    }
    default:
      return shadowOf(united(smallVatBulb(), horizontalTube(kTubeCell, kTubeCell)));
  }
  return c;
}

// ---- Flasks (handle at the mouth, 51, 37)

constexpr float kFlaskX = 51;

// The neck covers rows 30..60 and the bulb, centred at (51, 80), covers rows 52..108. The two
// overlap, so the outline joins without a gap.
Mask flaskShape() {
  Mask m(kTubeCell, kTubeCell);
  addRect(m, kFlaskX - 12, 30, 24, 30);
  addEllipse(m, kFlaskX, 80, 30, 28);
  return m;
}

Mask brokenFlaskShape() {
  Mask m(kTubeCell, kTubeCell);
  // The jagged edge between rows 60 and 84 is the broken top. Intersecting with the whole flask
  // trims the polygon's flat ends to the bulb's curve.
  addPolygon(m, {{kFlaskX - 30, 80},
                 {kFlaskX - 22, 66},
                 {kFlaskX - 10, 74},
                 {kFlaskX - 2, 60},
                 {kFlaskX + 8, 72},
                 {kFlaskX + 18, 62},
                 {kFlaskX + 30, 80},
                 {kFlaskX + 30, 84},
                 {kFlaskX - 30, 84}});
  return intersected(m, flaskShape());
}

Canvas flaskFrame(int frame) {
  Canvas c(kTubeCell, kTubeCell);
  // Frames: 0 flask, 1 its shadow, 2 liquid, 3 broken flask, 4 broken shadow.
  switch (frame) {
    case 0:
    case 3: {
      // The broken body joins the jagged piece to the part of the bulb below row 84, giving the
      // full lower bowl under the break.
      const Mask body = frame == 0 ? flaskShape() : united(brokenFlaskShape(), [] {
        Mask bottom(kTubeCell, kTubeCell);
        addEllipse(bottom, kFlaskX, 80, 30, 28);
        Mask cut(kTubeCell, kTubeCell);
        addRect(cut, 0, 84, kTubeCell, kTubeCell - 84.0f);
        return intersected(bottom, cut);
      }());
      paintGlass(c, body);
      Mask lip(kTubeCell, kTubeCell);
      addRoundRect(lip, kFlaskX - 15, 28, 30, 7, 3);
      paintGold(c, lip, 28, 35);
      if (frame == 3) {
        Mask shards(kTubeCell, kTubeCell);
        addPolygon(shards, {{kFlaskX - 40, 108}, {kFlaskX - 30, 100}, {kFlaskX - 26, 110}});
        addPolygon(shards, {{kFlaskX + 36, 104}, {kFlaskX + 44, 98}, {kFlaskX + 46, 110}});
        paintGlass(c, shards);
      }
      break;
    }
    case 1:
    case 4:
      // Both shadows are moved 8 right and 8 down before blurring. The broken one uses only the
      // jagged piece, which ends at row 84.
      return shadowOf(shifted(frame == 1 ? flaskShape() : brokenFlaskShape(), 8, 8));
    default: {  // the liquid, white for tinting
      Mask liquid(kTubeCell, kTubeCell);
      addEllipse(liquid, kFlaskX, 80, 26, 24);
      Mask level(kTubeCell, kTubeCell);
      addRect(level, 0, 68, kTubeCell, kTubeCell - 68.0f);
      // The liquid stands from row 68 down, inside a bulb 4 pixels smaller than the glass.
      liquid = intersected(liquid, level);
      c.fill(liquid, linearGradient(0, 68, 0, 104, {{0, Color(1, 1, 1, 0.95f)}, {1, Color(0.8f, 0.8f, 0.8f, 0.95f)}}));
      break;
    }
  }
  return c;
}

// ---- Smaller pictures

Canvas tileBack() {
  Canvas c(kTubeCell, kTubeCell);
  Mask tile(kTubeCell, kTubeCell);
  addRoundRect(tile, 6, 6, kTubeCell - 12.0f, kTubeCell - 12.0f, 16);
  paintInset(c, tile, 3, 6, kTubeCell - 6.0f);
  return c;
}

Canvas tubeColour() {
  Canvas c(64, 96);
  Mask drop(64, 96);
  addEllipse(drop, 32, 50, 20, 20);
  // The triangle's base at row 42 lies where the circle is about 36.6 wide (x 13.7..50.3). The
  // 36-wide base therefore meets the circle's edge, giving a smooth teardrop.
  addPolygon(drop, {{32, 8}, {14, 42}, {50, 42}});
  c.fill(drop, solid(Color(1, 1, 1, 0.95f)));
  Mask shine(64, 96);
  addEllipse(shine, 25, 44, 5, 8);
  c.fill(blurred(shine, 2), solid(Color(1, 1, 1, 1)), Blend::Over, 0.6f);
  return c;
}

Canvas blob() {
  Canvas c(64, 64);
  Mask ball(64, 64);
  addEllipse(ball, 32, 32, 20, 19);
  c.fill(ball, radialGradient(26, 25, 26, {{0, Color(1, 1, 1, 1)}, {1, Color(0.72f, 0.72f, 0.72f, 1)}}));
  Mask shine(64, 64);
  addEllipse(shine, 25, 24, 6, 4);
  c.fill(blurred(shine, 1.5f), solid(Color(1, 1, 1, 1)));
  return c;
}

Canvas ripple() {
  Canvas c(kTubeCell, kTubeCell);
  Mask ring(kTubeCell, kTubeCell);
  addRing(ring, 64, 64, 56, 48);
  c.fill(blurred(ring, 2), solid(Color(1, 1, 1, 0.8f)));
  return c;
}

Canvas steamPuff() {
  Canvas c(64, 64);
  c.fillAll([](float x, float y) {
    // Distance is measured in units of 30 pixels, so opacity falls to zero at 30 from the centre,
    // before the 32-pixel edge of the cell.
    const float dx = (x - 32) / 30, dy = (y - 32) / 30;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float n = fbm(x / 12, y / 12, 3, 731);
    // Noise varies the puff's density, and the 0.85 factor keeps it from ever being fully opaque.
    return Color(0.95f, 0.95f, 0.97f, std::clamp(1 - d, 0.0f, 1.0f) * (0.4f + 0.6f * n) * 0.85f);
  });
  return c;
}

// A round brass dial: its scale runs clockwise from straight down (0) through the left to straight
// up (120), the way the needles turn.
Canvas thermometerDial() {
  const int size = 256;
  const float cx = 128, cy = 128;
  Canvas c(size, size);
  Mask rim(size, size);
  addEllipse(rim, cx, cy, 112, 112);
  dropShadow(c, rim, 0, 0, 0, 0);
  paintGold(c, rim, 16, 240);
  bevel(c, rim, 5, 0.8f);
  Mask face(size, size);
  addEllipse(face, cx, cy, 98, 98);
  paintParchment(c, face, 77);
  for (int v = 0; v <= 120; v += 5) {
    // Degrees are v * 1.5 + 90, so v = 0 gives 90 (down, as y grows downward), v = 60 gives 180
    // (left) and v = 120 gives 270 (up). That is a half turn over the scale.
    const float a = (v * 1.5f + 90) * kPi / 180;
    // Every 20th value is a major tick, 20 long and 4 wide. The rest are 10 long and 2 wide. All
    // end at radius 90.
    const float inner = v % 20 == 0 ? 70 : 80;
    Mask tick(size, size);
    addCapsule(tick, cx + inner * std::cos(a), cy + inner * std::sin(a), cx + 90 * std::cos(a), cy + 90 * std::sin(a),
               v % 20 == 0 ? 4.0f : 2.0f);
    const float t = v / 120.0f;
    // Ticks shade from blue at 0 to red at 120.
    c.fill(tick, solid(mix(rgb(0x1D4FB8), rgb(0xB0122E), t)));
  }
  Mask glassShine(size, size);
  addEllipse(glassShine, 100, 90, 40, 26);
  c.fill(blurred(glassShine, 10), solid(Color(1, 1, 1, 0.25f)));
  paintJewel(c, cx, cy, 12, palette::ruby);
  return c;
}

Canvas needles() {
  Canvas c(256, 64);
  for (int frame = 0; frame < 2; ++frame) {
    // Each needle pivots at (47, 32) of its own 128 x 64 cell. Frame 0 is the full red needle, and
    // frame 1 is only a gold tip from 40 to 80 out.
    const float ox = frame * 128.0f + 47, oy = 32;
    Mask needle(256, 64);
    if (frame == 0) {
      addPolygon(needle,
                 {{ox - 14, oy - 4}, {ox + 74, oy - 1.5f}, {ox + 78, oy}, {ox + 74, oy + 1.5f}, {ox - 14, oy + 4}});
      c.fill(needle, solid(palette::ruby));
    } else {
      addPolygon(needle, {{ox + 40, oy - 1}, {ox + 62, oy - 5}, {ox + 80, oy}, {ox + 62, oy + 5}, {ox + 40, oy + 1}});
      paintGold(c, needle, oy - 5, oy + 5);
    }
  }
  return c;
}

Mask cogShape(float cx, float cy) {
  Mask m(kTubeCell, kTubeCell);
  std::vector<Point> points;
  const int teeth = 12;
  // 48 points go round the circle, 7.5 degrees apart. In each group of four, two sit at radius 58
  // and two at 47, giving 12 flat-topped teeth of 30 degrees each.
  for (int i = 0; i < teeth * 4; ++i) {
    const float a = i * 2 * kPi / (teeth * 4);
    const float r = (i % 4 == 0 || i % 4 == 1) ? 58 : 47;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  addPolygon(m, points);
  Mask hole(kTubeCell, kTubeCell);
  addEllipse(hole, cx, cy, 30, 30);
  return subtracted(m, hole);
}

Canvas timeCog() {
  Canvas c(256, kTubeCell);
  const Mask gear = cogShape(64, 64);
  Canvas cog(kTubeCell, kTubeCell);
  paintGold(cog, gear, 6, 122);
  bevel(cog, gear, 4, 0.8f);
  Mask hub(kTubeCell, kTubeCell);
  addEllipse(hub, 64, 64, 30, 30);
  // Drawn under what is already there. It shows only in the 30-pixel hole the cog left clear,
  // which it exactly fills.
  cog.fill(hub, solid(Color(0.1f, 0.07f, 0.05f, 0.55f)), Blend::Under);
  c.draw(cog, 0, 0);
  Canvas halo = glowFor(gear, 8);
  // The second 128-pixel cell holds the cog's glow alone, so it can be drawn separately from the
  // cog.
  c.draw(halo, kTubeCell, 0);
  return c;
}

// Gauge bars: a rounded bar across rows 34..50 of a 128 x 64 picture.
Mask barShape() {
  Mask m(kTubeCell, 64);
  addRoundRect(m, 12, 34, 104, 16, 7);
  return m;
}

Canvas gaugeBar(bool filled) {
  Canvas c(kTubeCell, 64);
  if (filled) {
    // The filled bar shades from white to light grey, top to bottom across the bar's rows.
    c.fill(barShape(), linearGradient(0, 34, 0, 50, {{0, Color(1, 1, 1, 1)}, {1, Color(0.75f, 0.75f, 0.75f, 1)}}));
  } else {
    c.fill(barShape(), solid(Color(0.08f, 0.06f, 0.05f, 0.8f)));
  }
  return c;
}

Canvas gaugeFront() {
  Canvas c(kTubeCell, 64);
  // A 3-pixel outline of the same bar, so the front frame sits over either bar picture.
  const Mask rim = outlineOf(barShape(), 3);
  paintGold(c, rim, 30, 54);
  Mask shine(kTubeCell, 64);
  addRoundRect(shine, 16, 36, 96, 4, 2);
  c.fill(shine, solid(Color(1, 1, 1, 0.35f)));
  return c;
}

Canvas gaugeMarker() {
  Canvas c(32, 32);
  Mask m(32, 32);
  // An upward arrow with its tip at (16, 4) on a shaft 4 wide down to row 28.
  addPolygon(m, {{16, 4}, {20, 10}, {18, 10}, {18, 28}, {14, 28}, {14, 10}, {12, 10}});
  paintGold(c, m, 4, 28);
  return c;
}

// Calls `frame` for 0..frames - 1 and joins the cells. The count passed here must match the frame
// count given with the picture.
Canvas tubeStrip(int frames, int w, int h, Canvas (*frame)(int)) {
  std::vector<Canvas> cells;
  for (int i = 0; i < frames; ++i) cells.push_back(frame(i));
  return joinedStrip(cells, w, h);
}

}  // namespace

void registerTubePictures(Registry& registry) {
  // Each strip's layout gives cell width, height and frame count. An empty layout marks a single
  // picture.
  addPngPicture(registry, "graphics/glasstubes.png", {kTubeCell, kTubeCell, 6}, "1",
                [] { return tubeStrip(6, kTubeCell, kTubeCell, tubeFrame); });
  addPngPicture(registry, "graphics/glasstubes_shadow.png", {kTubeCell, kTubeCell, 6}, "1",
                [] { return tubeStrip(6, kTubeCell, kTubeCell, tubeShadowFrame); });
  addPngPicture(registry, "graphics/glasstubes_vat.png", {kTubeCell, kTubeCell, 10}, "1",
                [] { return tubeStrip(10, kTubeCell, kTubeCell, vatFrame); });
  addPngPicture(registry, "graphics/glasstubes_flask.png", {kTubeCell, kTubeCell, 5}, "1",
                [] { return tubeStrip(5, kTubeCell, kTubeCell, flaskFrame); });
  addPngPicture(registry, "graphics/tiles_back.png", {}, "1", tileBack);
  addPngPicture(registry, "graphics/tubecolor.png", {}, "1", tubeColour);
  addPngPicture(registry, "graphics/tubeblob.png", {}, "1", blob);
  addPngPicture(registry, "graphics/tubeblob_ripple.png", {}, "1", ripple);
  addPngPicture(registry, "graphics/tubesteam.png", {}, "1", steamPuff);
  addPngPicture(registry, "graphics/thermometer.png", {}, "1", thermometerDial);
  addPngPicture(registry, "graphics/thermometer_needles.png", {kTubeCell, 64, 2}, "1", needles);
  addPngPicture(registry, "graphics/timecog.png", {kTubeCell, kTubeCell, 2}, "1", timeCog);
  addPngPicture(registry, "graphics/flask_gauge_black.png", {}, "1", [] { return gaugeBar(false); });
  addPngPicture(registry, "graphics/flask_gauge_white.png", {}, "1", [] { return gaugeBar(true); });
  addPngPicture(registry, "graphics/flask_gauge_front.png", {}, "1", gaugeFront);
  addPngPicture(registry, "graphics/flask_gauge_marker.png", {}, "1", gaugeMarker);
}

}  // namespace pack
