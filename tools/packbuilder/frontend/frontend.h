#pragma once
#include <functional>
#include <string>

#include "art/canvas.h"
#include "pack.h"

// The front end's pictures: fonts aside, everything the title screen, menus, loading, pause and
// splash screens, the pointer and the desktop wallpapers load.
namespace pack {

// Registers a PNG picture made by `draw`. Bump `version` when the drawing changes.
void addPngPicture(Registry& registry, std::string path, FrameLayout layout, std::string version,
                   std::function<art::Canvas()> draw, Destination destination = Destination::DataArchive);

void registerWidgetPictures(Registry& registry);      // widgets.cpp
void registerScreenPictures(Registry& registry);      // screens.cpp
void registerPointerPictures(Registry& registry);     // pointer.cpp
void registerWallpapers(Registry& registry);          // wallpapers.cpp

}  // namespace pack
