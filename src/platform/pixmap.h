#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A picture in memory: width x height pixels, each 0xAARRGGBB, rows top to bottom.
class Pixmap {
 public:
  Pixmap() = default;
  Pixmap(int width, int height, std::uint32_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Unchecked access; callers check with contains() where the position can be outside.
  std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void setPixel(int x, int y, std::uint32_t argb) { pixels_[static_cast<std::size_t>(y) * width_ + x] = argb; }

  std::uint32_t* data() { return pixels_.data(); }
  const std::uint32_t* data() const { return pixels_.data(); }
  std::vector<std::uint32_t>& pixels() { return pixels_; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Decodes a PNG or JPEG picture from a path or a "zip::archive//entry" URL. Empty when the file is
// missing or cannot be decoded.
std::shared_ptr<Pixmap> loadPixmap(std::string_view url);
// The same from bytes already in memory (an archive entry read by the caller).
std::shared_ptr<Pixmap> loadPixmapFromMemory(std::span<const std::uint8_t> bytes);

// PNG encoding (8-bit RGBA, deterministic for the same pixels). An empty pixmap encodes to nothing
// and does not save.
std::vector<std::uint8_t> encodePixmapPng(const Pixmap& pixmap);
bool savePixmapPng(const Pixmap& pixmap, const std::string& path);

// A copy of the w x h region at (x, y); parts of it outside the source are transparent (0).
Pixmap pixmapRegion(const Pixmap& source, int x, int y, int w, int h);

// Copies `source` onto `target` with its top-left corner at (x, y), replacing the covered pixels,
// alpha included. Pixels falling outside the target are skipped.
void pastePixmap(Pixmap& target, const Pixmap& source, int x, int y);

// Bilinear resize to width x height (each channel, alpha included, interpolated on its own).
// A size of 0 or less gives an empty pixmap.
Pixmap resizePixmap(const Pixmap& source, int width, int height);

// True when every pixel has alpha 255 (an empty pixmap counts as opaque).
bool pixmapIsOpaque(const Pixmap& pixmap);

}  // namespace platform
