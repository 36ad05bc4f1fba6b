// The curse level screen on the software renderer, headless, through the real level start: one
// logic step plus one drawn frame as a share of the 16.7 ms frame while the solver casts by pointer
// (blobs drifting, burning in chain reactions with their arcs and glows), from the warm-up to the
// end of play, with the fog of the level's weather. The frame's parts are timed apart: `blobs_ms`,
// `arcs_ms` (arcs, sparks, lens flare) and `weather_ms` (the fog). Level 19 is the first curse
// level, 53 has the most blobs. Target: at most 15 % of the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "services/screens.h"
#include "games/level_solver.h"
#include "games/puzzles/curse/curse_blobs.h"
#include "games/puzzles/curse/curse_game.h"
#include "games/puzzles/curse/curse_solver.h"
#include "level/electric.h"
#include "level/info_scrolls.h"
#include "level/lens_flare.h"
#include "level/screen_border.h"
#include "level/weather.h"
#include "level_run.h"
#include "platform/display.h"
#include "ui/background_image.h"

namespace {

constexpr int kCurseWarmUpFrames = 60;
constexpr int kCurseMeasuredFrames = 600;

class TimedCurse : public games::tCurseGame {
 public:
  double logicMs = 0;
  double drawMs = 0;
  double blobsMs = 0;  // drifting and burning blobs with the spell's glow
  double arcsMs = 0;   // arcs, sparks and the lens flare
  double weatherMs = 0;
  std::vector<double> frameMs;

  void stepStarting() override {
    if (frames_ > kCurseWarmUpFrames) solver_->onFrame();
    stepStart_ = bench::cpuMs();
  }
  void stepDone() override { stepMs_ += bench::cpuMs() - stepStart_; }
  // The level frame's order, with the play area's parts and the weather timed apart.
  void frameStarting() override {
    drawStart_ = bench::cpuMs();
    blobsDrawn_ = arcs_ = fog_ = 0;
  }
  void drawKind(int layer) override {
    if (static_cast<games::CurseLayer>(layer) != games::CurseLayer::Blobs) return tCurseGame::drawKind(layer);
    blobsDrawn_ = bench::timedDraw([this] { blobs->Draw(electric->glow, values().electric); });
    arcs_ = bench::timedDraw([this] {
      electric->Draw();
      lensFlare->Draw();
    });
  }
  void runDraw(const games::RowEntry<games::DrawStage>& layer, bool paused) override {
    if (layer.stage != games::DrawStage::Weather) return tCurseGame::runDraw(layer, paused);
    fog_ = bench::timedDraw([&] { tCurseGame::runDraw(layer, paused); });
  }
  void frameDone() override {
    platform::flushDrawing();
    const double draw = bench::cpuMs() - drawStart_;
    if (++frames_ > kCurseWarmUpFrames && playing()) {
      logicMs += stepMs_;
      drawMs += draw;
      blobsMs += blobsDrawn_;
      arcsMs += arcs_;
      weatherMs += fog_;
      frameMs.push_back(stepMs_ + draw);
    }
    stepMs_ = 0;
  }
  bool loopDone() const override {
    return frames_ > kCurseWarmUpFrames + kCurseMeasuredFrames || (frames_ > kCurseWarmUpFrames && !playing()) ||
           tCurseGame::loopDone();
  }

 private:
  std::unique_ptr<games::tLevelSolver> solver_ = games::makeCurseSolver();
  int frames_ = 0;
  double stepMs_ = 0;
  double stepStart_ = 0;
  double drawStart_ = 0;
  double blobsDrawn_ = 0, arcs_ = 0, fog_ = 0;
};

void BM_CurseLevel(benchmark::State& state) {
  for (auto _ : state) {
    bench::LevelFactory<TimedCurse> factory;
    bench::runLevelHeadless(factory, static_cast<int>(state.range(0)), "qh-curse-bench");
    const TimedCurse& c = *factory.level;
    const double n = bench::reportFrameShares(state, c.logicMs, c.drawMs, c.frameMs);
    state.counters["blobs_ms"] = c.blobsMs / n;
    state.counters["arcs_ms"] = c.arcsMs / n;
    state.counters["weather_ms"] = c.weatherMs / n;
  }
}
BENCHMARK(BM_CurseLevel)->Arg(19)->Arg(53)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

double bench::curseLevelP95Ms(int levelNumber) {
  bench::LevelFactory<TimedCurse> factory;
  bench::runLevelHeadless(factory, levelNumber, "qh-curse-bench");
  return bench::percentile(factory.level->frameMs, 0.95);
}
