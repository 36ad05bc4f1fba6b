#pragma once
// The software drawing path: pictures and blends on a 32-bit pixel buffer (0xAARRGGBB; the
// canvas's own alpha is never read). Free of SDL, so it can be tested on plain buffers.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/pixmap.h"

namespace platform::soft {

// How a source pixel meets the canvas. The source must be in the form the mode reads (see
// SourceForm): the blends read it without asking per pixel what it is.
enum class Blend : std::uint8_t {
  Solid,  // plain pixels times the colour replace the canvas
  Alpha,  // premultiplied pixels times the colour over the canvas, faded by alpha
  Light,  // premultiplied pixels times the colour added to the canvas
  Shade,  // the canvas multiplied by the shade factor times the colour, faded by alpha
};

// The blend-ready forms of a picture.
enum class SourceForm : std::uint8_t {
  Plain,          // as loaded (Solid)
  Premultiplied,  // colour times alpha (Alpha, Light)
  Masked,         // alpha at least 128 becomes opaque, the rest transparent (masked drawing)
  Shade,          // the colour blended toward white where transparent; opaque (Shade)
};
void convertPixels(const std::uint32_t* in, std::uint32_t* out, std::size_t count, SourceForm form);

// The per-draw modulation: colour 0..255 each and alpha 0..255.
struct Paint {
  Blend blend = Blend::Alpha;
  int r = 255, g = 255, b = 255;
  int a = 255;
  bool plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// a * b / 255, rounded (both 0..255).
constexpr std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// Blends `count` source pixels onto `dst` under the paint.
void blendRow(std::uint32_t* dst, const std::uint32_t* src, int count, const Paint& paint);

struct IRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// A canvas to draw on, with its clip rectangle.
struct Target {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  IRect clip;  // already inside the canvas
};

// Pixels [x0, x1) of a row that are not transparent (the premultiplied pixel 0), all opaque or not.
struct PixelRun {
  std::uint16_t x0 = 0, x1 = 0;
  bool opaque = false;
};

// A picture's rows as runs of pixels that are not transparent, for draws that skip the rest (a
// transparent pixel changes nothing under Alpha and Light) and copy the opaque runs (under a plain
// Alpha paint). Short opaque stretches and short transparent gaps are folded into blended runs.
class RowRuns {
 public:
  RowRuns() = default;
  explicit RowRuns(const Pixmap& pixels);
  bool empty() const { return starts_.empty(); }
  std::span<const PixelRun> row(int y) const;  // empty outside the picture

 private:
  std::vector<PixelRun> runs_;
  std::vector<std::uint32_t> starts_;  // where each row's runs begin, and the end
};

// A region of a picture.
struct Source {
  const std::uint32_t* pixels = nullptr;
  int stride = 0;  // pixels per row
  int x = 0, y = 0, width = 0, height = 0;
  // Optionally the same region with its edge pixels repeated one pixel all round (edgedRegion:
  // width + 2 pixels per row); filtered turned draws then read neighbouring pixels in pairs.
  const std::uint32_t* edged = nullptr;
  // Optionally, for a grey region (every channel of each pixel equal, as a white shape's
  // premultiplied form), the coverage of each edged position's 2 x 2 neighbours in one word
  // (greyQuads); filtered turned draws then read one word a sample.
  const std::uint32_t* quads = nullptr;
  // Optionally the picture's runs (rows and columns of the whole picture, not the region), for
  // unscaled blitRect draws.
  const RowRuns* runs = nullptr;
};
// The region with a border of one pixel repeating its edge pixels, for Source::edged.
Pixmap edgedRegion(const Source& source);
// The quads of an edgedRegion copy (its width, one row less), or an empty pixmap when the region is
// not grey.
Pixmap greyQuads(const Pixmap& edged);

// The region drawn axis-aligned into the whole-pixel rectangle `to` (the region's size unscaled:
// rows copied; else scaled, bilinear when filtered, nearest otherwise).
void blitRect(const Target& target, const Source& source, IRect to, bool filtered, const Paint& paint);

// The region scaled into the rectangle at (x, y) of w x h, mirrored inside it as asked, and turned
// `degrees` clockwise about (x + cx, y + cy): each pixel whose centre falls inside is sampled
// through the inverse mapping.
struct Placement {
  float x = 0, y = 0, w = 0, h = 0;
  float cx = 0, cy = 0;
  float degrees = 0;
  bool mirrorX = false, mirrorY = false;
};
void blitTransformed(const Target& target, const Source& source, const Placement& place, bool filtered,
                     const Paint& paint);
// The bounding box of the turned rectangle, in canvas coordinates.
struct TurnedBox {
  double x0, y0, x1, y1;
};
TurnedBox turnedBox(const Placement& place);

// Where a row of a turned draw samples: the source position of its first pixel (16.16 fixed point,
// in source pixels from the region's corner) and the step per canvas pixel.
struct FixedWalk {
  std::int32_t u = 0, v = 0, du = 0, dv = 0;
};
inline constexpr int kTurnedLanes = 8;
// The `count` samples of a walk, positions clamped into the region: the pixel under each position, or
// when filtered the bilinear blend of the four around it (a pixel's centre sits at +0.5). Writes
// whole blocks of kTurnedLanes pixels, so `out` must have room for count rounded up to a block.
void sampleTurnedRow(const Source& source, FixedWalk walk, int count, bool filtered, std::uint32_t* out);
// The same samples blended onto the `count` pixels of `row` under the paint, as blendRow would.
// `room` (at least `count`) is how many pixels from `row` on may be read and written back unchanged.
void blendTurnedRow(std::uint32_t* row, int room, const Source& source, FixedWalk walk, int count, bool filtered,
                    const Paint& paint);

// The region resampled to width x height in the same form, exactly as blitRect samples it (so a
// scaled copy drawn unscaled shows the same pixels as the scaled draw).
Pixmap scaleRegion(const Source& source, int width, int height, bool filtered);

// Shapes in the paint's colour: a convex polygon (pixels whose centres lie inside), a whole-pixel
// rectangle and a one pixel wide line.
struct PointF2 {
  float x, y;
};
void fillPolygon(const Target& target, const PointF2* points, int count, const Paint& paint);
void fillRect(const Target& target, IRect rect, const Paint& paint);
void drawLine(const Target& target, float x1, float y1, float x2, float y2, const Paint& paint);

}  // namespace platform::soft

namespace platform::detail {

// A frame's blend-ready forms and its scaled copies on the software canvas, made when first
// needed after the frame changes.
struct SoftFrame {
  Pixmap forms[4];        // by SourceForm; Plain stays empty (the frame's own pixels are used)
  soft::RowRuns runs[4];  // of the premultiplied and masked forms
  bool opaque = false;
  struct Scaled {
    int form = 0, srcX = 0, srcY = 0, srcW = 0, srcH = 0, width = 0, height = 0;
    bool filtered = false;
    bool operator==(const Scaled&) const = default;
  };
  struct ScaledCopy {
    Scaled key;
    Pixmap pixels;
    soft::RowRuns runs;           // of a premultiplied or masked copy
    std::uint32_t lastDrawn = 0;  // the present count when last drawn
  };
  std::vector<std::unique_ptr<ScaledCopy>> scaled;  // newest last; each stays where it is made
  Scaled seen[4];                                   // the last scaled sizes drawn without a copy
  int nextSeen = 0;
  struct EdgedCopy {
    int form = 0, x = 0, y = 0, width = 0, height = 0;
    Pixmap pixels;
    Pixmap quads;  // greyQuads(pixels); empty when the region is not grey
  };
  std::vector<EdgedCopy> edged;  // regions drawn turned and filtered
};

}  // namespace platform::detail
