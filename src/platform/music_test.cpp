/*
 * Tests MusicChannel three ways. The first pulls a manual output by hand through renderMusic at
 * the tracks' own rate. The second runs the silent path, whose channels keep time on the virtual
 * clock. The third uses whatever real output the machine has. Each track plays a tone on the left
 * and silence on the right, so the peaks per side show whether the channels stay apart and how
 * volume scales.
 */
#include "platform/music.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio_decode.h"
#include "platform/clock.h"

namespace platform {
namespace {

constexpr int kRate = 22050;

// A track of `ms` milliseconds: a tone on the left, silence on the right.
MemoryBlock track(int ms) {
  // 22050 × ms / 1000 frames: 200 ms is 4410 frames.
  const int frames = kRate * ms / 1000;
  std::vector<float> pcm(static_cast<std::size_t>(frames) * 2, 0.0f);
  // An amplitude of 0.5, so a playing track's left peak passes the tests' 0.3 threshold.
  for (int i = 0; i < frames; ++i) pcm[i * 2] = 0.5f * std::sin(i * 0.1f);
  return std::make_shared<const std::vector<std::uint8_t>>(encodeVorbis(pcm, 2, kRate));
}

struct MusicPeaks {
  float leftPeak = 0;
  float rightPeak = 0;
};

// Pulls frames through the mixer's code and returns the largest absolute sample on each side.
MusicPeaks render(int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  renderMusic(out.data(), frames);
  MusicPeaks r;
  for (int i = 0; i < frames; ++i) {
    r.leftPeak = std::max(r.leftPeak, std::abs(out[i * 2]));
    r.rightPeak = std::max(r.rightPeak, std::abs(out[i * 2 + 1]));
  }
  return r;
}

// Mixing through the audio thread's code, pulled by hand at the track's own rate.
class MusicMixTest : public ::testing::Test {
 protected:
  // The output rate equals the track rate, so the step is 1 and 2205 frames are exactly 100 ms.
  void SetUp() override { openManualMusicOutput(kRate); }
  void TearDown() override { closeMusicOutput(); }
};

TEST_F(MusicMixTest, CuedTrackIsSilentUntilResumedThenPlaysToItsEnd) {
  auto ch = cueMusic(track(200), false);
  ASSERT_TRUE(ch);
  EXPECT_EQ(ch->lengthMs(), 200);
  // A cued voice is not Playing, so the mixer skips it.
  EXPECT_EQ(render(1000).leftPeak, 0.0f);
  EXPECT_FALSE(ch->isPlaying());

  resumeSoundChannel(ch);
  EXPECT_TRUE(ch->isPlaying());
  MusicPeaks r = render(2205);  // 100 ms
  EXPECT_GT(r.leftPeak, 0.3f);
  EXPECT_LT(r.rightPeak, 0.05f) << "channels stay apart";
  EXPECT_NEAR(ch->positionMs(), 100, 2);

  pauseSoundChannel(ch);
  EXPECT_FALSE(ch->isPlaying());
  EXPECT_FALSE(ch->isFinished());
  EXPECT_EQ(render(2205).leftPeak, 0.0f);
  EXPECT_NEAR(ch->positionMs(), 100, 2) << "a pause holds the position";

  resumeSoundChannel(ch);
  // The remaining 100 ms plus 100 frames past the end.
  render(2205 + 100);
  EXPECT_FALSE(ch->isPlaying()) << "finished at its natural end";
  EXPECT_TRUE(ch->isFinished());
  EXPECT_EQ(render(100).leftPeak, 0.0f);
  // Resuming an ended channel does nothing.
  resumeSoundChannel(ch);
  EXPECT_FALSE(ch->isPlaying());
}

TEST_F(MusicMixTest, RateResamplesAndVolumeScales) {
  auto fast = cueMusic(track(200), false);
  // At rate 2 the step is 2, so the 4410 source frames last about 2205 output frames; after 2300
  // frames the track has ended.
  fast->setRate(2.0f);
  fast->setVolume(0.0f);
  resumeSoundChannel(fast);
  EXPECT_EQ(render(2000).leftPeak, 0.0f) << "volume 0 is silent";
  EXPECT_TRUE(fast->isPlaying()) << "but still plays";
  render(300);
  EXPECT_FALSE(fast->isPlaying()) << "200 ms at double rate end after about 100 ms";

  auto loud = cueMusic(track(500), false);
  auto quiet = cueMusic(track(500), false);
  quiet->setVolume(0.25f);
  resumeSoundChannel(loud);
  // loud starts at volume 1, and its change to 0.5 is ramped over the next render before the peak
  // is measured. quiet was set to 0.25 before its first mix, so it starts there; the peaks should
  // differ by a factor of 2.
  render(2000);  // let the loud one's volume settle
  loud->setVolume(0.5f);
  render(1000);
  float half = render(2000).leftPeak;
  loud->stop();
  EXPECT_FALSE(loud->isPlaying()) << "stop is immediate";
  resumeSoundChannel(quiet);
  render(1000);
  float quarter = render(2000).leftPeak;
  EXPECT_NEAR(half / quarter, 2.0f, 0.2f);
}

TEST_F(MusicMixTest, LoopingTrackWrapsItsPosition) {
  auto ch = cueMusic(track(50), true);
  resumeSoundChannel(ch);
  // kRate / 5 is 4410 frames, 200 ms, four passes of a 50 ms loop, so the position has wrapped
  // below 50.
  render(kRate / 5);  // 200 ms
  EXPECT_TRUE(ch->isPlaying());
  EXPECT_LT(ch->positionMs(), 50);
  EXPECT_GT(render(1000).leftPeak, 0.3f);
}

TEST(Music, BadBanksGiveNoChannel) {
  // A null bank, an empty one and 1000 bytes of 7 all fail to open as Vorbis.
  EXPECT_FALSE(cueMusic(nullptr, true));
  EXPECT_FALSE(cueMusic(std::make_shared<const std::vector<std::uint8_t>>(), true));
  EXPECT_FALSE(cueMusic(std::make_shared<const std::vector<std::uint8_t>>(1000, 7), true));
  EXPECT_FALSE(cueMusicFile("/nonexistent/music.ogg", false));
  EXPECT_FALSE(loadMusicBank("/nonexistent/music.ogg"));
}

// With no output a track keeps time on the (virtual) clock.
class SilentMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "null" opens no output, so the channels below keep time on the virtual clock.
    EXPECT_FALSE(selectMusicBackend("null"));
    useVirtualClock(true);
  }
  void TearDown() override {
    useVirtualClock(false);
    closeMusicOutput();
  }
};

TEST_F(SilentMusicTest, TrackKeepsTimeAndFinishesAtItsLength) {
  auto ch = cueMusic(track(500), false);
  ASSERT_TRUE(ch);
  // A cued track does not advance while the clock moves.
  advanceVirtualClock(100);
  EXPECT_FALSE(ch->isPlaying());
  EXPECT_EQ(ch->positionMs(), 0);

  resumeSoundChannel(ch);
  advanceVirtualClock(200);
  EXPECT_TRUE(ch->isPlaying());
  EXPECT_EQ(ch->positionMs(), 200);

  pauseSoundChannel(ch);
  advanceVirtualClock(5000);
  EXPECT_FALSE(ch->isPlaying());
  EXPECT_FALSE(ch->isFinished()) << "a paused track is not finished";
  EXPECT_EQ(ch->positionMs(), 200);

  resumeSoundChannel(ch);
  // 200 ms, then 100 ms at rate 2, gives 400. Another 50 ms at rate 2 reaches the 500 ms length,
  // which ends the track with its position pinned at 500.
  ch->setRate(2.0f);
  advanceVirtualClock(100);
  EXPECT_TRUE(ch->isPlaying());
  EXPECT_EQ(ch->positionMs(), 400);
  advanceVirtualClock(50);
  EXPECT_FALSE(ch->isPlaying());
  EXPECT_TRUE(ch->isFinished());
  EXPECT_EQ(ch->positionMs(), 500);
}

TEST_F(SilentMusicTest, LoopsNeverFinishAndStopIsImmediate) {
  auto ch = cueMusic(track(500), true);
  resumeSoundChannel(ch);
  // 1200 ms of a 500 ms loop leaves 200.
  advanceVirtualClock(1200);
  EXPECT_TRUE(ch->isPlaying());
  EXPECT_EQ(ch->positionMs(), 200);
  ch->stop();
  EXPECT_FALSE(ch->isPlaying());
  EXPECT_TRUE(ch->isFinished());
  resumeSoundChannel(ch);
  EXPECT_FALSE(ch->isPlaying());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The real output path: whatever the machine offers (often nothing on CI), cueing, playing and
// stopping work, and closing the output stops what was made on it.
TEST(MusicOutput, SelectedOutputOrNoneCuesPlaysAndStops) {
  useVirtualClock(true);
  // An unknown name falls back to the default output, and real tells whether one opened. Without
  // an output the channel plays on the virtual clock, so isPlaying holds either way. Closing stops
  // only mixed channels, hence the check only when an output was real.
  bool real = selectMusicBackend("no such api");
  auto ch = cueMusic(track(300), false);
  ASSERT_TRUE(ch);
  resumeSoundChannel(ch);
  EXPECT_TRUE(ch->isPlaying());
  ch->stop();
  EXPECT_FALSE(ch->isPlaying());

  auto held = cueMusic(track(300), true);
  resumeSoundChannel(held);
  closeMusicOutput();
  if (real) {
    EXPECT_FALSE(held->isPlaying());
  }
  useVirtualClock(false);
}

}  // namespace
}  // namespace platform
