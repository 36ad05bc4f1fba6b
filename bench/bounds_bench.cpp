// The counts a level file gives that are bounded for the frame rate: gear spindles, rune-pair
// tiles, the tubes' [BLOBS] lines and their [LOCKS]. Each kind's level screen starts through the real level start
// (headless, the software renderer) and its board is then made with the count asked for, at its
// costliest: on the gears board every spindle but one carries the largest cog; the pairs tiles are
// at the largest RUNESIZE; every [BLOBS] line gives 500 blobs. The pointer sweeps the board every
// step (hover glows, hit tests); on the tubes the solver plays and the frames are those of the
// flow. One logic step plus one drawn frame as a share of the 16.7 ms frame, this thread's CPU
// time, as in the other level benchmarks.
//
// BM_GearsSpindles/<count>, BM_PairsTiles/<count>, BM_TubesBlobLines/<count> and
// BM_TubesLocks/<count> measure; BM_GearsAtTheBound, BM_PairsAtTheBound, BM_TubesAtTheBound and
// BM_TubeLocksAtTheBound run the bound the loaders allow (gears::kMostSpindles,
// games::kMostPairsTiles, tubes::kMostBlobLines, tubes::kMostLocks) and fail (SkipWithError)
// when the 95th percentile is above the 15 % target. Run pinned to one core, on a quiet machine:
//
//   SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null taskset -c 1 ./qh-bench --benchmark_filter='Spindles|PairsTiles|BlobLines|TubesLocks|AtTheBound'
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "level_run.h"
#include "games/puzzles/gears/gears_game.h"
#include "games/puzzles/gears/spindles.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/pairs/runes.h"
#include "games/puzzles/tubes/tube_solver.h"
#include "games/puzzles/tubes/tubes.h"
#include "level/level_parameters.h"
#include "platform/input.h"

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 240;
constexpr double kTargetPct = 15;

// `count` places in rows and columns over the 800 x 600 screen, a margin of 20 around.
std::vector<std::pair<int, int>> gridPlaces(int count) {
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 760.0 / 560.0))));
  const int rows = (count + columns - 1) / columns;
  std::vector<std::pair<int, int>> places;
  for (int i = 0; i < count; ++i) {
    const int column = i % columns, row = i / columns;
    places.emplace_back(20 + 760 * column / std::max(1, columns - 1), 20 + 560 * row / std::max(1, rows - 1));
  }
  return places;
}

// The frame timing of a level screen, with the pointer sweeping the screen every step.
template <typename Level>
class Timed : public bench::TimedLevel<Level> {
 public:
  explicit Timed(int count) : bench::TimedLevel<Level>(kWarmUpFrames), count_(count) {}
  void drive() override {
    const int at = steps_++;
    platform::moveMousePointer(40 + (at * 37) % 720, 40 + (at * 23) % 520);
  }
  bool loopDone() const override { return this->frames() >= kWarmUpFrames + kMeasuredFrames || Level::loopDone(); }

 protected:
  int count_;

 private:
  int steps_ = 0;
};

class CrowdedGears : public Timed<games::tGearsGame> {
 public:
  using Timed::Timed;
  void buildLevel() override {
    games::tGearsGame::buildLevel();
    gears::tGearsSection section;
    for (const auto& [x, y] : gridPlaces(count_)) section.spindles.push_back({x, y, 1});
    section.spindles[section.spindles.size() / 2].cog = 0;  // one empty spindle: a cog can move
    cogs.build(section);
    cogs.shuffle();
    refreshCollisionLayer();
  }
};

class CrowdedPairs : public Timed<games::tPairsGame> {
 public:
  using Timed::Timed;
  void buildLevel() override {
    games::tPairsGame::buildLevel();
    runes->list.clear();
    for (const auto& [x, y] : gridPlaces(count_)) runes->add(x, y, 2.0f);
    level::levelParameters->pairs.runeSize = 2.0f;
    runes->populate(level::levelParameters->pairs.numRunes);
    runes->refreshCollisionLayer(true);
  }
};

// A tubes level whose solver turns the tubes and lights the burner; the frames are measured once
// the blobs flow.
class FlowingTubes : public Timed<tubes::tTubes> {
 public:
  using Timed::Timed;
  void drive() override { games::injectPointerActions(driver_.next(*this)); }
  bool measuring() const override { return world.tubeFlame.isLit == 1 && !world.blobs.list.empty(); }
  bool loopDone() const override {
    return static_cast<int>(frameMs.size()) >= kMeasuredFrames || frames() > 6000 || tubes::tTubes::loopDone();
  }

 private:
  tubes::tTubeSolverDriver driver_;
};

// The tubes level with its [BLOBS] lines made up to `count` by lines of 500 blobs in the colour of
// its first line: as many vat gauges and the pool they fill.
class CrowdedTubes : public FlowingTubes {
 public:
  using FlowingTubes::FlowingTubes;
  void Load(int levelNumber) override {
    tubes::tTubes::Load(levelNumber);
    tubes::tTubeGrid& grid = world.grid;
    const tubes::tMaxBlob first = grid.maxBlobList.front();
    const std::vector<int> line{first.r, first.g, first.b, 5, 500};
    const auto more = static_cast<std::size_t>(std::max(0, count_ - static_cast<int>(grid.maxBlobList.size())));
    grid.addBlobLines(std::vector<std::vector<int>>(more, line), world.gauges);
  }
};

// The tubes level with its [LOCKS] made up to `count` lines, each drawn every frame. The added
// locks lie on the feed pipe and the flasks in turn, which no turn uses, so the solver still plays.
class LockedTubes : public FlowingTubes {
 public:
  using FlowingTubes::FlowingTubes;
  void Load(int levelNumber) override {
    tubes::tTubes::Load(levelNumber);
    tubes::tTubeGrid& grid = world.grid;
    for (int i = static_cast<int>(grid.lockList.size()); i < count_; ++i) {
      const int x = (i / 2) % grid.gridWidth, y = i % 2 == 0 ? 0 : grid.gridHeight - 1;
      grid.lockList.push_back({x, y});
      grid.at(x, y).isLocked = 1;
    }
  }
};

template <typename Screen>
void runCrowded(benchmark::State& state, int levelNumber, int count, bool check) {
  for (auto _ : state) {
    bench::LevelFactory<Screen> factory(std::make_shared<Screen>(count));
    bench::runLevelHeadless(factory, levelNumber, "qh-bounds-bench");
    const Screen& s = *factory.level;
    bench::reportFrameShares(state, s.logicMs, s.drawMs, s.frameMs);
    state.counters["count"] = count;
    state.counters["share_max_pct"] = bench::percentile(s.frameMs, 1) / bench::kFrameMs * 100;
    const double p95 = bench::percentile(s.frameMs, 0.95) / bench::kFrameMs * 100;
    if (check && p95 > kTargetPct) {
      state.SkipWithError(("the 95th percentile frame is " + std::to_string(p95) + " % of the frame at the bound of " +
                           std::to_string(count) + ", above the " + std::to_string(kTargetPct) + " % target")
                              .c_str());
    }
  }
}

void BM_GearsSpindles(benchmark::State& state) {
  runCrowded<CrowdedGears>(state, 3, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_GearsSpindles)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Arg(3002)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_GearsAtTheBound(benchmark::State& state) {
  runCrowded<CrowdedGears>(state, 3, static_cast<int>(gears::kMostSpindles), true);
}
BENCHMARK(BM_GearsAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PairsTiles(benchmark::State& state) {
  runCrowded<CrowdedPairs>(state, 71, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_PairsTiles)
    ->Arg(30)
    ->Arg(100)
    ->Arg(400)
    ->Arg(800)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PairsAtTheBound(benchmark::State& state) {
  runCrowded<CrowdedPairs>(state, 71, static_cast<int>(games::kMostPairsTiles), true);
}
BENCHMARK(BM_PairsAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TubesBlobLines(benchmark::State& state) {
  runCrowded<CrowdedTubes>(state, 25, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_TubesBlobLines)
    ->Arg(4)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->Arg(8192)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_TubesAtTheBound(benchmark::State& state) {
  runCrowded<CrowdedTubes>(state, 25, static_cast<int>(tubes::kMostBlobLines), true);
}
BENCHMARK(BM_TubesAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TubesLocks(benchmark::State& state) {
  runCrowded<LockedTubes>(state, 25, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_TubesLocks)
    ->Arg(2)
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(4096)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_TubeLocksAtTheBound(benchmark::State& state) {
  runCrowded<LockedTubes>(state, 25, static_cast<int>(tubes::kMostLocks), true);
}
BENCHMARK(BM_TubeLocksAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
