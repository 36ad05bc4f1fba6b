// The picture puzzle level screen on the software renderer, headless, through the real level start
// (run it pinned to one core: taskset -c N build-rel/qh-bench --benchmark_filter=Jigsaw).
//
// BM_JigsawBoard: one logic step plus one drawn frame while the solver plays by pointer (tiles
// picked, flying with their shadows, landing with sparks), as a share of the 16.7 ms frame, for the
// frames from the warm-up to the last tile home. `draw_ms` includes the renderer's rasterising (it
// is flushed before the clock stops); `play_area_ms` is the grid's part of it (tiles, overlays,
// frame, moving tiles, sparks). Frame spans use the thread's CPU clock.
// Target: logic step and frame together at most 15 % of the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "services/screens.h"
#include "games/puzzles/jigsaw/jigsaw.h"
#include "games/puzzles/jigsaw/jigsaw_solver.h"
#include "level_run.h"
#include "platform/display.h"

namespace {

constexpr int kJigsawWarmUpFrames = 60;

class TimedJigsaw : public bench::TimedLevel<games::tJigsaw> {
 public:
  TimedJigsaw() : TimedLevel(kJigsawWarmUpFrames) {}
  double playAreaMs = 0;  // the part of drawMs spent on the grid, its frame, moving tiles and sparks

  void drive() override { games::injectPointerActions(driver_.next(grid, levelStatus == app::LEVEL_PLAYING)); }
  bool measuring() const override { return levelStatus == app::LEVEL_PLAYING; }
  void frameCounted() override { playAreaMs += areaMs_; }
  void drawKind(int layer) override {
    if (static_cast<games::JigsawLayer>(layer) != games::JigsawLayer::Grid) return tJigsaw::drawKind(layer);
    areaMs_ = bench::timedDraw([this, layer] { tJigsaw::drawKind(layer); });
  }
  bool loopDone() const override { return levelStatus != app::LEVEL_PLAYING || tJigsaw::loopDone(); }

 private:
  jigsaw::tJigsawSolverDriver driver_;
  double areaMs_ = 0;
};

void BM_JigsawBoard(benchmark::State& state) {
  for (auto _ : state) {
    bench::LevelFactory<TimedJigsaw> factory;
    bench::runLevelHeadless(factory, static_cast<int>(state.range(0)), "qh-jigsaw-bench");
    const TimedJigsaw& m = *factory.level;
    const double n = bench::reportFrameShares(state, m.logicMs, m.drawMs, m.frameMs);
    state.counters["play_area_ms"] = m.playAreaMs / n;
  }
}
BENCHMARK(BM_JigsawBoard)->Arg(10)->Arg(66)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
