#pragma once
#include <cstdint>

namespace level {

// Shakes the whole picture by moving the drawing origin at random, the amplitude falling by 0.05 a
// step; the last step of a shake puts the origin back at (0, 0).
class tScreenShaker {
 public:
  float shakeAmt = 0;
  std::uint8_t _shaking = 0;

  void setShake(float amount);
  // Once per logic step; nothing while idle.
  void Update();
};

}  // namespace level
