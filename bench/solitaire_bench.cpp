// The peg solitaire level screen on the software renderer, headless, through the real level start
// (run it pinned to one core: taskset -c N build-rel/qh-bench --benchmark_filter=Solitaire).
//
// BM_SolitaireStepAndDraw: one logic step plus one drawn frame as a share of the 16.7 ms frame, on
// the largest board of the adventure (level 69, 32 pegs). The solver plays by pointer, one jump
// every 16 frames, so pegs are held and follow the pointer, landing signs and hover glows ease and
// jumped pegs fade while the frames are measured. Times are this thread's CPU time; `draw_ms`
// includes the renderer's rasterising (flushed before the clock stops); `board_draw_ms` is the
// board with its holes, pegs and fading pegs alone (drawn once more after the frame, not counted in
// the share). Target: at most 15 %.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level_run.h"
#include "app/game.h"
#include "services/screens.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "games/puzzles/solitaire/solitaire_solver.h"
#include "platform/display.h"
#include "platform/harness.h"

namespace {

constexpr int kSolitaireWarmUpFrames = 90;
constexpr int kSolitaireMeasuredFrames = 400;
constexpr int kFramesPerAction = 4;  // the driver's four actions of a jump, spread over 16 frames

class BusySolitaire : public bench::TimedLevel<games::tSolitaireGame> {
 public:
  BusySolitaire() : TimedLevel(kSolitaireWarmUpFrames) {}
  double boardDrawMs = 0;  // the board, pegs and fading pegs drawn once more, apart
  mutable int jumps = 0;

  void drive() override {
    if (steps_++ % kFramesPerAction == 0) games::injectPointerActions(driver_.next(board, pegsRequired()));
  }
  void frameCounted() override {
    boardDrawMs += bench::timedDraw([this] {
      board.Draw();
      board.deadPegs.draw(board.imgPeg, 1);
    });
  }
  bool loopDone() const override {
    jumps = driver_.movesPlayed();
    return frames() >= kSolitaireWarmUpFrames + kSolitaireMeasuredFrames || tSolitaireGame::loopDone();
  }

 private:
  int steps_ = 0;
  solitaire::tSolitaireDriver driver_;
};

void BM_SolitaireStepAndDraw(benchmark::State& state) {
  for (auto _ : state) {
    bench::LevelFactory<BusySolitaire> factory;
    bench::runLevelHeadless(factory, static_cast<int>(state.range(0)), "qh-solitaire-bench");
    const BusySolitaire& m = *factory.level;
    const double n = bench::reportFrameShares(state, m.logicMs, m.drawMs, m.frameMs);
    state.counters["jumps"] = m.jumps;
    state.counters["board_draw_ms"] = m.boardDrawMs / n;
  }
}
BENCHMARK(BM_SolitaireStepAndDraw)->Arg(69)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
