// The level-end scroll on a fake tick source: the 10 Hz frameTimer is set by hand each step.
#include "level/info_scrolls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <tuple>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/player.h"
#include "services/run_object.h"
#include "audio/audio_test_support.h"
#include "particles/engine.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "level/level_types.h"
#include "platform/clock.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"
#include "ui/fader.h"

namespace {

// Runs each test inside the build directory with the virtual clock on, so frameTimer ticks change
// only through tick(). Music volume 6 means a jingle's channel should get 0.6.
class InfoScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string build = QH_BUILD_DIR;
    // Without the content pack the test is skipped before anything changes, which leaves before_
    // empty so TearDown restores nothing.
    if (!std::filesystem::exists(build + "/fx/infoscroll.fx")) GTEST_SKIP() << "no content pack in " << build;
    before_ = std::filesystem::current_path();
    // Asset paths resolve relative to the build directory.
    std::filesystem::current_path(build);
    platform::setArchivePassword(app::dataArchiveName, platform::dataArchivePassword());
    wasVirtual_ = platform::virtualClockInUse();
    // The earlier clock choice is kept in wasVirtual_ and put back in TearDown.
    platform::useVirtualClock(true);
    app::gameStats.sound.musicVolume = 6;
    fader_->setFadeValue(1);
    tick(0);
  }
  void TearDown() override {
    if (before_.empty()) return;
    // Mode and player are reset, so the next test's Init starts from mode 0 with no player.
    app::globals().gameMode = 0;
    app::currentPlayer.reset();
    platform::useVirtualClock(wasVirtual_);
    std::filesystem::current_path(before_);
  }
  static void tick(int n) { app::frameTimer().setTicks(n); }
  // gameMode must be set before Init, which chooses the jingles and the reward kind from it.
  std::shared_ptr<tInfoScrolls> make(int mode) {
    app::globals().gameMode = mode;
    return tInfoScrolls::Init(fader_);
  }
  // Jingle channels started so far.
  std::size_t jingles() const { return audio_.channels.size(); }

  // Records every channel that the stinger prepares; jingles() counts them.
  audio::testing::FakeAudio audio_;
  std::shared_ptr<ui::tScreenFader> fader_ = std::make_shared<ui::tScreenFader>();
  std::filesystem::path before_;
  bool wasVirtual_ = false;
};

// Added at tick 40 with delay 3 and display 5, the scroll gets fadeInDelay 70 and displayDuration
// 120, so nothing shows or plays through tick 69.
TEST_F(InfoScrollTest, WinTimelineFadesInWithJingleBurstsStarsThenFadesOutAndGoes) {
  auto s = make(2);
  tick(40);
  s->add(1, 0.05f, 3, 5, 400, 300, 0.75f, 0.7f, scrollMessage(1, 1));
  EXPECT_EQ(s->scroll->txt, "Level complete!");
  EXPECT_EQ(s->scroll->fadeInDelay, 70);
  EXPECT_EQ(s->scroll->displayDuration, 120);
  for (int t = 41; t < 70; ++t) {
    tick(t);
    s->Update();
  }
  EXPECT_EQ(s->scroll->alpha, 0);
  EXPECT_EQ(jingles(), 0u);
  tick(70);
  int steps = 0;
  bool burstAtAlpha = false;
  // The loop is capped at 100 steps, so a stuck fade fails instead of hanging. The first step that
  // shows showingParticles set must have alpha of at least 0.8.
  while (s->scroll->alpha < 1 && steps < 100) {
    s->Update();
    ++steps;
    if (s->showingParticles && !burstAtAlpha) {
      EXPECT_GE(s->scroll->alpha, 0.8f);
      burstAtAlpha = true;
    }
  }
  EXPECT_EQ(steps, 19);  // lands on 1 on the step that brings it within one step of it
  ASSERT_EQ(jingles(), 1u);
  EXPECT_NE(audio_.channels[0]->soundPath.find("music/level_win.ogg"), std::string::npos);
  EXPECT_FLOAT_EQ(audio_.channels[0]->volume, 0.6f);
  EXPECT_TRUE(audio_.channels[0]->isPlaying());
  EXPECT_FALSE(s->particleManager->effects().empty());
  // Shown: the fade-in state is entered again every step, but the jingle plays once.
  tick(120);
  for (int i = 0; i < 5; ++i) s->Update();
  EXPECT_EQ(jingles(), 1u);
  EXPECT_FLOAT_EQ(s->scroll->alpha, 1);
  // Tick 120 is not past displayDuration 120, but tick 121 is, so the fade-out starts there.
  tick(121);
  s->Update();
  EXPECT_EQ(s->scroll->fading, 2);
  // From alpha 1 at 0.05 per step the fade-out needs about 20 steps, within the 25 allowed.
  // Afterwards every effect must be dying.
  for (int i = 0; i < 25 && s->scroll; ++i) s->Update();
  EXPECT_EQ(s->scroll, nullptr);
  for (const auto& effect : s->particleManager->effects()) EXPECT_NE(effect->dying, 0);
}

// SCROLL_NEVER keeps a failed scroll up through 300 updates to tick 2990, with no burst, since
// bursts belong only to wins.
TEST_F(InfoScrollTest, FailureStaysUpWithFailJingleAndRetryFadesItOut) {
  auto s = make(2);
  s->add(2, 0.05f, 0, 5, 400, 300, 0.75f, 0.7f, scrollMessage(2, 2));
  EXPECT_EQ(s->scroll->txt, "Out of time!");
  EXPECT_EQ(s->scroll->displayDuration, SCROLL_NEVER);
  for (int t = 0; t < 3000; t += 10) {
    tick(t);
    s->Update();
  }
  ASSERT_TRUE(s->scroll);
  EXPECT_FLOAT_EQ(s->scroll->alpha, 1);
  EXPECT_EQ(s->showingParticles, 0);
  ASSERT_EQ(jingles(), 1u);
  EXPECT_NE(audio_.channels[0]->soundPath.find("music/level_fail.ogg"), std::string::npos);
  // Retry: the jingle stops and the scroll fades out.
  s->stopStinger();
  EXPECT_EQ(audio_.channels[0]->state, audio::testing::FakeChannel::State::Stopped);
  EXPECT_EQ(s->stinger->chan, nullptr);
  // -1 is below every tick, so the next Update starts the fade-out.
  s->scroll->displayDuration = -1;
  for (int i = 0; i < 25 && s->scroll; ++i) s->Update();
  EXPECT_EQ(s->scroll, nullptr);
}

// At tick 10 with delay 3, the fade-in waits for tick 40. The retry comes first, so the scroll,
// still at alpha 0, is dropped at once, and tick 100 finds nothing to play.
TEST_F(InfoScrollTest, RetryBeforeTheFadeInLeavesNothingAndPlaysNothing) {
  auto s = make(2);
  tick(10);
  s->add(2, 0.05f, 3, 0, 400, 300, 0.75f, 0.7f, scrollMessage(2, 1));
  s->Update();
  s->stopStinger();
  s->scroll->displayDuration = -1;
  s->Update();
  EXPECT_EQ(s->scroll, nullptr);
  tick(100);
  s->Update();
  EXPECT_EQ(jingles(), 0u);
}

// With delay and display 0 and fadeSpeed 0.1, 12 updates take alpha past 0.8. Because add resets
// showingParticles, the second round adds a second burst.
TEST_F(InfoScrollTest, EveryWinStartsItsStarBurstRetriesIncluded) {
  auto s = make(2);
  for (int round = 0; round < 2; ++round) {
    const std::size_t before = s->particleManager->effects().size();
    s->add(1, 0.1f, 0, 0, 400, 300, 0.75f, 0.7f, scrollMessage(1, 1));
    EXPECT_EQ(s->scroll->displayDuration, 0);  // display time 0: stays
    for (int i = 0; i < 12; ++i) s->Update();
    EXPECT_EQ(s->showingParticles, 1) << "round " << round;
    EXPECT_EQ(s->particleManager->effects().size(), before + 1) << "round " << round;
  }
}

// scrollMessage covers only reasons 1 to 3; higher reasons get their words from the level kind
// through games::failureWords.
TEST_F(InfoScrollTest, MessagesByOutcomeAndReason) {
  // The reasons every kind may fail with; the others' words are their kinds'.
  const std::pair<int, const char*> failed[] = {
      {1, "Level failed!"}, {2, "Out of time!"}, {3, "No moves remaining!"}, {0, ""}, {4, ""}, {7, ""}};
  for (const auto& [reason, text] : failed) EXPECT_EQ(scrollMessage(2, reason), text) << reason;
  EXPECT_EQ(scrollMessage(1, 4), "Level complete!");
  // The shipped kinds' own, as the level frame gives them; a reason of neither has no words.
  const std::tuple<const games::LevelKind*, int, const char*> own[] = {
      {&games::kTubesKind, 4, "You broke a flask!"},
      {&games::kTubesKind, 5, "Not enough liquid collected!"},
      {&games::kCurseKind, 6, "The curse was too powerful!"},
      {&games::kCurseKind, 2, "Out of time!"},
      {&games::kCurseKind, 4, ""}};
  for (const auto& [kind, reason, text] : own) EXPECT_EQ(games::failureWords(*kind, reason), text) << reason;
}

// Time-trial mode has no adventure item and no fail sound, and the scroll stays at y 300 until a
// valid award sets a statue.
TEST_F(InfoScrollTest, StatueOnlyForAwardsOneToThreeAndTheScrollMovesUpForIt) {
  auto s = make(1);
  ASSERT_TRUE(s->casualRewardItem);
  EXPECT_EQ(s->rewardItem, nullptr);
  EXPECT_EQ(s->stinger->sndFail, nullptr);  // time trial: no failure jingle
  s->add(1, 0.05f, 0, 5, 400, 300, 0.75f, 0.7f, scrollMessage(1, 1));
  EXPECT_EQ(s->drawingPoint()[1], 300);
  for (int bad : {0, 4, -1, 99}) {
    s->setAward(bad);
    EXPECT_EQ(s->casualRewardItem->awardType, -1) << bad;
  }
  EXPECT_EQ(s->drawingPoint()[1], 300);
  s->setAward(2);
  EXPECT_EQ(s->casualRewardItem->awardType, 2);
  EXPECT_EQ(s->drawingPoint()[1], 240);
  // Thirty updates animate the statue before Draw, which must still run when there is no display.
  for (int i = 0; i < 30; ++i) s->Update();
  s->Draw();  // no display: draws nothing, must not fail
  s->add(2, 0.05f, 0, 5, 400, 300, 0.75f, 0.7f, scrollMessage(2, 3));
  EXPECT_EQ(s->drawingPoint()[1], 240);  // a failure moves up for the buttons
}

// A level table without level 12345 gives no reward item and leaves the scroll at y 300.
// tRewardItem::Init is then checked directly for item 11 and item 0.
TEST_F(InfoScrollTest, AdventureRewardFollowsTheLevelTableAndLevelsWithoutRewardStayPut) {
  const app::RunObjectOwner<level::tLevelTypes> levels(level::levelTypes, std::make_unique<level::tLevelTypes>());
  app::currentPlayer = std::make_shared<app::tPlayer>();
  app::currentPlayer->level = 12345;  // no such level: no reward
  auto s = make(2);
  EXPECT_EQ(s->rewardItem, nullptr);
  s->add(1, 0.05f, 0, 5, 400, 300, 0.75f, 0.7f, scrollMessage(1, 1));
  EXPECT_EQ(s->drawingPoint()[1], 300);
  auto item = tRewardItem::Init(11, fader_);
  ASSERT_TRUE(item);
  // 200 steps of 0.2 would reach frame 40; the wrap keeps it in [0, 32), here near 8.
  for (int i = 0; i < 200; ++i) item->Update();
  EXPECT_GE(item->Frame, 0);
  EXPECT_LT(item->Frame, 32);
  EXPECT_EQ(tRewardItem::Init(0, fader_), nullptr);
}

}  // namespace
