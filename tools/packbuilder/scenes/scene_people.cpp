// The story scenes' characters as storybook people: a head with a face that shows feeling, hair or
// a hat, a costume with its trims, two arms with hands, and the thing each carries. Every character
// is drawn from one description in three poses on a 256 x 512 canvas, feet at the bottom centre. Each
// has a shape of its own (height, build, garment, stance and gestures), so the cast tells apart even
// as black shapes.
#include "scenes/scene_people.h"

#include "scenes/scene_person.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "pictures.h"

namespace pack {
namespace {

using namespace art;
using namespace people;

// Fills a shape with a dark rim round it, so overlapping parts stay readable.
void fillLined(Canvas& c, const Mask& shape, const Paint& paint, Color line, float width = 1.8f) {
  // The rim is the shape grown by `width` minus the shape itself, so it lies wholly outside the
  // shape. The shape keeps its full size, and the outline adds a band about `width` pixels wide
  // around it.
  c.fill(subtracted(grown(shape, width), shape), solid(line));
  c.fill(shape, paint);
}

// Cloth lit from the upper left: light on the left third, shade toward the right edge.
Paint cloth(Color base, float x0, float x1) {
  // Both gradient points share y = 0, so colour varies only with x. For x0 = 100 and x1 = 200, the
  // left edge is darkened to 78%, the brightest stop is at x = 130, the base colour is at x = 165
  // and the right edge falls to 55%.
  return linearGradient(x0, 0, x1, 0,
                        {{0, base.scaled(0.78f)}, {0.3f, base.scaled(1.12f)}, {0.65f, base}, {1, base.scaled(0.55f)}});
}

// Adds the left half of an outline (from the top down) and its mirror image back up, closed.
void addMirrored(Mask& m, const std::vector<Point>& left) {
  std::vector<Point> pts = left;
  // Each point is reflected about the centre line (x becomes 2·kCx − x), walking the list
  // backwards so the outline runs down the left side and back up the right without crossing. A
  // point 40 left of centre comes back 40 right of it at the same height.
  for (auto it = left.rbegin(); it != left.rend(); ++it) pts.push_back({2 * kCx - it->x, it->y});
  addPolygon(m, pts);
}

// The clothed figure from the shoulders down, by its cut: a ghost tapers into a curling wisp and a
// fire spirit's skirt ends in flickering tongues.
Mask bodyShape(const Person& p, const Frame& f) {
  // Every garment starts from the same two points. The neck sits at 60% of the shoulder
  // half-width, 4 above the shoulder line, and the shoulder sits at the full half-width, 20 below
  // it.
  Mask m = blank();
  const float s = p.shoulderW, w = p.waistW, h = p.hemW, hem = p.hemY;
  const Point neck{kCx - s * 0.6f, f.shY - 4}, shoulder{kCx - s, f.shY + 20};
  if (p.kind == Kind::Ghost) {
    // Sloping shoulders and a shroud that frays into three trailing wisps, the middle one longest.
    std::vector<Point> pts{neck, {kCx - s, f.shY + 28}, {kCx - w, f.waistY}};
    // The tails use fixed heights rather than the hem line. The left tail ends at y 446, the
    // middle one dips to 486 and the right one to 456, each joined by a notch back up near
    // 404–414.
    appendQuadratic(pts, {kCx - w, f.waistY}, {kCx - h, 400}, {kCx - h - 18, 446}, 10);
    appendQuadratic(pts, {kCx - h - 18, 446}, {kCx - h + 4, 436}, {kCx - 16, 404}, 8);
    appendQuadratic(pts, {kCx - 16, 404}, {kCx - 10, 452}, {kCx + 10, 486}, 8);
    appendQuadratic(pts, {kCx + 10, 486}, {kCx + 10, 450}, {kCx + 20, 414}, 8);
    appendQuadratic(pts, {kCx + 20, 414}, {kCx + h - 6, 440}, {kCx + h + 20, 456}, 8);
    appendQuadratic(pts, {kCx + h + 20, 456}, {kCx + h + 2, 400}, {kCx + w, f.waistY}, 10);
    pts.push_back({kCx + s, f.shY + 28});
    pts.push_back({kCx + s * 0.6f, f.shY - 4});
    addPolygon(m, pts);
    // An ellipse over the shoulder line rounds off the polygon's flat top. The early return skips
    // the common shoulder ellipse added after the switch.
    addEllipse(m, kCx, f.shY + 24, s - 4, 26);
    return m;
  } else if (p.kind == Kind::Flame) {
    // Only the left side is built from the neck down to just above the hem; the tongues run across
    // the full width, and the left side's mirror closes the outline.
    std::vector<Point> left{neck, shoulder, {kCx - w, f.waistY}};
    appendQuadratic(left, {kCx - w, f.waistY}, {kCx - w - 6, f.waistY + 70}, {kCx - h, hem - 12}, 10);
    std::vector<Point> pts = left;
    // A hem of licking tongues, each of its own length and lean.
    constexpr int kTongues = 7;
    // The notches between tongues sit 30 above the hem; each tongue rises from one notch to its
    // tip and back down to the next.
    const float notchY = hem - 30;
    for (int i = 0; i < kTongues; ++i) {
      // The hem width 2h is split into seven equal slots. With h = 82, each slot is about 23.4
      // wide, the first spanning kCx − 82 to kCx − 58.6.
      const float x0 = kCx - h + 2 * h * i / kTongues, x1 = kCx - h + 2 * h * (i + 1) / kTongues;
      // The hash gives each tongue a fixed sideways lean of up to ±9, the same on every render
      // because the inputs are constant.
      const float lean = (hash01(static_cast<std::uint32_t>(i), 9, 41) - 0.5f) * 18;
      // Tips land between 10 above and 6 below the hem, depending on a second hash, so tongue
      // lengths differ.
      const Point tip{(x0 + x1) / 2 + lean, hem + 6 - hash01(static_cast<std::uint32_t>(i), 10, 41) * 16};
      // The first slot alone adds its starting notch, stepping in from the skirt's side point at
      // hem − 12. Later slots begin where the previous tongue ended.
      if (i == 0) pts.push_back({x0, notchY});
      appendQuadratic(pts, {x0, notchY}, {x0 - 2, tip.y - 14}, tip, 6);
      appendQuadratic(pts, tip, {x1 - 4, notchY + 6}, {x1, notchY}, 6);
    }
    // The left side is mirrored in reverse, so after the last tongue the outline climbs the right
    // side back to the neck and closes.
    for (auto it = left.rbegin(); it != left.rend(); ++it) pts.push_back({2 * kCx - it->x, it->y});
    addPolygon(m, pts);
  } else {
    switch (p.garment) {
      case Garment::Robe:
        // A plain trapezoid, mirrored: it narrows from the shoulders to the waist, then widens
        // straight down to the hem.
        addMirrored(m, {neck, shoulder, {kCx - w, f.waistY}, {kCx - h, hem}});
        break;
      case Garment::Gown: {
        // A bell of a skirt and shoulders hunched round the head.
        std::vector<Point> left{neck, shoulder, {kCx - w, f.waistY}};
        // The skirt bows out 10 beyond the waist before reaching the hem width. The second curve
        // rounds the hem down by 4 toward the centre.
        appendQuadratic(left, {kCx - w, f.waistY}, {kCx - w - 10, hem - 70}, {kCx - h, hem}, 10);
        appendQuadratic(left, {kCx - h, hem}, {kCx - h * 0.5f, hem + 4}, {kCx, hem + 4}, 6);
        addMirrored(m, left);
        // A tall ellipse slightly wider than the shoulders, centred just below the shoulder line,
        // gives the hunched silhouette.
        addEllipse(m, kCx, f.shY + 16, s + 2, 36);
        break;
      }
      case Garment::Coat:
        // A coat to the knees buttoned over a round paunch.
        addMirrored(m, {neck, shoulder, {kCx - w, f.waistY - 40}, {kCx - h, hem}});
        // The paunch is wider than the waist by `belly`. For Ostvar that is 56 + 24 = 80 either
        // side of centre and 62 tall.
        addEllipse(m, kCx, f.waistY - 6, w + p.belly, 62);
        break;
      case Garment::Tunic:
        // Broad shoulders and chest narrowing to the belt, the skirt of the tunic to mid-thigh.
        addMirrored(m, {neck, shoulder, {kCx - s + 4, f.shY + 64}, {kCx - w, f.waistY}, {kCx - h, hem}});
        break;
      case Garment::Dress: {
        // A fitted bodice, a narrow waist and a skirt flaring to a rounded hem.
        std::vector<Point> left{neck, shoulder, {kCx - w - 6, f.shY + 60}, {kCx - w, f.waistY}};
        // The skirt flares outward by a quarter of the hem width below the waist. The following
        // curve rounds the hem 6 below `hem` at the centre.
        appendQuadratic(left, {kCx - w, f.waistY}, {kCx - w - h * 0.25f, f.waistY + 100}, {kCx - h, hem}, 10);
        appendQuadratic(left, {kCx - h, hem}, {kCx - h * 0.5f, hem + 6}, {kCx, hem + 6}, 6);
        addMirrored(m, left);
        addEllipse(m, kCx, f.shY + 20, s, 24);
        // The dress returns with its own lower, narrower shoulder ellipse instead of the common
        // one below.
        return m;
      }
    }
  }
  // The shared shoulder rounding for the flame, robe, gown, coat and tunic, which all fall through
  // to here.
  addEllipse(m, kCx, f.shY + 22, s, 28);
  return m;
}

// Soft vertical folds in a skirt from the waist to the hem.
void folds(Canvas& c, const Mask& body, float top, float hem, float hemW, std::uint32_t seed) {
  // Five dark and five light streaks fan from near the waist centre out to the hem, so the folds
  // spread with the skirt.
  Mask dark = blank(), light = blank();
  for (int i = -2; i <= 2; ++i) {
    // The jitter is at most ±5, keyed by fold index and `seed`, so each garment's folds are fixed
    // but differ from other garments'.
    const float jitter = (hash01(static_cast<std::uint32_t>(i + 3), 7, seed) - 0.5f) * 10;
    // For hemW = 78, the outermost folds end about 56 ± 5 from centre; the middle one ends near
    // the centre.
    const float x = kCx + i * hemW * 0.36f + jitter;
    addCapsule(dark, kCx + i * 14.0f, top + 10, x, hem - 4, 3.5f);
    // Each highlight runs 6–8 pixels left of its dark fold, matching the light from the upper
    // left.
    addCapsule(light, kCx + i * 14.0f - 6, top + 20, x - 8, hem - 8, 2.5f);
  }
  // Blurring softens both sets before they are clipped to the body. They are laid on at 28% black
  // and 10% white, so they tint the cloth rather than cover it.
  c.fill(intersected(blurred(dark, 3), body), solid(rgb(0x000000)), Blend::Over, 0.28f);
  c.fill(intersected(blurred(light, 3), body), solid(rgb(0xFFFFFF)), Blend::Over, 0.10f);
}

// The lowest band of a shape, `depth` deep: where a hem's trim goes, whatever the hem's line.
Mask hemBand(const Mask& body, float depth, float above) {
  // Subtracting a copy moved up by `depth` leaves only the rows within `depth` of every lower edge
  // of the shape, which follows a curved or ragged hem.
  Mask band = subtracted(body, shifted(body, 0, -static_cast<int>(depth)));
  Mask below = blank();
  // The rectangle covers everything from `above` to the canvas bottom. Intersecting with it drops
  // bands along lower edges higher up the shape, keeping only the hem's.
  addRect(below, 0, above, kW, kH - above);
  return intersected(band, below);
}

// Legs below a short garment: trousers tucked into boots planted apart, or hose and buckled shoes.
void drawLegs(Canvas& c, const Person& p) {
  // Only tunics get boots; the other garment that shows legs, the coat, gets hose and buckled
  // shoes.
  const bool boots = p.garment == Garment::Tunic;
  // The legs start 30 above the hem, so the garment drawn over them later hides their tops.
  const float hip = p.hemY - 30, ankle = kGround - 14;
  const float hipX = boots ? 20 : 14, footX = boots ? 36 : 17;
  Mask legs = blank();
  // Boots are set wider (feet 36 from centre) and thicker (32) than hose (17 and 21).
  for (float side : {-1.0f, 1.0f}) addCapsule(legs, kCx + side * hipX, hip, kCx + side * footX, ankle, boots ? 32 : 21);
  fillLined(c, legs, cloth(p.legs, kCx - footX - 16, kCx + footX + 16), kLine, 1.8f);
  bevel(c, legs, 4, 0.3f);
  Mask feet = blank(), trim = blank();
  for (float side : {-1.0f, 1.0f}) {
    const float x = kCx + side * footX;
    if (boots) {
      // Each boot shaft runs from 44 above the ankle to 6 below it. The toe ellipse is pushed
      // outward by 8 on its own side.
      addRoundRect(feet, x - 17, ankle - 44, 34, 50, 8);
      addEllipse(feet, x + side * 8, kGround - 7, 23, 9);
      // A wider cuff band sits across the top of each shaft and is filled separately below.
      addRoundRect(trim, x - 19, ankle - 50, 38, 12, 5);
    } else {
      addEllipse(feet, x + side * 6, kGround - 6, 17, 8);
      // A small buckle on the outer side of each shoe.
      addRoundRect(trim, x + side * 6 - 5, kGround - 13, 10, 6, 1.5f);
    }
  }
  fillLined(c, feet, linearGradient(0, ankle - 44, 0, kGround, {{0, rgb(0x5A3A22)}, {1, rgb(0x2A180C)}}), kLine, 1.6f);
  bevel(c, feet, 3, 0.35f);
  if (boots) {
    fillLined(c, trim, linearGradient(0, ankle - 50, 0, ankle - 38, {{0, rgb(0x8A6440)}, {1, rgb(0x4A3018)}}), kLine,
              1.2f);
  } else {
    // Only a 1.6-pixel frame of each buckle is gilded: the buckle minus its shrunk interior.
    paintGold(c, subtracted(trim, shrunk(trim, 1.6f)), kGround - 13, kGround - 7);
  }
}

// An arm from the shoulder through the elbow to the wrist, with a widening cuff.
Mask armShape(Point shoulder, Point elbow, Point wrist, float width, bool bell) {
  Mask m = blank();
  // The forearm is 82% as thick as the upper arm.
  addCapsule(m, shoulder.x, shoulder.y, elbow.x, elbow.y, width);
  addCapsule(m, elbow.x, elbow.y, wrist.x, wrist.y, width * 0.82f);
  if (bell) {
    // A unit vector along the forearm and its perpendicular place a trapezoid that widens from 45%
    // of `width`, 26 back from the wrist, to 85% at the wrist. With width 24, that is 10.8 to 20.4
    // either side.
    const float dx = wrist.x - elbow.x, dy = wrist.y - elbow.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    const float a = width * 0.45f, b = width * 0.85f;
    const Point back{wrist.x - ux * 26, wrist.y - uy * 26};
    addPolygon(m, {{back.x + nx * a, back.y + ny * a},
                   {wrist.x + nx * b, wrist.y + ny * b},
                   {wrist.x - nx * b, wrist.y - ny * b},
                   {back.x - nx * a, back.y - ny * a}});
  }
  return m;
}

// The sleeves' shoulder, elbow and wrist points on one side (-1 the viewer's left, +1 right).
struct ArmPath {
  Point shoulder, elbow, wrist;
};

ArmPath armFor(const Person& p, const Frame& f, Gesture g, float side) {
  const float s = p.shoulderW, y = f.shY;
  // The sleeve starts 14 inside the shoulder edge and 22 below the shoulder line, so it joins
  // under the rounded shoulder.
  const Point shoulder{kCx + side * (s - 14), y + 22};
  // Outward offsets are capped at 94 from centre. A negative offset passes through, putting the
  // point across the centre line.
  auto at = [&](float dx, float dy) { return Point{kCx + side * std::min(dx, 94.0f), y + dy}; };
  // Hanging arms clear the wider of the shoulders and 92% of the waist plus paunch. For Ostvar,
  // max(54, 80 × 0.92) = 73.6.
  const float reach = std::max(s, (p.waistW + p.belly) * 0.92f);
  switch (g) {
    case Gesture::Hang:
      return {shoulder, at(reach + 6, 82), at(reach + 2, 142)};
    case Gesture::Pole:
      return {shoulder, at(s + 10, 74), at(s + 16, 100)};
    case Gesture::Cradle:
      // The wrist at −14 crosses the centre line, so the forearm lies across the front of the
      // body.
      return {shoulder, at(s + 6, 84), at(-14, 110)};
    case Gesture::Clasp:
      // The elbow goes out past the body and the wrist comes in near the centre, 30 above the
      // waist, giving hands folded on the belly.
      return {shoulder, at(reach + 8, 70), at(12, p.torso - 30)};
    case Gesture::Hip:
      // The elbow juts well past the shoulder and the wrist returns to the waist edge: a fist on
      // the hip.
      return {shoulder, at(s + 30, 66), at(p.waistW + 6, p.torso - 16)};
    case Gesture::Spread:
      return {shoulder, at(s + 22, 64), at(s + 50, 112)};
    case Gesture::Drift:
      return {shoulder, at(s + 22, 56), at(s + 50, 86)};
    case Gesture::Cane:
      return {shoulder, at(s + 8, 76), at(s + 16, 124)};
  }
  // Any gesture the switch does not return on collapses the arm to the shoulder point.
  return {shoulder, shoulder, shoulder};
}

// The three hand forms drawHand can draw; handFor picks one from the arm's gesture.
enum class HandShape { Rest, Open, Fist };

// Only spreading and drifting arms show open hands, and only the hand on the hip is a fist; every
// other gesture gets the resting mitten.
HandShape handFor(Gesture g) {
  switch (g) {
    case Gesture::Spread:
    case Gesture::Drift:
      return HandShape::Open;
    case Gesture::Hip:
      return HandShape::Fist;
    default:
      return HandShape::Rest;
  }
}

// The forearm's direction, elbow to wrist, as a unit vector.
Point forearm(const ArmPath& a) {
  const float dx = a.wrist.x - a.elbow.x, dy = a.wrist.y - a.elbow.y;
  // The length is floored at 0.001, so a zero-length forearm gives a zero vector instead of
  // dividing by zero.
  const float len = std::max(std::sqrt(dx * dx + dy * dy), 1e-3f);
  return {dx / len, dy / len};
}

// Where the hand sits: a little beyond the wrist, along the forearm.
Point handOf(const ArmPath& a) {
  const Point d = forearm(a);
  // The hand's centre sits 10 past the wrist, along the forearm.
  return {a.wrist.x + d.x * 10, a.wrist.y + d.y * 10};
}

// A hand along the forearm's direction `d`: at rest (a mitten with a thumb), open with the fingers
// spread, a fist with its knuckles, or pointing a finger. The thumb is on the side toward the body.
void drawHand(Canvas& c, const Person& p, Point at, Point d, HandShape shape, float side) {
  // The perpendicular is flipped when needed so its x points toward the centre line. On the
  // viewer's left (side −1) it points right, which puts the thumb on the body side.
  Point n{-d.y, d.x};
  if (n.x * side > 0) n = {-n.x, -n.y};
  Mask m = blank();
  switch (shape) {
    case HandShape::Open: {
      // The palm is a near-circle. Four fingers fan from just ahead of it at angles 0.3 rad apart,
      // ±0.45 at the ends, mirrored by `side`.
      addEllipse(m, at.x, at.y, 10, 10.5f);
      const float base = std::atan2(d.y, d.x);
      for (int i = 0; i < 4; ++i) {
        const float a = base + (i - 1.5f) * 0.3f * side;
        // The outer two fingers are 15 long and the middle two 18, giving a rounded spread.
        const float len = i == 0 || i == 3 ? 15.0f : 18.0f;
        addCapsule(m, at.x + d.x * 4, at.y + d.y * 4, at.x + std::cos(a) * len, at.y + std::sin(a) * len, 4.6f);
      }
      addCapsule(m, at.x + n.x * 5, at.y + n.y * 5, at.x + n.x * 14 + d.x * 4, at.y + n.y * 14 + d.y * 4, 4.8f);
      break;
    }
    case HandShape::Rest:
      // A thick, short capsule makes the mitten; the thumb juts toward the body and slightly
      // forward.
      addCapsule(m, at.x - d.x * 2, at.y - d.y * 2, at.x + d.x * 4, at.y + d.y * 4, 19);
      addCapsule(m, at.x + n.x * 5, at.y + n.y * 5, at.x + n.x * 9 + d.x * 8, at.y + n.y * 9 + d.y * 8, 4.5f);
      break;
    case HandShape::Fist:
      addEllipse(m, at.x, at.y, 10.5f, 10);
      break;
  }
  // The hand is outlined in a darker tone of the skin rather than the shared line colour.
  fillLined(c, m, skinPaint(p.skin, at.x, at.y, 14), p.skin.scaled(0.45f), 1.4f);
  if (shape == HandShape::Fist) {
    // The curled fingers' creases across the knuckles.
    Mask creases = blank();
    // Three short strokes 5 apart across the knuckles, 3 ahead of centre, are clipped to the fist.
    for (int i = -1; i <= 1; ++i) {
      const Point k{at.x + d.x * 3 + n.x * i * 5.0f, at.y + d.y * 3 + n.y * i * 5.0f};
      addCapsule(creases, k.x - d.x * 3, k.y - d.y * 3, k.x + d.x * 4, k.y + d.y * 4, 1.1f);
    }
    c.fill(intersected(creases, m), solid(p.skin.scaled(0.55f)), Blend::Over, 0.7f);
  }
}

void drawArm(Canvas& c, const Person& p, const ArmPath& a, float side, HandShape hand, bool showHand) {
  // Flame, armoured and dress sleeves are narrow; the rest flare at the cuff.
  const bool bell = p.kind != Kind::Flame && !p.armour && p.garment != Garment::Dress;
  // Armour forces a sleeve width of 24 whatever `armW` says.
  Mask sleeve = armShape(a.shoulder, a.elbow, a.wrist, p.armour ? 24 : p.armW, bell);
  // Cloaked characters show the under colour on their sleeves and the flame shows cinder; the rest
  // use the robe colour.
  Color colour = p.kind == Kind::Flame ? rgb(0x4A2A1E) : p.cloak ? p.under : p.robe;
  fillLined(c, sleeve, cloth(colour, a.shoulder.x - 20, a.shoulder.x + 20), colour.scaled(0.4f));
  bevel(c, sleeve, 4, 0.25f);
  if (p.armour) {
    Mask bracer = blank();
    const Point mid{(a.elbow.x + a.wrist.x) / 2, (a.elbow.y + a.wrist.y) / 2};
    // The bracer covers the forearm's lower half, from its midpoint to the wrist.
    addCapsule(bracer, mid.x, mid.y, a.wrist.x, a.wrist.y, 22);
    fillLined(c, bracer, solid(rgb(0x5A3A22)), kLine, 1.2f);
    bevel(c, bracer, 3, 0.4f);
  }
  if (p.garment == Garment::Dress) {
    // A narrow sleeve with a pale cuff.
    Mask cuff = blank();
    const Point d = forearm(a);
    // The cuff is a short capsule ending at the wrist, 3 wider than the sleeve, so it stands out
    // round the hand.
    addCapsule(cuff, a.wrist.x - d.x * 6, a.wrist.y - d.y * 6, a.wrist.x, a.wrist.y, p.armW + 3);
    fillLined(c, cuff, solid(p.trim), p.trim.scaled(0.5f), 1.0f);
  }
  // Arms hidden behind the body stop here, with no hand or flame.
  if (!showHand) return;
  const Point at = handOf(a);
  // The fire spirit's flame is drawn before the hand, so the hand covers its base.
  if (p.kind == Kind::Flame) {
    Mask flame = blank();
    addPolygon(flame, {{at.x - 10, at.y + 6},
                       {at.x - 4, at.y - 24},
                       {at.x + 2, at.y - 10},
                       {at.x + 8, at.y - 30},
                       {at.x + 12, at.y + 6}});
    c.fill(flame, linearGradient(0, at.y - 30, 0, at.y + 6, {{0, rgb(0xFFF0A0)}, {1, rgb(0xFF7A10)}}), Blend::Over,
           0.9f);
  }
  drawHand(c, p, at, forearm(a), hand, side);
}

// ---- props

void drawStaff(Canvas& c, float x, float top, bool spear) {
  Mask pole = blank();
  // The pole runs from `top` to near the canvas bottom, leaning 3 to the right.
  addCapsule(pole, x, top, x + 3, 496, 8);
  // The wood grain is painted on its own canvas, confined to the pole. The outline ring goes on
  // first, so the wood composited after it sits inside the ring.
  Canvas wood(kW, kH);
  paintWood(wood, pole, 17);
  c.fill(subtracted(grown(pole, 1.5f), pole), solid(kLine));
  c.draw(wood, 0, 0);
  if (spear) {
    Mask head = blank();
    // A diamond head rises 44 above the top, with its lower point 12 below the top, where the
    // binding starts.
    addPolygon(head, {{x - 9, top + 4}, {x, top - 44}, {x + 9, top + 4}, {x, top + 12}});
    fillLined(c, head,
              linearGradient(x - 9, 0, x + 9, 0, {{0, rgb(0xE8ECF0)}, {0.5f, rgb(0xA8B0B8)}, {1, rgb(0x5A6068)}}),
              kLine, 1.4f);
    Mask binding = blank();
    addRect(binding, x - 6, top + 12, 12, 14);
    c.fill(binding, solid(rgb(0x7A2418)));
  } else {
    // A crook of wood cupping a sapphire.
    Mask crook = blank();
    // The crook is a ring centred 16 above the top of the staff.
    addRing(crook, x + 2, top - 16, 18, 11);
    Mask cut = blank();
    // The rectangle sits left of and below the ring's centre; removing it opens the ring into a
    // hook on the right.
    addRect(cut, x - 20, top - 14, 22, 20);
    crook = subtracted(crook, cut);
    Canvas crookWood(kW, kH);
    paintWood(crookWood, crook, 18);
    c.fill(subtracted(grown(crook, 1.5f), crook), solid(kLine));
    c.draw(crookWood, 0, 0);
    // The glow goes down before the jewel, so it lights the wood round the stone without tinting
    // the stone.
    glow(
        c,
        [&] {
          Mask g = blank();
          addEllipse(g, x + 2, top - 16, 9, 9);
          return g;
        }(),
        14, rgb(0x6AB0FF), 0.8f);
    paintJewel(c, x + 2, top - 16, 9, palette::sapphire);
  }
}

void drawLantern(Canvas& c, Point hand) {
  // The lantern hangs from a point 16 below the one given; drawPerson passes 2 above the hand, so
  // it ends up 14 below the hand.
  const float x = hand.x, y = hand.y + 16;
  Mask handle = blank();
  addRing(handle, x, y, 10, 7);
  c.fill(handle, solid(rgb(0x3A3028)));
  Mask glass = blank();
  addRoundRect(glass, x - 15, y + 14, 30, 40, 6);
  // The glow is laid under the glass before the glass is filled.
  glow(c, glass, 22, rgb(0xFFC060), 0.9f);
  c.fill(glass, radialGradient(x, y + 32, 24, {{0, rgb(0xFFF6C0)}, {0.6f, rgb(0xFFC050)}, {1, rgb(0xD07020)}}));
  Mask cage = blank();
  // The cage has a top cap, a bottom cap and three bars at the centre and the two edges of the
  // glass.
  addRoundRect(cage, x - 19, y + 6, 38, 10, 4);
  addRoundRect(cage, x - 19, y + 52, 38, 9, 3);
  addRect(cage, x - 1.5f, y + 14, 3, 40);
  addRect(cage, x - 16, y + 14, 3, 40);
  addRect(cage, x + 13, y + 14, 3, 40);
  fillLined(c, cage, goldPaint(y + 6, y + 62), kLine, 1.2f);
}

void drawBook(Canvas& c, const Frame& f) {
  // The book's place is fixed by the centre line and the shoulder line, not by the arm, so it
  // keeps its position across characters with different arms.
  const float x = kCx - 44, y = f.shY + 70;
  Mask cover = blank();
  addPolygon(cover, {{x, y + 8}, {x + 60, y}, {x + 66, y + 50}, {x + 6, y + 58}});
  fillLined(c, cover, linearGradient(x, y, x + 66, y + 58, {{0, rgb(0x8A2A2A)}, {1, rgb(0x4A1414)}}), kLine, 1.6f);
  Mask pages = blank();
  // The pages are a thin cream strip along the cover's lower edge.
  addPolygon(pages, {{x + 6, y + 58}, {x + 66, y + 50}, {x + 66, y + 56}, {x + 8, y + 64}});
  c.fill(pages, solid(palette::cream));
  Mask clasp = blank();
  addRect(clasp, x + 26, y + 4, 8, 52);
  // The clasp strap is clipped to the cover, so it stops at the cover's slanted edges.
  paintGold(c, intersected(clasp, cover), y, y + 58);
  // A quill tucked behind the clasp.
  Mask quill = blank();
  addPolygon(quill, {{x + 50, y + 30}, {x + 86, y - 40}, {x + 96, y - 34}, {x + 54, y + 32}});
  c.fill(quill, linearGradient(x + 50, 0, x + 96, 0, {{0, rgb(0xD8D0C0)}, {1, rgb(0xFFFFFF)}}));
  Mask shaft = blank();
  addCapsule(shaft, x + 52, y + 32, x + 92, y - 38, 1.5f);
  c.fill(shaft, solid(rgb(0x8A7A60)));
}

void drawKeys(Canvas& c, const Frame& f, float side) {
  // The keys hang 34 to the given side of centre, 12 below the waist.
  const float x = kCx + side * 34, y = f.waistY + 12;
  Mask ring = blank();
  addRing(ring, x, y, 9, 6);
  paintGold(c, ring, y - 9, y + 9);
  for (int i = 0; i < 3; ++i) {
    Mask key = blank();
    const float kx = x - 8 + i * 8.0f;
    // Each of the three shafts leans 3 further than the last and is 3 longer: the left one tilts
    // left, the middle one hangs straight and the right one tilts right.
    addCapsule(key, kx, y + 8, kx + (i - 1) * 3.0f, y + 34 + i * 3.0f, 3);
    // A small bit sits 6 above each shaft's end.
    addRect(key, kx + (i - 1) * 3.0f, y + 28 + i * 3.0f, 7, 3);
    paintGold(c, key, y + 8, y + 40);
  }
}

// A walking stick planted beside the foot, its crook under the hand.
void drawCane(Canvas& c, Point hand, float side) {
  Mask stick = blank();
  // The shaft foot is planted 12 outward from the hand, at ground level.
  addCapsule(stick, hand.x, hand.y - 4, hand.x + side * 12, kGround, 9);
  // The handle runs 12 toward the body from the hand and rises slightly, so the hand drawn later
  // covers the crook.
  addCapsule(stick, hand.x, hand.y - 4, hand.x - side * 12, hand.y - 10, 9);
  Canvas wood(kW, kH);
  paintWood(wood, stick, 23);
  c.fill(subtracted(grown(stick, 1.5f), stick), solid(kLine));
  c.draw(wood, 0, 0);
}

// A long cloak from the shoulders to the ankles, sweeping out to the viewer's right at the bottom: seen
// from the front its lining shows past the skirt, from behind it covers the back under a hood.
void drawMantle(Canvas& c, const Person& p, const Frame& f, bool back) {
  const float s = p.shoulderW, h = p.hemW;
  Mask cloak = blank();
  // The top edge runs straight across the shoulders, 2 wider on each side.
  std::vector<Point> pts{{kCx - s - 2, f.shY + 12}, {kCx + s + 2, f.shY + 12}};
  // The right side sweeps out to 46 past the hem half-width near the ground. The left side stays
  // just inside the hem, which makes the cloak lopsided.
  appendQuadratic(pts, {kCx + s + 2, f.shY + 12}, {kCx + h + 2, f.waistY + 80}, {kCx + h + 46, kGround - 14}, 10);
  appendQuadratic(pts, {kCx + h + 46, kGround - 14}, {kCx + 20, kGround - 2}, {kCx - h + 6, kGround - 8}, 8);
  appendQuadratic(pts, {kCx - h + 6, kGround - 8}, {kCx - h + 2, f.waistY + 60}, {kCx - s - 2, f.shY + 12}, 10);
  addPolygon(cloak, pts);
  // From the front only the inner lining shows, in the darkened under colour. From behind, the
  // outside shows in the robe colour.
  const Color colour = back ? p.robe.scaled(0.85f) : p.under.scaled(0.7f);
  fillLined(c, cloak, cloth(colour, kCx - h, kCx + h + 46), kLine, 1.8f);
  // The folds use their own seed, so they do not line up with the skirt's.
  folds(c, cloak, f.waistY - 40, kGround - 10, h + 10, 13);
  if (back) {
    Mask hood = blank();
    addEllipse(hood, kCx, f.shY + 26, 40, 30);
    addPolygon(hood, {{kCx - 26, f.shY + 36}, {kCx, f.shY + 84}, {kCx + 26, f.shY + 36}});
    fillLined(c, hood, cloth(p.robe.scaled(0.75f), kCx - 40, kCx + 40), kLine, 1.6f);
    // The trim runs only along the cloak's bottom edge, below the waist, and only from behind.
    c.fill(hemBand(cloak, 8, f.waistY), solid(p.trim));
  }
}

// Long hair seen from the front: locks falling behind the head past the shoulders, the wizard's
// from under his hat.
void drawHairBehind(Canvas& c, const Person& p, const Frame& f) {
  // Only long hair is drawn behind the head.
  if (p.hairStyle != Hair::Long) return;
  // Under the wizard hat the hair falls 70 below the head centre; bare, it falls 110.
  const float fall = p.hat == Hat::Wizard ? 70 : 110;
  Mask m = blank();
  // A mass slightly larger than the head sits behind it, from which the locks hang.
  addEllipse(m, kCx, f.headCY - 4, p.headW + 7, p.headH + 2);
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < 3; ++i) {
      // Three locks on each side start 8 inside the head edge and step 5 outward.
      const float x = kCx + side * (p.headW - 8 + i * 5.0f);
      // Ends sit 12 higher for each lock further out, so the outermost locks are the shortest.
      addLock(m, {x, f.headCY - 10}, {x + side * (4 + i), f.headCY + fall * 0.5f},
              {x - side * (2 - i * 1.5f), f.headCY + fall - i * 12.0f}, 18);
    }
  }
  fillLined(c, m, solid(p.hair.scaled(0.75f)), p.hair.scaled(0.45f), 1.4f);
  fillHair(c, m, p.hair.scaled(0.9f), p.hair.scaled(1.2f), {kCx, f.headCY + fall + 60}, 90, 53, p.crown,
           f.headCY + fall, 0.5f);
}

void drawWizardHat(Canvas& c, const Person& p, bool back) {
  // The brim sits 20 below the crown line.
  const float brimY = p.crown + 20;
  Mask cone = blank();
  std::vector<Point> pts;
  pts.push_back({kCx - 34, brimY});
  // The cone's tip is 96 above the brim and bent 30 to the viewer's right from the front and to
  // the left from behind, so it always bends to the wearer's left.
  appendQuadratic(pts, {kCx - 34, brimY}, {kCx - 10, brimY - 60}, {kCx + (back ? -30 : 30), brimY - 96}, 16);
  appendQuadratic(pts, {kCx + (back ? -30 : 30), brimY - 96}, {kCx + 14, brimY - 40}, {kCx + 34, brimY}, 16);
  addPolygon(cone, pts);
  const Color hat = p.robe.scaled(0.95f);
  fillLined(c, cone, cloth(hat, kCx - 40, kCx + 40), kLine, 2);
  Mask brim = blank();
  addEllipse(brim, kCx, brimY + 2, 54, 11);
  fillLined(c, brim, linearGradient(0, brimY - 10, 0, brimY + 12, {{0, hat.scaled(1.1f)}, {1, hat.scaled(0.6f)}}),
            kLine, 2);
  Mask band = blank();
  // The gold band and the stars are clipped to the cone, so none spill onto the brim or
  // background.
  addRect(band, kCx - 40, brimY - 14, 80, 10);
  paintGold(c, intersected(band, cone), brimY - 14, brimY - 4);
  Mask stars = blank();
  addPolygon(stars, starPoints(kCx - 8, brimY - 40, 5, 7, 3));
  addPolygon(stars, starPoints(kCx + 10, brimY - 62, 5, 5, 2.2f));
  addEllipse(stars, kCx + 14, brimY - 30, 2.5f, 2.5f);
  c.fill(intersected(stars, cone), solid(palette::goldLight));
}

// A gold circlet of five points tipped with pearls, set low on the head; a ruby at the front.
void drawCrown(Canvas& c, const Person& p, bool back) {
  const float w = p.headW + 1.0f;
  const float top = p.crown + 4;  // the band's upper edge
  Mask gold = blank();
  // The band's lower edge curves down to 15 below its top at the centre.
  std::vector<Point> band{{kCx - w, top}, {kCx + w, top}, {kCx + w, top + 9}};
  appendQuadratic(band, {kCx + w, top + 9}, {kCx, top + 15}, {kCx - w, top + 9}, 12);
  addPolygon(gold, band);
  Mask pearls = blank();
  for (int i = 0; i < 5; ++i) {
    // The five points sit at the centres of five equal slots across the band. With headW 33, w =
    // 34, each slot is 13.6 wide and the first point is at kCx − 27.2.
    const float x = kCx - w + (i + 0.5f) * (2 * w / 5);
    // Point heights are 11, 15, 20, 15 and 11, peaking in the middle.
    const float h = i == 2 ? 20.0f : (i == 1 || i == 3) ? 15.0f : 11.0f;
    addPolygon(gold, {{x - 6.5f, top + 1}, {x, top - h}, {x + 6.5f, top + 1}});
    addEllipse(pearls, x, top - h - 1.5f, 2.6f, 2.6f);
  }
  fillLined(c, gold, solid(palette::gold), kLine, 1.3f);
  // The gold paint covers the shape shrunk by 1, leaving the flat gold fill showing as a thin edge
  // inside the outline.
  paintGold(c, shrunk(gold, 1), top - 22, top + 14);
  fillLined(c, pearls, radialGradient(kCx, top - 24, 30, {{0, rgb(0xFFFBF0)}, {1, rgb(0xCFC6B4)}}), kLine, 0.8f);
  // The ruby is on the front of the band only, so it is left off from behind.
  if (!back) {
    Mask ruby = blank();
    addEllipse(ruby, kCx, top + 6, 4.2f, 3.4f);
    fillLined(c, ruby, radialGradient(kCx - 1, top + 4, 5, {{0, rgb(0xFF7A8A)}, {1, rgb(0x9A0A22)}}), kLine, 0.8f);
  }
}

// Neck, ears and the bare head, a little darker from behind (the light falls on the face); returns
// the head's shape.
Mask drawBareHead(Canvas& c, const Person& p, const Frame& f, float shade) {
  // `shade` darkens the whole head; the back view passes 0.92.
  const Color skin = p.skin.scaled(shade);
  Mask neck = blank();
  // The neck runs from 16 above the chin to 10 below it, in a darker tone so it reads as under the
  // chin.
  addRect(neck, kCx - 11, f.chinY - 16, 22, 26);
  c.fill(neck, solid(skin.scaled(0.78f)));
  // The fire spirit has no ears.
  if (p.kind != Kind::Flame) {
    Mask ears = blank();
    addEllipse(ears, kCx - p.headW + 1, f.headCY + 4, 6, 10);
    addEllipse(ears, kCx + p.headW - 1, f.headCY + 4, 6, 10);
    fillLined(c, ears, solid(skin.scaled(0.9f)), p.skin.scaled(0.5f), 1.2f);
  }
  const Mask head = headShape(p, f);
  // The head shape is returned so the back view can clip its hair to it.
  fillLined(c, head, skinPaint(skin, kCx, f.headCY, p.headW), p.skin.scaled(0.5f), 1.4f);
  return head;
}

void drawHeadFront(Canvas& c, const Person& p, const Frame& f) {
  drawBareHead(c, p, f, 1);
  if (p.beard == Beard::Long) {
    Mask beard = blank();
    std::vector<Point> pts{{kCx - p.headW + 2, f.headCY + 8}};
    // The beard hangs from the cheeks at ear level down to 86 below the chin, slightly off-centre
    // at its tip.
    appendQuadratic(pts, {kCx - p.headW + 2, f.headCY + 8}, {kCx - p.headW - 4, f.chinY + 50}, {kCx + 2, f.chinY + 86},
                    14);
    appendQuadratic(pts, {kCx + 2, f.chinY + 86}, {kCx + p.headW + 4, f.chinY + 40}, {kCx + p.headW - 2, f.headCY + 8},
                    14);
    pts.push_back({kCx + p.headW - 8, f.headCY + 20});
    pts.push_back({kCx - p.headW + 8, f.headCY + 20});
    addPolygon(beard, pts);
    Mask face = blank();
    // An ellipse over the mouth and cheeks is cut out of the beard, leaving it to frame the face
    // and hang below.
    addEllipse(face, kCx, f.headCY + 2, p.headW - 7, 26);
    beard = subtracted(beard, face);
    fillLined(c, beard, linearGradient(0, f.headCY, 0, f.chinY + 86, {{0, p.hair}, {1, p.hair.scaled(0.8f)}}),
              p.hair.scaled(0.5f), 1.4f);
    Mask strands = blank();
    for (int i = -2; i <= 2; ++i) {
      // Five strands of hair texture shorten toward the sides and are clipped to the beard.
      addCapsule(strands, kCx + i * 8.0f, f.chinY + 4, kCx + i * 5.0f + 1, f.chinY + 60 - std::abs(i) * 10.0f, 1.1f);
    }
    c.fill(intersected(strands, beard), solid(p.hair.scaled(0.7f)), Blend::Over, 0.7f);
  }
  if (p.beard == Beard::Short) drawShortBeard(c, p, f);
  // The face goes on after the beard, so its features sit over any beard edges.
  drawFace(c, p, f);
  // Hair on top.
  Mask hair = blank();
  switch (p.hairStyle) {
    case Hair::Bald: {
      // A fringe of hair above the ears, brushed back.
      if (p.kind != Kind::Flame) {
        for (float side : {-1.0f, 1.0f}) {
          const float x = kCx + side * (p.headW - 3);
          addLock(hair, {x - side * 3, f.headCY - 16}, {x + side * 6, f.headCY - 8}, {x + side * 2, f.headCY + 6}, 8);
          addLock(hair, {x - side * 4, f.headCY - 10}, {x + side * 5, f.headCY - 2}, {x + side * 1, f.headCY + 10}, 7);
        }
      }
      Mask shine = blank();
      // The shine is painted at once on the bare crown, whatever hat follows.
      addEllipse(shine, kCx - 10, p.crown + 12, 10, 5);
      c.fill(blurred(shine, 2), solid(rgb(0xFFFFFF)), Blend::Over, 0.35f);
      break;
    }
    case Hair::Short: {
      // A cap of hair over the crown, with points down the temples and a ragged fringe line across
      // the forehead.
      addEllipse(hair, kCx, p.crown + 14, p.headW + 3, 20);
      addPolygon(hair, {{kCx - p.headW - 2, p.crown + 14},
                        {kCx - p.headW + 2, f.headCY - 2},
                        {kCx - 12, p.crown + 22},
                        {kCx + 4, p.crown + 28},
                        {kCx + 14, p.crown + 20},
                        {kCx + p.headW - 2, f.headCY - 2},
                        {kCx + p.headW + 2, p.crown + 14}});
      break;
    }
    case Hair::Long: {
      addEllipse(hair, kCx, p.crown + 6, p.headW + 4, 15);
      std::vector<Point> fringe{{kCx - p.headW - 4, p.crown + 14}, {kCx - p.headW - 2, f.headCY + 16}};
      // Parted above the brows and swept to the sides, clear of the eyes.
      appendQuadratic(fringe, {kCx - p.headW - 1, p.crown + 35}, {kCx - p.headW + 2, p.crown + 10},
                      {kCx + 6, p.crown + 12}, 8);
      appendQuadratic(fringe, {kCx + 6, p.crown + 12}, {kCx + p.headW - 2, p.crown + 10},
                      {kCx + p.headW + 1, p.crown + 35}, 8);
      fringe.push_back({kCx + p.headW + 2, f.headCY + 16});
      fringe.push_back({kCx + p.headW + 4, p.crown + 14});
      addPolygon(hair, fringe);
      break;
    }
    case Hair::Bun: {
      addEllipse(hair, kCx, p.crown + 6, p.headW + 3, 14);
      // The bun on top shows from the front as a second small ellipse above the hair.
      addEllipse(hair, kCx, p.crown - 6, 16, 13);
      // Parted above the brows and drawn back to the bun, clear of the eyes.
      std::vector<Point> front{{kCx - p.headW - 2, p.crown + 10}, {kCx - p.headW, f.headCY - 2}};
      // The two halves stop 2 either side of centre, leaving a parting.
      appendQuadratic(front, {kCx - p.headW + 1, p.crown + 30}, {kCx - p.headW + 4, p.crown + 10},
                      {kCx - 2, p.crown + 12}, 8);
      appendQuadratic(front, {kCx + 2, p.crown + 12}, {kCx + p.headW - 4, p.crown + 10},
                      {kCx + p.headW - 1, p.crown + 30}, 8);
      front.push_back({kCx + p.headW, f.headCY - 2});
      front.push_back({kCx + p.headW + 2, p.crown + 10});
      addPolygon(hair, front);
      break;
    }
  }
  // Bare heads and crowned heads fill the hair. Under a wizard hat it is not filled here, so the
  // hat covers the top and the hair shows only from drawHairBehind.
  if (p.hat == Hat::None) {
    fillLined(c, hair,
              linearGradient(0, p.crown - 20, 0, f.headCY, {{0, p.hair.scaled(1.15f)}, {1, p.hair.scaled(0.8f)}}),
              p.hair.scaled(0.45f), 1.4f);
    Mask sheen = blank();
    addCapsule(sheen, kCx - 16, p.crown + 6, kCx + 2, p.crown + 2, 3);
    c.fill(intersected(blurred(sheen, 2), hair), solid(rgb(0xFFFFFF)), Blend::Over, 0.25f);
  } else if (p.hat == Hat::Crown) {
    fillLined(c, hair,
              linearGradient(0, p.crown - 20, 0, f.headCY, {{0, p.hair.scaled(1.15f)}, {1, p.hair.scaled(0.8f)}}),
              p.hair.scaled(0.45f), 1.4f);
    drawCrown(c, p, false);
  } else {
    drawWizardHat(c, p, false);
  }
}

void drawHeadBack(Canvas& c, const Person& p, const Frame& f) {
  const Mask head = drawBareHead(c, p, f, 0.92f);
  Mask hair = blank();
  switch (p.hairStyle) {
    case Hair::Bald: {
      // Hair over the back of the head from ear to ear down to the nape, its top edge arching over the
      // bare crown.
      addEllipse(hair, kCx, f.chinY + p.headH * 0.2f, p.headW * 1.5f, p.headH * 1.75f);
      hair = intersected(hair, head);
      break;
    }
    case Hair::Short:
      addEllipse(hair, kCx, f.headCY - 4, p.headW + 3, p.headH + 2);
      addPolygon(hair, {{kCx - p.headW, f.headCY},
                        {kCx - 10, f.chinY + 2},
                        {kCx, f.chinY - 4},
                        {kCx + 10, f.chinY + 2},
                        {kCx + p.headW, f.headCY}});
      break;
    case Hair::Long: {
      // Seen from behind, long hair covers the head and the nape and falls down the back in locks.
      addEllipse(hair, kCx, f.headCY - 2, p.headW + 5, p.headH + 4);
      // Under a hat the hair falls to the shoulders and spreads over them, its ends cut nearly level;
      // bare, it falls down the back in locks, longest in the middle.
      const bool hat = p.hat == Hat::Wizard;
      // Under the hat the locks reach 16 below the shoulder line; bare, they fall 150 below the
      // head centre.
      const float fall = hat ? f.shY - f.headCY + 16 : 150;
      for (int i = -3; i <= 3; ++i) {
        const float bend = (hash01(static_cast<std::uint32_t>(i + 3), 1, 83) - 0.5f) * 10;
        // Under the hat the ends vary by up to 6 from a hash. Bare, each lock is 3 shorter per
        // step from the middle, and the outermost pair is 16 shorter.
        const float end = hat ? f.headCY + fall - 6 * hash01(static_cast<std::uint32_t>(i + 3), 2, 83)
                              : f.headCY + fall - (std::abs(i) == 3 ? 16.0f : std::abs(i) * 3.0f);
        // Under the hat the locks spread wider (12.5 apart at their ends) so they fan over the
        // shoulders.
        const float spread = hat ? 12.5f : 8.5f;
        addLock(hair, {kCx + i * 7.0f, f.headCY - 6}, {kCx + i * 10.0f, f.headCY + fall * 0.5f},
                {kCx + i * spread + (hat ? 0 : bend), end}, hat ? 20 : 24);
      }
      fillLined(c, hair, solid(p.hair.scaled(0.8f)), p.hair.scaled(0.45f), 1.4f);
      fillHair(c, hair, p.hair, p.hair.scaled(1.25f), {kCx, f.headCY + fall + 40}, 160, 47, p.crown, f.headCY + fall,
               0.5f);
      // This path returns early, skipping the strands and hat handling below, so the wizard hat is
      // added here.
      if (p.hat == Hat::Wizard) drawWizardHat(c, p, true);
      return;
    }
    case Hair::Bun:
      addEllipse(hair, kCx, f.headCY - 2, p.headW + 3, p.headH + 1);
      break;
  }
  fillLined(c, hair, linearGradient(0, p.crown, 0, f.chinY, {{0, p.hair.scaled(1.1f)}, {1, p.hair.scaled(0.75f)}}),
            p.hair.scaled(0.45f), 1.4f);
  Mask strands = blank();
  // Five strands fan from near the crown to just above the chin and are clipped to the hair.
  for (int i = -2; i <= 2; ++i) addCapsule(strands, kCx + i * 4.0f, p.crown + 10, kCx + i * 9.0f, f.chinY - 4, 1.2f);
  c.fill(intersected(strands, hair), solid(p.hair.scaled(0.7f)), Blend::Over, 0.6f);
  if (p.hat == Hat::None) {
    // The bun and its gold pin show only on a bare head.
    if (p.hairStyle == Hair::Bun) {
      Mask bun = blank();
      addEllipse(bun, kCx, f.headCY - 6, 17, 15);
      fillLined(c, bun,
                radialGradient(kCx - 5, f.headCY - 12, 20, {{0, p.hair.scaled(1.15f)}, {1, p.hair.scaled(0.7f)}}),
                p.hair.scaled(0.45f), 1.4f);
      Mask pin = blank();
      addCapsule(pin, kCx - 22, f.headCY - 14, kCx + 20, f.headCY + 2, 2.2f);
      paintGold(c, pin, f.headCY - 14, f.headCY + 2);
    }
  } else if (p.hat == Hat::Crown) {
    drawCrown(c, p, true);
  } else {
    drawWizardHat(c, p, true);
  }
}

// ---- bodies

void drawCostumeFront(Canvas& c, const Person& p, const Frame& f, const Mask& body) {
  // Collar at the neck.
  Mask collar = blank();
  // A V-shaped collar dips to 30 below the shoulder line and is clipped to the body, so it never
  // spills past the garment's edge.
  addPolygon(collar, {{kCx - 24, f.shY - 6},
                      {kCx, f.shY + 30},
                      {kCx + 24, f.shY - 6},
                      {kCx + 14, f.shY - 10},
                      {kCx, f.shY + 10},
                      {kCx - 14, f.shY - 10}});
  c.fill(intersected(collar, body), solid(p.trim));
  // Opening of the robe down the front, showing the garment under it; a coat opens over a waistcoat
  // with a row of buttons down the paunch, and parts below it.
  Mask front = blank();
  if (p.garment == Garment::Robe) {
    // The robe's opening widens from 12 at the shoulders to 60% of the hem width at the hem.
    addPolygon(
        front,
        {{kCx - 6, f.shY + 20}, {kCx + 6, f.shY + 20}, {kCx + p.hemW * 0.3f, p.hemY}, {kCx - p.hemW * 0.3f, p.hemY}});
  } else if (p.garment == Garment::Coat) {
    // The coat's opening is narrow at the chest and about 60 wide from below the waist to the hem.
    addPolygon(front, {{kCx - 10, f.shY + 12},
                       {kCx + 10, f.shY + 12},
                       {kCx + 26, f.waistY + 20},
                       {kCx + 30, p.hemY},
                       {kCx - 30, p.hemY},
                       {kCx - 26, f.waistY + 20}});
  }
  // Only living characters without an apron show the under-garment and its 3-pixel trim edge in
  // the opening; an apron covers that front instead.
  if (p.kind == Kind::Living && !p.apron) {
    c.fill(intersected(front, body), cloth(p.under, kCx - 30, kCx + 30));
    c.fill(intersected(subtracted(grown(front, 3), front), body), solid(p.trim));
  }
  if (p.garment == Garment::Coat) {
    Mask buttons = blank();
    // Five buttons are spaced a fifth of (torso − 10) apart. For torso 112 that is 20.4, running
    // from 30 to about 112 below the shoulder line.
    for (int i = 0; i < 5; ++i) addEllipse(buttons, kCx, f.shY + 30 + i * (p.torso - 10) / 5.0f, 4, 4);
    paintGold(c, buttons, f.shY + 20, f.waistY);
  }
  if (p.garment == Garment::Dress) {
    // The bodice laced down the front, a sash at the waist and a panel down the skirt.
    Mask panel = blank();
    // The panel widens from 16 at the waist to 70% of the hem width just below the hem, and is
    // clipped to the skirt.
    addPolygon(panel, {{kCx - 8, f.waistY},
                       {kCx + 8, f.waistY},
                       {kCx + p.hemW * 0.35f, p.hemY + 8},
                       {kCx - p.hemW * 0.35f, p.hemY + 8}});
    c.fill(intersected(panel, body), cloth(p.under, kCx - 30, kCx + 30));
    c.fill(intersected(subtracted(grown(panel, 3), panel), body), solid(p.trim));
    Mask laces = blank();
    for (int i = 0; i < 4; ++i) {
      // Four crossed laces, 16 apart, run down the bodice from 34 below the shoulder line.
      const float y = f.shY + 34 + i * 16.0f;
      addCapsule(laces, kCx - 7, y, kCx + 7, y + 10, 2);
      addCapsule(laces, kCx + 7, y, kCx - 7, y + 10, 2);
    }
    c.fill(laces, solid(p.trim));
  }
  if (p.apron) {
    Mask apron = blank();
    // The apron's skirt runs from 30 above the waist to 20 above the hem. A bib covers the chest,
    // and both are clipped to the body.
    addRoundRect(apron, kCx - p.waistW * 0.7f, f.waistY - 30, p.waistW * 1.4f, p.hemY - f.waistY + 10, 12);
    addRoundRect(apron, kCx - 26, f.shY + 30, 52, 80, 8);
    apron = intersected(apron, body);
    fillLined(c, apron, cloth(p.under, kCx - 60, kCx + 60), p.under.scaled(0.55f), 1.2f);
    Mask pocket = blank();
    addRoundRect(pocket, kCx - 22, f.waistY + 30, 44, 32, 6);
    // The pocket is drawn as an outline only, so the apron cloth shows through it.
    c.fill(subtracted(grown(pocket, 1.4f), pocket), solid(p.under.scaled(0.55f)));
  }
  if (p.armour) {
    Mask plate = blank();
    // The breastplate spans the shoulders less 12 on each side and runs from 10 below the shoulder
    // line down to torso − 4.
    addRoundRect(plate, kCx - p.shoulderW + 12, f.shY + 10, (p.shoulderW - 12) * 2, p.torso - 14, 26);
    fillLined(c, plate,
              linearGradient(kCx - 50, 0, kCx + 50, 0, {{0, rgb(0x6A4A2E)}, {0.4f, rgb(0x8A6440)}, {1, rgb(0x3A2616)}}),
              kLine, 1.8f);
    bevel(c, plate, 6, 0.45f);
    Mask studs = blank();
    for (int i = 0; i < 4; ++i) {
      // Two rows of four studs, 20 apart, sit near the plate's top and bottom.
      addEllipse(studs, kCx - 30 + i * 20.0f, f.shY + 28, 3, 3);
      addEllipse(studs, kCx - 30 + i * 20.0f, f.shY + p.torso - 22, 3, 3);
    }
    paintGold(c, studs, f.shY + 20, f.shY + 100);
    // The shard at the collar, glowing red.
    Mask shard = blank();
    addPolygon(shard, {{kCx, f.shY + 8}, {kCx + 9, f.shY + 24}, {kCx, f.shY + 44}, {kCx - 9, f.shY + 24}});
    // The glow is laid under the shard before it is filled.
    glow(c, shard, 16, rgb(0xFF3020), 0.9f);
    fillLined(c, shard,
              linearGradient(kCx - 9, f.shY + 8, kCx + 9, f.shY + 44,
                             {{0, rgb(0xFF9A8A)}, {0.5f, rgb(0xD01A1A)}, {1, rgb(0x600808)}}),
              kLine, 1.2f);
  }
  // Belt with a buckle.
  Mask belt = blank();
  // A full-width strip clipped to the body follows the garment's edges at the waist.
  addRect(belt, 0, f.waistY - 8, kW, 13);
  belt = intersected(belt, body);
  fillLined(c, belt, solid(p.armour ? rgb(0x3A2414) : p.trim.scaled(0.8f)), kLine, 1.0f);
  Mask buckle = blank();
  addRoundRect(buckle, kCx - 9, f.waistY - 10, 18, 17, 3);
  // Only the buckle's 3-pixel frame is gilded; the belt shows through its middle.
  paintGold(c, subtracted(buckle, shrunk(buckle, 3)), f.waistY - 10, f.waistY + 7);
  // The hem trim is 14 deep, limited to 40 above the hem line and below.
  if (p.kind == Kind::Living) c.fill(hemBand(body, 14, p.hemY - 40), solid(p.trim));
  if (p.cloak) {
    // Fur mantle over the shoulders.
    Mask fur = blank();
    addEllipse(fur, kCx, f.shY + 8, p.shoulderW + 6, 22);
    // Nine tufts spaced a quarter of the shoulder half-width apart run from one shoulder edge to
    // the other, alternating 5 lower.
    for (int i = 0; i < 9; ++i) {
      const float x = kCx - p.shoulderW + i * p.shoulderW / 4;
      addEllipse(fur, x, f.shY + 24 + (i % 2) * 5.0f, 9, 10);
    }
    Mask gap = blank();
    // The neck hole is cut out, so the fur sits round the throat and not over the chin.
    addEllipse(gap, kCx, f.shY + 4, 22, 16);
    fillLined(c, subtracted(fur, gap), radialGradient(kCx - 20, f.shY, 80, {{0, rgb(0xB8ACA0)}, {1, rgb(0x5A524A)}}),
              kLine, 1.6f);
  }
  if (p.shawl) {
    Mask shawl = blank();
    // The shawl covers the shoulders and hangs in two points, 70 below the shoulder line, either
    // side of a shallower centre.
    addPolygon(shawl, {{kCx - p.shoulderW - 4, f.shY + 14},
                       {kCx + p.shoulderW + 4, f.shY + 14},
                       {kCx + 20, f.shY + 70},
                       {kCx, f.shY + 56},
                       {kCx - 20, f.shY + 70}});
    addEllipse(shawl, kCx, f.shY + 14, p.shoulderW + 4, 16);
    Mask gap = blank();
    addEllipse(gap, kCx, f.shY - 2, 20, 14);
    shawl = subtracted(shawl, gap);
    fillLined(c, shawl, cloth(p.trim, kCx - 60, kCx + 60), p.trim.scaled(0.45f), 1.4f);
    Mask knit = blank();
    for (int i = 0; i < 6; ++i)
      addCapsule(knit, kCx - 50 + i * 20.0f, f.shY + 20, kCx - 44 + i * 18.0f, f.shY + 40, 1.2f);
    c.fill(intersected(knit, shawl), solid(p.trim.scaled(0.7f)), Blend::Over, 0.6f);
  }
}

void drawCostumeBack(Canvas& c, const Person& p, const Frame& f, const Mask& body) {
  // A seam down the back, and the trims round.
  Mask seam = blank();
  // The seam runs from the shoulders to 16 above the hem and is clipped to the body.
  addCapsule(seam, kCx, f.shY + 10, kCx, p.hemY - 16, 1.4f);
  c.fill(intersected(seam, body), solid(p.robe.scaled(0.5f)), Blend::Over, 0.7f);
  Mask collar = blank();
  addEllipse(collar, kCx, f.shY - 2, 28, 12);
  c.fill(intersected(collar, body), solid(p.trim));
  Mask belt = blank();
  addRect(belt, 0, f.waistY - 8, kW, 13);
  fillLined(c, intersected(belt, body), solid(p.armour ? rgb(0x3A2414) : p.trim.scaled(0.8f)), kLine, 1.0f);
  if (p.apron) {
    // The apron's strings tied in a bow at the back.
    Mask bow = blank();
    addEllipse(bow, kCx - 14, f.waistY - 2, 14, 8);
    addEllipse(bow, kCx + 14, f.waistY - 2, 14, 8);
    // The two trailing strings hang about 40 below the waist.
    addCapsule(bow, kCx - 4, f.waistY, kCx - 12, f.waistY + 40, 4);
    addCapsule(bow, kCx + 4, f.waistY, kCx + 14, f.waistY + 38, 4);
    fillLined(c, bow, solid(p.under), p.under.scaled(0.5f), 1.2f);
  }
  if (p.kind == Kind::Living) c.fill(hemBand(body, 14, p.hemY - 40), solid(p.trim));
  if (p.cloak) {
    Mask cloak = blank();
    // The back cloak hangs 30 below the hem line with an uneven lower edge. For Grimsulk, hemY 372
    // gives 402.
    const float low = p.hemY + 30;
    addPolygon(cloak, {{kCx - p.shoulderW, f.shY + 14},
                       {kCx + p.shoulderW, f.shY + 14},
                       {kCx + p.hemW + 4, low - 10},
                       {kCx + 20, low + 2},
                       {kCx - 10, low - 6},
                       {kCx - p.hemW - 4, low}});
    fillLined(c, cloak, cloth(p.robe.scaled(0.85f), kCx - 70, kCx + 70), kLine, 1.8f);
    // The cloak's folds use seed 5, different from the body's seed 3.
    folds(c, cloak, f.waistY - 60, low, p.hemW, 5);
    Mask fur = blank();
    addEllipse(fur, kCx, f.shY + 10, p.shoulderW + 6, 24);
    for (int i = 0; i < 9; ++i)
      addEllipse(fur, kCx - p.shoulderW + i * p.shoulderW / 4, f.shY + 28 + (i % 2) * 5.0f, 9, 10);
    fillLined(c, fur, radialGradient(kCx - 20, f.shY, 80, {{0, rgb(0xB8ACA0)}, {1, rgb(0x5A524A)}}), kLine, 1.6f);
  }
  if (p.shawl) {
    Mask shawl = blank();
    // From behind the shawl is one triangle, its point 120 below the shoulder line.
    addPolygon(shawl, {{kCx - p.shoulderW - 4, f.shY + 10}, {kCx + p.shoulderW + 4, f.shY + 10}, {kCx, f.shY + 120}});
    addEllipse(shawl, kCx, f.shY + 12, p.shoulderW + 4, 16);
    fillLined(c, shawl, cloth(p.trim, kCx - 60, kCx + 60), p.trim.scaled(0.45f), 1.4f);
    Mask fringe = blank();
    for (int i = 0; i < 7; ++i) {
      const float t = i / 6.0f;
      // Seven tassels follow the triangle's two slanting edges: from 16 below the shoulder line at
      // each side down to 116 at the centre.
      const float x = kCx - 48 + t * 96, y = f.shY + 16 + (1 - std::abs(t - 0.5f) * 2) * 100;
      addCapsule(fringe, x, y, x, y + 10, 1.4f);
    }
    c.fill(fringe, solid(p.trim.scaled(0.6f)));
  }
  if (p.prop == Prop::Book) {
    // A scroll case slung across the back.
    Mask strap = blank();
    // The strap runs diagonally from one shoulder to the opposite hip.
    addCapsule(strap, kCx - p.shoulderW + 12, f.shY + 12, kCx + p.waistW - 6, f.waistY + 4, 5);
    fillLined(c, strap, solid(rgb(0x5A3A22)), kLine, 1.0f);
    Mask tube = blank();
    // The case lies diagonally across the back with a gold cap on its upper end.
    addCapsule(tube, kCx - 30, f.shY + 96, kCx + 30, f.shY + 40, 16);
    fillLined(c, tube, linearGradient(0, f.shY + 30, 0, f.shY + 110, {{0, rgb(0x9A6A3A)}, {1, rgb(0x4A2E16)}}), kLine,
              1.4f);
    Mask caps = blank();
    addEllipse(caps, kCx + 30, f.shY + 40, 9, 9);
    paintGold(c, caps, f.shY + 30, f.shY + 50);
  }
  if (p.hat == Hat::Wizard) {
    // The hood of the robe lying on the shoulders.
    Mask hood = blank();
    // The hood lies flat on the shoulders, its point reaching 96 below the shoulder line.
    addEllipse(hood, kCx, f.shY + 30, 44, 34);
    addPolygon(hood, {{kCx - 30, f.shY + 40}, {kCx, f.shY + 96}, {kCx + 30, f.shY + 40}});
    fillLined(c, hood, cloth(p.robe.scaled(0.85f), kCx - 44, kCx + 44), kLine, 1.6f);
    Mask rim = blank();
    addEllipse(rim, kCx, f.shY + 24, 36, 24);
    // A 4-pixel rim of trim colour is clipped to the hood.
    c.fill(intersected(subtracted(rim, shrunk(rim, 4)), hood), solid(p.trim));
  }
}

// Flames licking up from a line of points (the fire spirit's hair and hem).
void flames(Canvas& c, float x0, float x1, float base, float height, int count, std::uint32_t seed) {
  Mask m = blank();
  for (int i = 0; i < count; ++i) {
    // Tongues sit at the centres of equal slots between x0 and x1.
    const float t = (i + 0.5f) / count;
    const float x = x0 + (x1 - x0) * t;
    // Height varies from 60% to 100% by hash and is scaled down away from the middle. With count
    // 3, the slots at t = 1/6, 1/2 and 5/6 get factors 2/3, 1 and 2/3.
    const float h = height * (0.6f + 0.4f * hash01(static_cast<std::uint32_t>(i), 3, seed)) * (1 - std::abs(t - 0.5f));
    const float lean = (hash01(static_cast<std::uint32_t>(i), 5, seed) - 0.5f) * 14;
    std::vector<Point> pts{{x - 12, base}};
    // Each tongue is 24 wide at its base; its tip leans up to ±7.
    appendQuadratic(pts, {x - 12, base}, {x - 10, base - h * 0.6f}, {x + lean, base - h}, 8);
    appendQuadratic(pts, {x + lean, base - h}, {x + 4, base - h * 0.5f}, {x + 12, base}, 8);
    addPolygon(m, pts);
  }
  // The glow is laid under the tongues before they are filled.
  glow(c, m, 16, rgb(0xFF8A20), 0.7f);
  c.fill(m, linearGradient(0, base - height, 0, base, {{0, rgb(0xFFF0A0)}, {0.5f, rgb(0xFFB030)}, {1, rgb(0xE85A10)}}));
}

// The wisp's shroud: pale and cold, lit from a light in its breast, with streaks running down into
// its tails; no seams, belt or trims.
void drawShroud(Canvas& c, const Person& p, const Frame& f, const Mask& body, bool back) {
  // The shroud shades from a brightened robe colour at the shoulders to the under colour toward
  // the tails.
  fillLined(c, body,
            linearGradient(0, f.shY, 0, kHemY, {{0, p.robe.scaled(1.1f)}, {0.5f, p.robe}, {1, p.under.scaled(0.8f)}}),
            p.robe.scaled(0.45f), 1.8f);
  Mask streaks = blank();
  for (int i = -3; i <= 3; ++i) {
    // Seven streaks fan from the chest toward the tails, the outer ones ending lower, and are
    // clipped to the body.
    addLock(streaks, {kCx + i * 9.0f, f.shY + 40}, {kCx + i * 14.0f, f.waistY + 40},
            {kCx + i * 16.0f + 6, 440 + std::abs(i) * 4.0f}, 5);
  }
  c.fill(intersected(blurred(streaks, 2), body), solid(rgb(0xFFFFFF)), Blend::Over, 0.25f);
  bevel(c, body, 6, 0.25f);
  // The light in the breast shows only from the front.
  if (!back) {
    Mask heart = blank();
    addEllipse(heart, kCx, f.shY + 56, 16, 18);
    glow(c, heart, 26, rgb(0xC8F0FF), 0.7f);
  }
}

// The fire spirit's body: shoulders and chest of dark cinder split by glowing seams, an ember heart
// in front, and below the waist a column of fire whose tongues make the hem.
void drawEmberBody(Canvas& c, const Person& p, const Frame& f, const Mask& body, bool back) {
  // The gradient runs from dark cinder at the shoulders, turns orange below the waist and reaches
  // pale yellow at the hem.
  fillLined(c, body,
            linearGradient(0, f.shY, 0, kHemY,
                           {{0, rgb(0x4A2A1E)},
                            {0.36f, rgb(0x5A2A16)},
                            {0.5f, rgb(0xC0400E)},
                            {0.75f, rgb(0xFF8A20)},
                            {1, rgb(0xFFE890)}}),
            rgb(0x2A0A04), 2.2f);
  bevel(c, body, 6, 0.35f);
  Mask seams = blank();
  for (int i = 0; i < 9; ++i) {
    // Each of nine cracks starts at a hashed point between the shoulders and the waist, within 10
    // of the shoulder edges.
    float x = kCx - p.shoulderW + 10 + (2 * p.shoulderW - 20) * hash01(static_cast<std::uint32_t>(i), 1, 61);
    float y = f.shY + 20 + (f.waistY - f.shY) * hash01(static_cast<std::uint32_t>(i), 2, 61);
    for (int k = 0; k < 3; ++k) {
      // Each crack takes three steps, each 8–22 down and up to ±15 sideways, thinning from 2.2 to
      // 1.2.
      const float nx = x + (hash01(static_cast<std::uint32_t>(i * 3 + k), 3, 61) - 0.5f) * 30;
      const float ny = y + 8 + 14 * hash01(static_cast<std::uint32_t>(i * 3 + k), 4, 61);
      addCapsule(seams, x, y, nx, ny, 2.2f - k * 0.5f);
      x = nx, y = ny;
    }
  }
  // The cracks are clipped 3 inside the outline, so they never break the silhouette's edge.
  seams = intersected(seams, shrunk(body, 3));
  glow(c, seams, 6, rgb(0xFF7A10), 0.8f);
  c.fill(seams, solid(rgb(0xFFD060)));
  if (!back) {
    Mask heart = blank();
    addPolygon(heart, {{kCx, f.shY + 34}, {kCx + 13, f.shY + 54}, {kCx, f.shY + 78}, {kCx - 13, f.shY + 54}});
    glow(c, heart, 22, rgb(0xFF9A20), 1.0f);
    c.fill(heart, radialGradient(kCx, f.shY + 56, 20, {{0, rgb(0xFFFFE0)}, {0.5f, rgb(0xFFD040)}, {1, rgb(0xE85A10)}}));
  }
  // Flames licking up off the shoulders.
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = kCx + side * (p.shoulderW - 4);
    // The flames run 34 inward from just inside each shoulder; min and max order the ends for
    // either side. The two sides use different seeds so they don't match.
    flames(c, std::min(x0, x0 - side * 34), std::max(x0, x0 - side * 34), f.shY + 22, 34, 3, side > 0 ? 71 : 73);
  }
}

// What is drawn, without the faint spill of soft shadows and blurs.
Mask silhouette(const Canvas& c) {
  Mask m = c.alphaMask();
  // Alpha below 0.25 drops to zero; stronger alpha is kept as it is, not raised to 1.
  for (float& v : m.values()) v = v < 0.25f ? 0 : v;
  return m;
}

Canvas drawPerson(const Person& p, Pose pose) {
  Canvas c(kW, kH);
  const Frame f = frameOf(p);
  const bool back = pose == Pose::Back;
  // The hand that carries the prop is the character's right: the viewer's left from the front.
  const float propSide = back ? 1.0f : -1.0f;
  const float freeSide = -propSide;

  // Only living characters in a coat or a tunic show legs.
  const bool legs = p.kind == Kind::Living && (p.garment == Garment::Coat || p.garment == Garment::Tunic);
  if (p.kind != Kind::Ghost) {
    Mask shadow = blank();
    // The shadow is at least 20 wider than the hem. With legs it is at least 80: for Grimsulk,
    // max(58, 60) + 20 = 80. Ghosts float, so they get none.
    addEllipse(shadow, kCx, 498, std::max(p.hemW, legs ? 60.0f : 0.0f) + 20, 9);
    c.fill(blurred(shadow, 5), solid(rgb(0x000000)), Blend::Over, 0.45f);
  }
  // The hem fire goes first, behind the whole figure.
  if (p.kind == Kind::Flame) flames(c, kCx - p.hemW - 10, kCx + p.hemW + 10, kHemY + 4, 60, 9, 11);

  // From behind, both arms keep their resting places (a book's arm hangs, the book unseen), and
  // hands clasped in front of the body are hidden.
  auto seen = [&](Gesture g) { return back && g == Gesture::Cradle ? Gesture::Hang : g; };
  const Gesture propGesture = seen(p.propRest);
  const Gesture freeGesture = seen(p.freeRest);
  const ArmPath propArm = armFor(p, f, propGesture, propSide), freeArm = armFor(p, f, freeGesture, freeSide);
  // From behind, clasped arms are drawn before the body, with no hands, so the body covers them.
  auto hidden = [&](Gesture g) { return back && g == Gesture::Clasp; };
  const bool pole = p.prop == Prop::Staff || p.prop == Prop::Spear;
  if (pole) {
    // The staff tops out 6 above the crown and the spear 30 above, never above y = 52. Grimsulk's
    // 74 − 30 = 44 becomes 52, putting the spear tip at 8.
    const float top = std::max(p.crown - (p.prop == Prop::Staff ? 6 : 30), 52.0f);
    // The pole goes down before the body and arms, so the arm drawn later grips it.
    drawStaff(c, propArm.wrist.x + propSide * 4, top, p.prop == Prop::Spear);
  }
  // From the front the mantle hangs behind the body. From behind it is drawn after the body, over
  // the back.
  if (p.mantle && !back) drawMantle(c, p, f, false);
  if (legs) drawLegs(c, p);
  if (p.kind == Kind::Living && !legs) {
    // Characters whose skirts reach the ground show only the toes of two shoes at the hem.
    Mask shoes = blank();
    addEllipse(shoes, kCx - 22, kHemY + 4, 17, 8);
    addEllipse(shoes, kCx + 22, kHemY + 4, 17, 8);
    fillLined(c, shoes, solid(rgb(0x3A2416)), kLine, 1.4f);
  }
  // From behind, the long hair belongs to drawHeadBack instead.
  if (!back) drawHairBehind(c, p, f);
  if (hidden(propGesture)) drawArm(c, p, propArm, propSide, HandShape::Rest, false);
  if (hidden(freeGesture)) drawArm(c, p, freeArm, freeSide, HandShape::Rest, false);
  const Mask body = bodyShape(p, f);
  if (p.kind == Kind::Flame) {
    drawEmberBody(c, p, f, body, back);
  } else if (p.kind == Kind::Ghost) {
    drawShroud(c, p, f, body, back);
  } else {
    fillLined(c, body, cloth(p.robe, kCx - p.hemW, kCx + p.hemW), kLine, 2.2f);
    folds(c, body, f.waistY, p.hemY, p.hemW, 3);
    bevel(c, body, 6, 0.25f);
    if (back) {
      drawCostumeBack(c, p, f, body);
      if (p.mantle) drawMantle(c, p, f, true);
    } else {
      drawCostumeFront(c, p, f, body);
    }
  }
  // The keys hang on the viewer's right, from the front only.
  if (p.prop == Prop::Keys && !back) drawKeys(c, f, 1);

  // The book lies in the crook of the arm, the hand over its edge; a cane stands under its hand.
  for (const auto& [arm, g, side] :
       {std::tuple{propArm, propGesture, propSide}, std::tuple{freeArm, freeGesture, freeSide}}) {
    if (hidden(g)) continue;
    if (g == Gesture::Cane) drawCane(c, handOf(arm), side);
    if (g == Gesture::Cradle) drawBook(c, f);
    drawArm(c, p, arm, side, handFor(g), true);
  }
  if (p.prop == Prop::Lantern) {
    const Point hand = handOf(propArm);
    // The lantern goes on after the arms, so its handle ring hangs over the hand.
    drawLantern(c, {hand.x, hand.y - 2});
  }

  if (back) {
    drawHeadBack(c, p, f);
  } else {
    drawHeadFront(c, p, f);
  }
  // The flame hair rises from 18 below the crown, over whichever head was drawn.
  if (p.kind == Kind::Flame) flames(c, kCx - p.headW - 8, kCx + p.headW + 8, p.crown + 18, 70, 7, back ? 29 : 23);
  if (p.kind == Kind::Ghost) {
    // The hood: round the face from the front, over the whole head from behind.
    Mask hood = blank();
    // The hood wraps the head, 10 wider and 9 taller, and spreads down to the shoulders.
    addEllipse(hood, kCx, f.headCY - 4, p.headW + 10, p.headH + 9);
    addPolygon(hood, {{kCx - p.headW - 10, f.headCY},
                      {kCx - p.shoulderW + 6, f.shY + 30},
                      {kCx + p.shoulderW - 6, f.shY + 30},
                      {kCx + p.headW + 10, f.headCY}});
    // From the front, the face and a 1-pixel margin are cut out, so the face looks out of the
    // hood.
    if (!back) hood = subtracted(hood, grown(headShape(p, f), 1));
    Canvas cowl(kW, kH);
    fillLined(cowl, hood,
              linearGradient(0, p.crown, 0, f.shY + 30, {{0, p.robe.scaled(1.1f)}, {1, p.robe.scaled(0.8f)}}),
              p.robe.scaled(0.45f), 1.6f);
    bevel(cowl, hood, 5, 0.3f);
    if (!back) {
      // The head sits in the hood: the cowl goes behind the face.
      cowl.draw(c, 0, 0);
      c = cowl;
    } else {
      c.draw(cowl, 0, 0);
    }
    // Fading toward the tails, yet solid enough everywhere (over half) to be clicked as a character.
    Mask fade = blank();
    for (int y = 0; y < kH; ++y) {
      // Rows above the waist keep full strength; below it the strength falls linearly to 0.58 at
      // the hem line and stays there. Halfway down, it is 0.79.
      const float t = std::clamp((y - f.waistY) / (kHemY - f.waistY), 0.0f, 1.0f);
      for (int x = 0; x < kW; ++x) fade.at(x, y) = 1 - 0.42f * t;
    }
    c.clipTo(fade);
    // A pale glow round the figure; the game adds it over the scene.
    const Mask all = silhouette(c);
    // The halo is drawn first and the figure over it, then copied back, so the glow surrounds the
    // figure without covering it.
    Canvas halo(kW, kH);
    halo.fill(blurred(grown(all, 6), 10), solid(rgb(0x9AD8FF)), Blend::Over, 0.5f);
    halo.draw(c, 0, 0);
    c = halo;
  }
  // The final glow follows the thresholded silhouette, so faint shadow and blur edges add none.
  if (p.kind == Kind::Flame) glow(c, silhouette(c), 12, rgb(0xFF7A20), 0.35f);
  return c;
}

// ---- the cast

// The old wizard: the tallest, in a floor-length robe, his hat and staff above everyone.
constexpr Person kTorvane{.crown = 88,
                          .headW = 29,
                          .headH = 36,
                          .shoulderW = 52,
                          .waistW = 54,
                          .hemW = 78,
                          .skin = rgb(0xEEC49C),
                          .hair = rgb(0xF0F0F4),
                          .eyes = rgb(0x3A6AB0),
                          .robe = rgb(0x2C4A9C),
                          .trim = palette::gold,
                          .under = rgb(0x6A3A8A),
                          .hairStyle = Hair::Long,
                          .hat = Hat::Wizard,
                          .beard = Beard::Long,
                          .brows = Brows::Kind,
                          .prop = Prop::Staff,
                          .propRest = Gesture::Pole,
                          .face = {.nose = Nose::Long,
                                   .eyeGap = 12.5f,
                                   .eyeW = 6.6f,
                                   .eyeH = 4.4f,
                                   .iris = 3.6f,
                                   .tilt = -0.5f,
                                   .lowerLid = 0.35f,
                                   .droop = 0.25f,
                                   .browW = 4.5f,
                                   .bushy = true,
                                   .browColour = rgb(0xF4F4F8),
                                   .mouthY = 27,
                                   .age = 1,
                                   .ruddy = 0.25f}};
// The steward who crowned himself: short and stout, the stolen circlet on his head, a black state coat
// to the knees over a paunch, thin legs in hose, hands folded on his belly.
constexpr Person kOstvar{.crown = 142,
                         .headW = 33,
                         .headH = 34,
                         .shoulderW = 54,
                         .waistW = 56,
                         .hemW = 72,
                         .skin = rgb(0xE2AC84),
                         .hair = rgb(0x5A3A22),
                         .eyes = rgb(0x5A3A1A),
                         .robe = rgb(0x2E2436),
                         .trim = palette::gold,
                         .under = rgb(0x7A1A2A),
                         .hairStyle = Hair::Bald,
                         .hat = Hat::Crown,
                         .beard = Beard::Moustache,
                         .brows = Brows::Worried,
                         .prop = Prop::Keys,
                         .garment = Garment::Coat,
                         .torso = 112,
                         .hemY = 428,
                         .belly = 24,
                         .legs = rgb(0x3A3A4A),
                         .propRest = Gesture::Clasp,
                         .freeRest = Gesture::Clasp,
                         .face = {.nose = Nose::Bulb,
                                  .mouth = Mouth::Fret,
                                  .jaw = Jaw::Jowly,
                                  .eyeGap = 13,
                                  .eyeW = 5.4f,
                                  .eyeH = 4.2f,
                                  .iris = 3.2f,
                                  .tilt = -1.5f,
                                  .droop = 0.1f,
                                  .glance = 1.2f,
                                  .browW = 3.6f,
                                  .browLift = 2,
                                  .mouthW = 7,
                                  .mouthY = 27,
                                  .age = 0.5f,
                                  .blush = 0.35f,
                                  .ruddy = 0.45f}};
// The warden of the roads: tall and broad, a leather-plated tunic to mid-thigh over trousers and boots
// planted apart, a fur-collared cape, a spear in one hand and the other fist on his hip.
constexpr Person kGrimsulk{.crown = 74,
                           .headW = 30,
                           .headH = 36,
                           .shoulderW = 64,
                           .waistW = 48,
                           .hemW = 58,
                           .skin = rgb(0xC89070),
                           .hair = rgb(0x1E1612),
                           .eyes = rgb(0x4A5A2A),
                           .robe = rgb(0x2E4232),
                           .trim = rgb(0x7A2418),
                           .under = rgb(0x4A3A2A),
                           .hairStyle = Hair::Short,
                           .hat = Hat::None,
                           .beard = Beard::Short,
                           .brows = Brows::Stern,
                           .prop = Prop::Spear,
                           .armour = true,
                           .cloak = true,
                           .garment = Garment::Tunic,
                           .torso = 114,
                           .hemY = 372,
                           .legs = rgb(0x4A3A2A),
                           .propRest = Gesture::Pole,
                           .freeRest = Gesture::Hip,
                           .face = {.nose = Nose::Broken,
                                    .mouth = Mouth::Grim,
                                    .jaw = Jaw::Square,
                                    .eyeGap = 12.5f,
                                    .eyeH = 4.4f,
                                    .iris = 3.5f,
                                    .tilt = 0.8f,
                                    .lowerLid = 0.6f,
                                    .droop = 0.4f,
                                    .browW = 4.8f,
                                    .browLift = -2,
                                    .mouthW = 9,
                                    .age = 0.55f,
                                    .blush = 0,
                                    .scar = true}};
// The ghost of the old gate: slight, floating, tapering into a curling wisp, sleeves drifting out.
constexpr Person kWisp{.crown = 80,
                       .headW = 27,
                       .headH = 34,
                       .shoulderW = 44,
                       .waistW = 30,
                       .hemW = 50,
                       .skin = rgb(0xD0ECFF),
                       .hair = rgb(0xE8F6FF),
                       .eyes = rgb(0x2A6AA0),
                       .robe = rgb(0x8AC8F0),
                       .trim = rgb(0xE0F4FF),
                       .under = rgb(0xB0E0FF),
                       .hairStyle = Hair::Short,
                       .hat = Hat::None,
                       .beard = Beard::None,
                       .brows = Brows::Worried,
                       .prop = Prop::None,
                       .kind = Kind::Ghost,
                       .torso = 104,
                       .armW = 24,
                       .propRest = Gesture::Drift,
                       .freeRest = Gesture::Drift,
                       .face = {.look = Look::Hollow,
                                .nose = Nose::Faint,
                                .mouth = Mouth::Sorrow,
                                .jaw = Jaw::Gaunt,
                                .eyeGap = 11,
                                .eyeW = 6.5f,
                                .tilt = -1.5f,
                                .mouthW = 6,
                                .mouthY = 25,
                                .age = 0.2f,
                                .blush = 0}};
// The keeper of the light: small and stooped under a shawl, a full skirt to the floor, her lantern in
// one hand and a stick in the other.
constexpr Person kMaren{.crown = 168,
                        .headW = 28,
                        .headH = 34,
                        .shoulderW = 52,
                        .waistW = 58,
                        .hemW = 86,
                        .skin = rgb(0xE8B894),
                        .hair = rgb(0xC8C8D0),
                        .eyes = rgb(0x3A7A7A),
                        .robe = rgb(0x2E6A72),
                        .trim = rgb(0x8A3A4A),
                        .under = rgb(0xEDE2C8),
                        .hairStyle = Hair::Bun,
                        .hat = Hat::None,
                        .beard = Beard::None,
                        .brows = Brows::Kind,
                        .prop = Prop::Lantern,
                        .apron = true,
                        .shawl = true,
                        .garment = Garment::Gown,
                        .torso = 96,
                        .stoop = 20,
                        .armW = 25,
                        .propRest = Gesture::Hang,
                        .freeRest = Gesture::Cane,
                        .face = {.nose = Nose::Snub,
                                 .mouth = Mouth::Gentle,
                                 .eyeGap = 11.5f,
                                 .eyeW = 5.8f,
                                 .eyeH = 3.8f,
                                 .iris = 3.2f,
                                 .tilt = -0.8f,
                                 .lowerLid = 0.4f,
                                 .droop = 0.3f,
                                 .browW = 2.6f,
                                 .arch = 1.5f,
                                 .mouthW = 7,
                                 .mouthY = 25,
                                 .age = 0.9f,
                                 .blush = 0.45f,
                                 .lips = rgb(0xA85A50)}};
// The young scribe: slim, a laced bodice and a flared skirt, a long cloak sweeping behind her, the
// book in the crook of her arm.
constexpr Person kTamsin{.crown = 106,
                         .headW = 26,
                         .headH = 33,
                         .shoulderW = 40,
                         .waistW = 22,
                         .hemW = 56,
                         .skin = rgb(0xF4CCAA),
                         .hair = rgb(0xB04A1E),
                         .eyes = rgb(0x3A7A3A),
                         .robe = rgb(0x5A2E82),
                         .trim = rgb(0xD0D0E0),
                         .under = rgb(0x8A6AB0),
                         .hairStyle = Hair::Long,
                         .hat = Hat::None,
                         .beard = Beard::None,
                         .brows = Brows::Bright,
                         .prop = Prop::Book,
                         .garment = Garment::Dress,
                         .torso = 104,
                         .hemY = 482,
                         .armW = 21,
                         .mantle = true,
                         .propRest = Gesture::Cradle,
                         .face = {.look = Look::Lashed,
                                  .mouth = Mouth::Bright,
                                  .jaw = Jaw::Heart,
                                  .eyeGap = 11,
                                  .eyeW = 7.4f,
                                  .eyeH = 6.2f,
                                  .iris = 4.8f,
                                  .tilt = 1.2f,
                                  .lowerLid = 0.8f,
                                  .lidLine = 2.4f,
                                  .browW = 2.4f,
                                  .arch = 2.5f,
                                  .browLift = 1,
                                  .mouthW = 6.5f,
                                  .mouthY = 24,
                                  .blush = 0.4f,
                                  .lips = rgb(0xD0505A),
                                  .freckles = true}};
// The keeper of the forge: flame hair, a narrow waist over a skirt of flickering tongues, arms spread wide.
constexpr Person kFireSpirit{.crown = 100,
                             .headW = 30,
                             .headH = 36,
                             .shoulderW = 54,
                             .waistW = 30,
                             .hemW = 82,
                             .skin = rgb(0xFFC070),
                             .hair = rgb(0xFF8A20),
                             .eyes = rgb(0xB02A00),
                             .robe = rgb(0xE8621A),
                             .trim = rgb(0xFFD060),
                             .under = rgb(0xFF9A30),
                             .hairStyle = Hair::Bald,
                             .hat = Hat::None,
                             .beard = Beard::None,
                             .brows = Brows::Stern,
                             .prop = Prop::None,
                             .kind = Kind::Flame,
                             .torso = 108,
                             .propRest = Gesture::Hip,
                             .freeRest = Gesture::Spread,
                             .face = {.look = Look::Ember,
                                      .nose = Nose::Ember,
                                      .mouth = Mouth::Blaze,
                                      .jaw = Jaw::Square,
                                      .eyeW = 7.6f,
                                      .eyeH = 3.6f,
                                      .tilt = 3,
                                      .lowerLid = 0.7f,
                                      .browColour = rgb(0xFFF0A0),
                                      .mouthW = 10,
                                      .mouthY = 25,
                                      .blush = 0}};

// One playable look under its lookup name. The reference points at one of the constants above,
// which have static storage and so outlive every use.
struct CastMember {
  const char* name;
  const Person& look;
};

// These names are what sceneCharacter matches and what the registered image paths are built from.
constexpr CastMember kCast[] = {
    {"torvane", kTorvane}, {"ostvar", kOstvar}, {"grimsulk", kGrimsulk},     {"wisp", kWisp},
    {"maren", kMaren},     {"tamsin", kTamsin}, {"firespirit", kFireSpirit},
};

}  // namespace

namespace people {

Frame frameOf(const Person& p) {
  Frame f;
  // The head centre sits one head height below the crown and the chin one more. With Maren's crown
  // 168 and headH 34, that gives 202 and 236; her shoulders are 236 + 12 − 20 = 228 and her waist
  // 228 + 96 = 324.
  f.headCY = p.crown + p.headH;
  f.chinY = f.headCY + p.headH;
  f.shY = f.chinY + 12 - p.stoop;
  f.waistY = f.shY + p.torso;
  return f;
}

Canvas portraitHead(const Person& p, bool behind) {
  Canvas c(kW, kH);
  const Frame f = frameOf(p);
  // The head uses the same frame as drawPerson, so it lines up with the full figure. "Behind"
  // draws only the long hair that falls behind the head.
  if (behind) {
    drawHairBehind(c, p, f);
  } else {
    drawHeadFront(c, p, f);
  }
  return c;
}

}  // namespace people

Canvas sceneCharacter(const std::string& name, Pose pose) {
  for (const CastMember& m : kCast) {
    // The match is exact and case-sensitive; an unknown name yields a blank, fully transparent
    // canvas of the full size.
    if (name == m.name) return drawPerson(m.look, pose);
  }
  return Canvas(kW, kH);
}

void registerSceneCharacters(Registry& registry) {
  // Each cast member gets one picture per entry here, named with the suffix.
  constexpr std::pair<Pose, const char*> kPoses[] = {{Pose::Front, "_front"}, {Pose::Back, "_back"}};
  for (const CastMember& m : kCast) {
    for (const auto& [pose, suffix] : kPoses) {
      // Copies are captured by value, so the callback owns its own name and pose rather than
      // referring to loop variables.
      const std::string who = m.name;
      const Pose shown = pose;
      // The picture itself is drawn by the lambda, not during registration.
      addPngPicture(registry, "scenes/characters/images/" + who + suffix + ".png", {256, 256, 2}, "6",
                    [who, shown] { return sceneCharacter(who, shown); });
    }
  }
}

}  // namespace pack
