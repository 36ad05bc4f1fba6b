// Pictures of the journey's scenes from Quillhaven harbour to the Library of Whispers: Maren and
// Tamsin and the backgrounds with the props their hotspots name (each drawn at its hotspot's rectangle).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/effects.h"
#include "art/style.h"
#include "places/place_art.h"
#include "places/vista_art.h"
#include "scenes/scene_art.h"
#include "scenes/scene_pictures.h"
#include "scenes/scene_places.h"
#include "scenes/wolf_art.h"
#include "pictures.h"

namespace pack {
namespace {

using namespace art;

// A hotspot's rectangle in background pixels.
struct JourneyBox {
  // x and y are the top-left corner. Each prop places its parts as fractions of w and h from that
  // corner, so a bigger box scales the whole prop with it.
  float x, y, w, h;
};

// Turns a rectangle given in unscaled units into background pixels by multiplying all four values
// by kPicture. So box(240, 70, 200, 300) starts at 240*kPicture across and is 300*kPicture tall.
JourneyBox box(float x, float y, float w, float h) { return {x * kPicture, y * kPicture, w * kPicture, h * kPicture}; }

// Every shape in this file is built in a mask the size of the whole canvas. Masks from different
// helpers therefore share coordinates and can be passed straight to intersected, united and
// subtracted.
Mask mask(const Canvas& c) { return Mask(c.width(), c.height()); }

// A lighthouse on a headland. The headland reaches past the box: from just under its bottom edge
// out to the canvas's right edge, down to a fixed shore line, and back 110 pixels left of the box.
// The tower, lamp and cap stay inside the box. lit only switches the lamp's glow and colour.
void drawLighthouse(Canvas& c, JourneyBox b, bool lit) {
  Mask headland = mask(c);
  // The shore line is a fixed height scaled by kPicture and does not depend on the box. The
  // headland's gradient runs from the box bottom down to this line.
  const float shore = 440 * kPicture;
  addPolygon(headland, {{b.x - 6, b.y + b.h - 8},
                        {b.x + b.w + 16, b.y + b.h - 12},
                        {static_cast<float>(c.width()), b.y + b.h + 24},
                        {static_cast<float>(c.width()), shore},
                        {b.x - 110, shore}});
  c.fill(headland, linearGradient(0, b.y + b.h, 0, shore, {{0, rgb(0x5A6450)}, {1, rgb(0x2A3028)}}));
  bevel(c, headland, 10, 0.4f);
  Mask tower = mask(c);
  addPolygon(tower, {{b.x + b.w * 0.22f, b.y + b.h * 0.28f},
                     {b.x + b.w * 0.78f, b.y + b.h * 0.28f},
                     {b.x + b.w * 0.92f, b.y + b.h},
                     {b.x + b.w * 0.08f, b.y + b.h}});
  c.fill(tower, solid(rgb(0xE8E0D0)));
  Mask bands = mask(c);
  // Three stripes at 40%, 60% and 80% of the box height, each 8% tall, spanning the full box
  // width. Intersecting them with the tower trims them to its sloping sides, which run from 8% to
  // 92% of the width at the base.
  for (int i = 0; i < 3; ++i) addRect(bands, b.x, b.y + b.h * (0.4f + i * 0.2f), b.w, b.h * 0.08f);
  c.fill(intersected(bands, tower), solid(palette::ruby));
  bevel(c, tower, 8, 0.4f);
  Mask lamp = mask(c);
  addRoundRect(lamp, b.x + b.w * 0.28f, b.y + b.h * 0.1f, b.w * 0.44f, b.h * 0.18f, 6);
  // The glow is drawn before the lamp is filled, so the lamp body lies on top of it.
  if (lit) glow(c, lamp, 40, rgb(0xFFD060), 0.9f);
  c.fill(lamp, solid(lit ? rgb(0xFFE8A0) : rgb(0x2A3040)));
  Mask cap = mask(c);
  addPolygon(cap,
             {{b.x + b.w * 0.2f, b.y + b.h * 0.11f}, {b.x + b.w * 0.5f, b.y}, {b.x + b.w * 0.8f, b.y + b.h * 0.11f}});
  addRect(cap, b.x + b.w * 0.16f, b.y + b.h * 0.27f, b.w * 0.68f, b.h * 0.03f);
  c.fill(cap, solid(palette::woodDark));
}

// The view through the spyglass: the banner close up in a ring of darkness.
Canvas spyglassView() {
  // A fixed 1024x768 canvas not scaled by kPicture. The lens is centred at (440, 384) with radius
  // 300, so it spans y 84 to 684. The sky gradient and the 600-pixel mast both use that same span.
  Canvas c(1024, 768);
  c.fillAll(solid(rgb(0x0A0810)));
  Mask lens = mask(c);
  addEllipse(lens, 440, 384, 300, 300);
  c.fill(lens, linearGradient(0, 84, 0, 684, {{0, rgb(0x6A9AD0)}, {1, rgb(0xE8D0A8)}}));
  Mask mast = mask(c);
  addRect(mast, 250, 84, 18, 600);
  // The mast is clipped to the lens so it never shows in the dark surround.
  c.fill(intersected(mast, lens), solid(palette::woodDark));
  // The flag is drawn on its own full-size canvas and composited at 0,0, so its coordinates match
  // c. It starts at x 268, the right edge of the mast at 250 plus 18.
  Canvas flag(1024, 768);
  place::drawOstvarFlag(flag, 268, 200, 360, 260);
  c.draw(flag, 0, 0);
  Mask rim = mask(c);
  // The ring runs from radius 296 to 316, straddling the lens edge at 300. paintGold is given 68
  // to 700, which is 384 minus and plus 316: the ring's own vertical span.
  addRing(rim, 440, 384, 316, 296);
  paintGold(c, rim, 68, 700);
  vignette(c, 0.5f);
  return c;
}

// The lamp room at the top of the lighthouse: iron window bars against the sky, a stone floor.
void drawLampRoom(Canvas& c, float floorY) {
  Mask bars = mask(c);
  for (int i = 0; i < 6; ++i) addRect(bars, 40 + i * 200.0f, 0, 12, floorY);
  addRect(bars, 0, floorY * 0.18f, static_cast<float>(c.width()), 10);
  c.fill(bars, solid(rgb(0x1A1A22)));
  bevel(c, bars, 4, 0.4f);
  Mask floor = mask(c);
  addRect(floor, 0, floorY, static_cast<float>(c.width()), c.height() - floorY);
  c.fill(floor, linearGradient(0, floorY, 0, static_cast<float>(c.height()), {{0, rgb(0x5A5660)}, {1, rgb(0x2A2830)}}));
  Mask joints = mask(c);
  for (int row = 0; row < 4; ++row) addRect(joints, 0, floorY + row * 70.0f, static_cast<float>(c.width()), 3);
  c.fill(joints, solid(rgb(0x1A1820, 0.7f)));
  Mask sill = mask(c);
  // The sill covers floorY-10 to floorY+4, so it hides the seam where the bars and wall meet the
  // floor.
  addRect(sill, 0, floorY - 10, static_cast<float>(c.width()), 14);
  c.fill(sill, solid(rgb(0x7A7480)));
  bevel(c, sill, 4, 0.4f);
}

// The great lamp of the lighthouse on its brass stand; cold with a black splinter, or burning.
void drawGreatLamp(Canvas& c, JourneyBox b, bool lit) {
  Mask stand = mask(c);
  addPolygon(stand, {{b.x + b.w * 0.3f, b.y + b.h * 0.62f},
                     {b.x + b.w * 0.7f, b.y + b.h * 0.62f},
                     {b.x + b.w * 0.85f, b.y + b.h},
                     {b.x + b.w * 0.15f, b.y + b.h}});
  // The shadow is laid before the gold so the stand paints over the part of the shadow directly
  // under it.
  dropShadow(c, stand, 0, 6, 10, 0.5f);
  paintGold(c, stand, b.y + b.h * 0.62f, b.y + b.h);
  Mask lens = mask(c);
  addEllipse(lens, b.x + b.w / 2, b.y + b.h * 0.36f, b.w * 0.42f, b.h * 0.3f);
  if (lit) {
    glow(c, lens, 80, rgb(0xFFC850), 1.0f);
    c.fill(lens, radialGradient(b.x + b.w / 2, b.y + b.h * 0.36f, b.w * 0.42f,
                                {{0, rgb(0xFFFFF0)}, {0.5f, rgb(0xFFE080)}, {1, rgb(0xE09030)}}));
  } else {
    c.fill(lens,
           radialGradient(b.x + b.w / 2, b.y + b.h * 0.36f, b.w * 0.42f, {{0, rgb(0x506078)}, {1, rgb(0x202838)}}));
    Mask splinter = mask(c);
    // The splinter uses fixed pixel offsets around the lens centre, from 40 above it to 34 below.
    // Unlike the rest of the lamp, it does not scale with the box.
    const float sx = b.x + b.w / 2, sy = b.y + b.h * 0.36f;
    addPolygon(splinter, {{sx - 8, sy + 34}, {sx + 4, sy - 40}, {sx + 14, sy + 30}});
    glow(c, splinter, 14, rgb(0x8A40C0), 0.7f);
    c.fill(splinter, solid(rgb(0x08060C)));
  }
  Mask bands = mask(c);
  // Bands 6 pixels tall centred at 20%, 36% and 52% of the box height. The middle band passes
  // through the lens centre.
  for (float k : {0.2f, 0.36f, 0.52f}) addRect(bands, b.x, b.y + b.h * k - 3, b.w, 6);
  c.fill(intersected(bands, lens), solid(palette::goldDark));
  bevel(c, lens, 10, 0.4f);
}

void drawLogbook(Canvas& c, JourneyBox b) {
  Mask book = mask(c);
  // The cover takes the middle 60% of the box height, starting at 30%, and is inset 6 pixels on
  // each side.
  addRoundRect(book, b.x + 6, b.y + b.h * 0.3f, b.w - 12, b.h * 0.6f, 8);
  dropShadow(c, book, 0, 6, 8, 0.5f);
  c.fill(book, solid(rgb(0x6A2A1A)));
  bevel(c, book, 5, 0.4f);
  Mask pages = mask(c);
  // The page edge starts 10 pixels above the cover and is 14 tall, so 4 pixels tuck under the
  // cover's top. The pages are narrower than the cover by 10 on each side.
  addRect(pages, b.x + 16, b.y + b.h * 0.3f - 10, b.w - 32, 14);
  c.fill(pages, solid(palette::parchment));
  Mask clasp = mask(c);
  addRect(clasp, b.x + b.w / 2 - 10, b.y + b.h * 0.45f, 20, b.h * 0.3f);
  paintGold(c, clasp, b.y + b.h * 0.45f, b.y + b.h * 0.75f);
}

void drawSignpost(Canvas& c, JourneyBox b) {
  Mask post = mask(c);
  // The post is 16% of the box wide, centred, and runs from 10% of the height to the bottom.
  addRect(post, b.x + b.w * 0.42f, b.y + b.h * 0.1f, b.w * 0.16f, b.h * 0.9f);
  Mask boards = mask(c);
  addPolygon(boards, {{b.x, b.y + b.h * 0.16f},
                      {b.x + b.w * 0.85f, b.y + b.h * 0.16f},
                      {b.x + b.w, b.y + b.h * 0.25f},
                      {b.x + b.w * 0.85f, b.y + b.h * 0.34f},
                      {b.x, b.y + b.h * 0.34f}});
  addPolygon(boards, {{b.x + b.w * 0.15f, b.y + b.h * 0.42f},
                      {b.x + b.w, b.y + b.h * 0.42f},
                      {b.x + b.w, b.y + b.h * 0.58f},
                      {b.x + b.w * 0.15f, b.y + b.h * 0.58f},
                      {b.x, b.y + b.h * 0.5f}});
  // The post and boards are united so one shadow and one wood texture cover both. The wood is
  // painted into a separate full-size canvas through this mask and composited at 0,0, so it lines
  // up with the shadow.
  const Mask all = united(post, boards);
  dropShadow(c, all, 4, 4, 6, 0.4f);
  Canvas wood(c.width(), c.height());
  paintWood(wood, all, 73);
  c.draw(wood, 0, 0);
  // Snow as a cap on the post top, plus a capsule along each board's top edge, stopped short of
  // the pointed ends.
  Mask snow = mask(c);
  addEllipse(snow, b.x + b.w * 0.5f, b.y + b.h * 0.1f, b.w * 0.14f, 6);
  addCapsule(snow, b.x + 4, b.y + b.h * 0.16f, b.x + b.w * 0.82f, b.y + b.h * 0.16f, 4);
  addCapsule(snow, b.x + b.w * 0.16f, b.y + b.h * 0.42f, b.x + b.w - 4, b.y + b.h * 0.42f, 4);
  c.fill(snow, solid(rgb(0xF4F8FF)));
}

// A frozen fall between two crags of ledged rock with snow lying on the ledges: the fall a curtain
// of ice columns from the top down to a heaped mound of ice at the pool; in the vision three
// mirrors of the hall shine in the ice.
void drawFrozenFalls(Canvas& c, JourneyBox b, bool vision) {
  // The fall fills the box between 18% and 82% of its width. The crags start at those edges and
  // spread outward from there.
  const float bottom = b.y + b.h, innerL = b.x + b.w * 0.18f, innerR = b.x + b.w * 0.82f;
  // Each crag's inner face runs down beside the fall in jagged steps; its outer edge falls away.
  Mask cliffs = mask(c);
  // side is -1 for the left crag and +1 for the right, so inner + side*d moves away from the fall
  // on either side.
  for (float side : {-1.0f, 1.0f}) {
    const float inner = side < 0 ? innerL : innerR;
    // Each polygon starts at y 0, the canvas top rather than the box top, and ends at bottom+24.
    // It walks down the jagged inner face, then back up the outer edge.
    std::vector<Point> edge{{inner - side * 4, 0}};
    for (int i = 1; i <= 10; ++i) {
      const float y = (bottom + 24) * i / 10.0f,
                  jag = (hash01(static_cast<std::uint32_t>(i), side < 0 ? 1u : 2u, 171) - 0.5f) * 14;
      // Odd steps are pulled 6 pixels toward the fall, giving the inner face its alternating steps
      // on top of the hashed jag.
      edge.push_back({inner + side * jag + (i % 2 ? -side * 6 : 0), y});
    }
    for (int i = 10; i >= 0; --i) {
      const float y = (bottom + 24) * i / 10.0f,
                  reach = 60 + 50 * hash01(static_cast<std::uint32_t>(i), side < 0 ? 3u : 4u, 171);
      // The outer edge moves 12 pixels further out at each step down, so each crag widens toward
      // its foot. At i=10 with a hash of 0.5, reach is 85 and the edge lies 0.1w+51+120 beyond the
      // inner face.
      edge.push_back({inner + side * (b.w * 0.1f + reach * 0.6f + i * 12.0f), y});
    }
    addPolygon(cliffs, edge);
  }
  dropShadow(c, cliffs, 0, 6, 12, 0.5f);
  // A per-pixel shader. ledge is the fractional part of y/64 warped by noise, so bands recur about
  // every 64 pixels. A thin band from 0.1 to 0.16, where a second noise exceeds 0.5, becomes snow.
  // Everywhere else, shade dims by 0.15 just after a band starts and brightens by up to 0.12 below
  // it. For n=0.5 and ledge=0.5, shade is 0.25+0.225+0.06=0.535.
  c.fill(cliffs, [](float x, float y) {
    const float n = fbm(x / 24, y / 60, 5, 172), ledge = std::fmod(y / 64 + n * 1.5f, 1.0f);
    if (ledge > 0.1f && ledge < 0.16f && fbm(x / 30, y / 30, 3, 173) > 0.5f)
      return mix(rgb(0xD8E4F4), rgb(0xFFFFFF), n);
    const float shade = 0.25f + 0.45f * n + (ledge < 0.1f ? -0.15f : 0.12f * (1 - ledge));
    return mix(rgb(0x161A26), rgb(0x6A7490), std::clamp(shade, 0.0f, 1.0f));
  });
  bevel(c, cliffs, 8, 0.45f);
  // The fall: streams of ice side by side, each swaying as the water swayed when it froze, swelling
  // and thinning along its length and tapering to an icicle at its own height.
  Mask ice = mask(c), gaps = mask(c), lights = mask(c);
  // Each column's edges are sampled at kSteps+1 heights. Its outline therefore has 2*33+1 = 67
  // points.
  constexpr int kSteps = 32;
  for (int i = 0; i < 12; ++i) {
    const auto n = static_cast<std::uint32_t>(i);
    const float t = (i + 0.5f) / 12.0f, jitter = (hash01(n, 5, 171) - 0.5f) * 6;
    // Twelve columns centred at t=(i+0.5)/12 across the inner width, kept 6 pixels inside each
    // side and nudged by a hashed jitter.
    const float x = innerL + 6 + (innerR - innerL - 12) * t + jitter, r = 9 + 5 * hash01(n, 6, 171);
    // Each column stops at its own height, 10 pixels plus a hashed amount above the bottom, so the
    // tips are ragged over the mound.
    const float end = bottom - 10 - 40 * hash01(n, 7, 171);
    const float phase = 6.2832f * hash01(n, 8, 171), sway = 3 + 5 * hash01(n, 9, 171),
                period = 50 + 40 * hash01(n, 10, 171);
    // Centre line: a sine sway plus a lean that grows linearly toward the tip. Outer columns lean
    // outward: for i=0, t=1/24, so the tip is offset by (1/24-0.5)*14, about -6.4 pixels.
    auto centre = [&](float y) { return x + sway * std::sin(y / period + phase) + (t - 0.5f) * 14 * (y / end); };
    // Half-width: swell varies between 0.5 and 1.1 of r. taper stays 1 until the last 4r above
    // end, then falls to 0. At end the width is therefore 15% of r*swell, ending as a point.
    auto half = [&](float y) {
      const float swell = 0.8f + 0.3f * std::sin(y / (period * 0.45f) + 2 * phase);
      const float taper = std::clamp((end - y) / (4 * r), 0.0f, 1.0f);
      return r * swell * (0.15f + 0.85f * taper);
    };
    std::vector<Point> outline;
    for (int k = 0; k <= kSteps; ++k) {
      // Sampling starts at -r, so the column's full-width top lies above y 0 and no rounded end
      // shows at the canvas top.
      const float y = -r + (end + r) * k / kSteps;
      outline.push_back({centre(y) - half(y), y});
    }
    // A single point r/2 below end forms the icicle tip between the left and right edges.
    outline.push_back({centre(end + r * 0.5f), end + r * 0.5f});
    // The right edge is walked back up so the polygon closes without crossing itself.
    for (int k = kSteps; k >= 0; --k) {
      const float y = -r + (end + r) * k / kSteps;
      outline.push_back({centre(y) + half(y), y});
    }
    addPolygon(ice, outline);
    // Dark gap lines trace each column's left edge, and highlights run at 35% of the half-width
    // left of centre. The last two segments are skipped so neither runs into the tapered tip.
    for (int k = 0; k < kSteps - 2; ++k) {
      const float y0 = -r + (end + r) * k / kSteps, y1 = -r + (end + r) * (k + 1) / kSteps;
      addCapsule(gaps, centre(y0) - half(y0), y0, centre(y1) - half(y1), y1, 1.4f);
      addCapsule(lights, centre(y0) - half(y0) * 0.35f, y0, centre(y1) - half(y1) * 0.35f, y1, 1.6f);
    }
  }
  Mask mound = mask(c);
  for (int i = 0; i < 7; ++i) {
    const float u = (i + 0.5f) / 7.0f, r = 16 + 12 * hash01(static_cast<std::uint32_t>(i), 12, 171);
    // Seven overlapping ellipses spread from 14 pixels outside innerL to 14 outside innerR. Each
    // is raised 0.3r above bottom so they heap at the fall's foot.
    addEllipse(mound, innerL - 14 + (innerR - innerL + 28) * u, bottom - r * 0.3f, r * 1.5f, r * 0.7f);
  }
  // The mound is joined to the columns so the gradients, gap lines and outline below treat the ice
  // as one shape.
  ice = united(ice, mound);
  // A horizontal gradient, brightest at 45% across. The second, vertical pass tints the top blue,
  // leaves the middle alone and whitens the bottom.
  c.fill(ice, linearGradient(innerL, 0, innerR, 0, {{0, rgb(0x9CC6EC)}, {0.45f, rgb(0xEAF8FF)}, {1, rgb(0x86AEDA)}}));
  c.fill(ice, linearGradient(0, 0, 0, bottom,
                             {{0, rgb(0x3A6AA0, 0.25f)}, {0.5f, rgb(0x3A6AA0, 0.0f)}, {1, rgb(0xFFFFFF, 0.2f)}}));
  c.fill(intersected(gaps, ice), solid(rgb(0x5A88C0)), Blend::Over, 0.7f);
  c.fill(intersected(blurred(lights, 1), ice), solid(rgb(0xFFFFFF)), Blend::Over, 0.7f);
  // The outline is the 1.2-pixel band left by growing the ice and removing the ice itself.
  c.fill(subtracted(grown(ice, 1.2f), ice), solid(rgb(0x2A4A70)), Blend::Over, 0.6f);
  if (vision) {
    Mask mirrors = mask(c);
    for (int i = 0; i < 3; ++i) {
      const float mx = b.x + b.w * (0.3f + i * 0.2f), my = b.y + b.h * 0.25f;
      // Three mirrors 40 wide, centred at 30%, 50% and 70% of the box width, spanning 25% to 70%
      // of its height. A corner radius of 20, half their width, rounds their top and bottom fully.
      addRoundRect(mirrors, mx - 20, my, 40, b.h * 0.45f, 20);
    }
    glow(c, mirrors, 30, rgb(0x70C0FF), 1.0f);
    // A 5-pixel gold frame from growing the mirrors and removing them. It is drawn after the glow
    // and before the glass.
    c.fill(subtracted(grown(mirrors, 5), mirrors), solid(palette::gold));
    c.fill(mirrors,
           linearGradient(0, b.y + b.h * 0.25f, 0, b.y + b.h * 0.7f, {{0, rgb(0xE0F4FF)}, {1, rgb(0x60A0E0)}}));
    sparkles(c, 12, b.x + b.w * 0.2f, b.y + b.h * 0.2f, b.w * 0.6f, b.h * 0.55f, 4, 10, rgb(0xE0F4FF), 81);
  }
}

void drawIcePool(Canvas& c, JourneyBox b) {
  Mask pool = mask(c);
  addEllipse(pool, b.x + b.w / 2, b.y + b.h / 2, b.w / 2, b.h / 2);
  c.fill(pool, linearGradient(0, b.y, 0, b.y + b.h, {{0, rgb(0xC8E4F8)}, {1, rgb(0x7AA0C8)}}));
  Mask cracks = mask(c);
  // Two cracks meet at (55%, 60%) of the box, forming one bent line.
  addCapsule(cracks, b.x + b.w * 0.3f, b.y + b.h * 0.4f, b.x + b.w * 0.55f, b.y + b.h * 0.6f, 2);
  addCapsule(cracks, b.x + b.w * 0.55f, b.y + b.h * 0.6f, b.x + b.w * 0.75f, b.y + b.h * 0.45f, 2);
  c.fill(cracks, solid(rgb(0xFFFFFF, 0.8f)));
  bevel(c, pool, 6, 0.4f);
}

// The bell tower standing between the characters: a shaft of coursed stone with quoins, a slit
// window and an arched door at its foot, a corniced belfry whose open arch shows the great bell
// on its beam at the bell's hotspot, and a slated spire with a gilt finial; the tax notice is
// nailed to the wall below.
void drawBellTower(Canvas& c, JourneyBox bell, JourneyBox notice, bool ringing) {
  // The tower shaft spans 6% to 94% of the bell box; a 180-wide box gives a 158.4-wide shaft.
  // ledge is 102% of the bell box height, just below it, and the slit and cornice hang from it.
  const float left = bell.x + bell.w * 0.06f, right = bell.x + bell.w * 0.94f, width = right - left;
  const float belfryTop = bell.y + bell.h * 0.14f, ledge = bell.y + bell.h * 1.02f;
  const float ground = static_cast<float>(c.height());
  Mask tower = mask(c);
  // The shaft runs from belfryTop down to the canvas bottom. The notice box does not affect its
  // size.
  addRect(tower, left, belfryTop, width, ground - belfryTop);
  dropShadow(c, tower, 10, 0, 14, 0.5f);
  c.fill(tower,
         linearGradient(left, 0, right, 0,
                        {{0, rgb(0x9A8A76)}, {0.35f, rgb(0xC4B49A)}, {0.7f, rgb(0xA89880)}, {1, rgb(0x6E604E)}}));
  // Coursed blocks, each a shade of its own, with mortar between and larger quoins at the corners.
  Mask light = mask(c), dark = mask(c), mortar = mask(c), quoins = mask(c);
  const float course = 26;
  int row = 0;
  // Courses every 26 pixels. Odd rows are offset by 28, half the 56-pixel block, giving a running
  // bond. The first block of an odd row starts outside the shaft and is trimmed when its mask is
  // intersected with the tower.
  for (float y = belfryTop; y < ground; y += course, ++row) {
    addRect(mortar, left, y, width, 2.2f);
    const float offset = (row % 2) * 28.0f;
    int n = 0;
    for (float x = left - offset; x < right; x += 56, ++n) {
      addRect(mortar, x, y, 2.2f, course);
      // A hashed value per block picks light above 0.66, dark below 0.3, and no tint in between.
      const float k = hash01(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(n), 97);
      if (k > 0.66f) addRect(light, x + 2, y + 2, 54, course - 2);
      else if (k < 0.3f) addRect(dark, x + 2, y + 2, 54, course - 2);
    }
    // Corner quoins alternate between 34 and 22 pixels wide from row to row, so they interlock up
    // both edges.
    const float qw = row % 2 ? 34.0f : 22.0f;
    addRect(quoins, left, y + 2, qw, course - 2);
    addRect(quoins, right - qw, y + 2, qw, course - 2);
  }
  c.fill(quoins, solid(rgb(0xD8CCB4)), Blend::Over, 0.35f);
  c.fill(intersected(light, tower), solid(rgb(0xFFF4E0)), Blend::Over, 0.16f);
  c.fill(intersected(dark, tower), solid(rgb(0x3A2E22)), Blend::Over, 0.18f);
  c.fill(intersected(mortar, tower), solid(rgb(0x4A3E30)), Blend::Over, 0.55f);
  bevel(c, tower, 8, 0.35f);
  // A slit window between the belfry and the notice, and an arched door of planks at the foot.
  Mask slit = mask(c);
  const float cx = (left + right) / 2;
  addRoundRect(slit, cx - 9, ledge + 40, 18, notice.y - ledge - 64, 9);
  c.fill(grown(slit, 5), solid(rgb(0xB8A890)));
  c.fill(slit, linearGradient(0, ledge + 40, 0, notice.y - 24, {{0, rgb(0x14101A)}, {1, rgb(0x2A2230)}}));
  Mask door = mask(c);
  const float doorTop = notice.y + notice.h + 60;
  // The door's corner radius of 42 is half its 84-pixel width, giving a semicircular top. It
  // extends 30 below the canvas bottom, so its lower corners never show.
  addRoundRect(door, cx - 42, doorTop, 84, ground - doorTop + 30, 42);
  Mask arch = subtracted(grown(door, 10), door);
  c.fill(arch, solid(rgb(0xCCBCA2)));
  Mask voussoirs = mask(c);
  // Nine joints at angles 0 to π around the arch's centre (cx, doorTop+42), from radius 42 to 52.
  // At i=4, a=π/2, the joint runs straight up from (cx, doorTop) to (cx, doorTop-10) at the crown.
  for (int i = 0; i <= 8; ++i) {
    const float a = 3.14159f * i / 8;
    addCapsule(voussoirs, cx - 42 * std::cos(a), doorTop + 42 - 42 * std::sin(a), cx - 52 * std::cos(a),
               doorTop + 42 - 52 * std::sin(a), 1.6f);
  }
  c.fill(intersected(voussoirs, arch), solid(rgb(0x5A4A38)));
  bevel(c, arch, 4, 0.4f);
  Canvas planks(c.width(), c.height());
  paintWood(planks, door, 37);
  c.draw(planks, 0, 0);
  Mask bands = mask(c);
  // Two iron straps 40 and 100 pixels below the door top, plus a ring handle at cx+24, all clipped
  // to the door.
  for (float y : {doorTop + 40, doorTop + 100}) addRect(bands, cx - 42, y, 84, 7);
  addEllipse(bands, cx + 24, doorTop + 80, 5, 5);
  c.fill(intersected(bands, door), solid(rgb(0x2A2420)));
  // The belfry's cornice: a jutting ledge with its shadow on the wall below.
  Mask cornice = mask(c);
  addRect(cornice, left - 14, ledge, width + 28, 16);
  Mask shade = mask(c);
  addRect(shade, left, ledge + 16, width, 18);
  // The blurred shade is drawn before the cornice, so the cornice covers its upper edge and only
  // the shadow below shows on the wall.
  c.fill(blurred(shade, 6), solid(rgb(0x000000)), Blend::Over, 0.35f);
  c.fill(cornice, linearGradient(0, ledge, 0, ledge + 16, {{0, rgb(0xE0D2B8)}, {1, rgb(0x8A7A64)}}));
  bevel(c, cornice, 3, 0.5f);
  // The belfry opening: a round arch on two columns, dark inside, the bell on its beam.
  Mask opening = mask(c);
  // The opening spans 20% to 80% of the bell box width, and from 22% down by 80%, ending at 102%,
  // the ledge. A radius of 0.3w, half its width, makes the top a full round arch.
  addRoundRect(opening, bell.x + bell.w * 0.2f, bell.y + bell.h * 0.22f, bell.w * 0.6f, bell.h * 0.8f, bell.w * 0.3f);
  c.fill(grown(opening, 10), solid(rgb(0xD0C0A4)));
  bevel(c, grown(opening, 10), 4, 0.4f);
  c.fill(opening, linearGradient(0, bell.y, 0, ledge, {{0, rgb(0x0E0A14)}, {1, rgb(0x2A2030)}}));
  Mask columns = mask(c);
  // Columns 12 wide are centred on the opening's side edges and stand from mid-box down to the
  // ledge.
  for (float x : {bell.x + bell.w * 0.2f - 6, bell.x + bell.w * 0.8f - 6})
    addRect(columns, x, bell.y + bell.h * 0.5f, 12, ledge - bell.y - bell.h * 0.5f);
  c.fill(columns, linearGradient(0, 0, static_cast<float>(c.width()), 0, {{0, rgb(0xE0D4BC)}, {1, rgb(0xB8A88E)}}));
  bevel(c, columns, 3, 0.4f);
  Mask beam = mask(c);
  addRect(beam, bell.x + bell.w * 0.2f, bell.y + bell.h * 0.3f, bell.w * 0.6f, 12);
  c.fill(beam, solid(palette::woodDark));
  const float bx = bell.x + bell.w / 2, top = bell.y + bell.h * 0.36f, bottom = bell.y + bell.h * 0.92f;
  Mask body = mask(c);
  // The bell profile is three quadratic curves: the left flank flaring from the shoulder to the
  // mouth, a lip dipping 8 pixels below bottom, and the right flank back up. For w=180 the
  // shoulder is 36 wide and the mouth 90.
  std::vector<Point> profile{{bx - bell.w * 0.1f, top}};
  appendQuadratic(profile, {bx - bell.w * 0.1f, top}, {bx - bell.w * 0.14f, bottom - 30}, {bx - bell.w * 0.25f, bottom},
                  10);
  appendQuadratic(profile, {bx - bell.w * 0.25f, bottom}, {bx, bottom + 8}, {bx + bell.w * 0.25f, bottom}, 8);
  appendQuadratic(profile, {bx + bell.w * 0.25f, bottom}, {bx + bell.w * 0.14f, bottom - 30}, {bx + bell.w * 0.1f, top},
                  10);
  addPolygon(body, profile);
  addEllipse(body, bx, top, bell.w * 0.1f, bell.h * 0.07f);
  if (ringing) glow(c, body, 24, rgb(0xFFE080), 0.8f);
  paintGold(c, body, top, bottom);
  Mask lip = mask(c), clapper = mask(c);
  addCapsule(lip, bx - bell.w * 0.24f, bottom - 6, bx + bell.w * 0.24f, bottom - 6, 4);
  c.fill(intersected(lip, body), solid(palette::goldDark));
  // The clapper hangs at the lip's low point, 8 below bottom, and swings 10 pixels right while
  // ringing.
  addEllipse(clapper, bx + (ringing ? 10.0f : 0.0f), bottom + 8, 7, 7);
  c.fill(clapper, solid(rgb(0x2A2420)));
  // The spire: slates in scalloped rows over the eaves, a gilt ball and vane at the tip.
  Mask spire = mask(c);
  const float apex = bell.y - 56;
  // The spire's apex is 56 pixels above the bell box. Its base overhangs the box by 16 on each
  // side at belfryTop+6, overlapping the shaft top.
  addPolygon(spire, {{bell.x - 16, belfryTop + 6}, {bx, apex}, {bell.x + bell.w + 16, belfryTop + 6}});
  dropShadow(c, spire, 4, 6, 8, 0.4f);
  c.fill(spire, linearGradient(bell.x, 0, bell.x + bell.w, 0,
                               {{0, rgb(0x4A5A6A)}, {0.4f, rgb(0x6A7A8A)}, {1, rgb(0x2A3440)}}));
  Mask slates = mask(c);
  for (int r = 0; r < 9; ++r) {
    // Nine slate rows evenly spaced from apex to belfryTop; the last row sits on belfryTop. Each
    // row has short vertical strokes every 20 pixels, shifted 10 on odd rows, and all are clipped
    // to the spire.
    const float y = apex + (belfryTop - apex) * (r + 1) / 9.0f;
    addRect(slates, bell.x - 20, y - 1.5f, bell.w + 40, 2);
    for (float x = bell.x - 16 + (r % 2) * 10.0f; x < bell.x + bell.w + 16; x += 20)
      addCapsule(slates, x, y - 8, x, y - 2, 1.2f);
  }
  c.fill(intersected(slates, spire), solid(rgb(0x1A2028)), Blend::Over, 0.6f);
  bevel(c, spire, 5, 0.4f);
  Mask eaves = mask(c);
  // The eaves strip covers the joint between the spire's base and the shaft top.
  addRect(eaves, bell.x - 20, belfryTop + 2, bell.w + 40, 9);
  c.fill(eaves, solid(rgb(0x3A2A1E)));
  Mask finial = mask(c);
  addCapsule(finial, bx, apex - 30, bx, apex + 4, 3);
  addEllipse(finial, bx, apex - 6, 7, 7);
  // The vane is a small triangle pointing right from the top of the finial rod, above the ball at
  // apex-6.
  addPolygon(finial, {{bx, apex - 29}, {bx + 20, apex - 24}, {bx, apex - 19}});
  paintGold(c, finial, apex - 32, apex + 4);
  if (ringing) {
    Mask rings = mask(c);
    for (int i = 1; i <= 3; ++i) {
      // Three rings centred at 60% of the bell box, with outer radii of 0.7w, 0.9w and 1.1w, each
      // 4 pixels thick. Removing the tower and spire leaves them visible only beside the stone.
      addRing(rings, bx, bell.y + bell.h * 0.6f, bell.w * (0.5f + i * 0.2f), bell.w * (0.5f + i * 0.2f) - 4);
    }
    c.fill(subtracted(subtracted(rings, tower), spire), solid(rgb(0xFFF0C0, 0.7f)));
  }
  Mask sheet = mask(c);
  addRect(sheet, notice.x, notice.y, notice.w, notice.h);
  dropShadow(c, sheet, 3, 5, 6, 0.5f);
  // The notice is painted on its own full-size canvas, like the wood, and composited at 0,0 after
  // its shadow.
  Canvas paper(c.width(), c.height());
  paintParchment(paper, sheet, 91);
  c.draw(paper, 0, 0);
  Mask lines = mask(c);
  for (int i = 0; i < 5; ++i) addRect(lines, notice.x + 16, notice.y + 22 + i * 22.0f, notice.w - 32 - (i % 2) * 30, 5);
  c.fill(lines, solid(palette::ink.withAlpha(0.7f)));
  Mask seal = mask(c);
  addEllipse(seal, notice.x + notice.w - 24, notice.y + notice.h - 22, 12, 12);
  c.fill(seal, solid(rgb(0x1A1A22)));
}

// The cloister's arched window with the moon in it, and the lectern with the silver-bound book;
// in the glow a moonbeam falls on the page and its hidden letters shine.
void drawCloister(Canvas& c, JourneyBox window, JourneyBox lectern, bool glowing) {
  // The wall ends and the floor begins at 62% of the canvas height. journeyBackground sizes the
  // columns from the same figure.
  const float floorY = c.height() * 0.62f;
  Mask wall = mask(c);
  addRect(wall, 0, 0, static_cast<float>(c.width()), floorY);
  Mask pane = mask(c);
  // The pane is inset 14 on each side and at the top, and reaches the window's bottom. Its radius
  // is half its width, so its top is a semicircle.
  addRoundRect(pane, window.x + 14, window.y + 14, window.w - 28, window.h - 14, (window.w - 28) / 2);
  // The pane is cut out of the wall and never filled, so what drawScenery painted there stays
  // visible through the window.
  const Mask stone = subtracted(wall, pane);
  c.fill(stone, linearGradient(0, 0, 0, floorY, {{0, rgb(0x2A2838)}, {1, rgb(0x3A3648)}}));
  Mask blocks = mask(c);
  // Block joints every 48 pixels down. Vertical joints every 120 across are offset by 60 on odd
  // rows.
  for (int row = 0; row * 48.0f < floorY; ++row) {
    addRect(blocks, 0, row * 48.0f, static_cast<float>(c.width()), 3);
    for (float x = (row % 2) * 60.0f; x < c.width(); x += 120) addRect(blocks, x, row * 48.0f, 3, 48);
  }
  c.fill(intersected(blocks, stone), solid(rgb(0x1A1824, 0.6f)));
  Mask floor = mask(c);
  addRect(floor, 0, floorY, static_cast<float>(c.width()), c.height() - floorY);
  c.fill(floor, linearGradient(0, floorY, 0, static_cast<float>(c.height()), {{0, rgb(0x26242E)}, {1, rgb(0x121018)}}));
  Mask frame = mask(c);
  addRoundRect(frame, window.x, window.y, window.w, window.h, window.w / 2);
  // The frame is the window's outline minus the pane: a 14-pixel band on the sides and top, with
  // nothing along the bottom. A central mullion 8 wide is then added from 10 below the top.
  frame = subtracted(frame, pane);
  addRect(frame, window.x + window.w / 2 - 4, window.y + 10, 8, window.h - 10);
  c.fill(frame, solid(rgb(0x6A6478)));
  bevel(c, frame, 6, 0.5f);
  if (glowing) {
    Mask beam = mask(c);
    // The beam runs from the middle 40% of the window's bottom edge to the lectern's page line at
    // 30% of its height. It is blurred and added, so it only lightens what is beneath.
    addPolygon(beam, {{window.x + window.w * 0.3f, window.y + window.h},
                      {window.x + window.w * 0.7f, window.y + window.h},
                      {lectern.x + lectern.w, lectern.y + lectern.h * 0.3f},
                      {lectern.x, lectern.y + lectern.h * 0.3f}});
    c.fill(blurred(beam, 10), solid(rgb(0xC8D8FF, 0.35f)), Blend::Add);
  }
  Mask stand = mask(c);
  addRect(stand, lectern.x + lectern.w * 0.42f, lectern.y + lectern.h * 0.4f, lectern.w * 0.16f, lectern.h * 0.6f);
  // The desk top slopes up to the right: from 42%–52% of the lectern's height at its left edge to
  // 30%–42% at its right.
  addPolygon(stand, {{lectern.x, lectern.y + lectern.h * 0.42f},
                     {lectern.x + lectern.w, lectern.y + lectern.h * 0.3f},
                     {lectern.x + lectern.w, lectern.y + lectern.h * 0.42f},
                     {lectern.x, lectern.y + lectern.h * 0.52f}});
  dropShadow(c, stand, 4, 6, 8, 0.5f);
  Canvas wood(c.width(), c.height());
  paintWood(wood, stand, 101);
  c.draw(wood, 0, 0);
  // The open book: two pages rising from the spine, bound in silver.
  Mask book = mask(c);
  const float spineX = lectern.x + lectern.w / 2, spineY = lectern.y + lectern.h * 0.36f;
  // The lower edge dips from both outer corners at 30% to the spine at 36%. The upper edge rises
  // to corners 6 in and 4 down from the box top, with the spine top at 12%, so the pages form a
  // shallow V.
  addPolygon(book, {{lectern.x, lectern.y + lectern.h * 0.3f},
                    {spineX, spineY},
                    {lectern.x + lectern.w, lectern.y + lectern.h * 0.3f},
                    {lectern.x + lectern.w - 6, lectern.y + 4},
                    {spineX, lectern.y + lectern.h * 0.12f},
                    {lectern.x + 6, lectern.y + 4}});
  dropShadow(c, book, 2, 4, 6, 0.5f);
  // The silver binding is the 6-pixel band left by growing the book and removing it.
  c.fill(subtracted(grown(book, 6), book), solid(rgb(0xC8CCD8)));
  // Darker at both outer edges and at the spine (0.5), lighter at 0.45 and 0.55, so each page
  // shades toward its fold and its edge.
  c.fill(book, linearGradient(lectern.x, 0, lectern.x + lectern.w, 0,
                              {{0, palette::parchmentDark},
                               {0.45f, palette::parchment},
                               {0.5f, palette::parchmentDark},
                               {0.55f, palette::parchment},
                               {1, palette::parchmentDark}}));
  Mask spine = mask(c);
  addCapsule(spine, spineX, lectern.y + lectern.h * 0.12f, spineX, spineY, 2);
  c.fill(spine, solid(palette::ink.withAlpha(0.5f)));
  if (glowing) {
    Mask letters = mask(c);
    for (int i = 0; i < 4; ++i) {
      // Four rows of letters 5% of the height apart, starting at 12%. Left-page rows sit 10 pixels
      // lower than right-page rows.
      const float ly = lectern.y + lectern.h * (0.12f + i * 0.05f);
      addRect(letters, lectern.x + 18, ly + 10, lectern.w * 0.3f, 4);
      addRect(letters, lectern.x + lectern.w * 0.56f, ly, lectern.w * 0.3f, 4);
    }
    glow(c, letters, 8, rgb(0x90B0FF), 0.9f);
    c.fill(letters, solid(rgb(0xE8F0FF)));
  }
}

// Six places, each in two states. journeyBackground handles every pair in one case.
enum class Backdrop {
  Harbour,
  HarbourDusk,
  Lamp,
  LampLit,
  Path,
  PathDawn,
  Falls,
  FallsVision,
  Bells,
  BellsRinging,
  Cloister,
  CloisterGlow
};

// Draws the place's scenery, then adds the props at fixed boxes in unscaled units. Those boxes are
// the rectangles each prop is drawn into.
Canvas journeyBackground(Backdrop kind) {
  switch (kind) {
    case Backdrop::Harbour:
    case Backdrop::HarbourDusk: {
      Canvas c = drawScenery(kind == Backdrop::HarbourDusk ? ScenePlace::HarbourDusk : ScenePlace::Harbour);
      place::drawTallShip(
          c, {.x = 250 * kPicture, .y = 250 * kPicture, .w = 190 * kPicture, .h = 170 * kPicture, .distant = true});
      // The lighthouse is drawn unlit in both the day and dusk harbour.
      drawLighthouse(c, box(585, 70, 85, 230), false);
      return c;
    }
    case Backdrop::Lamp:
    case Backdrop::LampLit: {
      const bool lit = kind == Backdrop::LampLit;
      Canvas c = drawScenery(lit ? ScenePlace::LampRoomLit : ScenePlace::LampRoom);
      // The floor line at 330 units equals the great lamp's box bottom (100+230), so the lamp
      // stands on the floor. The logbook lies below it, at 470 to 550.
      drawLampRoom(c, 330 * kPicture);
      drawGreatLamp(c, box(260, 100, 160, 230), lit);
      drawLogbook(c, box(270, 470, 140, 80));
      return c;
    }
    case Backdrop::Path:
    case Backdrop::PathDawn: {
      const bool dawn = kind == Backdrop::PathDawn;
      Canvas c = drawScenery(dawn ? ScenePlace::SnowPathDawn : ScenePlace::SnowPath);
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
      // Both states use the same scenery. FallsVision only adds the mirrors. The fall's box ends
      // at 370 units; the pool lies at 420 to 510.
      Canvas c = drawScenery(ScenePlace::Falls);
      drawFrozenFalls(c, box(240, 70, 200, 300), kind == Backdrop::FallsVision);
      drawIcePool(c, box(240, 420, 200, 90));
      return c;
    }
    case Backdrop::Bells:
    case Backdrop::BellsRinging: {
      const bool ringing = kind == Backdrop::BellsRinging;
      Canvas c = drawScenery(ringing ? ScenePlace::TownSquareDusk : ScenePlace::TownSquare);
      // The bell box ends at 220 units, so the ledge falls at 70+1.02*150 = 223. The notice at 330
      // to 440 fixes where the slit ends and the door begins.
      drawBellTower(c, box(250, 70, 180, 150), box(270, 330, 130, 110), ringing);
      return c;
    }
    case Backdrop::Cloister:
    case Backdrop::CloisterGlow: {
      Canvas c = drawScenery(ScenePlace::CloisterNight);
      drawCloister(c, box(260, 70, 160, 180), box(270, 360, 140, 120), kind == Backdrop::CloisterGlow);
      // The columns and candle stand use raw pixel positions not passed through kPicture. The
      // column height argument builds on the same 62% floor line as drawCloister.
      for (float x : {70.0f, 954.0f}) place::drawColumn(c, x, 0, c.height() * 0.62f + 20, 70, rgb(0x6A6478));
      place::drawCandleStand(c, 620, 700, 170);
      return c;
    }
  }
  // Reached only if kind is none of the twelve enumerators, since every case above returns.
  return Canvas(1024, 768);
}

}  // namespace

// Registers each background as a JPEG under scenes/backgrounds/ whose builder calls
// journeyBackground for its kind. The spyglass view is registered separately, with its function
// passed directly.
void registerJourneyScenePictures(Registry& registry) {
  const std::vector<std::pair<const char*, Backdrop>> backgrounds = {
      {"quillhaven_harbour.jpg", Backdrop::Harbour}, {"quillhaven_harbour_dusk.jpg", Backdrop::HarbourDusk},
      {"lighthouse_lamp.jpg", Backdrop::Lamp},       {"lighthouse_lamp_lit.jpg", Backdrop::LampLit},
      {"frosted_path.jpg", Backdrop::Path},          {"frosted_path_dawn.jpg", Backdrop::PathDawn},
      {"frostwater_falls.jpg", Backdrop::Falls},     {"frostwater_falls_vision.jpg", Backdrop::FallsVision},
      {"bell_tower.jpg", Backdrop::Bells},           {"bell_tower_ringing.jpg", Backdrop::BellsRinging},
      {"moonlit_cloister.jpg", Backdrop::Cloister},  {"moonlit_cloister_glow.jpg", Backdrop::CloisterGlow},
  };
  for (const auto& [file, kind] : backgrounds) {
    // kind is copied into k, and the lambda captures k by value, so each registered builder keeps
    // its own kind after the loop moves on.
    const Backdrop k = kind;
    addJpegPicture(registry, std::string("scenes/backgrounds/") + file, "8", [k] { return journeyBackground(k); });
  }
  addJpegPicture(registry, "scenes/backgrounds/quillhaven_banner.jpg", "2", spyglassView);
}

}  // namespace pack
