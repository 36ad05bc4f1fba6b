#pragma once
#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace level {

class tCandleTimer;

// The hand-made effects that dress a burning candle: two flame layers, a wax drop, a glow, smoke and
// sparks. The candle owns them, updates them once per logic step and draws them from its own draw;
// each reads the candle it belongs to (position, height, time left, pictures, fader, sound bank).
// Rates are per logic step; "now" is the platform's millisecond clock.

class tCandleFlame {
 public:
  float frame = 0;
  float size = 0;
  float targetSize = 0;

  // Eases `size` toward the target (up 0.005, down 0.001 a step; at once in relaxed play) and steps
  // the 36-frame animation by `frameStep`.
  void update(const tCandleTimer& candle, float frameStep);
  void draw(const tCandleTimer& candle, float x, float y) const;
};

class tWaxDrip {
 public:
  int nextDripTime = 0;  // millisecond clock
  float scale = 0;
  float targetScale = 0;
  float speed = 0;
  float distance = 0;
  float targetDistance = 0;
  float alpha = 0;
  float targetAlpha = 0;
  float x = 0;
  float y = 0;

  // Starts a drop at the top of the wax once the wait is over (or the stored time is stale); an
  // unlit candle only draws a new wait.
  void reset(const tCandleTimer& candle);
  void update(const tCandleTimer& candle);
  void draw(const tCandleTimer& candle) const;
};

class tCandleGlow {
 public:
  float alpha = 0;

  void update(const tCandleTimer& candle);
  void draw(const tCandleTimer& candle) const;
};

struct tCandleSmokeParticle {
  float x = 0;
  float y = 0;
  float alpha = 0;
  std::uint8_t alphaDir = 1;
  float scale = 0;
  float scaleSpeed = 0;
  float angle = 0;
  float rotSpeed = 0;
  float vSpeed = 0;
};

class tCandleSmokeEmitter {
 public:
  std::vector<tCandleSmokeParticle> list;
  int nextParticleTime = 0;  // millisecond clock
  float intensity = 0;
  float targetIntensity = 0;
  float emitterScale = 0.1f;

  // Emits one puff at the top of the wax when time is low (or the level was won) and the wait since
  // the last puff (50 to 250 ms) is over.
  void addParticle(const tCandleTimer& candle);
  void update(const tCandleTimer& candle);
  void draw(const tCandleTimer& candle) const;
};

struct tCandleSpark {
  float x = 0;
  float y = 0;
  float xSpeed = 0;
  float ySpeed = 0;
  float alpha = 0;
  float angle = 0;
  float rotSpeed = 0;
  std::uint8_t quick = 0;
};

class tCandleSparks {
 public:
  // Loads "graphics/twinkle1.png" (centred handle).
  tCandleSparks();

  platform::ImagePtr imgSpark;
  std::vector<tCandleSpark> list;

  // falling 0: a burst of six sparks (lighting). falling 1: one quick spark with chance 1 in 50,
  // with the spark sound when `audible` is 1 and the candle has a sound bank.
  void add(const tCandleTimer& candle, std::uint8_t falling, std::uint8_t audible);
  void update();
  void draw(const tCandleTimer& candle) const;
};

// True when the signed-in player plays untimed.
bool relaxedPlayer();

}  // namespace level
