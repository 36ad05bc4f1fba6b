// The mirror level's rooms on the software renderer, headless, through the real level start: one
// logic step (the beam traced again, the machines, glows and beam end) plus one drawn frame as a
// share of the 16.7 ms frame while the solver turns mirrors by pointer through all eight rooms, from
// the warm-up to the win. The amulet lock before the rooms is left out (it has its own screen
// loop). Target: at most 15 % of the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "services/screens.h"
#include "games/puzzles/mirrors/mirror_solver.h"
#include "games/puzzles/mirrors/mirrors.h"
#include "level_run.h"
#include "platform/display.h"

namespace {

using bench::cpuMs;

constexpr int kMirrorsWarmUpFrames = 60;

class TimedMirrors : public games::tMirrors {
 public:
  double logicMs = 0;
  double drawMs = 0;
  double kindMs = 0;      // the room's own step: beam trace, effects, animations
  double playAreaMs = 0;  // the room, its beam and the particles
  std::vector<double> frameMs;

  void initialise() override {
    tMirrors::initialise();
    amulet.reset();
  }
  void stepStarting() override {
    solver_->onFrame();
    stepStart_ = cpuMs();
  }
  void stepDone() override { stepMs_ += cpuMs() - stepStart_; }
  void updateKind(int stage) override {
    const double start = cpuMs();
    tMirrors::updateKind(stage);
    stepKindMs_ += cpuMs() - start;
  }
  void frameStarting() override { drawStart_ = cpuMs(); }
  void frameDone() override {
    const double start = drawStart_;
    platform::flushDrawing();
    const double draw = cpuMs() - start;
    if (++frames_ > kMirrorsWarmUpFrames && playing()) {
      logicMs += stepMs_;
      drawMs += draw;
      kindMs += stepKindMs_;
      playAreaMs += areaMs_;
      frameMs.push_back(stepMs_ + draw);
    }
    stepMs_ = 0;
    stepKindMs_ = 0;
  }
  void drawKind(int layer) override {
    if (static_cast<games::MirrorsLayer>(layer) != games::MirrorsLayer::Room) return tMirrors::drawKind(layer);
    platform::flushDrawing();
    const double start = cpuMs();
    tMirrors::drawKind(layer);
    platform::flushDrawing();
    areaMs_ = cpuMs() - start;
  }
  bool loopDone() const override { return (frames_ > kMirrorsWarmUpFrames && !playing()) || tMirrors::loopDone(); }

 private:
  std::unique_ptr<games::tLevelSolver> solver_ = games::makeMirrorSolver();
  double areaMs_ = 0;
  double stepMs_ = 0;
  double stepStart_ = 0;
  double drawStart_ = 0;
  double stepKindMs_ = 0;
  int frames_ = 0;
};

void BM_MirrorRooms(benchmark::State& state) {
  for (auto _ : state) {
    bench::LevelFactory<TimedMirrors> factory;
    bench::runLevelHeadless(factory, 73, "qh-mirrors-bench");
    const TimedMirrors& m = *factory.level;
    const double n = bench::reportFrameShares(state, m.logicMs, m.drawMs, m.frameMs);
    state.counters["room_step_ms"] = m.kindMs / n;
    state.counters["play_area_ms"] = m.playAreaMs / n;
    state.counters["rooms_cleared"] = m.subLevel + (m.levelStatus == app::LEVEL_COMPLETE ? 1 : 0);
  }
}
BENCHMARK(BM_MirrorRooms)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
