// The drawn mouse pointer (twelve arrow frames and the busy sign in one strip), the wand, the
// window icon and the desktop's icons.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/style.h"
#include "frontend/frontend.h"

namespace pack {

namespace {

using namespace art;

std::vector<Point> rotatedAbout(const std::vector<Point>& pts, Point pivot, float degrees) {
  float a = degrees * kPi / 180, ca = std::cos(a), sa = std::sin(a);
  std::vector<Point> out;
  for (const Point& p : pts) {
    float dx = p.x - pivot.x, dy = p.y - pivot.y;
    out.push_back({pivot.x + dx * ca - dy * sa, pivot.y + dx * sa + dy * ca});
  }
  return out;
}

// One arrow cell: the tip sits at the cell's top-left corner (the game's handle is (0, 0)). Across
// the twelve frames the arrow straightens and its jewel runs through the jewel colours, following
// the pointer from the left edge of the screen to the right.
Canvas arrowCell(int frame) {
  Canvas c(64, 64);
  const Point tip{2.5f, 2.5f};
  std::vector<Point> arrow = {{2.5f, 2.5f}, {2.5f, 48}, {14, 37.5f}, {23, 58}, {32, 54}, {23, 34}, {38, 34}};
  float angle = -14.0f + 14.0f * frame / 11.0f;
  Mask shape(64, 64);
  addPolygon(shape, rotatedAbout(arrow, tip, angle));
  Mask outline = grown(shape, 2.5f);
  dropShadow(c, outline, 2, 3, 2.5f, 0.6f);
  c.fill(outline, solid(rgb(0x1E0F05)));
  Canvas body(64, 64);
  paintGold(body, shape, 0, 56);
  c.draw(body, 0, 0);
  const Color jewels[] = {palette::ruby, palette::amethyst, palette::sapphire, palette::emerald};
  float t = frame / 11.0f * 3;
  int i0 = std::min(2, static_cast<int>(t));
  Color gem = mix(jewels[i0], jewels[i0 + 1], t - i0);
  Point centre = rotatedAbout({{11, 26}}, tip, angle)[0];
  Mask stone(64, 64);
  addEllipse(stone, centre.x, centre.y, 5.5f, 5.5f);
  c.fill(grown(stone, 1.5f), solid(rgb(0x3A2208)));
  c.fill(stone, gemPaint(centre.x, centre.y, 5.5f, gem));
  sparkle(c, centre.x - 2, centre.y - 2, 4, Color(1, 1, 1), 0.8f);
  return c;
}

// The busy sign: an hourglass in a gold frame, sand running.
Canvas busyCell() {
  Canvas c(64, 64);
  Mask frame(64, 64);
  addRoundRect(frame, 12, 4, 40, 7, 3);
  addRoundRect(frame, 12, 53, 40, 7, 3);
  addCapsule(frame, 16, 10, 16, 54, 4);
  addCapsule(frame, 48, 10, 48, 54, 4);
  Mask glass(64, 64);
  std::vector<Point> bulbs;
  appendQuadratic(bulbs, {20, 11}, {20, 28}, {31, 32}, 10);
  appendQuadratic(bulbs, {31, 32}, {20, 36}, {20, 53}, 10);
  appendQuadratic(bulbs, {44, 53}, {44, 36}, {33, 32}, 10);
  appendQuadratic(bulbs, {33, 32}, {44, 28}, {44, 11}, 10);
  addPolygon(glass, bulbs);
  dropShadow(c, united(frame, glass), 1, 2, 2, 0.6f);
  c.fill(glass, solid(rgb(0xCFE6FF, 0.35f)));
  Mask sand(64, 64);
  addPolygon(sand, {{24, 22}, {40, 22}, {32, 31}});
  addPolygon(sand, {{21, 52}, {43, 52}, {32, 41}});
  addRect(sand, 31.2f, 30, 1.6f, 14);
  c.fill(sand, linearGradient(0, 20, 0, 52, {{0, palette::goldLight}, {1, palette::gold}}));
  Mask shine(64, 64);
  addCapsule(shine, 23, 14, 25, 24, 2);
  c.fill(shine, solid(Color(1, 1, 1)), Blend::Over, 0.55f);
  Canvas f(64, 64);
  paintGold(f, frame, 4, 60);
  c.draw(f, 0, 0);
  return c;
}

Canvas pointerStrip() {
  std::vector<Canvas> cells;
  for (int i = 0; i < 12; ++i) cells.push_back(arrowCell(i));
  cells.push_back(busyCell());
  return joinedStrip(cells, 64, 64);
}

// The wand: its star tip at (12, 14), the game's handle, the stick running down to the right.
Canvas wandPicture() {
  Canvas c(96, 96);
  Mask stick(96, 96);
  addCapsule(stick, 20, 22, 86, 88, 8);
  Mask outline = grown(stick, 1.5f);
  dropShadow(c, outline, 2, 3, 3, 0.6f);
  c.fill(outline, solid(rgb(0x140904)));
  Canvas wood(96, 96);
  wood.fill(stick, woodPaint(5, palette::woodDark, palette::woodLight, 0.5f));
  bevel(wood, stick, 3, 0.6f);
  c.draw(wood, 0, 0);
  Mask bands(96, 96);
  for (float t : {0.18f, 0.72f, 0.8f}) {
    float x = 20 + 66 * t, y = 22 + 66 * t;
    addCapsule(bands, x - 2.5f, y - 2.5f, x + 2.5f, y + 2.5f, 11);
  }
  paintGold(c, bands, 10, 90);
  Mask star(96, 96);
  addPolygon(star, starPoints(12, 14, 5, 13, 5.5f));
  glow(c, star, 10, rgb(0xFFE08A), 0.8f, Blend::Add);
  c.fill(grown(star, 1.5f), solid(rgb(0x3A2208)));
  Canvas s(96, 96);
  s.fill(star, radialGradient(12, 14, 13, {{0, rgb(0xFFFBEA)}, {1, palette::gold}}));
  bevel(s, star, 2, 0.5f);
  c.draw(s, 0, 0);
  return c;
}

// The window icon and the desktop's icons: a quill and a star on a gold-framed wooden plate, drawn
// for each size rather than scaled down, so that the small sizes stay crisp. At 32 pixels and below
// the plate is plain wood under a gold rim (no grain, inner shadow or drop shadow, which blur into
// mud there), and the quill and the star are drawn broader; at every size the plate and its rim
// have their edges on whole pixels.
Canvas iconPicture(int n) {
  const float s = n / 128.0f;
  const bool small = n <= 32;
  Canvas c(n, n);
  const float inset = small ? 1 : std::round(6 * s);
  const float side = n - 2 * inset;
  Mask plate(n, n);
  addRoundRect(plate, inset, inset, side, side, std::max(2.5f, 22 * s));
  if (small) {
    paintGold(c, plate, inset, n - inset);
    Mask inner = shrunk(plate, n <= 16 ? 1 : 2);
    c.fill(inner, linearGradient(0, inset, 0, n - inset, {{0, palette::wood}, {1, palette::woodDark}}));
  } else {
    Canvas framed(n, n);
    paintFramedWood(framed, plate, std::round(7 * s), 91);
    dropShadow(c, plate, 0, 3 * s, 3 * s, 0.5f);
    c.draw(framed, 0, 0);
  }
  auto at = [s](float x, float y) { return Point{x * s, y * s}; };
  // The feather's two edges bow further apart when small, so it stays more than a line.
  const float bow = small ? 8 : 0;
  std::vector<Point> feather;
  appendQuadratic(feather, at(34, 102), at(52 - bow, 52 - bow), at(104, 24), 16);
  appendQuadratic(feather, at(104, 24), at(78 + bow, 70 + bow), at(34, 102), 16);
  Mask quill(n, n);
  addPolygon(quill, feather);
  addCapsule(quill, 26 * s, 110 * s, 38 * s, 96 * s, std::max(1.2f, 4 * s));
  c.fill(grown(quill, std::max(0.8f, 2 * s)), solid(rgb(0x1A0C04)));
  Canvas q(n, n);
  q.fill(quill, linearGradient(30 * s, 105 * s, 100 * s, 25 * s, {{0, palette::cream}, {1, rgb(0xB9C6FF)}}));
  if (!small) bevel(q, quill, 2.5f * s, 0.5f);
  c.draw(q, 0, 0);
  // At 16 pixels a glow would wash the star into the rim: it stands a little further in, unlit.
  const float starCentre = n <= 16 ? 5.5f : 40 * s;
  const float starRadius = n <= 16 ? 3 : (small ? 26 : 20) * s;
  Mask star(n, n);
  addPolygon(star, starPoints(starCentre, starCentre, 4, starRadius, starRadius * 0.3f, -90));
  if (n > 16) glow(c, star, small ? 2 : 10 * s, rgb(0xFFE08A), small ? 0.5f : 0.7f, Blend::Add);
  c.fill(star, solid(palette::goldLight));
  return c;
}

}  // namespace

void registerPointerPictures(Registry& registry) {
  addPngPicture(registry, "graphics/mousepointer.png", {64, 64, 13}, "1", pointerStrip);
  addPngPicture(registry, "graphics/wand.png", {}, "1", wandPicture);
  addPngPicture(
      registry, "quillhaven.png", {}, "1", [] { return iconPicture(128); }, Destination::BesideExecutable);
  // The desktop's icons, laid out as the hicolor icon theme installs them.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    addPngPicture(
        registry, "icons/hicolor/" + folder + "/apps/quillhaven.png", {}, "1", [size] { return iconPicture(size); },
        Destination::BesideExecutable);
  }
}

}  // namespace pack
