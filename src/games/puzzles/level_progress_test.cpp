// The progress gauge's easing, frames and ticks, with the ticks recorded by the fake audio layer.
#include "games/puzzles/level_progress.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "audio/audio.h"
#include "audio/audio_test_support.h"
#include "ui/fader.h"

namespace games {
namespace {

// The fake audio records each played sound as a channel; audio_ is declared before gauge_, so it
// is constructed before gauge_'s initializer calls Init.
class LevelProgressTest : public ::testing::Test {
 protected:
  // The rates of the ticks played since the last call.
  std::vector<float> ticks() {
    // Reads only the channels added since seen_ and then moves seen_ to the end, so each call also
    // drops the ticks it returns; the tests call it alone to clear earlier ticks.
    std::vector<float> rates;
    for (std::size_t i = seen_; i < audio_.channels.size(); ++i) rates.push_back(audio_.channels[i]->rate);
    seen_ = audio_.channels.size();
    return rates;
  }
  // Runs `steps` updates and gives the frames shown, in order, each once.
  std::vector<int> run(int steps) {
    std::vector<int> frames;
    for (int i = 0; i < steps; ++i) {
      gauge_->Update();
      // A frame is appended only when it differs from the previous one, so a frame shown for many
      // steps appears once, while a frame that comes back later appears again.
      if (frames.empty() || frames.back() != gauge_->Frame) frames.push_back(gauge_->Frame);
    }
    return frames;
  }

  audio::testing::FakeAudio audio_;
  std::shared_ptr<tLevelProgress> gauge_ = tLevelProgress::Init(734, 276, std::make_shared<ui::tScreenFader>());
  std::size_t seen_ = 0;
};

TEST_F(LevelProgressTest, InitPlacesTheGaugeAtScaleEightTenthsWithNothingShown) {
  EXPECT_EQ(gauge_->x, 734);
  EXPECT_EQ(gauge_->y, 276);
  EXPECT_FLOAT_EQ(gauge_->scale, 0.8f);
  ASSERT_TRUE(gauge_->sound && gauge_->sound->progress());
  EXPECT_EQ(gauge_->progress, 0);
  EXPECT_EQ(gauge_->Frame, 0);
}

TEST_F(LevelProgressTest, TargetsAreHeldToTheGaugeRange) {
  // Each pair is the value passed and the target kept: 150 is clamped down to 100 and -5 up to 0,
  // while values inside 0..100 stay as they are.
  const std::vector<std::pair<int, int>> cases{{150, 100}, {-5, 0}, {100, 100}, {0, 0}, {37, 37}};
  for (const auto& [set, stored] : cases) {
    gauge_->setProgress(set, 0);
    EXPECT_EQ(gauge_->targetProgress, stored) << set;
  }
}

// A single percent already fills frame 1 rather than rounding down toward frame 0, and zero shows
// frame 0 again.
TEST_F(LevelProgressTest, AnyProgressShowsTheFirstFilledFrame) {
  gauge_->setProgress(1, 1);
  gauge_->Update();
  EXPECT_EQ(gauge_->Frame, 1);
  gauge_->setProgress(0, 1);
  gauge_->Update();
  EXPECT_EQ(gauge_->Frame, 0);
}

TEST_F(LevelProgressTest, ImmediateJumpTicksOnceAtItsFramesPitchAndResetsWithoutATick) {
  gauge_->setProgress(50, 1);
  gauge_->Update();
  // 50 of 100 over 32 frames gives frame 16, whose pitch is 0.6 + 16 / 32 * 0.5 = 0.85.
  EXPECT_EQ(gauge_->Frame, 16);
  std::vector<float> rates = ticks();
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_FLOAT_EQ(rates[0], 0.85f);

  gauge_->setProgress(100, 1);
  // Three steps reach the full gauge, and their ticks are dropped, so only the reset is checked.
  run(3);
  ticks();
  gauge_->setProgress(0, 1);  // back to empty: frame 0 equals the reset last frame
  gauge_->Update();
  EXPECT_EQ(gauge_->Frame, 0);
  EXPECT_TRUE(ticks().empty());
}

TEST_F(LevelProgressTest, EasingUpTicksOncePerFrameWithRisingPitchOver200Steps) {
  gauge_->setProgress(100, 0);
  // Easing covers 100 units in 200 steps, 0.5 per step.
  const std::vector<int> frames = run(200);
  EXPECT_FLOAT_EQ(gauge_->progress, 100);
  const std::vector<float> rates = ticks();
  ASSERT_EQ(rates.size(), 31u);  // frames 1..31 within the 200 steps of easing
  run(1);                        // the step after the sweep shows the full gauge
  ASSERT_EQ(ticks().size(), 1u);
  EXPECT_EQ(gauge_->Frame, 32);
  for (std::size_t i = 1; i < rates.size(); ++i) EXPECT_GT(rates[i], rates[i - 1]);
  // Pitch rises linearly with the frame: frame 1 gives 0.6 + 0.5 / 32 = 0.615625.
  EXPECT_FLOAT_EQ(rates.front(), 0.6f + 1.0f / 32 * 0.5f);
  ASSERT_EQ(frames.size(), 32u);  // 0, then 1..31 each once
  for (int i = 0; i < 32; ++i) EXPECT_EQ(frames[static_cast<std::size_t>(i)], i);
}

TEST_F(LevelProgressTest, LoweringTheTargetFallsAtTheSamePaceTickingOnEachFramePassed) {
  gauge_->setProgress(50, 1);
  run(1);
  ticks();
  gauge_->setProgress(25, 0);
  // Falling from 50 to 25 at 0.5 per step takes exactly 50 steps; the next step shows frame 8, a
  // quarter of 32.
  run(50);
  EXPECT_FLOAT_EQ(gauge_->progress, 25);
  run(1);
  EXPECT_EQ(gauge_->Frame, 8);
  const std::vector<float> rates = ticks();
  ASSERT_EQ(rates.size(), 8u);  // frames 15 down to 8
  for (std::size_t i = 1; i < rates.size(); ++i) EXPECT_LT(rates[i], rates[i - 1]);
}

// 9/19 is 47.4 and 1/15 is 6.7, so shares are truncated, not rounded; a zero or negative total
// counts as 100.
TEST(GoalPercent, TruncatesRealSharesAndTakesAnEmptyGoalAsReached) {
  const struct {
    float done, total;
    int percent;
  } cases[] = {{9, 19, 47}, {1, 15, 6}, {2, 8, 25}, {8, 8, 100}, {0, 0, 100}, {3, -2, 100}, {0, 5, 0}};
  for (const auto& c : cases) EXPECT_EQ(goalPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

}  // namespace
}  // namespace games
