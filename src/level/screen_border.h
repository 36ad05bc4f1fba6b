#pragma once
#include <memory>

#include "platform/image.h"

namespace ui {
class tScreenFader;
}

// The decorative frame around the play area, 64 units thick and drawn inside the rectangle, which
// also masks everything outside it. Type 1 (titled) has a header row with the level's name; type 2
// is plain. The rectangle's centre is where the lens flare starts. (Global, as the screens name it.)
class tScreenBorder {
 public:
  platform::ImagePtr imgBorder_top;  // type 1 only: 5 frames of the header row
  platform::ImagePtr imgBorder_btm;  // 9 frames: corners, edges and the mask fill (frame 4)
  int borderType = 2;
  std::shared_ptr<ui::tScreenFader> fader;
  float xOrigin = 0;
  float yOrigin = 0;
  float Width = 800;
  float Height = 600;
  int headerX = 0;
  int headerY = 0;
  int centreX = 0;
  int centreY = 0;
  // Where the level's name stands across at the header's height, shrunk to fit when it must: the
  // header's plain stretch while titleRight is not past titleLeft.
  float titleLeft = 0;
  float titleRight = 0;

  // The header's plain stretch (type 1): between the pieces beside its corners, which carry the gold
  // scrollwork that leads into the title.
  float headerPlainLeft() const;
  float headerPlainRight() const;
  // The frame of the header row drawn beside the top-right corner: its scrollwork (3), or the plain
  // stretch (2) where the title is placed in the header past the plain stretch and needs that room.
  int headerRightPiece() const { return titleLeft < xOrigin + Width && titleRight > headerPlainRight() ? 2 : 3; }

  static std::shared_ptr<tScreenBorder> Init(std::shared_ptr<ui::tScreenFader> fader, int type, float x, float y,
                                             float w, float h);
  // Frame, mask bands and (type 1) the level name, at the fader's alpha (1 without a fader).
  void draw() const;
};

namespace level {
using ::tScreenBorder;
}
