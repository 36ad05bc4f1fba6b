/*
 * Test helpers that build small effects in code: a white dot sprite, graph node replacement, and a
 * one-emitter library effect (SmallEffect) whose start compiles it, copies it into a manager and
 * adds it. RecordingCanvas captures sprite and shape draws in place of real drawing, and
 * particlesOf lists an effect's particles through each emitter's sibling links.
 */
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "particles/effects_library.h"
#include "particles/engine.h"

// Small effects built in code for the particle engine's tests.
namespace particles::testing {

using G = EmitterGraph;
using E = EffectGraph;

inline std::shared_ptr<TAnimImage> dotShape(int size = 8, int frames = 1) {
  // The frames sit side by side, so the picture is size * frames pixels wide.
  platform::Pixmap picture(size * frames, size, 0xFFFFFFFF);
  return LoadSprite(picture, static_cast<float>(size), static_cast<float>(size), frames);
}

inline void setGraph(Graph& g, std::vector<std::pair<float, float>> nodes) {
  // Existing nodes are dropped, so the given list fully replaces the graph.
  g.nodes.clear();
  for (auto [frame, value] : nodes) g.add(frame, value);
}

// A library effect with one emitter: 60 Hz, amount as given, life 1000 ms, no motion.
struct SmallEffect {
  std::shared_ptr<tlEffect> effect = CreateEffect(nullptr);
  std::shared_ptr<tlEmitter> emitter;

  explicit SmallEffect(float amount = 60) {
    SetUpdateFrequency(60);
    effect->name = "small";
    effect->path = "small";
    auto e = CreateParticle(effect.get());
    e->name = "dots";
    e->path = "small/dots";
    e->setimage(dotShape());
    setGraph(e->graph(G::Amount), {{0, amount}});
    setGraph(e->graph(G::SizeX), {{0, 8}});
    effect->addEmitter(e);
    emitter = e;
  }
  tlEmitter& em() { return *emitter; }
  std::shared_ptr<tlEffect> start(tlParticleManager& pm, float x = 0, float y = 0) {
    // The effect is compiled on every start, so graph changes made through em() take effect.
    effect->compile_all();
    auto copy = CopyEffect(effect, &pm, 0);
    copy->SetPosition(x, y);
    pm.addeffect(copy);
    return copy;
  }
};

// A canvas that records what is drawn on it, installed for the scope's life.
struct RecordingCanvas final : ParticleCanvas {
  std::vector<SpriteDraw> draws;
  std::vector<ShapeDraw> shapes;
  int saves = 0, restores = 0;
  // This canvas is installed as the particle canvas for its lifetime. Copying is deleted so only
  // one instance ever uninstalls it.
  RecordingCanvas() { setParticleCanvas(this); }
  ~RecordingCanvas() override { setParticleCanvas(nullptr); }
  RecordingCanvas(const RecordingCanvas&) = delete;
  RecordingCanvas& operator=(const RecordingCanvas&) = delete;
  void saveState() override { ++saves; }
  void restoreState() override { ++restores; }
  void drawSprite(const SpriteDraw& d) override { draws.push_back(d); }
  void drawShape(const ShapeDraw& s) override { shapes.push_back(s); }
};

inline std::vector<const tlParticle*> particlesOf(const tlEffect& fx) {
  std::vector<const tlParticle*> out;
  for (auto& e : fx.emitters) {
    for (const tlParticle* p = e->firstParticle; p != nullptr; p = p->siblingNext) out.push_back(p);
  }
  return out;
}

}  // namespace particles::testing
