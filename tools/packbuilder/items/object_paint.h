/*
 * Helpers for drawing objects on 128 x 128 canvases. blank() gives an empty mask of that size for
 * the art::add* shape calls. The point generators and Frame turn centres, radii and rotated axes
 * into outlines. ink, shadow and the gold, silver and iron fills then paint those masks, each
 * metal ending with a lighter ink rim than the default. Callers paint back to front: shadow first,
 * then bodies, details and outlines.
 */
#pragma once
// The finish shared by the drawn objects (level rewards and inventory items): 128 x 128 pictures lit
// from the top-left, metals with a bevel, a soft shadow below and a dark ink outline.
#include <cmath>
#include <vector>

#include "art/canvas.h"
#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "map/map_landmarks.h"

namespace pack::objects {

// Side of every mask from blank(); callers centre their objects at x = 64, half of it.
inline constexpr int kSize = 128;
using art::kPi;
inline const art::Color kWhite(1, 1, 1);
inline const art::Color kSilver = art::rgb(0xC8CCD8), kSilverDark = art::rgb(0x6A7080);

// An empty kSize by kSize mask; shapes are added to it and masks are combined with united,
// intersected and subtracted.
inline art::Mask blank() { return art::Mask(kSize, kSize); }

// Fills the rim of s, built by rimMask at the given width, in the palette ink colour at the given
// alpha. The defaults 1.4 and 0.9 give the heavy outline; the metal helpers below pass 1.2 with
// lower alpha.
inline void ink(art::Canvas& c, const art::Mask& s, float width = 1.4f, float alpha = 0.9f) {
  c.fill(rimMask(s, width), art::solid(art::palette::ink), art::Blend::Over, alpha);
}
// Fixed arguments, so every object's shadow uses the same settings.
inline void shadow(art::Canvas& c, const art::Mask& s) { art::dropShadow(c, s, 1, 5, 5, 0.45f); }

inline void gold(art::Canvas& c, const art::Mask& s, float top, float bottom) {
  art::paintGold(c, s, top, bottom);
  ink(c, s, 1.2f, 0.75f);
}
// top and bottom are canvas y positions, so the gradient runs straight down: white at top, silver
// at 45%, dark at bottom. Callers pass the mask's vertical extent, e.g. cy - 46 to cy + 46 for a
// radius-46 setting.
inline void silver(art::Canvas& c, const art::Mask& s, float top, float bottom) {
  c.fill(s, art::linearGradient(0, top, 0, bottom, {{0, kWhite}, {0.45f, kSilver}, {1, kSilverDark}}));
  art::bevel(c, s, 2, 0.7f);
  ink(c, s, 1.2f, 0.75f);
}
// Same layout as silver, with darker stops and slightly stronger bevel and ink alpha.
inline void iron(art::Canvas& c, const art::Mask& s, float top, float bottom) {
  c.fill(s, art::linearGradient(0, top, 0, bottom,
                                {{0, art::rgb(0xA8ACB8)}, {0.5f, art::rgb(0x6A6E7C)}, {1, art::rgb(0x3A3C48)}}));
  art::bevel(c, s, 2, 0.75f);
  ink(c, s, 1.2f, 0.85f);
}

// count points evenly spaced in angle from turn radians. With count 4 and turn 0 they are (cx +
// rx, cy), (cx, cy + ry), (cx - rx, cy), (cx, cy - ry). Count 0 returns an empty list.
inline std::vector<art::Point> ellipsePoints(float cx, float cy, float rx, float ry, int count, float turn = 0) {
  std::vector<art::Point> p;
  for (int k = 0; k < count; ++k) {
    const float a = turn + k * 2 * kPi / count;
    p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return p;
}

// Joins each pair of neighbouring points with a capsule. The line is not closed, so callers repeat
// the first point to close a ring. Fewer than two points add nothing.
inline void addPolyline(art::Mask& m, const std::vector<art::Point>& line, float width) {
  for (std::size_t k = 1; k < line.size(); ++k)
    art::addCapsule(m, line[k - 1].x, line[k - 1].y, line[k].x, line[k].y, width);
}

// A point in a frame along the axis from (x, y) in direction `degrees`: u along it, v across it.
struct Frame {
  // (x, y) is the origin; (dx, dy) is the unit vector along the axis.
  float x, y, dx, dy;
  Frame(float x0, float y0, float degrees)
      : x(x0), y(y0), dx(std::cos(degrees * kPi / 180)), dy(std::sin(degrees * kPi / 180)) {}
  // v runs at +90 degrees to u. With degrees = -90, (dx, dy) = (0, -1), so at(10, 0) = (x, y - 10)
  // and at(0, 5) = (x + 5, y).
  art::Point at(float u, float v) const { return {x + u * dx - v * dy, y + u * dy + v * dx}; }
  // Corners in order around the rectangle, so the list forms a polygon without crossing.
  std::vector<art::Point> quad(float u0, float v0, float u1, float v1) const {
    return {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
  }
  // Like ellipsePoints, but the radii lie along the frame's axes, so the ellipse turns with the
  // frame.
  std::vector<art::Point> ellipse(float u, float v, float ru, float rv, int count = 32) const {
    std::vector<art::Point> p;
    for (int k = 0; k < count; ++k) {
      const float a = k * 2 * kPi / count;
      p.push_back(at(u + ru * std::cos(a), v + rv * std::sin(a)));
    }
    return p;
  }
  void capsule(art::Mask& m, float u0, float v0, float u1, float v1, float width) const {
    const art::Point a = at(u0, v0), b = at(u1, v1);
    art::addCapsule(m, a.x, a.y, b.x, b.y, width);
  }
};

}  // namespace pack::objects
