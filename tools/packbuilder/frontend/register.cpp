#include "art/codecs.h"
#include "frontend/frontend.h"

namespace pack {

void addPngPicture(Registry& registry, std::string path, FrameLayout layout, std::string version,
                   std::function<art::Canvas()> draw, Destination destination) {
  AssetKind kind = destination == Destination::BesideExecutable ? AssetKind::Icon : AssetKind::Image;
  registry.add({std::move(path), kind, destination, layout, std::move(version),
                [draw = std::move(draw)] { return art::encodePng(draw()); }});
}

void registerFrontEndPictures(Registry& registry) {
  registerWidgetPictures(registry);
  registerScreenPictures(registry);
  registerPointerPictures(registry);
  registerWallpapers(registry);
}

}  // namespace pack
