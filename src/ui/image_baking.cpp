/*
 * Composites image frames into a pixmap in software, one ARGB pixel at a time. `drawImageToPixmap`
 * checks the image and frame, resizes the frame when scaled, and offsets it by the scaled handle.
 * It hands the result to `bakePixmap`, which clips against the target and calls `bakePixel` for
 * each covered pixel. `bakePixel` computes the output alpha and then each colour channel through
 * `bakeChannel`.
 */
#include "ui/image_baking.h"

#include <algorithm>
#include <cmath>

#include "platform/fatal.h"
#include "platform/image.h"

namespace ui {
namespace {

// `bakePixel` only calls this with outA ≥ 1, so the divisions are defined. The value is truncated
// before the clamp, so 254.9 becomes 254.
int bakeChannel(int sK, int dK, float sA, float dA, int outA, float colourFactor) {
  const float out = static_cast<float>(outA);
  const float value =
      static_cast<float>(sK) * colourFactor * sA / out + (dA / out) * (static_cast<float>(dK) * dA / out);
  return std::clamp(static_cast<int>(std::trunc(value)), 0, 255);
}

}  // namespace

std::uint32_t bakePixel(std::uint32_t source, std::uint32_t target, float alphaFactor, float colourFactor) {
  const float sA = static_cast<float>(argbAlpha(source)) * alphaFactor;
  if (sA == 0) return target;
  // An exactly opaque source ignores the target. dA 0 gives outA 255 and each channel becomes sK ×
  // colourFactor.
  const float dA = sA == 255.0f ? 0.0f : static_cast<float>(argbAlpha(target));
  const float sum = std::trunc(dA + sA);
  if (!(sum >= 1.0f)) return target;  // a vanishing or negative source over a transparent target
  // The cap keeps the int conversion in range for very large alphaFactors; the stored alpha is
  // then cut to 255.
  const int outA = static_cast<int>(std::min(sum, 1.0e6f));
  const int red = bakeChannel(argbRed(source), argbRed(target), sA, dA, outA, colourFactor);
  const int green = bakeChannel(argbGreen(source), argbGreen(target), sA, dA, outA, colourFactor);
  const int blue = bakeChannel(argbBlue(source), argbBlue(target), sA, dA, outA, colourFactor);
  return makeARGB(std::min(outA, 255), red, green, blue);
}

void bakePixmap(const platform::Pixmap& source, platform::Pixmap& target, int x0, int y0, float alphaFactor,
                float colourFactor) {
  // Columns are the outer loop, so a column entirely off the target skips all its rows at once.
  for (int i = 0; i < source.width(); ++i) {
    const int tx = x0 + i;
    if (tx < 0 || tx >= target.width()) continue;
    for (int j = 0; j < source.height(); ++j) {
      const int ty = y0 + j;
      if (ty < 0 || ty >= target.height()) continue;
      target.setPixel(tx, ty, bakePixel(source.pixel(i, j), target.pixel(tx, ty), alphaFactor, colourFactor));
    }
  }
}

void drawImageToPixmap(const std::shared_ptr<platform::Image>& image, int frame, float scale, platform::Pixmap& pixmap,
                       int x, int y, float alphaFactor, float colourFactor) {
  if (!image || frame < 0 || frame >= image->frameCount()) platform::fatalError("image doesnt exist");
  const platform::Pixmap& framePixels = image->framePixels(frame);
  platform::Pixmap resized;
  // `resized` stays empty at scale 1, and `source` then refers to the frame's own pixels.
  if (scale != 1.0f) {
    resized = platform::resizePixmap(framePixels, static_cast<int>(std::trunc(framePixels.width() * scale)),
                                     static_cast<int>(std::trunc(framePixels.height() * scale)));
  }
  const platform::Pixmap& source = scale != 1.0f ? resized : framePixels;
  // The handle is scaled too. Handle (1, 1) at scale 2 puts the corner at (x - 2, y - 2).
  const int x0 = static_cast<int>(std::trunc(static_cast<float>(x) - image->handleX() * scale));
  const int y0 = static_cast<int>(std::trunc(static_cast<float>(y) - image->handleY() * scale));
  bakePixmap(source, pixmap, x0, y0, alphaFactor, colourFactor);
}

}  // namespace ui
