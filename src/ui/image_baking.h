#pragma once
#include <cstdint>
#include <memory>

#include "platform/pixmap.h"

namespace platform {
class Image;
}

namespace ui {

// Components of a 0xAARRGGBB pixel, each 0-255.
inline int argbAlpha(std::uint32_t pixel) { return static_cast<int>((pixel >> 24) & 255); }
inline int argbRed(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 255); }
inline int argbGreen(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 255); }
inline int argbBlue(std::uint32_t pixel) { return static_cast<int>(pixel & 255); }

// alpha * 2^24 + red * 2^16 + green * 2^8 + blue, unmasked; callers pass components of 0-255.
inline std::uint32_t makeARGB(int alpha, int red, int green, int blue) {
  return static_cast<std::uint32_t>(alpha) * 16777216u + static_cast<std::uint32_t>(red) * 65536u +
         static_cast<std::uint32_t>(green) * 256u + static_cast<std::uint32_t>(blue);
}

// The baking rule for one source pixel over one target pixel; returns the new target pixel (the
// old one when it stays). With sA = source alpha * alphaFactor and dA = target alpha (0 when sA is
// exactly 255): outA = trunc(dA + sA); each channel is
//   trunc(sK * colourFactor * sA / outA + (dA / outA) * (dK * dA / outA))
// in single precision (the target's weight is squared, so a translucent pixel over an opaque one
// comes out darker than a plain "over"); alpha is then limited to 255. A source with sA 0 leaves
// the target as it is, and so does one whose outA truncates to 0 (only possible with an
// alphaFactor below 1 over a transparent target). Channels are limited to 0-255 so a colourFactor
// above 1 cannot spill into the neighbouring component.
std::uint32_t bakePixel(std::uint32_t source, std::uint32_t target, float alphaFactor, float colourFactor);

// Paints `source` into `target` with its top-left corner at (x0, y0), pixel by pixel with
// bakePixel. Pixels that fall outside the target on any side are skipped.
void bakePixmap(const platform::Pixmap& source, platform::Pixmap& target, int x0, int y0, float alphaFactor,
                float colourFactor);

}  // namespace ui

namespace ui {

// Paints frame `frame` of `image` into `pixmap` with the image's handle point at (x, y), by the
// baking rule of bakePixel. A scale other than exactly 1 resizes the frame first (bilinear, to the
// truncated scaled size). A none image, or a frame it does not have, ends the program with "image
// doesnt exist".
void drawImageToPixmap(const std::shared_ptr<platform::Image>& image, int frame, float scale, platform::Pixmap& pixmap,
                       int x, int y, float alphaFactor, float colourFactor);

}  // namespace ui
