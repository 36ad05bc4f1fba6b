// A story scene's costliest loads and frames, headless on the software renderer.
//
// BM_SceneCacheSounds/<kind>/<entries>: one CACHESOUNDS list read by the cut-scene bank through the
// real audio layer and data archive: kind 0 names one sound of the pack `entries` times, kind 1
// names `entries` distinct sounds that the pack lacks, kind 2 the pack's own scene sounds and then
// distinct unknown names up to `entries`. `load_ms` is the load on the thread's CPU clock.
//
// BM_SceneTitleFrame/<bytes>: the scene of level 6 played through the game's real start-up with its
// SCENETITLE made `bytes` long, so the header carries it; once the scene has faded in and the
// title's last letter changed (so the first frame lays it out again), each iteration times one
// logic step and one drawn frame. `frame_ms` and `frame_max_ms` are their
// median and largest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "adventure/cut_scene.h"
#include "adventure/scene_files.h"
#include "app/game.h"
#include "app/screen_factory.h"
#include "audio/sound_banks.h"
#include "level/level_parameters.h"
#include "level_run.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/stream.h"
#include "platform/zip_archive.h"
#include "services/globals.h"
#include "services/screens.h"
#include "ui/fader.h"

namespace {

// The pack's scene sounds, as CACHESOUNDS names them.
std::vector<std::string> packSceneSounds() {
  constexpr std::string_view kFolder = "scenes/sounds/", kExtension = ".ogg";
  const auto zip = platform::parseArchiveUrl(app::asset("x"));
  std::vector<std::string> names;
  for (const std::string& entry : platform::archiveEntryNames(zip->archive)) {
    if (entry.starts_with(kFolder) && entry.ends_with(kExtension)) {
      names.push_back(entry.substr(kFolder.size(), entry.size() - kFolder.size() - kExtension.size()));
    }
  }
  return names;
}

std::string soundList(int kind, int entries) {
  std::vector<std::string> names;
  if (kind == 2) names = packSceneSounds();
  std::string list;
  for (int i = 0; i < entries; ++i) {
    if (i > 0) list += ',';
    if (kind == 0) list += "bell";
    else if (static_cast<std::size_t>(i) < names.size()) list += names[static_cast<std::size_t>(i)];
    else list += "unknown" + std::to_string(i);
  }
  return list;
}

void BM_SceneCacheSounds(benchmark::State& state) {
  const std::string list = soundList(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<double> loads;
  std::size_t cached = 0;
  for (auto _ : state) {
    auto bank = audio::tAudioBank::create(audio::AREA_CUTSCENE, {});
    const double start = bench::cpuMs();
    bank->cacheIncidentalSounds(list);
    loads.push_back(bench::cpuMs() - start);
    cached = bank->sndIncidentals.size();
  }
  state.counters["load_ms"] = bench::percentile(loads, 0.5);
  state.counters["load_max_ms"] = bench::percentile(loads, 1);
  state.counters["cached"] = static_cast<double>(cached);
}
BENCHMARK(BM_SceneCacheSounds)
    ->Args({0, 1000})
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Args({2, 100000})
    ->Args({1, adventure::kMostCachedSounds})
    ->Args({2, adventure::kMostCachedSounds})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The game's screens, with level 6's scene read from the given lines.
class TitledSceneFactory : public app::GameScreenFactory {
 public:
  std::vector<std::string> lines;
  std::shared_ptr<app::tScreen> create(const app::ScreenRequest& request) override {
    if (request.kind == app::ScreenKind::CutScene && request.sceneFile == "6.scene") {
      return adventure::tcutScene::fromLines(lines, request.sceneFile);
    }
    return app::GameScreenFactory::create(request);
  }
};

struct SceneMeasured {};

// Plays level 6's scene from `lines` until it has faded in, then times `iterations` frames of it
// (one logic step and one drawn frame each) after `prepare` has changed the running scene.
template <typename Prepare>
std::vector<double> sceneFrames(benchmark::State& state, std::vector<std::string> lines, Prepare prepare) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("qh-scene-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(folder);
  TitledSceneFactory factory;
  factory.lines = std::move(lines);
  std::vector<double> frames;
  platform::HarnessOptions options;
  platform::Harness harness(options);
  int waited = 0;
  platform::setPresentHook([&] {
    const auto scene = adventure::runningCutScene();
    if (!scene || !scene->fader || scene->fader->alpha < 1) {
      if (++waited > 2000) throw std::runtime_error("the scene did not fade in");
      return;
    }
    platform::setFrameCapture(false);
    prepare(*scene);
    for (auto _ : state) {
      const double start = bench::cpuMs();
      platform::advanceVirtualClock(16);
      scene->timing.advanceStep();
      scene->updateLogic();
      platform::clearScreen();
      scene->drawScreen();
      platform::flushDrawing();
      frames.push_back(bench::cpuMs() - start);
    }
    throw SceneMeasured{};
  });
  app::RunOptions run;
  run.headless = true;
  run.virtualClock = true;
  run.userDataRoot = folder;
  run.startScene = "6.scene";
  try {
    app::runScene(run, factory);
    state.SkipWithError("the scene ended before it faded in");
  } catch (const SceneMeasured&) {
  }
  platform::setPresentHook(nullptr);
  std::filesystem::remove_all(folder);
  state.counters["frame_ms"] = bench::percentile(frames, 0.5);
  state.counters["frame_p95_ms"] = bench::percentile(frames, 0.95);
  state.counters["frame_max_ms"] = bench::percentile(frames, 1);
  return frames;
}

std::vector<std::string> sceneSix() {
  return platform::readTextLines(app::asset("scenes/6.scene")).value_or(std::vector<std::string>{});
}

void BM_SceneTitleFrame(benchmark::State& state) {
  std::vector<std::string> lines = sceneSix();
  std::string title;
  for (std::size_t i = 0; title.size() < static_cast<std::size_t>(state.range(0)); ++i) {
    title += "The Harbour of Ostvar " + std::to_string(i) + " ";
  }
  title.resize(static_cast<std::size_t>(state.range(0)));
  auto own =
      std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("SCENETITLE:"); });
  if (own == lines.end()) own = lines.insert(lines.begin(), std::string());
  *own = "SCENETITLE:" + title;
  // The first frame timed lays the title out again: its last letter changed.
  sceneFrames(state, lines, [](adventure::tcutScene&) {
    std::string& name = level::levelParameters->general.levelName;
    if (!name.empty()) name.back() = name.back() == '!' ? '?' : '!';
  });
}
BENCHMARK(BM_SceneTitleFrame)
    ->Arg(20)
    ->Arg(1 << 20)
    ->Arg(adventure::kLongestSceneTitle)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

// BM_SceneCharacterFrame/<side>/<cell size>/<scale in hundredths>: each slot of level 6's scene holds
// a character of side x side cells cut from a picture of its own, standing at the screen's centre
// and registered for the pointer in every frame (the puzzle's state).
void BM_SceneCharacterFrame(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0)), cell = static_cast<int>(state.range(1));
  adventure::tCharacterParams params;
  params.id = 1002;
  params.cellsTall = params.cellsWide = side;
  params.cellSize = cell;
  params.scale = static_cast<float>(state.range(2)) / 100;
  // Two characters of their own pictures, so that neither shares the other's cells.
  std::array<std::shared_ptr<adventure::tCharacter>, 2> standing;
  for (auto& character : standing) {
    character = adventure::tCharacter::fromParams(params);
    platform::Pixmap picture(side * cell, side * cell);
    for (std::uint32_t& pixel : picture.pixels()) pixel = 0xFF808040u;
    character->img = platform::imageStripFromPixmap(picture, cell, cell, 0, side * side);
  }
  sceneFrames(state, sceneSix(), [&](adventure::tcutScene& scene) {
    for (std::size_t slot = 0; slot < 2; ++slot) {
      scene.charsFront[slot] = scene.charsBack[slot] = standing[slot];
      scene.charExists[slot] = 1;
      scene.characterXPos[slot] = 400;
    }
  });
}
BENCHMARK(BM_SceneCharacterFrame)
    ->Args({64, 8, 100})
    ->Args({64, 8, 400})
    ->Args({64, 8, static_cast<long>(adventure::kMostCharacterScale * 100)})
    ->Args({64, 8, static_cast<long>(-adventure::kMostCharacterScale * 100)})
    ->Args({64, 8, 5})
    ->Args({64, 8, 90000})
    ->Args({64, 8, 10000})
    ->Args({128, 4, 100})
    ->Args({adventure::kMostCharacterCells, 2, 100})
    ->Args({adventure::kMostCharacterCells, 2, -100})
    ->Args({192, 2, 100})
    ->Args({256, 2, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace
