/*
 * Turns art-library drawing callbacks into Registry assets. Each helper keeps the callback inside
 * the asset's make lambda, so the canvas is drawn and encoded only when the builder calls make.
 * PNG keeps the caller's frame layout; JPEG and BMP get the default layout and always go to the
 * data archive.
 */
#include "pictures.h"

#include "art/codecs.h"

namespace pack {

void addPngPicture(Registry& registry, std::string path, FrameLayout layout, std::string version,
                   std::function<art::Canvas()> draw, Destination destination) {
  // A PNG placed beside the executable is registered as the Icon kind; in the archive it is an
  // ordinary Image.
  AssetKind kind = destination == Destination::BesideExecutable ? AssetKind::Icon : AssetKind::Image;
  registry.add({std::move(path), kind, destination, layout, std::move(version),
                [draw = std::move(draw)] { return art::encodePng(draw()); }});
}

void addJpegPicture(Registry& registry, std::string path, std::string version, std::function<art::Canvas()> draw) {
  registry.add(
      {std::move(path), AssetKind::Image, Destination::DataArchive, {}, std::move(version), [draw = std::move(draw)] {
         // toPixmap flattens the canvas first; 90 is the JPEG quality.
         return art::encodeJpeg(draw().toPixmap(), 90);
       }});
}

void addBmpPicture(Registry& registry, std::string path, std::string version, std::function<art::Canvas()> draw) {
  registry.add(
      {std::move(path), AssetKind::Image, Destination::DataArchive, {}, std::move(version), [draw = std::move(draw)] {
         return art::encodeBmp(draw().toPixmap());
       }});
}

}  // namespace pack
