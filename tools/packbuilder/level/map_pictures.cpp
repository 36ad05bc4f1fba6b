// The world map of Vellmark: seven islands, one per area of the level table, each with a landmark,
// and a dotted route through the level nodes. Pieces are crops of the whole map painted once, so
// an island or landmark pasted onto the base picture joins it without a seam.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "level/map_pictures.h"
#include "pictures.h"

namespace pack {
namespace {

using namespace art;

constexpr int kMapW = 1536, kMapH = 1152;
constexpr float kScreenPerPixel = 25.0f / 48.0f;
constexpr int kIslandMargin = 24;
constexpr int kFeatureSize = 96;

struct Isle {
  float cx, cy, rx, ry;
  std::uint32_t land;
  int levels;  // levels of its area, in level order
};
// Areas 1..7 of the level table (11, 11, 11, 11, 12, 10 and 7 levels).
const Isle kIsles[7] = {{260, 880, 200, 150, 0x7FA05A, 11}, {700, 960, 190, 130, 0x9AB060, 11},
                        {1150, 900, 200, 150, 0xB0A070, 11}, {1300, 500, 170, 190, 0x8FB8A0, 11},
                        {880, 480, 180, 150, 0xA09060, 12},  {440, 470, 190, 160, 0x80986A, 10},
                        {820, 150, 220, 100, 0xC8C8D8, 7}};

struct Rect {
  int x, y, w, h;
};
Rect islandRect(int a) {
  const Isle& i = kIsles[a];
  return {static_cast<int>(i.cx - i.rx) - kIslandMargin, static_cast<int>(i.cy - i.ry) - kIslandMargin,
          static_cast<int>(2 * i.rx) + 2 * kIslandMargin, static_cast<int>(2 * i.ry) + 2 * kIslandMargin};
}
Rect featureRect(int a) {
  const Isle& i = kIsles[a];
  return {static_cast<int>(i.cx - kFeatureSize / 2), static_cast<int>(i.cy - kFeatureSize / 2 - i.ry * 0.05f),
          kFeatureSize, kFeatureSize};
}

struct Point2 {
  float x, y;
};
// Level nodes in map pixels: each area's levels on a ring around its island's landmark.
std::vector<Point2> nodePositions() {
  std::vector<Point2> nodes;
  for (const Isle& i : kIsles) {
    for (int k = 0; k < i.levels; ++k) {
      const float t = i.levels > 1 ? static_cast<float>(k) / static_cast<float>(i.levels) : 0.0f;
      const float angle = 3.14159265f * (0.8f + 2.0f * t);
      nodes.push_back({i.cx + 0.66f * i.rx * std::cos(angle), i.cy + 0.6f * i.ry * std::sin(angle)});
    }
  }
  return nodes;
}

// Islands and landmarks are painted on a canvas the size of the island's rectangle (cx, cy in its
// own pixels), then placed on the map.
Mask islandShape(int a, float cx, float cy) {
  const Isle& i = kIsles[a];
  const Rect r = islandRect(a);
  Mask m(r.w, r.h);
  addEllipse(m, cx, cy, i.rx * 0.92f, i.ry * 0.9f);
  for (int k = 0; k < 6; ++k) {
    const float ang = 1.05f * k + a;
    addEllipse(m, cx + std::cos(ang) * i.rx * 0.45f, cy + std::sin(ang) * i.ry * 0.4f, i.rx * 0.5f, i.ry * 0.5f);
  }
  return blurred(m, 1.5f);
}

// The shape spread by about `width` pixels, from a blur (kept clear of the distance helpers, which
// leave stray rows and columns on canvases of this size).
Mask spread(const Mask& m, float width) { return united(m, scaledMask(blurred(m, width), 2.5f)); }
Mask rimOf(const Mask& m, float width) { return subtracted(spread(m, width), m); }

// The island's surroundings (its coast and shallows); masks are cut to it, so nothing strays to
// the edges of the island's rectangle.
Mask islandSurroundings(int a, float cx, float cy) {
  const Rect r = islandRect(a);
  Mask m(r.w, r.h);
  addEllipse(m, cx, cy, kIsles[a].rx + kIslandMargin * 0.75f, kIsles[a].ry + kIslandMargin * 0.75f);
  return m;
}

void paintSea(Canvas& c) {
  c.fillAll(linearGradient(0, 0, 0, kMapH, {{0, rgb(0x4F8FA8)}, {1, rgb(0x2F6A88)}}));
  c.fillAll(parchmentPaint(91, 2), Blend::Multiply, 0.35f);
  // Wave marks.
  Mask waves(kMapW, kMapH);
  for (int n = 0; n < 140; ++n) {
    const float x = hash01(n, 1, 17) * kMapW, y = hash01(n, 2, 17) * kMapH;
    std::vector<art::Point> arc;
    appendQuadratic(arc, {x, y}, {x + 9, y - 7}, {x + 18, y}, 8);
    appendQuadratic(arc, {x + 18, y}, {x + 27, y - 7}, {x + 36, y}, 8);
    for (std::size_t k = 1; k < arc.size(); ++k) addCapsule(waves, arc[k - 1].x, arc[k - 1].y, arc[k].x, arc[k].y, 2.2f);
  }
  c.fill(waves, solid(rgb(0xD8ECF0)), Blend::Over, 0.45f);
  vignette(c, 0.35f);
}

void paintIsland(Canvas& c, int a) {
  const Rect r = islandRect(a);
  const float cx = kIsles[a].cx - r.x, cy = kIsles[a].cy - r.y;
  const Mask near = islandSurroundings(a, cx, cy);
  const Mask land = intersected(islandShape(a, cx, cy), near);
  Mask shallows = rimOf(land, 14);
  c.fill(intersected(blurred(shallows, 6), near), solid(rgb(0x9FD4D0)), Blend::Over, 0.7f);
  c.fill(intersected(rimOf(land, 4), near), solid(rgb(0xE8D8A0)));
  c.fill(land, solid(rgb(kIsles[a].land)));
  c.fill(land, parchmentPaint(300 + a, 1.5f), Blend::Multiply, 0.35f);
  bevel(c, land, 10, 0.35f);
  c.fill(intersected(rimOf(land, 2), near), solid(palette::ink), Blend::Over, 0.7f);
  // Little trees scattered inland.
  Mask trees(r.w, r.h);
  const Isle& i = kIsles[a];
  Rect f = featureRect(a);
  f.x -= r.x;
  f.y -= r.y;
  for (int n = 0; n < 14; ++n) {
    const float x = cx + (hash01(n, a, 5) - 0.5f) * i.rx * 1.2f, y = cy + (hash01(n, a, 6) - 0.5f) * i.ry * 1.1f;
    if (x > f.x - 10 && x < f.x + f.w + 10 && y > f.y - 10 && y < f.y + f.h + 10) continue;
    if (land.sample(static_cast<int>(x), static_cast<int>(y)) > 0.9f) addEllipse(trees, x, y, 7, 9);
  }
  c.fill(trees, solid(rgb(0x3F6A3A)));
  c.fill(rimOf(trees, 1.2f), solid(palette::ink), Blend::Over, 0.6f);
}

// A landmark per area: a tower with a pennant, its roof in the area's own colour.
void paintFeature(Canvas& c, int a) {
  const Rect r = islandRect(a);
  const Rect f = featureRect(a);
  const float cx = f.x - r.x + f.w / 2.0f, base = static_cast<float>(f.y - r.y + f.h - 14);
  const std::uint32_t roofs[7] = {0xB0422E, 0x3A5AA0, 0x8A3A8A, 0x2E7A5A, 0xC08A2A, 0x5A3A2A, 0x6A8AC0};
  Mask wall(r.w, r.h), roof(r.w, r.h), door(r.w, r.h), flag(r.w, r.h);
  addRect(wall, cx - 14, base - 44, 28, 44);
  addPolygon(roof, {{cx - 20, base - 42}, {cx, base - 72}, {cx + 20, base - 42}});
  addRoundRect(door, cx - 5, base - 14, 10, 14, 4);
  addPolygon(flag, {{cx, base - 84}, {cx + 16, base - 79}, {cx, base - 74}});
  addCapsule(flag, cx, base - 84, cx, base - 70, 1.5f);
  Mask all = united(united(wall, roof), flag);
  dropShadow(c, all, 4, 3, 3, 0.45f);
  c.fill(wall, solid(palette::parchment));
  c.fill(wall, parchmentPaint(40 + a), Blend::Multiply, 0.5f);
  c.fill(roof, solid(rgb(roofs[a])));
  c.fill(door, solid(palette::woodDark));
  c.fill(flag, solid(rgb(roofs[a])));
  c.fill(rimOf(united(wall, roof), 1.5f), solid(palette::ink));
}

// The whole map: sea only (stage 0), with the islands (1), with the landmarks too (2).
const Canvas& wholeMap(int stage) {
  static const std::vector<Canvas> stages = [] {
    std::vector<Canvas> s;
    Canvas c(kMapW, kMapH);
    paintSea(c);
    s.push_back(c);
    Canvas withFeatures = c;
    for (int a = 0; a < 7; ++a) {
      const Rect r = islandRect(a);
      Canvas island = cropped(s[0], r.x, r.y, r.w, r.h);
      paintIsland(island, a);
      c.draw(island, r.x, r.y);
      paintFeature(island, a);
      withFeatures.draw(island, r.x, r.y);
    }
    s.push_back(c);
    s.push_back(withFeatures);
    return s;
  }();
  return stages[static_cast<std::size_t>(stage)];
}

Canvas cropOf(int stage, const Rect& r) { return cropped(wholeMap(stage), r.x, r.y, r.w, r.h); }

constexpr int kRouteMargin = 12;
Rect routeRect(const Point2& a, const Point2& b) {
  const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))) - kRouteMargin;
  const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y))) - kRouteMargin;
  const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))) + kRouteMargin;
  const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y))) + kRouteMargin;
  return {x0, y0, x1 - x0, y1 - y0};
}

// Route piece n: red ink dots from node n to node n + 1, with a ring on each finished node.
Canvas routePiece(int n) {
  const std::vector<Point2> nodes = nodePositions();
  const Point2 a = nodes[static_cast<std::size_t>(n - 1)], b = nodes[static_cast<std::size_t>(n)];
  const Rect r = routeRect(a, b);
  Canvas c(r.w, r.h);
  Mask dots(r.w, r.h), rings(r.w, r.h);
  const float ax = a.x - r.x, ay = a.y - r.y, bx = b.x - r.x, by = b.y - r.y;
  const float length = std::hypot(bx - ax, by - ay);
  const int steps = std::max(1, static_cast<int>(length / 11));
  for (int k = 1; k < steps; ++k) {
    const float t = static_cast<float>(k) / steps;
    if (t * length < 9 || (1 - t) * length < 9) continue;
    addEllipse(dots, ax + (bx - ax) * t, ay + (by - ay) * t, 2.6f, 2.6f);
  }
  addRing(rings, ax, ay, 7, 4.5f);
  addRing(rings, bx, by, 7, 4.5f);
  c.fill(spread(united(dots, rings), 1.2f), solid(palette::cream), Blend::Over, 0.8f);
  c.fill(united(dots, rings), solid(rgb(0x9A1E1E)));
  return c;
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
  c.fill(rimOf(star, 1.5f), solid(palette::goldDark));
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
  c.fill(rimOf(column, 1.5f), solid(palette::goldDark));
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
  c.fill(rimOf(body, 1.5f), solid(palette::woodDark));
  return c;
}

Canvas mapStarShadow() {
  Canvas c(64, 64);
  Mask s(64, 64);
  addEllipse(s, 32, 56, 16, 5);
  c.fill(blurred(s, 2.5f), solid(rgb(0x000000)));
  return c;
}

Canvas vortexMote() {
  Canvas c(32, 32);
  c.fillAll(radialGradient(16, 16, 16, {{0, rgb(0xFFFFFF)}, {0.35f, rgb(0xFFFFFF, 0.7f)}, {1, rgb(0xFFFFFF, 0)}}));
  return c;
}

std::vector<std::uint8_t> textBytes(const std::string& text) { return {text.begin(), text.end()}; }

void addText(Registry& registry, const std::string& path, std::function<std::string()> make) {
  registry.add({path, AssetKind::Text, Destination::DataArchive, {}, "1", [make] { return textBytes(make()); }});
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
    if (level < first + kIsles[a].levels) return a + 1;
    first += kIsles[a].levels;
  }
  return 7;
}

}  // namespace

void registerMapPictures(Registry& registry) {
  const std::vector<Point2> nodes = nodePositions();
  const int levels = static_cast<int>(nodes.size());
  addPngPicture(registry, "graphics/gamemap/map_base.png", {}, "2", [] { return wholeMap(0); });
  for (int a = 0; a < 7; ++a) {
    const std::string id = std::to_string(a + 1);
    addPngPicture(registry, "graphics/gamemap/islands/" + id + ".png", {}, "5", [a] { return cropOf(1, islandRect(a)); });
    addPngPicture(registry, "graphics/gamemap/features/" + id + ".png", {}, "4", [a] { return cropOf(2, featureRect(a)); });
  }
  for (int n = 1; n < levels; ++n)
    addPngPicture(registry, "graphics/gamemap/route/" + std::to_string(n) + ".png", {}, "2", [n] { return routePiece(n); });
  addPngPicture(registry, "graphics/mapstar.png", {64, 64, 32}, "2", [] {
    std::vector<Canvas> cells;
    for (int f = 0; f < 32; ++f) cells.push_back(mapStar(f));
    return joinedStrip(cells, 64, 64);
  });
  addPngPicture(registry, "graphics/mapstar_shadow.png", {}, "1", mapStarShadow);
  addPngPicture(registry, "graphics/mapstar_collider.png", {}, "1", mapStarCollider);
  addPngPicture(registry, "graphics/avatars/ui-inventory.png", {}, "2", inventoryKeeper);
  addPngPicture(registry, "graphics/vortexparticle.png", {}, "1", vortexMote);

  addText(registry, "mapdata/islands.bin", [] { return rectLines(7, islandRect); });
  addText(registry, "mapdata/features.bin", [] { return rectLines(7, featureRect); });
  addText(registry, "mapdata/route.bin", [nodes] {
    std::string s;
    for (std::size_t n = 1; n < nodes.size(); ++n) {
      const Rect r = routeRect(nodes[n - 1], nodes[n]);
      s += std::to_string(n) + "," + std::to_string(r.x) + "," + std::to_string(r.y) + "\n";
    }
    return s;
  });
  addText(registry, "mapdata/nodes.bin", [nodes] {
    std::string s;
    for (std::size_t n = 0; n < nodes.size(); ++n)
      s += std::to_string(n + 1) + "|" + std::to_string(static_cast<int>(nodes[n].x * kScreenPerPixel)) + "|" +
           std::to_string(static_cast<int>(nodes[n].y * kScreenPerPixel)) + "\n";
    return s;
  });
  // Level n shows the islands and landmarks of its area and those before, and the route up to its node.
  addText(registry, "mapdata/visibility.bin", [levels] {
    std::string s;
    for (int n = 1; n <= levels; ++n) {
      const int area = areaOf(n);
      s += std::to_string(n) + "|" + std::to_string(area) + "|" + std::to_string(area) + "|" + std::to_string(n - 1) + "\n";
    }
    return s;
  });
}

}  // namespace pack
