// The world map through the harness: the real start-up, a signed-in player, the map baked for
// their progress, and the star's node clicked with the injected pointer.
#include "adventure/overview_map.h"

#include "adventure/dialog.h"
#include "adventure/inventory.h"

#include <gtest/gtest.h>

#include "services/notices.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "services/game_stats.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/screens.h"
#include "app/screen_factory.h"
#include "services/user_files_test_support.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "games/level_run_test_support.h"
#include "help/help_system.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "screen_layout.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"

namespace adventure {
namespace {

class OverviewMapRun : public games::testing_support::LevelRunTest {
 protected:
  // Runs the map for a new player at `level` holding `items` (gained as new); once it has faded in
  // (and been checked against its reference picture when `picture_` names one), clicks just above
  // the node of `target` every 20 frames, or hands each frame to `steer_` when it is set.
  std::optional<int> runMap(int level, int target, int maxFrames, const std::vector<int>& items = {}) {
    platform::HarnessOptions options;
    options.maxFrames = maxFrames;
    // scripts/readme-pictures.sh takes its map picture from here.
    options.shotsDir = std::string(QH_BUILD_DIR) + "/reference-shots";
    std::filesystem::create_directories(options.shotsDir);
    platform::Harness* shooter = nullptr;
    bool pressed = false;
    bool shot = false;
    shown_ = false;
    options.onFrame = [&](int frame) {
      const auto* running = static_cast<const tOverviewMap*>(app::runningScreens().overviewMap.get());
      if (!shot && shooter && running && running->FULLSCREENFADER && running->FULLSCREENFADER->alpha <= 0 &&
          running->mapFader->alpha >= 1) {
        if (!picture_.empty()) testing_support::expectScreen(picture_);
        shot = shooter->writeShot("map-level-" + std::to_string(level));
        shown_ = true;
      }
      if (!shot) return;
      if (steer_ && running) return steer_(*const_cast<tOverviewMap*>(running), frame);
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
    app::RunOptions run = headlessRun();
    app::GameSession session(run);
    app::GameSequenceServices services;
    app::GameScreenFactory factory;
    app::startUp(session, factory, services, false);
    if (!app::playerProfiles().addPlayer("Mapper") || !app::currentPlayer) return std::nullopt;
    app::currentPlayer->level = level;
    for (int id : items) inventory->addItem(id, 1);
    app::gameStats.levelNumber = 0;
    auto map = std::make_shared<tOverviewMap>();
    if (mapRoot_) map->root = *mapRoot_;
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
    told_.clear();
    while (std::optional<app::tNotice> notice = app::takeNotice()) told_.push_back(notice->text);
    app::runningScreens().overviewMap.reset();
    return result;
  }
  std::optional<std::string> mapRoot_;
  std::function<void(tOverviewMap&, int frame)> steer_;
  std::string picture_;            // the reference picture of the map once faded in, or none
  bool shown_ = false;             // the map faded in
  std::vector<std::string> told_;  // what the run left for the player to be told
  int lastStar_ = -1;
  float lastFader_ = 1;
  int levelNumber_ = 0;
  int nodeClicked_ = -1;
};

TEST_F(OverviewMapRun, ClickingTheStarStartsTheCurrentLevelAndAFinishedNodeStartsNothing) {
  picture_ = "map-level-12";
  EXPECT_EQ(runMap(12, 12, 600), 12);
  EXPECT_EQ(levelNumber_, 12);
  EXPECT_EQ(lastStar_, 12);
  EXPECT_LE(lastFader_, 0.0f);  // the fade-out ended even if it did not land exactly on 0

  EXPECT_EQ(runMap(12, 11, 200), std::nullopt);  // still on the map when the run stops
  EXPECT_EQ(nodeClicked_, -1);
  EXPECT_EQ(levelNumber_, 0);
}

// A map whose files are missing or name no node for the player's level leaves at once, back to the
// title screen, instead of showing a map with no way on.
TEST_F(OverviewMapRun, ADamagedMapLeavesAtOnceForTheTitleScreen) {
  app::testing_support::TempFolder damaged;
  std::filesystem::create_directories(damaged.str() + "mapdata");
  mapRoot_ = damaged.str();
  EXPECT_EQ(runMap(1, 1, 200), app::RESULT_BACK);
  EXPECT_FALSE(shown_);

  // The pack's picture with a node file that lacks the level.
  std::filesystem::create_directories(damaged.str() + "graphics/gamemap");
  ASSERT_TRUE(platform::savePixmapPng(platform::Pixmap(MAP_WIDTH, MAP_HEIGHT, 0xFF0000FF),
                                      damaged.str() + "graphics/gamemap/map_base.png"));
  app::testing_support::writeBytes(damaged.str() + "mapdata/nodes.bin", {'2', '|', '5', '|', '5', '\n'});
  EXPECT_EQ(runMap(1, 1, 200), app::RESULT_BACK);
  EXPECT_FALSE(shown_);

  // A node of the level off the screen: the file is refused, named with the line and the field.
  app::testing_support::writeBytes(damaged.str() + "mapdata/nodes.bin", {'1', '|', '9', '0', '0', '|', '5', '\n'});
  testing::internal::CaptureStderr();
  EXPECT_EQ(runMap(1, 1, 200), app::RESULT_BACK);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(shown_);
  EXPECT_NE(said.find("the world map cannot be shown: mapdata/nodes.bin: line 1: X is 900; it must be 0 to 800"),
            std::string::npos)
      << said;
  // The title screen it goes back to tells the player why.
  EXPECT_EQ(told_, std::vector<std::string>{"The world map cannot be shown: mapdata/nodes.bin: line 1: X is 900; "
                                            "it must be 0 to 800."});
}

// New items open the inventory and are announced a second later; a click on an item has the keeper
// speak its description with a sparkle, until the pointer leaves it; the map mode silences her.
// She and the faerie take turns in the bottom-left corner: the faerie's greeting and a notice
// silence the keeper, the keeper's words send the faerie away, and nothing drawn meets the faerie
// or her bubble meanwhile.
TEST_F(OverviewMapRun, NewItemsAreAnnouncedAndAClickedItemIsDescribed) {
  struct Seen {
    int mode = 0, newAtStart = 0, newLater = -1;
    bool sparkleOnAnnounce = false;
    std::string spoken, spokenAgain, afterAside, afterNotice, afterMap;
    bool greeted = false, faerieAwayWhileSpoken = false, noticeShown = false;
    int speechTop = 0, speechLines = 0;
    bool sparklesAfterMap = true;
  } seen;
  int startedAt = -1;
  steer_ = [&](tOverviewMap& map, int frame) {
    const auto spoken = [&] {
      return map.speech.currentParagraph ? map.speech.currentParagraph->rawText : std::string();
    };
    const auto click = [&](float x, float y, bool down) {
      platform::injectMouseMove(x, y);
      platform::injectMouseButton(platform::MouseButton::Left, down);
    };
    if (startedAt < 0) {
      startedAt = frame;
      seen.mode = map.MODE;
      for (const auto& item : inventory->heldItems) seen.newAtStart += item->isNew;
    }
    const int step = frame - startedAt;
    const float cx = inventory->cellX(1), cy = inventory->cellY(1);  // the second item
    int stillNew = 0;
    for (const auto& item : inventory->heldItems) stillNew += item->isNew;
    if (seen.newLater < 0 && stillNew == 0) {
      seen.newLater = step;
      seen.sparkleOnAnnounce = map.sparkles.running();
    }
    const auto& messages = help::helpSystem().currentHelp;
    if (step == 60) {  // the satchel's greeting
      seen.greeted = !messages.empty() && messages.front()->id == 201;
      testing_support::expectSeenWhole("map-inventory");
    }
    if (step == 130) click(cx, cy, true);
    if (step == 131) click(cx, cy, false);
    if (step == 200) {
      testing_support::expectScreen("map-inventory-speech");
      seen.faerieAwayWhileSpoken = !ui::lastDrawnFrame().faerie;
      seen.spoken = spoken();
      seen.speechTop = map.speech.topLine();
      seen.speechLines = map.speech.lineCount();
      map.speech.set("");  // a second click on the same item says nothing
    }
    if (step == 210) click(cx, cy, true);
    if (step == 211) click(cx, cy, false);
    if (step == 220) seen.spokenAgain = spoken();
    if (step == 230) click(700, 560, true);  // on no item
    if (step == 231) click(700, 560, false);
    if (step == 222) {
      map.setSpeech("Ask me about anything you carry.");
      app::tellPlayer("Saving Failed", "Your progress could not be saved");
    }
    if (step == 226) {
      seen.afterNotice = spoken();
      seen.noticeShown = !messages.empty() && messages.front()->id == -1;
      testing_support::expectSeenWhole("map-inventory");
    }
    if (step == 240) {
      seen.afterAside = spoken();
      map.setSpeech("Ask me about anything you carry.");
      map.setMode(MAPMODE_MAP);
      seen.afterMap = spoken();
      seen.sparklesAfterMap = map.sparkles.running();
      throw platform::HarnessStop();
    }
  };
  runMap(4, 4, 700, {11, 8});
  EXPECT_EQ(seen.mode, MAPMODE_INVENTORY);
  EXPECT_EQ(seen.newAtStart, 2);
  EXPECT_GE(seen.newLater, 0);  // announced
  EXPECT_TRUE(seen.sparkleOnAnnounce);
  EXPECT_EQ(seen.spoken, "A hunting horn. It could wake the whole valley.");  // item 8's description
  // The text grows upwards from y 560, a line of 24 at a time.
  EXPECT_GE(seen.speechLines, 1);
  EXPECT_EQ(seen.speechTop, 560 - (seen.speechLines - 1) * 24);
  EXPECT_EQ(seen.spokenAgain, "");
  EXPECT_EQ(seen.afterAside, "");
  EXPECT_TRUE(seen.greeted);
  EXPECT_TRUE(seen.faerieAwayWhileSpoken);
  EXPECT_TRUE(seen.noticeShown);
  EXPECT_EQ(seen.afterNotice, "");
  EXPECT_EQ(seen.afterMap, "");
  EXPECT_FALSE(seen.sparklesAfterMap);

  // Without new items the map opens on the map.
  seen = {};
  startedAt = -1;
  steer_ = [&](tOverviewMap& map, int) {
    seen.mode = map.MODE;
    throw platform::HarnessStop();
  };
  runMap(4, 4, 600);
  EXPECT_EQ(seen.mode, MAPMODE_MAP);
}

// Late in the adventure most of the map is revealed and finished nodes lie near its top edge.
TEST_F(OverviewMapRun, LateInTheAdventureTheMapMatchesItsPictureAndTheStarStartsTheLevel) {
  picture_ = "map-level-70";
  EXPECT_EQ(runMap(70, 70, 600), 70);
  EXPECT_EQ(lastStar_, 70);
}

}  // namespace
}  // namespace adventure
