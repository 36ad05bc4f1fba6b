#pragma once
#include <cstdint>

#include "art/canvas.h"

// Storybook landscapes: the jigsaw pictures and the splash pictures are variations of one scene
// (sky, moon or sun, hills, an optional castle, trees, fireflies), laid out relative to the
// picture's size so any size or aspect works.
namespace pack {

struct LandscapeStyle {
  std::uint32_t seed = 1;
  art::Color skyTop, skyMiddle, horizon;
  art::Color farHills, nearHills, foreground;
  art::Color moonColor;
  float moonX = 0.8f, moonY = 0.2f, moonRadius = 0.07f;  // relative to width / height / height
  bool stars = true;
  bool castle = true;
  float castleX = 0.78f;  // centre of the castle, relative to the width
  bool sea = false;       // a sea with reflections in place of the near hills
  int fireflies = 40;
  float treeLine = 1.0f;  // density of foreground trees
};

// The dusk scene that the jigsaw and splash pictures vary.
LandscapeStyle sceneStyle();
art::Canvas drawLandscape(int width, int height, const LandscapeStyle& style);

}  // namespace pack
