// Pictures of the picture puzzle: the five storybook scenes to be reassembled (each a sheet of the
// solved look above the faded, unsolved look, cut by the game into 40 tiles of 128 x 128), their
// pinned previews, the board's frame, the tile highlights and the brass pin.
#include "puzzles/jigsaw_pictures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "art/style.h"
#include "frontend/landscape.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

// One tile's side in pixels; the scene is 5 by 4 of these, 20 tiles per look.
constexpr int kJigsawTile = 128;
// 640 wide, so a sheet of two looks stacked is 640 x 1024, five columns by eight rows: the 40
// cells the registration below declares.
constexpr int kPictureW = 5 * kJigsawTile;  // 640
constexpr int kPictureH = 4 * kJigsawTile;  // 512

// ---- The scenes

LandscapeStyle baseStyle(std::uint32_t seed, std::uint32_t skyTop, std::uint32_t skyMiddle, std::uint32_t horizon,
                         std::uint32_t far, std::uint32_t near, std::uint32_t fore, std::uint32_t moon) {
  // Only the colours and the seed are filled in here; each scene sets the moon, stars, castle,
  // fireflies and tree line itself after the call.
  LandscapeStyle s;
  s.seed = seed;
  s.skyTop = rgb(skyTop);
  s.skyMiddle = rgb(skyMiddle);
  s.horizon = rgb(horizon);
  s.farHills = rgb(far);
  s.nearHills = rgb(near);
  s.foreground = rgb(fore);
  s.moonColor = rgb(moon);
  return s;
}

// A woven band of diamonds just inside the picture's edge, as on a tapestry's border.
void tapestryBorder(Canvas& c, Color field, Color diamond) {
  const int w = c.width(), h = c.height();
  const float band = 26;
  // Four overlapping strips, one per edge; the corners lie in two strips but the mask just covers
  // them once.
  Mask ring(w, h);
  addRect(ring, 0, 0, static_cast<float>(w), band);
  addRect(ring, 0, h - band, static_cast<float>(w), band);
  addRect(ring, 0, 0, band, static_cast<float>(h));
  addRect(ring, w - band, 0, band, static_cast<float>(h));
  c.fill(ring, solid(field));
  Mask diamonds(w, h);
  // Diamonds every 32 pixels starting at the band's inner edge, each centred 16 further on; on the
  // 640 wide picture x runs 26, 58, ... 602, nineteen diamonds along the top and bottom.
  for (float x = band; x < w - band; x += 32) {
    addPolygon(diamonds, regularPolygon(x + 16, band / 2, 4, 9));
    addPolygon(diamonds, regularPolygon(x + 16, h - band / 2, 4, 9));
  }
  for (float y = band; y < h - band; y += 32) {
    addPolygon(diamonds, regularPolygon(band / 2, y + 16, 4, 9));
    addPolygon(diamonds, regularPolygon(w - band / 2, y + 16, 4, 9));
  }
  // A round stud at each of the four corner squares, where the along-edge rows of diamonds stop.
  for (float x : {band / 2, w - band / 2})
    for (float y : {band / 2, h - band / 2}) addEllipse(diamonds, x, y, 8, 8);
  c.fill(diamonds, solid(diamond));
  Mask inner(w, h);
  addRect(inner, band, band, w - 2 * band, 3);
  addRect(inner, band, h - band - 3, w - 2 * band, 3);
  addRect(inner, band, band, 3, h - 2 * band);
  addRect(inner, w - band - 3, band, 3, h - 2 * band);
  c.fill(inner, solid(palette::gold));
}

// A fine over-and-under weave laid over the whole picture.
void weave(Canvas& c, float strength) {
  c.fillAll(
      [strength](float x, float y) {
        // u and v each lie in [-1, 1], so 0.5 + 0.25 * (u + v) stays in [0, 1] and k in [1 -
        // strength, 1]; with strength 0.18 a pixel is darkened by at most 18%.
        const float u = std::sin(x * 1.4f) * std::sin(y * 0.35f);
        const float v = std::sin(y * 1.4f) * std::sin(x * 0.35f);
        const float k = 1 - strength * (0.5f + 0.25f * (u + v));
        // Green and blue are scaled a little further than red, so the multiply also warms the
        // picture slightly.
        return Color(k, k * 0.97f, k * 0.92f);
      },
      Blend::Multiply);
}

// A stag in silhouette, standing on the hill at (cx, footY).
void stag(Canvas& c, float cx, float footY, Color colour) {
  // Every part goes into one mask and is filled once, so where body, neck and legs overlap the
  // colour does not build up.
  Mask m(c.width(), c.height());
  addEllipse(m, cx, footY - 58, 40, 20);                         // body
  addCapsule(m, cx + 28, footY - 66, cx + 44, footY - 100, 12);  // neck
  addEllipse(m, cx + 50, footY - 104, 14, 9);                    // head
  // Four legs, two under the rump and two under the chest, each running from just below the body
  // down to footY.
  for (float dx : {-28.0f, -16.0f, 20.0f, 32.0f}) addCapsule(m, cx + dx, footY - 50, cx + dx, footY, 4.5f);
  addCapsule(m, cx - 38, footY - 62, cx - 48, footY - 52, 4);  // tail
  // The antler block is mirrored by side, each antler a beam with two tines, rooted just above the
  // head.
  for (float side : {-1.0f, 1.0f}) {                           // antlers
    const float bx = cx + 46 + side * 4, by = footY - 110;
    addCapsule(m, bx, by, bx + side * 16 - 6, by - 34, 2.5f);
    addCapsule(m, bx + side * 6 - 2, by - 14, bx + side * 20, by - 22, 2.2f);
    addCapsule(m, bx + side * 12 - 4, by - 26, bx + side * 26 - 4, by - 38, 2.2f);
  }
  c.fill(m, solid(colour));
}

// A woven cloud: overlapping puffs with a darker thread outlining them and a lighter crown.
void tapestryCloud(Canvas& c, float x, float y, float scale) {
  Mask cloud(c.width(), c.height());
  // Each row is a puff's offset from (x, y) and its size, all scaled; a puff is an ellipse 1.2
  // size wide and 0.8 size tall.
  static constexpr float kPuffs[][3] = {{-40, 6, 20}, {-18, -8, 24}, {8, -14, 26},
                                        {32, -4, 22}, {50, 8, 16},   {0, 10, 30}};
  for (const auto& p : kPuffs)
    addEllipse(cloud, x + p[0] * scale, y + p[1] * scale, p[2] * scale * 1.2f, p[2] * scale * 0.8f);
  Mask flat(c.width(), c.height());
  // Cutting away everything from 12 scaled units below y gives the cloud a flat base.
  addRect(flat, x - 80 * scale, y + 12 * scale, 160 * scale, 40 * scale);
  cloud = subtracted(cloud, flat);
  // The outline is laid first so the cloud's own fill covers its inner side and leaves a dark
  // thread round the edge.
  c.fill(outlineOf(cloud, 2), solid(rgb(0x5A6A8A)), Blend::Over, 0.8f);
  c.fill(cloud, linearGradient(0, y - 30 * scale, 0, y + 14 * scale, {{0, rgb(0xFFF8E8)}, {1, rgb(0xC8D0DC)}}));
  // The cloud minus itself moved down 5 pixels leaves only a sliver along its top edges, painted
  // white as the crown.
  c.fill(subtracted(cloud, shifted(cloud, 0, 5)), solid(rgb(0xFFFFFF)), Blend::Over, 0.8f);
  Mask threads(c.width(), c.height());
  for (int i = 0; i < 3; ++i)
    addCapsule(threads, x - 30 * scale + i * 22 * scale, y + 4 * scale, x - 14 * scale + i * 22 * scale, y + 4 * scale,
               1.5f);
  // Three short horizontal stitches, clipped to the cloud so none shows in the sky.
  c.fill(intersected(threads, cloud), solid(rgb(0x8A9AB8)), Blend::Over, 0.8f);
}

// A flower of the meadow in a tapestry's millefleur manner: five petals round a gold heart.
void tapestryFlower(Canvas& c, float x, float y, float r, Color petal) {
  Mask petals(c.width(), c.height());
  for (int i = 0; i < 5; ++i) {
    // Petals start straight up (the minus a quarter turn) and step 72 degrees round the centre,
    // each at 0.7 r out with radius 0.55 r.
    const float a = 2 * kPi * static_cast<float>(i) / 5 - kPi / 2;
    addEllipse(petals, x + std::cos(a) * r * 0.7f, y + std::sin(a) * r * 0.7f, r * 0.55f, r * 0.55f);
  }
  Mask stem(c.width(), c.height());
  addCapsule(stem, x, y, x - r * 0.4f, y + r * 2.6f, 1.6f);
  addEllipse(stem, x - r * 0.9f, y + r * 1.6f, r * 0.7f, r * 0.3f);
  // The stem and leaf are filled before the petals so the flower head covers the stem's top.
  c.fill(stem, solid(rgb(0x3A7A34)));
  c.fill(outlineOf(petals, 1.2f), solid(rgb(0x2A1A10)), Blend::Over, 0.7f);
  c.fill(petals, solid(petal));
  Mask heart(c.width(), c.height());
  addEllipse(heart, x, y, r * 0.35f, r * 0.35f);
  c.fill(heart, solid(rgb(0xF0C040)));
}

Canvas tapestryScene() {
  LandscapeStyle s = baseStyle(101, 0x1E4A6E, 0x6AA0B8, 0xF4DE9A, 0x3E7A4E, 0x24583A, 0x0E2A1A, 0xFFF2C0);
  s.moonX = 0.22f, s.moonY = 0.24f, s.moonRadius = 0.08f;
  s.stars = false, s.castle = true, s.castleX = 0.72f, s.fireflies = 30, s.treeLine = 1.4f;
  // Everything after this is drawn over the landscape in order, so later shapes cover earlier
  // ones.
  Canvas c = drawLandscape(kPictureW, kPictureH, s);
  // The sky: clouds of different shapes and a flight of swallows, so no two sky pieces look alike.
  tapestryCloud(c, 330, 72, 1.0f);
  tapestryCloud(c, 560, 150, 0.7f);
  tapestryCloud(c, 90, 232, 0.6f);
  tapestryCloud(c, 250, 190, 0.55f);
  Mask birds(kPictureW, kPictureH);
  // Each row is a swallow's x, y and size; the size times 10 gives the half span k.
  static constexpr float kBirds[][3] = {{420, 60, 1.0f}, {448, 78, 0.8f}, {470, 50, 0.9f}, {500, 90, 0.7f},
                                        {200, 62, 0.8f}, {80, 110, 0.7f}, {600, 60, 0.8f}};
  for (const auto& b : kBirds) {
    const float x = b[0], y = b[1], k = b[2] * 10;
    std::vector<Point> wing;
    // Two quadratic arcs meeting at (x, y + 0.15 k) make the swallow's two wings; the point list
    // is then stroked segment by segment.
    appendQuadratic(wing, {x - k, y - k * 0.2f}, {x - k * 0.5f, y - k * 0.7f}, {x, y + k * 0.15f}, 8);
    appendQuadratic(wing, {x, y + k * 0.15f}, {x + k * 0.5f, y - k * 0.7f}, {x + k, y - k * 0.2f}, 8);
    for (std::size_t i = 0; i + 1 < wing.size(); ++i)
      addCapsule(birds, wing[i].x, wing[i].y, wing[i + 1].x, wing[i + 1].y, 2.4f);
  }
  c.fill(birds, solid(rgb(0x1A2030)));
  // Pennants flying from the castle's towers.
  for (auto [x, y, colour] :
       {std::tuple{430.0f, 258.0f, 0xC02A2Au}, {492.0f, 240.0f, 0xE8C040u}, {540.0f, 272.0f, 0x2A5AC0u}}) {
    Mask pole(kPictureW, kPictureH), flag(kPictureW, kPictureH);
    addCapsule(pole, x, y, x, y - 34, 1.5f);
    addPolygon(flag, {{x, y - 34}, {x + 26, y - 28}, {x + 20, y - 24}, {x + 28, y - 18}, {x, y - 20}});
    c.fill(pole, solid(rgb(0x2A1A10)));
    c.fill(flag, solid(rgb(colour)));
    c.fill(outlineOf(flag, 1), solid(rgb(0x2A1A10)), Blend::Over, 0.6f);
  }
  // The stag's feet at y 420 put its legs between x 222 and 282 and its body above y 370.
  stag(c, 250, 420, rgb(0x3A1E12));
  // The meadow in front: flowers of many colours scattered thickly, a hare and a fox.
  static constexpr std::uint32_t kPetals[] = {0xE84A5A, 0xF4F0E0, 0x5A8AE8, 0xF0B030, 0xB060D0, 0xF08AB0};
  // Seventy flowers scattered by hash with seed 303 over x 30 to 610, y 392 to 480; colours cycle
  // through the six petal colours by index.
  for (int i = 0; i < 70; ++i) {
    const float x = 30 + hash01(i, 1, 303) * 580, y = 392 + hash01(i, 2, 303) * 88;
    // Skips flowers in a box round the stag's legs so they stay readable; a flower at (250, 410)
    // is dropped, one at (250, 430) kept.
    if (x > 190 && x < 310 && y < 426) continue;  // the stag's legs stay clear
    tapestryFlower(c, x, y, 4.5f + hash01(i, 3, 303) * 3.5f, rgb(kPetals[i % 6]));
  }
  // A sparser, smaller second scatter higher up, at y 300 to 380, with colours offset by two so
  // neighbouring rows differ.
  for (int i = 0; i < 26; ++i) {
    const float x = 30 + hash01(i, 4, 303) * 580, y = 300 + hash01(i, 5, 303) * 80;
    tapestryFlower(c, x, y, 3 + hash01(i, 6, 303) * 2, rgb(kPetals[(i + 2) % 6]));
  }
  Mask hare(kPictureW, kPictureH);
  addEllipse(hare, 520, 448, 20, 12);
  addEllipse(hare, 540, 436, 9, 8);
  addCapsule(hare, 540, 432, 536, 410, 4);
  addCapsule(hare, 544, 432, 548, 412, 4);
  addEllipse(hare, 500, 446, 6, 6);
  // Outline first, then the fill over it, the same dark-rim manner as the flowers.
  c.fill(outlineOf(hare, 1.5f), solid(rgb(0x2A1A10)));
  c.fill(hare, linearGradient(0, 410, 0, 460, {{0, rgb(0xC8A070)}, {1, rgb(0x8A6038)}}));
  Mask fox(kPictureW, kPictureH);
  const float fx = 420, fy = 452;  // the fox's body
  addEllipse(fox, fx, fy, 26, 11);
  addPolygon(fox, {{fx + 20, fy - 8}, {fx + 42, fy - 14}, {fx + 36, fy + 2}, {fx + 22, fy + 6}});
  addPolygon(fox, {{fx + 28, fy - 10}, {fx + 32, fy - 22}, {fx + 36, fy - 10}});
  addCapsule(fox, fx - 24, fy, fx - 50, fy - 12, 7);
  for (float lx : {-16.0f, -6.0f, 8.0f, 16.0f}) addCapsule(fox, fx + lx, fy + 4, fx + lx, fy + 20, 2.5f);
  c.fill(outlineOf(fox, 1.5f), solid(rgb(0x2A1A10)));
  c.fill(fox, solid(rgb(0xD86A20)));
  Mask tip(kPictureW, kPictureH);
  // The white tip sits at the far end of the tail capsule, at (fx - 50, fy - 12).
  addEllipse(tip, fx - 50, fy - 12, 7, 5);
  c.fill(tip, solid(rgb(0xF4F0E0)));
  // The weave is laid before the border, so the border stays unwoven and crisp.
  weave(c, 0.18f);
  tapestryBorder(c, rgb(0x7A1E22), rgb(0xE8C070));
  return c;
}

// Small motifs that give each piece of a scene something of its own.
void bat(Canvas& c, float x, float y, float k, Color colour) {
  // All sizes are multiples of k; one body and two mirrored wings with a scalloped trailing edge,
  // filled as one mask.
  Mask m(c.width(), c.height());
  addEllipse(m, x, y, 3 * k, 4 * k);
  for (float side : {-1.0f, 1.0f}) {
    addPolygon(m, {{x, y - 2 * k},
                   {x + side * 6 * k, y - 6 * k},
                   {x + side * 14 * k, y - 3 * k},
                   {x + side * 11 * k, y + 1 * k},
                   {x + side * 8 * k, y - 1 * k},
                   {x + side * 5 * k, y + 3 * k},
                   {x, y + 2 * k}});
  }
  c.fill(m, solid(colour));
}

void candle(Canvas& c, float x, float baseY, float height) {
  Mask wax(c.width(), c.height()), flame(c.width(), c.height());
  addRoundRect(wax, x - 7, baseY - height, 14, height, 3);
  std::vector<Point> f;
  // Two quadratic arcs from the flame's tip 22 above the wax down to 2 above it and back make a
  // closed teardrop.
  appendQuadratic(f, {x, baseY - height - 22}, {x + 9, baseY - height - 6}, {x, baseY - height - 2}, 8);
  appendQuadratic(f, {x, baseY - height - 2}, {x - 9, baseY - height - 6}, {x, baseY - height - 22}, 8);
  addPolygon(flame, f);
  // The glow goes down before the wax and flame so it lies behind them.
  glow(c, flame, 16, rgb(0xFFB040), 0.8f);
  c.fill(wax, linearGradient(x - 7, 0, x + 7, 0, {{0, rgb(0xF4E8D0)}, {1, rgb(0xB8A080)}}));
  c.fill(flame, linearGradient(0, baseY - height - 22, 0, baseY - height, {{0, rgb(0xFFF0A0)}, {1, rgb(0xFF7A20)}}));
  Mask holder(c.width(), c.height());
  addEllipse(holder, x, baseY, 14, 5);
  paintGold(c, holder, baseY - 5, baseY + 5);
}

void toadstool(Canvas& c, float x, float baseY, float k) {
  Mask stalk(c.width(), c.height()), cap(c.width(), c.height()), spots(c.width(), c.height());
  addRoundRect(stalk, x - 4 * k, baseY - 16 * k, 8 * k, 16 * k, 3 * k);
  addEllipse(cap, x, baseY - 16 * k, 14 * k, 9 * k);
  Mask under(c.width(), c.height());
  // Removing everything from 14 k above the base down leaves the cap a dome with a flat underside
  // just above the stalk's top.
  addRect(under, x - 16 * k, baseY - 14 * k, 32 * k, 12 * k);
  cap = subtracted(cap, under);
  for (int i = 0; i < 4; ++i)
    addEllipse(spots, x - 8 * k + i * 5 * k, baseY - 20 * k + (i % 2) * 3 * k, 1.8f * k, 1.5f * k);
  c.fill(stalk, solid(rgb(0xE8DCC0)));
  c.fill(cap, linearGradient(0, baseY - 25 * k, 0, baseY - 14 * k, {{0, rgb(0xE83A2A)}, {1, rgb(0x8A1A12)}}));
  // Spots are clipped to the cap so those near its rim don't spill into the sky.
  c.fill(intersected(spots, cap), solid(rgb(0xFFF4E0)));
}

Canvas winterScene() {
  LandscapeStyle s = baseStyle(202, 0x0C1A3A, 0x3A6A9E, 0xDCEEF8, 0x8AAAC8, 0x5A7EA6, 0x1A2A44, 0xF4FAFF);
  s.moonX = 0.2f, s.moonY = 0.2f, s.moonRadius = 0.07f;
  s.stars = true, s.castle = false, s.fireflies = 0, s.treeLine = 1.8f;
  Canvas c = drawLandscape(kPictureW, kPictureH, s);
  // Threads of a loom hanging from a beam across the sky, in the colours of a winter cloak.
  const Color threads[] = {rgb(0xC03A3A), rgb(0xE8C060), rgb(0x3A7AC0), rgb(0xF0F0F0), rgb(0x4AA070)};
  Mask beam(kPictureW, kPictureH);
  addRoundRect(beam, 300, 40, 300, 22, 8);
  // The beam's shadow is laid first, then the threads, then the beam's wood, so the beam covers
  // the threads' upper ends.
  dropShadow(c, beam, 0, 4, 4, 0.5f);
  // Fourteen threads, x 316 to 576, colours cycling through five; their length steps by 24 with i
  // % 3 and the sine sways each foot a little.
  for (int i = 0; i < 14; ++i) {
    Mask thread(kPictureW, kPictureH);
    const float x = 316 + i * 20.0f;
    addCapsule(thread, x, 60, x + std::sin(i * 1.3f) * 6, 160 + (i % 3) * 24.0f, 3.5f);
    c.fill(thread, solid(threads[i % 5]));
  }
  Canvas wood(kPictureW, kPictureH);
  paintWood(wood, beam, 29);
  c.draw(wood, 0, 0);
  Mask flake(kPictureW, kPictureH);
  addPolygon(flake, starPoints(150, 230, 6, 48, 12, -90));
  glow(c, flake, 14, rgb(0xCFE8FF), 0.6f);
  c.fill(flake, solid(rgb(0xF4FAFF)));
  // A cottage in the snow with lit windows and smoke from its chimney.
  Mask walls(kPictureW, kPictureH);
  addRect(walls, 430, 372, 120, 74);
  Mask roof(kPictureW, kPictureH);
  addPolygon(roof, {{414, 378}, {490, 318}, {566, 378}});
  Mask chimney(kPictureW, kPictureH);
  addRect(chimney, 522, 322, 16, 34);
  // One shadow for the union of walls, roof and chimney, so where they overlap it is not darkened
  // twice.
  dropShadow(c, united(united(walls, roof), chimney), 6, 6, 6, 0.6f);
  Canvas timber(kPictureW, kPictureH);
  paintWood(timber, walls, 2930);
  c.draw(timber, 0, 0);
  // The chimney is filled before the roof, which spans 318 to 378 and covers the chimney's lower
  // part.
  c.fill(chimney, solid(rgb(0x5A4A48)));
  c.fill(roof, linearGradient(0, 318, 0, 378, {{0, rgb(0xFFFFFF)}, {1, rgb(0xB8CCE0)}}));
  Mask windows(kPictureW, kPictureH);
  addRect(windows, 446, 392, 22, 20);
  addRect(windows, 512, 392, 22, 20);
  addRoundRect(windows, 478, 404, 22, 42, 6);
  glow(c, windows, 16, rgb(0xFFB040), 0.7f);
  c.fill(windows, solid(rgb(0xFFD070)));
  // Five puffs rising 20 pixels apiece, each larger and fainter: opacity 0.5, 0.42, 0.34, 0.26,
  // 0.18.
  for (int i = 0; i < 5; ++i) {
    Mask puff(kPictureW, kPictureH);
    addEllipse(puff, 532 + i * 9.0f + std::sin(i * 1.7f) * 6, 306 - i * 20.0f, 9 + i * 3.0f, 7 + i * 2.0f);
    c.fill(blurred(puff, 3), solid(rgb(0xD8E0EC)), Blend::Over, 0.5f - i * 0.08f);
  }
  // Snow drifts in front of everything.
  Mask drifts(kPictureW, kPictureH);
  // Seven drifts 110 apart from x 0 to 660, heights cycling by i % 3, overlapping along the bottom
  // edge.
  for (int i = 0; i < 7; ++i) addEllipse(drifts, i * 110.0f, 500, 90, 30 + (i % 3) * 8.0f);
  c.fill(drifts, linearGradient(0, 465, 0, 512, {{0, rgb(0xF4FAFF)}, {1, rgb(0xA8C0DC)}}));
  // A snowman by a fence, and a sled left in the drifts.
  Mask fence(kPictureW, kPictureH), snowCaps(kPictureW, kPictureH);
  // Eight posts 30 apart whose tops step with i % 3, each given a snow cap centred on its top.
  for (int i = 0; i < 8; ++i) {
    const float x = 24 + i * 30.0f, top = 418 + (i % 3) * 4.0f;
    addRect(fence, x, top, 9, 70);
    addEllipse(snowCaps, x + 4.5f, top, 7, 4);
  }
  // Two rails across all posts go into the same fence mask, so posts and rails get one wood
  // painting.
  addRect(fence, 20, 436, 236, 7);
  addRect(fence, 20, 462, 236, 7);
  Canvas rails(kPictureW, kPictureH);
  paintWood(rails, fence, 4455);
  c.draw(rails, 0, 0);
  // Snow caps go on after the wood so they sit over the post tops.
  c.fill(snowCaps, solid(rgb(0xF4FAFF)));
  Mask snowman(kPictureW, kPictureH);
  // Three balls from the base up; their single shadow and single gradient make them read as one
  // body.
  addEllipse(snowman, 330, 452, 30, 26);
  addEllipse(snowman, 330, 412, 21, 19);
  addEllipse(snowman, 330, 380, 14, 14);
  dropShadow(c, snowman, 4, 4, 5, 0.4f);
  c.fill(snowman, radialGradient(322, 400, 70, {{0, rgb(0xFFFFFF)}, {1, rgb(0xB8CCE4)}}));
  Mask scarf(kPictureW, kPictureH), nose(kPictureW, kPictureH), coal(kPictureW, kPictureH), hat(kPictureW, kPictureH);
  addRoundRect(scarf, 312, 390, 36, 8, 4);
  addCapsule(scarf, 340, 394, 346, 418, 5);
  addPolygon(nose, {{330, 380}, {350, 384}, {330, 386}});
  for (float y : {404.0f, 418.0f, 432.0f}) addEllipse(coal, 330, y, 2.5f, 2.5f);
  addEllipse(coal, 325, 375, 2, 2);
  addEllipse(coal, 335, 375, 2, 2);
  addRect(hat, 318, 346, 24, 22);
  addRect(hat, 312, 366, 36, 4);
  c.fill(scarf, solid(rgb(0xC03A3A)));
  c.fill(nose, solid(rgb(0xF08A20)));
  c.fill(coal, solid(rgb(0x1A1A20)));
  c.fill(hat, solid(rgb(0x1E1E2A)));
  Mask arms(kPictureW, kPictureH);
  addCapsule(arms, 310, 410, 282, 392, 2);
  addCapsule(arms, 350, 410, 380, 390, 2);
  addCapsule(arms, 288, 396, 282, 384, 1.5f);
  c.fill(arms, solid(rgb(0x4A2A14)));
  Mask sled(kPictureW, kPictureH), runner(kPictureW, kPictureH);
  addRoundRect(sled, 560, 462, 64, 10, 3);
  addCapsule(runner, 556, 478, 626, 478, 2.5f);
  addCapsule(runner, 626, 478, 632, 468, 2.5f);
  addCapsule(runner, 570, 472, 570, 478, 2);
  addCapsule(runner, 612, 472, 612, 478, 2);
  Canvas sledWood(kPictureW, kPictureH);
  paintWood(sledWood, sled, 4466);
  c.draw(sledWood, 0, 0);
  c.fill(runner, solid(rgb(0xA01A1A)));
  // Seventy snow sparkles over the top 80% of the picture, leaving the drifts along the bottom
  // clear.
  sparkles(c, 70, 0, 0, kPictureW, kPictureH * 0.8f, 2, 6, rgb(0xFFFFFF), 2029);
  return c;
}

Canvas mapScene() {
  Canvas c(kPictureW, kPictureH);
  // A mask filled with 1 everywhere, so the parchment covers the whole picture.
  Mask all(kPictureW, kPictureH, 1);
  paintParchment(c, all, 404);
  // Islands of land where the noise rises, shaded sea around them.
  Mask land(kPictureW, kPictureH);
  Mask shallows(kPictureW, kPictureH);
  for (int y = 0; y < kPictureH; ++y) {
    for (int x = 0; x < kPictureW; ++x) {
      const float n = fbm(x / 110.0f, y / 110.0f, 4, 4040);
      // The noise is reduced by a bowl centred on the picture, so land is likelier near the middle
      // and the edges tend to sea.
      const float dx = (x - 320.0f) / 300, dy = (y - 256.0f) / 240;
      const float v = n - 0.25f * (dx * dx + dy * dy);
      // Land rises from 0 to 1 as v goes from 0.47 to 0.495; shallows from 0.41 to 0.46, so full
      // land always lies inside full shallows. At v 0.44 there is no land but 0.6 shallows.
      land.at(x, y) = std::clamp((v - 0.47f) * 40, 0.0f, 1.0f);
      shallows.at(x, y) = std::clamp((v - 0.41f) * 20, 0.0f, 1.0f);
    }
  }
  // Deep water is the complement of the shallows, darkened most; the shallows outside the land get
  // a lighter tint.
  c.fill(subtracted(Mask(kPictureW, kPictureH, 1), shallows), solid(rgb(0x5A8AA0)), Blend::Multiply, 0.55f);
  c.fill(subtracted(shallows, land), solid(rgb(0x9AC0C0)), Blend::Multiply, 0.5f);
  c.fill(land, [](float x, float y) {
    const float n = fbm(x / 30, y / 30, 3, 4141);
    return mix(rgb(0x9AAA5A), rgb(0x6A7A3A), n);
  });
  c.fill(outlineOf(land, 2), solid(palette::ink), Blend::Over, 0.8f);
  // Little hills and trees on the land.
  Mask hills(kPictureW, kPictureH);
  Mask trees(kPictureW, kPictureH);
  for (int i = 0; i < 120; ++i) {
    const float x = hash01(i, 1, 77) * kPictureW, y = hash01(i, 2, 77) * kPictureH;
    // Only points fully inside the land (mask exactly 1) get a hill or tree, so none sit on the
    // coast or at sea.
    if (land.sample(static_cast<int>(x), static_cast<int>(y)) < 1) continue;
    // Even indices give hills, odd ones trees.
    if (i % 2 == 0) {
      addPolygon(hills, {{x - 10, y + 6}, {x, y - 8}, {x + 10, y + 6}});
    } else {
      addEllipse(trees, x, y - 4, 5, 6);
      addRect(trees, x - 1, y, 2, 5);
    }
  }
  c.fill(hills, solid(rgb(0x7A5A32)));
  c.fill(trees, solid(rgb(0x2A4A22)));
  // A dotted route between two towns, and the compass rose.
  std::vector<Point> route;
  // A curve from one town's square to the other's; every second point gets a dot to make the
  // dotted line.
  appendQuadratic(route, {120, 380}, {300, 160}, {500, 300}, 40);
  Mask dots(kPictureW, kPictureH);
  for (std::size_t i = 0; i < route.size(); i += 2) addEllipse(dots, route[i].x, route[i].y, 3, 3);
  c.fill(dots, solid(rgb(0x8A1A1A)));
  Mask towns(kPictureW, kPictureH);
  // The two towns sit at the route's two ends, (120, 380) and (500, 300).
  addRect(towns, 112, 368, 16, 12);
  addPolygon(towns, {{110, 369}, {120, 358}, {130, 369}});
  addRect(towns, 492, 288, 16, 12);
  addPolygon(towns, {{490, 289}, {500, 278}, {510, 289}});
  c.fill(towns, solid(rgb(0x6A2A1A)));
  Mask cross(kPictureW, kPictureH);
  addCapsule(cross, 494, 236, 506, 248, 2.5f);
  addCapsule(cross, 506, 236, 494, 248, 2.5f);
  c.fill(cross, solid(rgb(0xA01A1A)));
  Mask rose(kPictureW, kPictureH);
  // An eight-pointed dark star under a four-pointed gold one, both centred at (540, 420).
  addPolygon(rose, starPoints(540, 420, 8, 56, 14, -90));
  Mask roseMain(kPictureW, kPictureH);
  addPolygon(roseMain, starPoints(540, 420, 4, 64, 12, -90));
  c.fill(rose, solid(rgb(0x3A2A1A)));
  paintGold(c, roseMain, 356, 484);
  c.fill(outlineOf(roseMain, 1.5f), solid(palette::ink));
  addRing(rose, 540, 420, 30, 27);
  c.fill(rose, solid(palette::ink), Blend::Over, 0.7f);
  // A sea serpent's coils in the open water.
  Mask serpent(kPictureW, kPictureH);
  // Three rings along y 200; removing everything below that line leaves their upper halves as
  // coils above the water.
  for (int i = 0; i < 3; ++i) addRing(serpent, 460 + i * 30.0f, 200, 14, 9);
  Mask water(kPictureW, kPictureH);
  addRect(water, 440, 200, 120, 30);
  c.fill(subtracted(serpent, water), solid(rgb(0x2A6A5A)));
  vignette(c, 0.5f);
  return c;
}

Canvas spiderScene() {
  LandscapeStyle s = baseStyle(505, 0x0A0A18, 0x2A2A48, 0x7A6A8A, 0x28263A, 0x181624, 0x050408, 0xF0ECFF);
  s.moonX = 0.5f, s.moonY = 0.42f, s.moonRadius = 0.2f;
  s.stars = true, s.castle = false, s.fireflies = 40, s.treeLine = 2.6f;
  Canvas c = drawLandscape(kPictureW, kPictureH, s);
  // A great web across the moon: spokes, then a spiral of silk, then dew.
  const float cx = 320, cy = 210;
  Mask web(kPictureW, kPictureH);
  const int spokes = 14;
  for (int i = 0; i < spokes; ++i) {
    const float a = 2 * kPi * i / spokes;
    // Spokes are stretched wider than tall, 300 against 230, to match the spiral's 1.3 horizontal
    // stretch.
    addCapsule(web, cx, cy, cx + std::cos(a) * 300, cy + std::sin(a) * 230, 1.4f);
  }
  for (float r = 16; r < 210; r += 13) {
    for (int i = 0; i < spokes; ++i) {
      const float a0 = 2 * kPi * i / spokes, a1 = 2 * kPi * (i + 1) / spokes;
      // Each segment raises the radius by 13 / 14, so after one turn it has grown by the full 13
      // and meets the next round: a continuous spiral. From r 16, spoke 0 is at 16 and spoke 1 at
      // about 16.93.
      const float r0 = r + 13.0f * i / spokes, r1 = r + 13.0f * (i + 1) / spokes;
      addCapsule(web, cx + std::cos(a0) * r0 * 1.3f, cy + std::sin(a0) * r0, cx + std::cos(a1) * r1 * 1.3f,
                 cy + std::sin(a1) * r1, 1.1f);
    }
  }
  // The glow is laid under the silk so the strands get a soft halo.
  glow(c, web, 3, rgb(0xB0C0FF), 0.35f);
  c.fill(web, solid(rgb(0xE8ECFF)), Blend::Over, 0.85f);
  sparkles(c, 40, cx - 260, cy - 190, 520, 380, 2, 5, rgb(0xCFE0FF), 5454);
  // The spider, hanging on its thread.
  Mask spider(kPictureW, kPictureH);
  // The thread runs from the top edge down to the head; the abdomen and head are ellipses below
  // it.
  addCapsule(spider, 420, 0, 420, 300, 1.2f);
  addEllipse(spider, 420, 318, 16, 20);
  addEllipse(spider, 420, 296, 10, 9);
  // Four legs per side, each bent in two segments: out and up to the knee, then down and out.
  for (int side : {-1, 1})
    for (int k = 0; k < 4; ++k) {
      const float y = 300 + k * 8.0f;
      addCapsule(spider, 420, y, 420 + side * 26.0f, y - 10 + k * 6.0f, 2);
      addCapsule(spider, 420 + side * 26.0f, y - 10 + k * 6.0f, 420 + side * 36.0f, y + 12 + k * 6.0f, 1.8f);
    }
  c.fill(spider, solid(rgb(0x0A0810)));
  for (auto [x, y, k] : {std::tuple{60.0f, 500.0f, 1.4f},
                         {150.0f, 470.0f, 0.9f},
                         {250.0f, 498.0f, 1.1f},
                         {470.0f, 486.0f, 1.3f},
                         {560.0f, 500.0f, 0.8f},
                         {610.0f, 470.0f, 1.0f}})
    toadstool(c, x, y, k);
  // The eyes are drawn last so nothing covers their red.
  Mask eyes(kPictureW, kPictureH);
  addEllipse(eyes, 416, 294, 2.2f, 2.2f);
  addEllipse(eyes, 424, 294, 2.2f, 2.2f);
  c.fill(eyes, solid(rgb(0xFF5040)));
  return c;
}

Canvas crownScene() {
  LandscapeStyle s = baseStyle(606, 0x1A0606, 0x6A1A10, 0xFF9A4A, 0x4A1A14, 0x2A0E0C, 0x0C0404, 0xFFC870);
  s.moonX = 0.8f, s.moonY = 0.3f, s.moonRadius = 0.09f;
  s.stars = false, s.castle = true, s.castleX = 0.16f, s.fireflies = 20, s.treeLine = 0.8f;
  Canvas c = drawLandscape(kPictureW, kPictureH, s);
  // A velvet cushion with the crown on it, split by a crack.
  Mask cushion(kPictureW, kPictureH);
  addRoundRect(cushion, 190, 350, 280, 70, 30);
  // Shadow first, then the velvet gradient, then a bevel to round the cushion.
  dropShadow(c, cushion, 0, 10, 12, 0.7f);
  c.fill(cushion, linearGradient(0, 350, 0, 420, {{0, rgb(0x8A1A4A)}, {1, rgb(0x3A0820)}}));
  bevel(c, cushion, 10, 0.5f);
  Mask tassels(kPictureW, kPictureH);
  for (float x : {196.0f, 464.0f}) {
    addEllipse(tassels, x, 394, 7, 7);
    addPolygon(tassels, {{x - 5, 398}, {x + 5, 398}, {x + 10, 430}, {x - 10, 430}});
  }
  paintGold(c, tassels, 380, 442);
  Mask crown(kPictureW, kPictureH);
  // A nine point outline whose four peaks, at x 210, 290, 370 and 450, carry the jewels placed
  // below.
  addPolygon(
      crown,
      {{220, 360}, {210, 220}, {260, 290}, {290, 190}, {330, 280}, {370, 190}, {400, 290}, {450, 220}, {440, 360}});
  Mask band(kPictureW, kPictureH);
  addRoundRect(band, 214, 320, 232, 44, 6);
  // Crown and band are joined so the glow, shadow and gold each go down once for the whole shape.
  Mask whole = united(crown, band);
  glow(c, whole, 24, rgb(0xFFC060), 0.4f);
  dropShadow(c, whole, 4, 8, 8, 0.6f);
  paintGold(c, whole, 190, 364);
  c.fill(outlineOf(band, 1.5f), solid(palette::goldDark));
  for (auto [x, y] : {std::pair{210.0f, 214.0f}, {290.0f, 184.0f}, {370.0f, 184.0f}, {450.0f, 214.0f}})
    paintJewel(c, x, y, 10, palette::gold.scaled(1));
  paintJewel(c, 330, 342, 14, palette::ruby);
  paintJewel(c, 270, 342, 10, palette::sapphire);
  paintJewel(c, 390, 342, 10, palette::emerald);
  // A zigzag down the crown's middle, stroked and then clipped to the crown so it never crosses
  // the sky.
  std::vector<Point> crack = {{326, 186}, {336, 230}, {322, 262}, {340, 300}, {328, 330}, {338, 366}};
  Mask crackMask(kPictureW, kPictureH);
  for (std::size_t i = 0; i + 1 < crack.size(); ++i)
    addCapsule(crackMask, crack[i].x, crack[i].y, crack[i + 1].x, crack[i + 1].y, 2.2f);
  c.fill(intersected(crackMask, whole), solid(rgb(0x1A0A04)));
  sparkles(c, 16, 200, 180, 260, 200, 4, 12, rgb(0xFFF0C0), 6666);
  for (auto [x, y, k] : {std::tuple{60.0f, 50.0f, 1.4f},
                         {150.0f, 80.0f, 1.0f},
                         {240.0f, 40.0f, 1.2f},
                         {330.0f, 100.0f, 0.8f},
                         {420.0f, 50.0f, 1.1f},
                         {600.0f, 100.0f, 0.9f},
                         {40.0f, 150.0f, 0.8f}})
    bat(c, x, y, k, rgb(0x1A0604));
  // Four candles of different heights, all on the same base line at y 494.
  for (auto [x, h] : {std::pair{60.0f, 40.0f}, {140.0f, 64.0f}, {520.0f, 52.0f}, {600.0f, 30.0f}}) candle(c, x, 494, h);
  Mask rug(kPictureW, kPictureH);
  addRect(rug, 180, 452, 300, 60);
  c.fill(rug, linearGradient(0, 452, 0, 512, {{0, rgb(0x6A0A2A)}, {1, rgb(0x3A0418)}}));
  Mask rugPattern(kPictureW, kPictureH);
  // Nine diamonds 33 pixels apart along the rug's middle and a gold stripe near each of its long
  // edges.
  for (int i = 0; i < 9; ++i) addPolygon(rugPattern, regularPolygon(198 + i * 33.0f, 482, 4, 10));
  addRect(rugPattern, 180, 456, 300, 3);
  addRect(rugPattern, 180, 506, 300, 3);
  paintGold(c, rugPattern, 452, 512);
  return c;
}

// A puzzle's file stem and the function that draws its solved scene.
struct Puzzle {
  const char* name;  // the level files' FILE is <name>.png, PREVIEWFILE <name>_preview.png
  Canvas (*draw)();
};

// finishedScene works out a puzzle's slot by its position in this array, so any Puzzle passed to
// it must be an element of it.
constexpr Puzzle kPuzzles[] = {
    {"tapestry", tapestryScene}, {"winterloom", winterScene}, {"paintedmap", mapScene},
    {"spiderloom", spiderScene}, {"brokencrown", crownScene},
};

// The sheet and the preview both show the finished scene: drawn once for both, by whichever comes first.
const Canvas& finishedScene(const Puzzle& puzzle) {
  // One flag and one slot per puzzle; call_once makes the draw happen just once even if the sheet
  // and the preview are built at the same time.
  static std::once_flag drawn[std::size(kPuzzles)];
  static Canvas scenes[std::size(kPuzzles)];
  // The pointer difference gives the index; for the third entry, paintedmap, i is 2.
  const auto i = static_cast<std::size_t>(&puzzle - kPuzzles);
  std::call_once(drawn[i], [&] { scenes[i] = puzzle.draw(); });
  return scenes[i];
}

// The unsolved look: the same scene washed towards old sepia ink and a little darker, with a blotchy
// wash, so a tile still shows its shapes and something of its colours.
Canvas unsolvedLook(const Canvas& solved, std::uint32_t seed) {
  Canvas c(solved.width(), solved.height());
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const Pixel& p = solved.at(x, y);
      // Luminance with the usual 0.3, 0.59, 0.11 weights, which the sepia tone is built on.
      const float l = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
      const float wash = 0.85f + 0.15f * fbm(x / 40.0f, y / 40.0f, 3, seed);
      // For white with a wash of 1, k is 1.05; then r = (0.62 + 0.38 × 1.05) × 0.9 ≈ 0.92, g ≈
      // 0.86, b ≈ 0.78, a warm, slightly darkened white.
      const float k = (0.1f + 0.95f * l) * wash;
      const float keep = 0.62f;  // of the colour
      // Each channel keeps 62% of its colour and takes 38% of the tone tinted by 1, 0.84 and 0.62,
      // then everything is scaled by 0.9; alpha is kept.
      c.at(x, y) = {(keep * p.r + (1 - keep) * k * 1.0f) * 0.9f, (keep * p.g + (1 - keep) * k * 0.84f) * 0.9f,
                    (keep * p.b + (1 - keep) * k * 0.62f) * 0.9f, p.a};
    }
  }
  return c;
}

// The sheet the game cuts: rows 0-3 the solved look, rows 4-7 the unsolved look.
Canvas puzzleSheet(const Puzzle& puzzle) {
  // The sheet reuses the cached scene, so it and the preview show exactly the same picture.
  const Canvas& solved = finishedScene(puzzle);
  Canvas sheet(kPictureW, 2 * kPictureH);
  sheet.draw(solved, 0, 0);
  // Every puzzle's wash uses seed 77; the unsolved look goes in the lower half, rows 4 to 7 of
  // tiles.
  sheet.draw(unsolvedLook(solved, 77), 0, kPictureH);
  return sheet;
}

// Area-averaged reduction by a whole factor.
Canvas reduced(const Canvas& src, int factor) {
  // Integer division, so with a factor that doesn't divide the size evenly, the trailing rows and
  // columns of the source are left out.
  Canvas out(src.width() / factor, src.height() / factor);
  const float n = static_cast<float>(factor * factor);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      Pixel sum;
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) {
          const Pixel& p = src.at(x * factor + i, y * factor + j);
          sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
        }
      // Each output pixel is the plain mean of factor × factor source pixels, alpha included: four
      // pixels each for factor 2.
      out.at(x, y) = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
    }
  }
  return out;
}

// The preview: a parchment card with the finished picture, its pin point at (256, 40). The card is
// 352 wide so that at the game's scale of 0.4 it stays inside the side panel.
Canvas previewCard(const Puzzle& puzzle) {
  Canvas c(512, 360);
  Mask card(512, 360);
  // The card spans x 80 to 432, so its centre is x 256, the pin point; it spans y 12 to 312.
  addRoundRect(card, 80, 12, 352, 300, 10);
  Canvas paper(512, 360);
  paintParchment(paper, card, 808);
  c.draw(paper, 0, 0);
  // Halving 640 x 512 gives 320 x 256, placed at (96, 44) so it fills x 96 to 416 and y 44 to 300.
  const Canvas picture = reduced(finishedScene(puzzle), 2);  // 320 x 256
  c.draw(picture, 96, 44);
  Mask frame(512, 360);
  // A frame two pixels larger on every side than the picture, so its gold outline runs just
  // outside it.
  addRect(frame, 94, 42, 324, 260);
  c.fill(outlineOf(frame, 2), solid(palette::goldDark));
  return c;
}

// ---- The board's pieces

// The nine-part frame around the grid: each frame is one 128 x 128 cell drawn over an edge cell at the
// grid's scale, so the band lies along the cell's outer sides and leaves the picture's inner part clear.
Canvas jigsawBorderStrip() {
  const float band = 14;
  std::vector<Canvas> cells;
  for (int cell = 0; cell < 9; ++cell) {
    // Cells are in row-major order over a 3 by 3 grid: 0 to 2 top, 3 to 5 middle, 6 to 8 bottom.
    const int col = cell % 3, row = cell / 3;
    Canvas c(kJigsawTile, kJigsawTile);
    // The middle cell has no outer side, so it stays fully transparent.
    if (cell == 4) {
      cells.push_back(c);
      continue;
    }
    Mask m(kJigsawTile, kJigsawTile);
    // A band along each outer side; corner cells get two and edge cells one. Cell 2 (row 0, column
    // 2) gets the top and right bands.
    if (row == 0) addRect(m, 0, 0, kJigsawTile, band);
    if (row == 2) addRect(m, 0, kJigsawTile - band, kJigsawTile, band);
    if (col == 0) addRect(m, 0, 0, band, kJigsawTile);
    if (col == 2) addRect(m, kJigsawTile - band, 0, band, kJigsawTile);
    Canvas wood(kJigsawTile, kJigsawTile);
    paintFramedWood(wood, m, 3, 1212, true);
    c.draw(wood, 0, 0);
    Mask bead(kJigsawTile, kJigsawTile);
    // A 3 pixel gold bead on the band's inner side, clipped to the band mask.
    if (row == 0) addRect(bead, 0, band - 3, kJigsawTile, 3);
    if (row == 2) addRect(bead, 0, kJigsawTile - band, kJigsawTile, 3);
    if (col == 0) addRect(bead, band - 3, 0, 3, kJigsawTile);
    if (col == 2) addRect(bead, kJigsawTile - band, 0, 3, kJigsawTile);
    paintGold(c, intersected(bead, m), 0, kJigsawTile);
    // Only the four corners get a jewel, centred where the two bands cross: for cell 2 at (121,
    // 7).
    if (col != 1 && row != 1) {
      const float x = col == 0 ? band / 2 : kJigsawTile - band / 2;
      const float y = row == 0 ? band / 2 : kJigsawTile - band / 2;
      paintJewel(c, x, y, 8, palette::ruby);
    }
    cells.push_back(c);
  }
  return joinedStrip(cells, kJigsawTile, kJigsawTile);
}

// 0: the misplaced tile's edge (a dark inner rim, a thin light line); 1: the selection glow (drawn
// added at a quarter); 2: the marker of a travelling tile's cell; 3: the crest above the grid.
Canvas highlightStrip() {
  Canvas misplaced(kJigsawTile, kJigsawTile);
  {
    Mask tile(kJigsawTile, kJigsawTile);
    addRect(tile, 0, 0, kJigsawTile, kJigsawTile);
    // The tile minus a blurred, shrunken copy leaves a dark rim about 8 pixels deep that fades
    // inward.
    Mask rim = subtracted(tile, blurred(shrunk(tile, 8), 4));
    misplaced.fill(rim, solid(rgb(0x1A0E06)), Blend::Over, 0.75f);
    Mask line(kJigsawTile, kJigsawTile);
    addRect(line, 2, 2, kJigsawTile - 4, kJigsawTile - 4);
    // The line mask minus itself shrunk by 1.5 leaves a thin outline 2 pixels inside the edge.
    misplaced.fill(subtracted(line, shrunk(line, 1.5f)), solid(rgb(0xE8C070)), Blend::Over, 0.6f);
  }
  Canvas selected(kJigsawTile, kJigsawTile);
  {
    // The whole cell is filled with a warm radial gradient, then an 8 pixel white frame is put
    // round the edge.
    selected.fillAll(radialGradient(64, 64, 90, {{0, rgb(0xFFE8A0)}, {1, rgb(0xFFB040)}}));
    Mask ring(kJigsawTile, kJigsawTile);
    addRect(ring, 0, 0, kJigsawTile, kJigsawTile);
    selected.fill(subtracted(ring, shrunk(ring, 8)), solid(rgb(0xFFFFFF)));
  }
  Canvas target(kJigsawTile, kJigsawTile);
  {
    // Gold brackets at the four corners of the cell.
    Mask sides(kJigsawTile, kJigsawTile);
    // a is the inset from the cell's edge, len each arm's length, t its thickness, far the inset's
    // opposite coordinate (122).
    const float a = 6, len = 32, t = 6, far = kJigsawTile - a;
    // Horizontal arms start at x 6 and x 90 so the right ones end at 122, along the top (y 6) and
    // bottom (y 116).
    for (float x : {a, far - len}) {
      addRect(sides, x, a, len, t);
      addRect(sides, x, far - t, len, t);
    }
    // Vertical arms at x 6 and 116, running down from y 6 and up to y 122, completing the L at
    // each corner.
    for (float x : {a, far - t}) {
      addRect(sides, x, a, t, len);
      addRect(sides, x, far - len, t, len);
    }
    glow(target, sides, 6, rgb(0xFFD27A), 0.8f, Blend::Over);
    paintGold(target, sides, 0, kJigsawTile);
  }
  Canvas crest(kJigsawTile, kJigsawTile);
  {
    Mask shield(kJigsawTile, kJigsawTile);
    std::vector<Point> pts;
    // A quadratic arch from (14, 118) to (114, 118) plus a disc centred at (64, 84) makes the
    // shield's outline.
    appendQuadratic(pts, {14, 118}, {64, 40}, {114, 118}, 16);
    addPolygon(shield, pts);
    addEllipse(shield, 64, 84, 30, 30);
    Mask leaves(kJigsawTile, kJigsawTile);
    for (int side : {-1, 1})
      for (int k = 0; k < 3; ++k) addEllipse(leaves, 64 + side * (40 + k * 10.0f), 116 - k * 8.0f, 9, 5);
    // One shadow under shield and leaves together, laid before either is painted.
    dropShadow(crest, united(shield, leaves), 0, 3, 3, 0.6f);
    paintGold(crest, leaves, 90, 126);
    Canvas wood(kJigsawTile, kJigsawTile);
    paintFramedWood(wood, shield, 4, 88);
    crest.draw(wood, 0, 0);
    paintJewel(crest, 64, 86, 14, palette::sapphire);
  }
  return joinedStrip({misplaced, selected, target, crest}, kJigsawTile, kJigsawTile);
}

// A brass pin whose point is at (29, 20): a round head with a shine and a soft shadow.
Canvas pin() {
  Canvas c(64, 64);
  Mask head(64, 64);
  // The head is centred on the pin point, (29, 20), so the game can place the pin by that point.
  addEllipse(head, 29, 20, 15, 15);
  // The shadow falls down and to the right of the head, drawn before the gold so it stays
  // underneath.
  dropShadow(c, head, 5, 7, 4, 0.55f);
  paintGold(c, head, 5, 35);
  Mask dome(64, 64);
  addEllipse(dome, 29, 20, 9, 9);
  c.fill(dome, radialGradient(25, 16, 10, {{0, rgb(0xFF8A7A)}, {1, rgb(0x8A1020)}}));
  sparkle(c, 25, 15, 8, rgb(0xFFFFFF), 0.8f);
  return c;
}

}  // namespace

void registerJigsawPictures(Registry& registry) {
  addPngPicture(registry, "graphics/jigsaw_border.png", {kJigsawTile, kJigsawTile, 9}, "1", jigsawBorderStrip);
  addPngPicture(registry, "graphics/jigsaw_highlights.png", {kJigsawTile, kJigsawTile, 4}, "1", highlightStrip);
  addPngPicture(registry, "graphics/jigsaw_pin.png", {}, "1", pin);
  // Each puzzle gets a 40 cell sheet and a preview card, named from its stem under the puzzlepics
  // folder.
  for (const Puzzle& puzzle : kPuzzles) {
    const std::string base = std::string("graphics/puzzlepics/") + puzzle.name;
    // The lambda holds a reference to the entry of the static array, so it stays valid after the
    // loop and keeps the address finishedScene uses to find the puzzle's slot.
    addPngPicture(registry, base + ".png", {kJigsawTile, kJigsawTile, 40}, "5",
                  [&puzzle] { return puzzleSheet(puzzle); });
    addPngPicture(registry, base + "_preview.png", {}, "4", [&puzzle] { return previewCard(puzzle); });
  }
}

}  // namespace pack
