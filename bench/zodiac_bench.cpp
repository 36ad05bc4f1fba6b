// The zodiac tiles level screen on the software renderer, headless, through the real level start:
// one logic step plus one drawn frame as a share of the 16.7 ms frame while the solver places
// tiles by pointer (tiles spinning in, sparks, the pulsing preview, the queue's glow), from the
// warm-up to the win. Level 64 has the largest board (9 x 5). Target: at most 15 % of the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "services/screens.h"
#include "games/puzzles/zodiac/zodiac_solver.h"
#include "games/puzzles/zodiac/zodiac_tiles.h"
#include "level_run.h"
#include "platform/display.h"
#include "platform/input.h"

namespace {

constexpr int kZodiacWarmUpFrames = 60;

class TimedZodiac : public bench::TimedLevel<games::tZodiacTiles> {
 public:
  TimedZodiac() : TimedLevel(kZodiacWarmUpFrames) {}
  double playAreaMs = 0;  // the board, its highlights and frame
  double kindHudMs = 0;   // the queue, the gauge and the sparks

  void drive() override {
    // The solver's click every half second, a brisk player's pace: pressed, released on the next step.
    if (pressed_) platform::injectMouseButton(platform::MouseButton::Left, false);
    pressed_ = false;
    if (playing() && ++steps_ % 30 == 0) {
      const int cell = games::chooseZodiacMove(grid, nextPieces, static_cast<int>(imgTiles.size()), colorList);
      if (cell >= 0) {
        const games::tZodiacTile& t = grid.List[static_cast<std::size_t>(cell)];
        platform::injectMouseMove(t.x, t.y);
        platform::injectMouseButton(platform::MouseButton::Left, true);
        pressed_ = true;
      }
    }
  }
  bool measuring() const override { return playing(); }
  void frameCounted() override {
    playAreaMs += areaMs_;
    kindHudMs += hudMs_;
  }
  void drawKind(int layer) override {
    (static_cast<games::ZodiacLayer>(layer) == games::ZodiacLayer::Board ? areaMs_ : hudMs_) =
        bench::timedDraw([this, layer] { tZodiacTiles::drawKind(layer); });
  }
  bool loopDone() const override { return (frames() > kZodiacWarmUpFrames && !playing()) || tZodiacTiles::loopDone(); }

 private:
  double areaMs_ = 0;
  double hudMs_ = 0;
  int steps_ = 0;
  bool pressed_ = false;
};

void BM_ZodiacBoard(benchmark::State& state) {
  for (auto _ : state) {
    bench::LevelFactory<TimedZodiac> factory;
    bench::runLevelHeadless(factory, static_cast<int>(state.range(0)), "qh-zodiac-bench");
    const TimedZodiac& z = *factory.level;
    const double n = bench::reportFrameShares(state, z.logicMs, z.drawMs, z.frameMs);
    state.counters["play_area_ms"] = z.playAreaMs / n;
    state.counters["kind_hud_ms"] = z.kindHudMs / n;
  }
}
BENCHMARK(BM_ZodiacBoard)->Arg(64)->Arg(21)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
