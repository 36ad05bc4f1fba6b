/*
 * Builds Image objects from decoded pictures, pixmaps or sheets, and keeps two module-wide
 * settings that are read when an image is made: the auto-centre switch and the mask colour. Every
 * loader goes through cutStrip, which checks the cell geometry, makes an unfilled image and fills
 * each frame between lockFrame and unlockFrame, clearing pixels that match the mask colour when
 * masking applies. wholeImage is the one-cell case that covers the whole sheet. Locking and
 * unlocking flush the software canvas for frames that have soft forms, then mark the frame dirty
 * and soft-stale so the drawing layer remakes what it derived from the pixels.
 */
#include "platform/image.h"

#include "platform/display_internal.h"
#include "platform/image_codec.h"

namespace platform {
namespace {

// Read only by the Image constructor, so changing it affects images made afterwards and never
// existing ones.
bool autoCentre = false;
// Held as 0x00RRGGBB and compared with a pixel's low 24 bits, so a pixel's alpha plays no part in
// the match.
std::uint32_t currentMask = 0x000000;

// A sheet with what the mask needs to know about it.
struct Sheet {
  const Pixmap* pixels;
  // True when pixmapIsOpaque finds a non-opaque pixel; masking is then skipped for the whole
  // sheet.
  bool hasAlpha;
};

// Every pixel whose RGB equals the mask becomes 0, fully transparent black; with mask 0xFF00FF,
// 0xFFFF00FF becomes 0 and 0xFF102030 stays.
void applyMask(Pixmap& p) {
  for (std::uint32_t& px : p.pixels()) {
    if ((px & 0xFFFFFFu) == currentMask) px = 0;
  }
}

// `owned`, when set, is the sheet itself, given up by the caller: a one-cell strip of the whole
// sheet takes its pixels without a copy.
ImagePtr cutStrip(const Sheet& sheet, int cellW, int cellH, int first, int count, ImageFlags flags,
                  Pixmap* owned = nullptr) {
  const Pixmap& src = *sheet.pixels;
  // Any unusable argument gives the none image, never an Image without frames.
  if (src.empty() || cellW <= 0 || cellH <= 0 || first < 0 || count <= 0) return nullptr;
  // Integer division drops partial cells at the right and bottom edges: a 32 x 12 sheet with 8 x 6
  // cells gives 4 per row and 2 rows.
  const int perRow = src.width() / cellW;
  const int rows = src.height() / cellH;
  if (perRow <= 0 || rows <= 0) return nullptr;
  // Summed in long long so first + count cannot overflow int. With 4 per row and 2 rows, first 2
  // and count 7 end at cell 8, row 2, and are refused; count 5 ends at cell 6, row 1, and is
  // accepted.
  const long long lastCell = static_cast<long long>(first) + count - 1;
  if (lastCell / perRow >= rows) return nullptr;

  const ImageFlags resolved = resolveImageFlags(flags);
  const bool mask = hasFlag(resolved, ImageFlags::Masked) && !sheet.hasAlpha;
  // Unfilled, because the loop below gives every frame its pixels and blank pixmaps would only be
  // overwritten.
  auto image = std::make_shared<Image>(cellW, cellH, count, resolved, Image::Unfilled{});
  // The pixels are moved only when the single frame is the entire sheet and the caller gave it up;
  // every other case copies a region.
  const bool whole = owned && count == 1 && first == 0 && cellW == src.width() && cellH == src.height();
  for (int k = 0; k < count; ++k) {
    const int cell = first + k;
    Pixmap* frame = image->lockFrame(k);
    if (whole) {
      *frame = std::move(*owned);
    } else {
      *frame = pixmapRegion(src, (cell % perRow) * cellW, (cell / perRow) * cellH, cellW, cellH);
    }
    // Masking runs on the frame, after the move or copy, so a borrowed sheet is never changed.
    if (mask) applyMask(*frame);
    image->unlockFrame(k);
  }
  return image;
}

ImagePtr wholeImage(const Sheet& sheet, ImageFlags flags, Pixmap* owned = nullptr) {
  return cutStrip(sheet, sheet.pixels->width(), sheet.pixels->height(), 0, 1, flags, owned);
}

}  // namespace

// Delegates to the unfilled constructor, then gives each frame a pixmap of the clamped size.
Image::Image(int frameWidth, int frameHeight, int frameCount, ImageFlags flags)
    : Image(frameWidth, frameHeight, frameCount, flags, Unfilled{}) {
  for (Frame& f : frames_) f.pixels = Pixmap(width_, height_);
}

// Non-positive sizes clamp to 0 and a non-positive count gives no frames.
Image::Image(int frameWidth, int frameHeight, int frameCount, ImageFlags flags, Unfilled)
    : width_(frameWidth > 0 ? frameWidth : 0),
      height_(frameHeight > 0 ? frameHeight : 0),
      flags_(resolveImageFlags(flags)),
      frames_(static_cast<std::size_t>(frameCount > 0 ? frameCount : 0)) {
  // A 10 x 7 image gets its handle at (5, 3.5).
  if (autoCentre) {
    handleX_ = width_ * 0.5f;
    handleY_ = height_ * 0.5f;
  }
}

// A frame drawn on the own canvas may have draws recorded that read it: they are carried out
// before it changes or goes.
Image::~Image() {
  for (Frame& f : frames_) {
    if (f.soft) detail::flushOwnCanvas();
    detail::releaseFrameTextures(f);
  }
}

Pixmap* Image::lockFrame(int index) {
  if (index < 0 || index >= frameCount()) return nullptr;
  Frame& f = frames_[static_cast<std::size_t>(index)];
  // Recorded draws that read this frame run before its pixels are handed out for painting.
  if (f.soft) detail::flushOwnCanvas();
  // Marked at lock as well, so a draw while the frame is locked rebuilds from the pixels as they
  // are then.
  f.dirty = true;
  f.softStale = true;
  f.locked = true;
  return &f.pixels;
}

void Image::unlockFrame(int index) {
  if (index < 0 || index >= frameCount()) return;
  Frame& f = frames_[static_cast<std::size_t>(index)];
  // Marked again because pixels painted since the lock may differ from anything made from them
  // during the lock.
  if (f.soft) detail::flushOwnCanvas();
  f.dirty = true;
  f.softStale = true;
  f.locked = false;
}

void setAutoCentreHandle(bool on) { autoCentre = on; }
bool autoCentreHandle() { return autoCentre; }

void setMaskColor(int r, int g, int b) {
  // Each channel is clamped to 0..255 before packing: (300, -5, 128) gives 0xFF0080.
  auto c = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  currentMask = (c(r) << 16) | (c(g) << 8) | c(b);
}
std::uint32_t maskColor() { return currentMask; }

ImagePtr loadImageFromMemory(std::span<const std::uint8_t> bytes, ImageFlags flags) {
  auto decoded = decodePicture(bytes);
  if (!decoded) return nullptr;
  // Opacity is judged from the pixels, not the decoder's flag, so an alpha PNG whose pixels are
  // all opaque is still masked; the decoded pixels are given up to the single frame.
  return wholeImage({&decoded->pixels, !pixmapIsOpaque(decoded->pixels)}, flags, &decoded->pixels);
}

ImagePtr loadImage(std::string_view url, ImageFlags flags) {
  auto decoded = loadPicture(url);
  if (!decoded) return nullptr;
  return wholeImage({&decoded->pixels, !pixmapIsOpaque(decoded->pixels)}, flags, &decoded->pixels);
}

ImagePtr imageFromPixmap(const Pixmap& pixmap, ImageFlags flags) {
  return wholeImage({&pixmap, !pixmapIsOpaque(pixmap)}, flags);
}

ImagePtr imageFromPixmap(Pixmap&& pixmap, ImageFlags flags) {
  return wholeImage({&pixmap, !pixmapIsOpaque(pixmap)}, flags, &pixmap);
}

// Strips never pass an owned sheet: one sheet feeds many cells.
ImagePtr loadImageStripFromMemory(std::span<const std::uint8_t> bytes, int cellWidth, int cellHeight, int first,
                                  int count, ImageFlags flags) {
  auto decoded = decodePicture(bytes);
  if (!decoded) return nullptr;
  return cutStrip({&decoded->pixels, !pixmapIsOpaque(decoded->pixels)}, cellWidth, cellHeight, first, count, flags);
}

ImagePtr loadImageStrip(std::string_view url, int cellWidth, int cellHeight, int first, int count, ImageFlags flags) {
  auto decoded = loadPicture(url);
  if (!decoded) return nullptr;
  return cutStrip({&decoded->pixels, !pixmapIsOpaque(decoded->pixels)}, cellWidth, cellHeight, first, count, flags);
}

ImagePtr imageStripFromPixmap(const Pixmap& sheet, int cellWidth, int cellHeight, int first, int count,
                              ImageFlags flags) {
  return cutStrip({&sheet, !pixmapIsOpaque(sheet)}, cellWidth, cellHeight, first, count, flags);
}

ImagePtr createImage(int width, int height, int frames, ImageFlags flags) {
  // Non-positive arguments give the none image here, while the constructor would clamp them.
  if (width <= 0 || height <= 0 || frames <= 0) return nullptr;
  return std::make_shared<Image>(width, height, frames, flags);
}

void setImageHandle(const ImagePtr& image, float x, float y) {
  if (image) image->setHandle(x, y);
}

void midHandleImage(const ImagePtr& image) {
  if (image) image->setHandle(image->width() * 0.5f, image->height() * 0.5f);
}

int imageWidth(const ImagePtr& image) { return image ? image->width() : 0; }
int imageHeight(const ImagePtr& image) { return image ? image->height() : 0; }
int imageFrameCount(const ImagePtr& image) { return image ? image->frameCount() : 0; }

Pixmap* lockImage(const ImagePtr& image, int frame) { return image ? image->lockFrame(frame) : nullptr; }
void unlockImage(const ImagePtr& image, int frame) {
  if (image) image->unlockFrame(frame);
}

}  // namespace platform
