/*
 * Cuts a picture into 128-pixel square tiles, held as the frames of one image strip, and draws
 * them stretched over a rectangle. tileRect maps a tile to its stretched place, drawBKGImageRect
 * rounds those places to whole pixels, and draw wraps that with the fader's alpha over the 800 x
 * 600 screen.
 */
#include "ui/background_image.h"

#include <cmath>

#include "platform/display.h"

namespace ui {

namespace {
constexpr int kTile = 128;
}

std::shared_ptr<tBackgroundImage> tBackgroundImage::loadBKG(std::string_view url, platform::ImageFlags flags) {
  std::shared_ptr<platform::Pixmap> pixmap = platform::loadPixmap(url);
  // An unreadable picture still yields an object: its null strip and zero tiles make every draw do
  // nothing.
  if (!pixmap) return std::make_shared<tBackgroundImage>();
  return loadBKGFromExistingPixmap(*pixmap, flags);
}

std::shared_ptr<tBackgroundImage> tBackgroundImage::loadBKGFromExistingPixmap(const platform::Pixmap& pixmap,
                                                                              platform::ImageFlags flags) {
  auto background = std::make_shared<tBackgroundImage>();
  background->width = pixmap.width();
  background->Height = pixmap.height();
  // Integer division drops partial tiles: 1000 x 700 gives 7 x 5 = 35 tiles.
  background->framesWidth = pixmap.width() / kTile;
  background->framesHeight = pixmap.height() / kTile;
  background->numFrames = background->framesWidth * background->framesHeight;
  if (background->numFrames > 0) {
    // The tiles become textures when first drawn (images keep their pixels in memory), so no
    // warm-up drawing is needed here.
    background->img = platform::imageStripFromPixmap(pixmap, kTile, kTile, 0, background->numFrames, flags);
    // Handle at each tile's top-left corner, so drawImageRect puts that corner at the given point.
    platform::setImageHandle(background->img, 0, 0);
  }
  return background;
}

void tBackgroundImage::draw() const {
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setDrawScale(1, 1);
  platform::setBlendMode(fader->alpha >= 1 ? platform::BlendMode::Solid : platform::BlendMode::Alpha);
  platform::setDrawAlpha(fader->alpha);
  drawBKGImageRect(0, 0, 800, 600);
  platform::setDrawScale(1, 1);
}

bool tBackgroundImage::coversItsRect() const {
  // An uncut edge strip leaves its share of the rectangle undrawn.
  if (!img || framesWidth * kTile != width || framesHeight * kTile != Height) return false;
  for (int i = 0; i < img->frameCount(); ++i) {
    if (!platform::pixmapIsOpaque(img->framePixels(i))) return false;
  }
  return true;
}

tBackgroundImage::TileRect tBackgroundImage::tileRect(int index, double x, double y, double w, double h) const {
  // Each tile's share of the rectangle: 128/1024 of 800 is 100 pixels, so tile 47 of an 8-across
  // picture (column 7, row 5) lands at (700, 500).
  const double cw = w / width * kTile;
  const double ch = h / Height * kTile;
  return {x + (index % framesWidth) * cw, y + (index / framesWidth) * ch, cw, ch};
}

void tBackgroundImage::drawBKGImageRect(double x, double y, double w, double h) const {
  if (!img) return;
  for (int i = 0; i < numFrames; ++i) {
    // Edges on whole pixels: neighbouring tiles share each edge exactly, so a picture stretched to
    // a size that is not a whole number of tiles shows no seam between them.
    const TileRect tile = tileRect(i, x, y, w, h);
    // With 102.4-wide tiles, tile 0 spans 0 to 102 and tile 1 spans 102 to 205 after rounding, a
    // width of 103.
    const double left = std::round(tile.x), top = std::round(tile.y);
    platform::drawImageRect(img, static_cast<float>(left), static_cast<float>(top),
                            static_cast<float>(std::round(tile.x + tile.w) - left),
                            static_cast<float>(std::round(tile.y + tile.h) - top), i);
  }
}

}  // namespace ui
