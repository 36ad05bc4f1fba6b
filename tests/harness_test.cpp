// The harness drives a small scene the way it drives the game: virtual clock, scripted input
// delivered after the frame it names, shots written as PNG files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adventure/scene_solver.h"
#include "app/game.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/screens.h"
#include "services/user_files_test_support.h"
#include "app/screen_factory.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "games/level_run_test_support.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/harness.h"
#include "platform/image_codec.h"
#include "platform/input.h"
#include "platform/music.h"

namespace {

struct InputSeen {
  int clicks = 0;
  std::string typed;
  float x = -1;
  float y = -1;
};

// Draws a red square at the pointer each frame until the harness stops the run.
InputSeen runScene(platform::Harness& harness) {
  InputSeen seen;
  EXPECT_TRUE(platform::openDisplay(800, 600));
  try {
    for (;;) {
      seen.clicks += platform::mouseHit(platform::MouseButton::Left);
      while (int c = platform::getChar()) seen.typed += static_cast<char>(c);
      seen.x = platform::mouseX();
      seen.y = platform::mouseY();
      platform::setClearColor(0, 0, 40);
      platform::clearScreen();
      platform::setBlendMode(platform::BlendMode::Solid);
      platform::setDrawColor(255, 0, 0);
      platform::drawRect(seen.x - 5, seen.y - 5, 10, 10);
      platform::presentFrame(1);
    }
  } catch (const platform::HarnessStop&) {
  }
  platform::closeDisplay();
  return seen;
}

}  // namespace

TEST(Harness, RunsAScriptOnTheVirtualClockAndWritesShots) {
  const app::testing_support::TempFolder folder;
  const std::filesystem::path dir = folder.str();
  std::string error;
  auto script = platform::parseHarnessScript(
      "2 click 120 80\n"
      "3 text Ann\n"
      "4 shot pointer\n",
      &error);
  ASSERT_TRUE(script) << error;
  platform::HarnessOptions options;
  options.script = *script;
  options.maxFrames = 6;
  options.shotsDir = dir.string();
  platform::Harness harness(options);
  // Every run starts its clock at 0, however long the process has been running, so its frames
  // (and the random numbers seeded from the clock) repeat.
  EXPECT_EQ(platform::millisecondsSinceStart(), 0);
  InputSeen seen = runScene(harness);

  EXPECT_EQ(harness.frame(), 6);
  EXPECT_EQ(platform::millisecondsSinceStart(), 6 * 16);
  EXPECT_EQ(seen.clicks, 1);
  EXPECT_EQ(seen.typed, "Ann");
  EXPECT_FLOAT_EQ(seen.x, 120);
  EXPECT_FLOAT_EQ(seen.y, 80);

  ASSERT_EQ(harness.shotsWritten().size(), 2u);  // "pointer" and the last frame
  auto bytes = platform::loadFileIntoMemory((dir / "pointer.png").string());
  ASSERT_TRUE(bytes);
  auto picture = platform::decodePng(*bytes);
  ASSERT_TRUE(picture);
  // Frame 4 was drawn after the click of frame 2 moved the pointer.
  EXPECT_EQ(picture->pixels.pixel(120, 80) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(picture->pixels.pixel(300, 300) & 0xFFFFFF, 0x000028u);
}

// Shots go to the caller's folder even when the game moves to another one, and a shot that cannot
// be written is reported. Music stays off the audio device while the harness runs.
TEST(Harness, ShotsGoWhereTheCallerMeantAndFailuresAreReported) {
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path() / ("qh-harness-paths-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "caller" / "shots");
  fs::create_directories(base / "program");
  const fs::path before = fs::current_path();
  fs::current_path(base / "caller");
  platform::setMusicSilent(false);
  {
    platform::HarnessOptions options;
    options.maxFrames = 2;
    options.shotsDir = "shots";
    platform::Harness harness(options);
    EXPECT_TRUE(platform::musicSilent());
    fs::current_path(base / "program");  // as the game does on start-up
    runScene(harness);
    EXPECT_EQ(harness.shotsWritten(), std::vector<std::string>{(base / "caller/shots/last.png").string()});
    EXPECT_TRUE(fs::exists(base / "caller/shots/last.png"));
  }
  EXPECT_FALSE(platform::musicSilent());
  platform::setMusicSilent(true);

  platform::HarnessOptions options;
  options.maxFrames = 1;
  options.shotsDir = (base / "missing").string();
  platform::Harness harness(options);
  testing::internal::CaptureStderr();
  runScene(harness);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(harness.shotsWritten().empty());
  EXPECT_NE(said.find((base / "missing/last.png").string() + " could not be written"), std::string::npos) << said;
  fs::current_path(before);
  fs::remove_all(base);
}

// Options the game cannot honour are refused before anything starts, with what they should be.
TEST(HarnessOptions, OptionsTheGameCannotHonourAreRefused) {
  const auto said = [](auto change) {
    app::RunOptions run;
    change(run);
    return app::checkRunOptions(run);
  };
  EXPECT_EQ(said([](app::RunOptions& r) {
              r.potions = 3;
              r.startScene = "0.scene";
            }),
            "");
  EXPECT_EQ(said([](app::RunOptions& r) {
              r.startLevel = 73;
              r.casualLevel = 40;
              r.startScene = "73.scene";
            }),
            "");
  EXPECT_EQ(said([](app::RunOptions& r) { r.potions = 4; }), "a player carries 0 to 3 potions of a spell, not 4");
  EXPECT_NE(said([](app::RunOptions& r) { r.potions = -2; }), "");
  EXPECT_EQ(said([](app::RunOptions& r) { r.startLevel = 74; }),
            "there is no adventure level 74; the levels are 1 to 73");
  EXPECT_NE(said([](app::RunOptions& r) { r.casualLevel = 41; }), "");
  for (const char* scene : {"74.scene", "012.scene", "-1.scene", "12", "prologue.scene", "12.scene.bak"}) {
    EXPECT_NE(said([scene](app::RunOptions& r) { r.startScene = scene; }).find("is not a scene file of the adventure"),
              std::string::npos)
        << scene;
  }
  app::RunOptions run;
  run.potions = 255;
  app::GameScreenFactory factory;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(app::runScene(run, factory));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not 255"), std::string::npos);
}

// A scene run signs the test player in at the scene's level, holding only what a player there could
// hold, so that the save it leaves loads again: the scene before level 2 gives the key of
// Thornkeep Hall, which a player at level 1 never holds; the prologue then takes it back.
class HarnessTestPlayer : public games::testing_support::LevelRunTest {
 protected:
  std::optional<int> play(const std::string& scene, int maxFrames) {
    adventure::tSceneSolver solver;
    platform::HarnessOptions options;
    options.maxFrames = maxFrames;
    options.onFrame = [&solver](int) { solver.onFrame(); };
    platform::Harness harness(options);
    app::RunOptions run = headlessRun();
    run.startScene = scene;
    run.potions = 3;
    app::GameScreenFactory factory;
    try {
      return app::runScene(run, factory);
    } catch (const platform::HarnessStop&) {
      return std::nullopt;
    }
  }
  // The test player as the game loads them again, and how many profiles bear the name.
  std::pair<std::shared_ptr<app::tPlayer>, int> reload() {
    platform::HarnessOptions options;
    options.maxFrames = 100;
    platform::Harness harness(options);
    app::GameSession session(headlessRun());
    app::GameScreenFactory factory;
    app::GameSequenceServices services;
    app::startUp(session, factory, services, false);
    std::shared_ptr<app::tPlayer> loaded;
    int named = 0;
    for (const app::tCachedPlayer& entry : app::playerProfiles().list) {
      if (entry.name != "Tester") continue;
      ++named;
      if (app::playerProfiles().loadCurrentPlayer(entry.name, entry.filename)) loaded = app::currentPlayer;
    }
    return {loaded, named};
  }
};

TEST_F(HarnessTestPlayer, ASceneRunLeavesASaveThatLoadsAgain) {
  EXPECT_EQ(play("2.scene", 6000), app::LEVEL_COMPLETE);
  auto [player, named] = reload();
  ASSERT_TRUE(player);
  EXPECT_EQ(player->level, 2);
  EXPECT_EQ(player->heldItems, "1");
  EXPECT_EQ(player->spellcasts[0], 3);

  play("0.scene", 6000);
  std::tie(player, named) = reload();
  ASSERT_TRUE(player);
  EXPECT_EQ(named, 1);  // signed in each time, never made again
  EXPECT_EQ(player->level, 1);
  EXPECT_EQ(player->heldItems, "");
}
