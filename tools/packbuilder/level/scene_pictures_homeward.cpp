// Pictures of the story's road home (Thornwood, Emberfall, Thornkeep Castle): the scene backgrounds
// with the props their hotspots name and the fire spirit.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "level/place_art.h"
#include "level/scene_pictures.h"
#include "level/scene_places.h"
#include "level/wolf_art.h"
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
constexpr Box at(float x, float y, float w, float h) { return {x * kPicture, y * kPicture, w * kPicture, h * kPicture}; }

Mask blank(const Canvas& c) { return Mask(c.width(), c.height()); }

// A fixed random value in 0..1 for the i-th stroke of a prop.
float scatter(int i, std::uint32_t k, std::uint32_t seed) { return hash01(static_cast<std::uint32_t>(i), k, seed); }

// Where each prop stands: the hotspot table's rectangles.
constexpr Box kWolves = at(250, 330, 170, 130);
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
constexpr Box kWindow = at(30, 70, 190, 120);

// Wolves lurking in dark undergrowth, a thicket behind them and ferns over their legs; gone, only
// the bushes are left.
void drawWolves(Canvas& c, bool gone) {
  // Every length below is a fraction of this box, so moving or resizing the hotspot moves all of
  // the wolves' scene with it.
  const Box b = kWolves;
  // Draws one band of bushes from top to top + depth. Nine ellipses spread across the box, widened
  // by 20 on each side, are joined by a rounded base and filled light to dark. Leaf speckles are
  // clipped to the bush, then a bevel is added. The seed keeps the back and front bands from
  // matching.
  auto thicket = [&](float top, float depth, std::uint32_t seed, Color light, Color dark) {
    Mask bush = blank(c);
    for (int i = 0; i < 9; ++i) {
      // The nine centres step (w + 40) / 8 from b.x - 20 to b.x + b.w + 20. The radius is 10–15%
      // of the box width, capped at half the depth. For the front band the depth is 0.14 × 130 =
      // 18.2 units, so the cap of 9.1 beats 17–25.5 and every front bush is small. For the back
      // band the cap is 52, so the width term wins.
      const float x = b.x - 20 + (b.w + 40) * i / 8.0f, r = std::min(b.w * (0.1f + 0.05f * scatter(i, 1, seed)), depth * 0.5f);
      // Each bush centre drops by up to 30% of the band's depth, which keeps the top edge ragged.
      addEllipse(bush, x, top + depth * 0.3f * scatter(i, 2, seed), r, r * 0.9f);
    }
    // The base starts at 30% of the depth, the highest any centre can sit, so it fills the gaps
    // under the ellipses.
    addRoundRect(bush, b.x - 20, top + depth * 0.3f, b.w + 40, depth * 0.7f, depth * 0.2f);
    c.fill(bush, linearGradient(0, top - 20, 0, top + depth, {{0, light}, {1, dark}}));
    Mask leaves = blank(c);
    for (int i = 0; i < 40; ++i) {
      const float x = b.x - 20 + (b.w + 40) * scatter(i, 3, seed), y = top + depth * scatter(i, 4, seed);
      addEllipse(leaves, x, y, 6, 3.5f);
    }
    // Only leaves that lie on the bush are drawn, in a brightened light colour at half strength.
    c.fill(intersected(leaves, bush), solid(light.scaled(1.4f)), Blend::Over, 0.5f);
    bevel(c, bush, 6, 0.3f);
  };
  // The back band runs from 20% of the box height to its bottom (0.2 + 0.8).
  thicket(b.y + b.h * 0.2f, b.h * 0.8f, 53, rgb(0x24362A), rgb(0x0E1610));
  // The wolves go between the two bands. The front band, from 0.9 to 1.04 of the height, then
  // covers their feet.
  if (!gone) {
    const float ground = b.y + b.h * 0.92f;
    // Three wolves stand on one ground line at 92% of the height. The middle one is largest, sits
    // lowest (+10) and is drawn last, so it lands in front.
    drawWolf(c, b.x + b.w * 0.22f, ground, 0.42f, false, 5);
    drawWolf(c, b.x + b.w * 0.78f, ground - 6, 0.45f, true, 7);
    drawWolf(c, b.x + b.w * 0.5f, ground + 10, 0.5f, false, 9);
  }
  // The front band is drawn after the wolves so its ferns overlap their legs.
  thicket(b.y + b.h * 0.9f, b.h * 0.14f, 59, rgb(0x1E3024), rgb(0x0A120C));
}

// A centred post (42–58% of the width) starts at 10% of the height. The upper board points right
// with its tip at 22% of the height. The lower board points left with its tip at 42%.
void drawSignpost(Canvas& c) {
  const Box b = kSignpost;
  Mask post = blank(c);
  addRect(post, b.x + b.w * 0.42f, b.y + b.h * 0.1f, b.w * 0.16f, b.h * 0.9f);
  Mask arms = blank(c);
  addPolygon(arms, {{b.x, b.y + b.h * 0.16f}, {b.x + b.w * 0.85f, b.y + b.h * 0.16f}, {b.x + b.w, b.y + b.h * 0.22f},
                    {b.x + b.w * 0.85f, b.y + b.h * 0.28f}, {b.x, b.y + b.h * 0.28f}});
  addPolygon(arms, {{b.x + b.w, b.y + b.h * 0.36f}, {b.x + b.w * 0.15f, b.y + b.h * 0.36f},
                    {b.x, b.y + b.h * 0.42f}, {b.x + b.w * 0.15f, b.y + b.h * 0.48f}, {b.x + b.w, b.y + b.h * 0.48f}});
  // Post and boards are merged so the shadow, wood and bevel treat them as one shape with no seam.
  const Mask all = united(post, arms);
  dropShadow(c, all, 4, 4, 6, 0.5f);
  // The wood is painted onto its own full-size canvas and then laid over c at the origin.
  Canvas wood(c.width(), c.height());
  paintWood(wood, all, 61);
  c.draw(wood, 0, 0);
  bevel(c, all, 3, 0.4f);
}

// A gnarled trunk with black glass grown into its bark, and its crown against the sky.
void drawOak(Canvas& c) {
  const Box b = kOak;
  Mask crown = blank(c);
  // Five crown ellipses step 20% across the box. The odd ones sit 6% lower, giving an uneven top.
  for (int i = 0; i < 5; ++i) {
    addEllipse(crown, b.x + b.w * (0.1f + 0.2f * i), b.y + b.h * (0.12f + 0.06f * (i % 2)), b.w * 0.5f, b.h * 0.12f);
  }
  // The crown is filled before the trunk so the trunk covers its lower part.
  c.fill(crown, linearGradient(0, b.y, 0, b.y + b.h * 0.3f, {{0, rgb(0x2A3A2A)}, {1, rgb(0x141E16)}}));
  Mask trunk = blank(c);
  // The trunk is a trapezoid: 30–70% of the width at 20% of the height, flaring to 10–80% at the
  // foot.
  addPolygon(trunk, {{b.x + b.w * 0.3f, b.y + b.h * 0.2f}, {b.x + b.w * 0.7f, b.y + b.h * 0.2f},
                     {b.x + b.w * 0.8f, b.y + b.h}, {b.x + b.w * 0.1f, b.y + b.h}});
  Canvas bark(c.width(), c.height());
  paintWood(bark, trunk, 67);
  // The bark is laid at 0.8 strength so some of the scenery shows through it.
  c.draw(bark, 0, 0, Blend::Over, 0.8f);
  bevel(c, trunk, 8, 0.4f);
  Mask glass = blank(c);
  // Five shards climb the trunk in 13% steps from 30% to 82% of the height. Their x cycles through
  // 35%, 45% and 55% by i % 3.
  for (int i = 0; i < 5; ++i) {
    const float x = b.x + b.w * (0.35f + 0.1f * (i % 3)), y = b.y + b.h * (0.3f + 0.13f * i);
    // The shard points are fixed offsets that do not scale with kPicture.
    addPolygon(glass, {{x, y}, {x + 10, y - 26}, {x + 18, y + 4}});
  }
  // The halo is drawn first: the shards grown by 3, blurred by 5 and added in purple. The dark
  // glass filled over it leaves only the rim of light showing.
  c.fill(blurred(grown(glass, 3), 5), solid(rgb(0x7A3AB0)), Blend::Add, 0.7f);
  c.fill(glass, linearGradient(0, b.y, 0, b.y + b.h, {{0, rgb(0x2A1A3A)}, {1, rgb(0x0A0610)}}));
}

// Thorny strands of black glass across the path; cut, only stubs are left.
void drawBrambles(Canvas& c, bool cut) {
  const Box b = kBrambles;
  Mask strands = blank(c);
  // Cut leaves 6 of the 14 strands.
  const int count = cut ? 6 : 14;
  for (int i = 0; i < count; ++i) {
    // Both states use seed 53, so strands 0–5 have the same ends whether cut or not, and the stubs
    // stand exactly where those strands grew.
    const float x0 = b.x + b.w * scatter(i, 1, 53), x1 = b.x + b.w * scatter(i, 2, 53);
    // An uncut strand ends in the top 10% of the box; a stub ends at 80% of the height.
    const float top = cut ? b.y + b.h * 0.8f : b.y + b.h * 0.1f * scatter(i, 3, 53);
    // Each strand rises from the box bottom at x0 to x1. An uncut top gets another 10% of the
    // height, ending between 10% and 20%.
    addCapsule(strands, x0, b.y + b.h, x1, top + (cut ? 0 : b.h * 0.1f), 4);
    if (!cut) {
      for (int t = 1; t < 4; ++t) {
        // Thorns sit at t = 1..3, that is k = 0.25, 0.5 and 0.75. At k they lie (1 − k) of the way
        // from the bottom toward (x1, top): t = 1 is 75% of the way up.
        const float k = t / 4.0f, tx = x0 + (x1 - x0) * (1 - k), ty = b.y + b.h - (b.y + b.h - top) * (1 - k);
        // Odd t point right (+14) and even t point left, so the thorns alternate sides.
        addPolygon(strands, {{tx - 3, ty}, {tx + (t % 2 ? 14.0f : -14.0f), ty - 8}, {tx + 3, ty + 4}});
      }
    }
  }
  // The glow drops from 0.6 to 0.2 once cut, so the stubs look spent.
  c.fill(blurred(grown(strands, 2), 6), solid(rgb(0x6A2A9A)), Blend::Add, cut ? 0.2f : 0.6f);
  c.fill(strands, linearGradient(0, b.y, 0, b.y + b.h, {{0, rgb(0x3A2A4A)}, {1, rgb(0x100A14)}}));
}

// A mountain face with a bronze door under a stone arch; open, the forge's glow pours out.
void drawForgeDoor(Canvas& c, bool open) {
  const Box b = kForgeDoor;
  Mask rock = blank(c);
  // The rock reaches 60 left and 50 right of the box and peaks 70 above it, framing the door.
  addPolygon(rock, {{b.x - 60, b.y + b.h}, {b.x + b.w * 0.2f, b.y - 40}, {b.x + b.w * 0.6f, b.y - 70},
                    {b.x + b.w + 50, b.y + b.h}});
  c.fill(rock, linearGradient(0, b.y - 70, 0, b.y + b.h, {{0, rgb(0x4A3A36)}, {1, rgb(0x1A1210)}}));
  Mask arch = blank(c);
  // The door is 0.8 of the box width with a corner radius of 0.4 of the width, which is half of
  // its own width, so its top is a full half circle. It runs 20 below the box bottom.
  addRoundRect(arch, b.x + b.w * 0.1f, b.y + b.h * 0.05f, b.w * 0.8f, b.h * 0.95f + 20, b.w * 0.4f);
  // The grown mask is filled before the door, so a 14-wide stone ring stays around it.
  c.fill(grown(arch, 14), solid(rgb(0x6A5A52)));
  bevel(c, grown(arch, 14), 6, 0.5f);
  // When open, the glow and a radial gradient centred on the threshold, with radius h, replace the
  // door. Returning early skips the gold and seams.
  if (open) {
    c.fill(glowFor(arch, 40, rgb(0xFF9A30)).alphaMask(), solid(rgb(0xFFA040)), Blend::Add, 0.8f);
    c.fill(arch, radialGradient(b.x + b.w / 2, b.y + b.h, b.h, {{0, rgb(0xFFF0B0)}, {0.6f, rgb(0xFF8A20)}, {1, rgb(0xA03A10)}}));
    return;
  }
  paintGold(c, arch, b.y, b.y + b.h);
  Mask seams = blank(c);
  // One 6-wide seam runs down the middle of the door.
  addRect(seams, b.x + b.w * 0.5f - 3, b.y + b.h * 0.05f, 6, b.h);
  // Three cross seams sit at 0.2 + 0.22 × i of the height: 42%, 64% and 86%.
  for (int i = 1; i < 4; ++i) addRect(seams, b.x + b.w * 0.1f, b.y + b.h * (0.2f + 0.22f * i), b.w * 0.8f, 5);
  // Clipping to the door keeps the seam bars from spilling onto the stone arch.
  c.fill(intersected(seams, arch), solid(palette::goldDark.scaled(0.6f)));
}

// A fall of glowing embers down a dark cliff.
void drawEmberFalls(Canvas& c) {
  const Box b = kEmberFalls;
  Mask cliff = blank(c);
  // The cliff is wider and taller than the box so no scenery shows around the fall.
  addPolygon(cliff, {{b.x - 20, b.y + b.h + 40}, {b.x - 10, b.y - 10}, {b.x + b.w + 30, b.y - 30}, {b.x + b.w + 30, b.y + b.h + 40}});
  c.fill(cliff, linearGradient(0, b.y, 0, b.y + b.h, {{0, rgb(0x3A2A26)}, {1, rgb(0x140C0A)}}));
  Mask fall = blank(c);
  // The fall narrows at the top (35–65% of the width) and widens to 20–80% at the bottom.
  addPolygon(fall, {{b.x + b.w * 0.35f, b.y}, {b.x + b.w * 0.65f, b.y}, {b.x + b.w * 0.8f, b.y + b.h},
                    {b.x + b.w * 0.2f, b.y + b.h}});
  // The glow goes down first so the bright body of the fall sits on top of it.
  c.fill(glowFor(fall, 24, rgb(0xFF7A20)).alphaMask(), solid(rgb(0xFF6A10)), Blend::Add, 0.7f);
  c.fill(fall, linearGradient(0, b.y, 0, b.y + b.h, {{0, rgb(0xFFE080)}, {0.5f, rgb(0xFF8A20)}, {1, rgb(0xC03A10)}}));
  sparkles(c, 30, b.x, b.y + b.h * 0.8f, b.w, b.h * 0.3f, 2, 5, rgb(0xFFD080), 65);
}

// A stone hearth; its fire flares white when a shard burns in it.
void drawForgeFire(Canvas& c, bool flare) {
  const Box b = kForgeFire;
  Mask hearth = blank(c);
  // The hearth fills the lower 65% of the box; the flames may rise above it.
  addRoundRect(hearth, b.x, b.y + b.h * 0.35f, b.w, b.h * 0.65f, 14);
  dropShadow(c, hearth, 0, 8, 10, 0.6f);
  c.fill(hearth, linearGradient(0, b.y, 0, b.y + b.h, {{0, rgb(0x6A625A)}, {1, rgb(0x2A2622)}}));
  bevel(c, hearth, 8, 0.5f);
  Mask mouth = blank(c);
  addRoundRect(mouth, b.x + b.w * 0.15f, b.y + b.h * 0.5f, b.w * 0.7f, b.h * 0.4f, b.w * 0.2f);
  c.fill(mouth, solid(rgb(0x1A0A06)));
  Mask flames = blank(c);
  // Five flames are spaced 12.5% apart from 25% to 75% of the width, all rooted at 88% of the
  // height.
  for (int i = 0; i < 5; ++i) {
    // A flaring flame reaches the top of the box; otherwise it reaches 30% down. Odd flames end 20
    // lower, which varies the heights.
    const float x = b.x + b.w * (0.25f + 0.125f * i), tip = b.y + b.h * (flare ? 0.0f : 0.3f) + 20 * (i % 2);
    addPolygon(flames, {{x - 18, b.y + b.h * 0.88f}, {x, tip}, {x + 18, b.y + b.h * 0.88f}});
  }
  // The flare swaps the orange pair for a white-blue pair. The same two names then drive both the
  // glow and the gradient.
  const Color hot = flare ? rgb(0xE0F4FF) : rgb(0xFFE080), warm = flare ? rgb(0x70B0FF) : rgb(0xFF6A10);
  // The flare also doubles the glow radius, from 30 to 60.
  c.fill(glowFor(flames, flare ? 60.0f : 30.0f, warm).alphaMask(), solid(warm), Blend::Add, 0.8f);
  c.fill(flames, linearGradient(0, b.y, 0, b.y + b.h, {{0, hot}, {1, warm}}));
}

void drawPillar(Canvas& c) {
  const Box b = kPillar;
  Mask pillar = blank(c);
  // The shaft is 70% of the width, between a capital (top 8%) and a base (bottom 8%) that span the
  // full width.
  addRect(pillar, b.x + b.w * 0.15f, b.y + b.h * 0.08f, b.w * 0.7f, b.h * 0.84f);
  addRect(pillar, b.x, b.y, b.w, b.h * 0.08f);
  addRect(pillar, b.x, b.y + b.h * 0.92f, b.w, b.h * 0.08f);
  dropShadow(c, pillar, 6, 4, 8, 0.5f);
  // The gradient runs left to right and is lightest at 40%, which rounds the stone.
  c.fill(pillar, linearGradient(b.x, 0, b.x + b.w, 0, {{0, rgb(0x4A4642)}, {0.4f, rgb(0x8A8680)}, {1, rgb(0x3A3632)}}));
  bevel(c, pillar, 5, 0.4f);
  Mask carving = blank(c);
  for (int i = 0; i < 3; ++i) {
    // Three carvings sit on the centre line at 30%, 52% and 74% of the height.
    const float cx = b.x + b.w / 2, cy = b.y + b.h * (0.3f + 0.22f * i);
    addPolygon(carving, {{cx - 14, cy + 20}, {cx - 6, cy - 4}, {cx, cy + 8}, {cx + 6, cy - 20}, {cx + 14, cy + 20}});
  }
  c.fill(carving, solid(rgb(0x2A2622)));
}

// The gatehouse of Thornkeep over its moat, the bridge raised in the arch or lowered across the water.
void drawGatehouse(Canvas& c, bool lowered) {
  const Box b = kDrawbridge;
  // The water line is a fixed height, not tied to the box. The moat spans the full canvas width
  // below it.
  const float waterTop = 430 * kPicture;
  Mask water = blank(c);
  addRect(water, 0, waterTop, static_cast<float>(c.width()), static_cast<float>(c.height()) - waterTop);
  c.fill(water, linearGradient(0, waterTop, 0, static_cast<float>(c.height()), {{0, rgb(0x2A4A6A)}, {1, rgb(0x0A1A2A)}}));
  Mask ripples = blank(c);
  for (int i = 0; i < 14; ++i) {
    // Ripples start 20 below the water line and are scattered with seed 67, so they match in the
    // raised and lowered pictures.
    const float x = c.width() * scatter(i, 5, 67), y = waterTop + 20 + (c.height() - waterTop) * scatter(i, 6, 67);
    addCapsule(ripples, x, y, x + 50, y, 1.5f);
  }
  c.fill(ripples, solid(rgb(0x9AC0E0, 0.5f)));
  Mask walls = blank(c);
  // The curtain wall runs from 30% of the box height down to the water and reaches 70 past each
  // side.
  addRect(walls, b.x - 70, b.y + b.h * 0.3f, b.w + 140, waterTop - b.y - b.h * 0.3f);
  // Two 70-wide towers stand 20 outside the box on each side and rise 40 above it.
  for (float tx : {b.x - 90, b.x + b.w + 20}) addRect(walls, tx, b.y - 40, 70, waterTop - b.y + 40);
  // Eight merlons are spaced (w + 120) / 7 apart. The last starts b.w + 50 right of the box's left
  // edge, so its 18-wide top ends 2 inside the wall's right end.
  for (int i = 0; i < 8; ++i) addRect(walls, b.x - 70 + i * (b.w + 120) / 7.0f, b.y + b.h * 0.3f - 18, 18, 20);
  dropShadow(c, walls, 0, 8, 10, 0.5f);
  c.fill(walls, linearGradient(0, b.y, 0, waterTop, {{0, rgb(0x8A8478)}, {1, rgb(0x4A463E)}}));
  bevel(c, walls, 6, 0.4f);
  Mask arch = blank(c);
  // The arch reaches 30 below the water line, so the dark opening meets the water.
  addRoundRect(arch, b.x + b.w * 0.2f, b.y + b.h * 0.45f, b.w * 0.6f, waterTop - b.y - b.h * 0.45f + 30, b.w * 0.3f);
  c.fill(arch, solid(rgb(0x140E0A)));
  Mask bridge = blank(c);
  // Lowered, the bridge is a trapezoid spreading 110 down across the water. Raised, it fills the
  // arch from 50% of the box height to the water.
  if (lowered) {
    addPolygon(bridge, {{b.x + b.w * 0.2f, waterTop}, {b.x + b.w * 0.8f, waterTop}, {b.x + b.w * 0.95f, waterTop + 110},
                        {b.x + b.w * 0.05f, waterTop + 110}});
  } else {
    addRect(bridge, b.x + b.w * 0.22f, b.y + b.h * 0.5f, b.w * 0.56f, waterTop - b.y - b.h * 0.5f);
  }
  Canvas planks(c.width(), c.height());
  paintWood(planks, bridge, 71, true);
  c.draw(planks, 0, 0);
  bevel(c, bridge, 4, 0.4f);
  Mask chains = blank(c);
  // The chains start at the bridge's upper corners. Lowered, they run out to 10% and 90% of the
  // width near the bridge's far end. Raised, they hang to 10 above the water.
  const float bottom = lowered ? waterTop + 100 : waterTop - 10;
  addCapsule(chains, b.x + b.w * 0.22f, b.y + b.h * 0.5f, b.x + b.w * (lowered ? 0.1f : 0.25f), bottom, 3);
  addCapsule(chains, b.x + b.w * 0.78f, b.y + b.h * 0.5f, b.x + b.w * (lowered ? 0.9f : 0.75f), bottom, 3);
  c.fill(chains, solid(rgb(0x3A3A42)));
}

// Ostvar's banner: a black field with a silver mirror, on a pole.
void drawBanner(Canvas& c) {
  const Box b = kBanner;
  Mask pole = blank(c);
  // The pole is 8 wide at 10% of the width; the cloth starts at its right edge.
  addRect(pole, b.x + b.w * 0.1f, b.y, 8, b.h);
  c.fill(pole, solid(palette::woodDark));
  Mask cloth = blank(c);
  // The cloth's lower edge is cut to a notch that rises to 60% of the height at 55% of the width.
  addPolygon(cloth, {{b.x + b.w * 0.1f + 8, b.y + 10}, {b.x + b.w, b.y + 10}, {b.x + b.w, b.y + b.h * 0.75f},
                     {b.x + b.w * 0.55f, b.y + b.h * 0.6f}, {b.x + b.w * 0.1f + 8, b.y + b.h * 0.75f}});
  dropShadow(c, cloth, 4, 4, 6, 0.5f);
  c.fill(cloth, linearGradient(b.x, 0, b.x + b.w, 0, {{0, rgb(0x1A1A22)}, {0.5f, rgb(0x34303E)}, {1, rgb(0x141418)}}));
  bevel(c, cloth, 4, 0.3f);
  Mask badge = blank(c);
  addEllipse(badge, b.x + b.w * 0.58f, b.y + b.h * 0.3f, b.w * 0.2f, b.h * 0.1f);
  c.fill(badge, linearGradient(0, b.y + b.h * 0.2f, 0, b.y + b.h * 0.4f, {{0, rgb(0xF0F4FF)}, {1, rgb(0x8A90A0)}}));
}

// The hall: stone walls with a high window on the night, a chequered floor, small mirrors in a row
// and the great mirror; lit, the great mirror blazes with the song coming free.
void drawHall(Canvas& c, bool lit) {
  // Everything above this height is wall and everything below it is floor.
  const float floorTop = 480 * kPicture;
  Mask wall = blank(c);
  addRect(wall, 0, 0, static_cast<float>(c.width()), floorTop);
  Mask window = blank(c);
  addRoundRect(window, kWindow.x, kWindow.y, kWindow.w, kWindow.h + 60, kWindow.w / 2);
  // The window is cut out of the wall so the scenery's night sky shows through it.
  wall = subtracted(wall, window);
  c.fill(wall, linearGradient(0, 0, 0, floorTop, {{0, rgb(0x2A2436)}, {1, rgb(0x4A4050)}}));
  Mask blocks = blank(c);
  // Courses are 48 high down to the floor. Vertical joints every 96 shift by 48 on odd rows,
  // giving a running bond; 12 columns cover 1152.
  for (int row = 0; row * 48.0f < floorTop; ++row) {
    addRect(blocks, 0, row * 48.0f, static_cast<float>(c.width()), 3);
    for (int col = 0; col < 12; ++col) addRect(blocks, col * 96.0f + (row % 2) * 48.0f, row * 48.0f, 3, 48);
  }
  // The joints are clipped to the wall so none cross the window.
  c.fill(intersected(blocks, wall), solid(rgb(0x1A1622, 0.6f)));
  // The 10-wide ring around the window is its stone frame.
  c.fill(subtracted(grown(window, 10), window), solid(rgb(0x6A6070)));
  Mask floor = blank(c);
  addRect(floor, 0, floorTop, static_cast<float>(c.width()), c.height() - floorTop);
  c.fill(floor, linearGradient(0, floorTop, 0, static_cast<float>(c.height()), {{0, rgb(0x3A3040)}, {1, rgb(0x141018)}}));
  Mask tiles = blank(c);
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 16; ++col)
      if ((row + col) % 2) addRect(tiles, col * 64.0f, floorTop + row * 64.0f, 64, 64);
  c.fill(intersected(tiles, floor), solid(rgb(0x000000, 0.25f)));
  // Draws one mirror in a box: rounded glass, a 12-wide gold frame, a shadow of the framed shape,
  // glass shaded corner to corner and three rings on it. The rings are faint unless glow is set,
  // which also adds a halo.
  auto mirror = [&](const Box& m, bool glow) {
    Mask glass = blank(c);
    addRoundRect(glass, m.x, m.y, m.w, m.h, m.w * 0.45f);
    Mask frame = subtracted(grown(glass, 12), glass);
    // The shadow is cast before the frame and glass so both sit over it.
    dropShadow(c, grown(glass, 12), 4, 8, 10, 0.6f);
    paintGold(c, frame, m.y - 12, m.y + m.h + 12);
    c.fill(glass, linearGradient(m.x, m.y, m.x + m.w, m.y + m.h,
                                 {{0, rgb(0x6A7A9A)}, {0.5f, rgb(0xB0C0E0)}, {1, rgb(0x4A5A7A)}}));
    Mask song = blank(c);
    // The ring radii grow by 0.1 of the width each, and each ring's two radii differ by 0.02 of
    // the width.
    for (int i = 0; i < 3; ++i) addRing(song, m.x + m.w / 2, m.y + m.h * 0.45f, m.w * (0.12f + 0.1f * i), m.w * (0.1f + 0.1f * i));
    c.fill(intersected(song, glass), solid(rgb(0xFFF0C0, glow ? 1.0f : 0.35f)));
    if (glow) c.fill(glowFor(glass, 50, rgb(0xFFE8A0)).alphaMask(), solid(rgb(0xFFE8A0)), Blend::Add, 0.8f);
  };
  // The three small mirrors (44 × 90 units) follow lit, the same as the great mirror.
  for (float x : {460.0f, 530.0f, 600.0f}) mirror(at(x, 78, 44, 90), lit);
  mirror(kMirror, lit);
}

// Chooses which props backdropOf draws over the scenery.
enum class Scene { Thornwood, Grove, Emberfall, Shrine, Moat, Hall };

// One background picture: its file name, the scenery under it, the props scene, and which of the
// scene's two states the props show.
struct Background {
  const char* file;
  Scenery scenery;
  Scene scene;
  bool after;  // the alternate: the puzzle solved
};

const std::vector<Background>& homewardBackgrounds() {
  // Built once on first call and shared after that. The dawn shrine keeps after false, so its fire
  // is drawn unflared and only its scenery differs.
  static const std::vector<Background> backgrounds = {
      {"thornwood_edge.jpg", Scenery::ForestEdge, Scene::Thornwood, false},
      {"thornwood_edge_clear.jpg", Scenery::ForestEdgeMorning, Scene::Thornwood, true},
      {"cursed_grove.jpg", Scenery::Grove, Scene::Grove, false},
      {"cursed_grove_cleared.jpg", Scenery::GroveCleared, Scene::Grove, true},
      {"emberfall_pass.jpg", Scenery::EmberPass, Scene::Emberfall, false},
      {"emberfall_pass_open.jpg", Scenery::EmberPass, Scene::Emberfall, true},
      {"ashen_shrine.jpg", Scenery::Forge, Scene::Shrine, false},
      {"ashen_shrine_flare.jpg", Scenery::ForgeFlare, Scene::Shrine, true},
      {"ashen_shrine_dawn.jpg", Scenery::ForgeDawn, Scene::Shrine, false},
      {"castle_moat.jpg", Scenery::Moat, Scene::Moat, false},
      {"castle_moat_bridge.jpg", Scenery::Moat, Scene::Moat, true},
      {"hall_of_mirrors.jpg", Scenery::CastleNight, Scene::Hall, false},
      {"hall_of_mirrors_lit.jpg", Scenery::CastleNight, Scene::Hall, true},
  };
  return backgrounds;
}

// The scenery is painted first and each scene's props follow in order, each later prop over the
// earlier ones.
Canvas backdropOf(const Background& b) {
  Canvas c = drawScenery(b.scenery);
  switch (b.scene) {
    case Scene::Thornwood:
      drawWolves(c, b.after);
      drawSignpost(c);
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
      // The gatehouse paints the full-width moat, so it goes before the banner.
      drawGatehouse(c, b.after);
      drawBanner(c);
      break;
    case Scene::Hall:
      drawHall(c, b.after);
      // These ornaments take raw canvas numbers, not at() boxes, so they do not scale with
      // kPicture.
      place::drawHangingBanner(c, 880, 60, 90, 300, rgb(0x1E3A7A), palette::gold);
      for (float x : {620.0f, 975.0f}) place::drawCandleStand(c, x, 740, 200);
      break;
  }
  return c;
}

}  // namespace

void registerHomewardScenePictures(Registry& registry) {
  for (const Background& b : homewardBackgrounds()) {
    // Each entry becomes a JPEG under scenes/backgrounds/, all sharing kVersion. The lambda holds
    // its own copy of b.
    addJpegPicture(registry, std::string("scenes/backgrounds/") + b.file, kVersion, [b] { return backdropOf(b); });
  }
}

}  // namespace pack
