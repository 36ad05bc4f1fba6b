#include "app/title_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/main_sequence.h"
#include "services/screens.h"
#include "audio/music_handler.h"
#include "level/candle_timer.h"
#include "platform/file_system.h"
#include "app/app_terminator.h"
#include "ui/gui_test_support.h"
#include "ui/loader.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"

namespace ui {
namespace {

// Thrown from a frame callback to end a run early.
struct StopRun {};

// The real title screen, played through the harness, with a callback after every frame it
// presents (frames counted from the start of Play).
class TitleScreen : public testing_support::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    if (IsSkipped()) return;
    useScript("");
    autoCentre_ = platform::autoCentreHandle();
    // The window has the focus, whatever earlier tests left (an unfocused title screen stands still).
    platform::injectWindowEvent(platform::WindowEventKind::FocusGained);
    deliver();
    platform::flushEvents();
    installAppTerminator(gui());
    mousePointer_.own(std::make_unique<tMousePointer>());
    loader_.own(std::make_unique<tLoader>());
    audio::musicHandler = std::make_shared<audio::tMusicHandler>();
    app::runningScreens() = app::RunningScreens{};
  }
  void TearDown() override {
    title_.reset();  // its end unhooks it from the GUI
    app::runningScreens() = app::RunningScreens{};
    level::candleTimer.reset();
    audio::musicHandler.reset();
    loader_.reset();
    mousePointer_.reset();
    if (!IsSkipped()) platform::setAutoCentreHandle(autoCentre_);  // the candle switched it on
    platform::setDrawState(platform::DrawState{});
    GuiFixture::TearDown();
  }

  // Runs a title screen opening on `page`; `onFrame` sees each frame. Returns Play's result, or
  // nothing when the callback stopped the run.
  std::optional<int> run(int page, const std::function<void(int frame)>& onFrame, int lastOutcome = 0,
                         std::function<bool(int)> available = {}) {
    gui().CURRENTPAGE = page;
    platform::injectMouseMove(10, 590);  // away from every widget
    deliver();
    title_ = std::make_shared<tFrontEnd>(lastOutcome);
    title_->modeAvailable = std::move(available);
    app::runningScreens().frontEnd = title_;
    title_->initialise();
    int frame = 0;
    title_->frameOps.presentFrame = [&] {
      platform::presentFrame(1);
      ++frame;
      if (frame > 3000) throw StopRun{};
      onFrame(frame);
    };
    std::optional<int> result;
    try {
      result = title_->Play();
    } catch (const StopRun&) {
    }
    app::runningScreens().frontEnd.reset();
    return result;
  }

  void signIn(const std::string& name) { addProfiles({name}); }
  static void clickAt(float x, float y) {
    platform::injectMouseMove(x, y);
    platform::injectMouseButton(platform::MouseButton::Left, true);
    deliver();
  }
  static void release() {
    platform::injectMouseButton(platform::MouseButton::Left, false);
    deliver();
  }
  static void closeRequest() {
    platform::injectWindowEvent(platform::WindowEventKind::CloseRequest);
    deliver();
  }
  static void pressEsc() {
    platform::injectKey(platform::Key::Escape, true);
    platform::injectKey(platform::Key::Escape, false);
    deliver();
  }

  std::shared_ptr<tFrontEnd> title_;
  bool autoCentre_ = false;
  app::RunObjectOwner<tMousePointer> mousePointer_{mousePointer};
  app::RunObjectOwner<tLoader> loader_{loader};
};

// Esc asks to quit page by page; the quit page and the player pages refuse it with the error sound,
// and the message and adventure-mode pages pass over it.
TEST_F(TitleScreen, EscFollowsTheTablePageByPage) {
  signIn("Ann");
  struct Case {
    int page;
    int expectedPage;
    std::vector<GuiSound> sounds;
  };
  const std::vector<GuiSound> quit{GuiSound::Click, GuiSound::ChangePage};
  const std::vector<Case> cases{
      {PAGE_TITLE, PAGE_QUIT, quit},
      {PAGE_OPTIONS, PAGE_QUIT, quit},
      {PAGE_PLAYADVENTURE, PAGE_QUIT, quit},
      {PAGE_RESTARTADVENTURE, PAGE_QUIT, quit},
      {PAGE_CREDITS, PAGE_QUIT, quit},
      {PAGE_GAMEMODE, PAGE_QUIT, quit},
      {PAGE_EXTRAS, PAGE_QUIT, quit},
      {PAGE_NEWPLAYER, PAGE_NEWPLAYER, {GuiSound::Error}},
      {PAGE_CHOOSEPLAYER, PAGE_CHOOSEPLAYER, {GuiSound::Error}},
      {PAGE_DELETEPLAYER, PAGE_DELETEPLAYER, {GuiSound::Error}},
      {PAGE_ADVENTUREMODE, PAGE_ADVENTUREMODE, {}},
      {PAGE_WALLPAPERSET, PAGE_WALLPAPERSET, {}},
      {PAGE_QUIT, PAGE_QUIT, {GuiSound::Error}},
  };
  std::size_t next = 0;
  int askedAt = 0;
  run(PAGE_TITLE, [&](int frame) {
    if (next == cases.size()) throw StopRun{};
    const Case& c = cases[next];
    if (askedAt == 0 && frame % 20 == 0) {
      gui().menupage[static_cast<std::size_t>(c.page)].show(true, true, false, true);
      sound->played.clear();
      pressEsc();
      askedAt = frame;
    } else if (askedAt != 0 && frame == askedAt + 3) {
      EXPECT_EQ(gui().CURRENTPAGE, c.expectedPage) << "page " << c.page;
      EXPECT_EQ(sound->played, c.sounds) << "page " << c.page;
      askedAt = 0;
      ++next;
    }
  });
  EXPECT_EQ(next, cases.size());
  EXPECT_EQ(title_->exitingToOS, 0);
}

// The window's own close request leaves the game, with the settings saved, from the pages that would
// refuse it (those of a first start without any profile included).
TEST_F(TitleScreen, ClosingTheWindowLeavesWhereTheRequestWouldBeRefused) {
  for (const int page : {PAGE_NEWPLAYER, PAGE_CHOOSEPLAYER, PAGE_DELETEPLAYER, PAGE_QUIT}) {
    SCOPED_TRACE(page);
    std::filesystem::remove(app::gameStats.prefsPath());
    const auto result = run(page, [&](int frame) {
      if (frame == 50) closeRequest();
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, app::GAMEMODE_EXIT);
    EXPECT_TRUE(std::filesystem::exists(app::gameStats.prefsPath()));
  }
  // Where the title screen asks, the request opens the quit page as Esc does.
  run(PAGE_OPTIONS, [&](int frame) {
    if (frame == 50) closeRequest();
    if (frame == 90) {
      EXPECT_EQ(gui().CURRENTPAGE, PAGE_QUIT);
      throw StopRun{};
    }
  });
}

// A name that cannot be saved (here on a full disk) makes no player, and the message page says why
// instead of "cannot be used".
TEST_F(TitleScreen, APlayerThatCannotBeSavedIsExplained) {
  signIn("Ann");
  run(PAGE_NEWPLAYER, [&](int frame) {
    if (frame == 60) {
      platform::setWriteInterruption(0);
      gui().KEYHANDLER_NEWPLAYER->txt = "Bo";
      clickAt(340, 380);  // OK
    }
    if (frame == 61) release();
    if (frame == 70) {
      platform::setWriteInterruption(std::nullopt);
      EXPECT_EQ(gui().CURRENTPAGE, PAGE_WALLPAPERSET);
      EXPECT_EQ(gui().textbox.find(782, true)->text, "'Bo' could not be saved: the disk is full.");
      EXPECT_EQ(app::currentPlayer->name, "Ann");
      EXPECT_EQ(app::playerProfiles().list.size(), 1u);
      throw StopRun{};
    }
  });
}

// Options changed and then left with Esc and "No" are forgotten; only OK keeps them.
TEST_F(TitleScreen, OnlyOptionsOkKeepsTheOptions) {
  signIn("Ann");
  app::gameStats.sound.musicVolume = 5;
  app::gameStats.general.showIntro = 1;
  run(PAGE_TITLE, [&](int frame) {
    if (frame == 60) clickAt(340, 360);  // Game Options
    if (frame == 61) release();
    if (frame == 100) {
      ASSERT_EQ(gui().CURRENTPAGE, PAGE_OPTIONS);
      app::gameStats.sound.musicVolume = 9;  // what the sliders and boxes do at once
      app::gameStats.general.showIntro = 0;
      pressEsc();
    }
    if (frame == 140) {
      ASSERT_EQ(gui().CURRENTPAGE, PAGE_QUIT);
      clickAt(440, 300);  // No
    }
    if (frame == 141) release();
    if (frame == 180) {
      EXPECT_EQ(gui().CURRENTPAGE, PAGE_TITLE);
      EXPECT_EQ(app::gameStats.sound.musicVolume, 5);
      EXPECT_EQ(app::gameStats.general.showIntro, 1);
      throw StopRun{};
    }
  });
}

TEST_F(TitleScreen, UnfocusedItStandsStillAndIgnoresRequestsUntilTheFocusReturns) {
  signIn("Ann");
  int lostAt = 0;
  run(PAGE_TITLE, [&](int frame) {
    if (frame == 40) {
      platform::injectWindowEvent(platform::WindowEventKind::FocusLost);
      deliver();
      lostAt = frame;
    }
    if (frame == 45) {
      EXPECT_EQ(title_->hasFocus, 0);
      closeRequest();
    }
    if (frame == 50) {
      EXPECT_EQ(gui().CURRENTPAGE, PAGE_TITLE);
      EXPECT_TRUE(sound->played.empty());
      platform::injectWindowEvent(platform::WindowEventKind::FocusGained);
      deliver();
    }
    if (frame == 55) {
      EXPECT_EQ(title_->hasFocus, 1);
      throw StopRun{};
    }
  });
  EXPECT_EQ(lostAt, 40);
}

TEST_F(TitleScreen, ModesThatAreNotBuiltAnswerWithAMessageAndTheScreenStays) {
  signIn("Ann");
  int messageAt = 0;
  const auto result = run(
      PAGE_GAMEMODE,
      [&](int frame) {
        if (frame == 60) clickAt(340, 300);  // Time Trial
        if (frame == 61) release();
        if (frame == 70) {
          EXPECT_EQ(gui().CURRENTPAGE, PAGE_WALLPAPERSET);
          EXPECT_EQ(gui().textbox.find(782, true)->text, tFrontEnd::notYetText(app::GAMEMODE_CASUAL));
          EXPECT_EQ(title_->startingGame, 0);
          messageAt = frame;
        }
        if (frame == 130) clickAt(340, 420);  // OK
        if (frame == 131) release();
        if (frame == 140) {
          EXPECT_EQ(gui().CURRENTPAGE, PAGE_TITLE);
          throw StopRun{};
        }
      },
      0, [](int) { return false; });
  EXPECT_FALSE(result);
  EXPECT_EQ(messageAt, 70);
}

TEST_F(TitleScreen, LeavingReturnsTheChosenModeOnceFadedOut) {
  signIn("Ann");
  struct Case {
    int page;
    float x, y;
    int result;
    bool settingsSaved;
  };
  for (const Case& c :
       {Case{PAGE_GAMEMODE, 340, 300, app::GAMEMODE_CASUAL, true},
        Case{PAGE_PLAYADVENTURE, 340, 240, app::GAMEMODE_ADVENTURE, true},
        Case{PAGE_ADVENTUREMODE, 340, 300, app::GAMEMODE_ADVENTURE, true},
        Case{PAGE_EXTRAS, 500, 340, app::REPLAY_ENDING, false}, Case{PAGE_QUIT, 240, 300, app::GAMEMODE_EXIT, true}}) {
    SCOPED_TRACE(c.page);
    std::filesystem::remove(app::gameStats.prefsPath());
    app::currentPlayer->hasSavedGame = 1;  // "Continue Saved Game" is offered
    app::currentPlayer->canGetExtras = 1;
    app::currentPlayer->level = 9;
    const auto result = run(c.page, [&](int frame) {
      if (frame == 60) clickAt(c.x, c.y);
      if (frame == 61) release();
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, c.result);
    EXPECT_EQ(app::globals().gameMode, c.result);
    EXPECT_EQ(std::filesystem::exists(app::gameStats.prefsPath()), c.settingsSaved);
    EXPECT_LE(title_->background->fader->alpha, 0);
    EXPECT_FALSE(audio::musicHandler->channel);
    if (c.page == PAGE_ADVENTUREMODE) {
      // "Relaxed Mode" starts a fresh, untimed adventure.
      EXPECT_EQ(app::currentPlayer->isTimed, 0);
      EXPECT_EQ(app::currentPlayer->level, 1);
    }
  }
}

TEST_F(TitleScreen, PlayerListScrollsAndAProfileThatCannotBeReadIsNotChosen) {
  struct Case {
    int profiles;
    int clicksDown;
    int pointer;
    bool up, down;
  };
  for (const Case& c : {Case{6, 1, 0, false, false}, Case{7, 0, 0, false, true}, Case{7, 1, 1, true, false},
                        Case{7, 3, 1, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.profiles << " profiles, " << c.clicksDown << " down");
    // A fresh list: the index on disk goes too, or the next write would merge its players back.
    app::playerProfiles().list.clear();
    std::filesystem::remove(app::playerProfiles().playersFolder() + "index");
    std::vector<std::string> names;
    for (int i = 0; i < c.profiles; ++i) names.push_back("P" + std::to_string(i) + std::to_string(c.clicksDown));
    addProfiles(names);
    run(PAGE_CHOOSEPLAYER, [&](int frame) {
      const int k = frame / 30 - 2;  // a click every 30 frames from frame 60
      if (frame % 30 == 0 && k >= 0 && k < c.clicksDown) clickAt(200, 335);
      if (frame % 30 == 1) release();
      if (frame == 60 + 30 * c.clicksDown + 10) {
        EXPECT_EQ(gui().playerListPtr, c.pointer);
        EXPECT_EQ(gui().button.find(GADGET_PLAYERS_UP)->enabled, c.up ? 1 : 0);
        EXPECT_EQ(gui().button.find(GADGET_PLAYERS_DOWN)->enabled, c.down ? 1 : 0);
        throw StopRun{};
      }
    });
  }

  // The first listed profile's save file is gone: choosing it plays the error sound and says why,
  // then goes back to the list.
  app::playerProfiles().list.clear();
  std::filesystem::remove(app::playerProfiles().playersFolder() + "index");
  addProfiles({"Gone", "Kept"});
  std::filesystem::remove(app::playerProfiles().playersFolder() + app::playerProfiles().list[0].filename);
  run(PAGE_CHOOSEPLAYER, [&](int frame) {
    if (frame == 60) {
      sound->played.clear();
      clickAt(340, 180);
    }
    if (frame == 61) release();
    if (frame == 70) {
      EXPECT_EQ(gui().CURRENTPAGE, PAGE_WALLPAPERSET);
      EXPECT_EQ(gui().textbox.find(782, true)->text, "The saved game of 'Gone' is missing.");
      EXPECT_EQ(sound->count(GuiSound::Error), 1);
      EXPECT_EQ(app::currentPlayer->name, "Kept");  // the last one made stays signed in
    }
    if (frame == 120) clickAt(340, 420);  // OK
    if (frame == 121) release();
    if (frame == 160) {
      EXPECT_EQ(gui().CURRENTPAGE, PAGE_CHOOSEPLAYER);
      throw StopRun{};
    }
  });
}

}  // namespace
}  // namespace ui
