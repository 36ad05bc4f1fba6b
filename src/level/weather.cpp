/*
 * Runs a screen's weather: drifting fog banks, falling rain and snow, and thunder flashes with
 * claps. Each is stepped once per logic update and drawn at the fader's alpha. tWeather::init
 * creates only the parts its bits ask for. Update steps each part and schedules claps by frame
 * ticks. Draw draws them in the order thunder, rain, fog, snow, with back and front choosing the
 * particle layers. Each part adds at most one particle per update until it is back at its maximum.
 */
#include "level/weather.h"

#include <cmath>
#include <string>

#include "services/globals.h"
#include "audio/audio.h"
#include "platform/display.h"
#include "platform/random.h"
#include "ui/fader.h"

namespace level {

namespace {

constexpr float kWidth = 800;
constexpr float kHeight = 600;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

float sinDegrees(float a) { return std::sin(a * kDegrees); }
float cosDegrees(float a) { return std::cos(a * kDegrees); }
using app::asset;
using platform::randomFloatBetween;

// Draws both layers white and alpha-blended, each particle turned by its angle and faded by its alpha
// and `faderAlpha`; `place` sets its scale and draws it.
template <class Particle, class Place>
void drawFallingLayers(const tFallingLayers<Particle>& layers, float faderAlpha, bool back, bool front, Place place) {
  // Colour and blend are set once per call; rotation and alpha are set per particle, and place
  // sets the scale.
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Alpha);
  auto drawLayer = [&](const std::vector<Particle>& layer) {
    for (const Particle& p : layer) {
      platform::setDrawRotation(p.angle);
      platform::setDrawAlpha(p.alpha * faderAlpha);
      place(p);
    }
  };
  if (back) drawLayer(layers.listBack);
  if (front) drawLayer(layers.listFront);
}

}  // namespace

tWeatherThunder::tWeatherThunder() {
  img = platform::loadImage(asset("graphics/fx_lightning.png"));
  platform::setImageHandle(img, 0, 0);
}

void tWeatherThunder::update() {
  // A clap sets alpha to 0.05–0.2, so at 0.01 a step the flash lasts 5 to 20 updates.
  alpha -= 0.01f;
  if (alpha < 0) alpha = 0;
}

void tWeatherThunder::draw(float faderAlpha) const {
  if (!(alpha > 0)) return;
  platform::setDrawAlpha(alpha * faderAlpha);
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setDrawScale(1, 1);
  platform::drawImageRect(img, 0, 0, kWidth, kHeight, 0);
}

tWeatherFog::tWeatherFog() {
  loadPicture(true);
  randomise();
}

void tWeatherFog::loadPicture(bool filtered) {
  img = platform::loadImage(asset("graphics/fx_fog.png"),
                            filtered ? platform::ImageFlags::Default : platform::ImageFlags::Masked);
  platform::midHandleImage(img);
}

// Initial banks start anywhere across the screen at full alpha; later ones start transparent
// beyond the windward edge and fade in.
void tWeatherFog::add(bool initial) {
  tFogParticle p;
  p.scale = randomFloatBetween(1, 2);
  p.angle = randomFloatBetween(0, 359);
  p.alpha = 0;
  p.rotSpeed = randomFloatBetween(-0.1f, 0.1f);
  p.windSpeed = randomFloatBetween(globalWindSpeed * 0.75f, globalWindSpeed * 1.5f);
  if (initial) {
    p.x = randomFloatBetween(0, kWidth);
    p.alpha = maxAlpha;
  } else if (globalWindDirection == 180) {
    // Wind 180 moves banks left, so new ones enter from the right, 128 × scale past the edge (128
    // to 256 for scale 1 to 2).
    p.x = kWidth + 128 * p.scale;
  } else if (globalWindDirection == 0) {
    p.x = 0 - 128 * p.scale;
  }
  p.y = randomFloatBetween(0, kHeight);
  list.push_back(p);
}

void tWeatherFog::randomise() {
  list.clear();
  for (int i = 0; i < maxFogParticles; ++i) add(true);
}

void tWeatherFog::update() {
  // Wind 180 gives dx -1 and dy about 0, so each bank drifts left by its windSpeed per update.
  const float dx = cosDegrees(static_cast<float>(globalWindDirection));
  const float dy = sinDegrees(static_cast<float>(globalWindDirection));
  for (auto it = list.begin(); it != list.end();) {
    tFogParticle& p = *it;
    p.angle += p.rotSpeed;
    p.x += dx * p.windSpeed;
    p.y += dy * p.windSpeed;
    bool inside = true;
    // A bank counts as inside until it is 128 × scale past the leeward edge; only directions 0 and
    // 180 test an edge.
    if (globalWindDirection == 0) inside = p.x <= kWidth + 128 * p.scale;
    if (globalWindDirection == 180) inside = p.x >= 0 - 128 * p.scale;
    if (inside) {
      // At 0.01 a step, a bank fades from 0 to maxAlpha 0.2 in 20 updates, and out again over
      // about as many once outside.
      p.alpha += 0.01f;
      if (p.alpha > maxAlpha) p.alpha = maxAlpha;
    } else {
      p.alpha -= 0.01f;
      if (!(p.alpha > 0)) {
        it = list.erase(it);
        continue;
      }
    }
    // The next whole-degree turn it reaches is made ahead, so its draw finds it made.
    if (p.rotSpeed != 0) {
      const float next = turned_.steppedAngle(p.angle) + (p.rotSpeed > 0 ? 1.0f : -1.0f);
      turned_.makeAhead(img, 0, next, p.scale, platform::BlendMode::Alpha);
    }
    ++it;
  }
  // At most one bank is added per update, so a departed bank is replaced one step at a time.
  if (static_cast<int>(list.size()) < maxFogParticles) add(false);
}

void tWeatherFog::draw(float faderAlpha) const {
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Alpha);
  for (const tFogParticle& p : list) {
    platform::setDrawAlpha(p.alpha * faderAlpha);
    turned_.draw(img, p.x, p.y, 0, p.angle, p.scale);
  }
}

tWeatherRain::tWeatherRain() {
  img = platform::loadImage(asset("graphics/fx_rain.png"), platform::ImageFlags::None);
  platform::setImageHandle(img, 64, 32);
  for (int i = 0; i < maxRainParticles; ++i) add(true);
}

void tWeatherRain::add(bool initial) {
  tRainParticle p;
  p.scale = randomFloatBetween(0.5f, 1);
  p.angle = static_cast<float>(rainAngle);
  p.alpha = 1;
  p.x = randomFloatBetween(0, kWidth);
  // New drops start at the top, while initial ones are spread over the screen; scale 0.75 or more
  // goes to the front layer.
  p.y = initial ? randomFloatBetween(0, kHeight) : 0;
  (p.scale >= 0.75f ? listFront : listBack).push_back(p);
}

void tWeatherRain::randomise() {
  listBack.clear();
  listFront.clear();
  for (int i = 0; i < maxRainParticles; ++i) add(true);
}

void tWeatherRain::update() {
  stepLayers(kHeight, [this](tRainParticle& p) {
    // At the default angle 100, a drop of scale 1 moves 50 a step: about -8.7 in x and 49.2 in y.
    const float step = p.scale * static_cast<float>(fallMultiplier);
    p.x += cosDegrees(p.angle) * step;
    p.y += sinDegrees(p.angle) * step;
    // Drops leaving a side wrap to the other side; only the bottom removes them, after stepLayers
    // fades them over 10 steps.
    if (p.x < 0) p.x = kWidth;
    else if (p.x > kWidth) p.x = 0;
  });
  if (count() < maxRainParticles) add(false);
}

void tWeatherRain::Draw(float faderAlpha, bool back, bool front) const {
  drawFallingLayers(*this, faderAlpha, back, front, [this](const tRainParticle& p) {
    platform::setDrawScale(p.scale, p.scale);
    platform::drawImage(img, p.x, p.y, 0);
  });
}

tWeatherSnow::tWeatherSnow() {
  img = platform::loadImageStrip(asset("graphics/fx_snow.png"), 64, 64, 0, 9);
  platform::midHandleImage(img);
  for (int i = 0; i < maxSnowParticles; ++i) add(true);
}

void tWeatherSnow::add(bool initial) {
  tSnowParticle p;
  p.xSpeed = 0;
  p.ySpeed = randomFloatBetween(1, 3);
  // ySpeed 1–3 gives scale 1/6 to 1/2, so faster flakes are larger; the front layer takes scale
  // over 0.35, which means ySpeed over 2.1.
  p.scale = p.ySpeed / 3 / 2;
  p.alpha = 1;
  p.rotSpeed = randomFloatBetween(1, 3);
  if (platform::randomIntBetween(0, 1) == 1) p.rotSpeed = -p.rotSpeed;
  p.x = randomFloatBetween(0, kWidth);
  p.y = initial ? randomFloatBetween(0, kHeight) : 0;
  p.flipAmt = randomFloatBetween(-1, 1);
  p.flipSpeed = randomFloatBetween(0.001f, 0.01f);
  // Sway amplitude and rate grow with size: scale 0.5 sways ±12.5, advancing 5 degrees a step.
  p.oscillateAmt = 25 * p.scale;
  p.oscillateSpeed = 10 * p.scale;
  p.oscillate = randomFloatBetween(0, 360);
  (p.scale > 0.35f ? listFront : listBack).push_back(p);
}

void tWeatherSnow::randomise() {
  listBack.clear();
  listFront.clear();
  for (int i = 0; i < maxSnowParticles; ++i) add(true);
}

void tWeatherSnow::update() {
  // With the fog's defaults copied in by init (direction 180, speed 1), flakes drift 1 left per
  // step.
  const float wind = windSpeed != 0 ? cosDegrees(static_cast<float>(windDirection)) * windSpeed : 0.0f;
  stepLayers(kHeight, [wind](tSnowParticle& p) {
    p.x += wind + p.xSpeed;
    p.y += p.ySpeed;
    p.angle += p.rotSpeed;
    const float margin = 64 * p.scale;
    if (p.x < 0 - margin) p.x = kWidth + margin;
    else if (p.x > kWidth + margin) p.x = 0 - margin;
    // flipAmt bounces between -1 and 1 and serves as the vertical scale, so the flake seems to
    // turn over; reaching either end clamps it and reverses flipSpeed.
    if (p.flipSpeed > 0) {
      p.flipAmt += p.flipSpeed;
      if (p.flipAmt >= 1) {
        p.flipAmt = 1;
        p.flipSpeed = 0 - p.flipSpeed;
      }
    }
    if (p.flipSpeed < 0) {
      p.flipAmt += p.flipSpeed;
      if (!(p.flipAmt > -1)) {
        p.flipAmt = -1;
        p.flipSpeed = std::fabs(p.flipSpeed);
      }
    }
    p.oscillate += p.oscillateSpeed;
  });
  if (count() < maxSnowParticles) add(false);
}

void tWeatherSnow::Draw(float faderAlpha, bool back, bool front) const {
  drawFallingLayers(*this, faderAlpha, back, front, [this](const tSnowParticle& p) {
    platform::setDrawScale(p.scale, p.scale * p.flipAmt);
    // The sway is added only when drawing; p.x keeps the flake's course.
    platform::drawImage(img, p.x + cosDegrees(p.oscillate) * p.oscillateAmt, p.y, 0);
  });
}

std::shared_ptr<tWeather> tWeather::init(int bits, std::shared_ptr<ui::tScreenFader> fader) {
  auto w = std::make_shared<tWeather>();
  w->weatherTypes = bits;
  if (bits & WEATHER_FOG) w->fog = std::make_shared<tWeatherFog>();
  if (bits & WEATHER_RAIN) w->rain = std::make_shared<tWeatherRain>();
  if (bits & WEATHER_THUNDER) {
    w->thunder = std::make_shared<tWeatherThunder>();
    // The first clap comes 50 to 100 ticks after creation.
    w->thunder->nextThunder = app::frameTimer().ticks() + platform::randomIntBetween(5, 10) * 10;
  }
  if (bits & WEATHER_SNOW) {
    w->snow = std::make_shared<tWeatherSnow>();
    // Snow takes its wind from the fog only when fog is also on; otherwise it falls straight down.
    if (w->fog) {
      w->snow->windDirection = w->fog->globalWindDirection;
      w->snow->windSpeed = w->fog->globalWindSpeed;
    }
  }
  w->fader = std::move(fader);
  w->weatherActive = 1;
  return w;
}

void tWeather::updateSound() {
  if (sound && sound->weather()) sound->weather()->updateWeather();
}

void tWeather::kill() {
  if (sound && sound->weather()) sound->weather()->kill();
}

void tWeather::weatherOn() {
  weatherActive = 1;
  audio::tAudio::resumeSounds();
}

void tWeather::weatherOff() {
  weatherActive = 0;
  audio::tAudio::pauseSounds();
}

void tWeather::Update() {
  if (weatherActive == 0) return;
  if (fog) fog->update();
  if (rain) rain->update();
  if (thunder) {
    thunder->update();
    const int ticks = app::frameTimer().ticks();
    if (ticks >= thunder->nextThunder) {
      // Later claps come 200 to 400 ticks apart.
      thunder->nextThunder = ticks + platform::randomIntBetween(20, 40) * 10;
      const float rate = randomFloatBetween(0.8f, 1.1f);
      const float volume = randomFloatBetween(0.8f, 1);
      const int k = platform::randomIntBetween(0, 2);
      // Without a weather bank the clap is silent, but the flash below still happens.
      if (sound && sound->weather())
        sound->playSnd(sound->weather()->snd("sndThunder", static_cast<std::size_t>(k)), volume, rate);
      thunder->alpha = randomFloatBetween(0.05f, 0.2f);
    }
  }
  if (snow) snow->update();
}

void tWeather::Draw(bool back, bool front) const {
  if (weatherActive == 0) return;
  const float a = fader ? fader->alpha : 1.0f;
  // Thunder and fog are drawn only with the front layer; rain and snow draw whichever layers are
  // asked for.
  if (thunder && front) thunder->draw(a);
  if (rain) rain->Draw(a, back, front);
  if (fog && front) fog->draw(a);
  if (snow) snow->Draw(a, back, front);
  // Leaves rotation at 0 for later drawing, since the particles set their own.
  platform::setDrawRotation(0);
}

}  // namespace level
