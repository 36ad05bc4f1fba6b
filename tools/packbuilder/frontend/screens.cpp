// Full-screen pictures of the front end: the title and pause backgrounds, the loading bar, the
// full-screen fader, the splash pictures and the title logo.
#include <cmath>

#include "art/codecs.h"
#include "art/style.h"
#include "frontend/frontend.h"
#include "places/vista_art.h"

namespace pack {

namespace {

using namespace art;

// Backgrounds are cut into 128-pixel tiles by the game, so they are whole multiples of 128.
constexpr int kBackgroundWidth = 1024, kBackgroundHeight = 768;

// Quillhaven at dusk: its tower carries the candle whose flame the title screen draws at (684, 154)
// of its 800 x 600 screen; the sea behind the buttons stays calm.
// The far snow peak stays low, under the options page's "Music Volume" (its text's foot at 290 of
// 600, 371 of 768), so no label stands on its snow.
Canvas titleBackground() {
  return place::drawHarbourView(kBackgroundWidth, {.light = place::Light::Dusk,
                                                   .towerX = 684 / 800.0f,
                                                   .towerTopY = 154 * 1.28f + 46,
                                                   .candle = true,
                                                   .seed = 7,
                                                   .peakHeight = 0.55f});
}

// Laid over a frozen level at full alpha: a deep translucent wash, darker at the edges, framed by a
// thin gold line with a jewel by each corner.
Canvas pausedOverlay() {
  const int w = 800, h = 600;
  Canvas c(w, h);
  c.fillAll([](float x, float y) {
    float n = fbm(x / 90, y / 90, 4, 77);
    return mix(rgb(0x0C0A1E), rgb(0x1E1434), n).withAlpha(0.62f);
  });
  vignette(c, 0.5f, 0.35f);
  Mask frame(w, h);
  addRoundRect(frame, 18, 18, w - 36.0f, h - 36.0f, 14);
  Mask line = subtracted(frame, shrunk(frame, 3));
  paintGold(c, line, 0, static_cast<float>(h));
  // On the side lines below and above the corners, clear of the window's buttons (drawn over the
  // top-right corner's upper 16 rows).
  for (float x : {18.0f, w - 18.0f})
    for (float y : {36.0f, h - 36.0f}) paintJewel(c, x, y, 8, palette::amethyst);
  return c;
}

// Frame 0 is the bar (the game stretches it to 6 pixels high and adds it as light), frame 1 the
// spark at its tip (drawn centred, added as light).
Canvas progressBar() {
  Canvas bar(64, 64);
  bar.fillAll([](float, float y) {
    float d = std::abs(y - 32) / 32;
    float k = std::max(0.0f, 1 - d * d);
    return Color(1, 0.93f, 0.98f, k);
  });
  Canvas spark(64, 64);
  spark.fillAll(radialGradient(
      32, 32, 30, {{0, Color(1, 1, 1, 0.9f)}, {0.25f, Color(1, 0.85f, 0.95f, 0.45f)}, {1, Color(1, 0.8f, 0.9f, 0)}}));
  sparkle(spark, 32, 32, 30, Color(1, 1, 1), 1);
  return joinedStrip({bar, spark}, 64, 64);
}

Canvas faderPicture() {
  Canvas c(32, 32);
  c.fillAll(solid(Color(0, 0, 0)));
  return c;
}

Canvas blackPicture() {
  Canvas c(kBackgroundWidth, kBackgroundHeight);
  c.fillAll(solid(Color(0, 0, 0)));
  return c;
}

// The maker's logo on black: a gold ring holding a quill and a star, the name in spaced capitals.
Canvas makerLogo() {
  const int w = kBackgroundWidth, h = kBackgroundHeight;
  Canvas c(w, h);
  c.fillAll(solid(Color(0, 0, 0)));
  c.fillAll(radialGradient(w / 2.0f, h * 0.42f, 420, {{0, rgb(0x2A1838, 0.9f)}, {1, rgb(0x000000, 0)}}));
  const float cx = w / 2.0f, cy = h * 0.4f;
  Mask ring(w, h);
  addRing(ring, cx, cy, 120, 106);
  glow(c, ring, 26, rgb(0xFFB95A), 0.55f, Blend::Add);
  paintGold(c, ring, cy - 120, cy + 120);
  Mask emblem(w, h);
  addPolygon(emblem, starPoints(cx, cy - 20, 8, 58, 22, -90));
  Canvas star(w, h);
  star.fill(emblem, radialGradient(cx, cy - 20, 58, {{0, rgb(0xFFF6D8)}, {1, palette::gold}}));
  bevel(star, emblem, 3, 0.6f);
  glow(c, emblem, 18, rgb(0xFFE3A0), 0.6f, Blend::Add);
  c.draw(star, 0, 0);
  // The quill: a feather curving across the lower half of the ring.
  std::vector<Point> feather;
  appendQuadratic(feather, {cx - 70, cy + 78}, {cx - 10, cy - 10}, {cx + 78, cy - 60}, 16);
  appendQuadratic(feather, {cx + 78, cy - 60}, {cx + 20, cy + 40}, {cx - 70, cy + 78}, 16);
  Mask quill(w, h);
  addPolygon(quill, feather);
  Canvas q(w, h);
  q.fill(quill, linearGradient(cx - 70, cy + 78, cx + 78, cy - 60, {{0, rgb(0x8FA8FF)}, {1, rgb(0xF2F0FF)}}));
  bevel(q, quill, 2, 0.5f);
  c.draw(q, 0, 0);
  Mask name(w, h);
  addText(name, Typeface::SmallCaps, 96, "ORVELLAN", cx, cy + 250, 1, 18);
  paintGoldLettering(c, name, cy + 180, cy + 252, 2.5f);
  Mask line(w, h);
  addText(line, Typeface::StorybookItalic, 34, "makers of storybook games", cx, cy + 312, 1, 2);
  c.fill(line, solid(rgb(0xE8D9B8)), Blend::Over, 0.85f);
  return c;
}

// The game's title, three cells of 256 x 256 drawn side by side (the middle one centred on the
// logo's position), so the lettering spans the whole 768-pixel width.
Canvas titleLogo() {
  const int w = 768, h = 256;
  Canvas c(w, h);
  const float cx = w / 2.0f;
  // A soft dark cushion behind the lettering keeps it readable over any background.
  Mask cushion(w, h);
  addEllipse(cushion, cx, 116, 340, 86);
  c.fill(blurred(cushion, 40), solid(rgb(0x0A0614)), Blend::Over, 0.55f);
  Mask title(w, h);
  addText(title, Typeface::Storybook, 132, "Quillhaven", cx, 142, 1, 1);
  glow(c, title, 22, rgb(0xFFC66B), 0.45f, Blend::Add);
  paintGoldLettering(c, title, 48, 144, 3.5f);
  // Subtitle between two gold rules with a jewel at the centre.
  Mask sub(w, h);
  addText(sub, Typeface::SmallCaps, 44, "GLIMMERLORE", cx, 206, 1, 10);
  float subWidth = measureText(Typeface::SmallCaps, 44, "GLIMMERLORE", 10);
  Mask rules(w, h);
  addRoundRect(rules, cx - subWidth / 2 - 150, 190, 130, 4, 2);
  addRoundRect(rules, cx + subWidth / 2 + 20, 190, 130, 4, 2);
  dropShadow(c, rules, 1, 2, 2, 0.6f);
  paintGold(c, rules, 188, 196);
  for (float x : {cx - subWidth / 2 - 160, cx + subWidth / 2 + 160}) paintJewel(c, x, 192, 7, palette::sapphire);
  paintGoldLettering(c, sub, 174, 208, 2);
  sparkles(c, 7, 120, 38, 520, 170, 6, 16, rgb(0xFFF3D0), 12);
  return c;
}

}  // namespace

Canvas gameTitleLogo() { return titleLogo(); }

void registerScreenPictures(Registry& registry) {
  addJpegPicture(registry, "graphics/backgrounds/title.jpg", "7", titleBackground);
  addPngPicture(registry, "graphics/backgrounds/paused.png", {}, "1", pausedOverlay);
  addPngPicture(registry, "graphics/progbar.png", {64, 64, 2}, "1", progressBar);
  addPngPicture(registry, "graphics/fader.png", {}, "1", faderPicture);
  addPngPicture(registry, "graphics/splash/orvellan.png", {128, 128, 48}, "1", makerLogo);
  addPngPicture(registry, "graphics/splash/black.png", {128, 128, 48}, "1", blackPicture);
  addPngPicture(registry, "graphics/logo.png", {256, 256, 3}, "2", titleLogo);
}

}  // namespace pack
