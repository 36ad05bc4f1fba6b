// The level progress gauge: a glass orb in a gold ring that fills with glowing liquid, 33 frames of
// 128 x 128 (frame 0 empty, frame 32 full).
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/style.h"
#include "puzzles/puzzle_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

constexpr int kGaugeCell = 128;
constexpr float kCx = 64, kCy = 64;
constexpr float kOrbGlass = 46;  // inner radius of the orb

Canvas gaugeFrame(int frame) {
  Canvas c(kGaugeCell, kGaugeCell);
  Mask orb(kGaugeCell, kGaugeCell);
  addEllipse(orb, kCx, kCy, kOrbGlass, kOrbGlass);
  Mask ring(kGaugeCell, kGaugeCell);
  addRing(ring, kCx, kCy, kOrbGlass + 9, kOrbGlass - 1);
  dropShadow(c, united(orb, ring), 2, 3, 4, 0.55f);

  // Dark glass with a faint inner glow.
  c.fill(orb,
         radialGradient(kCx, kCy - 8, kOrbGlass + 6, {{0, rgb(0x2A2350)}, {0.7f, rgb(0x181436)}, {1, rgb(0x0C0A1E)}}));

  // The liquid, its surface rising with the frame, with a bright meniscus.
  const float level = static_cast<float>(frame) / 32.0f;
  if (frame > 0) {
    const float top = kCy + kOrbGlass - level * 2 * kOrbGlass;
    Mask body(kGaugeCell, kGaugeCell);
    addRect(body, 0, top, kGaugeCell, kGaugeCell - top);
    Mask liquid = intersected(shrunk(orb, 2), body);
    c.fill(liquid, linearGradient(0, top, 0, kCy + kOrbGlass,
                                  {{0, rgb(0xFFE28A)}, {0.35f, rgb(0xF0A53A)}, {1, rgb(0xB0521A)}}));
    Mask surface(kGaugeCell, kGaugeCell);
    addRect(surface, 0, top - 1.5f, kGaugeCell, 3);
    c.fill(intersected(shrunk(orb, 3), blurred(surface, 1)), solid(rgb(0xFFF6D0)), Blend::Over, 0.8f);
    glow(c, liquid, 6, rgb(0xFFC860), 0.25f);
    // Bubbles that sit in the liquid only.
    for (int i = 0; i < 7; ++i) {
      const float bx = kCx - 28 + 9.5f * static_cast<float>(i) + 4 * std::sin(static_cast<float>(i) * 2.1f);
      const float by = kCy + kOrbGlass - 8 - static_cast<float>((i * 37) % 60);
      if (by < top + 5) continue;
      Mask bubble(kGaugeCell, kGaugeCell);
      addRing(bubble, bx, by, 2.6f, 1.4f);
      c.fill(intersected(bubble, orb), solid(rgb(0xFFF4D0)), Blend::Over, 0.6f);
    }
  }

  // Glass highlights, the gold ring and its four gems.
  Mask shine(kGaugeCell, kGaugeCell);
  addEllipse(shine, kCx - 16, kCy - 22, 17, 10);
  c.fill(intersected(blurred(shine, 3), orb), solid(rgb(0xFFFFFF)), Blend::Over, 0.35f);
  Mask rim(kGaugeCell, kGaugeCell);
  addRing(rim, kCx, kCy, kOrbGlass + 4, kOrbGlass);
  c.fill(blurred(rim, 1), solid(rgb(0xFFFFFF)), Blend::Add, 0.12f);
  paintGold(c, ring, kCy - kOrbGlass - 9, kCy + kOrbGlass + 9);
  const Color gems[] = {palette::ruby, palette::sapphire, palette::emerald, palette::amethyst};
  for (int i = 0; i < 4; ++i) {
    const float a = static_cast<float>(i) * 1.5707963f - 1.5707963f;
    paintJewel(c, kCx + std::cos(a) * (kOrbGlass + 4), kCy + std::sin(a) * (kOrbGlass + 4), 5.5f, gems[i]);
  }
  if (frame == 32) sparkles(c, 5, kCx - 30, kCy - 30, 60, 60, 3, 6, rgb(0xFFF6D0), 32);
  return c;
}

Canvas gaugeStrip() {
  std::vector<Canvas> cells;
  for (int f = 0; f <= 32; ++f) cells.push_back(gaugeFrame(f));
  return joinedStrip(cells, kGaugeCell, kGaugeCell);
}

}  // namespace

void registerProgressGaugePicture(Registry& registry) {
  addPngPicture(registry, "graphics/levelprogress.png", {kGaugeCell, kGaugeCell, 33}, "1", gaugeStrip);
}

}  // namespace pack
