#pragma once
#include <cstdint>
#include <memory>

#include "services/run_object.h"
#include "platform/image.h"

namespace particles {
class tlParticleManager;
class tlEffectsLibrary;
class tlEffect;
}  // namespace particles

namespace ui {

inline constexpr int POINTER_ARROW = 1;
inline constexpr int POINTER_WAND = 2;
inline constexpr int POINTER_BUSY = 3;

// The pointer the game draws in place of the system's: an arrow whose picture follows the pointer's
// horizontal position, a wand that tilts with horizontal motion and may trail the "wandglow"
// effect, or a busy sign. Every screen calls Update once per logic step and Draw last in each
// frame.
//
// Update is also the program's event pump: it takes exactly one application event per step, which
// stays the current event (platform::currentEvent) for the rest of the step, and it watches the
// window: a window the player maximises switches the game to full screen.
class tMousePointer {
 public:
  // Loads the arrow, busy and wand pictures from the data archive and the effects library
  // "fx/mousepointer.fx" (a missing library ends the program, as every effect archive does).
  tMousePointer();
  ~tMousePointer();
  tMousePointer(const tMousePointer&) = delete;
  tMousePointer& operator=(const tMousePointer&) = delete;

  platform::ImagePtr img;      // arrow, 12 frames, handle at the top-left corner
  platform::ImagePtr imgBusy;  // busy sign, handle centred
  platform::ImagePtr imgWand;  // wand, handle (12, 14)
  int Status = POINTER_ARROW;
  int lastx = 0;
  float angle = 0;
  float targetAngle = 0;
  std::shared_ptr<particles::tlParticleManager> particleManager;
  std::shared_ptr<particles::tlEffectsLibrary> library;
  std::shared_ptr<particles::tlEffect> glow;
  std::uint8_t wandEffects = 0;

  // Nothing when both equal the current ones. Arrow and busy kill the glow at once; the wand with
  // effects starts a new glow (the old one is dropped), without effects lets the glow die out.
  void SetStatus(int status, int effects);
  // The event pump, the maximise watch, the glow's position and particles, and the wand's tilt.
  void Update();
  // Draws the pointer at the drawing alpha `alpha`; nothing while the pointer is outside the window.
  void Draw(float alpha);

  // The arrow frame for a pointer at virtual x: trunc(x / width x 11) held to 0..11.
  static int arrowFrame(float x, float virtualWidth);
  // The window's maximised state as last seen; the graphics-mode change records it after opening
  // the display, so only a maximise that happens afterwards switches to full screen.
  void noteWindowState();

 private:
  bool lastMaximized_ = false;
};

// The game's pointer, made and owned by start-up.
inline app::RunObject<tMousePointer> mousePointer{"The mouse pointer"};

}  // namespace ui
