#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "level/candle_visuals.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "ui/widget_shapes.h"

namespace audio {
class tAudio;
}
namespace ui {
class tScreenFader;
}

namespace level {

// Candle types of the level files; -1 is the title screen's decorative candle. A level candle of
// any other type counts down like the others but draws nothing (there are no pictures for it).
inline constexpr int CANDLE_TITLE = -1;
inline constexpr int HELP_CANDLE_FIRST = 920;  // low-time warnings 920..924

// The adventure countdown drawn as a burning candle, in tenths of a second on its own 10 Hz tick
// timer. A level screen creates it (`Create`), resets it to the level's candle time, lights it at
// the first move, updates and draws it, and puts it out at the end; the screen decides failure from
// `timeRemaining`, which may go below 0 by one step's ticks. Relaxed play shows it lit at half
// height for ever. In time-trial play it loads and draws nothing.
class tCandleTimer {
 public:
  tCandleTimer();
  ~tCandleTimer();
  tCandleTimer(const tCandleTimer&) = delete;
  tCandleTimer& operator=(const tCandleTimer&) = delete;

  platform::ImagePtr imgCandle;
  platform::ImagePtr imgCandleFlame;
  platform::ImagePtr imgWaxDrip;
  platform::ImagePtr imgCandleGlow;
  platform::ImagePtr imgCandleSmoke;
  platform::ImagePtr imgCandleHolder;
  std::uint8_t levelStatus = 0;  // the owner's outcome once the level ends (1 won)
  int candleType = 0;
  std::uint8_t burning = 0;
  float x = 755;
  float y = 364;
  float maxHeight = 0;
  float percent = 1.0f;
  // The countdown's tick source; the pause screen saves and restores its pending count.
  platform::TickTimer Timer{1};
  tCandleFlame flame1;
  tCandleFlame flame2;
  tWaxDrip waxDrip;
  tCandleGlow candleGlow;
  tCandleSmokeEmitter candleSmoke;
  tCandleSparks candleSpark;
  std::shared_ptr<ui::tScreenFader> fader;
  float _SMOKE_AT = 0;
  std::uint8_t candlePaused = 0;
  std::uint8_t helpFired = 0;
  int timeRemaining = 0;
  int maxTime = 0;
  std::shared_ptr<audio::tAudio> sound;  // the candle bank (area 21), adventure mode only

  // A new candle of `type`, placed at the level's CANDLEX/CANDLEY (the title candle keeps its own
  // place); stops the tick timer of the candle `candleTimer` holds and empties it. The caller
  // stores the result in `candleTimer`.
  static std::shared_ptr<tCandleTimer> Create(int type, std::shared_ptr<ui::tScreenFader> fader);
  void loadGraphics(int type);
  void Draw();
  void light(std::uint8_t instant);
  void extinguish();
  // A full, unlit candle of `seconds` (relaxed play: lit, half the time, never burning down).
  void reset(int seconds);
  void setPause(std::uint8_t flag);
  void Update();

  // The top of the wax.
  float topX() const { return x; }
  float topY() const { return y - maxHeight * percent; }
  // What its pictures cover at full height, the holder and the flame at its largest included; empty
  // where it draws nothing.
  ui::tBox area() const;
  // Alpha of the owner's fader (1 without one).
  float faderAlpha() const;
};

// The current level's candle; each level screen's initialise replaces it.
extern std::shared_ptr<tCandleTimer> candleTimer;

// The help system's fireEvent(id, force), used for the low-time warning; empty until the help
// system is made.
extern std::function<void(int id, int force)> candleHelpEvent;

}  // namespace level
