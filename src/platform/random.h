#pragma once
#include <cstdint>

namespace platform {

// The minimal-standard generator: state' = state × 48271 mod (2^31 − 1), states 1 .. 2^31 − 2.
// The same seed always gives the same sequence. Values in a range are derived from one step:
//   unit        u = (state − 1) / (2^31 − 2), so 0 <= u < 1;
//   intBetween  low + floor(u × (high − low + 1)), both bounds included, bounds in either order;
//   between     low + u × (high − low), from low up to, not including, high (the bounds in either
//               order; equal bounds give that value).
class MinStdRandom {
 public:
  static constexpr std::int64_t kMultiplier = 48271;
  static constexpr std::int64_t kModulus = 2147483647;  // 2^31 − 1

  explicit MinStdRandom(std::int64_t seed = 1) { reseed(seed); }

  // Any seed is reduced into 1 .. 2^31 − 2; a seed of 0 (mod 2^31 − 1) is taken as 1, since the
  // generator would otherwise give 0 for ever.
  void reseed(std::int64_t seed);
  std::int32_t state() const { return state_; }

  // Advances one step and returns the new state (1 .. 2^31 − 2).
  std::int32_t next();
  double unit();
  int intBetween(int a, int b);
  float floatBetween(float a, float b);
  double doubleBetween(double a, double b);

 private:
  std::int32_t state_ = 1;
};

// The game's one generator (not thread-safe: the game logic is single-threaded).
MinStdRandom& gameRandom();
void seedRandom(std::int64_t seed);
int randomIntBetween(int a, int b);
float randomFloatBetween(float a, float b);
double randomDoubleBetween(double a, double b);
// 0 <= value < 1.
float randomFloat();
double randomDouble();

// A generator of its own for what only drawing takes (flicker), so that the game's sequence does
// not depend on how many frames were drawn. It starts again at its seed whenever the game's
// generator is seeded, so that a run's frames follow from the run alone, not from what was drawn
// before it.
class DrawingRandom {
 public:
  explicit DrawingRandom(std::int64_t seed) : seed_(seed), generator_(seed) {}
  float floatBetween(float a, float b) { return current().floatBetween(a, b); }

 private:
  MinStdRandom& current();
  std::int64_t seed_;
  std::uint64_t seeding_ = 0;
  MinStdRandom generator_;
};

}  // namespace platform
