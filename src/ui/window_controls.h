#pragma once
#include <cstdint>

#include "platform/hit_test.h"
#include "platform/image.h"
#include "ui/gui.h"

namespace ui {

// The two controls drawn in the top-right corner in full screen, where the window has no frame:
// "_" goes back to a window, "X" stands in for the window's close button: it queues the window's close
// request, which the quit handling answers as it answers the button's (on every page, and kept
// through a change of screen). Their hit shapes live in layer bit 31, which
// nothing else uses: "X" covers x 784..800 and "_" x 768..784, both y 0..16.
class tGUI_Maximize : public tGUIWindowControls {
 public:
  static constexpr std::uint32_t LAYER = 0x80000000u;
  static constexpr platform::HitTag TAG_CLOSE = 'X';
  static constexpr platform::HitTag TAG_WINDOWED = '_';

  // Loads "graphics/gui_windowed.png" (three 64 x 64 frames: "_", "X", the hit shape; handle at the
  // top-right corner) and registers the hit shapes.
  tGUI_Maximize();

  float maximizeAlpha = 1;  // the "_" control
  float closeAlpha = 1;     // the "X" control
  platform::ImagePtr imgMaximize;

  void refreshCollisionLayer() override;
  // Hover: the control under the pointer at alpha 1, the other (or both) at 0.6. A click on "_"
  // switches to a window (settings, the options page's "Fullscreen" box, the title screen's
  // isFullScreen) and takes the click, so no widget under it sees it; a click on "X" queues the
  // window's close request.
  void update(tGUI& gui) override;
  // Only in full screen; every drawing state it changes is put back.
  void draw() override;
};

// Makes the GUI's window controls (once the display is open).
void initMinimiseBox(tGUI& gui);

}  // namespace ui
