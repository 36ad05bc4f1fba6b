// The world map of Vellmark: seven islands, one per area of the level table, each with its own
// coastline, scenery, landmark and name plate, and a dotted road through the level nodes that
// crosses the sea between islands. The base picture shows every island as an uncharted outline,
// so the archipelago reads from the first level on; island and landmark pieces are crops of the
// map painted in level order, so a piece pasted onto the base picture joins it without a seam.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/codecs.h"
#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "art/text.h"
#include "map/map_landmarks.h"
#include "map/map_pictures.h"
#include "pictures.h"

namespace pack {
namespace {

using namespace art;

constexpr int kMapW = 1536, kMapH = 1152;
constexpr float kScreenPerPixel = 25.0f / 48.0f;
constexpr int kIslandMargin = 34;         // room for the shallows around the coast
constexpr float kLandmarkInland = 0.98f;  // how far in from the coast a landmark keeps, as a share of the radius

struct Point2 {
  float x, y;
};
// A cape (size > 0) or a bay (size < 0) on the coast, centred at an angle in degrees.
struct Bump {
  float degrees, size;
};

struct Isle {
  const char* name;
  float cx, cy, rx, ry;
  int levels;  // levels of its area, in level order
  Landmark landmark;
  float landmarkScale;  // the landmark's size on this island, 1 as drawn
  // Places in the island's own units: (0, 0) its centre, (+-1, +-1) the edges of its ellipse.
  Point2 landmarkAt;         // where the landmark stands
  Point2 plateAt;            // the centre of the name plate
  std::vector<Point2> road;  // the road through its levels, first level first
  std::uint32_t grass, grassDark, sand;
  std::array<Scenery, 3> scenery;  // in order of how often they grow
  std::array<std::uint32_t, 3> sceneryTint;
  std::array<Bump, 4> coast;
};

// Areas 1..7 of the level table (11, 11, 11, 11, 12, 10 and 7 levels). Every node, and the star
// hopping over it, stays clear of the header (the top 60 units of the screen, 115 map pixels), the
// frame and the side panel's buttons (from x 676, y 441 on screen, 1298 and 847 on the map), and
// out from under the faerie's help bubble (x 69 to 568, y 504 to 584 on screen: from y 968 on the map).
const std::array<Isle, 7> kIsles = {{
    {"Willowmere",
     280,
     850,
     215,
     165,
     11,
     Landmark::Windmill,
     1,
     {-0.4f, -0.05f},
     {0.35f, -0.62f},
     {{-0.75f, 0.08f}, {-0.5f, 0.42f}, {-0.1f, 0.48f}, {0.15f, 0.15f}, {0.45f, 0.1f}, {0.7f, 0.4f}},
     0x86B45A,
     0x5E9040,
     0xE6D49A,
     {Scenery::Oak, Scenery::Hill, Scenery::Cottage},
     {0x3F7A34, 0x7CAA50, 0xB0503A},
     {{{200, 0.16f}, {110, -0.14f}, {320, -0.12f}, {30, 0.1f}}}},
    {"Quillhaven",
     730,
     915,
     200,
     135,
     11,
     Landmark::Lighthouse,
     1,
     {-0.45f, -0.1f},
     {0.42f, -0.66f},
     {{-0.72f, 0.1f}, {-0.3f, 0.3f}, {0.05f, 0.25f}, {0.25f, -0.15f}, {0.5f, 0.2f}, {0.74f, -0.05f}},
     0xA6B86A,
     0x7E9A50,
     0xEAD8A0,
     {Scenery::Cottage, Scenery::Oak, Scenery::Rock},
     {0x3A5A9A, 0x4A7A3A, 0x9A948A},
     {{{230, 0.2f}, {80, -0.16f}, {350, 0.08f}, {150, -0.1f}}}},
    {"Frostwater",
     1215,
     745,
     185,
     150,
     11,
     Landmark::Falls,
     1,
     {0.42f, 0.3f},
     {-0.2f, 0.9f},
     {{-0.72f, 0.4f}, {-0.3f, 0.58f}, {-0.2f, 0.15f}, {-0.55f, -0.2f}, {-0.25f, -0.6f}, {0.2f, -0.72f}},
     0xE4ECF2,
     0xB8C8D8,
     0xD8E0E6,
     {Scenery::SnowPine, Scenery::Peak, Scenery::Rock},
     {0x2E5A4A, 0x8A98B0, 0x9AA4B4},
     {{{300, -0.12f}, {20, 0.14f}, {140, -0.1f}, {250, 0.1f}}}},
    {"Candlewick",
     1265,
     375,
     195,
     160,
     11,
     Landmark::Cloister,
     1,
     {-0.15f, 0.45f},
     {-0.5f, -1.05f},
     {{0.25f, 0.72f}, {0.6f, 0.3f}, {0.55f, -0.3f}, {0.2f, -0.62f}, {-0.25f, -0.6f}, {-0.62f, -0.3f}, {-0.72f, 0.1f}},
     0xB4BC70,
     0x8E9A52,
     0xE8D8A0,
     {Scenery::Oak, Scenery::Cottage, Scenery::Hill},
     {0x4E7A3A, 0x8A3A6A, 0x9AA858},
     {{{45, 0.12f}, {180, -0.14f}, {290, 0.1f}, {120, -0.08f}}}},
    {"Thornwood",
     800,
     558,
     185,
     136,
     12,
     Landmark::StoneCircle,
     1,
     {0.3f, 0.5f},
     {-0.1f, -1.02f},
     {{0.72f, -0.3f}, {0.35f, -0.6f}, {-0.1f, -0.5f}, {0.1f, -0.05f}, {-0.3f, 0.2f}, {-0.72f, 0.0f}},
     0x5E8A4C,
     0x3E6A3A,
     0xD0C090,
     {Scenery::Pine, Scenery::Reeds, Scenery::Oak},
     {0x2A4A30, 0x6A8A40, 0x2E5A2E},
     {{{90, 0.1f}, {200, -0.16f}, {330, 0.12f}, {260, -0.08f}}}},
    {"Emberfall",
     335,
     450,
     190,
     150,
     10,
     Landmark::Forge,
     1,
     {-0.25f, 0.05f},
     {-0.3f, 0.85f},
     {{0.72f, 0.3f}, {0.4f, 0.6f}, {0.05f, 0.45f}, {0.3f, 0.1f}, {0.25f, -0.35f}, {0.5f, -0.65f}},
     0x9A8A6A,
     0x6E5E4A,
     0xC8B890,
     {Scenery::DeadTree, Scenery::Rock, Scenery::Peak},
     {0x4A3A30, 0x6A5A50, 0x6A5448},
     {{{160, 0.14f}, {240, -0.12f}, {20, -0.1f}, {100, 0.1f}}}},
    {"Crown Isle",
     780,
     235,
     230,
     105,
     7,
     Landmark::Castle,
     0.8f,
     {0.55f, 0.22f},
     {-0.2f, -0.55f},
     {{-0.78f, 0.2f}, {-0.5f, 0.5f}, {-0.15f, 0.35f}, {0.1f, 0.5f}, {0.32f, 0.42f}},
     0x9CC07A,
     0x6E9A58,
     0xEADCA8,
     {Scenery::Oak, Scenery::Hill, Scenery::Pine},
     {0x3A6A3A, 0x8AB060, 0x2E5A40},
     {{{180, 0.14f}, {90, -0.1f}, {300, 0.1f}, {20, -0.08f}}}},
}};

// The sea roads between islands: where each passes between the last level of one and the first of
// the next.
const std::array<Point2, 6> kCrossings = {{{505, 940}, {985, 885}, {1300, 566}, {1030, 468}, {572, 560}, {500, 282}}};

struct Rect {
  int x, y, w, h;
  bool meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

Point2 onIsle(const Isle& i, Point2 p) { return {i.cx + p.x * i.rx, i.cy + p.y * i.ry}; }

float angleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 2 * kPi);
  return d > kPi ? 2 * kPi - d : d;
}

// The coast's distance from the centre at an angle, as a multiple of the ellipse's radius.
float coastScale(int a, float angle) {
  const Isle& i = kIsles[static_cast<std::size_t>(a)];
  const float c = std::cos(angle), s = std::sin(angle);
  const auto seed = static_cast<std::uint32_t>(400 + a);
  float r = 1 + 0.2f * (fbm(2 + 1.6f * c, 2 + 1.6f * s, 3, seed) - 0.5f) +
            0.1f * (fbm(5 + 6 * c, 5 + 6 * s, 3, seed + 7) - 0.5f);
  for (const Bump& b : i.coast) {
    const float d = angleGap(angle, b.degrees * kPi / 180) / 0.32f;
    r += b.size * std::exp(-d * d);
  }
  return r;
}

std::vector<Point> coastline(int a, float dx, float dy) {
  const Isle& i = kIsles[static_cast<std::size_t>(a)];
  std::vector<Point> points;
  for (int k = 0; k < 360; ++k) {
    const float angle = k * 2 * kPi / 360, r = coastScale(a, angle);
    points.push_back({i.cx + i.rx * r * std::cos(angle) - dx, i.cy + i.ry * r * std::sin(angle) - dy});
  }
  return points;
}

// Whether a map point lies on the island, its coast pulled in (or pushed out) by `scale`.
bool onLand(int a, Point2 p, float scale = 1) {
  const Isle& i = kIsles[static_cast<std::size_t>(a)];
  const float u = (p.x - i.cx) / i.rx, v = (p.y - i.cy) / i.ry;
  return std::hypot(u, v) < scale * coastScale(a, std::atan2(v, u));
}

// Points along a Catmull-Rom curve through `points`, `steps` to a span.
std::vector<Point2> smoothCurve(const std::vector<Point2>& points, int steps) {
  std::vector<Point2> out;
  const std::size_t n = points.size();
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const Point2 p0 = points[k == 0 ? 0 : k - 1], p1 = points[k], p2 = points[k + 1],
                 p3 = points[std::min(n - 1, k + 2)];
    for (int s = 0; s < steps; ++s) {
      const float t = static_cast<float>(s) / steps, t2 = t * t, t3 = t2 * t;
      const auto at = [&](float a0, float a1, float a2, float a3) {
        return 0.5f *
               (2 * a1 + (a2 - a0) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * t2 + (3 * a1 - a0 - 3 * a2 + a3) * t3);
      };
      out.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  out.push_back(points.back());
  return out;
}

// The part of a polyline between two distances along it.
std::vector<Point2> stretch(const std::vector<Point2>& line, float from, float to) {
  std::vector<Point2> out;
  float walked = 0;
  for (std::size_t k = 1; k < line.size(); ++k) {
    const Point2 a = line[k - 1], b = line[k];
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    const auto lerp = [&](float s) {
      const float t = len > 0 ? (s - walked) / len : 0;
      return Point2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    };
    if (walked + len >= from && walked <= to) {
      if (out.empty()) out.push_back(lerp(std::max(from, walked)));
      out.push_back(lerp(std::min(to, walked + len)));
    }
    walked += len;
  }
  return out;
}

float lengthOf(const std::vector<Point2>& line) {
  float s = 0;
  for (std::size_t k = 1; k < line.size(); ++k) s += std::hypot(line[k].x - line[k - 1].x, line[k].y - line[k - 1].y);
  return s;
}

Rect boundsOf(const std::vector<Point2>& line, int margin) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Point2& p : line) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  const int left = static_cast<int>(std::floor(x0)) - margin, top = static_cast<int>(std::floor(y0)) - margin;
  return {left, top, static_cast<int>(std::ceil(x1)) + margin - left, static_cast<int>(std::ceil(y1)) + margin - top};
}

Rect unionOf(const Rect& a, const Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

constexpr float kPlateText = 30;
Rect plateRect(int a) {
  const Isle& i = kIsles[static_cast<std::size_t>(a)];
  const Point2 c = onIsle(i, i.plateAt);
  const float w = measureText(Typeface::Storybook, kPlateText, i.name) + 34, h = 40;
  return {static_cast<int>(c.x - w / 2), static_cast<int>(c.y - h / 2), static_cast<int>(w), static_cast<int>(h)};
}

// Everything placed on the map, worked out once: the road through every level, each level's node,
// the pieces' rectangles, and the landmark pictures.
struct Layout {
  std::vector<Point2> nodes;
  std::vector<std::vector<Point2>> legs;  // leg n - 1 runs from node n to node n + 1
  std::vector<bool> atSea;                // whether the leg crosses the sea between islands
  std::array<std::vector<Point2>, 7> roads;
  std::array<Canvas, 7> landmarks;
  std::array<Rect, 7> islandRects, featureRects;
  std::vector<std::string> problems;  // places where the table breaks the map's rules
};

// Every pixel the picture changes, its faintest light included, so its piece shows no seam.
Rect inkRect(const Canvas& c, int dx, int dy, int margin) {
  int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y).a + c.at(x, y).r + c.at(x, y).g + c.at(x, y).b > 0.004f)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  return {dx + x0 - margin, dy + y0 - margin, x1 - x0 + 1 + 2 * margin, y1 - y0 + 1 + 2 * margin};
}

// A landmark picture shrunk by `scale` about its foot, on a canvas of the same size.
Canvas sizedAboutFoot(const Canvas& pic, float scale) {
  if (scale >= 1) return pic;
  const int w = static_cast<int>(std::lround(kLandmarkW * scale)),
            h = static_cast<int>(std::lround(kLandmarkH * scale));
  Canvas out(kLandmarkW, kLandmarkH);
  out.draw(resized(pic, w, h), static_cast<int>(std::lround(kLandmarkW / 2.0f * (1 - scale))),
           static_cast<int>(std::lround(kLandmarkFoot * (1 - scale))));
  return out;
}

Point2 landmarkFoot(int a) {
  const Isle& i = kIsles[static_cast<std::size_t>(a)];
  return onIsle(i, i.landmarkAt);
}

Layout makeLayout() {
  Layout l;
  for (int a = 0; a < 7; ++a) {
    const Isle& i = kIsles[static_cast<std::size_t>(a)];
    std::vector<Point2> points;
    for (const Point2& p : i.road) points.push_back(onIsle(i, p));
    l.roads[a] = smoothCurve(points, 24);
    const float length = lengthOf(l.roads[a]);
    const float step = length / static_cast<float>(i.levels - 1);
    for (int k = 0; k < i.levels; ++k) {
      const std::vector<Point2> part = stretch(l.roads[a], 0, k * step);
      l.nodes.push_back(k == 0 ? l.roads[a].front() : part.back());
      if (k > 0) {
        l.legs.push_back(stretch(l.roads[a], (k - 1) * step, k * step));
        l.atSea.push_back(false);
      }
    }
    if (a < 6) {
      // The sea road to the next island, leaving and arriving along the islands' own roads.
      const Isle& next = kIsles[static_cast<std::size_t>(a + 1)];
      const std::vector<Point2>& road = l.roads[a];
      const Point2 from = road.back(), before = road[road.size() - 6];
      std::vector<Point2> nextPoints;
      for (const Point2& p : next.road) nextPoints.push_back(onIsle(next, p));
      const std::vector<Point2> nextRoad = smoothCurve(nextPoints, 24);
      const std::vector<Point2> sea =
          smoothCurve({before, from, kCrossings[static_cast<std::size_t>(a)], nextRoad.front(), nextRoad[5]}, 24);
      // Its middle two spans, from the island's last node to the next one's first.
      l.legs.emplace_back(sea.begin() + 24, sea.begin() + 73);
      l.atSea.push_back(true);
      for (const Point2& p : l.legs.back()) {
        for (int b = 0; b < 7; ++b) {
          if (b != a && b != a + 1 && onLand(b, p, 1.08f))
            l.problems.push_back(std::string("the sea road to ") + next.name + " crosses " + kIsles[b].name);
        }
      }
    }
    l.landmarks[a] = sizedAboutFoot(landmarkPicture(i.landmark), i.landmarkScale);
    const Point2 foot = landmarkFoot(a);
    l.featureRects[a] =
        inkRect(l.landmarks[a], static_cast<int>(foot.x) - kLandmarkW / 2, static_cast<int>(foot.y) - kLandmarkFoot, 2);
    Rect r = boundsOf(
        [&] {
          std::vector<Point2> coast;
          for (const Point& p : coastline(a, 0, 0)) coast.push_back({p.x, p.y});
          return coast;
        }(),
        kIslandMargin);
    r = unionOf(unionOf(r, plateRect(a)), l.featureRects[a]);
    l.islandRects[a] = r;
  }
  // A landmark stands on its own land: none of its drawing may reach over the coast's ink.
  for (int a = 0; a < 7; ++a) {
    const Canvas& pic = l.landmarks[static_cast<std::size_t>(a)];
    const Point2 foot = landmarkFoot(a);
    bool over = false;
    for (int y = 0; y < pic.height() && !over; ++y)
      for (int x = 0; x < pic.width() && !over; ++x)
        over = pic.at(x, y).a > 0.25f && !onLand(a,
                                                 {static_cast<int>(foot.x) - kLandmarkW / 2 + x + 0.5f,
                                                  static_cast<int>(foot.y) - kLandmarkFoot + y + 0.5f},
                                                 kLandmarkInland);
    if (over)
      l.problems.push_back(std::string("the landmark of ") + kIsles[static_cast<std::size_t>(a)].name +
                           " reaches over its coast");
  }
  // A landmark piece replaces what it covers, so no other island may reach into it.
  for (int a = 0; a < 7; ++a) {
    for (int b = 0; b < 7; ++b) {
      if (a != b && l.featureRects[a].meets(l.islandRects[b]))
        l.problems.push_back(std::string("the landmark of ") + kIsles[a].name + " reaches " + kIsles[b].name);
    }
  }
  return l;
}

const Layout& layout() {
  static const Layout l = makeLayout();
  return l;
}

Rect islandRect(int a) { return layout().islandRects[static_cast<std::size_t>(a)]; }
Rect featureRect(int a) { return layout().featureRects[static_cast<std::size_t>(a)]; }

Mask landMask(int a, const Rect& r) {
  Mask m(r.w, r.h);
  addPolygon(m, coastline(a, static_cast<float>(r.x), static_cast<float>(r.y)));
  return m;
}

// The shape pulled in from its edge by about `width` pixels.
Mask insetMask(const Mask& m, float width) {
  Mask b = blurred(m, width);
  for (float& v : b.values()) v = std::clamp((v - 0.72f) / 0.2f, 0.0f, 1.0f);
  return intersected(b, m);
}

const Color kSeaTop = rgb(0x4F93AC), kSeaBottom = rgb(0x2C6886), kShallows = rgb(0xA4DCD4);

void paintCompass(Canvas& c, float cx, float cy, float r) {
  Mask ring(c.width(), c.height()), star(c.width(), c.height()), dark(c.width(), c.height());
  addRing(ring, cx, cy, r * 0.78f, r * 0.7f);
  addPolygon(star, starPoints(cx, cy, 4, r, r * 0.2f, -90));
  addPolygon(star, starPoints(cx, cy, 4, r * 0.55f, r * 0.14f, -45));
  for (int k = 0; k < 4; ++k) {
    const float a = k * kPi / 2 - kPi / 2, b = a + kPi / 4;
    addPolygon(dark, {{cx, cy},
                      {cx + r * std::cos(a), cy + r * std::sin(a)},
                      {cx + r * 0.2f * std::cos(b), cy + r * 0.2f * std::sin(b)}});
  }
  c.fill(ring, solid(palette::cream), Blend::Over, 0.55f);
  c.fill(star, solid(palette::cream), Blend::Over, 0.8f);
  c.fill(intersected(dark, star), solid(rgb(0x1E3A52)), Blend::Over, 0.55f);
  c.fill(rimMask(star, 1.2f), solid(rgb(0x1E3A52)), Blend::Over, 0.6f);
  Mask north(c.width(), c.height());
  addText(north, Typeface::Storybook, r * 0.5f, "N", cx, cy - r * 1.08f, 1);
  c.fill(north, solid(palette::cream), Blend::Over, 0.85f);
}

// The open sea with every island as a pale, uncharted outline.
void paintSea(Canvas& c) {
  c.fillAll(linearGradient(0, 0, 0, kMapH, {{0, kSeaTop}, {1, kSeaBottom}}));
  c.fillAll([](float x, float y) { return Color(0.9f, 0.97f, 1.0f, 0.16f * fbm(x / 180, y / 180, 4, 88)); });
  c.fillAll(parchmentPaint(91, 2), Blend::Multiply, 0.3f);
  Mask waves(kMapW, kMapH);
  for (int n = 0; n < 110; ++n) {
    const float x = hash01(n, 1, 17) * kMapW, y = hash01(n, 2, 17) * kMapH;
    std::vector<Point> arc;
    appendQuadratic(arc, {x, y}, {x + 8, y - 6}, {x + 16, y}, 6);
    appendQuadratic(arc, {x + 16, y}, {x + 24, y - 6}, {x + 32, y}, 6);
    for (std::size_t k = 1; k < arc.size(); ++k)
      addCapsule(waves, arc[k - 1].x, arc[k - 1].y, arc[k].x, arc[k].y, 1.8f);
  }
  c.fill(waves, solid(rgb(0xD8ECF0)), Blend::Over, 0.4f);
  paintCompass(c, 110, 190, 50);
  vignette(c, 0.3f);
  for (int a = 0; a < 7; ++a) {
    const Rect r = islandRect(a);
    Canvas piece = cropped(c, r.x, r.y, r.w, r.h);
    const Mask land = landMask(a, r);
    piece.fill(blurred(rimMask(land, 18), 7), solid(kShallows), Blend::Over, 0.3f);
    piece.fill(land, solid(rgb(0xC4C0A0)), Blend::Over, 0.5f);
    piece.fill(land, parchmentPaint(500 + a, 1.5f), Blend::Multiply, 0.25f);
    piece.fill(rimMask(land, 1.4f), solid(rgb(0x23384A)), Blend::Over, 0.45f);
    c.draw(piece, r.x, r.y);
  }
}

float distanceToRoad(Point2 p, const std::vector<Point2>& road) {
  float best = 1e9f;
  for (const Point2& q : road) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
  return best;
}

bool insideRect(const Rect& r, float x, float y, float margin) {
  return x > r.x - margin && x < r.x + r.w + margin && y > r.y - margin && y < r.y + r.h + margin;
}

void paintPlate(Canvas& c, int a, const Rect& island) {
  const Rect p = plateRect(a);
  const float x = static_cast<float>(p.x - island.x), y = static_cast<float>(p.y - island.y);
  Mask plate(c.width(), c.height());
  addRoundRect(plate, x, y, static_cast<float>(p.w), static_cast<float>(p.h), 9);
  dropShadow(c, plate, 2, 3, 4, 0.5f);
  Canvas paper(c.width(), c.height());
  paintParchment(paper, plate, 600 + a);
  c.draw(paper, 0, 0);
  Mask frame = subtracted(plate, [&] {
    Mask inner(c.width(), c.height());
    addRoundRect(inner, x + 3, y + 3, p.w - 6.0f, p.h - 6.0f, 7);
    return inner;
  }());
  c.fill(frame, solid(palette::goldDark));
  c.fill(rimMask(plate, 1.2f), solid(palette::ink), Blend::Over, 0.8f);
  Mask letters(c.width(), c.height());
  const FaceMetrics m = faceMetrics(Typeface::Storybook, kPlateText);
  addText(letters, Typeface::Storybook, kPlateText, kIsles[static_cast<std::size_t>(a)].name, x + p.w / 2.0f,
          y + p.h / 2.0f + m.capHeight / 2, 1);
  c.fill(letters, solid(palette::ink));
}

// An island in colour over its uncharted outline: shallows, surf, beach, grass, scenery and its
// name plate.
void paintIsland(Canvas& c, int a) {
  const Isle& i = kIsles[static_cast<std::size_t>(a)];
  const Rect r = islandRect(a);
  const Mask land = landMask(a, r);
  c.fill(blurred(rimMask(land, 24), 8), solid(kShallows), Blend::Over, 0.6f);
  c.fill(rimMask(land, 4), solid(palette::cream), Blend::Over, 0.55f);
  c.fill(land, solid(rgb(i.sand)));
  const Mask grass = insetMask(land, 7);
  const Color light = rgb(i.grass), dark = rgb(i.grassDark);
  const auto seed = static_cast<std::uint32_t>(700 + a);
  c.fill(grass, [light, dark, seed](float x, float y) { return mix(dark, light, fbm(x / 70, y / 70, 4, seed)); });
  c.fill(land, parchmentPaint(300 + a, 1.5f), Blend::Multiply, 0.25f);
  bevel(c, land, 12, 0.3f);
  c.fill(rimMask(land, 1.6f), solid(palette::ink), Blend::Over, 0.75f);

  // Scenery on a jittered grid, clear of the road, the landmark and the plate, back to front.
  const std::vector<Point2>& road = layout().roads[static_cast<std::size_t>(a)];
  const Rect feature = featureRect(a), plate = plateRect(a);
  for (float gy = static_cast<float>(r.y); gy < r.y + r.h; gy += 30) {
    for (float gx = static_cast<float>(r.x); gx < r.x + r.w; gx += 34) {
      const auto n = static_cast<std::uint32_t>((gx - r.x) * 7 + (gy - r.y) * 131);
      const Point2 p{gx + (hash01(n, 1, seed) - 0.5f) * 24, gy + (hash01(n, 2, seed) - 0.5f) * 20};
      if (!onLand(a, p, 0.86f) || distanceToRoad(p, road) < 28 || distanceToRoad({p.x, p.y - 22}, road) < 24 ||
          insideRect(feature, p.x, p.y, 14) || insideRect(feature, p.x, p.y - 24, 14) ||
          insideRect(plate, p.x, p.y, 14) || hash01(n, 3, seed) < 0.3f)
        continue;
      const float pick = hash01(n, 4, seed);
      const int kind = pick < 0.55f ? 0 : pick < 0.85f ? 1 : 2;
      const Canvas s = sceneryPicture(i.scenery[kind], rgb(i.sceneryTint[kind]), n);
      c.draw(s, static_cast<int>(p.x) - r.x - kSceneryW / 2, static_cast<int>(p.y) - r.y - kSceneryFoot);
    }
  }
  paintPlate(c, a, r);
}

// The whole map: the base picture (stage 0); the map after each island (stages 1 to 7); and the
// finished map with every landmark (stage 8).
const std::vector<Canvas>& mapStages() {
  static const std::vector<Canvas> stages = [] {
    std::vector<Canvas> s;
    Canvas c(kMapW, kMapH);
    paintSea(c);
    s.push_back(c);
    for (int a = 0; a < 7; ++a) {
      const Rect r = islandRect(a);
      Canvas island = cropped(c, r.x, r.y, r.w, r.h);
      paintIsland(island, a);
      c.draw(island, r.x, r.y);
      s.push_back(c);
    }
    for (int a = 0; a < 7; ++a) {
      const Point2 foot = landmarkFoot(a);
      c.draw(layout().landmarks[static_cast<std::size_t>(a)], static_cast<int>(foot.x) - kLandmarkW / 2,
             static_cast<int>(foot.y) - kLandmarkFoot);
    }
    s.push_back(c);
    return s;
  }();
  return stages;
}

Canvas cropOf(int stage, const Rect& r) {
  return cropped(mapStages()[static_cast<std::size_t>(stage)], r.x, r.y, r.w, r.h);
}

constexpr int kRouteMargin = 16;

// A little sailing boat for the sea roads, its bow toward `heading` (radians).
void addBoat(Canvas& c, float x, float y, bool facingLeft) {
  const float f = facingLeft ? -1.0f : 1.0f;
  Mask hull(c.width(), c.height()), sail(c.width(), c.height()), mast(c.width(), c.height());
  addPolygon(hull, {{x - 13 * f, y}, {x + 15 * f, y}, {x + 9 * f, y + 7}, {x - 9 * f, y + 7}});
  addPolygon(sail, {{x + 1 * f, y - 24}, {x + 1 * f, y - 3}, {x + 13 * f, y - 4}});
  addPolygon(sail, {{x - 1 * f, y - 20}, {x - 1 * f, y - 3}, {x - 10 * f, y - 4}});
  addCapsule(mast, x, y - 26, x, y, 1);
  Mask all = united(united(hull, sail), mast);
  dropShadow(c, all, 2, 2, 2, 0.4f);
  c.fill(hull, woodPaint(9, palette::wood, palette::woodLight));
  c.fill(sail, solid(palette::cream));
  c.fill(mast, solid(palette::woodDark));
  c.fill(rimMask(all, 1.1f), solid(palette::ink), Blend::Over, 0.85f);
}

// Route piece n: red ink dots from node n to node n + 1 along the road, with a ring on each
// finished node; a leg across the sea carries a boat.
Canvas routePiece(int n) {
  const std::vector<Point2>& leg = layout().legs[static_cast<std::size_t>(n - 1)];
  const Rect r = boundsOf(leg, kRouteMargin + (layout().atSea[static_cast<std::size_t>(n - 1)] ? 18 : 0));
  Canvas c(r.w, r.h);
  Mask dots(r.w, r.h), rings(r.w, r.h);
  const float length = lengthOf(leg);
  const int count = std::max(1, static_cast<int>(length / 11));
  for (int k = 1; k < count; ++k) {
    const float s = length * k / count;
    if (s < 9 || length - s < 9) continue;
    const Point2 p = stretch(leg, 0, s).back();
    addEllipse(dots, p.x - r.x, p.y - r.y, 2.6f, 2.6f);
  }
  addRing(rings, leg.front().x - r.x, leg.front().y - r.y, 7, 4.5f);
  addRing(rings, leg.back().x - r.x, leg.back().y - r.y, 7, 4.5f);
  c.fill(spreadMask(united(dots, rings), 1.2f), solid(palette::cream), Blend::Over, 0.85f);
  c.fill(united(dots, rings), solid(rgb(0x9A1E1E)));
  if (layout().atSea[static_cast<std::size_t>(n - 1)]) {
    const Point2 mid = stretch(leg, 0, length * 0.5f).back();
    addBoat(c, mid.x - r.x, mid.y - r.y - 10, leg.back().x < leg.front().x);
  }
  return c;
}
Rect routeRect(int n) {
  return boundsOf(layout().legs[static_cast<std::size_t>(n - 1)],
                  kRouteMargin + (layout().atSea[static_cast<std::size_t>(n - 1)] ? 18 : 0));
}

Canvas mapStar(int frame) {
  Canvas c(64, 64);
  const float spin = frame * 360.0f / 32 / 5;  // a five-pointed star turns one point in 32 frames
  const float pulse = 0.9f + 0.1f * std::sin(frame * 6.2831853f / 32);
  Mask star(64, 64);
  addPolygon(star, starPoints(32, 32, 5, 24 * pulse, 10 * pulse, spin - 90));
  glow(c, star, 6, palette::goldLight, 0.8f, Blend::Over);
  c.fill(star, goldPaint(8, 56));
  bevel(c, star, 3, 0.5f);
  c.fill(rimMask(star, 1.5f), solid(palette::goldDark));
  sparkle(c, 24, 22, 8 + 4 * pulse, palette::cream, 0.8f);
  return c;
}

// The hit shape of nodes and stars, handle (32, 54): a rounded column from the star's highest hop
// down to its node, painted as a gold pin with the star on top.
Canvas mapStarCollider() {
  Canvas c(64, 64);
  Mask column(64, 64), star(64, 64);
  addEllipse(column, 32, 22, 20, 20);
  addPolygon(column, {{12, 22}, {52, 22}, {52, 52}, {12, 52}});
  addEllipse(column, 32, 52, 20, 8);
  c.fill(column, goldPaint(2, 60), Blend::Over, 0.9f);
  c.fill(rimMask(column, 1.5f), solid(palette::goldDark));
  addPolygon(star, starPoints(32, 22, 5, 16, 7, -90));
  c.fill(star, solid(palette::cream));
  return c;
}

// The satchel's keeper, an old owl in gold spectacles, drawn from the bottom centre (handle 128, 256).
Canvas inventoryKeeper() {
  // Nothing above y 80 of the picture, so the owl does not reach over the inventory panel, and its
  // face shows above the speech bubble.
  Canvas c(256, 256);
  Mask body(256, 256), belly(256, 256), tufts(256, 256), eyes(256, 256), pupils(256, 256), rims(256, 256),
      beak(256, 256), wings(256, 256);
  addEllipse(body, 128, 178, 78, 84);
  addPolygon(tufts, {{70, 122}, {66, 82}, {104, 106}});
  addPolygon(tufts, {{186, 122}, {190, 82}, {152, 106}});
  body = united(body, tufts);
  addEllipse(belly, 128, 206, 48, 48);
  addEllipse(wings, 58, 196, 20, 52);
  addEllipse(wings, 198, 196, 20, 52);
  addEllipse(eyes, 100, 128, 23, 23);
  addEllipse(eyes, 156, 128, 23, 23);
  addEllipse(pupils, 104, 130, 10, 11);
  addEllipse(pupils, 152, 130, 10, 11);
  addRing(rims, 100, 128, 28, 23);
  addRing(rims, 156, 128, 28, 23);
  addRect(rims, 124, 124, 8, 5);
  addPolygon(beak, {{119, 146}, {137, 146}, {128, 166}});
  dropShadow(c, body, 0, 4, 6, 0.4f);
  c.fill(body, woodPaint(21, palette::wood, palette::woodLight));
  c.fill(belly, parchmentPaint(22), Blend::Over, 0.9f);
  c.fill(wings, solid(palette::woodDark), Blend::Over, 0.85f);
  bevel(c, body, 6, 0.4f);
  c.fill(eyes, solid(palette::cream));
  c.fill(pupils, solid(palette::ink));
  sparkle(c, 108, 124, 5, palette::cream, 0.9f);
  sparkle(c, 148, 124, 5, palette::cream, 0.9f);
  c.fill(rims, goldPaint(100, 156));
  c.fill(beak, goldPaint(146, 166));
  c.fill(rimMask(body, 1.5f), solid(palette::woodDark));
  return c;
}

Canvas mapStarShadow() {
  Canvas c(64, 64);
  Mask s(64, 64);
  addEllipse(s, 32, 56, 16, 5);
  c.fill(blurred(s, 2.5f), solid(rgb(0x000000)));
  return c;
}

// The veil the map lays over itself under the inventory and the shop (drawn stretched over the
// screen at half strength): deep ink, a little lighter in the middle, where the panels stand.
Canvas darkenVeil() {
  Canvas c(64, 48);
  c.fillAll(radialGradient(32, 24, 40, {{0, rgb(0x0A0E18, 0.8f)}, {1, rgb(0x04060C)}}));
  return c;
}

Canvas vortexMote() {
  Canvas c(32, 32);
  c.fillAll(radialGradient(16, 16, 16, {{0, rgb(0xFFFFFF)}, {0.35f, rgb(0xFFFFFF, 0.7f)}, {1, rgb(0xFFFFFF, 0)}}));
  return c;
}

std::vector<std::uint8_t> textBytes(const std::string& text) { return {text.begin(), text.end()}; }

void addTextFile(Registry& registry, const std::string& path, std::function<std::string()> make) {
  registry.add({path, AssetKind::Text, Destination::DataArchive, {}, "7", [make] { return textBytes(make()); }});
}

std::string rectLines(int count, Rect (*rectOf)(int)) {
  std::string s;
  for (int a = 0; a < count; ++a) {
    const Rect r = rectOf(a);
    s += std::to_string(a + 1) + "," + std::to_string(r.x) + "," + std::to_string(r.y) + "\n";
  }
  return s;
}

int areaOf(int level) {
  int first = 1;
  for (int a = 0; a < 7; ++a) {
    if (level < first + kIsles[static_cast<std::size_t>(a)].levels) return a + 1;
    first += kIsles[static_cast<std::size_t>(a)].levels;
  }
  return 7;
}

}  // namespace

void registerMapPictures(Registry& registry) {
  if (!layout().problems.empty()) {
    std::string all;
    for (const std::string& p : layout().problems) all += (all.empty() ? "" : "; ") + p;
    throw std::runtime_error("the world map's layout: " + all);
  }
  const std::vector<Point2> nodes = layout().nodes;
  const int levels = static_cast<int>(nodes.size());
  addPngPicture(registry, "graphics/gamemap/map_base.png", {}, "6", [] { return mapStages()[0]; });
  for (int a = 0; a < 7; ++a) {
    const std::string id = std::to_string(a + 1);
    addPngPicture(registry, "graphics/gamemap/islands/" + id + ".png", {}, "13",
                  [a] { return cropOf(a + 1, islandRect(a)); });
    addPngPicture(registry, "graphics/gamemap/features/" + id + ".png", {}, "12",
                  [a] { return cropOf(8, featureRect(a)); });
  }
  for (int n = 1; n < levels; ++n)
    addPngPicture(registry, "graphics/gamemap/route/" + std::to_string(n) + ".png", {}, "5",
                  [n] { return routePiece(n); });
  addPngPicture(registry, "graphics/mapstar.png", {64, 64, 32}, "2", [] {
    std::vector<Canvas> cells;
    for (int f = 0; f < 32; ++f) cells.push_back(mapStar(f));
    return joinedStrip(cells, 64, 64);
  });
  addPngPicture(registry, "graphics/mapstar_shadow.png", {}, "1", mapStarShadow);
  addPngPicture(registry, "graphics/mapstar_collider.png", {}, "1", mapStarCollider);
  addPngPicture(registry, "graphics/avatars/ui-inventory.png", {}, "2", inventoryKeeper);
  addPngPicture(registry, "graphics/vortexparticle.png", {}, "1", vortexMote);
  addPngPicture(registry, "graphics/darken.png", {}, "1", darkenVeil);

  addTextFile(registry, "mapdata/islands.bin", [] { return rectLines(7, islandRect); });
  addTextFile(registry, "mapdata/features.bin", [] { return rectLines(7, featureRect); });
  addTextFile(registry, "mapdata/route.bin", [levels] {
    std::string s;
    for (int n = 1; n < levels; ++n) {
      const Rect r = routeRect(n);
      s += std::to_string(n) + "," + std::to_string(r.x) + "," + std::to_string(r.y) + "\n";
    }
    return s;
  });
  addTextFile(registry, "mapdata/nodes.bin", [nodes] {
    std::string s;
    for (std::size_t n = 0; n < nodes.size(); ++n)
      s += std::to_string(n + 1) + "|" + std::to_string(static_cast<int>(nodes[n].x * kScreenPerPixel)) + "|" +
           std::to_string(static_cast<int>(nodes[n].y * kScreenPerPixel)) + "\n";
    return s;
  });
  // Level n shows the islands and landmarks of its area and those before, and the route up to its node.
  addTextFile(registry, "mapdata/visibility.bin", [levels] {
    std::string s;
    for (int n = 1; n <= levels; ++n) {
      const int area = areaOf(n);
      s += std::to_string(n) + "|" + std::to_string(area) + "|" + std::to_string(area) + "|" + std::to_string(n - 1) +
           "\n";
    }
    return s;
  });
}

}  // namespace pack
