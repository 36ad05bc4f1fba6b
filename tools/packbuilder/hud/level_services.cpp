// Pictures of the in-level services: the candle with its holder, flame, wax drop, glow, smoke and
// spark; the HUD clock face; the weather sprites; the time-trial cards and their badges.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/style.h"
#include "hud/level_services.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

const Color kWax = rgb(0xF2E6C8);
const Color kWaxShadow = rgb(0xB89C6E);
const Color kWaxLight = rgb(0xFFF8E6);

// Cylinder shading across a candle of width w centred on cx: light from the left.
Paint waxPaint(float cx, float w) {
  return [cx, w](float x, float) {
    float t = std::clamp((x - (cx - w / 2)) / w, 0.0f, 1.0f);
    float lit = std::sin(t * kPi * 0.9f + 0.15f);
    Color c = mix(kWaxShadow, kWax, std::clamp(lit, 0.0f, 1.0f));
    if (t > 0.2f && t < 0.35f) c = mix(c, kWaxLight, 0.5f);
    return c;
  };
}

// Cell 0: the melted top (its bottom edge lands on the top of the wax); cell 1: the body, the same
// colour in every row so it stretches cleanly; cell 2: the brass dish the candle stands in (its top
// edge at the foot).
Canvas candleStrip() {
  Canvas cap(64, 64);
  {
    Mask top(64, 64);
    addEllipse(top, 32, 54, 20, 7);
    addRect(top, 12, 54, 40, 10);
    cap.fill(top, waxPaint(32, 40));
    Mask pool(64, 64);
    addEllipse(pool, 32, 54, 15, 4.5f);
    cap.fill(pool, solid(rgb(0xFFF3D0)), Blend::Over, 0.9f);
    Mask wick(64, 64);
    addCapsule(wick, 32, 54, 33, 44, 2.2f);
    cap.fill(wick, solid(rgb(0x1A120C)));
  }
  Canvas body(64, 64);
  {
    Mask column(64, 64);
    addRect(column, 12, 0, 40, 64);
    body.fill(column, waxPaint(32, 40));
  }
  Canvas base(64, 64);
  {
    Mask dish(64, 64);
    addEllipse(dish, 32, 8, 30, 8);
    addRoundRect(dish, 6, 4, 52, 12, 5);
    Mask foot(64, 64);
    addRoundRect(foot, 18, 14, 28, 10, 3);
    dropShadow(base, united(dish, foot), 0, 2, 2, 0.5f);
    paintGold(base, foot, 14, 24);
    paintGold(base, dish, 0, 16);
  }
  return joinedStrip({cap, body, base}, 64, 64);
}

// A brass candlestick in two halves (cells 0/1 the upper, 2/3 the lower; the foot of the candle is
// at (128, 175) of the lower half), each as a back layer (0, 2) and a front layer (1, 3); cell 4: the
// upper half's back plate alone, closed below the foot of a candle standing at (128, 175), for the
// candle that stands on its own dish in front of it. Short in the stem and the point, so that a level
// fits the holder with its candle between the top of the faerie's candle box and the clock below.
Canvas holderStrip() {
  const int w = 256, h = 512;  // the whole holder: upper half rows 0-255, lower 256-511
  const float footY = 256 + 175;
  std::vector<Point> shield;
  appendQuadratic(shield, {84, footY + 8}, {70, 200}, {128, 86}, 20);
  appendQuadratic(shield, {128, 86}, {186, 200}, {172, footY + 8}, 20);
  Mask plate(w, h);
  addPolygon(plate, shield);
  // The plate framed in gold on dark wood, with its ruby.
  const auto backPlate = [&](const Mask& shape) {
    Canvas c(w, h);
    Canvas wood(w, h);
    paintFramedWood(wood, shape, 6, 31);
    dropShadow(c, shape, 3, 5, 5, 0.5f);
    c.draw(wood, 0, 0);
    paintJewel(c, 128, 120, 12, palette::ruby);
    return c;
  };
  Canvas back = backPlate(plate);
  Mask dishBack(w, h);
  addEllipse(dishBack, 128, footY, 62, 16);
  paintGold(back, dishBack, footY - 16, footY + 16);
  Mask stem(w, h);
  addRoundRect(stem, 112, footY + 10, 32, 38, 8);
  addEllipse(stem, 128, footY + 48, 44, 10);
  paintGold(back, stem, footY + 10, footY + 58);

  Canvas front(w, h);
  Mask rim(w, h);
  addEllipse(rim, 128, footY + 6, 64, 14);
  Mask inner(w, h);
  addEllipse(inner, 128, footY - 2, 56, 10);
  rim = subtracted(rim, inner);
  addRect(rim, 66, footY + 4, 124, 6);
  paintGold(front, rim, footY - 8, footY + 20);
  Mask ring(w, h);
  addRing(ring, 212, footY - 4, 20, 13);
  addCapsule(ring, 188, footY + 4, 200, footY - 2, 6);
  paintGold(front, ring, footY - 24, footY + 16);

  // The upper plate rounded off 44 below the candle's foot, a little under its dish.
  Mask closing(w, h);
  addRect(closing, 0, 0, w, 205);
  addEllipse(closing, 128, 205, 48, 14);
  const Canvas alone = backPlate(intersected(plate, closing));

  std::vector<Canvas> cells{cropped(back, 0, 0, 256, 256), cropped(front, 0, 0, 256, 256),
                            cropped(back, 0, 256, 256, 256), cropped(front, 0, 256, 256, 256),
                            cropped(alone, 0, 0, 256, 256)};
  return joinedStrip(cells, 256, 256);
}

// 36 frames of a flickering flame standing on (32, 56), for additive drawing.
Canvas flameStrip() {
  std::vector<Canvas> cells;
  for (int f = 0; f < 36; ++f) {
    const float phase = f / 36.0f * 2 * kPi;
    const float height = 40 + 6 * std::sin(phase) + 3 * std::sin(phase * 3 + 1);
    const float sway = 3 * std::sin(phase * 2 + 0.5f);
    Canvas c(64, 64);
    auto flame = [&](float scale) {
      Mask m(64, 64);
      std::vector<Point> outline;
      const float tipX = 32 + sway * scale, tipY = 56 - height * scale;
      const float half = 10 * scale;
      appendQuadratic(outline, {32, 57}, {32 - half * 2.1f, 50 - 8 * scale}, {tipX, tipY}, 16);
      appendQuadratic(outline, {tipX, tipY}, {32 + half * 2.1f, 50 - 8 * scale}, {32, 57}, 16);
      addPolygon(m, outline);
      return blurred(m, 1.5f);
    };
    c.fill(flame(1.0f), linearGradient(0, 56, 0, 56 - height, {{0, rgb(0xFF7A1A)}, {1, rgb(0xFFB23A, 0.4f)}}),
           Blend::Over, 0.9f);
    c.fill(flame(0.7f), linearGradient(0, 56, 0, 20, {{0, rgb(0xFFE27A)}, {1, rgb(0xFFF6C8)}}), Blend::Over, 0.95f);
    c.fill(flame(0.35f), solid(rgb(0xFFFFF4)));
    Mask blue(64, 64);
    addEllipse(blue, 32, 53, 4, 3);
    c.fill(blurred(blue, 1), solid(rgb(0x5A7BFF)), Blend::Over, 0.5f);
    cells.push_back(c);
  }
  return joinedStrip(cells, 64, 64);
}

// A drop of wax hanging from the top centre.
Canvas waxDrip() {
  Canvas c(64, 64);
  Mask drop(64, 64);
  std::vector<Point> outline;
  appendQuadratic(outline, {26, 0}, {24, 30}, {32, 56}, 12);
  appendQuadratic(outline, {32, 56}, {40, 30}, {38, 0}, 12);
  addPolygon(drop, outline);
  addEllipse(drop, 32, 46, 9, 11);
  c.fill(drop, waxPaint(32, 20));
  Mask shine(64, 64);
  addEllipse(shine, 29, 44, 2.5f, 4);
  c.fill(shine, solid(kWaxLight), Blend::Over, 0.8f);
  return c;
}

Canvas candleGlow() {
  Canvas c(128, 128);
  c.fillAll(radialGradient(
      64, 72, 62, {{0, Color(1, 1, 1, 0.85f)}, {0.35f, Color(1, 0.95f, 0.8f, 0.35f)}, {1, Color(1, 0.9f, 0.7f, 0)}}));
  return c;
}

Canvas candleSmoke() {
  Canvas c(64, 64);
  c.fillAll([](float x, float y) {
    float dx = (x - 32) / 30, dy = (y - 32) / 30;
    float d = std::sqrt(dx * dx + dy * dy);
    float n = fbm(x / 14, y / 14, 3, 512);
    float a = std::clamp(1 - d, 0.0f, 1.0f) * (0.45f + 0.55f * n);
    return Color(0.78f, 0.77f, 0.8f, a * 0.9f);
  });
  return c;
}

Canvas twinkle() {
  Canvas c(64, 64);
  c.fillAll(radialGradient(32, 32, 14, {{0, Color(1, 1, 1, 0.9f)}, {1, Color(1, 0.9f, 0.6f, 0)}}));
  sparkle(c, 32, 32, 30, Color(1, 0.97f, 0.85f), 1);
  return c;
}

// The HUD clock's face: a small gold-rimmed dial. The game centres it on the left end of the time
// text box, so the time itself reads to its right.
Canvas clockFace() {
  const int n = 112;
  const float c = n / 2.0f;
  Canvas dial(n, n);
  Mask rim(n, n);
  addEllipse(rim, c, c, 49, 49);
  paintGold(dial, rim, 4, n - 4.0f);
  Mask face(n, n);
  addEllipse(face, c, c, 41, 41);
  dial.fill(face, radialGradient(c - 10, c - 12, 60, {{0, rgb(0xFFF6E0)}, {1, rgb(0xE2CFA6)}}));
  Mask ticks(n, n);
  for (int i = 0; i < 12; ++i) {
    const float a = i * 3.14159265f / 6;
    const float inner = i % 3 == 0 ? 28.0f : 32.0f;
    addCapsule(ticks, c + std::sin(a) * inner, c - std::cos(a) * inner, c + std::sin(a) * 37, c - std::cos(a) * 37,
               i % 3 == 0 ? 2.6f : 1.6f);
  }
  dial.fill(ticks, solid(rgb(0x4A3420)));
  Mask hands(n, n);
  addCapsule(hands, c, c, c, c - 29, 2.4f);       // minutes, at twelve
  addCapsule(hands, c, c, c + 18, c + 10, 3.0f);  // hours, at four
  dial.fill(hands, solid(palette::ink));
  paintJewel(dial, c, c, 6, palette::ruby);
  return dial;
}

// A pale flash stretched over the whole screen and added as light: brighter toward the sky.
Canvas lightningFlash() {
  Canvas c(256, 192);
  c.fillAll([](float x, float y) {
    float n = fbm(x / 40, y / 40, 3, 91);
    float k = 1 - y / 192 * 0.6f;
    return Color(0.82f, 0.88f, 1.0f, std::clamp(k * (0.75f + 0.25f * n), 0.0f, 1.0f));
  });
  return c;
}

Canvas fogBank() {
  const int n = 256;
  Canvas c(n, n);
  c.fillAll([](float x, float y) {
    float dx = (x - 128) / 124, dy = (y - 128) / 124;
    float d = std::sqrt(dx * dx + dy * dy);
    float fall = std::clamp(1 - d, 0.0f, 1.0f);
    float cloud = fbm(x / 48, y / 48, 4, 707);
    float a = std::clamp(fall * 1.6f * (cloud - 0.25f), 0.0f, 1.0f);
    return Color(0.9f, 0.92f, 0.95f, a);
  });
  return c;
}

// One streak along x with its bright head at the right; the game turns it to the fall direction.
Canvas rainDrop() {
  Canvas c(128, 64);
  Mask streak(128, 64);
  addCapsule(streak, 20, 32, 112, 32, 2.6f);
  c.fill(streak, linearGradient(20, 0, 112, 0, {{0, Color(0.75f, 0.82f, 0.95f, 0)}, {1, Color(0.9f, 0.95f, 1, 0.9f)}}));
  return c;
}

Canvas snowFlakes() {
  std::vector<Canvas> cells;
  for (int f = 0; f < 9; ++f) {
    Canvas c(64, 64);
    Mask flake(64, 64);
    const float arm = 20 + (f % 3) * 3;
    for (int k = 0; k < 6; ++k) {
      float a = k * kPi / 3 + f * 0.2f;
      float ex = 32 + std::cos(a) * arm, ey = 32 + std::sin(a) * arm;
      addCapsule(flake, 32, 32, ex, ey, 3);
      float bx = 32 + std::cos(a) * arm * 0.6f, by = 32 + std::sin(a) * arm * 0.6f;
      for (float side : {-0.6f, 0.6f}) {
        addCapsule(flake, bx, by, bx + std::cos(a + side) * 7, by + std::sin(a + side) * 7, 2);
      }
    }
    addEllipse(flake, 32, 32, 5, 5);
    glow(c, flake, 4, Color(0.8f, 0.9f, 1), 0.6f, Blend::Over);
    c.fill(flake, solid(Color(1, 1, 1)));
    cells.push_back(c);
  }
  return joinedStrip(cells, 64, 64);
}

Mask cardShape() {
  Mask m(128, 128);
  addRoundRect(m, 14, 4, 100, 120, 8);
  return m;
}

// Cell 0 the back of a locked card, cell 1 the highlight laid over a card.
Canvas cardBack() {
  Canvas back(128, 128);
  Mask shape = cardShape();
  dropShadow(back, shape, 1, 2, 2, 0.5f);
  Canvas framed(128, 128);
  paintFramedWood(framed, shape, 5, 808);
  back.draw(framed, 0, 0);
  Mask lock(128, 128);
  addRing(lock, 64, 54, 15, 9);
  addRoundRect(lock, 44, 58, 40, 32, 5);
  Canvas gold(128, 128);
  paintGold(gold, lock, 38, 90);
  back.draw(gold, 0, 0);
  paintJewel(back, 64, 73, 5, palette::ruby);

  Canvas light = glowFor(shape, 7);
  return joinedStrip({back, light}, 128, 128);
}

// The 40 faces of the time-trial cards: a jewelled board under the level's number.
Canvas cardFaces() {
  const Color gems[] = {palette::ruby, palette::emerald, palette::sapphire, palette::amethyst, palette::gold};
  std::vector<Canvas> cells;
  for (int level = 1; level <= 40; ++level) {
    Canvas c(128, 128);
    Mask shape = cardShape();
    dropShadow(c, shape, 1, 2, 2, 0.5f);
    Canvas face(128, 128);
    paintParchment(face, shape, 900 + level);
    c.draw(face, 0, 0);
    Mask border = subtracted(shape, shrunk(shape, 4));
    paintGold(c, border, 4, 124);
    for (int gy = 0; gy < 3; ++gy) {
      for (int gx = 0; gx < 4; ++gx) {
        const int k = static_cast<int>(hash01(static_cast<std::uint32_t>(gx + 4 * gy), level, 77) * 5) % 5;
        paintJewel(c, 37 + gx * 18.0f, 66 + gy * 17.0f, 7, gems[k]);
      }
    }
    Mask number(128, 128);
    addText(number, Typeface::Numerals, 34, std::to_string(level), 64, 46, 1);
    c.fill(grown(number, 1.5f), solid(palette::ink));
    Canvas digits(128, 128);
    paintGold(digits, number, 16, 46);
    c.draw(digits, 0, 0);
    cells.push_back(c);
  }
  return joinedStrip(cells, 128, 128);
}

// Badges 32 x 18 baked onto a card: plain (4th and 5th place), gold, silver, bronze.
Canvas cardBadges() {
  const Color metals[] = {rgb(0x6E5A48), rgb(0xE8B93A), rgb(0xC8CCD4), rgb(0xB0713A)};
  Canvas sheet(128, 18);
  for (int i = 0; i < 4; ++i) {
    Canvas b(32, 18);
    Mask plate(32, 18);
    addRoundRect(plate, 1, 1, 30, 16, 5);
    b.fill(plate, linearGradient(0, 1, 0, 17, {{0, metals[i].scaled(1.25f)}, {1, metals[i].scaled(0.7f)}}));
    bevel(b, plate, 2, 0.5f);
    Mask star(32, 18);
    addPolygon(star, starPoints(16, 9.5f, 5, 6.5f, 2.8f));
    b.fill(star, solid(i == 0 ? rgb(0xD8C8A8) : Color(1, 1, 0.92f)));
    sheet.draw(b, 32 * i, 0);
  }
  return sheet;
}

}  // namespace

void registerLevelServicePictures(Registry& registry) {
  addPngPicture(registry, "graphics/candle.png", {64, 64, 3}, "1", candleStrip);
  addPngPicture(registry, "graphics/candleholder.png", {256, 256, 5}, "1", holderStrip);
  addPngPicture(registry, "graphics/candleflame.png", {64, 64, 36}, "1", flameStrip);
  addPngPicture(registry, "graphics/waxdrip.png", {}, "1", waxDrip);
  addPngPicture(registry, "graphics/candleglow.png", {}, "1", candleGlow);
  addPngPicture(registry, "graphics/candlesmoke.png", {}, "1", candleSmoke);
  addPngPicture(registry, "graphics/twinkle1.png", {}, "1", twinkle);
  addPngPicture(registry, "graphics/clockface.png", {}, "3", clockFace);
  addPngPicture(registry, "graphics/fx_lightning.png", {}, "1", lightningFlash);
  addPngPicture(registry, "graphics/fx_fog.png", {}, "1", fogBank);
  addPngPicture(registry, "graphics/fx_rain.png", {}, "1", rainDrop);
  addPngPicture(registry, "graphics/fx_snow.png", {64, 64, 9}, "1", snowFlakes);
  addPngPicture(registry, "graphics/preview_thumb_back.png", {128, 128, 2}, "1", cardBack);
  addPngPicture(registry, "graphics/preview_thumb.png", {128, 128, 40}, "1", cardFaces);
  addPngPicture(registry, "graphics/preview_cardstars.png", {}, "1", cardBadges);
}

}  // namespace pack
