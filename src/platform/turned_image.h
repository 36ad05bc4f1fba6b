#pragma once
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display.h"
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

// Whether TurnCache makes copies ahead on helper threads (on unless turned off). Off, each copy is
// made by the draw that first needs it, on the drawing thread: the same pixels, and a frame's work
// on that thread no longer depends on how far the helpers got (a benchmark's pace measure).
void setTurningAhead(bool on);

struct TurnedPixels;  // a turned copy's pixels before they become a picture

// Turned copies of pictures that turn on while they are drawn (drifting curse blobs): a draw takes
// the copy at its turn rounded to a multiple of `angleStep` degrees, made the first time that turn,
// frame and scale are drawn (sampled as turnedImage samples), and places it with its handle on the
// whole pixel nearest (x, y). The
// least recently drawn copies go once they hold more than `pixelBudget` pixels. Pictures drawn
// unfiltered are drawn turned as they stand.
class TurnCache {
 public:
  TurnCache(float angleStep, std::size_t pixelBudget);
  ~TurnCache();  // waits for the copies being made ahead

  // drawImage of the frame at (x, y) turned `degrees` and scaled by `scale`, with the current blend,
  // colour and alpha.
  void draw(const ImagePtr& image, float x, float y, int frame, float degrees, float scale);
  // Asks a helper thread for the copy of that turn (rounded), with its forms for draws with `blend`,
  // unless it is made or asked for already: a picture turning on screen asks for the turns it
  // is about to be drawn at. A draw takes the copies made so far; one that finds its copy not made
  // yet makes it itself (the helper's is dropped), so a draw shows the same pixels either way. Asks
  // past a few hundred waiting, and for a copy larger than a thirty-second of the budget, are dropped.
  void askAhead(const ImagePtr& image, int frame, float degrees, float scale, BlendMode blend);
  // Waits for the copies asked for ahead and takes them.
  void finishAhead();
  // Starts making the copy of that turn (rounded), with its forms for draws with `blend`, on a
  // helper thread, unless it is made or being made, so that the draw that first needs it finds it
  // made (it waits for it otherwise). The copy is the one the draw would make. At most a few are
  // made ahead at once; the oldest go first.
  void makeAhead(const ImagePtr& image, int frame, float degrees, float scale, BlendMode blend);
  // The number of steps in a whole turn.
  long steps() const;
  // `degrees` rounded to the nearest step, in [0, 360).
  float steppedAngle(float degrees) const;
  std::size_t copies() const { return copies_.size(); }
  std::size_t pixels() const { return pixels_; }
  // Every copy and the pictures' weighted pixels go.
  void clear();

 private:
  struct Key {
    const Image* image = nullptr;
    int frame = 0, step = 0;
    std::uint32_t scaleBits = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Copy {
    ImagePtr source;   // keeps the key's picture alive
    ImagePtr picture;  // none when nothing shows
    std::uint64_t lastDrawn = 0;
  };
  struct Worker;  // askAhead's thread, the asks waiting and the copies it made
  struct Source {
    std::weak_ptr<const Image> image;  // a picture that went may leave its address to a new one
    int frame = 0;
    std::shared_ptr<const std::vector<std::uint32_t>> weighted;  // the frame's alpha-weighted pixels
  };
  // A copy being made ahead: its pixels and handle, or none when nothing shows.
  struct Ahead {
    Key key;
    ImagePtr source;
    std::future<std::unique_ptr<TurnedPixels>> made;
  };
  bool cacheable(const ImagePtr& image, int frame, float degrees, float scale) const;
  // The copy of that turn (rounded), made when missing.
  Copy& copyOf(const ImagePtr& image, int frame, float degrees, float scale);
  const Source& source(const ImagePtr& image, int frame);
  ImagePtr make(const ImagePtr& image, int frame, float degrees, float scale);
  Key keyOf(const ImagePtr& image, int frame, float degrees, float scale) const;
  void trim();
  // Moves the copies the worker made so far into the cache; with `wait`, every copy asked for.
  void takeMade(bool wait);

  std::vector<Source> sources_;
  std::vector<std::uint32_t> row_, box_;  // scratch
  float angleStep_;
  std::size_t pixelBudget_;
  std::size_t pixels_ = 0;
  std::uint64_t draws_ = 0;
  std::unordered_map<Key, Copy, KeyHash> copies_;
  std::vector<Ahead> ahead_;                          // oldest first
  std::unordered_map<Key, ImagePtr, KeyHash> asked_;  // of the worker, not yet taken: their pictures
  std::unique_ptr<Worker> worker_;
};

}  // namespace platform
