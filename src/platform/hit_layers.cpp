/*
 * Keeps a process-wide list of hit shapes, each holding a tag and a bit mask of layers, and tests
 * new rectangles, probes and image frames against it. Each entry point builds a Shape, either a
 * box or an image frame with position, handle, scale and rotation plus a bounding box.
 * testAndRegister then collects the tags of stored shapes on any tested layer that overlap it, and
 * stores it when given a write mask. Image shapes count only pixels with alpha of 128 or more;
 * clearHitLayers removes layer bits and drops shapes left on none.
 */
#include "platform/hit_test.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/display.h"
#include "platform/input.h"

namespace platform {
namespace {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Zero-width, inverted and NaN boxes all count as empty.
  bool empty() const { return !(x0 < x1 && y0 < y1); }
};

Box intersect(const Box& a, const Box& b) {
  // Disjoint boxes give an inverted result, which empty() then reports.
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

struct Shape {
  std::uint32_t layers = 0;
  HitTag tag = 0;
  Box box;
  // Image shapes only: screen = (px, py) + R(angle) * (scale * (local - handle)).
  ImagePtr image;
  int frame = 0;
  float px = 0, py = 0, hx = 0, hy = 0, sx = 1, sy = 1, cosA = 1, sinA = 0;
  float step = 1;  // sampling step fine enough for the shape's smallest scaled pixel

  bool covers(float x, float y) const {
    if (!image) return x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
    const float dx = x - px, dy = y - py;
    // Inverts the formula above: undoes the rotation, divides out the scale, then adds the handle
    // to get image pixel coordinates.
    const float u = (dx * cosA + dy * sinA) / sx + hx;
    const float v = (-dx * sinA + dy * cosA) / sy + hy;
    if (!(u >= 0 && v >= 0 && u < image->width() && v < image->height())) return false;
    const Pixmap& pixels = image->framePixels(frame);
    const int iu = static_cast<int>(u), iv = static_cast<int>(v);
    // The top byte is the alpha, so a pixel is solid at 128 or more and an alpha of 127 misses.
    return pixels.contains(iu, iv) && (pixels.pixel(iu, iv) >> 24) >= 128;
  }
};

// Entries stay until clearHitLayers removes them, and tags come back in registration order.
std::vector<Shape> shapes;

Shape rectShape(float x, float y, float w, float h) {
  const DrawState st = getDrawState();
  // Only the size follows the draw scale and the corner stays put; with scale -1, width 10 at x
  // 100 spans 90..100, hence the min and max. Rotation is ignored.
  const float x1 = x + w * st.scaleX, y1 = y + h * st.scaleY;
  Shape s;
  s.box = {std::min(x, x1), std::min(y, y1), std::max(x, x1), std::max(y, y1)};
  return s;
}

Shape imageShape(const ImagePtr& image, float x, float y, int frame, float scaleX, float scaleY, float rotation) {
  Shape s;
  s.image = image;
  s.frame = frame;
  s.px = x;
  s.py = y;
  s.hx = image->handleX();
  s.hy = image->handleY();
  s.sx = scaleX;
  s.sy = scaleY;
  const double rad = rotation * (M_PI / 180.0);
  s.cosA = static_cast<float>(std::cos(rad));
  s.sinA = static_cast<float>(std::sin(rad));
  // The step follows the smaller scaled pixel but is held between 1/16 and 1: scale 0.25 samples
  // every 0.25 unit, scale 3 every 1.
  s.step = std::clamp(std::min(std::fabs(s.sx), std::fabs(s.sy)), 1.0f / 16, 1.0f);
  // A zero scale or zero-sized image keeps the default empty box, so it is never tested and never
  // overlaps.
  if (s.sx == 0 || s.sy == 0 || image->width() <= 0 || image->height() <= 0) return s;  // empty box
  const float w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
  const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  // The inverted start lets the first corner set every bound; a 64 x 64 mid-handled frame at scale
  // 0.5 turned 45 degrees spans about 22.6 each way.
  s.box = {INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const auto& c : corners) {
    const float lx = (c[0] - s.hx) * s.sx, ly = (c[1] - s.hy) * s.sy;
    const float X = x + lx * s.cosA - ly * s.sinA, Y = y + lx * s.sinA + ly * s.cosA;
    s.box.x0 = std::min(s.box.x0, X);
    s.box.y0 = std::min(s.box.y0, Y);
    s.box.x1 = std::max(s.box.x1, X);
    s.box.y1 = std::max(s.box.y1, Y);
  }
  return s;
}

// Overlap of two shapes: by their boxes for rectangles, otherwise by sampling the common box at a
// step no coarser than either shape's scaled pixels.
bool overlaps(const Shape& a, const Shape& b) {
  const Box i = intersect(a.box, b.box);
  if (i.empty()) return false;
  if (!a.image && !b.image) return true;
  float step = std::min(a.step, b.step);
  const float w = i.x1 - i.x0, h = i.y1 - i.y0;
  while ((w / step) * (h / step) > 4.0e6f) step *= 2;
  const int nx = static_cast<int>(std::ceil(w / step)), ny = static_cast<int>(std::ceil(h / step));
  for (int j = 0; j < ny; ++j) {
    // Samples sit at cell centres; the break skips a centre that ceil placed past the far edge.
    const float y = i.y0 + (j + 0.5f) * step;
    if (y >= i.y1) break;
    for (int k = 0; k < nx; ++k) {
      const float x = i.x0 + (k + 0.5f) * step;
      if (x >= i.x1) break;
      if (a.covers(x, y) && b.covers(x, y)) return true;
    }
  }
  return false;
}

std::vector<HitTag> testAndRegister(Shape&& shape, std::uint32_t testMask, std::uint32_t writeMask, HitTag tag) {
  std::vector<HitTag> hits;
  // Testing runs before storing, so a shape never finds itself; an empty box is still stored when
  // writeMask is set.
  if (testMask != 0 && !shape.box.empty()) {
    for (const Shape& other : shapes) {
      if ((other.layers & testMask) && overlaps(shape, other)) hits.push_back(other.tag);
    }
  }
  if (writeMask != 0) {
    shape.layers = writeMask;
    shape.tag = tag;
    shapes.push_back(std::move(shape));
  }
  return hits;
}

}  // namespace

std::vector<HitTag> hitTestRect(float x, float y, float width, float height, std::uint32_t testMask,
                                std::uint32_t writeMask, HitTag tag) {
  return testAndRegister(rectShape(x, y, width, height), testMask, writeMask, tag);
}

std::vector<HitTag> probeRect(float x, float y, std::uint32_t testMask, float size) {
  Shape s;
  // The probe ignores the draw state: a square of size units, neither scaled nor turned.
  s.box = {x, y, x + size, y + size};
  return testAndRegister(std::move(s), testMask, 0, 0);
}

std::vector<HitTag> probePointer(std::uint32_t testMask) {
  // Pointer coordinates are truncated to whole units before probing.
  return probeRect(std::trunc(mouseX()), std::trunc(mouseY()), testMask);
}

std::vector<HitTag> hitTestImage(const ImagePtr& image, float x, float y, int frame, std::uint32_t testMask,
                                 std::uint32_t writeMask, HitTag tag) {
  // A null image or a frame out of range gives no hits and registers nothing.
  if (!image || frame < 0 || frame >= image->frameCount()) return {};
  const DrawState st = getDrawState();
  return testAndRegister(imageShape(image, x, y, frame, st.scaleX, st.scaleY, st.rotation), testMask, writeMask, tag);
}

std::vector<HitTag> hitTestImageScaled(const ImagePtr& image, float x, float y, int frame, float scale,
                                       std::uint32_t testMask, std::uint32_t writeMask, HitTag tag) {
  if (!image || frame < 0 || frame >= image->frameCount()) return {};
  // The given uniform scale and no rotation are used, whatever the draw state holds.
  return testAndRegister(imageShape(image, x, y, frame, scale, scale, 0), testMask, writeMask, tag);
}

void reserveHitShapes(std::size_t more) { shapes.reserve(shapes.size() + more); }

void clearHitLayers(std::uint32_t mask) {
  // A mask of 0 means every layer, bit 31 included.
  if (mask == 0) mask = 0xFFFFFFFFu;
  for (Shape& s : shapes) s.layers &= ~mask;
  // A shape survives until all its layers are cleared: one on layers 1 and 4 cleared with 4 stays
  // on layer 1.
  std::erase_if(shapes, [](const Shape& s) { return s.layers == 0; });
}

}  // namespace platform
