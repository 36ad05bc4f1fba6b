/*
 * Tests the sound handlers and channels against FakeAudio, whose channels record state, volume,
 * rate and sound path. Each test starts with effects volume 8 and an empty handler list. The
 * fixture restores the default gameStats afterwards, so no setting is left over for later tests.
 * The tests cover the pool's turn order, volume clamping and scaling, pause and resume across
 * listed handlers, and how kill and dropped owners take handlers off the list.
 */
#include "audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "services/game_stats.h"
#include "audio/audio_test_support.h"

namespace audio {
namespace {

using testing::FakeAudio;
using testing::FakeChannel;
using State = FakeChannel::State;

class AudioHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    // Setting 8 gives an effects factor of 0.8; the expected volumes below are built from it.
    app::gameStats.sound.effectsVolume = 8;
    tAudio::clearHandlerList();
  }
  void TearDown() override {
    tAudio::clearHandlerList();
    app::gameStats = app::tGameStats();
  }
  FakeAudio fake;
};

TEST_F(AudioHandler, PoolIsUsedInTurnAndCutsOffTheOldestSound) {
  // Four channels: the pointer reads 1, 2, 3, 0, 1 after each call, and the fifth sound reuses
  // channel 0, stopping the first fake channel.
  auto h = tAudio::init(AREA_GUI, 4, {});
  const SoundPtr click = h->GUI()->snd("sndClick");
  ASSERT_TRUE(click);
  std::vector<int> pointers;
  for (int i = 0; i < 5; ++i) {
    h->playSnd(click, 0.5f, 1.25f);
    pointers.push_back(h->chanPtr);
  }
  EXPECT_EQ(pointers, (std::vector<int>{1, 2, 3, 0, 1}));
  ASSERT_EQ(fake.channels.size(), 5u);
  EXPECT_EQ(fake.channels[0]->state, State::Stopped);  // reused by the fifth call
  EXPECT_EQ(h->chan[0].channel.get(), fake.channels[4].get());
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(fake.channels[i]->state, State::Playing);
  // The volume 0.5 times the factor 0.8 gives 0.4.
  EXPECT_FLOAT_EQ(fake.channels[4]->volume, 0.4f);  // 0.5 at effects volume 8
  EXPECT_FLOAT_EQ(fake.channels[4]->rate, 1.25f);
  EXPECT_EQ(fake.channels[4]->soundPath, "zip::data.bnk//sounds/gui/click.ogg");
  EXPECT_TRUE(h->anySoundsPlaying());

  // Volumes are held to 0..1; a missing sound plays nothing and uses no channel.
  h->playSnd(click, 1.5f, 1.0f);
  // 1.5 is held to 1, and 1 times 0.8 gives 0.8.
  EXPECT_FLOAT_EQ(fake.channels.back()->volume, 0.8f);
  h->playSnd(click, std::numeric_limits<float>::quiet_NaN(), 1.0f);
  EXPECT_FLOAT_EQ(fake.channels.back()->volume, 0.0f);
  const int before = h->chanPtr;
  const std::size_t made = fake.channels.size();
  h->playSnd(nullptr, 1.0f, 1.0f);
  EXPECT_EQ(h->chanPtr, before);
  EXPECT_EQ(fake.channels.size(), made);

  // Effects volume 0: silent, but the sound still plays and the pool moves on.
  app::gameStats.sound.effectsVolume = 0;
  h->playSnd(click, 1.0f, 1.0f);
  // An exact comparison is used because 1 times 0 is exactly 0.
  EXPECT_EQ(fake.channels.back()->volume, 0.0f);
  EXPECT_EQ(fake.channels.back()->state, State::Playing);
  EXPECT_NE(h->chanPtr, before);
}

TEST_F(AudioHandler, ChannelVolumeIsClampedAndScaled) {
  auto bank = tAudioBank::create(AREA_GEARS, {});
  tAudioChannel& c = bank->chan("chanGearTurn");
  // setVolume returns before storing anything when no channel is held, so _volume keeps its
  // default of 1.
  c.setVolume(0.3f);  // nothing held: nothing stored
  EXPECT_EQ(c._volume, 1.0f);
  c.play(bank->snd("sndGearTurn"), 1.0f, 1.0f);
  EXPECT_EQ(c._volume, 1.0f);
  EXPECT_FLOAT_EQ(FakeAudio::fake(c.channel)->volume, 0.8f);
  const struct {
    float in, stored;
  } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.5f, 0.5f}};
  for (const auto& k : cases) {
    c.setVolume(k.in);
    EXPECT_EQ(c._volume, k.stored) << k.in;
    // The fake channel receives the stored value times 0.8; for example, 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(FakeAudio::fake(c.channel)->volume, k.stored * 0.8f);
  }
  // play replaces what the channel held; a missing sound leaves it empty.
  auto* first = FakeAudio::fake(c.channel);
  c.play(nullptr, 1.0f, 1.0f);
  EXPECT_EQ(first->state, State::Stopped);
  EXPECT_FALSE(c.channel);
}

TEST_F(AudioHandler, PauseAndResumeReachListedHandlersOnce) {
  auto gui = tAudio::init(AREA_GUI, 2, {});
  auto weather = tAudio::init(AREA_WEATHER, 4, {WEATHER_RAIN, 0});
  auto amulets = tAudio::init(AREA_AMULETS, 4, {});
  gui->playSnd(gui->GUI()->snd("sndClick"), 0.5f, 1.0f);
  gui->playSnd(gui->GUI()->snd("sndError"), 0.5f, 1.0f);
  // A channel that finished gets no resumeFlag at the pause, so the resume below leaves it
  // Finished.
  FakeAudio::fake(gui->chan[1].channel)->finish();  // ended before the pause
  weather->weather()->updateWeather();
  weather->weather()->chan("chanRain").setVolume(0.5f);
  tAudioChannel& turn = amulets->bank->chan("chanTurn");
  turn.play(amulets->bank->snd("sndCentreTurn"), 1.0f, 1.0f);

  tAudio::pauseSounds();
  // The second call finds PAUSED already set and leaves every handler alone.
  tAudio::pauseSounds();
  EXPECT_EQ(gui->PAUSED, 1);
  EXPECT_EQ(FakeAudio::fake(gui->chan[0].channel)->state, State::Paused);
  EXPECT_EQ(FakeAudio::fake(weather->weather()->chan("chanRain").channel)->state, State::Paused);
  EXPECT_TRUE(turn.isPlaying());  // the amulet lock's centre keeps turning
  // Every pool channel is paused, so none counts as playing.
  EXPECT_FALSE(gui->anySoundsPlaying());

  app::gameStats.sound.effectsVolume = 5;  // changed in the pause menu
  tAudio::resumeSounds();
  EXPECT_EQ(gui->PAUSED, 0);
  EXPECT_EQ(FakeAudio::fake(gui->chan[0].channel)->state, State::Playing);
  // The stored 0.5 is applied again at the new setting 5: 0.5 times 0.5 gives 0.25.
  EXPECT_FLOAT_EQ(FakeAudio::fake(gui->chan[0].channel)->volume, 0.25f);
  EXPECT_EQ(FakeAudio::fake(gui->chan[1].channel)->state, State::Finished);
  EXPECT_EQ(FakeAudio::fake(weather->weather()->chan("chanRain").channel)->state, State::Playing);
  EXPECT_FLOAT_EQ(FakeAudio::fake(weather->weather()->chan("chanRain").channel)->volume, 0.25f);
}

TEST_F(AudioHandler, KilledAndClearedHandlersLeaveTheList) {
  auto a = tAudio::init(AREA_CURSE, 8, {});
  // Area 22 gets no bank, yet the handler still has its four pool channels and is listed.
  auto b = tAudio::init(22, 4, {});  // no bank for this area
  EXPECT_FALSE(b->bank);
  EXPECT_EQ(b->maxChannels, 4);
  EXPECT_EQ(tAudio::handlerList().size(), 2u);

  a->bank->updateCurse(3);
  tAudioChannel& loop = a->bank->chan("chanElecLoop");
  ASSERT_TRUE(loop.isPlaying());
  // The loop plays on the bank's own channel, not in the pool, so anySoundsPlaying stays false.
  EXPECT_FALSE(a->anySoundsPlaying());  // looping channels are not looked at
  a->playSnd(a->bank->snd("sndArc", 2), 1.0f, 1.0f);
  auto* arc = FakeAudio::fake(a->chan[0].channel);
  a->kill();
  EXPECT_EQ(arc->state, State::Stopped);
  EXPECT_FALSE(loop.channel);
  // kill releases the bank's sounds, so snd gives null and the playSnd below returns at once.
  EXPECT_FALSE(a->bank->snd("sndExplode"));
  EXPECT_EQ(tAudio::handlerList().size(), 1u);
  a->playSnd(a->bank->snd("sndExplode"), 1, 1);  // a killed handler plays nothing
  tAudio::pauseSounds();                         // and a pause passes it by
  // The killed handler left the list, so the pause never sets its PAUSED flag.
  EXPECT_EQ(a->PAUSED, 0);

  // The list holds only a weak pointer, so dropping the last owner expires the entry and
  // handlerList prunes it.
  b.reset();  // dropped by its owner without kill
  EXPECT_TRUE(tAudio::handlerList().empty());
  auto c = tAudio::init(AREA_HELP, 1, {});
  tAudio::clearHandlerList();
  EXPECT_TRUE(tAudio::handlerList().empty());
}

TEST_F(AudioHandler, KillDuringAPauseStopsThePausedLoops) {
  auto w = tAudio::init(AREA_WEATHER, 4, {WEATHER_FOG, 0});
  w->weather()->updateWeather();
  auto* wind = FakeAudio::fake(w->weather()->chan("chanWind").channel);
  tAudio::pauseSounds();
  // The wind loop is paused, not playing, when kill runs; the test expects it stopped all the
  // same.
  w->kill();
  EXPECT_EQ(wind->state, State::Stopped);
  w->weather()->updateWeather();  // after kill: nothing restarts
  EXPECT_FALSE(w->weather()->chan("chanWind").channel);
}

}  // namespace
}  // namespace audio
