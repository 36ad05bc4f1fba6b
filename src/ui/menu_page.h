#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/fader.h"
#include "ui/gui_widgets.h"

namespace ui {

class tGUI;

// A page's widgets by kind; the list order is the drawing order within a kind.
struct tMenuPageLists {
  std::vector<std::shared_ptr<tGUIHeader>> headers;
  std::vector<std::shared_ptr<tGUIButton>> buttons;
  std::vector<std::shared_ptr<tGUITextBox>> textboxes;
  std::vector<std::shared_ptr<tGUICheckBox>> checkboxes;
  std::vector<std::shared_ptr<tGUISlider>> sliders;
  std::vector<std::shared_ptr<tGUILogo>> logos;
  std::vector<std::shared_ptr<tGUIWallpaper>> wallpapers;
};

// One menu page or game HUD. States: hidden (not in the GUI's visiblePages); shown (visible, fading
// in or opaque); fading out (not visible, listed until its fader ends).
class tMenuPage {
 public:
  int pageID = 0;
  tMenuPageLists list;
  tScreenFader fader;
  std::uint8_t visible = 0;
  std::uint8_t enabled = 0;

  // Hides every listed page first when hideOthers (this one included, so a page re-shown this way
  // comes back; with instant the hidden pages vanish at once). A page still visible after that is
  // left as it is. Otherwise the page becomes visible and the input page, fades in (instant: opaque
  // after one step; else from -1, so it waits below zero while the old page fades out), optionally
  // plays the page-change sound (pages 100 and up), resets its widgets for the game situation, and
  // has its widgets registered in the hit layers. The page is listed in visiblePages once.
  void show(bool hideOthers, bool resetStates, bool playSound, bool instant);
  // Starts the fade-out; the page stays listed until it ends. The input page does not change.
  void hide();
  // Sets the widgets of page `id` as the current game situation asks; a level's HUD page is left
  // to the level, which sets its states before it shows the page.
  void setInitialStates(int id);
  // This page's first button or text box with the id, or none.
  std::shared_ptr<tGUIButton> button(int id) const;
  std::shared_ptr<tGUITextBox> textbox(int id) const;

 private:
  friend class tGUI;
  tGUI* gui_ = nullptr;
};

}  // namespace ui
