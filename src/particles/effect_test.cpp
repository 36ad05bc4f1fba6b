/*
 * Checks, under gtest, four behaviours of an effect and its emitters: how graph node lists are
 * sorted, how shapes are swapped in by image name, how particles are coloured when graphs are
 * evaluated directly, and how children are detached or cleared. Each test builds a SmallEffect
 * from the test support header. The tests that run particles make a tlParticleManager, start or
 * copy the effect into it, and call Update so that the emitter spawns.
 */
#include <gtest/gtest.h>

#include <set>

#include "particles/particles_test_support.h"

namespace particles {
namespace {

using namespace particles::testing;

// True when node frames never decrease from one node to the next; an empty or single-node graph
// counts as ordered.
bool inFrameOrder(const Graph& g) {
  for (std::size_t i = 1; i < g.nodes.size(); ++i) {
    if (g.nodes[i - 1].frame > g.nodes[i].frame) return false;
  }
  return true;
}

TEST(EffectGraphs, SortallOrdersNodeListsByFrame) {
  SmallEffect small;
  // Frames 100, 0, 50, 50 carry values 1 to 4. A stable sort gives 0, 50, 50, 100, so the two
  // frame-50 nodes must come out as values 3 then 4, which the checks below read.
  for (Graph& g : small.effect->graphs) setGraph(g, {{100, 1}, {0, 2}, {50, 3}, {50, 4}});
  // Frames 1 then 0 stay out of order until the emitter sorts its own graphs.
  for (Graph& g : small.em().graphs) setGraph(g, {{1, 1}, {0, 2}});
  small.effect->sortall();
  for (const Graph& g : small.effect->graphs) {
    ASSERT_TRUE(inFrameOrder(g));
    // Nodes on the same frame keep their order.
    EXPECT_FLOAT_EQ(g.nodes[1].value, 3);
    EXPECT_FLOAT_EQ(g.nodes[2].value, 4);
  }
  EXPECT_FALSE(inFrameOrder(small.em().graph(G::Amount))) << "the effect sorts its own lists only";

  small.em().sortall();
  // The seven graphs tlEmitter::sortall leaves as they are; every other emitter graph must come
  // out ordered.
  const std::set<G> kept{G::BaseWeight,           G::Weight,  G::WeightVariation, G::Direction, G::DirectionVariation,
                         G::DirectionVariationOT, G::Splatter};
  for (std::size_t i = 0; i < kEmitterGraphCount; ++i) {
    auto g = static_cast<G>(i);
    EXPECT_EQ(inFrameOrder(small.em().graph(g)), kept.count(g) == 0) << kEmitterGraphFamilies[i].element;
  }
}

TEST(EffectGraphs, AssignshapesMatchesImageNamesIgnoringCase) {
  SmallEffect small;
  auto second = CreateParticle(small.effect.get());
  small.effect->addEmitter(second);
  auto third = CreateParticle(small.effect.get());
  small.effect->addEmitter(third);
  // The upper-case name still matches "dot.png", because the shape match ignores case.
  small.em().image->name = "Dot.PNG";
  second->setimage(dotShape(4));
  second->image->name = "spark.png";
  auto dot = dotShape(16);
  dot->name = "dot.png";
  auto other = dotShape(2);
  other->name = "ring.png";
  small.effect->assignshapes({other, dot});
  EXPECT_EQ(small.em().image, dot);
  // setimage sets the max width to half the shape's width, so a 16-wide shape gives 8.
  EXPECT_FLOAT_EQ(small.em().AABB_ParticleMaxWidth, 8) << "extents follow the new shape";
  // This emitter had a shape, but the list has none named spark.png, so it is left with none.
  EXPECT_EQ(second->image, nullptr) << "no shape of that name";
  EXPECT_EQ(third->image, nullptr);
}

TEST(EffectGraphs, RandomColourUnderDirectEvaluationReadsTheParticlesLife) {
  SmallEffect small(600);
  small.em().randomcolor = 1;
  // Red, green and blue all run from 0 to 255, so every particle should come out grey.
  for (G g : {G::R, G::G, G::B}) setGraph(small.em().graph(g), {{0, 0}, {1, 255}});
  tlParticleManager pm(100);
  // Mode 1 makes refreshTableViews set direct evaluation, so graphs are interpolated instead of
  // read from compiled tables.
  pm.SetUpdateMode(1);
  auto fx = CopyEffect(small.effect, &pm, 0);  // never compiled
  pm.addeffect(fx);
  pm.Update();
  auto ps = particlesOf(*fx);
  ASSERT_EQ(ps.size(), 10u);
  std::set<int> reds;
  for (const tlParticle* p : ps) {
    reds.insert(p->red);
    EXPECT_EQ(p->green, p->red);
    EXPECT_EQ(p->blue, p->red);
  }
  // With ten particles, more than five distinct reds shows that each one sampled its own point.
  EXPECT_GT(reds.size(), 5u) << "one random moment of each particle's life";
}

TEST(EffectTree, RemoveChildAndClearChildren) {
  SmallEffect small(600);
  tlParticleManager pm(100);
  auto fx = small.start(pm);
  pm.Update();
  tlEmitter& emitter = *fx->emitters[0];
  // One update spawns ten particles, all counted by the manager's pool.
  ASSERT_EQ(pm.GetParticlesInUse(), 10);
  EXPECT_EQ(fx->GetChildren(), std::vector<tlEntity*>{&emitter});
  EXPECT_EQ(emitter.GetChildren().size(), 10u);

  // Clearing an emitter's children gives its particles back to the pool.
  emitter.ClearChildren();
  EXPECT_EQ(pm.GetParticlesInUse(), 0);
  EXPECT_EQ(emitter.childcount, 0);
  EXPECT_TRUE(emitter.GetChildren().empty());
  pm.Update();
  EXPECT_EQ(pm.GetParticlesInUse(), 10) << "the emitter goes on spawning";

  // Holding a shared pointer keeps the emitter alive after it leaves fx->emitters.
  auto held = fx->emitters[0];
  fx->RemoveChild(*held);
  EXPECT_TRUE(fx->emitters.empty());
  EXPECT_EQ(fx->childcount, 0);
  EXPECT_EQ(held->parent, nullptr);
  held->ClearChildren();
  EXPECT_EQ(pm.GetParticlesInUse(), 0);
  fx->RemoveChild(*held);  // no longer a child: nothing happens
  EXPECT_EQ(fx->childcount, 0);
}

}  // namespace
}  // namespace particles
