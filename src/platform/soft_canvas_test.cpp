/*
 * Checks the software canvas against floating point references and against its own alternative
 * paths. blendRow is compared with a per-channel double reference in every mode, and mul255 with
 * exact rounding over all inputs. The inverse mapping and clipping of blitRect and blitTransformed
 * are checked on tiny canvases whose pixels read back as letters. Draws through RowRuns, the
 * lane-wise turned sampler and the fused turned blend must give exactly what the simple paths
 * give. DrawList tests require banded replay to match the serial draw byte for byte, covered draws
 * to be dropped only when truly hidden, and band edges to follow the work.
 */
#include "platform/soft_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/soft_draw_list.h"
#include "platform/soft_maths.h"

namespace platform::soft {
namespace {

// The 8-bit channel at `shift` in the 0xAARRGGBB layout: 0 is blue, 8 green, 16 red and 24 alpha.
int ch(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// What one source pixel (as loaded) does to one canvas pixel, in floating point.
std::uint32_t reference(std::uint32_t src, std::uint32_t dst, Blend blend, bool masked, const Paint& p) {
  // Works from the source as loaded, not its blend-ready form, so each check covers convertPixels
  // and blendRow together; alpha is scaled to 0..1.
  double a = ch(src, 24) / 255.0;
  // Mirrors SourceForm::Masked: alpha below 128 leaves the canvas pixel as it was, anything else
  // counts as fully opaque. For example 0x80 (128) passes and becomes opaque, while 0x64 (100)
  // returns dst.
  if (masked) {
    if (a < 128 / 255.0) return dst;
    a = 1;
  }
  // The paint's alpha fades every mode except Solid, and each tint channel scales the source
  // colour.
  const double fade = p.a / 255.0;
  const int tint[3] = {p.r, p.g, p.b};
  // The output alpha is forced opaque because the canvas's own alpha is never read; closeTo skips
  // that channel as well.
  std::uint32_t out = 0xFF000000u;
  for (int k = 0; k < 3; ++k) {
    // k = 0 is red at shift 16, then green at 8 and blue at 0, matching the order of tint.
    const int shift = 16 - 8 * k;
    const double c = ch(src, shift), d = ch(dst, shift), t = tint[k] / 255.0;
    double v = 0;
    switch (blend) {
      case Blend::Solid:
        // Solid replaces the canvas with the tinted colour and ignores both the source alpha and
        // the paint alpha.
        v = c * t;
        break;
      case Blend::Alpha:
        // Source-over with coverage a * fade; c * a is what the premultiplied channel holds in the
        // form the code actually reads.
        v = c * t * a * fade + d * (1 - a * fade);
        break;
      case Blend::Light:
        // Light adds the faded, tinted colour and saturates at 255.
        v = std::min(255.0, d + c * t * a * fade);
        break;
      case Blend::Shade: {
        // The shade factor is the colour blended toward white where transparent, then tinted. The
        // canvas moves from itself (fade 0) toward itself times that factor. A fully transparent
        // source gives factor t, so an untinted paint leaves the canvas unchanged.
        const double factor = (c * a + 255 * (1 - a)) / 255 * t;
        v = d * (1 - fade + fade * factor);
        break;
      }
    }
    // Every mode keeps v within 0..255, so the rounded value fits its byte.
    out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
  }
  return out;
}

// The form each mode reads, as the SourceForm comments give it: masking overrides the blend, and
// Alpha and Light share the premultiplied form.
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
  // Only the three colour channels are compared, each within `tolerance`. Returning an
  // AssertionResult lets EXPECT_TRUE print both pixels in hex when they differ.
  for (int shift : {0, 8, 16}) {
    if (std::abs(ch(got, shift) - ch(want, shift)) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "got " << got << " want " << want;
  }
  return ::testing::AssertionSuccess();
}

// Every mode, plain and modulated, over source pixels from opaque to transparent and canvas
// pixels from black to white, against the floating point reference.
TEST(SoftCanvasBlend, EachModeMatchesTheReferenceWithinRounding) {
  // Alphas range from full through partial and nearly zero to zero. 0x80 sits exactly on the
  // masked threshold of 128, and a transparent pixel carries a non-zero colour.
  const std::vector<std::uint32_t> sources = {0xFFC83200u, 0x80C83200u, 0x64FF80FFu, 0x01FFFFFFu,
                                              0x00FFFFFFu, 0xFF000000u, 0xC0102030u, 0xFFFFFFFFu};
  // Canvas pixels from black through grey to white, plus a mixed colour.
  const std::uint32_t canvas[] = {0xFF000000u, 0xFF646464u, 0xFFFFFFFFu, 0xFF10E080u};
  // Paints: plain, tinted with partial alpha, nearly faded out (alpha 1), and alpha 0, under which
  // the Alpha and Light terms vanish. The blend field is overwritten for each mode below.
  const Paint paints[] = {{Blend::Alpha, 255, 255, 255, 255},
                          {Blend::Alpha, 255, 0, 128, 200},
                          {Blend::Alpha, 10, 250, 255, 1},
                          {Blend::Alpha, 255, 255, 255, 0}};
  struct Mode {
    Blend blend;
    bool masked;
  };
  // Masked drawing is checked only under Alpha.
  const Mode modes[] = {
      {Blend::Solid, false}, {Blend::Alpha, false}, {Blend::Light, false}, {Blend::Shade, false}, {Blend::Alpha, true}};
  // Holds the sources converted once per mode and reused for every paint and canvas pixel.
  std::vector<std::uint32_t> ready(sources.size());
  for (const Mode& mode : modes) {
    convertPixels(sources.data(), ready.data(), sources.size(), formFor(mode.blend, mode.masked));
    for (Paint paint : paints) {
      paint.blend = mode.blend;
      for (const std::uint32_t d : canvas) {
        // A row of identical canvas pixels, so source pixel i always lands on the same d that the
        // reference is given.
        std::vector<std::uint32_t> row(sources.size(), d);
        blendRow(row.data(), ready.data(), static_cast<int>(row.size()), paint);
        for (std::size_t i = 0; i < sources.size(); ++i) {
          // A tolerance of 2 per channel allows for the integer rounding of chained mul255 steps
          // against the exact double result.
          EXPECT_TRUE(closeTo(row[i], reference(sources[i], d, mode.blend, mode.masked, paint), 2))
              << "mode " << static_cast<int>(mode.blend) << (mode.masked ? " masked" : "") << " paint " << paint.r
              << "," << paint.g << "," << paint.b << "," << paint.a << " source " << std::hex << sources[i]
              << " canvas " << d;
        }
      }
    }
  }
}

// Exhaustive over all 256 x 256 pairs. For a = b = 255, t = 65153 and (65153 + 254) >> 8 = 255.
// For a = 1, b = 128, t = 256 and 257 >> 8 = 1, as round(0.502) gives. For a = 1, b = 127, t = 255
// gives 0, as round(0.498) does.
TEST(SoftCanvasBlend, Mul255IsExactlyRounded) {
  for (std::uint32_t a = 0; a < 256; ++a)
    for (std::uint32_t b = 0; b < 256; ++b)
      ASSERT_EQ(mul255(a, b), static_cast<std::uint32_t>(std::lround(a * b / 255.0))) << a << " " << b;
}

// A small canvas, filled with a marker, and the pixels of a source drawn solid onto it.
struct Canvas {
  // The letter maps below depend on kEmpty differing from every palette colour.
  int width, height;
  std::vector<std::uint32_t> pixels;
  // Every pixel starts as kEmpty, so untouched pixels can be told from drawn ones.
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), kEmpty) {}
  static constexpr std::uint32_t kEmpty = 0xFF111111u;
  // The clip is the whole canvas; tests that need a smaller clip change it on the returned Target.
  Target target() { return {pixels.data(), width, height, {0, 0, width, height}}; }
  // Row-major: pixel (x, y) is at y * width + x.
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // The canvas rows as letters: the source's pixels are 'a', 'b', ...; untouched pixels '.'.
  std::vector<std::string> rows(const std::vector<std::uint32_t>& palette) const {
    std::vector<std::string> out;
    for (int y = 0; y < height; ++y) {
      std::string line;
      for (int x = 0; x < width; ++x) {
        // The first palette match wins, so a colour listed twice always reads as the earlier
        // letter.
        const auto it = std::find(palette.begin(), palette.end(), at(x, y));
        // '?' marks a pixel that was written but matches no source pixel, such as a filtered
        // blend.
        line +=
            it == palette.end() ? (at(x, y) == kEmpty ? '.' : '?') : static_cast<char>('a' + (it - palette.begin()));
      }
      out.push_back(line);
    }
    return out;
  }
};

// Solid with a plain paint: the mapping tests rely on this copying source pixels unchanged, so
// each canvas pixel maps back to its letter.
const Paint kSolid{Blend::Solid, 255, 255, 255, 255};

// The inverse mapping of turned, scaled and mirrored placements, unfiltered, compared to the
// expected canvas (letters name the source's pixels).
TEST(SoftCanvasMapping, TurnedScaledAndMirroredPlacementsLandOnTheExpectedPixels) {
  // 2 x 2 source: a b / c d; and a 4 x 4 one (letters a..p) for halving.
  const std::vector<std::uint32_t> two = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  // Sixteen distinct opaque pixels, one per index, so each reads back as its own letter a..p.
  std::vector<std::uint32_t> four(16);
  for (int i = 0; i < 16; ++i) four[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x0F0F0F + 0x010203);
  struct Case {
    const char* name;
    bool big;
    Placement place;
    std::vector<std::string> want;
  };
  // Placement fields in order: x, y, w, h, cx, cy, degrees, mirrorX, mirrorY. In "halved", canvas
  // pixel 1 has its centre 0.5 into the rectangle, giving u = 0.5 * 4 / 2 = 1. Pixel 2 gives u =
  // 3, so the source pixels (1,1), (3,1), (1,3) and (3,3) show: f, h, n and p. In "hanging off
  // every edge" the scale is 3: canvas x 0 and 1 map to u 0.5 and 0.83 (a), and x 2 maps to 1.17
  // (b).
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
  // Each case draws onto a fresh canvas. The source region is the whole picture, with stride equal
  // to its side.
  for (const Case& c : cases) {
    const std::vector<std::uint32_t>& pixels = c.big ? four : two;
    const int side = c.big ? 4 : 2;
    Canvas canvas(4, 4);
    // Unfiltered, so each covered pixel takes exactly one source pixel and reads back as its
    // letter.
    blitTransformed(canvas.target(), {pixels.data(), side, 0, 0, side, side}, c.place, false, kSolid);
    EXPECT_EQ(canvas.rows(pixels), c.want) << c.name;
  }
}

// Off the canvas edges and outside a clip rectangle nothing is written (ASan watches the buffer),
// for row copies, scaled draws and turned draws alike.
TEST(SoftCanvasMapping, DrawsAreClippedToTheCanvasAndTheClipRectangle) {
  const std::vector<std::uint32_t> two = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  // Region fields in order: pixels, stride, x, y, width, height.
  const Source src{two.data(), 2, 0, 0, 2, 2};
  {
    Canvas canvas(3, 3);
    blitRect(canvas.target(), src, {-1, -1, 1, 1}, false, kSolid);  // only d shows, at (0, 0)
    blitRect(canvas.target(), src, {2, 2, 4, 4}, false, kSolid);    // only a shows, at (2, 2)
    // Both draws land on the canvas corners only; the middle row and the other cells stay
    // untouched.
    EXPECT_EQ(canvas.rows(two), (std::vector<std::string>{"d..", "...", "..a"}));
  }
  {
    Canvas canvas(4, 4);
    Target t = canvas.target();
    // The clip stays inside the canvas, as Target requires.
    t.clip = {1, 1, 3, 3};
    blitRect(t, src, {0, 0, 4, 4}, false, kSolid);  // scaled 2
    // An 8 x 8 turned, filtered draw that would cover the whole canvas, limited here by the clip.
    blitTransformed(t, src, {-2, -2, 8, 8, 4, 4, 90}, true, kSolid);
    // Three corners outside the clip must stay untouched, and a pixel inside it must be drawn.
    EXPECT_EQ(canvas.at(0, 0), Canvas::kEmpty);
    EXPECT_EQ(canvas.at(3, 3), Canvas::kEmpty);
    EXPECT_EQ(canvas.at(3, 0), Canvas::kEmpty);
    EXPECT_NE(canvas.at(1, 1), Canvas::kEmpty);
  }
  {
    Canvas canvas(4, 4);
    // A rectangle far beyond int range, a NaN width and an infinite angle: only the absence of
    // crashes and stray writes is checked, not any pixel.
    blitTransformed(canvas.target(), src, {-1e9f, 3, 2e9f, 1, 0, 0, 33}, false, kSolid);  // huge: no crash
    blitTransformed(canvas.target(), src, {0, 0, NAN, 2, 0, 0, 0}, false, kSolid);
    blitTransformed(canvas.target(), src, {0, 0, 2, 2, 0, 0, INFINITY}, false, kSolid);
  }
}

// Scaled draws: unfiltered picks the pixel under each centre; filtered interpolates between the
// neighbours and keeps a flat colour flat; a copy scaled once shows the very pixels of the draw.
// A picture's runs: transparent pixels left out, long opaque stretches apart, short ones and short
// transparent gaps folded into blended runs. Unscaled draws through the runs give exactly the
// pixels of draws without them, in every mode, for sub-regions and clipped placements.
TEST(SoftCanvasBlend, DrawsThroughRowRunsMatchDrawsWithoutThem) {
  const int w = 40, h = 3;
  // Filled with 0, the transparent premultiplied pixel that RowRuns leaves out.
  Pixmap picture(w, h, 0);
  // Row 0: transparent 0-1, partial 2-4, opaque 5-13 (9), partial 14-16, gap 17-19 (3), partial
  // 20-22, opaque 23-27 (5), transparent 28-39. Rows 1 and 2: noise with transparent and opaque pixels.
  std::uint32_t* p = picture.data();
  // Row 0 is written directly in premultiplied form: no colour channel exceeds its alpha.
  for (int x = 2; x < 5; ++x) p[x] = 0x80402010u;
  for (int x = 5; x < 14; ++x) p[x] = 0xFF336699u;
  for (int x = 14; x < 17; ++x) p[x] = 0xC0336699u;
  for (int x = 20; x < 23; ++x) p[x] = 0x40201008u;
  for (int x = 23; x < 28; ++x) p[x] = 0xFFAABBCCu;
  // Rows 1 and 2 hold pseudo-random pixels from a multiplicative hash of the index.
  for (int i = w; i < w * h; ++i) {
    const std::uint32_t n = static_cast<std::uint32_t>(i) * 2654435761u;
    // Alpha below 80 becomes 0 and above 160 becomes 255, so transparent, opaque and partial
    // pixels all occur.
    const std::uint32_t a = (n >> 24) < 80 ? 0 : (n >> 24) > 160 ? 255 : n >> 24;
    // Colour is scaled by a / 255 so each pixel is validly premultiplied. Zero alpha yields
    // exactly 0, the only value RowRuns treats as transparent.
    p[i] = a == 0 ? 0 : a << 24 | (((n >> 8) & 0xFF) * a / 255) << 16 | (((n >> 16) & 0xFF) * a / 255);
  }
  // The runs of row 0 show the folding: the 9-pixel opaque stretch stays apart, while the 3-pixel
  // gap and the 5-pixel opaque stretch join the partial pixels around them in one blended run from
  // 14 to 28.
  const RowRuns runs(picture);
  const auto row0 = runs.row(0);
  ASSERT_EQ(row0.size(), 3u);
  EXPECT_EQ(row0[0].x0, 2);
  EXPECT_EQ(row0[0].x1, 5);
  EXPECT_FALSE(row0[0].opaque);
  EXPECT_EQ(row0[1].x0, 5);
  EXPECT_EQ(row0[1].x1, 14);
  EXPECT_TRUE(row0[1].opaque);
  EXPECT_EQ(row0[2].x0, 14);  // the short gap and the short opaque stretch folded in
  EXPECT_EQ(row0[2].x1, 28);
  EXPECT_FALSE(row0[2].opaque);
  // A row past the last one gives no runs.
  EXPECT_TRUE(runs.row(h).empty());

  // `part` starts at (3, 1) and is 30 wide. The runs describe the whole picture, so a draw through
  // them must shift them by the region's corner and cut them to its width.
  const Source whole{picture.data(), w, 0, 0, w, h}, part{picture.data(), w, 3, 1, 30, 2};
  // Only Alpha and Light, where transparent pixels change nothing and can be skipped.
  for (const Source& region : {whole, part})
    for (const Blend blend : {Blend::Alpha, Blend::Light})
      for (const Paint paint :
           {Paint{blend, 255, 255, 255, 255}, Paint{blend, 180, 255, 60, 200}, Paint{blend, 255, 255, 255, 51}})
        for (const IRect clip : {IRect{0, 0, 64, 8}, IRect{9, 0, 27, 8}}) {
          // Two canvases of 64 x 8: `plain` is drawn without the runs and `through` with them.
          std::vector<std::uint32_t> plain(64 * 8), through;
          // Opaque noise, so any skipped or extra write changes a pixel.
          for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 977u);
          through = plain;
          Source withRuns = region;
          withRuns.runs = &runs;
          // The rectangle has the region's own size, so the draw is unscaled and the runs are
          // used.
          const IRect to{5, 2, 5 + region.width, 2 + region.height};
          blitRect({plain.data(), 64, 8, clip}, region, to, false, paint);
          blitRect({through.data(), 64, 8, clip}, withRuns, to, false, paint);
          // Exact equality: the runs path must reproduce the pixels, not just come close to them.
          ASSERT_EQ(through, plain) << "mode " << static_cast<int>(blend) << " alpha " << paint.a << " region x "
                                    << region.x << " clip " << clip.x0;
        }
}

TEST(SoftCanvasMapping, ScaledDrawsSampleAsFilteredOrNot) {
  const std::vector<std::uint32_t> ramp = {0xFF000000u, 0xFFFFFFFFu};
  const Source src{ramp.data(), 2, 0, 0, 2, 1};
  Canvas nearest(4, 1), filtered(4, 1);
  // Nearest scaling from 2 to 4 doubles each source pixel.
  blitRect(nearest.target(), src, {0, 0, 4, 1}, false, kSolid);
  blitRect(filtered.target(), src, {0, 0, 4, 1}, true, kSolid);
  EXPECT_EQ(nearest.pixels, (std::vector<std::uint32_t>{0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu}));
  // Canvas centres map to u = 0.25, 0.75, 1.25 and 1.75, or -0.25, 0.25, 0.75 and 1.25 after the
  // half-pixel shift. Clamped at the ends and interpolated inside, that gives 0, 63.75, 191.25 and
  // 255; each value is checked within 1.
  const int want[] = {0, 64, 191, 255};
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(ch(filtered.at(x, 0), 0), want[x], 1) << x;

  // A flat, partly transparent colour: bilinear blends of equal neighbours must return it exactly,
  // with no rounding drift, even at the turned draw's edges.
  std::vector<std::uint32_t> flat(9 * 7, 0x80402010u);
  const Source flatSrc{flat.data(), 9, 0, 0, 9, 7};
  Canvas turned(12, 12);
  blitTransformed(turned.target(), flatSrc, {1, 1, 10, 8, 5, 4, 30}, true, kSolid);
  // Each canvas pixel is either untouched or exactly the source pixel, since kSolid copies it
  // unchanged.
  for (std::uint32_t p : turned.pixels) EXPECT_TRUE(p == Canvas::kEmpty || p == 0x80402010u) << std::hex << p;

  std::vector<std::uint32_t> noise(5 * 5);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint32_t>(i * 2654435761u);
  // A 3 x 4 region at (1, 1) of a 5 x 5 picture, so the draw works from a sub-region rather than
  // the whole buffer.
  const Source noiseSrc{noise.data(), 5, 1, 1, 3, 4};
  Canvas direct(7, 9), viaCopy(7, 9);
  blitRect(direct.target(), noiseSrc, {0, 0, 7, 9}, true, kSolid);
  // scaleRegion must sample as blitRect does; drawing its copy at its own size copies rows, so the
  // two canvases must match exactly.
  const Pixmap copy = scaleRegion(noiseSrc, 7, 9, true);
  blitRect(viaCopy.target(), {copy.data(), 7, 0, 0, 7, 9}, {0, 0, 7, 9}, true, kSolid);
  EXPECT_EQ(direct.pixels, viaCopy.pixels);
}

// The lane-wise sampler of turned draws gives exactly what one pixel at a time gives, for walks in
// every direction, running off every edge of the region, short and long, nearest and filtered.
TEST(SoftCanvasMapping, TurnedRowSamplerMatchesThePixelAtATimeWalk) {
  std::vector<std::uint32_t> noise(11 * 9);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint32_t>(i * 2654435761u + 12345u);
  const Source region{noise.data(), 11, 2, 1, 7, 6};  // a region inside the picture
  // The reference sampler, one position at a time, in the same 16.16 fixed point as the walk.
  const auto one = [&](std::int32_t u, std::int32_t v, bool filtered) {
    const int lastX = region.width - 1, lastY = region.height - 1;
    // Coordinates are clamped into the region, so positions past an edge repeat the edge pixel.
    const auto at = [&](int x, int y) {
      return noise[static_cast<std::size_t>((region.y + std::clamp(y, 0, lastY)) * region.stride + region.x +
                                            std::clamp(x, 0, lastX))];
    };
    // Nearest takes the integer part. The arithmetic shift floors negatives, so -200000 >> 16 is
    // -4, which clamps to column 0.
    if (!filtered) return at(u >> 16, v >> 16);
    // 32768 is half a pixel in 16.16. Subtracting it puts pixel centres on whole numbers, so ix
    // and iy name the pixel to the left and above.
    const std::int32_t us = u - 32768, vs = v - 32768;
    const int ix = us >> 16, iy = vs >> 16;
    // The top 8 bits of the fraction are the weight, 0..255, taken from the unsigned bit pattern.
    // For us = -16384 (-0.25 px), ix is -1 and fx is 0xC0, or 0.75 of the way to pixel 0.
    const std::uint32_t fx = (static_cast<std::uint32_t>(us) >> 8) & 0xFF,
                        fy = (static_cast<std::uint32_t>(vs) >> 8) & 0xFF;
    // Weights 256 - f and f with a truncating shift, applied to all four channels. The exact
    // comparison holds the code under test to the same arithmetic.
    const auto lerp = [](std::uint32_t a, std::uint32_t b, std::uint32_t f) {
      std::uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8)
        out |= ((((a >> shift) & 0xFF) * (256 - f) + ((b >> shift) & 0xFF) * f) >> 8) << shift;
      return out;
    };
    // Horizontal blends on both rows first, then one vertical blend between them.
    return lerp(lerp(at(ix, iy), at(ix + 1, iy), fx), lerp(at(ix, iy + 1), at(ix + 1, iy + 1), fx), fy);
  };
  // Walks start inside, before and past the region. Their steps go in every direction, include a
  // step of one unit, a zero horizontal step, diagonal whole-pixel steps and a step of -3 pixels.
  // {7 << 16, 6 << 16} starts exactly one pixel past the 7 x 6 region.
  const FixedWalk walks[] = {{0, 0, 65536, 0},
                             {3 << 15, 5 << 15, 22000, 9000},
                             {-200000, 100000, 30000, -7000},
                             {460000, 390000, -41000, -33000},
                             {65535, 65535, 1, 1},
                             {200000, -90000, 0, 52000},
                             {7 << 16, 6 << 16, 65536, 65536},
                             {123456, 234567, -65536 * 3, 70000}};
  // Also read through the region's copy with repeated edges (pairs of neighbours at once).
  const Pixmap edged = edgedRegion(region);
  // The same walks read through the edged copy, where neighbours sit side by side without
  // clamping.
  Source edgedSource = region;
  edgedSource.edged = edged.data();
  for (const bool filtered : {false, true})
    for (const Source& from : {region, edgedSource})
      for (const FixedWalk& w : walks)
        for (const int count : {1, 3, 8, 9, 17, 40}) {
          // sampleTurnedRow writes whole blocks of kTurnedLanes, so count 9 writes 16 pixels;
          // count + 8 slots is always enough.
          std::vector<std::uint32_t> out(static_cast<std::size_t>(count + kTurnedLanes));
          sampleTurnedRow(from, w, count, filtered, out.data());
          for (int i = 0; i < count; ++i)
            ASSERT_EQ(out[static_cast<std::size_t>(i)], one(w.u + i * w.du, w.v + i * w.dv, filtered))
                << (filtered ? "filtered" : "nearest") << (from.edged ? " edged" : "") << " walk " << w.u << "," << w.v
                << " step " << w.du << "," << w.dv << " pixel " << i << " of " << count;
        }
}

// The fused turned row (samples blended straight onto the canvas) gives exactly the pixels of the
// sampled row blended by blendRow, in every mode, plain and modulated, for each way of reading the
// source, whether the row has room for whole blocks or not; a grey picture read through its quads
// gives the same pixels as through its edged copy.
TEST(SoftCanvasMapping, FusedTurnedRowsMatchSampleThenBlend) {
  // Only the premultiplied grey form (colour equal to alpha) can be read through quads.
  std::vector<std::uint32_t> noise(11 * 9), grey(11 * 9);
  for (std::size_t i = 0; i < noise.size(); ++i) {
    noise[i] = static_cast<std::uint32_t>(i * 2654435761u + 12345u);
    // Each grey pixel repeats one byte in all four channels.
    grey[i] = ((noise[i] >> 13) & 0xFFu) * 0x01010101u;
  }
  const Source region{noise.data(), 11, 2, 1, 7, 6}, greyRegion{grey.data(), 11, 2, 1, 7, 6};
  const Pixmap edged = edgedRegion(region), greyEdged = edgedRegion(greyRegion);
  // The noise copy is not grey, so greyQuads must refuse it with an empty pixmap.
  EXPECT_TRUE(greyQuads(edged).empty());
  const Pixmap quads = greyQuads(greyEdged);
  ASSERT_FALSE(quads.empty());
  // Five ways to read the source: plain nearest, plain filtered, edged, grey edged, and grey
  // through quads together with its edged copy.
  Source edgedSource = region, greyEdgedSource = greyRegion, quadSource = greyRegion;
  edgedSource.edged = edged.data();
  greyEdgedSource.edged = quadSource.edged = greyEdged.data();
  quadSource.quads = quads.data();
  struct Reading {
    Source source;
    bool filtered;
  };
  // Nearest is read only from the plain region; the edged and quad copies serve filtered turned
  // draws.
  const Reading readings[] = {
      {region, false}, {region, true}, {edgedSource, true}, {greyEdgedSource, true}, {quadSource, true}};
  const FixedWalk walks[] = {{3 << 15, 5 << 15, 22000, 9000},
                             {-200000, 100000, 30000, -7000},
                             {460000, 390000, -41000, -33000},
                             {123456, 234567, -65536 * 3, 70000}};
  // Every blend mode, each with a plain paint and a tinted, faded one.
  std::vector<Paint> paints;
  for (const Blend blend : {Blend::Solid, Blend::Alpha, Blend::Light, Blend::Shade}) {
    paints.push_back({blend, 255, 255, 255, 255});
    paints.push_back({blend, 200, 90, 30, 170});
  }
  for (const Reading& reading : readings)
    for (const FixedWalk& w : walks)
      for (const Paint& paint : paints)
        for (const int count : {1, 7, 8, 9, 23})
          for (const int room : {count, count + kTurnedLanes}) {
            // One guard pixel on each side, with the row starting at index 1. Comparing whole
            // vectors catches writes outside the row, and changes past `count` within `room`.
            std::vector<std::uint32_t> canvas(static_cast<std::size_t>(room) + 2);
            for (std::size_t i = 0; i < canvas.size(); ++i)
              canvas[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 40503u);
            std::vector<std::uint32_t> want = canvas, samples(static_cast<std::size_t>(count + kTurnedLanes));
            sampleTurnedRow(reading.source, w, count, reading.filtered, samples.data());
            // The expected row: sampled first, then blended by blendRow.
            blendRow(want.data() + 1, samples.data(), count, paint);
            blendTurnedRow(canvas.data() + 1, room, reading.source, w, count, reading.filtered, paint);
            ASSERT_EQ(canvas, want) << "mode " << static_cast<int>(paint.blend) << " alpha " << paint.a << " count "
                                    << count << " room " << room << (reading.source.quads ? " quads" : "")
                                    << (reading.source.edged ? " edged" : "") << (reading.filtered ? " filtered" : "");
          }
}

// A small picture drawn turned and scaled, filtered, against the floating point reference of each
// canvas pixel (bilinear at its centre), at angles from 0 to 355, scales from a tenth to four times,
// placed over every edge of the canvas: pixels inside the turned rectangle match within rounding,
// pixels clearly outside it are untouched.
TEST(SoftCanvasMapping, TurnedFilteredDrawsMatchTheReferenceAtEveryAngleScaleAndEdge) {
  const int side = 6;
  // A 6 x 6 opaque gradient: red grows with x, green with y and blue is constant, so each position
  // has its own colour.
  std::vector<std::uint32_t> picture(side * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      picture[static_cast<std::size_t>(y * side + x)] =
          0xFF000000u | static_cast<std::uint32_t>(40 * x) << 16 | static_cast<std::uint32_t>(40 * y) << 8 | 0x80u;
  // Double-precision bilinear with the same half-pixel centre and clamped edges as the code under
  // test.
  const auto sample = [&](double u, double v) {  // bilinear, edges clamped
    double out[3] = {};
    const double fu = u - 0.5, fv = v - 0.5;
    const int ix = static_cast<int>(std::floor(fu)), iy = static_cast<int>(std::floor(fv));
    const double wx = fu - ix, wy = fv - iy;
    for (int k = 0; k < 3; ++k)
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int x = std::clamp(ix + dx, 0, side - 1), y = std::clamp(iy + dy, 0, side - 1);
          out[k] +=
              ch(picture[static_cast<std::size_t>(y * side + x)], 16 - 8 * k) * (dx ? wx : 1 - wx) * (dy ? wy : 1 - wy);
        }
    return 0xFF000000u | static_cast<std::uint32_t>(std::lround(out[0])) << 16 |
           static_cast<std::uint32_t>(std::lround(out[1])) << 8 | static_cast<std::uint32_t>(std::lround(out[2]));
  };
  struct Where {
    float x, y;
  };
  // Placements at the centre and hanging off the left, right, top and bottom edges and the
  // top-left corner of a 32 x 32 canvas.
  const Where places[] = {{12, 12}, {-4, 12}, {28, 12}, {12, -4}, {12, 28}, {-3, -3}};
  for (const float scale : {0.1f, 0.4f, 1.0f, 1.7f, 4.0f})
    for (int degrees = 0; degrees < 360; degrees += 25)
      for (const Where at : places) {
        Canvas canvas(32, 32);
        // The height is 0.75 of the width, so the two axes scale differently; the rectangle turns
        // about its centre.
        const float w = side * scale, h = side * scale * 0.75f;
        const Placement pl{at.x, at.y, w, h, w / 2, h / 2, static_cast<float>(degrees)};
        blitTransformed(canvas.target(), {picture.data(), side, 0, 0, side, side}, pl, true, kSolid);
        // The cosine and sine of the clockwise angle, used to turn each centre back.
        const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
        for (int y = 0; y < 32; ++y)
          for (int x = 0; x < 32; ++x) {
            // The pixel centre back in the unturned rectangle, in source pixels.
            const double qx = x + 0.5 - (at.x + w / 2), qy = y + 0.5 - (at.y + h / 2);
            // Turning back by the angle in y-down coordinates, moving to the rectangle's corner
            // and scaling to source pixels gives the sampling position (u, v).
            const double u = (qx * c + qy * s + w / 2) * side / w, v = (-qx * s + qy * c + h / 2) * side / h;
            // A band of 1e-3 of a rectangle pixel, in source pixels, in which either outcome is
            // accepted. For scale 1, w = 6 and h = 4.5, so the margin is about 0.0013.
            const double margin = 1e-3 * side / std::min(w, h);
            const std::uint32_t got = canvas.at(x, y);
            // Centres clearly inside must match the reference within 3 per channel; those within
            // the margin of an edge are not checked.
            if (u > margin && u < side - margin && v > margin && v < side - margin) {
              ASSERT_TRUE(closeTo(got, sample(u, v), 3)) << "scale " << scale << " turned " << degrees << " at " << at.x
                                                         << "," << at.y << " pixel " << x << "," << y;
            } else if (u < -margin || u > side + margin || v < -margin || v > side + margin) {
              ASSERT_EQ(got, Canvas::kEmpty) << "scale " << scale << " turned " << degrees << " at " << at.x << ","
                                             << at.y << " pixel " << x << "," << y;
            }
          }
      }
}

TEST(SoftCanvasShapes, PolygonsRectanglesAndLinesCoverPixelCentres) {
  Canvas canvas(8, 8);
  const Paint white{Blend::Alpha, 255, 255, 255, 255};
  // The vertices are the midpoints of the canvas edges.
  const PointF2 diamond[] = {{4, 0}, {8, 4}, {4, 8}, {0, 4}};
  fillPolygon(canvas.target(), diamond, 4, white);
  EXPECT_EQ(canvas.at(4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.at(0, 0), Canvas::kEmpty);
  EXPECT_EQ(canvas.at(3, 0), 0xFFFFFFFFu);  // centre (3.5, 0.5) is inside
  // Centre (2.5, 0.5) has x + y = 3, outside the edge x + y = 4; (3.5, 0.5) lies exactly on that
  // edge and still counts as inside.
  EXPECT_EQ(canvas.at(2, 0), Canvas::kEmpty);
  Canvas rect(4, 4);
  // Clipped to the canvas: x from -5 to 2 leaves columns 0 and 1, and y from 1 to 9 leaves rows 1
  // to 3.
  fillRect(rect.target(), {-5, 1, 2, 9}, white);
  EXPECT_EQ(rect.rows({0xFFFFFFFFu}), (std::vector<std::string>{"....", "aa..", "aa..", "aa.."}));
  Canvas line(5, 5);
  // The line runs past both corners; clipped, it covers one pixel a row along the diagonal.
  drawLine(line.target(), -2, -2, 6, 6, white);
  EXPECT_EQ(line.rows({0xFFFFFFFFu}), (std::vector<std::string>{"a....", ".a...", "..a..", "...a.", "....a"}));
}

// A draw list carried out in bands gives the pixels of the serial draw, byte for byte: every
// routine computes each pixel from its position, not from where the band's clip starts. Each row
// is also drawn alone on a canvas whose memory ends with that row, so that a draw touching the
// band below (another thread's) reads past the end (the sanitizer build reports it).
TEST(SoftCanvasBands, BandedListsDrawTheSerialPixels) {
  // 101 = 12 * 8 + 5, so every row ends partway through a block.
  constexpr int kW = 101, kH = 61;  // rows that end inside a block of lanes
  // Noise as loaded, not premultiplied: alpha below 60 becomes 0, above 180 becomes 255, and the
  // colour bits are kept.
  const auto noise = [](int w, int h, std::uint32_t seed) {
    Pixmap p(w, h);
    for (int i = 0; i < w * h; ++i) {
      const std::uint32_t n = (static_cast<std::uint32_t>(i) + seed) * 2654435761u;
      const std::uint32_t a = (n >> 24) < 60 ? 0 : (n >> 24) > 180 ? 255 : n >> 24;
      p.data()[i] = a << 24 | (n & 0xFFFFFFu);
    }
    return p;
  };
  // A loaded picture turned into one blend-ready form.
  const auto form = [](const Pixmap& from, SourceForm f) {
    Pixmap out(from.width(), from.height());
    convertPixels(from.data(), out.data(), from.pixels().size(), f);
    return out;
  };
  const Pixmap loaded = noise(23, 17, 7);
  const Pixmap premultiplied = form(loaded, SourceForm::Premultiplied), masked = form(loaded, SourceForm::Masked),
               shade = form(loaded, SourceForm::Shade);
  // Runs of the premultiplied and masked forms, the two forms the runs are made for.
  const RowRuns runs(premultiplied), maskedRuns(masked);
  const Source whole{premultiplied.data(), 23, 0, 0, 23, 17};
  const Pixmap edged = edgedRegion(whole);
  Source withRuns = whole, withEdged = whole;
  withRuns.runs = &runs;
  withEdged.edged = edged.data();
  Source maskedSource{masked.data(), 23, 0, 0, 23, 17};
  maskedSource.runs = &maskedRuns;
  // plainSource is a 15 x 11 sub-region at (2, 3) of the loaded pixels, drawn Solid.
  const Source shadeSource{shade.data(), 23, 0, 0, 23, 17}, plainSource{loaded.data(), 23, 2, 3, 15, 11};
  Pixmap grey(15, 15);
  // A grey picture, one byte repeated in all channels, so greyQuads accepts its edged copy.
  for (int i = 0; i < 15 * 15; ++i) grey.data()[i] = (static_cast<std::uint32_t>(i * 37) & 0xFFu) * 0x01010101u;
  const Pixmap greyEdged = edgedRegion({grey.data(), 15, 0, 0, 15, 15}), quads = greyQuads(greyEdged);
  ASSERT_FALSE(quads.empty());
  Source greySource{grey.data(), 15, 0, 0, 15, 15};
  greySource.edged = greyEdged.data();
  greySource.quads = quads.data();

  const Paint plain{Blend::Alpha, 255, 255, 255, 255}, tinted{Blend::Alpha, 200, 120, 255, 170};
  const Paint light{Blend::Light, 255, 90, 40, 200}, shaded{Blend::Shade, 255, 200, 160, 180};
  const Paint solid{Blend::Solid, 255, 255, 255, 255};
  // `cut` crosses band boundaries in both directions.
  const IRect all{0, 0, kW, kH}, cut{7, 13, 90, 41};
  struct Case {
    const char* name;
    std::function<void(DrawList&, const Target&)> record;
  };
  const Case cases[] = {
      {"unscaled through runs at the right edge",
       [&](DrawList& d, const Target& t) {
         // The rectangle keeps the region's 23 x 17 size, so the draw goes through the runs; it
         // ends at x = 108, past the 101-pixel width.
         d.blitRect(t, withRuns, {85, 3, 108, 20}, false, plain);
       }},
      {"scaled filtered",
       [&](DrawList& d, const Target& t) {
         d.blitRect(t, whole, {5, 7, 60, 50}, true, tinted);
       }},
      {"scaled nearest, solid",
       [&](DrawList& d, const Target& t) {
         d.blitRect(t, plainSource, {-3, 20, 97, 59}, false, solid);
       }},
      {"turned filtered through the edged copy",
       [&](DrawList& d, const Target& t) {
         d.blitTransformed(t, withEdged, {40, 10, 50, 36, 25, 18, 33}, true, tinted);
       }},
      {"turned filtered, clamped reads",
       [&](DrawList& d, const Target& t) {
         d.blitTransformed(t, whole, {60, 30, 45, 27, 0, 0, 301}, true, plain);
       }},
      {"turned nearest, mirrored, light",
       [&](DrawList& d, const Target& t) {
         d.blitTransformed(t, whole, {20, 5, 40, 52, 20, 26, 200, true, false}, false, light);
       }},
      {"turned grey quads at the right edge",
       [&](DrawList& d, const Target& t) {
         d.blitTransformed(t, greySource, {82, 18, 30, 30, 15, 15, 71}, true, tinted);
       }},
      {"masked",
       [&](DrawList& d, const Target& t) {
         d.blitRect(t, maskedSource, {30, 25, 53, 42}, false, plain);
         d.blitRect(t, maskedSource, {60, 8, 100, 60}, true, tinted);
       }},
      {"shade",
       [&](DrawList& d, const Target& t) {
         d.blitTransformed(t, shadeSource, {10, 4, 70, 50, 35, 25, 15}, true, shaded);
       }},
      {"polygons, rectangles and lines",
       [&](DrawList& d, const Target& t) {
         const PointF2 hexagon[] = {{20.3f, 2.7f},  {60.1f, 8.2f},  {75.5f, 30.4f},
                                    {55.2f, 58.9f}, {15.8f, 50.1f}, {3.4f, 25.6f}};
         d.fillPolygon(t, hexagon, 6, tinted);
         d.fillRect(t, {40, -5, 120, 33}, light);
         d.drawLine(t, 2.5f, 60.2f, 98.7f, 0.4f, plain);
         d.drawLine(t, 50.2f, -4, 51.9f, 70, shaded);
       }},
      {"a clear under sprites",
       [&](DrawList& d, const Target& t) {
         d.clear(t, 0xFF204060u);
         for (int i = 0; i < 30; ++i) {
           const float x = static_cast<float>(i * 37 % kW) - 8, y = static_cast<float>(i * 23 % kH) - 8;
           // Alternates the edged and plain sources, mirroring and paints, and filters three draws
           // in four.
           d.blitTransformed(t, i % 2 ? withEdged : whole, {x, y, 18, 13, 9, 6.5f, i * 29.0f, i % 3 == 0, i % 5 == 0},
                             i % 4 != 0, i % 2 ? tinted : plain);
         }
       }},
      {"clipped across the bands",
       [&](DrawList& d, const Target& t) {
         Target clipped = t;
         clipped.clip = cut;
         d.blitTransformed(clipped, withEdged, {0, 0, 101, 61, 50, 30, 12}, true, tinted);
         d.blitRect(clipped, whole, {-10, 5, 111, 58}, true, light);
         d.blitRect(clipped, withRuns, {80, 35, 103, 52}, false, plain);
       }},
  };
  // An opaque noise background, so every changed pixel shows.
  const auto background = [] {
    Pixmap p(kW, kH);
    for (int i = 0; i < kW * kH; ++i) p.data()[i] = 0xFF000000u | static_cast<std::uint32_t>(i) * 40503u;
    return p;
  };
  for (const Case& c : cases) {
    // Records the case onto a fresh background, carries the list out as asked, and requires the
    // list to be empty afterwards.
    const auto draw = [&](const std::function<void(DrawList&)>& carryOut) {
      Pixmap canvas = background();
      DrawList list;
      c.record(list, Target{canvas.data(), kW, kH, all});
      carryOut(list);
      EXPECT_TRUE(list.empty());
      return canvas;
    };
    // One band is the serial reference.
    const Pixmap serial = draw([](DrawList& d) { d.carryOut(1); });
    // A case that draws nothing would pass every comparison trivially.
    EXPECT_NE(serial.pixels(), background().pixels()) << c.name << " draws nothing";
    const Pixmap start = background();
    for (int y = 0; y < kH; ++y) {
      // Only rows 0..y are copied, so the memory ends with row y while the Target still claims the
      // full height. Any access to the rows below, another band's, runs past the vector's end.
      std::vector<std::uint32_t> rows(start.data(), start.data() + (y + 1) * kW);
      DrawList list;
      c.record(list, Target{rows.data(), kW, kH, all});
      // Replays just row y of the recorded list.
      list.replay(y, y + 1);
      ASSERT_TRUE(std::equal(rows.end() - kW, rows.end(), serial.data() + y * kW))
          << c.name << ", row " << y << " alone";
    }
    // Two, three and four bands must all reproduce the serial pixels.
    for (const int bands : {2, 3, 4})
      EXPECT_EQ(draw([&](DrawList& d) { d.carryOut(bands); }).pixels(), serial.pixels())
          << c.name << ", " << bands << " bands";
  }
  // Called once the banded carry-outs are done.
  stopBandWorkers();
}

// The same calls drawn at once, for comparing with a list.
struct DrawAtOnce {
  // Same member names and arguments as DrawList, so the generic lambdas below accept either.
  void blitRect(const Target& t, const Source& s, IRect to, bool filtered, const Paint& p) {
    soft::blitRect(t, s, to, filtered, p);
  }
  void blitTransformed(const Target& t, const Source& s, const Placement& pl, bool filtered, const Paint& p) {
    soft::blitTransformed(t, s, pl, filtered, p);
  }
  // Fills the whole canvas and ignores the clip.
  void clear(const Target& t, std::uint32_t pixel) { std::fill(t.pixels, t.pixels + t.width * t.height, pixel); }
};

// A draw that sets every pixel of the canvas lets the list drop what came before it, and only then:
// a list shows what drawing each call at once shows.
TEST(SoftCanvasBands, DrawsHiddenByALaterDrawOverTheWholeCanvasAreDropped) {
  constexpr int kW = 37, kH = 29;
  Pixmap picture(16, 12);
  // Every pixel has alpha 0x80, so Alpha draws of this picture never cover the canvas.
  for (int i = 0; i < 16 * 12; ++i)
    picture.data()[i] = 0x80000000u | (static_cast<std::uint32_t>(i) * 2654435761u >> 9);
  const Source sprite{picture.data(), 16, 0, 0, 16, 12};
  const Paint alpha{Blend::Alpha, 255, 255, 255, 255}, solid{Blend::Solid, 255, 255, 255, 255};
  const Paint tintedSolid{Blend::Solid, 200, 100, 50, 255};
  const IRect whole{0, 0, kW, kH};
  // The same calls are drawn both ways onto a canvas and a second one, so dropping must happen per
  // canvas.
  const auto check = [&](const char* name, auto record) {
    const auto draw = [&](auto& d) {
      Pixmap canvas(kW, kH, 0xFF202020u), other(kW, kH, 0xFF404040u);
      record(d, Target{canvas.data(), kW, kH, whole}, Target{other.data(), kW, kH, whole});
      // Only the list needs carrying out; if constexpr keeps the call out of the DrawAtOnce
      // instance.
      if constexpr (std::is_same_v<std::decay_t<decltype(d)>, DrawList>) d.carryOut(1);
      return std::make_pair(canvas, other);
    };
    DrawList list;
    DrawAtOnce atOnce;
    const auto listed = draw(list), drawn = draw(atOnce);
    EXPECT_EQ(listed.first.pixels(), drawn.first.pixels()) << name;
    EXPECT_EQ(listed.second.pixels(), drawn.second.pixels()) << name << ", the other canvas";
  };
  const auto sprites = [&](auto& d, const Target& t) {
    d.blitRect(t, sprite, {3, 4, 19, 16}, false, alpha);
    d.blitTransformed(t, sprite, {10, 8, 16, 12, 8, 6, 30}, true, alpha);
  };
  // The covering draw reaches past every edge but the bottom, which it meets exactly. The earlier
  // sprites may be dropped; the later one must remain.
  check("covered by a scaled solid draw", [&](auto& d, const Target& t, const Target&) {
    sprites(d, t);
    d.blitRect(t, sprite, {-2, -1, kW + 3, kH}, true, tintedSolid);
    d.blitRect(t, sprite, {20, 10, 36, 22}, false, alpha);
  });
  check("covered by a clear", [&](auto& d, const Target& t, const Target&) {
    sprites(d, t);
    d.clear(t, 0xFF336699u);
    sprites(d, t);
  });
  // Row 0 stays uncovered, so nothing may be dropped.
  check("a solid draw a pixel short", [&](auto& d, const Target& t, const Target&) {
    sprites(d, t);
    d.blitRect(t, sprite, {0, 1, kW, kH}, true, solid);
  });
  // The rectangle covers the canvas, but the clip leaves column 0 unset.
  check("a solid draw over the whole canvas, clipped", [&](auto& d, const Target& t, const Target&) {
    sprites(d, t);
    Target clipped = t;
    clipped.clip = {1, 0, kW, kH};
    d.blitRect(clipped, sprite, whole, true, solid);
  });
  // Half-transparent pixels blended over the canvas do not set it, so nothing may be dropped.
  check("an alpha draw over the whole canvas", [&](auto& d, const Target& t, const Target&) {
    sprites(d, t);
    d.blitRect(t, sprite, whole, true, alpha);
  });
  // Draws on the other canvas must survive a covering draw on this one.
  check("draws on another canvas before", [&](auto& d, const Target& t, const Target& other) {
    sprites(d, other);
    sprites(d, t);
    d.blitRect(t, sprite, whole, false, solid);
  });
}

// Bands share the work out, not the rows: a list whose work lies at the top gets its band edges
// there, every row in exactly one band.
TEST(SoftCanvasBands, BandEdgesFollowTheWork) {
  Pixmap canvas(200, 400);
  std::vector<std::uint32_t> picture(100 * 50, 0xFF808080u);
  DrawList list;
  const Target target{canvas.data(), 200, 400, {0, 0, 200, 400}};
  // Twenty scaled draws onto rows 0..100 of a 400-row canvas, with a default Paint.
  for (int i = 0; i < 20; ++i) list.blitRect(target, {picture.data(), 100, 0, 0, 100, 50}, {0, 0, 200, 100}, true, {});
  // Four bands need five edges, from 0 to 400.
  const std::vector<int> edges = list.bandEdges(4);
  ASSERT_EQ(edges.size(), 5u);
  EXPECT_EQ(edges.front(), 0);
  EXPECT_EQ(edges.back(), 400);
  EXPECT_TRUE(std::is_sorted(edges.begin(), edges.end()));
  // Three bands fit within the 100 rows drawn on; the last takes the empty rows below.
  EXPECT_LE(edges[3], 100);  // three of the four bands within the rows drawn on
  EXPECT_GT(list.work(), 0);
  // Discarding empties the list and resets its work to 0.
  list.discard();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.work(), 0);
}

// A picture squeezed to a sliver steps through more texels a pixel than 16.16 holds: the step
// saturates instead of overflowing.
TEST(SoftFixedPoint, RoundsInRangeAndSaturatesOutside) {
  // Values are scaled by 65536, rounded, and saturated outside the int32 range. 1.5 gives 98304.
  // 1/131072 is half a unit and rounds to 1. 32767.99 gives 2147482992.64, rounded to 2147482993.
  // A million saturates to INT32_MAX or INT32_MIN, and NaN gives INT32_MIN.
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {{1.5, 98304},     {-1.5, -98304},    {1.0 / 131072, 1}, {32767.99, 2147482993},
               {1e6, INT32_MAX}, {-1e6, INT32_MIN}, {NAN, INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(fixed16(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace platform::soft
