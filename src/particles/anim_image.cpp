/*
 * Cuts a picture into a sheet of equal frames and measures how far its visible pixels reach from a
 * frame's centre. Load checks the frame geometry and fills the per-frame corner tables; LoadSprite
 * runs Load and then FindImageMax, so each sprite it returns has its radius set.
 */
#include "particles/anim_image.h"

#include <algorithm>
#include <cmath>

#include "particles/vector2.h"

namespace particles {

std::shared_ptr<TAnimImage> TAnimImage::Load(const platform::Pixmap& picture, int frameWidth, int frameHeight,
                                             int firstFrame, int frameCount) {
  if (picture.empty() || frameWidth <= 0 || frameHeight <= 0 || frameCount <= 0 || frameCount > kMaxSheetFrames) {
    return nullptr;
  }
  long long pixels = static_cast<long long>(picture.width()) * picture.height();
  if (pixels < static_cast<long long>(frameWidth) * frameHeight * frameCount) return nullptr;
  // Only whole frames count across a row; a partial column at the right edge is never used.
  int perRow = picture.width() / frameWidth;
  if (perRow == 0) return nullptr;
  // Every row of frames must lie inside the picture (the pixel count alone does not ensure it).
  int rows = (frameCount + perRow - 1) / perRow;
  if (static_cast<long long>(rows) * frameHeight > picture.height()) return nullptr;

  auto sheet = std::make_shared<TAnimImage>();
  sheet->Image = picture;
  sheet->frames = frameCount;
  sheet->width = frameWidth;
  sheet->height = frameHeight;
  for (auto* v : {&sheet->u0, &sheet->v0, &sheet->u1, &sheet->v1, &sheet->sx, &sheet->sy}) v->assign(frameCount, 0.0f);
  float w = static_cast<float>(picture.width());
  float h = static_cast<float>(picture.height());
  // Frames before firstFrame keep the zeros from assign. Example: a 256 x 64 picture with 32 x 32
  // frames gives perRow 8, so frame 9 is column 1, row 1, with sx = sy = 32, u1 = 64/256 = 0.25
  // and v1 = 64/64 = 1.
  for (int c = std::max(firstFrame, 0); c < frameCount; ++c) {
    int column = c % perRow;
    int row = c / perRow;
    float x = static_cast<float>(column * frameWidth);
    float y = static_cast<float>(row * frameHeight);
    sheet->sx[c] = x;
    sheet->sy[c] = y;
    sheet->u0[c] = x / w;
    sheet->v0[c] = y / h;
    sheet->u1[c] = (x + frameWidth) / w;
    sheet->v1[c] = (y + frameHeight) / h;
  }
  return sheet;
}

// Grows Max_Radius to the farthest pixel with nonzero alpha, measured in frame-local coordinates
// from the whole-pixel centre (width/2, height/2). The earlier value is a floor and is never
// lowered. Example: a 32 x 32 frame whose only opaque pixel is (0,0) gives sqrt(16² + 16²) =
// sqrt(512).
float TAnimImage::FindImageMax() {
  if (Image.empty()) return Max_Radius;
  int cx = width / 2;
  int cy = height / 2;
  for (int f = 0; f < frames; ++f) {
    // The frame's origin is recovered from its fractional corner; pixels falling outside the
    // picture are skipped.
    int left = static_cast<int>(u0[f] * Image.width());
    int top = static_cast<int>(v0[f] * Image.height());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (!Image.contains(left + x, top + y)) continue;
        if ((Image.pixel(left + x, top + y) >> 24) == 0) continue;
        float d =
            GetDistance(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(x), static_cast<float>(y));
        if (d > Max_Radius) Max_Radius = d;
      }
    }
  }
  return Max_Radius;
}

// Returns the smallest power of two not below n: 33 gives 64, 64 gives 64, and any n up to 1 gives
// 1.
float TAnimImage::Pow2Size(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return static_cast<float>(p);
}

std::shared_ptr<TAnimImage> LoadSprite(const platform::Pixmap& picture, float frameWidth, float frameHeight,
                                       int frameCount) {
  // With a zero frame width the given height is ignored and the whole picture becomes one frame.
  if (frameWidth == 0) {
    frameWidth = static_cast<float>(picture.width());
    frameHeight = static_cast<float>(picture.height());
  }
  int w = truncateToIntSafe(frameWidth);
  int h = truncateToIntSafe(frameHeight);
  auto sheet = TAnimImage::Load(picture, w, h, 0, frameCount);
  if (!sheet) return nullptr;
  sheet->FindImageMax();
  return sheet;
}

}  // namespace particles
