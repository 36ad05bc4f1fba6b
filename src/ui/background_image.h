#pragma once
#include <memory>
#include <string_view>

#include "platform/image.h"
#include "platform/pixmap.h"
#include "ui/fader.h"

namespace ui {

// A screen's background picture, cut into 128 x 128 tiles (numbered left to right, then top to
// bottom) and drawn stretched over the virtual screen or any rectangle. A strip narrower than 128
// pixels at the right or bottom edge belongs to no tile and is never drawn, so pictures should be
// whole multiples of 128 pixels. A picture that could not be loaded gives a background that draws
// nothing.
class tBackgroundImage {
 public:
  platform::ImagePtr img;  // one frame per tile
  // Whose alpha the background is drawn with; a fader of its own unless the screen shares one.
  std::shared_ptr<tScreenFader> fader = std::make_shared<tScreenFader>();
  int width = 0;
  int Height = 0;
  int framesWidth = 0;
  int framesHeight = 0;
  int numFrames = 0;

  // Loads the picture at `url` and builds the background from it. Flags -1 are the default (3).
  static std::shared_ptr<tBackgroundImage> loadBKG(std::string_view url,
                                                   platform::ImageFlags flags = platform::ImageFlags::Default);
  static std::shared_ptr<tBackgroundImage> loadBKGFromExistingPixmap(const platform::Pixmap& pixmap,
                                                                     platform::ImageFlags flags);

  // The whole picture over (0, 0, 800, 600) under the fader's alpha: without blending when the
  // alpha is 1 or more, alpha-blended otherwise.
  void draw() const;
  // The whole picture stretched to the rectangle with whatever drawing state the caller set.
  void drawBKGImageRect(double x, double y, double w, double h) const;

  // True when a draw leaves no pixel of its rectangle uncovered: the tiles span the whole picture
  // and none has a transparent pixel (after masking).
  bool coversItsRect() const;

  // Where tile `index` lands when the picture is stretched to (x, y, w, h).
  struct TileRect {
    double x, y, w, h;
  };
  TileRect tileRect(int index, double x, double y, double w, double h) const;
};

}  // namespace ui
