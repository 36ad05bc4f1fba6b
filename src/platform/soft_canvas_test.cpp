#include "platform/soft_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform::soft {
namespace {

int ch(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// What one source pixel (as loaded) does to one canvas pixel, in floating point.
std::uint32_t reference(std::uint32_t src, std::uint32_t dst, Blend blend, bool masked, const Paint& p) {
  double a = ch(src, 24) / 255.0;
  if (masked) {
    if (a < 128 / 255.0) return dst;
    a = 1;
  }
  const double fade = p.a / 255.0;
  const int tint[3] = {p.r, p.g, p.b};
  std::uint32_t out = 0xFF000000u;
  for (int k = 0; k < 3; ++k) {
    const int shift = 16 - 8 * k;
    const double c = ch(src, shift), d = ch(dst, shift), t = tint[k] / 255.0;
    double v = 0;
    switch (blend) {
      case Blend::Solid:
        v = c * t;
        break;
      case Blend::Alpha:
        v = c * t * a * fade + d * (1 - a * fade);
        break;
      case Blend::Light:
        v = std::min(255.0, d + c * t * a * fade);
        break;
      case Blend::Shade: {
        const double factor = (c * a + 255 * (1 - a)) / 255 * t;
        v = d * (1 - fade + fade * factor);
        break;
      }
    }
    out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
  }
  return out;
}

SourceForm formFor(Blend blend, bool masked) {
  if (masked) return SourceForm::Masked;
  switch (blend) {
    case Blend::Solid:
      return SourceForm::Plain;
    case Blend::Shade:
      return SourceForm::Shade;
    default:
      return SourceForm::Premultiplied;
  }
}

::testing::AssertionResult closeTo(std::uint32_t got, std::uint32_t want, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(ch(got, shift) - ch(want, shift)) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "got " << got << " want " << want;
  }
  return ::testing::AssertionSuccess();
}

// Every mode, plain and modulated, over source pixels from opaque to transparent and canvas
// pixels from black to white, against the floating point reference.
TEST(SoftCanvasBlend, EachModeMatchesTheReferenceWithinRounding) {
  const std::vector<std::uint32_t> sources = {0xFFC83200u, 0x80C83200u, 0x64FF80FFu, 0x01FFFFFFu,
                                              0x00FFFFFFu, 0xFF000000u, 0xC0102030u, 0xFFFFFFFFu};
  const std::uint32_t canvas[] = {0xFF000000u, 0xFF646464u, 0xFFFFFFFFu, 0xFF10E080u};
  const Paint paints[] = {{Blend::Alpha, 255, 255, 255, 255},
                          {Blend::Alpha, 255, 0, 128, 200},
                          {Blend::Alpha, 10, 250, 255, 1},
                          {Blend::Alpha, 255, 255, 255, 0}};
  struct Mode {
    Blend blend;
    bool masked;
  };
  const Mode modes[] = {
      {Blend::Solid, false}, {Blend::Alpha, false}, {Blend::Light, false}, {Blend::Shade, false}, {Blend::Alpha, true}};
  std::vector<std::uint32_t> ready(sources.size());
  for (const Mode& mode : modes) {
    convertPixels(sources.data(), ready.data(), sources.size(), formFor(mode.blend, mode.masked));
    for (Paint paint : paints) {
      paint.blend = mode.blend;
      for (const std::uint32_t d : canvas) {
        std::vector<std::uint32_t> row(sources.size(), d);
        blendRow(row.data(), ready.data(), static_cast<int>(row.size()), paint);
        for (std::size_t i = 0; i < sources.size(); ++i) {
          EXPECT_TRUE(closeTo(row[i], reference(sources[i], d, mode.blend, mode.masked, paint), 2))
              << "mode " << static_cast<int>(mode.blend) << (mode.masked ? " masked" : "") << " paint " << paint.r
              << "," << paint.g << "," << paint.b << "," << paint.a << " source " << std::hex << sources[i]
              << " canvas " << d;
        }
      }
    }
  }
}

TEST(SoftCanvasBlend, Mul255IsExactlyRounded) {
  for (std::uint32_t a = 0; a < 256; ++a)
    for (std::uint32_t b = 0; b < 256; ++b)
      ASSERT_EQ(mul255(a, b), static_cast<std::uint32_t>(std::lround(a * b / 255.0))) << a << " " << b;
}

// A small canvas, filled with a marker, and the pixels of a source drawn solid onto it.
struct Canvas {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), kEmpty) {}
  static constexpr std::uint32_t kEmpty = 0xFF111111u;
  Target target() { return {pixels.data(), width, height, {0, 0, width, height}}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // The canvas rows as letters: the source's pixels are 'a', 'b', ...; untouched pixels '.'.
  std::vector<std::string> rows(const std::vector<std::uint32_t>& palette) const {
    std::vector<std::string> out;
    for (int y = 0; y < height; ++y) {
      std::string line;
      for (int x = 0; x < width; ++x) {
        const auto it = std::find(palette.begin(), palette.end(), at(x, y));
        line +=
            it == palette.end() ? (at(x, y) == kEmpty ? '.' : '?') : static_cast<char>('a' + (it - palette.begin()));
      }
      out.push_back(line);
    }
    return out;
  }
};

const Paint kSolid{Blend::Solid, 255, 255, 255, 255};

// The inverse mapping of turned, scaled and mirrored placements, unfiltered, compared to the
// expected canvas (letters name the source's pixels).
TEST(SoftCanvasMapping, TurnedScaledAndMirroredPlacementsLandOnTheExpectedPixels) {
  // 2 x 2 source: a b / c d; and a 4 x 4 one (letters a..p) for halving.
  const std::vector<std::uint32_t> two = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  std::vector<std::uint32_t> four(16);
  for (int i = 0; i < 16; ++i) four[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x0F0F0F + 0x010203);
  struct Case {
    const char* name;
    bool big;
    Placement place;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"identity", false, {1, 1, 2, 2, 1, 1, 0}, {"....", ".ab.", ".cd.", "...."}},
      {"turned 90 about the centre", false, {1, 1, 2, 2, 1, 1, 90}, {"....", ".ca.", ".db.", "...."}},
      {"turned 180", false, {1, 1, 2, 2, 1, 1, 180}, {"....", ".dc.", ".ba.", "...."}},
      {"turned -90", false, {1, 1, 2, 2, 1, 1, -90}, {"....", ".bd.", ".ac.", "...."}},
      {"turned 90 about the top-left corner", false, {2, 0, 2, 2, 0, 0, 90}, {"ca..", "db..", "....", "...."}},
      {"scaled 2", false, {0, 0, 4, 4, 0, 0, 0}, {"aabb", "aabb", "ccdd", "ccdd"}},
      {"scaled 2 and turned 90", false, {0, 0, 4, 4, 2, 2, 90}, {"ccaa", "ccaa", "ddbb", "ddbb"}},
      {"mirrored left to right", false, {1, 1, 2, 2, 1, 1, 0, true}, {"....", ".ba.", ".dc.", "...."}},
      {"mirrored top to bottom", false, {1, 1, 2, 2, 1, 1, 0, false, true}, {"....", ".cd.", ".ab.", "...."}},
      {"halved", true, {1, 1, 2, 2, 0, 0, 0}, {"....", ".fh.", ".np.", "...."}},
      {"halved and turned 180", true, {1, 1, 2, 2, 1, 1, 180}, {"....", ".pn.", ".hf.", "...."}},
      {"hanging off every edge", false, {-1, -1, 6, 6, 3, 3, 0}, {"aabb", "aabb", "ccdd", "ccdd"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint32_t>& pixels = c.big ? four : two;
    const int side = c.big ? 4 : 2;
    Canvas canvas(4, 4);
    blitTransformed(canvas.target(), {pixels.data(), side, 0, 0, side, side}, c.place, false, kSolid);
    EXPECT_EQ(canvas.rows(pixels), c.want) << c.name;
  }
}

// Off the canvas edges and outside a clip rectangle nothing is written (ASan watches the buffer),
// for row copies, scaled draws and turned draws alike.
TEST(SoftCanvasMapping, DrawsAreClippedToTheCanvasAndTheClipRectangle) {
  const std::vector<std::uint32_t> two = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  const Source src{two.data(), 2, 0, 0, 2, 2};
  {
    Canvas canvas(3, 3);
    blitRect(canvas.target(), src, {-1, -1, 1, 1}, false, kSolid);  // only d shows, at (0, 0)
    blitRect(canvas.target(), src, {2, 2, 4, 4}, false, kSolid);    // only a shows, at (2, 2)
    EXPECT_EQ(canvas.rows(two), (std::vector<std::string>{"d..", "...", "..a"}));
  }
  {
    Canvas canvas(4, 4);
    Target t = canvas.target();
    t.clip = {1, 1, 3, 3};
    blitRect(t, src, {0, 0, 4, 4}, false, kSolid);  // scaled 2
    blitTransformed(t, src, {-2, -2, 8, 8, 4, 4, 90}, true, kSolid);
    EXPECT_EQ(canvas.at(0, 0), Canvas::kEmpty);
    EXPECT_EQ(canvas.at(3, 3), Canvas::kEmpty);
    EXPECT_EQ(canvas.at(3, 0), Canvas::kEmpty);
    EXPECT_NE(canvas.at(1, 1), Canvas::kEmpty);
  }
  {
    Canvas canvas(4, 4);
    blitTransformed(canvas.target(), src, {-1e9f, 3, 2e9f, 1, 0, 0, 33}, false, kSolid);  // huge: no crash
    blitTransformed(canvas.target(), src, {0, 0, NAN, 2, 0, 0, 0}, false, kSolid);
    blitTransformed(canvas.target(), src, {0, 0, 2, 2, 0, 0, INFINITY}, false, kSolid);
  }
}

// Scaled draws: unfiltered picks the pixel under each centre; filtered interpolates between the
// neighbours and keeps a flat colour flat; a copy scaled once shows the very pixels of the draw.
TEST(SoftCanvasMapping, ScaledDrawsSampleAsFilteredOrNot) {
  const std::vector<std::uint32_t> ramp = {0xFF000000u, 0xFFFFFFFFu};
  const Source src{ramp.data(), 2, 0, 0, 2, 1};
  Canvas nearest(4, 1), filtered(4, 1);
  blitRect(nearest.target(), src, {0, 0, 4, 1}, false, kSolid);
  blitRect(filtered.target(), src, {0, 0, 4, 1}, true, kSolid);
  EXPECT_EQ(nearest.pixels, (std::vector<std::uint32_t>{0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu}));
  const int want[] = {0, 64, 191, 255};
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(ch(filtered.at(x, 0), 0), want[x], 1) << x;

  std::vector<std::uint32_t> flat(9 * 7, 0x80402010u);
  const Source flatSrc{flat.data(), 9, 0, 0, 9, 7};
  Canvas turned(12, 12);
  blitTransformed(turned.target(), flatSrc, {1, 1, 10, 8, 5, 4, 30}, true, kSolid);
  for (std::uint32_t p : turned.pixels) EXPECT_TRUE(p == Canvas::kEmpty || p == 0x80402010u) << std::hex << p;

  std::vector<std::uint32_t> noise(5 * 5);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint32_t>(i * 2654435761u);
  const Source noiseSrc{noise.data(), 5, 1, 1, 3, 4};
  Canvas direct(7, 9), viaCopy(7, 9);
  blitRect(direct.target(), noiseSrc, {0, 0, 7, 9}, true, kSolid);
  const Pixmap copy = scaleRegion(noiseSrc, 7, 9, true);
  blitRect(viaCopy.target(), {copy.data(), 7, 0, 0, 7, 9}, {0, 0, 7, 9}, true, kSolid);
  EXPECT_EQ(direct.pixels, viaCopy.pixels);
}

TEST(SoftCanvasShapes, PolygonsRectanglesAndLinesCoverPixelCentres) {
  Canvas canvas(8, 8);
  const Paint white{Blend::Alpha, 255, 255, 255, 255};
  const PointF2 diamond[] = {{4, 0}, {8, 4}, {4, 8}, {0, 4}};
  fillPolygon(canvas.target(), diamond, 4, white);
  EXPECT_EQ(canvas.at(4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.at(0, 0), Canvas::kEmpty);
  EXPECT_EQ(canvas.at(3, 0), 0xFFFFFFFFu);  // centre (3.5, 0.5) is inside
  EXPECT_EQ(canvas.at(2, 0), Canvas::kEmpty);
  Canvas rect(4, 4);
  fillRect(rect.target(), {-5, 1, 2, 9}, white);
  EXPECT_EQ(rect.rows({0xFFFFFFFFu}), (std::vector<std::string>{"....", "aa..", "aa..", "aa.."}));
  Canvas line(5, 5);
  drawLine(line.target(), -2, -2, 6, 6, white);
  EXPECT_EQ(line.rows({0xFFFFFFFFu}), (std::vector<std::string>{"a....", ".a...", "..a..", "...a.", "....a"}));
}

}  // namespace
}  // namespace platform::soft
