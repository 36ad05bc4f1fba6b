// Desktop wallpapers: four scenes, each as a 4:3 picture ("s", also right for 5:4 screens) and a
// wide one ("w"), stored as BMP files the game copies byte for byte; and a square preview of each
// that the extras page draws squeezed back to 4:3.
#include "art/codecs.h"
#include "art/style.h"
#include "frontend/frontend.h"
#include "frontend/landscape.h"

namespace pack {

namespace {

using namespace art;

LandscapeStyle wallpaperStyle(int n) {
  LandscapeStyle s = sceneStyle();
  switch (n) {
    case 1:  // dusk over the castle
      s.seed = 101;
      s.castleX = 0.62f;
      s.moonX = 0.22f;
      s.moonY = 0.2f;
      break;
    case 2:  // the glimmering forest
      s.seed = 202;
      s.skyTop = rgb(0x05140F);
      s.skyMiddle = rgb(0x12402E);
      s.horizon = rgb(0x7FD6A0);
      s.farHills = rgb(0x123A2C);
      s.nearHills = rgb(0x0B2219);
      s.foreground = rgb(0x030A07);
      s.moonColor = rgb(0xE8FFE8);
      s.moonX = 0.5f;
      s.castle = false;
      s.fireflies = 90;
      s.treeLine = 2.2f;
      break;
    case 3:  // dawn over the island sea
      s.seed = 303;
      s.skyTop = rgb(0x2A3F7A);
      s.skyMiddle = rgb(0xB86B8C);
      s.horizon = rgb(0xFFC777);
      s.farHills = rgb(0x5A4E7E);
      s.nearHills = rgb(0x2B2647);
      s.foreground = rgb(0x120E1C);
      s.moonColor = rgb(0xFFE9B0);
      s.moonX = 0.45f;
      s.moonY = 0.55f;
      s.moonRadius = 0.09f;
      s.stars = false;
      s.castleX = 0.18f;
      s.sea = true;
      s.fireflies = 0;
      s.treeLine = 0.5f;
      break;
    default:  // sapphire night
      s.seed = 404;
      s.skyTop = rgb(0x02061C);
      s.skyMiddle = rgb(0x102A6B);
      s.horizon = rgb(0x4C7BD1);
      s.farHills = rgb(0x1A2856);
      s.nearHills = rgb(0x0E1533);
      s.foreground = rgb(0x04060F);
      s.moonColor = rgb(0xE6F0FF);
      s.moonX = 0.3f;
      s.moonY = 0.24f;
      s.moonRadius = 0.1f;
      s.castleX = 0.75f;
      break;
  }
  return s;
}

Canvas wallpaper(int n, int w, int h) {
  Canvas c = drawLandscape(w, h, wallpaperStyle(n));
  // The game's name, small, in the lower right corner.
  float u = h / 768.0f;
  Mask mark(w, h);
  addText(mark, Typeface::Storybook, 46 * u, "Quillhaven", w - 40 * u, h - 40 * u, 2, 1);
  paintGoldLettering(c, mark, h - 80 * u, h - 38 * u, 1.5f * u);
  return c;
}

}  // namespace

void registerWallpapers(Registry& registry) {
  for (int n = 1; n <= 4; ++n) {
    std::string base = "graphics/wallpapers/paper" + std::to_string(n);
    addBmpPicture(registry, base + "s.bmp", "1", [n] { return wallpaper(n, 1024, 768); });
    addBmpPicture(registry, base + "w.bmp", "1", [n] { return wallpaper(n, 1280, 720); });
    // 224 pixels square: the extras page draws the previews at half size 130 units apart, so they
    // stand 18 units apart, and clear of the buttons 70 units below their centres.
    addPngPicture(registry, "graphics/wallpapers/previews/paper" + std::to_string(n) + ".png", {}, "2", [n] {
      const int size = 224;
      Canvas preview = resized(wallpaper(n, 448, 336), size, size);
      // A thin gold frame, which the extras page shows around the squeezed preview.
      Mask frame(size, size);
      addRect(frame, 0, 0, size, size);
      paintGold(preview, subtracted(frame, shrunk(frame, 4)), 0, size);
      return preview;
    });
  }
}

}  // namespace pack
