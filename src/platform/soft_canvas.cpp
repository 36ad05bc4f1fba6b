#include "platform/soft_canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/soft_maths.h"

// The pixel loops are also built for AVX2 (wider vectors, whole 32-bit multiplies), picked at
// load time where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QH_PIXEL_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define QH_PIXEL_LOOPS
#endif

namespace platform::soft {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

constexpr std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFFu; }

// The blend loops: one per mode, the mode and whether the paint modulates fixed at compile time,
// so the loops carry no branches and vectorise. m* are the colour times alpha (0..255), ma the alpha.
struct Mods {
  std::uint32_t mr, mg, mb, ma;
};

template <Blend B, bool Modulated>
[[gnu::always_inline]] inline void blendLoop(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src,
                                             int count, Mods m) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t s = src[i];
    const std::uint32_t d = dst[i];
    std::uint32_t sr = channel(s, 16), sg = channel(s, 8), sb = channel(s, 0);
    const std::uint32_t dr = channel(d, 16), dg = channel(d, 8), db = channel(d, 0);
    if constexpr (Modulated && B != Blend::Shade) {
      sr = mul255(sr, m.mr);
      sg = mul255(sg, m.mg);
      sb = mul255(sb, m.mb);
    }
    std::uint32_t r, g, b;
    if constexpr (B == Blend::Solid) {
      r = sr, g = sg, b = sb;
    } else if constexpr (B == Blend::Alpha) {
      const std::uint32_t keep = 255 - (Modulated ? mul255(s >> 24, m.ma) : s >> 24);
      r = sr + mul255(dr, keep);
      g = sg + mul255(dg, keep);
      b = sb + mul255(db, keep);
    } else if constexpr (B == Blend::Light) {
      r = std::min(dr + sr, 255u);
      g = std::min(dg + sg, 255u);
      b = std::min(db + sb, 255u);
    } else {
      const std::uint32_t base = 255 - m.ma;
      r = mul255(dr, base + mul255(sr, m.mr));
      g = mul255(dg, base + mul255(sg, m.mg));
      b = mul255(db, base + mul255(sb, m.mb));
    }
    dst[i] = kOpaque | r << 16 | g << 8 | b;
  }
}

// Linear interpolation of two pixels, all four channels, weight f of b in 0..256.
inline std::uint32_t lerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  const std::uint32_t rb = (((a & 0xFF00FFu) * (256 - f) + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const std::uint32_t ag = (((a >> 8) & 0xFF00FFu) * (256 - f) + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// Eight pixels or positions at once (GCC vector extensions: AVX2 in that build, SSE pairs else). The
// lane helpers are always inlined, so no vector crosses a call and the ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
using Lanes = std::uint32_t __attribute__((vector_size(4 * kTurnedLanes)));
using SignedLanes = std::int32_t __attribute__((vector_size(4 * kTurnedLanes)));

// lerpPixel on every lane.
[[gnu::always_inline]] inline Lanes lerpLanes(Lanes a, Lanes b, Lanes f) {
  const Lanes g = 256 - f;
  const Lanes rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const Lanes ag = (((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// Each lane clamped into [0, last].
[[gnu::always_inline]] inline SignedLanes clampLanes(SignedLanes x, std::int32_t last) {
  x &= ~(x < 0);
  const SignedLanes over = x > last;
  return (x & ~over) | (last & over);
}

// mul255 on every lane.
[[gnu::always_inline]] inline Lanes mulLanes(Lanes a, Lanes b) {
  const Lanes t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// mul255 of both 16-bit halves of each lane (each 0..255) by b, exact: no half's sum reaches the
// other half.
[[gnu::always_inline]] inline Lanes mulPairs(Lanes pairs, Lanes b) {
  const Lanes t = pairs * b + 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// blendLoop's pixel on every lane, from the source's channels (the same arithmetic: blendLoop
// stays scalar so that the vectoriser can narrow it to 16-bit lanes on long rows).
template <Blend B, bool Modulated>
[[gnu::always_inline]] inline Lanes blendChannels(Lanes sr, Lanes sg, Lanes sb, Lanes sa, Lanes d, const Mods& m) {
  const Lanes dr = (d >> 16) & 0xFFu, dg = (d >> 8) & 0xFFu, db = d & 0xFFu;
  if constexpr (Modulated && B != Blend::Shade) {
    sr = mulLanes(sr, m.mr + Lanes{});
    sg = mulLanes(sg, m.mg + Lanes{});
    sb = mulLanes(sb, m.mb + Lanes{});
  }
  Lanes r, g, b;
  if constexpr (B == Blend::Solid) {
    r = sr, g = sg, b = sb;
  } else if constexpr (B == Blend::Alpha) {
    // Red and blue as one pair of halves: the same sums, one multiply fewer (a half's sum stays
    // below 512, so it never reaches the other half).
    const Lanes keep = 255 - (Modulated ? mulLanes(sa, m.ma + Lanes{}) : sa);
    return kOpaque | ((sr << 16 | sb) + mulPairs(d & 0xFF00FFu, keep)) | (sg + mulLanes(dg, keep)) << 8;
  } else if constexpr (B == Blend::Light) {
    const auto atMost255 = [](Lanes x) __attribute__((always_inline)) {
      const Lanes over = std::bit_cast<Lanes>(x > 255u);
      return (x & ~over) | (over & 255u);
    };
    r = atMost255(dr + sr);
    g = atMost255(dg + sg);
    b = atMost255(db + sb);
  } else {
    const std::uint32_t base = 255 - m.ma;
    r = mulLanes(dr, base + mulLanes(sr, m.mr + Lanes{}));
    g = mulLanes(dg, base + mulLanes(sg, m.mg + Lanes{}));
    b = mulLanes(db, base + mulLanes(sb, m.mb + Lanes{}));
  }
  return kOpaque | r << 16 | g << 8 | b;
}

// blendChannels of packed source pixels.
template <Blend B, bool Modulated>
[[gnu::always_inline]] inline Lanes blendPixels(Lanes s, Lanes d, const Mods& m) {
  return blendChannels<B, Modulated>((s >> 16) & 0xFFu, (s >> 8) & 0xFFu, s & 0xFFu, s >> 24, d, m);
}

// The canvas pixels at `at` replaced by f(their lanes) for the first `count`: a whole block read and
// written, the pixels past `count` written back as they were (the canvas must have a block's room).
template <class F>
[[gnu::always_inline]] inline void blendWholeBlock(std::uint32_t* at, int count, F&& f) {
  const SignedLanes lane = {0, 1, 2, 3, 4, 5, 6, 7};
  Lanes d;
  std::memcpy(&d, at, sizeof d);
  const Lanes inside = std::bit_cast<Lanes>(lane < count);
  const Lanes out = (f(d) & inside) | (d & ~inside);
  std::memcpy(at, &out, sizeof out);
}

// The same for `count` pixels (at most a block) read and written one at a time.
template <class F>
[[gnu::always_inline]] inline void blendPartBlock(std::uint32_t* at, int count, F&& f) {
  Lanes d{};
  for (int k = 0; k < count; ++k) d[k] = at[k];
  const Lanes out = f(d);
  for (int k = 0; k < count; ++k) at[k] = out[k];
}

// blendChannels for a grey sample v (the pixel with v in every channel) under Alpha or Light, red
// and blue worked as one pair of halves.
template <Blend B, bool Modulated>
[[gnu::always_inline]] inline Lanes blendGrey(Lanes v, Lanes d, const Mods& m) {
  static_assert(B == Blend::Alpha || B == Blend::Light);
  // mul255(v, mr) << 16 | mul255(v, mb): v times both factors at once (each product fits a half).
  const Lanes srb = Modulated ? mulPairs(v, (m.mr << 16 | m.mb) + Lanes{}) : v * 0x00010001u;
  const Lanes sg = Modulated ? mulLanes(v, m.mg + Lanes{}) : v;
  const Lanes drb = d & 0x00FF00FFu, dg = (d >> 8) & 0xFFu;
  if constexpr (B == Blend::Alpha) {
    const Lanes keep = 255 - (Modulated ? mulLanes(v, m.ma + Lanes{}) : v);
    return kOpaque | (srb + mulPairs(drb, keep)) | (sg + mulLanes(dg, keep)) << 8;
  } else {
    // Each half of the sum at most 510: bit 8 of a half marks it over 255.
    const Lanes rb = drb + srb, over = rb & 0x01000100u;
    const Lanes g = dg + sg;
    return kOpaque | ((rb | (over - (over >> 8))) & 0x00FF00FFu) | ((g | (0 - (g >> 8))) & 0xFFu) << 8;
  }
}

// A paint as the blend loops take it.
struct PaintPlan {
  Blend blend;
  bool modulated;
  bool copy;  // solid and unmodulated: the source pixels as they stand
  Mods m;
};

PaintPlan planPaint(const Paint& p) {
  const std::uint32_t a = static_cast<std::uint32_t>(std::clamp(p.a, 0, 255));
  const auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  const bool plain = c(p.r) == 255 && c(p.g) == 255 && c(p.b) == 255 && (a == 255 || p.blend == Blend::Solid);
  PaintPlan plan{
      p.blend, !plain || p.blend == Blend::Shade, false, {mul255(c(p.r), a), mul255(c(p.g), a), mul255(c(p.b), a), a}};
  if (p.blend == Blend::Solid) {
    plan.copy = plain;
    plan.m = {c(p.r), c(p.g), c(p.b), 255};
  }
  return plan;
}

// A blend mode and whether the paint modulates, as types.
template <Blend B, bool Modulated>
struct BlendKind {
  static constexpr Blend blend = B;
  static constexpr bool modulated = Modulated;
};

// Calls f(BlendKind) for the plan's blend (a plain solid plan is a copy, which callers take first).
template <class F>
[[gnu::always_inline]] inline void withBlend(const PaintPlan& plan, F&& f) {
  switch (plan.blend) {
    case Blend::Solid:
      return f(BlendKind<Blend::Solid, true>{});
    case Blend::Alpha:
      return plan.modulated ? f(BlendKind<Blend::Alpha, true>{}) : f(BlendKind<Blend::Alpha, false>{});
    case Blend::Light:
      return plan.modulated ? f(BlendKind<Blend::Light, true>{}) : f(BlendKind<Blend::Light, false>{});
    case Blend::Shade:
      return f(BlendKind<Blend::Shade, true>{});
  }
}

// Where each destination column (or row) of a scaled draw samples the source: the pixel whose
// area holds its centre, or for filtering the two around the centre and the weight of the second.
struct AxisMap {
  std::vector<int> first, second;
  std::vector<std::uint32_t> weight;
};

void mapAxis(int srcLen, int dstLen, int from, int count, bool filtered, AxisMap& m) {
  m.first.resize(static_cast<std::size_t>(count));
  m.second.resize(static_cast<std::size_t>(count));
  m.weight.resize(static_cast<std::size_t>(count));
  const double step = static_cast<double>(srcLen) / dstLen;
  for (int i = 0; i < count; ++i) {
    const double centre = (from + i + 0.5) * step;
    if (!filtered) {
      const int at = std::clamp(static_cast<int>(centre), 0, srcLen - 1);
      m.first[i] = m.second[i] = at;
      m.weight[i] = 0;
      continue;
    }
    const double u = centre - 0.5;
    const double left = std::floor(u);
    const int l = static_cast<int>(left);
    m.first[i] = std::clamp(l, 0, srcLen - 1);
    m.second[i] = std::clamp(l + 1, 0, srcLen - 1);
    m.weight[i] = static_cast<std::uint32_t>(std::lround((u - left) * 256));
  }
}

const std::uint32_t* sourceRow(const Source& s, int row) {
  return s.pixels + static_cast<std::ptrdiff_t>(s.y + row) * s.stride + s.x;
}

// One destination row of a scaled draw from source row(s) `rows`.
QH_PIXEL_LOOPS void sampleRow(const Source& s, const AxisMap& cols, const AxisMap& rows, int rowIndex, int count,
                              bool filtered, std::uint32_t* __restrict out) {
  const std::uint32_t* top = sourceRow(s, rows.first[rowIndex]);
  const int* a = cols.first.data();
  if (!filtered) {
    for (int i = 0; i < count; ++i) out[i] = top[a[i]];
    return;
  }
  const std::uint32_t* bottom = sourceRow(s, rows.second[rowIndex]);
  const int* b = cols.second.data();
  const std::uint32_t* w = cols.weight.data();
  const std::uint32_t fy = rows.weight[rowIndex];
  for (int i = 0; i < count; ++i) {
    out[i] = lerpPixel(lerpPixel(top[a[i]], top[b[i]], w[i]), lerpPixel(bottom[a[i]], bottom[b[i]], w[i]), fy);
  }
}

// A scratch row of `count` pixels and room for one more block of sampleTurnedRow's lanes.
std::uint32_t* rowBuffer(int count) {
  thread_local std::vector<std::uint32_t> buffer;
  const auto size = static_cast<std::size_t>(count) + kTurnedLanes;
  if (buffer.size() < size) buffer.resize(size);
  return buffer.data();
}

const std::uint32_t* whiteRow(int count) {
  thread_local std::vector<std::uint32_t> white;
  if (white.size() < static_cast<std::size_t>(count)) white.assign(static_cast<std::size_t>(count), 0xFFFFFFFFu);
  return white.data();
}

std::uint32_t* targetRow(const Target& t, int y) { return t.pixels + static_cast<std::ptrdiff_t>(y) * t.width; }

// The end of the clip's last row: a draw may read and write back whole blocks of pixels up to it,
// never into rows below the clip, which another band's thread may be drawing.
const std::uint32_t* clipEnd(const Target& t) { return targetRow(t, t.clip.y1); }

IRect intersect(IRect a, IRect b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace

namespace {

// How a turned draw reads its source: the pixel under each position, the four around it with
// reads clamped into the region, the four around it read in pairs from the edged copy, or the
// four coverage bytes around it read at once from a grey picture's quads (its samples are then
// one grey value per lane: the pixel with that value in every channel).
enum class Sampling { Nearest, Filtered, Edged, Quads };

// Samples along a walk, one block of kTurnedLanes positions at a time. Positions are unsigned lanes
// (they wrap as the per-pixel sums would); a filtered sample reads the pixels around the position
// less half a pixel.
template <Sampling S>
struct TurnedSampler {
  const std::uint32_t* base;
  std::int32_t lastX, lastY, stride;
  Lanes u, v;
  std::uint32_t stepU, stepV;

  [[gnu::always_inline]] TurnedSampler(const Source& s, FixedWalk w)
      : base(S == Sampling::Edged   ? s.edged
             : S == Sampling::Quads ? s.quads
                                    : sourceRow(s, 0)),
        lastX(s.width - 1),
        lastY(s.height - 1),
        stride(S == Sampling::Edged || S == Sampling::Quads ? s.width + 2 : s.stride),
        stepU(static_cast<std::uint32_t>(w.du) * kTurnedLanes),
        stepV(static_cast<std::uint32_t>(w.dv) * kTurnedLanes) {
    const Lanes lane = {0, 1, 2, 3, 4, 5, 6, 7};
    const std::uint32_t half = S == Sampling::Nearest ? 0u : 32768u;
    u = static_cast<std::uint32_t>(w.u) - half + lane * static_cast<std::uint32_t>(w.du);
    v = static_cast<std::uint32_t>(w.v) - half + lane * static_cast<std::uint32_t>(w.dv);
  }

  // The next block's samples.
  [[gnu::always_inline]] Lanes next() {
    const SignedLanes ix = std::bit_cast<SignedLanes>(u) >> 16, iy = std::bit_cast<SignedLanes>(v) >> 16;
    Lanes p;
    if constexpr (S == Sampling::Quads) {
      // The lerps of lerpLanes on one channel (exact: no channel's sum reaches the next).
      const SignedLanes at = clampLanes(iy + 1, lastY + 1) * stride + clampLanes(ix + 1, lastX + 1);
      Lanes q;
      for (int k = 0; k < kTurnedLanes; ++k) q[k] = base[at[k]];
      // Left pair (top, bottom) and right pair in 16-bit halves, both rows lerped at once.
      const Lanes fx = (u >> 8) & 0xFFu, fy = (v >> 8) & 0xFFu;
      const Lanes rows = (q & 0x00FF00FFu) * (256 - fx) + ((q >> 8) & 0x00FF00FFu) * fx;
      const Lanes top = (rows >> 8) & 0xFFu, bottom = rows >> 24;
      p = (top * (256 - fy) + bottom * fy) >> 8;
    } else if constexpr (S == Sampling::Edged) {
      // Positions clamped one pixel past each edge, where the border repeats the edge pixels as the
      // clamped reads would; each row's two neighbours are then one 64-bit read.
      const SignedLanes at = clampLanes(iy + 1, lastY + 1) * stride + clampLanes(ix + 1, lastX + 1);
      Lanes aa, ab, ba, bb;
      for (int k = 0; k < kTurnedLanes; ++k) {
        std::uint64_t top, bottom;
        std::memcpy(&top, base + at[k], sizeof top);
        std::memcpy(&bottom, base + at[k] + stride, sizeof bottom);
        aa[k] = static_cast<std::uint32_t>(top);
        ab[k] = static_cast<std::uint32_t>(top >> 32);
        ba[k] = static_cast<std::uint32_t>(bottom);
        bb[k] = static_cast<std::uint32_t>(bottom >> 32);
      }
      const Lanes fx = (u >> 8) & 0xFFu, fy = (v >> 8) & 0xFFu;
      p = lerpLanes(lerpLanes(aa, ab, fx), lerpLanes(ba, bb, fx), fy);
    } else if constexpr (S == Sampling::Nearest) {
      const SignedLanes xa = clampLanes(ix, lastX), ya = clampLanes(iy, lastY) * stride;
      for (int k = 0; k < kTurnedLanes; ++k) p[k] = base[ya[k] + xa[k]];
    } else {
      const SignedLanes xa = clampLanes(ix, lastX), ya = clampLanes(iy, lastY) * stride;
      const SignedLanes xb = clampLanes(ix + 1, lastX), yb = clampLanes(iy + 1, lastY) * stride;
      Lanes aa, ab, ba, bb;
      for (int k = 0; k < kTurnedLanes; ++k) {
        aa[k] = base[ya[k] + xa[k]];
        ab[k] = base[ya[k] + xb[k]];
        ba[k] = base[yb[k] + xa[k]];
        bb[k] = base[yb[k] + xb[k]];
      }
      const Lanes fx = (u >> 8) & 0xFFu, fy = (v >> 8) & 0xFFu;
      p = lerpLanes(lerpLanes(aa, ab, fx), lerpLanes(ba, bb, fx), fy);
    }
    u += stepU;
    v += stepV;
    return p;
  }
};

template <Sampling S>
[[gnu::always_inline]] inline void sampleWalk(const Source& s, FixedWalk w, int count, std::uint32_t* out) {
  TurnedSampler<S> sampler(s, w);
  for (int i = 0; i < count; i += kTurnedLanes, out += kTurnedLanes) {
    const Lanes p = sampler.next();
    std::memcpy(out, &p, sizeof p);
  }
}

// A walk's samples blended straight onto the canvas row, a block of lanes at a time. Where the
// canvas has a whole block of pixels from the row's last block on (before `end`), that block is read
// and written whole, its pixels past the row's end written back as they were.
template <Sampling S, Blend B, bool Modulated, bool Copy>
[[gnu::always_inline]] inline void blendWalk(std::uint32_t* row, const std::uint32_t* end, const Source& s, FixedWalk w,
                                             int count, const Mods& m) {
  TurnedSampler<S> sampler(s, w);
  const auto blend = [&m](Lanes p, Lanes d) __attribute__((always_inline)) {
    if constexpr (S == Sampling::Quads) {
      if constexpr (Copy) return p * 0x01010101u;
      if constexpr (B == Blend::Alpha || B == Blend::Light) return blendGrey<B, Modulated>(p, d, m);
      return blendChannels<B, Modulated>(p, p, p, p, d, m);
    } else {
      if constexpr (Copy) return p;
      return blendPixels<B, Modulated>(p, d, m);
    }
  };
  for (int i = 0; i < count; i += kTurnedLanes) {
    const Lanes p = sampler.next();
    const auto withSample = [&](Lanes d) __attribute__((always_inline)) { return blend(p, d); };
    if (end - (row + i) >= kTurnedLanes) {
      blendWholeBlock(row + i, count - i, withSample);
    } else {
      blendPartBlock(row + i, std::min(count - i, kTurnedLanes), withSample);
    }
  }
}

// One blendWalk, its sampling and paint fixed at compile time.
template <Sampling S, Blend B, bool Modulated, bool Copy = false>
struct Walk {
  [[gnu::always_inline]] void operator()(std::uint32_t* row, const std::uint32_t* end, const Source& s, FixedWalk w,
                                         int count, const Mods& m) const {
    blendWalk<S, B, Modulated, Copy>(row, end, s, w, count, m);
  }
};

// Calls rows(walk) with the Walk for the sampling and the paint: the draw's rows are then blended
// without a branch or call per row (rows must be always inlined too, to keep the build's target).
template <Sampling S, class Rows>
[[gnu::always_inline]] inline void withPaintWalk(const PaintPlan& plan, Rows&& rows) {
  if (plan.copy) return rows(Walk<S, Blend::Solid, false, true>{});
  withBlend(
      plan, [&](auto kind)
                __attribute__((always_inline)) { rows(Walk<S, decltype(kind)::blend, decltype(kind)::modulated>{}); });
}

template <class Rows>
[[gnu::always_inline]] inline void withWalk(const Source& s, bool filtered, const PaintPlan& plan, Rows&& rows) {
  if (!filtered) return withPaintWalk<Sampling::Nearest>(plan, rows);
  if (s.quads) return withPaintWalk<Sampling::Quads>(plan, rows);
  if (s.edged) return withPaintWalk<Sampling::Edged>(plan, rows);
  withPaintWalk<Sampling::Filtered>(plan, rows);
}

}  // namespace

QH_PIXEL_LOOPS void sampleTurnedRow(const Source& s, FixedWalk w, int count, bool filtered, std::uint32_t* out) {
  if (!filtered) return sampleWalk<Sampling::Nearest>(s, w, count, out);
  if (s.edged) return sampleWalk<Sampling::Edged>(s, w, count, out);
  sampleWalk<Sampling::Filtered>(s, w, count, out);
}

QH_PIXEL_LOOPS void blendTurnedRow(std::uint32_t* row, int room, const Source& s, FixedWalk w, int count, bool filtered,
                                   const Paint& paint) {
  if (count <= 0) return;
  const PaintPlan plan = planPaint(paint);
  const std::uint32_t* end = row + std::max(room, count);
  withWalk(
      s, filtered, plan, [&](auto walk) __attribute__((always_inline)) { walk(row, end, s, w, count, plan.m); });
}

Pixmap edgedRegion(const Source& s) {
  if (s.width <= 0 || s.height <= 0) return Pixmap();
  Pixmap out(s.width + 2, s.height + 2, Pixmap::Unfilled{});
  for (int y = 0; y < s.height + 2; ++y) {
    const std::uint32_t* from = sourceRow(s, std::clamp(y - 1, 0, s.height - 1));
    std::uint32_t* to = out.data() + static_cast<std::ptrdiff_t>(y) * out.width();
    to[0] = from[0];
    std::memcpy(to + 1, from, static_cast<std::size_t>(s.width) * sizeof(std::uint32_t));
    to[s.width + 1] = from[s.width - 1];
  }
  return out;
}

Pixmap greyQuads(const Pixmap& edged) {
  const int w = edged.width(), h = edged.height();
  if (w < 2 || h < 2) return Pixmap();
  const std::uint32_t* e = edged.data();
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
    if (e[i] != (e[i] & 0xFFu) * 0x01010101u) return Pixmap();
  }
  Pixmap out(w, h - 1, 0);
  for (int y = 0; y + 1 < h; ++y) {
    const std::uint32_t* top = e + static_cast<std::ptrdiff_t>(y) * w;
    const std::uint32_t* bottom = top + w;
    std::uint32_t* to = out.data() + static_cast<std::ptrdiff_t>(y) * w;
    for (int x = 0; x + 1 < w; ++x) {
      to[x] = (top[x] & 0xFFu) | (top[x + 1] & 0xFFu) << 8 | (bottom[x] & 0xFFu) << 16 | (bottom[x + 1] & 0xFFu) << 24;
    }
  }
  return out;
}

namespace {
// A row of pixels copied; rows of one pixmap may overlap. memcpy where they cannot: the sanitizers'
// memmove copies a byte at a time.
inline void copyPixels(std::uint32_t* to, const std::uint32_t* from, std::size_t count) {
  const std::size_t bytes = count * sizeof(std::uint32_t);
  const auto a = reinterpret_cast<std::uintptr_t>(to), b = reinterpret_cast<std::uintptr_t>(from);
  if (a + bytes <= b || b + bytes <= a) std::memcpy(to, from, bytes);
  else std::memmove(to, from, bytes);
}
}  // namespace

void convertPixels(const std::uint32_t* in, std::uint32_t* out, std::size_t count, SourceForm form) {
  switch (form) {
    case SourceForm::Plain:
      copyPixels(out, in, count);
      return;
    case SourceForm::Premultiplied:
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = in[i], a = p >> 24;
        out[i] = a << 24 | mul255(channel(p, 16), a) << 16 | mul255(channel(p, 8), a) << 8 | mul255(channel(p, 0), a);
      }
      return;
    case SourceForm::Masked:
      for (std::size_t i = 0; i < count; ++i) out[i] = (in[i] >> 24) >= 128 ? (in[i] | kOpaque) : 0;
      return;
    case SourceForm::Shade:
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = in[i], a = p >> 24, white = 255 - a;
        out[i] = kOpaque | (mul255(channel(p, 16), a) + white) << 16 | (mul255(channel(p, 8), a) + white) << 8 |
                 (mul255(channel(p, 0), a) + white);
      }
      return;
  }
}

namespace {

// blendRow under a planned paint.
[[gnu::always_inline]] inline void blendPlanned(std::uint32_t* dst, const std::uint32_t* src, int count,
                                                const PaintPlan& plan) {
  if (plan.copy) {
    copyPixels(dst, src, static_cast<std::size_t>(count));
    return;
  }
  withBlend(
      plan, [&](auto kind) __attribute__((always_inline)) {
        blendLoop<decltype(kind)::blend, decltype(kind)::modulated>(dst, src, count, plan.m);
      });
}

// A span blended a whole block of lanes at a time by blend(source lanes, canvas lanes), the lanes
// past its end written back unchanged: both rows must have room for whole blocks.
template <class F>
[[gnu::always_inline]] inline void blendBlocks(std::uint32_t* dst, const std::uint32_t* src, int count, F&& blend) {
  for (int i = 0; i < count; i += kTurnedLanes) {
    Lanes sp;
    std::memcpy(&sp, src + i, sizeof sp);
    blendWholeBlock(
        dst + i, count - i, [&](Lanes d) __attribute__((always_inline)) { return blend(sp, d); });
  }
}

// blendPixels<Alpha, true> for a paint that fades without tinting (every channel's factor the
// alpha): the source's channels scaled in pairs too, alpha with green.
[[gnu::always_inline]] inline Lanes fadeOver(Lanes s, Lanes d, std::uint32_t alpha) {
  const Lanes ag = mulPairs((s >> 8) & 0xFF00FFu, alpha + Lanes{}), rb = mulPairs(s & 0xFF00FFu, alpha + Lanes{});
  const Lanes keep = 255 - (ag >> 16);
  return kOpaque | (rb + mulPairs(d & 0xFF00FFu, keep)) | ((ag & 0xFFu) + mulLanes((d >> 8) & 0xFFu, keep)) << 8;
}

// blendPlanned for Alpha and Light spans where both rows have room for whole blocks (the vector
// loops would do a span's last pixels one at a time).
[[gnu::always_inline]] inline void blendBlocksPlanned(std::uint32_t* dst, const std::uint32_t* src, int count,
                                                      const PaintPlan& plan) {
  if (plan.blend != Blend::Alpha && plan.blend != Blend::Light) return blendPlanned(dst, src, count, plan);
  const Mods& m = plan.m;
  if (plan.blend == Blend::Alpha && plan.modulated && m.mr == m.ma && m.mg == m.ma && m.mb == m.ma) {
    return blendBlocks(
        dst, src, count, [&](Lanes s, Lanes d) __attribute__((always_inline)) { return fadeOver(s, d, m.ma); });
  }
  withBlend(
      plan, [&](auto kind) __attribute__((always_inline)) {
        blendBlocks(
            dst, src, count, [&](Lanes s, Lanes d) __attribute__((always_inline)) {
              return blendPixels<decltype(kind)::blend, decltype(kind)::modulated>(s, d, m);
            });
      });
}

// One row of an unscaled draw through the source row's runs: columns [from, from + count) of
// the source row `src` onto `dst`. Transparent pixels leave the canvas as it is under Alpha and
// Light; opaque ones under a plain Alpha paint are copies. Reads stay before `srcEnd` and writes
// before `dstEnd`.
[[gnu::always_inline]] inline void blendThroughRuns(std::uint32_t* dst, const std::uint32_t* src, int from, int count,
                                                    std::span<const PixelRun> runs, const PaintPlan& plan,
                                                    const std::uint32_t* dstEnd, const std::uint32_t* srcEnd) {
  const bool copyOpaque = plan.blend == Blend::Alpha && !plan.modulated;
  const int to = from + count;
  for (const PixelRun& run : runs) {
    const int x0 = std::max<int>(run.x0, from), x1 = std::min<int>(run.x1, to);
    if (x0 >= x1) continue;
    std::uint32_t* d = dst + (x0 - from);
    const std::uint32_t* s = src + x0;
    const int n = x1 - x0;
    if (run.opaque && copyOpaque) {
      std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
    } else if (const int whole = (n + kTurnedLanes - 1) / kTurnedLanes * kTurnedLanes;
               dstEnd - d >= whole && srcEnd - s >= whole) {
      blendBlocksPlanned(d, s, n, plan);
    } else {
      blendPlanned(d, s, n, plan);
    }
  }
}

}  // namespace

QH_PIXEL_LOOPS void blendRow(std::uint32_t* dst, const std::uint32_t* src, int count, const Paint& p) {
  if (count <= 0) return;
  blendPlanned(dst, src, count, planPaint(p));
}

QH_PIXEL_LOOPS void blitRect(const Target& target, const Source& source, IRect to, bool filtered, const Paint& paint) {
  if (source.width <= 0 || source.height <= 0 || to.empty()) return;
  const IRect area = intersect(to, target.clip);
  if (area.empty()) return;
  const int count = area.x1 - area.x0;
  const int dstW = to.x1 - to.x0, dstH = to.y1 - to.y0;
  const PaintPlan plan = planPaint(paint);
  if (dstW == source.width && dstH == source.height) {
    const int from = area.x0 - to.x0;
    if (source.runs && (plan.blend == Blend::Alpha || plan.blend == Blend::Light)) {
      // The runs are in the picture's own rows and columns.
      const std::uint32_t* rowsEnd = clipEnd(target);
      const std::uint32_t* sourceEnd = sourceRow(source, source.height - 1) + source.width;
      for (int y = area.y0; y < area.y1; ++y) {
        const int row = source.y + y - to.y0;
        blendThroughRuns(targetRow(target, y) + area.x0, sourceRow(source, y - to.y0) - source.x, source.x + from,
                         count, source.runs->row(row), plan, rowsEnd, sourceEnd);
      }
      return;
    }
    for (int y = area.y0; y < area.y1; ++y) {
      blendPlanned(targetRow(target, y) + area.x0, sourceRow(source, y - to.y0) + from, count, plan);
    }
    return;
  }
  thread_local AxisMap cols, rows;
  mapAxis(source.width, dstW, area.x0 - to.x0, count, filtered, cols);
  mapAxis(source.height, dstH, area.y0 - to.y0, area.y1 - area.y0, filtered, rows);
  std::uint32_t* buffer = rowBuffer(count);
  for (int y = area.y0; y < area.y1; ++y) {
    sampleRow(source, cols, rows, y - area.y0, count, filtered, buffer);
    blendPlanned(targetRow(target, y) + area.x0, buffer, count, plan);
  }
}

RowRuns::RowRuns(const Pixmap& pixels) {
  const int w = pixels.width(), h = pixels.height();
  if (w <= 0 || h <= 0 || w > 0xFFFF) return;
  starts_.reserve(static_cast<std::size_t>(h) + 1);
  // Opaque stretches shorter than this are blended with their neighbours, and transparent gaps
  // shorter than this inside a run are blended over: a run costs more than a few pixels.
  constexpr int kShortest = 8;
  for (int y = 0; y < h; ++y) {
    starts_.push_back(static_cast<std::uint32_t>(runs_.size()));
    const std::uint32_t* p = pixels.data() + static_cast<std::ptrdiff_t>(y) * w;
    const auto add = [&](int x0, int x1, bool opaque) {
      // A blended run after a blended run of this row across a short gap extends it.
      if (!opaque && runs_.size() > starts_.back() && !runs_.back().opaque && x0 - runs_.back().x1 < kShortest) {
        runs_.back().x1 = static_cast<std::uint16_t>(x1);
        return;
      }
      runs_.push_back({static_cast<std::uint16_t>(x0), static_cast<std::uint16_t>(x1), opaque});
    };
    int x = 0;
    while (x < w) {
      if (p[x] == 0) {
        ++x;
        continue;
      }
      // A stretch of pixels that are not transparent: opaque stretches long enough become runs of
      // their own, the rest are blended.
      int end = x;
      while (end < w && p[end] != 0) ++end;
      int blendFrom = x;
      for (int i = x; i < end;) {
        if ((p[i] >> 24) != 0xFF) {
          ++i;
          continue;
        }
        int j = i;
        while (j < end && (p[j] >> 24) == 0xFF) ++j;
        if (j - i >= kShortest) {
          if (blendFrom < i) add(blendFrom, i, false);
          add(i, j, true);
          blendFrom = j;
        }
        i = j;
      }
      if (blendFrom < end) add(blendFrom, end, false);
      x = end;
    }
  }
  starts_.push_back(static_cast<std::uint32_t>(runs_.size()));
}

std::span<const PixelRun> RowRuns::row(int y) const {
  if (y < 0 || static_cast<std::size_t>(y) + 1 >= starts_.size()) return {};
  return {runs_.data() + starts_[static_cast<std::size_t>(y)], runs_.data() + starts_[static_cast<std::size_t>(y) + 1]};
}

Pixmap scaleRegion(const Source& source, int width, int height, bool filtered) {
  if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return Pixmap();
  Pixmap out(width, height, Pixmap::Unfilled{});
  AxisMap cols, rows;
  mapAxis(source.width, width, 0, width, filtered, cols);
  mapAxis(source.height, height, 0, height, filtered, rows);
  for (int y = 0; y < height; ++y) sampleRow(source, cols, rows, y, width, filtered, out.data() + y * width);
  return out;
}

namespace {
// turnedBox for the turn's cosine c and sine s.
TurnedBox boxTurnedBy(const Placement& pl, double c, double s) {
  const double px = static_cast<double>(pl.x) + pl.cx, py = static_cast<double>(pl.y) + pl.cy;
  TurnedBox box{1e300, 1e300, -1e300, -1e300};
  for (const double lx : {0.0, static_cast<double>(pl.w)}) {
    for (const double ly : {0.0, static_cast<double>(pl.h)}) {
      const double dx = lx - pl.cx, dy = ly - pl.cy;
      const double X = px + dx * c - dy * s, Y = py + dx * s + dy * c;
      box.x0 = std::min(box.x0, X), box.x1 = std::max(box.x1, X);
      box.y0 = std::min(box.y0, Y), box.y1 = std::max(box.y1, Y);
    }
  }
  return box;
}
}  // namespace

TurnedBox turnedBox(const Placement& pl) {
  double c, s;
  turn(pl.degrees, c, s);
  return boxTurnedBy(pl, c, s);
}

QH_PIXEL_LOOPS void blitTransformed(const Target& target, const Source& source, const Placement& pl, bool filtered,
                                    const Paint& paint) {
  if (source.width <= 0 || source.height <= 0) return;
  if (!(pl.w > 0 && pl.h > 0) || !std::isfinite(pl.x + pl.y + pl.w + pl.h + pl.cx + pl.cy + pl.degrees)) return;
  double c, s;
  turn(pl.degrees, c, s);
  const double px = static_cast<double>(pl.x) + pl.cx, py = static_cast<double>(pl.y) + pl.cy;
  const TurnedBox box = boxTurnedBy(pl, c, s);
  const double minX = box.x0, minY = box.y0, maxX = box.x1, maxY = box.y1;
  const IRect& clip = target.clip;
  const double boxX0 = std::max(std::floor(minX), static_cast<double>(clip.x0));
  const double boxX1 = std::min(std::ceil(maxX), static_cast<double>(clip.x1));
  const double boxY0 = std::max(std::floor(minY), static_cast<double>(clip.y0));
  const double boxY1 = std::min(std::ceil(maxY), static_cast<double>(clip.y1));
  if (!(boxX0 < boxX1 && boxY0 < boxY1)) return;

  // Source position (u, v) of a canvas point as u0 + ux * X + uy * Y (the same for v).
  const double su = source.width / static_cast<double>(pl.w), sv = source.height / static_cast<double>(pl.h);
  const auto map = [&](double X, double Y, double& u, double& v) {
    const double qx = X - px, qy = Y - py;
    double lx = qx * c + qy * s + pl.cx, ly = -qx * s + qy * c + pl.cy;
    if (pl.mirrorX) lx = pl.w - lx;
    if (pl.mirrorY) ly = pl.h - ly;
    u = lx * su;
    v = ly * sv;
  };
  double u0, v0, u1, v1, u2, v2;
  map(0, 0, u0, v0);
  map(1, 0, u1, v1);
  map(0, 1, u2, v2);
  const double ux = u1 - u0, vx = v1 - v0, uy = u2 - u0, vy = v2 - v0;
  const std::int32_t du = fixed16(ux), dv = fixed16(vx);
  // A small sprite's canvas rows are asked for up front, so they arrive while the first rows are
  // sampled and blended (sprites land at random on rows not in the cache).
  if (boxY1 - boxY0 <= 64 && boxX1 - boxX0 <= 64) {
    for (int y = static_cast<int>(boxY0); y < static_cast<int>(boxY1); ++y) {
      __builtin_prefetch(targetRow(target, y) + static_cast<int>(boxX0), 1);
      __builtin_prefetch(targetRow(target, y) + static_cast<int>(boxX1) - 1, 1);
    }
  }
  const SpanSolver spanU(ux, source.width), spanV(vx, source.height);
  const PaintPlan plan = planPaint(paint);
  const std::uint32_t* rowsEnd = clipEnd(target);
  withWalk(
      source, filtered, plan, [&](auto walk) __attribute__((always_inline)) {
        for (int y = static_cast<int>(boxY0); y < static_cast<int>(boxY1); ++y) {
          // At column x: u = ua + ux * x, v = va + vx * x (pixel centres).
          const double ua = u0 + uy * (y + 0.5) + ux * 0.5, va = v0 + vy * (y + 0.5) + vx * 0.5;
          double lo = boxX0, hi = boxX1;
          spanU.solve(ua, lo, hi);
          spanV.solve(va, lo, hi);
          if (!(lo < hi)) continue;
          const int x0 = static_cast<int>(lo), count = static_cast<int>(hi) - x0;
          const FixedWalk w{fixed16(ua + ux * x0), fixed16(va + vx * x0), du, dv};
          walk(targetRow(target, y) + x0, rowsEnd, source, w, count, plan.m);
        }
      });
}

QH_PIXEL_LOOPS void fillRect(const Target& target, IRect rect, const Paint& paint) {
  const IRect area = intersect(rect, target.clip);
  if (area.empty()) return;
  const int count = area.x1 - area.x0;
  const std::uint32_t* white = whiteRow(count);
  const PaintPlan plan = planPaint(paint);
  for (int y = area.y0; y < area.y1; ++y) blendPlanned(targetRow(target, y) + area.x0, white, count, plan);
}

void fillPolygon(const Target& target, const PointF2* pts, int n, const Paint& paint) {
  if (n < 3) return;
  float minY = pts[0].y, maxY = pts[0].y;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return;
    minY = std::min(minY, pts[i].y);
    maxY = std::max(maxY, pts[i].y);
  }
  const int y0 = std::max(target.clip.y0, static_cast<int>(std::max(std::floor(minY), -1e9f)));
  const int y1 = std::min(target.clip.y1, static_cast<int>(std::min(std::ceil(maxY), 1e9f)));
  const std::uint32_t* white = whiteRow(target.width);
  for (int y = y0; y < y1; ++y) {
    const float centre = y + 0.5f;
    float left = 1e30f, right = -1e30f;
    for (int i = 0; i < n; ++i) {
      const PointF2 a = pts[i], b = pts[(i + 1) % n];
      if ((a.y <= centre && centre < b.y) || (b.y <= centre && centre < a.y)) {
        const float x = a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (!(left < right)) continue;
    // Pixels whose centres lie in [left, right).
    const float from = std::max(std::ceil(left - 0.5f), static_cast<float>(target.clip.x0));
    const float to = std::min(std::ceil(right - 0.5f), static_cast<float>(target.clip.x1));
    if (from < to) {
      const int x0 = static_cast<int>(from);
      blendRow(targetRow(target, y) + x0, white, static_cast<int>(to) - x0, paint);
    }
  }
}

void drawLine(const Target& target, float x1, float y1, float x2, float y2, const Paint& paint) {
  if (!std::isfinite(x1 + y1 + x2 + y2)) return;
  const float dx = x2 - x1, dy = y2 - y1;
  const float length = std::max(std::fabs(dx), std::fabs(dy));
  if (length > 1e5f) return;
  const int steps = static_cast<int>(std::lround(length));
  const std::uint32_t* white = whiteRow(1);
  for (int i = 0; i <= steps; ++i) {
    const float t = steps ? static_cast<float>(i) / steps : 0.0f;
    const int x = static_cast<int>(std::floor(x1 + dx * t + 0.5f)),
              y = static_cast<int>(std::floor(y1 + dy * t + 0.5f));
    const IRect& c = target.clip;
    if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1) blendRow(targetRow(target, y) + x, white, 1, paint);
  }
}

}  // namespace platform::soft
