/*
 * Tests runMainSequence and playOpening with a FakeWorld standing in for SequenceServices and a
 * ScriptedFactory that hands out fake screens returning queued results. Each test queues results
 * with then() in the exact order the sequence will ask for screens, because every create pops the
 * next step whatever kind was requested. Once the queue is empty the next request gets no screen,
 * which ends the sequence, so most tests stop on a missing screen. Assertions compare the
 * factory's request log and the world's fields.
 */
#include "app/main_sequence.h"

#include <gtest/gtest.h>

#include "services/notices.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "services/screen_test_support.h"

namespace app {
namespace {

// The globals the sequence touches, as plain fields, with a log of what happened to them.
struct FakeWorld : SequenceServices {
  // Level 1 with no saved game is a new adventure, for which adventurePass plays "0.scene" before
  // the map.
  int level = 1;
  bool hasSavedGame = false;
  bool canGetExtras = false;
  std::set<int> scenesSeen;
  int lastCasual = 1;
  int highestCasual = 3;
  bool levelWasUnlocked = false;
  // Counts savePlayer calls; tests use it to check that only decided levels, seen scenes and
  // time-trial wins save.
  int saves = 0;
  // Each addInventoryItem appends its id count times, so a won reward shows up as one element.
  std::vector<int> items;
  // What levelNumber returns; it stays 0 until a map's onPlay sets it through chooseCurrentLevel.
  int gameLevelNumber = 0;
  bool intro = false;
  bool full = false;
  // The constructor fills 1..LEVEL_COUNT; a level erased from here stands for one missing from the
  // level table.
  std::map<int, LevelEntry> levels;
  std::set<int> sceneIndex;
  int timesAdded = 0;
  // The best-time position playerTimePosition reports; 0 means the player is not in the table.
  int position = 0;
  std::vector<int> pagesShown;
  // Set by resetSceneMap, which only the completed adventure calls.
  bool sceneMapReset = false;

  FakeWorld() {
    // Every level is "matchthree", logged as "Level(MATCHTHREE)" after levelRequest upper-cases
    // it, and rewards item n*10, so winning level 5 adds 50 and level 73 adds 730.
    for (int n = 1; n <= LEVEL_COUNT; ++n) levels[n] = LevelEntry{"matchthree", n * 10};
  }

  int playerLevel() const override { return level; }
  void setPlayerLevel(int v) override { level = v; }
  bool playerHasSavedGame() const override { return hasSavedGame; }
  void setPlayerHasSavedGame(bool v) override { hasSavedGame = v; }
  void setPlayerCanGetExtras(bool v) override { canGetExtras = v; }
  bool hasSceneBeenCompleted(int n) const override { return scenesSeen.count(n) > 0; }
  void markSceneCompleted(int n) override { scenesSeen.insert(n); }
  void resetSceneMap() override {
    scenesSeen.clear();
    sceneMapReset = true;
  }
  int lastCasualLevelPlayed() const override { return lastCasual; }
  int highestCasualLevel() const override { return highestCasual; }
  void setHighestCasualLevel(int v) override { highestCasual = v; }
  void setLevelWasUnlocked(bool v) override { levelWasUnlocked = v; }
  void savePlayer() override { ++saves; }
  void addInventoryItem(int id, int count) override { items.insert(items.end(), count, id); }
  int levelNumber() const override { return gameLevelNumber; }
  bool showIntro() const override { return intro; }
  bool fullScreen() const override { return full; }
  std::optional<LevelEntry> levelEntry(int n) const override {
    auto it = levels.find(n);
    if (it == levels.end()) return std::nullopt;
    return it->second;
  }
  bool sceneIndexContains(int n) const override { return sceneIndex.count(n) > 0; }
  void addPlayerTime() override { ++timesAdded; }
  int playerTimePosition() const override { return position; }
  void hideAllPages() override {}
  void mouseFlush() override {}
  void showPage(int id) override { pagesShown.push_back(id); }
  void clearHitLayers() override {}
  void resetDrawOrigin() override {}
  void resetFrameTimer() override {}
  void disableMaximizeBox() override {}
  void enableMinMaxBoxes() override {}
  void hideMousePointer() override {}
};

using testing_support::FakeLevel;
using testing_support::FakeScreen;

// The cut-scene fake, with abortGame doing nothing.
class FakeScene : public FakeScreen<tCutSceneScreen> {
 public:
  using FakeScreen::FakeScreen;
  void abortGame() override {}
};

// Plays the scripted screens in order; any request beyond the script gets no screen, which ends
// the sequence. Every request is logged ("FrontEnd(10)", "CutScene(0.scene)", "OverviewMap"...).
class ScriptedFactory : public ScreenFactory {
 public:
  // result is what the screen's Play hands back; onPlay lets a test change the world or inspect
  // the screen globals while that screen is held.
  struct Step {
    int result;
    std::function<void()> onPlay;
  };
  std::deque<Step> script;
  std::vector<std::string> log;

  void then(int result, std::function<void()> onPlay = {}) { script.push_back({result, std::move(onPlay)}); }

  // The request is logged before the queue is checked, so the request that ends the sequence still
  // appears last in the log.
  std::shared_ptr<tScreen> create(const ScreenRequest& request) override {
    log.push_back(describe(request));
    if (script.empty()) return nullptr;
    Step step = std::move(script.front());
    script.pop_front();
    // The kind only picks the fake's screen type; Level and any other kind get a FakeLevel.
    switch (request.kind) {
      case ScreenKind::OverviewMap:
        return std::make_shared<FakeScreen<tLevelSelectScreen>>(step.result, step.onPlay);
      case ScreenKind::TrophyRoom:
        return std::make_shared<FakeScreen<tTrophyRoomScreen>>(step.result, step.onPlay);
      case ScreenKind::CutScene:
        return std::make_shared<FakeScene>(step.result, step.onPlay);
      case ScreenKind::Intro:
        return std::make_shared<FakeScreen<tIntroScreen>>(step.result, step.onPlay);
      case ScreenKind::Splash:
      case ScreenKind::FrontEnd:
      case ScreenKind::Ending:
        return std::make_shared<FakeScreen<tScreen>>(step.result, step.onPlay);
      default:
        return std::make_shared<FakeLevel>(step.result, step.onPlay);
    }
  }

  // FrontEnd carries lastOutcome, so "FrontEnd(10)" is the title screen reached after an abort or
  // a back choice, and "FrontEnd(0)" the one reached with no outcome.
  static std::string describe(const ScreenRequest& r) {
    switch (r.kind) {
      case ScreenKind::FrontEnd:
        return "FrontEnd(" + std::to_string(r.lastOutcome) + ")";
      case ScreenKind::CutScene:
        return "CutScene(" + r.sceneFile + ")";
      case ScreenKind::OverviewMap:
        return "OverviewMap";
      case ScreenKind::TrophyRoom:
        return "TrophyRoom";
      case ScreenKind::Ending:
        return "Ending";
      case ScreenKind::Level:
        return "Level(" + r.levelKind + ")";
      case ScreenKind::Splash:
        return "Splash";
      case ScreenKind::Intro:
        return "Intro";
      default:
        return "OtherLevel";
    }
  }
};

using Log = std::vector<std::string>;

// The map chooses the player's current level, as the real map does.
std::function<void()> chooseCurrentLevel(FakeWorld& world) {
  // Captures the world by reference, so the world must outlive the queued step.
  return [&world] { world.gameLevelNumber = world.level; };
}

// Each case queues title, map and level; the request after them finds no screen, so missingScreen
// is always set and "after" ends with that request. Outcomes other than complete, failed or
// aborted, such as 7 or LEVEL_NOT_LOADED, return to the map without saving.
TEST(MainSequence, AdventureOutcomes) {
  struct Case {
    const char* name;
    int level;
    int outcome;
    int levelAfter;
    bool savedGameAfter;
    bool extras;
    int saves;
    std::vector<int> items;
    Log after;  // the requests after the level screen
    std::vector<int> pages;
  };
  const std::vector<Case> cases = {
      {"won", 5, LEVEL_COMPLETE, 6, true, false, 1, {50}, {"OverviewMap"}, {}},
      {"failed", 5, LEVEL_FAILED, 5, true, false, 1, {}, {"OverviewMap"}, {}},
      {"aborted", 5, LEVEL_ABORTED, 5, false, false, 0, {}, {"FrontEnd(10)"}, {}},
      {"unknown outcome", 5, 7, 5, false, false, 0, {}, {"OverviewMap"}, {}},
      // A level file the level screen could not use: back on the map, nothing of the player changed.
      {"level file unusable", 5, games::LEVEL_NOT_LOADED, 5, false, false, 0, {}, {"OverviewMap"}, {}},
      {"won the last level", 73, LEVEL_COMPLETE, 73, false, true, 1, {730}, {"Ending", "FrontEnd(1)"}, {PAGE_TITLE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorld world;
    world.level = c.level;
    // Gives resetSceneMap something to clear; the scene index is empty, so no level scene plays.
    world.scenesSeen = {3};
    ScriptedFactory factory;
    factory.then(GAMEMODE_ADVENTURE);
    factory.then(c.level, chooseCurrentLevel(world));
    factory.then(c.outcome);
    // Only winning the last level asks for the ending, which then needs a screen of its own before
    // the title screen request fails.
    if (c.level == LEVEL_COUNT) factory.then(0);  // the ending
    const SequenceEnd end = runMainSequence(factory, world);

    Log expected = {"FrontEnd(0)", "OverviewMap", "Level(MATCHTHREE)"};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(factory.log, expected);
    EXPECT_TRUE(end.missingScreen.has_value());
    EXPECT_EQ(world.level, c.levelAfter);
    EXPECT_EQ(world.hasSavedGame, c.savedGameAfter);
    EXPECT_EQ(world.canGetExtras, c.extras);
    EXPECT_EQ(world.sceneMapReset, c.extras);
    EXPECT_EQ(world.saves, c.saves);
    EXPECT_EQ(world.items, c.items);
    EXPECT_EQ(world.pagesShown, c.pages);
  }
}

// Leaving the map with RESULT_BACK decides nothing, so the player still has no saved game and the
// prologue plays again on the next adventure; only a failed level sets the saved game.
TEST(MainSequence, ProloguePlaysBeforeEveryMapUntilALevelIsDecided) {
  FakeWorld world;  // a new adventure: level 1, no saved game
  ScriptedFactory factory;
  factory.then(GAMEMODE_ADVENTURE);
  factory.then(0);            // prologue
  factory.then(RESULT_BACK);  // leave the map
  factory.then(GAMEMODE_ADVENTURE);
  factory.then(LEVEL_ABORTED);  // prologue left early: its result is ignored
  factory.then(1, chooseCurrentLevel(world));
  factory.then(LEVEL_FAILED);
  runMainSequence(factory, world);
  EXPECT_EQ(factory.log, (Log{"FrontEnd(0)", "CutScene(0.scene)", "OverviewMap", "FrontEnd(10)", "CutScene(0.scene)",
                              "OverviewMap", "Level(MATCHTHREE)", "OverviewMap"}));
  EXPECT_TRUE(world.hasSavedGame);
  EXPECT_EQ(world.level, 1);
}

// The adventure started at gears level 5, which has a scene; the map chooses it.
void chooseGearsLevelWithScene(FakeWorld& world, ScriptedFactory& factory) {
  world.level = 5;
  world.hasSavedGame = true;
  world.sceneIndex = {5};
  world.levels[5].levelType = "Gears";
  factory.then(GAMEMODE_ADVENTURE);
  factory.then(5, chooseCurrentLevel(world));
}

// The left scene returns to the title screen without marking it; the seen scene is marked and
// saved, so the third map pick goes straight to the level.
TEST(MainSequence, LevelSceneRunsOnceAndAnAbortedSceneSkipsItsLevel) {
  FakeWorld world;
  ScriptedFactory factory;
  chooseGearsLevelWithScene(world, factory);
  factory.then(LEVEL_ABORTED);  // the scene, left
  factory.then(GAMEMODE_ADVENTURE);
  factory.then(5, chooseCurrentLevel(world));
  factory.then(0);  // the scene, seen
  factory.then(LEVEL_FAILED);
  // A failed level repeats the adventure pass, so the map comes back without a title screen in
  // between.
  factory.then(5, chooseCurrentLevel(world));
  factory.then(LEVEL_FAILED);
  runMainSequence(factory, world);
  EXPECT_EQ(factory.log, (Log{"FrontEnd(0)", "OverviewMap", "CutScene(5.scene)", "FrontEnd(10)", "OverviewMap",
                              "CutScene(5.scene)", "Level(GEARS)", "OverviewMap", "Level(GEARS)", "OverviewMap"}));
  EXPECT_EQ(world.scenesSeen, std::set<int>{5});
  EXPECT_EQ(world.saves, 3);  // the seen scene and the two failed levels
}

// SCENE_NOT_LOADED neither marks the scene nor saves, yet the level still plays.
TEST(MainSequence, ADamagedSceneIsSkippedAndItsLevelIsPlayedWithoutRecordingTheScene) {
  FakeWorld world;
  ScriptedFactory factory;
  chooseGearsLevelWithScene(world, factory);
  factory.then(SCENE_NOT_LOADED);
  factory.then(LEVEL_FAILED);
  runMainSequence(factory, world);
  EXPECT_EQ(factory.log, (Log{"FrontEnd(0)", "OverviewMap", "CutScene(5.scene)", "Level(GEARS)", "OverviewMap"}));
  EXPECT_TRUE(world.scenesSeen.empty());
}

// The player is told why on the map they come back to, naming the level table and the kind.
TEST(MainSequence, LevelWithoutAKnownKindRunsNothingAndChangesNothing) {
  // An empty name here means the entry is erased from the table; "CHESS" is a kind the game does
  // not know.
  for (const char* type : {"", "CHESS"}) {
    SCOPED_TRACE(type);
    // Empties the notices left by earlier cases, so takeNotice returns this case's message.
    clearNotices();
    FakeWorld world;
    world.level = 9;
    world.hasSavedGame = true;
    if (*type) {
      world.levels[9].levelType = type;
    } else {
      world.levels.erase(9);
    }
    ScriptedFactory factory;
    factory.then(GAMEMODE_ADVENTURE);
    factory.then(9, chooseCurrentLevel(world));
    runMainSequence(factory, world);
    // The unplayable level sends the pass back to the map, whose second request finds no screen.
    EXPECT_EQ(factory.log, (Log{"FrontEnd(0)", "OverviewMap", "OverviewMap"}));
    EXPECT_EQ(world.level, 9);
    EXPECT_EQ(world.saves, 0);
    const std::optional<tNotice> told = takeNotice();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->text, *type ? "Level 9 cannot be played: leveldata/types.bin gives it the kind \"CHESS\", which "
                                  "the game does not know."
                                : "Level 9 cannot be played: leveldata/types.bin does not list it.");
  }
}

// An unlock needs all of: the level played is the highest unlocked, the position is
// 1..UNLOCK_RANK, and the highest is below CASUAL_LEVEL_COUNT; the 40/40 case expects no unlock.
TEST(MainSequence, TimeTrialUnlocksOnlyFromTheHighestLevelWithATopThreeTime) {
  struct Case {
    int lastPlayed, highest, position, outcome;
    int highestAfter;
    bool unlocked;
    int saves;
  };
  const std::vector<Case> cases = {
      {5, 5, 1, LEVEL_COMPLETE, 6, true, 1},  {5, 5, 3, LEVEL_COMPLETE, 6, true, 1},
      {5, 5, 4, LEVEL_COMPLETE, 5, false, 1}, {5, 5, 0, LEVEL_COMPLETE, 5, false, 1},
      {4, 5, 1, LEVEL_COMPLETE, 5, false, 1}, {40, 40, 1, LEVEL_COMPLETE, 40, false, 1},
      {5, 5, 1, LEVEL_FAILED, 5, false, 0},   {5, 5, 1, LEVEL_ABORTED, 5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lastPlayed << "/" << c.highest << " rank " << c.position << " outcome "
                                    << c.outcome);
    FakeWorld world;
    world.lastCasual = c.lastPlayed;
    world.highestCasual = c.highest;
    world.position = c.position;
    ScriptedFactory factory;
    factory.then(GAMEMODE_CASUAL);
    // A trophy-room result above 0 starts a level; 0 or less would return to the room without one.
    factory.then(c.lastPlayed);
    factory.then(c.outcome);
    runMainSequence(factory, world);
    EXPECT_EQ(factory.log, (Log{"FrontEnd(0)", "TrophyRoom", "Level(MATCHTHREE)", "TrophyRoom"}));
    EXPECT_EQ(world.highestCasual, c.highestAfter);
    EXPECT_EQ(world.levelWasUnlocked, c.unlocked);
    EXPECT_EQ(world.saves, c.saves);
    // Only a won level enters a time; failed and aborted ones also skip the save.
    EXPECT_EQ(world.timesAdded, c.outcome == LEVEL_COMPLETE ? 1 : 0);
  }
}

// Back from the trophy room reaches the title screen with LEVEL_ABORTED; replaying the ending
// shows PAGE_EXTRAS and resets lastOutcome to 0; GAMEMODE_EXIT then returns with no missing
// screen.
TEST(MainSequence, TitleScreenChoicesAndLeaving) {
  FakeWorld world;
  ScriptedFactory factory;
  factory.then(GAMEMODE_CASUAL);
  factory.then(RESULT_BACK);  // leave the trophy room
  factory.then(REPLAY_ENDING);
  factory.then(0);  // the ending
  factory.then(GAMEMODE_EXIT);
  const SequenceEnd end = runMainSequence(factory, world);
  EXPECT_EQ(factory.log, (Log{"FrontEnd(0)", "TrophyRoom", "FrontEnd(10)", "Ending", "FrontEnd(0)"}));
  EXPECT_EQ(world.pagesShown, std::vector<int>{PAGE_EXTRAS});
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_FALSE(end.missingScreen.has_value());
}

// With an empty queue the very first title screen request fails, and the sequence reports FrontEnd
// as missing.
TEST(MainSequence, EndsCleanlyWhereAScreenIsNotBuilt) {
  FakeWorld world;
  ScriptedFactory factory;
  const SequenceEnd end = runMainSequence(factory, world);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.missingScreen, ScreenKind::FrontEnd);

  ScriptedFactory noSplash;
  world.intro = true;
  // showIntro is true, so after the missing splash the intro is still requested and reported
  // missing too.
  playOpening(noSplash, world);  // skipped with a message
  EXPECT_EQ(noSplash.log, (Log{"Splash", "Intro"}));
}

// Held screens are kept in the runningScreens globals only while they play; the exception thrown
// during the second map's play leaves runMainSequence, and the holders' destructors still empty
// the globals.
TEST(MainSequence, ScreenGlobalHoldsTheScreenOnlyWhileItRuns) {
  FakeWorld world;
  world.level = 4;
  world.hasSavedGame = true;
  ScriptedFactory factory;
  factory.then(GAMEMODE_ADVENTURE);
  factory.then(4, [&world] {
    world.gameLevelNumber = 4;
    // The map is held while its Play runs.
    EXPECT_NE(runningScreens().overviewMap, nullptr);
  });
  factory.then(LEVEL_FAILED, [] {
    EXPECT_NE(runningScreens().held(ScreenKind::Level), nullptr);
    EXPECT_EQ(runningScreens().runningLevel(), runningScreens().held(ScreenKind::Level));
    // The map's global was emptied when its Play returned, before the level was created.
    EXPECT_EQ(runningScreens().overviewMap, nullptr);
  });
  // The queued result is never returned; the throw ends the run.
  factory.then(GAMEMODE_ADVENTURE, [] { throw std::runtime_error("frame limit"); });  // the map, stopped
  EXPECT_THROW(runMainSequence(factory, world), std::runtime_error);
  EXPECT_EQ(runningScreens().held(ScreenKind::Level), nullptr);
  EXPECT_EQ(runningScreens().overviewMap, nullptr);
}

}  // namespace
}  // namespace app
