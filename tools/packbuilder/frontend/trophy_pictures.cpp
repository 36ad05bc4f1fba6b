// The trophy room's pictures: the trophy hall under the card table with a framed wooden side panel,
// and the nine-part frame of the best-time panel.
#include "frontend/trophy_pictures.h"

#include <algorithm>
#include <cmath>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "places/place_art.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

// The background is shown stretched to 800 x 600; the side panel starts at screen x 600.
constexpr int kWidth = 1024, kHeight = 768;
constexpr float kPanelLeft = 600 * kWidth / 800.0f;

// A wooden shelf board on brackets with the awards won standing on it: cups, a shield, a medal.
void drawTrophyShelf(Canvas& c, float x, float y, float w, std::uint32_t seed) {
  Mask board(kWidth, kHeight);
  addRect(board, x, y, w, 12);
  for (float bx : {x + 14, x + w - 24}) addPolygon(board, {{bx, y + 12}, {bx + 10, y + 12}, {bx + 10, y + 40}});
  dropShadow(c, board, 3, 6, 8, 0.55f);
  Canvas wood(kWidth, kHeight);
  paintWood(wood, board, seed);
  c.draw(wood, 0, 0);
  bevel(c, board, 2, 0.4f);
  Mask gold(kWidth, kHeight);
  float ax = x + 16;
  for (int i = 0; ax < x + w - 30; ++i) {
    const float k = 0.8f + 0.4f * hash01(static_cast<std::uint32_t>(i), 1, seed);
    switch (i % 3) {
      case 0:  // a two-handled cup
        addRect(gold, ax, y - 4 * k, 26 * k, 4 * k);
        addRect(gold, ax + 11 * k, y - 18 * k, 4 * k, 14 * k);
        addEllipse(gold, ax + 13 * k, y - 30 * k, 14 * k, 14 * k);
        addRect(gold, ax - 1 * k, y - 50 * k, 28 * k, 20 * k);
        addRing(gold, ax - 1 * k, y - 40 * k, 8 * k, 5 * k);
        addRing(gold, ax + 27 * k, y - 40 * k, 8 * k, 5 * k);
        ax += 48 * k;
        break;
      case 1: {  // a medal on its stand
        Mask ribbon(kWidth, kHeight);
        addPolygon(ribbon, {{ax + 4 * k, y - 52 * k},
                            {ax + 24 * k, y - 52 * k},
                            {ax + 18 * k, y - 26 * k},
                            {ax + 10 * k, y - 26 * k}});
        c.fill(ribbon,
               solid(hash01(static_cast<std::uint32_t>(i), 2, seed) < 0.5f ? palette::ruby : palette::sapphire));
        addEllipse(gold, ax + 14 * k, y - 18 * k, 13 * k, 13 * k);
        addRect(gold, ax + 4 * k, y - 4 * k, 20 * k, 4 * k);
        ax += 40 * k;
        break;
      }
      default:  // a shield
        addPolygon(gold, {{ax, y - 48 * k},
                          {ax + 30 * k, y - 48 * k},
                          {ax + 30 * k, y - 24 * k},
                          {ax + 15 * k, y - 2 * k},
                          {ax, y - 24 * k}});
        ax += 42 * k;
        break;
    }
  }
  dropShadow(c, gold, 3, 3, 4, 0.5f);
  paintGold(c, gold, y - 60, y);
  glow(c, gold, 8, rgb(0xFFD27A), 0.15f);
}

// The trophy hall by candlelight: stone walls, banners either side of a tall window onto the night,
// shelves of awards, a chequered floor; the cards lie over it, so it is darkened under them.
Canvas trophyBackground() {
  Canvas c(kWidth, kHeight);
  place::drawRoom(c, {.wall = place::Wall::Stone,
                      .floor = place::Floor::Chequer,
                      .wallColour = rgb(0x6A6070),
                      .floorColour = rgb(0x5A4A40),
                      .floorY = 600,
                      .beams = true,
                      .light = rgb(0xFFB060),
                      .lightX = 384,
                      .seed = 28});
  place::drawWindow(c, 300, 110, 170, 330, true, place::skyFor(place::Light::Night, 29, 0.5f, 0.2f), rgb(0x8A8070));
  place::drawHangingBanner(c, 180, 90, 70, 230, rgb(0x1D3F8A), palette::gold, place::Emblem::Star);
  place::drawHangingBanner(c, 520, 90, 70, 230, rgb(0x8A1D2E), palette::gold, place::Emblem::Star);
  drawTrophyShelf(c, 30, 250, 130, 30);
  drawTrophyShelf(c, 30, 400, 130, 31);
  drawTrophyShelf(c, 610, 250, 130, 32);
  drawTrophyShelf(c, 610, 400, 130, 33);
  place::drawRug(c, 384, 630, 420, 120, rgb(0x6A1A24));
  place::drawCandleStand(c, 270, 600, 140);
  place::drawCandleStand(c, 500, 600, 140);
  Mask table(kWidth, kHeight);
  addRoundRect(table, 40, 80, kPanelLeft - 80, kHeight - 110, 30);
  c.fill(blurred(table, 40), solid(rgb(0x0A0610)), Blend::Over, 0.4f);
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
  addJpegPicture(registry, "graphics/backgrounds/casualselect.jpg", "4", trophyBackground);
  addPngPicture(registry, "graphics/hiscoreborder.png", {64, 64, 9}, "2", scoreBorder);
}

}  // namespace pack
