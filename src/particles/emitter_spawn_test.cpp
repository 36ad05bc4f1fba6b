#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "particles/particles_test_support.h"

namespace particles {
namespace {

using namespace particles::testing;

struct Point {
  float x, y;
};

// An ellipse effect of 100 x 60 centred on its position (0, 0), spawning one particle per grid point
// once (mgx points), or at random on its arc.
SmallEffect ellipseEffect(int points, float arc, int reverse) {
  SmallEffect small;
  small.effect->class_ = 3;
  small.effect->mgx = points;
  small.effect->emitatpoints = points > 0;
  small.effect->reversespawn = reverse;
  small.effect->SetEllipseArc(arc);
  setGraph(small.effect->graph(E::Width), {{0, 100}});
  setGraph(small.effect->graph(E::Height), {{0, 60}});
  small.em().singleparticle = points > 0;
  return small;
}

TEST(SpawnModes, EllipseGridPointsWalkTheArc) {
  struct Case {
    const char* name;
    int points;
    float arc;
    int reverse;
    std::vector<Point> expected;
  } cases[] = {
      // The cursor steps before it is used: four points of a full arc start 90 degrees past the offset.
      {"forward", 4, 360, 0, {{50, 0}, {0, -30}, {-50, 0}, {0, 30}}},
      {"reverse", 4, 360, 1, {{-50, 0}, {0, -30}, {50, 0}, {0, 30}}},
      {"half arc", 2, 180, 0, {{0, -30}, {50, 0}}},
      {"one point", 1, 360, 0, {{0, 30}}},
  };
  for (const Case& c : cases) {
    SmallEffect small = ellipseEffect(c.points, c.arc, c.reverse);
    tlParticleManager pm(20);
    auto fx = small.start(pm);
    pm.Update();
    pm.Update();
    auto ps = particlesOf(*fx);
    ASSERT_EQ(ps.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < ps.size(); ++i) {
      EXPECT_NEAR(ps[i]->x, c.expected[i].x, 1e-3) << c.name << " #" << i;
      EXPECT_NEAR(ps[i]->y, c.expected[i].y, 1e-3) << c.name << " #" << i;
    }
  }
}

TEST(SpawnModes, RandomEllipsePointsLieOnTheArc) {
  seedParticleRandom(99);
  SmallEffect small = ellipseEffect(0, 180, 0);  // offset 0: the upper half
  setGraph(small.em().graph(G::Amount), {{0, 1200}});
  tlParticleManager pm(100);
  auto fx = small.start(pm);
  pm.Update();
  auto ps = particlesOf(*fx);
  ASSERT_EQ(ps.size(), 20u);
  for (const tlParticle* p : ps) {
    EXPECT_NEAR(p->x * p->x / 2500 + p->y * p->y / 900, 1, 1e-4);
    EXPECT_LE(p->y, 1e-3);
  }
}

TEST(SpawnModes, EmissionTypesAimFromTheShape) {
  // Particles at the right, top, left and bottom of an ellipse around the emitter, emission angle 10.
  struct Case {
    const char* name;
    int shape;
    int type;
    std::vector<float> expected;
  } cases[] = {
      {"inwards", 3, 0, {280, 190, 100, 10}}, {"outwards", 3, 1, {100, 10, 280, 190}},
      {"specified", 3, 2, {10, 10, 10, 10}},  {"alternating", 3, 3, {280, 10, 100, 190}},
      {"a point is not aimed", 0, 0, {10}},
  };
  for (const Case& c : cases) {
    SmallEffect small = ellipseEffect(4, 360, 0);
    small.effect->class_ = c.shape;
    small.effect->emissiontype = c.type;
    setGraph(small.effect->graph(E::EmissionAngle), {{0, 10}});
    tlParticleManager pm(20);
    auto fx = small.start(pm);
    pm.Update();
    auto ps = particlesOf(*fx);
    ASSERT_EQ(ps.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < ps.size(); ++i) {
      // 370 and 10 are the same direction (rounding puts "straight up" at 360 or 0).
      EXPECT_NEAR(AngleDifference(ps[i]->emissionangle, c.expected[i]), 0, 1e-3) << c.name << " #" << i;
      EXPECT_NEAR(AngleDifference(ps[i]->direction, c.expected[i]), 0, 1e-3) << c.name << " #" << i;
    }
  }
}

TEST(SpawnModes, StretchLengthensAlongTheSpeed) {
  // An 8 x 8 particle on an 8 px sheet (scale 1) moving at 60 px/s.
  struct Case {
    const char* name;
    float speed, stretch, effectStretch;
    bool uniform;
    float weight;
    float atSpawn, afterUpdate;
  } cases[] = {
      {"stretched", 60, 0.1f, 1, true, 0, (8 + 6) / 8.0f, (8 + 6) / 8.0f},
      {"effect doubles it", 60, 0.1f, 2, true, 0, (8 + 12) / 8.0f, (8 + 12) / 8.0f},
      {"no speed", 0, 0.1f, 1, true, 0, 1, 1},
      {"stretch 0 is skipped", 60, 0, 1, true, 0, 1, 1},
      {"own height", 60, 0.1f, 1, false, 0, (16 + 6) / 8.0f, (16 + 6) / 8.0f},
      // With weight the true velocity counts: 60 px/s up, less the gravity of one update (1/60).
      {"weighted", 60, 0.1f, 1, true, 60, (8 + 6) / 8.0f, (8 + (60 - 1 / 60.0f) * 0.1f) / 8.0f},
  };
  for (const Case& c : cases) {
    SmallEffect small;
    small.em().singleparticle = 1;
    small.em().uniform = c.uniform;
    setGraph(small.em().graph(G::BaseSpeed), {{0, c.speed}});
    setGraph(small.em().graph(G::Velocity), {{0, 1}});
    setGraph(small.em().graph(G::Stretch), {{0, c.stretch}});
    setGraph(small.em().graph(G::SizeY), {{0, 16}});
    setGraph(small.em().graph(G::BaseWeight), {{0, c.weight}});
    setGraph(small.em().graph(G::Weight), {{0, 1}});
    setGraph(small.effect->graph(E::Stretch), {{0, c.effectStretch}});
    tlParticleManager pm(5);
    auto fx = small.start(pm);
    pm.Update();
    auto ps = particlesOf(*fx);
    ASSERT_EQ(ps.size(), 1u) << c.name;
    EXPECT_FLOAT_EQ(ps[0]->scalex, 1) << c.name;
    EXPECT_NEAR(ps[0]->scaley, c.atSpawn, 1e-4) << c.name;
    pm.Update();
    EXPECT_NEAR(ps[0]->scaley, c.afterUpdate, 1e-4) << c.name;
  }
}

TEST(SpawnModes, SplatterOffsetsStayInsideTheRadius) {
  struct Case {
    float splatter;
  } cases[] = {{0}, {10}, {1e30f}};  // a radius near the float limit still finds offsets
  for (const Case& c : cases) {
    seedParticleRandom(5);
    SmallEffect small(600);
    setGraph(small.em().graph(G::Splatter), {{0, c.splatter}});
    tlParticleManager pm(100);
    auto fx = small.start(pm, 100, 100);
    for (int i = 0; i < 3; ++i) pm.Update();
    auto ps = particlesOf(*fx);
    ASSERT_EQ(ps.size(), 30u) << c.splatter;
    double farthest = 0;
    for (const tlParticle* p : ps) {
      double d = std::hypot(static_cast<double>(p->x) - 100, static_cast<double>(p->y) - 100);
      EXPECT_LT(d, std::max(c.splatter, 1e-6f)) << c.splatter;
      farthest = std::max(farthest, d);
    }
    if (c.splatter == 0) {
      EXPECT_EQ(farthest, 0);
    } else EXPECT_GT(farthest, c.splatter / 2) << c.splatter;
  }
}

}  // namespace
}  // namespace particles
