/*
 * Tests the sound banks against a fake audio backend. Each test creates banks for an area and a
 * weather or pairs context, then checks what the fake recorded: the archive urls it was asked to
 * load, the file behind each sound, which sounds stayed null, which channels exist, and how the
 * per-step update methods move channel volumes. One test also checks every layout against the
 * audio manifest and against the bank each level kind's row names. The fixture owns the fake, and
 * TearDown resets the global game stats after each test.
 */
#include "audio/sound_banks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "services/game_stats.h"
#include "audio/audio_test_support.h"
#include "games/level_kinds.h"

namespace audio {
namespace {

using testing::FakeAudio;
using testing::FakeChannel;

class SoundBanks : public ::testing::Test {
 protected:
  // Some tests raise app::gameStats.sound.effectsVolume, so the global is reset here to keep that
  // value from reaching the next test.
  void TearDown() override { app::gameStats = app::tGameStats(); }
  FakeAudio fake;
};

// Sounds are expected as archive urls, so a bank path "sounds/weather/wind.ogg" is compared as
// "zip::data.bnk//sounds/weather/wind.ogg".
std::string url(const std::string& path) { return "zip::data.bnk//" + path; }

TEST_F(SoundBanks, EveryBankSoundIsInThePack) {
  std::set<std::string> manifest;
  std::ifstream in(std::string(QH_SOURCE_DIR) + "/content/manifest-audio.tsv");
  for (std::string line; std::getline(in, line);) {
    // Only the first tab-separated column of a manifest line is the path; empty lines and lines
    // starting with '#' are skipped.
    if (!line.empty() && line[0] != '#') manifest.insert(line.substr(0, line.find('\t')));
  }
  // An unreadable or empty manifest stops the test here instead of failing once for every sound.
  ASSERT_FALSE(manifest.empty());
  for (const BankLayout& layout : bankLayouts()) {
    for (const BankSound& s : layout.sounds) EXPECT_TRUE(manifest.count(std::string(s.path))) << s.path;
  }
  // Every level kind's bank is among them, as its row gives it.
  for (const games::LevelKind* kind : games::kLevelKinds) {
    // Each level kind's row must match a registered layout by area, bank name and number of
    // sounds.
    const BankLayout* layout = bankLayout(kind->bank.area);
    ASSERT_TRUE(layout) << kind->controller << "'s sound area " << kind->bank.area << " has no bank";
    EXPECT_EQ(layout->name, kind->bank.name) << kind->controller;
    EXPECT_EQ(layout->sounds.size(), kind->bank.sounds.size()) << kind->controller;
  }
}

TEST_F(SoundBanks, BankLoadsItsSoundsAndSkipsMissingOnes) {
  // The second chime is made unloadable, so the sndChime family below still has three entries,
  // with entry 1 null.
  fake.missing.insert(url("sounds/matchthree/chime2.ogg"));
  auto bank = tAudioBank::create(AREA_MATCHTHREE, {});
  ASSERT_TRUE(bank);
  EXPECT_EQ(fake.loaded.size(), 14u);
  EXPECT_EQ(fake.loaded.front(), url("sounds/matchthree/drop.ogg"));
  EXPECT_EQ(bank->sndArray("sndChime").size(), 3u);
  EXPECT_TRUE(bank->snd("sndChime", 0));
  EXPECT_FALSE(bank->snd("sndChime", 1));
  // Family entries follow table order, so index 2 of sndSpark is the third spark file, boost3.ogg.
  EXPECT_EQ(fake.soundPaths[bank->snd("sndSpark", 2).get()], url("sounds/matchthree/boost3.ogg"));
  // Area 22 has no layout, so no bank is created.
  EXPECT_FALSE(tAudioBank::create(22, {}));
}

TEST_F(SoundBanks, WeatherBitsChooseSoundsAndLoops) {
  // Snow alone sets no rain, fog or thunder bit, so nothing is loaded and no channel is made;
  // update and kill then touch no channel.
  auto snow = tAudioBank::create(AREA_WEATHER, {WEATHER_SNOW, 0});
  EXPECT_TRUE(fake.loaded.empty());
  EXPECT_FALSE(snow->hasChan("chanRain"));
  EXPECT_FALSE(snow->hasChan("chanWind"));
  snow->updateWeather();
  snow->kill();
  EXPECT_TRUE(fake.channels.empty());

  auto storm = tAudioBank::create(AREA_WEATHER, {WEATHER_THUNDER, 0});
  EXPECT_EQ(storm->sndArray("sndThunder").size(), 3u);
  EXPECT_FALSE(storm->snd("sndRain"));
  storm->kill();
  // After kill, a family lists no entries at all, not null ones.
  EXPECT_TRUE(storm->sndArray("sndThunder").empty());

  app::gameStats.sound.effectsVolume = 10;
  auto wet = tAudioBank::create(AREA_WEATHER, {WEATHER_RAIN | WEATHER_FOG, 0});
  wet->updateWeather();
  tAudioChannel& rain = wet->chan("chanRain");
  tAudioChannel& wind = wet->chan("chanWind");
  ASSERT_TRUE(rain.channel && wind.channel);
  // The first update starts the loops at volume 0.
  EXPECT_EQ(rain._volume, 0.0f);
  EXPECT_EQ(FakeAudio::fake(wind.channel)->soundPath, url("sounds/weather/wind.ogg"));
  // These are 100 more raises of 0.01. The test expects their float sum to stay just under 1, the
  // 102nd update to land exactly on 1.0, and the channel to take that volume at effects volume 10.
  for (int i = 2; i <= 101; ++i) wet->updateWeather();
  EXPECT_LT(rain._volume, 1.0f);
  wet->updateWeather();  // the 102nd
  EXPECT_EQ(rain._volume, 1.0f);
  EXPECT_EQ(wind._volume, 1.0f);
  EXPECT_EQ(FakeAudio::fake(rain.channel)->volume, 1.0f);
}

TEST_F(SoundBanks, PairsModeChoosesTurnSounds) {
  const struct {
    int mode;
    const char* turn;
  } cases[] = {{1, "sounds/pairs/stoneturn.ogg"},
               {3, "sounds/pairs/stoneturn.ogg"},
               {2, "sounds/pairs/cardturn.ogg"},
               {4, nullptr},
               {0, nullptr}};
  for (const auto& k : cases) {
    // Cleared so that the path lookup only sees sounds of this mode's bank.
    fake.soundPaths.clear();
    // Modes 1 and 3 give the stone turn, mode 2 the card turn, and modes 0 and 4 neither; sndMatch
    // is present in every mode.
    auto bank = tAudioBank::create(AREA_PAIRS, {0, k.mode});
    SCOPED_TRACE(k.mode);
    EXPECT_TRUE(bank->snd("sndMatch"));
    if (k.turn) {
      EXPECT_EQ(fake.soundPaths[bank->snd("sndTurn").get()], url(k.turn));
      EXPECT_TRUE(bank->snd("sndTurnBack"));
    } else {
      EXPECT_FALSE(bank->snd("sndTurn"));
      EXPECT_FALSE(bank->snd("sndTurnBack"));
    }
  }
}

TEST_F(SoundBanks, IncidentalSoundsOfACutScene) {
  fake.missing.insert(url("scenes/sounds/owl.ogg"));
  auto bank = tAudioBank::create(AREA_CUTSCENE, {});
  // owl is missing and is left out; " bell" keeps its leading blank in both the key and the loaded
  // file name.
  bank->cacheIncidentalSounds("door,owl, bell");
  EXPECT_EQ(bank->sndIncidentals.size(), 2u);
  EXPECT_TRUE(bank->sndIncidentals.count("door"));
  EXPECT_TRUE(bank->sndIncidentals.count(" bell"));  // kept as written
  EXPECT_EQ(fake.loaded.back(), url("scenes/sounds/ bell.ogg"));
  // An empty list leaves no incidentals at all.
  bank->cacheIncidentalSounds("");
  EXPECT_TRUE(bank->sndIncidentals.empty());
}

TEST_F(SoundBanks, IncidentalSoundsAreTriedOnceEachAndNotAtAllWhereTheIndexLacksThem) {
  std::vector<std::string> indexed;
  // The index records each url it is asked about and reports only gone.ogg as absent.
  audioBackend().soundIndex = [&] {
    return [&](std::string_view u) {
      indexed.emplace_back(u);
      return u != url("scenes/sounds/gone.ogg");
    };
  };
  auto bank = tAudioBank::create(AREA_CUTSCENE, {});
  // Cleared so that only the incidental loads are counted.
  fake.loaded.clear();
  bank->cacheIncidentalSounds("door,gone,door,,gone,door,");
  // Each distinct name is asked of the index once, in order of first appearance, the empty name
  // included as ".ogg". gone is never loaded, so the map ends with door and "".
  EXPECT_EQ(indexed, (std::vector<std::string>{url("scenes/sounds/door.ogg"), url("scenes/sounds/gone.ogg"),
                                               url("scenes/sounds/.ogg")}));
  EXPECT_EQ(fake.loaded, (std::vector<std::string>{url("scenes/sounds/door.ogg"), url("scenes/sounds/.ogg")}));
  EXPECT_EQ(bank->sndIncidentals.size(), 2u);
}

TEST_F(SoundBanks, AlchemyLoopsFollowTheTubes) {
  app::gameStats.sound.effectsVolume = 10;
  auto bank = tAudioBank::create(AREA_ALCHEMY, {});
  tAudioChannel& boil = bank->chan("chanBoil");
  tAudioChannel& gas = bank->chan("chanGas");
  boil.play(bank->snd("sndBoil"), 0, 1);
  gas.play(bank->snd("sndGas"), 0, 1);
  const struct {
    float temperature, target, steamAt, volume;
  } cases[] = {{40, 100, 60, 0}, {80, 100, 60, 0.5f}, {120, 100, 60, 1}, {60, 60, 60, 0}, {70, 60, 60, 1}};
  for (const auto& k : cases) {
    bank->updateAlchemy(k.temperature, k.target, k.steamAt, true);
    EXPECT_FLOAT_EQ(boil._volume, k.volume) << k.temperature << " " << k.target;
    EXPECT_FALSE(std::isnan(FakeAudio::fake(boil.channel)->volume));
  }
  // Five lit updates raise the hiss from 0 to 0.05.
  EXPECT_NEAR(gas._volume, 0.05f, 1e-5);  // rose 0.01 a step while lit
  // Four unlit steps lower it to about 0.01, so it is still playing when kill stops it.
  for (int i = 0; i < 4; ++i) bank->updateAlchemy(0, 100, 60, false);
  ASSERT_TRUE(gas.channel);
  auto* hiss = FakeAudio::fake(gas.channel);
  bank->kill();  // killed while the hiss fades: stopped at once
  EXPECT_EQ(hiss->state, FakeChannel::State::Stopped);

  auto fading = tAudioBank::create(AREA_ALCHEMY, {});
  tAudioChannel& g = fading->chan("chanGas");
  // Started at 0.02, two unlit steps bring it to 0, releasing the channel within the three
  // allowed.
  g.play(fading->snd("sndGas"), 0.02f, 1);
  auto* h = FakeAudio::fake(g.channel);
  for (int i = 0; i < 3 && g.channel; ++i) fading->updateAlchemy(0, 100, 60, false);
  EXPECT_FALSE(g.channel);
  EXPECT_EQ(h->state, FakeChannel::State::Stopped);
}

TEST_F(SoundBanks, GearsAndCurseLoops) {
  auto gears = tAudioBank::create(AREA_GEARS, {});
  tAudioChannel& turn = gears->chan("chanGearTurn");
  // The gears update only raises a loop that is already playing; it never starts one.
  gears->updateGears();  // nothing plays yet
  EXPECT_FALSE(turn.channel);
  turn.play(gears->snd("sndGearTurn"), 0, 1);
  for (int i = 0; i < 3; ++i) gears->updateGears();
  EXPECT_NEAR(turn._volume, 0.03f, 1e-6);

  auto curse = tAudioBank::create(AREA_CURSE, {});
  tAudioChannel& loop = curse->chan("chanElecLoop");
  curse->updateCurse(0);
  EXPECT_FALSE(loop.channel);
  // Burning blobs start the electric loop at full volume; a later nonzero count keeps the same
  // channel, and a count of 0 stops and releases it.
  curse->updateCurse(2);
  auto* first = FakeAudio::fake(loop.channel);
  ASSERT_TRUE(first);
  EXPECT_EQ(loop._volume, 1.0f);
  curse->updateCurse(1);
  EXPECT_EQ(FakeAudio::fake(loop.channel), first);  // not restarted
  curse->updateCurse(0);
  EXPECT_EQ(first->state, FakeChannel::State::Stopped);
  EXPECT_FALSE(loop.channel);
}

}  // namespace
}  // namespace audio
