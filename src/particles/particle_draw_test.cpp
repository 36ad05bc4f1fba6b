/*
 * Draws particles through tlParticleManager, onto a recording canvas and onto the headless
 * display. The checks cover layer order, the camera's zoom and offset, culling at the image
 * diameter, the alpha multiplier and the actual pixels produced. stillEffect builds a library
 * effect with one long-lived single particle per emitter. Each test copies that effect into a
 * manager with CopyEffect, adds it, updates twice, then calls DrawParticles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "particles/effects_library.h"
#include "particles/engine.h"
#include "particles/particles_test_support.h"
#include "platform/display.h"

namespace particles {
namespace {

using namespace particles::testing;

// One still particle of an 8 x 8 white square per emitter, on the given layers.
std::shared_ptr<tlEffect> stillEffect(std::vector<int> layers) {
  // The update frequency is set before any effect is built or compiled.
  SetUpdateFrequency(60);
  auto fx = CreateEffect(nullptr);
  fx->path = fx->name = "still";
  int n = 0;
  for (int layer : layers) {
    auto e = CreateParticle(fx.get());
    e->name = "e" + std::to_string(n++);
    e->path = "still/" + e->name;
    e->setimage(LoadSprite(platform::Pixmap(8, 8, 0xFFFFFFFF), 8, 8, 1));
    // With a single particle, each emitter shows exactly one particle, and that particle's life
    // restarts for as long as the emitter lives.
    e->singleparticle = 1;
    e->zlayer = layer;
    e->particlesrelative = 1;
    e->graph(EmitterGraph::SizeX).nodes[0].value = 8;
    e->graph(EmitterGraph::Life).nodes[0].value = 100000;
    // Red encodes the layer (0 for layer 0, 160 for layer 8), so each recorded draw shows which
    // emitter it came from.
    e->graph(EmitterGraph::R).nodes[0].value = static_cast<float>(layer * 20);
    fx->addEmitter(e);
  }
  // Graphs are compiled on the library effect before it is copied into a manager.
  fx->compile_all();
  return fx;
}

TEST(ParticleDraw, CameraCullingAndLayers) {
  RecordingCanvas recorder;
  tlParticleManager pm(10);
  pm.SetScreenSize(800, 600);
  pm.SetOrigin(400, 300, 1);
  // Emitter e0 sits on layer 8 and e1 on layer 0. The draw walks the layer lists in order, so e1's
  // particle is drawn first.
  auto fx = CopyEffect(stillEffect({8, 0}), &pm, 0);
  fx->SetPosition(10, 20);
  pm.addeffect(fx);
  pm.Update();
  pm.Update();
  pm.DrawParticles(1);
  ASSERT_EQ(recorder.draws.size(), 2u);
  EXPECT_EQ(recorder.draws[0].red, 0) << "layer 0 is drawn under layer 8";
  EXPECT_EQ(recorder.draws[1].red, 160);
  // With origin (400, 300) and zoom 1, world (10, 20) lands on screen at (10, 20).
  EXPECT_FLOAT_EQ(recorder.draws[0].x, 10);
  EXPECT_FLOAT_EQ(recorder.draws[0].y, 20);
  // 4 is half of the 8-pixel sprite.
  EXPECT_FLOAT_EQ(recorder.draws[0].handleX, 4);
  EXPECT_FLOAT_EQ(recorder.draws[0].scaleX, 1);
  // One DrawParticles call brackets all of its sprites in a single save/restore pair.
  EXPECT_EQ(recorder.saves, 1);
  EXPECT_EQ(recorder.restores, 1);

  // Zoom 2 puts world (10, 20) at (-380, -260): culled unless its diameter reaches the screen.
  recorder.draws.clear();
  pm.SetOrigin(400, 300, 2);
  pm.Update();
  pm.DrawParticles(1);
  EXPECT_TRUE(recorder.draws.empty());

  // Culling is strict at the diameter: with diameter D the particle at screen x = -D is not drawn.
  recorder.draws.clear();
  pm.SetOrigin(400, 300, 1);
  pm.Update();
  // The layer-0 list holds e1's particle, whose diameter sets the culling margin.
  const tlParticle* p = pm.firstInUse(0);
  ASSERT_NE(p, nullptr);
  float d = p->Image_Diameter;
  ASSERT_GT(d, 0);
  // x = -d + 1 lies just inside the margin, while x = -d sits exactly on it and is culled because
  // the bound is strict.
  for (float x : {-d + 1, -d}) {
    recorder.draws.clear();
    fx->SetPosition(x, 20);
    pm.Update();
    pm.Update();
    // Tween 1 draws the newest positions, and 0.5 is the alpha multiplier.
    pm.DrawParticles(1, 0.5f);
    bool drawn = false;
    for (auto& draw : recorder.draws) drawn |= draw.red == 0;
    EXPECT_EQ(drawn, x > -d) << x;
    for (auto& draw : recorder.draws) EXPECT_FLOAT_EQ(draw.alpha, 0.5f);  // the fader multiplier
  }
}

TEST(ParticleDraw, DrawsOnTheHeadlessDisplay) {
  platform::setHeadless(true);
  ASSERT_TRUE(platform::openDisplay(800, 600, 0, 60, 0));
  platform::setClearColor(0, 0, 0);
  platform::clearScreen();
  tlParticleManager pm(10);
  pm.SetScreenSize(800, 600);
  pm.SetOrigin(400, 300, 1);
  auto library = stillEffect({3});
  library->emitters[0]->blendmode = 3;
  // Replacing the compiled red table with one holding 255, and sharing that table with G and B,
  // makes the square draw white.
  library->emitters[0]->graph(EmitterGraph::R).table = std::make_shared<tlEmitterArray>(tlEmitterArray{{255}, 0, 0});
  library->emitters[0]->graph(EmitterGraph::G).table = library->emitters[0]->graph(EmitterGraph::R).table;
  library->emitters[0]->graph(EmitterGraph::B).table = library->emitters[0]->graph(EmitterGraph::R).table;
  // The copy is taken after the library's blend mode and tables are changed, so the copy carries
  // those changes.
  auto fx = CopyEffect(library, &pm, 0);
  fx->SetPosition(200, 150);
  pm.addeffect(fx);
  pm.Update();
  pm.Update();
  pm.DrawParticles(1);
  platform::presentFrame(0);
  platform::Pixmap frame = platform::captureFrame();
  platform::closeDisplay();
  ASSERT_EQ(frame.width(), 800);
  // The square's centre is white. Ten pixels to the right is beyond the 4-pixel half-width, so it
  // stays black.
  EXPECT_EQ(frame.pixel(200, 150) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(frame.pixel(210, 150) & 0xFFFFFF, 0u);
  EXPECT_EQ(frame.pixel(100, 100) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace particles
