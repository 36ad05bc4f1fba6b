/*
 * Runs a level's countdown as a candle that burns down, held in the shared `candleTimer`. `Create`
 * builds it and `reset` fills it with tenths of a second on a fresh 10 Hz tick timer. `light`
 * starts it burning. Each `Update` then subtracts the pending ticks, recomputes `percent`, and at
 * `_SMOKE_AT` or less adds sparks, speeds up the music and fires one help warning. `Draw` draws
 * the holder's back, the wax stretched to `percent`, then the flames and effects, and for type 2
 * the holder's front.
 */
#include "level/candle_timer.h"

#include <algorithm>
#include <string>

#include "services/globals.h"
#include "services/player.h"
#include "services/screens.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "level/level_parameters.h"
#include "platform/display.h"
#include "platform/random.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"

namespace level {

// Create stops this candle's timer before replacing it.
std::shared_ptr<tCandleTimer> candleTimer;
std::function<void(int id, int force)> candleHelpEvent;

namespace {

// False when there is no current player, so untimed play and no player behave alike here.
bool timedPlayer() { return app::currentPlayer && app::currentPlayer->isTimed == 1; }
bool timeTrial() { return app::globals().gameMode == 1; }
bool adventure() { return app::globals().gameMode == 2; }

using app::asset;

}  // namespace

tCandleTimer::tCandleTimer() = default;
tCandleTimer::~tCandleTimer() = default;

std::shared_ptr<tCandleTimer> tCandleTimer::Create(int type, std::shared_ptr<ui::tScreenFader> fader) {
  if (candleTimer) {
    candleTimer->Timer.stop();
    candleTimer.reset();
  }
  auto candle = std::make_shared<tCandleTimer>();
  candle->candleType = type;
  // The title candle, or any candle made without level parameters, keeps the default place (755,
  // 364).
  if (type != CANDLE_TITLE && levelParameters) {
    candle->x = static_cast<float>(levelParameters->candleTimer.candleX);
    candle->y = static_cast<float>(levelParameters->candleTimer.candleY);
  }
  // Types 1 and 3 stand 150 high, type 2 100; any other type has no body to burn down (the HUD
  // clock still shows the time left).
  if (type == 1 || type == 3) candle->maxHeight = 150;
  // Other types keep 0, so `topY` stays at `y` and the body is drawn with no height.
  if (type == 2) candle->maxHeight = 100;
  candle->loadGraphics(type);
  // 300 tenths, that is 30 seconds left, is the threshold for sparks, faster music and the
  // warning.
  candle->_SMOKE_AT = 300;
  if (fader) candle->fader = std::move(fader);
  // Outside adventure mode `sound` stays empty and lighting is silent.
  if (adventure()) candle->sound = audio::tAudio::init(audio::AREA_CANDLETIMER, 4);
  return candle;
}

float tCandleTimer::faderAlpha() const { return fader ? fader->alpha : 1.0f; }

// Type 3 stands the type-1 candle before the back plate of the type-2 holder, closed below its dish
// (cell 4 of the holder's strip), so it needs both strips. Every other level type (0, the type of a
// level without CANDLETYPE, and 4 to 255) is drawn as the type-1 candle: base, body and cap.
void tCandleTimer::loadGraphics(int type) {
  // Every image pointer then stays empty.
  if (timeTrial()) return;
  platform::setAutoCentreHandle(true);
  // `Draw` uses cell 2 as the base, cell 1 as the body and cell 0 as the cap.
  if (type != CANDLE_TITLE && type != 2)
    imgCandle = platform::loadImageStrip(asset("graphics/candle.png"), 64, 64, 0, 3);
  if (type == 2) imgCandle = platform::loadImageStrip(asset("graphics/candle.png"), 64, 64, 0, 2);
  if (type == 2 || type == 3) {
    // Type 2 takes cells 0 to 3; type 3 takes only cell 4.
    imgCandleHolder = type == 2 ? platform::loadImageStrip(asset("graphics/candleholder.png"), 256, 256, 0, 4)
                                : platform::loadImageStrip(asset("graphics/candleholder.png"), 256, 256, 4, 1);
    platform::setImageHandle(imgCandleHolder, 128, 175);
  }
  imgCandleFlame = platform::loadImageStrip(asset("graphics/candleflame.png"), 64, 64, 0, 36);
  platform::setImageHandle(imgCandleFlame, 32, 56);
  imgWaxDrip = platform::loadImage(asset("graphics/waxdrip.png"));
  platform::setImageHandle(imgWaxDrip, 32, 0);
  imgCandleGlow = platform::loadImage(asset("graphics/candleglow.png"));
  platform::setImageHandle(imgCandleGlow, 64, 72);
  imgCandleSmoke = platform::loadImage(asset("graphics/candlesmoke.png"));
}

ui::tBox tCandleTimer::area() const {
  if (timeTrial() || candleType == CANDLE_TITLE) return {};
  // At half scale: the wax's base hangs 32 below y; the flame, at most 0.75 of its 64 x 64 picture,
  // stands 7 above the wax with its tip 56 above its handle.
  constexpr float kFlame = 0.75f;
  // Example with type 1 at (755, 364): the box is (731, 165) to (779, 396).
  ui::tBox box{x - 32 * kFlame, y - maxHeight - 7 - 56 * kFlame, x + 32 * kFlame, y + 32};
  if (imgCandleHolder) {
    // The holder's 256 x 256 frames, handle (128, 175); type 2 stacks a second one 128 above.
    const float top = y - (candleType == 2 ? 128 : 0) - 175 * 0.5f;
    box = {std::min(box.x0, x - 64), std::min(box.y0, top), std::max(box.x1, x + 64), std::max(box.y1, y + 40.5f)};
  }
  return box;
}

void tCandleTimer::reset(int seconds) {
  Timer.stop();
  // Each tick of the new timer is one tenth of a second.
  Timer = platform::startTickTimer(10);
  timeRemaining = seconds * 10;
  // For example, 90 seconds gives 900 tenths, halved to 450. `maxTime` keeps 900, so `percent`
  // becomes 0.5.
  if (relaxedPlayer()) timeRemaining = static_cast<int>(timeRemaining * 0.5);
  maxTime = seconds * 10;
  percent = 1.0f;
  flame1.size = flame2.size = 0;
  flame1.targetSize = flame2.targetSize = 0.75f;
  candleSmoke = tCandleSmokeEmitter();
  // Re-arms the one-time low-time warning.
  helpFired = 0;
  if (relaxedPlayer()) light(1);
}

// With `instant` 0, the time-trial and relaxed-adventure refusals apply; with 1 they are skipped.
void tCandleTimer::light(std::uint8_t instant) {
  if (instant == 0) {
    if (timeTrial()) return;
    if (adventure() && relaxedPlayer()) return;
  }
  // A candle reset with 0 seconds can never be lit.
  if (timeRemaining <= 0) return;
  burning = 1;
  flame1.targetSize = flame2.targetSize = 0.75f;
  if (instant == 1) {
    flame1.size = flame2.size = 0.75f;
  } else {
    // Gives a spark burst and, where a sound bank exists, the lighting sound at a random factor
    // between 0.9 and 1.1.
    candleSpark.add(*this, 0, 0);
    if (sound && sound->candleTimer()) {
      sound->playSnd(sound->candleTimer()->snd("sndCandleLight"), 0.15f, platform::randomFloatBetween(0.9f, 1.1f));
    }
  }
}

void tCandleTimer::extinguish() {
  // An untimed player's candle stays lit; a second call does nothing.
  if (!timedPlayer() || burning == 0) return;
  burning = 0;
  flame1.targetSize = flame2.targetSize = 0;
  candleSmoke.intensity = 1;
  candleSmoke.targetIntensity = 0;
}

void tCandleTimer::setPause(std::uint8_t flag) { candlePaused = flag; }

void tCandleTimer::Update() {
  // Relaxed play drops the pending ticks every frame, so the candle never burns down.
  if (relaxedPlayer()) Timer.setTicks(0);
  if (burning == 0 || candleType == CANDLE_TITLE || candlePaused == 1) {
    // Ticks that pass while unlit, paused or on the title screen are discarded, not saved for
    // later.
    Timer.setTicks(0);
  } else {
    // All ticks since the last `Update` count at once. With 3 left and 5 ticks, the result is -2.
    timeRemaining -= Timer.ticks();
    Timer.setTicks(0);
    percent = maxTime > 0 ? static_cast<float>(timeRemaining) / static_cast<float>(maxTime) : 0.0f;
    // Also catches negative values and NaN, clamping `percent` to 0.
    if (!(percent > 0)) percent = 0;
    if (timeRemaining <= _SMOKE_AT) {
      candleSpark.add(*this, 1, 1);
      // Only an unchanged rate of 1.0 is raised, so a rate set elsewhere is kept.
      if (audio::musicHandler && audio::musicHandler->targetRate == 1.0f) audio::musicHandler->targetRate = 1.1f;
    }
  }
  if (candleType == CANDLE_TITLE && burning == 1) candleSpark.add(*this, 1, 0);
  flame1.update(*this, 0.3f);
  flame2.update(*this, 0.5f);
  candleGlow.update(*this);
  waxDrip.update(*this);
  candleSmoke.update(*this);
  // `addParticle` applies its own conditions each frame.
  candleSmoke.addParticle(*this);
  candleSpark.update();
  // Fires once per `reset`, only for timed players and only while no front-end screen runs. It
  // picks one of the ids from 920 to 924.
  if (helpFired == 0 && timedPlayer() && timeRemaining <= _SMOKE_AT && !app::runningScreens().frontEnd) {
    helpFired = 1;
    const int id = platform::randomIntBetween(HELP_CANDLE_FIRST, HELP_CANDLE_FIRST + 4);
    if (candleHelpEvent) candleHelpEvent(id, 1);
  }
}

void tCandleTimer::Draw() {
  if (timeTrial()) return;
  const float alpha = faderAlpha();
  // The whole draw state is set because earlier drawing may have left scale, rotation or alpha
  // changed.
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawScale(0.5f, 0.5f);
  platform::setDrawRotation(0);  // upright whatever was drawn before it
  ui::beginHolder("the candle", {}, alpha);
  switch (candleType) {
    case CANDLE_TITLE:
      break;
    case 2:
      ui::drawPiece(imgCandleHolder, x, y, 2);
      ui::drawPiece(imgCandleHolder, x, y - 128, 0);
      break;
    case 3:
      ui::drawPiece(imgCandleHolder, x, y, 0);
      // A handle of (32, 0) hangs the base below `y`.
      platform::setImageHandle(imgCandle, 32, 0);
      ui::drawPiece(imgCandle, x, y, 2);
      break;
    default:  // type 1, and the types drawn as it
      platform::setImageHandle(imgCandle, 32, 0);
      ui::drawPiece(imgCandle, x, y, 2);
      break;
  }
  if (candleType != CANDLE_TITLE) {
    // With the bottom handle, the body rises maxHeight * percent pixels. For example, 150 * 0.5 =
    // 75 gives a scale of 1.171875.
    platform::setDrawScale(0.5f, maxHeight * percent / 64.0f);
    platform::setImageHandle(imgCandle, 32, 64);
    ui::drawPiece(imgCandle, x, y, 1);
    platform::setDrawScale(0.5f, 0.5f);
    ui::drawPiece(imgCandle, topX(), topY(), 0);
  }
  candleGlow.draw(*this);
  // The flame sits 7 above the wax top. Its two layers frame the smoke between them.
  flame1.draw(*this, topX(), topY() - 7);
  candleSmoke.draw(*this);
  flame2.draw(*this, topX(), topY() - 7);
  waxDrip.draw(*this);
  candleSpark.draw(*this);
  // Type 2's front plates go over the flame, so the draw state is set again after the effects.
  if (candleType == 2) {
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawAlpha(alpha);
    platform::setDrawScale(0.5f, 0.5f);
    platform::setDrawRotation(0);
    ui::drawPiece(imgCandleHolder, x, y, 3);
    ui::drawPiece(imgCandleHolder, x, y - 128, 1);
  }
  ui::endHolder();
  // Puts back scale and alpha for whatever draws next.
  platform::setDrawScale(1, 1);
  platform::setDrawAlpha(1);
}

}  // namespace level
