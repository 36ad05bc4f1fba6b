/*
 * Runs the per-step update and the drawing of a candle's effects: flame, wax drop, glow, smoke
 * puffs and sparks. Every method takes the owning tCandleTimer by const reference and reads its
 * burning state, time left, smoke threshold, position, pictures and fader; none of them writes to
 * the candle. Updates ease each value toward a target by a fixed amount per call, snapping to the
 * target once close. Each draw sets colour, blend mode, scale, rotation and an alpha multiplied by
 * the candle's fader before it draws. The glow reads flame1's size, so it follows whatever size
 * the flame has at that moment.
 */
#include "level/candle_visuals.h"

#include <cmath>
#include <string>

#include "services/globals.h"
#include "services/player.h"
#include "audio/audio.h"
#include "level/candle_timer.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/random.h"

namespace level {

namespace {

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
int now() { return platform::millisecondsSinceStart(); }

}  // namespace

// With no signed-in player this is false, so the timed behaviour is the default.
bool relaxedPlayer() { return app::currentPlayer && app::currentPlayer->isTimed == 0; }

void tCandleFlame::update(const tCandleTimer& candle, float frameStep) {
  // An unlit candle's flame shrinks to nothing; a title candle that is burning keeps whatever
  // target it already had.
  if (candle.burning == 0) {
    targetSize = 0;
  } else if (candle.candleType != CANDLE_TITLE) {
    // The flame scales with time left over _SMOKE_AT. With _SMOKE_AT 600 and 300 left, r is 0.5
    // and the target is 0.2; with 150 left, r is 0.25 and 0.1 is raised to the 0.2 floor. A zero
    // _SMOKE_AT gives the full 0.4 and avoids dividing by zero.
    const float r = candle._SMOKE_AT != 0 ? clamp01(static_cast<float>(candle.timeRemaining) / candle._SMOKE_AT) : 1.0f;
    targetSize = 0.4f * r;
    if (targetSize < 0.2f) targetSize = 0.2f;
  }
  frame += frameStep;
  // The frame runs from 0 past 35 and then wraps to 0; draw truncates it to pick a strip frame.
  if (frame > 35) frame = 0;
  if (relaxedPlayer()) size = targetSize;
  if (size > targetSize) size -= 0.001f;
  if (size < targetSize) size += 0.005f;
  // Both steps can run in one call, so a small overshoot is caught here. Size 0.398 with target
  // 0.4 steps to 0.403, then snaps to 0.4.
  if (std::fabs(size - targetSize) < 0.005f) size = targetSize;
}

void tCandleFlame::draw(const tCandleTimer& candle, float x, float y) const {
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawAlpha(0.85f * candle.faderAlpha());
  platform::setDrawScale(size, size);
  platform::drawImage(candle.imgCandleFlame, x, y, static_cast<int>(frame));
}

void tWaxDrip::reset(const tCandleTimer& candle) {
  if (candle.burning == 0) {
    // An unlit candle only schedules a drop 2 to 20 s ahead and leaves any current drop as it is.
    nextDripTime = now() + platform::randomIntBetween(2000, 20000);
    return;
  }
  const int t = now();
  // A stored time more than 25 s ahead cannot come from the 2 to 20 s waits set here, so it is
  // treated as stale and a drop starts at once.
  if (t > nextDripTime || t < nextDripTime - 25000) {
    x = candle.x + 4;
    y = candle.topY() - 4;
    targetScale = 0.1f;
    scale = 0;
    speed = platform::randomFloatBetween(0.05f, 0.15f);
    distance = 0;
    targetDistance = static_cast<float>(platform::randomIntBetween(10, 60));
    alpha = 1;
    targetAlpha = 1;
  }
}

void tWaxDrip::update(const tCandleTimer& candle) {
  // A new drop is tried only after the last one has fully faded, and only while percent is above
  // 0.2; reset itself still waits for nextDripTime.
  if (candle.percent > 0.2f && alpha == 0 && targetAlpha == 0) reset(candle);
  if (scale < targetScale) scale += 0.001f;
  if (std::fabs(scale - targetScale) < 0.001f) scale = targetScale;
  // The drop moves only once it has grown to its 0.1 target scale, which takes about 100 steps of
  // 0.001. Its speed is scaled by alpha, so it slows as it fades.
  if (targetScale > 0 && scale == targetScale) {
    y += speed * alpha;
    // The drop stops 3 units above candle.y and starts fading there.
    if (y > candle.y - 3) {
      y = candle.y - 3;
      targetAlpha = 0;
    }
    distance += speed * alpha;
  }
  if (distance >= targetDistance) targetAlpha = 0;
  if (alpha > targetAlpha) {
    alpha -= 0.001f;
    // At 0.001 a step, a full fade from 1 takes about 1000 steps. Reaching the target schedules
    // the next drop, which update then starts through reset.
    if (std::fabs(alpha - targetAlpha) <= 0.001f) {
      alpha = targetAlpha;
      nextDripTime = now() + platform::randomIntBetween(2000, 20000);
    }
  }
}

void tWaxDrip::draw(const tCandleTimer& candle) const {
  // Nothing is drawn before the drop has grown, and a title candle never shows drops.
  if (!(scale > 0) || candle.candleType == CANDLE_TITLE) return;
  platform::setDrawAlpha(alpha * candle.faderAlpha());
  platform::setDrawRotation(0);
  platform::setDrawScale(scale, scale);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::drawImage(candle.imgWaxDrip, x, y, 0);
}

void tCandleGlow::update(const tCandleTimer& candle) {
  const float s = candle.flame1.size;
  // Each step the glow alpha flickers at random between 0.3 and 0.4 of flame1's size; a zero flame
  // gives no glow.
  alpha = platform::randomFloatBetween(0.3f * s, 0.4f * s);
}

void tCandleGlow::draw(const tCandleTimer& candle) const {
  // The glow is drawn at four times the flame's size, in a warm tint, 16 units above the wax top.
  // Colour goes back to white afterwards.
  const float s = 4 * candle.flame1.size;
  platform::setDrawScale(s, s);
  platform::setDrawAlpha(alpha * candle.faderAlpha());
  platform::setDrawColor(255, 235, 180);
  platform::setBlendMode(platform::BlendMode::Light);
  platform::drawImage(candle.imgCandleGlow, candle.topX(), candle.topY() - 16, 0);
  platform::setDrawColor(255, 255, 255);
}

void tCandleSmokeEmitter::addParticle(const tCandleTimer& candle) {
  // Puffs come only once time left is at or below _SMOKE_AT, or when levelStatus is 1.
  if (!(candle.timeRemaining <= candle._SMOKE_AT || candle.levelStatus == 1)) return;
  const int t = now();
  // This uses the same stale-time guard as the wax drop: a wait more than 1 s ahead, beyond the
  // 250 ms maximum, is ignored.
  if (!(t > nextParticleTime || t < nextParticleTime - 1000)) return;
  tCandleSmokeParticle p;
  p.x = candle.topX();
  p.y = candle.topY();
  p.scale = emitterScale;
  p.scaleSpeed = platform::randomFloatBetween(0.0001f, 0.0005f);
  p.alpha = 0;
  p.alphaDir = 1;
  p.angle = platform::randomFloatBetween(0, 359);
  p.rotSpeed = platform::randomFloatBetween(-2, 2);
  p.vSpeed = platform::randomFloatBetween(-0.75f, -0.5f);
  list.push_back(p);
  nextParticleTime = t + platform::randomIntBetween(50, 250);
}

void tCandleSmokeEmitter::update(const tCandleTimer& candle) {
  if (candle.burning == 1) {
    // Intensity rises from 0 at _SMOKE_AT to 1 at no time left. With _SMOKE_AT 600 and 150 left,
    // it is 0.75; a negative time clamps to 1.
    targetIntensity =
        candle._SMOKE_AT != 0 ? clamp01(1 - static_cast<float>(candle.timeRemaining) / candle._SMOKE_AT) : 0.0f;
  } else {
    targetIntensity = 0;
  }
  // Smoke thickens 0.01 a step but thins only 0.001 a step.
  if (intensity < targetIntensity) {
    intensity += 0.01f;
    if (std::fabs(intensity - targetIntensity) <= 0.01f) intensity = targetIntensity;
  }
  if (intensity > targetIntensity) {
    intensity -= 0.001f;
    if (std::fabs(intensity - targetIntensity) < 0.01f) intensity = targetIntensity;
  }
  for (auto it = list.begin(); it != list.end();) {
    tCandleSmokeParticle& p = *it;
    p.y += p.vSpeed;
    p.scale += p.scaleSpeed;
    p.angle += p.rotSpeed;
    if (p.alphaDir == 1) {
      p.alpha += 0.01f;
      // A puff fades in up to 0.75 of the intensity at that moment, then fades out. With intensity
      // 0, the first step caps alpha at 0 and turns the puff around, and the next step erases it.
      if (p.alpha >= 0.75f * intensity) {
        p.alpha = 0.75f * intensity;
        p.alphaDir = 0;
      }
    } else {
      p.alpha -= 0.01f;
      if (p.alpha <= 0.01f) {
        // erase returns the next element, so the ++it below is skipped.
        it = list.erase(it);
        continue;
      }
    }
    ++it;
  }
}

void tCandleSmokeEmitter::draw(const tCandleTimer& candle) const {
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawScale(1, 1);
  platform::setDrawRotation(0);
  for (const tCandleSmokeParticle& p : list) {
    platform::setDrawScale(p.scale, p.scale);
    platform::setDrawAlpha(p.alpha * candle.faderAlpha());
    platform::setDrawRotation(p.angle);
    platform::drawImage(candle.imgCandleSmoke, p.x, p.y - 12, 0);
  }
  platform::setDrawRotation(0);
}

tCandleSparks::tCandleSparks() {
  imgSpark = platform::loadImage(std::string(app::assetPrefix) + "graphics/twinkle1.png");
  platform::midHandleImage(imgSpark);
}

void tCandleSparks::add(const tCandleTimer& candle, std::uint8_t falling, std::uint8_t audible) {
  const float sx = candle.topX();
  const float sy = candle.topY() - 8;
  if (falling == 0) {
    for (int i = 0; i < 6; ++i) {
      tCandleSpark s;
      s.x = sx;
      s.y = sy;
      s.alpha = platform::randomFloatBetween(0.5f, 1);
      s.xSpeed = platform::randomFloatBetween(-0.5f, 0.5f);
      s.ySpeed = platform::randomFloatBetween(-1.5f, -0.5f);
      s.rotSpeed = platform::randomFloatBetween(-10, 10);
      s.angle = static_cast<float>(platform::randomIntBetween(0, 359));
      s.quick = 0;
      list.push_back(s);
    }
    return;
  }
  // A falling spark appears on one call in 50 on average.
  if (platform::randomIntBetween(1, 50) != 1) return;
  tCandleSpark s;
  s.x = sx;
  s.y = sy;
  s.alpha = platform::randomFloatBetween(0.1f, 1);
  s.xSpeed = 0;
  s.ySpeed = platform::randomFloatBetween(-3, -1);
  s.rotSpeed = platform::randomFloatBetween(-10, 10);
  s.angle = static_cast<float>(platform::randomIntBetween(0, 359));
  s.quick = 1;
  list.push_back(s);
  if (audible == 1 && candle.sound && candle.sound->candleTimer()) {
    const float volume = platform::randomFloatBetween(0.3f, 1);
    const float rate = platform::randomFloatBetween(0.8f, 1.2f);
    candle.sound->playSnd(candle.sound->candleTimer()->snd("sndSpark"), volume, rate);
  }
}

void tCandleSparks::update() {
  for (auto it = list.begin(); it != list.end();) {
    tCandleSpark& s = *it;
    s.x += s.xSpeed;
    // Gravity adds 0.03 a step up to a fall speed of 3. At 0.02 a step, a spark at alpha 1 lasts
    // about 50 steps.
    s.ySpeed += 0.03f;
    if (s.ySpeed > 3) s.ySpeed = 3;
    s.y += s.ySpeed;
    s.angle += s.rotSpeed;
    s.alpha -= 0.02f;
    if (s.alpha < 0.01f) {
      it = list.erase(it);
    } else {
      ++it;
    }
  }
}

void tCandleSparks::draw(const tCandleTimer& candle) const {
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawColor(255, 255, 255);
  for (const tCandleSpark& s : list) {
    // Quick sparks draw at half their alpha as scale and burst sparks at twice it, so both shrink
    // as they fade.
    const float k = s.quick == 1 ? s.alpha * 0.5f : s.alpha * 2;
    platform::setDrawScale(k, k);
    platform::setDrawAlpha(s.alpha * candle.faderAlpha());
    platform::setDrawRotation(s.angle);
    platform::drawImage(imgSpark, s.x, s.y, 0);
  }
  platform::setDrawRotation(0);
}

}  // namespace level
