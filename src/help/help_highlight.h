#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image.h"

namespace ui {
class tScreenFader;
}

namespace help {

// One rectangle to frame, in virtual-screen units; the frame is drawn around its outside.
class tHighlightCoords {
 public:
  int owner = 0;  // the help event id that made it; never 0
  int x = 0, y = 0, w = 0, h = 0;
  float alpha = 0;
  std::uint8_t fadeDir = 1;  // 1 fading in, 0 steady, 2 fading out

  static std::shared_ptr<tHighlightCoords> Init(int owner);
};

using tHighlightList = std::vector<std::shared_ptr<tHighlightCoords>>;

// One piece of a drawn frame: `frame` of the picture stretched over the rectangle (x, y, w, h).
struct tFramePiece {
  int frame = 0;
  float x = 0, y = 0, w = 0, h = 0;
};

// The eight pieces framing (x, y, w, h) with corners of size e (corners 0, 2, 5, 7; edges 1 top,
// 6 bottom, 3 left, 4 right); the inside is left open.
std::vector<tFramePiece> highlightFramePieces(float x, float y, float w, float h, float e);

// The glowing, pulsing frames around what the help message on show speaks about. The help system
// owns the one instance: it asks for boxes when a message fires, removes them when the message
// leaves, and updates them every step; each screen draws them just before the help bubble.
class tHelpHighlight {
 public:
  tHelpHighlight();  // loads the frame picture

  std::shared_ptr<tHighlightList> List;  // none until an event with boxes fires
  platform::ImagePtr img;                // 8 frames of 64 x 64
  float alpha = 0;                       // the common pulse, 0.5..1

  // Replaces the boxes with the generator's boxes for `id` (when the id has a generator).
  int createHighlight(int id);
  // Every box of `id` starts fading out.
  void removeHighlights(int id);
  void clear() { List.reset(); }
  void Update();
  void Draw(const ui::tScreenFader* fader) const;
  void Draw(const std::shared_ptr<ui::tScreenFader>& fader) const { Draw(fader.get()); }
  void loadGraphics();

  // The pulse at a millisecond clock reading.
  static float pulseAt(int milliseconds);
};

}  // namespace help
