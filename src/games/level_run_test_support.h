#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "services/screens.h"
#include "app/screen_factory.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "services/user_files_test_support.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/harness_script.h"
#include "platform/hit_test.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "ui/gui.h"

namespace games::testing_support {

// Hands the game one prepared level screen for any level, and no other screen.
template <class Level>
class OneLevelFactory : public app::ScreenFactory {
 public:
  std::shared_ptr<Level> level = std::make_shared<Level>();
  std::shared_ptr<app::tScreen> create(const app::ScreenRequest& request) override {
    return request.kind == app::ScreenKind::Level ? level : nullptr;
  }
};

// Runs one adventure level through the game's real start-up on the harness (headless, virtual
// clock) with the screens of a test factory, in a data folder of its own. Tests steer and watch
// the level from its logic steps and click with the platform's injected pointer.
class LevelRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(QH_BUILD_DIR) + "/data.bnk")) GTEST_SKIP() << "no content pack";
  }
  void TearDown() override {
    platform::setAutoCentreHandle(false);
    platform::setDrawState(platform::DrawState{});
    platform::clearHitLayers(0);
  }

  // The level's outcome; a run still going after `maxFrames` frames fails the test.
  std::optional<int> play(app::ScreenFactory& factory, int levelNumber, int maxFrames, bool relaxed = false,
                          const std::string& script = "") {
    platform::HarnessOptions options;
    options.maxFrames = maxFrames;
    options.onFrame = onFrame;
    std::string error;
    if (auto actions = platform::parseHarnessScript(script, &error)) {
      options.script = *actions;
    } else {
      ADD_FAILURE() << error;
    }
    platform::Harness harness(options);
    app::RunOptions run = headlessRun();
    run.startLevel = levelNumber;
    run.relaxedPlay = relaxed;
    run.potions = potions;
    run.casualLevel = casualLevel;
    std::optional<int> outcome;
    try {
      outcome = app::runLevel(run, factory);
    } catch (const platform::HarnessStop&) {
      ADD_FAILURE() << "level " << levelNumber << " did not end within " << maxFrames << " frames";
    }
    return outcome;
  }

  // The game headless on the virtual clock, reading the build's pack, with this test's data folder.
  app::RunOptions headlessRun() const {
    app::RunOptions run;
    run.headless = true;
    run.virtualClock = true;
    run.userDataRoot = root_.str();
    run.programFolder = QH_BUILD_DIR;
    return run;
  }

  app::testing_support::TempFolder root_;
  int potions = -1;                  // when 0 or more, the test player carries this many potions of each spell
  int casualLevel = 0;               // when above 0, time-trial level N is played in place of the level given
  std::function<void(int)> onFrame;  // after every presented frame, as the solvers are called
};

// The game's start-up (settings, players, pack, screens' services), for tests that run screens
// from its factory and services.
struct StartedGame {
  explicit StartedGame(const app::RunOptions& run) : session(run) { app::startUp(session, factory, services, false); }
  app::GameSession session;
  app::GameScreenFactory factory;
  app::GameSequenceServices services;
};

// A left click at (x, y): pressed now, released by `release` in a later step.
class PointerClicks {
 public:
  void click(float x, float y) {
    platform::injectMouseMove(x, y);
    platform::injectMouseButton(platform::MouseButton::Left, true);
    pressed_ = true;
  }
  void release() {
    if (pressed_) platform::injectMouseButton(platform::MouseButton::Left, false);
    pressed_ = false;
  }

 private:
  bool pressed_ = false;
};

// A level screen under test (Self derives from it): counts its logic steps, calls `onStep` after
// each, and clicks by pointer.
template <class Screen, class Self>
class WatchedLevel : public Screen {
 public:
  std::function<void(Self&)> onStep;
  int steps = 0;
  PointerClicks clicks;

  void stepDone() override {
    ++steps;
    if (onStep && static_cast<const Self&>(*this).stepWatched()) onStep(static_cast<Self&>(*this));
  }
  // Whether this step is handed to onStep; a screen may wait for its set-up.
  bool stepWatched() const { return true; }
  void clickButton(int id) {
    const auto b = ui::gui().button.find(id);
    ASSERT_TRUE(b) << id;
    clicks.click(b->x + b->width * b->scale / 2, b->y);
  }
};

// The lines of shipped level `number`'s file, as the pack builder wrote it into content/.
inline std::vector<std::string> shippedLevelLines(int number) {
  auto lines = platform::readTextLines(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/level" +
                                       std::to_string(number) + ".bin");
  if (!lines) ADD_FAILURE() << "no shipped level " << number;
  return lines.value_or(std::vector<std::string>{});
}

}  // namespace games::testing_support
