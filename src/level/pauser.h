#pragma once
#include <cstdint>
#include <memory>

#include "services/run_object.h"
#include "platform/image.h"
#include "platform/music.h"

namespace level {
class tCandleTimer;
class tCasualTimer;
}  // namespace level

namespace ui {

// The pause tune: "music/pause.ogg" held whole in memory, played looping on a music channel.
class tPauseMusic {
 public:
  tPauseMusic();
  platform::MemoryBlock music;
  std::shared_ptr<platform::MusicChannel> channel;  // null while not playing
  float volume = 1;

  // Cues and starts the tune unless a channel already plays.
  void start();
  void Stop();
  // While it plays: its volume follows the music volume setting.
  void Update();
};

// The pause screen of every screen but the title screen. It opens when the window loses the focus
// while play is undecided, or when the quit handling asks (Esc, the window's close request). While
// it is open the game clocks stand still (their counts are written back every step), sounds and
// music are paused, the pause picture covers the screen, the tune plays and page 111 offers the
// volumes, "Exit Game" and "Continue".
class tPauser {
 public:
  // Loads the pause picture and the tune.
  tPauser();

  std::uint8_t Paused = 0;
  int roottimer_tickHolder = 0;
  int candletimer_tickholder = 0;
  int casualtimer_tickholder = 0;
  platform::ImagePtr bkgImage;
  tPauseMusic pauseMusic;
  int cachedMouseState = 0;
  std::uint8_t cachedMouseEffects = 0;

  void pause();
  void unpause();
  // First in each logic step of the screens that pause, with their outcome field.
  void Update(int levelStatus);
  // The pause picture over the whole screen, only while paused.
  void drawBackground() const;
  void parseGUI();

  // 0 while the running screen is undecided (the world map or trophy room before a choice, a level
  // or cut-scene being played), 1 once decided; 0 when nothing runs.
  static int getLevelStatus();
  // Ends whatever runs: the map and trophy room leave to the title, levels and cut-scenes abort.
  static void abortStage();

 private:
  // The clocks frozen by this pause. Held weakly and only while they belong to the level being
  // played, so a pause never reaches the candle or stopwatch of a level that has ended.
  std::weak_ptr<level::tCandleTimer> candle_;
  std::weak_ptr<level::tCasualTimer> casual_;
};

// The game's pause screen, made and owned by start-up.
inline app::RunObject<tPauser> pauser{"The pause screen"};

}  // namespace ui
