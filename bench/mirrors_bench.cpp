// The mirror level's rooms on the software renderer, headless, through the real level start: one
// logic step (the beam traced again, the machines, glows and beam end) plus one drawn frame as a
// share of the 16.7 ms frame while the solver turns mirrors by pointer through all eight rooms, from
// the warm-up to the win. The amulet lock before the rooms is left out (it has its own screen
// loop). Target: at most 15 % of the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "services/screens.h"
#include "games/puzzles/mirrors/mirror_beam.h"
#include "games/puzzles/mirrors/mirror_room.h"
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

// A mirror level file whose cache of links does not fit works out each room's links as it loads,
// in one step: every piece against every other in each of 16 directions. The costliest rooms are
// the largest ones with a piece on every tile (a mirror each, a machine in the far corner); the row
// loads eight such rooms of side `state.range(0)`, works out their links, and traces the beam once.
std::vector<std::string> fullMirrorRooms(int side) {
  std::vector<std::string> lines;
  for (int room = 1; room <= games::kMirrorRooms; ++room) {
    lines.insert(lines.end(), {"[LEVEL" + std::to_string(room) + "]", "[PARAMS]", "STARTX:0", "STARTY:0",
                               "STARTDIR:0", "GRIDWIDTH:" + std::to_string(side),
                               "GRIDHEIGHT:" + std::to_string(side), "[/PARAMS]", "[FLOORMAP]", "[/FLOORMAP]",
                               "[MIRRORS]"});
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        if ((x > 0 || y > 0) && (x < side - 1 || y < side - 1))
          lines.push_back(std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string((x + y) % 16));
    lines.insert(lines.end(), {"[/MIRRORS]", "[TELEPORTERS]", "[/TELEPORTERS]", "[PRISMS]", "[/PRISMS]", "[MINES]",
                               std::to_string(side - 1) + "|" + std::to_string(side - 1) + "|0.3", "[/MINES]",
                               "[WALLS]", "[/WALLS]"});
  }
  return lines;
}

void BM_MirrorFullRoomsLinked(benchmark::State& state) {
  const std::vector<std::string> lines = fullMirrorRooms(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const double start = cpuMs();
    std::vector<games::tMirrorRoom> rooms;
    games::loadMirrorRooms(lines, rooms, "full.bin");
    for (games::tMirrorRoom& room : rooms) games::computeFriends(room);
    const double linked = cpuMs();
    benchmark::DoNotOptimize(games::traceBeam(rooms.front(), true));
    state.counters["load_ms"] = linked - start;
    state.counters["trace_ms"] = cpuMs() - linked;
  }
}
BENCHMARK(BM_MirrorFullRoomsLinked)->Arg(16)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
