// The title screen as a player meets it: the whole game started headless through the harness, with
// the input scripts of tests/scripts/, and its files checked afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "services/game_stats.h"
#include "services/screens.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/string_encryptor.h"
#include "services/user_files_test_support.h"
#include "level/best_times.h"
#include "services/user_files.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/hit_test.h"
#include "platform/image.h"
#include "platform/secrets.h"
#include "harness_scripts.h"
#include "screen_layout.h"
#include "ui/gui.h"
#include "ui/gui_test_support.h"
#include "ui/menu_pages.h"

namespace {

using app::testing_support::readBytes;
using app::testing_support::TempFolder;

struct GameRun {
  int exitCode = -1;
  bool endedByItself = false;  // false when the harness stopped it at the frame limit
  int frames = 0;
};

using testing_support::scriptText;

// The scripts click through the splash screens at frames 200 and 270. The tests start the game at
// the title screen, which reaches the title page 320 frames sooner: the splash clicks are dropped
// and every other action comes 320 frames earlier.
constexpr int kSplashFrames = 320;
constexpr int kLastSplashClick = 271;  // the second click's release

std::vector<platform::ScriptAction> withoutSplash(std::vector<platform::ScriptAction> script) {
  std::erase_if(script, [](const platform::ScriptAction& a) { return a.frame <= kLastSplashClick; });
  for (platform::ScriptAction& a : script) a.frame -= kSplashFrames;
  return script;
}

// No desktop to change while it lives: a background set is only copied to the game's folder.
class NoDesktop {
 public:
  NoDesktop() {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      if (const char* v = std::getenv(kVariables[i])) saved_[i] = v;
      unsetenv(kVariables[i]);
    }
  }
  ~NoDesktop() {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      if (saved_[i]) setenv(kVariables[i], saved_[i]->c_str(), 1);
    }
  }
  NoDesktop(const NoDesktop&) = delete;
  NoDesktop& operator=(const NoDesktop&) = delete;

 private:
  static constexpr std::array<const char*, 2> kVariables{"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"};
  std::array<std::optional<std::string>, 2> saved_;
};

class TitleScreenGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(QH_BUILD_DIR) + "/data.bnk")) GTEST_SKIP() << "no content pack";
  }

  // From the title screen, the script's splash clicks dropped; or `fromLaunch`, the whole script
  // from the splash screens and the intro on, as qh-harness plays it. With `pictures`, each of
  // the script's shots is checked against its reference picture instead of being written.
  GameRun play(const std::string& scriptName, int maxFrames, bool pictures = false, bool fromLaunch = false) {
    std::string error;
    auto script = platform::parseHarnessScript(scriptText(scriptName), &error);
    EXPECT_TRUE(script) << scriptName << ": " << error;
    platform::HarnessOptions options;
    if (script) options.script = fromLaunch ? *script : withoutSplash(*script);
    options.maxFrames = fromLaunch ? maxFrames : maxFrames - kSplashFrames;
    std::multimap<int, std::string> shots;
    if (pictures) {
      for (const platform::ScriptAction& a : options.script) {
        if (a.kind == platform::ScriptAction::Kind::Shot) shots.emplace(a.frame, a.text);
      }
      std::erase_if(options.script,
                    [](const platform::ScriptAction& a) { return a.kind == platform::ScriptAction::Kind::Shot; });
      options.onFrame = [&shots](int frame) {
        for (auto [at, end] = shots.equal_range(frame); at != end; ++at) testing_support::expectScreen(at->second);
      };
    }
    return runOnHarness(std::move(options), fromLaunch);
  }

  // The game run on the harness with `options`, from the title screen or (`fromLaunch`) the launch.
  GameRun runOnHarness(platform::HarnessOptions options, bool fromLaunch = false) {
    GameRun run;
    const bool autoCentre = platform::autoCentreHandle();
    const platform::DrawState drawState = platform::getDrawState();
    {
      platform::Harness harness(options);
      app::RunOptions game;
      game.headless = !inAWindow_;
      game.virtualClock = true;
      game.userDataRoot = dataRoot_.empty() ? root_.str() : dataRoot_;
      game.programFolder = QH_BUILD_DIR;
      game.skipSplash = !fromLaunch;
      try {
        run.exitCode = app::runGame(game);
        run.endedByItself = true;
      } catch (const platform::HarnessStop&) {
      }
      run.frames = harness.frame();
    }
    // The game's screens leave image and drawing switches as they set them; put them back.
    platform::setAutoCentreHandle(autoCentre);
    platform::setDrawState(drawState);
    platform::clearHitLayers(0);
    return run;
  }

  std::string folder() const { return (dataRoot_.empty() ? root_.str() : dataRoot_) + "Orvellan/Quillhaven/"; }

  app::tGameStats settings() const {
    app::stringEncryptor::setKey(platform::saveScramblerKey());
    app::tGameStats stats;
    std::string why;
    EXPECT_TRUE(stats.readPrefsBytes(readBytes(folder() + "display.bin"), why)) << why;
    return stats;
  }

  std::vector<app::tCachedPlayer> index() const {
    app::stringEncryptor::setKey(platform::saveScramblerKey());
    std::string why;
    auto entries = app::tPlayerProfiles::decodeIndex(readBytes(folder() + "players/index"), why);
    EXPECT_TRUE(entries) << why;
    return entries.value_or(std::vector<app::tCachedPlayer>{});
  }

  // Ann's saved record, changed by `change`.
  void changeAnn(const std::function<void(app::tPlayer&)>& change) {
    const auto players = index();
    ASSERT_EQ(players.size(), 1u);
    const std::string annFile = folder() + "players/" + players[0].filename;
    app::stringEncryptor::setKey(platform::saveScramblerKey());
    std::string why;
    auto ann = app::tPlayerProfiles::decodePlayer(readBytes(annFile), why);
    ASSERT_TRUE(ann) << why;
    change(*ann);
    app::testing_support::writeBytes(annFile, app::tPlayerProfiles::encodePlayer(*ann));
  }

  // Ends the game on its own (the quit page's "Yes") with exit code 0.
  void expectLeftTheGame(const GameRun& run) {
    EXPECT_TRUE(run.endedByItself) << "still running after " << run.frames << " frames";
    EXPECT_EQ(run.exitCode, 0);
  }

  TempFolder root_;
  app::UserFiles files_;
  std::string dataRoot_;    // in place of root_ when set
  bool inAWindow_ = false;  // the game in a window, as a player starts it, not headless
};

TEST_F(TitleScreenGame, FirstStartMakesAPlayerAndEscThenYesLeavesWithTheSettingsSaved) {
  const GameRun run = play("first_start.txt", 1400);
  expectLeftTheGame(run);

  const auto players = index();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].name, "Ann");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder() + "players/" + players[0].filename));
  const app::tGameStats saved = settings();
  EXPECT_EQ(saved.lastPlayerUsed.name, "Ann");
  EXPECT_EQ(saved.lastPlayerUsed.filename, players[0].filename);
}

// The window goes with the last faded frame: no black window stays up while the game tears down.
// SDL's invisible driver stands in for the player's display, named as a developer names it.
TEST_F(TitleScreenGame, YesLeavesWithTheWindowClosed) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  inAWindow_ = true;
  const GameRun run = play("first_start.txt", 1400);
  ::unsetenv("SDL_VIDEODRIVER");
  expectLeftTheGame(run);
  EXPECT_FALSE(platform::displayOpen());
}

// The window's close request during the splash screens ends the game there, in the first black
// frames, on the maker's logo and on the black picture fading in, with nothing left to wait for.
TEST_F(TitleScreenGame, TheWindowsCloseDuringTheSplashScreensEndsTheGame) {
  for (const int at : {30, 200, 500}) {
    SCOPED_TRACE("closed at frame " + std::to_string(at));
    std::string error;
    const auto script = platform::parseHarnessScript(std::to_string(at) + " close\n", &error);
    ASSERT_TRUE(script) << error;
    platform::HarnessOptions options;
    options.script = *script;
    options.maxFrames = 2000;
    bool pastTheSplash = false;
    options.onFrame = [&](int) {
      const auto& screens = app::runningScreens();
      pastTheSplash = pastTheSplash || screens.intro || screens.frontEnd;
    };
    const GameRun run = runOnHarness(std::move(options), true);
    expectLeftTheGame(run);
    EXPECT_LE(run.frames, at + 2);
    EXPECT_FALSE(pastTheSplash);
  }
}

TEST_F(TitleScreenGame, OptionsSurviveARestart) {
  expectLeftTheGame(play("first_start.txt", 1400));
  expectLeftTheGame(play("options.txt", 1400));
  const auto check = [](const app::tGameStats& s) {
    EXPECT_EQ(s.general.showIntro, 0);
    EXPECT_EQ(s.display.fullScreen, 0);
    EXPECT_EQ(s.sound.effectsVolume, 2);
    EXPECT_EQ(s.sound.musicVolume, 10);
    EXPECT_EQ(s.lastPlayerUsed.name, "Ann");
  };
  check(settings());
  // The next start reads them back, and leaving saves what it read.
  expectLeftTheGame(play("quit.txt", 1000));
  check(settings());
}

// scripts/compare-peer.sh prepares its data folder from a first launch: the intro switched off on
// the way through it, a player made, the options set; the next start opens on the title screen.
TEST_F(TitleScreenGame, FromAFirstLaunchThePeerComparisonsSetUpTurnsTheIntroOffAndMakesAPlayer) {
  expectLeftTheGame(play("peer_setup.txt", 1600, false, true));
  ASSERT_EQ(index().size(), 1u);
  const app::tGameStats s = settings();
  EXPECT_EQ(s.general.showIntro, 0);
  EXPECT_EQ(s.display.fullScreen, 0);
  EXPECT_EQ(s.sound.effectsVolume, 2);
  EXPECT_EQ(s.sound.musicVolume, 10);
  EXPECT_EQ(s.lastPlayerUsed.name, "Ann");
}

TEST_F(TitleScreenGame, DeletingAPlayerRemovesItsFileItsIndexEntryAndItsBestTimes) {
  expectLeftTheGame(play("first_start.txt", 1400));
  const auto before = index();
  ASSERT_EQ(before.size(), 1u);
  const std::string annFile = folder() + "players/" + before[0].filename;
  ASSERT_TRUE(std::filesystem::exists(annFile));

  // Ann holds the best time of level 1.
  std::vector<std::string> lines;
  for (int level = 1; level <= level::CASUAL_LEVEL_COUNT; ++level) {
    lines.push_back(std::to_string(level) + "|level" + std::to_string(level) + ".bin|120");
  }
  app::stringEncryptor::setKey(platform::saveScramblerKey());
  auto times = level::tHighScoreHandler::Init(std::make_shared<level::tCasualLevelCache>(lines),
                                              folder() + "hiscores.bin", files_);
  times->addScore(1, "Ann", 10);
  ASSERT_TRUE(times->saveScores());
  ASSERT_EQ(times->getPositionInList("Ann", 1), 1);

  expectLeftTheGame(play("delete_player.txt", 1600));

  EXPECT_FALSE(std::filesystem::exists(annFile));
  const auto after = index();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].name, "Bob");
  EXPECT_EQ(settings().lastPlayerUsed.name, "Bob");
  app::stringEncryptor::setKey(platform::saveScramblerKey());
  auto reread = level::tHighScoreHandler::Init(std::make_shared<level::tCasualLevelCache>(lines),
                                               folder() + "hiscores.bin", files_);
  for (int level = 1; level <= level::CASUAL_LEVEL_COUNT; ++level) {
    EXPECT_EQ(reread->getPositionInList("Ann", level), -1) << level;
    EXPECT_EQ(reread->list(level)->size(), static_cast<std::size_t>(level::HIGH_SCORES_PER_LEVEL)) << level;
  }
}

TEST_F(TitleScreenGame, APlayerWithProgressReachesTheExtrasAndTheRestartPage) {
  expectLeftTheGame(play("first_start.txt", 1400));
  changeAnn([](app::tPlayer& ann) {
    ann.canGetExtras = 1;
    ann.hasSavedGame = 1;
  });
  const std::string annFile = folder() + "players/" + index()[0].filename;
  // The extras page, the background's message and the restart page are checked against their
  // reference pictures on the way.
  GameRun run;
  {
    const NoDesktop noDesktop;
    run = play("progress_pages.txt", 1600, true);
  }
  expectLeftTheGame(run);

  const std::vector<std::uint8_t> wallpaper = readBytes(folder() + "wallpaper.bmp");
  ASSERT_GT(wallpaper.size(), 2u);
  EXPECT_EQ(wallpaper[0], 'B');
  EXPECT_EQ(wallpaper[1], 'M');
  // Backing out of the restart page leaves the saved adventure alone.
  std::string why;
  auto after = app::tPlayerProfiles::decodePlayer(readBytes(annFile), why);
  ASSERT_TRUE(after) << why;
  EXPECT_EQ(after->hasSavedGame, 1);
  EXPECT_EQ(after->canGetExtras, 1);
}

// Esc and the window's close request on each title page, the page reached through the game: Esc
// answers as the page's rule says (the quit page opened, the error sound, or nothing) and the game
// goes on; the window's close request ends the game where Esc would not ask. The game runs in full
// screen, where a click on the drawn "X" in the top-right corner is the window's close request.
TEST_F(TitleScreenGame, EscAndTheWindowsCloseOnEachTitlePage) {
  using ui::GuiSound;
  expectLeftTheGame(play("first_start.txt", 1400));
  changeAnn([](app::tPlayer& ann) { ann.canGetExtras = 1; });
  enum class Outcome { QuitPageOpens, Error, Nothing, GameEnds };
  constexpr const char* kCross = "click 792 8";  // the "X" drawn in full screen
  struct Row {
    const char* way;  // the clicks from the title page (shown at frame 200), 100 frames apart
    int page;
    const char* request;  // "key Escape", "close" or a click on the "X"
    Outcome outcome;
  };
  const Row rows[] = {
      {"", ui::PAGE_TITLE, "key Escape", Outcome::QuitPageOpens},
      {"click 340 530", ui::PAGE_QUIT, "key Escape", Outcome::Error},
      {"click 340 225", ui::PAGE_CHOOSEPLAYER, "key Escape", Outcome::Error},
      {"click 340 225;click 445 170", ui::PAGE_DELETEPLAYER, "key Escape", Outcome::Error},
      {"click 340 225;click 340 470", ui::PAGE_NEWPLAYER, "key Escape", Outcome::Error},
      {"click 340 300;click 340 200;click 340 300", ui::PAGE_ADVENTUREMODE, "key Escape", Outcome::Nothing},
      {"click 340 460;click 145 260", ui::PAGE_WALLPAPERSET, "key Escape", Outcome::Nothing},
      {"click 340 530", ui::PAGE_QUIT, "close", Outcome::GameEnds},
      {"click 340 225;click 340 470", ui::PAGE_NEWPLAYER, "close", Outcome::GameEnds},
      {"click 340 300;click 340 200;click 340 300", ui::PAGE_ADVENTUREMODE, "close", Outcome::GameEnds},
      {"click 340 460;click 145 260", ui::PAGE_WALLPAPERSET, "close", Outcome::GameEnds},
      {"", ui::PAGE_TITLE, kCross, Outcome::QuitPageOpens},
      {"click 340 530", ui::PAGE_QUIT, kCross, Outcome::GameEnds},
      {"click 340 225", ui::PAGE_CHOOSEPLAYER, kCross, Outcome::GameEnds},
      {"click 340 225;click 445 170", ui::PAGE_DELETEPLAYER, kCross, Outcome::GameEnds},
      {"click 340 225;click 340 470", ui::PAGE_NEWPLAYER, kCross, Outcome::GameEnds},
      {"click 340 300;click 340 200;click 340 300", ui::PAGE_ADVENTUREMODE, kCross, Outcome::GameEnds},
      {"click 340 460;click 145 260", ui::PAGE_WALLPAPERSET, kCross, Outcome::GameEnds},
  };
  const NoDesktop noDesktop;
  // Every row starts from the same data folder: Ann signed in, the title page first.
  const std::string start = root_.str() + "start";
  std::filesystem::copy(folder(), start, std::filesystem::copy_options::recursive);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("page ") + std::to_string(row.page) + ", " + row.request);
    std::filesystem::remove_all(folder());
    std::filesystem::copy(start, folder(), std::filesystem::copy_options::recursive);
    std::string script;
    int at = 200;
    for (std::string_view rest = row.way; !rest.empty(); at += 100) {
      const std::string_view action = rest.substr(0, rest.find(';'));
      script += std::to_string(at) + " " + std::string(action) + "\n";
      rest.remove_prefix(std::min(rest.size(), action.size() + 1));
    }
    script += std::to_string(at) + " " + row.request + "\n";
    std::string error;
    const auto actions = platform::parseHarnessScript(script, &error);
    ASSERT_TRUE(actions) << error;

    platform::HarnessOptions options;
    options.script = *actions;
    options.maxFrames = at + (row.outcome == Outcome::GameEnds ? 400 : 100);  // leaving fades the title out
    int pageBefore = -1, pageAfter = -1, depth = -1;
    ui::testing_support::RecordingSound* sound = nullptr;
    std::vector<GuiSound> played;
    options.onFrame = [&](int frame) {
      if (frame == at) {
        pageBefore = ui::gui().CURRENTPAGE;
        depth = platform::displayDepth();
        auto recorder = std::make_unique<ui::testing_support::RecordingSound>();
        sound = recorder.get();
        ui::gui().sound = std::move(recorder);
      }
      if (frame == at + 79) {
        pageAfter = ui::gui().CURRENTPAGE;
        std::erase(sound->played, GuiSound::Rollover);
        played = sound->played;
      }
    };
    const GameRun run = runOnHarness(std::move(options));
    EXPECT_EQ(pageBefore, row.page) << "the way did not reach the page";
    EXPECT_GT(depth, 0) << "not in full screen";
    switch (row.outcome) {
      case Outcome::GameEnds:
        expectLeftTheGame(run);
        break;
      case Outcome::QuitPageOpens:
        EXPECT_FALSE(run.endedByItself);
        EXPECT_EQ(pageAfter, ui::PAGE_QUIT);
        EXPECT_EQ(played, (std::vector<GuiSound>{GuiSound::Click, GuiSound::ChangePage}));
        break;
      case Outcome::Error:
      case Outcome::Nothing:
        EXPECT_FALSE(run.endedByItself);
        EXPECT_EQ(pageAfter, row.page);
        EXPECT_EQ(played,
                  row.outcome == Outcome::Error ? std::vector<GuiSound>{GuiSound::Error} : std::vector<GuiSound>{});
        break;
    }
  }
}

// The choose-player page full, its arrows live, with names as wide as the name field takes; the
// title's welcome to the widest of them; the new-player page refusing it as taken. Each checked
// against its reference picture and layout.
TEST_F(TitleScreenGame, ThePlayersPageTheTitleAndANameRefusalHoldTheWidestNames) {
  expectLeftTheGame(play("first_start.txt", 1400));
  {
    app::stringEncryptor::setKey(platform::saveScramblerKey());
    app::tGameStats stats;
    app::tPlayerProfiles profiles(folder(), stats, files_);
    for (const char* name :
         {"WWWWWWWWWWWW", "MMMMMMMMMMMM", "Wilhelmina W", "mmmmmmmmmmmm", "Bartholomew", "QUENTIN QUAY"}) {
      ASSERT_TRUE(profiles.addPlayer(name)) << name;
    }
    app::currentPlayer.reset();
  }
  ASSERT_EQ(index().size(), 7u);
  expectLeftTheGame(play("many_players.txt", 1400, true));
}

// The longest message the game gives, naming a file under the longest folder name a file system
// allows, wraps inside the screen: a lock file that cannot be used, so nothing will be saved. The
// folder's path is fixed, so the picture is the same on every run; a suite of another build running
// at the same time waits for the folder (held by a lock beside it).
TEST_F(TitleScreenGame, TheLongestMessageWithTheLongestFileNameStaysOnTheScreen) {
  const int folderLock = ::open("/tmp/qh-longest-message.lock", O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(folderLock, 0);
  ASSERT_EQ(::flock(folderLock, LOCK_EX), 0);
  std::string longest;
  while (longest.size() < 255) longest += "the-longest-folder-name-a-file-system-allows-";
  longest.resize(255);
  dataRoot_ = "/tmp/qh-longest-message/" + longest + "/";
  std::filesystem::remove_all("/tmp/qh-longest-message");
  std::filesystem::create_directories(folder() + "running.lock");
  expectLeftTheGame(play("longest_message.txt", 900, true));
  EXPECT_FALSE(std::filesystem::exists(folder() + "display.bin"));
  std::filesystem::remove_all("/tmp/qh-longest-message");
  ::close(folderLock);
}

// Every title page a new player can reach, each checked against its reference picture once it
// has faded in.
TEST_F(TitleScreenGame, EveryTitlePageMatchesItsReferencePictureAndLayout) {
  expectLeftTheGame(play("title_pages.txt", 2200, true));
}

}  // namespace
