#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "platform/random.h"

using namespace platform;

namespace {

TEST(Random, MinimalStandardSequence) {
  MinStdRandom r(1);
  std::int32_t value = 0;
  for (int i = 0; i < 10000; ++i) value = r.next();
  EXPECT_EQ(value, 399268537);

  // The same generator as the standard library's minstd_rand, seed handling included.
  for (std::int64_t seed : {1LL, 42LL, 2147483646LL, 123456789LL}) {
    MinStdRandom mine(seed);
    std::minstd_rand reference(static_cast<std::uint_fast32_t>(seed));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(mine.next(), static_cast<std::int32_t>(reference())) << seed;
  }
  // 0 (and its multiples of the modulus) would stick at 0: taken as 1.
  EXPECT_EQ(MinStdRandom(0).next(), MinStdRandom(1).next());
  EXPECT_EQ(MinStdRandom(2147483647).next(), MinStdRandom(1).next());
  EXPECT_EQ(MinStdRandom(-5).state(), 2147483642);
}

TEST(Random, RangesIncludeBothIntBoundsAndExcludeTheUpperRealBound) {
  MinStdRandom r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.intBetween(3, -2);  // bounds in either order
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(r.intBetween(5, 5), 5);
  for (int i = 0; i < 2000; ++i) {
    float f = r.floatBetween(1.2f, 1.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LT(f, 1.2f);
    double d = r.doubleBetween(-1.0, 1.0);
    ASSERT_GE(d, -1.0);
    ASSERT_LT(d, 1.0);
  }
  EXPECT_EQ(r.floatBetween(2.0f, 2.0f), 2.0f);
  const int wide = r.intBetween(INT32_MAX, INT32_MIN);
  EXPECT_TRUE(wide >= INT32_MIN && wide <= INT32_MAX);
}

TEST(Random, ValuesInARangeComeFromOneStepEach) {
  // u = (state - 1) / (2^31 - 2); an int is low + floor(u * count), a real low + u * width. Pinned
  // because everything seeded per profile (the shop names) must not change between builds.
  MinStdRandom ints(1);
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(ints.intBetween(1, 100));
  EXPECT_EQ(got, (std::vector<int>{1, 9, 61, 90, 97}));
  MinStdRandom reals(12345);
  EXPECT_DOUBLE_EQ(reals.doubleBetween(0.5, 1.0), 0.6387450598541136);
  EXPECT_FLOAT_EQ(reals.floatBetween(1.0f, 0.5f), 0.8627923381168323f);
}

TEST(Random, GameGeneratorIsReseedableAndIndependentGeneratorsDoNotDisturbIt) {
  seedRandom(2024);
  const int first = randomIntBetween(0, 1000000);
  const float second = randomFloatBetween(0, 1);
  seedRandom(2024);
  MinStdRandom shopNames(99);
  shopNames.next();
  EXPECT_EQ(randomIntBetween(0, 1000000), first);
  EXPECT_EQ(randomFloatBetween(0, 1), second);
  const double unit = randomDouble();
  EXPECT_GE(unit, 0.0);
  EXPECT_LT(unit, 1.0);
}

// A drawing generator starts its sequence again whenever the game's generator is seeded, whatever
// was drawn from it before, and takes nothing from the game's sequence.
TEST(Random, DrawingGeneratorsStartAgainWithEachSeeding) {
  DrawingRandom flicker(104729);
  MinStdRandom plain(104729);
  const float first = plain.floatBetween(0, 1), second = plain.floatBetween(0, 1);
  for (int run = 0; run < 2; ++run) {
    seedRandom(7);
    EXPECT_EQ(flicker.floatBetween(0, 1), first) << "run " << run;
    EXPECT_EQ(flicker.floatBetween(0, 1), second) << "run " << run;
    for (int i = 0; i < 5; ++i) flicker.floatBetween(0, 1);  // further frames drawn in this run
    seedRandom(7);
    const float game = randomFloatBetween(0, 1);
    flicker.floatBetween(0, 1);
    seedRandom(7);
    EXPECT_EQ(randomFloatBetween(0, 1), game);
  }
}

}  // namespace
