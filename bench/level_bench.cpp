// The match-three level screen on the software renderer, headless, one core: the time to load a
// level behind its loading bar, and one logic step plus one drawn frame of a busy board (the solver
// playing, so tiles swap, fall and cascade; board effects; 2,000 live particles kept up by a
// particle manager of the bench's own beside the board's) as a share of the 16.7 ms frame, the
// frame's drawing flushed through the renderer. Targets: load under 300 ms; step and frame
// together at most 15 % of the frame. load_ms is the loading work; load_with_bar_ms adds the
// loading bar's own frames (it advances 2 points a step, so it shows for at least 50 steps).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"
#include "app/screens.h"
#include "games/matchthree/match_three.h"
#include "games/matchthree/solver_driver.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/random.h"
#include "ui/fader.h"
#include "ui/loader.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 600;

class BusyMatchThree : public games::tMatchThree {
 public:
  explicit BusyMatchThree(int liveParticles) : liveParticles_(liveParticles) {}
  double loadMs = 0;
  double loadWithBarMs = 0;
  double logicMs = 0;
  double drawMs = 0;
  int frames = 0;
  long long particlesSeen = 0;

  void initialise() override {
    {
      // The loading work alone: the same level made once with no loading screen.
      std::unique_ptr<ui::tLoader> bar = std::move(ui::loader);
      games::tMatchThree probe;
      const auto start = Clock::now();
      probe.initialise();
      loadMs = msSince(start);
      ui::loader = std::move(bar);
    }
    const auto start = Clock::now();
    tMatchThree::initialise();
    loadWithBarMs = msSince(start);
    crowd_ = particles::CreateParticleManager(std::max(liveParticles_, 1));
    crowd_->SetScreenSize(800, 600);
    crowd_->SetOrigin(400, 300, 1);
  }
  void updateLogic() override {
    matchthree::injectPointerActions(driver_.next(board));
    const auto start = Clock::now();
    tMatchThree::updateLogic();
    keepCrowd();
    crowd_->Update();
    if (measuring()) logicMs += msSince(start);
  }
  void drawScreen() override {
    const auto start = Clock::now();
    tMatchThree::drawScreen();
    crowd_->DrawParticles(1.0f, fader->alpha);
    SDL_RenderFlush(SDL_GetRenderer(platform::displayWindow()));
    if (measuring()) {
      drawMs += msSince(start);
      particlesSeen += crowd_->GetParticlesInUse() + particleManager->GetParticlesInUse();
    }
    ++frames;
  }
  bool loopDone() const override { return frames >= kWarmUpFrames + kMeasuredFrames || tMatchThree::loopDone(); }

 private:
  bool measuring() const { return frames >= kWarmUpFrames; }
  // New sparks over the board while fewer than 2,000 particles live.
  void keepCrowd() {
    const auto source = library ? library->GetEffect("sparks") : nullptr;
    if (!source) return;
    const int missing = liveParticles_ - crowd_->GetParticlesInUse();
    for (int i = 0; i < missing / 40 && i < 20; ++i) {
      auto effect = particles::CopyEffect(source, crowd_.get(), 0);
      effect->SetPosition(platform::randomFloatBetween(60, 600), platform::randomFloatBetween(60, 540));
      crowd_->addeffect(effect);
    }
  }
  int liveParticles_;
  matchthree::tSolverDriver driver_;
  std::shared_ptr<particles::tlParticleManager> crowd_;
};

class BenchFactory : public app::ScreenFactory {
 public:
  explicit BenchFactory(int liveParticles) : level(std::make_shared<BusyMatchThree>(liveParticles)) {}
  std::shared_ptr<BusyMatchThree> level;
  std::shared_ptr<app::tScreen> create(const app::ScreenRequest& request) override {
    return request.kind == app::ScreenKind::MatchThree ? level : nullptr;
  }
};

void BM_MatchThreeLevelScreen(benchmark::State& state) {
  const std::string folder = (std::filesystem::temp_directory_path() / "qh-level-bench").string();
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    BenchFactory factory(static_cast<int>(state.range(1)));
    platform::HarnessOptions options;
    platform::Harness harness(options);
    app::RunOptions run;
    run.headless = true;
    run.virtualClock = true;
    run.userDataRoot = folder;
    run.startLevel = static_cast<int>(state.range(0));
    app::runLevel(run, factory);
    const BusyMatchThree& m = *factory.level;
    const double perFrame = (m.logicMs + m.drawMs) / kMeasuredFrames;
    state.counters["load_ms"] = m.loadMs;
    state.counters["load_with_bar_ms"] = m.loadWithBarMs;
    state.counters["logic_ms"] = m.logicMs / kMeasuredFrames;
    state.counters["draw_ms"] = m.drawMs / kMeasuredFrames;
    state.counters["frame_share_pct"] = perFrame / (1000.0 / 60.0) * 100;
    state.counters["live_particles"] = static_cast<double>(m.particlesSeen) / kMeasuredFrames;
  }
  std::filesystem::remove_all(folder);
}
// Arguments: the level, the live particles kept up beside the board's own (0 shows the board alone).
BENCHMARK(BM_MatchThreeLevelScreen)
    ->Args({1, 2000})
    ->Args({72, 2000})
    ->Args({72, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
