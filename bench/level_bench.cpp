// The match-three level screen on the software renderer, headless, through the real level start
// (run it pinned to one core: taskset -c N build-rel/qh-bench --benchmark_filter=MatchThree).
//
// BM_MatchThreeLevelLoad: the time to load a level behind its loading bar. `load_work_ms` is the
// level's own loading (the initialise call less the loader's frames, which a real clock paces by
// the bar's animation anyway); `load_wall_ms` includes the bar's frames as drawn headless. Each
// iteration is a fresh start-up; the minimum over iterations is reported beside the mean.
//
// BM_MatchThreeBusyBoard: one logic step plus one drawn frame of a busy board as a share of the
// 16.7 ms frame. The solver plays by pointer, so tiles swap, fall and cascade with their board
// effects; a particle manager of the bench's own keeps 2,000 sparks alive over the board beside
// the board's own. `draw_ms` includes the renderer's rasterising of the frame (it is flushed before
// the clock stops); `present_ms` (the canvas copied out, plus the headless read-back) is shown
// apart; `crowd_logic_ms` and `crowd_draw_ms` are the sparks' part of the logic and draw times.
// The solver's choice of move is not timed. Shares are given for the mean, the median and
// the 95th percentile frame, and for the frames in which tiles are moving; `player_*` give the
// mean and 95th percentile of the frame a player has, without the bench's 2,000 sparks.
// BM_MatchThreeSpellEffect: the same with a spell's build-up and explosion always running in the
// level's spell-cast and board particle managers, as while a potion is cast.
// Targets: load under 300 ms; logic step and frame together at most 15 % of the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "services/screens.h"
#include "games/matchthree/match_three.h"
#include "games/matchthree/solver_driver.h"
#include "level_run.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/random.h"
#include "ui/fader.h"
#include "ui/loader.h"

namespace {

// Loading is timed on the wall clock (it reads files). Frame spans are timed on the benchmarks'
// clock (bench::cpuMs: this thread's CPU time unless QH_BENCH_CLOCK says otherwise).
struct WallClock {
  using time_point = double;
  static double now() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};
struct CpuClock {
  using time_point = double;
  static double now() { return bench::cpuMs(); }
};

double msSince(CpuClock::time_point start) { return CpuClock::now() - start; }
double wallMsSince(WallClock::time_point start) { return WallClock::now() - start; }

constexpr int kLevelWarmUpFrames = 120;
constexpr int kLevelMeasuredFrames = 600;
constexpr int kLiveParticles = 2000;
constexpr int kSparksPerStep = 6;  // enough new sparks bursts to keep the crowd's pool full

using bench::sharePct;

using bench::percentile;

class BusyMatchThree : public games::tMatchThree {
 public:
  BusyMatchThree(int frames, bool spellEffects) : framesWanted_(frames), spellEffects_(spellEffects) {}

  double loadMs = 0;
  double loaderFramesMs = 0;
  double logicMs = 0;
  double crowdLogicMs = 0;  // the part of logicMs that keeps and updates the bench's sparks
  double drawMs = 0;
  double crowdDrawMs = 0;  // the part of drawMs that draws the bench's 2,000 sparks
  mutable double presentMs = 0;
  std::vector<double> frameMs;   // logic steps and draw of each measured frame
  std::vector<double> playerMs;  // the same less the bench's sparks
  std::vector<double> movingMs;  // the same, for frames in which tiles were moving
  long long particlesSeen = 0;
  mutable int movesPlayed = 0;

  void initialise() override {
    // The loader's frames run inside initialise: time them, to tell the level's own work apart.
    app::FrameOps& ops = ui::loader().frameOps;
    const app::FrameOps saved = ops;
    WallClock::time_point frameStart = 0;
    ops.clearScreen = [&] {
      frameStart = WallClock::now();
      if (saved.clearScreen) saved.clearScreen();
    };
    ops.presentFrame = [&] {
      if (saved.presentFrame) saved.presentFrame();
      loaderFramesMs += wallMsSince(frameStart);
    };
    const auto start = WallClock::now();
    tMatchThree::initialise();
    loadMs = wallMsSince(start);
    ops = saved;
    crowd_ = particles::CreateParticleManager(kLiveParticles);
    crowd_->SetScreenSize(800, 600);
    crowd_->SetOrigin(400, 300, 1);
  }
  void stepStarting() override {
    matchthree::injectPointerActions(driver_.next(board));
    stepStart_ = CpuClock::now();
    if (spellEffects_ && spellcastManager->effects().empty()) {
      const auto x = static_cast<float>(board.boardCentreX), y = static_cast<float>(board.boardCentreY);
      startEffect(spellcastManager, "spellcast 3", x, y, 0);
      startEffect(particleManager, "Explosion Large", x, y, 1.4f);
    }
  }
  void stepDone() override {
    const auto crowdStart = CpuClock::now();
    keepCrowd();
    crowd_->Update();
    stepMs_ += msSince(stepStart_);
    crowdStepMs_ += msSince(crowdStart);
  }
  void frameStarting() override { drawStart_ = CpuClock::now(); }
  void frameDone() override {
    platform::flushDrawing();
    const auto crowdStart = CpuClock::now();
    crowd_->DrawParticles(1.0f, fader->alpha);
    platform::flushDrawing();
    const double crowdDraw = msSince(crowdStart);
    const double draw = msSince(drawStart_);
    if (measuring()) {
      logicMs += stepMs_;
      crowdLogicMs += crowdStepMs_;
      drawMs += draw;
      crowdDrawMs += crowdDraw;
      frameMs.push_back(stepMs_ + draw);
      playerMs.push_back(stepMs_ - crowdStepMs_ + draw - crowdDraw);
      if (board.anyTilesMoving()) movingMs.push_back(stepMs_ + draw);
      particlesSeen += crowd_->GetParticlesInUse() + particleManager->GetParticlesInUse();
    }
    stepMs_ = crowdStepMs_ = 0;
    ++frames_;
    presentStart_ = CpuClock::now();
  }
  // Called right after the frame is presented.
  bool loopDone() const override {
    if (measuring()) presentMs += msSince(presentStart_);
    const int last = framesWanted_ > 0 ? kLevelWarmUpFrames + framesWanted_ : 1;
    if (frames_ >= last || tMatchThree::loopDone()) {
      movesPlayed = driver_.movesPlayed();
      return true;
    }
    return false;
  }
  int measuredFrames() const { return static_cast<int>(frameMs.size()); }

 private:
  bool measuring() const { return frames_ > kLevelWarmUpFrames; }
  // New sparks bursts over the board while fewer than 2,000 particles live.
  void keepCrowd() {
    const auto source = library ? library->GetEffect("sparks") : nullptr;
    if (!source) return;
    for (int i = 0; i < kSparksPerStep && crowd_->GetParticlesInUse() < kLiveParticles; ++i) {
      auto effect = particles::CopyEffect(source, crowd_.get(), 0);
      effect->SetPosition(platform::randomFloatBetween(60, 600), platform::randomFloatBetween(60, 540));
      crowd_->addeffect(effect);
    }
  }
  int framesWanted_;
  bool spellEffects_;
  int frames_ = 0;
  double stepMs_ = 0;
  double crowdStepMs_ = 0;
  CpuClock::time_point presentStart_;
  CpuClock::time_point stepStart_;
  CpuClock::time_point drawStart_;
  matchthree::tSolverDriver driver_;
  std::shared_ptr<particles::tlParticleManager> crowd_;
};

// Plays `levelNumber` headless for `frames` measured frames after the warm-up (0: ends after the
// first frame) and returns the screen with its figures.
std::shared_ptr<BusyMatchThree> playLevel(int levelNumber, int frames, bool spellEffects = false) {
  bench::LevelFactory<BusyMatchThree> factory(std::make_shared<BusyMatchThree>(frames, spellEffects));
  bench::runLevelHeadless(factory, levelNumber, "qh-level-bench");
  return factory.level;
}

void BM_MatchThreeLevelLoad(benchmark::State& state) {
  double minWork = std::numeric_limits<double>::max(), sumWork = 0, minWall = minWork;
  for (auto _ : state) {
    const auto m = playLevel(static_cast<int>(state.range(0)), 0);
    const double work = m->loadMs - m->loaderFramesMs;
    minWork = std::min(minWork, work);
    minWall = std::min(minWall, m->loadMs);
    sumWork += work;
  }
  state.counters["load_work_ms"] = minWork;
  state.counters["load_work_mean_ms"] = sumWork / static_cast<double>(state.iterations());
  state.counters["load_wall_ms"] = minWall;
}
BENCHMARK(BM_MatchThreeLevelLoad)->Arg(1)->Arg(72)->Iterations(5)->Unit(benchmark::kMillisecond);

void busyBoard(benchmark::State& state, bool spellEffects) {
  for (auto _ : state) {
    const auto m = playLevel(static_cast<int>(state.range(0)), kLevelMeasuredFrames, spellEffects);
    const int n = std::max(1, m->measuredFrames());
    double moving = 0;
    for (double ms : m->movingMs) moving += ms;
    state.counters["frames"] = n;
    state.counters["moves"] = m->movesPlayed;
    state.counters["live_particles"] = static_cast<double>(m->particlesSeen) / n;
    state.counters["logic_ms"] = m->logicMs / n;
    state.counters["draw_ms"] = m->drawMs / n;
    state.counters["crowd_logic_ms"] = m->crowdLogicMs / n;
    state.counters["crowd_draw_ms"] = m->crowdDrawMs / n;
    state.counters["present_ms"] = m->presentMs / n;
    state.counters["other_threads_run_ms"] = bench::otherThreadsTime().runMs;
    state.counters["share_mean_pct"] = sharePct((m->logicMs + m->drawMs) / n);
    state.counters["share_median_pct"] = sharePct(percentile(m->frameMs, 0.5));
    state.counters["share_p95_pct"] = sharePct(percentile(m->frameMs, 0.95));
    state.counters["player_mean_pct"] =
        sharePct((m->logicMs - m->crowdLogicMs + m->drawMs - m->crowdDrawMs) / n);
    state.counters["player_p95_pct"] = sharePct(percentile(m->playerMs, 0.95));
    state.counters["moving_frames"] = static_cast<double>(m->movingMs.size());
    state.counters["share_moving_pct"] =
        m->movingMs.empty() ? 0 : sharePct(moving / static_cast<double>(m->movingMs.size()));
  }
}
void BM_MatchThreeBusyBoard(benchmark::State& state) { busyBoard(state, false); }
BENCHMARK(BM_MatchThreeBusyBoard)->Arg(1)->Arg(72)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MatchThreeSpellEffect(benchmark::State& state) { busyBoard(state, true); }
BENCHMARK(BM_MatchThreeSpellEffect)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
