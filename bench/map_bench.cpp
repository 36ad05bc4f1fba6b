// The world map on the software renderer, headless: the game's real start-up with a player at the
// level given, then the map made, loaded and played as the adventure plays it.
//
// BM_MapLoad: the map's loading behind its loading bar (island, feature and route pieces baked into
// the 1536 x 1152 picture and cut into tiles, the stars, vortexes and sparkles). `load_work_ms` is
// the initialise call less the loader's frames; `bake_ms` the baking alone. Minimum over iterations,
// on this thread's CPU clock. Target: under 300 ms.
//
// BM_MapFrame: one logic step plus one drawn frame as a share of the 16.7 ms frame, with the pointer
// sweeping over the finished nodes so their vortexes spin and their names show, while the star hops
// and the fog drifts. Target: at most 15 % of the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "adventure/map_data.h"
#include "adventure/overview_map.h"
#include "app/game.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/screens.h"
#include "app/screen_factory.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "level_run.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "ui/loader.h"

namespace {

// Times on this thread's CPU clock, so time given to other processes on a shared core is not counted
// (as qh-bench-table counts them).
using bench::cpuMs;

constexpr int kMapWarmUpFrames = 120;
constexpr int kMapMeasuredFrames = 600;

class MeasuredMap : public adventure::tOverviewMap {
 public:
  explicit MeasuredMap(int frames) : framesWanted_(frames) {}

  double loadMs = 0, loaderFramesMs = 0, bakeMs = 0;
  double logicMs = 0, drawMs = 0;
  std::vector<double> frameMs;

  void initialise() override {
    app::FrameOps& ops = ui::loader().frameOps;
    const app::FrameOps saved = ops;
    double frameStart = 0;
    ops.clearScreen = [&] {
      frameStart = cpuMs();
      if (saved.clearScreen) saved.clearScreen();
    };
    ops.presentFrame = [&] {
      if (saved.presentFrame) saved.presentFrame();
      loaderFramesMs += cpuMs() - frameStart;
    };
    const double start = cpuMs();
    tOverviewMap::initialise();
    loadMs = cpuMs() - start;
    ops = saved;
  }
  void updateLogic() override {
    // The pointer rests on one finished node after another, 20 frames each.
    if (level > 1) {
      if (const adventure::tMapNode* node = levelCoords.node(1 + (frames_ / 20) % (level - 1))) {
        platform::injectMouseMove(static_cast<float>(node->x), static_cast<float>(node->y - 8));
      }
    }
    const double start = cpuMs();
    tOverviewMap::updateLogic();
    stepMs_ += cpuMs() - start;
  }
  void drawScreen() override {
    const double start = cpuMs();
    tOverviewMap::drawScreen();
    platform::flushDrawing();
    const double draw = cpuMs() - start;
    if (frames_ > kMapWarmUpFrames) {
      logicMs += stepMs_;
      drawMs += draw;
      frameMs.push_back(stepMs_ + draw);
    }
    stepMs_ = 0;
    ++frames_;
  }
  bool loopDone() const override { return frames_ >= kMapWarmUpFrames + framesWanted_ || tOverviewMap::loopDone(); }

 private:
  int framesWanted_;
  int frames_ = 0;
  double stepMs_ = 0;
};

// Start-up with a player at `level`, then the map played for `frames` measured frames (0: only
// loaded).
std::shared_ptr<MeasuredMap> playMap(int level, int frames) {
  const std::string folder = (std::filesystem::temp_directory_path() / "qh-map-bench").string();
  std::filesystem::remove_all(folder);
  auto map = std::make_shared<MeasuredMap>(frames);
  {
    platform::HarnessOptions options;
    platform::Harness harness(options);
    app::RunOptions run;
    run.headless = true;
    run.virtualClock = true;
    run.userDataRoot = folder;
    std::error_code error;
    run.programFolder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
    app::GameSession session(run);
    app::GameSequenceServices services;
    app::GameScreenFactory factory;
    app::startUp(session, factory, services, false);
    if (app::playerProfiles().addPlayer("Bench") && app::currentPlayer) {
      app::currentPlayer->level = level;
      app::runningScreens().hold(app::ScreenKind::OverviewMap, map);
      map->initialise();
      if (frames > 0) {
        map->Play();
      } else {
        const double start = cpuMs();
        benchmark::DoNotOptimize(adventure::bakeToMap(map->visibility, map->root));
        map->bakeMs = cpuMs() - start;
      }
      app::runningScreens().release(app::ScreenKind::OverviewMap);
    }
  }
  std::filesystem::remove_all(folder);
  return map;
}

void BM_MapLoad(benchmark::State& state) {
  double minWork = std::numeric_limits<double>::max(), minBake = minWork;
  for (auto _ : state) {
    const auto m = playMap(static_cast<int>(state.range(0)), 0);
    minWork = std::min(minWork, m->loadMs - m->loaderFramesMs);
    minBake = std::min(minBake, m->bakeMs);
  }
  state.counters["load_work_ms"] = minWork;
  state.counters["bake_ms"] = minBake;
}
BENCHMARK(BM_MapLoad)->Arg(1)->Arg(73)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MapFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto m = playMap(static_cast<int>(state.range(0)), kMapMeasuredFrames);
    bench::reportFrameShares(state, m->logicMs, m->drawMs, m->frameMs);
  }
}
BENCHMARK(BM_MapFrame)->Arg(73)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
