// The adventure's items in the storybook finish of the reward objects: iron, brass, silver, parchment,
// rope and glass lit from the top-left, cylinders shaded across their axis, a soft shadow below and a
// dark ink outline.
#include "items/story_items.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "items/object_paint.h"

namespace pack {

using namespace art;
using namespace objects;

namespace {

const Color kBrassDeep = rgb(0x5A3A0C);

// A cylinder's paint: light along its upper side (v = -r), dark along its lower side.
Paint across(const Frame& f, float u, float r, std::vector<GradientStop> stops) {
  // The gradient's stop 0 lands at v = -r and stop 1 at v = +r, so it runs across the frame's u
  // axis and follows the frame's tilt; u only chooses where along the axis the two end points are
  // taken.
  const Point a = f.at(u, -r), b = f.at(u, r);
  return linearGradient(a.x, a.y, b.x, b.y, std::move(stops));
}
Paint brassAcross(const Frame& f, float u, float r) {
  // Most of the tube falls in the mid and dark golds: the light stop covers only the top 30
  // percent, and kBrassDeep is reached at the lower edge.
  return across(f, u, r, {{0, palette::goldLight}, {0.3f, palette::gold}, {0.75f, palette::goldDark}, {1, kBrassDeep}});
}

// The outline of a tube along a centre line, `half(t)` wide at t (0 at the first point, 1 at the last).
std::vector<Point> tubeOutline(const std::vector<Point>& line, const std::function<float(float)>& half) {
  // Each centre point gets one point on each side. Because t is k / (n - 1), the line needs at
  // least two points.
  std::vector<Point> left, right;
  const std::size_t n = line.size();
  for (std::size_t k = 0; k < n; ++k) {
    // The tangent at point k comes from its two neighbours. At the ends it uses the point itself
    // and its single neighbour.
    const Point a = line[k == 0 ? 0 : k - 1], b = line[k + 1 < n ? k + 1 : n - 1];
    float tx = b.x - a.x, ty = b.y - a.y;
    // The floor of 1e-4 keeps repeated points from dividing by zero. Their tangent then shrinks
    // towards zero, and both side points fall close to the centre point.
    const float len = std::max(1e-4f, std::hypot(tx, ty));
    tx /= len, ty /= len;
    // Here t is the point's fraction along the line. The horn's 41 points give t = 20 / 40 = 0.5
    // at the middle point k = 20.
    const float w = half(static_cast<float>(k) / static_cast<float>(n - 1));
    // (-ty, tx) is the unit tangent turned a quarter turn, so the left and right points sit w
    // either side of the centre line.
    left.push_back({line[k].x - ty * w, line[k].y + tx * w});
    right.push_back({line[k].x + ty * w, line[k].y - tx * w});
  }
  // The right side is appended in reverse, so the polygon runs out along one side and back along
  // the other without crossing itself.
  left.insert(left.end(), right.rbegin(), right.rend());
  return left;
}

std::vector<Point> quadraticLine(Point a, Point control, Point b, int steps) {
  // The line is seeded with a, and appendQuadratic adds the curve's points after it. The herb and
  // horn code index the result as steps + 1 points (0 to 16 and 0 to 40).
  std::vector<Point> line{a};
  appendQuadratic(line, a, control, b, steps);
  return line;
}

// Twisted strands: slanted grooves every few pixels along the rope's centre line.
Mask ropeGrooves(const std::vector<Point>& line, float half) {
  Mask m = objects::blank();
  // carried is how far into the next segment the first groove falls. It keeps the 4.2 px spacing
  // even across the joins between segments.
  float carried = 0;
  for (std::size_t k = 1; k < line.size(); ++k) {
    const Point a = line[k - 1], b = line[k];
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    // A zero-length segment is skipped, and carried passes on unchanged.
    if (len < 1e-4f) continue;
    const float tx = (b.x - a.x) / len, ty = (b.y - a.y) / len;
    float s = carried;
    for (; s < len; s += 4.2f) {
      const Point p{a.x + tx * s, a.y + ty * s};
      // Each groove is a short capsule crossing the rope at a slant. Its end on one side is pushed
      // 2.2 px forward along the line, and its end on the other side 2.2 px back.
      addCapsule(m, p.x - ty * half + tx * 2.2f, p.y + tx * half + ty * 2.2f, p.x + ty * half - tx * 2.2f,
                 p.y - tx * half - ty * 2.2f, 1.1f);
    }
    // This keeps the overshoot past the segment's end. For a 10 px segment, grooves fall at 0, 4.2
    // and 8.4, s stops at 12.6, and the next segment starts its first groove 2.6 px in.
    carried = s - len;
  }
  return m;
}

void paintRope(Canvas& c, const Mask& rope, const Mask& grooves, float top, float bottom) {
  // The gradient runs between the caller's top and bottom, so the whole coil shades as one object
  // instead of shading turn by turn.
  c.fill(rope, linearGradient(0, top, 0, bottom, {{0, rgb(0xE8CC90)}, {0.5f, rgb(0xC09A5A)}, {1, rgb(0x7A5A30)}}));
  // The grooves are clipped to the rope and painted before bevel and ink, so the edge shading and
  // the outline lie over them.
  c.fill(intersected(grooves, rope), solid(rgb(0x5A3E1C)), Blend::Over, 0.7f);
  bevel(c, rope, 3, 0.5f);
  ink(c, rope, 1.2f, 0.8f);
}

// A flat coil of rope seen from a little above, its loose end running off at `end`.
void ropeCoil(Canvas& c, float cx, float cy, float inner, float outer, float squash, Point end, float half) {
  // The spiral makes 2.125 turns, so span = 2.125 * 2π ≈ 13.35 radians. Its radius grows evenly
  // from inner at a = 0 to outer at a = span, and y is multiplied by squash so the coil reads as
  // seen from above.
  const float turns = 2.125f, span = turns * 2 * kPi;
  const auto at = [&](float a) {
    const float r = inner + (outer - inner) * a / span;
    return Point{cx + r * std::cos(a), cy + r * squash * std::sin(a)};
  };
  std::vector<Point> line;
  // At 0.08 radians a step, the spiral gives about 167 points. The last one falls just short of
  // span.
  for (float a = 0; a <= span; a += 0.08f) line.push_back(at(a));
  const Point last = line.back();
  // The loose end is a curve from the spiral's last point to end. Its control point sits 6 px
  // right of their midpoint and 4 px below the lower of the two (the larger y), so the end sags.
  appendQuadratic(line, last, {(last.x + end.x) / 2 + 6, std::max(last.y, end.y) + 4}, end, 12);
  Mask rope = objects::blank(), gaps = objects::blank(), hole = objects::blank();
  addPolyline(rope, line, 2 * half);
  // pitch is the radial distance between neighbouring turns. For item 4 it is (44 - 10) / 2.125 =
  // 16.
  const float pitch = (outer - inner) / turns;
  // The gap spiral stops one full turn before the end, so no seam line is drawn outside the
  // outermost turn.
  for (float a = 0; a + 2 * kPi <= span; a += 0.08f) {
    const float r = inner + (outer - inner) * a / span + pitch / 2;
    const float r2 = inner + (outer - inner) * (a + 0.08f) / span + pitch / 2;
    addCapsule(gaps, cx + r * std::cos(a), cy + r * squash * std::sin(a), cx + r2 * std::cos(a + 0.08f),
               cy + r2 * squash * std::sin(a + 0.08f), 1.2f);
  }
  // The hole sits just inside the innermost turn's inner edge. For item 4 it is 10 - 7.5 + 1 = 3.5
  // px wide and 3.5 * 0.76 ≈ 2.7 px tall.
  addEllipse(hole, cx, cy, inner - half + 1, (inner - half + 1) * squash);
  shadow(c, rope);
  // For item 4 the gradient runs from 62 - 44 * 0.76 ≈ 28.6 down to ≈ 95.4, the coil's vertical
  // extent.
  paintRope(c, rope, ropeGrooves(line, half), cy - outer * squash, cy + outer * squash);
  c.fill(intersected(gaps, rope), solid(palette::ink), Blend::Over, 0.75f);
  Mask whipping = objects::blank();
  // The whipped tip is a round cap of radius half + 0.5. That makes it slightly wider than the
  // rope, which is stroked 2 * half wide.
  addEllipse(whipping, end.x, end.y, half + 0.5f, half + 0.5f);
  c.fill(whipping, linearGradient(0, end.y - half, 0, end.y + half, {{0, rgb(0xF0E4C8)}, {1, rgb(0x9A8A6A)}}));
  ink(c, whipping, 1, 0.7f);
  // The hole is painted last, as a 25 percent ink wash over whatever covers the coil's centre.
  c.fill(hole, solid(palette::ink), Blend::Over, 0.25f);
}

// A cut stone shaded flat facet by facet: triangles from a point of the table to each edge.
void facetStone(Canvas& c, const Mask& stone, const std::vector<Point>& outline, Point apex, Color base, float light) {
  const std::size_t n = outline.size();
  // Each outline edge, together with the apex, makes one triangular facet.
  for (std::size_t k = 0; k < n; ++k) {
    const Point a = outline[k], b = outline[(k + 1) % n];
    Mask face = objects::blank();
    addPolygon(face, {apex, a, b});
    // Facing up-left is lit, facing down-right is in shade.
    const float mx = (a.x + b.x) / 2 - apex.x, my = (a.y + b.y) / 2 - apex.y;
    // The facet's brightness factor is the negative dot product of its apex-to-midpoint direction
    // with (0.7, 0.7). The length is floored at 1. For a midpoint at (-10, -10) from the apex,
    // facing = 14 / 14.14 ≈ 0.99, so a light of 0.9 gives base × 1.89; the opposite facet gets
    // base × 0.11.
    const float facing = -(mx * 0.7f + my * 0.7f) / std::max(1.0f, std::hypot(mx, my));
    // Clipping to the stone mask keeps a triangle from spilling past the stone wherever the
    // apex-and-edge triangle reaches outside the stone.
    c.fill(intersected(face, stone), solid(base.scaled(1 + light * facing)));
  }
  Mask ridges = objects::blank();
  // Thin white ridges run from the apex to each outline corner, marking the facet edges at 30
  // percent strength.
  for (const Point& p : outline) addCapsule(ridges, apex.x, apex.y, p.x, p.y, 0.6f);
  c.fill(intersected(ridges, stone), solid(kWhite), Blend::Over, 0.3f);
  bevel(c, stone, 3, 0.55f);
}

void drawKey(Canvas& c) {  // a heavy iron key: a ring bow with three lobes, a turned collar, a toothed bit
  // The key is built in frame coordinates, with the bow's centre at u = 0 and the bit near u = 90.
  const Frame f(34, 82, -34);
  Mask metal = objects::blank(), holes = objects::blank(), collar = objects::blank();
  addPolygon(metal, f.ellipse(0, 0, 17, 17, 40));
  addPolygon(holes, f.ellipse(0, 0, 8, 8, 32));
  // Lobes stand at 90, 180 and 270 degrees only, which leaves 0 degrees free, where the shaft
  // leaves the bow. Each lobe's small hole sits at radius 17, one unit beyond the lobe's centre at
  // 16.
  for (float a : {90.0f, 180.0f, 270.0f}) {
    const float r = a * kPi / 180;
    addPolygon(metal, f.ellipse(16 * std::cos(r), 16 * std::sin(r), 7, 7, 24));
    addPolygon(holes, f.ellipse(17 * std::cos(r), 17 * std::sin(r), 2.6f, 2.6f, 16));
  }
  f.capsule(metal, 14, 0, 90, 0, 9);
  // The three quads on the +v side form the bit's teeth. They lie between u = 68 and u = 90.
  addPolygon(metal, f.quad(68, 3, 80, 23));
  addPolygon(metal, f.quad(82, 3, 90, 17));
  addPolygon(metal, f.quad(76, 14, 82, 23));
  addPolygon(collar, f.quad(20, -8.5f, 26, 8.5f));
  addPolygon(collar, f.quad(31, -7, 35, 7));
  // The holes are subtracted only after every metal part is added, so they cut through the bow and
  // the lobes alike. The collar stays a separate mask so it gets its own iron pass on top.
  metal = subtracted(metal, holes);
  // The shadow comes from the union, so the collar, which is wider than the shaft (±8.5), still
  // casts its share.
  shadow(c, united(metal, collar));
  iron(c, metal, 30, 110);
  Mask shine = objects::blank();
  // The shine is a thin line along v = -2.2, the upper side of the shaft, clipped to the metal.
  f.capsule(shine, 26, -2.2f, 86, -2.2f, 1.4f);
  c.fill(intersected(shine, metal), solid(kWhite), Blend::Over, 0.5f);
  iron(c, collar, 30, 100);
  const Point glint = f.at(56, -3);
  sparkle(c, glint.x, glint.y, 9, kWhite, 0.8f);
}

void drawLantern(Canvas& c) {  // a brass lantern, unlit: a glass chamber in a brass cage, a dry wick inside
  const float cx = 64;
  Mask ring = objects::blank(), cap = objects::blank(), base = objects::blank(), glass = objects::blank(),
       bars = objects::blank(), wick = objects::blank();
  addRing(ring, cx, 14, 9, 5);
  addPolygon(cap, {{cx - 26, 40}, {cx - 16, 26}, {cx + 16, 26}, {cx + 26, 40}});
  addRoundRect(cap, cx - 7, 20, 14, 8, 3);
  addRoundRect(cap, cx - 28, 38, 56, 7, 3);
  addRoundRect(base, cx - 30, 96, 60, 10, 3);
  addRoundRect(base, cx - 24, 104, 48, 8, 3);
  addRect(glass, cx - 22, 44, 44, 53);
  // The bars span x from -22 to -18, -2.5 to 2.5 and 18 to 22. That puts them at both edges of the
  // 44 px wide glass and one centred between them.
  for (float x : {-22.0f, -2.5f, 18.0f}) addRect(bars, cx + x, 44, x == -2.5f ? 5 : 4, 53);
  addCapsule(wick, cx, 86, cx, 76, 2.6f);
  // Only the cap, base and glass cast the shadow. The ring and the bars fall inside or beside
  // these shapes.
  shadow(c, united(united(cap, base), glass));
  // The glass colours are partly transparent, so anything already drawn there shows through. The
  // fount and wick that follow are painted over this tint.
  c.fill(glass, linearGradient(cx - 22, 44, cx + 22, 96,
                               {{0, rgb(0xE0ECF0, 0.85f)}, {0.5f, rgb(0x8AA4B0, 0.75f)}, {1, rgb(0x4A5A68, 0.85f)}}));
  Mask fount = objects::blank();
  addEllipse(fount, cx, 92, 12, 6);
  c.fill(fount, solid(rgb(0x6A4A20)));
  c.fill(wick, solid(rgb(0x3A2A1A)));
  Mask streaks = objects::blank();
  addPolygon(streaks, {{cx - 18, 80}, {cx - 10, 48}, {cx - 6, 48}, {cx - 14, 80}});
  // The streak is blurred before it is clipped to the glass. Its edges are soft, yet it never
  // leaves the pane.
  c.fill(intersected(blurred(streaks, 1.2f), glass), solid(kWhite), Blend::Over, 0.55f);
  ink(c, glass, 1, 0.6f);
  // The cage and the cap are gilded after the glass, so they overlap its edges.
  gold(c, bars, 40, 100);
  gold(c, united(cap, base), 20, 112);
  gold(c, ring, 4, 24);
  sparkle(c, cx - 14, 52, 8, kWhite, 0.8f);
}

void drawLetter(Canvas& c) {  // a folded letter closed with a red wax seal
  // The sheet is 96 by 62 in a frame tilted by -8 degrees. The flap's point reaches (0, 7), just
  // below the frame's centre.
  const Frame f(64, 64, -8);
  Mask sheet = objects::blank(), flap = objects::blank(), folds = objects::blank();
  addPolygon(sheet, f.quad(-48, -31, 48, 31));
  addPolygon(flap, {f.at(-48, -31), f.at(48, -31), f.at(0, 7)});
  // The two fold lines run from the lower corners towards the centre and stop 4 units short on
  // each side.
  addPolyline(folds, {f.at(-48, 31), f.at(-4, 0)}, 1);
  addPolyline(folds, {f.at(48, 31), f.at(4, 0)}, 1);
  shadow(c, sheet);
  paintParchment(c, sheet, 3);
  // A translucent wash that is light at the sheet's upper edge (v = -31) and dark at its lower
  // edge follows the sheet's tilt.
  c.fill(sheet, across(f, 0, 31, {{0, rgb(0xFFF8E0, 0.25f)}, {1, rgb(0x6A4A20, 0.2f)}}));
  c.fill(intersected(folds, sheet), solid(rgb(0x8A6A3A)), Blend::Over, 0.5f);
  Mask flapShade = shifted(flap, 1, 3);
  // The flap's shadow is the flap shifted 1 right and 3 down, kept inside the sheet, minus the
  // flap itself. Only a thin band below the flap's edges stays.
  c.fill(subtracted(intersected(flapShade, sheet), flap), solid(rgb(0x5A3A18)), Blend::Over, 0.35f);
  c.fill(flap, solid(rgb(0xFFF4D8)), Blend::Over, 0.25f);
  // The flap's outline is clipped to the sheet shrunk by 1, so it doesn't double the sheet's own
  // outer outline drawn next.
  ink(c, intersected(flap, shrunk(sheet, 1)), 0.8f, 0.5f);
  ink(c, sheet, 1.2f, 0.8f);
  // The seal: a blot of wax with a few runs, pressed with a ring and a star.
  const Point s = f.at(0, 5);
  Mask wax = objects::blank();
  addEllipse(wax, s.x, s.y, 14, 13);
  for (int k = 0; k < 7; ++k) {
    const float a = k * 2 * kPi / 7 + 0.4f;
    addEllipse(wax, s.x + 12 * std::cos(a), s.y + 12 * std::sin(a), 4 + 1.5f * (k % 3), 4 + 1.5f * (k % 3));
  }
  wax = blurred(wax, 1);
  Mask press = objects::blank(), mark = objects::blank();
  addRing(press, s.x, s.y, 9.5f, 7.5f);
  addPolygon(mark, starPoints(s.x, s.y, 5, 6, 2.6f));
  // The highlight's centre is 5 left and 6 up from the seal, matching the top-left light.
  c.fill(wax, radialGradient(s.x - 5, s.y - 6, 22, {{0, rgb(0xF05A5A)}, {0.45f, palette::ruby}, {1, rgb(0x5A0612)}}));
  bevel(c, wax, 3, 0.6f);
  paintCarved(c, united(press, mark), rgb(0x7A0A1A), 1.5f, 0.9f);
  ink(c, wax, 1, 0.8f);
  sparkle(c, s.x - 6, s.y - 7, 6, kWhite, 0.8f);
}

void drawGroat(Canvas& c) {  // a silver groat: a thick milled coin, a beaded rim and the king's star
  const float cx = 64, cy = 60;
  Mask edge = objects::blank(), face = objects::blank(), rim = objects::blank(), beads = objects::blank(),
       star = objects::blank(), mill = objects::blank();
  // The edge ellipse is the face moved 6 px down. The part of it that shows below the face gives
  // the coin its thickness.
  addEllipse(edge, cx, cy + 6, 44, 42);
  addEllipse(face, cx, cy, 44, 42);
  addRing(rim, cx, cy, 44, 38);
  for (int k = 0; k < 36; ++k) {
    const float a = k * 2 * kPi / 36;
    // The 36 beads sit on radii 34 by 32.5, just inside the rim ring's inner radius of 38.
    addEllipse(beads, cx + 34 * std::cos(a), cy + 32.5f * std::sin(a), 1.5f, 1.5f);
  }
  for (int k = 0; k < 60; ++k) {
    // Sixty vertical mill marks run from cx - 44 to cx + 44, about 1.49 px apart.
    const float x = cx - 44 + k * 88.0f / 59;
    addCapsule(mill, x, cy, x, cy + 50, 0.5f);
  }
  addPolygon(star, starPoints(cx, cy, 5, 22, 9));
  const Mask coin = united(edge, face);
  shadow(c, coin);
  c.fill(edge, linearGradient(0, cy, 0, cy + 48, {{0, kSilver}, {1, rgb(0x3A3E4A)}}));
  // The mill marks minus the face, clipped to the edge, show only on the crescent of thickness
  // below the face.
  c.fill(intersected(subtracted(mill, face), edge), solid(rgb(0x2A2E38)), Blend::Over, 0.6f);
  c.fill(face, radialGradient(cx - 16, cy - 18, 70, {{0, kWhite}, {0.4f, rgb(0xC8CCD8)}, {1, rgb(0x7A808E)}}));
  bevel(c, face, 3, 0.5f);
  c.fill(rim, linearGradient(cx - 40, cy - 40, cx + 40, cy + 40, {{0, kWhite}, {0.5f, kSilver}, {1, kSilverDark}}));
  bevel(c, rim, 2, 0.7f);
  c.fill(beads, solid(kWhite), Blend::Over, 0.75f);
  ink(c, beads, 0.6f, 0.35f);
  // The silver gradient spans cy - 22 to cy + 22, the same 22 passed to starPoints.
  silver(c, star, cy - 22, cy + 22);
  ink(c, face, 1, 0.5f);
  // The outline is drawn around the union of face and edge, so it follows the whole coin,
  // thickness included.
  ink(c, coin);
  sparkle(c, cx - 20, cy - 22, 10, kWhite, 0.9f);
}

void drawHerb(Canvas& c) {  // a bunch of marsh herb: grey-green leaves on three stems, tied with twine
  struct Stem {
    Point tip;
    float turn;
  };
  const Point foot{64, 116};
  // The stems share one foot. A turn of -1, 1 or 0 bends a stem's midpoint 6 px left, right, or
  // not at all.
  const Stem stems[] = {{{30, 24}, -1}, {{90, 22}, 1}, {{62, 10}, 0}};
  // Each stem is painted completely before the next, so later stems overlap earlier ones: the left
  // stem, then the right, then the centre on top.
  for (const Stem& s : stems) {
    Mask stalk = objects::blank(), leaves = objects::blank(), veins = objects::blank(), buds = objects::blank();
    const Point bend{(foot.x + s.tip.x) / 2 + 6 * s.turn, (foot.y + s.tip.y) / 2};
    // With 16 steps the line has 17 points, indices 0 to 16.
    const auto line = quadraticLine(foot, bend, s.tip, 16);
    addPolyline(stalk, line, 2.8f);
    // Leaf pairs grow at k = 5, 7, …, 15, and k + 1 stays within the 17 points. Their size 15 -
    // 0.55k runs from 12.25 at k = 5 down to 6.75 at k = 15, so leaves shrink towards the tip.
    for (int k = 5; k < 16; k += 2) {
      const Point p = line[static_cast<std::size_t>(k)];
      const Point q = line[static_cast<std::size_t>(k + 1)];
      const float dir = std::atan2(q.y - p.y, q.x - p.x) * 180 / kPi;
      const float size = 15 - k * 0.55f;
      for (float side : {-1.0f, 1.0f}) {
        const Frame leaf(p.x, p.y, dir + side * 55);
        // Each leaf lies 55 degrees off the local stem direction. Its centre sits at u = size, so
        // the leaf begins at the stem point and its vein (1 to 1.7 × size) stays inside the leaf.
        addPolygon(leaves, leaf.ellipse(size, 0, size, size * 0.36f, 20));
        leaf.capsule(veins, 1, 0, size * 1.7f, 0, 0.8f);
      }
    }
    for (int k = 0; k < 3; ++k)
      addEllipse(buds, s.tip.x - 3 + 3.0f * k, s.tip.y - 2 + (k == 1 ? -3.0f : 0), 2.8f, 2.8f);
    shadow(c, united(leaves, stalk));
    c.fill(stalk, linearGradient(0, 10, 0, 116, {{0, rgb(0x7A9A4A)}, {1, rgb(0x4A5A2A)}}));
    ink(c, stalk, 1, 0.7f);
    c.fill(leaves, linearGradient(30, 10, 100, 110, {{0, rgb(0xB4CC9A)}, {0.5f, rgb(0x6A8E5A)}, {1, rgb(0x34543A)}}));
    c.fill(intersected(veins, leaves), solid(rgb(0xDCEAC0)), Blend::Over, 0.55f);
    bevel(c, leaves, 2.5f, 0.5f);
    ink(c, leaves, 1, 0.8f);
    c.fill(buds, radialGradient(s.tip.x - 2, s.tip.y - 4, 8, {{0, rgb(0xE8D4F4)}, {1, rgb(0x8A6AAA)}}));
    ink(c, buds, 0.8f, 0.7f);
  }
  Mask twine = objects::blank();
  // Three twine turns slant 2 px downwards to the right. Two loose ends then hang from (71, 102).
  for (float y : {98.0f, 102.0f, 106.0f}) addCapsule(twine, 56, y - 1, 72, y + 1, 3.4f);
  addCapsule(twine, 71, 102, 80, 113, 2);
  addCapsule(twine, 71, 102, 84, 105, 2);
  c.fill(twine, linearGradient(0, 96, 0, 112, {{0, rgb(0xE8D2A0)}, {1, rgb(0x9A7A4A)}}));
  ink(c, twine, 0.8f, 0.8f);
}

void drawHorn(Canvas& c) {  // the warden's hunting horn: an ox horn with brass mounts and a leather baldric
  const Point mouth{106, 38}, bell{26, 46};
  // The centre line has 41 points (steps 40). It runs from the mouthpiece down through the low
  // control point and up to the bell.
  const auto line = quadraticLine(mouth, {76, 120}, bell, 40);
  // The half width grows from 3.5 at the mouthpiece (t = 0) to 19 at the bell (t = 1). At t = 0.5
  // it is 3.5 + 15.5 × 0.33 ≈ 8.6.
  const auto half = [](float t) { return 3.5f + 15.5f * std::pow(t, 1.6f); };
  Mask strap = objects::blank(), horn = objects::blank(), bands = objects::blank(), tip = objects::blank(),
       opening = objects::blank();
  // The strap is a curve from the line's point 12 to point 36, arching up towards (66, 4). It is
  // filled before the horn, so the horn hides the strap's ends.
  addPolyline(strap, quadraticLine(line[12], {66, 4}, line[36], 20), 4.5f);
  addPolygon(horn, tubeOutline(line, half));
  for (std::size_t k : {std::size_t{12}, std::size_t{36}}) {
    const Point a = line[k - 1], b = line[k + 1];
    // Each band is turned to the horn's local direction, taken from the points on either side of
    // it.
    const Frame f(line[k].x, line[k].y, std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi);
    // A band is 1.5 wider than the horn at that point. At k = 12 (t = 0.3): 3.5 + 15.5 × 0.146 +
    // 1.5 ≈ 7.3. At k = 36 (t = 0.9): ≈ 18.1.
    const float w = half(static_cast<float>(k) / 40) + 1.5f;
    addPolygon(bands, f.quad(-3, -w, 3, w));
  }
  {
    // The mouthpiece is turned towards line[1], along the horn's first segment.
    const Frame f(mouth.x, mouth.y, std::atan2(line[1].y - mouth.y, line[1].x - mouth.x) * 180 / kPi);
    addPolygon(tip, f.quad(-4, -4.5f, 8, 4.5f));
    addPolygon(tip, f.ellipse(-4, 0, 2.5f, 6));
  }
  {
    const Point a = line[38];
    // The bell's frame points from line[38] to the bell, outward along the axis. The opening is
    // thin along the axis (6) and 19 across, the horn's half width at t = 1, and its rim band
    // spans ±20.
    const Frame f(bell.x, bell.y, std::atan2(bell.y - a.y, bell.x - a.x) * 180 / kPi);
    addPolygon(opening, f.ellipse(0, 0, 6, 19));
    addPolygon(bands, f.quad(-4, -20, 1, 20));
  }
  shadow(c, united(horn, strap));
  c.fill(strap, linearGradient(0, 4, 0, 60, {{0, rgb(0x9A6438)}, {1, rgb(0x4A2814)}}));
  ink(c, strap, 1, 0.8f);
  c.fill(horn, linearGradient(bell.x, bell.y, mouth.x, mouth.y,
                              {{0, rgb(0xF8EED4)}, {0.45f, rgb(0xE0C48A)}, {0.8f, rgb(0x9A6A34)}, {1, rgb(0x3A2414)}}));
  Mask streaks = objects::blank();
  for (int k = 0; k < 5; ++k) {
    // t only moves each streak's end point down by 4t, from 1.2 px for the first streak to about
    // 3.1 px for the last.
    const float t = 0.3f + 0.12f * k;
    addPolyline(
        streaks,
        quadraticLine({mouth.x - 10, mouth.y + 30 + 4.0f * k}, {70, 110 - 4.0f * k}, {bell.x + 16, bell.y + 4 * t}, 16),
        0.9f);
  }
  c.fill(intersected(streaks, horn), solid(rgb(0x7A5A2A)), Blend::Over, 0.3f);
  bevel(c, horn, 6, 0.6f);
  ink(c, horn);
  c.fill(opening, radialGradient(bell.x + 2, bell.y + 2, 18, {{0, rgb(0x1A0E06)}, {1, rgb(0x6A4A2A)}}));
  ink(c, opening, 1, 0.7f);
  // The mounts are gilded after the horn's bevel and outline, so they sit on top of the horn.
  gold(c, united(bands, tip), 20, 110);
  sparkle(c, 46, 82, 9, kWhite, 0.8f);
}

void drawSpyglass(Canvas& c) {  // a brass spyglass: three drawn tubes, banded joints, a leather grip, a lens
  const Frame f(18, 104, -38);
  struct Tube {
    float u0, u1, r;
  };
  // Neighbouring tubes overlap by 2 units (12 over 10, 40 over 38, 70 over 68). Radii grow 6, 8,
  // 11.5, 15 from the eyepiece outwards.
  const Tube tubes[] = {{0, 12, 6}, {10, 40, 8}, {38, 70, 11.5f}, {68, 112, 15}};
  // all is the whole glass, hood included. It is used for the shadow and for clipping the shine.
  Mask all = objects::blank();
  for (const Tube& t : tubes) addPolygon(all, f.quad(t.u0, -t.r, t.u1, t.r));
  addPolygon(all, f.ellipse(114, 0, 4, 17));
  addPolygon(all, f.quad(106, -17, 114, 17));
  shadow(c, all);
  // Tubes are painted from narrow to wide. Each wider tube covers the 2-unit overlap and the band
  // of the narrower one before it.
  for (const Tube& t : tubes) {
    Mask body = objects::blank(), band = objects::blank();
    addPolygon(body, f.quad(t.u0, -t.r, t.u1, t.r));
    // The band is the tube's last 4 units, 1.5 wider on each side.
    addPolygon(band, f.quad(t.u1 - 4, -t.r - 1.5f, t.u1, t.r + 1.5f));
    c.fill(body, brassAcross(f, t.u0, t.r));
    ink(c, body, 1.1f, 0.8f);
    // The gradient radius is r + 1.5, so the brass shading spans the band's own width instead of
    // the narrower tube's.
    c.fill(band, brassAcross(f, t.u1, t.r + 1.5f));
    c.fill(band, solid(kBrassDeep), Blend::Over, 0.15f);
    ink(c, band, 0.9f, 0.8f);
  }
  Mask grip = objects::blank(), stitches = objects::blank();
  addPolygon(grip, f.quad(76, -15.5f, 100, 15.5f));
  // Stitches fall at u = 79, 84, 89, 94 and 99. Each slants 2 units along u as it crosses from v =
  // -13 to v = 13.
  for (float u = 79; u < 100; u += 5) {
    const Point a = f.at(u, -13), b = f.at(u + 2, 13);
    addCapsule(stitches, a.x, a.y, b.x, b.y, 0.6f);
  }
  c.fill(grip, across(f, 88, 15.5f, {{0, rgb(0x9A6438)}, {0.5f, rgb(0x6A3A1E)}, {1, rgb(0x2E1608)}}));
  c.fill(intersected(stitches, grip), solid(rgb(0xF0DCA8)), Blend::Over, 0.6f);
  ink(c, grip, 1, 0.8f);
  Mask hood = objects::blank(), lens = objects::blank();
  addPolygon(hood, f.quad(106, -17, 114, 17));
  addPolygon(hood, f.ellipse(114, 0, 4, 17));
  addPolygon(lens, f.ellipse(114.5f, 0, 2.6f, 13));
  c.fill(hood, brassAcross(f, 110, 17));
  ink(c, hood, 1.1f, 0.8f);
  const Point l = f.at(114.5f, 0);
  c.fill(lens, radialGradient(l.x - 3, l.y - 6, 16, {{0, rgb(0xE8F6FF)}, {0.5f, rgb(0x6A9AC8)}, {1, rgb(0x1A3A6A)}}));
  ink(c, lens, 0.8f, 0.7f);
  Mask shine = objects::blank();
  f.capsule(shine, 2, -4, 110, -9.5f, 1.4f);
  // The shine runs along the upper side of the whole glass, with the grip subtracted so the
  // leather stays unlit.
  c.fill(intersected(shine, subtracted(all, grip)), solid(kWhite), Blend::Over, 0.55f);
  sparkle(c, l.x - 1, l.y - 6, 9, kWhite, 0.9f);
}

// Black glass: dark facets edged with a violet sheen.
void blackGlass(Canvas& c, const Mask& glass, const std::vector<Point>& outline, Point apex) {
  // The glow is painted first, so it lies under the stone as a halo.
  glow(c, glass, 9, rgb(0x8A40C8), 0.55f);
  facetStone(c, glass, outline, apex, rgb(0x2A1E38), 0.9f);
  // The violet edge is a thin band from rimMask of the glass shrunk by 2, clipped back to the
  // glass.
  c.fill(intersected(rimMask(shrunk(glass, 2), 1.2f), glass), solid(rgb(0xB88AF0)), Blend::Over, 0.45f);
  ink(c, glass, 1.2f, 0.95f);
}

void drawSplinter(Canvas& c) {  // a splinter of black glass, its foot bound in sailcloth and twine
  const Frame f(30, 106, -56);
  // The shard runs from its foot at u = 30 to its tip at u = 114, in a frame tilted by -56
  // degrees.
  const std::vector<Point> shard = {f.at(30, -8), f.at(72, -9.5f), f.at(114, -1), f.at(88, 6.5f), f.at(30, 8)};
  Mask glass = objects::blank(), cloth = objects::blank(), wraps = objects::blank(), twine = objects::blank();
  addPolygon(glass, shard);
  addPolygon(cloth, {f.at(-6, 0), f.at(-2, -12), f.at(6, -15), f.at(44, -14), f.at(58, -20), f.at(53, -8), f.at(60, 0),
                     f.at(53, 8), f.at(57, 19), f.at(44, 14), f.at(6, 15), f.at(-2, 12)});
  // Blurring softens the cloth's jagged polygon into a rag edge.
  cloth = blurred(cloth, 1.2f);
  for (float u : {4.0f, 16.0f, 28.0f, 40.0f}) {
    f.capsule(wraps, u, -15, u + 9, 15, 1.1f);
  }
  for (float u : {12.0f, 36.0f})
    addPolygon(twine, {f.at(u - 1.8f, -16), f.at(u + 1.8f, -16), f.at(u + 3.8f, 16), f.at(u + 0.2f, 16)});
  shadow(c, united(glass, cloth));
  // The glass is painted before the cloth, so the cloth covers the shard's foot.
  blackGlass(c, glass, shard, f.at(70, -1));
  c.fill(cloth, [](float x, float y) {
    // The weave multiplier is 0.92, a ±0.08 sine checker and a fbm term weighted 0.06. The base
    // colour fades from light to dark as y goes from 50 to 114; at y = 82 the mix is 0.5.
    const float weave = 0.92f + 0.08f * std::sin(x * 2.1f) * std::sin(y * 2.1f) + 0.06f * fbm(x / 3, y / 3, 2, 33);
    return mix(rgb(0xF4ECD6), rgb(0xA8987A), std::clamp((y - 50) / 64, 0.0f, 1.0f)).scaled(weave);
  });
  c.fill(cloth, across(f, 26, 15, {{0, rgb(0xFFFFFF, 0.25f)}, {0.5f, rgb(0xFFFFFF, 0)}, {1, rgb(0x3A2A14, 0.35f)}}));
  c.fill(intersected(wraps, cloth), solid(rgb(0x6A5A3A)), Blend::Over, 0.6f);
  bevel(c, cloth, 4, 0.5f);
  ink(c, cloth);
  // Twine is kept only where the cloth, grown by 1.5, lies, so each band stops just past the
  // cloth's edge.
  const Mask tied = intersected(twine, grown(cloth, 1.5f));
  c.fill(tied, linearGradient(0, 60, 0, 124, {{0, rgb(0xE0BA78)}, {1, rgb(0x7A5428)}}));
  ink(c, tied, 0.8f, 0.85f);
  const Point tip = f.at(106, -2);
  sparkle(c, tip.x, tip.y, 10, rgb(0xE8D8FF), 0.9f);
}

// A smoked herring hanging head down from its tail, along `f` (u from the tail to the snout).
void herring(Canvas& c, const Frame& f, std::uint32_t seed) {
  Mask body = objects::blank(), tail = objects::blank(), fin = objects::blank(), gill = objects::blank(),
       eye = objects::blank(), scales = objects::blank();
  std::vector<Point> outline;
  for (int k = 0; k <= 24; ++k) {
    // The back edge samples 25 points with u from 12 to 100. At u = 54 the sine is 1, giving the
    // full -13. At u = 12 it is about -3.7, and at u = 100 about -2.
    const float u = 12 + 88.0f * k / 24;
    outline.push_back(f.at(u, -13 * std::pow(std::sin(kPi * (u - 4) / 100), 0.9f)));
  }
  // The belly runs back from the snout with depth 11 and exponent 0.8. Together with the back, it
  // forms one closed polygon.
  for (int k = 24; k >= 0; --k) {
    const float u = 12 + 88.0f * k / 24;
    outline.push_back(f.at(u, 11 * std::pow(std::sin(kPi * (u - 4) / 100), 0.8f)));
  }
  addPolygon(body, outline);
  addPolygon(tail, {f.at(14, -3), f.at(0, -12), f.at(5, 0), f.at(0, 12), f.at(14, 3)});
  addPolygon(fin, {f.at(40, -10), f.at(48, -18), f.at(62, -16), f.at(60, -11)});
  addPolyline(gill, {f.at(78, -11), f.at(75, -2), f.at(78, 8)}, 1.3f);
  const Point e = f.at(88, -3);
  addEllipse(eye, e.x, e.y, 3.2f, 3.2f);
  // Scales form 8 columns (u = 26 to 68) and 3 rows (v = -8, -3, 2).
  for (float u = 26; u < 74; u += 6)
    for (float v = -8; v <= 6; v += 5) {
      // In C++, -3 % 2 is -1, so the middle row (v = -3) is shifted 3 units along u. Rows -8 and 2
      // are not, which staggers the scale pattern.
      const Point p = f.at(u + (static_cast<int>(v) % 2 == 0 ? 0 : 3), v);
      addRing(scales, p.x, p.y, 3.2f, 2.4f);
    }
  const Mask fish = united(united(body, tail), fin);
  shadow(c, fish);
  // The tail and fin are painted before the body, so the body covers their roots.
  c.fill(united(tail, fin), across(f, 20, 14, {{0, rgb(0x8A5020)}, {1, rgb(0xD8A050)}}));
  bevel(c, united(tail, fin), 2, 0.5f);
  ink(c, united(tail, fin), 1, 0.85f);
  c.fill(body,
         across(f, 50, 13, {{0, rgb(0x5A3414)}, {0.3f, rgb(0xA8682A)}, {0.65f, rgb(0xE8B060)}, {1, rgb(0xF4D8A0)}}));
  c.fill(intersected(scales, body), solid(rgb(0x6A3A14)), Blend::Over, 0.3f);
  Mask sheen = objects::blank();
  f.capsule(sheen, 24, -4, 80, -5, 3.5f);
  c.fill(intersected(blurred(sheen, 1.5f), body), solid(rgb(0xFFF0C8)), Blend::Over, 0.55f);
  c.fill(gill, solid(rgb(0x4A2810)), Blend::Over, 0.7f);
  bevel(c, body, 5, 0.55f);
  c.fill(eye, radialGradient(e.x - 1, e.y - 1, 4, {{0, rgb(0xFFF4D0)}, {1, rgb(0xB08A40)}}));
  Mask pupil = objects::blank();
  addEllipse(pupil, e.x, e.y, 1.5f, 1.5f);
  c.fill(pupil, solid(palette::ink));
  ink(c, body, 1.3f, 0.9f);
  // The sparkle size is 5 + seed % 3, which gives 6 for seed 1 and 7 for seed 2.
  sparkle(c, f.at(50, -5).x, f.at(50, -5).y, 5 + static_cast<float>(seed % 3), kWhite, 0.8f);
}

void drawFish(Canvas& c) {  // two smoked herrings hung by their tails on a loop of twine
  Mask twine = objects::blank(), knot = objects::blank();
  addPolyline(twine, quadraticLine({56, 20}, {64, -2}, {72, 20}, 12), 2.2f);
  addEllipse(knot, 64, 20, 4, 3);
  // Both frames start at the top and point down at 104 and 76 degrees, so the two fish hang apart
  // as they fall.
  herring(c, Frame(52, 16, 104), 1);
  herring(c, Frame(76, 16, 76), 2);
  // The twine and the wrap are painted after both fish, so they lie over the tails.
  c.fill(united(twine, knot), linearGradient(0, 4, 0, 24, {{0, rgb(0xE8D2A0)}, {1, rgb(0x9A7A4A)}}));
  Mask wraps = objects::blank();
  addCapsule(wraps, 48, 22, 80, 22, 4.5f);
  c.fill(wraps, linearGradient(0, 18, 0, 26, {{0, rgb(0xE8D2A0)}, {1, rgb(0x9A7A4A)}}));
  ink(c, united(united(twine, knot), wraps), 0.9f, 0.85f);
}

void drawScroll(Canvas& c) {  // the copy of the rite: a rolled parchment tied with a red ribbon and sealed
  const Frame f(14, 90, -24);
  const float r = 16, len = 98;
  Mask roll = objects::blank(), end = objects::blank(), curls = objects::blank(), edge = objects::blank();
  // The roll is a cylinder 98 long with radius 16, with an elliptical cap on its left end.
  addPolygon(roll, f.quad(0, -r, len, r));
  addPolygon(roll, f.ellipse(0, 0, 5, r));
  addPolygon(end, f.ellipse(len, 0, 5.5f, r));
  for (float k : {0.75f, 0.5f, 0.28f}) {
    // The curls are three nested ellipses scaled 0.75, 0.5 and 0.28. Each is moved 0.4 × (1 - k)
    // along u, and the first point is repeated to close each one.
    auto ring = f.ellipse(len + 0.4f * (1 - k), 0, 5.5f * k, r * k, 28);
    ring.push_back(ring.front());
    addPolyline(curls, ring, 0.9f);
  }
  addPolyline(edge, {f.at(4, 7), f.at(len - 2, 6)}, 1);
  shadow(c, united(roll, end));
  paintParchment(c, roll, 37);
  c.fill(roll, across(f, 0, r, {{0, rgb(0xFFF8E4, 0.45f)}, {0.4f, rgb(0xFFF8E4, 0)}, {1, rgb(0x5A3A14, 0.45f)}}));
  c.fill(intersected(edge, roll), solid(rgb(0x8A6A3A)), Blend::Over, 0.6f);
  ink(c, roll);
  paintParchment(c, end, 38);
  const Point e = f.at(len, 0);
  c.fill(end, radialGradient(e.x, e.y, r, {{0, rgb(0x8A6A3A, 0.5f)}, {1, rgb(0xFFF4D8, 0.2f)}}));
  c.fill(intersected(curls, end), solid(rgb(0x7A5A2A)), Blend::Over, 0.7f);
  ink(c, end, 1.1f, 0.85f);
  // The ribbon round its middle, a bow and two tails, and a small seal on the knot.
  Mask band = objects::blank(), bow = objects::blank(), tails = objects::blank(), seal = objects::blank();
  addPolygon(band, f.quad(46, -r - 1, 55, r + 1));
  // The knot sits on the band near the roll's lower side (v = r - 2 = 14).
  const Point k = f.at(50, r - 2);
  // The ribbon tails are laid out in picture coordinates from the knot, so they hang down whatever
  // the roll's tilt.
  addPolygon(tails,
             {{k.x - 2, k.y}, {k.x - 12, k.y + 28}, {k.x - 6, k.y + 25}, {k.x - 3, k.y + 30}, {k.x + 2, k.y + 2}});
  addPolygon(tails,
             {{k.x + 2, k.y}, {k.x + 14, k.y + 24}, {k.x + 16, k.y + 18}, {k.x + 21, k.y + 20}, {k.x + 6, k.y - 1}});
  const Frame loops(k.x, k.y, -24);
  addPolygon(bow, loops.ellipse(-11, 3, 11, 6, 24));
  addPolygon(bow, loops.ellipse(11, 3, 11, 6, 24));
  addEllipse(seal, k.x, k.y, 6.5f, 6);
  // The band, tails and bow share one gradient spanning k.y - 40 to k.y + 30, so their reds shade
  // as one ribbon.
  const Paint red =
      linearGradient(0, k.y - 40, 0, k.y + 30, {{0, rgb(0xE8405A)}, {0.5f, palette::ruby}, {1, rgb(0x5A0A1A)}});
  c.fill(band, red);
  bevel(c, band, 2, 0.5f);
  ink(c, band, 1, 0.8f);
  c.fill(tails, red);
  bevel(c, tails, 2, 0.5f);
  ink(c, tails, 1, 0.85f);
  c.fill(bow, red);
  Mask inner = objects::blank();
  addPolygon(inner, loops.ellipse(-11, 3, 5, 2.2f, 16));
  addPolygon(inner, loops.ellipse(11, 3, 5, 2.2f, 16));
  // The dark inner ellipses are clipped to the bow and read as the openings of the two loops.
  c.fill(intersected(inner, bow), solid(rgb(0x3A0610)), Blend::Over, 0.7f);
  bevel(c, bow, 3, 0.55f);
  ink(c, bow, 1, 0.85f);
  c.fill(seal, radialGradient(k.x - 2, k.y - 2, 8, {{0, rgb(0xD8A040)}, {1, rgb(0x7A4A10)}}));
  bevel(c, seal, 2, 0.6f);
  ink(c, seal, 1, 0.85f);
  sparkle(c, f.at(24, -8).x, f.at(24, -8).y, 7, kWhite, 0.7f);
}

void drawTorch(Canvas& c) {  // a pine torch: a pine stave, its head wrapped in resin-soaked cloth, burning
  const Frame f(41, 117, -68);
  Mask stave = objects::blank(), wrap = objects::blank(), bands = objects::blank(), flame = objects::blank(),
       core = objects::blank();
  // The stave widens from 4.5 at its foot to 6 at u = 52, where the wrapping starts.
  addPolygon(stave, {f.at(0, -4.5f), f.at(52, -6), f.at(52, 6), f.at(0, 4.5f)});
  addPolygon(stave, f.ellipse(0, 0, 2, 4.5f, 16));
  addPolygon(wrap, {f.at(42, -9), f.at(64, -11.5f), f.at(68, 0), f.at(64, 11.5f), f.at(42, 9)});
  for (float u : {47.0f, 54.0f, 61.0f})
    addPolygon(bands, {f.at(u - 1.5f, -13), f.at(u + 2.5f, -13), f.at(u + 1.5f, 13), f.at(u - 2.5f, 13)});
  // The flame is built in picture coordinates around b, the wrapped head's tip, so it rises
  // straight up while the torch leans.
  const Point b = f.at(66, 0);
  std::vector<Point> tongue;
  appendQuadratic(tongue, {b.x - 15, b.y + 3}, {b.x - 22, b.y - 21}, {b.x + 4, b.y - 46}, 14);
  appendQuadratic(tongue, {b.x + 4, b.y - 46}, {b.x + 2, b.y - 29}, {b.x + 12, b.y - 24}, 6);
  appendQuadratic(tongue, {b.x + 12, b.y - 24}, {b.x + 20, b.y - 8}, {b.x + 12, b.y + 5}, 8);
  addPolygon(flame, tongue);
  addPolygon(flame, {{b.x - 14, b.y - 14}, {b.x - 22, b.y - 32}, {b.x - 6, b.y - 21}});
  flame = blurred(flame, 1.5f);
  std::vector<Point> inner;
  // The bright core is a smaller shape of the same kind, reaching b.y - 29. It is blurred more (2
  // against 1.5) so it fades into the flame.
  appendQuadratic(inner, {b.x - 7, b.y + 2}, {b.x - 10, b.y - 14}, {b.x + 2, b.y - 29}, 10);
  appendQuadratic(inner, {b.x + 2, b.y - 29}, {b.x + 12, b.y - 10}, {b.x + 6, b.y + 2}, 10);
  addPolygon(core, inner);
  core = blurred(core, 2);
  shadow(c, united(stave, wrap));
  // The glow is painted before the stave, so it lies under the whole torch.
  glow(c, flame, 14, rgb(0xFFA040), 0.75f);
  paintWood(c, stave, 46);
  c.fill(stave, across(f, 30, 6, {{0, rgb(0xFFE0B0, 0.3f)}, {1, rgb(0x1A0C04, 0.45f)}}));
  ink(c, stave);
  c.fill(wrap, across(f, 54, 11.5f, {{0, rgb(0x9A7444)}, {0.5f, rgb(0x4A3018)}, {1, rgb(0x1E1208)}}));
  c.fill(intersected(bands, wrap), solid(rgb(0x140A04)), Blend::Over, 0.6f);
  bevel(c, wrap, 3, 0.55f);
  ink(c, wrap);
  c.fill(flame,
         linearGradient(0, b.y - 46, 0, b.y + 5, {{0, rgb(0xFFC050)}, {0.55f, rgb(0xF07018)}, {1, rgb(0xC83A08)}}));
  c.fill(core, linearGradient(0, b.y - 29, 0, b.y + 3, {{0, rgb(0xFFF8D0)}, {1, rgb(0xFFC860)}}));
  ink(c, flame, 1, 0.35f);
}

// A glimmerstone cut as a long hexagonal point with a rune carved in its face; `alive` lights it.
void drawGlimmerstone(Canvas& c, bool alive) {
  const float cx = 64;
  // The lit stone is a 7-point point. The chip is a 10-point outline with a jagged lower edge.
  const std::vector<Point> outline =
      alive ? std::vector<Point>{{cx, 10},       {cx + 28, 34}, {cx + 30, 84}, {cx + 8, 116},
                                 {cx - 14, 114}, {cx - 32, 82}, {cx - 28, 32}}
            // The chip is the point broken off: a jagged foot.
            : std::vector<Point>{{cx - 2, 18},  {cx + 26, 40}, {cx + 30, 80}, {cx + 18, 92}, {cx + 8, 84},
                                 {cx - 2, 102}, {cx - 14, 90}, {cx - 28, 96}, {cx - 32, 72}, {cx - 26, 38}};
  // The dead chip is shorter, so its facet apex drops from y = 52 to 56 and its rune rises from ry
  // = 70 to 62.
  const Point apex{cx - 4, alive ? 52.0f : 56.0f};
  Mask stone = objects::blank(), rune = objects::blank();
  addPolygon(stone, outline);
  const float ry = alive ? 70 : 62;
  // The rune: a staff with a ring through it and two branches below.
  addCapsule(rune, cx - 3, ry - 22, cx - 3, ry + 20, 3);
  addRing(rune, cx - 3, ry - 6, 8, 5);
  addCapsule(rune, cx - 3, ry + 8, cx + 9, ry + 18, 3);
  addCapsule(rune, cx - 3, ry + 8, cx - 15, ry + 18, 3);
  if (alive) {
    // The glow goes first so it stays behind the stone. The light radial wash and the glowing
    // white rune then sit over the facets.
    glow(c, stone, 18, rgb(0x7AD0FF), 0.9f);
    shadow(c, stone);
    facetStone(c, stone, outline, apex, rgb(0x4A9ADA), 0.55f);
    c.fill(stone, radialGradient(cx - 2, 70, 36,
                                 {{0, rgb(0xFFF4C8, 0.75f)}, {0.5f, rgb(0xA8E4FF, 0.3f)}, {1, rgb(0xA8E4FF, 0)}}));
    glow(c, rune, 5, rgb(0xC8F0FF), 0.9f);
    c.fill(rune, solid(rgb(0xFFFFF0)));
    ink(c, stone, 1.3f, 0.8f);
    sparkle(c, cx - 12, 34, 14, kWhite, 1);
    sparkle(c, cx + 22, 92, 8, kWhite, 0.8f);
  } else {
    shadow(c, stone);
    facetStone(c, stone, outline, apex, rgb(0x84868E), 0.5f);
    // A dark fbm mottle is added, with alpha up to 0.25 times the noise value.
    c.fill(stone, [](float x, float y) { return rgb(0x2A2A30, 0.25f * fbm(x / 6, y / 6, 3, 48)); });
    // The rune is clipped to the stone before it is carved.
    paintCarved(c, intersected(rune, stone), rgb(0x3A3C46), 2, 1);
    ink(c, stone, 1.3f, 0.9f);
  }
}

void drawShard(Canvas& c) {  // the last black shard: broad jagged obsidian breathing violet whispers
  const std::vector<Point> outline = {{58, 8},   {80, 36},  {76, 52}, {94, 70}, {84, 118},
                                      {62, 104}, {46, 112}, {36, 72}, {44, 40}};
  Mask glass = objects::blank(), wisps = objects::blank();
  addPolygon(glass, outline);
  // Wisps 0 and 2 rise on the left and wisp 1 on the right. Each starts 26 px from x = 64 and
  // drifts 24 px further out, wobbling ±5 px. Their starts at y = 92, 66 and 40 rise 20, 35 and 50
  // px, and they thin from 2.6 to 2.0.
  for (int k = 0; k < 3; ++k) {
    std::vector<Point> line;
    for (int s = 0; s <= 24; ++s) {
      const float t = s / 24.0f;
      const float side = k == 1 ? 1.0f : -1.0f;
      line.push_back(
          {64 + side * (26 + 24 * t) + 5 * std::sin(t * 9 + k), 92 - k * 26.0f - 50 * t * (0.4f + 0.3f * k)});
    }
    addPolyline(wisps, line, 2.6f - 0.3f * k);
  }
  // The wisps are painted before the glass's shadow and body, so the shard covers their roots.
  c.fill(blurred(wisps, 2), solid(rgb(0xA060E0)), Blend::Over, 0.55f);
  c.fill(wisps, solid(rgb(0xD8B8FF)), Blend::Over, 0.35f);
  shadow(c, glass);
  blackGlass(c, glass, outline, {62, 58});
  sparkle(c, 58, 12, 10, rgb(0xE8D8FF), 0.9f);
  sparkle(c, 86, 72, 7, rgb(0xE8D8FF), 0.7f);
}

void drawGrapnel(Canvas& c) {  // a coil of rope tied to the eye of an iron grappling hook
  // The coil is drawn first, so the hook sits on top of it.
  ropeCoil(c, 40, 92, 8, 32, 0.7f, {66, 102}, 5.5f);
  const Frame f(70, 104, -62);
  const float top = 78;
  Mask hook = objects::blank(), eye = objects::blank();
  // The shaft runs from u = 8 to top = 78. The eye ring sits below it at u = 2.
  f.capsule(hook, 8, 0, top, 0, 8);
  // Four tines: the pair across the picture and, shorter, the pair pointing at and away from the eye.
  Mask back = objects::blank();
  // Sides ±1 are the full tines across the picture, 24 deep. Sides ±0.45 are the shorter pair, 17
  // deep, drawn into back.
  for (float side : {-1.0f, 1.0f, -0.45f, 0.45f}) {
    const bool near = std::fabs(side) < 1;
    std::vector<Point> tine;
    for (int k = 0; k <= 16; ++k) {
      const float a = 0.62f * kPi * k / 16;
      // The angle a runs from 0 to 0.62π. At the end, 1 - cos a ≈ 1.37, so a full tine ends at u ≈
      // 78 - 24 × 1.37 ≈ 45 and v ≈ ±18.6. It curls back towards the eye.
      tine.push_back(f.at(top - (near ? 17 : 24) * (1 - std::cos(a)), side * 20 * std::sin(a)));
    }
    // The shorter tines go into back without a barb.
    if (near) {
      addPolyline(back, tine, 5);
      continue;
    }
    addPolyline(hook, tine, 6);
    // The barb points along the direction from the point two before the tip to the tip. It is 5
    // wide on each side and reaches 9 beyond the tip.
    const Point tip = tine.back(), before = tine[tine.size() - 3];
    const float dx = tip.x - before.x, dy = tip.y - before.y, len = std::max(1e-3f, std::hypot(dx, dy));
    addPolygon(hook, {{tip.x - dy / len * 5, tip.y + dx / len * 5},
                      {tip.x + dx / len * 9, tip.y + dy / len * 9},
                      {tip.x + dy / len * 5, tip.y - dx / len * 5}});
  }
  addPolygon(hook, f.ellipse(top, 0, 5.5f, 5.5f, 20));
  const Point ring = f.at(2, 0);
  addRing(eye, ring.x, ring.y, 8, 3.5f);
  shadow(c, united(united(hook, eye), back));
  // The back tines get iron and then a 35 percent dark wash before the front hook is painted. This
  // keeps them darker and under it.
  iron(c, back, 6, 100);
  c.fill(back, solid(rgb(0x1A1C24)), Blend::Over, 0.35f);
  iron(c, united(hook, eye), 6, 100);
  Mask shine = objects::blank();
  f.capsule(shine, 12, -1.8f, top - 6, -1.8f, 1.4f);
  c.fill(intersected(shine, hook), solid(kWhite), Blend::Over, 0.6f);
  const Point glint = f.at(top, -2);
  sparkle(c, glint.x, glint.y, 9, kWhite, 0.8f);
}

}  // namespace

Canvas storyItem(int id) {
  // Each id picks one drawing. Unlisted ids, including those rewardObject draws by its own
  // comment, return the kSize canvas with nothing drawn on it.
  Canvas c(kSize, kSize);
  switch (id) {
    case 1:
      drawKey(c);
      break;
    case 2:
      drawLantern(c);
      break;
    case 3:
      drawLetter(c);
      break;
    case 4:
      // Item 4 is the rope coil alone: larger and rounder than the grapnel's, with a thicker
      // strand.
      ropeCoil(c, 60, 62, 10, 44, 0.76f, {104, 102}, 7.5f);
      break;
    case 6:
      drawGroat(c);
      break;
    case 7:
      drawHerb(c);
      break;
    case 8:
      drawHorn(c);
      break;
    case 31:
      drawSpyglass(c);
      break;
    case 33:
      drawSplinter(c);
      break;
    case 34:
      drawFish(c);
      break;
    case 37:
      drawScroll(c);
      break;
    case 46:
      drawTorch(c);
      break;
    case 48:
      drawGlimmerstone(c, false);
      break;
    case 49:
      drawShard(c);
      break;
    case 50:
      drawGrapnel(c);
      break;
    case 51:
      drawGlimmerstone(c, true);
      break;
    default:
      break;
  }
  return c;
}

}  // namespace pack
