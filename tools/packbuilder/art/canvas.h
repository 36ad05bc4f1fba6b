#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/pixmap.h"

// The drawing library every generated picture is composed with. Work happens on a float Canvas
// (premultiplied RGBA) and on float Masks (coverage 0..1); the result is converted to a
// platform::Pixmap (0xAARRGGBB, straight alpha) for encoding. Everything is deterministic: no clocks,
// no global random state, and noise comes from explicit seeds.
namespace art {

// A straight (not premultiplied) colour with components 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  Color scaled(float k) const { return {r * k, g * k, b * k, a}; }  // brighter or darker, alpha kept
};

// 0xRRGGBB in, opaque colour out.
constexpr Color rgb(std::uint32_t hex, float alpha = 1) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}
Color mix(const Color& a, const Color& b, float t);

// A premultiplied pixel.
struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;
};

// Coverage per pixel, 0..1.
class Mask {
 public:
  Mask() = default;
  Mask(int width, int height, float fill = 0);
  int width() const { return w_; }
  int height() const { return h_; }
  float at(int x, int y) const { return v_[static_cast<std::size_t>(y) * w_ + x]; }
  float& at(int x, int y) { return v_[static_cast<std::size_t>(y) * w_ + x]; }
  // Zero outside the mask.
  float sample(int x, int y) const { return (x < 0 || y < 0 || x >= w_ || y >= h_) ? 0.0f : at(x, y); }
  std::vector<float>& values() { return v_; }
  const std::vector<float>& values() const { return v_; }

 private:
  int w_ = 0, h_ = 0;
  std::vector<float> v_;
};

// Returns the straight colour at a pixel centre (x + 0.5, y + 0.5).
using Paint = std::function<Color(float x, float y)>;

struct GradientStop {
  float at;
  Color color;
};

Paint solid(Color c);
Paint linearGradient(float x0, float y0, float x1, float y1, std::vector<GradientStop> stops);
Paint radialGradient(float cx, float cy, float radius, std::vector<GradientStop> stops);
Color gradientAt(const std::vector<GradientStop>& stops, float t);

enum class Blend { Over, Add, Multiply, Under };

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }
  Pixel& at(int x, int y) { return p_[static_cast<std::size_t>(y) * w_ + x]; }
  const Pixel& at(int x, int y) const { return p_[static_cast<std::size_t>(y) * w_ + x]; }

  // Paints through a mask placed with its top-left corner at (dx, dy) of the canvas.
  void fill(const Mask& mask, const Paint& paint, Blend blend = Blend::Over, float opacity = 1, int dx = 0, int dy = 0);
  void fillAll(const Paint& paint, Blend blend = Blend::Over, float opacity = 1);
  // Composites another canvas with its top-left corner at (dx, dy).
  void draw(const Canvas& src, int dx, int dy, Blend blend = Blend::Over, float opacity = 1);
  // The alpha channel as a mask.
  Mask alphaMask() const;
  // Multiplies every pixel's alpha (and premultiplied colour) by the mask: cuts the canvas to a shape.
  void clipTo(const Mask& mask);

  platform::Pixmap toPixmap() const;
  static Canvas fromPixmap(const platform::Pixmap& pixmap);

 private:
  int w_ = 0, h_ = 0;
  std::vector<Pixel> p_;
};

}  // namespace art
