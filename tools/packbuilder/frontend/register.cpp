/*
 * Fills one registry with the front end's picture groups and its splash archive, one group after
 * another.
 */
#include "frontend/frontend.h"

namespace pack {

void registerFrontEndPictures(Registry& registry) {
  registerWidgetPictures(registry);
  registerScreenPictures(registry);
  registerPointerPictures(registry);
  registerWallpapers(registry);
  registerSplashArchive(registry);
}

}  // namespace pack
