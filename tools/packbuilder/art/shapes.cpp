/*
 * Rasterises shapes into coverage masks and provides the mask operations built on them. Analytic
 * shapes go through addBySignedDistance, which turns a per-pixel signed distance into coverage and
 * keeps the maximum. Polygons use a supersampled scanline fill instead. signedDistance, and
 * through it grown and shrunk, uses an exact two-pass Euclidean distance transform: columns then
 * rows, each through distance1d. blurred runs three box-blur passes, using lane-interleaved row
 * and column kernels built to give the same sums as boxBlurLine. Scratch buffers are thread_local,
 * so the functions can run on several threads without sharing them.
 */
#include "art/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "float4.h"

namespace art {

namespace {

using pack::simd::Float4;
using pack::simd::load4;
using pack::simd::store4;

float clampCoverage(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Applies coverage = clamp(0.5 - sd) over a box, keeping the maximum with what is there.
template <typename Sd>
void addBySignedDistance(Mask& m, float bx0, float by0, float bx1, float by1, Sd sd) {
  // The box is padded by a pixel and clipped to the mask, so the half-pixel anti-aliased fringe
  // outside the bounds is still reached.
  int x0 = std::max(0, static_cast<int>(std::floor(bx0)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(by0)) - 1);
  int x1 = std::min(m.width(), static_cast<int>(std::ceil(bx1)) + 1);
  int y1 = std::min(m.height(), static_cast<int>(std::ceil(by1)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Distances are sampled at pixel centres. sd = 0 gives 0.5, sd ≤ -0.5 gives full coverage,
      // and sd ≥ 0.5 gives none, so each edge is anti-aliased over one pixel.
      float c = clampCoverage(0.5f - sd(x + 0.5f, y + 0.5f));
      if (c > m.at(x, y)) m.at(x, y) = c;
    }
  }
}

// Exact 1-D squared distance transform (lower envelope of parabolas). "Far" cells hold kFar.
constexpr double kFar = 1e12;

// v holds the apex positions of the parabolas on the lower envelope, and z holds the boundaries
// between them. z needs n + 1 entries. f and d are indexed 0..n-1.
void distance1d(const std::vector<double>& f, std::vector<double>& d, int n, std::vector<int>& v,
                std::vector<double>& z) {
  int k = 0;
  v[0] = 0;
  z[0] = -1e300;
  z[1] = 1e300;
  for (int q = 1; q < n; ++q) {
    // s is where parabola q, with height f[q] and apex at q, crosses the envelope parabola v[k].
    // Envelope parabolas it hides are popped off.
    double s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * q - 2.0 * v[k]);
    while (s <= z[k] && k > 0) {
      --k;
      s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * q - 2.0 * v[k]);
    }
    if (s <= z[k]) {  // k == 0: the new parabola replaces the first
      v[0] = q;
      z[0] = -1e300;
      z[1] = 1e300;
      continue;
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = 1e300;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    double dq = double(q) - v[k];
    // Results are capped at kFar, so a far cell plus an offset never climbs above the far marker.
    d[q] = std::min(kFar, dq * dq + f[v[k]]);
  }
}

// True when a line is all `value`.
bool uniformLine(const double* line, int n, double value) {
  return std::find_if(line, line + n, [value](double g) { return g != value; }) == line + n;
}

// Distance from every pixel to the nearest pixel where `seed` is true, into `out`, on the rows where
// `wanted(coverage)` holds for a pixel (the others are left as they are). A line with no seed stays kFar
// and a line of seeds 0, as the transform would leave them, so they are skipped.
template <typename Wanted>
void distanceTo(const Mask& m, bool inside, std::vector<float>& out, Wanted wanted) {
  const int w = m.width(), h = m.height();
  const std::size_t size = static_cast<std::size_t>(w) * h;
  thread_local std::vector<double> grid, f, d, z, columns;
  thread_local std::vector<int> v;
  if (grid.size() < size) grid.resize(size);
  const int n = std::max(w, h);
  if (f.size() < static_cast<std::size_t>(n)) f.resize(n), d.resize(n), z.resize(n + 1), v.resize(n);
  const float* mv = m.values().data();
  // Seed cells start at 0 and all others at kFar. inside selects whether the seeds are pixels at
  // or above 0.5 coverage, or the rest.
  for (std::size_t i = 0; i < size; ++i) grid[i] = ((mv[i] >= 0.5f) == inside) ? 0 : kFar;
  // Columns a block at a time, read and written along rows.
  constexpr int kBlock = 16;
  // Sixteen columns are copied into contiguous buffers so the column transform reads sequential
  // memory. Each column is then written back into the grid row by row.
  if (columns.size() < static_cast<std::size_t>(kBlock) * h) columns.resize(static_cast<std::size_t>(kBlock) * h);
  for (int x0 = 0; x0 < w; x0 += kBlock) {
    const int bw = std::min(kBlock, w - x0);
    for (int y = 0; y < h; ++y) {
      const double* row = &grid[static_cast<std::size_t>(y) * w + x0];
      for (int b = 0; b < bw; ++b) columns[static_cast<std::size_t>(b) * h + y] = row[b];
    }
    bool same[kBlock];
    for (int b = 0; b < bw; ++b) {
      double* col = &columns[static_cast<std::size_t>(b) * h];
      same[b] = uniformLine(col, h, kFar) || uniformLine(col, h, 0);
      if (same[b]) continue;
      std::copy(col, col + h, f.begin());
      distance1d(f, d, h, v, z);
      std::copy(d.begin(), d.begin() + h, col);
    }
    for (int y = 0; y < h; ++y) {
      double* row = &grid[static_cast<std::size_t>(y) * w + x0];
      for (int b = 0; b < bw; ++b)
        if (!same[b]) row[b] = columns[static_cast<std::size_t>(b) * h + y];
    }
  }
  out.resize(size);
  for (int y = 0; y < h; ++y) {
    const float* coverage = mv + static_cast<std::size_t>(y) * w;
    // Rows where no pixel satisfies wanted skip the row pass and keep whatever out already held
    // there. Callers read only the pixels wanted selects.
    if (std::find_if(coverage, coverage + w, wanted) == coverage + w) continue;
    double* row = &grid[static_cast<std::size_t>(y) * w];
    if (!uniformLine(row, w, kFar) && !uniformLine(row, w, 0)) {
      std::copy(row, row + w, f.begin());
      distance1d(f, d, w, v, z);
      std::copy(d.begin(), d.begin() + w, row);
    }
    float* o = &out[static_cast<std::size_t>(y) * w];
    // The transforms yield squared distances between pixel centres, so the square root gives
    // pixels.
    for (int x = 0; x < w; ++x) o[x] = static_cast<float>(std::sqrt(row[x]));
  }
}

// Sliding window of 2k+1 samples. Samples outside 0..n-1 count as zero but the divisor stays 2k+1,
// so edges fade. For example, with k = 1 and an input of 1, 1, 1, the ends come out as 2/3. stride
// lets the same loop walk rows or columns.
void boxBlurLine(const float* in, float* out, int n, int stride, int k) {
  if (k <= 0) {
    for (int i = 0; i < n; ++i) out[i * stride] = in[i * stride];
    return;
  }
  float sum = 0;
  float norm = 1.0f / (2 * k + 1);
  // Primes the sum with the window for i = 0, covering indices -k..k that fall in range.
  for (int i = -k; i <= k; ++i)
    if (i >= 0 && i < n) sum += in[i * stride];
  for (int i = 0; i < n; ++i) {
    // Output i is written before the window slides to i+1: sample i+k+1 is added and sample i-k is
    // dropped.
    out[i * stride] = sum * norm;
    int add = i + k + 1, sub = i - k;
    if (add < n) sum += in[add * stride];
    if (sub >= 0) sum -= in[sub * stride];
  }
}

// boxBlurLine along kLanes rows at once, interleaved so each step works on one value of every row. Each
// row's sum takes the same additions in the same order as boxBlurLine's, so the result is the same (k >= 1).
constexpr int kLanes = 8;
// Requires kLanes full rows of w values at in. Rows are interleaved so that element i of all eight
// rows is contiguous, and two Float4 sums then carry rows 0–3 and 4–7 together.
void boxBlurRows(const float* in, float* out, int w, int k) {
  thread_local std::vector<float> lanes, blurredLanes;
  lanes.resize(static_cast<std::size_t>(w) * kLanes);
  blurredLanes.resize(lanes.size());
  for (int i = 0; i < w; ++i)
    for (int g = 0; g < kLanes; ++g)
      lanes[static_cast<std::size_t>(i) * kLanes + g] = in[static_cast<std::size_t>(g) * w + i];
  const float norm = 1.0f / (2 * k + 1);
  const Float4 norm4 = pack::simd::splat4(norm);
  auto at = [](std::vector<float>& v, int i) { return v.data() + static_cast<std::size_t>(i) * kLanes; };
  Float4 low = {}, high = {};  // the sums of rows 0 to 3 and 4 to 7
  for (int i = 0; i <= k && i < w; ++i) {
    low = low + load4(at(lanes, i));
    high = high + load4(at(lanes, i) + 4);
  }
  for (int i = 0; i < w; ++i) {
    store4(at(blurredLanes, i), low * norm4);
    store4(at(blurredLanes, i) + 4, high * norm4);
    int add = i + k + 1, sub = i - k;
    if (add < w) {
      low = low + load4(at(lanes, add));
      high = high + load4(at(lanes, add) + 4);
    }
    if (sub >= 0) {
      low = low - load4(at(lanes, sub));
      high = high - load4(at(lanes, sub) + 4);
    }
  }
  // De-interleaves back to row-major output.
  for (int g = 0; g < kLanes; ++g)
    for (int i = 0; i < w; ++i)
      out[static_cast<std::size_t>(g) * w + i] = blurredLanes[static_cast<std::size_t>(i) * kLanes + g];
}

// boxBlurLine down every column at once, a row at a time, so the image is read in memory order. Each
// column's sum takes the same additions in the same order as boxBlurLine's, so the result is the same (k >= 1).
void boxBlurColumns(const float* in, float* out, int w, int h, int k) {
  const float norm = 1.0f / (2 * k + 1);
  const Float4 norm4 = pack::simd::splat4(norm);
  auto row = [w](const float* image, int y) { return image + static_cast<std::size_t>(y) * w; };
  thread_local std::vector<float> sums;
  // One running sum per column, reset every call because the buffer is reused.
  sums.assign(static_cast<std::size_t>(w), 0.0f);
  float* sum = sums.data();
  for (int i = 0; i <= k && i < h; ++i)
    for (int x = 0; x < w; ++x) sum[x] += row(in, i)[x];
  for (int i = 0; i < h; ++i) {
    float* o = out + static_cast<std::size_t>(i) * w;
    const int add = i + k + 1, sub = i - k;
    const float* plus = add < h ? row(in, add) : nullptr;
    const float* minus = sub >= 0 ? row(in, sub) : nullptr;
    int x = 0;
    // Four columns per step, with a scalar tail for widths not divisible by 4. Both follow the
    // same write-then-slide order as boxBlurLine.
    for (; x + 4 <= w; x += 4) {
      Float4 s = load4(sum + x);
      store4(o + x, s * norm4);
      if (plus) s = s + load4(plus + x);
      if (minus) s = s - load4(minus + x);
      store4(sum + x, s);
    }
    for (; x < w; ++x) {
      o[x] = sum[x] * norm;
      if (plus) sum[x] += plus[x];
      if (minus) sum[x] -= minus[x];
    }
  }
}

}  // namespace

void addRect(Mask& m, float x, float y, float w, float h) { addRoundRect(m, x, y, w, h, 0); }

void addRoundRect(Mask& m, float x, float y, float w, float h, float radius) {
  // The radius is limited to half the shorter side. With w = 10, h = 4 and radius 5, r becomes 2
  // and the ends are semicircles.
  float r = std::min({radius, w * 0.5f, h * 0.5f});
  float cx = x + w * 0.5f, cy = y + h * 0.5f, hx = w * 0.5f - r, hy = h * 0.5f - r;
  addBySignedDistance(m, x, y, x + w, y + h, [=](float px, float py) {
    // q is the point's distance beyond the inner box, which is shrunk by r. The outside part
    // contributes its length and the inside part its largest negative component, then r is
    // subtracted. Example: for a 10×10 box with r = 2, hx = 3, and the centre gives 0 - 3 - 2 =
    // -5.
    float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  });
}

void addEllipse(Mask& m, float cx, float cy, float rx, float ry) {
  if (rx <= 0 || ry <= 0) return;
  addBySignedDistance(m, cx - rx, cy - ry, cx + rx, cy + ry, [=](float px, float py) {
    // Distance estimate from the implicit function scaled by its gradient.
    float nx = (px - cx) / rx, ny = (py - cy) / ry;
    float f = std::sqrt(nx * nx + ny * ny);
    // The gradient vanishes at the centre, so a fixed inside distance is returned there instead of
    // dividing by zero.
    if (f < 1e-6f) return -std::min(rx, ry);
    float gx = nx / (rx * f), gy = ny / (ry * f);
    float g = std::sqrt(gx * gx + gy * gy);
    // First-order distance: the implicit value divided by its gradient length. For a circle (rx =
    // ry = r) this is exactly d - r.
    return (f - 1) / g;
  });
}

void addRing(Mask& m, float cx, float cy, float outerRadius, float innerRadius) {
  addBySignedDistance(m, cx - outerRadius, cy - outerRadius, cx + outerRadius, cy + outerRadius,
                      [=](float px, float py) {
                        float d = std::hypot(px - cx, py - cy);
                        // Outside the outer circle or inside the inner one counts as outside. With
                        // innerRadius 0 the result is a disc.
                        return std::max(d - outerRadius, innerRadius - d);
                      });
}

void addCapsule(Mask& m, float x0, float y0, float x1, float y1, float width) {
  float r = width * 0.5f;
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  addBySignedDistance(m, std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
                      [=](float px, float py) {
                        // t projects the point onto the segment, clamped to its ends. A
                        // zero-length segment leaves t at 0 and gives a disc around (x0, y0).
                        float t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
                        t = std::clamp(t, 0.0f, 1.0f);
                        return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - r;
                      });
}

void addPolygon(Mask& m, const std::vector<Point>& pts) {
  if (pts.size() < 3) return;
  float miny = pts[0].y, maxy = pts[0].y;
  for (const Point& p : pts) miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
  int y0 = std::max(0, static_cast<int>(std::floor(miny)));
  int y1 = std::min(m.height(), static_cast<int>(std::ceil(maxy)) + 1);
  constexpr int kSub = 5;
  // row accumulates horizontal coverage for one pixel row across all subsamples.
  std::vector<float> row(m.width() + 2);
  struct Crossing {
    float x;
    int dir;
  };
  std::vector<Crossing> xs;
  for (int y = y0; y < y1; ++y) {
    std::fill(row.begin(), row.end(), 0.0f);
    bool any = false;
    for (int s = 0; s < kSub; ++s) {
      // Five horizontal samples per pixel row, at 0.1, 0.3, …, 0.9 of the row.
      float sy = y + (s + 0.5f) / kSub;
      xs.clear();
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];
        // The half-open test (lower end included, upper end excluded) counts a vertex that lies on
        // the sample line only once. Horizontal edges never cross.
        if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
          float t = (sy - a.y) / (b.y - a.y);
          // dir records edge direction: +1 when y increases. The running sum after sorting is the
          // non-zero winding number.
          xs.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
        }
      }
      if (xs.empty()) continue;
      std::sort(xs.begin(), xs.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
      int winding = 0;
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        winding += xs[i].dir;
        if (winding == 0) continue;
        float xa = std::max(0.0f, xs[i].x), xb = std::min(static_cast<float>(m.width()), xs[i + 1].x);
        if (xb <= xa) continue;
        any = true;
        // Exact horizontal coverage of the span [xa, xb), weighted by 1/5 per subsample. Example:
        // a span 2.25–4.5 adds 0.15 to pixel 2, 0.2 to pixel 3 and 0.1 to pixel 4.
        int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
        const float w = 1.0f / kSub;
        if (ia == ib) {
          row[ia] += (xb - xa) * w;
          continue;
        }
        row[ia] += (ia + 1 - xa) * w;
        for (int x = ia + 1; x < ib; ++x) row[x] += w;
        // xb can equal the width exactly, leaving nothing to add in a pixel past the end.
        if (ib < m.width()) row[ib] += (xb - ib) * w;
      }
    }
    if (!any) continue;
    for (int x = 0; x < m.width(); ++x) {
      float c = clampCoverage(row[x]);
      if (c > m.at(x, y)) m.at(x, y) = c;
    }
  }
}

std::vector<Point> starPoints(float cx, float cy, int spikes, float outerRadius, float innerRadius,
                              float rotationDegrees) {
  std::vector<Point> out;
  // Yields 2 * spikes points, alternating outer and inner radius, 180/spikes degrees apart. With y
  // downward, the default -90° puts the first tip straight up.
  for (int i = 0; i < spikes * 2; ++i) {
    float a = (rotationDegrees + 180.0f * i / spikes) * kPi / 180.0f;
    float r = (i % 2 == 0) ? outerRadius : innerRadius;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return out;
}

std::vector<Point> regularPolygon(float cx, float cy, int sides, float radius, float rotationDegrees) {
  std::vector<Point> out;
  for (int i = 0; i < sides; ++i) {
    float a = (rotationDegrees + 360.0f * i / sides) * kPi / 180.0f;
    out.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
  }
  return out;
}

void appendQuadratic(std::vector<Point>& out, Point p0, Point c, Point p1, int steps) {
  // Emits steps + 1 points with t from 0 to 1, both endpoints included.
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps, u = 1 - t;
    out.push_back({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
  }
}

Mask blurred(const Mask& m, float radius) {
  Mask a = m;
  if (radius <= 0.25f) return a;
  // Three box passes of half-width k approximate a Gaussian of sigma = radius / 2.
  float sigma = radius * 0.5f;
  // k is the box half-width whose three passes give about this sigma. Example: radius 6 gives
  // sigma 3, sqrt(37) ≈ 6.08, and (5.08)/2 rounds to 3. k is at least 1, which the vector kernels
  // require.
  int k = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1.0f) - 1.0f) * 0.5f)));
  int w = m.width(), h = m.height();
  thread_local std::vector<float> b;  // every pass's rows, overwritten whole
  b.resize(a.values().size());
  for (int pass = 0; pass < 3; ++pass) {
    int y = 0;
    // Blocks of eight rows go through the interleaved kernel and the leftover rows through the
    // scalar one. The column pass writes back into a, so each pass reads the previous one's
    // result.
    for (; y + kLanes <= h; y += kLanes)
      boxBlurRows(&a.values()[static_cast<std::size_t>(y) * w], &b[static_cast<std::size_t>(y) * w], w, k);
    for (; y < h; ++y)
      boxBlurLine(&a.values()[static_cast<std::size_t>(y) * w], &b[static_cast<std::size_t>(y) * w], w, 1, k);
    boxBlurColumns(b.data(), a.values().data(), w, h, k);
  }
  return a;
}

std::vector<float> signedDistance(const Mask& m) {
  // Edge pixels take their own coverage, the best estimate; the others a distance, found only on rows
  // that hold a pixel needing it.
  auto edge = [](float c) { return c > 0.0f && c < 1.0f; };
  std::vector<float> out;
  thread_local std::vector<float> in;
  distanceTo(m, true, out, [&](float c) { return !(c >= 0.5f) && !edge(c); });  // outside: to the shape
  distanceTo(m, false, in, [&](float c) { return c >= 0.5f && !edge(c); });     // inside: to the outside
  for (std::size_t i = 0; i < out.size(); ++i) {
    float c = m.values()[i];
    // Distances run between pixel centres; taking 0.5 off places the edge midway. Example: an
    // empty pixel whose nearest inside pixel is 3 away gets sd 2.5.
    float sd = c >= 0.5f ? -(in[i] - 0.5f) : (out[i] - 0.5f);
    // For partial pixels sd = 0.5 - c. The coverage rule 0.5 - sd then gives back exactly c.
    if (edge(c)) sd = 0.5f - c;
    out[i] = sd;
  }
  return out;
}

Mask grown(const Mask& m, float radius) {
  std::vector<float> sd = signedDistance(m);
  Mask out(m.width(), m.height());
  for (std::size_t i = 0; i < sd.size(); ++i)
    out.values()[i] = std::max(m.values()[i], clampCoverage(0.5f - (sd[i] - radius)));
  return out;
}

Mask shrunk(const Mask& m, float radius) {
  std::vector<float> sd = signedDistance(m);
  Mask out(m.width(), m.height());
  for (std::size_t i = 0; i < sd.size(); ++i)
    out.values()[i] = std::min(m.values()[i], clampCoverage(0.5f - (sd[i] + radius)));
  return out;
}

Mask outlineOf(const Mask& m, float outerWidth) { return subtracted(grown(m, outerWidth), m); }

Mask shifted(const Mask& m, int dx, int dy) {
  Mask out(m.width(), m.height());
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x) out.at(x, y) = m.sample(x - dx, y - dy);
  return out;
}

Mask subtracted(const Mask& a, const Mask& b) {
  Mask out = a;
  // b is indexed with a's layout, so both masks must share dimensions. The same holds for
  // intersected and united.
  for (std::size_t i = 0; i < out.values().size(); ++i) out.values()[i] = clampCoverage(a.values()[i] - b.values()[i]);
  return out;
}

Mask intersected(const Mask& a, const Mask& b) {
  Mask out = a;
  for (std::size_t i = 0; i < out.values().size(); ++i) out.values()[i] = a.values()[i] * b.values()[i];
  return out;
}

Mask united(const Mask& a, const Mask& b) {
  Mask out = a;
  for (std::size_t i = 0; i < out.values().size(); ++i) out.values()[i] = std::max(a.values()[i], b.values()[i]);
  return out;
}

Mask scaledMask(const Mask& m, float k) {
  Mask out = m;
  for (float& v : out.values()) v = clampCoverage(v * k);
  return out;
}

}  // namespace art
