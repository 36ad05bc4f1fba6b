// The counts a level file gives that are bounded for the frame rate: gear spindles, rune-pair
// tiles, the tubes' [BLOBS] lines and their [LOCKS], the tube layout and the match-three board. Each kind's level screen starts through the real level start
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
// when the 95th percentile is above the 15 % target. BM_TubesLayout/<width>/<height> lays a tube
// grid of that size (a row of vertical straights, then crossings: every cell a piece) with the
// burner lit; BM_MatchThreeBoard/<width>/<height> a match-three board of plain cells that the
// solver plays; the largest size of each is the bound its loader allows. BM_CurseBlobs/<count>/<size
// x 100> fills the curse level 19 with that many drifting blobs of that size. Run pinned to one
// core, on a quiet machine:
//
//   SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null taskset -c 1 ./qh-bench --benchmark_filter='Spindles|PairsTiles|BlobLines|TubesLocks|AtTheBound|Layout|MatchThreeBoard/|CurseBlobs'
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "level_run.h"
#include "games/matchthree/match_three.h"
#include "games/matchthree/solver_driver.h"
#include "games/puzzles/curse/curse_game.h"
#include "games/puzzles/gears/gears_game.h"
#include "games/puzzles/gears/spindles.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/pairs/runes.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "games/puzzles/tubes/tube_solver.h"
#include "games/puzzles/tubes/tube_grid.h"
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

// Level 19 with `count` blobs of size `size`, all drifting and drawn every frame.
class CrowdedCurse : public Timed<games::tCurseGame> {
 public:
  CrowdedCurse(int count, float size) : Timed(count), size_(size) {}
  void buildLevel() override {
    level::tCurseParameters& p = level::levelParameters->curse;
    p.numCurseBlobs = count_;
    p.blobsize = size_;
    games::tCurseGame::buildLevel();
  }

 private:
  float size_;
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

// Level `number`'s file with the body of each section named in `bodies` replaced, written where
// level files are read from until `restore` is called; read from the pack once the game has started.
class LevelFileOverride {
 public:
  LevelFileOverride(int number, const std::vector<std::pair<std::string, std::vector<std::string>>>& bodies) {
    level::setLevelFileFolder("");
    std::vector<std::string> lines = level::readLevelFile(number).value_or(std::vector<std::string>{});
    for (const auto& [name, body] : bodies) {
      const auto open = std::find(lines.begin(), lines.end(), "[" + name + "]");
      const auto close = std::find(open, lines.end(), "[/" + name + "]");
      if (close != lines.end()) lines.insert(lines.erase(open + 1, close), body.begin(), body.end());
    }
    std::filesystem::create_directories(folder_);
    std::ofstream out(folder_ + "/level" + std::to_string(number) + ".bin", std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
    out.close();
    level::setLevelFileFolder(folder_);
  }
  ~LevelFileOverride() {
    level::setLevelFileFolder("");
    std::filesystem::remove_all(folder_);
  }

 private:
  std::string folder_ = (std::filesystem::temp_directory_path() / "qh-bounds-bench-levels").string();
};

// Level 25 with a tube grid of width x height: one red vat and pool, a row of vertical straights
// below the feed pipe, crossings down to a row of red flasks. The burner is lit from the start.
class LargeTubes : public Timed<tubes::tTubes> {
 public:
  LargeTubes(int width, int height) : Timed(width * height), width_(width), height_(height) {}
  void initialise() override {
    std::vector<std::string> layout{"v" + std::string(static_cast<std::size_t>(width_ - 1), '5'),
                                    std::string(static_cast<std::size_t>(width_), '6')};
    for (int row = 2; row < height_ - 1; ++row) layout.emplace_back(static_cast<std::size_t>(width_), '7');
    layout.emplace_back(static_cast<std::size_t>(width_), 'f');
    const LevelFileOverride file(25, {{"BLOBS", {"220,40,40,5,500"}},
                                      {"FLASKCOLORS", std::vector<std::string>(width_, "220,40,40,1")},
                                      {"VATCOLORS", {"220,40,40"}},
                                      {"CUSTOM", layout},
                                      {"LOCKS", {}}});
    tubes::tTubes::initialise();
  }
  void drive() override {
    Timed::drive();
    if (levelStatus == app::LEVEL_PLAYING) world.tubeFlame.isLit = 1;
  }
  bool measuring() const override { return !world.blobs.list.empty(); }
  std::pair<int, int> size() const { return {world.grid.gridWidth, world.grid.gridHeight}; }
  bool loopDone() const override {
    return static_cast<int>(frameMs.size()) >= kMeasuredFrames || frames() > 6000 || tubes::tTubes::loopDone();
  }

 private:
  int width_, height_;
};

// Level 1 with a board of width x height plain cells, played by the solver.
class LargeMatchThree : public Timed<games::tMatchThree> {
 public:
  LargeMatchThree(int width, int height) : Timed(width * height), width_(width), height_(height) {}
  void initialise() override {
    std::string row = "1";
    for (int x = 1; x < width_; ++x) row += " 1";
    const LevelFileOverride file(1, {{"CUSTOM", std::vector<std::string>(height_, row)}});
    games::tMatchThree::initialise();
  }
  void drive() override { matchthree::injectPointerActions(driver_.next(board)); }
  std::pair<int, int> size() const { return {board.Width, board.Height}; }
  bool loopDone() const override {
    return frames() >= kWarmUpFrames + kMeasuredFrames || games::tMatchThree::loopDone();
  }

 private:
  int width_, height_;
  matchthree::tSolverDriver driver_;
};

// Level 14 with a board of `side` x `side` holes, every one a peg but one, at BOARDSCALE `scale`.
class LargeSolitaire : public Timed<games::tSolitaireGame> {
 public:
  LargeSolitaire(int side, float scale) : Timed(side), scale_(scale) {}
  void Load(int levelNumber) override {
    std::vector<std::string> rows;
    for (int y = 0; y < count_; ++y) {
      std::string row = y == 1 ? "1 2" : "1 1";
      for (int x = 2; x < count_; ++x) row += " 1";
      rows.push_back(row);
    }
    const LevelFileOverride file(14, {{"CUSTOM", rows}});
    level::tSolitaireParameters& p = level::levelParameters->solitaire;
    p.boardWidth = p.boardHeight = count_;
    p.boardScale = scale_;
    games::tSolitaireGame::Load(levelNumber);
  }

 private:
  float scale_;
};

// The figures of a measured run; with `check`, an error when the 95th percentile passes the target.
template <typename Screen>
void reportRun(benchmark::State& state, const Screen& s, int count, bool check) {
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

// A board of state.range(0) x state.range(1) cells on level `levelNumber`.
template <typename Screen>
void runLarge(benchmark::State& state, int levelNumber, bool atTheBound) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  for (auto _ : state) {
    bench::LevelFactory<Screen> factory(std::make_shared<Screen>(width, height));
    bench::runLevelHeadless(factory, levelNumber, "qh-bounds-bench");
    if (factory.level->size() != std::pair{width, height}) {
      state.SkipWithError("the level did not load the board asked for");
      return;
    }
    reportRun(state, *factory.level, width * height, atTheBound);
  }
}

template <typename Screen>
void runCrowded(benchmark::State& state, int levelNumber, int count, bool check) {
  for (auto _ : state) {
    bench::LevelFactory<Screen> factory(std::make_shared<Screen>(count));
    bench::runLevelHeadless(factory, levelNumber, "qh-bounds-bench");
    reportRun(state, *factory.level, count, check);
  }
}

void BM_GearsSpindles(benchmark::State& state) {
  runCrowded<CrowdedGears>(state, 3, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_GearsSpindles)->Arg(25)->Arg(100)->Arg(400)->Arg(3002)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GearsAtTheBound(benchmark::State& state) {
  runCrowded<CrowdedGears>(state, 3, static_cast<int>(gears::kMostSpindles), true);
}
BENCHMARK(BM_GearsAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

// A screen made with state.range(0) pieces (or a side of that many) of size state.range(1) / 100.
template <typename Screen>
void runSized(benchmark::State& state, int levelNumber) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bench::LevelFactory<Screen> factory(std::make_shared<Screen>(count, static_cast<float>(state.range(1)) / 100));
    bench::runLevelHeadless(factory, levelNumber, "qh-bounds-bench");
    reportRun(state, *factory.level, count, false);
  }
}

void BM_CurseBlobs(benchmark::State& state) { runSized<CrowdedCurse>(state, 19); }
// At the blobs' cover of 100 (NUMBLOBS x BLOBSIZE x BLOBSIZE), mirrored, and above size 0.9.
BENCHMARK(BM_CurseBlobs)
    ->Args({200, 71})
    ->Args({200, -71})
    ->Args({123, 90})
    ->Args({100, 100})
    ->Args({800, 35})
    ->Args({1600, 25})
    ->Args({30, 100})
    ->Args({20, 100})
    ->Args({1, 1000})
    ->Args({1, 500})
    ->Args({4, 250})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A peg board of state.range(0) x state.range(0) holes at BOARDSCALE state.range(1) / 100.
void BM_SolitaireBoard(benchmark::State& state) { runSized<LargeSolitaire>(state, 14); }
BENCHMARK(BM_SolitaireBoard)
    ->Args({5, 100})
    ->Args({20, 200})
    ->Args({20, -200})
    ->Args({5, 200})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PairsTiles(benchmark::State& state) {
  runCrowded<CrowdedPairs>(state, 71, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_PairsTiles)->Arg(30)->Arg(100)->Arg(400)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond);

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

void BM_TubesLayout(benchmark::State& state) {
  runLarge<LargeTubes>(state, 25, state.range(0) == tubes::kMaxGridWidth && state.range(1) == tubes::kMaxGridHeight);
}
BENCHMARK(BM_TubesLayout)
    ->Args({12, 6})
    ->Args({16, 10})
    ->Args({20, 14})
    ->Args({tubes::kMaxGridWidth, tubes::kMaxGridHeight})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_MatchThreeBoard(benchmark::State& state) {
  runLarge<LargeMatchThree>(state, 1, state.range(0) == 40 && state.range(1) == 40);
}
BENCHMARK(BM_MatchThreeBoard)
    ->Args({8, 8})
    ->Args({20, 20})
    ->Args({30, 30})
    ->Args({40, 40})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
