// The rune pairs level screen on the software renderer, headless, through the real level start:
// one logic step plus one drawn frame as a share of the 16.7 ms frame, while the solver turns
// tiles by pointer (tiles turning, glowing and highlighted under the pointer, the gauge easing).
// Level 71 has the most tiles (30 cards). Target: at most 15 % of the frame.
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
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/pairs/pairs_solver.h"
#include "platform/display.h"
#include "platform/harness.h"

namespace {

constexpr int kPairsWarmUpFrames = 60;
constexpr int kPairsMeasuredFrames = 600;

class BusyPairs : public bench::TimedLevel<games::tPairsGame> {
 public:
  BusyPairs() : TimedLevel(kPairsWarmUpFrames) {}
  void drive() override { games::injectPointerActions(driver_.next(*runes, playing())); }
  bool loopDone() const override {
    return frames() >= kPairsWarmUpFrames + kPairsMeasuredFrames || tPairsGame::loopDone();
  }

 private:
  games::tPairsSolverDriver driver_;
};

void BM_PairsLevel(benchmark::State& state) {
  for (auto _ : state) {
    bench::LevelFactory<BusyPairs> factory;
    bench::runLevelHeadless(factory, static_cast<int>(state.range(0)), "qh-pairs-bench");
    const BusyPairs& p = *factory.level;
    bench::reportFrameShares(state, p.logicMs, p.drawMs, p.frameMs);
  }
}
BENCHMARK(BM_PairsLevel)->Arg(71)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
