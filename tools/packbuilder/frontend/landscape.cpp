/*
 * Paints a storybook landscape back to front onto one canvas, with every size and offset scaled by
 * u against a 1024 x 768 reference. The layers are sky, clouds, stars, moon and halo, far hills
 * and mist, an optional castle, then either sea with glitter or near hills, then foreground pines,
 * fireflies and a vignette. Every random placement reads hash01 or fbm with the style's seed plus
 * a per-layer offset, so each layer draws on its own values.
 */
#include "frontend/landscape.h"

#include <algorithm>
#include <cmath>

#include "art/style.h"

namespace pack {

using namespace art;

namespace {

// Hermite ease between a and b, clamped outside them; with a = 0, b = 10 and v = 5, t = 0.5 and
// the result is 0.5. a must differ from b.
float smoothStep(float a, float b, float v) {
  float t = std::clamp((v - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A ridge from the left edge to the right edge, closed along the bottom of the picture.
std::vector<Point> ridge(int w, int h, float baseY, float amplitude, float period, std::uint32_t seed) {
  std::vector<Point> pts;
  // Samples start and end 8 pixels outside the picture, so the ridge has no gap at either edge.
  for (int x = -8; x <= w + 8; x += 6) {
    float n = fbm(x / period, 0.5f, 4, seed);
    pts.push_back({static_cast<float>(x), baseY - n * amplitude});
  }
  // The two closing corners lie below the picture, so the filled shape covers everything under the
  // ridge line.
  pts.push_back({static_cast<float>(w + 8), static_cast<float>(h + 2)});
  pts.push_back({-8.0f, static_cast<float>(h + 2)});
  return pts;
}

void drawCastle(Canvas& c, float cx, float groundY, float u, const LandscapeStyle& s) {
  Mask body(c.width(), c.height());
  struct Tower {
    float dx, width, height;
    bool roof;
  };
  // The first five towers have spires and flags; the last three are low walls that get battlements
  // instead.
  const Tower towers[] = {{-95, 34, 150, true}, {-52, 40, 215, true}, {0, 56, 290, true},   {50, 40, 190, true},
                          {92, 30, 130, true},  {-75, 60, 95, false}, {28, 80, 120, false}, {72, 50, 80, false}};
  for (const Tower& t : towers) {
    float x = cx + t.dx * u, wdt = t.width * u, top = groundY - t.height * u;
    addRect(body, x - wdt / 2, top, wdt, groundY - top + 4 * u);
    if (t.roof) {
      addPolygon(body, {{x - wdt * 0.62f, top + 2 * u}, {x, top - wdt * 1.5f}, {x + wdt * 0.62f, top + 2 * u}});
      addCapsule(body, x, top - wdt * 1.5f, x, top - wdt * 1.5f - 16 * u, 2 * u);  // flag pole
      addPolygon(
          body,
          {{x, top - wdt * 1.5f - 16 * u}, {x + 14 * u, top - wdt * 1.5f - 12 * u}, {x, top - wdt * 1.5f - 8 * u}});
    } else {
      // Battlements.
      for (float bx = x - wdt / 2; bx < x + wdt / 2 - 4 * u; bx += 10 * u) addRect(body, bx, top - 7 * u, 6 * u, 8 * u);
    }
  }
  Color dark = mix(s.nearHills, Color(0.02f, 0.01f, 0.05f), 0.55f);
  // The gradient spans 300u above the ground, just over the tallest tower's 290u.
  c.fill(body, linearGradient(0, groundY - 300 * u, 0, groundY, {{0, mix(dark, s.moonColor, 0.12f)}, {1, dark}}));
  // Lit windows.
  Mask windows(c.width(), c.height());
  // Windows use only the five spired towers (i % 5), and about three in ten candidates are
  // skipped.
  for (int i = 0; i < 22; ++i) {
    const Tower& t = towers[i % 5];
    float x = cx + t.dx * u + (hash01(i, 1, s.seed) - 0.5f) * t.width * u * 0.5f;
    float y = groundY - (0.2f + 0.65f * hash01(i, 2, s.seed)) * t.height * u;
    if (hash01(i, 3, s.seed) < 0.3f) continue;
    addRoundRect(windows, x - 2.5f * u, y - 5 * u, 5 * u, 10 * u, 2.5f * u);
  }
  // The glow goes down first, so the solid pane sits on top of its halo.
  glow(c, windows, 10 * u, rgb(0xFFB347), 0.9f, Blend::Add);
  c.fill(windows, solid(rgb(0xFFE3A0)));
}

void addPineShape(Mask& m, float x, float groundY, float height, float u) {
  float w = height * 0.42f;
  // The trunk, then four triangular tiers, each 0.2 of the height lower and wider than the one
  // above.
  addRect(m, x - 3 * u, groundY - height * 0.2f, 6 * u, height * 0.25f);
  for (int tier = 0; tier < 4; ++tier) {
    float top = groundY - height + tier * height * 0.2f;
    float bottom = top + height * 0.38f;
    float half = w * (0.35f + 0.2f * tier);
    addPolygon(m, {{x, top}, {x + half, bottom}, {x - half, bottom}});
  }
}

}  // namespace

LandscapeStyle sceneStyle() {
  LandscapeStyle s;
  s.seed = 7;
  s.skyTop = rgb(0x0E0C2A);
  s.skyMiddle = rgb(0x3A2461);
  s.horizon = rgb(0xD98A4A);
  s.farHills = rgb(0x3C2F63);
  s.nearHills = rgb(0x1F2140);
  s.foreground = rgb(0x0C0B16);
  s.moonColor = rgb(0xFFF1C9);
  s.moonX = 0.83f;
  s.moonY = 0.17f;
  return s;
}

Canvas drawLandscape(int w, int h, const LandscapeStyle& s) {
  Canvas c(w, h);
  // At 800 x 600, u = min(0.781, 0.781) = 0.781; at 1024 x 512 the height limits it to 0.667, so
  // nothing overflows the shorter side.
  const float u = std::min(w / 1024.0f, h / 768.0f);
  c.fillAll(linearGradient(0, 0, 0, h * 0.72f, {{0, s.skyTop}, {0.55f, s.skyMiddle}, {1, s.horizon}}));

  // Drifting clouds, lit from below by the horizon.
  Mask clouds(w, h);
  // Clouds fill only the top 62% and fade in over the top 0.15h, so none touch the top edge.
  for (int y = 0; y < static_cast<int>(h * 0.62f); ++y)
    for (int x = 0; x < w; ++x)
      clouds.at(x, y) = smoothStep(0.55f, 0.82f, fbm(x / (340 * u), y / (80 * u), 5, s.seed + 1)) * 0.55f *
                        smoothStep(0, 0.15f * h, static_cast<float>(y));
  c.fill(clouds, linearGradient(0, 0, 0, h * 0.6f,
                                {{0, mix(s.skyMiddle, s.skyTop, 0.3f)}, {1, mix(s.skyMiddle, s.horizon, 0.6f)}}));

  if (s.stars) {
    Mask stars(w, h);
    // The star count scales with area: 420 at 1024 x 768, and 800 x 600 gives 420 x 480000 /
    // 786432 = 256.
    int count = static_cast<int>(420 * (w * h) / (1024.0f * 768.0f));
    for (int i = 0; i < count; ++i) {
      float x = hash01(i, 11, s.seed) * w, y = hash01(i, 12, s.seed) * h * 0.6f;
      float r = (0.5f + hash01(i, 13, s.seed) * 0.9f) * u;
      addEllipse(stars, x, y, r, r);
    }
    Mask fade(w, h);
    // The stars are at full strength above 0.25h and gone by 0.6h.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) fade.at(x, y) = 1 - smoothStep(0.25f * h, 0.6f * h, static_cast<float>(y));
    c.fill(intersected(stars, fade), solid(rgb(0xFFF6E0)), Blend::Add, 0.9f);
    sparkles(c, static_cast<int>(18 * u * u + 6), 0, 0, static_cast<float>(w), h * 0.4f, 5 * u, 13 * u, rgb(0xFFF3D0),
             s.seed + 5);
  }

  // Moon (or sun) with its halo.
  float mx = s.moonX * w, my = s.moonY * h, mr = s.moonRadius * h;
  // An additive halo five moon radii wide brightens the sky around the moon.
  c.fillAll(
      radialGradient(
          mx, my, mr * 5,
          {{0, s.moonColor.withAlpha(0.45f)}, {0.35f, s.moonColor.withAlpha(0.12f)}, {1, s.moonColor.withAlpha(0)}}),
      Blend::Add);
  Mask moon(w, h);
  addEllipse(moon, mx, my, mr, mr);
  // Noise darkens patches of the disc to 82% for a mottled surface.
  c.fill(moon, [&](float x, float y) {
    float n = fbm(x / (mr * 0.5f), y / (mr * 0.5f), 4, s.seed + 9);
    return mix(s.moonColor, s.moonColor.scaled(0.82f), smoothStep(0.45f, 0.75f, n));
  });

  // Far hills with mist at their feet.
  Mask far(w, h);
  addPolygon(far, ridge(w, h, h * 0.66f, h * 0.2f, 300 * u, s.seed + 2));
  c.fill(far, linearGradient(0, h * 0.45f, 0, h * 0.75f, {{0, s.farHills}, {1, mix(s.farHills, s.horizon, 0.45f)}}));
  // The mist is an additive-free band over the far hills' feet, strongest at about 0.69h.
  c.fillAll(
      linearGradient(0, h * 0.58f, 0, h * 0.76f,
                     {{0, s.horizon.withAlpha(0)}, {0.6f, s.horizon.withAlpha(0.28f)}, {1, s.horizon.withAlpha(0)}}));

  float groundY = h * 0.74f;
  if (s.castle) {
    float cx = s.castleX * w;
    Mask mound(w, h);
    addEllipse(mound, cx, groundY + 40 * u, 190 * u, 70 * u);
    // The castle stands 12u above the ground line, and the mound painted after it hides the bases
    // of its towers.
    drawCastle(c, cx, groundY - 12 * u, u, s);
    c.fill(mound, solid(s.nearHills));
  }

  // The sea replaces the near hills.
  if (s.sea) {
    float seaTop = h * 0.7f;
    Mask sea(w, h);
    addRect(sea, 0, seaTop, static_cast<float>(w), h - seaTop);
    c.fill(sea, linearGradient(0, seaTop, 0, static_cast<float>(h),
                               {{0, mix(s.horizon, s.skyMiddle, 0.5f)}, {1, s.skyTop}}));
    // Moonlight glitter on the water below the moon.
    Mask glitter(w, h);
    for (int i = 0; i < 260; ++i) {
      float t = hash01(i, 21, s.seed);
      // One value t sets both depth and spread, so glitter nearer the bottom spreads wider and
      // streaks longer, a cone opening downward from below the moon.
      float y = seaTop + t * (h - seaTop);
      float spread = (20 + t * 120) * u;
      float x = mx + (hash01(i, 22, s.seed) - 0.5f) * 2 * spread;
      addRoundRect(glitter, x - 6 * u, y, 12 * u * (0.5f + t), 1.6f * u, 0.8f * u);
    }
    c.fill(glitter, solid(s.moonColor), Blend::Add, 0.7f);
  } else {
    Mask near(w, h);
    addPolygon(near, ridge(w, h, h * 0.8f, h * 0.1f, 210 * u, s.seed + 3));
    c.fill(near, linearGradient(0, h * 0.68f, 0, static_cast<float>(h),
                                {{0, s.nearHills}, {1, mix(s.nearHills, s.foreground, 0.7f)}}));
  }

  // Foreground: ground and pines along both edges.
  Mask fg(w, h);
  addPolygon(fg, ridge(w, h, h * 0.93f, h * 0.05f, 120 * u, s.seed + 4));
  // 9 x treeLine is truncated; even indices stand at the left edge and odd ones at the right, each
  // within 16% of the width inward.
  int trees = static_cast<int>(9 * s.treeLine);
  for (int i = 0; i < trees; ++i) {
    float side = (i % 2 == 0) ? 0.0f : 1.0f;
    float x = side * w + (side > 0 ? -1 : 1) * (hash01(i, 31, s.seed) * 0.16f * w);
    float height = (180 + 220 * hash01(i, 32, s.seed)) * u;
    addPineShape(fg, x, h * 0.95f, height, u);
  }
  c.fill(fg, solid(s.foreground));

  // Fireflies and a last wash of depth.
  for (int i = 0; i < s.fireflies; ++i) {
    float x = hash01(i, 41, s.seed) * w, y = h * (0.62f + 0.35f * hash01(i, 42, s.seed));
    float r = (2 + 3 * hash01(i, 43, s.seed)) * u;
    // The dot mask's half size of 10r + 2 holds the 3r ellipse plus its 3r blur. The fractional
    // offset keeps the subpixel position that the integer placement below drops.
    int half = static_cast<int>(r * 10) + 2;
    Mask dot(2 * half, 2 * half);
    addEllipse(dot, half + (x - std::floor(x)), half + (y - std::floor(y)), r * 3, r * 3);
    c.fill(blurred(dot, r * 3), solid(rgb(0xC8FF7A)), Blend::Add, 0.35f, static_cast<int>(x) - half,
           static_cast<int>(y) - half);
    sparkle(c, x, y, r * 2.2f, rgb(0xF4FFC8), 0.8f);
  }
  // The vignette comes last, so it darkens every layer.
  vignette(c, 0.55f, 0.5f);
  return c;
}

}  // namespace pack
