// Pictures of the story intro and ending: Thornkeep, the land of Vellmark, the sea and Quillhaven,
// painted from the places' pieces like the scenes, 1024 x 768 (the game stretches them to
// the screen and zooms them slowly), and the small bird flapping across the title picture.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "art/text.h"
#include "frontend/frontend.h"
#include "level/place_art.h"
#include "level/scene_people.h"
#include "level/scene_pictures.h"
#include "level/vista_art.h"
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

// Thornkeep on its hill at dusk, the village below in its shadow, the moon rising to its left.
Canvas thornkeepAtDusk() {
  Canvas c = place::drawValley(kW, {.light = place::Light::Dusk, .castleX = 0.55f, .village = true, .seed = 101});
  warmLight(c, 0.55f * kW, 0.45f * kH, 260, 0xFFB060, 0.14f);
  return c;
}

// Long ago: a great moon over the sea and the far islands, and Torvane on the cliff top watching it
// (clear of the caption at the lower left and the buttons at the lower right).
Canvas longAgo() {
  Canvas c(kW, kH);
  place::Sky sky = place::skyFor(place::Light::Night, 202, 0.62f, 0.26f);
  sky.bodyR = 0.11f;
  place::drawSky(c, sky, 440);
  place::drawIslands(c, 440, sky, 203);
  place::drawSea(c, 440, rgb(0x2A3A6A), rgb(0x0A1024), sky, 204);
  place::drawHeadland(c, true, 700, 520, 90, rgb(0x3A3A48), rgb(0x24382A), 205);
  place::drawHills(c, 712, 20, 300, rgb(0x24342A), rgb(0x0E1610), 206);
  place::drawReeds(c, 0, 360, kH, 60, rgb(0x2A3A24), 207);
  standing(c, "torvane", true, 720, kH - 40, true);
  vignette(c, 0.45f);
  return c;
}

// The title picture: Quillhaven at dusk, its tower lit, the game's name in gold over the sky (the
// game flies its birds below the lettering).
Canvas titlePicture() {
  Canvas c = place::drawHarbourView(kW, {.light = place::Light::Dusk, .towerX = 0.855f, .towerTopY = 250, .seed = 303});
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

// Ostvar's reign ends: dawn over Thornkeep, the song freed from its mirrors streaming out of the
// castle back over the valley as motes of gold.
Canvas songSetFree() {
  Canvas c = place::drawValley(kW, {.light = place::Light::Dawn, .castleX = 0.5f, .village = true, .seed = 111});
  place::drawLightRays(c, 0.5f * kW, 120, 900, rgb(0xFFE8B0), 0.3f);
  Mask motes(kW, kH);
  for (int i = 0; i < 90; ++i) {
    const float t = hash01(i, 1, 112), a = -2.9f + 2.7f * hash01(i, 2, 112), d = 40 + 460 * t;
    const float x = 0.5f * kW + std::cos(a) * d * 1.3f, y = 200 + std::sin(a) * d * 0.5f;
    addEllipse(motes, x, y, 1.5f + 2.5f * (1 - t), 1.5f + 2.5f * (1 - t));
  }
  glow(c, motes, 8, rgb(0xFFC860), 0.7f);
  c.fill(motes, solid(rgb(0xFFF4C8)), Blend::Add);
  sparkles(c, 16, 0.2f * kW, 60, 0.6f * kW, 260, 6, 16, rgb(0xFFF3D0), 113);
  warmLight(c, 0.5f * kW, 0.3f * kH, 520, 0xFFD090, 0.2f);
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

// The ship home from the harbour, Torvane taking leave of Maren, keeper of the Quillhaven light.
Canvas harbourFarewell() {
  Canvas c = sceneBackdrop("ostvar_harbour_ship.jpg");
  warmLight(c, 0.7f * kW, 0.35f * kH, 520, 0xFFB070, 0.2f);
  standing(c, "torvane", false, 570, kH - 20, true);
  standing(c, "maren", false, 720, kH - 30, true);
  vignette(c, 0.35f);
  return c;
}

// A new era: a bright morning over the green valley of Vellmark, Thornkeep in the sun.
Canvas newMorning() {
  Canvas c = place::drawValley(kW, {.light = place::Light::Day, .castleX = 0.62f, .village = true, .seed = 404});
  warmLight(c, 0.2f * kW, 0.2f * kH, 420, 0xFFF0C0, 0.25f);
  return c;
}

// The last picture: Thornkeep asleep under the stars, "The End" in gold over the open sky.
Canvas theEnd() {
  Canvas c = place::drawValley(kW, {.light = place::Light::Night, .castleX = 0.76f, .village = true, .seed = 505});
  Mask cushion(kW, kH);
  addEllipse(cushion, 0.32f * kW, 210, 300, 80);
  c.fill(blurred(cushion, 40), solid(rgb(0x04061A)), Blend::Over, 0.5f);
  Mask words(kW, kH);
  addText(words, Typeface::Storybook, 150, "The End", 0.32f * kW, 250, 1, 2);
  glow(c, words, 26, rgb(0xFFC66B), 0.5f, Blend::Add);
  paintGoldLettering(c, words, 140, 255, 4);
  sparkles(c, 9, 0.32f * kW - 250, 120, 500, 170, 6, 18, rgb(0xFFF3D0), 17);
  return c;
}

}  // namespace

void registerStoryPictures(Registry& registry) {
  addPngPicture(registry, "graphics/intro/intro1.png", {}, "5", thornkeepAtDusk);
  addPngPicture(registry, "graphics/intro/intro2.png", {}, "8", longAgo);
  addPngPicture(registry, "graphics/intro/title.png", {}, "6", titlePicture);
  addPngPicture(registry, "graphics/intro/bird.png", {64, 64, 9}, "1", birdStrip);
  addJpegPicture(registry, "graphics/end/end1.jpg", "9", songSetFree);
  addJpegPicture(registry, "graphics/end/end2.jpg", "3", roadInSunshine);
  addJpegPicture(registry, "graphics/end/end3.jpg", "5", harbourFarewell);
  addJpegPicture(registry, "graphics/end/end4.jpg", "5", newMorning);
  addJpegPicture(registry, "graphics/end/end5.jpg", "6", theEnd);
}

}  // namespace pack
