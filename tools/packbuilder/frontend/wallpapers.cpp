// Desktop wallpapers: four places of the adventure, each as a 4:3 picture ("s", also right for 5:4
// screens) and a wide one ("w"), stored as BMP files the game copies byte for byte; and a square
// preview of each that the extras page draws squeezed back to 4:3.
#include <cmath>

#include "art/codecs.h"
#include "art/shapes.h"
#include "art/style.h"
#include "art/text.h"
#include "frontend/frontend.h"
#include "places/vista_art.h"

namespace pack {

namespace {

using namespace art;
using namespace place;

constexpr int kPlaceH = 768;

// The Thornwood at night: old oaks round a glade, moonlight falling through, fireflies.
Canvas thornwood(int width) {
  const float w = static_cast<float>(width);
  Canvas c(width, kPlaceH);
  Sky sky = skyFor(Light::Night, 202, 0.5f, 0.16f);
  sky.middle = rgb(0x143A38);
  sky.horizon = rgb(0x4A8A70);
  drawSky(c, sky, 470);
  drawHills(c, 470, 40, 200, rgb(0x1E3A30), rgb(0x10201A), 203);
  for (int i = 0; i < 10; ++i)
    drawLeafTree(c, w * (i / 9.0f) + 30 * hash01(i, 1, 204), 500, 300, rgb(0x1E3A2A), rgb(0x1A140E), 205 + i);
  drawMist(c, 440, 560, rgb(0x6AA890), 0.35f, 216);
  Mask glade = Mask(width, kPlaceH);
  addRect(glade, 0, 490, w, kPlaceH - 490.0f);
  c.fill(glade, linearGradient(0, 490, 0, kPlaceH, {{0, rgb(0x2A4A30)}, {1, rgb(0x0C160E)}}));
  drawPath(c, w * 0.5f, 360, w * 0.52f, 500, rgb(0x4A4234), rgb(0x2E3A2A));
  drawLightRays(c, w * 0.5f, 0, 700, rgb(0xC8F0E0), 0.25f);
  for (int i = 0; i < 4; ++i) {
    const float x = i < 2 ? w * (0.02f + 0.12f * i) : w * (0.86f + 0.12f * (i - 2));
    drawLeafTree(c, x, 640 + 40 * (i % 2), 620, rgb(0x16301E), rgb(0x22180E), 220 + i);
  }
  drawReeds(c, 0, w * 0.3f, kPlaceH, 90, rgb(0x2A4A22), 226);
  drawReeds(c, w * 0.72f, w, kPlaceH, 90, rgb(0x2A4A22), 227);
  drawFireflies(c, 60, 380, 740, rgb(0xD8FF8A), 228);
  vignette(c, 0.5f);
  return c;
}

// The frozen falls in the north under the lights in the sky.
Canvas frozenFalls(int width) {
  const float w = static_cast<float>(width);
  Canvas c(width, kPlaceH);
  const Sky sky = skyFor(Light::Night, 404, 0.22f, 0.16f);
  drawSky(c, sky, 460);
  drawAurora(c, 250, 405);
  drawPeaks(c, 470, 290, 210, rgb(0x3A5478), rgb(0xC8DCF4), 0.6f, 406);
  // The falls: a ribbon of ice down the cliff in the middle.
  Mask falls(width, kPlaceH);
  addPolygon(falls, {{w * 0.47f, 250}, {w * 0.53f, 250}, {w * 0.56f, 520}, {w * 0.44f, 520}});
  c.fill(falls, [=](float x, float y) {
    const float n = fbm(x / 6, y / 60, 3, 407);
    return mix(rgb(0x9AC8F0), rgb(0xF0F8FF), n);
  });
  glow(c, falls, 18, rgb(0x8AC0FF), 0.35f);
  drawHills(c, 520, 40, 240, rgb(0xA8C0E0), rgb(0x5A7AA0), 408);
  for (int i = 0; i < 6; ++i) {
    const float x = i < 3 ? w * (0.03f + 0.08f * i) : w * (0.78f + 0.08f * (i - 3));
    drawPine(c, x, 560 + 20 * (i % 2), 200 + 50 * (i % 3), rgb(0x183038), 0.4f, 409 + i);
  }
  drawHills(c, 640, 30, 260, rgb(0xC8D8F0), rgb(0x5A6E98), 416);
  drawRocks(c, 0, w * 0.3f, kPlaceH, 50, rgb(0x3A4A60), 418);
  drawRocks(c, w * 0.7f, w, kPlaceH, 50, rgb(0x3A4A60), 419);
  drawSnowfall(c, 160, 417);
  vignette(c, 0.45f);
  return c;
}

Canvas place(int n, int width) {
  switch (n) {
    case 1:
      return drawValley(width, {.light = Light::Dusk, .castleX = 0.6f, .village = true, .seed = 101});
    case 2:
      return thornwood(width);
    case 3:
      return drawHarbourView(width, {.light = Light::Dawn, .towerX = 0.8f, .towerTopY = 250, .seed = 303});
    default:
      return frozenFalls(width);
  }
}

// The place, painted 768 high at the picture's width and fitted to its height (the wide picture
// loses a strip of sky), the game's name small in the lower right corner.
Canvas wallpaper(int n, int w, int h) {
  const Canvas full = place(n, w);
  Canvas c = cropped(full, 0, kPlaceH - h - (kPlaceH - h) / 4, w, h);
  const float u = h / 768.0f;
  Mask mark(w, h);
  addText(mark, Typeface::Storybook, 46 * u, "Quillhaven", w - 40 * u, h - 40 * u, 2, 1);
  c.fill(blurred(grown(mark, 6), 10), solid(rgb(0x000000)), Blend::Over, 0.45f);
  paintGoldLettering(c, mark, h - 80 * u, h - 38 * u, 1.5f * u);
  return c;
}

}  // namespace

void registerWallpapers(Registry& registry) {
  for (int n = 1; n <= 4; ++n) {
    std::string base = "graphics/wallpapers/paper" + std::to_string(n);
    addBmpPicture(registry, base + "s.bmp", "6", [n] { return wallpaper(n, 1024, 768); });
    addBmpPicture(registry, base + "w.bmp", "6", [n] { return wallpaper(n, 1280, 720); });
    // 224 pixels square: the extras page draws the previews at half size 130 units apart, so they
    // stand 18 units apart, and clear of the buttons 70 units below their centres.
    addPngPicture(registry, "graphics/wallpapers/previews/paper" + std::to_string(n) + ".png", {}, "7", [n] {
      const int size = 224;
      Canvas preview = resized(wallpaper(n, 1024, 768), size, size);
      // A thin gold frame, which the extras page shows around the squeezed preview.
      Mask frame(size, size);
      addRect(frame, 0, 0, size, size);
      paintGold(preview, subtracted(frame, shrunk(frame, 4)), 0, size);
      return preview;
    });
  }
}

}  // namespace pack
