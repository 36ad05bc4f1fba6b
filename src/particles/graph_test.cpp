/*
 * Tests the screen-angle and vector helpers, and the Graph attribute curves. It covers direct
 * evaluation with interpolate, clamping of curve handles to a family's range, and the compiled
 * lookup tables built by compileBase or compileOverLife and read by get or getOverLife. The
 * expected numbers pin down the current node walk exactly, so a change to how segments start or
 * how tables are sampled will show up here.
 */
#include <gtest/gtest.h>

#include "particles/engine.h"
#include "particles/graph_families.h"
#include "particles/vector2.h"

namespace particles {
namespace {

// A base family with range 0..20, the Base step and an empty value of 0, for tests where the
// family does not matter.
const GraphFamily kPlain{"T", GraphKind::Base, 0, 20, SampleStep::Base, 0, true};

TEST(ParticleMaths, DirectionsAndRotationFollowTheScreen) {
  struct Case {
    float tx, ty, expected;
  } cases[] = {{0, -1, 0}, {1, 0, 90}, {0, 1, 180}, {-1, 0, 270}, {1, -1, 45}};
  // Target (1, -1) is up and to the right, so it lies halfway between 0 (up) and 90 (right).
  for (const auto& c : cases) EXPECT_NEAR(GetDirection(0, 0, c.tx, c.ty), c.expected, 1e-4) << c.tx << "," << c.ty;
  // A positive rotation turns clockwise on screen: (10, 0) rotated by 90 lands below the origin.
  tlVector2 v = tlMatrix2::rotation(90).transformvector({10, 0});
  EXPECT_NEAR(v.x, 0, 1e-5);
  EXPECT_NEAR(v.y, 10, 1e-5);
  // A zero vector must stay zero through Unit and Normalise instead of dividing by its zero
  // length.
  tlVector2 zero;
  EXPECT_EQ(zero.Unit().x, 0);
  zero.Normalise();
  EXPECT_EQ(zero.y, 0);
  int gw, gh, across, down;
  // 16 frames of 32x32 cover an area of 16384. The width doubles up to 128 (128*128 = 16384),
  // giving 4 frames across. The height grows 32, 64, 96, 128 until 128*128 covers the area, giving
  // 4 frames down.
  GetPow2GridSize(32, 32, 16, gw, gh, across, down);
  EXPECT_EQ(gw, 128);
  EXPECT_EQ(gh, 128);
  EXPECT_EQ(across, 4);
  EXPECT_EQ(down, 4);
}

TEST(AttributeGraph, EvaluationFollowsTheNodeWalk) {
  Graph line;
  line.add(0, 10);
  line.add(100, 20);
  // The segment runs 101 frames, from -1 to 100, so frame 0 is 1/101 of the way from 10 to 20.
  EXPECT_NEAR(line.interpolate(0, kPlain), 10 + 10.0 / 101, 1e-4);  // the segment starts at frame -1
  // Frame 50 is 51 frames past the segment start at -1.
  EXPECT_NEAR(line.interpolate(50, kPlain), 10 + 10.0 * 51 / 101, 1e-4);
  EXPECT_FLOAT_EQ(line.interpolate(100, kPlain), 20);
  // Past the last node the value holds at that node's value.
  EXPECT_FLOAT_EQ(line.interpolate(5000, kPlain), 20);

  Graph single;
  single.add(0, 5);
  EXPECT_FLOAT_EQ(single.interpolate(77, kPlain), 5);

  Graph late;
  late.add(40, 8);
  // At frame 20, halfway to the node at 40, the ramp from 0 has reached 8 * 20 / 40 = 4.
  EXPECT_FLOAT_EQ(late.interpolate(20, kPlain), 4);  // ramps from 0 at frame 0

  Graph step;
  step.add(0, 1);
  step.add(50, 1);
  // Two nodes share frame 50. Evaluation at 50 takes the later node's 9, while frame 49 stays on
  // the flat segment at 1.
  step.add(50, 9);
  EXPECT_FLOAT_EQ(step.interpolate(50, kPlain), 9);
  EXPECT_LT(step.interpolate(49, kPlain), 1.0001f);

  Graph empty;
  // An empty graph reads as its family's empty value: 0 for kPlain and 1 for global zoom.
  EXPECT_EQ(empty.interpolate(10, kPlain), 0);
  EXPECT_EQ(empty.interpolate(10, kEffectGraphFamilies[static_cast<std::size_t>(EffectGraph::GlobalZ)]), 1.0f);
}

TEST(AttributeGraph, CurvesAreClampedStraightSegmentsAreNot) {
  const GraphFamily alpha{"A", GraphKind::Base, 0, 1, SampleStep::Base, 0, true};
  Graph curved;
  curved.add(0, 0.5f).SetCurvePoints(0, 0.5f, 50, 5);  // right handle far above the range
  curved.add(100, 0.5f);
  // The handle pulls the curve above alpha's range, so its value is clamped to the maximum of 1.
  EXPECT_FLOAT_EQ(curved.interpolate(50, alpha), 1.0f);
  Graph straight;
  straight.add(0, 2);
  straight.add(100, 2);
  // A straight segment between two nodes of 2 is not clamped, even though alpha's range tops out
  // at 1.
  EXPECT_FLOAT_EQ(straight.interpolate(50, alpha), 2);
  // A curve whose value comes out exactly 0 (here clamped up to the range's 0) reads as straight.
  Graph zeroCurve;
  zeroCurve.add(0, 0).SetCurvePoints(0, 0, 50, -1000);
  zeroCurve.add(100, 10);
  // With the curve ignored, the line runs from 0 at frame -1 to 10 at frame 100, so frame 49 is
  // 50/101 of the way.
  EXPECT_NEAR(zeroCurve.interpolate(49, kPlain), 10.0 * 50 / 101, 1e-4);
  // Size-y-variation clamps curves to 0..0, so they read as straight.
  const GraphFamily& sizeYVar = kEmitterGraphFamilies[static_cast<std::size_t>(EmitterGraph::SizeYVariation)];
  Graph var;
  var.add(0, 0).SetCurvePoints(0, 0, 30, 90);
  var.add(100, 10);
  EXPECT_NEAR(var.interpolate(49, sizeYVar), 10.0 * 50 / 101, 1e-4);
}

TEST(AttributeGraph, CompiledTableSizesAndReads) {
  // Each case is the frame of the second node (0 means only one node), the family's step, and the
  // table size the compile should produce.
  struct Case {
    float lastFrame;
    SampleStep step;
    std::size_t entries;
  } cases[] = {{100, SampleStep::Base, 5},
               {1000, SampleStep::Base, 35},
               {500, SampleStep::Overtime, 501},
               {0, SampleStep::Base, 1}};
  for (const auto& c : cases) {
    GraphFamily s = kPlain;
    s.step = c.step;
    Graph g;
    g.add(0, 1);
    if (c.lastFrame > 0) g.add(c.lastFrame, 3);
    g.compileBase(s);
    // The recorded sizes are 5 for a last frame of 100, 35 for 1000, 501 for 500 with the Overtime
    // step, and 1 for a lone node.
    EXPECT_EQ(g.table->changes.size(), c.entries) << c.lastFrame;
    // A read far past the end returns the last compiled entry.
    EXPECT_FLOAT_EQ(g.get(100000), g.table->changes.back());
  }
  Graph line;
  line.add(0, 10);
  line.add(100, 20);
  line.compileBase(kPlain);
  // With the Base step over 0..100, entry 1 holds the value at frame 30, and entry 4 is the final
  // value of 20.
  EXPECT_FLOAT_EQ(line.get(1), line.interpolate(30, kPlain));
  EXPECT_FLOAT_EQ(line.get(4), 20);

  Graph empty;
  empty.compileBase(kPlain);
  // An empty graph still compiles to one entry, which holds its empty value of 0, and a read past
  // it returns that same 0.
  EXPECT_EQ(empty.table->changes.size(), 1u);
  EXPECT_EQ(empty.get(3), 0);

  const GraphFamily overLife{"O", GraphKind::OverLife, 0, 20, SampleStep::Overtime, 0, true};
  Graph fade;
  fade.add(0, 0);
  fade.add(1, 1000);
  // Compiling over a longest life of 1000 with the Overtime step gives 1001 entries, and the table
  // records that life.
  fade.compileOverLife(overLife, 1000);
  EXPECT_EQ(fade.table->changes.size(), 1001u);
  EXPECT_EQ(fade.table->life, 1000);
  EXPECT_FLOAT_EQ(fade.getOverLife(250, 500), fade.table->changes[500]);
  EXPECT_FLOAT_EQ(fade.getOverLife(250, 0), fade.table->changes[0]);
  // Reading 900 against 500 runs past the table and gives the final node's 1000. A second argument
  // of 0 reads the first entry.
  EXPECT_FLOAT_EQ(fade.getOverLife(900, 500), 1000);

  // A node at a frame of a billion does not ask for a billion samples.
  Graph huge;
  huge.add(0, 1);
  huge.add(1e9f, 2);
  huge.compileBase(kPlain);
  EXPECT_LE(huge.table->changes.size(), static_cast<std::size_t>(kMaxTableEntries));
  Graph longLife;
  longLife.add(0, 1);
  longLife.add(1, 2);
  // The entry cap also bounds an over-life table when the longest life is huge.
  longLife.compileOverLife(overLife, 1e9f);
  EXPECT_LE(longLife.table->changes.size(), static_cast<std::size_t>(kMaxTableEntries));
}

}  // namespace
}  // namespace particles
