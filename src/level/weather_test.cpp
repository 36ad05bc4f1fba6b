#include "level/weather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "services/globals.h"
#include "audio/audio.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/random.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"

namespace level {
namespace {

class WeatherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading and drawing change the image layer's switches and the drawing state; both are put back.
    autoCentre_ = platform::autoCentreHandle();
    drawState_ = platform::getDrawState();
    wasVirtual_ = platform::virtualClockInUse();
    platform::useVirtualClock(true);
    platform::seedRandom(3);
    app::frameTimer().setTicks(0);
  }
  void TearDown() override {
    platform::useVirtualClock(wasVirtual_);
    platform::setAutoCentreHandle(autoCentre_);
    platform::setDrawState(drawState_);
  }
  bool wasVirtual_ = false;
  bool autoCentre_ = false;
  platform::DrawState drawState_;
};

TEST_F(WeatherTest, NoBitsNoWeather) {
  auto w = tWeather::init(0, nullptr);
  EXPECT_FALSE(w->fog || w->rain || w->thunder || w->snow);
  w->Update();
  w->Draw(true, true);
  w->updateSound();
  w->kill();
}

TEST_F(WeatherTest, SnowDriftsWithTheFogsWindOnly) {
  auto both = tWeather::init(WEATHER_FOG | WEATHER_SNOW, nullptr);
  auto alone = tWeather::init(WEATHER_SNOW, nullptr);
  auto xs = [](const tWeatherSnow& s) {
    std::vector<float> out;
    for (const auto* layer : {&s.listBack, &s.listFront})
      for (const tSnowParticle& p : *layer) out.push_back(p.x);
    return out;
  };
  const std::vector<float> before = xs(*both->snow), beforeAlone = xs(*alone->snow);
  both->Update();
  alone->Update();
  const std::vector<float> after = xs(*both->snow), afterAlone = xs(*alone->snow);
  ASSERT_EQ(before.size(), 20u);
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] > 0) {
      EXPECT_NEAR(after[i], before[i] - 1, 1e-3f) << i;  // not wrapping at the edge
    }
    EXPECT_FLOAT_EQ(afterAlone[i], beforeAlone[i]) << i;
  }
}

TEST_F(WeatherTest, RainWrapsAndEveryKindKeepsItsCount) {
  auto w = tWeather::init(WEATHER_FOG | WEATHER_RAIN | WEATHER_SNOW, nullptr);
  auto& layer = w->rain->listBack.empty() ? w->rain->listFront : w->rain->listBack;
  layer.front().x = 1;
  layer.front().y = 10;
  w->rain->update();
  EXPECT_FLOAT_EQ(layer.front().x, 800);
  // Removals are made up one a step, so the counts dip briefly and never pass their maxima.
  std::size_t fewestDrops = 20, fewestFlakes = 20;
  for (int i = 0; i < 2000; ++i) {
    w->Update();
    const std::size_t drops = w->rain->listBack.size() + w->rain->listFront.size();
    const std::size_t flakes = w->snow->listBack.size() + w->snow->listFront.size();
    ASSERT_LE(drops, 20u);
    ASSERT_LE(flakes, 20u);
    ASSERT_LE(w->fog->list.size(), 3u);
    fewestDrops = std::min(fewestDrops, drops);
    fewestFlakes = std::min(fewestFlakes, flakes);
  }
  EXPECT_GE(fewestDrops, 15u);
  EXPECT_GE(fewestFlakes, 15u);
  for (const tRainParticle& p : w->rain->listFront) EXPECT_GE(p.scale, 0.75f);
  for (const tSnowParticle& p : w->snow->listBack) EXPECT_LE(p.scale, 0.35f);
}

// Thunder claps on frameTimer ticks; without a weather bank it flashes silently.
TEST_F(WeatherTest, ThunderFlashesAndFades) {
  auto w = tWeather::init(WEATHER_THUNDER, nullptr);
  EXPECT_GE(w->thunder->nextThunder, 50);
  EXPECT_LE(w->thunder->nextThunder, 100);
  w->sound = audio::tAudio::init(audio::AREA_CANDLETIMER, 1);  // a handler without the weather bank
  app::frameTimer().setTicks(w->thunder->nextThunder);
  w->Update();
  EXPECT_GE(w->thunder->alpha, 0.05f);
  EXPECT_LE(w->thunder->alpha, 0.2f);
  const int next = w->thunder->nextThunder - app::frameTimer().ticks();
  EXPECT_GE(next, 200);
  EXPECT_LE(next, 400);
  for (int i = 0; i < 20; ++i) w->Update();
  EXPECT_FLOAT_EQ(w->thunder->alpha, 0.0f);
  w->updateSound();
  w->kill();
  w->sound->kill();

  w->weatherOff();
  app::frameTimer().setTicks(w->thunder->nextThunder);
  w->Update();
  EXPECT_FLOAT_EQ(w->thunder->alpha, 0.0f);  // switched off: nothing runs
  w->weatherOn();
}

// One frame of each weather, drawn from the content pack through the harness.
TEST_F(WeatherTest, EachWeatherDrawsAFrame) {
  const std::filesystem::path build = QH_BUILD_DIR;
  if (!std::filesystem::exists(build / "data.bnk")) GTEST_SKIP() << "no content pack";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(build);
  platform::setArchivePassword("data.bnk", platform::dataArchivePassword());
  {
    platform::Harness harness(platform::HarnessOptions{});
    // A display another test left open is used as it is (reopening leaks inside the video driver).
    if (!platform::displayOpen()) {
      ASSERT_TRUE(platform::openDisplay(800, 600));
    }
    auto litPixels = [](int bits) {
      auto w = tWeather::init(bits, nullptr);
      if (w->thunder) app::frameTimer().setTicks(w->thunder->nextThunder);
      w->Update();
      platform::setClearColor(0, 0, 0);
      platform::clearScreen();
      w->Draw(true, true);
      platform::presentFrame(0);
      platform::Pixmap frame = platform::captureFrame();
      int lit = 0;
      for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2) lit += (frame.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
      return lit;
    };
    EXPECT_EQ(litPixels(0), 0);
    for (int bits : {WEATHER_FOG, WEATHER_RAIN, WEATHER_THUNDER, WEATHER_SNOW}) {
      EXPECT_GT(litPixels(bits), 100) << "weather " << bits;
    }
    // The display stays open for the rest of the run (closing it leaks inside the video driver).
  }
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace level
