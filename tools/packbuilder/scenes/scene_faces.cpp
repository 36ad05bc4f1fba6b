// The scene characters' faces: eyes, brows, nose and mouth by each face's description, the marks of
// age, moustaches and beards, and the locks and strands that hair is drawn with.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "scenes/scene_person.h"

namespace pack::people {

using namespace art;

// The head's outline: an oval, or with a square jaw, heavy jowls, a narrow pointed chin or hollow
// cheeks under high bones.
Mask headShape(const Person& p, const Frame& f) {
  // Every jaw builds one mask from an upper ellipse for the crown plus, except Oval, a second
  // shape set lower by a fraction of h that decides the chin; a jaw value outside these five cases
  // leaves the mask blank.
  Mask m = blank();
  const float w = p.headW, h = p.headH, y = f.headCY;
  switch (p.face.jaw) {
    case Jaw::Oval:
      addEllipse(m, kCx, y, w, h);
      break;
    case Jaw::Square:
      // Square: the ellipse is shortened by 2, and a rounded rectangle from the head's centre line
      // down gives straight lower sides. For example, with w = 40 it spans kCx - 34.4 to kCx +
      // 34.4, with corners of radius 16.8.
      addEllipse(m, kCx, y - 2, w, h - 2);
      addRoundRect(m, kCx - w * 0.86f, y, w * 1.72f, h - 1, w * 0.42f);
      break;
    case Jaw::Jowly:
      // Jowly: the lower ellipse (1.02 w) is wider than the upper (0.94 w), so the face swells
      // below the cheeks.
      addEllipse(m, kCx, y - 3, w * 0.94f, h - 3);
      addEllipse(m, kCx, y + h * 0.42f, w * 1.02f, h * 0.58f);
      break;
    case Jaw::Heart:
      // Heart and Gaunt narrow the chin with a lower ellipse only 0.66 w or 0.6 w wide. Gaunt also
      // lifts and shortens the crown more (y - 4, 0.84 h).
      addEllipse(m, kCx, y - 3, w, h * 0.86f);
      addEllipse(m, kCx, y + h * 0.36f, w * 0.66f, h * 0.64f);
      break;
    case Jaw::Gaunt:
      addEllipse(m, kCx, y - 4, w * 0.98f, h * 0.84f);
      addEllipse(m, kCx, y + h * 0.4f, w * 0.6f, h * 0.6f);
      break;
  }
  return m;
}

namespace {

// Thin strokes along a list of points.
void addStroke(Mask& m, const std::vector<Point>& pts, float width) {
  // Joins each consecutive pair of points with a capsule, so fewer than two points add nothing,
  // and width is the same along the whole stroke.
  for (std::size_t i = 1; i < pts.size(); ++i) addCapsule(m, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, width);
}

}  // namespace

// A lock of hair along a curve, full at its root and tapering to a point.
void addLock(Mask& m, Point a, Point ctrl, Point b, float width) {
  std::vector<Point> spine;
  appendQuadratic(spine, a, ctrl, b, 10);
  std::vector<Point> left, right;
  const std::size_t n = spine.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Takes the direction from the neighbouring samples, falling back to a one-sided difference at
    // the first and last points, so the end normals still follow the curve.
    const Point from = spine[i == 0 ? 0 : i - 1], to = spine[i + 1 < n ? i + 1 : i];
    // The length is floored at 1e-3 so that coincident samples never divide by zero.
    const float dx = to.x - from.x, dy = to.y - from.y, len = std::max(std::sqrt(dx * dx + dy * dy), 1e-3f);
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    // The half-width factor 1 - 0.2t² - 0.8t falls from 1 at the root to 0 at the tip. With width
    // 10 the half-width is 5 at t = 0, 2.75 at t = 0.5 and 0 at t = 1, which closes the lock to a
    // point.
    const float half = width * 0.5f * (1 - t * t * 0.2f - t * 0.8f);
    // Offsets each sample along the normal (-dy, dx)/len: left on one side and right on the other,
    // by the same half-width.
    left.push_back({spine[i].x - dy / len * half, spine[i].y + dx / len * half});
    right.push_back({spine[i].x + dy / len * half, spine[i].y - dx / len * half});
  }
  // Appending the right edge reversed makes one outline that runs down one side and back up the
  // other without crossing itself.
  left.insert(left.end(), right.rbegin(), right.rend());
  addPolygon(m, left);
}

// Hair filled soft at its edge, with dark and light strands following `toward` (a point the strands
// run to, such as a beard's tip).
void fillHair(Canvas& c, const Mask& shape, Color hair, Color light, Point toward, int strands, std::uint32_t seed,
              float top, float bottom, float soft) {
  // The base colour is the shape blurred by soft, shaded from 1.12× hair at top to 0.82× at
  // bottom; the strands below are clipped to the unblurred shape.
  c.fill(blurred(shape, soft), linearGradient(0, top, 0, bottom, {{0, hair.scaled(1.12f)}, {1, hair.scaled(0.82f)}}));
  Mask dark = blank(), lit = blank();
  for (int i = 0; i < strands; ++i) {
    // Strand roots fall across a 120-wide band about kCx and between top and bottom. Each is
    // hashed from (i, channel, seed), so a given seed always gives the same strands.
    const float x = kCx - 60 + 120 * hash01(static_cast<std::uint32_t>(i), 1, seed);
    const float y = top + (bottom - top) * hash01(static_cast<std::uint32_t>(i), 2, seed);
    // Each strand points at toward; the distance is floored at 1 so that a root lying on toward
    // does not divide by zero.
    const float dx = toward.x - x, dy = toward.y - y, len = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
    // The length is 7 plus up to 6 by the hash, and bend pushes the control point sideways by up
    // to ±2 when hash01 runs over 0..1, giving each strand its own curve.
    const float l = 7 + 6 * hash01(static_cast<std::uint32_t>(i), 3, seed),
                bend = (hash01(static_cast<std::uint32_t>(i), 4, seed) - 0.5f) * 4;
    // i % 3 is non-zero for two of every three strands, so i = 0, 3, 6, … go to the lit mask and
    // the rest to the dark one.
    addLock(i % 3 ? dark : lit, {x, y}, {x + dx / len * l * 0.5f + bend, y + dy / len * l * 0.5f},
            {x + dx / len * l, y + dy / len * l}, 1.6f);
  }
  // Clipping to shape keeps strands from spilling past the hair; the dark strands go down before
  // the lit ones, so highlights sit on top.
  c.fill(intersected(dark, shape), solid(hair.scaled(0.6f)), Blend::Over, 0.7f);
  c.fill(intersected(lit, shape), solid(light), Blend::Over, 0.6f);
}

namespace {

// A moustache of two tapering locks under the nose: drooping into a long beard, curled up at the
// ends, or short over a trimmed beard.
void drawMoustache(Canvas& c, const Person& p, float y) {
  Mask m = blank();
  // side mirrors every x offset, so each kind is drawn as a matched pair about kCx.
  for (float side : {-1.0f, 1.0f}) {
    switch (p.beard) {
      case Beard::Long:
        addLock(m, {kCx + side * 1, y + 19}, {kCx + side * 15, y + 18}, {kCx + side * 19, y + 38}, 10);
        addLock(m, {kCx + side * 3, y + 20}, {kCx + side * 11, y + 23}, {kCx + side * 13, y + 34}, 7);
        break;
      case Beard::Moustache:
        addLock(m, {kCx + side * 1, y + 20}, {kCx + side * 16, y + 28}, {kCx + side * 24, y + 16}, 9);
        break;
      case Beard::Short:
        addLock(m, {kCx + side * 1, y + 20}, {kCx + side * 10, y + 20}, {kCx + side * 14, y + 31}, 7);
        break;
      // Any other beard returns on the first pass, before the mask is filled, so nothing is drawn.
      default:
        return;
    }
  }
  // Grown minus the original leaves a rim 0.8 wide, which is blurred into a dark outline under the
  // moustache.
  c.fill(blurred(subtracted(grown(m, 0.8f), m), 0.6f), solid(p.hair.scaled(0.45f)), Blend::Over, 0.7f);
  // The short beard's moustache gets the same grey light (0x8A8278) that drawShortBeard uses, so
  // the two match. Thirty strands run down toward y + 60 between y + 16 and y + 34, covering the
  // locks above.
  fillHair(c, m, p.hair, p.beard == Beard::Short ? rgb(0x8A8278) : p.hair.scaled(1.2f), {kCx, y + 60}, 30, 13, y + 16,
           y + 34, 0.4f);
}

}  // namespace

// A trimmed beard along the jaw from ear to ear, tapering under the chin, soft at its edges and
// grizzled; the mouth shows through it.
void drawShortBeard(Canvas& c, const Person& p, const Frame& f) {
  const float w = p.headW, y = f.headCY;
  Mask beard = blank();
  // The outline is one closed chain: from the viewer's left ear down to the chin tip at chinY +
  // 18, up to the right ear, then back along an upper edge at y + 19. It rises to y + 17 under the
  // nose and leaves the cheeks above bare.
  std::vector<Point> pts{{kCx - w + 1, y + 2}};
  appendQuadratic(pts, {kCx - w + 1, y + 2}, {kCx - w + 1, f.chinY + 4}, {kCx, f.chinY + 18}, 12);
  appendQuadratic(pts, {kCx, f.chinY + 18}, {kCx + w - 1, f.chinY + 4}, {kCx + w - 1, y + 2}, 12);
  appendQuadratic(pts, {kCx + w - 1, y + 2}, {kCx + w - 8, y + 19}, {kCx + 10, y + 19}, 8);
  appendQuadratic(pts, {kCx + 10, y + 19}, {kCx, y + 17}, {kCx - 10, y + 19}, 6);
  appendQuadratic(pts, {kCx - 10, y + 19}, {kCx - w + 8, y + 19}, {kCx - w + 1, y + 2}, 8);
  addPolygon(beard, pts);
  // Tufts past the lower edge, pointing down toward the tip.
  for (int i = 0; i <= 12; ++i) {
    // Thirteen tufts (i = 0…12) sit on a half-ellipse. At t = 0, x = kCx - (w - 3) and yy = y + 6;
    // at t = 0.5, x = kCx and yy = chinY + 12; at t = 1 the right side mirrors the left.
    const float t = i / 12.0f, a = 3.14159f * t;
    const float x = kCx - (w - 3) * std::cos(a), yy = y + 6 + (f.chinY + 12 - y - 6) * std::sin(a);
    // The fixed seed 57 gives every short beard the same tuft lengths, 6 to 9 units, if hash01
    // returns 0..1.
    const float len = 6 + 3 * hash01(static_cast<std::uint32_t>(i), 6, 57);
    // Each tuft leans 10–15 % of its distance toward the centre line as it hangs down, so the
    // fringe gathers toward the chin.
    addLock(beard, {x, yy}, {x + (kCx - x) * 0.1f, yy + len * 0.6f}, {x + (kCx - x) * 0.15f, yy + len}, 5);
  }
  Mask mouth = blank();
  // The mouth hole is centred 0.5 below the mouth line drawFace uses under a beard (mouthY + 2)
  // and is slightly wider than the mouth. Subtracting it after a blur fades the beard's edge
  // around the lips instead of cutting it sharply.
  addEllipse(mouth, kCx, y + p.face.mouthY + 2.5f, p.face.mouthW + 1.5f, 4.2f);
  beard = subtracted(beard, blurred(mouth, 1));
  // Many more strands (140) than the moustache, running toward a point below the chin; soft is
  // left to its default.
  fillHair(c, beard, p.hair, rgb(0x8A8278), {kCx, f.chinY + 40}, 140, 31, y, f.chinY + 26);
}

namespace {

// One eye, an almond from its inner corner to its outer corner (`side` -1 the viewer's left): the
// white, iris, pupil and catch light, a lid line heavier outward, and by the face's look a heavy lid,
// lashes, a smile's raised lower lid, crow's feet or a hollow glow.
void drawEye(Canvas& c, const Person& p, float cx, float y, float side) {
  const Face& fc = p.face;
  const float rx = fc.eyeW, ry = fc.eyeH;
  // side puts the inner corner toward the nose: for the viewer's left eye (side -1, cx = kCx -
  // eyeGap) the inner corner is at cx + rx. The outer corner is raised by tilt.
  const Point inner{cx - side * rx, y + 0.5f}, outer{cx + side * rx, y - fc.tilt};
  std::vector<Point> upper{inner}, lower{inner};
  appendQuadratic(upper, inner, {cx - side * rx * 0.15f, y - ry * 2.1f}, outer, 10);
  // A smaller lowerLid gives a flatter lower arc; the upper control sits 2.1 ry above y.
  appendQuadratic(lower, inner, {cx + side * rx * 0.1f, y + ry * 2 * fc.lowerLid}, outer, 10);
  Mask white = blank();
  {
    // Both lids start at inner and end at outer, so the upper arc followed by the lower arc
    // reversed closes the white.
    std::vector<Point> pts = upper;
    pts.insert(pts.end(), lower.rbegin(), lower.rend());
    addPolygon(white, pts);
  }
  // The closed, ember and hollow looks each return early, so none of them gets an iris, lid
  // shadow, crease or age lines.
  if (fc.look == Look::Beaming) {
    // Shut in a smile: the lid an arch, heavier outward, two lashes at its outer end.
    std::vector<Point> arch;
    appendQuadratic(arch, {inner.x, y + ry * 0.4f}, {cx, y - ry * 1.5f}, {outer.x, y + ry * 0.4f - fc.tilt}, 10);
    Mask lid = blank();
    for (std::size_t i = 1; i < arch.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(arch.size() - 1);
      // The lid thickens from 0.75 to 1.25 lidLine toward the outer end of the arch.
      addCapsule(lid, arch[i - 1].x, arch[i - 1].y, arch[i].x, arch[i].y, fc.lidLine * (0.75f + 0.5f * t));
    }
    const Point end = arch.back();
    addCapsule(lid, end.x, end.y, end.x + side * 3.5f, end.y - 1.5f, 1.1f);
    addCapsule(lid, end.x - side * 1.5f, end.y - 1.2f, end.x + side * 2.5f, end.y - 4, 1.1f);
    c.fill(lid, solid(kLine));
    return;
  }
  if (fc.look == Look::Hollow) {
    // Dark sockets with a cold light deep inside.
    c.fill(blurred(grown(white, 2.5f), 2), solid(rgb(0x1A3A5A)), Blend::Over, 0.85f);
    Mask spark = blank();
    addEllipse(spark, cx, y + 0.5f, 2.6f, 2.8f);
    glow(c, spark, 6, rgb(0x9AE0FF), 0.9f);
    c.fill(spark, solid(rgb(0xE8FAFF)));
    return;
  }
  if (fc.look == Look::Ember) {
    // An orange glow around the eye, a yellow-to-amber fill, a narrow upright slit pupil and a
    // dark red lid stroke of even width.
    glow(c, white, 7, rgb(0xFFB020), 0.9f);
    c.fill(white, linearGradient(0, y - ry, 0, y + ry, {{0, rgb(0xFFFFE0)}, {1, rgb(0xFFC040)}}));
    Mask slit = blank();
    addEllipse(slit, cx + side * 0.5f, y, 1.3f, ry * 0.8f);
    c.fill(slit, solid(rgb(0x8A1A00)));
    Mask lid = blank();
    addStroke(lid, upper, 2.2f);
    c.fill(lid, solid(rgb(0x6A1400)));
    return;
  }
  // White, iris, pupil and shine are each clipped to the white, so a large glance or iris never
  // spills past the lids.
  c.fill(white, solid(rgb(0xFAF6EE)));
  Mask iris = blank();
  // glance moves the iris, pupil and shine together by the same amount in both eyes, so the eyes
  // look the same way.
  addEllipse(iris, cx + fc.glance, y + 0.4f, fc.iris, fc.iris * 1.04f);
  c.fill(intersected(iris, white),
         radialGradient(cx + fc.glance, y + 1.5f, fc.iris,
                        {{0, p.eyes.scaled(1.45f)}, {0.7f, p.eyes}, {1, p.eyes.scaled(0.55f)}}));
  Mask pupil = blank();
  addEllipse(pupil, cx + fc.glance, y + 0.4f, fc.iris * 0.5f, fc.iris * 0.52f);
  c.fill(intersected(pupil, white), solid(rgb(0x0A0604)));
  Mask shine = blank();
  addEllipse(shine, cx + fc.glance - 1.4f, y - 1.2f, 1.3f, 1.3f);
  c.fill(intersected(shine, white), solid(rgb(0xFFFFFF)));
  // The lid's shadow on the top of the eyeball.
  c.fill(intersected(shifted(subtracted(white, shifted(white, 0, 2)), 0, 1), white), solid(p.skin.scaled(0.6f)),
         Blend::Over, 0.5f);
  if (fc.droop > 0) {
    // A heavy lid: skin over the top of the eye down to a lower lid line.
    std::vector<Point> lidEdge{inner};
    // The lid edge's control height scales by 1 - droop. Droop 0.5 puts it at y - 1.05 ry; droop 1
    // makes the edge a straight line from corner to corner.
    appendQuadratic(lidEdge, inner, {cx - side * rx * 0.1f, y - ry * 2.1f * (1 - fc.droop)}, outer, 10);
    Mask cover = blank();
    std::vector<Point> pts = upper;
    pts.insert(pts.end(), lidEdge.rbegin(), lidEdge.rend());
    addPolygon(cover, pts);
    // The cover is grown by 0.6 so no seam shows between skin and white. upper is then replaced,
    // so the lid line and lashes follow the lowered edge.
    c.fill(grown(cover, 0.6f), skinPaint(p.skin, cx, y - ry, rx));
    upper = lidEdge;
  }
  Mask lid = blank();
  for (std::size_t i = 1; i < upper.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(upper.size() - 1);
    // The lid line thickens from 0.7 to 1.3 lidLine from the inner to the outer corner.
    addCapsule(lid, upper[i - 1].x, upper[i - 1].y, upper[i].x, upper[i].y, fc.lidLine * (0.7f + 0.6f * t));
  }
  if (fc.look == Look::Lashed) {
    // Three lashes flicked up from the outer corner.
    for (int i = 0; i < 3; ++i) {
      // The lashes start at the last, third-last and fifth-last points of upper, so upper needs at
      // least five points.
      const Point from = upper[upper.size() - 1 - static_cast<std::size_t>(i) * 2];
      addCapsule(lid, from.x, from.y, from.x + side * (3.5f + i * 0.5f), from.y - 3.2f + i * 0.8f, 1.1f);
    }
  }
  c.fill(lid, solid(kLine));
  Mask under = blank();
  // A thin half-opacity line in darkened skin along the lower lid, lighter than the lid line.
  addStroke(under, lower, 0.9f);
  c.fill(under, solid(p.skin.scaled(0.55f)), Blend::Over, 0.6f);
  // The crease above the eye.
  Mask crease = blank();
  std::vector<Point> fold;
  // The crease runs from 3.5 above the inner corner to 3 above the outer one, arching over the
  // lid's peak.
  appendQuadratic(fold, {inner.x + side * 1, inner.y - 3.5f}, {cx, y - ry * 2.6f - 2},
                  {outer.x - side * 0.5f, outer.y - 3}, 8);
  addStroke(crease, fold, 0.9f);
  c.fill(crease, solid(p.skin.scaled(0.62f)), Blend::Over, 0.55f);
  if (fc.age > 0.3f) {
    // Bags under the eye and crow's feet at its outer corner.
    Mask lines = blank();
    std::vector<Point> bag;
    appendQuadratic(bag, {cx - side * rx * 0.7f, y + ry + 2.5f}, {cx, y + ry + 5.5f},
                    {cx + side * rx * 0.8f, y + ry + 1.5f}, 6);
    addStroke(lines, bag, 0.9f);
    // Three crow's feet fan out at -0.45, 0 and 0.45 radians, each 8 long, starting 2.5 beyond the
    // outer corner.
    for (int i = -1; i <= 1; ++i) {
      const float a = i * 0.45f;
      addCapsule(lines, outer.x + side * 2.5f, outer.y + i * 1.5f, outer.x + side * (8 * std::cos(a) + 2.5f),
                 outer.y + 8 * std::sin(a) + i * 1.5f, 0.8f);
    }
    // Opacity rises with age and is capped: age 0.5 gives 0.6 × 0.65 = 0.39, and any age from
    // about 0.77 up gives 0.6.
    c.fill(lines, solid(p.skin.scaled(0.58f)), Blend::Over, 0.6f * std::min(fc.age * 1.3f, 1.0f));
  }
}

// Brows over both eyes, by the feeling they show; bushy ones are tufts of single hairs.
void drawBrows(Canvas& c, const Person& p, float browY) {
  const Face& fc = p.face;
  // inner and outer lower the brow's inner and outer ends (y grows downward). Worried lifts the
  // inner end by 5; Stern drops it by 4 and lifts the outer end by 3 into a frown. Any other value
  // leaves both at 0.
  float inner = 0, outer = 0;
  switch (p.brows) {
    case Brows::Kind:
      inner = 0, outer = 1;
      break;
    case Brows::Worried:
      inner = -5, outer = 2;
      break;
    case Brows::Stern:
      inner = 4, outer = -3;
      break;
    case Brows::Bright:
      inner = -1, outer = -2;
      break;
  }
  // A brow colour with zero alpha counts as unset and falls back to the hair colour darkened to
  // 0.8.
  const Color colour = fc.browColour.a > 0 ? fc.browColour : p.hair.scaled(0.8f);
  Mask m = blank();
  for (float side : {-1.0f, 1.0f}) {
    // quirk raises only the brow on the viewer's right (side > 0).
    const float y = browY - (side > 0 ? fc.quirk : 0);
    // The brow spans from 7 inside the eye's centre, toward the nose, to 2 past its outer corner.
    const float x0 = kCx + side * (fc.eyeGap - 7), x1 = kCx + side * (fc.eyeGap + fc.eyeW + 2);
    // The peak sits midway, 3 up, shifted by a third of inner + outer and raised by arch. For
    // Stern: (4 - 3)/3 ≈ 0.33, so b.y = y - 2.67 - arch.
    const Point a{x0, y + inner}, b{(x0 + x1) / 2, y - 3 + (inner + outer) / 3 - fc.arch}, e{x1, y + outer};
    if (fc.bushy) {
      for (int i = 0; i < 9; ++i) {
        const float t = i / 8.0f;
        // Nine hairs along the line from the inner to the outer end, bowed up by 3 at the middle
        // by the sine. Each leans outward 5 and rises 3 to 5 units by its hash.
        const float x = x0 + (x1 - x0) * t, yy = y + inner + (outer - inner) * t - 3 * std::sin(t * 3.14159f);
        addCapsule(m, x, yy + 2, x + side * 5,
                   yy - 3 - 2 * hash01(static_cast<std::uint32_t>(i), side > 0 ? 1u : 2u, 77), 1.6f);
      }
      // A thinner base stroke (0.6 browW) under the hairs fills the gaps between them.
      addCapsule(m, x0, y + inner, x1 + side * 3, y + outer - 2, fc.browW * 0.6f);
    } else {
      // Plain brows are two capsules meeting at the peak; the outer one is 0.7 as thick, so the
      // brow tapers outward.
      addCapsule(m, a.x, a.y, b.x, b.y, fc.browW);
      addCapsule(m, b.x, b.y, e.x, e.y, fc.browW * 0.7f);
    }
  }
  c.fill(m, solid(colour));
  // A half-opacity darker rim, 0.8 wide, outlines the brows.
  c.fill(subtracted(grown(m, 0.8f), m), solid(colour.scaled(0.55f)), Blend::Over, 0.5f);
}

void drawNose(Canvas& c, const Person& p, float y) {
  const Face& fc = p.face;
  const Color shade = p.skin.scaled(0.74f), light = p.skin.scaled(1.12f), dark = p.skin.scaled(0.45f);
  Mask ridge = blank(), tip = blank(), wings = blank(), holes = blank(), lit = blank();
  switch (fc.nose) {
    case Nose::Button:
    case Nose::Snub: {
      // A small nose; a snub one is rounder and turned up so its nostrils show.
      const float k = fc.nose == Nose::Snub ? 1.0f : 0.78f, ty = y + 13 - (1 - k) * 4.5f;
      addEllipse(tip, kCx + 0.6f, ty, 4.8f * k, 4.2f * k);
      addEllipse(lit, kCx - 0.8f, ty - 1.5f, 2 * k, 1.8f * k);
      // Nostril height scales by k², so Button's nostrils are only about 0.61 as tall as Snub's
      // and barely show.
      addEllipse(holes, kCx - 2.4f * k, ty + 2.6f * k, 1.6f * k, 1.1f * k * k);
      addEllipse(holes, kCx + 3.4f * k, ty + 2.6f * k, 1.6f * k, 1.1f * k * k);
      addCapsule(ridge, kCx + 2, y + 3, kCx + 3 * k, ty - 3, 1.6f * k);
      break;
    }
    case Nose::Long:
      // A long straight bridge to a drooping tip.
      addCapsule(ridge, kCx + 2.5f, y - 3, kCx + 4, y + 15, 2.4f);
      addEllipse(tip, kCx + 1.5f, y + 17, 5.4f, 5.2f);
      addEllipse(wings, kCx - 5, y + 18, 3, 2.8f);
      addEllipse(wings, kCx + 7.5f, y + 18, 3, 2.8f);
      addCapsule(lit, kCx - 0.5f, y - 1, kCx - 0.5f, y + 13, 1.8f);
      addEllipse(holes, kCx - 2.5f, y + 21, 1.6f, 1);
      addEllipse(holes, kCx + 5, y + 21, 1.6f, 1);
      break;
    case Nose::Bulb:
      addCapsule(ridge, kCx + 2, y, kCx + 3, y + 9, 2);
      addEllipse(wings, kCx - 6.5f, y + 15, 4, 3.6f);
      addEllipse(wings, kCx + 7.5f, y + 15, 4, 3.6f);
      addEllipse(tip, kCx + 0.5f, y + 13.5f, 7.2f, 6.4f);
      addEllipse(lit, kCx - 2, y + 11, 2.8f, 2.4f);
      addEllipse(holes, kCx - 3.2f, y + 19, 1.8f, 1.1f);
      addEllipse(holes, kCx + 4.2f, y + 19, 1.8f, 1.1f);
      break;
    case Nose::Broken:
      // A broad nose with a bump where it was broken, leaning off true.
      addPolygon(ridge, {{kCx + 1, y - 3},
                         {kCx + 5, y + 3},
                         {kCx + 3.5f, y + 6},
                         {kCx + 6, y + 14},
                         {kCx + 2, y + 14},
                         {kCx, y + 5}});
      addEllipse(tip, kCx + 1.5f, y + 15, 6.2f, 4.8f);
      addEllipse(wings, kCx - 5.5f, y + 16, 3.4f, 3);
      addEllipse(wings, kCx + 8, y + 16, 3.4f, 3);
      addCapsule(lit, kCx - 1, y - 1, kCx - 0.5f, y + 4, 1.6f);
      addCapsule(lit, kCx, y + 7, kCx - 0.5f, y + 13, 1.6f);
      addEllipse(holes, kCx - 2.8f, y + 19, 1.9f, 1.1f);
      addEllipse(holes, kCx + 5, y + 19, 1.9f, 1.1f);
      break;
    case Nose::Faint:
      addCapsule(ridge, kCx + 1.5f, y + 2, kCx + 2, y + 12, 1.8f);
      addEllipse(holes, kCx - 1.8f, y + 14, 1.4f, 0.8f);
      addEllipse(holes, kCx + 3, y + 14, 1.4f, 0.8f);
      // Faint and Ember draw only a soft ridge and nostrils, then return, skipping the tip, wings
      // and highlight of the shared path below.
      c.fill(blurred(ridge, 1), solid(shade), Blend::Over, 0.5f);
      c.fill(blurred(holes, 0.6f), solid(dark), Blend::Over, 0.5f);
      return;
    case Nose::Ember:
      addCapsule(ridge, kCx + 1.5f, y + 1, kCx + 1, y + 13, 2.2f);
      addEllipse(holes, kCx - 2.2f, y + 14, 1.6f, 1);
      addEllipse(holes, kCx + 3.6f, y + 14, 1.6f, 1);
      c.fill(blurred(ridge, 1), solid(rgb(0xB0400A)), Blend::Over, 0.5f);
      c.fill(holes, solid(rgb(0x7A1A00)));
      return;
  }
  // Layer order matters: ridge shade, then wings and their rim, then the tip over them, then the
  // shadow under the tip, the highlight and, last, the nostrils on top.
  c.fill(blurred(ridge, 0.8f), solid(shade), Blend::Over, 0.75f);
  // ruddy mixes the tip and wings toward red; at 0 they keep the plain skin colour.
  Color tipColour = fc.ruddy > 0 ? mix(p.skin, rgb(0xD8604A), fc.ruddy) : p.skin;
  c.fill(wings, solid(tipColour.scaled(0.86f)));
  c.fill(subtracted(grown(wings, 0.8f), wings), solid(dark), Blend::Over, 0.45f);
  c.fill(tip, radialGradient(kCx - 1, y + 11, 8,
                             {{0, tipColour.scaled(1.08f)}, {0.6f, tipColour}, {1, tipColour.scaled(0.78f)}}));
  // The tip grown by 1, minus the tip moved up 1, and clipped to the tip moved down 2, leaves a
  // crescent along the tip's lower edge.
  Mask underTip = intersected(subtracted(grown(tip, 1), shifted(tip, 0, -1)), shifted(tip, 0, 2));
  c.fill(underTip, solid(dark), Blend::Over, 0.55f);
  c.fill(blurred(lit, 0.8f), solid(light), Blend::Over, 0.8f);
  c.fill(holes, solid(dark));
}

// The mouth by the face's kind, centred at `y`.
void drawMouth(Canvas& c, const Person& p, float y) {
  const Face& fc = p.face;
  const float w = fc.mouthW;
  // Lips with zero alpha count as unset and fall back to kLip.
  const Color lip = fc.lips.a > 0 ? fc.lips : kLip;
  Mask line = blank(), upperLip = blank(), lowerLip = blank(), open = blank();
  // Corners at ±w are raised by lift, with the control point dip × 2 below. Smile (3, 2.5):
  // corners at y - 3, control at y + 5, so the curve's middle is at 0.25(y - 3) + 0.5(y + 5) +
  // 0.25(y - 3) = y + 1.
  auto curve = [&](float lift, float dip, float width) {
    std::vector<Point> pts;
    appendQuadratic(pts, {kCx - w, y - lift}, {kCx, y + dip * 2}, {kCx + w, y - lift}, 10);
    addStroke(line, pts, width);
  };
  switch (fc.mouth) {
    case Mouth::Smile:
      curve(3, 2.5f, 1.5f);
      addEllipse(lowerLip, kCx, y + 4, w * 0.55f, 2.2f);
      break;
    case Mouth::Fret: {
      // A small mouth pulled down, wavering.
      std::vector<Point> pts{{kCx - w, y + 2.5f}};
      // The corners sit at y + 2.5 and y + 3, below the centre at y, and the two halves bow
      // unevenly, giving the downturned wavering line.
      appendQuadratic(pts, {kCx - w, y + 2.5f}, {kCx - w * 0.5f, y - 2.5f}, {kCx, y}, 6);
      appendQuadratic(pts, {kCx, y}, {kCx + w * 0.5f, y - 1.5f}, {kCx + w, y + 3}, 6);
      addStroke(line, pts, 2);
      addEllipse(lowerLip, kCx, y + 4, w * 0.45f, 1.8f);
      break;
    }
    case Mouth::Grim:
      // Three nearly straight segments: a flat middle with corners bent 2.5–3 down.
      addCapsule(line, kCx - w, y + 2.5f, kCx - w * 0.6f, y, 2.2f);
      addCapsule(line, kCx - w * 0.6f, y, kCx + w * 0.6f, y + 0.5f, 2.2f);
      addCapsule(line, kCx + w * 0.6f, y + 0.5f, kCx + w, y + 3, 2.2f);
      addEllipse(lowerLip, kCx, y + 3.2f, w * 0.45f, 1.3f);
      break;
    case Mouth::Sorrow:
      addEllipse(open, kCx, y + 1, w * 0.45f, 3.6f);
      break;
    case Mouth::Gentle:
      curve(2, 1.6f, 1.6f);
      addEllipse(lowerLip, kCx, y + 3, w * 0.45f, 1.3f);
      break;
    case Mouth::Bright: {
      // Full lips: the upper with its bow, the lower rounder, and the corners lifted.
      std::vector<Point> top{{kCx - w, y - 1}};
      // The outline goes from the left corner up to a peak near kCx - 2, notches to y - 2.2 at the
      // centre, takes the right peak, then returns along the lip's lower edge, whose middle is
      // near y + 0.25.
      appendQuadratic(top, {kCx - w, y - 1}, {kCx - w * 0.5f, y - 4}, {kCx - 2, y - 3.2f}, 6);
      top.push_back({kCx, y - 2.2f});
      appendQuadratic(top, {kCx + 2, y - 3.2f}, {kCx + w * 0.5f, y - 4}, {kCx + w, y - 1}, 6);
      appendQuadratic(top, {kCx + w, y - 1}, {kCx, y + 1.5f}, {kCx - w, y - 1}, 8);
      addPolygon(upperLip, top);
      std::vector<Point> bottom{{kCx - w + 1, y - 0.5f}};
      appendQuadratic(bottom, {kCx - w + 1, y - 0.5f}, {kCx, y + 1.5f}, {kCx + w - 1, y - 0.5f}, 8);
      // The lower lip's bottom edge has its control at y + 9, so its middle reaches about y +
      // 4.25.
      appendQuadratic(bottom, {kCx + w - 1, y - 0.5f}, {kCx, y + 9}, {kCx - w + 1, y - 0.5f}, 8);
      addPolygon(lowerLip, bottom);
      std::vector<Point> mid;
      // The parting line runs 0.5 past each corner, so the lips' ends are closed.
      appendQuadratic(mid, {kCx - w - 0.5f, y - 1.8f}, {kCx, y + 2.2f}, {kCx + w + 0.5f, y - 1.8f}, 8);
      addStroke(line, mid, 1.2f);
      break;
    }
    case Mouth::Laugh: {
      std::vector<Point> pts{{kCx - w, y - 2}};
      appendQuadratic(pts, {kCx - w, y - 2}, {kCx, y + 1}, {kCx + w, y - 2}, 8);
      // An open mouth whose lower edge, with its control at y + 13, reaches y + 5.5 at the middle;
      // Blaze's y + 14 control makes it y + 6.
      appendQuadratic(pts, {kCx + w, y - 2}, {kCx, y + 13}, {kCx - w, y - 2}, 8);
      addPolygon(open, pts);
      break;
    }
    case Mouth::Gasp:
      addEllipse(open, kCx, y + 1.5f, w * 0.42f, 4.4f);
      break;
    case Mouth::Wry: {
      std::vector<Point> pts;
      appendQuadratic(pts, {kCx - w * 0.75f, y}, {kCx + w * 0.1f, y + 3.5f}, {kCx + w, y - 3}, 10);
      addStroke(line, pts, 1.5f);
      addEllipse(lowerLip, kCx + 1, y + 3.5f, w * 0.45f, 1.5f);
      break;
    }
    case Mouth::Blaze: {
      // A wide grin with fire inside.
      std::vector<Point> pts{{kCx - w, y - 2}};
      appendQuadratic(pts, {kCx - w, y - 2}, {kCx, y + 2}, {kCx + w, y - 2}, 8);
      appendQuadratic(pts, {kCx + w, y - 2}, {kCx, y + 14}, {kCx - w, y - 2}, 8);
      addPolygon(open, pts);
      break;
    }
  }
  // Sorrow and Blaze get only a rim and a vertical gradient inside: yellow to orange for fire,
  // dark blues otherwise. They return early, with no lips or chin shadow.
  if (fc.mouth == Mouth::Sorrow || fc.mouth == Mouth::Blaze) {
    const bool fire = fc.mouth == Mouth::Blaze;
    c.fill(subtracted(grown(open, 1.2f), open), solid(fire ? rgb(0x6A1000) : rgb(0x2A4A6A)));
    c.fill(open, linearGradient(0, y - 3, 0, y + 10,
                                fire ? std::vector<GradientStop>{{0, rgb(0xFFF0A0)}, {1, rgb(0xFF6A00)}}
                                     : std::vector<GradientStop>{{0, rgb(0x0E2236)}, {1, rgb(0x3A6A8A)}}));
    return;
  }
  if (fc.mouth == Mouth::Laugh || fc.mouth == Mouth::Gasp) {
    // Dark inside, the tongue showing, rimmed by the lips.
    c.fill(open, solid(rgb(0x5A1420)));
    Mask tongue = blank();
    // Laugh's tongue and chin shadow sit lower than Gasp's, to match its deeper opening.
    addEllipse(tongue, kCx, y + (fc.mouth == Mouth::Laugh ? 7 : 5.5f), w * 0.5f, 3);
    c.fill(intersected(tongue, open), solid(rgb(0xD8606A)));
    c.fill(subtracted(grown(open, 1.3f), open), solid(lip.scaled(0.8f)));
    Mask chinShade = blank();
    addEllipse(chinShade, kCx, y + (fc.mouth == Mouth::Laugh ? 12 : 9), w * 0.45f, 1.6f);
    c.fill(blurred(chinShade, 1.2f), solid(p.skin.scaled(0.7f)), Blend::Over, 0.45f);
    return;
  }
  if (fc.mouth == Mouth::Bright) {
    c.fill(upperLip, solid(lip.scaled(0.85f)));
    c.fill(lowerLip, linearGradient(0, y, 0, y + 5, {{0, lip.scaled(1.05f)}, {1, lip.scaled(0.9f)}}));
    Mask gloss = blank();
    addEllipse(gloss, kCx - 1.5f, y + 2, 2.5f, 0.9f);
    c.fill(blurred(gloss, 0.6f), solid(rgb(0xFFFFFF)), Blend::Over, 0.5f);
    c.fill(line, solid(lip.scaled(0.45f)));
  } else {
    // Other mouths tint the lower lip with 35 % of the lip colour over skin, so it reads as a
    // faint fullness rather than a coloured lip.
    c.fill(lowerLip, solid(mix(p.skin, lip, 0.35f)), Blend::Over, 0.8f);
    c.fill(line, solid(lip.scaled(0.75f)));
  }
  // The shadow under the lower lip.
  Mask chinShade = blank();
  // Shared by every mouth that reaches here; the early-returning kinds draw their own shadow or
  // none.
  addEllipse(chinShade, kCx, y + 8, w * 0.5f, 1.8f);
  c.fill(blurred(chinShade, 1.2f), solid(p.skin.scaled(0.7f)), Blend::Over, 0.5f);
}

}  // namespace

void drawFace(Canvas& c, const Person& p, const Frame& f) {
  const Face& fc = p.face;
  const float y = f.headCY;
  // The head mask is not painted here; it only clips the cheek shading and age lines so they stay
  // inside the outline.
  const Mask head = headShape(p, f);
  // Cheeks: a blush, or hollows under the bones.
  Mask cheeks = blank();
  // The cheeks sit 5 outside each eye's centre and 13 below the head's centre.
  addEllipse(cheeks, kCx - fc.eyeGap - 5, y + 13, 7.5f, 5);
  addEllipse(cheeks, kCx + fc.eyeGap + 5, y + 13, 7.5f, 5);
  // A gaunt jaw gets dark hollows instead of a blush. Otherwise blush is the blush's opacity, so 0
  // leaves no visible colour.
  if (fc.jaw == Jaw::Gaunt) {
    c.fill(intersected(blurred(cheeks, 3), head), solid(p.skin.scaled(0.6f)), Blend::Over, 0.45f);
  } else {
    c.fill(intersected(blurred(cheeks, 3), head), solid(rgb(0xE0584A)), Blend::Over, fc.blush);
  }
  if (fc.freckles) {
    Mask dots = blank();
    // Sixteen freckles alternate sides, 5 to 20 across and 6 to 15 down from the head's centre.
    // The fixed seed 91 gives every freckled face the same pattern.
    for (int i = 0; i < 16; ++i) {
      const float side = i % 2 ? 1.0f : -1.0f;
      const float dx = 5 + 15 * hash01(static_cast<std::uint32_t>(i), 1, 91),
                  dy = 6 + 9 * hash01(static_cast<std::uint32_t>(i), 2, 91);
      addEllipse(dots, kCx + side * dx, y + dy, 0.8f, 0.8f);
    }
    c.fill(dots, solid(rgb(0xA05A30)), Blend::Over, 0.6f);
  }
  // Cheeks and freckles are drawn first so that the eyes, brows, nose and mouth paint over them.
  const float eyeY = y + 1;
  drawEye(c, p, kCx - fc.eyeGap, eyeY, -1);
  drawEye(c, p, kCx + fc.eyeGap, eyeY, 1);
  // The brows sit eyeH + 6 above the eye line, raised further by browLift.
  drawBrows(c, p, eyeY - fc.eyeH - 6 - fc.browLift);
  drawNose(c, p, y);
  if (fc.age > 0) {
    // Lines of age: across the brow, from the nose to the mouth's corners, and under the lip.
    Mask lines = blank();
    const float k = fc.age;
    // Two forehead lines, or three once age passes 0.6. Each is 4.5 higher and 2 shorter at each
    // end than the last. Worried lowers the control by 3, nearly flattening the line (control ly +
    // 0.5 against ends ly + 1).
    for (int i = 0; i < (k > 0.6f ? 3 : 2); ++i) {
      std::vector<Point> pts;
      const float ly = y - fc.eyeH - 15 - i * 4.5f;
      appendQuadratic(pts, {kCx - 12 + i * 2.0f, ly + 1}, {kCx, ly - 2.5f + (p.brows == Brows::Worried ? 3 : 0)},
                      {kCx + 12 - i * 2.0f, ly + 1}, 8);
      addStroke(lines, pts, 0.9f);
    }
    for (float side : {-1.0f, 1.0f}) {
      std::vector<Point> fold;
      // The folds run from beside the nose (±8, y + 15), bow out past the mouth's corner and end
      // at y + 30.
      appendQuadratic(fold, {kCx + side * 8, y + 15}, {kCx + side * (fc.mouthW + 6), y + 21},
                      {kCx + side * (fc.mouthW + 3), y + 30}, 6);
      addStroke(lines, fold, 1.0f);
    }
    // Opacity grows with age: age 0.5 gives 0.25 + 0.2 = 0.45.
    c.fill(intersected(lines, head), solid(p.skin.scaled(0.58f)), Blend::Over, 0.25f + 0.4f * k);
  }
  if (fc.jaw == Jaw::Jowly) {
    // A double chin.
    Mask chin = blank();
    std::vector<Point> pts;
    appendQuadratic(pts, {kCx - 16, f.chinY - 7}, {kCx, f.chinY + 1}, {kCx + 16, f.chinY - 7}, 8);
    addStroke(chin, pts, 1.2f);
    c.fill(chin, solid(p.skin.scaled(0.6f)), Blend::Over, 0.6f);
  }
  const float mouthY = y + fc.mouthY;
  // Under any of these three beards the mouth drops 2 and the moustache is painted after it, over
  // its top. drawMoustache takes the head's centre, not the mouth's y.
  if (p.beard == Beard::Long || p.beard == Beard::Moustache || p.beard == Beard::Short) {
    drawMouth(c, p, mouthY + 2);
    drawMoustache(c, p, y);
  } else {
    drawMouth(c, p, mouthY);
  }
  if (fc.scar) {
    // A scar across the left brow.
    Mask scar = blank();
    addCapsule(scar, kCx - 22, y - 16, kCx - 9, y + 7, 1.8f);
    c.fill(scar, solid(mix(p.skin, rgb(0xE8A090), 0.5f).scaled(1.1f)), Blend::Over, 0.9f);
    Mask stitches = blank();
    for (int i = 0; i < 3; ++i) {
      // Three stitches at a quarter, half and three quarters of the way along the scar's line,
      // each a short stroke across it.
      const float t = 0.25f + i * 0.25f, sx = kCx - 22 + 13 * t, sy = y - 16 + 23 * t;
      addCapsule(stitches, sx - 2.5f, sy + 0.8f, sx + 2.5f, sy - 0.8f, 0.8f);
    }
    c.fill(stitches, solid(p.skin.scaled(0.55f)), Blend::Over, 0.6f);
  }
}

}  // namespace pack::people
