/*
 * Creates, loads, saves, crops, pastes, resizes and tests the opacity of Pixmaps of 32-bit pixels.
 * Loading goes through decodePicture or loadPicture and wraps the decoded pixels in a shared
 * Pixmap. Saving encodes PNG and writes it with stdio. Region and paste clip against the pixmaps'
 * bounds, and resizing interpolates bilinearly, one 8-bit channel at a time.
 */
#include "platform/pixmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/image_codec.h"

namespace platform {

// A width or height of zero or less gives a 0×0 pixmap.
Pixmap::Pixmap(int width, int height, std::uint32_t fill)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

// In this file the Unfilled form is used only where every pixel is written right after.
Pixmap::Pixmap(int width, int height, Unfilled)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * height_) {}

std::shared_ptr<Pixmap> loadPixmapFromMemory(std::span<const std::uint8_t> bytes) {
  auto decoded = decodePicture(bytes);
  if (!decoded) return nullptr;
  return std::make_shared<Pixmap>(std::move(decoded->pixels));
}

std::shared_ptr<Pixmap> loadPixmap(std::string_view url) {
  auto decoded = loadPicture(url);
  if (!decoded) return nullptr;
  return std::make_shared<Pixmap>(std::move(decoded->pixels));
}

std::vector<std::uint8_t> encodePixmapPng(const Pixmap& pixmap) { return encodePng(pixmap); }

bool savePixmapPng(const Pixmap& pixmap, const std::string& path) {
  // An empty encoding fails before any file is created, and a failed fclose also fails the save.
  std::vector<std::uint8_t> bytes = encodePng(pixmap);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

Pixmap pixmapRegion(const Pixmap& source, int x, int y, int w, int h) {
  // Only a rectangle wholly inside the source uses the unfilled form, since every pixel is then
  // copied. Otherwise the output is filled and only the overlap is copied. For example, x = -2 and
  // w = 5 on a 4-wide source copy source columns 0–2 into output columns 2–4.
  const bool inside = x >= 0 && y >= 0 && w > 0 && h > 0 && static_cast<long long>(x) + w <= source.width() &&
                      static_cast<long long>(y) + h <= source.height();
  Pixmap out = inside ? Pixmap(w, h, Pixmap::Unfilled{}) : Pixmap(w, h);
  if (out.empty()) return out;
  // The far edges are summed wide, so corners near the ends of the int range cannot overflow.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, source.width()));
  const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, source.height()));
  // No horizontal overlap leaves the filled output; no vertical overlap leaves the row loop empty.
  if (x1 <= x0) return out;
  for (int sy = y0; sy < y1; ++sy) {
    const std::uint32_t* from = source.data() + static_cast<std::size_t>(sy) * source.width();
    std::uint32_t* to = out.data() + static_cast<std::size_t>(sy - y) * w;
    std::memcpy(to + (x0 - x), from + x0, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
  }
  return out;
}

void pastePixmap(Pixmap& target, const Pixmap& source, int x, int y) {
  // The source is clipped to the target and its pixels replace the target's, with no blending.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + source.width(), target.width());
  const int y1 = std::min(y + source.height(), target.height());
  if (x1 <= x0) return;
  for (int ty = y0; ty < y1; ++ty) {
    const std::uint32_t* from = source.data() + static_cast<std::size_t>(ty - y) * source.width();
    std::uint32_t* to = target.data() + static_cast<std::size_t>(ty) * target.width();
    std::copy(from + (x0 - x), from + (x1 - x), to + x0);
  }
}

Pixmap resizePixmap(const Pixmap& source, int width, int height) {
  // An empty source gives a filled pixmap of the requested size.
  if (source.empty()) return Pixmap(width, height);
  Pixmap out(width, height, Pixmap::Unfilled{});
  if (out.empty()) return out;
  // The ratio of source to target size. Shrinking 4 wide to 2 gives fx = 2, so output column 0
  // samples at 0.5, halfway between source columns 0 and 1.
  const float fx = static_cast<float>(source.width()) / width;
  const float fy = static_cast<float>(source.height()) / height;
  const int maxX = source.width() - 1, maxY = source.height() - 1;
  for (int y = 0; y < height; ++y) {
    // Sample at pixel centres, clamped to the source's edge pixels.
    float sy = std::clamp((y + 0.5f) * fy - 0.5f, 0.0f, static_cast<float>(maxY));
    int y0 = static_cast<int>(sy);
    int y1 = std::min(y0 + 1, maxY);
    float ty = sy - y0;
    for (int x = 0; x < width; ++x) {
      float sx = std::clamp((x + 0.5f) * fx - 0.5f, 0.0f, static_cast<float>(maxX));
      int x0 = static_cast<int>(sx);
      int x1 = std::min(x0 + 1, maxX);
      float tx = sx - x0;
      std::uint32_t p00 = source.pixel(x0, y0), p10 = source.pixel(x1, y0);
      std::uint32_t p01 = source.pixel(x0, y1), p11 = source.pixel(x1, y1);
      std::uint32_t result = 0;
      // Each 8-bit channel is interpolated on its own, rounded and clamped to 0–255.
      for (int shift = 0; shift < 32; shift += 8) {
        float a = static_cast<float>((p00 >> shift) & 0xFF), b = static_cast<float>((p10 >> shift) & 0xFF);
        float c = static_cast<float>((p01 >> shift) & 0xFF), d = static_cast<float>((p11 >> shift) & 0xFF);
        float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
        float v = top + (bottom - top) * ty;
        auto channel = static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
        result |= channel << shift;
      }
      out.setPixel(x, y, result);
    }
  }
  return out;
}

bool pixmapIsOpaque(const Pixmap& pixmap) {
  // Opaque means the top byte of every pixel is 0xFF; an empty pixmap counts as opaque.
  return std::all_of(pixmap.pixels().begin(), pixmap.pixels().end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; });
}

}  // namespace platform
