#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/pixmap.h"

namespace particles {

// Most frames one sheet may hold. A frame count from an archive beyond it is refused before the
// picture is read (one frame per pixel of a large picture would need gigabytes of frame tables).
inline constexpr int kMaxSheetFrames = 4096;

// A particle shape: one picture cut into equal frames laid out row by row from the top left. The pixels
// stay in memory (shapes load before the display opens); the drawing layer makes its texture on demand.
class TAnimImage {
 public:
  platform::Pixmap Image;
  int width = 0;  // frame size in pixels
  int height = 0;
  std::vector<float> u0, v0, u1, v1;  // frame corners as fractions of the sheet
  std::vector<float> sx, sy;          // frame top-left corners in sheet pixels
  std::string url;
  std::string name;
  int frames = 0;
  int displayframe = 0;
  int smallindex = 0;
  int largeindex = 0;
  float Max_Radius = 0;

  // Drawing-layer cache (a texture-backed image made from Image); owned by the canvas that made it.
  std::shared_ptr<void> renderCache;

  // Cuts the picture into frameCount frames of frameWidth x frameHeight from firstFrame on. Nothing when
  // the picture is empty, too small for the frames, less than one frame wide, or when the rows of frames
  // run past the bottom of the picture, or the frame size or count is not positive, or the count is
  // above kMaxSheetFrames.
  static std::shared_ptr<TAnimImage> Load(const platform::Pixmap& picture, int frameWidth, int frameHeight,
                                          int firstFrame, int frameCount);
  float FindImageMax();
  static float Pow2Size(int n);
  // The handle that centres a frame: half the frame size, in whole pixels on a sheet of several frames.
  float centreHandleX() const { return frames == 1 ? static_cast<float>(width) / 2 : static_cast<float>(width / 2); }
  float centreHandleY() const { return frames == 1 ? static_cast<float>(height) / 2 : static_cast<float>(height / 2); }
  // Drops the sheet's picture (and the texture made from it); the frame layout stays.
  static void Free(TAnimImage& sheet) {
    sheet.Image = {};
    sheet.renderCache.reset();
  }
  int getwidth() const { return width; }
  int getheight() const { return height; }
  void nextframe() { displayframe = frames > 0 ? (displayframe + 1) % frames : 0; }
  void previousframe() { displayframe = displayframe - 1 < 0 ? frames - 1 : displayframe - 1; }
};

// A frame width of 0 makes the whole picture one frame. Returns nothing when the sheet cannot be cut.
std::shared_ptr<TAnimImage> LoadSprite(const platform::Pixmap& picture, float frameWidth, float frameHeight,
                                       int frameCount);

}  // namespace particles
