#pragma once
#include <cstdint>
#include <memory>

namespace platform {
class Image;
}

namespace ui {

// An alpha value ramping toward a target by a fixed step per logic step. A screen hands one fader
// to its visual components, which multiply their drawing alpha by `alpha`, so fading the one fader
// fades the whole screen together. Values are single-precision, and the step that brings the value
// within one step of the target lands on the target.
class tScreenFader {
 public:
  float alpha = 0;
  float targetAlpha = 0;
  float fadeSpeed = 0.01f;
  std::uint8_t status = 0;  // 1 while a ramp runs

  // Starts a ramp from `from` (not from the current alpha) to `to`.
  void fade(float speed, float from, float to);
  // Sets alpha and target to `value` and stops any ramp.
  void setFadeValue(float value);
  // One ramp step; nothing while idle.
  void update();
};

// The same ramp with a picture stretched over the whole virtual screen, drawn between screens:
// fade in from dark when a screen starts, fade out to dark when it ends.
class tFullScreenFader {
 public:
  // Loads the fader picture.
  tFullScreenFader();

  float alpha = 0;
  float targetAlpha = 0;
  float fadeSpeed = 0.01f;
  std::uint8_t status = 0;
  std::shared_ptr<platform::Image> img;

  void loadGraphics();
  void fade(float speed, float from, float to);
  void fadeIn(float speed) { fade(speed, 1, 0); }
  void fadeOut(float speed) { fade(speed, 0, 1); }
  void update();
  // Draws nothing while the game is paused or alpha is 0 or less.
  void Draw() const;
};

// The ramp step both faders share. A ramp that starts on its target ends at once (status 0), so
// nothing waiting for the end of a fade waits for ever.
void stepFade(float& alpha, float targetAlpha, float fadeSpeed, std::uint8_t& status);

// A fader's alpha, or 1 (fully shown) without one.
inline float faderAlpha(const std::shared_ptr<tScreenFader>& fader) { return fader ? fader->alpha : 1.0f; }

}  // namespace ui
