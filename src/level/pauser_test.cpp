/*
 * Drives tPauser through scripted level runs and direct calls. For each test the fixture builds
 * fresh GUI, pointer and pauser run objects plus frame, candle and stopwatch clocks. A harness
 * script feeds focus changes and clicks. SteppedLevel counts only the steps its logic runs outside
 * a pause. The tests check that a pause freezes the clocks and the tune follows the focus,
 * Continue resumes without catch-up steps, Exit aborts once, only an undecided screen pauses, an
 * ended level's candle is left alone, and the sliders feed the volume settings.
 */
#include "level/pauser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "services/screens.h"
#include "level/candle_timer.h"
#include "level/casual_timer.h"
#include "platform/clock.h"
#include "platform/harness.h"
#include "platform/hit_test.h"
#include "ui/bitmap_font.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"
#include "ui/mouse_pointer_test_support.h"

namespace ui {
namespace {

// A level screen with the service calls of a level step, counting the steps its own logic ran.
class SteppedLevel : public app::tLevelScreen {
 public:
  int Play() override { return 0; }
  // The pauser runs first, as in a real level step, so a click on Continue unpauses inside this
  // step.
  void updateLogic() override {
    pauser().Update(levelStatus);
    mousePointer().Update();
    gui().update();
    // A paused step does no game work and is not counted. The step whose click unpauses is
    // counted, because Paused is 0 by then.
    if (pauser().Paused == 1) return;
    ++steps;
  }
  void drawScreen() override {
    ++frames;
    // onFrame gets the frame count before drawing, giving tests a per-frame hook to sample state.
    if (onFrame) onFrame(frames);
    pauser().drawBackground();
    gui().Draw(1, PAGE_MATCHTHREE);
    mousePointer().Draw(1);
  }
  // The loop ends after lastFrame frames.
  bool loopDone() const override { return frames >= lastFrame; }
  int hudPage() const override { return PAGE_MATCHTHREE; }
  // Counts calls so a test can see the level was aborted exactly once.
  void abortGame() override {
    levelStatus = app::LEVEL_ABORTED;
    ++aborts;
  }

  int steps = 0;
  int frames = 0;
  int aborts = 0;
  int lastFrame = 100;
  std::function<void(int)> onFrame;
};

// A level-select screen with no behaviour; tests set nodeClicked and RETURN_TO_FRONTEND on it
// directly.
class FakeMap : public app::tLevelSelectScreen {
 public:
  int Play() override { return 0; }
  void updateLogic() override {}
  void drawScreen() override {}
  bool loopDone() const override { return true; }
};

class PauserTest : public testing_support::PackFolderTest {
 protected:
  void SetUp() override {
    PackFolderTest::SetUp();
    // When the base fixture skips, nothing is built, and TearDown checks the same flag before
    // undoing anything.
    if (IsSkipped()) return;
    // Fonts load once per test process; the static flag keeps later tests from loading them again.
    static bool fontsLoaded = false;
    if (!fontsLoaded) {
      loadFonts();
      fontsLoaded = true;
    }
    platform::clearHitLayers(0);
    gui_.own(std::make_unique<tGUI>());
    gui().sound = std::make_unique<tGUISound>();
    gui().buildMenuPages();
    mousePointer_.own(std::make_unique<tMousePointer>());
    pauser_.own(std::make_unique<tPauser>());
    // Starts with no running screen, so getLevelStatus and resuming find only what each test
    // holds.
    app::runningScreens() = app::RunningScreens{};
    app::globals().frameTimer = platform::startTickTimer(10);
    // The candle and stopwatch globals exist before any pause, so pause can take them while a
    // level runs.
    level::candleTimer = std::make_shared<level::tCandleTimer>();
    level::candleTimer->Timer = platform::startTickTimer(10);
    level::casualTimer = level::tCasualTimer::Create();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      harness_.reset();
      platform::closeDisplay();
      app::runningScreens() = app::RunningScreens{};
      level::candleTimer.reset();
      level::casualTimer.reset();
      pauser_.reset();
      mousePointer_.reset();
      gui_.reset();
      app::globals() = app::GameGlobals{};
      platform::clearHitLayers(0);
    }
    PackFolderTest::TearDown();
  }

  void useScript(const std::string& script) {
    std::string error;
    auto actions = platform::parseHarnessScript(script, &error);
    ASSERT_TRUE(actions) << error;
    platform::HarnessOptions options;
    options.script = *actions;
    harness_ = std::make_unique<platform::Harness>(options);
    ASSERT_TRUE(platform::openDisplay(800, 600));
  }

  // Where a click lands on a button of the pause page.
  static std::string clickOn(int gadget) {
    // The returned point is the horizontal middle of the scaled button at its top edge. For
    // example, x 100, width 200 and scale 1 give "200 y".
    for (auto& b : gui().menupage[PAGE_PAUSED].list.buttons) {
      if (b->gadgetID == gadget) {
        return std::to_string(static_cast<int>(b->x + b->width * b->scale / 2)) + " " +
               std::to_string(static_cast<int>(b->y));
      }
    }
    // An unknown gadget fails the test but still returns a point the script can parse.
    ADD_FAILURE() << "no button " << gadget;
    return "0 0";
  }

  std::shared_ptr<SteppedLevel> startLevel() {
    auto level = std::make_shared<SteppedLevel>();
    // Held as a Level, so the pauser treats it as the running and played level.
    app::runningScreens().hold(app::ScreenKind::Level, level);
    // The HUD page is shown first so a test can check it is shown again after Continue.
    gui().page(PAGE_MATCHTHREE)->show(true, true, false, true);
    return level;
  }

 private:
  std::unique_ptr<platform::Harness> harness_;
  app::RunObjectOwner<tGUI> gui_{gui};
  app::RunObjectOwner<tMousePointer> mousePointer_{mousePointer};
  app::RunObjectOwner<tPauser> pauser_{pauser};
};

TEST_F(PauserTest, FocusLossFreezesTheClocksAndContinueResumesWithoutBacklog) {
  auto level = startLevel();
  mousePointer().SetStatus(POINTER_WAND, 1);
  // The script marks focus lost at 3, focus gained at 40 and a click on Continue at 70.
  useScript("3 focus lost\n40 focus gained\n70 click " + clickOn(GADGET_PAUSE_CONTINUE) + "\n");

  int pausedAt = -1, continuedAt = -1, stepsWhenPaused = -1, stepsAtContinue = -1;
  int root = -1, candle = -1, casual = -1;
  bool clocksHeld = true;
  bool tuneWhileAway = false, tuneWhenBack = false;
  level->lastFrame = 100;
  // On the first paused frame this records the step count and all three clock counts. Every later
  // paused frame then compares the clocks against them.
  level->onFrame = [&](int frame) {
    if (pauser().Paused == 1 && pausedAt < 0) {
      pausedAt = frame;
      stepsWhenPaused = level->steps;
      root = app::frameTimer().ticks();
      candle = level::candleTimer->Timer.ticks();
      casual = level::casualTimer->timer.ticks();
    }
    if (pauser().Paused == 1) {
      clocksHeld = clocksHeld && app::frameTimer().ticks() == root && level::candleTimer->Timer.ticks() == candle &&
                   level::casualTimer->timer.ticks() == casual;
      // A long stall on the virtual clock while paused; resuming must not turn it into catch-up
      // steps.
      if (frame == 30) platform::advanceVirtualClock(5000);  // a long stall while paused
      // The tune waits while the window is away and plays once it is back.
      if (frame == 20) tuneWhileAway = pauser().pauseMusic.channel && !pauser().pauseMusic.channel->isPlaying();
      // Frame 60 comes after the focus returned at 40: the same tune must be playing again.
      if (frame == 60) tuneWhenBack = pauser().pauseMusic.channel && pauser().pauseMusic.channel->isPlaying();
    }
    // Marks the first frame drawn after the pause ended.
    if (pauser().Paused == 0 && pausedAt > 0 && continuedAt < 0) {
      continuedAt = frame;
      stepsAtContinue = level->steps;
    }
  };
  app::runScreenLoop(*level);

  ASSERT_GT(pausedAt, 0);
  EXPECT_LE(pausedAt, 5);
  EXPECT_TRUE(clocksHeld);
  EXPECT_TRUE(tuneWhileAway);
  EXPECT_TRUE(tuneWhenBack);
  // Nothing of the game moved while paused: the only step is the one that continued.
  EXPECT_EQ(stepsAtContinue, stepsWhenPaused + 1);
  ASSERT_GT(continuedAt, 70);
  // After Continue, steps and frames advance together, one step a frame, despite the stall.
  EXPECT_EQ(level->steps - stepsAtContinue, level->frames - continuedAt);  // then one step a frame
  // The wand pointer set before the pause comes back with its effects flag.
  EXPECT_EQ(mousePointer().Status, POINTER_WAND);
  EXPECT_EQ(mousePointer().wandEffects, 1);
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_MATCHTHREE);
  EXPECT_FALSE(app::gamePaused());
  // Stop drops the channel, so none is held after unpause.
  EXPECT_FALSE(pauser().pauseMusic.channel);
}

TEST_F(PauserTest, ExitGameAbortsTheLevelOnce) {
  auto level = startLevel();
  // The level pauses at 2, and Exit is clicked at 20.
  useScript("2 focus lost\n20 click " + clickOn(GADGET_PAUSE_EXIT) + "\n");
  level->lastFrame = 40;
  app::runScreenLoop(*level);
  // The loop runs on to frame 40, but the click is handled once; the Exit branch aborts and then
  // unpauses.
  EXPECT_EQ(level->aborts, 1);
  EXPECT_EQ(level->levelStatus, app::LEVEL_ABORTED);
  EXPECT_EQ(pauser().Paused, 0);
}

TEST_F(PauserTest, PausesOnlyWhileTheScreenIsUndecided) {
  auto map = std::make_shared<FakeMap>();
  struct Case {
    std::function<void()> arrange;
    bool pauses;
  };
  auto level = std::make_shared<SteppedLevel>();
  // The cases run in order, each changing the state the previous one left. A played level pauses;
  // once it is complete it does not. A map with no node chosen pauses; a map with node 4 chosen
  // does not.
  const std::vector<Case> cases{
      {[&] { app::runningScreens().hold(app::ScreenKind::Level, level); }, true},
      {[&] { level->levelStatus = app::LEVEL_COMPLETE; }, false},
      {[&] {
         app::runningScreens() = {};
         map->nodeClicked = -1;
         app::runningScreens().hold(app::ScreenKind::OverviewMap, map);
       },
       true},
      {[&] { map->nodeClicked = 4; }, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].arrange();
    platform::postEvent(platform::EventId::AppSuspend);
    platform::pollEvent();
    // Update receives 0, so only getLevelStatus decides whether the suspend pauses.
    pauser().Update(0);
    EXPECT_EQ(pauser().Paused == 1, cases[i].pauses) << i;
    // Each case starts unpaused.
    if (pauser().Paused == 1) pauser().unpause();
    // Drops the events unpause posts, so they do not reach the next case.
    platform::flushEvents();
  }
}

TEST_F(PauserTest, NeverTouchesTheCandleOfALevelThatHasEnded) {
  // The clock stands still, so no tick falls between setting a count and the pause reading it.
  const bool wasVirtual = platform::virtualClockInUse();
  platform::useVirtualClock(true);
  struct Restore {
    bool on;
    // Restores the previous clock setting however the test leaves.
    ~Restore() { platform::useVirtualClock(on); }
  } restore{wasVirtual};
  // On the world map the candle global still holds the last level's candle.
  auto map = std::make_shared<FakeMap>();
  app::runningScreens().hold(app::ScreenKind::OverviewMap, map);
  level::candleTimer->Timer.setTicks(7);
  // On the map, pause takes no candle, so the Update below leaves the count the test sets.
  pauser().pause();
  level::candleTimer->Timer.setTicks(99);
  pauser().Update(0);
  EXPECT_EQ(level::candleTimer->Timer.ticks(), 99);
  pauser().unpause();

  // In a level the candle is frozen, but only the one the pause began with.
  app::runningScreens() = {};
  auto level = startLevel();
  level::candleTimer->Timer.setTicks(7);
  pauser().pause();
  level::candleTimer->Timer.setTicks(99);
  pauser().Update(0);
  // In a level, Update writes back the count of 7 taken at pause.
  EXPECT_EQ(level::candleTimer->Timer.ticks(), 7);
  // A new candle replaces the global. The weak hold no longer matches it, so its count of 3 stays.
  level::candleTimer = std::make_shared<level::tCandleTimer>();  // a new level's candle
  level::candleTimer->Timer.setTicks(3);
  pauser().Update(0);
  EXPECT_EQ(level::candleTimer->Timer.ticks(), 3);
  pauser().unpause();
}

TEST_F(PauserTest, VolumeSlidersSetTheVolumesAndTheTuneFollows) {
  startLevel();
  pauser().pause();
  ASSERT_TRUE(pauser().pauseMusic.channel);
  for (auto& s : gui().menupage[PAGE_PAUSED].list.sliders) {
    if (s->gadgetID != GADGET_PAUSE_MUSIC_VOLUME) continue;
    // Setting the slider and marking it hovered lets parseGUI read the value as if dragged.
    gui().slider.setValue(GADGET_PAUSE_MUSIC_VOLUME, 3);
    gui().parser.hoverSlider = s;
    gui().parser.hoverGadgetType = ui::GadgetKind::Slider;
  }
  pauser().parseGUI();
  EXPECT_EQ(app::gameStats.sound.musicVolume, 3);
  bool textShown = false;
  for (auto& t : gui().menupage[PAGE_PAUSED].list.textboxes)
    textShown = textShown || (t->gadgetID == 649 && t->text == "3");
  EXPECT_TRUE(textShown);
  pauser().pauseMusic.Update();
  // The tune's volume of 1 is scaled by the master volume, which is 3/10 = 0.3 when worked out
  // from the setting 3.
  EXPECT_NEAR(pauser().pauseMusic.channel->volume(), 0.3f, 1e-6);
  // Clears pending events so the two polls below see only what unpause posts.
  platform::flushEvents();
  pauser().unpause();
  // Screens watching the focus see the window active again.
  EXPECT_EQ(platform::pollEvent(), platform::EventId::WindowActivate);
  EXPECT_EQ(platform::pollEvent(), platform::EventId::AppResume);
}

TEST_F(PauserTest, ExitGameOnTheMapLeavesForTheTitleScreen) {
  auto map = std::make_shared<FakeMap>();
  app::runningScreens().hold(app::ScreenKind::OverviewMap, map);
  tPauser::abortStage();
  // The map had not started leaving, so abortStage marks it with 1.
  EXPECT_EQ(map->RETURN_TO_FRONTEND, 1);
  // A value already above 0 is left as it is.
  map->RETURN_TO_FRONTEND = 2;  // already leaving: left as it is
  tPauser::abortStage();
  EXPECT_EQ(map->RETURN_TO_FRONTEND, 2);
}

}  // namespace
}  // namespace ui
