// The screens a player meets, each drawn through the harness and compared with its reference
// picture in tests/reference/, with the layout check (tests/screen_layout.h) on the same frame:
// every level kind in play, a won level's scroll, the spell shop, a scene's dialogue, the trophy
// room, the pause page over a level and over the map, the intro and the ending. Each picture is
// taken a fixed number of frames after its state is reached, on the virtual clock with the game's
// fixed seed.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "adventure/dialog.h"
#include "adventure/overview_map.h"
#include "adventure/shop_screen.h"
#include "adventure/story_show.h"
#include "adventure/trophy_room.h"
#include "app/game.h"
#include "app/main_sequence.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/screens.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "audio/audio_backend.h"
#include "games/level_kinds.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "games/puzzles/mirrors/mirrors.h"
#include "level/best_times.h"
#include "level/info_scrolls.h"
#include "level/level_types.h"
#include "level/pauser.h"
#include "platform/harness.h"
#include "platform/harness_script.h"
#include "platform/stream.h"
#include "harness_scripts.h"
#include "screen_layout.h"
#include "ui/fader.h"

namespace {

using testing_support::expectScreen;

using testing_support::scriptText;

class ReferenceScreens : public games::testing_support::LevelRunTest {
 protected:
  void TearDown() override {
    audio::resetAudioBackend();
    LevelRunTest::TearDown();
  }

  // Runs `body` under the harness, `watch` called after every frame; `watch` ends the run by
  // throwing HarnessStop once it has checked its screen. False when the run ended otherwise.
  bool harnessed(int maxFrames, const std::function<void()>& body, const std::function<bool(int)>& watch,
                 const std::string& script = {}) {
    platform::HarnessOptions options;
    options.maxFrames = maxFrames;
    std::string error;
    if (auto actions = platform::parseHarnessScript(script, &error)) options.script = *actions;
    else ADD_FAILURE() << error;
    bool done = false;
    options.onFrame = [&](int frame) {
      if (watch(frame)) {
        done = true;
        throw platform::HarnessStop();
      }
    };
    platform::Harness harness(options);
    try {
      body();
    } catch (const platform::HarnessStop&) {
    }
    return done;
  }

  // Adventure level `level` (or time-trial level `casual`) played by the test player carrying
  // `potions` of each spell (-1: none given), watched as `harnessed` watches.
  bool playLevel(int level, int potions, int maxFrames, const std::function<bool(int)>& watch,
                 const std::string& script = {}, int casual = 0) {
    app::RunOptions run = headlessRun();
    run.startLevel = level;
    run.potions = potions;
    run.casualLevel = casual;
    return harnessed(
        maxFrames, [&] { app::runGame(run); }, watch, script);
  }

  // A new `Screen` played from its global `slot` for a new player `player`, whom `setUp` prepares.
  template <typename Screen, typename Slot>
  void playAlone(std::shared_ptr<Screen>& screen, Slot& slot, const char* player,
                 const std::function<void()>& setUp = {}) {
    games::testing_support::StartedGame game(headlessRun());
    ASSERT_TRUE(app::playerProfiles().addPlayer(player));
    if (setUp) setUp();
    screen = std::make_shared<Screen>();
    slot = screen;
    screen->initialise();
    screen->Play();
  }
};

// Whether the map has faded in, noting the frame it first was (in `shownAt`).
bool mapShown(const std::shared_ptr<adventure::tOverviewMap>& map, int& shownAt, int frame) {
  if (shownAt < 0 && map && map->FULLSCREENFADER && map->FULLSCREENFADER->alpha <= 0 && map->mapFader->alpha >= 1) {
    shownAt = frame;
  }
  return shownAt >= 0;
}

// Checks `picture` once the pause page has been up for a second (its first frame noted in
// `pausedAt`); true when checked.
bool pausePictureChecked(const char* picture, int& pausedAt, int frame) {
  if (pausedAt < 0 && ui::pauser().Paused) pausedAt = frame;
  if (pausedAt < 0 || frame < pausedAt + 60) return false;
  expectScreen(picture);
  return true;
}

// A level as the adventure's test player starts it, checked once it has settled: timed, so the
// candle and clock show, carrying a potion of every spell for the shelf; or a time-trial level as
// the trophy room starts it.
struct LevelScreen {
  const char* picture;
  int level;
  const char* script;  // clicks before the check, or none
  int frame;           // the frame checked
  int casual = 0;      // a time-trial level played in place of `level`
};

constexpr LevelScreen kLevelScreens[] = {
    {"level001-match-three", 1, nullptr, 240},
    {"casual34-time-trial", 1, nullptr, 240, 34},  // a board filling the frame, a hint over the header
    {"level023-match-three", 23, nullptr, 240},    // a board its frame moves clear of the faerie's corner
    {"level003-gears", 3, nullptr, 240},
    {"level006-tubes", 6, nullptr, 240},
    {"level008-pairs", 8, "pairs_level.txt", 190},
    {"level010-picture-puzzle", 10, nullptr, 240},
    {"level014-peg-solitaire", 14, nullptr, 240},
    {"level019-curse", 19, nullptr, 240},
    {"level021-zodiac", 21, nullptr, 240},
    {"level073-amulet-lock", 73, nullptr, 240},
};

// A table's row is named by its picture: in test names (without the dashes) and failures.
template <typename Row>
requires requires(const Row& r) { r.picture; }
void PrintTo(const Row& row, std::ostream* os) { *os << row.picture; }
template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name = info.param.picture;
  std::erase(name, '-');
  return name;
}

class LevelInPlay : public ReferenceScreens, public ::testing::WithParamInterface<LevelScreen> {};

TEST_P(LevelInPlay, MatchesItsPictureAndLayout) {
  const LevelScreen& s = GetParam();
  const bool checked = playLevel(
      s.level, 1, s.frame + 10,
      [&](int frame) {
        if (frame != s.frame) return false;
        expectScreen(s.picture);
        return true;
      },
      s.script ? scriptText(s.script) : std::string(), s.casual);
  EXPECT_TRUE(checked) << "the level ended before frame " << s.frame;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LevelInPlay, ::testing::ValuesIn(kLevelScreens), rowName<LevelScreen>);

// Every level kind that has levels of its own plays one of them in kLevelScreens.
TEST(LevelScreensTable, HoldsEveryLevelKind) {
  level::tLevelTypes table;
  table.addLines(platform::readTextLines(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/types.bin")
                     .value_or(std::vector<std::string>{}));
  ASSERT_FALSE(table.List.empty());
  for (const games::LevelKind* kind : games::kLevelKinds) {
    if (kind->keyword.empty()) continue;  // a stage of another kind's level, drawn in that level's row
    bool found = false;
    for (const LevelScreen& s : kLevelScreens) {
      const level::tLevelInfo* info = table.ValueForKey(s.level);
      found = found || (info && info->levelType == kind->keyword);
    }
    EXPECT_TRUE(found) << kind->controller << " (" << kind->keyword
                       << "): no row of kLevelScreens in reference_screens_test.cpp plays a level of it";
  }
}

// A frame follows from its run alone, not from what the process drew before: the curse level
// (its lens flare and arcs flicker) played again, for a new player, shows the same frame.
TEST_F(ReferenceScreens, ALevelPlayedAgainInTheSameProcessDrawsTheSameFrame) {
  const auto frameOf = [&](const std::string& dataRoot) {
    app::RunOptions run = headlessRun();
    run.userDataRoot = dataRoot;
    run.startLevel = 19;
    run.potions = 1;
    platform::Pixmap shot;
    harnessed(
        250, [&] { app::runGame(run); },
        [&](int frame) {
          if (frame != 240) return false;
          shot = platform::captureFrame();
          return true;
        });
    audio::resetAudioBackend();
    return shot;
  };
  const platform::Pixmap first = frameOf(root_.str());
  const app::testing_support::TempFolder another;
  const platform::Pixmap again = frameOf(another.str());
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first.pixels() == again.pixels()) << "the second run of the level drew a different frame";
}

// The pause page over the first level, opened with Esc as a player opens it, once it has faded in.
TEST_F(ReferenceScreens, ThePausePageOverALevel) {
  int pausedAt = -1;
  const bool checked = playLevel(
      1, 1, 600, [&](int frame) { return pausePictureChecked("level001-paused", pausedAt, frame); },
      "200 key Escape\n");
  EXPECT_TRUE(checked) << (pausedAt < 0 ? "the level did not pause" : "the level ended before it was checked");
}

// Played by its kind's solver until the level is won and its scroll has faded in, or (`stage`)
// until the level's first stage has been played; checked `after` frames later.
struct SolvedScreen {
  const char* picture;
  int level;
  const char* kind;
  bool stage;
  int after;
};

constexpr SolvedScreen kSolvedScreens[] = {
    {"level001-won", 1, "MATCHTHREE", false, 15},   // the scroll with its star burst
    {"level073-mirrors", 73, "MIRROR", true, 240},  // the first mirror room, the amulet lock open
};

class SolvedLevel : public ReferenceScreens, public ::testing::WithParamInterface<SolvedScreen> {};

TEST_P(SolvedLevel, MatchesItsPictureAndLayout) {
  const SolvedScreen& s = GetParam();
  auto solver = games::makeLevelSolver(s.kind);
  ASSERT_TRUE(solver);
  int reachedAt = -1;
  bool inStage = false;
  const bool checked = playLevel(s.level, -1, 20000, [&](int frame) {
    const auto level = app::runningScreens().runningLevel();
    if (reachedAt < 0) {
      solver->onFrame();
      if (!level) return false;
      const bool stagePlayed = inStage && !level->activeStage();
      inStage = inStage || level->activeStage();
      const bool won = level->levelStatus == app::LEVEL_COMPLETE && level->infoScroll && level->infoScroll->scroll &&
                       level->infoScroll->scroll->alpha >= 1;
      if (s.stage ? stagePlayed : won) reachedAt = frame;
      return false;
    }
    if (frame < reachedAt + s.after) return false;
    expectScreen(s.picture);
    return true;
  });
  EXPECT_TRUE(checked) << (reachedAt < 0 ? "the state was not reached" : "the level ended before it was checked");
}

INSTANTIATE_TEST_SUITE_P(ByTheSolvers, SolvedLevel, ::testing::ValuesIn(kSolvedScreens), rowName<SolvedScreen>);

// A later mirror room reached by the solver, checked `after` frames once it has faded in whole.
struct MirrorRoomScreen {
  const char* picture;
  int room;  // 1..8
  int after;
};

constexpr MirrorRoomScreen kMirrorRoomScreens[] = {
    {"level073-mirrors-room2", 2, 60},   // the red carpet
    {"level073-mirrors-room4", 4, 150},  // the moonlit window
};

class LaterMirrorRoom : public ReferenceScreens, public ::testing::WithParamInterface<MirrorRoomScreen> {};

TEST_P(LaterMirrorRoom, MatchesItsPictureAndLayout) {
  const MirrorRoomScreen& s = GetParam();
  auto solver = games::makeLevelSolver("MIRROR");
  ASSERT_TRUE(solver);
  int reachedAt = -1;
  const bool checked = playLevel(73, -1, 20000, [&](int frame) {
    if (reachedAt < 0) {
      solver->onFrame();
      const auto mirrors = std::dynamic_pointer_cast<games::tMirrors>(app::runningScreens().runningLevel());
      if (mirrors && !mirrors->amulet && mirrors->subLevel == s.room - 1 && mirrors->current().fader->alpha >= 1)
        reachedAt = frame;
      return false;
    }
    if (frame < reachedAt + s.after) return false;
    expectScreen(s.picture);
    return true;
  });
  EXPECT_TRUE(checked) << (reachedAt < 0 ? "the room was not reached" : "the level ended before it was checked");
}

INSTANTIATE_TEST_SUITE_P(ByTheSolvers, LaterMirrorRoom, ::testing::ValuesIn(kMirrorRoomScreens),
                         rowName<MirrorRoomScreen>);

// The spell shop of level 12's map, a potion picked (its price on Buy and Sell, the keeper
// describing it, the pointer still on it).
TEST_F(ReferenceScreens, TheSpellShopWithAPotionPicked) {
  std::shared_ptr<adventure::tOverviewMap> map;
  games::testing_support::PointerClicks pointer;
  int shownAt = -1;
  const bool checked = harnessed(
      2000,
      [&] {
        playAlone(map, app::runningScreens().overviewMap, "Shopper", [] {
          app::currentPlayer->level = 12;
          app::currentPlayer->groats = 240;
          app::currentPlayer->spellcasts = {1, 0, 2, 0, 3, 0, 1, 0, 0};
        });
      },
      [&](int frame) {
        pointer.release();
        if (!mapShown(map, shownAt, frame)) return false;
        if (frame == shownAt + 10) pointer.click(720, 490);  // Spell Shop
        if (frame == shownAt + 70 && map->shop) pointer.click(map->shop->cellX(2), map->shop->cellY(2));
        if (frame < shownAt + 150) return false;
        expectScreen("map-shop");
        return true;
      });
  app::runningScreens().overviewMap.reset();
  EXPECT_TRUE(checked);
}

// The pause page over the world map, opened with its Options button.
TEST_F(ReferenceScreens, ThePausePageOverTheMap) {
  std::shared_ptr<adventure::tOverviewMap> map;
  games::testing_support::PointerClicks pointer;
  int shownAt = -1, pausedAt = -1;
  const bool checked = harnessed(
      2000,
      [&] { playAlone(map, app::runningScreens().overviewMap, "Pauser", [] { app::currentPlayer->level = 12; }); },
      [&](int frame) {
        pointer.release();
        if (!mapShown(map, shownAt, frame)) return false;
        if (frame == shownAt + 10) pointer.click(720, 565);  // Options
        return pausePictureChecked("map-paused", pausedAt, frame);
      });
  app::runningScreens().overviewMap.reset();
  EXPECT_TRUE(checked) << (pausedAt < 0 ? "the map did not pause" : "the map ended before it was checked");
}

// The prologue's first phrase, spoken in its bubble.
TEST_F(ReferenceScreens, ASceneWithDialogue) {
  app::RunOptions run = headlessRun();
  run.startScene = "0.scene";
  int spokenAt = -1;
  const bool checked = harnessed(
      2000, [&] { app::runGame(run); },
      [&](int frame) {
        if (spokenAt < 0) {
          if (app::runningScreens().cutScene && adventure::tDialog::currentPhrase) spokenAt = frame;
          return false;
        }
        if (frame < spokenAt + 90) return false;
        expectScreen("scene-0-dialogue");
        return true;
      });
  EXPECT_TRUE(checked);
}

// A new player's trophy room: three cards unlocked, the first selected, with the best time on it
// and its gold award.
TEST_F(ReferenceScreens, TheTrophyRoom) {
  std::shared_ptr<adventure::tTrophyRoom> room;
  int openedAt = -1;
  const bool checked = harnessed(
      1500,
      [&] {
        playAlone(room, app::runningScreens().trophyRoom, "Roomer",
                  [] { level::highScoreHandler().addScore(1, app::currentPlayer->name, 10); });
      },
      [&](int frame) {
        if (!room || !room->particleManager) return false;
        if (openedAt < 0) openedAt = frame;
        if (frame < openedAt + 75) return false;
        expectScreen("trophy-room");
        return true;
      });
  app::runningScreens().trophyRoom.reset();
  EXPECT_TRUE(checked);
}

// The story shows keep to the clock without music, so their frames do not depend on a device.
void withoutMusic() {
  audio::audioBackend().cueMusic = [](const platform::MemoryBlock&, bool) { return audio::ChannelPtr(); };
}

TEST_F(ReferenceScreens, TheIntroAndTheEnding) {
  withoutMusic();
  int introAt = -1;
  EXPECT_TRUE(harnessed(
      3000,
      [&] {
        games::testing_support::StartedGame game(headlessRun());
        app::playOpening(game.factory, game.services, false, true);
      },
      [&](int frame) {
        if (introAt < 0) {
          if (app::runningScreens().intro) introAt = frame;
          return false;
        }
        if (frame < introAt + 400) return false;
        expectScreen("intro");
        return true;
      }));

  std::shared_ptr<app::tScreen> ending;
  int endingAt = -1;
  EXPECT_TRUE(harnessed(
      3000,
      [&] {
        games::testing_support::StartedGame game(headlessRun());
        ASSERT_TRUE(app::playerProfiles().addPlayer("Ender"));
        app::ScreenRequest request;
        request.kind = app::ScreenKind::Ending;
        ending = game.factory.create(request);
        ASSERT_TRUE(ending);
        app::runningScreens().hold(app::ScreenKind::Ending, ending);
        ending->initialise();
        ending->Play();
      },
      [&](int frame) {
        if (!ending) return false;
        if (endingAt < 0) endingAt = frame;
        if (frame < endingAt + 400) return false;
        expectScreen("ending");
        return true;
      }));
  app::runningScreens().release(app::ScreenKind::Ending);
}

}  // namespace
