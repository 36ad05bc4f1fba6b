// The drawn mouse pointer (twelve arrow frames and the busy sign in one strip), the wand, and the
// window icon.
#include <cmath>

#include "art/style.h"
#include "frontend/frontend.h"

namespace pack {

namespace {

using namespace art;

constexpr float kPi = 3.14159265358979f;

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

// The window icon: a quill and a star on a gold-framed wooden plate.
Canvas iconPicture() {
  const int n = 128;
  Canvas c(n, n);
  Mask plate(n, n);
  addRoundRect(plate, 6, 6, n - 12.0f, n - 12.0f, 22);
  Canvas framed(n, n);
  paintFramedWood(framed, plate, 7, 91);
  dropShadow(c, plate, 0, 3, 3, 0.5f);
  c.draw(framed, 0, 0);
  std::vector<Point> feather;
  appendQuadratic(feather, {34, 102}, {52, 52}, {104, 24}, 16);
  appendQuadratic(feather, {104, 24}, {78, 70}, {34, 102}, 16);
  Mask quill(n, n);
  addPolygon(quill, feather);
  addCapsule(quill, 26, 110, 38, 96, 4);
  Mask outline = grown(quill, 2);
  c.fill(outline, solid(rgb(0x1A0C04)));
  Canvas q(n, n);
  q.fill(quill, linearGradient(30, 105, 100, 25, {{0, palette::cream}, {1, rgb(0xB9C6FF)}}));
  bevel(q, quill, 2.5f, 0.5f);
  c.draw(q, 0, 0);
  Mask star(n, n);
  addPolygon(star, starPoints(40, 40, 4, 20, 6, -90));
  glow(c, star, 10, rgb(0xFFE08A), 0.7f, Blend::Add);
  c.fill(star, solid(palette::goldLight));
  return c;
}

}  // namespace

void registerPointerPictures(Registry& registry) {
  addPngPicture(registry, "graphics/mousepointer.png", {64, 64, 13}, "1", pointerStrip);
  addPngPicture(registry, "graphics/wand.png", {}, "1", wandPicture);
  addPngPicture(registry, "quillhaven.png", {}, "1", iconPicture, Destination::BesideExecutable);
}

}  // namespace pack
