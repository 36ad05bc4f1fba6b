// One frame of the title screen on the software renderer, headless: the game's real start-up with a
// player made beforehand, started at the title screen; once the title page has faded in, each
// iteration times the logic step (16 ms of virtual time), the drawing (clear, draw, and the
// renderer carrying the draws out), or both together. The time is the wall clock's, the CPU time
// that of every thread of the process (the canvas may draw on worker threads).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/game.h"
#include "services/screens.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/harness_script.h"
#include "app/title_screen.h"

namespace {

std::string programFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

app::RunOptions headlessGame(const std::string& root, bool skipSplash) {
  app::RunOptions game;
  game.headless = true;
  game.virtualClock = true;
  game.skipSplash = skipSplash;
  game.userDataRoot = root;
  game.programFolder = programFolder();
  return game;
}

// A data folder with one player, made once by a scripted first start.
const std::string& dataRoot() {
  static const std::string root = [] {
    const std::string dir = (std::filesystem::temp_directory_path() / "qh-title-bench").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string error;
    auto script = platform::parseHarnessScript(
        "200 click 400 300\n270 click 400 300\n520 text Ann\n560 click 340 380\n660 key Escape\n760 click 240 300\n",
        &error);
    platform::HarnessOptions options;
    options.script = *script;
    options.maxFrames = 1400;
    platform::Harness harness(options);
    try {
      app::runGame(headlessGame(dir, false));
    } catch (const platform::HarnessStop&) {
    }
    return dir;
  }();
  return root;
}

struct Done {};

// Runs the game until the title page has faded in and calls `measure` with the title screen there.
void atTitle(benchmark::State& state, const std::function<void(app::tScreen&)>& measure) {
  const std::string root = dataRoot();
  platform::HarnessOptions options;
  platform::Harness harness(options);
  int frames = 0;
  platform::setPresentHook([&] {
    auto* title = dynamic_cast<ui::tFrontEnd*>(app::runningScreens().frontEnd.get());
    if (!title || !title->background || title->background->fader->alpha < 1) {
      if (++frames > 1000) throw std::runtime_error("the title screen did not fade in");
      return;
    }
    platform::setFrameCapture(false);
    measure(*title);
    throw Done{};
  });
  try {
    app::runGame(headlessGame(root, true));
    state.SkipWithError("the game ended before the title screen");
  } catch (const Done&) {
  }
  platform::setPresentHook(nullptr);
}

void step(app::tScreen& title) {
  platform::advanceVirtualClock(16);
  title.timing.advanceStep();
  title.updateLogic();
}

void draw(app::tScreen& title) {
  platform::clearScreen();
  title.drawScreen();
  platform::flushDrawing();
}

void BM_TitleStep(benchmark::State& state) {
  atTitle(state, [&](app::tScreen& title) {
    for (auto _ : state) step(title);
  });
}
BENCHMARK(BM_TitleStep)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_TitleDraw(benchmark::State& state) {
  atTitle(state, [&](app::tScreen& title) {
    for (auto _ : state) draw(title);
  });
}
BENCHMARK(BM_TitleDraw)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_TitleStepAndDraw(benchmark::State& state) {
  atTitle(state, [&](app::tScreen& title) {
    for (auto _ : state) {
      step(title);
      draw(title);
    }
  });
}
BENCHMARK(BM_TitleStepAndDraw)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
