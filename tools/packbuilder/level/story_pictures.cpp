// Pictures of the story intro and ending: storybook scenes of Thornkeep, the land of Vellmark and the
// Grimsulk gate, painted like the title screen and the scenes, 1024 x 768 (the game stretches them to
// the screen and zooms them slowly), and the small bird flapping across the title picture.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "art/text.h"
#include "frontend/frontend.h"
#include "frontend/landscape.h"
#include "level/scene_people.h"
#include "level/scene_pictures.h"
#include "pictures.h"

namespace pack {
namespace {

using namespace art;

constexpr int kW = 1024, kH = 768;

// Half the size, each pixel the mean of four.
Canvas halved(const Canvas& c) {
  Canvas out(c.width() / 2, c.height() / 2);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      Pixel& p = out.at(x, y);
      for (int k = 0; k < 4; ++k) {
        const Pixel& q = c.at(2 * x + k % 2, 2 * y + k / 2);
        p.r += q.r / 4, p.g += q.g / 4, p.b += q.b / 4, p.a += q.a / 4;
      }
    }
  return out;
}

// A character with its feet at (x, groundY), full size or halved, with a soft shadow at its feet.
void standing(Canvas& c, const std::string& who, bool back, float x, float groundY, bool half) {
  Canvas figure = sceneCharacter(who, back ? Pose::Back : Pose::Front);
  if (half) figure = halved(figure);
  Mask shadow(c.width(), c.height());
  addEllipse(shadow, x, groundY - 4, figure.width() * 0.32f, figure.width() * 0.06f);
  c.fill(blurred(shadow, 6), solid(rgb(0x000000)), Blend::Over, 0.45f);
  c.draw(figure, static_cast<int>(x - figure.width() / 2.0f), static_cast<int>(groundY - figure.height()));
}

// Warm light washed over a picture from a point (a dawn, a lantern).
void warmLight(Canvas& c, float x, float y, float radius, std::uint32_t color, float strength) {
  c.fillAll(radialGradient(x, y, radius, {{0, rgb(color, strength)}, {1, rgb(color, 0)}}), Blend::Add);
}

// The castle at dusk, centred, the moon rising to its left.
Canvas thornkeepAtDusk() {
  LandscapeStyle s = sceneStyle();
  s.seed = 101;
  s.castleX = 0.55f;
  s.moonX = 0.2f;
  s.moonY = 0.2f;
  Canvas c = drawLandscape(kW, kH, s);
  warmLight(c, 0.55f * kW, 0.55f * kH, 260, 0xFFB060, 0.18f);
  vignette(c, 0.45f);
  return c;
}

// Long ago: a great moon over the sea, and Torvane watching it from the shore (clear of the caption
// at the lower left and the buttons at the lower right).
Canvas longAgo() {
  LandscapeStyle s = sceneStyle();
  s.seed = 202;
  s.castle = false;
  s.sea = true;
  s.skyTop = rgb(0x080A22);
  s.skyMiddle = rgb(0x22305A);
  s.horizon = rgb(0x6A6AA0);
  s.moonX = 0.62f;
  s.moonY = 0.24f;
  s.moonRadius = 0.11f;
  s.fireflies = 25;
  Canvas c = drawLandscape(kW, kH, s);
  standing(c, "torvane", true, 700, kH - 50, true);
  vignette(c, 0.5f);
  return c;
}

// The title picture: the title screen's land at dusk with the game's name in gold over the sky (the
// game flies its birds below the lettering).
Canvas titlePicture() {
  LandscapeStyle s = sceneStyle();
  s.seed = 303;
  s.castleX = 0.8f;
  s.moonX = 0.1f;  // low over the hills, clear of the lettering
  s.moonY = 0.42f;
  Canvas c = drawLandscape(kW, kH, s);
  vignette(c, 0.35f);
  const Canvas logo = gameTitleLogo();
  c.draw(logo, (kW - logo.width()) / 2, 40);
  return c;
}

// Nine frames of a bird in flight, wings from high to low and back, dark against the sky.
Canvas birdStrip() {
  std::vector<Canvas> cells;
  for (int f = 0; f < 9; ++f) {
    Canvas cell(64, 64);
    const float lift = std::cos(f / 9.0f * 2 * 3.14159265f);  // 1 up, -1 down
    Mask bird(64, 64);
    addEllipse(bird, 32, 34, 12, 5);
    addEllipse(bird, 45, 31, 5, 4);                                    // head
    addPolygon(bird, {{48, 30}, {56, 32}, {48, 33}});                  // beak
    addPolygon(bird, {{21, 34}, {8, 28}, {10, 38}});                   // tail
    for (float side : {-1.0f, 1.0f}) {
      const float tipY = 34 - lift * 24 * (side < 0 ? 1.0f : 0.8f);
      addPolygon(bird, {{26, 33}, {36, 33}, {32 + side * 4, tipY}, {28 + side * 2, tipY + 2}});
    }
    cell.fill(bird, solid(rgb(0x1C1426)));
    cells.push_back(cell);
  }
  return joinedStrip(cells, 64, 64);
}

// Dawn breaks over the opened Grimsulk gate; Torvane stands before it. The figures stand clear of
// the captions (lower left, growing to the right) and of the Skip button (lower right).
Canvas gateAtDawn() {
  Canvas c = sceneBackdrop("grimsulk_gate_open.jpg");
  warmLight(c, 0.5f * kW, 0.1f * kH, 700, 0xFFC080, 0.3f);
  standing(c, "torvane", true, 760, kH - 40, true);
  vignette(c, 0.35f);
  return c;
}

// The road through Vellmark in sunshine, a wisp dancing over it and Grimsulk, hood down, walking home.
Canvas roadInSunshine() {
  Canvas c = sceneBackdrop("vellmark_road.jpg");
  warmLight(c, 0.3f * kW, 0.2f * kH, 600, 0xFFE0A0, 0.25f);
  standing(c, "grimsulk", true, 850, kH - 60, true);
  standing(c, "wisp", false, 950, kH - 130, true);
  sparkles(c, 14, 820, 360, 200, 220, 6, 16, rgb(0xFFF3D0), 91);
  vignette(c, 0.3f);
  return c;
}

// The ship home from Ostvar's harbour, Torvane and Ostvar on the quay.
Canvas harbourFarewell() {
  Canvas c = sceneBackdrop("ostvar_harbour_ship.jpg");
  warmLight(c, 0.7f * kW, 0.35f * kH, 520, 0xFFB070, 0.2f);
  standing(c, "torvane", false, 570, kH - 20, true);
  standing(c, "ostvar", false, 720, kH - 30, true);
  vignette(c, 0.35f);
  return c;
}

// Morning over Thornkeep: a clear sky, the sun up, green hills.
Canvas newMorning() {
  LandscapeStyle s = sceneStyle();
  s.seed = 404;
  s.skyTop = rgb(0x3A64A8);
  s.skyMiddle = rgb(0x86AEDC);
  s.horizon = rgb(0xFFE0A8);
  s.farHills = rgb(0x5A8A6A);
  s.nearHills = rgb(0x3A6A3A);
  s.foreground = rgb(0x1E3A1E);
  s.moonColor = rgb(0xFFF6D0);
  s.moonX = 0.22f;
  s.moonY = 0.22f;
  s.moonRadius = 0.08f;
  s.stars = false;
  s.fireflies = 0;
  s.castleX = 0.6f;
  Canvas c = drawLandscape(kW, kH, s);
  warmLight(c, 0.22f * kW, 0.22f * kH, 420, 0xFFF0C0, 0.35f);
  vignette(c, 0.25f);
  return c;
}

// The last picture: the land asleep under the stars, "The End" in gold.
Canvas theEnd() {
  LandscapeStyle s = sceneStyle();
  s.seed = 505;
  s.castleX = 0.72f;
  s.skyTop = rgb(0x06061A);
  s.skyMiddle = rgb(0x1C1640);
  s.horizon = rgb(0x6A3A5A);
  s.moonX = 0.12f;
  s.moonY = 0.5f;
  Canvas c = drawLandscape(kW, kH, s);
  vignette(c, 0.45f);
  Mask words(kW, kH);
  addText(words, Typeface::Storybook, 150, "The End", kW / 2.0f, 250, 1, 2);
  glow(c, words, 26, rgb(0xFFC66B), 0.5f, Blend::Add);
  paintGoldLettering(c, words, 140, 255, 4);
  sparkles(c, 9, 260, 120, 500, 170, 6, 18, rgb(0xFFF3D0), 17);
  return c;
}

}  // namespace

void registerStoryPictures(Registry& registry) {
  addPngPicture(registry, "graphics/intro/intro1.png", {}, "1", thornkeepAtDusk);
  addPngPicture(registry, "graphics/intro/intro2.png", {}, "5", longAgo);
  addPngPicture(registry, "graphics/intro/title.png", {}, "2", titlePicture);
  addPngPicture(registry, "graphics/intro/bird.png", {64, 64, 9}, "1", birdStrip);
  addJpegPicture(registry, "graphics/end/end1.jpg", "5", gateAtDawn);
  addJpegPicture(registry, "graphics/end/end2.jpg", "2", roadInSunshine);
  addJpegPicture(registry, "graphics/end/end3.jpg", "3", harbourFarewell);
  addJpegPicture(registry, "graphics/end/end4.jpg", "1", newMorning);
  addJpegPicture(registry, "graphics/end/end5.jpg", "2", theEnd);
}

}  // namespace pack
