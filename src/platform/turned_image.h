#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace platform {

// Frame `frame` of `image` turned `degrees` clockwise about its handle and scaled by `scale`, as an
// unturned one-frame picture with the same flags whose handle is the turning point, on a whole
// pixel (so a copy placed at a whole-pixel position is drawn 1:1), cut to the pixels that show. Each
// pixel is sampled from the frame's alpha-weighted pixels where its centre falls, bilinear, as a
// filtered turned draw samples them. Quarter turns at scale 1 are exact. None for a none image, a
// frame out of range, or when no pixel shows.
ImagePtr turnedImage(const ImagePtr& image, int frame, float degrees, float scale);

// The picture with its frames cut to the smallest rectangle holding every visible pixel of any
// frame, and one transparent pixel round it, its handle moved with the cut: drawn, turned or
// scaled at the same place it shows the same pixels, but a turned draw samples fewer. The image
// itself when there is nothing to cut (or a none image, or no visible pixel).
ImagePtr trimmedImage(const ImagePtr& image);

// Turned copies of pictures drawn many frames at the same turn and scale (tubes standing at their
// quarter turns, slowly turning fog banks): a turn and scale drawn a second time while still
// among the recent ones gets a copy, drawn unturned from then on; other draws are ordinary turned
// draws. The `capacity` most recently drawn copies are kept (and as many turns seen once). A copy does not follow later painting
// of its picture's pixels.
class TurnedCopies {
 public:
  explicit TurnedCopies(std::size_t capacity) : capacity_(capacity) {}

  // drawImage of the frame at (x, y) turned `degrees` and scaled by `scale`, with the current
  // blend, colour and alpha; a copy is placed with its handle on the whole pixel nearest (x, y).
  void draw(const ImagePtr& image, float x, float y, int frame, float degrees, float scale);
  std::size_t copies() const { return copies_.size(); }
  void clear();

 private:
  struct Key {
    ImagePtr image;
    int frame = 0;
    float degrees = 0, scale = 0;
    bool operator==(const Key&) const = default;
  };
  struct Copy {
    Key key;
    ImagePtr picture;
    std::uint64_t lastDrawn = 0;
  };
  std::size_t capacity_;
  std::uint64_t draws_ = 0;
  std::vector<Copy> copies_;
  std::vector<Key> seen_;  // turns drawn once without a copy, newest last
};

}  // namespace platform
