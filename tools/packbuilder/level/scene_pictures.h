#pragma once
#include <string>

#include "art/canvas.h"
#include "frontend/landscape.h"
#include "pack.h"

namespace pack {

// The story scenes' bubble, click icon, portraits, characters and backgrounds, and the inventory's
// cell, frame and item pictures.
void registerScenePictures(Registry& registry);

// For the story's intro and ending pictures: a character of the scenes ("torvane", "ostvar",
// "grimsulk", "wisp"; 256 x 512, feet at the bottom centre, facing the viewer or seen from behind),
// and a scene background by its file name ("grimsulk_gate_open.jpg"; 1024 x 768, empty if unknown).
art::Canvas sceneCharacter(const std::string& name, bool back);
art::Canvas sceneBackdrop(const std::string& file);

// Helpers of the scene pictures, shared by the files that draw each part of the story.
// A figure in a long robe, 256 x 512, its feet at the bottom centre. From behind the face is hidden
// by the hood or hair.
struct Figure {
  art::Color robe, trim, skin, hair;
  bool hood;
  bool beard;
  bool staff;
};
art::Canvas figure(const Figure& f, bool back);
// The scenes' dusk landscape recoloured: sky, horizon and hill colours, with or without the castle
// and the sea.
LandscapeStyle variant(std::uint32_t seed, std::uint32_t sky, std::uint32_t horizon, std::uint32_t hills, bool castle,
                       bool sea, float moonY);
// Backgrounds are 1024 x 768: a hotspot's screen rectangle times this is where its prop is drawn.
inline constexpr float kPicture = 1.28f;

// The scenes of the road home: Thornwood, Emberfall and Thornkeep Castle (scene_pictures_homeward.cpp).
void registerHomewardScenePictures(Registry& registry);

// The story intro's and ending's pictures (story_pictures.cpp).
void registerStoryPictures(Registry& registry);

}  // namespace pack
