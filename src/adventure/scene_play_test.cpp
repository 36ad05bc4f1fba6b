// Every scene of the pack played to its win through the harness: a script player that reads the
// screen's own objects for where to click, and clicks through the dialogue, the verb buttons, the
// held items, the characters and the hotspots with the injected pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "adventure/cut_scene.h"
#include "adventure/dialog.h"
#include "adventure/inventory.h"
#include "adventure/scene_map.h"
#include "adventure/scene_solver.h"
#include "adventure/verb_sentences.h"
#include "app/game.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "games/level_frame.h"
#include "services/screens.h"
#include "app/screen_factory.h"
#include "games/level_run_test_support.h"
#include "help/help_system.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/hit_test.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "screen_layout.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/gui_widgets.h"
#include "ui/menu_pages.h"
#include "level/pauser.h"

namespace adventure {
namespace {

constexpr float kAsideX = 340, kAsideY = 20;  // no object lies here: a click only advances the dialogue

// The game's screens, with one scene file read from given lines in place of the pack's.
class EditedSceneFactory : public app::GameScreenFactory {
 public:
  std::string file;
  std::vector<std::string> lines;
  std::shared_ptr<app::tScreen> create(const app::ScreenRequest& request) override {
    if (request.kind == app::ScreenKind::CutScene && !file.empty() && request.sceneFile == file) {
      return tcutScene::fromLines(lines, file);
    }
    return app::GameScreenFactory::create(request);
  }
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
  // Plays the scenes by the scene solver in one session of a new player, who is given the rewards
  // of the levels before each scene first (as the adventure would have). A scene the solver
  // cannot win stops the run with the solver's reason.
  struct Played {
    std::optional<int> outcome;
    std::string problem;
    std::vector<int> heldAfter;
  };
  // No levels: the prologue and every scene of the pack's list, in level order. With `pictures`,
  // the first frame of each puzzle is checked against the scene's reference picture
  // (tests/reference/scene-N.png, taken with the rewards of the levels before it held). Every
  // phrase and every message of the faerie's is checked as it shows: nothing drawn meets her or
  // her bubble.
  std::vector<Played> playScenes(std::vector<int> levels, bool giveRewards, bool pictures = false) {
    tSceneSolver solver;
    platform::HarnessOptions options;
    options.maxFrames = 6000 * static_cast<int>(levels.size() + 1);
    std::string shotName, sceneName;
    const void* phraseChecked = nullptr;
    const void* messageChecked = nullptr;
    options.onFrame = [&](int) {
      solver.onFrame();
      if (!solver.problem().empty()) throw platform::HarnessStop();
      const auto scene = runningCutScene();
      const auto& messages = help::helpSystem().currentHelp;
      const void* message = messages.empty() ? nullptr : messages.front().get();
      if (scene && (tDialog::currentPhrase.get() != phraseChecked || message != messageChecked)) {
        phraseChecked = tDialog::currentPhrase.get();
        messageChecked = message;
        testing_support::expectSeenWhole(sceneName);
      }
      if (!shotName.empty() && scene && tDialog::dialogueFinished && !tDialog::currentPhrase &&
          scene->FULLSCREENFADER && scene->FULLSCREENFADER->alpha <= 0) {
        testing_support::expectScreen(shotName);
        shotName.clear();
      }
    };
    platform::Harness harness(options);
    app::GameSession session(runOptions());
    EditedSceneFactory& factory = editedScenes;
    app::GameSequenceServices services;
    app::startUp(session, factory, services, false);
    EXPECT_TRUE(app::playerProfiles().addPlayer("Solver"));
    if (levels.empty()) {
      levels.push_back(0);
      for (const auto& [level, file] : sceneIndex) levels.push_back(std::stoi(level));
      std::sort(levels.begin() + 1, levels.end());
    }
    playedLevels = levels;
    std::vector<Played> played;
    int rewardsGiven = 1;
    for (int level : levels) {
      for (; giveRewards && rewardsGiven < level; ++rewardsGiven) {
        if (const auto entry = services.levelEntry(rewardsGiven); entry && entry->rewardItem > 0) {
          services.addInventoryItem(entry->rewardItem, 0);
        }
      }
      const std::string file = std::to_string(level) + ".scene";
      sceneName = "scene-" + std::to_string(level);
      if (pictures) shotName = sceneName;
      Played result;
      try {
        result.outcome = app::playScene(factory, services, file);
      } catch (const platform::HarnessStop&) {
        result.problem = solver.problem().empty() ? file + " did not end in time" : solver.problem();
      }
      if (inventory) {
        for (const auto& item : inventory->heldItems) result.heldAfter.push_back(item->id);
      }
      played.push_back(result);
      if (!result.outcome) break;
    }
    return played;
  }
  // Plays the scenes of these levels in order, without rewards, and expects each won with exactly
  // the items given held after it.
  void expectWonHolding(const std::vector<std::pair<int, std::vector<int>>>& scenes) {
    std::vector<int> levels;
    for (const auto& scene : scenes) levels.push_back(scene.first);
    const auto played = playScenes(levels, false);
    ASSERT_EQ(played.size(), scenes.size()) << played.back().problem;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      EXPECT_EQ(played[i].outcome, app::LEVEL_COMPLETE) << scenes[i].first << ".scene: " << played[i].problem;
      EXPECT_EQ(played[i].heldAfter, scenes[i].second) << scenes[i].first << ".scene";
    }
  }
  std::vector<int> playedLevels;
  EditedSceneFactory editedScenes;
};

TEST_F(ScenePlay, TheSceneSolverWinsThePrologueAndEverySceneOfTheListFromTheModel) {
  const auto played = playScenes({}, true, true);
  const std::vector<int>& levels = playedLevels;
  ASSERT_GE(levels.size(), 5u);
  ASSERT_EQ(played.size(), levels.size()) << played.back().problem;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(played[i].outcome, app::LEVEL_COMPLETE) << levels[i] << ".scene: " << played[i].problem;
  }
  // The items the scenes trade: the lantern given for the key, the horn kept, the key used up.
  const std::vector<std::pair<int, std::vector<int>>> heldAfter{{2, {1}}, {4, {1, 8}}, {6, {8, 3}}};
  for (const auto& [level, held] : heldAfter) {
    const auto at = std::find(levels.begin(), levels.end(), level) - levels.begin();
    ASSERT_LT(static_cast<std::size_t>(at), played.size());
    std::vector<int> scenesOwn;  // rewards of the levels given before are left out
    for (int id : played[static_cast<std::size_t>(at)].heldAfter) {
      if (id == 1 || id == 3 || id == 8) scenesOwn.push_back(id);
    }
    EXPECT_EQ(scenesOwn, held) << level << ".scene";
  }
}

// The harbour's chest opens with the key of Thornkeep Hall: without it the win cannot be formed, and
// the solver says which object is missing rather than clicking on.
TEST_F(ScenePlay, TheSceneSolverNamesTheObjectAWinNeedsWhenItIsNotOnScreen) {
  const auto played = playScenes({6}, false);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_FALSE(played[0].outcome);
  EXPECT_NE(played[0].problem.find("object 1 is not on screen"), std::string::npos) << played[0].problem;
}

// Taken in the scene's puzzle: the pause screen opens (the window loses the focus, or Esc) and its
// Exit is clicked. It works as well in a scene made unwinnable, the item its puzzle needs taken
// away once the dialogue gave it.
TEST_F(ScenePlay, LeavingThroughThePauseScreenRestoresTheItemsAndLeavesNoSceneTags) {
  struct Case {
    const char* what;
    bool byEsc;
    bool unwinnable;
  };
  for (const Case& c : {Case{"focus lost", false, false}, Case{"Esc in a scene that cannot be won", true, true}}) {
    SCOPED_TRACE(c.what);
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
      if (phase == 0 && !puzzle) return click(kAsideX, kAsideY);
      if (phase == 0) {
        for (const auto& item : inventory->heldItems) heldInPuzzle.push_back(item->id);
        if (c.unwinnable) inventory->removeItem(2);
        if (c.byEsc) {
          platform::injectKey(platform::Key::Escape, true);
          platform::injectKey(platform::Key::Escape, false);
        } else {
          platform::injectWindowEvent(platform::WindowEventKind::FocusLost);
        }
        phase = 1;
      } else if (phase == 1 && ui::pauser().Paused) {
        const auto exit = ui::gui().button.find(ui::GADGET_PAUSE_EXIT, true);
        ASSERT_TRUE(exit);
        click(exit->x + exit->width * exit->scale / 2, exit->y);
      }
    };
    platform::Harness harness(options);
    app::GameSession session(run);
    app::GameScreenFactory factory;
    app::GameSequenceServices services;
    app::startUp(session, factory, services, false);
    ASSERT_TRUE(app::playerProfiles().addPlayer("Leaver"));
    std::optional<int> outcome;
    try {
      outcome = app::playScene(factory, services, "2.scene");
    } catch (const platform::HarnessStop&) {
      FAIL() << "the scene was not left";
    }
    // The focus comes back, so a game started next in this process is not paused at once.
    if (!c.byEsc) platform::injectWindowEvent(platform::WindowEventKind::FocusGained);
    EXPECT_EQ(outcome, app::LEVEL_ABORTED);
    EXPECT_EQ(heldInPuzzle, std::vector<int>{2});  // the lantern the dialogue gave
    EXPECT_TRUE(inventory->heldItems.empty());
    EXPECT_FALSE(services.hasSceneBeenCompleted(2));
    for (std::uint32_t layer : {games::LAYER_INVENTORY, games::LAYER_CHARACTERS, games::LAYER_HOTSPOTS}) {
      platform::setDrawScale(1, 1);
      EXPECT_TRUE(platform::hitTestRect(0, 0, 800, 600, layer, 0).empty()) << layer;
    }
  }
}

// A player back from the world map, carrying every item there is (more than the column shows):
// the scene's item column and its "Inventory" header lie on the screen, nothing drawn over the header.
TEST_F(ScenePlay, AfterTheMapTheItemColumnAndItsHeaderStayOnScreen) {
  bool checked = false;
  int shownAt = -1;
  platform::HarnessOptions options;
  options.maxFrames = 600;
  options.onFrame = [&](int frame) {
    const auto scene = runningCutScene();
    if (!scene || !scene->FULLSCREENFADER || scene->FULLSCREENFADER->alpha > 0) return;
    if (shownAt < 0) shownAt = frame;
    if (frame < shownAt + 120) return;
    const ui::tDrawnFrame& drawn = ui::lastDrawnFrame();
    int header = -1;
    ui::tBox headerBox;
    for (const ui::tDrawnText& t : drawn.texts) {
      if (t.text == "Inventory" && t.alpha > 0) header = t.order, headerBox = t.box;
    }
    EXPECT_GE(header, 0) << "no header drawn";
    EXPECT_TRUE(headerBox.x0 >= 0 && headerBox.x1 <= 800);
    for (const ui::tDrawnPanel& p : drawn.panels) {
      if (p.alpha <= 0) continue;
      const std::string box = std::to_string(p.box.x0) + ", " + std::to_string(p.box.y0) + " to " +
                              std::to_string(p.box.x1) + ", " + std::to_string(p.box.y1);
      EXPECT_TRUE(p.box.x0 >= 0 && p.box.y0 >= 0 && p.box.x1 <= 800 && p.box.y1 <= 600) << "a panel at " << box;
      const bool overHeader = p.order > header && p.box.x0 < headerBox.x1 && headerBox.x0 < p.box.x1 &&
                              p.box.y0 < headerBox.y1 && headerBox.y0 < p.box.y1;
      EXPECT_FALSE(overHeader) << "a panel at " << box << " over the header";
    }
    checked = true;
    throw platform::HarnessStop();
  };
  platform::Harness harness(options);
  app::GameSession session(runOptions());
  app::GameScreenFactory factory;
  app::GameSequenceServices services;
  app::startUp(session, factory, services, false);
  ASSERT_TRUE(app::playerProfiles().addPlayer("Traveller"));
  for (const auto& [key, item] : inventory->inventoryLibrary) inventory->addItem(item->id, 0);
  EXPECT_GT(inventory->heldItems.size(), 3u * 12u);
  inventory->setParameters(93, 130, 9, 4, 0.6f, true, 0.75f);  // as the world map's inventory leaves it
  try {
    app::playScene(factory, services, "12.scene");
  } catch (const platform::HarnessStop&) {
  }
  EXPECT_TRUE(checked);
}

TEST_F(ScenePlay, ALevelRewardJoinsTheInventoryAsNewAndIsSaved) {
  const app::RunOptions run = runOptions();
  platform::Harness harness({});
  app::GameSession session(run);
  app::GameScreenFactory factory;
  app::GameSequenceServices services;
  app::startUp(session, factory, services, false);
  ASSERT_TRUE(app::playerProfiles().addPlayer("Finder"));
  EXPECT_TRUE(services.sceneIndexContains(4));
  EXPECT_FALSE(services.sceneIndexContains(3));
  services.addInventoryItem(11, 1);
  services.addInventoryItem(11, 1);   // held already: nothing changes
  services.addInventoryItem(199, 1);  // not an item
  ASSERT_EQ(inventory->heldItems.size(), 1u);
  EXPECT_EQ(inventory->heldItems[0]->id, 11);
  EXPECT_EQ(inventory->heldItems[0]->isNew, 1);
  services.savePlayer();
  EXPECT_EQ(app::currentPlayer->heldItems, "11");
}

TEST_F(ScenePlay, ADamagedOrMissingSceneIsRefusedWithoutPlaying) {
  const auto played = playScenes({99}, false);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].outcome, app::SCENE_NOT_LOADED);
}

// What a scene file may hold that its scene does not need: each is tolerated as the dialogue and
// scene readers say (a spoken line, nothing happening, a hotspot skipped with a notice), and the
// scene of Ostvar's harbour (one character, one view; the letter it needs is given in the scene of
// level 2) is still won by the scene solver.
struct SceneOddity {
  const char* name;
  std::vector<std::string> dialogue;  // put first in the dialogue
  std::vector<std::string> hotspots;  // put first in the hotspot list
  std::vector<std::string> notices;   // on the standard error stream, after the file and line
  std::vector<std::string> header;    // put last in the header, after the file's own keys
};

void PrintTo(const SceneOddity& oddity, std::ostream* out) { *out << oddity.name; }

class SceneOddities : public ScenePlay, public testing::WithParamInterface<SceneOddity> {};

TEST_P(SceneOddities, TheSceneLoadsAndIsStillWon) {
  const SceneOddity& oddity = GetParam();
  std::vector<std::string> lines = platform::readTextLines(std::string(QH_SOURCE_DIR) + "/content/data/scenes/6.scene")
                                       .value_or(std::vector<std::string>{});
  ASSERT_FALSE(lines.empty());
  std::vector<std::string> expected;
  for (const auto& [tag, added] :
       {std::pair{"[DIALOG]", &oddity.dialogue}, std::pair{"[HOTSPOTS]", &oddity.hotspots}}) {
    const auto at = std::find(lines.begin(), lines.end(), tag);
    ASSERT_NE(at, lines.end()) << tag;
    const auto first = static_cast<int>(at - lines.begin()) + 2;  // the 1-based line after the tag
    lines.insert(at + 1, added->begin(), added->end());
    if (added == &oddity.hotspots) {
      for (std::size_t i = 0; i < oddity.notices.size(); ++i) {
        expected.push_back("scenes/6.scene: line " + std::to_string(first + static_cast<int>(i)) + ": " +
                           oddity.notices[i]);
      }
    }
  }
  lines.insert(std::find(lines.begin(), lines.end(), "[DIALOG]"), oddity.header.begin(), oddity.header.end());
  editedScenes.file = "6.scene";
  editedScenes.lines = lines;
  testing::internal::CaptureStderr();
  const auto played = playScenes({2, 6}, true);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(played.size(), 2u) << played.back().problem;
  EXPECT_EQ(played[1].outcome, app::LEVEL_COMPLETE) << played[1].problem << "\n" << err;
  EXPECT_EQ(err.find("cannot be played"), std::string::npos) << err;
  for (const std::string& notice : expected) EXPECT_NE(err.find(notice + "; skipped."), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Tolerated, SceneOddities,
    testing::Values(
        SceneOddity{
            "HotspotsTheTableLacks",
            {},
            {"998", "Gate"},
            {"HOTSPOTS is 998, which is not in the hotspot table", "HOTSPOTS is 0, which is not in the hotspot table"},
            {}},
        SceneOddity{"SpeakersOtherThanOneOrTwo", {"3:Who goes there?", "Bosun:Mind the ropes, sir."}, {}, {}, {}},
        SceneOddity{"SoundsCacheSoundsDoesNotList", {"PLAYSOUND:foghorn", "PLAYSOUND:Splash"}, {}, {}, {}},
        SceneOddity{
            "ItemsNotInTheItemTable", {"ADDITEM:150", "REMOVEITEM:150", "ADDITEM:key", "REMOVEITEM:0"}, {}, {}, {}},
        SceneOddity{"ViewsAndSlotsWithoutTheirPictures",
                    {"SHOWALTBACKGROUND:1", "SHOWNORMALBACKGROUND:2", "SHOWCACHEDBACKGROUND:nowhere.jpg", "FADECHAR:2",
                     "FADECHAR:3", "SETCHAR:9", "SETCHAR:2"},
                    {},
                    {},
                    {}},
        SceneOddity{"InventoryNeitherEnabledNorDisabled", {"INVENTORY:open"}, {}, {}, {}},
        // A help id the help has no text for, characters placed off the screen, a long title and a
        // long sound list naming the pack's bell many times among names the pack lacks.
        SceneOddity{"HeaderValuesFarOutside",
                    {"PLAYSOUND:bell"},
                    {},
                    {},
                    {"HELPID:100000", "XPOS1:-5000", "XPOS2:2147483647", "SCENETITLE:" + std::string(100'000, 'W'),
                     "CACHESOUNDS:" +
                         [] {
                           std::string list = "bell";
                           for (int i = 0; i < 20'000; ++i) list += i % 2 ? ",bell" : ",gone" + std::to_string(i);
                           return list;
                         }()}}),
    [](const testing::TestParamInfo<SceneOddity>& info) { return std::string(info.param.name); });

// The journey from Quillhaven harbour to the Library of Whispers, in story order: what a puzzle needs
// is given in its own scene, and what it lends is taken back.
TEST_F(ScenePlay, TheJourneyScenesAreWonFromTheirOwnItems) {
  expectWonHolding({
      {12, {}},    // the spyglass lent and returned
      {19, {33}},  // the tongs for the splinter
      {23, {33}},  // the fish fed to the wolves
      {30, {}},    // the splinter given to the wisp
      {34, {}},    // the bell struck with the mallet
      {41, {37}},  // the mirror lends moonlight
  });
}

// From a save that lost the splinter, the falls give it again before asking for it.
TEST_F(ScenePlay, TheFallsSceneIsWonFromAFreshSave) { expectWonHolding({{30, {}}}); }

// The road home: each scene gives what its puzzle needs, so it is won from any save; the living
// glimmerstone the fire spirit gives is the only item that stays, and the mirror hall gives it again.
TEST_F(ScenePlay, TheScenesOfTheRoadHomeAreWonWithRealClicks) {
  expectWonHolding({
      {45, {}},    // the torch drives the wolves off and is spent
      {53, {}},    // the shears cut the brambles
      {57, {51}},  // the token given, the living stone gained
      {65, {51}},  // the last shard burned
      {67, {51}},  // Grimsulk climbs with the rope
      {73, {51}},  // the first mirror turned to the light
  });
}

}  // namespace
}  // namespace adventure
