#pragma once
#include <cmath>
#include <numbers>

namespace platform {

// Angles in degrees, as the game's code gives them.
inline double sinDegrees(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }
inline double cosDegrees(double degrees) { return std::cos(degrees * std::numbers::pi / 180.0); }
// Note the order: y first. The result is in degrees, −180 to 180.
inline double atan2Degrees(double y, double x) { return std::atan2(y, x) * 180.0 / std::numbers::pi; }
// The remainder with the sign of x (used to wrap angles): floatRemainder(−370, 360) is −10.
inline double floatRemainder(double x, double y) { return std::fmod(x, y); }
inline double absDouble(double x) { return std::fabs(x); }

}  // namespace platform
