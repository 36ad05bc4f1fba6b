#pragma once
#include <memory>
#include <vector>

#include "platform/image.h"
#include "platform/turned_image.h"

namespace audio {
class tAudio;
}
namespace ui {
class tScreenFader;
}

namespace level {

// Weather bits of WEATHERTYPE; any combination, 0 for none.
inline constexpr int WEATHER_FOG = 1;
inline constexpr int WEATHER_RAIN = 2;
inline constexpr int WEATHER_THUNDER = 4;
inline constexpr int WEATHER_SNOW = 8;

struct tFogParticle {
  float x = 0, y = 0, scale = 0, alpha = 0, angle = 0, rotSpeed = 0, windSpeed = 0;
};

// Three large rotating fog sprites drifting with the wind, entering at the windward edge.
class tWeatherFog {
 public:
  tWeatherFog();
  std::vector<tFogParticle> list;
  platform::ImagePtr img;
  int maxFogParticles = 3;
  float maxAlpha = 0.2f;
  int globalWindDirection = 180;  // degrees; 180 moves left
  float globalWindSpeed = 1;

  // The fog picture, mid-handled; unfiltered it draws at a fraction of the cost on the software
  // canvas, and its soft clouds look much the same.
  void loadPicture(bool filtered);
  void add(bool initial);
  void randomise();
  void update();
  // Each bank is drawn at its turn rounded to a whole degree, from a turned copy made ahead (update
  // starts the next turn's on a helper thread) or else the first time that turn is drawn; the
  // copies of about two turns of each bank are kept.
  void draw(float faderAlpha) const;

 private:
  mutable platform::TurnCache turned_{1, 1600000};
};

// A white flash over the screen with each thunder clap.
class tWeatherThunder {
 public:
  tWeatherThunder();
  int nextThunder = 0;  // frameTimer tick of the next clap
  platform::ImagePtr img;
  float alpha = 0;

  void update();
  void draw(float faderAlpha) const;
};

// Falling particles in a back and a front layer, drawn apart so that the board can lie between them.
template <class Particle>
class tFallingLayers {
 public:
  std::vector<Particle> listBack;
  std::vector<Particle> listFront;

  int count() const { return static_cast<int>(listBack.size() + listFront.size()); }

 protected:
  // Moves every particle with `move`; one below the screen fades by 0.1 a step and goes at 0.
  template <class Move>
  void stepLayers(float screenHeight, Move move) {
    for (std::vector<Particle>* layer : {&listBack, &listFront}) {
      for (auto it = layer->begin(); it != layer->end();) {
        move(*it);
        if (it->y > screenHeight) {
          it->alpha -= 0.1f;
          if (!(it->alpha > 0)) {
            it = layer->erase(it);
            continue;
          }
        }
        ++it;
      }
    }
  }
};

struct tRainParticle {
  float x = 0, y = 0, scale = 0, alpha = 0, angle = 0;
};

// Slanting drops; the larger ones (scale 0.75 and over) in the front layer.
class tWeatherRain : public tFallingLayers<tRainParticle> {
 public:
  tWeatherRain();
  platform::ImagePtr img;
  int maxRainParticles = 20;
  int rainAngle = 100;
  int fallMultiplier = 50;

  void add(bool initial);
  void randomise();
  void update();
  void Draw(float faderAlpha, bool back, bool front) const;
};

struct tSnowParticle {
  float x = 0, y = 0, xSpeed = 0, ySpeed = 0, scale = 0, alpha = 0, angle = 0, rotSpeed = 0, oscillate = 0,
        oscillateSpeed = 0, oscillateAmt = 0, flipAmt = 0, flipSpeed = 0;
};

// Falling, turning flakes; the larger ones (scale over 0.35) in the front layer.
class tWeatherSnow : public tFallingLayers<tSnowParticle> {
 public:
  tWeatherSnow();
  platform::ImagePtr img;
  int maxSnowParticles = 20;
  int windDirection = 0;
  float windSpeed = 0;

  void add(bool initial);
  void randomise();
  void update();
  void Draw(float faderAlpha, bool back, bool front) const;
};

// A screen's weather, built from the weather bits. The owner gives it a sound handler of the
// weather area (`tAudio::init(23, 4)`) where it has one, calls `updateSound` and `Update` each logic
// step, `Draw` each frame and `kill` at clean-up. Without a sound handler the weather is silent:
// thunder flashes without a clap and nothing reaches for a bank.
class tWeather {
 public:
  int weatherTypes = 0;
  std::shared_ptr<tWeatherFog> fog;
  std::shared_ptr<tWeatherRain> rain;
  std::shared_ptr<tWeatherThunder> thunder;
  std::shared_ptr<tWeatherSnow> snow;
  std::shared_ptr<ui::tScreenFader> fader;
  std::shared_ptr<audio::tAudio> sound;
  int weatherActive = 0;

  static std::shared_ptr<tWeather> init(int bits, std::shared_ptr<ui::tScreenFader> fader);
  // Steps the weather bank's rain and wind loops (nothing without a weather bank).
  void updateSound();
  // Stops the weather sound loops (nothing without a sound handler).
  void kill();
  // Switch updating and drawing on or off, resuming or pausing every listed sound handler.
  void weatherOn();
  void weatherOff();
  void Update();
  void Draw(bool back, bool front) const;
};

}  // namespace level
