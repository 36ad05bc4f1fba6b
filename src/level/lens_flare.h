#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/image.h"

namespace ui {
class tScreenFader;
}

namespace level {

// A chain of additive glows strung along the line from the play area's centre through the pointer,
// shown while the pointer is the wand with its glow (match-three and curse levels).
class tLensFlare {
 public:
  std::shared_ptr<ui::tScreenFader> fader;
  float x = 0;
  float y = 0;
  std::uint8_t visible = 0;
  int centreX = 400;
  int centreY = 300;
  std::array<platform::ImagePtr, 5> imgArtifact;  // flare1 .. flare5

  static std::shared_ptr<tLensFlare> Init(std::shared_ptr<ui::tScreenFader> fader, int centreX, int centreY);
  // Turns automatic handle centring on (and leaves it on), then loads the five pictures.
  void loadGraphics();
  // Follows the pointer; visible while it is the wand with effects.
  void Update();
  // The ten sprites, flickering; nothing unless visible and the pointer is in the window.
  void Draw() const;

  // Where sprite `index` (0..9) goes for the pointer at (px, py).
  struct Sprite {
    int picture;  // 0..4 for flare1..flare5
    float scale;
    float alphaFactor;
    float x;
    float y;
  };
  static std::array<Sprite, 10> layout(int centreX, int centreY, float px, float py);
};

}  // namespace level
