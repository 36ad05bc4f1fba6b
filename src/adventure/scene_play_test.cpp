// Every scene of the pack played to its win through the harness: a script player that reads the
// screen's own objects for where to click, and clicks through the dialogue, the verb buttons, the
// held items, the characters and the hotspots with the injected pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "adventure/cut_scene.h"
#include "adventure/dialog.h"
#include "adventure/inventory.h"
#include "adventure/verb_sentences.h"
#include "app/game.h"
#include "app/player.h"
#include "app/player_profiles.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "games/level_frame.h"
#include "app/screens.h"
#include "games/level_run_test_support.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/hit_test.h"
#include "platform/image.h"
#include "platform/input.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/gui_widgets.h"
#include "ui/menu_pages.h"
#include "ui/pauser.h"

namespace adventure {
namespace {

// One sentence: a verb button and the objects clicked after it.
struct Sentence {
  int button;
  std::vector<int> objects;
};

struct Point {
  float x, y;
};

constexpr Point kAside{340, 20};  // no object lies here: a click only advances the dialogue

std::optional<Point> whereIs(const tcutScene& scene, int id) {
  if (id < ITEM_ID_LIMIT) {
    for (std::size_t i = 0; i < inventory->heldItems.size(); ++i) {
      if (inventory->heldItems[i]->id == id) {
        return Point{inventory->cellX(static_cast<int>(i)), inventory->cellY(static_cast<int>(i))};
      }
    }
    return std::nullopt;
  }
  if (id > 1000) {
    const auto standing = scene.viewCharacters();
    for (int slot = 0; slot < 2; ++slot) {
      if (standing[slot] && standing[slot]->id == id) return Point{static_cast<float>(scene.characterXPos[slot]), 420};
    }
    return std::nullopt;
  }
  const auto found = scene.hotspots->map.find(std::to_string(id));
  if (found == scene.hotspots->map.end()) return std::nullopt;
  const tHotSpot& h = found->second;
  return Point{h.x + h.w / 2.0f, h.y + h.h / 2.0f};
}

// Clicks every 12 frames: through spoken lines, then the sentences in order.
class ScenePlayer {
 public:
  explicit ScenePlayer(std::vector<Sentence> plan) : plan_(std::move(plan)) {}

  void onFrame(int frame) {
    if (pressed_) {
      platform::injectMouseButton(platform::MouseButton::Left, false);
      pressed_ = false;
      return;
    }
    if (frame % 12 != 0) return;
    const auto scene = runningCutScene();
    if (!scene || scene->levelStatus != app::LEVEL_PLAYING) return;
    seen = true;
    const bool puzzle = tDialog::dialogueFinished && !tDialog::currentPhrase && inventory && inventory->_ENABLED &&
                        scene->stringBuilder && !scene->stringBuilder->correctStringFound;
    if (!puzzle || sentence_ >= plan_.size()) return click(kAside);
    const Sentence& s = plan_[sentence_];
    if (step_ == 0) {
      const auto button = ui::gui->button.find(s.button);
      ASSERT_TRUE(button) << s.button;
      click({button->x + button->width * button->scale / 2, button->y});
    } else {
      const auto at = whereIs(*scene, s.objects[step_ - 1]);
      ASSERT_TRUE(at) << "object " << s.objects[step_ - 1] << " is not on screen";
      click(*at);
    }
    if (++step_ > s.objects.size()) {
      step_ = 0;
      ++sentence_;
    }
  }

  bool seen = false;
  std::size_t sentencesDone() const { return sentence_; }

 private:
  void click(Point p) {
    platform::injectMouseMove(p.x, p.y);
    platform::injectMouseButton(platform::MouseButton::Left, true);
    pressed_ = true;
  }
  std::vector<Sentence> plan_;
  std::size_t sentence_ = 0;
  std::size_t step_ = 0;
  bool pressed_ = false;
};

class ScenePlay : public games::testing_support::LevelRunTest {
 protected:
  // Headless on the virtual clock, in this test's own data folder.
  app::RunOptions runOptions() const {
    app::RunOptions run;
    run.headless = true;
    run.virtualClock = true;
    run.userDataRoot = root_.str();
    run.programFolder = QH_BUILD_DIR;
    return run;
  }
  std::optional<int> play(const std::string& file, std::vector<Sentence> plan, std::vector<int>* heldAfter = nullptr) {
    ScenePlayer player(std::move(plan));
    platform::HarnessOptions options;
    options.maxFrames = 6000;
    // The first frame of the puzzle is the scene's reference picture (tests/reference/).
    options.shotsDir = std::string(QH_BUILD_DIR) + "/reference-shots";
    std::filesystem::create_directories(options.shotsDir);
    platform::Harness* shooter = nullptr;
    bool shot = false;
    options.onFrame = [&](int frame) {
      player.onFrame(frame);
      const auto scene = runningCutScene();
      if (!shot && shooter && scene && tDialog::dialogueFinished && !tDialog::currentPhrase &&
          scene->FULLSCREENFADER && scene->FULLSCREENFADER->alpha <= 0) {
        shot = shooter->writeShot("scene-" + file.substr(0, file.find('.')));
      }
      if (heldAfter && inventory && runningCutScene()) {
        heldAfter->clear();
        for (const auto& item : inventory->heldItems) heldAfter->push_back(item->id);
      }
    };
    platform::Harness harness(options);
    shooter = &harness;
    app::RunOptions run = runOptions();
    run.startScene = file;
    app::GameScreenFactory factory;
    std::optional<int> outcome;
    try {
      outcome = app::runScene(run, factory);
    } catch (const platform::HarnessStop&) {
      ADD_FAILURE() << file << " did not end within " << options.maxFrames << " frames";
    }
    if (outcome == app::LEVEL_COMPLETE) {
      EXPECT_TRUE(player.seen) << file;
    }
    return outcome;
  }

};

TEST_F(ScenePlay, EverySceneOfThePackIsWonWithRealClicks) {
  EXPECT_EQ(play("0.scene", {}), app::LEVEL_COMPLETE);
  std::vector<int> held;
  EXPECT_EQ(play("2.scene", {{205, {2, 1002}}}, &held), app::LEVEL_COMPLETE);
  EXPECT_EQ(held, (std::vector<int>{1}));  // the lantern given away, the key gained
  EXPECT_EQ(play("4.scene", {{202, {1003}}, {203, {1003, 8}}}, &held), app::LEVEL_COMPLETE);
  EXPECT_EQ(held, (std::vector<int>{1, 8}));
  EXPECT_EQ(play("6.scene", {{202, {201}}, {204, {8, 201}}, {204, {1, 202}}}, &held), app::LEVEL_COMPLETE);
  EXPECT_EQ(held, (std::vector<int>{8, 3}));
  EXPECT_EQ(play("8.scene", {{203, {1004, 1001}}, {202, {203}}}), app::LEVEL_COMPLETE);
}

// Taken in the scene's puzzle: the window loses the focus (the pause screen opens) and its Exit is
// clicked.
TEST_F(ScenePlay, LeavingThroughThePauseScreenRestoresTheItemsAndLeavesNoSceneTags) {
  const app::RunOptions run = runOptions();
  int phase = 0;
  bool pressed = false;
  std::vector<int> heldInPuzzle;
  platform::HarnessOptions options;
  options.maxFrames = 3000;
  options.onFrame = [&](int frame) {
    if (pressed) {
      platform::injectMouseButton(platform::MouseButton::Left, false);
      pressed = false;
      return;
    }
    const auto scene = runningCutScene();
    if (!scene || frame % 12 != 0) return;
    auto click = [&](float x, float y) {
      platform::injectMouseMove(x, y);
      platform::injectMouseButton(platform::MouseButton::Left, true);
      pressed = true;
    };
    const bool puzzle = tDialog::dialogueFinished && !tDialog::currentPhrase && inventory->_ENABLED;
    if (phase == 0 && !puzzle) return click(kAside.x, kAside.y);
    if (phase == 0) {
      for (const auto& item : inventory->heldItems) heldInPuzzle.push_back(item->id);
      platform::injectWindowEvent(platform::WindowEventKind::FocusLost);
      phase = 1;
    } else if (phase == 1 && ui::pauser && ui::pauser->Paused) {
      const auto exit = ui::gui->button.find(ui::GADGET_PAUSE_EXIT, true);
      ASSERT_TRUE(exit);
      click(exit->x + exit->width * exit->scale / 2, exit->y);
    }
  };
  platform::Harness harness(options);
  app::GameSession session(run);
  app::GameScreenFactory factory;
  app::GameSequenceServices services;
  app::startUp(session, factory, services, false);
  ASSERT_TRUE(app::playerProfiles->addPlayer("Leaver"));
  std::optional<int> outcome;
  try {
    outcome = app::playScene(factory, services, "2.scene");
  } catch (const platform::HarnessStop&) {
    FAIL() << "the scene was not left";
  }
  // The focus comes back, so a game started next in this process is not paused at once.
  platform::injectWindowEvent(platform::WindowEventKind::FocusGained);
  EXPECT_EQ(outcome, app::LEVEL_ABORTED);
  EXPECT_EQ(heldInPuzzle, std::vector<int>{2});  // the lantern the dialogue gave
  EXPECT_TRUE(inventory->heldItems.empty());
  for (std::uint32_t layer : {games::LAYER_INVENTORY, games::LAYER_CHARACTERS, games::LAYER_HOTSPOTS}) {
    platform::setDrawScale(1, 1);
    EXPECT_TRUE(platform::hitTestRect(0, 0, 800, 600, layer, 0).empty()) << layer;
  }
}

TEST_F(ScenePlay, ALevelRewardJoinsTheInventoryAsNewAndIsSaved) {
  const app::RunOptions run = runOptions();
  platform::Harness harness({});
  app::GameSession session(run);
  app::GameScreenFactory factory;
  app::GameSequenceServices services;
  app::startUp(session, factory, services, false);
  ASSERT_TRUE(app::playerProfiles->addPlayer("Finder"));
  EXPECT_TRUE(services.sceneIndexContains(4));
  EXPECT_FALSE(services.sceneIndexContains(3));
  services.addInventoryItem(11, 1);
  services.addInventoryItem(11, 1);  // held already: nothing changes
  services.addInventoryItem(199, 1);  // not an item
  ASSERT_EQ(inventory->heldItems.size(), 1u);
  EXPECT_EQ(inventory->heldItems[0]->id, 11);
  EXPECT_EQ(inventory->heldItems[0]->isNew, 1);
  services.savePlayer();
  EXPECT_EQ(app::currentPlayer->heldItems, "11");
}

TEST_F(ScenePlay, ADamagedOrMissingSceneIsRefusedWithoutPlaying) {
  EXPECT_EQ(play("99.scene", {}), app::SCENE_NOT_LOADED);
}


// The road home: each scene gives what its puzzle needs, so it is won from any save; the living
// glimmerstone the fire spirit gives is the only item that stays, and the mirror hall gives it again.
TEST_F(ScenePlay, TheScenesOfTheRoadHomeAreWonWithRealClicks) {
  struct Step {
    const char* file;
    std::vector<Sentence> plan;
    std::vector<int> held;
  };
  const std::vector<Step> story = {
      {"45.scene", {{202, {261}}, {203, {260, 46}}}, {}},    // the torch drives the wolves off and is spent
      {"53.scene", {{202, {262}}, {204, {47, 263}}}, {}},    // the shears cut the brambles
      {"57.scene", {{202, {265}}, {205, {48, 1010}}}, {51}},  // the token given, the living stone gained
      {"65.scene", {{202, {267}}, {204, {49, 266}}}, {51}},  // the last shard burned
      {"67.scene", {{202, {269}}, {205, {50, 1003}}}, {51}},  // Grimsulk climbs with the rope
      {"73.scene", {{202, {271}}, {204, {51, 270}}}, {51}},  // the first mirror turned to the light
  };
  for (const Step& step : story) {
    SCOPED_TRACE(step.file);
    std::vector<int> held;
    EXPECT_EQ(play(step.file, step.plan, &held), app::LEVEL_COMPLETE);
    EXPECT_EQ(held, step.held);
  }
}

}  // namespace
}  // namespace adventure
