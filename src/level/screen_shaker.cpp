/*
 * setShake arms the shaker, and each Update draws a fresh origin offset from the shrinking
 * amplitude.
 */
#include "level/screen_shaker.h"

#include "platform/display.h"
#include "platform/random.h"

namespace level {

void tScreenShaker::setShake(float amount) {
  shakeAmt = amount;
  _shaking = 1;
}

void tScreenShaker::Update() {
  if (_shaking == 0) return;
  shakeAmt -= 0.05f;
  if (shakeAmt < 0) {
    shakeAmt = 0;
    _shaking = 0;
  }
  // On the stopping step the amplitude is 0, so the range is zero and the origin goes back to (0,
  // 0).
  const float dy = platform::randomFloatBetween(-shakeAmt, shakeAmt);
  const float dx = platform::randomFloatBetween(-shakeAmt, shakeAmt);
  platform::setDrawOrigin(dx, dy);
}

}  // namespace level
