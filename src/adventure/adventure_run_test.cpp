// The adventure as a player starts it: the whole game from the title screen through the harness,
// a new player made and "Play" taken, the prologue clicked through, the star of the first level
// clicked on the world map, the level won by its solver, and the map shown again for the next level.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adventure/inventory.h"
#include "adventure/overview_map.h"
#include "app/game.h"
#include "services/game_stats.h"
#include "services/player.h"
#include "services/screens.h"
#include "games/level_frame.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "help/help_system.h"
#include "services/player_profiles.h"
#include "services/user_files_test_support.h"
#include "level/level_types.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/hit_test.h"
#include "platform/image.h"
#include "platform/input.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/gui_widgets.h"
#include "ui/menu_pages.h"

namespace adventure {
namespace {

// Plays the adventure with the injected pointer: the title screen's pages by their buttons, the
// cut-scenes by clicking their dialogue on, each level by its kind's solver, and on the map the
// star of the player's level, until the map has been seen `visitsWanted` times.
class AdventureDriver {
 public:
  struct MapVisit {
    int playerLevel = 0;
    int star = -1;
    int maxRoute = 0;
    int mode = 0;
    std::vector<int> held;
    std::vector<std::string> told;  // the faerie's messages on screen
  };
  // Called on the first frame of each level.
  std::function<void()> onLevelStart;

  // With `savedLevel` above 0 the new player's adventure is first set to stand saved at that level,
  // and "Continue Saved Game" is taken.
  AdventureDriver(std::string name, int visitsWanted, int savedLevel = 0)
      : name_(std::move(name)), visitsWanted_(visitsWanted), savedLevel_(savedLevel) {}

  void onFrame(int frame, platform::Harness* shooter) {
    auto& screens = app::runningScreens();
    if (auto level = screens.runningLevel()) {
      if (!solver_) {
        levelsPlayed.push_back(app::gameStats.levelNumber);
        const level::tLevelInfo* info = level::levelTypes().ValueForKey(app::gameStats.levelNumber);
        solver_ = games::makeLevelSolver(info ? info->levelType : std::string());
        if (!solver_) throw platform::HarnessStop();  // no solver for this kind: nothing more to prove
        if (onLevelStart) onLevelStart();
      }
      solver_->onFrame();
      mapSeen_ = false;
      return;
    }
    solver_.reset();
    if (pressed_) {
      platform::injectMouseButton(platform::MouseButton::Left, false);
      pressed_ = false;
      return;
    }
    if (frame % 12 != 0) return;
    if (screens.cutScene) {
      sawPrologue = sawPrologue || mapVisits.empty();
      return click(340, 20);  // nothing lies there: the click only moves the dialogue on
    }
    if (auto map = std::dynamic_pointer_cast<tOverviewMap>(screens.overviewMap)) return onMap(*map, shooter);
    mapSeen_ = false;
    if (screens.frontEnd) onTitle(frame);
  }

  std::vector<MapVisit> mapVisits;
  std::vector<int> levelsPlayed;
  bool sawPrologue = false;

 private:
  void onMap(const tOverviewMap& map, platform::Harness* shooter) {
    if (!map.FULLSCREENFADER || map.FULLSCREENFADER->alpha > 0 || map.mapFader->alpha < 1) return;
    if (!mapSeen_) {
      mapSeen_ = true;
      MapVisit visit;
      visit.playerLevel = app::currentPlayer ? app::currentPlayer->level : 0;
      visit.star = map.levelCoords.mapStars.List.empty() ? -1 : map.levelCoords.mapStars.List[0].levelID;
      visit.maxRoute = map.visibility.maxRoute;
      visit.mode = map.MODE;
      if (inventory) {
        for (const auto& item : inventory->heldItems) visit.held.push_back(item->id);
      }
      for (const auto& message : help::helpSystem().currentHelp) visit.told.push_back(message->rawText);
      mapVisits.push_back(visit);
      if (shooter) shooter->writeShot("adventure-map-" + std::to_string(mapVisits.size()));
      if (static_cast<int>(mapVisits.size()) >= visitsWanted_) throw platform::HarnessStop();
    }
    if (const tMapNode* node = map.levelCoords.node(map.level))
      click(static_cast<float>(node->x), static_cast<float>(node->y - 8));
  }

  void onTitle(int frame) {
    const int page = ui::gui().CURRENTPAGE;
    if (page == ui::PAGE_NEWPLAYER) {
      // The name is typed once the page has settled, then confirmed; typed again if it was lost.
      if (frame >= 200 && frame % 120 == 0) platform::injectText(name_);
      if (frame >= 200 && frame % 120 == 48) clickButton(ui::GADGET_NEWPLAYER_OK);
      return;
    }
    if (page == ui::PAGE_TITLE && savedLevel_ > 0 && app::currentPlayer && !app::currentPlayer->hasSavedGame) {
      app::currentPlayer->level = savedLevel_;
      app::currentPlayer->hasSavedGame = 1;
    }
    const int adventure = savedLevel_ > 0 ? ui::GADGET_CONTINUE_ADVENTURE : ui::GADGET_NEW_ADVENTURE;
    for (const auto& [onPage, id] :
         {std::pair{ui::PAGE_TITLE, ui::GADGET_PLAY}, std::pair{ui::PAGE_GAMEMODE, ui::GADGET_MODE_ADVENTURE},
          std::pair{ui::PAGE_PLAYADVENTURE, adventure}, std::pair{ui::PAGE_ADVENTUREMODE, ui::GADGET_RELAXED_MODE}}) {
      if (page == onPage) return clickButton(id);
    }
  }

  void clickButton(int id) {
    if (const auto button = ui::gui().button.find(id)) click(button->x + button->width * button->scale / 2, button->y);
  }

  void click(float x, float y) {
    platform::injectMouseMove(x, y);
    platform::injectMouseButton(platform::MouseButton::Left, true);
    pressed_ = true;
  }

  std::string name_;
  int visitsWanted_;
  int savedLevel_;
  std::unique_ptr<games::tLevelSolver> solver_;
  bool pressed_ = false;
  bool mapSeen_ = false;
};

class AdventureRun : public games::testing_support::LevelRunTest {
 protected:
  // Runs the game until the driver has seen the map `visits` times (or the frame limit).
  void run(AdventureDriver& driver, int maxFrames) {
    platform::HarnessOptions options;
    options.maxFrames = maxFrames;
    options.shotsDir = std::string(QH_BUILD_DIR) + "/reference-shots";
    std::filesystem::create_directories(options.shotsDir);
    platform::Harness* shooter = nullptr;
    options.onFrame = [&](int frame) { driver.onFrame(frame, shooter); };
    platform::Harness harness(options);
    shooter = &harness;
    app::RunOptions game;
    game.headless = true;
    game.virtualClock = true;
    game.userDataRoot = root_.str();
    game.programFolder = QH_BUILD_DIR;
    game.skipSplash = true;
    try {
      app::runGame(game);
    } catch (const platform::HarnessStop&) {
    }
    harness.writeShot("adventure-last");  // where the run stopped
    frames_ = harness.frame();
  }

  int frames_ = 0;
};

TEST_F(AdventureRun, ANewPlayerPlaysTheFirstLevelFromTheMapAndComesBackToTheNextNode) {
  AdventureDriver driver("Ann", 2);
  run(driver, 40000);
  ASSERT_EQ(driver.mapVisits.size(), 2u) << "after " << frames_ << " frames";
  EXPECT_TRUE(driver.sawPrologue);  // a new player's adventure opens with the prologue
  EXPECT_EQ(driver.levelsPlayed, std::vector<int>{1});
  // First visit: the star on level 1; second: the player moved on, the star on level 2's node and
  // the route to it revealed.
  EXPECT_EQ(driver.mapVisits[0].playerLevel, 1);
  EXPECT_EQ(driver.mapVisits[0].star, 1);
  EXPECT_EQ(driver.mapVisits[1].playerLevel, 2);
  EXPECT_EQ(driver.mapVisits[1].star, 2);
  EXPECT_GT(driver.mapVisits[1].maxRoute, driver.mapVisits[0].maxRoute);
}

// A won level's reward comes back with the map: the satchel opens on it as a new item.
TEST_F(AdventureRun, ASavedAdventureContinuesAndTheLevelsRewardOpensTheInventory) {
  AdventureDriver driver("Bea", 2, 3);
  run(driver, 40000);
  ASSERT_EQ(driver.mapVisits.size(), 2u) << "after " << frames_ << " frames";
  EXPECT_FALSE(driver.sawPrologue);
  EXPECT_EQ(driver.levelsPlayed, std::vector<int>{3});
  EXPECT_EQ(driver.mapVisits[0].star, 3);
  EXPECT_EQ(driver.mapVisits[0].mode, MAPMODE_MAP);
  EXPECT_EQ(driver.mapVisits[1].star, 4);
  EXPECT_EQ(driver.mapVisits[1].mode, MAPMODE_INVENTORY);
  EXPECT_EQ(driver.mapVisits[1].held, std::vector<int>{11});  // level 3's reward
}

// A disk that fills while a level is played: the won level moves the map on, and the map tells
// the player that the game was not saved and why; the save file stays whole at the old level.
TEST_F(AdventureRun, ASaveThatFailsAfterAWonLevelIsToldOnTheMap) {
  const std::string players = root_.str() + "Orvellan/Quillhaven/players/";
  const auto savedBytes = [&] {
    std::vector<std::uint8_t> bytes;
    for (const auto& entry : std::filesystem::directory_iterator(players))
      if (app::isSaveFileName(entry.path().filename().string()))
        bytes = app::testing_support::readBytes(entry.path().string());
    return bytes;
  };
  AdventureDriver driver("Cal", 2, 3);
  std::optional<app::testing_support::InterruptedWrites> diskFull;
  std::vector<std::uint8_t> before;
  driver.onLevelStart = [&] {
    before = savedBytes();
    diskFull.emplace(0);
  };
  run(driver, 40000);
  diskFull.reset();
  ASSERT_EQ(driver.mapVisits.size(), 2u) << "after " << frames_ << " frames";
  EXPECT_EQ(driver.mapVisits[1].playerLevel, 4);
  EXPECT_EQ(driver.mapVisits[1].told,
            std::vector<std::string>{"Game Not Saved. The progress of 'Cal' could not be saved: the disk is full. The "
                                     "last saved game is kept and play goes on."});
  // The old save is whole and loads.
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(savedBytes(), before);
  std::string why;
  EXPECT_TRUE(app::tPlayerProfiles::decodePlayer(before, why)) << why;
}

}  // namespace
}  // namespace adventure
