#pragma once
#include <string>

#include "art/canvas.h"
#include "frontend/landscape.h"
#include "scenes/scene_art.h"
#include "pack.h"

namespace pack {

// The story scenes' bubble, click icon, portraits, characters and backgrounds, and the inventory's
// cell, frame and item pictures.
void registerScenePictures(Registry& registry);

// For the story's intro and ending pictures: a scene background by its file name
// ("grimsulk_gate_open.jpg"; 1024 x 768, empty if unknown). The characters are in scene_people.h.
art::Canvas sceneBackdrop(const std::string& file);

// The scenes of the road home: Thornwood, Emberfall and Thornkeep Castle (scene_pictures_homeward.cpp).
void registerHomewardScenePictures(Registry& registry);

// The story intro's and ending's pictures (story_pictures.cpp).
void registerStoryPictures(Registry& registry);
// Draws a character of those pictures with its feet at (x, groundY), full size or halved (`half`), in
// a picture the show brings in at `cornerOffset` and zooms out from, its Skip button's centre `skipY`
// down. Throws std::logic_error naming the character when its figure would lie outside the part
// shown at first or come under the Skip button as the picture zooms out.
void standInStoryPicture(art::Canvas& c, const std::string& who, bool back, float x, float groundY, bool half,
                         float cornerOffset, float skipY);

// The journey's scenes from Quillhaven harbour to the Library of Whispers: their
// characters and backgrounds (scene_pictures_journey.cpp).
void registerJourneyScenePictures(Registry& registry);

}  // namespace pack
