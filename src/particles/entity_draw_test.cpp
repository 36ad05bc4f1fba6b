/*
 * Tests drawing through a recording canvas. It checks that a running effect's particle is drawn at
 * tweened world positions, that single entities pick their wrapped frame, handle and scale, that
 * the debug outlines follow boxes and radii, and that an emitter draws one frame of its shape. The
 * expected numbers come from the particle's 1 px step between two updates, and from a sheet that
 * is 8 x 8 with four frames.
 */
#include <gtest/gtest.h>

#include "particles/particles_test_support.h"

namespace particles {
namespace {

using namespace particles::testing;

// A particle of a running effect at (100, 100) moving right at 60 px a second (1 px an update).
struct MovingParticle {
  SmallEffect small;
  tlParticleManager pm{10};
  std::shared_ptr<tlEffect> fx;
  tlParticle* particle = nullptr;

  // After two updates the particle has oldwx 100 and wx 101, which the tests below rely on.
  MovingParticle() {
    small.em().singleparticle = 1;
    setGraph(small.em().graph(G::BaseSpeed), {{0, 60}});
    setGraph(small.em().graph(G::Velocity), {{0, 1}});
    setGraph(small.effect->graph(E::EmissionAngle), {{0, 90}});
    fx = small.start(pm, 100, 100);
    pm.Update();
    pm.Update();
    particle = fx->emitters[0]->firstParticle;
  }
};

TEST(EntityRender, DrawsTheTreeAtTweenedWorldPositions) {
  RecordingCanvas canvas;
  MovingParticle m;
  ASSERT_NE(m.particle, nullptr);
  ASSERT_FLOAT_EQ(m.particle->wx, 101);
  ASSERT_FLOAT_EQ(m.particle->oldwx, 100);
  // Pool particles are switched off for Render; the walk still reaches them.
  m.fx->Render(1);
  EXPECT_TRUE(canvas.draws.empty());
  m.particle->SetOKToRender(1);
  // Half a tween between 100 and 101 lands at 100.5; y stays at 100 because the motion is purely
  // to the right.
  m.fx->Render(0.5f);
  ASSERT_EQ(canvas.draws.size(), 1u);
  EXPECT_FLOAT_EQ(canvas.draws[0].x, 100.5f);
  EXPECT_FLOAT_EQ(canvas.draws[0].y, 100);
  EXPECT_EQ(canvas.draws[0].sheet, m.particle->avatar);
  EXPECT_FLOAT_EQ(canvas.draws[0].handleX, 4);  // the emitter centres its particles

  // CaptureAll makes every entity of the tree its own previous state.
  m.fx->CaptureAll();
  EXPECT_FLOAT_EQ(m.particle->oldwx, 101);
  EXPECT_FLOAT_EQ(m.fx->emitters[0]->oldwx, m.fx->emitters[0]->wx);
}

TEST(EntityRender, FrameHandleAndScaleOfOneEntity) {
  auto sheet = dotShape(8, 4);
  struct Case {
    const char* name;
    int animating;
    float oldFrame, frame, tween;
    int expected;
  } cases[] = {
      {"still", 0, 0, 5.5f, 1, 1},           {"tweened", 1, 2, 3, 0.5f, 2},
      {"backwards past 0", 1, -1, -1, 1, 3}, {"still and negative", 0, 0, -0.5f, 1, 3},
      {"many laps", 1, 0, 41, 1, 1},
  };
  // Each case draws one entity on a sheet of four frames. 5.5 wraps to 1; 2 to 3 at half a tween
  // is 2.5, so frame 2; -1 and -0.5 both wrap to 3; and 41 wraps to 1.
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    tlEntity e;
    e.avatar = sheet.get();
    e.animating = c.animating;
    e.oldcurrentframe = c.oldFrame;
    e.currentframe = c.frame;
    e.Render(c.tween);
    ASSERT_EQ(canvas.draws.size(), 1u) << c.name;
    EXPECT_EQ(canvas.draws[0].frame, c.expected) << c.name;
  }
  RecordingCanvas canvas;
  tlEntity e;
  e.avatar = sheet.get();
  e.autocenter = 0;
  e.handlex = 1;
  e.handley = 2;
  e.scalex = e.oldscalex = 2;
  e.z = e.oldz = 1.5f;
  e.angle = 30;
  // A tween of 1 takes only the current values, so the unset old angle does not matter. Scale x is
  // 2 times z 1.5, which gives 3, and scale y comes out as z alone.
  e.Render(1);
  ASSERT_EQ(canvas.draws.size(), 1u);
  EXPECT_FLOAT_EQ(canvas.draws[0].handleX, 1);
  EXPECT_FLOAT_EQ(canvas.draws[0].handleY, 2);
  EXPECT_FLOAT_EQ(canvas.draws[0].scaleX, 3);
  EXPECT_FLOAT_EQ(canvas.draws[0].scaleY, 1.5f);
  EXPECT_FLOAT_EQ(canvas.draws[0].rotation, 30);
}

TEST(EntityRender, DebugOutlinesOfBoxesAndRadii) {
  RecordingCanvas canvas;
  MovingParticle m;
  const tlParticle& p = *m.particle;
  // The box is at x 97 with width 8 because the particle, 1 px right of the effect with a box of
  // -4 to 4, widens the effect's box to -3 to 5.
  m.pm.DrawBoundingBoxes();
  // The effect's box grows to enclose its particle's 8 x 8 box, one pixel to the right of the effect.
  ASSERT_EQ(canvas.shapes.size(), 1u);
  const ShapeDraw& box = canvas.shapes[0];
  EXPECT_EQ(box.kind, ShapeDraw::Kind::Box);
  EXPECT_FLOAT_EQ(box.x, 97);
  EXPECT_FLOAT_EQ(box.y, 96);
  EXPECT_FLOAT_EQ(box.width, 8);
  EXPECT_FLOAT_EQ(box.height, 8);
  EXPECT_EQ(box.green, 255);
  EXPECT_FLOAT_EQ(box.alpha, 0.1f);

  p.DrawImageBoundary();
  m.fx->DrawEntityBoundary();
  ASSERT_EQ(canvas.shapes.size(), 3u);
  const ShapeDraw& image = canvas.shapes[1];
  ASSERT_GT(p.Image_Radius, 0);
  EXPECT_EQ(image.kind, ShapeDraw::Kind::Ellipse);
  EXPECT_FLOAT_EQ(image.x, p.wx - p.Image_Radius);
  EXPECT_FLOAT_EQ(image.width, 2 * p.Image_Radius);
  EXPECT_FLOAT_EQ(image.alpha, 0.5f);
  // The effect's radius reaches the particle's far edge: 1 px away plus the particle's radius.
  EXPECT_NEAR(canvas.shapes[2].width, 2 * (1 + p.Image_Radius), 1e-4);
}

TEST(EntityRender, EmitterDrawsItsCurrentShapeFrame) {
  RecordingCanvas canvas;
  tlEmitter e;
  // Frames wrap both ways: 3 forward gives 0, and back again gives 3. The scale is 16 and 32 over
  // the 8 x 8 sheet, and handle, alpha and red are the draw's defaults, since drawcurrentframe
  // sets none of them.
  e.drawcurrentframe(0, 0, 10, 10);
  EXPECT_TRUE(canvas.draws.empty()) << "no image, nothing drawn";
  e.setimage(dotShape(8, 4));
  e.blendmode = 4;
  e.setframe(3);
  e.nextframe();
  EXPECT_EQ(e.getframe(), 0);
  e.previousframe();
  EXPECT_EQ(e.getframe(), 3);
  e.drawcurrentframe(10, 20, 16, 32);
  ASSERT_EQ(canvas.draws.size(), 1u);
  const SpriteDraw& d = canvas.draws[0];
  EXPECT_EQ(d.frame, 3);
  EXPECT_FLOAT_EQ(d.x, 10);
  EXPECT_FLOAT_EQ(d.y, 20);
  EXPECT_FLOAT_EQ(d.scaleX, 2);
  EXPECT_FLOAT_EQ(d.scaleY, 4);
  EXPECT_FLOAT_EQ(d.handleX, 0);
  EXPECT_FLOAT_EQ(d.alpha, 1);
  EXPECT_EQ(d.red, 255);
  EXPECT_EQ(d.blendMode, 4);
}

}  // namespace
}  // namespace particles
