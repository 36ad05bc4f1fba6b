#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/hit_test.h"
#include "platform/image.h"

namespace ui {

// The highlight glow of buttons, check boxes and sliders: alpha ramps toward 1 while the widget is
// hovered and toward 0 otherwise, landing on the target when within half a step of it.
struct tGUIHighlightAlpha {
  float alpha = 0;
  float targetAlpha = 0;

  void stepHighlight(bool hovered, float speedUp, float speedDown);
};

// The kinds of widget the pointer can be over. The values are the GUI parser's kind codes; a widget's
// hit tag is its kind x kTagKindStride + its serial.
enum class GadgetKind : int { None = -1, Unchecked = 0, Button = 2, CheckBox = 3, Slider = 5 };
inline constexpr int kTagKindStride = 100000;

// A button. `x` is the left end of the stretchable middle (the centre given to add minus half the
// scaled width); the end pieces hang outside it.
class tGUIButton : public tGUIHighlightAlpha {
 public:
  int gadgetID = 0;
  std::uint8_t enabled = 1;
  float x = 0;
  float y = 0;
  float width = 0;
  std::string text;
  float scale = 1;
  std::uint8_t showTextOnly = 0;
  std::uint8_t visible = 0;
  float btnAlpha = 0;  // the button's own fade, following `visible` by 0.05 a step
  platform::HitTag tag = 0;

  // One step: the visibility fade, then the highlight ramp.
  void Update(bool hovered, float speedUp, float speedDown);
  // `picture` is the button strip (frames 0-2 pieces, 3-5 their glows).
  void Draw(float m, const platform::ImagePtr& picture, bool hovered) const;
};

class tGUICheckBox : public tGUIHighlightAlpha {
 public:
  int gadgetID = 0;
  std::uint8_t enabled = 1;
  float x = 0;  // the box's centre
  float y = 0;
  std::uint8_t state = 0;  // 0 unchecked, 1 checked
  std::string text;
  std::uint8_t textPos = 0;  // 0 text left of the box, 1 right of it
  float scale = 1;
  platform::HitTag tag = 0;

  void update(bool hovered, float speedUp, float speedDown) { stepHighlight(hovered, speedUp, speedDown); }
  void draw(float m, const platform::ImagePtr& picture, bool hovered) const;
};

class tGUISlider : public tGUIHighlightAlpha {
 public:
  int gadgetID = 0;
  std::uint8_t enabled = 1;
  float x = 0;  // the left end of the track
  float y = 0;
  std::uint8_t width = 0;
  std::string text;
  std::uint8_t textPos = 0;
  float scale = 1;
  int value = 0;
  int low = 0;
  int high = 0;
  int linkedTextGadget = 0;  // the text box showing the value
  platform::HitTag tag = 0;

  // The knob's offset from `x`: its share of low..high along the scaled track, truncated.
  int knobOffset() const;
  // The value for a pointer at virtual x `pointerX` (truncated first): low left of the track, high
  // right of it, else the share of the track rounded half up.
  int valueAt(float pointerX) const;

  void update(bool hovered, float speedUp, float speedDown) { stepHighlight(hovered, speedUp, speedDown); }
  void draw(float m, const platform::ImagePtr& picture, bool hovered) const;
};

class tGUITextBox {
 public:
  int gadgetID = 0;
  std::uint8_t enabled = 1;
  std::uint8_t visible = 1;
  float x = 0;  // left end of the middle, as for buttons
  float y = 0;
  float width = 0;
  std::string text;
  float scale = 1;
  std::uint8_t showTextOnly = 0;
  int justify = 0;  // 0 left, 1 centre, 2 right

  // A text-only box wraps its text to stay inside the screen (textLineRoom), however long.
  void Draw(float m, const platform::ImagePtr& picture) const;
  // How wide a line drawn from `anchor` (its left end, centre or right end, as justified) may be.
  float textLineRoom(float anchor) const;
};

class tGUIHeader {
 public:
  int gadgetID = 0;
  float xPos = 0;  // centre
  float yPos = 0;  // top
  int width = 0;
  std::string text;
  float scale = 1;

  void draw(float m, const platform::ImagePtr& picture) const;
};

class tGUILogo {
 public:
  int gadgetID = 0;
  float xPos = 0;  // centre
  float yPos = 0;
  int width = 0;  // not used
  float scale = 1;

  void Draw(float m, const platform::ImagePtr& picture) const;
};

class tGUIWallpaper {
 public:
  int gadgetID = 0;
  float xPos = 0;  // centre
  float yPos = 0;
  int width = 0;  // not used
  platform::ImagePtr img;
  float scale = 1;

  void Draw(float m) const;
};

// The result of the last hover check: the widget of each kind under the pointer, and the kind that
// counts (Unchecked before the first check).
struct tGUIParser {
  std::shared_ptr<tGUIButton> hoverButton;
  std::shared_ptr<tGUICheckBox> hoverCheckbox;
  std::shared_ptr<tGUISlider> hoverSlider;
  GadgetKind hoverGadgetType = GadgetKind::Unchecked;
};

// The text of a volume in the GUI: "Off" for 0 (and below), else the number.
std::string volumeText(int volume);

}  // namespace ui
