/*
 * Builds, animates and draws the progress gauge. Init loads kFrames + 1 frames of 128 x 128,
 * centres them and gives the gauge a scale of 0.8 and its own sound area. setProgress sets the
 * target. Each Update maps the shown value to a frame, ticks when that frame changes, and then
 * eases the shown value towards the target. Draw shows the current frame at the fader's alpha.
 */
#include "games/puzzles/level_progress.h"

#include <algorithm>
#include <string>

#include "services/globals.h"
#include "audio/audio.h"
#include "platform/display.h"
#include "platform/text.h"
#include "ui/fader.h"
#include "ui/drawn_record.h"

namespace games {

std::shared_ptr<tLevelProgress> tLevelProgress::Init(int x, int y, std::shared_ptr<ui::tScreenFader> fader) {
  auto gauge = std::make_shared<tLevelProgress>();
  gauge->img = platform::loadImageStrip(std::string(app::assetPrefix) + "graphics/levelprogress.png", 128, 128, 0,
                                        kFrames + 1, platform::ImageFlags::Filtered);
  platform::midHandleImage(gauge->img);
  gauge->x = x;
  gauge->y = y;
  gauge->fader = std::move(fader);
  gauge->scale = 0.8f;
  gauge->sound = audio::tAudio::init(audio::AREA_PROGRESS, 1);
  return gauge;
}

// A nonzero immediate jumps the shown value straight to the target and zeroes both frame counters.
void tLevelProgress::setProgress(int percent, std::uint8_t immediate) {
  targetProgress = std::clamp(percent, 0, 100);
  if (immediate == 0) return;
  progress = static_cast<float>(targetProgress);
  Frame = 0;
  lastFrame = 0;
}

void tLevelProgress::Update() {
  // The frame is taken before this step's easing. For example, progress 50 gives 50 / 100 x 32 =
  // 16, and progress 1 gives 0.32, which truncates to 0.
  Frame = platform::truncateToInt(progress / 100.0f * static_cast<float>(kFrames));
  // Any nonzero progress shows at least the first filled frame, never the empty gauge.
  if (progress > 0 && Frame == 0) Frame = 1;
  if (Frame != lastFrame) {
    lastFrame = Frame;
    if (sound && sound->bank) {
      // The pitch runs from 0.6 up to 1.1. Frame 16 gives 0.6 + 16 / 32 x 0.5 = 0.85.
      sound->playSnd(sound->bank->snd("sndChange"), 1.0f,
                     0.6f + static_cast<float>(Frame) / static_cast<float>(kFrames) * 0.5f);
    }
  }
  const float target = static_cast<float>(targetProgress);
  // The shown value moves by 0.5 per step without overshooting, so going from 0 to 100 takes 200
  // steps.
  if (progress < target) progress = std::min(progress + 0.5f, target);
  if (progress > target) progress = std::max(progress - 0.5f, target);
}

void tLevelProgress::Draw() const {
  platform::setDrawRotation(0);
  platform::setDrawScale(scale, scale);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(fader ? fader->alpha : 1.0f);
  ui::beginHolder("the progress gauge", {}, fader ? fader->alpha : 1.0f);
  ui::drawPiece(img, static_cast<float>(x), static_cast<float>(y), Frame);
  ui::endHolder();
  platform::setDrawScale(1, 1);
}

int goalPercent(float done, float total) {
  // A zero or negative total would divide by zero, so it counts as complete. For example, done 3
  // of 7 gives 42.857, which truncates to 42.
  if (total <= 0) return 100;
  return platform::truncateToInt(done / total * 100.0f);
}

}  // namespace games
