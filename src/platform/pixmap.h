#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Pixel storage whose resize leaves new pixels as they are (not zeroed): see Pixmap::Unfilled.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  using std::allocator<T>::allocator;
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using PixelBuffer = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;

// A picture in memory: width x height pixels, each 0xAARRGGBB, rows top to bottom.
class Pixmap {
 public:
  // Leaves the pixels unwritten, for a maker that writes every one of them before anyone reads.
  struct Unfilled {};

  Pixmap() = default;
  Pixmap(int width, int height, std::uint32_t fill = 0);
  Pixmap(int width, int height, Unfilled);
  // Copies are one block copy (the buffer's allocator would copy pixel by pixel). Freeing is
  // compiled with the library, where the allocator's per-pixel no-op destruction is optimised out
  // (unoptimised test code would call it for every pixel).
  Pixmap(const Pixmap& other);
  Pixmap& operator=(const Pixmap& other);
  Pixmap(Pixmap&&) noexcept = default;
  Pixmap& operator=(Pixmap&&) noexcept;
  ~Pixmap();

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
