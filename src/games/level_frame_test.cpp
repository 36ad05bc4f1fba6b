// The level screen frame driven through the game's real start-up and the harness (virtual clock,
// pointer input), with a small controller that ends its level when told.
#include "games/level_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "services/game_stats.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "audio/music_handler.h"
#include "games/level_kinds.h"
#include "games/level_run_test_support.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/info_scrolls.h"
#include "level/level_parameters.h"
#include "level/level_types.h"
#include "level/pauser.h"
#include "level/retry.h"
#include "level/screen_border.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/hit_test.h"
#include "platform/image.h"
#include "platform/input.h"
#include "ui/background_image.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace games {
// The test level's own stages: one every unpaused step runs and one after help; a layer left out
// while paused and one always drawn. (A named namespace: each batched file names its own stages.)
namespace frame_test_stages {
enum class TestStep : std::uint8_t { Play, Late };
constexpr std::string_view stageName(TestStep s) {
  switch (s) {
    case TestStep::Play:
      return "play";
    case TestStep::Late:
      return "late";
  }
  return {};
}
enum class TestLayer : std::uint8_t { Unpaused, Always };
constexpr std::string_view stageName(TestLayer s) {
  switch (s) {
    case TestLayer::Unpaused:
      return "unpaused";
    case TestLayer::Always:
      return "always";
  }
  return {};
}
}  // namespace frame_test_stages

namespace {

using frame_test_stages::TestLayer;
using frame_test_stages::TestStep;

// The test level's retry store: counts the snapshots taken and the resets asked for, and keeps the
// start its level had when the snapshot was taken.
struct StoreCounts {
  int snapshots = 0;
  int resets = 0;
  int startSeen = -1;
};
StoreCounts storeCounts;

class TestLevel;
class CountingStore : public tStore {
 public:
  explicit CountingStore(TestLevel& level);
  void Reset() override { ++storeCounts.resets; }
};
std::shared_ptr<app::tLevelScreen> makeTestLevel();

// The gears row's values, with the HUD page shown by Play so that a border made by buildLevel
// places it, every stage of a step and a frame, and a store of its own.
constexpr LevelKind kTestKind = [] {
  LevelKind k = kGearsKind;
  k.controller = "tTestLevel";
  k.pageInPlay = true;
  k.level = &makeTestLevel;
  k.loadsBeforeParameters = false;
  k.step = [] {
    using enum StepStage;
    return StepRow{Pointer,  Music,          WeatherSound,    Pauser,    Gui,          PausedEnd,
                   ParseGui, ScreenFader,    BackgroundFader, Candle,    TimerDisplay, Weather,
                   Scroll,   TestStep::Play, LevelDone,       EndOfGame, Help,         TestStep::Late};
  }();
  k.stepDeparture = {};
  k.draw = [] {
    using enum DrawStage;
    return DrawRow{Background,   unlessPaused(TestLayer::Unpaused),
                   Weather,      Border,
                   Candle,       Hud,
                   TimerDisplay, HelpBoxes,
                   HelpBubble,   TestLayer::Always,
                   Scroll,       PauseBackdrop,
                   Page,         WindowBox,
                   ScreenFader,  Pointer};
  }();
  k.drawDeparture = {};
  return k;
}();
static_assert(rowHolds<kTestKind>);
constexpr int kGearsLevel = 3;  // a GEARS level of the pack's level table

class TestLevel : public tLevelFrame {
 public:
  TestLevel() : tLevelFrame(kTestKind) {}

  std::function<void(TestLevel&)> onStep;           // every unpaused logic step
  std::string problem;                              // what checkParameters reports
  std::optional<level::tLevelFileError> loadFault;  // what Load throws
  int steps = 0;
  int lateSteps = 0;                          // the row's second Kind stage
  std::array<int, 2> drawn{};                 // the row's Kind layers drawn: unpaused only, always
  int layersFromAnotherState = 0;             // Kind layers that did not start from the stated draw state
  std::function<void(TestLevel&)> onAnyStep;  // every logic step, paused or not

  int start = 0;  // the level's start, set as play starts

  void buildLevel() override {
    // A play area narrower than the screen, as most levels have.
    border = tScreenBorder::Init(background->fader, 1, 0, 0, 620, 600);
  }
  void startPlay() override { start = 7; }
  std::shared_ptr<tStore> makeStore() override { return std::make_shared<CountingStore>(*this); }
  void updateKind(int stage) override {
    if (static_cast<TestStep>(stage) == TestStep::Late) {
      ++lateSteps;
      return;
    }
    ++steps;
    pointer_.release();
    if (onStep) onStep(*this);
  }
  void checkParameters(const level::tLevelParameters&) const override {
    if (!problem.empty()) throw levelError(problem);
  }
  void Load(int) override {
    if (loadFault) throw *loadFault;
  }
  void drawKind(int layer) override {
    ++drawn[static_cast<std::size_t>(layer)];
    const platform::DrawState s = platform::getDrawState();
    const bool stated = s.blend == platform::BlendMode::Alpha && s.alpha == 1 && s.color.r == 255 && s.color.g == 255 &&
                        s.color.b == 255 && s.rotation == 0 && s.scaleX == 1 && s.scaleY == 1;
    layersFromAnotherState += stated ? 0 : 1;
    // What a layer may leave behind for the next.
    platform::setBlendMode(platform::BlendMode::Solid);
    platform::setDrawColor(0, 0, 0);
    platform::setDrawScale(2, 2);
  }
  void stepDone() override {
    if (onAnyStep) onAnyStep(*this);
  }

  // A left click at (x, y), pressed now and released in the next step.
  void click(float x, float y) { pointer_.click(x, y); }
  // Where the current page's button is.
  static std::optional<std::pair<float, float>> buttonCentre(int id) {
    const auto b = ui::gui().button.find(id);
    if (!b) return std::nullopt;
    return std::make_pair(b->x + b->width * b->scale / 2, b->y);
  }
  void clickButton(int id) {
    const auto at = buttonCentre(id);
    ASSERT_TRUE(at) << "no button " << id;
    click(at->first, at->second);
  }

 private:
  testing_support::PointerClicks pointer_;
};

CountingStore::CountingStore(TestLevel& level) {
  ++storeCounts.snapshots;
  storeCounts.startSeen = level.start;
}
std::shared_ptr<app::tLevelScreen> makeTestLevel() { return std::make_shared<TestLevel>(); }

class TestFactory : public app::ScreenFactory {
 public:
  std::shared_ptr<TestLevel> level = std::make_shared<TestLevel>();
  std::shared_ptr<app::tScreen> create(const app::ScreenRequest& request) override {
    return request.kind == app::ScreenKind::Level ? level : nullptr;
  }
};

class LevelFrame : public testing_support::LevelRunTest {
 protected:
  void SetUp() override {
    LevelRunTest::SetUp();
    storeCounts = {};
  }
  std::optional<int> play(int levelNumber = kGearsLevel, const std::string& script = "") {
    return LevelRunTest::play(factory, levelNumber, 3000, false, script);
  }

  TestFactory factory;
};

TEST_F(LevelFrame, FailureWaitsForThePlayerButtonsAroundTheBorderCentreAndBackToMapReturnsFailed) {
  struct Seen {
    int firstVisibleStep = -1;
    float scrollAlphaThen = 0;
    bool helpDisabledThen = false;
    float backRight = 0, retryLeft = 0;
    bool helpFired = false;
    bool earlyClickIgnored = false;
  } seen;
  factory.level->onStep = [&seen](TestLevel& l) {
    if (l.steps == 40) l.clickButton(31);  // the help button, while playing
    if (l.steps == 45) seen.helpFired = app::currentPlayer->hasHelpEventFired(2002) == 1;
    // Back to Map is hidden while the level plays: a click where it sits does nothing.
    if (l.steps == 50) l.clickButton(ui::GADGET_BACK_TO_MAP);
    if (l.steps == 55) seen.earlyClickIgnored = l.RETURN_TO_MAP == END_PLAYING && l.levelStatus == 0;
    if (l.steps == 60) l.levelFailed(FAIL_OUT_OF_TIME);
    if (l.retryAbortVisible == 1 && seen.firstVisibleStep < 0) {
      seen.firstVisibleStep = l.steps;
      seen.scrollAlphaThen = l.infoScroll->scroll->alpha;
      seen.helpDisabledThen = ui::gui().button.find(31)->enabled == 0;
      const auto back = ui::gui().button.find(ui::GADGET_BACK_TO_MAP);
      seen.backRight = back->x + back->width * back->scale;
      seen.retryLeft = ui::gui().button.find(ui::GADGET_RETRY)->x;
    }
    // The failed level stays until the player acts.
    if (seen.firstVisibleStep > 0 && l.steps == seen.firstVisibleStep + 120) {
      EXPECT_EQ(l.RETURN_TO_MAP, END_PLAYING);
      l.clickButton(ui::GADGET_BACK_TO_MAP);
    }
  };
  EXPECT_EQ(play(), app::LEVEL_FAILED);
  EXPECT_TRUE(seen.helpFired);
  EXPECT_TRUE(seen.earlyClickIgnored);
  ASSERT_GT(seen.firstVisibleStep, 60);
  EXPECT_GE(seen.scrollAlphaThen, 1.0f);
  EXPECT_TRUE(seen.helpDisabledThen);
  EXPECT_EQ(factory.level->border->centreX, 310);
  EXPECT_FLOAT_EQ(seen.backRight, 310 - 50);
  EXPECT_FLOAT_EQ(seen.retryLeft, 310 + 50);
  EXPECT_EQ(storeCounts.snapshots, 1);  // taken when play started, of the start the kind set then
  EXPECT_EQ(storeCounts.startSeen, 7);
  EXPECT_EQ(storeCounts.resets, 0);
}

TEST_F(LevelFrame, TryAgainRestartsTheLevelAndExitGameThenReturnsAbortedOnceBlackAndSilent) {
  struct Seen {
    int retriedAt = -1;
    int candleAfter = 0, candleFull = 0;
    std::int64_t scrollDuration = 0;
    bool musicPlaying = false, helpEnabled = false, buttonsHidden = false, savedGame = false;
    int abortedAt = -1;
  } seen;
  factory.level->onStep = [&seen](TestLevel& l) {
    if (l.steps == 10) l.levelFailed(FAIL_OUT_OF_TIME);
    if (seen.retriedAt < 0 && l.retryAbortVisible == 1 && l.steps > 10) {
      l.clickButton(ui::GADGET_RETRY);
      seen.retriedAt = 0;
    } else if (seen.retriedAt == 0 && l.levelStatus == 0) {
      seen.retriedAt = l.steps;
      seen.candleAfter = level::candleTimer->timeRemaining;
      seen.candleFull = level::candleTimer->maxTime;
      seen.scrollDuration = l.infoScroll->scroll ? l.infoScroll->scroll->displayDuration : 0;
      seen.musicPlaying = static_cast<bool>(audio::musicHandler->channel);
      seen.helpEnabled = ui::gui().button.find(31)->enabled == 1;
      seen.buttonsHidden = l.retryAbortVisible == 0;
      seen.savedGame = app::currentPlayer->hasSavedGame == 1;
    }
    if (seen.retriedAt > 0 && l.steps == seen.retriedAt + 30) {
      l.abortGame();  // the pause screen's Exit Game
      seen.abortedAt = l.steps;
    }
  };
  EXPECT_EQ(play(), app::LEVEL_ABORTED);
  EXPECT_EQ(storeCounts.resets, 1);
  ASSERT_GT(seen.retriedAt, 0);
  EXPECT_EQ(seen.candleAfter, seen.candleFull);
  EXPECT_GT(seen.candleFull, 0);
  EXPECT_EQ(seen.scrollDuration, -1);
  EXPECT_TRUE(seen.musicPlaying);
  EXPECT_TRUE(seen.helpEnabled);
  EXPECT_TRUE(seen.buttonsHidden);
  EXPECT_TRUE(seen.savedGame);
  ASSERT_GT(seen.abortedAt, 0);
  // The fade to black (50 steps at 0.02) and the music's fade (0.005 a step) both had to end.
  EXPECT_GE(factory.level->steps, seen.abortedAt + 50);
  EXPECT_GE(factory.level->FULLSCREENFADER->alpha, 1.0f);
}

// The pause screen (Esc) ends each step at the row's PausedEnd: the kind's stages stop while the
// services before it run on, and a frame leaves out only the kind's KindUnpaused layers.
TEST_F(LevelFrame, WhilePausedStepsStopAtThePauseAndFramesLeaveOutThePlayArea) {
  struct Counts {
    int steps, lateSteps, unpausedLayers, layers;
  };
  std::optional<Counts> atPause, later;
  int pausedSteps = 0;
  factory.level->onAnyStep = [&](TestLevel& l) {
    if (!ui::pauser().Paused) return;
    const Counts now{l.steps, l.lateSteps, l.drawn[0], l.drawn[1]};
    if (!atPause) atPause = now;
    if (++pausedSteps == 60) {
      later = now;
      ui::pauser().Paused = 0;  // the pause screen's Exit Game
      l.abortGame();
    }
  };
  EXPECT_EQ(play(kGearsLevel, "100 key Escape\n"), app::LEVEL_ABORTED);
  ASSERT_TRUE(atPause && later) << "the level did not pause";
  EXPECT_GT(atPause->steps, 0);
  EXPECT_EQ(atPause->steps, atPause->lateSteps);
  EXPECT_EQ(later->steps, atPause->steps);
  EXPECT_EQ(later->lateSteps, atPause->lateSteps);
  EXPECT_EQ(later->unpausedLayers, atPause->unpausedLayers);
  EXPECT_GE(later->layers, atPause->layers + 50);
  // Each layer started from the stated draw state, though the one before it left another.
  EXPECT_EQ(factory.level->layersFromAnotherState, 0);
}

TEST_F(LevelFrame, WonLevelIgnoresClicksBeforeItsJingleAndLeavesAtTheFirstClickAfter) {
  int clickedAfterJingleAt = -1;
  bool earlyClicksIgnored = true;
  factory.level->onStep = [&](TestLevel& l) {
    if (l.steps == 10) l.levelComplete();
    const bool jingleStarted = l.infoScroll->stinger && l.infoScroll->stinger->soundPlayed == 1;
    if (!jingleStarted && l.steps > 10) {
      if (l.RETURN_TO_MAP != END_PLAYING) earlyClicksIgnored = false;
      if (l.steps % 20 == 0) l.click(300, 300);
    }
    if (jingleStarted && clickedAfterJingleAt < 0) {
      l.click(300, 300);
      clickedAfterJingleAt = l.steps;
    }
  };
  EXPECT_EQ(play(), app::LEVEL_COMPLETE);
  EXPECT_TRUE(earlyClicksIgnored);
  // The jingle starts with the scroll's fade-in, 3 seconds after the win.
  EXPECT_GT(clickedAfterJingleAt, 10 + 150);
}

TEST_F(LevelFrame, WithoutSoundAWonLevelShowsItsScrollForTheWinJinglesLength) {
  int jingleAt = -1, leftAt = -1, jingleMs = 0;
  factory.level->onStep = [&](TestLevel& l) {
    if (l.steps == 10) l.levelComplete();
    const auto& stinger = l.infoScroll->stinger;
    if (jingleAt < 0 && stinger && stinger->soundPlayed == 1) {
      jingleAt = l.steps;
      jingleMs = stinger->sndWin ? stinger->sndWin->lengthMs() : 0;
    }
    if (leftAt < 0 && l.RETURN_TO_MAP != END_PLAYING) leftAt = l.steps;
  };
  EXPECT_EQ(play(), app::LEVEL_COMPLETE);
  ASSERT_GT(jingleAt, 0);
  ASSERT_GT(jingleMs, 1000) << "the pack's win jingle";
  ASSERT_GT(leftAt, jingleAt);
  // 16 ms a step: the scroll stays up as long as the jingle would play, not a few frames.
  EXPECT_NEAR((leftAt - jingleAt) * 16, jingleMs, 3 * 16);
}

// A value the kind refuses and a section its Load refuses: either way the player goes back with a
// message naming the file once, the line and the key.
TEST_F(LevelFrame, UnusableLevelFileReturnsToTheStarterWithAMessage) {
  const std::string file = "leveldata/level3.bin";
  struct Case {
    std::string problem;
    std::optional<level::tLevelFileError> loadFault;
    std::string message;
  };
  const Case cases[] = {
      {"WINANIMSPEED is too slow", std::nullopt, file + ": line 15: WINANIMSPEED is too slow"},
      {"", level::tLevelFileError(file, 19, "[CUSTOM]", "the [CUSTOM] section has no [/CUSTOM] line"),
       file + ": line 19: the [CUSTOM] section has no [/CUSTOM] line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    factory.level = std::make_shared<TestLevel>();
    factory.level->problem = c.problem;
    factory.level->loadFault = c.loadFault;
    // The message stays until a click (or about five seconds).
    std::string clicks;
    for (int frame = 10; frame < 1000; frame += 10) clicks += std::to_string(frame) + " click 400 300\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(play(kGearsLevel, clicks), LEVEL_NOT_LOADED);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("level 3 cannot be played: " + c.message + ".\n"), std::string::npos) << err;
    EXPECT_EQ(err.find(file), err.rfind(file)) << "the file is named more than once: " << err;
    EXPECT_EQ(factory.level->loadError, c.message);
    EXPECT_EQ(factory.level->steps, 0);
  }
}

TEST(LevelFrameChecks, CommonParametersTable) {
  level::tLevelInfo info;
  info.id = 3;
  info.name = "Cogs";
  info.levelType = "GEARS";
  const LevelKind& gears = kGearsKind;
  const LevelKind& tubes = kTubesKind;
  struct Case {
    std::vector<std::string> lines;
    const LevelKind* kind;
    std::string problem;  // "" passes
  };
  const std::vector<std::string> good{"CANDLETYPE:1", "CANDLETIME:100", "FRAMEWIDTH:620", "FRAMEHEIGHT:600",
                                      "WINANIMSPEED:0.02"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> lines = good;
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
  };
  const std::vector<Case> cases{
      {good, &gears, ""},
      {{"CANDLETYPE:1", "FRAMEWIDTH:620", "WINANIMSPEED:0.02"}, &gears, ""},  // a candle time of 0
      {{"FRAMEWIDTH:620", "WINANIMSPEED:0.02"}, &tubes, ""},                  // no candle, no candle keys needed
      {{"CANDLETYPE:1", "CANDLETIME:100", "FRAMEWIDTH:620"}, &gears, ""},     // a win animation that stands still
      {with({"FRAMEX:200"}), &gears, ""},                                     // a play area past the screen's edge
      {with({"FRAMEHEIGHT:0"}), &gears, ""},
      {with({"FRAMEHEIGHT:1000001"}), &gears, "line 6: FRAMEHEIGHT is 1000001; it must be -1000000 to 1000000"},
      {with({"WEATHERTYPE:99"}), &gears, ""},  // bits of no weather do nothing
      // One bad line refuses the level even when a later line would give a good value.
      {with({"CANDLETIME:300000000", "CANDLETIME:100"}), &gears, "line 6: CANDLETIME is 300000000"},
  };
  for (const Case& c : cases) {
    const auto p = level::tLevelParameters::createFrom(c.lines, &info);
    const std::string problem = checkCommonParameters(*p, *c.kind);
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "") << c.lines[0];
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.lines[0] << ": " << problem;
    }
  }
  // A level of the table whose file is missing.
  EXPECT_NE(checkCommonParameters(*level::tLevelParameters::createFrom(std::nullopt, &info), gears)
                .find("the level file is missing"),
            std::string::npos);
  EXPECT_NE(checkCommonParameters(*level::tLevelParameters::createFrom(good, nullptr), gears), "");
}

TEST(LevelFrameChecks, SectionsAreListedOnlyWhenClosed) {
  const auto p = level::tLevelParameters::createFrom(
      std::vector<std::string>{"[CUSTOM]", "1 1", "[/CUSTOM]", " [locks] ", "[BLOBS]", "[/LOCKS]"}, nullptr);
  EXPECT_TRUE(p->hasSection("CUSTOM"));
  EXPECT_FALSE(p->hasSection("LOCKS"));
  EXPECT_FALSE(p->hasSection("BLOBS"));
}

}  // namespace

}  // namespace games
