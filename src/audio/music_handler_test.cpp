/*
 * Tests tMusicHandler against FakeAudio, which replaces the backend hooks for the fixture's
 * lifetime and records every channel it cues. The tests call Update by hand and count the steps
 * until fades and rate glides land. A second suite uses the real backend with the "null" music
 * backend and an Ogg file written to a temporary path. It checks that music fades out and that a
 * played sound ends when there is no output device.
 */
#include "audio/music_handler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <string>

#include "audio/audio.h"

#include "services/game_stats.h"
#include "audio/audio_test_support.h"

namespace audio {
namespace {

using testing::FakeAudio;
using testing::FakeChannel;

class MusicHandler : public ::testing::Test {
 protected:
  // A music setting of 5 gives a master volume of 0.5, which the fade-in test checks on the
  // channel. TearDown restores default gameStats so the global setting cannot leak into later
  // tests.
  void SetUp() override { app::gameStats.sound.musicVolume = 5; }
  void TearDown() override { app::gameStats = app::tGameStats(); }
  // Constructed with each fixture instance, so the fake hooks are in place before every test body.
  // Its destructor puts the real backend back.
  FakeAudio fake;
};

TEST_F(MusicHandler, FadeInLandsOnTheNineteenthStep) {
  auto m = tMusicHandler::Init("title.ogg");
  // This checks that Init adds assetPrefix and "music/" in front of the file name.
  EXPECT_EQ(m->path, "zip::data.bnk//music/title.ogg");
  EXPECT_EQ(m->TRACKAVAILABLE, 1);
  m->start(0.05f, 1);
  auto* c = FakeAudio::fake(m->channel);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->looping);
  EXPECT_EQ(c->state, FakeChannel::State::Playing);
  // At 0.05 per step, eighteen steps leave the volume just short of 1 in single precision.
  for (int i = 1; i <= 18; ++i) m->Update();
  EXPECT_LT(m->volume, 1.0f);
  EXPECT_EQ(m->fading, FADE_IN);
  m->Update();
  EXPECT_EQ(m->volume, 1.0f);
  EXPECT_EQ(m->fading, FADE_NONE);
  // 1.0 fade volume times 5 / 10 from the setting.
  EXPECT_FLOAT_EQ(c->volume, 0.5f);  // music setting 5

  m->start(0.05f, 0);  // ignored while a track is held
  EXPECT_EQ(FakeAudio::fake(m->channel), c);
  // Only one channel was ever cued, so the second start did nothing.
  EXPECT_EQ(fake.channels.size(), 1u);

  app::gameStats.sound.musicVolume = 0;  // silent, still playing
  m->Update();
  // A setting of 0 only zeroes the applied volume; the channel is not paused or stopped.
  EXPECT_EQ(c->volume, 0.0f);
  EXPECT_EQ(c->state, FakeChannel::State::Playing);
}

TEST_F(MusicHandler, FadeOutDropsTheTrackOnTheNinthStep) {
  auto m = tMusicHandler::Init("title.ogg");
  // A speed of 1 reaches full volume in one Update, so the fade-out below starts from exactly 1.
  m->start(1.0f, 1);
  m->Update();
  ASSERT_EQ(m->volume, 1.0f);
  auto* c = FakeAudio::fake(m->channel);
  m->stop(0.1f);
  for (int i = 1; i <= 8; ++i) m->Update();
  ASSERT_TRUE(m->channel);
  EXPECT_GT(m->volume, 0.0f);
  m->Update();
  EXPECT_FALSE(m->channel);
  EXPECT_EQ(m->volume, 0.0f);
  EXPECT_EQ(c->state, FakeChannel::State::Stopped);

  // It can be started again.
  m->start(0.5f, 0);
  // start cues a fresh channel, because the fade-out released the old one.
  EXPECT_TRUE(m->channel);
}

TEST_F(MusicHandler, StartDuringAFadeOutStartsTheTrackAgainFromSilence) {
  // A level retried while its failure music still fades out must not stay silent.
  auto m = tMusicHandler::Init("title.ogg");
  m->start(1.0f, 1);
  m->Update();
  auto* old = FakeAudio::fake(m->channel);
  // A step of 0.005 leaves the channel held after one Update, so the next start takes the
  // cut-and-restart branch.
  m->stop(0.005f);
  m->Update();
  m->start(0.01f, 1);
  auto* fresh = FakeAudio::fake(m->channel);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(old->state, FakeChannel::State::Stopped);
  EXPECT_EQ(m->fading, FADE_IN);
  EXPECT_EQ(m->volume, 0.0f);
  // Five steps of 0.01 raise the volume above 0, and the fresh channel stays held.
  for (int i = 0; i < 5; ++i) m->Update();
  EXPECT_TRUE(m->channel);
  EXPECT_GT(m->volume, 0.0f);
}

TEST_F(MusicHandler, FadeOutAtVolumeZeroStillStops) {
  auto m = tMusicHandler::Init("title.ogg");
  // No Update runs between start and stop, so the fade-out begins at volume 0, already at its
  // target.
  m->start(0.05f, 1);
  app::gameStats.sound.musicVolume = 5;
  m->stop(0.05f);  // before any fade-in step: volume 0
  m->Update();
  EXPECT_FALSE(m->channel);
}

TEST_F(MusicHandler, OneShotTrackIsDroppedWhenItEnds) {
  auto m = tMusicHandler::Init("level_win.ogg");
  m->start(1.0f, 0);
  m->Update();
  auto* c = FakeAudio::fake(m->channel);
  // FakeChannel turns Playing into Paused, and it reports Paused as not finished.
  m->setPause(1);  // a paused jingle is not finished
  EXPECT_EQ(c->state, FakeChannel::State::Paused);
  m->Update();
  EXPECT_TRUE(m->channel);
  m->setPause(0);
  EXPECT_EQ(c->state, FakeChannel::State::Playing);
  EXPECT_EQ(m->paused, 0);
  // Finished counts as finished; with loop 0, the next Update drops the channel.
  c->finish();
  m->Update();
  EXPECT_FALSE(m->channel);
}

TEST_F(MusicHandler, RateGlidesToItsTarget) {
  auto m = tMusicHandler::Init("title.ogg");
  m->start(1.0f, 1);
  auto* c = FakeAudio::fake(m->channel);
  // Ten steps of 0.01 stay below 1.1 in single precision; the eleventh clamps to exactly 1.1.
  m->targetRate = 1.1f;
  for (int i = 1; i <= 10; ++i) m->Update();
  EXPECT_LT(m->rate, 1.1f);
  m->Update();
  EXPECT_EQ(m->rate, 1.1f);
  EXPECT_EQ(c->rate, 1.1f);
  m->Update();
  EXPECT_EQ(m->rate, 1.1f);
  m->targetRate = 1.0f;
  for (int i = 0; i < 20; ++i) m->Update();
  EXPECT_EQ(m->rate, 1.0f);

  m->targetRate = 1.1f;
  m->Update();
  // A fade-out at speed 1 releases the channel within one Update, so the start below cues again
  // and resets both rate fields.
  m->stop(1.0f);
  m->Update();
  m->start(0.1f, 1);  // start resets both
  EXPECT_EQ(m->rate, 1.0f);
  EXPECT_EQ(m->targetRate, 1.0f);
}

TEST_F(MusicHandler, UnreadableTrackIsNotAvailable) {
  // FakeAudio returns a null bank for this URL, so the handler has no track.
  fake.missing.insert("zip::data.bnk//music/missing.ogg");
  auto m = tMusicHandler::Init("missing.ogg");
  EXPECT_EQ(m->TRACKAVAILABLE, 0);
  m->start(0.05f, 1);
  m->Update();
  m->setPause(1);
  m->stop(0.1f);
  EXPECT_FALSE(m->channel);
  EXPECT_EQ(m->fading, FADE_NONE);
  // Not one channel was ever cued for the unavailable track.
  EXPECT_TRUE(fake.channels.empty());
}

}  // namespace
}  // namespace audio

namespace audio {
namespace {

// With no audio output the real channels still end, so no screen waits for ever on its sounds.
TEST(AudioWithoutDevice, MusicFadesOutAndSoundsEnd) {
  // Restores the real backend hooks; this suite uses no FakeAudio.
  resetAudioBackend();
  platform::selectMusicBackend("null");
  // 8000 mono samples at 8000 Hz make one second of silence.
  const std::vector<float> second(8000, 0.0f);
  auto bytes = platform::encodeVorbis(second, 1, 8000);
  ASSERT_FALSE(bytes.empty());
  // The process id in the name keeps concurrent test runs from overwriting each other's file.
  const std::string path = ::testing::TempDir() + "qh-music-" + std::to_string(::getpid()) + ".ogg";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  auto m = tMusicHandler::initFromUrl(path);
  ASSERT_EQ(m->TRACKAVAILABLE, 1);
  m->start(0.5f, 1);
  ASSERT_TRUE(m->channel);
  m->Update();
  m->stop(0.5f);
  // From volume 0.5, a fade-out at speed 0.5 lands on the first Update; up to four steps are
  // allowed.
  for (int i = 0; i < 4 && m->channel; ++i) m->Update();
  EXPECT_FALSE(m->channel);
  std::remove(path.c_str());

  tAudio::clearHandlerList();
  auto h = tAudio::init(99, 2, {});
  auto sound = platform::loadSoundFromMemory(bytes);
  ASSERT_TRUE(sound);
  h->playSnd(sound, 1, 1);
  // A device may be open (a test may accept OpenAL's null output): the second of silence then
  // plays in real time, on a loaded machine slower still.
  for (int i = 0; i < 3000 && h->anySoundsPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait loop above allows up to 3000 sleeps of 10 ms, about 30 seconds, for the one-second
  // sound to end.
  EXPECT_FALSE(h->anySoundsPlaying());
  h->kill();
}

}  // namespace
}  // namespace audio
