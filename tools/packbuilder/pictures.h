#pragma once
#include <functional>
#include <string>

#include "art/canvas.h"
#include "pack.h"

// Registering pictures drawn with the art library. Each family of pictures (front end, levels,
// map...) registers its own through these, with the frame layout the game cuts the picture with.
// Bump `version` whenever the drawing changes, so the cache remakes the picture.
namespace pack {

// A PNG; beside the executable it is the window icon.
void addPngPicture(Registry& registry, std::string path, FrameLayout layout, std::string version,
                   std::function<art::Canvas()> draw, Destination destination = Destination::DataArchive);
// A JPEG at quality 90 (backgrounds without transparency).
void addJpegPicture(Registry& registry, std::string path, std::string version, std::function<art::Canvas()> draw);
// An uncompressed 24-bit BMP (pictures the game copies out raw, such as desktop wallpapers).
void addBmpPicture(Registry& registry, std::string path, std::string version, std::function<art::Canvas()> draw);

}  // namespace pack
