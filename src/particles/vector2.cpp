/*
 * Implements vector length and normalising, the screen-oriented rotation matrix, direction and
 * angle difference in degrees, and the power-of-two sprite sheet grid.
 */
#include "particles/vector2.h"

#include <cmath>

namespace particles {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

float tlVector2::Length() const { return std::sqrt(x * x + y * y); }

tlVector2 tlVector2::Unit() const {
  float length = Length();
  if (length == 0) return {0, 0};
  return {x / length, y / length};
}

void tlVector2::Normalise() {
  float length = Length();
  if (length == 0) return;
  x /= length;
  y /= length;
}

tlMatrix2 tlMatrix2::rotation(float degrees) {
  float c = cosDeg(degrees);
  float s = sinDeg(degrees);
  // For 90 degrees, c = 0 and s = 1, so (10, 0) becomes (0, 10), which is below the origin on
  // screen.
  return {c, s, -s, c};
}

float GetDirection(float fromX, float fromY, float toX, float toY) {
  double degrees = std::atan2(static_cast<double>(toY) - fromY, static_cast<double>(toX) - fromX) / kDegToRad;
  // Adding 450 moves atan2's zero from the right to straight up. For example, up (0, -1) gives -90
  // + 450 = 360, and 360 mod 360 is 0.
  return static_cast<float>(std::fmod(degrees + 450.0, 360.0));
}

float AngleDifference(float a, float b) {
  // Example: a = 350 and b = 10 give |160 - 180| = 20. With a = 10 and b = 350, fmod gives -160,
  // so d is 340, which the next line folds to 20.
  float d = std::fabs(std::fmod(a + 180 - b, 360.0f) - 180);
  if (d > 180) d = std::fabs(d - 360);
  return d;
}

void GetPow2GridSize(int frameWidth, int frameHeight, int frameCount, int& gridWidth, int& gridHeight,
                     int& framesAcross, int& framesDown) {
  gridWidth = gridHeight = framesAcross = framesDown = 0;
  if (frameWidth <= 0 || frameHeight <= 0 || frameCount <= 0) return;
  long long area = static_cast<long long>(frameWidth) * frameHeight * frameCount;
  long long width = 1;
  while (width * width < area) width *= 2;
  gridWidth = static_cast<int>(width);
  framesAcross = gridWidth / frameWidth;
  long long height = frameHeight;
  bool multiple = gridWidth % frameWidth == 0;
  while (multiple ? area > height * width : area >= height * width) height += frameHeight;
  gridHeight = static_cast<int>(height);
  framesDown = gridHeight / frameHeight;
}

}  // namespace particles
