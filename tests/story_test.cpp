// The story intro and ending as a player meets them: the whole game started headless through the
// harness (no audio device: the music keeps time on the virtual clock), with the pointer clicking
// the shows' own widgets.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include "adventure/story_show.h"
#include "app/game.h"
#include "services/game_stats.h"
#include "services/globals.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/screen_test_support.h"
#include "services/screens.h"
#include "app/screen_factory.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "services/string_encryptor.h"
#include "services/user_files_test_support.h"
#include "audio/audio_backend.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/harness.h"
#include "platform/hit_test.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/secrets.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace {

using app::testing_support::readBytes;
using app::testing_support::TempFolder;

std::shared_ptr<adventure::tIntro> runningIntro() {
  return std::dynamic_pointer_cast<adventure::tIntro>(app::runningScreens().intro);
}
std::shared_ptr<adventure::tEnding> runningEnding() {
  return std::dynamic_pointer_cast<adventure::tEnding>(app::runningScreens().ending);
}

// The centre of a GUI button or check box of the running page.
std::optional<std::pair<float, float>> buttonAt(int id) {
  if (auto b = ui::gui().button.find(id)) return std::pair{b->x + b->width * b->scale / 2, b->y};
  return std::nullopt;
}

// What a run saw of the shows, frame by frame.
struct Seen {
  int introFrames = 0;
  int endingFrames = 0;
  int introPictures = 0;  // the most pictures shown
  int endingPictures = 0;
  bool flock = false;
  bool followedClock = false;
  std::vector<int> switchFrames;  // intro frames at which pictures 2 and 3 appeared
  int titleFrame = -1;            // the first frame of the title screen
};

class StoryGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(QH_BUILD_DIR) + "/data.bnk")) GTEST_SKIP() << "no content pack";
  }
  void TearDown() override {
    audio::resetAudioBackend();
    platform::setAutoCentreHandle(false);
    platform::setDrawState(platform::DrawState{});
    platform::clearHitLayers(0);
  }

  app::RunOptions options(bool splash) const {
    app::RunOptions run;
    run.headless = true;
    run.virtualClock = true;
    run.userDataRoot = root_.str();
    run.programFolder = QH_BUILD_DIR;
    run.skipSplash = !splash;
    return run;
  }

  // Watches the shows after every frame; `act` may click (its press is released a frame later).
  // `stopAtTitle` ends the run once the title screen shows.
  std::function<void(int)> watcher(bool stopAtTitle) {
    return [this, stopAtTitle](int frame) {
      if (pressed_) {
        platform::injectMouseButton(platform::MouseButton::Left, false);
        pressed_ = false;
      }
      if (auto intro = runningIntro()) {
        ++seen.introFrames;
        if (intro->cache.imagePtr + 1 > seen.introPictures) {
          seen.introPictures = intro->cache.imagePtr + 1;
          if (seen.introPictures > 1) seen.switchFrames.push_back(seen.introFrames);
        }
        seen.flock = seen.flock || intro->cache.flock != nullptr;
        seen.followedClock = intro->followsClock();
      }
      if (auto ending = runningEnding()) {
        ++seen.endingFrames;
        seen.endingPictures = std::max(seen.endingPictures, ending->cache.imagePtr + 1);
        seen.followedClock = ending->followsClock();
      }
      if (act) act(frame);
      if (app::runningScreens().frontEnd && seen.titleFrame < 0) {
        seen.titleFrame = frame;
        if (stopAtTitle) throw platform::HarnessStop();
      }
    };
  }

  void click(std::pair<float, float> at) {
    platform::injectMouseMove(at.first, at.second);
    platform::injectMouseButton(platform::MouseButton::Left, true);
    pressed_ = true;
  }

  // The game from its start (with the splash screens, or from the intro); true when it ended by
  // itself (not at the frame limit).
  bool playGame(bool splash, int maxFrames, bool stopAtTitle = true) {
    platform::HarnessOptions h;
    h.maxFrames = maxFrames;
    h.onFrame = watcher(stopAtTitle);
    platform::Harness harness(h);
    try {
      if (splash) {
        exitCode = app::runGame(options(true));
      } else {
        app::GameSession session(options(false));
        app::GameScreenFactory factory;
        app::GameSequenceServices services;
        app::startUp(session, factory, services, false);
        app::playOpening(factory, services, false, true);
        exitCode = app::runMainSequence(factory, services).exitCode;
      }
      return true;
    } catch (const platform::HarnessStop&) {
      return false;
    }
  }

  app::tGameStats settings() const {
    app::stringEncryptor::setKey(platform::saveScramblerKey());
    app::tGameStats stats;
    std::string why;
    EXPECT_TRUE(stats.readPrefsBytes(readBytes(root_.str() + "Orvellan/Quillhaven/display.bin"), why)) << why;
    return stats;
  }

  TempFolder root_;
  Seen seen;
  std::function<void(int)> act;
  int exitCode = -1;
  bool pressed_ = false;
};

// Without music the intro keeps to the clock: 60 steps a second, about one step a 16 ms frame.
void noMusic() {
  audio::audioBackend().cueMusic = [](const platform::MemoryBlock&, bool) { return audio::ChannelPtr(); };
}

TEST_F(StoryGame, IntroPlaysToItsEndWithItsMusicThenTheTitleScreen) {
  EXPECT_FALSE(playGame(false, 2000));
  EXPECT_EQ(seen.introPictures, 3);
  EXPECT_TRUE(seen.flock);
  EXPECT_FALSE(seen.followedClock);
  // Pictures 2 and 3 came at 7.8 s and 13.8 s of music; the show ended with the track (about 17 s).
  ASSERT_EQ(seen.switchFrames.size(), 2u);
  EXPECT_NEAR(seen.switchFrames[0], 7800 / 16, 15);
  EXPECT_NEAR(seen.switchFrames[1], 13800 / 16, 15);
  EXPECT_GT(seen.introFrames, 16000 / 16);
  EXPECT_GT(seen.titleFrame, 0) << "the title screen never came";
}

TEST_F(StoryGame, WithoutMusicTheIntroAndTheEndingKeepToTheClockAndEnd) {
  noMusic();
  EXPECT_FALSE(playGame(false, 2000));
  EXPECT_TRUE(seen.followedClock);
  EXPECT_EQ(seen.introPictures, 3);
  ASSERT_EQ(seen.switchFrames.size(), 2u);
  EXPECT_NEAR(seen.switchFrames[0], 7800 / 16, 25);
  EXPECT_NEAR(seen.switchFrames[1], 13800 / 16, 40);
  EXPECT_GT(seen.titleFrame, 0) << "the intro did not end";

  // The ending, replayed from the extras page, the same way.
  seen = {};
  platform::HarnessOptions h;
  h.maxFrames = 4500;
  h.onFrame = watcher(false);
  platform::Harness harness(h);
  app::GameSession session(options(false));
  app::GameSequenceServices services;
  app::GameScreenFactory factory;
  app::startUp(session, factory, services, false);
  const std::shared_ptr<app::tScreen> ending = factory.create({app::ScreenKind::Ending, 0, "", ""});
  app::runningScreens().hold(app::ScreenKind::Ending, ending);
  ending->initialise();
  EXPECT_EQ(ending->Play(), 0);
  app::runningScreens().release(app::ScreenKind::Ending);
  EXPECT_TRUE(seen.followedClock);
  EXPECT_EQ(seen.endingPictures, 5);
  EXPECT_LT(harness.frame(), 4000);
}

TEST_F(StoryGame, SkipEndsTheIntroAndASecondClickChangesNothing) {
  int clickedAt = -1;
  act = [&](int) {
    auto intro = runningIntro();
    // Two clicks 20 frames apart: the second finds the show already leaving.
    if (!intro || seen.introFrames < 120 || seen.introFrames % 20 != 0) return;
    if (clickedAt >= 0 && seen.introFrames > clickedAt + 20) return;
    if (clickedAt < 0) clickedAt = seen.introFrames;
    click(*buttonAt(ui::GADGET_INTRO_SKIP));
  };
  EXPECT_FALSE(playGame(false, 2000));
  ASSERT_GT(clickedAt, 0);
  EXPECT_EQ(seen.introPictures, 1);
  // The screen faded out in 50 steps; the skipped music took its slow fade (200 steps) to stop.
  EXPECT_GT(seen.introFrames, clickedAt + 150);
  EXPECT_LT(seen.introFrames, clickedAt + 300);
  EXPECT_GT(seen.titleFrame, 0);
}

TEST_F(StoryGame, UntickingTheCheckBoxKeepsTheIntroOffAtTheNextStart) {
  bool clicked = false;
  act = [&](int) {
    if (clicked || !runningIntro() || seen.introFrames != 150) return;
    const auto box = ui::gui().checkBox.find(ui::GADGET_INTRO_ALWAYS);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->state, 1) << "the box starts from the setting";
    click({box->x, box->y});
    clicked = true;
  };
  EXPECT_FALSE(playGame(false, 2000));
  EXPECT_TRUE(clicked);
  // The intro still played to its end, and the setting was saved at once.
  EXPECT_EQ(seen.introPictures, 3);
  EXPECT_EQ(settings().general.showIntro, 0);

  seen = {};
  act = nullptr;
  EXPECT_FALSE(playGame(false, 200));
  EXPECT_EQ(seen.introFrames, 0) << "the intro played although switched off";
  EXPECT_GT(seen.titleFrame, 0);
}

TEST_F(StoryGame, AWindowCloseDuringTheIntroEndsTheProgram) {
  act = [&](int) {
    if (runningIntro() && seen.introFrames == 200) platform::injectWindowEvent(platform::WindowEventKind::CloseRequest);
  };
  EXPECT_TRUE(playGame(true, 3000, false));
  EXPECT_EQ(exitCode, 0);
  EXPECT_LT(seen.introFrames, 205);
  EXPECT_EQ(seen.titleFrame, -1) << "the title screen came after the close";
}

// The adventure's last level won, from a test save at level 73: a map and a level that report
// their outcome at once; the title screen, its clicks and the ending are the game's own.
class LastLevelFactory : public app::GameScreenFactory {
 public:
  template <typename Base>
  using Instant = app::testing_support::FakeScreen<Base>;
  using InstantLevel = app::testing_support::FakeLevel;

  std::deque<int> modes{app::GAMEMODE_ADVENTURE, app::GAMEMODE_EXIT};

  std::shared_ptr<app::tScreen> create(const app::ScreenRequest& request) override {
    switch (request.kind) {
      case app::ScreenKind::FrontEnd: {
        const int mode = modes.empty() ? app::GAMEMODE_EXIT : modes.front();
        if (!modes.empty()) modes.pop_front();
        return std::make_shared<Instant<app::tScreen>>(mode, nullptr);
      }
      case app::ScreenKind::OverviewMap:
        return std::make_shared<Instant<app::tLevelSelectScreen>>(
            app::LEVEL_COUNT, [] { app::gameStats.levelNumber = app::LEVEL_COUNT; });
      case app::ScreenKind::Ending:
      case app::ScreenKind::Intro:
      case app::ScreenKind::Splash:
        return GameScreenFactory::create(request);
      default:
        return std::make_shared<InstantLevel>(app::LEVEL_COMPLETE, nullptr);
    }
  }
};

TEST_F(StoryGame, TheEndingPlaysAfterTheLastLevelIsWon) {
  platform::HarnessOptions h;
  h.maxFrames = 6000;
  h.onFrame = watcher(false);
  platform::Harness harness(h);
  app::GameSession session(options(false));
  app::GameSequenceServices services;
  LastLevelFactory factory;
  app::startUp(session, factory, services, false);
  ASSERT_TRUE(app::playerProfiles().addPlayer("Tester"));
  app::currentPlayer->level = app::LEVEL_COUNT;
  app::currentPlayer->hasSavedGame = 1;
  for (int n = 0; n <= app::LEVEL_COUNT; ++n) app::currentPlayer->markSceneCompleted(n);
  ASSERT_TRUE(app::playerProfiles().savePlayer(*app::currentPlayer));
  EXPECT_EQ(app::runMainSequence(factory, services).exitCode, 0);
  // Two seconds of black, then the five pictures with the end music (about 50 s).
  EXPECT_EQ(seen.endingPictures, 5);
  EXPECT_FALSE(seen.followedClock);
  EXPECT_GT(seen.endingFrames, 48000 / 16);
  EXPECT_EQ(app::currentPlayer->level, app::LEVEL_COUNT);
  EXPECT_EQ(app::currentPlayer->canGetExtras, 1);
  EXPECT_EQ(app::currentPlayer->hasSavedGame, 0);
}

TEST_F(StoryGame, ReplayEndSequenceFromTheExtrasPageAndSkipIt) {
  platform::HarnessOptions h;
  h.maxFrames = 2500;
  int skippedAt = -1;
  bool backOnExtras = false;
  act = [&](int frame) {
    if (frame % 25 != 0) return;
    if (auto ending = runningEnding()) {
      if (ending->cache.imagePtr >= 0 && seen.endingFrames > 200 && skippedAt < 0) {
        skippedAt = seen.endingFrames;
        click(*buttonAt(ui::GADGET_ENDING_SKIP));
      }
      return;
    }
    if (!app::runningScreens().frontEnd) return;
    if (skippedAt >= 0) {
      backOnExtras = ui::gui().CURRENTPAGE == ui::PAGE_EXTRAS;
      if (backOnExtras) throw platform::HarnessStop();
    } else if (ui::gui().CURRENTPAGE == ui::PAGE_TITLE) {
      click({340, 460});  // "Bonus Extras"
    } else if (ui::gui().CURRENTPAGE == ui::PAGE_EXTRAS) {
      click(*buttonAt(ui::GADGET_REPLAY_ENDING));
    }
  };
  h.onFrame = watcher(false);
  platform::Harness harness(h);
  app::GameSession session(options(false));
  app::GameSequenceServices services;
  app::GameScreenFactory factory;
  app::startUp(session, factory, services, false);
  ASSERT_TRUE(app::playerProfiles().addPlayer("Tester"));
  app::currentPlayer->canGetExtras = 1;
  app::globals().firstMenuPage = ui::PAGE_TITLE;
  try {
    app::runMainSequence(factory, services);
  } catch (const platform::HarnessStop&) {
  }
  EXPECT_GT(skippedAt, 0) << "the ending never showed";
  EXPECT_EQ(seen.endingPictures, 1);
  EXPECT_LT(seen.endingFrames, skippedAt + 300);
  EXPECT_TRUE(backOnExtras);
}

}  // namespace
