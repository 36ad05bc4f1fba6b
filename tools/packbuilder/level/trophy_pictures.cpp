// The trophy room's pictures: a frosty night over the card table with a framed wooden side panel,
// and the nine-part frame of the best-time panel.
#include "level/trophy_pictures.h"

#include <algorithm>
#include <cmath>

#include "art/style.h"
#include "frontend/landscape.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

// The background is shown stretched to 800 x 600; the side panel starts at screen x 600.
constexpr int kWidth = 1024, kHeight = 768;
constexpr float kPanelLeft = 600 * kWidth / 800.0f;

Canvas trophyBackground() {
  LandscapeStyle s = sceneStyle();
  s.seed = 28;
  s.skyTop = rgb(0x081430);
  s.skyMiddle = rgb(0x2A4C7E);
  s.horizon = rgb(0xBFDCEC);
  s.farHills = rgb(0x5A7AA4);
  s.nearHills = rgb(0x2C4266);
  s.foreground = rgb(0x0E1628);
  s.moonColor = rgb(0xF4FAFF);
  s.moonX = 0.5f;
  s.moonY = 0.14f;
  s.castleX = 0.4f;
  s.fireflies = 0;
  Canvas c = drawLandscape(kWidth, kHeight, s);
  // A soft dark wash over the card table keeps the cards clear of the scenery.
  Mask table(kWidth, kHeight);
  addRoundRect(table, 40, 100, kPanelLeft - 80, kHeight - 140, 30);
  c.fill(blurred(table, 30), solid(rgb(0x050818)), Blend::Over, 0.45f);
  sparkles(c, 40, 20, 20, kPanelLeft - 40, 240, 3, 9, rgb(0xE8F4FF), 28);
  // The side panel: gold-framed wood standing on the right.
  Mask panel(kWidth, kHeight);
  addRoundRect(panel, kPanelLeft + 6, 10, kWidth - kPanelLeft - 16, kHeight - 20, 16);
  dropShadow(c, panel, -4, 4, 10, 0.6f);
  paintFramedWood(c, panel, 6, 281);
  for (float y : {26.0f, kHeight - 26.0f}) {
    for (float x : {kPanelLeft + 22, kWidth - 26.0f}) paintJewel(c, x, y, 7, palette::sapphire);
  }
  return c;
}

// Depth-only colours, so the stretched edge cells stay seamless: a dark outline, a gold rim, a dark
// line, then the deep blue field the best times are written on.
Color panelColour(float depth) {
  if (depth < 0) return Color(0, 0, 0, 0);
  if (depth < 2) return rgb(0x140A04, 0.9f);
  if (depth < 7) return mix(palette::goldLight, palette::goldDark, (depth - 2) / 5);
  if (depth < 9) return rgb(0x1E0F05);
  const float k = std::clamp((depth - 9) / 14, 0.0f, 1.0f);
  return mix(rgb(0x1A2448, 0.95f), rgb(0x0C1230, 0.9f), k);
}

// hiscoreborder.png: 3 x 3 cells of 64 x 64 cut from one 192 x 192 panel (0 top-left ... 4 centre
// ... 8 bottom-right). The game draws the outer cells at three quarters around the text, so the rim
// lies deep in them, keeping the panel on the screen's right edge whole.
Canvas scoreBorder() {
  constexpr int size = 192;
  constexpr float inset = 46, radius = 16;
  Canvas panel(size, size);
  panel.fillAll([](float x, float y) {
    const float px = x + 0.5f, py = y + 0.5f;
    // Distance inside a rounded square inset from the edge.
    const float lo = inset + radius, hi = size - inset - radius;
    const float dx = std::max({lo - px, 0.0f, px - hi}), dy = std::max({lo - py, 0.0f, py - hi});
    const float depth = radius - std::hypot(dx, dy);
    const float edge = std::min({px - inset, py - inset, size - inset - px, size - inset - py});
    return panelColour(dx > 0 && dy > 0 ? depth : std::min(edge, depth));
  });
  std::vector<Canvas> cells;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) cells.push_back(cropped(panel, col * 64, row * 64, 64, 64));
  return joinedStrip(cells, 64, 64);
}

}  // namespace

void registerTrophyPictures(Registry& registry) {
  addJpegPicture(registry, "graphics/backgrounds/casualselect.jpg", "1", trophyBackground);
  addPngPicture(registry, "graphics/hiscoreborder.png", {64, 64, 9}, "2", scoreBorder);
}

}  // namespace pack
