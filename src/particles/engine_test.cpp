/*
 * Tests the particle engine by building small effects with the test-support SmallEffect helper,
 * driving a tlParticleManager through Update calls and checking particle counts, positions, ages
 * and effect state. Elapsed times in the expectations treat each update as one sixtieth of a
 * second. For example, 59 updates are taken as about 983 ms and 60 as 1000 ms. Spawning, particle
 * and effect lifetime, copy sharing and per-particle control are each covered by their own group
 * of tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "particles/effects_library.h"
#include "particles/engine.h"
#include "particles/particles_test_support.h"

namespace particles {
namespace {

using namespace particles::testing;

// An amount of 30 at 60 updates a second adds 0.5 to the counter each update: 0.5 spawns nothing,
// 1.0 spawns one and leaves 0, and so on, giving counts of 0, 1, 1, 2, 2, 3.
TEST(ParticleSpawning, RateCounterCarriesFractions) {
  SmallEffect small(30);
  tlParticleManager pm(100);
  auto fx = small.start(pm);
  std::vector<int> inUse;
  for (int i = 0; i < 6; ++i) {
    pm.Update();
    inUse.push_back(pm.GetParticlesInUse());
  }
  EXPECT_EQ(inUse, (std::vector<int>{0, 1, 1, 2, 2, 3}));
}

TEST(ParticleSpawning, DirectEvaluationRunsAnUncompiledEffectAlike) {
  SmallEffect small(30);
  tlParticleManager pm(100);
  // Update mode 1 evaluates graphs directly; it must match the compiled run's counts and give the
  // same 1000 ms lifetime.
  pm.SetUpdateMode(1);
  auto fx = CopyEffect(small.effect, &pm, 0);  // never compiled: no tables at all
  pm.addeffect(fx);
  std::vector<int> inUse;
  for (int i = 0; i < 6; ++i) {
    pm.Update();
    inUse.push_back(pm.GetParticlesInUse());
  }
  EXPECT_EQ(inUse, (std::vector<int>{0, 1, 1, 2, 2, 3}));
  for (auto* p : particlesOf(*fx)) EXPECT_EQ(p->lifetime, 1000);
}

// 150 * 60 asks for 150 particles in one update from a pool of 100; the counter below 1 shows that
// the 50 unplaced particles are dropped, not carried into later updates.
TEST(ParticleSpawning, EmptyPoolLosesParticlesAndTheCounterStillDrops) {
  SmallEffect small(150 * 60);
  tlParticleManager pm(100);
  auto fx = small.start(pm);
  pm.Update();
  EXPECT_EQ(pm.GetParticlesInUse(), 100);
  EXPECT_EQ(pm.GrabParticle(0), nullptr);
  EXPECT_LT(fx->emitters[0]->counter, 1.0f);
}

// A 3 by 2 grid over a 20 by 10 area spaces points 20/(3-1)=10 apart across and 10/(2-1)=10 apart
// down. Forward spawning walks rows from the top left and reverse spawning starts at the bottom
// right. With single particle set, the second update adds nothing, so the count stays 6.
TEST(ParticleSpawning, GridWalksAndSingleParticleCounts) {
  struct Case {
    int reverse;
    std::vector<std::pair<float, float>> expected;
  } cases[] = {
      {0, {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}, {20, 10}}},
      {1, {{20, 10}, {10, 10}, {0, 10}, {20, 0}, {10, 0}, {0, 0}}},
  };
  for (const auto& c : cases) {
    SmallEffect small;
    small.effect->class_ = 1;
    small.effect->handlecenter = 0;
    small.effect->mgx = 3;
    small.effect->mgy = 2;
    small.effect->emitatpoints = 1;
    small.effect->reversespawn = c.reverse;
    setGraph(small.effect->graph(E::Width), {{0, 20}});
    setGraph(small.effect->graph(E::Height), {{0, 10}});
    small.em().singleparticle = 1;
    tlParticleManager pm(100);
    auto fx = small.start(pm);
    pm.Update();
    pm.Update();
    auto ps = particlesOf(*fx);
    ASSERT_EQ(ps.size(), 6u) << "single particle: mgx x mgy once";
    for (std::size_t i = 0; i < ps.size(); ++i) {
      EXPECT_FLOAT_EQ(ps[i]->x, c.expected[i].first) << "reverse " << c.reverse << " #" << i;
      EXPECT_FLOAT_EQ(ps[i]->y, c.expected[i].second) << "reverse " << c.reverse << " #" << i;
    }
  }
}

TEST(ParticleSpawning, PointSweepsAlongTheEffectsMovement) {
  // 180 a second is 3 particles per update; after the move from 0 to 30, the second batch is
  // spread along the path at 10, 20 and 30.
  SmallEffect small(180);
  tlParticleManager pm(100);
  auto fx = small.start(pm);
  pm.Update();
  fx->SetPosition(30, 0);
  pm.Update();
  auto ps = particlesOf(*fx);
  ASSERT_EQ(ps.size(), 6u);
  EXPECT_FLOAT_EQ(ps[3]->x, 10);
  EXPECT_FLOAT_EQ(ps[4]->x, 20);
  EXPECT_FLOAT_EQ(ps[5]->x, 30);
}

TEST(ParticleSpawning, SameSeedSameParticlesInsideTheArea) {
  struct Seen {
    float wx, wy, age;
    bool operator==(const Seen&) const = default;
  };
  auto run = [] {
    // Reseeding inside run makes both runs draw the same random sequence, so their particle lists
    // must compare equal.
    seedParticleRandom(1234);
    SmallEffect small(120);
    small.effect->class_ = 1;
    setGraph(small.effect->graph(E::Width), {{0, 100}});
    setGraph(small.effect->graph(E::Height), {{0, 50}});
    setGraph(small.em().graph(G::BaseSpeed), {{0, 60}});
    setGraph(small.em().graph(G::Velocity), {{0, 1}});
    setGraph(small.em().graph(G::EmissionRange), {{0, 180}});
    setGraph(small.em().graph(G::Splatter), {{0, 5}});
    tlParticleManager pm(100);
    auto fx = small.start(pm, 400, 300);
    for (int i = 0; i < 20; ++i) pm.Update();
    std::vector<Seen> seen;
    for (auto* p : particlesOf(*fx)) seen.push_back({p->wx, p->wy, p->age});
    return seen;
  };
  auto a = run();
  auto b = run();
  ASSERT_GT(a.size(), 20u);
  EXPECT_EQ(a, b);
  // The handle is the area's centre, so particles start in (350..450, 275..325) give or take the
  // splatter of 5, then move 60 px a second.
  for (const Seen& p : a) {
    // Slack is the splatter of 5, plus 60 px a second as 0.06 px per ms of age, plus 0.01 for
    // float rounding.
    float slack = 5 + p.age * 0.06f + 0.01f;
    EXPECT_GE(p.wx, 350 - slack);
    EXPECT_LE(p.wx, 450 + slack);
    EXPECT_GE(p.wy, 275 - slack);
    EXPECT_LE(p.wy, 325 + slack);
  }
}

TEST(ParticleLife, ParticleEndsWhenItsAgePassesItsLife) {
  SmallEffect small;
  small.em().singleparticle = 1;
  // Oneshot stops a replacement from spawning, so the count can only fall once the lifetime of
  // 1000 ms is passed.
  small.em().oneshot = 1;
  tlParticleManager pm(10);
  auto fx = small.start(pm);
  pm.Update();  // born at this update's clock
  ASSERT_EQ(pm.GetParticlesInUse(), 1);
  for (int i = 0; i < 59; ++i) pm.Update();
  EXPECT_EQ(pm.GetParticlesInUse(), 1) << "age 983 ms";
  pm.Update();
  pm.Update();
  EXPECT_EQ(pm.GetParticlesInUse(), 0) << "age past 1000 ms";
}

TEST(ParticleLife, SingleParticleRepeatsUntilTheEffectIsSoftKilled) {
  SmallEffect small;
  small.em().singleparticle = 1;
  tlParticleManager pm(10);
  auto fx = small.start(pm);
  // Without oneshot, a single-particle emitter keeps one particle alive across 200 updates; after
  // softkill, 62 updates cover a full life plus margin.
  for (int i = 0; i < 200; ++i) pm.Update();
  EXPECT_EQ(pm.GetParticlesInUse(), 1);
  fx->softkill();
  for (int i = 0; i < 62; ++i) pm.Update();
  EXPECT_EQ(pm.GetParticlesInUse(), 0);
}

TEST(ParticleLife, SoftKillIdleLimitAndHardKill) {
  SmallEffect small;
  tlParticleManager pm(200);
  // Idle limit 5 means that, once soft-killed and empty, the effect is removed about 5 updates
  // later; the bound of 62 + 7 is one particle life plus that limit and a little margin.
  pm.SetIdleTimeLimit(5);
  auto fx = small.start(pm);
  for (int i = 0; i < 30; ++i) pm.Update();
  fx->softkill();
  int updates = 0;
  while (!pm.effects().empty() && updates < 500) {
    int before = pm.GetParticlesInUse();
    pm.Update();
    ++updates;
    if (before == 0) {
      EXPECT_EQ(pm.GetParticlesInUse(), 0) << "no spawning after softkill";
    }
  }
  EXPECT_TRUE(pm.effects().empty());
  EXPECT_EQ(pm.GetParticlesInUse(), 0);
  EXPECT_LE(updates, 62 + 7);
  EXPECT_TRUE(fx->destroyed);
  // Both kills on an already destroyed effect are expected to do nothing.
  fx->hardkill();  // ended already: nothing happens
  fx->softkill();

  SmallEffect other;
  auto fx2 = other.start(pm);
  for (int i = 0; i < 10; ++i) pm.Update();
  ASSERT_GT(pm.GetParticlesInUse(), 0);
  // Hardkill removes the effect and its particles at once, without waiting for an update; a second
  // hardkill must be harmless.
  fx2->hardkill();
  EXPECT_TRUE(pm.effects().empty());
  EXPECT_EQ(pm.GetParticlesInUse(), 0);
  fx2->hardkill();
}

TEST(ParticleLife, IdleEffectEndsAfterTheLimit) {
  // An amount of 0 never spawns, so idletime grows by one per update; 100 idle updates are
  // tolerated under the manager's default limit.
  SmallEffect small(0);
  tlParticleManager pm(10);
  auto fx = small.start(pm);
  for (int i = 0; i < 100; ++i) pm.Update();
  EXPECT_EQ(fx->idletime, 100);
  EXPECT_EQ(fx->dead, 0);
  // Dead at the update at which idletime reaches 101; its emitters are flagged with it.
  pm.Update();
  EXPECT_EQ(fx->dead, 1);
  EXPECT_EQ(fx->emitters.at(0)->dead, 1);
  EXPECT_EQ(pm.effects().size(), 1u);
  // At the next update the emitters leave and the effect destroys itself.
  pm.Update();
  EXPECT_TRUE(fx->emitters.empty());
  EXPECT_TRUE(fx->destroyed);
  EXPECT_TRUE(pm.effects().empty());
}

TEST(ParticleLife, EffectsEndingTogetherLeaveAndTheRestKeepTheirOrder) {
  SmallEffect idle(0);
  SmallEffect busy;
  // Two of every three effects idle and end after 102 updates; the busy ones must stay in the
  // order they were started.
  tlParticleManager pm(40000);  // room for every busy effect's particles: none of them idles
  std::vector<const tlEffect*> kept;
  for (int i = 0; i < 1500; ++i) {
    if (i % 3 == 1) kept.push_back(busy.start(pm).get());
    else idle.start(pm);
  }
  for (int i = 0; i < 102; ++i) pm.Update();
  std::vector<const tlEffect*> left;
  for (const auto& e : pm.effects()) left.push_back(e.get());
  EXPECT_EQ(left, kept);
}

TEST(ParticleLife, SubEffectsRideOnParticlesAndScaleByTheirOwner) {
  SmallEffect small(60);
  SmallEffect sub(60);
  sub.effect->name = "pop";
  // The carried effect's alpha is its own 0.5 times its owner's 0.4, giving 0.2, while its
  // emission angle keeps its own 90 rather than taking the owner's 45.
  setGraph(sub.effect->graph(E::Alpha), {{0, 0.5f}});
  setGraph(small.effect->graph(E::Alpha), {{0, 0.4f}});
  setGraph(sub.effect->graph(E::EmissionAngle), {{0, 90}});
  setGraph(small.effect->graph(E::EmissionAngle), {{0, 45}});
  small.em().addeffect(sub.effect);
  tlParticleManager pm(300);
  auto fx = small.start(pm);
  for (int i = 0; i < 5; ++i) pm.Update();
  auto ps = particlesOf(*fx);
  ASSERT_FALSE(ps.empty());
  ASSERT_EQ(ps[0]->effects.size(), 1u);
  const tlEffect& carried = *ps[0]->effects[0];
  EXPECT_NEAR(carried.currentalpha, 0.2f, 1e-6);
  EXPECT_FLOAT_EQ(carried.currentemissionangle, 90);
  // getParticlecount includes particles of carried sub-effects, so it exceeds the owner's direct
  // particles.
  EXPECT_GT(fx->getParticlecount(), static_cast<int>(ps.size()));
  fx->hardkill();
  EXPECT_EQ(pm.GetParticlesInUse(), 0);
}

TEST(ParticleLife, PreloadedEffectKeepsTheClock) {
  SmallEffect small;
  tlParticleManager pm(100);
  for (int i = 0; i < 10; ++i) pm.Update();
  float clock = pm.CURRENT_TIME;
  small.effect->compile_all();
  auto fx = CopyEffect(small.effect, &pm, 0);
  // Preloading runs 60 updates on the effect alone: its age reaches 1000 ms while the manager's
  // clock stays where it was.
  pm.AddPreLoadedEffect(fx, 60);
  EXPECT_FLOAT_EQ(pm.CURRENT_TIME, clock);
  EXPECT_NEAR(fx->age, 1000, 0.1);
  EXPECT_EQ(pm.effects().size(), 1u);
  EXPECT_GT(pm.GetParticlesInUse(), 50);
}

TEST(ParticleLife, CopiesShareTablesAndNodesUntilChanged) {
  SmallEffect small;
  tlParticleManager pm(10);
  small.effect->compile_all();
  auto a = CopyEffect(small.effect, &pm, 0);
  auto b = CopyEffect(small.effect, &pm, 0);
  EXPECT_EQ(a->dob, pm.CURRENT_TIME);
  // std::as_const reads the graph without the non-const accessor, which would detach a private
  // copy and break the sharing checks.
  const Graph& source = std::as_const(*small.emitter).graph(G::Amount);
  // Running copies keep sharing their source's graphs.
  pm.addeffect(a);
  for (int i = 0; i < 10; ++i) pm.Update();
  ASSERT_GT(pm.GetParticlesInUse(), 0);
  EXPECT_TRUE(a->emitters[0]->graphs.sharedWith(small.emitter->graphs));
  EXPECT_TRUE(a->graphs.sharedWith(small.effect->graphs));
  EXPECT_TRUE(a->emitters[0]->graph(G::Amount).nodes.sharedWith(source.nodes));
  // Writing through the non-const accessor detaches a's node list and graph set, while b and the
  // source keep 60; the compiled table stays shared between a and b.
  a->emitters[0]->graph(G::Amount).nodes[0].value = 1;
  EXPECT_FALSE(std::as_const(*a->emitters[0]).graph(G::Amount).nodes.sharedWith(source.nodes));
  EXPECT_FALSE(a->emitters[0]->graphs.sharedWith(small.emitter->graphs));
  EXPECT_FLOAT_EQ(b->emitters[0]->graph(G::Amount).nodes[0].value, 60);
  EXPECT_FLOAT_EQ(source.nodes[0].value, 60);
  EXPECT_EQ(a->emitters[0]->graph(G::Amount).table, b->emitters[0]->graph(G::Amount).table);
  EXPECT_EQ(CopyEffect(nullptr, &pm, 0), nullptr);
}

TEST(ParticleEffect, OverridesAndEllipseArc) {
  struct Arc {
    float degrees;
    int offset;
  } arcs[] = {{360, -90}, {90, 45}, {45, 67}};
  tlEffect fx;
  for (const auto& a : arcs) {
    // Offsets follow 90 minus half the arc, truncated: 360 gives -90, 90 gives 45 and 45 gives
    // 67.5, stored as 67.
    fx.SetEllipseArc(a.degrees);
    EXPECT_EQ(fx.ellipseoffset, a.offset) << a.degrees;
  }
  // The arc is stored as a whole number, so 90.9 reads back as 90.
  fx.SetEllipseArc(90.9f);
  EXPECT_EQ(fx.GetEllipseArc(), 90);

  SmallEffect small;
  tlParticleManager pm(10);
  auto copy = small.start(pm);
  // The test expects setting the x size alone to set the current y size to 3 as well.
  copy->SetSizex(3);
  pm.Update();
  EXPECT_FLOAT_EQ(copy->currentsizex, 3);
  EXPECT_FLOAT_EQ(copy->currentsizey, 3);
  EXPECT_FLOAT_EQ(copy->z, 1);  // empty global zoom graph gives 1
  copy->SetEffectAlpha(0.25f);
  pm.Update();
  EXPECT_FLOAT_EQ(copy->currentalpha, 0.25f);
}

TEST(ParticleControl, AlphaRepeatWanderAndLockedAngle) {
  // Alpha falling 1 -> 0 over life, run twice with repeat 2: halfway through life it is back near 1.
  SmallEffect small;
  small.em().singleparticle = 1;
  small.em().oneshot = 1;
  // With alpharepeat 2 each run of the 1 to 0 graph takes half of the 60-update life, about 30
  // updates: sample 28 is near 0 and sample 33 is back near 1.
  small.em().alpharepeat = 2;
  setGraph(small.em().graph(G::Alpha), {{0, 1}, {1, 0}});
  tlParticleManager pm(10);
  auto fx = small.start(pm);
  std::vector<float> alphas;
  for (int i = 0; i < 60; ++i) {
    pm.Update();
    auto ps = particlesOf(*fx);
    if (!ps.empty()) alphas.push_back(ps[0]->alpha);
  }
  ASSERT_GE(alphas.size(), 40u);
  EXPECT_LT(alphas[28], 0.1f);   // end of the first run
  EXPECT_GT(alphas[33], 0.85f);  // the second run has started again near 1

  // Direction wander steps every second update at 60 Hz when there is a variation.
  SmallEffect wander;
  wander.em().singleparticle = 1;
  setGraph(wander.em().graph(G::DirectionVariation), {{0, 10}});
  setGraph(wander.em().graph(G::DirectionVariationOT), {{0, 1}});
  tlParticleManager pm2(10);
  auto fx2 = wander.start(pm2);
  std::vector<float> steps;
  for (int i = 0; i < 7; ++i) {
    pm2.Update();
    auto ps = particlesOf(*fx2);
    if (!ps.empty()) steps.push_back(ps[0]->randomdirection);
  }
  ASSERT_EQ(steps.size(), 7u);
  int changes = 0;
  for (std::size_t i = 1; i < steps.size(); ++i) changes += steps[i] != steps[i - 1];
  // Seven samples with a change every second update give three changes.
  EXPECT_EQ(changes, 3);

  // A locked angle that moves from 350 to 10 unwraps its old angle to -10.
  tlEmitter locked;
  tlEffect parentFx;
  locked.parentEffect = &parentFx;
  locked.lockedangle = 1;
  tlParticle p;
  p.relative = 0;
  p.lifetime = 1000;
  p.oldangle = 350;
  p.direction = 1;
  p.oldwx = 0;
  p.oldwy = 0;
  // This places the particle one unit from the origin at a heading of 10 degrees, with y pointing
  // up as negative, so the angle is worked out from its movement.
  p.wx = std::sin(10 * 3.14159265f / 180);
  p.wy = -std::cos(10 * 3.14159265f / 180);
  p.directionlocked = 1;
  locked.controlparticle(p);  // directionlocked: angle from offsets
  p.directionlocked = 0;
  locked.controlparticle(p);
  EXPECT_NEAR(p.angle, 10, 1e-3);
  // Unwrapping 350 to -10 makes the step to 10 come out as +20 rather than -340.
  EXPECT_NEAR(p.oldangle, -10, 1e-3);
}

TEST(ParticleControl, LineEndBehaviourWrapsWithoutAStreak) {
  SmallEffect small(6);
  small.effect->class_ = 2;
  small.effect->traverseedge = 1;
  small.effect->endbehaviour = 1;
  small.effect->handlecenter = 0;
  setGraph(small.effect->graph(E::Width), {{0, 50}});
  // The effect is a line of width 50, and particles that reach its end are wrapped back to its
  // start.
  setGraph(small.em().graph(G::BaseSpeed), {{0, 600}});  // 10 px per update along the line
  setGraph(small.em().graph(G::Velocity), {{0, 1}});
  setGraph(small.em().graph(G::GlobalVelocity), {{0, 1}});
  tlParticleManager pm(10);
  auto fx = small.start(pm);
  bool wrapped = false;
  for (int i = 0; i < 30 && !wrapped; ++i) {
    pm.Update();
    for (auto* p : particlesOf(*fx)) {
      EXPECT_TRUE(p->relative);
      EXPECT_EQ(p->directionlocked, 1);
      EXPECT_LE(p->x, 50);
      if (p->age > 0 && p->x < 5) {
        wrapped = true;
        // A wrapped particle must have oldx equal to its new x, so nothing is drawn across the
        // line from the end to the start.
        EXPECT_EQ(p->oldx, p->x);
      }
    }
  }
  EXPECT_TRUE(wrapped);
}

}  // namespace
}  // namespace particles
