#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

// Small helpers of the software canvas's turned and scaled drawing.
namespace platform::soft {

// Cosine and sine of a clockwise turn, exact at quarter turns.
inline void turn(float degrees, double& c, double& s) {
  double d = std::fmod(static_cast<double>(degrees), 360.0);
  if (d < 0) d += 360;
  if (d == 0 || d == 90 || d == 180 || d == 270) {
    const int q = static_cast<int>(d) / 90;
    c = q == 0 ? 1 : q == 2 ? -1 : 0;
    s = q == 1 ? 1 : q == 3 ? -1 : 0;
    return;
  }
  c = std::cos(d * M_PI / 180);
  s = std::sin(d * M_PI / 180);
}

// 16.16 fixed point, rounded (inline, unlike std::lround). Saturated: a picture squeezed to a sliver
// steps through more texels a pixel than the type holds, and a NaN gives the lowest value.
inline std::int32_t fixed16(double v) {
  const double scaled = v * 65536;
  const double rounded = scaled + (scaled >= 0 ? 0.5 : -0.5);
  if (!(rounded > -2147483648.0)) return INT32_MIN;
  if (rounded >= 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(rounded);
}

// The whole columns x where 0 <= a + b * x < limit, within [lo, hi).
[[gnu::always_inline]] inline void solveSpan(double a, double b, double limit, double& lo, double& hi) {
  if (std::fabs(b) < 1e-12) {
    if (!(a >= 0 && a < limit)) hi = lo;
    return;
  }
  double from, to;
  if (b > 0) {
    from = std::ceil(-a / b);
    to = std::ceil((limit - a) / b);
  } else {
    from = std::floor((limit - a) / b) + 1;
    to = std::floor(-a / b) + 1;
  }
  lo = std::max(lo, from);
  hi = std::min(hi, to);
}

// solveSpan for many rows of one draw: the step's reciprocal found once, so each row multiplies
// where solveSpan divides (the ends may differ from it by a rounding at an exact pixel edge).
struct SpanSolver {
  double limit = 0, inverse = 0;
  bool flat = false, rising = false;
  SpanSolver(double b, double limitIn) : limit(limitIn), flat(std::fabs(b) < 1e-12), rising(b > 0) {
    if (!flat) inverse = 1 / b;
  }
  [[gnu::always_inline]] void solve(double a, double& lo, double& hi) const {
    if (flat) {
      if (!(a >= 0 && a < limit)) hi = lo;
      return;
    }
    const double atZero = -a * inverse, atLimit = (limit - a) * inverse;
    const double from = rising ? std::ceil(atZero) : std::floor(atLimit) + 1;
    const double to = rising ? std::ceil(atLimit) : std::floor(atZero) + 1;
    lo = std::max(lo, from);
    hi = std::min(hi, to);
  }
};

}  // namespace platform::soft
