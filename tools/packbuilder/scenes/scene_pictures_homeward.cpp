// Pictures of the story's road home (Thornwood, Emberfall, Thornkeep Castle): the scene backgrounds
// with the props their hotspots name and the fire spirit.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "places/place_art.h"
#include "scenes/scene_pictures.h"
#include "scenes/scene_places.h"
#include "scenes/wolf_art.h"
#include "pictures.h"

namespace pack {
namespace {

using namespace art;

// Bumped whenever a picture of this file changes, so the pack builder redraws them.
const std::string kVersion = "5";

// A hotspot's screen rectangle on the 1024 x 768 picture.
struct Box {
  float x, y, w, h;
};
// Scales a rectangle from the hotspot table's units by kPicture into the canvas's pixels; being
// constexpr, it lets every prop box below be a compile-time constant.
constexpr Box at(float x, float y, float w, float h) {
  return {x * kPicture, y * kPicture, w * kPicture, h * kPicture};
}

// A mask of the canvas's own size, so each prop's shapes line up pixel for pixel with the picture
// they are filled into.
Mask blankMask(const Canvas& c) { return Mask(c.width(), c.height()); }

// A fixed random value in 0..1 for the i-th stroke of a prop.
float scatter(int i, std::uint32_t k, std::uint32_t seed) { return hash01(static_cast<std::uint32_t>(i), k, seed); }

// Where each prop stands: the hotspot table's rectangles.
constexpr Box kWolves = at(250, 330, 170, 130);
// Each scene pairs a wide prop in the left slot (x 250, width 170) with a narrow one near x 585:
// wolves with the signpost, brambles with the oak, the forge door with the ember falls, the hearth
// with the pillar, the drawbridge with the banner. The hall pairs its great mirror with the
// window.
constexpr Box kSignpost = at(590, 300, 80, 290);
constexpr Box kOak = at(580, 140, 95, 450);
constexpr Box kBrambles = at(250, 350, 170, 200);
constexpr Box kForgeDoor = at(250, 240, 170, 230);
constexpr Box kEmberFalls = at(585, 150, 90, 300);
constexpr Box kForgeFire = at(250, 330, 170, 200);
constexpr Box kPillar = at(585, 200, 90, 390);
constexpr Box kDrawbridge = at(250, 180, 170, 170);
constexpr Box kBanner = at(585, 80, 75, 250);
constexpr Box kMirror = at(250, 180, 170, 300);
// Only drawHall uses this; it stretches the window 60 pixels below this box and rounds its top.
constexpr Box kWindow = at(30, 70, 190, 120);

// Wolves lurking in dark undergrowth, a thicket behind them and ferns over their legs; gone, only
// the bushes are left.
void drawWolves(Canvas& c, bool gone) {
  // The order matters: a back thicket first, then the wolves over it, then a low front band over
  // their feet, so the ferns hide the wolves' legs.
  const Box b = kWolves;
  // Fills the band from `top` down `depth` deep with one bush shape: a row of bumps along its top
  // over a solid rounded block, then scattered leaves and a bevel. `seed` keeps each band's bumps
  // and leaves apart from the other's.
  auto thicket = [&](float top, float depth, std::uint32_t seed, Color light, Color dark) {
    Mask bush = blankMask(c);
    for (int i = 0; i < 9; ++i) {
      // The nine bumps step evenly from 20 pixels left of the box to 20 right of it (i = 0 and i =
      // 8 sit at the ends). The radius is 0.10 to 0.15 of the box width but never more than half
      // the depth. For the front band the depth is 0.14 of b.h, so the cap of 0.07 of 130 ≈ 9
      // table units is below the minimum 0.1 of 170 = 17, and the cap decides.
      const float x = b.x - 20 + (b.w + 40) * i / 8.0f,
                  r = std::min(b.w * (0.1f + 0.05f * scatter(i, 1, seed)), depth * 0.5f);
      // Bump centres lie in the band's top 30%, so the bush's upper edge is uneven.
      addEllipse(bush, x, top + depth * 0.3f * scatter(i, 2, seed), r, r * 0.9f);
    }
    // The block from 0.3 of the depth down fills the gaps between the bumps, so the band has no
    // holes.
    addRoundRect(bush, b.x - 20, top + depth * 0.3f, b.w + 40, depth * 0.7f, depth * 0.2f);
    c.fill(bush, linearGradient(0, top - 20, 0, top + depth, {{0, light}, {1, dark}}));
    Mask leaves = blankMask(c);
    for (int i = 0; i < 40; ++i) {
      const float x = b.x - 20 + (b.w + 40) * scatter(i, 3, seed), y = top + depth * scatter(i, 4, seed);
      addEllipse(leaves, x, y, 6, 3.5f);
    }
    // Leaves are clipped to the bush, so none stick out past its edge; they are a brightened
    // `light` at half strength.
    c.fill(intersected(leaves, bush), solid(light.scaled(1.4f)), Blend::Over, 0.5f);
    bevel(c, bush, 6, 0.3f);
  };
  // The back band runs from 0.2 of the box height to its bottom.
  thicket(b.y + b.h * 0.2f, b.h * 0.8f, 53, rgb(0x24362A), rgb(0x0E1610));
  // Once the puzzle is solved (`gone`), only the two thickets are drawn.
  if (!gone) {
    // The wolves stand at 0.92 of the box height, just under the front band's top at 0.9, so that
    // band covers their lowest part.
    const float ground = b.y + b.h * 0.92f;
    drawWolf(c, b.x + b.w * 0.22f, ground, 0.42f, false, 5);
    drawWolf(c, b.x + b.w * 0.78f, ground - 6, 0.45f, true, 7);
    // The third wolf is the largest, stands lowest and is drawn last, so it lies over the other
    // two.
    drawWolf(c, b.x + b.w * 0.5f, ground + 10, 0.5f, false, 9);
  }
  // The front band starts at 0.9 of the box and is 0.14 deep, so it reaches a little below the
  // box, to 1.04.
  thicket(b.y + b.h * 0.9f, b.h * 0.14f, 59, rgb(0x1E3024), rgb(0x0A120C));
}

// The post and both arms are united into one mask before the shadow, wood and bevel, so they cast
// one shadow and get one bevelled edge with no seam where an arm crosses the post.
void drawHomewardSignpost(Canvas& c) {
  const Box b = kSignpost;
  Mask post = blankMask(c);
  // The post is centred: 0.42 + 0.16 / 2 = 0.5 of the box width.
  addRect(post, b.x + b.w * 0.42f, b.y + b.h * 0.1f, b.w * 0.16f, b.h * 0.9f);
  Mask arms = blankMask(c);
  // The upper arm's point is at the right edge, halfway down the arm (0.22, between 0.16 and
  // 0.28).
  addPolygon(arms, {{b.x, b.y + b.h * 0.16f},
                    {b.x + b.w * 0.85f, b.y + b.h * 0.16f},
                    {b.x + b.w, b.y + b.h * 0.22f},
                    {b.x + b.w * 0.85f, b.y + b.h * 0.28f},
                    {b.x, b.y + b.h * 0.28f}});
  // The lower arm is the mirror of the upper: its point is at the left edge at 0.42 of the height.
  addPolygon(arms, {{b.x + b.w, b.y + b.h * 0.36f},
                    {b.x + b.w * 0.15f, b.y + b.h * 0.36f},
                    {b.x, b.y + b.h * 0.42f},
                    {b.x + b.w * 0.15f, b.y + b.h * 0.48f},
                    {b.x + b.w, b.y + b.h * 0.48f}});
  const Mask all = united(post, arms);
  dropShadow(c, all, 4, 4, 6, 0.5f);
  // The wood is painted on a separate transparent canvas and then drawn over the picture, the same
  // way as for the oak, the logs and the bridge.
  Canvas wood(c.width(), c.height());
  paintWood(wood, all, 61);
  c.draw(wood, 0, 0);
  bevel(c, all, 3, 0.4f);
}

// The thorn tree: a gnarled trunk on flaring roots with ridged bark and knots, twisted boughs
// bristling with thorns, a ragged crown of small leaves, and shards of black glass grown through the bark.
void drawOak(Canvas& c) {
  // pt takes fractions of the box; values below 0 or above 1 are allowed, so boughs reach past the
  // hotspot rectangle.
  const Box b = kOak;
  auto pt = [&](float u, float v) { return Point{b.x + b.w * u, b.y + b.h * v}; };
  // Boughs reaching out and up, each a chain of tapering segments with thorns along it.
  Mask boughs = blankMask(c), thorns = blankMask(c);
  // One bough: a quadratic curve from its root through the control point `mid` to its tip, `width`
  // wide at the root.
  struct Bough {
    Point from, mid, to;
    float width;
  };
  // The last bough, 30 wide and rising almost straight, is the leader above the trunk; the others
  // spread from -0.5 to 1.5 box widths.
  const Bough kBoughs[] = {
      {pt(0.45f, 0.3f), pt(0.0f, 0.2f), pt(-0.5f, 0.08f), 16},
      {pt(0.5f, 0.26f), pt(0.4f, 0.08f), pt(0.1f, -0.05f), 14},
      {pt(0.55f, 0.28f), pt(0.9f, 0.12f), pt(1.3f, 0.02f), 15},
      {pt(0.5f, 0.4f), pt(1.1f, 0.34f), pt(1.5f, 0.24f), 12},
      {pt(0.45f, 0.44f), pt(-0.1f, 0.38f), pt(-0.4f, 0.3f), 11},
      {pt(0.48f, 0.32f), pt(0.44f, 0.14f), pt(0.56f, -0.04f), 30},
  };
  // One counter for all boughs, so the thorns keep alternating sides from one bough to the next
  // instead of starting over.
  int thorn = 0;
  for (const Bough& bough : kBoughs) {
    // The line starts with the root point and the loop below joins line[i - 1] to line[i], so each
    // curve point adds one segment and one thorn.
    std::vector<Point> line{bough.from};
    appendQuadratic(line, bough.from, bough.mid, bough.to, 12);
    for (std::size_t i = 1; i < line.size(); ++i) {
      // t runs from 0 at the root to 1 at the tip, so the width shrinks to 20% of the root's: a
      // 16-wide bough ends 3.2 wide.
      const float t = static_cast<float>(i) / static_cast<float>(line.size() - 1);
      addCapsule(boughs, line[i - 1].x, line[i - 1].y, line[i].x, line[i].y, bough.width * (1 - 0.8f * t));
      const float dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y;
      // len is held at 1 or more so that two equal points can't divide by zero.
      const float side = ++thorn % 2 ? 1.0f : -1.0f, len = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
      // The segment's unit normal, turned to this thorn's side.
      const Point n{-dy / len * side, dx / len * side};
      const float r = bough.width * (1 - 0.8f * t) * 0.5f;
      // The thorn's base spans 0.4 of the segment at the bough's edge (offset r); its tip stands 9
      // pixels beyond and leans 0.3 of the segment forward, so thorns point toward the bough's
      // tip.
      addPolygon(thorns, {{line[i].x - dx * 0.2f + n.x * r, line[i].y - dy * 0.2f + n.y * r},
                          {line[i].x + n.x * (r + 9) + dx * 0.3f, line[i].y + n.y * (r + 9) + dy * 0.3f},
                          {line[i].x + dx * 0.2f + n.x * r, line[i].y + dy * 0.2f + n.y * r}});
    }
    // A forked twig at the end.
    addCapsule(boughs, bough.to.x, bough.to.y, bough.to.x + (bough.to.x - bough.mid.x) * 0.2f, bough.to.y - 24, 3);
  }
  // The crown: ragged sprays of small pointed leaves along the outer boughs and around the top,
  // dark beneath and lit on top, sparse enough for the boughs to show.
  Mask crown = blankMask(c), lit = blankMask(c);
  // A running leaf index, so each leaf gets its own scatter values across all sprays.
  int leaf = 0;
  for (const Bough& bough : kBoughs) {
    for (int s = 0; s < 5; ++s) {
      // Five sprays per bough at t = 0.45, 0.59, 0.73, 0.87 and 1.01; the last sits just past the
      // bough's tip.
      const float t = 0.45f + 0.14f * s;
      const float u = 1 - t;
      // The same quadratic as the bough's curve, lifted 6 pixels so the spray sits on top of the
      // bough.
      const Point at{u * u * bough.from.x + 2 * u * t * bough.mid.x + t * t * bough.to.x,
                     u * u * bough.from.y + 2 * u * t * bough.mid.y + t * t * bough.to.y - 6};
      const float spread = 20 + 16 * scatter(leaf, 1, 71);
      for (int k = 0; k < 26; ++k, ++leaf) {
        // Taking the square root of a uniform value spreads the leaves evenly over the spray's
        // area rather than bunching them at its centre; the spray is flattened to 1.3 wide by 0.8
        // tall.
        const float a = 6.2832f * scatter(leaf, 2, 71), d = spread * std::sqrt(scatter(leaf, 3, 71));
        const Point p{at.x + std::cos(a) * d * 1.3f, at.y + std::sin(a) * d * 0.8f};
        // -1.57 radians points up (y grows downward); each leaf turns up to 1.2 radians either way
        // and is 7 to 11 pixels long.
        const float dir = -1.57f + (scatter(leaf, 4, 71) - 0.5f) * 2.4f, len = 7 + 4 * scatter(leaf, 5, 71);
        const Point tip{p.x + std::cos(dir) * len, p.y + std::sin(dir) * len};
        const Point n{-std::sin(dir) * 2.4f, std::cos(dir) * 2.4f};
        const Point mid{(p.x + tip.x) / 2, (p.y + tip.y) / 2};
        // Each leaf is a diamond: base, two side points 2.4 pixels off the midpoint, and tip.
        addPolygon(crown, {p, {mid.x + n.x, mid.y + n.y}, tip, {mid.x - n.x, mid.y - n.y}});
        // Only leaves in the upper part of their spray (above 0.2 of the spread over its centre)
        // are also drawn lit.
        if (p.y < at.y - spread * 0.2f)
          addPolygon(lit, {p, {mid.x + n.x, mid.y + n.y}, tip, {mid.x - n.x, mid.y - n.y}});
      }
    }
  }
  // A dark, slightly grown halo is laid down first, so the leaves stand out against the sky.
  c.fill(grown(crown, 0.6f), solid(rgb(0x0A100A)), Blend::Over, 0.6f);
  c.fill(crown, linearGradient(0, b.y - 40, 0, b.y + b.h * 0.32f, {{0, rgb(0x2A3626)}, {1, rgb(0x101810)}}));
  c.fill(lit, solid(rgb(0x4A5A3C)), Blend::Over, 0.5f);
  // The boughs go on after the crown so they show through its gaps: a dark outline, the thorns,
  // wood at 0.85, then a 30% darkening.
  c.fill(subtracted(grown(boughs, 1.5f), boughs), solid(rgb(0x100A08)));
  c.fill(thorns, solid(rgb(0x1A1210)));
  Canvas boughWood(c.width(), c.height());
  paintWood(boughWood, boughs, 69);
  c.draw(boughWood, 0, 0, Blend::Over, 0.85f);
  c.fill(boughs, solid(rgb(0x000000)), Blend::Over, 0.3f);
  // The trunk, twisting up from roots that grip the ground.
  Mask trunk = blankMask(c);
  // The outline starts at the trunk's pointed top, runs down the right side, out along the right
  // root to 1.05, across the ground to -0.05, and back up the left side; the polygon closes on the
  // first point.
  std::vector<Point> outline{pt(0.36f, 0.24f), pt(0.47f, 0.1f), pt(0.6f, 0.24f)};
  appendQuadratic(outline, pt(0.6f, 0.24f), pt(0.76f, 0.6f), pt(0.7f, 0.9f), 10);
  appendQuadratic(outline, pt(0.7f, 0.9f), pt(0.8f, 0.97f), pt(1.05f, 1.0f), 8);
  outline.push_back(pt(-0.05f, 1.0f));
  appendQuadratic(outline, pt(-0.05f, 1.0f), pt(0.18f, 0.97f), pt(0.24f, 0.9f), 8);
  appendQuadratic(outline, pt(0.24f, 0.9f), pt(0.18f, 0.55f), pt(0.36f, 0.24f), 10);
  addPolygon(trunk, outline);
  dropShadow(c, trunk, 8, 6, 12, 0.5f);
  Canvas bark(c.width(), c.height());
  paintWood(bark, trunk, 67);
  c.draw(bark, 0, 0, Blend::Over, 0.75f);
  // Darkens both sides of the trunk, clear at 0.35 of the box width, so it looks round and lit
  // from the left.
  c.fill(trunk, linearGradient(b.x, 0, b.x + b.w, 0,
                               {{0, rgb(0x000000, 0.35f)}, {0.35f, rgb(0x000000, 0.0f)}, {1, rgb(0x000000, 0.6f)}}));
  // Ridges of bark twisting up the trunk, and two knots.
  Mask ridges = blankMask(c);
  // Nine ridges start along the bottom from 0.2 to 0.8 of the width and draw together toward 0.38
  // to 0.6 at 0.25 height, each bowed by a sine so they twist.
  for (int i = 0; i < 9; ++i) {
    std::vector<Point> ridge;
    const float u = 0.2f + 0.6f * i / 8.0f;
    appendQuadratic(ridge, pt(u, 1.0f), pt(u + 0.12f * std::sin(i * 1.7f), 0.6f), pt(0.38f + 0.22f * i / 8.0f, 0.25f),
                    12);
    for (std::size_t k = 1; k < ridge.size(); ++k)
      addCapsule(ridges, ridge[k - 1].x, ridge[k - 1].y, ridge[k].x, ridge[k].y, 2.2f);
  }
  // Clipped to the trunk, so ridges never cross the roots' edges into the ground.
  c.fill(intersected(ridges, trunk), solid(rgb(0x140C08)), Blend::Over, 0.55f);
  Mask knots = blankMask(c);
  addEllipse(knots, b.x + b.w * 0.55f, b.y + b.h * 0.5f, 9, 14);
  addEllipse(knots, b.x + b.w * 0.38f, b.y + b.h * 0.72f, 7, 10);
  // A lighter ring around each knot first, then the dark hollow inside it.
  c.fill(subtracted(grown(knots, 3), knots), solid(rgb(0x6A4A30)), Blend::Over, 0.8f);
  c.fill(knots, solid(rgb(0x0E0806)));
  // The bevel comes after ridges and knots, so it shades them along the trunk's edge too.
  bevel(c, trunk, 8, 0.4f);
  // Black glass grown through the bark, glowing at its roots.
  Mask glass = blankMask(c);
  // Six shards: x cycles 0.34, 0.45, 0.56 of the width, y steps 0.3 to 0.85 of the height, and the
  // lean alternates left and right by 10 pixels.
  for (int i = 0; i < 6; ++i) {
    const float x = b.x + b.w * (0.34f + 0.11f * (i % 3)), y = b.y + b.h * (0.3f + 0.11f * i);
    const float lean = (i % 2 ? 1.0f : -1.0f) * 10;
    addPolygon(glass, {{x - 6, y + 4}, {x + lean, y - 30}, {x + 8, y + 4}});
    // A smaller second spike beside each shard.
    addPolygon(glass, {{x + 4, y + 4}, {x + 14 + lean * 0.4f, y - 16}, {x + 12, y + 6}});
  }
  // The purple glow is added before the glass is filled, so it shows only as a halo around the
  // shards.
  c.fill(blurred(grown(glass, 3), 6), solid(rgb(0x7A3AB0)), Blend::Add, 0.7f);
  c.fill(glass, linearGradient(0, b.y, 0, b.y + b.h, {{0, rgb(0x3A2A4A)}, {1, rgb(0x0A0610)}}));
  Mask glints = blankMask(c);
  // These positions repeat the shard loop's, so each glint falls on its own shard; change both
  // loops together.
  for (int i = 0; i < 6; ++i) {
    const float x = b.x + b.w * (0.34f + 0.11f * (i % 3)), y = b.y + b.h * (0.3f + 0.11f * i);
    addCapsule(glints, x - 2, y, x + (i % 2 ? 6.0f : -6.0f), y - 18, 1.2f);
  }
  c.fill(intersected(glints, glass), solid(rgb(0xC8A0F0)), Blend::Over, 0.7f);
}

// Thorny strands of black glass across the path; cut, only stubs are left.
void drawBrambles(Canvas& c, bool cut) {
  const Box b = kBrambles;
  Mask strands = blankMask(c);
  // Cut brambles keep 6 strands instead of 14.
  const int count = cut ? 6 : 14;
  for (int i = 0; i < count; ++i) {
    const float x0 = b.x + b.w * scatter(i, 1, 53), x1 = b.x + b.w * scatter(i, 2, 53);
    // A cut strand ends at 0.8 of the box, a stub 0.2 tall; a whole one ends in the top tenth,
    // then 0.1 lower again in the capsule below.
    const float top = cut ? b.y + b.h * 0.8f : b.y + b.h * 0.1f * scatter(i, 3, 53);
    addCapsule(strands, x0, b.y + b.h, x1, top + (cut ? 0 : b.h * 0.1f), 4);
    if (!cut) {
      // Three thorns at 3/4, 1/2 and 1/4 of the way up the strand, the first and third pointing
      // right, the second left.
      for (int t = 1; t < 4; ++t) {
        const float k = t / 4.0f, tx = x0 + (x1 - x0) * (1 - k), ty = b.y + b.h - (b.y + b.h - top) * (1 - k);
        addPolygon(strands, {{tx - 3, ty}, {tx + (t % 2 ? 14.0f : -14.0f), ty - 8}, {tx + 3, ty + 4}});
      }
    }
  }
  // The glow is kept faint (0.2) once the brambles are cut.
  c.fill(blurred(grown(strands, 2), 6), solid(rgb(0x6A2A9A)), Blend::Add, cut ? 0.2f : 0.6f);
  c.fill(strands, linearGradient(0, b.y, 0, b.y + b.h, {{0, rgb(0x3A2A4A)}, {1, rgb(0x100A14)}}));
}

// A mountain face with a bronze door under a stone arch; open, the forge's glow pours out.
void drawForgeDoor(Canvas& c, bool open) {
  const Box b = kForgeDoor;
  Mask rock = blankMask(c);
  // The rock reaches 60 pixels left and 50 right of the box and peaks 70 above it.
  addPolygon(
      rock,
      {{b.x - 60, b.y + b.h}, {b.x + b.w * 0.2f, b.y - 40}, {b.x + b.w * 0.6f, b.y - 70}, {b.x + b.w + 50, b.y + b.h}});
  c.fill(rock, linearGradient(0, b.y - 70, 0, b.y + b.h, {{0, rgb(0x4A3A36)}, {1, rgb(0x1A1210)}}));
  Mask arch = blankMask(c);
  // The radius is half the arch's 0.8 width, so its top is a full semicircle.
  addRoundRect(arch, b.x + b.w * 0.1f, b.y + b.h * 0.05f, b.w * 0.8f, b.h * 0.95f + 20, b.w * 0.4f);
  // The arch grown by 14 gives the stone surround, filled before the door so the door covers its
  // middle.
  c.fill(grown(arch, 14), solid(rgb(0x6A5A52)));
  bevel(c, grown(arch, 14), 6, 0.5f);
  // Open, the arch is filled with the forge's glow and the function returns early, so the bronze
  // and its seams are never drawn.
  if (open) {
    c.fill(glowFor(arch, 40, rgb(0xFF9A30)).alphaMask(), solid(rgb(0xFFA040)), Blend::Add, 0.8f);
    c.fill(arch, radialGradient(b.x + b.w / 2, b.y + b.h, b.h,
                                {{0, rgb(0xFFF0B0)}, {0.6f, rgb(0xFF8A20)}, {1, rgb(0xA03A10)}}));
    return;
  }
  paintGold(c, arch, b.y, b.y + b.h);
  Mask seams = blankMask(c);
  // A 6-pixel seam down the middle and three bands across at 0.42, 0.64 and 0.86 of the box
  // height, all clipped to the door.
  addRect(seams, b.x + b.w * 0.5f - 3, b.y + b.h * 0.05f, 6, b.h);
  for (int i = 1; i < 4; ++i) addRect(seams, b.x + b.w * 0.1f, b.y + b.h * (0.2f + 0.22f * i), b.w * 0.8f, 5);
  c.fill(intersected(seams, arch), solid(palette::goldDark.scaled(0.6f)));
}

// A fall of glowing embers down a dark cliff.
void drawEmberFalls(Canvas& c) {
  // The cliff reaches past the box on all sides, so the fall has dark rock behind it.
  const Box b = kEmberFalls;
  Mask cliff = blankMask(c);
  addPolygon(
      cliff,
      {{b.x - 20, b.y + b.h + 40}, {b.x - 10, b.y - 10}, {b.x + b.w + 30, b.y - 30}, {b.x + b.w + 30, b.y + b.h + 40}});
  c.fill(cliff, linearGradient(0, b.y, 0, b.y + b.h, {{0, rgb(0x3A2A26)}, {1, rgb(0x140C0A)}}));
  Mask fall = blankMask(c);
  // The fall widens from 0.35 to 0.65 of the width at the top to 0.2 to 0.8 at the bottom.
  addPolygon(fall, {{b.x + b.w * 0.35f, b.y},
                    {b.x + b.w * 0.65f, b.y},
                    {b.x + b.w * 0.8f, b.y + b.h},
                    {b.x + b.w * 0.2f, b.y + b.h}});
  // The glow goes on first and the fall over it, so the glow is seen only around the fall.
  c.fill(glowFor(fall, 24, rgb(0xFF7A20)).alphaMask(), solid(rgb(0xFF6A10)), Blend::Add, 0.7f);
  c.fill(fall, linearGradient(0, b.y, 0, b.y + b.h, {{0, rgb(0xFFE080)}, {0.5f, rgb(0xFF8A20)}, {1, rgb(0xC03A10)}}));
  // Sparks fly at the fall's foot, in a band from 0.8 of the box down to 0.1 below it.
  sparkles(c, 30, b.x, b.y + b.h * 0.8f, b.w, b.h * 0.3f, 2, 5, rgb(0xFFD080), 65);
}

// Stone blocks in courses over a shape, each of its own shade, with mortar between.
void addMasonry(Canvas& c, const Mask& shape, float x0, float y0, float x1, float y1, float course, float block,
                std::uint32_t seed) {
  // Blocks are marked into three masks and filled once each, clipped to `shape`; the mortar is
  // filled last so its lines lie over the shading.
  Mask mortar = blankMask(c), light = blankMask(c), dark = blankMask(c);
  int row = 0;
  for (float y = y0; y < y1; y += course, ++row) {
    addRect(mortar, x0, y, x1 - x0, 2);
    int n = 0;
    // Odd rows start half a block to the left, so the joints stagger and the first block still
    // covers the left edge.
    for (float x = x0 - (row % 2) * block * 0.5f; x < x1; x += block, ++n) {
      addRect(mortar, x, y, 2, course);
      // row * 31 + n turns row and column into one key for scatter. Above 0.65 (about 35% of
      // blocks) a block is lightened and below 0.3 darkened; the rest keep the base shade.
      const float k = scatter(row * 31 + n, 1, seed);
      // Blocks are inset 2 pixels so they never cover their mortar lines.
      if (k > 0.65f) addRect(light, x + 2, y + 2, block - 2, course - 2);
      else if (k < 0.3f) addRect(dark, x + 2, y + 2, block - 2, course - 2);
    }
  }
  c.fill(intersected(light, shape), solid(rgb(0xFFF0E0)), Blend::Over, 0.12f);
  c.fill(intersected(dark, shape), solid(rgb(0x000000)), Blend::Over, 0.15f);
  c.fill(intersected(mortar, shape), solid(rgb(0x1A1410)), Blend::Over, 0.6f);
}

// The shrine's hearth: a hooded fireplace of dressed stone whose arched mouth holds crossed logs on
// glowing coals and layered tongues of fire; when a shard burns in it the fire flares white-blue.
void drawForgeFire(Canvas& c, bool flare) {
  const Box b = kForgeFire;
  // The fire's mouth opens at 0.48 of the box height and its floor is at 0.9.
  const float mouthTop = b.y + b.h * 0.48f, floor = b.y + b.h * 0.9f;
  Mask hood = blankMask(c);
  // The hood tapers from a narrow top 70 pixels above the box down to the full mantel width at
  // 0.34.
  addPolygon(hood, {{b.x + b.w * 0.36f, b.y - 70},
                    {b.x + b.w * 0.64f, b.y - 70},
                    {b.x + b.w * 0.92f, b.y + b.h * 0.34f},
                    {b.x + b.w * 0.08f, b.y + b.h * 0.34f}});
  dropShadow(c, hood, 6, 6, 10, 0.5f);
  c.fill(hood, linearGradient(b.x, 0, b.x + b.w, 0, {{0, rgb(0x5A524A)}, {0.4f, rgb(0x7A7268)}, {1, rgb(0x3A342E)}}));
  addMasonry(c, hood, b.x, b.y - 70, b.x + b.w, b.y + b.h * 0.34f, 22, 40, 41);
  // Darkens the hood's top to nothing at 0.3 of the box, like smoke stains.
  c.fill(hood, linearGradient(0, b.y - 70, 0, b.y + b.h * 0.3f, {{0, rgb(0x000000, 0.35f)}, {1, rgb(0x000000, 0.0f)}}));
  bevel(c, hood, 5, 0.4f);
  Mask hearth = blankMask(c);
  // The hearth starts at 0.32, under the hood's bottom at 0.34, so no gap shows between them.
  addRoundRect(hearth, b.x, b.y + b.h * 0.32f, b.w, b.h * 0.68f, 10);
  dropShadow(c, hearth, 0, 8, 10, 0.6f);
  c.fill(hearth, linearGradient(b.x, 0, b.x + b.w, 0, {{0, rgb(0x6A625A)}, {0.4f, rgb(0x8A8278)}, {1, rgb(0x44403A)}}));
  addMasonry(c, hearth, b.x, b.y + b.h * 0.32f, b.x + b.w, b.y + b.h, 24, 44, 43);
  Mask mantel = blankMask(c);
  // The mantel shelf sticks out 10 pixels on each side of the hearth.
  addRect(mantel, b.x - 10, b.y + b.h * 0.32f, b.w + 20, 14);
  c.fill(mantel,
         linearGradient(0, b.y + b.h * 0.32f, 0, b.y + b.h * 0.32f + 14, {{0, rgb(0xA09888)}, {1, rgb(0x5A544C)}}));
  bevel(c, hearth, 7, 0.45f);
  Mask mouth = blankMask(c);
  // The mouth's rounded box runs 20 pixels below the floor and is then clipped at the floor,
  // leaving an arched top and a flat bottom.
  addRoundRect(mouth, b.x + b.w * 0.16f, mouthTop, b.w * 0.68f, floor - mouthTop + 20, b.w * 0.3f);
  Mask below = blankMask(c);
  // Keeps only the rows above the floor line.
  addRect(below, 0, 0, static_cast<float>(c.width()), floor);
  mouth = intersected(mouth, below);
  // Each fire colour has a white-blue flare version and an orange normal one.
  const Color hot = flare ? rgb(0xE8F6FF) : rgb(0xFFE890), warm = flare ? rgb(0x6AB0FF) : rgb(0xFF7A18);
  const Color deep = flare ? rgb(0x2A4A9A) : rgb(0xA02A08);
  c.fill(grown(mouth, 8), solid(rgb(0xA8A090)));
  bevel(c, grown(mouth, 8), 3, 0.4f);
  // The mouth's inside goes from the deep fire colour at the floor to near black at its edges.
  c.fill(mouth, radialGradient(b.x + b.w / 2, floor, b.w * 0.5f, {{0, deep.scaled(0.9f)}, {1, rgb(0x140806)}}));
  // Logs crossed on a bed of coals.
  Mask logs = blankMask(c);
  // Two logs crossing, one rising to the right and one falling.
  addCapsule(logs, b.x + b.w * 0.26f, floor - 6, b.x + b.w * 0.7f, floor - 22, 16);
  addCapsule(logs, b.x + b.w * 0.3f, floor - 20, b.x + b.w * 0.74f, floor - 6, 16);
  Canvas wood(c.width(), c.height());
  paintWood(wood, logs, 79);
  c.draw(wood, 0, 0);
  c.fill(logs, solid(rgb(0x000000)), Blend::Over, 0.35f);
  Mask coals = blankMask(c);
  for (int i = 0; i < 12; ++i) {
    addEllipse(coals, b.x + b.w * (0.24f + 0.52f * scatter(i, 7, 89)), floor - 2 - 6 * scatter(i, 8, 89), 9, 6);
  }
  // The glow is laid first so the coals are drawn over their own halo.
  glow(c, coals, 10, warm, 0.8f);
  c.fill(coals, radialGradient(b.x + b.w / 2, floor, b.w * 0.3f, {{0, hot}, {1, deep}}));
  // Tongues of fire in three layers, the hottest innermost.
  const float reach = flare ? b.h * 0.62f : b.h * 0.36f;
  Mask outer = blankMask(c), middle = blankMask(c), inner = blankMask(c);
  for (int i = 0; i < 6; ++i) {
    // Six tongues from 0.26 to 0.74 of the width, 0.096 apart, each leaning up to 10 pixels either
    // way.
    const float x = b.x + b.w * (0.26f + 0.096f * i), lean = (scatter(i, 9, 83) - 0.5f) * 20;
    // The middle tongues are tallest: i = 2 and 3 lie 0.5 from the centre 2.5 and keep 0.9 of
    // their height, while i = 0 and 5 keep 0.5.
    const float h = reach * (0.6f + 0.4f * scatter(i, 10, 83)) * (1 - 0.5f * std::abs(i - 2.5f) / 2.5f);
    // Three nested flames per tongue, 30, 20 and 11 wide, at full, 0.7 and 0.4 of the height and
    // lean.
    place::addFlame(outer, x, floor - 8, 30, h, lean);
    place::addFlame(middle, x, floor - 8, 20, h * 0.7f, lean * 0.7f);
    place::addFlame(inner, x, floor - 8, 11, h * 0.4f, lean * 0.4f);
  }
  // A normal fire is clipped to the mouth (the outer layer 2 pixels past it); a flare is not, so
  // it bursts out over the stone.
  if (!flare) {
    outer = intersected(outer, grown(mouth, 2));
    middle = intersected(middle, mouth);
  }
  // The flare's glow spreads twice as far (60 pixels instead of 30).
  c.fill(glowFor(outer, flare ? 60.0f : 30.0f, warm).alphaMask(), solid(warm), Blend::Add, 0.7f);
  c.fill(outer, linearGradient(0, floor - reach, 0, floor, {{0, warm.scaled(0.9f)}, {1, warm}}));
  c.fill(middle, linearGradient(0, floor - reach, 0, floor, {{0, mix(warm, hot, 0.5f)}, {1, hot}}));
  c.fill(inner, solid(rgb(0xFFFFF4)));
  // More sparks for a flare (24 instead of 12), in a band above the flames' reach.
  sparkles(c, flare ? 24 : 12, b.x + b.w * 0.2f, floor - reach - 20, b.w * 0.6f, reach, 2, 5, hot, flare ? 97 : 95);
}

// The shrine's pillar: a fluted column of grey stone between a moulded base and capital, carved
// with flame runes that smoulder, cracked and sooted, an ember bowl on top.
void drawPillar(Canvas& c) {
  const Box b = kPillar;
  // x and y take fractions of the pillar's box.
  auto x = [&](float u) { return b.x + b.w * u; };
  auto y = [&](float v) { return b.y + b.h * v; };
  Mask shaft = blankMask(c);
  // The shaft widens slightly to its foot, from 0.17–0.83 of the width to 0.14–0.86.
  addPolygon(shaft, {{x(0.17f), y(0.13f)}, {x(0.83f), y(0.13f)}, {x(0.86f), y(0.86f)}, {x(0.14f), y(0.86f)}});
  Mask mouldings = blankMask(c);
  addRect(mouldings, x(0.0f), y(0.0f), b.w, b.h * 0.05f);                     // abacus
  addRoundRect(mouldings, x(0.08f), y(0.05f), b.w * 0.84f, b.h * 0.06f, 10);  // echinus
  addRect(mouldings, x(0.14f), y(0.11f), b.w * 0.72f, b.h * 0.02f);           // necking
  addRoundRect(mouldings, x(0.08f), y(0.86f), b.w * 0.84f, b.h * 0.04f, 8);   // torus
  addRect(mouldings, x(0.02f), y(0.9f), b.w * 0.96f, b.h * 0.1f);             // plinth
  const Mask pillar = united(shaft, mouldings);
  dropShadow(c, pillar, 8, 4, 10, 0.5f);
  // The column is lit from the left, brightest at 0.35 of its width.
  c.fill(pillar,
         linearGradient(b.x, 0, b.x + b.w, 0,
                        {{0, rgb(0x4A4642)}, {0.35f, rgb(0x9A968E)}, {0.6f, rgb(0x7A766E)}, {1, rgb(0x2E2A28)}}));
  // Flutes: a shaded groove and a lit edge, narrowing with the shaft.
  Mask grooves = blankMask(c), edges = blankMask(c);
  for (int i = 0; i < 6; ++i) {
    // Six flutes centred at 1/12, 3/12 … 11/12 across the shaft, each slanting from top to bottom
    // like the shaft's sides.
    const float t = (i + 0.5f) / 6;
    addCapsule(grooves, x(0.19f + 0.62f * t), y(0.14f), x(0.16f + 0.68f * t), y(0.85f), 5);
    // The lit edge runs 5 pixels left of each groove.
    addCapsule(edges, x(0.19f + 0.62f * t) - 5, y(0.14f), x(0.16f + 0.68f * t) - 5, y(0.85f), 1.6f);
  }
  c.fill(intersected(grooves, shaft), solid(rgb(0x1A1816)), Blend::Over, 0.35f);
  c.fill(intersected(edges, shaft), solid(rgb(0xE8E4DC)), Blend::Over, 0.3f);
  Mask lines = blankMask(c);
  // A dark line at each join between the mouldings and the shaft, at 0.05, 0.11, 0.13, 0.86 and
  // 0.9.
  for (float v : {0.05f, 0.11f, 0.13f, 0.86f, 0.9f}) addRect(lines, x(0.0f), y(v) - 1, b.w, 2);
  c.fill(intersected(lines, pillar), solid(rgb(0x1A1816)), Blend::Over, 0.6f);
  // Soot rising from the top, and a crack down the shaft.
  c.fill(pillar, linearGradient(0, y(0.0f), 0, y(0.4f), {{0, rgb(0x0A0806, 0.55f)}, {1, rgb(0x0A0806, 0.0f)}}));
  Mask crack = blankMask(c);
  // The crack zigzags from the shaft's top at 0.13 down to 0.4, thinning from 2.1 to 1.2 along its
  // four segments.
  const Point path[] = {
      {x(0.62f), y(0.13f)}, {x(0.55f), y(0.2f)}, {x(0.6f), y(0.26f)}, {x(0.5f), y(0.34f)}, {x(0.54f), y(0.4f)}};
  for (int i = 1; i < 5; ++i) addCapsule(crack, path[i - 1].x, path[i - 1].y, path[i].x, path[i].y, 2.4f - i * 0.3f);
  c.fill(crack, solid(rgb(0x14100E)));
  bevel(c, pillar, 5, 0.45f);
  // Flame runes cut into the shaft, smouldering.
  Mask carving = blankMask(c);
  // Three runes at 0.32, 0.52 and 0.72 of the height, leaning -4, 0 and 4; each is a flame with a
  // smaller flame cut out of it, so only its outline is carved, with a bar beneath.
  for (int i = 0; i < 3; ++i) {
    const float cx = x(0.5f), cy = y(0.32f + 0.2f * i);
    Mask rune = blankMask(c), hollow = blankMask(c);
    place::addFlame(rune, cx, cy + 20, 26, 44, (i - 1) * 4.0f);
    place::addFlame(hollow, cx, cy + 16, 12, 22, (i - 1) * 2.0f);
    carving = united(carving, subtracted(rune, hollow));
    addRect(carving, cx - 16, cy + 24, 32, 4);
  }
  // The glow goes on before the carving's fill, so the fill keeps its gradient and the glow shows
  // around it.
  glow(c, carving, 10, rgb(0xFF6A18), 0.5f);
  c.fill(carving, linearGradient(0, y(0.2f), 0, y(0.8f), {{0, rgb(0xFF9A30)}, {1, rgb(0xB8400C)}}));
  // The ember bowl on the capital.
  Mask bowl = blankMask(c);
  // An ellipse 10 above the capital plus a rectangle filling its lower half, so the bowl has a
  // round rim and a flat-sided base.
  addEllipse(bowl, x(0.5f), y(0.0f) - 10, b.w * 0.4f, 12);
  addRect(bowl, x(0.1f), y(0.0f) - 10, b.w * 0.8f, 10);
  c.fill(bowl, linearGradient(0, y(0.0f) - 22, 0, y(0.0f), {{0, rgb(0x5A4A3A)}, {1, rgb(0x2A221A)}}));
  Mask embers = blankMask(c);
  // The embers lie 20 pixels above the capital, over the bowl's rim.
  addEllipse(embers, x(0.5f), y(0.0f) - 20, b.w * 0.34f, 6);
  glow(c, embers, 14, rgb(0xFF7A20), 0.7f);
  c.fill(embers, radialGradient(x(0.5f), y(0.0f) - 20, b.w * 0.34f, {{0, rgb(0xFFE080)}, {1, rgb(0xC03A10)}}));
}

// The gatehouse of Thornkeep over its moat, the bridge raised in the arch or lowered across the water.
void drawGatehouse(Canvas& c, bool lowered) {
  const Box b = kDrawbridge;
  // The water line, in hotspot table units like the boxes.
  const float waterTop = 430 * kPicture;
  Mask water = blankMask(c);
  addRect(water, 0, waterTop, static_cast<float>(c.width()), static_cast<float>(c.height()) - waterTop);
  c.fill(water,
         linearGradient(0, waterTop, 0, static_cast<float>(c.height()), {{0, rgb(0x2A4A6A)}, {1, rgb(0x0A1A2A)}}));
  Mask ripples = blankMask(c);
  for (int i = 0; i < 14; ++i) {
    // Fourteen ripple streaks, each 50 wide, from 20 pixels below the water line down.
    const float x = c.width() * scatter(i, 5, 67), y = waterTop + 20 + (c.height() - waterTop) * scatter(i, 6, 67);
    addCapsule(ripples, x, y, x + 50, y, 1.5f);
  }
  c.fill(ripples, solid(rgb(0x9AC0E0, 0.5f)));
  // The gate opens on a stone sill above the water line; the walls stand on a footing in the moat.
  const float sill = waterTop - 26;
  Mask walls = blankMask(c);
  // The curtain wall runs from 0.3 of the box down to 8 pixels under the water line, as a footing
  // in the moat.
  addRect(walls, b.x - 70, b.y + b.h * 0.3f, b.w + 140, waterTop + 8 - b.y - b.h * 0.3f);
  // Two towers 70 wide, 20 pixels clear of the box on either side, rising 40 above it.
  for (float tx : {b.x - 90, b.x + b.w + 20}) addRect(walls, tx, b.y - 40, 70, waterTop + 8 - b.y + 40);
  // Eight merlons from 70 left of the box; the last starts at b.x + b.w + 50 and ends at +68,
  // inside the wall's end at +70.
  for (int i = 0; i < 8; ++i) addRect(walls, b.x - 70 + i * (b.w + 120) / 7.0f, b.y + b.h * 0.3f - 18, 18, 20);
  dropShadow(c, walls, 0, 8, 10, 0.5f);
  c.fill(walls, linearGradient(0, b.y, 0, waterTop, {{0, rgb(0x8A8478)}, {1, rgb(0x4A463E)}}));
  bevel(c, walls, 6, 0.4f);
  Mask arch = blankMask(c);
  const float archTop = b.y + b.h * 0.45f;
  // The radius is half the 0.6 width, so the arch's top is a semicircle; it runs past the sill and
  // is clipped flat there.
  addRoundRect(arch, b.x + b.w * 0.2f, archTop, b.w * 0.6f, sill - archTop + b.w * 0.3f, b.w * 0.3f);
  Mask opening = blankMask(c);
  addRect(opening, 0, 0, static_cast<float>(c.width()), sill);
  arch = intersected(arch, opening);
  c.fill(arch, solid(rgb(0x140E0A)));
  Mask step = blankMask(c);
  // The step is wider than the arch (0.14 to 0.86 against 0.2 to 0.8).
  addRect(step, b.x + b.w * 0.14f, sill, b.w * 0.72f, 12);
  c.fill(step, linearGradient(0, sill, 0, sill + 12, {{0, rgb(0xA8A294)}, {1, rgb(0x5A564C)}}));
  bevel(c, step, 2, 0.4f);
  Mask bridge = blankMask(c);
  // Lowered, the bridge widens from the sill to 110 below the water line, coming toward the
  // viewer; raised, it fills the arch from 0.5 of the box down to the sill.
  if (lowered) {
    addPolygon(bridge, {{b.x + b.w * 0.2f, sill + 4},
                        {b.x + b.w * 0.8f, sill + 4},
                        {b.x + b.w * 0.95f, waterTop + 110},
                        {b.x + b.w * 0.05f, waterTop + 110}});
  } else {
    addRect(bridge, b.x + b.w * 0.22f, b.y + b.h * 0.5f, b.w * 0.56f, sill - b.y - b.h * 0.5f);
  }
  Canvas planks(c.width(), c.height());
  paintWood(planks, bridge, 71, true);
  c.draw(planks, 0, 0);
  bevel(c, bridge, 4, 0.4f);
  Mask chains = blankMask(c);
  // The chains hang from the raised bridge's top corners to the lowered bridge's far end or, when
  // raised, to just above the sill.
  const float bottom = lowered ? waterTop + 100 : sill - 6;
  addCapsule(chains, b.x + b.w * 0.22f, b.y + b.h * 0.5f, b.x + b.w * (lowered ? 0.1f : 0.25f), bottom, 3);
  addCapsule(chains, b.x + b.w * 0.78f, b.y + b.h * 0.5f, b.x + b.w * (lowered ? 0.9f : 0.75f), bottom, 3);
  c.fill(chains, solid(rgb(0x3A3A42)));
}

// Ostvar's banner: a black field with a golden lantern, on a pole.
void drawHomewardBanner(Canvas& c) {
  const Box b = kBanner;
  Mask pole = blankMask(c);
  // An 8-wide pole; the cloth starts at its right edge.
  addRect(pole, b.x + b.w * 0.1f, b.y, 8, b.h);
  c.fill(pole, solid(palette::woodDark));
  Mask cloth = blankMask(c);
  // A swallowtail cloth: both lower corners reach 0.75 of the height and the notch between them
  // rises to 0.6.
  addPolygon(cloth, {{b.x + b.w * 0.1f + 8, b.y + 10},
                     {b.x + b.w, b.y + 10},
                     {b.x + b.w, b.y + b.h * 0.75f},
                     {b.x + b.w * 0.55f, b.y + b.h * 0.6f},
                     {b.x + b.w * 0.1f + 8, b.y + b.h * 0.75f}});
  dropShadow(c, cloth, 4, 4, 6, 0.5f);
  c.fill(cloth, linearGradient(b.x, 0, b.x + b.w, 0, {{0, rgb(0x1A1A22)}, {0.5f, rgb(0x34303E)}, {1, rgb(0x141418)}}));
  bevel(c, cloth, 4, 0.3f);
  place::drawLanternEmblem(c, b.x + b.w * 0.56f, b.y + b.h * 0.12f, b.h * 0.32f);
}

// The hall: stone walls with a high window on the night, a chequered floor, small mirrors in a row
// and the great mirror; lit, the great mirror blazes with the song coming free.
void drawHall(Canvas& c, bool lit) {
  const float floorTop = 480 * kPicture;
  Mask wall = blankMask(c);
  // The window is cut out of the wall, so the night scenery under it stays visible.
  addRect(wall, 0, 0, static_cast<float>(c.width()), floorTop);
  Mask window = blankMask(c);
  // The window runs 60 pixels below its box, with a radius of half its width, so its top is a
  // semicircle.
  addRoundRect(window, kWindow.x, kWindow.y, kWindow.w, kWindow.h + 60, kWindow.w / 2);
  wall = subtracted(wall, window);
  c.fill(wall, linearGradient(0, 0, 0, floorTop, {{0, rgb(0x2A2436)}, {1, rgb(0x4A4050)}}));
  Mask blocks = blankMask(c);
  // Courses every 48 pixels to the floor, joints every 96 staggered by 48 on odd rows; twelve
  // columns reach past the 1024-pixel width even with the stagger.
  for (int row = 0; row * 48.0f < floorTop; ++row) {
    addRect(blocks, 0, row * 48.0f, static_cast<float>(c.width()), 3);
    for (int col = 0; col < 12; ++col) addRect(blocks, col * 96.0f + (row % 2) * 48.0f, row * 48.0f, 3, 48);
  }
  // Clipped to the wall, so no joint crosses the window.
  c.fill(intersected(blocks, wall), solid(rgb(0x1A1622, 0.6f)));
  c.fill(subtracted(grown(window, 10), window), solid(rgb(0x6A6070)));
  Mask floor = blankMask(c);
  addRect(floor, 0, floorTop, static_cast<float>(c.width()), c.height() - floorTop);
  c.fill(floor,
         linearGradient(0, floorTop, 0, static_cast<float>(c.height()), {{0, rgb(0x3A3040)}, {1, rgb(0x141018)}}));
  Mask tiles = blankMask(c);
  // Sixteen by six tiles of 64 pixels cover the 1024-pixel width; every other one is darkened into
  // a chequer.
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 16; ++col)
      if ((row + col) % 2) addRect(tiles, col * 64.0f, floorTop + row * 64.0f, 64, 64);
  c.fill(intersected(tiles, floor), solid(rgb(0x000000, 0.25f)));
  // One mirror: shadow, 12-pixel gold frame, bluish glass, and three thin rings for the song,
  // faint (0.35) when unlit and full with a halo when `glow`.
  auto mirror = [&](const Box& m, bool glow) {
    Mask glass = blankMask(c);
    addRoundRect(glass, m.x, m.y, m.w, m.h, m.w * 0.45f);
    Mask frame = subtracted(grown(glass, 12), glass);
    dropShadow(c, grown(glass, 12), 4, 8, 10, 0.6f);
    paintGold(c, frame, m.y - 12, m.y + m.h + 12);
    c.fill(glass, linearGradient(m.x, m.y, m.x + m.w, m.y + m.h,
                                 {{0, rgb(0x6A7A9A)}, {0.5f, rgb(0xB0C0E0)}, {1, rgb(0x4A5A7A)}}));
    Mask song = blankMask(c);
    for (int i = 0; i < 3; ++i)
      addRing(song, m.x + m.w / 2, m.y + m.h * 0.45f, m.w * (0.12f + 0.1f * i), m.w * (0.1f + 0.1f * i));
    c.fill(intersected(song, glass), solid(rgb(0xFFF0C0, glow ? 1.0f : 0.35f)));
    if (glow) c.fill(glowFor(glass, 50, rgb(0xFFE8A0)).alphaMask(), solid(rgb(0xFFE8A0)), Blend::Add, 0.8f);
  };
  // Three small mirrors 44 by 90 in table units at x 460, 530 and 600; they light with the great
  // one.
  for (float x : {460.0f, 530.0f, 600.0f}) mirror(at(x, 78, 44, 90), lit);
  mirror(kMirror, lit);
}

// Which props backdropOf draws on a background's scenery.
enum class Scene { Thornwood, Grove, Emberfall, Shrine, Moat, Hall };

struct HomewardBackground {
  const char* file;
  // The scenery drawn first, under the props.
  ScenePlace scenery;
  Scene scene;
  bool after;  // the alternate: the puzzle solved
};

// Built once on first use; its order is the order the pictures are registered in.
const std::vector<HomewardBackground>& homewardBackgrounds() {
  // Some pairs share their scenery and differ only in `after`; the dawn shrine has its own scenery
  // and keeps the fire unflared.
  static const std::vector<HomewardBackground> backgrounds = {
      {"thornwood_edge.jpg", ScenePlace::ForestEdge, Scene::Thornwood, false},
      {"thornwood_edge_clear.jpg", ScenePlace::ForestEdgeMorning, Scene::Thornwood, true},
      {"cursed_grove.jpg", ScenePlace::Grove, Scene::Grove, false},
      {"cursed_grove_cleared.jpg", ScenePlace::GroveCleared, Scene::Grove, true},
      {"emberfall_pass.jpg", ScenePlace::EmberPass, Scene::Emberfall, false},
      {"emberfall_pass_open.jpg", ScenePlace::EmberPass, Scene::Emberfall, true},
      {"ashen_shrine.jpg", ScenePlace::Forge, Scene::Shrine, false},
      {"ashen_shrine_flare.jpg", ScenePlace::ForgeFlare, Scene::Shrine, true},
      {"ashen_shrine_dawn.jpg", ScenePlace::ForgeDawn, Scene::Shrine, false},
      {"castle_moat.jpg", ScenePlace::Moat, Scene::Moat, false},
      {"castle_moat_bridge.jpg", ScenePlace::Moat, Scene::Moat, true},
      {"hall_of_mirrors.jpg", ScenePlace::CastleNight, Scene::Hall, false},
      {"hall_of_mirrors_lit.jpg", ScenePlace::CastleNight, Scene::Hall, true},
  };
  return backgrounds;
}

// The scenery comes first, then the props in a fixed order within each scene, so the later ones
// overlap the earlier: the signpost over the wolves, the brambles over the oak, the door over the
// falls, the hearth over the pillar, the banner over the gatehouse.
Canvas backdropOf(const HomewardBackground& b) {
  Canvas c = drawScenery(b.scenery);
  switch (b.scene) {
    case Scene::Thornwood:
      drawWolves(c, b.after);
      drawHomewardSignpost(c);
      break;
    case Scene::Grove:
      drawOak(c);
      drawBrambles(c, b.after);
      break;
    case Scene::Emberfall:
      drawEmberFalls(c);
      drawForgeDoor(c, b.after);
      break;
    case Scene::Shrine:
      drawPillar(c);
      drawForgeFire(c, b.after);
      break;
    case Scene::Moat:
      drawGatehouse(c, b.after);
      drawHomewardBanner(c);
      break;
    case Scene::Hall:
      drawHall(c, b.after);
      // The hall also gets a hanging banner and two candle stands, at x 620 and 975.
      place::drawHangingBanner(c, 880, 60, 90, 300, rgb(0x2A2630), palette::gold);
      for (float x : {620.0f, 975.0f}) place::drawCandleStand(c, x, 740, 200);
      break;
  }
  return c;
}

}  // namespace

// Each background gets a JPEG under scenes/backgrounds/ with this file's kVersion. Each lambda
// copies its entry, whose file name is a string literal, so the name stays valid whenever the
// registry runs the lambda.
void registerHomewardScenePictures(Registry& registry) {
  for (const HomewardBackground& b : homewardBackgrounds()) {
    addJpegPicture(registry, std::string("scenes/backgrounds/") + b.file, kVersion, [b] { return backdropOf(b); });
  }
}

}  // namespace pack
