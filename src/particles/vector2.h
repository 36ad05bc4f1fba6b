#pragma once
#include <cmath>
#include <limits>

namespace particles {

// Angles are degrees in screen orientation: y grows downwards, direction 0 points up the screen, 90 to
// the right, and a positive rotation turns clockwise on screen.
inline constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
inline float sinDeg(float degrees) { return std::sin(degrees * kDegreesToRadians); }
inline float cosDeg(float degrees) { return std::cos(degrees * kDegreesToRadians); }

struct tlVector2 {
  float x = 0;
  float y = 0;

  tlVector2() = default;
  tlVector2(float px, float py) : x(px), y(py) {}

  tlVector2& Create(float px, float py) {
    x = px;
    y = py;
    return *this;
  }
  tlVector2 Clone() const { return *this; }
  void Move(float dx, float dy) {
    x += dx;
    y += dy;
  }
  void MoveByVector(const tlVector2& v) {
    x += v.x;
    y += v.y;
  }
  void SetPosition(float px, float py) {
    x = px;
    y = py;
  }
  void SetPositionByVector(const tlVector2& v) {
    x = v.x;
    y = v.y;
  }
  tlVector2 SubtractVector(const tlVector2& v) const { return {x - v.x, y - v.y}; }
  tlVector2 AddVector(const tlVector2& v) const { return {x + v.x, y + v.y}; }
  tlVector2 Multiply(const tlVector2& v) const { return {x * v.x, y * v.y}; }
  tlVector2 Scale(float s) const { return {s * x, s * y}; }
  float Length() const;
  // A zero vector gives a zero vector rather than dividing by zero.
  tlVector2 Unit() const;
  tlVector2 Normal() const { return {-y, x}; }
  tlVector2 LeftNormal() const { return {y, -x}; }
  void Normalise();
  float DotProduct(const tlVector2& v) const { return x * v.x + y * v.y; }
};

// Rows (aa, ab) and (ba, bb); row vectors are multiplied on the left.
struct tlMatrix2 {
  float aa = 1;
  float ab = 0;
  float ba = 0;
  float bb = 1;

  static tlMatrix2 Create(float a, float b, float c, float d) { return {a, b, c, d}; }
  // The clockwise-on-screen rotation by the angle: (cos, sin, -sin, cos).
  static tlMatrix2 rotation(float degrees);
  void set(float a, float b, float c, float d) {
    aa = a;
    ab = b;
    ba = c;
    bb = d;
  }
  void transpose() {
    float t = ab;
    ab = ba;
    ba = t;
  }
  void scale(float s) {
    aa *= s;
    ab *= s;
    ba *= s;
    bb *= s;
  }
  tlMatrix2 transform(const tlMatrix2& m) const {
    return {aa * m.aa + ab * m.ba, aa * m.ab + ab * m.bb, ba * m.aa + bb * m.ba, ba * m.ab + bb * m.bb};
  }
  tlVector2 transformvector(const tlVector2& v) const { return {v.x * aa + v.y * ba, v.x * ab + v.y * bb}; }
  void transformpoint(float x, float y, float& outX, float& outY) const {
    outX = x * aa + y * ba;
    outY = x * ab + y * bb;
  }
};

// 0 when the target is straight above, 90 to the right, 180 below, 270 to the left.
float GetDirection(float fromX, float fromY, float toX, float toY);
inline float GetDistance(float fromX, float fromY, float toX, float toY) {
  float dx = toX - fromX;
  float dy = toY - fromY;
  return std::sqrt(dx * dx + dy * dy);
}
float AngleDifference(float a, float b);
inline float TweenValues(float oldValue, float newValue, float t) { return oldValue + t * (newValue - oldValue); }
void GetPow2GridSize(int frameWidth, int frameHeight, int frameCount, int& gridWidth, int& gridHeight,
                     int& framesAcross, int& framesDown);

inline tlVector2 CreateVector2(float x, float y) { return {x, y}; }
inline tlMatrix2 CreateMatrix2(float aa, float ab, float ba, float bb) { return tlMatrix2::Create(aa, ab, ba, bb); }

// Float to int toward zero, clamped into the int range (archive values can be anything).
inline int truncateToIntSafe(double value) {
  if (!(value == value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace particles
