// The mirror level's rooms on the software renderer, headless, through the real level start: one
// logic step (the beam traced again, the machines, glows and beam end) plus one drawn frame as a
// share of the 16.7 ms frame while the solver turns mirrors by pointer through all eight rooms, from
// the warm-up to the win. The amulet lock before the rooms is left out (it has its own screen
// loop). Target: at most 15 % of the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "services/screens.h"
#include "games/puzzles/mirrors/mirror_beam.h"
#include "games/puzzles/mirrors/mirror_room.h"
#include "games/puzzles/mirrors/mirror_solver.h"
#include "games/puzzles/mirrors/mirrors.h"
#include "level/level_parameters.h"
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
  double solverMs = 0;    // the solver's own planning, outside the frames
  std::vector<double> frameMs;

  void initialise() override {
    tMirrors::initialise();
    amulet.reset();
  }
  void stepStarting() override {
    const double start = cpuMs();
    solver_->onFrame();
    stepStart_ = cpuMs();
    solverMs += stepStart_ - start;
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
    lines.insert(lines.end(), {"[LEVEL" + std::to_string(room) + "]", "[PARAMS]", "STARTX:0", "STARTY:0", "STARTDIR:0",
                               "GRIDWIDTH:" + std::to_string(side), "GRIDHEIGHT:" + std::to_string(side), "[/PARAMS]",
                               "[FLOORMAP]", "[/FLOORMAP]", "[MIRRORS]"});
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
BENCHMARK(BM_MirrorFullRoomsLinked)->Arg(32)->Arg(56)->Iterations(1)->Unit(benchmark::kMillisecond);

// The mirror level with its eight rooms full (above) and every weather bit, through the real level
// start: the load (the links worked out) and 240 frames of the solver turning mirrors.
class FullRoomMirrors : public TimedMirrors {
 public:
  double loadMs = 0;
  void initialise() override {
    const double start = cpuMs();
    TimedMirrors::initialise();
    loadMs = cpuMs() - start;
  }
  bool loopDone() const override { return frameMs.size() >= 240 || TimedMirrors::loopDone(); }
};

void BM_MirrorFullRoomsInPlay(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("qh-mirror-rooms-" + std::to_string(::getpid()))).string();
  level::setLevelFileFolder("");
  std::vector<std::string> lines = level::readLevelFile(73).value_or(std::vector<std::string>{});
  lines.erase(std::find(lines.begin(), lines.end(), "[LEVEL1]"), lines.end());
  std::erase_if(lines, [](const std::string& l) { return l.starts_with("WEATHERTYPE:"); });
  lines.emplace_back("WEATHERTYPE:15");
  for (const std::string& line : fullMirrorRooms(static_cast<int>(state.range(0)))) lines.push_back(line);
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder + "/level73.bin", std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
  }
  level::setLevelFileFolder(folder);
  for (auto _ : state) {
    bench::LevelFactory<FullRoomMirrors> factory;
    bench::runLevelHeadless(factory, 73, "qh-mirrors-full-bench");
    const FullRoomMirrors& m = *factory.level;
    state.counters["load_ms"] = m.loadMs;
    state.counters["max_frame_ms"] = m.frameMs.empty() ? 0 : *std::max_element(m.frameMs.begin(), m.frameMs.end());
    state.counters["p95_frame_ms"] = bench::percentile(m.frameMs, 0.95);
    state.counters["error"] = m.loadError.empty() ? 0 : 1;
    state.counters["solver_ms"] = m.solverMs;
  }
  level::setLevelFileFolder("");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MirrorFullRoomsInPlay)->Arg(32)->Arg(56)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
