#pragma once
#include "pictures.h"

// The front end's pictures: fonts aside, everything the title screen, menus, loading, pause and
// splash screens, the pointer and the desktop wallpapers load.
namespace pack {

void registerWidgetPictures(Registry& registry);   // widgets.cpp
void registerScreenPictures(Registry& registry);   // screens.cpp
void registerPointerPictures(Registry& registry);  // pointer.cpp
void registerWallpapers(Registry& registry);       // wallpapers.cpp
void registerSplashArchive(Registry& registry);    // splash_archive.cpp

// The game's title lettering, 768 x 256 (the title logo's picture), for the story's title picture.
art::Canvas gameTitleLogo();  // screens.cpp

}  // namespace pack
