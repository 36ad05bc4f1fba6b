// The alchemy tubes level screen on the software renderer, headless, through the real level start
// (run it pinned to one core: taskset -c N build-rel/qh-bench --benchmark_filter=Tubes).
//
// BM_TubesEveryBlobMoving: one logic step plus one drawn frame as a share of the 16.7 ms frame, on
// the largest tubes level with the solver's tubes, the cog at x2 and the large vat's whole pool let
// out one blob every few steps and refilled when it runs dry, so that every blob of the level (and
// more) is in the tubes at once, with steam, splashes and the flasks boiling. `blobs` is the mean
// number of blobs moving or falling per measured frame. The frame is drawn in the screen's order,
// each layer flushed and timed (`background_ms` ... `hud_ms`); `draw_ms` is their sum with the
// renderer's rasterising. Target: at most 15 % of the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level_run.h"
#include "app/game.h"
#include "services/screens.h"
#include "games/puzzles/tubes/tube_solver.h"
#include "games/puzzles/tubes/tubes.h"
#include "games/puzzles/tubes/tube_draw.h"
#include "particles/engine.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "level/info_scrolls.h"
#include "level/screen_border.h"
#include "ui/background_image.h"
#include "ui/fader.h"
#include "platform/harness.h"

namespace {

// Frame spans are timed on the benchmarks' clock (bench::cpuMs).
using bench::cpuMs;

constexpr int kTubesWarmUpFrames = 600;
constexpr int kTubesMeasuredFrames = 600;
constexpr int kReleaseEvery = 4;  // steps between two blobs let out of the vat

using bench::percentile;
using bench::sharePct;

class BusyTubes : public tubes::tTubes {
 public:
  double logicMs = 0;
  double drawMs = 0;
  double backgroundMs = 0, gridMs = 0, blobsMs = 0, effectsMs = 0, hudMs = 0;
  std::vector<double> frameMs;
  long long blobsSeen = 0;

  void stepStarting() override {
    games::injectPointerActions(driver_.next(*this));
    stepStart_ = cpuMs();
    if (dataStore && world.tubeFlame.isLit == 1) {
      if (pool_.empty()) pool_ = world.grid.blobList;
      if (++sinceRelease_ >= kReleaseEvery) {
        sinceRelease_ = 0;
        if (world.grid.blobList.size() <= 1) world.grid.blobList = pool_;  // never let the vat run dry
        world.blobs.add();
      }
    }
  }
  void stepDone() override { stepMs_ += cpuMs() - stepStart_; }
  // The screen's own frame, layer by layer, each flushed and timed.
  void frameStarting() override { drawStart_ = mark_ = cpuMs(); }
  void drawKind(int layer) override {
    const float F = background->fader->alpha;
    switch (static_cast<games::TubesLayer>(layer)) {
      case games::TubesLayer::Thermometer:
        world.thermometer.draw(F, world.xScale);
        lap(backgroundMs);
        break;
      case games::TubesLayer::Grid:
        tubes::drawGrid(world, F);
        lap(gridMs);
        tubes::drawBlobs(world, F);
        tubes::drawLocks(world, F);
        lap(blobsMs);
        world.steamEmitter.draw(F, world.xScale);
        world.grid.particleManager->DrawParticles(1.0f, F);
        lap(effectsMs);
        break;
      case games::TubesLayer::TimeCog:
        tTubes::drawKind(layer);
        break;
    }
  }
  void frameDone() override {
    lap(hudMs);
    const double draw = cpuMs() - drawStart_;
    if (frames_ > kTubesWarmUpFrames) {
      logicMs += stepMs_;
      drawMs += draw;
      frameMs.push_back(stepMs_ + draw);
      blobsSeen += static_cast<long long>(world.blobs.list.size() + world.blobs.fallingBlobList.size());
    }
    stepMs_ = 0;
    ++frames_;
  }
  bool loopDone() const override { return frames_ >= kTubesWarmUpFrames + kTubesMeasuredFrames || tTubes::loopDone(); }
  int measuredFrames() const { return static_cast<int>(frameMs.size()); }

 private:
  tubes::tTubeSolverDriver driver_;
  std::vector<tubes::tBlobPool> pool_;
  int sinceRelease_ = 0;
  int frames_ = 0;
  double stepMs_ = 0;
  double stepStart_ = 0;
  double drawStart_ = 0;
  double mark_ = 0;
  void lap(double& total) {
    platform::flushDrawing();
    const double now = cpuMs();
    if (frames_ > kTubesWarmUpFrames) total += now - mark_;
    mark_ = now;
  }
};

void BM_TubesEveryBlobMoving(benchmark::State& state) {
  for (auto _ : state) {
    bench::LevelFactory<BusyTubes> factory;
    bench::runLevelHeadless(factory, static_cast<int>(state.range(0)), "qh-tubes-bench");
    const BusyTubes& m = *factory.level;
    const int n = std::max(1, m.measuredFrames());
    state.counters["frames"] = n;
    state.counters["blobs"] = static_cast<double>(m.blobsSeen) / n;
    state.counters["logic_ms"] = m.logicMs / n;
    state.counters["draw_ms"] = m.drawMs / n;
    state.counters["background_ms"] = m.backgroundMs / n;  // with the thermometer
    state.counters["grid_ms"] = m.gridMs / n;
    state.counters["blobs_ms"] = m.blobsMs / n;  // with the locks
    state.counters["effects_ms"] = m.effectsMs / n;
    state.counters["hud_ms"] = m.hudMs / n;  // cog, border, HUD, help, scroll, pointer
    state.counters["share_mean_pct"] = sharePct((m.logicMs + m.drawMs) / n);
    state.counters["share_median_pct"] = sharePct(percentile(m.frameMs, 0.5));
    state.counters["share_p95_pct"] = sharePct(percentile(m.frameMs, 0.95));
  }
}
BENCHMARK(BM_TubesEveryBlobMoving)->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
