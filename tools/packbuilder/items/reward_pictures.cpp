// The level rewards and a few story items as objects of their own, in the storybook style: jewel
// colours, iron, oak and bread lit from the top-left, gold and silver settings, a soft shadow below
// and a dark ink outline.
#include "items/reward_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "map/map_landmarks.h"
#include "items/object_paint.h"

namespace pack {

using namespace art;
using namespace objects;

namespace {

// A cut stone: the house gem paint, lit edges, and facet lines from a table to the outline's corners.
void cutStone(Canvas& c, const Mask& s, const std::vector<Point>& outline, float cx, float cy, float r, Color color,
              float table = 0.45f) {
  // Base colour across the whole stone mask; the facet lines and bevel below go over it.
  c.fill(s, gemPaint(cx, cy, r, color));
  Mask lines = objects::blank();
  std::vector<Point> inner;
  // Each inner point is its outline point pulled toward (cx, cy) by the factor table. With cx = 64
  // and table 0.45, an outline point at x = 100 gives 64 + 36 × 0.45 = 80.2.
  for (const Point& p : outline) inner.push_back({cx + (p.x - cx) * table, cy + (p.y - cy) * table});
  // Facets go to about eight outline points. A 16-point outline gives step 2 and 8 spokes. A
  // 3-point outline gives 3 / 8 = 0, which max lifts to 1, so the loop still advances.
  const std::size_t step = std::max<std::size_t>(1, outline.size() / 8);
  for (std::size_t k = 0; k < outline.size(); k += step) {
    addCapsule(lines, inner[k].x, inner[k].y, outline[k].x, outline[k].y, 0.6f);
    // Modulo wraps the last table edge back to the first inner point, closing the table.
    const std::size_t next = (k + step) % outline.size();
    addCapsule(lines, inner[k].x, inner[k].y, inner[next].x, inner[next].y, 0.6f);
  }
  // Clipped to the stone, so spokes and table edges never show outside its outline.
  c.fill(intersected(lines, s), solid(kWhite), Blend::Over, 0.35f);
  // Bevel width grows with r but never drops below 2.5: r = 17 gives 2.04, raised to 2.5; r = 36
  // gives 4.32.
  bevel(c, s, std::max(2.5f, r * 0.12f), 0.6f);
}

void pearl(Canvas& c, float cx, float cy, float r, Color base) {
  Mask s = objects::blank();
  addEllipse(s, cx, cy, r, r);
  // Centre of the gradient is offset up and left, matching the top-left light. The 1.6r radius
  // lets the darker stops reach the far lower-right edge.
  c.fill(s, radialGradient(
                cx - r * 0.35f, cy - r * 0.4f, r * 1.6f,
                {{0, mix(base, kWhite, 0.85f)}, {0.35f, base}, {0.8f, base.scaled(0.6f)}, {1, base.scaled(0.45f)}}));
  Mask lustre = objects::blank();
  addRing(lustre, cx + r * 0.05f, cy + r * 0.08f, r * 0.8f, r * 0.62f);
  // Blurred, then clipped to the pearl at 25%, so the lustre ring stays inside the outline as a
  // soft sheen.
  c.fill(intersected(blurred(lustre, 2), s), solid(rgb(0xF0E8FF)), Blend::Over, 0.25f);
  // Ink comes last, so the outline sits over the gradient and the lustre.
  ink(c, s, 1.2f, 0.8f);
}

// A heart, point down, its lobes at cy - h / 4.
std::vector<Point> heartPoints(float cx, float cy, float w, float h) {
  std::vector<Point> p;
  for (int k = 0; k < 64; ++k) {
    const float t = k * 2 * kPi / 64;
    // The well-known parametric heart: x runs from -16 to 16. y is negated so the point faces down
    // on the canvas.
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    const float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
    // At t = pi, y = 17, so the point sits at cy + 17h/32; for the outer heart of case 22 (h = 92)
    // that is about 49 px below cy. At t = 0, y = -5, the notch between the lobes. Dividing x by
    // 34 makes the width slightly under w.
    p.push_back({cx + x * w / 34, cy + y * h / 32});
  }
  return p;
}

// Paints object id onto c, centred at x = 64 with vertical centre cy. Each case builds its masks
// first, then paints back to front: shadow, body, details, ink. Any id without a case falls to
// default.
void drawObject(Canvas& c, int id, float cy) {
  const float cx = 64;
  switch (id) {
    case 11: {  // Ruby of Vellmark: an oval ruby in a gold brooch with four claws.
      Mask setting = objects::blank(), stone = objects::blank(), claws = objects::blank();
      addEllipse(setting, cx, cy, 44, 36);
      for (int k = 0; k < 4; ++k) {
        const float a = kPi / 4 + k * kPi / 2;
        // The claws sit at 45-degree angles on a 36 x 29 ellipse, right on the 36 x 28 stone's
        // rim. They are gilded after the stone, so they overlap its edge.
        addEllipse(claws, cx + 36 * std::cos(a), cy + 29 * std::sin(a), 6, 6);
      }
      // The same 16 points shape the mask and feed cutStone, so the facet spokes land on the
      // polygon's corners.
      const auto outline = ellipsePoints(cx, cy, 36, 28, 16);
      addPolygon(stone, outline);
      shadow(c, united(setting, claws));
      gold(c, setting, cy - 36, cy + 36);
      cutStone(c, stone, outline, cx, cy, 36, palette::ruby);
      gold(c, claws, cy - 36, cy + 36);
      return;
    }
    case 12: {  // Emerald leaf: a green stone cut as a leaf, veins and a gold stalk.
      Mask leaf = objects::blank(), stalk = objects::blank(), veins = objects::blank();
      std::vector<Point> outline;
      // Two quadratics from base to tip and back close the leaf outline.
      appendQuadratic(outline, {cx - 40, cy + 34}, {cx - 44, cy - 30}, {cx + 38, cy - 38}, 16);
      appendQuadratic(outline, {cx + 38, cy - 38}, {cx + 32, cy + 30}, {cx - 40, cy + 34}, 16);
      addPolygon(leaf, outline);
      addCapsule(stalk, cx - 40, cy + 34, cx - 50, cy + 46, 3);
      addPolyline(veins, {{cx - 36, cy + 30}, {cx - 4, cy - 2}, {cx + 34, cy - 34}}, 1.4f);
      // Side veins branch off the straight line from (cx - 36, cy + 30) to (cx + 34, cy - 34); t =
      // 0.45 gives (cx - 4.5, cy + 1.2), near the midrib's middle point.
      for (float t : {0.25f, 0.45f, 0.65f}) {
        const float vx = cx - 36 + 70 * t, vy = cy + 30 - 64 * t;
        addCapsule(veins, vx, vy, vx - 4, vy - 16, 0.9f);
        addCapsule(veins, vx, vy, vx + 14, vy + 4, 0.9f);
      }
      shadow(c, united(leaf, stalk));
      c.fill(leaf, gemPaint(cx - 6, cy - 4, 44, palette::emerald));
      c.fill(intersected(veins, leaf), solid(rgb(0xB8F0C8)), Blend::Over, 0.6f);
      bevel(c, leaf, 5, 0.6f);
      ink(c, leaf);
      gold(c, stalk, cy + 30, cy + 48);
      return;
    }
    case 13: {  // Sapphire tear: a blue teardrop hung from a gold loop.
      Mask drop = objects::blank(), cap = objects::blank(), loop = objects::blank();
      std::vector<Point> outline;
      // A curve from the tip down the right side, a half circle round the bottom, and a curve back
      // up the left side. k = 12 gives the lowest point, (cx, cy + 46).
      appendQuadratic(outline, {cx, cy - 44}, {cx + 10, cy - 16}, {cx + 30, cy + 12}, 10);
      for (int k = 1; k < 24; ++k) {
        const float a = k * kPi / 24;
        outline.push_back({cx + 30 * std::cos(a), cy + 16 + 30 * std::sin(a)});
      }
      appendQuadratic(outline, {cx - 30, cy + 12}, {cx - 10, cy - 16}, {cx, cy - 44}, 10);
      addPolygon(drop, outline);
      addEllipse(cap, cx, cy - 42, 7, 5);
      addRing(loop, cx, cy - 52, 8, 5);
      shadow(c, united(drop, loop));
      // The centre is set low, at cy + 10, in the drop's round bulk; a small table of 0.35 keeps
      // the facets long.
      cutStone(c, drop, outline, cx, cy + 10, 34, palette::sapphire, 0.35f);
      // One gold fill over cap and loop together; the range cy - 60 to cy - 36 spans both.
      gold(c, united(cap, loop), cy - 60, cy - 36);
      return;
    }
    case 14: {  // Amethyst eye: an almond of violet stone with an iris, in gold lids.
      Mask lids = objects::blank(), white = objects::blank(), iris = objects::blank(), pupil = objects::blank();
      std::vector<Point> almond;
      appendQuadratic(almond, {cx - 50, cy}, {cx, cy - 46}, {cx + 50, cy}, 16);
      appendQuadratic(almond, {cx + 50, cy}, {cx, cy + 46}, {cx - 50, cy}, 16);
      addPolygon(lids, almond);
      std::vector<Point> inner;
      // A quadratic whose control point is 34 above its ends peaks 17 above them. This inner
      // almond is therefore exactly as tall at the centre as the iris radius of 17.
      appendQuadratic(inner, {cx - 40, cy}, {cx, cy - 34}, {cx + 40, cy}, 16);
      appendQuadratic(inner, {cx + 40, cy}, {cx, cy + 34}, {cx - 40, cy}, 16);
      addPolygon(white, inner);
      addEllipse(iris, cx, cy, 17, 17);
      addEllipse(pupil, cx, cy, 6, 8);
      shadow(c, lids);
      gold(c, lids, cy - 24, cy + 24);
      c.fill(white, solid(rgb(0xE8DCF4)));
      bevel(c, white, 4, 0.4f);
      // The iris is clipped to the white, so it is trimmed where the almond narrows. The 12-point
      // outline gives step 1 and 12 spokes.
      cutStone(c, intersected(iris, white), ellipsePoints(cx, cy, 17, 17, 12), cx, cy, 17, palette::amethyst, 0.5f);
      c.fill(pupil, solid(rgb(0x1A0A2A)));
      // Upper-left, matching the light.
      sparkle(c, cx - 6, cy - 6, 6, kWhite, 0.9f);
      ink(c, white, 1, 0.6f);
      return;
    }
    case 15: {  // Amber ember: a warm nugget of amber with a glowing spark inside.
      Mask nugget = objects::blank();
      addPolygon(nugget, {{cx - 38, cy + 8},
                          {cx - 30, cy - 26},
                          {cx - 4, cy - 40},
                          {cx + 28, cy - 30},
                          {cx + 42, cy - 2},
                          {cx + 32, cy + 30},
                          {cx + 2, cy + 40},
                          {cx - 26, cy + 32}});
      // The blur softens the octagon's corners, and every later use, shadow to ink, follows the
      // soft outline.
      nugget = blurred(nugget, 3);
      shadow(c, nugget);
      c.fill(nugget,
             radialGradient(cx + 4, cy + 4, 46, {{0, rgb(0xFFD060)}, {0.5f, rgb(0xE07A1A)}, {1, rgb(0x8A3A08)}}));
      Mask spark = objects::blank();
      addPolygon(spark, starPoints(cx + 4, cy + 4, 4, 16, 4, -90));
      // Glow first, then the solid spark over it.
      glow(c, spark, 8, rgb(0xFFB040), 0.9f);
      c.fill(spark, solid(rgb(0xFFF4C0)));
      bevel(c, nugget, 6, 0.5f);
      ink(c, nugget);
      return;
    }
    case 16: {  // Tide pearl: a sea-green pearl resting in an open scallop shell.
      Mask shell = objects::blank(), ribs = objects::blank();
      std::vector<Point> fan;
      // The fan's apex is the hinge at the bottom; the rim points follow.
      fan.push_back({cx, cy + 40});
      for (int k = 0; k <= 20; ++k) {
        // Angles from 1.1 pi to 1.9 pi have negative sine, so the rim arcs above the hinge.
        const float a = kPi * (1.1f + 0.8f * k / 20.0f);
        // cos(k pi) is +1 or -1, so the radius alternates 56 and 48, giving 21 scallop points.
        const float r = 52 + 4 * std::cos(k * kPi);  // scalloped rim
        fan.push_back({cx + r * std::cos(a), cy + 34 + r * 0.9f * std::sin(a)});
      }
      addPolygon(shell, fan);
      // Seven interior ribs. Their 50 px reach can pass the 48 px notches, so they are clipped to
      // the shell when painted.
      for (int k = 1; k < 8; ++k) {
        const float a = kPi * (1.1f + 0.8f * k / 8.0f);
        addCapsule(ribs, cx, cy + 40, cx + 50 * std::cos(a), cy + 34 + 45 * std::sin(a), 1.1f);
      }
      shadow(c, shell);
      c.fill(shell, linearGradient(0, cy - 16, 0, cy + 40, {{0, rgb(0xFFE8DC)}, {1, rgb(0xE0A890)}}));
      c.fill(intersected(ribs, shell), solid(rgb(0xB07060)), Blend::Over, 0.6f);
      bevel(c, shell, 4, 0.4f);
      ink(c, shell);
      // Painted after the shell's ink, so the pearl sits in front of the shell.
      pearl(c, cx, cy + 14, 18, rgb(0x7ACCB8));
      return;
    }
    case 17: {  // Rose quartz: a cluster of pink crystals on a stone.
      Mask base = objects::blank();
      addEllipse(base, cx, cy + 34, 42, 12);
      shadow(c, base);
      c.fill(base, linearGradient(0, cy + 22, 0, cy + 46, {{0, rgb(0xA09888)}, {1, rgb(0x5A5448)}}));
      ink(c, base);
      struct Prism {
        float x, tilt, h, w;
      };
      // Drawn in list order: the two short side prisms first, then the tall middle ones over them.
      for (const Prism& p :
           {Prism{-22, -0.35f, 50, 13}, Prism{22, 0.35f, 46, 13}, Prism{-8, -0.1f, 70, 15}, Prism{10, 0.12f, 60, 14}}) {
        Mask m = objects::blank();
        // (dx, dy) = (sin tilt, -cos tilt): tilt 0 points straight up, and tilt 0.35 gives about
        // (0.343, -0.939), leaning right. (nx, ny) is perpendicular, and p.w is the half width.
        const float bx = cx + p.x, by = cy + 34, dx = std::sin(p.tilt), dy = -std::cos(p.tilt);
        const float nx = -dy, ny = dx, tx = bx + dx * p.h, ty = by + dy * p.h;
        // The two base corners, two shoulders 14 px below the tip, and the tip itself, ordered
        // round the outline.
        const std::vector<Point> outline = {{bx - nx * p.w, by - ny * p.w},
                                            {bx + nx * p.w, by + ny * p.w},
                                            {tx - dx * 14 + nx * p.w, ty - dy * 14 + ny * p.w},
                                            {tx, ty},
                                            {tx - dx * 14 - nx * p.w, ty - dy * 14 - ny * p.w}};
        addPolygon(m, outline);
        // The gradient runs across the base from one side to the other, light to dark, so each
        // prism looks lit from one side.
        c.fill(m, linearGradient(bx - nx * p.w, 0, bx + nx * p.w, 0,
                                 {{0, rgb(0xFFD8E4)}, {0.5f, rgb(0xF0A0BC)}, {1, rgb(0xC06A8A)}}));
        Mask ridge = objects::blank();
        addCapsule(ridge, bx, by, tx - dx * 14, ty - dy * 14, 0.8f);
        addCapsule(ridge, tx - dx * 14, ty - dy * 14, tx, ty, 0.8f);
        c.fill(intersected(ridge, m), solid(kWhite), Blend::Over, 0.5f);
        ink(c, m, 1.1f);
      }
      return;
    }
    case 18: {  // Ruby of the dawn: a pale ruby, cut as a triangle, before the rays of a rising sun.
      Mask rays = objects::blank(), stone = objects::blank();
      for (int k = 0; k < 9; ++k) {
        // Nine thin triangles fan upward from 1.05 pi to 1.95 pi, each 0.14 rad wide.
        const float a = kPi * (1.05f + 0.9f * k / 8.0f);
        addPolygon(rays, {{cx, cy + 8},
                          {cx + 56 * std::cos(a - 0.07f), cy + 8 + 56 * std::sin(a - 0.07f)},
                          {cx + 56 * std::cos(a + 0.07f), cy + 8 + 56 * std::sin(a + 0.07f)}});
      }
      c.fill(blurred(rays, 1.5f), radialGradient(cx, cy + 8, 58, {{0, rgb(0xFFE0A0)}, {1, rgb(0xFFB070, 0)}}),
             Blend::Over, 0.9f);
      const std::vector<Point> outline = {{cx, cy + 40}, {cx - 40, cy - 26}, {cx + 40, cy - 26}};
      std::vector<Point> soft;
      for (std::size_t k = 0; k < 3; ++k) {
        const Point a = outline[k], b = outline[(k + 1) % 3];
        // Each edge bows 6 px outward through a shifted midpoint: the lower-left edge moves left,
        // the top edge moves up, and the lower-right edge moves right.
        appendQuadratic(
            soft, a, {(a.x + b.x) / 2 + (k == 1 ? 0 : (k == 0 ? -6 : 6)), (a.y + b.y) / 2 + (k == 1 ? -6 : 0)}, b, 8);
      }
      addPolygon(stone, soft);
      shadow(c, stone);
      // (cx, cy - 4) is the triangle's centroid: (40 - 26 - 26) / 3 = -4.
      cutStone(c, stone, soft, cx, cy - 4, 40, rgb(0xE0506A), 0.4f);
      ink(c, stone);
      return;
    }
    case 19: {  // Fen emerald: a rough dark emerald crystal rising from a clod of peat and moss.
      Mask peat = objects::blank(), crystal = objects::blank(), moss = objects::blank();
      addEllipse(peat, cx, cy + 30, 40, 16);
      const std::vector<Point> outline = {{cx - 22, cy + 30}, {cx - 26, cy - 20}, {cx - 8, cy - 46},
                                          {cx + 14, cy - 40}, {cx + 24, cy - 14}, {cx + 20, cy + 30}};
      addPolygon(crystal, outline);
      // Nine tufts from cx - 36 to cx + 36 in steps of 9, bobbing 4 px up and down.
      for (int k = 0; k < 9; ++k) addEllipse(moss, cx - 36 + k * 9.0f, cy + 20 + 4 * std::sin(k * 1.7f), 7, 5);
      shadow(c, united(peat, crystal));
      c.fill(peat, linearGradient(0, cy + 16, 0, cy + 46, {{0, rgb(0x5A4028)}, {1, rgb(0x2A1A10)}}));
      ink(c, peat);
      cutStone(c, crystal, outline, cx, cy - 8, 40, rgb(0x0E5A36), 0.55f);
      ink(c, crystal);
      // Moss is painted after the crystal, so it covers the crystal's foot.
      c.fill(moss, linearGradient(0, cy + 14, 0, cy + 26, {{0, rgb(0x8AB050)}, {1, rgb(0x4A7030)}}));
      ink(c, moss, 1, 0.6f);
      return;
    }
    case 20: {  // Star sapphire: a round blue cabochon with a six-rayed star of light, in silver.
      Mask setting = objects::blank(), stone = objects::blank(), star = objects::blank();
      addEllipse(setting, cx, cy, 46, 46);
      addEllipse(stone, cx, cy, 38, 38);
      shadow(c, setting);
      silver(c, setting, cy - 46, cy + 46);
      c.fill(stone,
             radialGradient(cx - 10, cy - 12, 56, {{0, rgb(0x6A9AF0)}, {0.5f, palette::sapphire}, {1, rgb(0x0A1A50)}}));
      bevel(c, stone, 8, 0.5f);
      for (int k = 0; k < 3; ++k) {
        // Three lines through the centre at 90, 150 and 210 degrees give six rays 60 degrees
        // apart.
        const float a = k * kPi / 3 + kPi / 2;
        addCapsule(star, cx - 32 * std::cos(a), cy - 32 * std::sin(a), cx + 32 * std::cos(a), cy + 32 * std::sin(a),
                   1.6f);
      }
      // The star is blurred, then clipped to the stone, so it stays on the cabochon.
      c.fill(intersected(blurred(star, 1.2f), stone), solid(kWhite), Blend::Over, 0.85f);
      sparkle(c, cx, cy, 14, kWhite, 0.9f);
      ink(c, stone, 1, 0.6f);
      return;
    }
    case 21: {  // Dusk amethyst: a split geode, violet crystals inside a rind of grey stone.
      Mask rind = objects::blank(), hollow = objects::blank(), points = objects::blank();
      addEllipse(rind, cx, cy, 50, 42);
      addEllipse(hollow, cx, cy + 2, 36, 28);
      for (int k = 0; k < 14; ++k) {
        const float a = k * 2 * kPi / 14;
        // Each triangle's base lies on the hollow's 36 x 28 edge, and its tip points in to a 12 x
        // 9 ellipse. nx and ny set the half width of the base.
        const float bx = cx + 36 * std::cos(a), by = cy + 2 + 28 * std::sin(a);
        const float tx = cx + 12 * std::cos(a), ty = cy + 2 + 9 * std::sin(a);
        const float nx = -std::sin(a) * 7, ny = std::cos(a) * 6;
        addPolygon(points, {{bx - nx, by - ny}, {bx + nx, by + ny}, {tx, ty}});
      }
      shadow(c, rind);
      // The grey is scaled per pixel by an fbm value, giving the rind a mottled stone texture.
      c.fill(rind, [](float x, float y) { return rgb(0x8A8490).scaled(0.8f + 0.3f * fbm(x / 7, y / 7, 3, 21)); });
      bevel(c, rind, 5, 0.5f);
      c.fill(hollow, radialGradient(cx, cy + 2, 36, {{0, rgb(0x2A1040)}, {1, rgb(0x9A6AC8)}}));
      c.fill(intersected(points, hollow),
             linearGradient(cx - 36, cy - 28, cx + 36, cy + 30,
                            {{0, rgb(0xE0C0FF)}, {0.5f, rgb(0x9A4AD0)}, {1, rgb(0xE07A9A)}}));
      bevel(c, intersected(points, hollow), 2, 0.5f);
      ink(c, rind);
      ink(c, hollow, 1, 0.5f);
      return;
    }
    case 22: {  // Hearth amber: a heart of amber, warm from within, in a ring of dark iron.
      Mask iron = objects::blank(), stone = objects::blank();
      // Two hearts share a centre; the smaller stone heart covers the iron, leaving it as a band
      // around the edge.
      const auto outer = heartPoints(cx, cy + 2, 104, 92), inner = heartPoints(cx, cy + 2, 84, 74);
      addPolygon(iron, outer);
      addPolygon(stone, inner);
      shadow(c, iron);
      c.fill(iron, linearGradient(0, cy - 44, 0, cy + 46, {{0, rgb(0x6A6470)}, {1, rgb(0x2A2630)}}));
      bevel(c, iron, 3, 0.6f);
      c.fill(stone, radialGradient(cx, cy + 6, 44, {{0, rgb(0xFFE080)}, {0.45f, rgb(0xF09A2A)}, {1, rgb(0xA04A10)}}));
      glow(c, stone, 4, rgb(0xFFB050), 0.5f);
      bevel(c, stone, 6, 0.5f);
      ink(c, iron);
      return;
    }
    case 23: {  // Storm pearl: a grey pearl, a swirl of cloud across it and a fork of lightning.
      // The pearl comes first. ball is the same disk, used to clip the storm swirls so they stay
      // on the pearl.
      pearl(c, cx, cy, 40, rgb(0x8A92A0));
      Mask swirl = objects::blank(), bolt = objects::blank(), ball = objects::blank();
      addEllipse(ball, cx, cy, 40, 40);
      std::vector<Point> line;
      appendQuadratic(line, {cx - 34, cy + 6}, {cx - 4, cy - 22}, {cx + 30, cy - 6}, 12);
      addPolyline(swirl, line, 2.5f);
      line.clear();
      appendQuadratic(line, {cx - 26, cy + 22}, {cx + 4, cy + 2}, {cx + 34, cy + 14}, 12);
      addPolyline(swirl, line, 2);
      c.fill(intersected(blurred(swirl, 2), ball), solid(rgb(0x3A4050)), Blend::Over, 0.5f);
      // A zigzag polygon from top to bottom; its glow is painted before the bolt itself.
      addPolygon(bolt, {{cx + 4, cy - 28},
                        {cx - 10, cy + 2},
                        {cx - 1, cy + 2},
                        {cx - 8, cy + 28},
                        {cx + 12, cy - 6},
                        {cx + 2, cy - 6},
                        {cx + 12, cy - 28}});
      glow(c, bolt, 5, rgb(0xB0D0FF), 0.7f);
      c.fill(bolt, solid(rgb(0xFFF8C8)));
      ink(c, bolt, 0.8f, 0.6f);
      return;
    }
    case 24: {  // Briar quartz: a clear quartz point bound with a thorny bramble.
      Mask crystal = objects::blank(), vine = objects::blank(), thorns = objects::blank();
      const std::vector<Point> outline = {
          {cx - 20, cy + 44}, {cx - 22, cy - 20}, {cx, cy - 50}, {cx + 22, cy - 20}, {cx + 20, cy + 44}};
      addPolygon(crystal, outline);
      std::vector<Point> line;
      for (int k = 0; k <= 40; ++k) {
        const float t = k / 40.0f;
        // One and a half turns of a sine (3 pi over t = 0 to 1), 30 px each side, climbing 70 px
        // from cy + 40 to cy - 30.
        line.push_back({cx + 30 * std::sin(t * 3 * kPi), cy + 40 - t * 70});
      }
      addPolyline(vine, line, 2.4f);
      // Thorns grow at k = 2, 7, …, 37, eight in all, alternating sides by parity.
      for (int k = 2; k < 40; k += 5) {
        const Point p = line[static_cast<std::size_t>(k)];
        const float side = (k % 2 == 0) ? 1.0f : -1.0f;
        addPolygon(thorns, {{p.x - 2, p.y}, {p.x + 2, p.y}, {p.x + 7 * side, p.y - 6}});
      }
      shadow(c, united(crystal, vine));
      c.fill(crystal,
             linearGradient(cx - 22, 0, cx + 22, 0, {{0, rgb(0xFFFFFF)}, {0.5f, rgb(0xD8E4EC)}, {1, rgb(0x9AAAB8)}}),
             Blend::Over, 0.95f);
      Mask ridges = objects::blank();
      addCapsule(ridges, cx, cy - 50, cx, cy + 44, 0.8f);
      addCapsule(ridges, cx - 22, cy - 20, cx, cy - 8, 0.6f);
      addCapsule(ridges, cx + 22, cy - 20, cx, cy - 8, 0.6f);
      c.fill(intersected(ridges, crystal), solid(rgb(0x7A8A9A)), Blend::Over, 0.6f);
      bevel(c, crystal, 3, 0.5f);
      ink(c, crystal);
      // The bramble is painted after the crystal and its ink, so the vine wraps in front.
      const Mask bramble = united(vine, thorns);
      c.fill(bramble, linearGradient(0, cy - 40, 0, cy + 44, {{0, rgb(0x6A8A3A)}, {1, rgb(0x4A3A1E)}}));
      ink(c, bramble, 0.9f, 0.8f);
      return;
    }
    case 25: {  // King's ruby: the great ruby set in the front of a small gold crown.
      Mask crown = objects::blank(), band = objects::blank(), stone = objects::blank(), pearls = objects::blank();
      addPolygon(crown, {{cx - 48, cy + 30},
                         {cx - 52, cy - 30},
                         {cx - 28, cy - 4},
                         {cx - 14, cy - 42},
                         {cx, cy - 8},
                         {cx + 14, cy - 42},
                         {cx + 28, cy - 4},
                         {cx + 52, cy - 30},
                         {cx + 48, cy + 30}});
      addRoundRect(band, cx - 50, cy + 18, 100, 16, 4);
      for (float x : {-52.0f, -14.0f, 14.0f, 52.0f})
        addEllipse(pearls, cx + x, cy + (std::fabs(x) > 40 ? -32 : -44), 5, 5);
      // Twelve points turned by pi/12, so no corner lies on the stone's axes.
      const auto outline = ellipsePoints(cx, cy + 8, 17, 20, 12, kPi / 12);
      addPolygon(stone, outline);
      shadow(c, united(crown, band));
      gold(c, united(crown, band), cy - 44, cy + 34);
      cutStone(c, stone, outline, cx, cy + 8, 20, palette::ruby);
      ink(c, stone, 1.1f);
      for (float x : {-32.0f, 32.0f}) paintJewel(c, cx + x, cy + 26, 4.5f, palette::sapphire);
      c.fill(pearls, radialGradient(cx, cy - 46, 60, {{0, kWhite}, {1, rgb(0xD8D0C0)}}));
      ink(c, pearls, 1, 0.6f);
      return;
    }
    case 26: {  // Moss emerald: a smooth green pebble, soft moss growing over its top.
      Mask stone = objects::blank(), moss = objects::blank();
      addEllipse(stone, cx, cy + 4, 44, 36);
      for (int k = 0; k < 9; ++k) addEllipse(moss, cx - 30 + k * 7.5f, cy - 22 + 6 * std::sin(k * 1.3f), 10, 9);
      // The moss mask is spread, then clipped to an ellipse 3 px larger than the stone (47 x 39
      // against 44 x 36). It may overhang the stone's top slightly but not float beyond it.
      moss = intersected(spreadMask(moss, 1), [&] {
        Mask top = objects::blank();
        addEllipse(top, cx, cy + 4, 47, 39);
        return top;
      }());
      shadow(c, stone);
      c.fill(stone,
             radialGradient(cx - 12, cy - 6, 56, {{0, rgb(0x7AE0A0)}, {0.5f, rgb(0x1A9A5A)}, {1, rgb(0x0A4A2A)}}));
      bevel(c, stone, 8, 0.55f);
      ink(c, stone);
      c.fill(moss, [cy](float x, float y) {
        // The mix weight is fbm × (1.2 - (y - cy + 30) / 30): 1.2 × fbm at y = cy - 30, falling to
        // 0.6 × fbm at y = cy - 12.
        return mix(rgb(0x4A7A2A), rgb(0xA8CC60), fbm(x / 5, y / 5, 2, 26) * (1.2f - (y - cy + 30) / 30));
      });
      ink(c, moss, 1, 0.55f);
      return;
    }
    case 27: {  // Frost sapphire: a square-cut sapphire rimed with frost.
      Mask stone = objects::blank(), frost = objects::blank();
      const std::vector<Point> outline = {{cx - 38, cy - 30}, {cx - 30, cy - 38}, {cx + 30, cy - 38},
                                          {cx + 38, cy - 30}, {cx + 38, cy + 30}, {cx + 30, cy + 38},
                                          {cx - 30, cy + 38}, {cx - 38, cy + 30}};
      addPolygon(stone, outline);
      shadow(c, stone);
      cutStone(c, stone, outline, cx, cy, 40, rgb(0x2A6AD0), 0.5f);
      ink(c, stone);
      // Each of five frost points gets three crossing strokes 60 degrees apart, making six-armed
      // flakes.
      for (const Point& p : {Point{cx - 36, cy - 36}, Point{cx + 36, cy - 34}, Point{cx - 34, cy + 36},
                             Point{cx + 20, cy + 38}, Point{cx + 38, cy + 8}}) {
        for (int k = 0; k < 3; ++k) {
          const float a = k * kPi / 3;
          addCapsule(frost, p.x - 9 * std::cos(a), p.y - 9 * std::sin(a), p.x + 9 * std::cos(a), p.y + 9 * std::sin(a),
                     1.3f);
        }
      }
      Mask rime = objects::blank();
      // A patch over the upper-left clipped corner, blurred and clipped to the stone as a haze of
      // rime.
      addPolygon(rime, {{cx - 38, cy - 30}, {cx - 30, cy - 38}, {cx + 6, cy - 38}, {cx - 38, cy + 2}});
      c.fill(intersected(blurred(rime, 3), stone), solid(rgb(0xF0F8FF)), Blend::Over, 0.55f);
      c.fill(frost, solid(rgb(0xF4FAFF)));
      ink(c, frost, 0.7f, 0.5f);
      return;
    }
    case 28: {  // Violet amethyst: a deep violet step-cut stone in a silver frame.
      Mask frame = objects::blank(), stone = objects::blank(), steps = objects::blank();
      addRoundRect(frame, cx - 44, cy - 36, 88, 72, 10);
      const std::vector<Point> outline = {{cx - 30, cy - 28}, {cx + 30, cy - 28}, {cx + 36, cy - 22},
                                          {cx + 36, cy + 22}, {cx + 30, cy + 28}, {cx - 30, cy + 28},
                                          {cx - 36, cy + 22}, {cx - 36, cy - 22}};
      addPolygon(stone, outline);
      for (float k : {0.7f, 0.42f}) {
        std::vector<Point> ring;
        // Each ring scales the outline toward the centre by 0.7, then 0.42. The front point is
        // repeated so addPolyline closes the ring.
        for (const Point& p : outline) ring.push_back({cx + (p.x - cx) * k, cy + (p.y - cy) * k});
        ring.push_back(ring.front());
        addPolyline(steps, ring, 0.7f);
      }
      shadow(c, frame);
      silver(c, frame, cy - 36, cy + 36);
      c.fill(stone, gemPaint(cx, cy, 40, rgb(0x4A1A80)));
      c.fill(intersected(steps, stone), solid(rgb(0xE0C8FF)), Blend::Over, 0.45f);
      bevel(c, stone, 4, 0.6f);
      ink(c, stone, 1.1f);
      return;
    }
    case 29: {  // Sun amber: a round amber holding a sunbeam, in a gold sunburst.
      Mask burst = objects::blank(), stone = objects::blank(), beam = objects::blank();
      addPolygon(burst, starPoints(cx, cy, 16, 52, 38, -90));
      addEllipse(stone, cx, cy, 32, 32);
      addPolygon(beam, {{cx - 26, cy - 22}, {cx - 18, cy - 30}, {cx + 28, cy + 16}, {cx + 20, cy + 26}});
      shadow(c, burst);
      gold(c, burst, cy - 52, cy + 52);
      c.fill(stone,
             radialGradient(cx - 8, cy - 8, 40, {{0, rgb(0xFFE890)}, {0.5f, rgb(0xF0A030)}, {1, rgb(0xB05A10)}}));
      c.fill(intersected(blurred(beam, 3), stone), solid(rgb(0xFFFBE0)), Blend::Over, 0.8f);
      bevel(c, stone, 6, 0.5f);
      ink(c, stone, 1.1f);
      return;
    }
    case 32: {  // Keeper's tongs: long iron wick tongs, a spring bow at one end, flat jaws at the other, a brass collar.
      // The axis runs up and to the right from the lower left. u goes from the bow at 0 to the jaw
      // tips at 121, and the arms mirror across v by side.
      const Frame f(cx - 44, cy + 42, -45);
      Mask bow = objects::blank(), arms = objects::blank(), jaws = objects::blank(), collar = objects::blank();
      const Point b = f.at(0, 0);
      addRing(bow, b.x, b.y, 11, 6);
      for (float side : {-1.0f, 1.0f}) {
        f.capsule(arms, 8, 6 * side, 58, 11 * side, 3.2f);
        f.capsule(arms, 58, 11 * side, 100, 4 * side, 2.8f);
        addPolygon(jaws, {f.at(96, 7 * side), f.at(118, 5 * side), f.at(121, 1.5f * side), f.at(96, 1.5f * side)});
      }
      // A gap cut through the bow ring at u 4 to 14, where the arms meet it, opening the spring.
      bow = subtracted(bow, [&] {
        Mask gap = objects::blank();
        addPolygon(gap, f.quad(4, -4, 14, 4));
        return gap;
      }());
      addPolygon(collar, f.quad(36, -14, 46, 14));
      const Mask metal = united(united(bow, arms), jaws);
      shadow(c, united(metal, collar));
      iron(c, metal, cy - 46, cy + 50);
      Mask shine = objects::blank();
      // Highlights sit 1.5 px off each arm's centreline and are clipped to the arms.
      for (float side : {-1.0f, 1.0f}) f.capsule(shine, 14, 6 * side - 1.5f, 56, 11 * side - 1.5f, 0.8f);
      c.fill(intersected(shine, arms), solid(kWhite), Blend::Over, 0.55f);
      // The collar is gilded last, so it wraps over the iron arms.
      gold(c, collar, cy - 20, cy + 20);
      return;
    }
    case 35: {  // Bell mallet: a round oak head bound with two leather bands, on a handle with a leather grip.
      // Two frames: the handle rises at -50 degrees from the lower left, and the head lies at 40
      // degrees, up and to the right.
      const Frame handle(cx - 42, cy + 46, -50), head(cx + 18, cy - 20, 40);
      Mask shaft = objects::blank(), grip = objects::blank(), body = objects::blank(), face = objects::blank(),
           bands = objects::blank(), stitches = objects::blank();
      handle.capsule(shaft, 0, 0, 86, 0, 5.5f);
      addPolygon(body, head.quad(-30, -19, 30, 19));
      // The face ellipse at u = +30 is kept apart from the body, so it can be painted as end
      // grain. The rounded back end at u = -30 joins the body.
      addPolygon(face, head.ellipse(30, 0, 7, 19));
      addPolygon(body, head.ellipse(-30, 0, 7, 19));
      for (float u : {-19.0f, 19.0f}) {
        addPolygon(bands, head.quad(u - 4, -20, u + 4, 20));
        // Six stitches per band, at v = -15, -9, -3, 3, 9 and 15.
        for (float v = -15; v <= 15; v += 6) {
          const Point p = head.at(u, v);
          addEllipse(stitches, p.x, p.y, 1, 1);
        }
      }
      // Grip wraps at u = 6, 13, 20 and 27, each a short diagonal stroke.
      for (float u = 6; u < 34; u += 7) handle.capsule(grip, u, -6, u + 4, 6, 2.2f);
      shadow(c, united(united(shaft, body), face));
      paintWood(c, shaft, 35);
      bevel(c, shaft, 2.5f, 0.6f);
      c.fill(intersected(grip, shaft),
             linearGradient(0, cy + 10, 0, cy + 50, {{0, rgb(0x8A5A34)}, {1, rgb(0x4A2A16)}}));
      ink(c, shaft);
      paintWood(c, body, 36);
      c.fill(body,
             linearGradient(cx - 20, cy - 50, cx + 40, cy + 10, {{0, rgb(0xFFE8C0, 0.25f)}, {1, rgb(0x2A1408, 0.3f)}}));
      bevel(c, body, 5, 0.55f);
      c.fill(intersected(bands, body),
             linearGradient(0, cy - 50, 0, cy + 10, {{0, rgb(0x9A6438)}, {1, rgb(0x4A2814)}}));
      c.fill(intersected(stitches, body), solid(rgb(0xF0DCA8)), Blend::Over, 0.9f);
      ink(c, intersected(bands, body), 0.8f, 0.6f);
      ink(c, body);
      c.fill(face, radialGradient(head.at(30, 0).x, head.at(30, 0).y, 20, {{0, rgb(0xE8C490)}, {1, rgb(0xB08450)}}));
      Mask rings = objects::blank();
      for (float r : {5.0f, 10.0f, 15.0f}) {
        // Each ring keeps the face's 7 : 19 shape; r = 5 gives radii 1.84 by 5. The front point is
        // repeated to close the ring.
        auto ring = head.ellipse(30, 0, 7 * r / 19, r, 24);
        ring.push_back(ring.front());
        addPolyline(rings, ring, 0.6f);
      }
      c.fill(intersected(rings, face), solid(rgb(0x7A5028)), Blend::Over, 0.6f);
      ink(c, face, 1.2f, 0.85f);
      return;
    }
    case 36: {  // Hand mirror: an oval glass in a beaded silver frame with a sapphire, on a turned silver handle.
      // The mirror's centre sits 14 px above cy, leaving room for the handle below.
      const float my = cy - 14;
      Mask frame = objects::blank(), glass = objects::blank(), handle = objects::blank(), knob = objects::blank(),
           beads = objects::blank();
      addEllipse(frame, cx, my, 36, 42);
      addEllipse(glass, cx, my, 27, 33);
      addPolygon(handle, {{cx - 8, my + 38}, {cx + 8, my + 38}, {cx + 5, cy + 46}, {cx - 5, cy + 46}});
      addEllipse(knob, cx, cy + 50, 8, 7);
      // The knob mask also holds the collar under the frame and a band partway down the handle.
      addRoundRect(knob, cx - 9, my + 38, 18, 7, 3);
      addRoundRect(knob, cx - 7, cy + 26, 14, 6, 3);
      for (int k = 0; k < 22; ++k) {
        const float a = k * 2 * kPi / 22;
        // 22 beads on a 31.5 x 37.5 ellipse, midway between the glass (27 x 33) and the frame (36
        // x 42).
        addEllipse(beads, cx + 31.5f * std::cos(a), my + 37.5f * std::sin(a), 1.8f, 1.8f);
      }
      shadow(c, united(united(frame, handle), knob));
      silver(c, handle, my + 38, cy + 50);
      silver(c, frame, my - 42, my + 42);
      c.fill(intersected(beads, frame), solid(kWhite), Blend::Over, 0.8f);
      c.fill(glass, linearGradient(cx - 27, my - 33, cx + 27, my + 33,
                                   {{0, rgb(0xE4F4FF)}, {0.55f, rgb(0x8AB4D8)}, {1, rgb(0x3A5A88)}}));
      Mask streaks = objects::blank();
      addPolygon(streaks, {{cx - 30, my - 2}, {cx - 4, my - 36}, {cx + 6, my - 36}, {cx - 22, my + 6}});
      addPolygon(streaks, {{cx - 18, my + 18}, {cx + 14, my - 24}, {cx + 19, my - 20}, {cx - 12, my + 22}});
      c.fill(intersected(blurred(streaks, 1.5f), glass), solid(kWhite), Blend::Over, 0.6f);
      ink(c, glass, 1, 0.7f);
      // Knob and collars are painted after the frame and glass, so the top collar overlaps the
      // frame's bottom edge.
      silver(c, knob, my + 38, cy + 57);
      paintJewel(c, cx, my - 40, 6, palette::sapphire);
      sparkle(c, cx - 12, my - 16, 9, kWhite, 0.9f);
      return;
    }
    case 5: {  // Loaf of bread: a scored golden loaf, dusted with flour.
      Mask loaf = objects::blank(), dome = objects::blank(), above = objects::blank();
      addEllipse(dome, cx, cy + 10, 52, 36);
      // The rectangle keeps only the part of the dome above y = cy + 22. The flat ellipse there
      // becomes the loaf's base.
      addRect(above, 0, 0, kSize, cy + 22);
      addEllipse(loaf, cx, cy + 22, 50, 11);
      loaf = united(loaf, intersected(dome, above));
      loaf = blurred(loaf, 2);
      shadow(c, loaf);
      c.fill(loaf,
             radialGradient(cx - 14, cy - 14, 70, {{0, rgb(0xF4C878)}, {0.45f, rgb(0xD08A3A)}, {1, rgb(0x7A4016)}}));
      Mask scores = objects::blank();
      for (float k : {-1.0f, 0.0f, 1.0f}) {
        // Three slashes along -60-degree axes, centred at x = cx - 34, cx - 8 and cx + 18; the
        // middle one sits 4 px higher.
        const Frame f(cx + 26 * k - 8, cy - 4 + 4 * std::fabs(k), -60);
        addPolygon(scores, f.ellipse(0, 0, 16, 4.5f, 20));
      }
      scores = intersected(scores, loaf);
      c.fill(scores, linearGradient(0, cy - 24, 0, cy + 14, {{0, rgb(0xFFF0C8)}, {1, rgb(0xE8C080)}}));
      ink(c, scores, 1, 0.5f);
      bevel(c, loaf, 7, 0.5f);
      Mask flour = objects::blank();
      for (std::uint32_t k = 0; k < 26; ++k)
        addEllipse(flour, cx - 34 + 68 * hash01(k, 1, 5), cy - 20 + 26 * hash01(k, 2, 5), 1.6f, 1.6f);
      c.fill(intersected(blurred(flour, 1), loaf), solid(kWhite), Blend::Over, 0.7f);
      ink(c, loaf);
      return;
    }
    case 47: {  // Silver shears: long pointed blades crossed at a gold screw, with looped bows.
      const float py = cy + 2;
      for (float side : {1.0f, -1.0f}) {  // the back half first
        // side 1 gives a -110 degree axis and side -1 gives -70, so both blades point up and cross
        // at the pivot (cx, py).
        const Frame f(cx, py, -90 - 20 * side);
        Mask blade = objects::blank(), bow = objects::blank(), hole = objects::blank();
        addPolygon(blade,
                   {f.at(-4, -5 * side), f.at(26, -5.5f * side), f.at(56, 0), f.at(28, 4 * side), f.at(-4, 5 * side)});
        f.capsule(blade, 0, 0, -32, 0, 4);
        addPolygon(bow, f.ellipse(-44, 0, 12, 14, 36));
        addPolygon(hole, f.ellipse(-44, 0, 7, 9, 36));
        const Mask half = subtracted(united(blade, bow), hole);
        // The shadow is cast only once, from the first half painted.
        if (side > 0) shadow(c, half);
        silver(c, half, py - 56, py + 60);
        Mask edge = objects::blank();
        f.capsule(edge, 4, -3 * side, 50, -1 * side, 0.8f);
        c.fill(intersected(edge, half), solid(kWhite), Blend::Over, 0.7f);
      }
      // The screw is painted after both halves, covering the crossing.
      Mask screw = objects::blank(), slot = objects::blank();
      addEllipse(screw, cx, py, 5.5f, 5.5f);
      addCapsule(slot, cx - 3, py + 2, cx + 3, py - 2, 0.8f);
      gold(c, screw, py - 6, py + 6);
      c.fill(slot, solid(palette::goldDark));
      sparkle(c, cx - 10, py - 30, 8, kWhite, 0.8f);
      return;
    }
    default: {  // 30, Moon pearl: a white pearl glowing softly in a silver crescent moon.
      Mask moon = objects::blank(), cut = objects::blank(), halo = objects::blank();
      addEllipse(moon, cx - 6, cy, 48, 48);
      addEllipse(cut, cx + 14, cy - 8, 42, 42);
      // A disc minus an offset disc leaves the crescent.
      moon = subtracted(moon, cut);
      addEllipse(halo, cx + 14, cy - 4, 26, 26);
      shadow(c, moon);
      glow(c, halo, 10, rgb(0xCFE0FF), 0.7f, Blend::Over);
      silver(c, moon, cy - 48, cy + 48);
      // The pearl's centre (cx + 14, cy - 4) lies inside the cut disc, so the pearl sits in the
      // crescent's hollow, over the halo.
      pearl(c, cx + 14, cy - 4, 24, rgb(0xE8ECF8));
      return;
    }
  }
}

}  // namespace

// A new canvas with the object drawn at vertical centre cy.
Canvas rewardObject(int id, float cy, float glint) {
  Canvas c(kSize, kSize);
  drawObject(c, id, cy);
  // A negative glint skips the sparkle. Otherwise x = 34 + 60 × glint, and y follows a sine arc:
  // glint 0 gives (34, cy - 20), 0.5 gives (64, cy - 6), and 1 gives (94, cy - 20).
  if (glint >= 0) sparkle(c, 34 + 60 * glint, cy - 20 + 14 * std::sin(glint * kPi), 16, kWhite, 0.8f);
  return c;
}

}  // namespace pack
