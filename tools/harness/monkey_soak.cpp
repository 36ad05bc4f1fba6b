/*
 * Soaks the game under random input until a frame budget is spent. runMonkeySoak starts the game
 * over and over, each run with a fresh platform::Harness. Each run's frame callback raises a
 * shared atomic frame total, makes the HarnessMonkey act, and samples memory once after the first
 * minute and again every 100,000 frames. A Watchdog thread reads the same total and ends the
 * process with code 3 when it stops moving. At the end the action counts and memory are printed;
 * the result is 1 when a run threw, or when a soak of 100,000 frames or more grew its resident
 * memory by over 10 %.
 */
#include "monkey_soak.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/playable_levels.h"
#include "services/screens.h"
#include "app/screen_factory.h"
#include "platform/harness.h"
#include "platform/harness_monkey.h"
#include "platform/memory.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes the second field of /proc/self/statm (resident pages) times the page size. For example,
// 25600 pages of 4096 bytes gives 100 MB. A file that cannot be opened or parsed gives 0.
double residentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the allocator has handed out and not had back: tells a leak from pages it keeps.
double heapInUseMegabytes() { return static_cast<double>(platform::heapBytesInUse()) / (1024.0 * 1024.0); }

// The CPU time the process has spent, in seconds.
double processCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  // Seconds plus nanoseconds, so 2 s and 500,000,000 ns gives 2.5.
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Ends the process when the frame count stands still while the process spends `seconds` of CPU (a
// loop), or ten times as long on the wall clock (a wait that never ends): a loaded machine that
// lends the game little time is neither.
class Watchdog {
 public:
  // The thread starts inside the member initialiser and watches `frames` by reference. The atomic
  // must therefore outlive the Watchdog, as `total` does in runMonkeySoak.
  Watchdog(const std::atomic<long long>& frames, int seconds, std::uint64_t seed)
      : thread_([this, &frames, seconds, seed] {
          long long last = -1;
          auto since = Clock::now();
          double cpuSince = processCpuSeconds();
          std::unique_lock lock(mutex_);
          while (!stop_) {
            // Waits up to one second, or less when the destructor notifies. The lock is released
            // while waiting, so the destructor can set stop_.
            wake_.wait_for(lock, std::chrono::seconds(1));
            const long long now = frames.load();
            // Any change in the count, even a single frame, restarts both the CPU and the
            // wall-clock measures.
            if (now != last) {
              last = now;
              since = Clock::now();
              cpuSince = processCpuSeconds();
            } else if (processCpuSeconds() - cpuSince > seconds ||
                       Clock::now() - since > std::chrono::seconds(10 * seconds)) {
              std::fprintf(stderr,
                           "qh-harness: monkey seed %llu: no frame for %.0f s of CPU (%.0f s) after frame %lld: hang\n",
                           static_cast<unsigned long long>(seed), processCpuSeconds() - cpuSince,
                           std::chrono::duration<double>(Clock::now() - since).count(), now);
              // _Exit ends the process without unwinding or destructors. The game thread is stuck,
              // so a normal exit could wait on it forever.
              std::_Exit(3);
            }
          }
        }) {}
  // stop_ is set under the lock and the thread is woken, so the loop ends within its current wait
  // and join returns.
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  // Declared after mutex_, wake_ and stop_, so those are built before the thread started in the
  // constructor touches them.
  std::thread thread_;
};

}  // namespace

int runMonkeySoak(const app::RunOptions& base, const MonkeySoak& soak) {
  std::error_code ec;
  // The game then finds its data relative to the program folder. A failure only fills ec and the
  // soak goes on.
  if (!base.programFolder.empty()) std::filesystem::current_path(base.programFolder, ec);
  // Holds one level, or every entry of the playable-level table when soak.level is 0.
  std::vector<int> levels{soak.level};
  if (soak.level == 0) {
    levels.clear();
    for (const app::PlayableLevel& playable : app::playableLevels()) levels.push_back(playable.level);
  }
  platform::HarnessMonkey monkey(soak.seed);
  // A second generator, for the level and play-style draws, kept apart from the monkey's input.
  // The same seed still repeats the same choices.
  std::mt19937_64 choices(soak.seed ^ 0x9e3779b97f4a7c15ull);

  std::atomic<long long> total{0};
  // Built once before the loop and destroyed on return, so one watchdog covers every run,
  // including the one that ends early with an error.
  Watchdog watchdog(total, soak.hangSeconds, soak.seed);
  const auto started = Clock::now();
  double firstMinuteRss = 0, firstMinuteHeap = 0;
  long long titleRuns = 0, levelRuns = 0, nextReport = 100000;
  while (total < soak.frames) {
    app::RunOptions run = base;
    // With level 0, runs alternate: the first run (count 0) starts from the title, the second at a
    // random level, and so on. With a chosen level, every run plays it. An empty level table makes
    // every run a title run.
    const bool atLevel = !levels.empty() && (soak.level > 0 || (titleRuns + levelRuns) % 2 == 1);
    run.startLevel = atLevel ? levels[choices() % levels.size()] : 0;
    run.relaxedPlay = choices() % 2 == 0;
    (atLevel ? levelRuns : titleRuns) += 1;

    platform::HarnessOptions options;
    // The lesser of the run cap and the frames still owed. With frames 30000 and runFrames 20000,
    // the runs get 20000 and then 10000.
    options.maxFrames = static_cast<int>(std::min<long long>(soak.runFrames, soak.frames - total));
    // Everything is captured by reference. total is raised before the monkey acts, so the watchdog
    // sees progress each frame.
    options.onFrame = [&](int) {
      const long long frame = ++total;
      monkey.act();
      // A zero RSS means "not yet sampled". A soak shorter than a minute never samples, so its
      // growth stays 0 and cannot fail it.
      if (firstMinuteRss == 0 && Clock::now() - started >= std::chrono::minutes(1)) {
        firstMinuteRss = residentMegabytes();
        firstMinuteHeap = heapInUseMegabytes();
      }
      // nextReport steps by 100,000, so reports come at frames 100000, 200000, and so on.
      if (frame >= nextReport) {
        nextReport += 100000;
        std::fprintf(stderr, "qh-harness: monkey seed %llu: %lld frames, %.1f MB resident, %.1f MB heap in use\n",
                     static_cast<unsigned long long>(soak.seed), frame, residentMegabytes(), heapInUseMegabytes());
      }
    };
    platform::Harness harness(std::move(options));
    try {
      app::GameScreenFactory factory;
      if (atLevel) app::runLevel(run, factory);
      else app::runGame(run);
    } catch (const platform::HarnessStop&) {
    } catch (const std::exception& error) {
      // Any std::exception ends the whole soak with 1 at once, with no summary. A HarnessStop
      // counts as a normal end of the run.
      std::fprintf(stderr, "qh-harness: monkey seed %llu: %s %d stopped at frame %lld: %s\n",
                   static_cast<unsigned long long>(soak.seed), atLevel ? "level" : "title run", run.startLevel,
                   total.load(), error.what());
      return 1;
    }
    // Called only after a run that ended without error, before the next run starts.
    monkey.releaseAll();
  }

  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  const double endRss = residentMegabytes();
  // Percent change from the first-minute sample: 200 MB growing to 230 MB gives +15 %.
  const double growth = firstMinuteRss > 0 ? 100.0 * (endRss - firstMinuteRss) / firstMinuteRss : 0;
  std::printf(
      "qh-harness: monkey seed %llu: %lld frames in %.0f s, %lld runs from the title, %lld at levels; "
      "presses %llu, keys %llu, texts %llu, focus losses %llu, close requests %llu\n",
      static_cast<unsigned long long>(soak.seed), total.load(), seconds, titleRuns, levelRuns,
      static_cast<unsigned long long>(monkey.count(platform::HarnessMonkey::Action::Press)),
      static_cast<unsigned long long>(monkey.count(platform::HarnessMonkey::Action::Key)),
      static_cast<unsigned long long>(monkey.count(platform::HarnessMonkey::Action::Text)),
      static_cast<unsigned long long>(monkey.count(platform::HarnessMonkey::Action::Focus)),
      static_cast<unsigned long long>(monkey.count(platform::HarnessMonkey::Action::Close)));
  if (firstMinuteRss > 0) {
    std::printf(
        "qh-harness: resident memory %.1f MB after the first minute, %.1f MB at the end (%+.1f%%); "
        "heap in use %.1f MB and %.1f MB\n",
        firstMinuteRss, endRss, growth, firstMinuteHeap, heapInUseMegabytes());
  }
  // Memory is judged only in long runs: a short one (and a sanitised build's quarantine) still grows.
  return soak.frames >= 100000 && growth > 10 ? 1 : 0;
}
