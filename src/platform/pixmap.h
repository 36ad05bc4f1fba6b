#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A picture's pixels: one block, copied and compared as one. A buffer made with a size alone leaves
// its pixels unwritten (see Pixmap::Unfilled); nothing is ever done pixel by pixel to make, copy or
// free one, so unoptimised and instrumented builds pay for pixels only where they are drawn.
class PixelBuffer {
 public:
  using value_type = std::uint32_t;
  using iterator = std::uint32_t*;
  using const_iterator = const std::uint32_t*;

  PixelBuffer() = default;
  // The pixels are a plain owned pointer, not a unique_ptr, so that unoptimised code reaches a pixel
  // in one step.
  explicit PixelBuffer(std::size_t size) : pixels_(size > 0 ? new std::uint32_t[size] : nullptr), size_(size) {}
  PixelBuffer(std::size_t size, std::uint32_t fill) : PixelBuffer(size) {
    if (size_ == 0) return;
    if (fill == 0) {
      std::memset(pixels_, 0, size_ * sizeof(std::uint32_t));
    } else {
      std::fill_n(pixels_, size_, fill);
    }
  }
  // Copies are memcpy, never memmove: two buffers never overlap, and the address sanitizer's
  // memmove goes a byte at a time.
  PixelBuffer(const PixelBuffer& other) : PixelBuffer(other.size_) { copyFrom(other); }
  PixelBuffer& operator=(const PixelBuffer& other) {
    if (this == &other) return *this;
    if (size_ != other.size_) *this = PixelBuffer(other.size_);
    copyFrom(other);
    return *this;
  }
  PixelBuffer(PixelBuffer&& other) noexcept
      : pixels_(std::exchange(other.pixels_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  PixelBuffer& operator=(PixelBuffer&& other) noexcept {
    PixelBuffer taken(std::move(other));
    swap(*this, taken);
    return *this;
  }
  ~PixelBuffer() { delete[] pixels_; }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint32_t* data() { return pixels_; }
  const std::uint32_t* data() const { return pixels_; }
  iterator begin() { return pixels_; }
  iterator end() { return pixels_ + size_; }
  const_iterator begin() const { return pixels_; }
  const_iterator end() const { return pixels_ + size_; }
  std::uint32_t& operator[](std::size_t i) { return pixels_[i]; }
  std::uint32_t operator[](std::size_t i) const { return pixels_[i]; }

  friend bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
  }
  friend void swap(PixelBuffer& a, PixelBuffer& b) noexcept {
    std::swap(a.pixels_, b.pixels_);
    std::swap(a.size_, b.size_);
  }

 private:
  void copyFrom(const PixelBuffer& other) {
    if (size_ > 0) std::memcpy(pixels_, other.pixels_, size_ * sizeof(std::uint32_t));
  }

  std::uint32_t* pixels_ = nullptr;
  std::size_t size_ = 0;
};

// A picture in memory: width x height pixels, each 0xAARRGGBB, rows top to bottom.
class Pixmap {
 public:
  // Leaves the pixels unwritten, for a maker that writes every one of them before anyone reads.
  struct Unfilled {};

  Pixmap() = default;
  Pixmap(int width, int height, std::uint32_t fill = 0);
  Pixmap(int width, int height, Unfilled);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Unchecked access; callers check with contains() where the position can be outside.
  std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void setPixel(int x, int y, std::uint32_t argb) { pixels_[static_cast<std::size_t>(y) * width_ + x] = argb; }

  std::uint32_t* data() { return pixels_.data(); }
  const std::uint32_t* data() const { return pixels_.data(); }
  PixelBuffer& pixels() { return pixels_; }
  const PixelBuffer& pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  PixelBuffer pixels_;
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
