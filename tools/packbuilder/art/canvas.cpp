/*
 * Implements the art drawing calls. A straight Color becomes a premultiplied Pixel scaled by
 * coverage, then is combined into the canvas by one of four blends. Mask fills walk only the
 * overlap of the placed mask and the canvas, sampling the paint at pixel centres. A solid paint is
 * recognised inside its std::function and called directly. Gradients map a position to a parameter
 * and interpolate between stops. toPixmap and fromPixmap convert between float premultiplied
 * pixels and 8-bit straight-alpha ARGB.
 */
#include "art/canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Alpha is the colour's alpha times the coverage, clamped. The colour is then scaled by it: (1,
// 0.5, 0, 0.8) at coverage 0.5 gives (0.4, 0.2, 0, 0.4).
Pixel premultiply(const Color& c, float coverage) {
  float a = clamp01(c.a * coverage);
  return {c.r * a, c.g * a, c.b * a, a};
}

void composite(Pixel& d, const Pixel& s, Blend blend) {
  switch (blend) {
    // Premultiplied source-over: a source of alpha 0.4 keeps 60 % of what lies beneath.
    case Blend::Over: {
      float k = 1 - s.a;
      d = {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
      break;
    }
    // The source fills only what the destination leaves transparent. Over an opaque pixel, nothing
    // changes.
    case Blend::Under: {
      float k = 1 - d.a;
      d = {d.r + s.r * k, d.g + s.g * k, d.b + s.b * k, d.a + s.a * k};
      break;
    }
    case Blend::Add:
      // Light added to what is there; alpha grows by the light's own alpha so glows show on
      // transparent ground too.
      d = {d.r + s.r, d.g + s.g, d.b + s.b, std::min(1.0f, d.a + s.a * (1 - d.a))};
      break;
    // Alpha is left alone. A straight source channel of 0.5 at alpha 0.5 scales the destination by
    // 1 - 0.5 + 0.25 = 0.75. At alpha 0, the factor is 1.
    case Blend::Multiply: {
      // s is premultiplied: the straight colour times the coverage blends toward multiplication.
      float sr = s.a > 0 ? s.r / s.a : 1, sg = s.a > 0 ? s.g / s.a : 1, sb = s.a > 0 ? s.b / s.a : 1;
      d.r *= 1 - s.a + s.a * sr;
      d.g *= 1 - s.a + s.a * sg;
      d.b *= 1 - s.a + s.a * sb;
      break;
    }
  }
}

// A paint of one colour, which fill takes without calling it per pixel.
struct SolidPaint {
  Color color;
  Color operator()(float, float) const { return color; }
};

template <Blend B, typename ColorAt>
void fillThrough(Canvas& c, const Mask& mask, const ColorAt& colorAt, float opacity, int dx, int dy) {
  // Clips the placed mask to the canvas. With dx = -3, a mask 10 wide and a canvas 5 wide, x runs
  // over 0..4 and reads mask columns 3..7.
  int x0 = std::max(0, dx), y0 = std::max(0, dy);
  int x1 = std::min(c.width(), dx + mask.width()), y1 = std::min(c.height(), dy + mask.height());
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      float m = mask.at(x - dx, y - dy) * opacity;
      // Zero or negative coverage, including a negative opacity, leaves the pixel untouched.
      if (m <= 0) continue;
      composite(c.at(x, y), premultiply(colorAt(x + 0.5f, y + 0.5f), m), B);
    }
  }
}

// Turns the runtime blend into the template argument, so each instantiation passes composite a
// constant blend. A Blend outside the four cases draws nothing.
template <typename ColorAt>
void fillThrough(Canvas& c, const Mask& mask, const ColorAt& colorAt, Blend blend, float opacity, int dx, int dy) {
  switch (blend) {
    case Blend::Over:
      return fillThrough<Blend::Over>(c, mask, colorAt, opacity, dx, dy);
    case Blend::Add:
      return fillThrough<Blend::Add>(c, mask, colorAt, opacity, dx, dy);
    case Blend::Multiply:
      return fillThrough<Blend::Multiply>(c, mask, colorAt, opacity, dx, dy);
    case Blend::Under:
      return fillThrough<Blend::Under>(c, mask, colorAt, opacity, dx, dy);
  }
}

// Clamps, then rounds to nearest: 0.5 gives 127.5, which rounds to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

Color mix(const Color& a, const Color& b, float t) {
  // t is not clamped, so values outside 0..1 extrapolate past either colour.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Sizes below zero become 0. -0.0 compares equal to 0 but is not all-zero bits, so signbit makes
// it get written too.
Mask::Mask(int width, int height, float fill)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), v_(static_cast<std::size_t>(w_) * h_) {
  // Made as zero bits (cleared in bulk); any other fill is written over them.
  if (fill != 0 || std::signbit(fill)) std::fill(v_.begin(), v_.end(), fill);
}

// Wrapped as a SolidPaint so Canvas::fill can find it again through std::function::target.
Paint solid(Color c) { return SolidPaint{c}; }

// Expects stops in ascending order. Before the first stop or after the last, the end colour is
// held; no stops gives a default Color, opaque black. Stops at 0 and 1 with t = 0.25 give a 25 %
// mix. Two stops at the same position make a zero span, so k = 1 and the later colour takes over
// at once, a hard edge.
Color gradientAt(const std::vector<GradientStop>& stops, float t) {
  if (stops.empty()) return {};
  if (t <= stops.front().at) return stops.front().color;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      float span = stops[i].at - stops[i - 1].at;
      float k = span > 0 ? (t - stops[i - 1].at) / span : 1;
      return mix(stops[i - 1].color, stops[i].color, k);
    }
  }
  return stops.back().color;
}

// t projects the point onto the axis, normalised so (x0, y0) is 0 and (x1, y1) is 1. With x0 = 0
// and x1 = 10, x = 2.5 gives 0.25. A zero-length axis uses len2 = 1 to avoid dividing by zero.
Paint linearGradient(float x0, float y0, float x1, float y1, std::vector<GradientStop> stops) {
  float dx = x1 - x0, dy = y1 - y0;
  float len2 = dx * dx + dy * dy;
  if (len2 <= 0) len2 = 1;
  return [=, stops = std::move(stops)](float x, float y) {
    float t = ((x - x0) * dx + (y - y0) * dy) / len2;
    return gradientAt(stops, t);
  };
}

// A non-positive radius is taken as 1. t is the distance from the centre in radii, so it reaches 1
// on the circle.
Paint radialGradient(float cx, float cy, float radius, std::vector<GradientStop> stops) {
  if (radius <= 0) radius = 1;
  return [=, stops = std::move(stops)](float x, float y) {
    float t = std::hypot(x - cx, y - cy) / radius;
    return gradientAt(stops, t);
  };
}

Canvas::Canvas(int width, int height)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), p_(static_cast<std::size_t>(w_) * h_) {}

// target returns non-null only when the function holds exactly a SolidPaint, as made by solid().
// fillThrough is then instantiated on that type, and each pixel's colour comes without a
// std::function call.
void Canvas::fill(const Mask& mask, const Paint& paint, Blend blend, float opacity, int dx, int dy) {
  if (const SolidPaint* one = paint.target<SolidPaint>()) fillThrough(*this, mask, *one, blend, opacity, dx, dy);
  else fillThrough(*this, mask, paint, blend, opacity, dx, dy);
}

// No mask: opacity acts as coverage for every pixel, and premultiply clamps it.
void Canvas::fillAll(const Paint& paint, Blend blend, float opacity) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) composite(at(x, y), premultiply(paint(x + 0.5f, y + 0.5f), opacity), blend);
}

void Canvas::draw(const Canvas& src, int dx, int dy, Blend blend, float opacity) {
  int x0 = std::max(0, dx), y0 = std::max(0, dy);
  int x1 = std::min(w_, dx + src.width()), y1 = std::min(h_, dy + src.height());
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Pixel s = src.at(x - dx, y - dy);
      // Source pixels are already premultiplied. A transparent one adds nothing under Over, Under
      // or Multiply, so it is skipped. Under Add, its colour can still carry light.
      if (s.a <= 0 && blend != Blend::Add) continue;
      // Opacity scales all four premultiplied channels, which is the same as scaling coverage.
      s = {s.r * opacity, s.g * opacity, s.b * opacity, s.a * opacity};
      composite(at(x, y), s, blend);
    }
  }
}

Mask Canvas::alphaMask() const {
  Mask m(w_, h_);
  // Clamped because alpha can leave 0..1 when colours are combined.
  for (std::size_t i = 0; i < p_.size(); ++i) m.values()[i] = clamp01(p_[i].a);
  return m;
}

void Canvas::clipTo(const Mask& mask) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      // sample returns 0 outside the mask, so a mask smaller than the canvas clears the pixels it
      // does not cover.
      float k = mask.sample(x, y);
      Pixel& p = at(x, y);
      p = {p.r * k, p.g * k, p.b * k, p.a * k};
    }
  }
}

platform::Pixmap Canvas::toPixmap() const {
  platform::Pixmap out(w_, h_);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const Pixel& p = at(x, y);
      float a = clamp01(p.a);
      std::uint32_t argb = 0;
      std::uint8_t ab = toByte(a);
      // An alpha that rounds to byte 0 gives pixel 0, whatever its colour. A premultiplied (0.4,
      // 0.2, 0, 0.4) becomes straight (1, 0.5, 0), stored as alpha 102, red 255, green 128, blue
      // 0.
      if (ab > 0) {
        // Colours stored as straight alpha; light added past white clips.
        float inv = 1.0f / std::max(a, 1e-6f);
        argb = (std::uint32_t{ab} << 24) | (std::uint32_t{toByte(p.r * inv)} << 16) |
               (std::uint32_t{toByte(p.g * inv)} << 8) | toByte(p.b * inv);
      }
      out.setPixel(x, y, argb);
    }
  }
  return out;
}

Canvas Canvas::fromPixmap(const platform::Pixmap& pixmap) {
  Canvas c(pixmap.width(), pixmap.height());
  for (int y = 0; y < c.h_; ++y) {
    for (int x = 0; x < c.w_; ++x) {
      std::uint32_t v = pixmap.pixel(x, y);
      float a = ((v >> 24) & 255) / 255.0f;
      // Each 8-bit straight channel is divided by 255 and multiplied by alpha, making it
      // premultiplied again. Round trips through toPixmap lose only byte rounding.
      c.at(x, y) = {((v >> 16) & 255) / 255.0f * a, ((v >> 8) & 255) / 255.0f * a, (v & 255) / 255.0f * a, a};
    }
  }
  return c;
}

}  // namespace art
