// Updating and drawing a particle manager of 20,000 live particles. Reports particles per millisecond.
#include <benchmark/benchmark.h>

#include "particles/effects_library.h"
#include "particles/engine.h"

namespace {

using particles::EmitterGraph;

// Counts sprite calls instead of drawing them, so the draw benchmark times the manager's own
// per-particle work without a renderer behind it.
struct NullCanvas final : particles::ParticleCanvas {
  long draws = 0;
  void drawSprite(const particles::SpriteDraw&) override { ++draws; }
};

// Ten effects whose emitters keep about 2,000 particles each alive: 1,000 per second living 2 s, moving,
// spinning, fading, scaling and changing colour over life.
struct Scene {
  std::shared_ptr<particles::tlParticleManager> pm = particles::CreateParticleManager(20000);
  // Keeps each copied effect owned for the scene's lifetime, alongside the manager that updates
  // it.
  std::vector<std::shared_ptr<particles::tlEffect>> running;

  Scene() {
    particles::SetUpdateFrequency(60);
    // A fixed seed makes every run spawn the same particles, so results from different runs
    // compare.
    particles::seedParticleRandom(7);
    pm->SetScreenSize(800, 600);
    pm->SetOrigin(400, 300, 1);
    auto library = particles::CreateEffect(nullptr);
    library->path = library->name = "bench";
    library->class_ = 1;
    library->graph(particles::EffectGraph::Width).nodes[0].value = 700;
    library->graph(particles::EffectGraph::Height).nodes[0].value = 500;
    auto e = particles::CreateParticle(library.get());
    e->path = "bench/e";
    platform::Pixmap dot(16, 16, 0xFFFFFFFF);
    e->setimage(particles::LoadSprite(dot, 16, 16, 1));
    // Clears the graph before adding, so each graph holds exactly the listed (position, value)
    // nodes and none it already had.
    auto set = [&](EmitterGraph g, std::vector<std::pair<float, float>> nodes) {
      e->graph(g).nodes.clear();
      for (auto [f, v] : nodes) e->add(g, f, v);
    };
    set(EmitterGraph::Amount, {{0, 1000}});
    set(EmitterGraph::Life, {{0, 2000}});
    set(EmitterGraph::SizeX, {{0, 16}});
    set(EmitterGraph::BaseSpeed, {{0, 40}});
    set(EmitterGraph::VelVariation, {{0, 20}});
    set(EmitterGraph::Velocity, {{0, 1}, {1, 0.3f}});
    set(EmitterGraph::BaseSpin, {{0, 90}});
    set(EmitterGraph::Alpha, {{0, 0}, {0.1f, 1}, {1, 0}});
    set(EmitterGraph::ScaleX, {{0, 1}, {1, 0.3f}});
    set(EmitterGraph::R, {{0, 255}, {1, 120}});
    set(EmitterGraph::G, {{0, 220}, {1, 60}});
    set(EmitterGraph::B, {{0, 120}, {1, 20}});
    set(EmitterGraph::BaseWeight, {{0, 30}});
    set(EmitterGraph::Weight, {{0, 1}});
    set(EmitterGraph::DirectionVariation, {{0, 2}});
    set(EmitterGraph::DirectionVariationOT, {{0, 1}});
    library->addEmitter(e);
    // Compiled once on the library effect, before the ten copies are taken from it.
    library->compile_all();
    for (int i = 0; i < 10; ++i) {
      auto fx = particles::CopyEffect(library, pm.get(), 0);
      fx->SetPosition(400, 300);
      pm->addeffect(fx);
      running.push_back(fx);
    }
    // At 60 updates a second, 150 updates is 2.5 s, longer than the 2 s life, so births and deaths
    // have balanced before timing starts.
    for (int i = 0; i < 150; ++i) pm->Update();  // reach the steady state
  }
};

void BM_ParticleUpdate(benchmark::State& state) {
  Scene scene;
  long particles = 0;
  for (auto _ : state) {
    scene.pm->Update();
    // Summed over iterations; the kIsRate counter below divides by elapsed seconds, and the extra
    // division by 1000 turns particles per second into particles per millisecond.
    particles += scene.pm->GetParticlesInUse();
  }
  state.counters["live"] = scene.pm->GetParticlesInUse();
  state.counters["particles_per_ms"] =
      benchmark::Counter(static_cast<double>(particles) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMillisecond);

void BM_ParticleDraw(benchmark::State& state) {
  Scene scene;
  NullCanvas canvas;
  particles::setParticleCanvas(&canvas);
  // Each iteration draws every live particle, so the work done is the live count times the
  // iteration count, as the rate below uses.
  for (auto _ : state) scene.pm->DrawParticles(1);
  // Unset before the local canvas goes out of scope, so no pointer to it is left behind.
  particles::setParticleCanvas(nullptr);
  state.counters["live"] = scene.pm->GetParticlesInUse();
  state.counters["particles_per_ms"] = benchmark::Counter(
      static_cast<double>(scene.pm->GetParticlesInUse()) * static_cast<double>(state.iterations()) / 1000.0,
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParticleDraw)->Unit(benchmark::kMillisecond);

}  // namespace
