/*
 * Steps the alpha ramps of both faders and draws the full-screen one. Both classes run the same
 * stepFade once per update. fade arms a ramp by setting status to 1, and stepFade clears status
 * when alpha reaches the target. tFullScreenFader::Draw stretches its picture over the virtual
 * screen at the current alpha.
 */
#include "ui/fader.h"

#include <cmath>
#include <string>

#include "services/globals.h"
#include "platform/display.h"
#include "platform/image.h"

namespace ui {

void stepFade(float& alpha, float targetAlpha, float fadeSpeed, std::uint8_t& status) {
  if (status != 1) return;
  // A ramp armed on its own target ends here, so status cannot stay at 1 with nothing left to do.
  if (alpha == targetAlpha) {
    status = 0;
    return;
  }
  if (alpha < targetAlpha) {
    alpha += fadeSpeed;
    // Example: speed 0.25 from 0 to 1 gives 0.25, then 0.5, then 0.75. That is within 0.25 of 1,
    // so the third step lands on 1 and ends the ramp.
    if (std::fabs(alpha - targetAlpha) <= fadeSpeed) {
      alpha = targetAlpha;
      status = 0;
    }
  }
  if (alpha > targetAlpha) {
    const float step = std::fabs(fadeSpeed);
    alpha -= step;
    if (std::fabs(alpha - targetAlpha) <= step) {
      alpha = targetAlpha;
      status = 0;
    }
  }
}

void tScreenFader::fade(float speed, float from, float to) {
  fadeSpeed = speed;
  alpha = from;
  targetAlpha = to;
  status = 1;
}

void tScreenFader::setFadeValue(float value) {
  alpha = value;
  targetAlpha = value;
  status = 0;
}

void tScreenFader::update() { stepFade(alpha, targetAlpha, fadeSpeed, status); }

tFullScreenFader::tFullScreenFader() { loadGraphics(); }

void tFullScreenFader::loadGraphics() {
  img = platform::loadImage(std::string(app::assetPrefix) + "graphics/fader.png", platform::ImageFlags::None);
  platform::setImageHandle(img, 0, 0);
}

void tFullScreenFader::fade(float speed, float from, float to) {
  fadeSpeed = speed;
  alpha = from;
  targetAlpha = to;
  status = 1;
}

void tFullScreenFader::update() { stepFade(alpha, targetAlpha, fadeSpeed, status); }

void tFullScreenFader::Draw() const {
  if (app::gamePaused() || alpha <= 0) return;
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawScale(1, 1);
  platform::setDrawAlpha(alpha);
  platform::drawImageRect(img, 0, 0, static_cast<float>(platform::virtualWidth()),
                          static_cast<float>(platform::virtualHeight()), 0);
}

}  // namespace ui
