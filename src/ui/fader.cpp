#include "ui/fader.h"

#include <cmath>


namespace ui {

void stepFade(float& alpha, float targetAlpha, float fadeSpeed, std::uint8_t& status) {
  if (status != 1) return;
  if (alpha == targetAlpha) {
    status = 0;
    return;
  }
  if (alpha < targetAlpha) {
    alpha += fadeSpeed;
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

void tFullScreenFader::fade(float speed, float from, float to) {
  fadeSpeed = speed;
  alpha = from;
  targetAlpha = to;
  status = 1;
}

void tFullScreenFader::update() { stepFade(alpha, targetAlpha, fadeSpeed, status); }

}  // namespace ui
