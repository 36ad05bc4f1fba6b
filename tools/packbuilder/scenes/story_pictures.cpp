// Pictures of the story intro and ending: Thornkeep, the land of Vellmark, the sea and Quillhaven,
// painted from the places' pieces like the scenes, 1024 x 768 (the game stretches them to
// the screen and zooms them slowly), and the small bird flapping across the title picture.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "art/text.h"
#include "frontend/frontend.h"
#include "places/place_art.h"
#include "scenes/scene_people.h"
#include "scenes/scene_pictures.h"
#include "places/vista_art.h"
#include "pictures.h"

namespace pack {
namespace {

using namespace art;

using place::kH;
using place::kW;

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

// The part of a 1024 x 768 picture on screen when the show draws it with `cornerOffset` screen
// units cut off each side (the pictures that start zoomed in), less a small margin.
struct Frame {
  float x0, y0, x1, y1;
};
Frame shownPart(float cornerOffset) {
  const float mx = cornerOffset * kW / (800 + 2 * cornerOffset);
  const float my = cornerOffset * 0.75f * kH / (600 + 1.5f * cornerOffset);
  constexpr float margin = 8;
  return {mx + margin, my + margin, kW - mx - margin, kH - my - margin};
}

// Where the show's Skip button stands on screen (740 across; 550 down in the intro, 570 in the
// ending), with a margin, to the screen's lower right corner.
Frame skipButton(float centreY) { return {686, centreY - 30, 800, 600}; }

// The corner offsets in 0..maxOffset at which the picture's coordinate p comes on screen within
// lo..hi, as the show draws it (screen = p * (screen + 2 k offset) / picture - k offset, k 1 across
// and 0.75 down); first > second when none does.
std::pair<float, float> offsetsWithin(float p, float screen, float picture, float k, float lo, float hi,
                                      float maxOffset) {
  const float a = p * screen / picture, b = k * (2 * p / picture - 1);
  if (std::abs(b) < 1e-6f) return a >= lo && a <= hi ? std::pair{0.0f, maxOffset} : std::pair{1.0f, 0.0f};
  const float c1 = (lo - a) / b, c2 = (hi - a) / b;
  return {std::max(std::min(c1, c2), 0.0f), std::min(std::max(c1, c2), maxOffset)};
}

}  // namespace

// A character with its feet at (x, groundY), full size or halved, with a soft shadow at its feet, in a
// picture the show brings in at `cornerOffset` and zooms out from. The figure (its painted pixels)
// must lie inside the part shown at first and never come under the Skip button (its centre `skipY`
// down) as the picture zooms out: a picture that would cut or cover it fails the build.
void standInStoryPicture(Canvas& c, const std::string& who, bool back, float x, float groundY, bool half,
                         float cornerOffset, float skipY) {
  const Frame frame = shownPart(cornerOffset), skip = skipButton(skipY);
  Canvas figure = sceneCharacter(who, back ? Pose::Back : Pose::Front);
  if (half) figure = halved(figure);
  const int left = static_cast<int>(x - figure.width() / 2.0f), top = static_cast<int>(groundY - figure.height());
  for (int y = 0; y < figure.height(); ++y)
    for (int px = 0; px < figure.width(); ++px) {
      if (figure.at(px, y).a < 0.05f) continue;
      const float sx = static_cast<float>(left + px), sy = static_cast<float>(top + y);
      if (sx < frame.x0 || sx >= frame.x1 || sy < frame.y0 || sy >= frame.y1)
        throw std::logic_error(who + " stands outside the shown part of the picture");
      const auto [ax, bx] = offsetsWithin(sx, 800, kW, 1, skip.x0, skip.x1, cornerOffset);
      const auto [ay, by] = offsetsWithin(sy, 600, kH, 0.75f, skip.y0, skip.y1, cornerOffset);
      if (std::max(ax, ay) <= std::min(bx, by)) throw std::logic_error(who + " stands under the Skip button");
    }
  Mask shadow(c.width(), c.height());
  addEllipse(shadow, x, groundY - 4, figure.width() * 0.32f, figure.width() * 0.06f);
  c.fill(blurred(shadow, 6), solid(rgb(0x000000)), Blend::Over, 0.45f);
  c.draw(figure, left, top);
}

namespace {

// Warm light washed over a picture from a point (a dawn, a lantern).
void warmLight(Canvas& c, float x, float y, float radius, std::uint32_t color, float strength) {
  c.fillAll(radialGradient(x, y, radius, {{0, rgb(color, strength)}, {1, rgb(color, 0)}}), Blend::Add);
}

// Thornkeep on its hill at dusk, the village below in its shadow, the moon rising to its left; the
// evening's shade lies over the near fields and the misty shore under the caption.
Canvas thornkeepAtDusk() {
  Canvas c = place::drawValley(kW, {.light = place::Light::Dusk, .castleX = 0.55f, .village = true, .seed = 101});
  warmLight(c, 0.55f * kW, 0.45f * kH, 260, 0xFFB060, 0.14f);
  Mask shade(kW, kH);
  std::vector<Point> edge{{-40, 540}};
  appendQuadratic(edge, {-40, 540}, {520, 560}, {kW + 40, 610}, 12);
  edge.push_back({kW + 40, kH + 40});
  edge.push_back({-40, kH + 40});
  addPolygon(shade, edge);
  c.fill(blurred(shade, 24), solid(rgb(0x0C0A1A)), Blend::Over, 0.6f);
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
  standInStoryPicture(c, "torvane", true, 720, kH - 78, true, 75, 550);
  vignette(c, 0.45f);
  return c;
}

// The title picture: Quillhaven at dusk, its tower lit, the game's name in gold over the sky (the
// game flies its birds below the lettering). The lamp stands well below the lettering's rule.
Canvas titlePicture() {
  constexpr float logoTop = 40, lampClearance = 40;
  const Canvas logo = gameTitleLogo();
  const float towerTop = logoTop + static_cast<float>(logo.height()) + lampClearance;
  Canvas c =
      place::drawHarbourView(kW, {.light = place::Light::Dusk, .towerX = 0.87f, .towerTopY = towerTop, .seed = 303});
  c.draw(logo, (kW - logo.width()) / 2, static_cast<int>(logoTop));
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
    addEllipse(bird, 45, 31, 5, 4);                    // head
    addPolygon(bird, {{48, 30}, {56, 32}, {48, 33}});  // beak
    addPolygon(bird, {{21, 34}, {8, 28}, {10, 38}});   // tail
    for (float side : {-1.0f, 1.0f}) {
      const float tipY = 34 - lift * 24 * (side < 0 ? 1.0f : 0.8f);
      addPolygon(bird, {{26, 33}, {36, 33}, {32 + side * 4, tipY}, {28 + side * 2, tipY + 2}});
    }
    cell.fill(bird, solid(rgb(0x1C1426)));
    cells.push_back(cell);
  }
  return joinedStrip(cells, 64, 64);
}

// Ostvar's reign ends: dawn breaks over the valley, and on Thornkeep's tower the old king's star is
// flying again while Ostvar's black banner hangs torn from its snapped staff; the song freed from its
// mirrors streams out of the castle as motes of gold. The tower and both banners stay inside the part
// shown while the picture zooms, clear of the window's buttons at the top right, and the near hills
// lie dark under the caption.
Canvas songSetFree() {
  Canvas c(kW, kH);
  const place::Sky sky = place::skyFor(place::Light::Dawn, 111, 0.16f, 0.3f);
  place::drawSky(c, sky, 560);
  place::drawHills(c, 530, 40, 260, rgb(0x6A7A8A), rgb(0x4A5A6A), 114);
  place::drawMist(c, 470, 560, rgb(0xFFE0C0), 0.3f, 116);
  place::drawHills(c, 560, 40, 220, rgb(0x2E4230), rgb(0x1A261C), 115);
  place::drawLightRays(c, 0.16f * kW, 230, 900, rgb(0xFFE8B0), 0.25f);
  // The tower's top, close: coursed stone lit from the dawn at the left, crenellated.
  const float left = 640, right = 900, top = 330;
  Mask tower(kW, kH);
  addRect(tower, left, top, right - left, kH - top);
  for (int i = 0; i < 4; ++i) addRect(tower, left + i * 70.0f, top - 46, 50, 50);
  addRect(tower, left - 12, top - 6, right - left + 24, 20);
  dropShadow(c, tower, -8, 6, 14, 0.5f);
  c.fill(tower, [&](float x, float y) {
    const int row = static_cast<int>((y + 60) / 30), col = static_cast<int>((x + row * 26) / 64);
    const bool joint = std::fmod(y + 60, 30.0f) < 2 || std::fmod(x + row * 26, 64.0f) < 2;
    const float n = 0.35f + 0.4f * hash01(row, col, 117);
    const Color stone = mix(rgb(0x5A524C), rgb(0x9A8C7C), n + 0.2f * fbm(x / 18, y / 18, 3, 118));
    const float u = std::clamp((x - left) / (right - left), 0.0f, 1.0f);
    const float light = std::sin(3.14159f * (0.12f + 0.88f * u)) * (1.15f - 0.75f * u);
    return (joint ? rgb(0x2A2420) : stone).scaled(0.3f + 0.75f * light);
  });
  bevel(c, tower, 5, 0.4f);
  Mask slit(kW, kH);
  addRoundRect(slit, 740, 430, 16, 64, 8);
  c.fill(subtracted(grown(slit, 5), slit), solid(rgb(0x8A7E70)));
  c.fill(slit, linearGradient(0, 430, 0, 494, {{0, rgb(0xFFD890)}, {1, rgb(0xC87A30)}}));
  glow(c, slit, 14, rgb(0xFFB050), 0.5f);
  // The flagstaff and the old king's banner at its head: blue, a gold star at the hoist.
  const float staff = left + 40, k = 0.83f;
  Mask pole(kW, kH);
  addCapsule(pole, staff, 90, staff, top - 40, 5);
  c.fill(pole, linearGradient(staff - 5, 0, staff + 5, 0, {{0, palette::woodLight}, {1, palette::woodDark}}));
  Mask finial(kW, kH);
  addEllipse(finial, staff, 84, 8, 8);
  paintGold(c, finial, 76, 92);
  Mask banner(kW, kH);
  std::vector<Point> edge{{staff + 4, 102}};
  appendQuadratic(edge, {staff + 4, 102}, {staff + 110 * k, 80}, {staff + 230 * k, 116}, 10);
  edge.push_back({staff + 200 * k, 160});
  edge.push_back({staff + 232 * k, 206});
  appendQuadratic(edge, {staff + 232 * k, 206}, {staff + 110 * k, 180}, {staff + 4, 216}, 10);
  addPolygon(banner, edge);
  c.fill(banner,
         linearGradient(staff, 0, staff + 230 * k, 0, {{0, rgb(0x2A4AA8)}, {0.5f, rgb(0x3A62C8)}, {1, rgb(0x1E3A88)}}));
  Mask folds(kW, kH);
  for (int i = 1; i < 4; ++i) addCapsule(folds, staff + i * 46.0f, 110, staff + i * 46.0f + 6, 200, 5);
  c.fill(intersected(blurred(folds, 5), banner), solid(rgb(0x0A1A50)), Blend::Over, 0.35f);
  Mask star(kW, kH);
  addPolygon(star, starPoints(staff + 62, 156, 5, 28, 11));
  paintGold(c, star, 128, 184);
  c.fill(subtracted(grown(banner, 1.5f), banner), solid(palette::goldDark));
  // Ostvar's staff at the tower's other corner, snapped off above the merlon, and his black banner
  // hanging limp and torn from the stump, its lantern upside down.
  const float stump = right - 24, stumpTop = top - 120;
  auto at = [&](float dx, float dy) { return Point{stump - dx, stumpTop + dy}; };
  Mask broken(kW, kH);
  addPolygon(broken, {{stump - 5, top - 40},
                      {stump - 5, stumpTop + 6},
                      {stump - 1, stumpTop - 6},
                      {stump + 1, stumpTop + 4},
                      {stump + 5, stumpTop - 2},
                      {stump + 5, top - 40}});
  dropShadow(c, broken, -4, 4, 6, 0.4f);
  c.fill(broken, linearGradient(stump - 5, 0, stump + 5, 0, {{0, palette::woodLight}, {1, palette::woodDark}}));
  std::vector<Point> cloth{at(4, 16), at(96, 22)};
  appendQuadratic(cloth, at(96, 22), at(108, 110), at(92, 200), 10);
  // The fly torn away in a ragged edge, longer at the hoist.
  const float rag[] = {0, 16, 4, 22, 10, 30, 18};
  for (int i = 0; i < 7; ++i) {
    const float t = (i + 1) / 8.0f;
    cloth.push_back(at(92 - 88 * t, 200 + 36 * t - rag[i]));
  }
  cloth.push_back(at(2, 250));
  appendQuadratic(cloth, at(2, 250), at(10, 130), at(4, 16), 10);
  Mask black(kW, kH);
  addPolygon(black, cloth);
  dropShadow(c, black, -6, 8, 10, 0.45f);
  c.fill(black,
         linearGradient(stump - 100, 0, stump, 0, {{0, rgb(0x2A2632)}, {0.5f, rgb(0x18181E)}, {1, rgb(0x3A3644)}}));
  Mask creases(kW, kH);
  addCapsule(creases, stump - 30, stumpTop + 30, stump - 26, stumpTop + 220, 5);
  addCapsule(creases, stump - 66, stumpTop + 30, stump - 70, stumpTop + 200, 4);
  c.fill(intersected(blurred(creases, 6), black), solid(rgb(0x000000)), Blend::Over, 0.5f);
  Canvas emblem(kW, kH);
  place::drawLanternEmblem(emblem, stump - 50, stumpTop + 60, 76);
  Canvas flipped(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int sy = static_cast<int>(2 * (stumpTop + 98)) - y;
      if (sy >= 0 && sy < kH) flipped.at(x, y) = emblem.at(x, sy);
    }
  flipped.clipTo(black);
  c.draw(flipped, 0, 0, Blend::Over, 0.75f);
  Mask trim(kW, kH);
  addCapsule(trim, stump - 4, stumpTop + 19, stump - 96, stumpTop + 25, 2);
  paintGold(c, intersected(trim, black), stumpTop + 14, stumpTop + 30);
  Mask ties(kW, kH);
  for (float y : {stumpTop + 20, stumpTop + 60}) addCapsule(ties, stump - 6, y, stump + 6, y + 3, 1.8f);
  c.fill(ties, solid(rgb(0xC8B088)));
  // The song set free: motes of gold streaming from the tower out over the valley.
  Mask motes(kW, kH);
  for (int i = 0; i < 90; ++i) {
    const float t = hash01(i, 1, 112), a = -2.9f + 2.0f * hash01(i, 2, 112), d = 40 + 520 * t;
    const float x = 740 + std::cos(a) * d * 1.2f, y = 330 + std::sin(a) * d * 0.45f;
    addEllipse(motes, x, y, 1.5f + 2.5f * (1 - t), 1.5f + 2.5f * (1 - t));
  }
  glow(c, motes, 8, rgb(0xFFC860), 0.7f);
  c.fill(motes, solid(rgb(0xFFF4C8)), Blend::Add);
  sparkles(c, 16, 0.15f * kW, 80, 0.6f * kW, 300, 6, 16, rgb(0xFFF3D0), 113);
  warmLight(c, 0.16f * kW, 0.3f * kH, 420, 0xFFD090, 0.2f);
  vignette(c, 0.35f);
  return c;
}

// The road through Vellmark in sunshine, a wisp dancing over it and Grimsulk, hood down, walking home
// at the right; the roadside trees' shade lies across the near road under the caption.
Canvas roadInSunshine() {
  Canvas c = sceneBackdrop("vellmark_road.jpg");
  warmLight(c, 0.3f * kW, 0.2f * kH, 600, 0xFFE0A0, 0.25f);
  Mask shade(kW, kH);
  std::vector<Point> edge{{-40, 560}};
  appendQuadratic(edge, {-40, 560}, {420, 540}, {860, 590}, 12);
  edge.push_back({880, kH + 40});
  edge.push_back({-40, kH + 40});
  addPolygon(shade, edge);
  c.fill(blurred(shade, 18), solid(rgb(0x0E1A0A)), Blend::Over, 0.62f);
  standInStoryPicture(c, "grimsulk", true, 860, kH - 84, true, 0, 570);
  standInStoryPicture(c, "wisp", false, 660, 548, true, 0, 570);
  sparkles(c, 14, 700, 300, 280, 220, 6, 16, rgb(0xFFF3D0), 91);
  vignette(c, 0.3f);
  return c;
}

// The farewell at Quillhaven: Torvane takes leave of Maren, keeper of the light, on the quay under
// her tower, its lamp burning again, and the ship that carries him home waits in the roads flying the
// old king's star. The headland's evening shadow darkens the water under the caption at the left.
Canvas harbourFarewell() {
  Canvas c = place::drawHarbourView(
      kW, {.light = place::Light::Golden, .towerX = 0.86f, .towerTopY = 250, .seed = 606, .nearBoat = false});
  Mask shadow = place::blank();
  std::vector<Point> edge{{-40, 500}};
  appendQuadratic(edge, {-40, 500}, {420, 490}, {620, 640}, 12);
  edge.push_back({620, kH + 40});
  edge.push_back({-40, kH + 40});
  addPolygon(shadow, edge);
  c.fill(blurred(shadow, 24), solid(rgb(0x0A1430)), Blend::Over, 0.78f);
  place::drawTallShip(c, {.x = 330, .y = 250, .w = 250, .h = 250, .furled = true, .ostvars = false});
  warmLight(c, 0.86f * kW, 0.3f * kH, 420, 0xFFB070, 0.2f);
  standInStoryPicture(c, "torvane", false, 645, 690, true, 75, 570);
  standInStoryPicture(c, "maren", false, 765, 688, true, 75, 570);
  vignette(c, 0.35f);
  return c;
}

// A new era: a bright morning over the farms and the village of Vellmark, the fields ripe, a
// windmill turning and the road open to the sea; the near meadow lies in shade under the caption.
Canvas newMorning() {
  Canvas c(kW, kH);
  const place::Sky sky = place::skyFor(place::Light::Day, 404, 0.2f, 0.16f);
  place::drawSky(c, sky, 430);
  place::drawIslands(c, 410, sky, 405);
  place::drawSea(c, 410, rgb(0x5A8AB8), rgb(0x2A5A88), sky, 406);
  place::drawHills(c, 440, 50, 320, rgb(0x7AA04A), rgb(0x4A7A2A), 407);
  Mask fields(kW, kH);
  for (int i = 0; i < 6; ++i)
    addPolygon(fields,
               {{i * 190.0f - 60, 505}, {i * 190.0f + 120, 470}, {i * 190.0f + 170, 540}, {i * 190.0f - 20, 590}});
  c.fill(fields, linearGradient(0, 470, 0, 590, {{0, rgb(0xE8C860)}, {1, rgb(0xB8902A)}}), Blend::Over, 0.85f);
  place::drawHouses(c, 560, 900, 520, 0.6f, rgb(0xE8DCC0), rgb(0x8A3A2A), false, 408);
  Mask mill(kW, kH);
  addPolygon(mill, {{250, 520}, {262, 400}, {290, 400}, {302, 520}});
  c.fill(mill, linearGradient(250, 0, 302, 0, {{0, rgb(0xF0E8D8)}, {1, rgb(0xB0A890)}}));
  Mask sails(kW, kH);
  for (int k = 0; k < 4; ++k) {
    const float a = 0.4f + k * 1.5708f;
    addCapsule(sails, 276, 404, 276 + std::cos(a) * 80, 404 + std::sin(a) * 80, 7);
  }
  c.fill(sails, solid(rgb(0x6A4A30)));
  place::drawHills(c, 580, 26, 260, rgb(0x2E5A22), rgb(0x142A0E), 409);
  place::drawPath(c, 640, 240, 620, 520, rgb(0xB09A70), rgb(0x8A7A58));
  for (float x : {40.0f, 990.0f})
    place::drawLeafTree(c, x, 780, 420, rgb(0x4A7A2A), rgb(0x3A2A1A), static_cast<std::uint32_t>(x) + 410);
  warmLight(c, 0.2f * kW, 0.16f * kH, 420, 0xFFF0C0, 0.25f);
  vignette(c, 0.3f);
  return c;
}

// The last picture: Quillhaven asleep under the stars, its lamp still burning over the sea, "The
// End" in gold over the open sky, below the moon.
Canvas theEnd() {
  Canvas c = place::drawHarbourView(kW, {.light = place::Light::Night, .towerX = 0.84f, .towerTopY = 300, .seed = 505});
  constexpr float base = 365;
  Mask cushion(kW, kH);
  addEllipse(cushion, 0.4f * kW, base - 40, 300, 80);
  c.fill(blurred(cushion, 40), solid(rgb(0x04061A)), Blend::Over, 0.5f);
  Mask words(kW, kH);
  addText(words, Typeface::Storybook, 150, "The End", 0.4f * kW, base, 1, 2);
  glow(c, words, 26, rgb(0xFFC66B), 0.5f, Blend::Add);
  paintGoldLettering(c, words, base - 110, base + 5, 4);
  sparkles(c, 9, 0.4f * kW - 250, base - 130, 500, 170, 6, 18, rgb(0xFFF3D0), 17);
  return c;
}

}  // namespace

void registerStoryPictures(Registry& registry) {
  addPngPicture(registry, "graphics/intro/intro1.png", {}, "5", thornkeepAtDusk);
  addPngPicture(registry, "graphics/intro/intro2.png", {}, "9", longAgo);
  addPngPicture(registry, "graphics/intro/title.png", {}, "7", titlePicture);
  addPngPicture(registry, "graphics/intro/bird.png", {64, 64, 9}, "1", birdStrip);
  addJpegPicture(registry, "graphics/end/end1.jpg", "10", songSetFree);
  addJpegPicture(registry, "graphics/end/end2.jpg", "4", roadInSunshine);
  addJpegPicture(registry, "graphics/end/end3.jpg", "6", harbourFarewell);
  addJpegPicture(registry, "graphics/end/end4.jpg", "6", newMorning);
  addJpegPicture(registry, "graphics/end/end5.jpg", "8", theEnd);
}

}  // namespace pack
