#pragma once
#include <memory>
#include <string>

#include "platform/image.h"
#include "ui/bitmap_font.h"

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
  // The header's plain stretch (type 1): between the pieces beside its corners, which carry the gold
  // scrollwork that leads into the title. The level's name stands centred there; a name too long for
  // it takes the scrollwork's room too.
  float headerPlainLeft() const;
  float headerPlainRight() const;

  static std::shared_ptr<tScreenBorder> Init(std::shared_ptr<ui::tScreenFader> fader, int type, float x, float y,
                                             float w, float h);
  // Frame, mask bands and (type 1) the level name, at the fader's alpha (1 without a fader).
  void draw() const;

 private:
  // The level name as the header lays it out, remade only when the name or the frame changes.
  struct HeaderTitle {
    std::string text;
    bool laidOut = false;
    float frameX = 0, frameWidth = 0, centreX = 0;
    bool wide = false;  // it takes the scrollwork's room too
    float left = 0, right = 0, scale = 0;
    ui::BitmapFont::LaidOutLine line;
  };
  const HeaderTitle& headerTitle(const std::string& name) const;
  mutable HeaderTitle title_;
};

namespace level {
using ::tScreenBorder;
}
