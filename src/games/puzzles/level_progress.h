#pragma once
#include <cstdint>
#include <memory>

#include "platform/image.h"

namespace audio {
class tAudio;
}
namespace ui {
class tScreenFader;
}

namespace games {

// The small gauge at the right-hand edge of several puzzle screens showing how far the level's goal
// has been reached: a picture of 33 frames (0 empty, 32 full) whose shown value eases towards the
// value the game sets by 0.5 a step, with a tick whose pitch rises with the filling each time the
// frame drawn changes (one tick for a jump over several frames).
class tLevelProgress {
 public:
  static constexpr int kFrames = 32;  // filled frames; frame 0 is the empty gauge

  platform::ImagePtr img;
  int x = 0;
  int y = 0;
  float progress = 0;      // shown now, 0..100
  int targetProgress = 0;  // set by the game, 0..100
  float scale = 0;
  std::shared_ptr<ui::tScreenFader> fader;
  int Frame = 0;
  int lastFrame = 0;
  std::shared_ptr<audio::tAudio> sound;

  // A ready gauge centred at (x, y), drawn with the fader's alpha; callers pass (734, 276).
  static std::shared_ptr<tLevelProgress> Init(int x, int y, std::shared_ptr<ui::tScreenFader> fader);

  // Sets the target to `percent` held to 0..100; `immediate` shows it at once, without a tick.
  void setProgress(int percent, std::uint8_t immediate);
  void Update();
  void Draw() const;
};

// The whole percent (truncated) of a goal reached: `done` of `total`. A goal of nothing (total 0 or
// less) is reached already: 100.
int goalPercent(float done, float total);

}  // namespace games
