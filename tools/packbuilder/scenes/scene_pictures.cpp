// Pictures of the story scenes: the speech bubble, the click-to-continue icon, the two portraits,
// and the inventory's cell backdrop, frame and item pictures.
#include <cmath>
#include <string>
#include <vector>

#include "art/effects.h"
#include "art/style.h"
#include "frontend/landscape.h"
#include "scenes/scene_art.h"
#include "scenes/scene_pictures.h"
#include "scenes/scene_places.h"
#include "items/story_items.h"
#include "hud/help_pictures.h"
#include "items/reward_pictures.h"
#include "pictures.h"

namespace pack {

using namespace art;

namespace {

// The bubble drawn whole on 192 x 192 and cut into corners, edges and centre; cells 1 and 2 are the
// top edge with the tail rising at its left or right end.
Canvas sceneBubble() {
  Canvas panel(192, 192);
  Mask shape(192, 192);
  addRoundRect(shape, 24, 24, 144, 144, 26);
  panel.fill(shape, solid(palette::cream));
  panel.fill(subtracted(shape, shrunk(shape, 5)), solid(palette::goldDark));
  auto cell = [&](int col, int row) { return cropped(panel, col * 64, row * 64, 64, 64); };
  auto tail = [&](bool right) {
    Canvas c = cell(1, 0);
    Mask t(64, 64);
    const float x = right ? 40.0f : 24.0f;
    addPolygon(t, {{x - 14, 40}, {x + (right ? 14.0f : -14.0f), 0}, {x + 14, 40}});
    Mask rim = subtracted(grown(t, 4), t);
    rim = subtracted(rim, [&] {
      Mask below(64, 64);
      addRect(below, 0, 34, 64, 30);
      return below;
    }());
    c.fill(rim, solid(palette::goldDark));
    c.fill(t, solid(palette::cream));
    return c;
  };
  std::vector<Canvas> cells{cell(0, 0), tail(false), tail(true), cell(1, 0), cell(2, 0), cell(0, 1),
                            cell(1, 1), cell(2, 1),  cell(0, 2), cell(1, 2), cell(2, 2)};
  return joinedStrip(cells, 64, 64);
}

// A mouse with its left button unlit and lit.
Canvas clickMouse() {
  std::vector<Canvas> cells;
  for (int lit = 0; lit < 2; ++lit) {
    Canvas c(64, 64);
    Mask body(64, 64);
    addRoundRect(body, 16, 6, 32, 52, 15);
    dropShadow(c, body, 2, 3, 3, 0.5f);
    c.fill(body, solid(palette::parchment));
    Mask button(64, 64);
    addRoundRect(button, 18, 8, 13, 20, 6);
    c.fill(button, solid(lit ? palette::ruby : palette::parchmentDark));
    c.fill(subtracted(grown(body, 2), body), solid(palette::woodDark));
    cells.push_back(c);
  }
  return joinedStrip(cells, 64, 64);
}

}  // namespace

namespace {

// A portrait beside the bubbles, 512 x 512 with its handle at the bottom centre; the bubble covers
// its lower third, so the figure sits in the upper part: the faerie, or a parchment with a quill in
// its inkwell. The faerie is the help faerie enlarged smoothly (bilinear) 1.6 times, her feet at
// (256, 410).
Canvas fairyPortrait() {
  const Canvas small = faerieCell(0);
  constexpr float kScale = 1.6f, kLeft = 256 - 128 * kScale, kTop = 410 - 250 * kScale;
  Canvas c(512, 512);
  auto at = [&](int x, int y) {
    return x < 0 || y < 0 || x >= small.width() || y >= small.height() ? Pixel{} : small.at(x, y);
  };
  auto lerp = [](const Pixel& a, const Pixel& b, float t) {
    return Pixel{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  };
  for (int y = 0; y < 512; ++y) {
    const float sy = (y + 0.5f - kTop) / kScale - 0.5f;
    const int y0 = static_cast<int>(std::floor(sy));
    for (int x = 0; x < 512; ++x) {
      const float sx = (x + 0.5f - kLeft) / kScale - 0.5f;
      const int x0 = static_cast<int>(std::floor(sx));
      c.at(x, y) =
          lerp(lerp(at(x0, y0), at(x0 + 1, y0), sx - x0), lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx - x0), sy - y0);
    }
  }
  return c;
}

// The scene's information portrait: a written sheet beside an inkwell and quill.
Canvas infoPortrait() {
  Canvas c(512, 512);
  Mask sheet(512, 512);
  addRoundRect(sheet, 130, 40, 220, 300, 12);
  dropShadow(c, sheet, 0, 6, 8, 0.5f);
  Canvas paper(512, 512);
  paintParchment(paper, sheet, 13);
  c.draw(paper, 0, 0);
  Mask lines(512, 512);
  for (int i = 0; i < 7; ++i) addRect(lines, 160, 80 + i * 34.0f, 160 - (i % 2) * 40.0f, 5);
  c.fill(lines, solid(palette::ink.withAlpha(0.6f)));
  Mask well(512, 512);
  addRoundRect(well, 350, 270, 70, 60, 14);
  c.fill(well, solid(palette::night));
  bevel(c, well, 5, 0.5f);
  Mask quill(512, 512);
  addPolygon(quill, {{384, 272}, {450, 90}, {470, 100}, {392, 274}});
  addEllipse(quill, 452, 120, 14, 40);
  c.fill(quill, solid(palette::cream));
  return c;
}

// The inventory's cell backdrop and its frame's nine cells.
Canvas cellBack() {
  Canvas c(128, 128);
  c.fillAll(radialGradient(64, 64, 62, {{0, rgb(0x3A2412, 0.9f)}, {0.8f, rgb(0x2E1B10, 0.7f)}, {1, rgb(0x2E1B10, 0)}}));
  Mask rim(128, 128);
  addRing(rim, 64, 64, 60, 56);
  paintGold(c, rim, 4, 124);
  return c;
}

}  // namespace

void registerScenePictures(Registry& registry) {
  registerPrologueBackgrounds(registry);
  addPngPicture(registry, "graphics/speechbubble.png", {64, 64, 11}, "1", sceneBubble);
  addPngPicture(registry, "graphics/clickmouse.png", {64, 64, 2}, "1", clickMouse);
  addPngPicture(registry, "scenes/avatars/ui-fairy.png", {}, "3", fairyPortrait);
  addPngPicture(registry, "scenes/avatars/ui-info.png", {}, "2", infoPortrait);
  addPngPicture(registry, "inventory/images/back.png", {}, "1", cellBack);
  addPngPicture(registry, "inventory/images/border.png", {64, 64, 9}, "1", [] { return framedWoodSheet(5); });
  for (int id : kStoryItemIds)
    addPngPicture(registry, "inventory/images/" + std::to_string(id) + ".png", {}, "7", [id] { return storyItem(id); });
  addPngPicture(registry, "inventory/images/5.png", {}, "3", [] { return rewardObject(5); });
  for (int id = 11; id <= 30; ++id)
    addPngPicture(registry, "inventory/images/" + std::to_string(id) + ".png", {}, "2",
                  [id] { return rewardObject(id); });
  for (int id : {32, 35, 36})
    addPngPicture(registry, "inventory/images/" + std::to_string(id) + ".png", {}, "2",
                  [id] { return rewardObject(id); });
  addPngPicture(registry, "inventory/images/47.png", {}, "5", [] { return rewardObject(47); });
}

}  // namespace pack
