// The world map through the harness: the real start-up, a signed-in player, the map baked for
// their progress, and the star's node clicked with the injected pointer.
#include "adventure/overview_map.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/game.h"
#include "app/game_stats.h"
#include "app/player.h"
#include "app/player_profiles.h"
#include "app/screens.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "games/level_run_test_support.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "ui/fader.h"

namespace adventure {
namespace {

class OverviewMapRun : public games::testing_support::LevelRunTest {
 protected:
  // Runs the map for a new player at `level`; once it has faded in (and been shot), clicks just
  // above the node of `target` every 20 frames.
  std::optional<int> runMap(int level, int target, int maxFrames) {
    platform::HarnessOptions options;
    options.maxFrames = maxFrames;
    options.shotsDir = std::string(QH_BUILD_DIR) + "/reference-shots";
    std::filesystem::create_directories(options.shotsDir);
    platform::Harness* shooter = nullptr;
    bool pressed = false;
    bool shot = false;
    options.onFrame = [&](int frame) {
      const auto* running = static_cast<const tOverviewMap*>(app::runningScreens().overviewMap.get());
      if (!shot && shooter && running && running->FULLSCREENFADER && running->FULLSCREENFADER->alpha <= 0 &&
          running->mapFader->alpha >= 1) {
        shot = shooter->writeShot("map-level-" + std::to_string(level));
      }
      if (!shot) return;
      if (pressed) {
        platform::injectMouseButton(platform::MouseButton::Left, false);
        pressed = false;
      } else if (frame % 20 == 0 && running) {
        const tMapNode* node = running->levelCoords.node(target);
        if (!node) return;
        platform::injectMouseMove(static_cast<float>(node->x), static_cast<float>(node->y - 8));
        platform::injectMouseButton(platform::MouseButton::Left, true);
        pressed = true;
      }
    };
    platform::Harness harness(options);
    shooter = &harness;
    app::RunOptions run;
    run.headless = true;
    run.virtualClock = true;
    run.userDataRoot = root_.str();
    run.programFolder = QH_BUILD_DIR;
    app::GameSession session(run);
    app::GameSequenceServices services;
    app::GameScreenFactory factory;
    app::startUp(session, factory, services, false);
    if (!app::playerProfiles->addPlayer("Mapper") || !app::currentPlayer) return std::nullopt;
    app::currentPlayer->level = level;
    app::gameStats.levelNumber = 0;
    auto map = std::make_shared<tOverviewMap>();
    app::runningScreens().overviewMap = map;
    std::optional<int> result;
    try {
      map->initialise();
      result = map->Play();
    } catch (const platform::HarnessStop&) {
    }
    lastStar_ = map->levelCoords.mapStars.List.empty() ? -1 : map->levelCoords.mapStars.List[0].levelID;
    lastFader_ = map->mapFader->alpha;
    levelNumber_ = app::gameStats.levelNumber;
    nodeClicked_ = map->nodeClicked;
    app::runningScreens().overviewMap.reset();
    return result;
  }
  int lastStar_ = -1;
  float lastFader_ = 1;
  int levelNumber_ = 0;
  int nodeClicked_ = -1;
};

TEST_F(OverviewMapRun, ClickingTheStarStartsTheCurrentLevelAndAFinishedNodeStartsNothing) {
  EXPECT_EQ(runMap(12, 12, 600), 12);
  EXPECT_EQ(levelNumber_, 12);
  EXPECT_EQ(lastStar_, 12);
  EXPECT_LE(lastFader_, 0.0f);  // the fade-out ended even if it did not land exactly on 0

  EXPECT_EQ(runMap(12, 11, 200), std::nullopt);  // still on the map when the run stops
  EXPECT_EQ(nodeClicked_, -1);
  EXPECT_EQ(levelNumber_, 0);
}

}  // namespace
}  // namespace adventure
