#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/pixmap.h"

struct SDL_Texture;

namespace platform::detail {
struct SoftFrame;
}

namespace platform {

// Image flags as the game passes them: 1 masked, 2 filtered, 4 mipmapped, 8 dynamic, combined
// bitwise; Default (-1, or any negative value) means Masked | Filtered. Masked applies the mask
// colour to opaque pictures; Filtered draws scaled frames with bilinear filtering;
// Mipmapped is accepted and has no further effect; Dynamic marks frames repainted while running.
enum class ImageFlags : int { None = 0, Masked = 1, Filtered = 2, Mipmapped = 4, Dynamic = 8, Default = -1 };

constexpr ImageFlags operator|(ImageFlags a, ImageFlags b) {
  return static_cast<ImageFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool hasFlag(ImageFlags set, ImageFlags flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}
// The flags an image is actually made with: Default becomes Masked | Filtered.
constexpr ImageFlags resolveImageFlags(ImageFlags f) {
  return static_cast<int>(f) < 0 ? ImageFlags::Masked | ImageFlags::Filtered : f;
}

// A picture of one or more frames of the same size, with a handle point (in frame pixels, shared by
// all frames) that lands on the position it is drawn at. Pixels stay in memory; the drawing layer
// makes a texture per frame (on the software canvas, the frame's blend-ready forms) when the frame
// is first drawn on the current display, so images load
// before the display opens and survive closing and reopening it. Held as std::shared_ptr<Image>; an
// empty pointer is the "none" image that draws nothing.
class Image {
 public:
  Image(int frameWidth, int frameHeight, int frameCount, ImageFlags flags);
  // Frames without pixels, for a loader that fills every one through lockFrame at once.
  struct Unfilled {};
  Image(int frameWidth, int frameHeight, int frameCount, ImageFlags flags, Unfilled);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int frameCount() const { return static_cast<int>(frames_.size()); }
  ImageFlags flags() const { return flags_; }

  float handleX() const { return handleX_; }
  float handleY() const { return handleY_; }
  void setHandle(float x, float y) {
    handleX_ = x;
    handleY_ = y;
  }

  // Read access to a frame's pixels; `index` must be below frameCount().
  const Pixmap& framePixels(int index) const { return frames_[static_cast<std::size_t>(index)].pixels; }

  // Locking gives the frame's pixels for painting (nullptr for a frame that does not exist);
  // unlocking makes later draws show what was painted. A frame also counts as changed while it is
  // locked, so a draw in between shows the pixels as they are then.
  Pixmap* lockFrame(int index);
  void unlockFrame(int index);

  // The drawing layer's per-frame texture cache. `generation` names the display the textures
  // belong to; textures of an older display are stale and never touched again.
  struct Frame {
    Pixmap pixels;
    SDL_Texture* texture = nullptr;
    SDL_Texture* maskedTexture = nullptr;  // alpha thresholded at 128, for masked blending
    SDL_Texture* shadeTexture = nullptr;   // colour blended toward white by alpha, for shade blending
    std::uint32_t generation = 0;
    bool dirty = true;
    // The software canvas's blend-ready forms of the pixels; remade when stale.
    std::shared_ptr<detail::SoftFrame> soft;
    bool softStale = true;
    bool locked = false;  // between lockFrame and unlockFrame
  };
  Frame& frameSlot(int index) { return frames_[static_cast<std::size_t>(index)]; }

 private:
  int width_;
  int height_;
  ImageFlags flags_;
  float handleX_ = 0;
  float handleY_ = 0;
  std::vector<Frame> frames_;
};

using ImagePtr = std::shared_ptr<Image>;

// Global switch: images created while it is on get their handle at their frame's centre, others at
// (0, 0). It is read when an image is made and stays as last set.
void setAutoCentreHandle(bool on);
bool autoCentreHandle();

// Sets the switch for the life of the scope, then puts back what it was, so a loader's choice does
// not reach the loaders after it.
class AutoCentreScope {
 public:
  explicit AutoCentreScope(bool on) : before_(autoCentreHandle()) { setAutoCentreHandle(on); }
  ~AutoCentreScope() { setAutoCentreHandle(before_); }
  AutoCentreScope(const AutoCentreScope&) = delete;
  AutoCentreScope& operator=(const AutoCentreScope&) = delete;

 private:
  bool before_;
};

// The mask colour of masked loads (black until set). It applies to every later image made with the
// Masked flag (the default flags included) from a fully opaque picture (JPEG, RGB PNG, an opaque
// pixmap): pixels of exactly that colour become transparent. Pictures with transparency of their
// own keep it unchanged.
void setMaskColor(int r, int g, int b);
std::uint32_t maskColor();  // 0x00RRGGBB

// Loading from a path or "zip::archive//entry" URL, from bytes in memory, or from a pixmap. A
// missing or undecodable picture gives an empty pointer.
ImagePtr loadImage(std::string_view url, ImageFlags flags = ImageFlags::Default);
ImagePtr loadImageFromMemory(std::span<const std::uint8_t> bytes, ImageFlags flags = ImageFlags::Default);
ImagePtr imageFromPixmap(const Pixmap& pixmap, ImageFlags flags = ImageFlags::Default);
// The same taking the pixels over without a copy.
ImagePtr imageFromPixmap(Pixmap&& pixmap, ImageFlags flags = ImageFlags::Default);
inline ImagePtr loadImageFromFile(std::string_view url, ImageFlags flags = ImageFlags::Default) {
  return loadImage(url, flags);
}

// A strip of `count` frames of cellWidth x cellHeight cut from a sheet left to right, then top to
// bottom, starting at cell `first` (frame 0 = cell `first`). Empty when the sheet cannot be loaded,
// the sizes are not positive, or a cell asked for lies outside the sheet.
ImagePtr loadImageStrip(std::string_view url, int cellWidth, int cellHeight, int first, int count,
                        ImageFlags flags = ImageFlags::Default);
ImagePtr loadImageStripFromMemory(std::span<const std::uint8_t> bytes, int cellWidth, int cellHeight, int first,
                                  int count, ImageFlags flags = ImageFlags::Default);
ImagePtr imageStripFromPixmap(const Pixmap& sheet, int cellWidth, int cellHeight, int first, int count,
                              ImageFlags flags = ImageFlags::Default);

// A blank (transparent) image of `frames` frames, for painting through lockImage.
ImagePtr createImage(int width, int height, int frames = 1, ImageFlags flags = ImageFlags::Dynamic);

// Handle helpers; all accept an empty pointer and then do nothing (or give 0).
void setImageHandle(const ImagePtr& image, float x, float y);
inline void setImageHandlePoint(const ImagePtr& image, float x, float y) { setImageHandle(image, x, y); }
void midHandleImage(const ImagePtr& image);  // handle at the frame's centre
int imageWidth(const ImagePtr& image);       // frame width
int imageHeight(const ImagePtr& image);      // frame height
inline int imageFrameWidth(const ImagePtr& image) { return imageWidth(image); }
int imageFrameCount(const ImagePtr& image);

// Frame painting through the image pointer: nullptr for a none image or a frame out of range.
Pixmap* lockImage(const ImagePtr& image, int frame = 0);
void unlockImage(const ImagePtr& image, int frame = 0);

}  // namespace platform
