/*
 * Implements the minimal-standard generator, the game's one shared instance and the free functions
 * that draw from it. Each ranged value takes exactly one next() through unit(). seedRandom counts
 * seedings in a file-level counter. DrawingRandom compares that count with the one it last saw and
 * restarts its own generator when they differ, so drawing never advances the game's sequence.
 */
#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace platform {

void MinStdRandom::reseed(std::int64_t seed) {
  // C++ % keeps the sign of the seed, so a negative seed is shifted up into range: -5 gives
  // 2147483642.
  std::int64_t s = seed % kModulus;
  if (s < 0) s += kModulus;
  state_ = static_cast<std::int32_t>(s == 0 ? 1 : s);
}

std::int32_t MinStdRandom::next() {
  // The product stays below 2^47, so it is formed in 64 bits before the modulus brings it back
  // under 2^31.
  state_ = static_cast<std::int32_t>(static_cast<std::int64_t>(state_) * kMultiplier % kModulus);
  return state_;
}

double MinStdRandom::unit() { return static_cast<double>(next() - 1) / static_cast<double>(kModulus - 1); }

int MinStdRandom::intBetween(int a, int b) {
  const std::int64_t low = std::min(a, b), high = std::max(a, b);
  // The span is 64-bit, so bounds INT32_MIN and INT32_MAX give 2^32 without overflow.
  const std::int64_t span = high - low + 1;
  auto offset = static_cast<std::int64_t>(std::floor(unit() * static_cast<double>(span)));
  // The min keeps the offset below span should the double product round up to it.
  return static_cast<int>(low + std::min(offset, span - 1));
}

double MinStdRandom::doubleBetween(double a, double b) {
  const double low = std::min(a, b), high = std::max(a, b);
  const double value = low + unit() * (high - low);
  // Rounding may reach the upper bound; the range excludes it.
  return value < high || low == high ? value : std::nextafter(high, low);
}

float MinStdRandom::floatBetween(float a, float b) {
  const float low = std::min(a, b), high = std::max(a, b);
  const auto value = static_cast<float>(low + unit() * (static_cast<double>(high) - low));
  return value < high || low == high ? value : std::nextafter(high, low);
}

MinStdRandom& gameRandom() {
  static MinStdRandom generator;
  return generator;
}

namespace {
// Starts at 0, as each DrawingRandom's seeding_ does, so a drawer used before any seeding keeps
// its constructor-seeded sequence.
std::uint64_t seedings = 0;  // how many times the game's generator was seeded
}  // namespace

void seedRandom(std::int64_t seed) {
  gameRandom().reseed(seed);
  ++seedings;
}
int randomIntBetween(int a, int b) { return gameRandom().intBetween(a, b); }
float randomFloatBetween(float a, float b) { return gameRandom().floatBetween(a, b); }
double randomDoubleBetween(double a, double b) { return gameRandom().doubleBetween(a, b); }
float randomFloat() { return gameRandom().floatBetween(0.0f, 1.0f); }
double randomDouble() { return gameRandom().unit(); }

MinStdRandom& DrawingRandom::current() {
  if (seeding_ != seedings) {
    generator_.reseed(seed_);
    seeding_ = seedings;
  }
  return generator_;
}

}  // namespace platform
