/*
 * Draws the pieces that scenery pictures are built from onto art canvases: skies, far land, sea,
 * villages, trees, weather, interiors and furniture. Nearly every routine builds masks the size of
 * the canvas, adds shapes to them and fills them with a Paint, a colour function of x and y. Later
 * fills cover earlier ones, so a caller composes a scene by calling routines from back to front.
 * Randomness is drawn from hash01 and fbm, keyed by an index, a stream number and the caller's
 * seed, not from a generator with state. Sky values made by skyFor also steer drawSea, drawWindow
 * and drawArcade.
 */
#include "places/place_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"

namespace pack::place {

using namespace art;

namespace {

// Smoothstep: 0 at or below a, 1 at or above b, and 3t²−2t³ in between. For example, a=0, b=10,
// v=5 gives t=0.5 and the result 0.5.
float smooth(float a, float b, float v) {
  const float t = std::clamp((v - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The key picks an independent stream for the same index, so x, y and size of item i never share a
// value. Callers scale the result as a fraction of a width or height.
float rnd(int i, std::uint32_t k, std::uint32_t seed) { return hash01(static_cast<std::uint32_t>(i), k, seed); }

// Every shape is added into a mask sized to the whole canvas; the shape's place on the canvas
// comes from its own coordinates.
Mask blank(const Canvas& c) { return Mask(c.width(), c.height()); }

float width(const Canvas& c) { return static_cast<float>(c.width()); }
float height(const Canvas& c) { return static_cast<float>(c.height()); }

// Colour between two, mottled by noise of the given scale: the grain of rock, grass and plaster.
Paint mottled(Color a, Color b, float scale, std::uint32_t seed) {
  // Larger scale divides the coordinates more, so the noise blobs get bigger.
  return [=](float x, float y) { return mix(a, b, fbm(x / scale, y / scale, 4, seed)); };
}

// A vertical gradient from `top` at y0 to `bottom` at y1, mottled.
Paint shaded(Color top, Color bottom, float y0, float y1, float grain, std::uint32_t seed) {
  return [=](float x, float y) {
    // max(1, …) keeps the division finite when y1 is at or above y0. For example, y0=100, y1=300,
    // y=200 gives t=0.5, halfway between top and bottom.
    const float t = std::clamp((y - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f);
    const Color base = mix(top, bottom, t);
    // The noise darkens to 82% or brightens to 112% of the gradient colour, so the grain never
    // drowns the gradient.
    return mix(base.scaled(0.82f), base.scaled(1.12f), fbm(x / grain, y / grain, 4, seed));
  };
}

// Builds a closed outline of land: one point every 4 px along the crest, then two corners below
// the bottom edge.
std::vector<Point> skyline(const Canvas& c, float baseY, float amplitude, float period, std::uint32_t seed,
                           bool jagged) {
  std::vector<Point> pts;
  // The crest starts 8 px before the left edge and ends 8 px past the right edge, so the polygon
  // has no gap at either side.
  for (int x = -8; x <= c.width() + 8; x += 4) {
    float n = fbm(x / period, 0.5f, 5, seed);
    // Jagged folds the noise into a ridge: 1−|2n−1| peaks at n=0.5, and squaring sharpens it.
    // n=0.5 gives 1 (a full-height summit); n=0.25 gives 0.5, then 0.25.
    if (jagged) n = 1 - std::abs(2 * n - 1), n = n * n;
    // The crest point lies n·amplitude above baseY, since y grows downward.
    pts.push_back({static_cast<float>(x), baseY - n * amplitude});
  }
  // The closing corners lie 2 px below the canvas, so the land fills down to the bottom edge.
  pts.push_back({width(c) + 8, height(c) + 2});
  pts.push_back({-8, height(c) + 2});
  return pts;
}

}  // namespace

// Each light sets the gradient colours, the body colour, the two flags and the cloud amount in one
// aggregate. Dusk, Storm, Overcast and Ember put −1 in bodyX; drawSky, drawSea and drawWindow read
// that as no sun or moon. The other lights place the body at the caller's bodyX and bodyY, both
// fractions of the canvas size.
Sky skyFor(Light light, std::uint32_t seed, float bodyX, float bodyY) {
  Sky s;
  s.seed = seed;
  switch (light) {
    case Light::Day:
      s = {rgb(0x2E64B0), rgb(0x7AAEE0), rgb(0xE4EEE8), rgb(0xFFFAE0), bodyX, bodyY, 0.05f, false, false, 0.45f, seed};
      break;
    case Light::Golden:
      s = {rgb(0x3A5A9A), rgb(0xD8A070), rgb(0xFFE2A0), rgb(0xFFF0B8), bodyX, bodyY, 0.06f, false, false, 0.4f, seed};
      break;
    case Light::Dusk:
      s = {rgb(0x1A1C4A), rgb(0x6A4478), rgb(0xF0A060), rgb(0xFFD8A0), -1, 0, 0, false, true, 0.5f, seed};
      break;
    case Light::Night:
      s = {rgb(0x050A1E), rgb(0x142652), rgb(0x3A5080), rgb(0xF4F0D8), bodyX, bodyY, 0.05f, true, true, 0.3f, seed};
      break;
    case Light::Dawn:
      s = {rgb(0x34447A), rgb(0xC890A8), rgb(0xFFD8A8), rgb(0xFFF0D0), bodyX, bodyY, 0.05f, false, false, 0.45f, seed};
      break;
    case Light::Storm:
      s = {rgb(0x14181E), rgb(0x343C48), rgb(0x6A7078), rgb(0xFFFFFF), -1, 0, 0, false, false, 1.0f, seed};
      break;
    case Light::Overcast:
      s = {rgb(0x6A7A98), rgb(0xAEBED4), rgb(0xE6ECF2), rgb(0xFFFFFF), -1, 0, 0, false, false, 0.8f, seed};
      break;
    case Light::Ember:
      s = {rgb(0x140606), rgb(0x4A140E), rgb(0xD8582A), rgb(0xFFB060), -1, 0, 0, false, false, 0.85f, seed};
      break;
  }
  return s;
}

// Draws the sky twice at kW×kH, once as given and once with no clouds. It returns the fraction of
// pixels above the horizon where the clouds made a visible difference.
float visibleCloudShare(const Sky& sky, float horizonY) {
  Sky clear = sky;
  clear.clouds = 0;
  Canvas withClouds(kW, kH), without(kW, kH);
  drawSky(withClouds, sky, horizonY);
  drawSky(without, clear, horizonY);
  // A step of 10 levels of 255 in a channel: about where a soft cloud edge shows on a smooth sky.
  constexpr float kVisible = 10.0f / 255;
  // Only rows above the horizon count, clamped to the canvas. A horizon at or above 0 gives no
  // rows, and the function returns 0 rather than divide by zero.
  const int rows = std::clamp(static_cast<int>(horizonY), 0, kH);
  int changed = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pixel &a = withClouds.at(x, y), &b = without.at(x, y);
      // Pixel channels are compared on a 0–1 scale. A pixel counts when any one channel moved by
      // at least the threshold.
      if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) >= kVisible) ++changed;
    }
  return rows > 0 ? static_cast<float>(changed) / (static_cast<float>(rows) * kW) : 0.0f;
}

// Paints the layers in order: gradient, stars, clouds, then the sun or moon. Each layer covers the
// one before it.
void drawSky(Canvas& c, const Sky& s, float horizonY) {
  const int w = c.width(), h = c.height();
  Mask sky = blank(c);
  // The sky runs 4 px past the horizon, so the land drawn later overlaps it and leaves no seam.
  addRect(sky, 0, 0, width(c), horizonY + 4);
  c.fill(sky, linearGradient(0, 0, 0, horizonY, {{0, s.top}, {0.6f, s.middle}, {1, s.horizon}}));
  if (s.stars) {
    Mask stars = blank(c);
    for (int i = 0; i < 360; ++i) {
      // Stars are scattered over the top 80% of the sky band only, keeping the band just above the
      // horizon clear.
      const float x = rnd(i, 11, s.seed) * w, y = rnd(i, 12, s.seed) * horizonY * 0.8f;
      const float r = 0.5f + rnd(i, 13, s.seed) * 1.1f;
      addEllipse(stars, x, y, r, r);
    }
    // Stars are added, not painted over, so they brighten the sky colour beneath them. They are
    // brighter when the moon flag is set, which also scatters sparkles over the upper half of the
    // sky.
    c.fill(stars, solid(rgb(0xFFF6E0)), Blend::Add, s.moon ? 0.85f : 0.5f);
    if (s.moon) sparkles(c, 10, 0, 0, static_cast<float>(w), horizonY * 0.5f, 4, 10, rgb(0xFFF3D0), s.seed + 5);
  }
  // Clouds: soft banks lit from below.
  if (s.clouds > 0) {
    Mask clouds = blank(c);
    // More cloud lowers the noise level where cloud begins. clouds=1 gives the range 0.38–0.60;
    // clouds=0.5 gives 0.53–0.75, so less of the sky is covered.
    const float threshold = 0.68f - 0.3f * s.clouds;
    // Rows below the horizon are left empty, so cloud never spills onto the land.
    for (int y = 0; y < static_cast<int>(horizonY); ++y)
      for (int x = 0; x < w; ++x)
        clouds.at(x, y) = smooth(threshold, threshold + 0.22f, fbm(x / 300.0f, y / 70.0f, 5, s.seed + 1)) *
                          (0.4f + 0.5f * s.clouds) * smooth(0, 0.12f * h, static_cast<float>(y));
    // The gradient runs from a shaded colour at the top to a lit one at the horizon, which makes
    // the banks look lit from below.
    const Color lit = mix(s.middle, s.horizon, 0.7f), shade = mix(s.top, s.middle, 0.5f);
    c.fill(clouds, linearGradient(0, 0, 0, horizonY, {{0, mix(shade, lit, 0.3f)}, {1, lit}}));
  }
  // The sun or moon in front of the clouds, so it reads as a body of light.
  if (s.bodyX >= 0) {
    // Position is scaled by width and height, but the radius is scaled by height only, so the disc
    // stays round on any canvas shape.
    const float bx = s.bodyX * w, by = s.bodyY * h, br = s.bodyR * h;
    const Paint halo = radialGradient(
        bx, by, br * (s.moon ? 5 : 9),
        {{0, s.body.withAlpha(s.moon ? 0.4f : 0.7f)}, {0.3f, s.body.withAlpha(0.15f)}, {1, s.body.withAlpha(0)}});
    // The moon's halo goes in under the disc, so its mottled face stays crisp. The sun's halo is
    // added after its disc.
    if (s.moon) c.fillAll(halo, Blend::Add);
    Mask disc = blank(c);
    addEllipse(disc, bx, by, br, br);
    if (s.moon) {
      c.fill(disc, [&](float x, float y) {
        // The noise scale is half the radius, so the moon shows only a few large dark patches
        // whatever its size.
        const float n = fbm(x / (br * 0.5f), y / (br * 0.5f), 4, s.seed + 9);
        return mix(s.body, s.body.scaled(0.8f), smooth(0.45f, 0.75f, n));
      });
    } else {
      c.fill(blurred(disc, 2), solid(s.body));
      c.fillAll(halo, Blend::Add);  // over the disc: the sun outshines its own edge
    }
  }
}

void drawHills(Canvas& c, float baseY, float amplitude, float period, Color top, Color bottom, std::uint32_t seed) {
  Mask land = blank(c);
  addPolygon(land, skyline(c, baseY, amplitude, period, seed, false));
  // The shading spans from the highest possible crest, baseY−amplitude, down to the bottom of the
  // canvas.
  c.fill(land, shaded(top, bottom, baseY - amplitude, height(c), 60, seed + 3));
}

void drawPeaks(Canvas& c, float baseY, float h, float period, Color rock, Color snow, float snowCaps,
               std::uint32_t seed) {
  Mask peaks = blank(c);
  addPolygon(peaks, skyline(c, baseY, h, period, seed, true));
  // The ridge's height above baseY at x, as the skyline draws it.
  const auto ridge = [=](float x) {
    const float n = 1 - std::abs(2 * fbm(x / period, 0.5f, 5, seed) - 1);
    return n * n * h;
  };
  // Lit on the faces that climb to the right, shaded on those that fall. Below the ridge the slope
  // is read over a span that widens with depth, so each peak's two faces meet along a line running
  // down and out from its summit rather than in upright stripes.
  c.fill(peaks, [=](float x, float y) {
    // Depth is measured from the ridge line at this x, and is zero on and above it.
    const float depth = std::max(0.0f, y - (baseY - ridge(x)));
    // The span is 6 px at the crest and widens by 0.9 px for each pixel below it.
    const float span = 6 + depth * 0.9f;
    // Central difference of ridge height. It is positive where the ground rises toward the right.
    const float slope = (ridge(x + span) - ridge(x - span)) / (2 * span);
    const float n = fbm(x / 40, y / 40, 4, seed + 7);
    // A flat face gives a darkening weight of 0.5. A slope of 0.2 gives 0 (full rock colour, lit);
    // a slope of −0.2 gives 1 (70% rock, shaded).
    const Color base = mix(rock, rock.scaled(0.7f), std::clamp(0.5f - slope * 2.5f, 0.0f, 1.0f));
    return mix(base, base.scaled(1.15f), n);
  });
  if (snowCaps > 0) {
    // Snow down to a wavy line at a height, its edge ragged in both directions alike.
    Mask caps = blank(c);
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // The snow line sits at baseY−h·(1−snowCaps): snowCaps 1 puts it at the base, snowCaps 0.3
        // keeps snow above 70% of the peak height. Large noise moves the line by up to ±0.15h, and
        // fine noise by up to ±7 px.
        const float line = baseY - h * (1 - snowCaps) + (fbm(fx / 90, 0.3f, 3, seed + 5) - 0.5f) * h * 0.3f +
                           (fbm(fx / 12, fy / 12, 2, seed + 6) - 0.5f) * 14;
        // The mask is 1 above the line and 0 below it, with a 6 px soft edge.
        caps.at(x, y) = 1 - smooth(line - 3, line + 3, fy);
      }
    // The mask is intersected with the peaks, so snow lands only on rock and never on the sky.
    c.fill(intersected(caps, peaks),
           [=](float x, float y) { return mix(snow, snow.scaled(0.8f), fbm(x / 24, y / 24, 3, seed + 8)); });
  }
  // A haze in the snow colour settles over the lower slopes and thickens toward the base.
  c.fillAll(linearGradient(0, baseY - h * 0.3f, 0, baseY + 10, {{0, snow.withAlpha(0)}, {1, snow.withAlpha(0.18f)}}));
}

void drawSea(Canvas& c, float top, Color far, Color near, const Sky& sky, std::uint32_t seed) {
  Mask sea = blank(c);
  addRect(sea, 0, top, width(c), height(c) - top);
  // The far edge is mixed 35% toward the sky's horizon colour. The pure far colour starts 15% of
  // the way down.
  c.fill(sea, linearGradient(0, top, 0, height(c), {{0, mix(far, sky.horizon, 0.35f)}, {0.15f, far}, {1, near}}));
  Mask waves = blank(c);
  for (int i = 0; i < 220; ++i) {
    // Squaring t bunches the waves near the horizon, for perspective. Nearer waves grow longer and
    // thicker: t=0.5 sits a quarter of the way down, 42 px long and 1.5 px thick.
    const float t = rnd(i, 1, seed), y = top + 4 + t * t * (height(c) - top);
    const float x = rnd(i, 2, seed) * width(c), len = 12 + 60 * t;
    addCapsule(waves, x, y, x + len, y, 0.7f + 1.6f * t);
  }
  c.fill(waves, solid(mix(sky.horizon, rgb(0xFFFFFF), 0.3f)), Blend::Over, 0.35f);
  if (sky.bodyX >= 0) {
    Mask glitter = blank(c);
    const float bx = sky.bodyX * width(c);
    for (int i = 0; i < 200; ++i) {
      const float t = rnd(i, 3, seed), y = top + 2 + t * (height(c) - top);
      // Glitter forms a column under the sun or moon. It widens from ±10 px at the sea's top edge
      // to ±120 px at the bottom.
      const float spread = 10 + t * 110, x = bx + (rnd(i, 4, seed) - 0.5f) * 2 * spread;
      addRoundRect(glitter, x - 6, y, 12 * (0.5f + t), 1.8f, 0.9f);
    }
    c.fill(glitter, solid(sky.body), Blend::Add, 0.6f);
  }
}

void drawHeadland(Canvas& c, bool right, float seaTop, float w, float h, Color rock, Color grass, std::uint32_t seed) {
  // Edge and direction mirror the outline, so one routine draws a headland from either side.
  const float edge = right ? width(c) : 0, dir = right ? -1.0f : 1.0f;
  std::vector<Point> pts{{edge, seaTop - h}};
  for (int i = 1; i <= 10; ++i) {
    const float t = i / 10.0f;
    // The top falls as 1−t² from full height at the canvas edge to about 4 px above the sea at the
    // tip. Each point is jittered by up to 10%.
    pts.push_back({edge + dir * w * t, seaTop - h * (1 - t * t) * (0.9f + 0.2f * rnd(i, 1, seed)) - 4});
  }
  // The base closes 16 px below the sea's top edge, so the rock rises out of the water with no
  // gap.
  pts.push_back({edge + dir * w * 1.05f, seaTop + 16});
  pts.push_back({edge, seaTop + 16});
  Mask land = blank(c);
  addPolygon(land, pts);
  c.fill(land, shaded(rock.scaled(1.1f), rock.scaled(0.6f), seaTop - h, seaTop, 24, seed));
  // The land minus itself shifted 14 px down leaves a 14 px band along each upper edge; grass is
  // painted there.
  c.fill(subtracted(land, shifted(land, 0, 14)), mottled(grass, grass.scaled(0.7f), 20, seed + 1));
  bevel(c, land, 8, 0.35f);
  Mask foam = blank(c);
  for (int i = 0; i < 12; ++i) {
    const float x = edge + dir * w * (0.2f + 0.85f * rnd(i, 2, seed));
    // The same random value sets both ends' heights, so each foam streak is level.
    addCapsule(foam, x - 20, seaTop + 10 + 6 * rnd(i, 3, seed), x + 20, seaTop + 10 + 6 * rnd(i, 3, seed), 2);
  }
  c.fill(blurred(foam, 2), solid(rgb(0xF4FAFF)), Blend::Over, 0.6f);
}

void drawHouses(Canvas& c, float x0, float x1, float groundY, float k, Color wall, Color roof, bool lit,
                std::uint32_t seed) {
  // Houses are laid left to right until x passes x1; the last one may reach past x1. k scales
  // every size, so a small k draws a distant row.
  float x = x0;
  int i = 0;
  while (x < x1) {
    // Width is 70–120·k, height 70–130·k, and the roof rises 55% of the width.
    const float w = (70 + 50 * rnd(i, 1, seed)) * k, h = (70 + 60 * rnd(i, 2, seed)) * k, pitch = w * 0.55f;
    const float top = groundY - h;
    Mask body = blank(c), gable = blank(c);
    addRect(body, x, top, w, h + 2);
    addPolygon(gable, {{x - 6 * k, top + 2}, {x + w / 2, top - pitch}, {x + w + 6 * k, top + 2}});
    // The shadow falls under walls and roof together, before either is painted, so it shows only
    // beside the house.
    dropShadow(c, united(body, gable), 4 * k, 0, 6 * k, 0.45f);
    const Color tint = mix(wall, wall.scaled(0.75f), rnd(i, 3, seed));
    c.fill(body, shaded(tint, tint.scaled(0.8f), top, groundY, 14 * k, seed + i));
    // Timber frame on every other house.
    if (i % 2 == 0) {
      Mask timber = blank(c);
      addRect(timber, x, top + h * 0.45f, w, 4 * k);
      addRect(timber, x, top, 4 * k, h);
      addRect(timber, x + w - 4 * k, top, 4 * k, h);
      addCapsule(timber, x + 4 * k, top + h * 0.45f, x + w * 0.45f, top + 4 * k, 1.8f * k);
      // The timber is intersected with the walls, so the beams never cross the roof or the sky.
      c.fill(intersected(timber, body), solid(rgb(0x3A2616)));
    }
    c.fill(gable, shaded(roof.scaled(1.1f), roof.scaled(0.75f), top - pitch, top, 8 * k, seed + 20 + i));
    Mask chimney = blank(c);
    // About 60% of houses get a chimney. The mask is still filled when it is empty, which draws
    // nothing.
    if (rnd(i, 4, seed) < 0.6f) addRect(chimney, x + w * 0.7f, top - pitch * 0.7f, 10 * k, pitch * 0.5f);
    c.fill(chimney, solid(roof.scaled(0.6f)));
    Mask windows = blank(c);
    // Houses taller than 100·k get a second row of windows.
    for (int row = 0; row < (h > 100 * k ? 2 : 1); ++row)
      for (int col = 0; col < 2; ++col)
        addRect(windows, x + w * (0.2f + 0.42f * col), top + h * (0.2f + 0.4f * row), 12 * k, 16 * k);
    // Lit windows spread a glow first, then get a bright pane on top. Unlit ones take a dark glass
    // gradient.
    if (lit) {
      glow(c, windows, 10 * k, rgb(0xFFB040), 0.7f);
      c.fill(windows, solid(rgb(0xFFE0A0)));
    } else {
      c.fill(windows, linearGradient(0, top, 0, groundY, {{0, rgb(0x3A4A60)}, {1, rgb(0x1A2030)}}));
    }
    Mask door = blank(c);
    addRoundRect(door, x + w * 0.42f, groundY - 26 * k, 14 * k, 26 * k, 6 * k);
    c.fill(door, solid(rgb(0x2A1A10)));
    // The gap to the next house is 6–26·k.
    x += w + (6 + 20 * rnd(i, 5, seed)) * k;
    ++i;
  }
}

void drawLeafTree(Canvas& c, float x, float groundY, float h, Color leaf, Color trunk, std::uint32_t seed) {
  Mask stem = blank(c);
  // A trunk tapers up to 55% of the height, with two short branches forking left and right below
  // the crown.
  addPolygon(stem, {{x - h * 0.05f, groundY},
                    {x - h * 0.025f, groundY - h * 0.55f},
                    {x + h * 0.025f, groundY - h * 0.55f},
                    {x + h * 0.05f, groundY}});
  addCapsule(stem, x, groundY - h * 0.4f, x - h * 0.16f, groundY - h * 0.62f, h * 0.015f);
  addCapsule(stem, x, groundY - h * 0.45f, x + h * 0.18f, groundY - h * 0.66f, h * 0.015f);
  c.fill(stem, shaded(trunk.scaled(1.2f), trunk.scaled(0.7f), groundY - h, groundY, 6, seed));
  Mask crown = blank(c);
  for (int i = 0; i < 9; ++i) {
    // Nine ellipses cluster within 0.2h of a centre at 70% of the height. The cluster is stretched
    // 1.3 times sideways.
    const float a = rnd(i, 1, seed) * 6.283f, d = rnd(i, 2, seed) * h * 0.2f;
    addEllipse(crown, x + std::cos(a) * d * 1.3f, groundY - h * 0.7f + std::sin(a) * d,
               h * (0.14f + 0.08f * rnd(i, 3, seed)), h * (0.12f + 0.06f * rnd(i, 4, seed)));
  }
  c.fill(crown, [=](float px, float py) {
    const float n = fbm(px / 14, py / 14, 4, seed + 3);
    // t runs from the treetop down through half the height, lightening the crown toward the top.
    // Noise above 0.55 darkens patches of leaves.
    const float t = std::clamp((py - (groundY - h)) / (h * 0.5f), 0.0f, 1.0f);
    return mix(mix(leaf.scaled(1.3f), leaf.scaled(0.65f), t), leaf.scaled(0.5f), smooth(0.55f, 0.8f, n));
  });
}

void drawPine(Canvas& c, float x, float groundY, float h, Color needle, float snow, std::uint32_t seed) {
  Mask tree = blank(c), caps = blank(c);
  addRect(tree, x - h * 0.02f, groundY - h * 0.15f, h * 0.04f, h * 0.16f);
  for (int tier = 0; tier < 5; ++tier) {
    // Each of the five tiers starts 0.16h below the last and is 0.3h tall, so the tiers overlap.
    // Lower tiers are wider.
    const float top = groundY - h + tier * h * 0.16f, bottom = top + h * 0.3f, half = h * (0.1f + 0.055f * tier);
    const float sag = half * 0.25f * (rnd(tier, 1, seed) - 0.5f);
    addPolygon(tree, {{x, top}, {x + half, bottom + sag}, {x - half, bottom - sag}});
    // Snow caps are narrower triangles whose base is raised 0.08h. They are clipped to the tree,
    // and snow sets their opacity from 0 to 1.
    addPolygon(caps,
               {{x, top}, {x + half * 0.8f, bottom - h * 0.08f + sag}, {x - half * 0.8f, bottom - h * 0.08f - sag}});
  }
  c.fill(tree, linearGradient(x - h * 0.3f, 0, x + h * 0.3f, 0, {{0, needle.scaled(1.2f)}, {1, needle.scaled(0.6f)}}));
  if (snow > 0) c.fill(intersected(caps, tree), mottled(rgb(0xF4F8FF), rgb(0xB8C8E0), 8, seed), Blend::Over, snow);
}

void drawDeadTree(Canvas& c, float x, float groundY, float h, Color bark, std::uint32_t seed) {
  Mask tree = blank(c);
  addPolygon(tree, {{x - h * 0.045f, groundY},
                    {x - h * 0.012f, groundY - h * 0.5f},
                    {x + h * 0.016f, groundY - h * 0.5f},
                    {x + h * 0.05f, groundY}});
  // Branches forking twice, bending with the seed.
  struct Branch {
    // Start point, direction in radians with y pointing down, length, and the thickness passed to
    // addCapsule.
    float x, y, angle, length, width;
  };
  // The first limb starts at 48% of the height and points straight up, since −1.57 is about −π/2.
  std::vector<Branch> stack{{x, groundY - h * 0.48f, -1.57f, h * 0.3f, h * 0.028f}};
  int n = 0;
  // Depth-first, last in first out. The count n keys the bend, so branches are numbered in the
  // order they are drawn. The cap of 40 bounds the loop.
  while (!stack.empty() && n < 40) {
    const Branch b = stack.back();
    stack.pop_back();
    const float bend = (rnd(n, 1, seed) - 0.5f) * 0.5f;
    const float ex = b.x + std::cos(b.angle + bend) * b.length, ey = b.y + std::sin(b.angle + bend) * b.length;
    addCapsule(tree, b.x, b.y, ex, ey, b.width);
    // Width shrinks to 65% each fork: 0.028h, 0.0182h and 0.0118h all fork, while 0.0077h does
    // not. That gives 1+2+4+8 = 15 limbs, under the cap.
    if (b.width > h * 0.008f) {
      // The two children turn 0.5–0.8 rad away on either side of the parent's direction.
      stack.push_back({ex, ey, b.angle + bend - 0.5f - 0.3f * rnd(n, 2, seed), b.length * 0.7f, b.width * 0.65f});
      stack.push_back({ex, ey, b.angle + bend + 0.5f + 0.3f * rnd(n, 3, seed), b.length * 0.65f, b.width * 0.65f});
    }
    ++n;
  }
  c.fill(tree, linearGradient(x - h * 0.2f, 0, x + h * 0.2f, 0, {{0, bark.scaled(1.2f)}, {1, bark.scaled(0.7f)}}));
}

void drawReeds(Canvas& c, float x0, float x1, float groundY, float h, Color reed, std::uint32_t seed) {
  Mask reeds = blank(c), heads = blank(c);
  // One reed for each 7 px of span: 140 px gives 20 reeds. A span under 7 px gives none.
  const int count = static_cast<int>((x1 - x0) / 7);
  for (int i = 0; i < count; ++i) {
    const float x = x0 + (x1 - x0) * rnd(i, 1, seed), len = h * (0.5f + 0.5f * rnd(i, 2, seed));
    const float lean = (rnd(i, 3, seed) - 0.5f) * len * 0.3f;
    addCapsule(reeds, x, groundY, x + lean, groundY - len, 1.4f);
    // Every fourth reed gets a seed head just below its tip.
    if (i % 4 == 0)
      addCapsule(heads, x + lean * 0.92f, groundY - len * 0.92f, x + lean * 0.78f, groundY - len * 0.75f, 3.2f);
  }
  c.fill(reeds, linearGradient(0, groundY - h, 0, groundY, {{0, reed.scaled(1.3f)}, {1, reed.scaled(0.5f)}}));
  c.fill(heads, solid(rgb(0x4A2E1A)));
}

void drawRocks(Canvas& c, float x0, float x1, float groundY, float size, Color rock, std::uint32_t seed) {
  for (int i = 0; i < 6; ++i) {
    const float x = x0 + (x1 - x0) * rnd(i, 1, seed), s = size * (0.5f + 0.6f * rnd(i, 2, seed));
    Mask stone = blank(c);
    // A heptagon is centred 0.3 of its size above the ground line, with a random rotation.
    addPolygon(stone, regularPolygon(x, groundY - s * 0.3f, 7, s, rnd(i, 3, seed) * 40));
    Mask ground = blank(c);
    addRect(ground, x - s * 2, groundY - s * 3, s * 4, s * 3);
    // The rectangle's bottom is the ground line, so cutting to it flattens each stone's base onto
    // the ground.
    stone = intersected(stone, ground);
    c.fill(stone, shaded(rock.scaled(1.2f), rock.scaled(0.6f), groundY - s * 1.3f, groundY, 10, seed + i));
    bevel(c, stone, 4, 0.4f);
  }
}

void drawCobbles(Canvas& c, float top, Color stone, std::uint32_t seed) {
  Mask ground = blank(c);
  addRect(ground, 0, top, width(c), height(c) - top);
  // The whole ground is first painted dark, and that shows as mortar between the stones.
  c.fill(ground, solid(stone.scaled(0.35f)));
  Mask stones = blank(c);
  float y = top;
  for (int row = 0; y < height(c); ++row) {
    // Rows grow from 8 px tall at the top edge to 34 px at the bottom, for perspective. Stones are
    // 1.5 times as wide as they are tall.
    const float t = (y - top) / (height(c) - top), rowH = 8 + 26 * t, stoneW = rowH * 1.5f;
    // Odd rows are shifted half a stone to the left, so the joints are staggered.
    for (float x = -stoneW * (row % 2) * 0.5f; x < width(c); x += stoneW) {
      const float jitter = 2 * rnd(static_cast<int>(x), row, seed);
      // Jitter is keyed by x and row, so each stone keeps its offset. Each stone is inset 1.5 px
      // on every side to leave a 3 px joint.
      addRoundRect(stones, x + 1.5f + jitter, y + 1.5f, stoneW - 3, rowH - 3, rowH * 0.35f);
    }
    y += rowH;
  }
  c.fill(stones, [=](float x, float py) {
    const float n = fbm(x / 18, py / 18, 3, seed + 1);
    return mix(stone.scaled(0.75f), stone.scaled(1.15f), n);
  });
  bevel(c, stones, 2, 0.35f);
}

void drawPath(Canvas& c, float bottomX, float bottomWidth, float topX, float topY, Color near, Color far) {
  Mask path = blank(c);
  std::vector<Point> left, right;
  for (int i = 0; i <= 16; ++i) {
    // There are 17 samples, running from 4 px below the canvas (t=0) up to topY (t=1).
    const float t = i / 16.0f, y = height(c) + 4 - (height(c) + 4 - topY) * t;
    // The centre moves from bottomX to topX with a sine wiggle of up to 60 px. The wiggle fades to
    // nothing at the far end.
    const float cx = bottomX + (topX - bottomX) * t + std::sin(t * 3.4f) * 60 * (1 - t);
    // Width narrows from bottomWidth near the viewer to 8 px (half-width 4) at the top.
    const float half = bottomWidth / 2 * (1 - t) + 4;
    left.push_back({cx - half, y});
    right.push_back({cx + half, y});
  }
  std::vector<Point> pts(left);
  // The left side runs upward and the right side back down, so the points trace one closed
  // outline.
  pts.insert(pts.end(), right.rbegin(), right.rend());
  addPolygon(path, pts);
  c.fill(path, [=](float x, float y) {
    const float t = std::clamp((y - topY) / (height(c) - topY), 0.0f, 1.0f);
    // The noise seed is fixed at 91, so every path has the same grain.
    return mix(mix(far, near, t), mix(far, near, t).scaled(0.8f), fbm(x / 10, y / 10, 3, 91));
  });
}

void drawMist(Canvas& c, float y0, float y1, Color colour, float strength, std::uint32_t seed) {
  Mask mist = blank(c);
  // Rows are clipped to the canvas, so a band reaching off the edge is safe to request.
  for (int y = std::max(0, static_cast<int>(y0)); y < std::min(c.height(), static_cast<int>(y1)); ++y) {
    // Half a sine wave is 0 at y0 and y1 and full in the middle, so the mist thins toward both
    // edges.
    const float band = std::sin(3.14159f * (y - y0) / (y1 - y0));
    for (int x = 0; x < c.width(); ++x) mist.at(x, y) = band * smooth(0.3f, 0.75f, fbm(x / 220.0f, y / 40.0f, 4, seed));
  }
  c.fill(mist, solid(colour), Blend::Over, strength);
}

void drawRain(Canvas& c, float strength, std::uint32_t seed) {
  Mask rain = blank(c);
  for (int i = 0; i < 700; ++i) {
    // x reaches 100 px past the right edge, because each streak slants left by a quarter of its
    // length. Without the extra room, the right edge would lack rain.
    const float x = rnd(i, 1, seed) * (width(c) + 100), y = rnd(i, 2, seed) * height(c),
                len = 14 + 22 * rnd(i, 3, seed);
    addCapsule(rain, x, y, x - len * 0.25f, y + len, 0.6f);
  }
  c.fill(rain, solid(rgb(0xC8D8E8)), Blend::Over, 0.35f * strength);
  // A grey wash over the whole picture, scaled by strength, dims the scene under the rain.
  c.fillAll(solid(rgb(0x4A5868)), Blend::Over, 0.12f * strength);
}

void drawSnowfall(Canvas& c, int flakes, std::uint32_t seed) {
  Mask snow = blank(c);
  for (int i = 0; i < flakes; ++i) {
    // The product of two random values favours small flakes. Radii run from 0.8 to 3.0.
    const float r = 0.8f + 2.2f * rnd(i, 3, seed) * rnd(i, 4, seed);
    addEllipse(snow, rnd(i, 1, seed) * width(c), rnd(i, 2, seed) * height(c), r, r);
  }
  c.fill(blurred(snow, 0.8f), solid(rgb(0xFFFFFF)), Blend::Over, 0.8f);
}

void drawEmbers(Canvas& c, int sparks, float y0, float y1, std::uint32_t seed) {
  Mask embers = blank(c);
  for (int i = 0; i < sparks; ++i) {
    const float x = rnd(i, 1, seed) * width(c), y = y0 + (y1 - y0) * rnd(i, 2, seed), r = 0.8f + 1.8f * rnd(i, 3, seed);
    // Each spark is a streak rising up and to the right, sized by its radius.
    addCapsule(embers, x, y, x + 3 * r, y - 6 * r, r);
  }
  // A grown, blurred copy gives each spark an orange halo, and the core is added over it. Both are
  // additive, so they brighten what lies beneath.
  c.fill(blurred(grown(embers, 2), 4), solid(rgb(0xFF6A10)), Blend::Add, 0.6f);
  c.fill(embers, solid(rgb(0xFFD070)), Blend::Add, 0.9f);
}

void drawAurora(Canvas& c, float y, std::uint32_t seed) {
  for (int band = 0; band < 3; ++band) {
    Mask curtain = blank(c);
    for (int x = 0; x < c.width(); ++x) {
      // The three bands start 40 px apart and sway with a sine of period about 1000 px plus noise.
      // Band 1 is violet; the others are green.
      const float base =
          y + band * 40 + std::sin(x / 160.0f + band * 1.7f) * 50 + (fbm(x / 90.0f, band, 3, seed) - 0.5f) * 60;
      // The curtain rises 120–200 px above its base.
      const float top = base - 120 - 80 * fbm(x / 40.0f, band + 4, 3, seed + 1);
      for (int py = std::max(0, static_cast<int>(top)); py < std::min(c.height(), static_cast<int>(base)); ++py)
        curtain.at(x, py) =
            smooth(top, base, static_cast<float>(py)) * (0.5f + 0.5f * fbm(x / 12.0f, 0, 2, seed + band));
    }
    const Color colour = band == 1 ? rgb(0x8A6AE0) : rgb(0x40E0A0);
    c.fill(blurred(curtain, 6), solid(colour), Blend::Add, 0.45f);
  }
}

void drawFireflies(Canvas& c, int count, float y0, float y1, Color colour, std::uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    const float x = rnd(i, 1, seed) * width(c), y = y0 + (y1 - y0) * rnd(i, 2, seed), r = 1.5f + 2 * rnd(i, 3, seed);
    // An additive halo six times the radius, then a sparkle twice the radius at its centre.
    c.fillAll(radialGradient(x, y, r * 6, {{0, colour.withAlpha(0.6f)}, {1, colour.withAlpha(0)}}), Blend::Add);
    sparkle(c, x, y, r * 2, colour, 0.7f);
  }
}

void drawLightRays(Canvas& c, float x, float y, float spread, Color colour, float strength) {
  Mask rays = blank(c);
  for (int i = 0; i < 5; ++i) {
    // Five thin wedges from (x, y) at angles from −0.5 to 0.5 rad in steps of 0.25, each 0.08 rad
    // wide. Spread sets how far sideways a ray's end reaches: spread·sin(angle).
    const float a = -0.5f + i * 0.25f, b = a + 0.08f;
    addPolygon(rays, {{x, y}, {x + spread * std::sin(a), y + height(c)}, {x + spread * std::sin(b), y + height(c)}});
  }
  // A heavy blur softens the wedges into shafts. The gradient fades them from strength at y to
  // nothing at the bottom edge.
  c.fill(blurred(rays, 18),
         linearGradient(0, y, 0, height(c), {{0, colour.withAlpha(strength)}, {1, colour.withAlpha(0)}}), Blend::Add);
}

// Paints from back to front: wall, wall joints, floor, floor lines, skirting, optional beams, a
// pool of light, and a vignette. The back wall fills everything above floorY.
void drawRoom(Canvas& c, const Room& r) {
  const float w = width(c), h = height(c);
  Mask wall = blank(c);
  addRect(wall, 0, 0, w, r.floorY);
  const float grain = r.wall == Wall::Plaster ? 40.0f : 18.0f;
  c.fill(wall, shaded(r.wallColour.scaled(0.75f), r.wallColour, 0, r.floorY, grain, r.seed));
  Mask joints = blank(c);
  switch (r.wall) {
    case Wall::Stone:
      // Stone courses are 44 px tall. Vertical joints are staggered 45 px on odd rows and spaced
      // 90–110 px apart.
      for (int row = 0; row * 44.0f < r.floorY; ++row) {
        addRect(joints, 0, row * 44.0f, w, 3);
        for (float x = (row % 2) * 45.0f + 20 * rnd(row, 1, r.seed); x < w;
             x += 90 + 20 * rnd(static_cast<int>(x), 2, r.seed))
          addRect(joints, x, row * 44.0f, 3, 44);
      }
      break;
    case Wall::Timber:
      for (float x = 0; x < w; x += 64) addRect(joints, x, 0, 3, r.floorY);
      break;
    case Wall::Plaster:
      // Plaster gets dark timber posts 26 px wide every 300 px from x=60, and a rail at 62% of the
      // wall's height.
      for (float x = 60; x < w; x += 300) addRect(joints, x, 0, 26, r.floorY);
      addRect(joints, 0, r.floorY * 0.62f, w, 14);
      break;
    case Wall::Rock:
      for (int i = 0; i < 40; ++i) {
        const float x = rnd(i, 1, r.seed) * w, y = rnd(i, 2, r.seed) * r.floorY;
        addCapsule(joints, x, y, x + 40 * (rnd(i, 3, r.seed) - 0.5f), y + 60 * rnd(i, 4, r.seed), 1.5f);
      }
      break;
  }
  if (r.wall == Wall::Plaster) {
    c.fill(joints, mottled(rgb(0x4A2E1C), rgb(0x2A1A10), 12, r.seed + 4));  // timber posts and rail
  } else {
    c.fill(joints, solid(r.wallColour.scaled(0.45f)), Blend::Over, 0.7f);
  }
  // Skirting and floor.
  Mask floor = blank(c);
  addRect(floor, 0, r.floorY, w, h - r.floorY);
  c.fill(floor, shaded(r.floorColour.scaled(0.8f), r.floorColour, r.floorY, h, 20, r.seed + 1));
  Mask lines = blank(c);
  const float depth = h - r.floorY;
  switch (r.floor) {
    case Floor::Planks:
      // Plank lines are 40 px apart at the back edge and 110 px apart at the front, so they fan
      // out toward the viewer.
      for (int i = -12; i <= 12; ++i)
        addPolygon(lines, {{w / 2 + i * 40.0f - 1, r.floorY},
                           {w / 2 + i * 40.0f + 1, r.floorY},
                           {w / 2 + i * 110.0f + 2, h},
                           {w / 2 + i * 110.0f - 2, h}});
      break;
    case Floor::Flags:
    case Floor::Chequer:
      for (int row = 1; row < 7; ++row) {
        // Cross lines sit at depth·t², so rows widen toward the viewer. Row 1 is at depth/49 and
        // row 6 at 36·depth/49.
        const float t = row / 7.0f, y = r.floorY + depth * t * t;
        addRect(lines, 0, y, w, 2 + 2 * t);
      }
      for (int i = -10; i <= 10; ++i)
        addPolygon(lines, {{w / 2 + i * 60.0f - 1, r.floorY},
                           {w / 2 + i * 60.0f + 1, r.floorY},
                           {w / 2 + i * 150.0f + 2, h},
                           {w / 2 + i * 150.0f - 2, h}});
      break;
  }
  if (r.floor == Floor::Chequer) {
    Mask dark = blank(c);
    for (int y = static_cast<int>(r.floorY); y < c.height(); ++y) {
      // Taking the square root undoes the t² spacing above, so the dark rows change exactly at the
      // cross lines. For y at floorY+depth·(2/7)², t=2/7 and the row is 2.
      const float t = std::sqrt((y - r.floorY) / depth);
      const int row = static_cast<int>(t * 7);
      for (int x = 0; x < c.width(); ++x) {
        const float k = 60 + 90 * t;
        const int col = static_cast<int>(std::floor((x - w / 2) / k));
        // Negative columns still alternate, since % gives 0 only for even sums. The result is a
        // chequer on both sides of the centre.
        if ((row + col) % 2 == 0) dark.at(x, y) = 1;
      }
    }
    c.fill(dark, solid(rgb(0x000000)), Blend::Over, 0.3f);
  }
  // The lines are clipped to the floor, so the fanning lines never cross the wall.
  c.fill(intersected(lines, floor), solid(r.floorColour.scaled(0.4f)), Blend::Over, 0.7f);
  Mask skirting = blank(c);
  // The skirting runs from 14 px above floorY to 2 px below it, covering the seam between wall and
  // floor.
  addRect(skirting, 0, r.floorY - 14, w, 16);
  c.fill(skirting, solid(r.wallColour.scaled(0.5f)));
  bevel(c, skirting, 3, 0.4f);
  if (r.beams) {
    Mask beams = blank(c);
    addRect(beams, 0, 0, w, 34);
    // A 34 px band along the top, plus tapered brackets every 220 px.
    for (float x = 40; x < w; x += 220) addPolygon(beams, {{x, 0}, {x + 40, 0}, {x + 34, 60}, {x + 6, 60}});
    dropShadow(c, beams, 0, 8, 12, 0.6f);
    Canvas wood(c.width(), c.height());
    // The wood is painted on a canvas of its own and then drawn over the room.
    paintWood(wood, beams, r.seed + 7);
    c.draw(wood, 0, 0);
  }
  // A pool of the room's light is added at lightX on the floor line.
  c.fillAll(radialGradient(r.lightX, r.floorY, w * 0.55f, {{0, r.light.withAlpha(0.28f)}, {1, r.light.withAlpha(0)}}),
            Blend::Add);
  vignette(c, 0.5f, 0.5f);
}

void drawWindow(Canvas& c, float x, float y, float w, float h, bool arched, const Sky& outside, Color frame) {
  Mask opening = blank(c);
  if (arched) {
    // When arched, a rounded rectangle with radius w/2 gives a semicircular head, and the
    // rectangle below fills the rest of the height.
    addRoundRect(opening, x, y, w, std::min(h, w * 1.2f), w / 2);
    addRect(opening, x, y + w / 2, w, h - w / 2);
  } else {
    addRoundRect(opening, x, y, w, h, 4);
  }
  // The view: its own small sky with the body placed inside the opening.
  Canvas view(c.width(), c.height());
  // The sky is a copy, so the caller's sky is left unchanged. The body is moved to 62% across and
  // 30% down the opening. Its radius, 12% of the shorter side, is divided by the canvas height
  // because drawSky multiplies it back.
  Sky s = outside;
  if (s.bodyX >= 0) {
    s.bodyX = (x + w * 0.62f) / width(c);
    s.bodyY = (y + h * 0.3f) / height(c);
    s.bodyR = std::min(w, h) * 0.12f / height(c);
  }
  // Clouds are capped at 0.4, so the small view stays readable.
  s.clouds = std::min(s.clouds, 0.4f);
  // The horizon is the bottom of the opening; nothing is drawn below it in the view.
  drawSky(view, s, y + h);
  // Hills far off in the sky's light, the nearer ones darker.
  drawHills(view, y + h * 0.8f, h * 0.14f, w * 0.5f, mix(outside.horizon, rgb(0x3A4A3A), 0.6f),
            mix(outside.middle, rgb(0x1A2418), 0.7f), 3);
  drawHills(view, y + h * 0.95f, h * 0.1f, w * 0.3f, mix(outside.top, rgb(0x1A2A16), 0.6f), rgb(0x0E140C), 4);
  // The view is clipped to the opening after all its layers are drawn.
  view.clipTo(opening);
  // The reveal is a 16 px frame round the opening, painted before the view is drawn in.
  Mask reveal = subtracted(grown(opening, 16), opening);
  c.fill(reveal, shaded(frame.scaled(1.15f), frame.scaled(0.7f), y - 16, y + h + 16, 10, 5));
  bevel(c, reveal, 5, 0.5f);
  c.draw(view, 0, 0);
  c.fillAll(radialGradient(x + w / 2, y + h / 2, std::max(w, h),
                           {{0, outside.horizon.withAlpha(0.18f)}, {1, outside.horizon.withAlpha(0)}}),
            Blend::Add);
  Mask bars = blank(c);
  addRect(bars, x + w / 2 - 3, y, 6, h);
  addRect(bars, x, y + h * 0.55f, w, 5);
  // The centre bar and a bar at 55% are always drawn; square windows also get a bar at 25%.
  if (!arched) addRect(bars, x, y + h * 0.25f, w, 4);
  c.fill(intersected(bars, opening), solid(rgb(0x1A1410)));
  Mask sill = blank(c);
  addRect(sill, x - 22, y + h + 8, w + 44, 12);
  c.fill(sill, solid(frame.scaled(0.9f)));
  bevel(c, sill, 3, 0.5f);
}

void drawTable(Canvas& c, float x, float y, float w, float h, std::uint32_t seed) {
  Mask table = blank(c);
  // A 14 px top with two 12 px legs, each set 12 px in from its end.
  addRect(table, x, y, w, 14);
  addRect(table, x + 12, y + 14, 12, h - 14);
  addRect(table, x + w - 24, y + 14, 12, h - 14);
  dropShadow(c, table, 4, 8, 8, 0.5f);
  Canvas wood(c.width(), c.height());
  paintWood(wood, table, seed);
  c.draw(wood, 0, 0);
  bevel(c, table, 3, 0.4f);
}

void drawShelf(Canvas& c, float x, float y, float w, float h, int rows, std::uint32_t seed) {
  Mask frame = blank(c);
  addRect(frame, x, y, w, h);
  dropShadow(c, frame, 4, 6, 10, 0.5f);
  Canvas wood(c.width(), c.height());
  paintWood(wood, frame, seed);
  c.draw(wood, 0, 0);
  // The 16 px frame margin is shared equally among the rows.
  const float rowH = (h - 16) / rows;
  for (int r = 0; r < rows; ++r) {
    Mask back = blank(c);
    addRect(back, x + 8, y + 8 + r * rowH, w - 16, rowH - 8);
    c.fill(back, solid(rgb(0x1A100A)));
    float bx = x + 10;
    int i = 0;
    // Books are stood side by side with 1 px gaps until they come within 20 px of the right edge.
    while (bx < x + w - 20) {
      // Width is 7–15 px and height is 60–95% of the row's usable height. Adding r·31 to the key
      // makes each row differ.
      const float bw = 7 + 8 * rnd(i + r * 31, 1, seed), bh = (rowH - 10) * (0.6f + 0.35f * rnd(i + r * 31, 2, seed));
      Mask book = blank(c);
      // A book's foot lies at y+(r+1)·rowH, the same line as the bottom of the dark back, so each
      // book stands on the shelf.
      addRect(book, bx, y + r * rowH + rowH - bh, bw, bh);
      const Color tones[] = {rgb(0x7A2A1A), rgb(0x2A4A6A), rgb(0x3A5A2A), rgb(0x6A4A1A), rgb(0x4A2A4A)};
      // The tone cycles with i+r, so the rows do not all start alike. Brightness varies from 80%
      // to 120%.
      c.fill(book, solid(tones[(i + r) % 5].scaled(0.8f + 0.4f * rnd(i, 3, seed))));
      bx += bw + 1;
      ++i;
    }
  }
  bevel(c, frame, 3, 0.4f);
}

void drawLanternEmblem(Canvas& c, float cx, float top, float h) {
  // The lantern is half as wide as it is tall. From the top: a ring at 6%, the cap to 30%, the
  // glass body from 34% to 80%, and the base to the bottom.
  const float w = h * 0.5f;
  Mask ring = blank(c);
  addRing(ring, cx, top + h * 0.06f, h * 0.06f, h * 0.035f);
  Mask cap = blank(c);
  addPolygon(cap, {{cx, top + h * 0.1f}, {cx + w * 0.56f, top + h * 0.3f}, {cx - w * 0.56f, top + h * 0.3f}});
  addRoundRect(cap, cx - w * 0.6f, top + h * 0.28f, w * 1.2f, h * 0.06f, h * 0.02f);
  Mask body = blank(c);
  addPolygon(body, {{cx - w * 0.46f, top + h * 0.34f},
                    {cx + w * 0.46f, top + h * 0.34f},
                    {cx + w * 0.38f, top + h * 0.8f},
                    {cx - w * 0.38f, top + h * 0.8f}});
  Mask base = blank(c);
  addRoundRect(base, cx - w * 0.56f, top + h * 0.8f, w * 1.12f, h * 0.07f, h * 0.02f);
  addPolygon(base, {{cx - w * 0.3f, top + h * 0.86f},
                    {cx + w * 0.3f, top + h * 0.86f},
                    {cx + w * 0.4f, top + h},
                    {cx - w * 0.4f, top + h}});
  // The panes glow warm, brightest round the flame; the light spills past the cage.
  const float flameY = top + h * 0.6f;
  glow(c, body, h * 0.25f, rgb(0xFFB040), 0.55f);
  // The panes take a radial gradient centred on the flame at 60% height: near white at the centre,
  // darkening toward the rim.
  c.fill(body, radialGradient(cx, flameY, w * 0.6f, {{0, rgb(0xFFF2B0)}, {0.6f, rgb(0xF0A030)}, {1, rgb(0xA04A10)}}));
  Mask flame = blank(c);
  std::vector<Point> tongue{{cx, flameY - h * 0.15f}};
  // Two quadratic curves join into a tongue, from 15% of h above the flame centre to 8% below it.
  appendQuadratic(tongue, {cx, flameY - h * 0.15f}, {cx + w * 0.2f, flameY}, {cx, flameY + h * 0.08f}, 8);
  appendQuadratic(tongue, {cx, flameY + h * 0.08f}, {cx - w * 0.2f, flameY}, {cx, flameY - h * 0.15f}, 8);
  addPolygon(flame, tongue);
  c.fill(flame, solid(rgb(0xFFFFF0)));
  // The cage: the body's rim and two bars down the front.
  Mask bars = subtracted(body, shrunk(body, std::max(1.5f, h * 0.035f)));
  for (float u : {-0.15f, 0.15f})
    addCapsule(bars, cx + w * u * 1.1f, top + h * 0.34f, cx + w * u * 0.9f, top + h * 0.8f, std::max(1.0f, h * 0.016f));
  // Ring, cap, cage and base share one shadow and one gold paint. Only cap and base are bevelled.
  const Mask metal = united(united(ring, cap), united(bars, base));
  dropShadow(c, metal, 1, 2, std::max(1.5f, h * 0.02f), 0.5f);
  paintGold(c, metal, top, top + h);
  bevel(c, united(cap, base), std::max(1.0f, h * 0.02f), 0.4f);
}

void drawHangingBanner(Canvas& c, float x, float y, float w, float h, Color cloth, Color trim, Emblem emblem) {
  Mask rod = blank(c);
  addCapsule(rod, x - 10, y, x + w + 10, y, 4);
  Mask banner = blank(c);
  // The bottom edge rises to a notch at 86% of the height in the middle.
  addPolygon(banner, {{x, y}, {x + w, y}, {x + w, y + h}, {x + w / 2, y + h * 0.86f}, {x, y + h}});
  dropShadow(c, banner, 4, 6, 8, 0.5f);
  c.fill(banner, linearGradient(x, 0, x + w, 0, {{0, cloth.scaled(0.7f)}, {0.4f, cloth}, {1, cloth.scaled(0.6f)}}));
  c.fill(subtracted(banner, shrunk(banner, 5)), solid(trim));
  if (emblem == Emblem::Lantern) {
    // The lantern is drawn 0.9w tall at 17% down the banner. Any other emblem gives a six-point
    // star in the trim colour at 38%.
    drawLanternEmblem(c, x + w / 2, y + h * 0.17f, w * 0.9f);
  } else {
    Mask star = blank(c);
    addPolygon(star, starPoints(x + w / 2, y + h * 0.38f, 6, w * 0.22f, w * 0.1f));
    c.fill(star, solid(trim));
  }
  // The rod is painted last, so it lies over the banner's top edge.
  paintGold(c, rod, y - 4, y + 4);
}

void addFlame(Mask& m, float x, float base, float width, float height, float lean) {
  std::vector<Point> pts{{x - width / 2, base}};
  // The left side rises to the tip at (x+lean, base−height), and the right side comes back down.
  appendQuadratic(pts, {x - width / 2, base}, {x - width * 0.6f, base - height * 0.55f}, {x + lean, base - height}, 10);
  appendQuadratic(pts, {x + lean, base - height}, {x + width * 0.5f, base - height * 0.45f}, {x + width / 2, base}, 10);
  // The bottom curves out about a quarter of the width below the base.
  appendQuadratic(pts, {x + width / 2, base}, {x, base + width * 0.25f}, {x - width / 2, base}, 6);
  addPolygon(m, pts);
}

void drawFire(Canvas& c, float x, float base, float width, float height, int tongues, std::uint32_t seed) {
  Mask outer = blank(c), middle = blank(c), inner = blank(c);
  // Each tongue is 1.5 times its equal share of the width, so neighbours overlap. max(1, …) keeps
  // zero tongues from dividing by zero, and then nothing is drawn.
  const float tongue = width / std::max(1, tongues) * 1.5f;
  for (int i = 0; i < tongues; ++i) {
    // A single tongue sits in the centre, which avoids dividing by tongues−1.
    const float u = tongues == 1 ? 0.5f : static_cast<float>(i) / (tongues - 1);
    // Centres are spread evenly, so the outer tongues' edges meet the given width. For example,
    // width 100 with 6 tongues gives tongue 25 and centres from x−37.5 to x+37.5, 15 px apart.
    const float fx = x - width / 2 + tongue / 2 + (width - tongue) * u;
    const float lean = (hash01(static_cast<std::uint32_t>(i), 1, seed) - 0.5f) * tongue * 0.8f;
    const float edge = std::abs(u - 0.5f) * 2;
    // Height is 65–100% of the given height, cut by up to 45% toward the edges: an edge tongue
    // keeps 55%.
    const float h = height * (0.65f + 0.35f * hash01(static_cast<std::uint32_t>(i), 2, seed)) * (1 - 0.45f * edge);
    addFlame(outer, fx, base, tongue, h, lean);
    addFlame(middle, fx, base, tongue * 0.66f, h * 0.68f, lean * 0.7f);
    addFlame(inner, fx, base, tongue * 0.36f, h * 0.38f, lean * 0.4f);
  }
  const Color warm = rgb(0xFF7A18), hot = rgb(0xFFE890);
  // The outer glow is added first; then come the red-orange outer flame, the yellow middle and the
  // white blurred core.
  c.fill(glowFor(outer, height * 0.35f, warm).alphaMask(), solid(warm), Blend::Add, 0.6f);
  c.fill(outer, linearGradient(0, base - height, 0, base, {{0, rgb(0xD84A10)}, {1, warm}}));
  c.fill(middle, linearGradient(0, base - height, 0, base, {{0, mix(warm, hot, 0.5f)}, {1, hot}}));
  c.fill(blurred(inner, 1), solid(rgb(0xFFFFF4)));
}

void drawHearth(Canvas& c, float x, float floorY, float w, float h, bool burning) {
  Mask stone = blank(c);
  addRect(stone, x, floorY - h, w, h);
  addRect(stone, x - 16, floorY - h - 16, w + 32, 20);
  dropShadow(c, stone, 0, 6, 10, 0.5f);
  // The fixed seeds here (44, 703, 701) give every hearth the same stone, logs and fire.
  c.fill(stone, shaded(rgb(0x8A8278), rgb(0x4A443E), floorY - h, floorY, 10, 44));
  bevel(c, stone, 5, 0.4f);
  Mask mouth = blank(c);
  // The dark mouth reaches 4 px below the floor line, so no stone shows under the fire.
  addRoundRect(mouth, x + w * 0.16f, floorY - h * 0.72f, w * 0.68f, h * 0.72f + 4, w * 0.2f);
  c.fill(mouth, solid(rgb(0x140A06)));
  if (burning) {
    // Logs on the fire dogs, the fire licking up round them.
    Mask logs = blank(c);
    addCapsule(logs, x + w * 0.28f, floorY - 10, x + w * 0.7f, floorY - 20, 9);
    addCapsule(logs, x + w * 0.32f, floorY - 20, x + w * 0.72f, floorY - 9, 9);
    Canvas wood(c.width(), c.height());
    paintWood(wood, logs, 703);
    c.draw(wood, 0, 0);
    // The logs are darkened to 65% before the fire is drawn over them.
    c.fill(logs, solid(rgb(0x000000)), Blend::Over, 0.35f);
    // The fire sits 8 px above the floor. It is half the hearth's width and 52% of its height,
    // with six tongues.
    drawFire(c, x + w / 2, floorY - 8, w * 0.5f, h * 0.52f, 6, 701);
    c.fillAll(radialGradient(x + w / 2, floorY - h * 0.3f, w * 1.6f, {{0, rgb(0xFF9040, 0.3f)}, {1, rgb(0xFF9040, 0)}}),
              Blend::Add);
  }
}

void drawCandleStand(Canvas& c, float x, float floorY, float h) {
  Mask stand = blank(c);
  addRect(stand, x - 3, floorY - h, 6, h);
  // A shaft, a triangular foot 36 px wide, and an elliptical drip pan at the top.
  addPolygon(stand, {{x - 18, floorY}, {x, floorY - 22}, {x + 18, floorY}});
  addEllipse(stand, x, floorY - h, 14, 4);
  paintGold(c, stand, floorY - h, floorY);
  Mask candle = blank(c);
  // The candle ends 2 px above the pan. The flame sits 10 px above the candle's top, and its glow
  // is laid under the flame.
  addRect(candle, x - 5, floorY - h - 34, 10, 32);
  c.fill(candle, solid(rgb(0xF4E8C8)));
  Mask flame = blank(c);
  addEllipse(flame, x, floorY - h - 44, 4, 9);
  c.fillAll(radialGradient(x, floorY - h - 44, 80, {{0, rgb(0xFFC060, 0.45f)}, {1, rgb(0xFFC060, 0)}}), Blend::Add);
  c.fill(flame, solid(rgb(0xFFF0B0)));
}

void drawColumn(Canvas& c, float x, float top, float bottom, float w, Color stone) {
  Mask column = blank(c);
  addRect(column, x - w / 2, top, w, bottom - top);
  // The capital and base are slabs 10 px wider than the shaft on each side.
  addRect(column, x - w / 2 - 10, top - 4, w + 20, 18);
  addRect(column, x - w / 2 - 10, bottom - 16, w + 20, 18);
  dropShadow(c, column, 8, 0, 12, 0.5f);
  // The highlight sits 35% across, so the shaft looks lit from the left.
  c.fill(column, linearGradient(x - w / 2, 0, x + w / 2, 0,
                                {{0, stone.scaled(0.7f)}, {0.35f, stone.scaled(1.15f)}, {1, stone.scaled(0.55f)}}));
  bevel(c, column, 4, 0.3f);
}

void drawArcade(Canvas& c, float x0, float x1, float top, float bottom, int arches, Color stone, const Sky& outside) {
  // Piers take 18% of each arch's span.
  const float span = (x1 - x0) / arches, pier = span * 0.18f;
  Mask openings = blank(c);
  for (int i = 0; i < arches; ++i) {
    const float ox = x0 + i * span + pier / 2, ow = span - pier;
    addRoundRect(openings, ox, top + 20, ow, (bottom - top) * 0.6f, ow / 2);
    // A round head of radius ow/2 plus a rectangle reaching past the bottom. The intersection
    // below cuts everything at bottom.
    addRect(openings, ox, top + 20 + ow / 2, ow, bottom - top);
  }
  Mask keep = blank(c);
  addRect(keep, 0, 0, width(c), bottom);
  openings = intersected(openings, keep);
  Canvas view(c.width(), c.height());
  Sky s = outside;
  // Clouds are capped at 0.3 and the horizon sits at the bottom of the arcade.
  s.clouds = std::min(s.clouds, 0.3f);
  drawSky(view, s, bottom);
  // The garth beyond: a lawn with a low hedge.
  Mask lawn = blank(c);
  // The lawn covers the lowest 28% of the arcade's height and runs down the canvas.
  addRect(lawn, 0, bottom - (bottom - top) * 0.28f, width(c), height(c));
  view.fill(lawn, mottled(rgb(0x2A4A2A), rgb(0x1A2E1A), 16, 71));
  view.clipTo(openings);
  c.draw(view, 0, 0);
  // The low wall the arcade stands on.
  Mask parapet = blank(c);
  addRect(parapet, x0, bottom - 56, x1 - x0, 56);
  c.fill(parapet, shaded(stone.scaled(0.9f), stone.scaled(0.6f), bottom - 56, bottom, 12, 72));
  bevel(c, parapet, 4, 0.4f);
  // arches+1 columns stand at each pier centre, both ends included. They rise from 45% down, so
  // the arch heads seem to spring from them.
  for (int i = 0; i <= arches; ++i)
    drawColumn(c, x0 + i * span, top + (bottom - top) * 0.45f, bottom, pier * 0.7f, stone);
}

void drawRug(Canvas& c, float cx, float y, float w, float h, Color colour) {
  Mask rug = blank(c);
  // The far edge is 72% of the near edge's width, so the rug lies flat in perspective.
  addPolygon(rug, {{cx - w * 0.36f, y}, {cx + w * 0.36f, y}, {cx + w / 2, y + h}, {cx - w / 2, y + h}});
  c.fill(rug, linearGradient(0, y, 0, y + h, {{0, colour.scaled(0.7f)}, {1, colour}}));
  // The border is the rug minus a copy shrunk by 8 px, painted in darker gold.
  Mask border = subtracted(rug, shrunk(rug, 8));
  c.fill(border, solid(palette::gold.scaled(0.8f)));
}

}  // namespace pack::place
