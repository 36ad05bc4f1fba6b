/*
 * Tests the sound API in two situations: with no usable output, sounds still load and channels
 * stay silent; with acceptNullSoundDevice(true), the channel states run against OpenAL sources
 * that play in real time. Tones are encoded to Ogg Vorbis in memory, so their lengths are known
 * exactly. Each test starts and ends with a closed output, so the device opens on that test's
 * first load. A test that needs the other situation skips itself. A last test reads pack sounds
 * and music through zip:: URLs.
 */
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <thread>

#include "platform/audio_decode.h"
#include "platform/music.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"
#include "services/user_files_test_support.h"

namespace platform {
namespace {

// A 0.3-amplitude sine at 22050 Hz with the same sample in every channel. The frame count
// truncates, so 500 ms gives 11025 frames and lengthMs reads back exactly 500.
std::vector<std::uint8_t> toneOgg(int milliseconds, int channels = 1) {
  const int rate = 22050;
  const int frames = rate * milliseconds / 1000;
  std::vector<float> pcm(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) pcm[i * channels + c] = 0.3f * std::sin(i * 0.12f);
  }
  return encodeVorbis(pcm, channels, rate);
}

// Every test starts from a closed output; the device (none or null) opens on the first load.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { closeSoundOutput(); }
  // acceptNull is reset before closing, so the next test opens with the null device refused again.
  void TearDown() override {
    acceptNullSoundDevice(false);
    closeSoundOutput();
  }
};

TEST_F(SoundTest, WithoutDeviceSoundsLoadAndChannelsNeverPlay) {
  // Loading comes before the device check because a sound's metadata does not depend on an output.
  auto sound = loadSoundFromMemory(toneOgg(500, 2), SoundFlags::Loop);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->channels(), 2);
  EXPECT_EQ(sound->lengthMs(), 500);
  EXPECT_TRUE(sound->looping());
  if (soundOutputAvailable()) GTEST_SKIP() << "an audio device is present (tests set ALSOFT_DRIVERS=null)";

  auto ch = prepareSoundChannel(sound);
  ASSERT_TRUE(ch);
  // Unfinished while cued, then finished as soon as it is resumed, since resume marks a silent
  // channel as resumed.
  EXPECT_FALSE(ch->isFinished()) << "cued";
  resumeSoundChannel(ch);
  EXPECT_FALSE(ch->isPlaying());
  EXPECT_TRUE(ch->isFinished()) << "a silent channel is done at once";
  ch->stop();
  EXPECT_FALSE(ch->isPlaying());

  // A missing sound gives a silent channel rather than a crash; null channels are ignored.
  auto none = prepareSoundChannel(nullptr);
  // prepareSoundChannel(nullptr) still returns a channel, so these calls need no null check.
  resumeSoundChannel(none);
  EXPECT_FALSE(none->isPlaying());
  resumeSoundChannel(static_cast<AudioChannel*>(nullptr));
}

TEST_F(SoundTest, MissingOrBadFilesGiveNoSound) {
  EXPECT_FALSE(loadSound("/nonexistent/sound.ogg"));
  // Bytes that are not Ogg Vorbis fail to decode, so no sound is made.
  std::vector<std::uint8_t> junk(300, 0x42);
  EXPECT_FALSE(loadSoundFromMemory(junk));

  const app::testing_support::TempFolder folder;
  const std::string path = folder.str() + "tone.ogg";
  auto ogg = toneOgg(100);
  // A real file makes loadSound read through the file path rather than from memory.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(ogg.data()), ogg.size());
  auto sound = loadSound(path);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->lengthMs(), 100);
  EXPECT_FALSE(sound->looping());
}

TEST_F(SoundTest, VolumeAndRateAreHeldToTheirRanges) {
  // Whether or not the channel got a source, the setters store their held values.
  auto ch = prepareSoundChannel(loadSoundFromMemory(toneOgg(50)));
  const struct {
    float in, volume;
  } volumes[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (auto v : volumes) {
    ch->setVolume(v.in);
    EXPECT_EQ(ch->volume(), v.volume) << v.in;
  }
  ch->setRate(1.2f);
  EXPECT_FLOAT_EQ(ch->rate(), 1.2f);
  // 0 is below the floor and becomes 0.01; the NaN after it leaves that 0.01 in place.
  ch->setRate(0.0f);
  EXPECT_FLOAT_EQ(ch->rate(), 0.01f);
  ch->setRate(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(ch->rate(), 0.01f);
}

// Polls every 10 ms, ms / 10 times, then checks once more: 20000 allows 2000 polls.
bool waitUntil(const std::function<bool()>& done, int ms) {
  for (int i = 0; i < ms / 10; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Runs the channel logic against OpenAL's null output, whose voices play in real time.
TEST_F(SoundTest, ChannelStatesOnARealOutput) {
  // Set before the first load, because the setting applies to outputs opened afterwards and the
  // load is what opens one.
  acceptNullSoundDevice(true);
  auto shortSound = loadSoundFromMemory(toneOgg(300));
  if (!soundOutputAvailable()) GTEST_SKIP() << "no OpenAL output at all";

  auto ch = prepareSoundChannel(shortSound);
  EXPECT_FALSE(ch->isPlaying()) << "cued paused";
  resumeSoundChannel(ch);
  EXPECT_TRUE(ch->isPlaying());
  pauseSoundChannel(ch);
  EXPECT_FALSE(ch->isPlaying()) << "paused counts as not playing";
  EXPECT_FALSE(ch->isFinished()) << "but is not finished";
  resumeSoundChannel(ch);
  EXPECT_TRUE(ch->isPlaying());
  // The 300 ms tone ends on its own well inside the 20 s limit.
  EXPECT_TRUE(waitUntil([&] { return !ch->isPlaying(); }, 20000)) << "a one-shot sound finishes";
  EXPECT_TRUE(ch->isFinished());
  resumeSoundChannel(ch);
  EXPECT_FALSE(ch->isPlaying()) << "a finished channel stays finished";

  auto loop = prepareSoundChannel(loadSoundFromMemory(toneOgg(30), SoundFlags::Loop));
  resumeSoundChannel(loop);
  // 150 ms is five times the 30 ms tone, so a loop still playing has wrapped.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(loop->isPlaying()) << "a looping sound plays past its length";
  loop->stop();
  EXPECT_FALSE(loop->isPlaying()) << "stop is immediate";
  resumeSoundChannel(loop);
  EXPECT_FALSE(loop->isPlaying()) << "a stopped channel cannot be resumed";

  // The channel keeps its sound alive.
  auto held = prepareSoundChannel(loadSoundFromMemory(toneOgg(500)));
  // The loaded sound was a temporary; only the channel holds it now, and it still plays.
  resumeSoundChannel(held);
  EXPECT_TRUE(held->isPlaying());
}

// The built pack's audio through "zip::" URLs: GUI sounds load as sounds, tracks cue as music.
TEST_F(SoundTest, PackAudioLoadsThroughArchiveUrls) {
  // The built archive's password is registered before any entry is read.
  const std::string archive = std::string(QH_BUILD_DIR) + "/data.bnk";
  setArchivePassword(archive, dataArchivePassword());
  const std::string prefix = "zip::" + archive + "//";
  auto click = loadSound(prefix + "sounds/gui/click.ogg");
  ASSERT_TRUE(click);
  EXPECT_GT(click->lengthMs(), 0);
  EXPECT_TRUE(loadSound(prefix + "SOUNDS/GUI/ERROR.OGG")) << "entry names match regardless of case";
  EXPECT_FALSE(loadSound(prefix + "sounds/gui/nosuch.ogg"));

  auto pauseTune = cueMusicFile(prefix + "music/pause.ogg", true);
  ASSERT_TRUE(pauseTune);
  EXPECT_GT(pauseTune->lengthMs(), 0);
  EXPECT_TRUE(pauseTune->looping());
  pauseTune.reset();
  closeMusicOutput();
}

}  // namespace
}  // namespace platform
