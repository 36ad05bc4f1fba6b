// qh-bench-table: every screen's logic step and drawn frame as a share of the 16.7 ms frame, and the
// time each screen takes to load, as one table. Headless on the software renderer, through the
// game's real start-up: each row starts the game, waits until its screen runs and has settled, then
// times single steps (16 ms of virtual time) and frames (clear, draw and the renderer carrying the
// draws out) called on the running screen. Times are this thread's CPU time, so other processes on
// a shared core do not count. Loading is from the screen's creation to its first frame, less the
// loading bar's frames.
#include <time.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/main_sequence.h"
#include "app/playable_levels.h"
#include "services/screens.h"
#include "app/screen_factory.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "ui/loader.h"

namespace {

// A screen reached from the game's start without input. Level screens join by themselves, one row
// per kind the game builds (its first level); any other screen joins with one line here.
struct ScreenRow {
  const char* name;
  app::ScreenKind kind;
  int settleFrames;  // frames of its own the screen runs before it is timed
};
constexpr std::array kScreens{
    ScreenRow{"splash screens", app::ScreenKind::Splash, 60},
    ScreenRow{"title", app::ScreenKind::FrontEnd, 150},
};
constexpr int kLevelSettleFrames = 120;
constexpr double kFrameMs = 1000.0 / 60.0;

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::shared_ptr<app::tScreen> runningScreen(app::ScreenKind kind) { return app::runningScreens().held(kind); }

struct Row {
  std::string name;
  std::optional<double> loadMs;
  std::optional<double> stepMs, drawMs, worstFrameMs;
};

struct Done {};

// The game's factory, noting when each screen is made and timing the loading bar's frames.
class TimedFactory : public app::ScreenFactory {
 public:
  std::shared_ptr<app::tScreen> create(const app::ScreenRequest& request) override {
    madeAt_ = cpuMs();
    loaderMs_ = 0;
    app::FrameOps& ops = ui::loader().frameOps;
    const app::FrameOps shown = app::displayFrameOps();
    ops.clearScreen = [this, shown] {
      frameStart_ = cpuMs();
      shown.clearScreen();
    };
    ops.presentFrame = [this, shown] {
      inLoader_ = true;
      shown.presentFrame();
      inLoader_ = false;
      loaderMs_ += cpuMs() - frameStart_;
    };
    return game_.create(request);
  }
  bool inLoader() const { return inLoader_; }
  double loadMs() const { return cpuMs() - madeAt_ - loaderMs_; }

 private:
  app::GameScreenFactory game_;
  double madeAt_ = 0, loaderMs_ = 0, frameStart_ = 0;
  bool inLoader_ = false;
};

Row measure(const std::string& name, app::ScreenKind kind, int level, int settle, int frames,
            const app::RunOptions& base) {
  Row row{name, {}, {}, {}, {}};
  TimedFactory factory;
  int ownFrames = 0;
  platform::HarnessOptions options;
  options.maxFrames = 20000;
  options.onFrame = [&](int) {
    const std::shared_ptr<app::tScreen> screen = runningScreen(kind);
    if (!screen || factory.inLoader()) return;
    if (ownFrames++ == 0) row.loadMs = factory.loadMs();
    if (ownFrames < settle) return;
    double step = 0, draw = 0, worst = 0;
    for (int i = 0; i < frames; ++i) {
      const double start = cpuMs();
      platform::advanceVirtualClock(16);
      screen->timing.advanceStep();
      screen->updateLogic();
      const double drawStart = cpuMs();
      platform::clearScreen();
      screen->drawScreen();
      platform::flushDrawing();
      const double end = cpuMs();
      step += drawStart - start;
      draw += end - drawStart;
      worst = std::max(worst, end - start);
    }
    row.stepMs = step / frames;
    row.drawMs = draw / frames;
    row.worstFrameMs = worst;
    throw Done{};
  };
  platform::Harness harness(std::move(options));
  app::RunOptions run = base;
  run.startLevel = level;
  try {
    if (level > 0) {
      app::runLevel(run, factory);
    } else {
      app::GameSession session(run);
      app::GameSequenceServices services;
      app::startUp(session, factory, services);
      app::runMainSequence(factory, services);
    }
  } catch (const Done&) {
  } catch (const platform::HarnessStop&) {
  }
  return row;
}

std::string cell(const std::optional<double>& value, const char* format) {
  if (!value) return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, *value);
  return text;
}

int usage() {
  std::fprintf(stderr,
               "usage: qh-bench-table [--frames N] [--all-levels]\n"
               "  prints every screen's logic step and frame as a share of the 16.7 ms frame and its\n"
               "  load time; --frames: frames timed per screen (default 300); --all-levels: a load\n"
               "  row for every level the game can play, not only the first of each kind\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  bool allLevels = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    else if (arg == "--all-levels") allLevels = true;
    else return usage();
  }
  if (frames <= 0) return usage();

  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::string data = (std::filesystem::temp_directory_path() / "qh-bench-table").string();
  std::filesystem::remove_all(data, error);
  app::RunOptions base;
  base.headless = true;
  base.virtualClock = true;
  base.userDataRoot = data;
  base.programFolder = exe.parent_path().string();
  std::filesystem::current_path(base.programFolder, error);

  // The levels first: their start makes the test player, so the title opens on its usual page.
  std::vector<Row> levelRows;
  std::vector<std::string> kindsSeen;
  for (const app::PlayableLevel& playable : app::playableLevels()) {
    const bool firstOfKind = std::find(kindsSeen.begin(), kindsSeen.end(), playable.kind) == kindsSeen.end();
    if (!firstOfKind && !allLevels) continue;
    kindsSeen.push_back(playable.kind);
    std::string kind = playable.kind;
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string name = "level " + std::to_string(playable.level) + " (the " + kind + " level)";
    levelRows.push_back(measure(name, app::ScreenKind::Level, playable.level, kLevelSettleFrames, firstOfKind ? frames : 1, base));
    if (!firstOfKind) levelRows.back().stepMs = levelRows.back().drawMs = levelRows.back().worstFrameMs = std::nullopt;
  }
  std::vector<Row> rows;
  for (const ScreenRow& screen : kScreens) rows.push_back(measure(screen.name, screen.kind, 0, screen.settleFrames, frames, base));
  rows.insert(rows.end(), levelRows.begin(), levelRows.end());
  std::filesystem::remove_all(data, error);

  std::printf("%-36s %9s %9s %9s %7s %7s %7s %8s\n", "screen", "load ms", "step ms", "draw ms", "step %",
              "draw %", "frame %", "worst %");
  for (const Row& row : rows) {
    const auto share = [](const std::optional<double>& ms) {
      return ms ? std::optional<double>(*ms / kFrameMs * 100) : std::nullopt;
    };
    const std::optional<double> frame =
        row.stepMs ? std::optional<double>(*row.stepMs + *row.drawMs) : std::nullopt;
    std::printf("%-36s %9s %9s %9s %7s %7s %7s %8s\n", row.name.c_str(), cell(row.loadMs, "%.1f").c_str(),
                cell(row.stepMs, "%.3f").c_str(), cell(row.drawMs, "%.3f").c_str(),
                cell(share(row.stepMs), "%.1f").c_str(), cell(share(row.drawMs), "%.1f").c_str(),
                cell(share(frame), "%.1f").c_str(), cell(share(row.worstFrameMs), "%.1f").c_str());
  }
  return 0;
}
