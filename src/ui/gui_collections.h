#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hit_test.h"
#include "platform/image.h"
#include "ui/gui_widgets.h"

namespace ui {

class tGUI;

// The widget collections. Each loads its kind's picture once, adds widgets to a page's lists and
// finds them by gadget id. "Current page" is the page of the GUI's CURRENTPAGE; "all pages" means
// pages 0 to 149 in id order. Gadget ids need not be unique: operations on "all matches" change
// every widget with the id on the pages they search, the others the first one added.

class tGUIButtons {
 public:
  explicit tGUIButtons(tGUI& gui);
  platform::ImagePtr img;  // graphics/gui_button.png, 6 frames of 64 x 64

  // x is the button's centre; the new button is visible and starts glowing (highlight alpha 1).
  std::shared_ptr<tGUIButton> add(int page, int id, float x, float y, float width, std::string_view text, float scale,
                                  bool showTextOnly);
  std::shared_ptr<tGUIButton> find(int id, bool allPages = false) const;
  void setText(int id, std::string_view text);  // current page, first match
  void enable(int id);                          // current page, all matches
  void disable(int id);
  // Current page, all matches not yet visible / still visible; instant sets btnAlpha at once.
  void show(int id, bool instant);
  void hide(int id, bool instant);
  // The button under the pointer (layer 4) that answers it, or none.
  std::shared_ptr<tGUIButton> hoverCheck() const;
  std::shared_ptr<tGUIButton> byTag(platform::HitTag tag) const;

 private:
  tGUI& gui_;
  std::vector<std::shared_ptr<tGUIButton>> all_;
};

class tGUICheckBoxes {
 public:
  explicit tGUICheckBoxes(tGUI& gui);
  platform::ImagePtr img;  // graphics/gui_checkbox.png, 3 frames, handle (32, 27)

  std::shared_ptr<tGUICheckBox> add(int page, int id, float x, float y, std::string_view text, int state, int textPos,
                                    float scale);
  std::shared_ptr<tGUICheckBox> find(int id) const;  // current page, first match
  static void toggle(const std::shared_ptr<tGUICheckBox>& box);
  void forceState(int id, int state);  // current page, all matches
  void enable(int id);
  void disable(int id);
  std::shared_ptr<tGUICheckBox> hoverCheck() const;
  std::shared_ptr<tGUICheckBox> byTag(platform::HitTag tag) const;

 private:
  tGUI& gui_;
  std::vector<std::shared_ptr<tGUICheckBox>> all_;
};

class tGUISliders {
 public:
  explicit tGUISliders(tGUI& gui);
  platform::ImagePtr img;  // graphics/gui_slider.png, 5 frames

  std::shared_ptr<tGUISlider> add(int page, int id, float x, float y, int width, int low, int high, int value,
                                  std::string_view text, int textPos, int linkedTextGadget, float scale);
  void enable(int id);
  void disable(int id);
  void setValue(int id, int value);  // current page, all matches, held to low..high
  int getValue(int id) const;        // current page, first match; 0 when none
  // The drag step: moves the first match on the current page to the pointer. A change clicks for
  // the effects-volume sliders (641, 646) and moves the knob's hit shape.
  void setMouseValue(int id);
  // The slider under the pointer (layer 32); while a slider is held, the held one.
  std::shared_ptr<tGUISlider> hoverCheck() const;
  std::shared_ptr<tGUISlider> byTag(platform::HitTag tag) const;

 private:
  std::shared_ptr<tGUISlider> findCurrent(int id) const;
  tGUI& gui_;
  std::vector<std::shared_ptr<tGUISlider>> all_;
};

class tGUITextBoxes {
 public:
  explicit tGUITextBoxes(tGUI& gui);
  platform::ImagePtr img;  // graphics/gui_textbox.png, 3 frames

  // x is the box's centre.
  std::shared_ptr<tGUITextBox> add(int page, int id, float x, float y, float width, std::string_view text, float scale,
                                   bool showTextOnly, int justify);
  void show(int id);  // all pages, all matches
  void hide(int id);
  void enable(int id);  // current page, all matches
  void disable(int id);
  void setText(int id, std::string_view text);  // all pages, first match
  std::shared_ptr<tGUITextBox> find(int id, bool allPages = false) const;

 private:
  tGUI& gui_;
};

class tGUIHeaders {
 public:
  explicit tGUIHeaders(tGUI& gui);
  platform::ImagePtr img;  // graphics/gui_header.png, 5 frames

  std::shared_ptr<tGUIHeader> add(int page, int id, float x, float y, int width, std::string_view text, float scale);
  void setText(int id, std::string_view text);  // current page, first match
  std::shared_ptr<tGUIHeader> find(int id) const;

 private:
  tGUI& gui_;
};

class tGUILogos {
 public:
  explicit tGUILogos(tGUI& gui);
  platform::ImagePtr img;  // graphics/logo.png, 3 frames of 256 x 256

  std::shared_ptr<tGUILogo> add(int page, int id, float x, float y, float scale);

 private:
  tGUI& gui_;
};

class tGUIWallpapers {
 public:
  explicit tGUIWallpapers(tGUI& gui);

  // The preview picture is "graphics/wallpapers/previews/" + file, filtered, handle centred.
  std::shared_ptr<tGUIWallpaper> add(int page, int id, float x, float y, std::string_view file, float scale);

 private:
  tGUI& gui_;
};

}  // namespace ui
