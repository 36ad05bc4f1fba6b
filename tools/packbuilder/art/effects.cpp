/*
 * Builds the house materials and lighting from deterministic hashed noise. valueNoise interpolates
 * hashed corner values per grid cell and caches the last cell per seed. fbm sums several octaves
 * of it. The paint makers return lambdas that capture their parameters by value and call the noise
 * for each pixel. The lighting functions (bevel, glow, dropShadow, vignette, sparkle) build a
 * coverage mask from shapes.h operations and hand it to Canvas::fill with a solid colour and a
 * blend mode.
 */
#include "art/effects.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Cubic smoothstep, 3t² - 2t³. It maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero slope at both
// ends, so neighbouring noise cells meet without a crease.
float smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float valueNoise(float x, float y, std::uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  // The float cell index goes through int32 before uint32, so negative cells wrap to large
  // unsigned values instead of being undefined conversions.
  auto ix = static_cast<std::uint32_t>(static_cast<std::int32_t>(fx));
  auto iy = static_cast<std::uint32_t>(static_cast<std::int32_t>(fy));
  float tx = smooth(x - fx), ty = smooth(y - fy);
  // Neighbouring pixels mostly fall in the same cell: the last cell's corners are kept per seed (a few
  // seeds, as the octaves of fbm take turns).
  struct Cell {
    std::uint32_t seed = 0, ix = 0, iy = 0;
    bool known = false;
    float corner[4] = {};
  };
  thread_local Cell cells[16];
  // The slot comes from the top four bits of the multiplied seed, giving 16 slots per thread.
  // Seeds that share a slot only cost a recomputation; the key check below keeps results correct.
  Cell& cell = cells[(seed * 0x9E3779B1U) >> 28];
  if (!cell.known || cell.seed != seed || cell.ix != ix || cell.iy != iy) {
    const std::uint32_t s = hashing::mixedSeed(seed);
    // Each row term is mixed once and shared by two corners. Because hash01 XORs its terms,
    // hash01Mixed(ix, mixedB(iy) ^ mixedSeed(seed)) equals hash01(ix, iy, seed).
    const std::uint32_t row0 = hashing::mixedB(iy) ^ s, row1 = hashing::mixedB(iy + 1) ^ s;
    cell = {seed,
            ix,
            iy,
            true,
            {hashing::hash01Mixed(ix, row0), hashing::hash01Mixed(ix + 1, row0), hashing::hash01Mixed(ix, row1),
             hashing::hash01Mixed(ix + 1, row1)}};
  }
  const float a = cell.corner[0], b = cell.corner[1], c = cell.corner[2], d = cell.corner[3];
  // Bilinear blend: the top edge a→b and the bottom edge c→d are each interpolated by tx, then the
  // two are blended by ty. The result is a convex mix of corners in [0, 1), so it stays in that
  // range.
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed (i * 101 apart), and the coordinates are stretched about 2x
    // with an offset. Octaves therefore do not line up on the same lattice.
    sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101U) * amp;
    norm += amp;
    x = x * 2.03f + 17.1f;
    y = y * 2.07f + 5.3f;
    amp *= 0.5f;
  }
  // Dividing by the summed amplitudes keeps the result in 0..1. For 3 octaves the weights are 0.5,
  // 0.25 and 0.125, and norm is 0.875. With zero or negative octaves the function returns 0.
  return norm > 0 ? sum / norm : 0;
}

Paint parchmentPaint(std::uint32_t seed, float scale) {
  return [=](float x, float y) {
    float n = fbm(x / (90 * scale), y / (90 * scale), 5, seed);
    float fine = valueNoise(x / (3 * scale), y / (3 * scale), seed + 7);
    float stain = fbm(x / (260 * scale), y / (260 * scale), 3, seed + 31);
    // The mix weight is 0.2 + 0.9n, clamped. n = 0 gives mostly dark parchment, and n at or above
    // about 0.89 gives full light parchment.
    Color c = mix(palette::parchmentDark, palette::parchment, std::clamp(0.35f + n * 0.9f - 0.15f, 0.0f, 1.0f));
    c = c.scaled(0.93f + fine * 0.09f);
    // Stains start above 0.62. For example, stain 0.82 blends halfway toward the darkened tone.
    if (stain > 0.62f) c = mix(c, palette::parchmentDark.scaled(0.85f), std::min(1.0f, (stain - 0.62f) * 2.5f));
    return c;
  };
}

Paint woodPaint(std::uint32_t seed, Color dark, Color light, float scale) {
  return [=](float x, float y) {
    float warp = fbm(x / (160 * scale), y / (40 * scale), 3, seed) * 6.0f;
    // The sine runs across y and fbm noise bends it, so the grain lines run along x. The noise is
    // stretched four times more along x than y (160 vs 40), which keeps the bends long.
    float grain = 0.5f + 0.5f * std::sin((y / (3.2f * scale)) + warp * 2.2f);
    float streak = fbm(x / (220 * scale), y / (4 * scale), 3, seed + 13);
    float t = std::clamp(grain * 0.45f + streak * 0.75f - 0.2f, 0.0f, 1.0f);
    return mix(dark, light, t);
  };
}

Paint goldPaint(float top, float bottom) {
  std::vector<GradientStop> stops = {{0.0f, palette::goldLight},
                                     {0.35f, palette::gold},
                                     {0.55f, palette::goldDark},
                                     {0.75f, palette::gold},
                                     {1.0f, palette::goldLight.scaled(0.9f)}};
  return linearGradient(0, top, 0, bottom, std::move(stops));
}

Paint gemPaint(float cx, float cy, float radius, Color base) {
  return [=](float x, float y) {
    float dx = (x - cx) / radius, dy = (y - cy) / radius;
    float d = std::sqrt(dx * dx + dy * dy);
    // Facets: the angle split into eight wedges, each a slightly different brightness.
    float ang = std::atan2(dy, dx);
    // (ang + π) / (π/4) lies in 0..8. The mask & 7 folds the single value 8 (ang = π) back to
    // facet 0.
    int facet = static_cast<int>(std::floor((ang + kPi) / (kPi / 4))) & 7;
    // (facet * 5) % 8 permutes 0..7, so neighbouring wedges differ in brightness: facets 0, 1, 2,
    // 3 get 0, 5, 2, 7. Brightness spans 0.85 to 0.93.
    float facetLight = 0.85f + 0.08f * ((facet * 5) % 8) / 7.0f;
    Color c = base.scaled(facetLight * (1.15f - 0.55f * std::min(d, 1.0f)));
    // A bright spot toward the top-left.
    float hx = dx + 0.35f, hy = dy + 0.4f;
    // The highlight is centred at (-0.35, -0.4) in radius units, which is up-left since y grows
    // downward. It fades to zero about 0.38 radii from that centre.
    float spot = std::max(0.0f, 1 - std::sqrt(hx * hx + hy * hy) * 2.6f);
    c = mix(c, Color(1, 1, 1, 1), spot * 0.9f);
    // Mixing with opaque white would raise alpha, so the gem's own alpha is restored.
    c.a = base.a;
    return c;
  };
}

void bevel(Canvas& canvas, const Mask& shape, float radius, float strength, float lightDegrees) {
  Mask height = blurred(shape, radius);
  float lx = std::cos(lightDegrees * kPi / 180), ly = std::sin(lightDegrees * kPi / 180);
  Mask light(shape.width(), shape.height()), dark(shape.width(), shape.height());
  for (int y = 0; y < shape.height(); ++y) {
    for (int x = 0; x < shape.width(); ++x) {
      if (shape.at(x, y) <= 0) continue;
      // Central differences on the blurred shape give the height slope.
      float gx = (height.sample(x + 1, y) - height.sample(x - 1, y)) * 0.5f;
      float gy = (height.sample(x, y + 1) - height.sample(x, y - 1)) * 0.5f;
      // The surface rises toward the shape's inside: its slope faces away from the gradient.
      float facing = -(gx * lx + gy * ly) * radius * 1.6f;
      float k = shape.at(x, y);
      if (facing > 0) light.at(x, y) = std::min(1.0f, facing) * k;
      else dark.at(x, y) = std::min(1.0f, -facing) * k;
    }
  }
  canvas.fill(light, solid(Color(1, 0.97f, 0.88f)), Blend::Over, strength * 0.8f);
  canvas.fill(dark, solid(Color(0.05f, 0.02f, 0.0f)), Blend::Over, strength * 0.7f);
}

void glow(Canvas& canvas, const Mask& shape, float radius, Color color, float strength, Blend blend) {
  Mask halo = scaledMask(blurred(shape, radius), strength);
  canvas.fill(halo, solid(color), blend);
}

void dropShadow(Canvas& canvas, const Mask& shape, float dx, float dy, float radius, float opacity) {
  // Offsets are rounded to whole pixels because shifted moves by integers.
  Mask s = shifted(blurred(shape, radius), static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)));
  canvas.fill(s, solid(Color(0.03f, 0.01f, 0.0f)), Blend::Under, opacity);
}

void vignette(Canvas& canvas, float strength, float inner) {
  float cx = canvas.width() * 0.5f, cy = canvas.height() * 0.5f;
  float rmax = std::sqrt(cx * cx + cy * cy);
  Mask m(canvas.width(), canvas.height());
  for (int y = 0; y < m.height(); ++y) {
    for (int x = 0; x < m.width(); ++x) {
      // Distance is normalised by the half-diagonal: 0 at the centre, 1 at the corners.
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / rmax;
      // For example, with inner 0.55 and d = 0.775, t = 0.5, and smooth(t) = 0.5 gives half the
      // strength.
      float t = std::clamp((d - inner) / (1 - inner), 0.0f, 1.0f);
      m.at(x, y) = smooth(t) * strength;
    }
  }
  canvas.fill(m, solid(Color(0.02f, 0.01f, 0.03f)), Blend::Over);
}

void sparkle(Canvas& canvas, float cx, float cy, float size, Color color, float strength) {
  // Two pixels of margin beyond the ray length. The mask is (2r+1) pixels square, with its
  // top-left at (x0, y0) on the canvas.
  int r = static_cast<int>(std::ceil(size)) + 2;
  int x0 = static_cast<int>(cx) - r, y0 = static_cast<int>(cy) - r;
  Mask m(2 * r + 1, 2 * r + 1);
  for (int y = 0; y < m.height(); ++y) {
    for (int x = 0; x < m.width(); ++x) {
      float dx = std::abs(x0 + x + 0.5f - cx) / size, dy = std::abs(y0 + y + 0.5f - cy) / size;
      float core = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy) * 2.5f);
      // Two crossed arms: each reaches size along one axis and size/9 across the other. The core
      // disc has radius size/2.5.
      float rays =
          std::max(0.0f, 1 - dx) * std::max(0.0f, 1 - dy * 9) + std::max(0.0f, 1 - dy) * std::max(0.0f, 1 - dx * 9);
      m.at(x, y) = std::min(1.0f, (core * core + rays * 0.8f) * strength);
    }
  }
  canvas.fill(m, solid(color), Blend::Add, 1, x0, y0);
}

void sparkles(Canvas& canvas, int count, float x, float y, float w, float h, float minSize, float maxSize, Color color,
              std::uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    float px = x + hash01(i, 1, seed) * w, py = y + hash01(i, 2, seed) * h;
    // The product of two hashes skews sizes toward minSize. Hash indices b = 1..5 give each
    // sparkle independent position, size and strength values.
    float s = minSize + (maxSize - minSize) * hash01(i, 3, seed) * hash01(i, 4, seed);
    sparkle(canvas, px, py, s, color, 0.6f + 0.4f * hash01(i, 5, seed));
  }
}

}  // namespace art
