#pragma once
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "services/screens.h"
#include "platform/display.h"
#include "platform/harness.h"

namespace bench {

inline constexpr double kFrameMs = 1000.0 / 60.0;  // one frame at 60 Hz
// A time as a percentage of the frame.
inline double sharePct(double ms) { return ms / kFrameMs * 100; }

// The frame benchmarks' clock, in ms: this thread's CPU time, so that time given to other processes
// on a shared core is not counted. The canvas may draw on worker threads too, which that clock does
// not see: QH_BENCH_CLOCK=wall takes the wall clock instead, QH_BENCH_CLOCK=process the CPU time of
// every thread of the process.
inline clockid_t benchClock() {
  static const clockid_t clock = [] {
    const char* name = std::getenv("QH_BENCH_CLOCK");
    const std::string chosen = name ? name : "";
    return chosen == "wall"      ? CLOCK_MONOTONIC
           : chosen == "process" ? CLOCK_PROCESS_CPUTIME_ID
                                 : CLOCK_THREAD_CPUTIME_ID;
  }();
  return clock;
}
inline double cpuMs() {
  timespec t{};
  clock_gettime(benchClock(), &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The CPU time of the process's other threads, in ms (every thread's, ended ones included, less this
// thread's): the canvas's band workers, the curse's copy-turning helper, the audio mixer. The frame
// clock does not see it; the rows report it beside their frames (reportFrameShares).
inline double otherThreadsCpuMs() {
  timespec process{}, thread{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
  return static_cast<double>(process.tv_sec - thread.tv_sec) * 1e3 +
         static_cast<double>(process.tv_nsec - thread.tv_nsec) / 1e6;
}

// The other threads' CPU time in the last level run: over the whole run (start-up included), and
// over its measured frames (TimedLevel).
struct OtherThreadsTime {
  double runMs = 0;
  double measuredMs = 0;
  int measuredFrames = 0;
};
inline OtherThreadsTime& otherThreadsTime() {
  static OtherThreadsTime time;
  return time;
}

// The value at fraction p (0..1) of the sorted values, or 0 for none.
inline double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[i];
}

// The time of `draw` with the canvas's work for it (flushed before and after).
template <typename Draw>
double timedDraw(Draw draw) {
  platform::flushDrawing();
  const double start = cpuMs();
  draw();
  platform::flushDrawing();
  return cpuMs() - start;
}

// A screen factory that makes only one level screen: `level`, which the benchmark reads
// its figures from afterwards.
template <typename Screen>
class LevelFactory : public app::ScreenFactory {
 public:
  explicit LevelFactory(std::shared_ptr<Screen> screen = std::make_shared<Screen>()) : level(std::move(screen)) {}
  std::shared_ptr<Screen> level;
  std::shared_ptr<app::tScreen> create(const app::ScreenRequest& request) override {
    return request.kind == app::ScreenKind::Level ? level : nullptr;
  }
};

// Starts `levelNumber` through the game's real start-up, headless on the virtual clock, with the
// screens of `factory`, in a fresh data folder `folderName` under the temporary folder, named for
// this process so that runs side by side keep apart (removed afterwards); returns when the level
// screen's loop ends.
inline void runLevelHeadless(app::ScreenFactory& factory, int levelNumber, const std::string& folderName) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / (folderName + "-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(folder);
  otherThreadsTime() = {};
  const double otherAtStart = otherThreadsCpuMs();
  {
    platform::HarnessOptions options;
    platform::Harness harness(options);
    app::RunOptions run;
    run.headless = true;
    run.virtualClock = true;
    run.userDataRoot = folder;
    run.startLevel = levelNumber;
    app::runLevel(run, factory);
  }
  otherThreadsTime().runMs = otherThreadsCpuMs() - otherAtStart;
  std::filesystem::remove_all(folder);
}

// The 95th percentile frame of curse level `levelNumber` as BM_CurseLevel plays it, in ms.
double curseLevelP95Ms(int levelNumber);

// A level screen whose frames are timed on the benchmarks' clock: each logic step, and each drawn
// frame with the canvas's work for it (flushed before the clock stops). The frames after the first
// `warmUpFrames` that `measuring()` allows are counted: logicMs and drawMs are their sums, frameMs
// holds each one's step and draw. `drive()` gives each step its input before its clock starts;
// `frameCounted()` runs after each counted frame.
template <typename Level>
class TimedLevel : public Level {
 public:
  explicit TimedLevel(int warmUpFrames) : warmUpFrames_(warmUpFrames) {}
  double logicMs = 0, drawMs = 0;
  std::vector<double> frameMs;
  // Each warm-up frame's step and draw, measured or not: the level start's first frames.
  std::vector<double> firstFrameMs;

  void stepStarting() override {
    drive();
    stepStart_ = cpuMs();
  }
  void stepDone() override { stepMs_ += cpuMs() - stepStart_; }
  void frameStarting() override { drawStart_ = cpuMs(); }
  void frameDone() override {
    const double start = drawStart_;
    platform::flushDrawing();
    const double draw = cpuMs() - start;
    const double other = otherThreadsCpuMs();
    if (frames_ < warmUpFrames_) firstFrameMs.push_back(stepMs_ + draw);
    if (++frames_ > warmUpFrames_ && measuring()) {
      logicMs += stepMs_;
      drawMs += draw;
      frameMs.push_back(stepMs_ + draw);
      otherThreadsTime().measuredMs += other - otherAtFrame_;
      ++otherThreadsTime().measuredFrames;
      frameCounted();
    }
    otherAtFrame_ = other;
    stepMs_ = 0;
  }

 protected:
  virtual void drive() {}
  virtual bool measuring() const { return true; }
  virtual void frameCounted() {}
  int frames() const { return frames_; }
  int warmUpFrames() const { return warmUpFrames_; }

 private:
  int warmUpFrames_;
  int frames_ = 0;
  double stepMs_ = 0, stepStart_ = 0, drawStart_ = 0, otherAtFrame_ = 0;
};

// Puts a measured run's figures into the benchmark's counters: the frames, the logic step and the
// drawn frame per frame, and the mean and 95th-percentile share of the 16.7 ms frame (frameMs holds
// each frame's step and draw). Returns the frame count to divide the kind's own sums by.
inline double reportFrameShares(benchmark::State& state, double logicMs, double drawMs, std::vector<double> frameMs) {
  constexpr double kFrame = 1000.0 / 60.0;
  const double n = static_cast<double>(std::max<std::size_t>(1, frameMs.size()));
  std::sort(frameMs.begin(), frameMs.end());
  state.counters["frames"] = static_cast<double>(frameMs.size());
  state.counters["logic_ms"] = logicMs / n;
  state.counters["draw_ms"] = drawMs / n;
  state.counters["share_mean_pct"] = (logicMs + drawMs) / n / kFrame * 100;
  state.counters["share_p95_pct"] =
      frameMs.empty()
          ? 0
          : frameMs[static_cast<std::size_t>(0.95 * static_cast<double>(frameMs.size() - 1))] / kFrame * 100;
  // The other threads' work, which the frames above leave out: per measured frame, and the run's.
  const OtherThreadsTime& other = otherThreadsTime();
  if (other.measuredFrames > 0) state.counters["other_threads_ms"] = other.measuredMs / other.measuredFrames;
  state.counters["other_threads_run_ms"] = other.runMs;
  return n;
}

}  // namespace bench
