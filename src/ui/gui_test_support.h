#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/user_files.h"
#include "services/user_files_test_support.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/harness.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"
#include "ui/bitmap_font.h"
#include "ui/gui.h"

namespace ui::testing_support {

// Records what the GUI plays.
struct RecordingSound : tGUISound {
  std::vector<GuiSound> played;
  void playSnd(GuiSound sound, float, float) override { played.push_back(sound); }
  int count(GuiSound sound) const {
    int n = 0;
    for (GuiSound s : played) n += s == sound ? 1 : 0;
    return n;
  }
};

// The real GUI with every page built from this build's content pack, a fresh settings record and an
// empty profile store in a temporary folder. Tests run in the build folder, where data.bnk lies.
class GuiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string build = QH_BUILD_DIR;
    if (!std::filesystem::exists(build + "/data.bnk")) GTEST_SKIP() << "no content pack in " << build;
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(build);
    platform::setArchivePassword(app::dataArchiveName, platform::dataArchivePassword());
    static bool fontsLoaded = false;
    if (!fontsLoaded) {
      loadFonts();
      fontsLoaded = true;
    }
    app::gameStats = app::tGameStats();
    app::gameStats.dataFolder = folder_.str();
    std::filesystem::create_directories(folder_.str() + "players");
    profiles_.own(std::make_unique<app::tPlayerProfiles>(folder_.str(), app::gameStats, files_));
    app::currentPlayer.reset();
    platform::clearHitLayers(0);
    gui_.own(std::make_unique<tGUI>());
    auto recorder = std::make_unique<RecordingSound>();
    sound = recorder.get();
    gui().sound = std::move(recorder);
    gui().buildMenuPages();
    platform::pollSystem();
    platform::flushKeys();
    platform::flushMouse();
    platform::flushEvents();
  }

  void TearDown() override {
    harness_.reset();
    gui_.reset();
    app::currentPlayer.reset();
    profiles_.reset();
    app::gameStats = app::tGameStats();
    platform::clearHitLayers(0);
    platform::flushEvents();
    if (!previousFolder_.empty()) std::filesystem::current_path(previousFolder_);
  }

  // Installs the harness with a script and opens the headless display.
  void useScript(const std::string& script) {
    std::string error;
    auto actions = platform::parseHarnessScript(script, &error);
    ASSERT_TRUE(actions) << error;
    platform::HarnessOptions options;
    options.script = *actions;
    harness_ = std::make_unique<platform::Harness>(options);
    ASSERT_TRUE(platform::displayOpen() || platform::openDisplay(800, 600));
  }

  // Runs frames of a minimal screen: one GUI step (then `step`), the GUI drawn, the frame presented.
  // Scripted input of frame N reaches the step after frame N.
  void runFrames(int frames, const std::function<void(int step)>& step = {}) {
    for (int i = 0; i < frames; ++i) {
      gui().update();
      ++steps_;
      if (step) step(steps_);
      platform::clearScreen();
      gui().Draw(1, 0);
      platform::presentFrame(0);
    }
  }

  // Delivers typed text or pointer input at once, without a display.
  static void deliver() { platform::pollSystem(); }

  void addProfiles(const std::vector<std::string>& names) {
    for (const std::string& n : names) ASSERT_TRUE(app::playerProfiles().addPlayer(n)) << n;
  }

  int listed(int pageId) const {
    int n = 0;
    for (tMenuPage* p : gui().visiblePages) n += p->pageID == pageId ? 1 : 0;
    return n;
  }

  RecordingSound* sound = nullptr;
  int steps_ = 0;
  // The profile store's user files.
  app::UserFiles files_;

 private:
  app::testing_support::TempFolder folder_;
  std::filesystem::path previousFolder_;
  std::unique_ptr<platform::Harness> harness_;
  app::RunObjectOwner<app::tPlayerProfiles> profiles_{app::playerProfiles};
  app::RunObjectOwner<tGUI> gui_{gui};
};

}  // namespace ui::testing_support
