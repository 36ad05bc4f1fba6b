// The border around the play area (a slim dark wooden frame with gold trim, drawn inside the framed
// rectangle in 64-unit cells), the lens-flare sprites, and the lightning strip with its glow.
#include "hud/screen_effects.h"

#include <algorithm>
#include <cmath>

#include "art/style.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

constexpr int kEffectCell = 64;

// Depth of the frame's band from the picture's edge. The title screen's frame lies over the whole
// screen and the credits' last lines sit 12 units above its bottom edge, so the band stays slimmer.
constexpr float kBand = 12;

// The frame's colour at depth t (0 at the outer edge) of a band `thickness` deep: a dark outline,
// wood whose grain runs along the edge, a gold trim, a dark line, and a short soft shadow cast onto
// the play area. The colour depends on the depth only, so pieces stretched along the edge stay
// seamless.
Color bandColour(float t, float thickness) {
  const float trim = thickness - 4.5f;
  if (t < 1.5f) return rgb(0x140A04);
  if (t < trim) {
    const float grain = fbm(t * 0.35f, 3.7f, 3, 31);
    Color c = mix(palette::woodDark, palette::wood, 0.25f + 0.6f * grain);
    const float edge = std::min(t - 1.5f, trim - t);
    return edge < 1.5f ? c.scaled(0.8f + 0.13f * edge) : c;
  }
  if (t < trim + 3.5f) return mix(palette::goldLight, palette::goldDark, (t - trim) / 3.5f);
  if (t < thickness) return rgb(0x1E0F05);
  const float fade = std::clamp(1 - (t - thickness) / 4, 0.0f, 1.0f);
  return rgb(0x000000, 0.4f * fade);
}

// A cell of the band. `sideThickness` and `topThickness` are the band's depth from the left or right
// edge and from the top or bottom edge; a corner takes whichever band is nearer its outer edge (a
// mitred join). `left`/`top` say on which side of the cell the outer edges lie; 0 means that axis
// has no band.
Canvas bandCell(int horizontal, int vertical, float sideThickness, float topThickness) {
  Canvas c(kEffectCell, kEffectCell);
  c.fillAll([=](float x, float y) {
    const float px = x, py = y;
    float dx = 1e9f, dy = 1e9f;
    if (horizontal < 0) dx = px;
    if (horizontal > 0) dx = kEffectCell - px;
    if (vertical < 0) dy = py;
    if (vertical > 0) dy = kEffectCell - py;
    const float rx = dx / sideThickness, ry = dy / topThickness;
    if (rx >= 1 && ry >= 1) {
      // Past both bands: only their shadows reach here.
      return Color(0, 0, 0, 0);
    }
    if (rx <= ry) return bandColour(dx, sideThickness);
    return bandColour(dy, topThickness);
  });
  return c;
}

// A gold boss with a jewel on the side band near the corner (cx, cy) of the picture, `drop` units
// along the side from where the two bands meet.
void cornerBoss(Canvas& c, float cx, float cy, float drop, Color gem) {
  const float half = 9, x = cx < kEffectCell / 2 ? half : kEffectCell - half,
              y = cy < kEffectCell / 2 ? half + drop : kEffectCell - half - drop;
  Mask boss(kEffectCell, kEffectCell);
  addRoundRect(boss, x - half, y - half, 2 * half, 2 * half, 4);
  dropShadow(c, boss, 1, 1, 2, 0.5f);
  paintGold(c, boss, y - half, y + half);
  paintJewel(c, x, y, 5.5f, gem);
}

// screenborder.png: 0 top-left, 1 top, 2 top-right, 3 left, 4 the fill outside, 5 right,
// 6 bottom-left, 7 bottom, 8 bottom-right.
Canvas screenBorderStrip() {
  std::vector<Canvas> cells;
  for (int row = -1; row <= 1; ++row) {
    for (int col = -1; col <= 1; ++col) {
      if (row == 0 && col == 0) {
        Canvas fill(kEffectCell, kEffectCell);
        fill.fillAll(solid(rgb(0x1A0F08)));
        cells.push_back(fill);
        continue;
      }
      Canvas cell = bandCell(col, row, kBand, kBand);
      // The top corners' bosses sit lower, clear of the window's buttons (drawn over the top-right
      // corner's upper 16 rows).
      if (row != 0 && col != 0)
        cornerBoss(cell, col < 0 ? 0.0f : kEffectCell, row < 0 ? 0.0f : kEffectCell, row < 0 ? 20.0f : 0.0f,
                   palette::ruby);
      cells.push_back(cell);
    }
  }
  return joinedStrip(cells, kEffectCell, kEffectCell);
}

// screenborder_top.png: the titled header row, a full cell deep so the level's name (drawn as light
// at 35 units down) sits on dark wood: 0 top-left corner, 1 the piece right of it, 2 the stretched
// top edge, 3 the piece left of the top-right corner, 4 the top-right corner.
Canvas borderTopStrip() {
  const float side = kBand, header = 60;
  std::vector<Canvas> cells;
  cells.push_back(bandCell(-1, -1, side, header));
  Canvas leftPiece = bandCell(0, -1, side, header);
  Canvas edge = bandCell(0, -1, side, header);
  Canvas rightPiece = bandCell(0, -1, side, header);
  cells.push_back(leftPiece);
  cells.push_back(edge);
  cells.push_back(rightPiece);
  cells.push_back(bandCell(1, -1, side, header));
  // Low in the corners, clear of the window's buttons (drawn over the top-right corner's upper 16 rows).
  paintJewel(cells[0], 22, 38, 7, palette::sapphire);
  paintJewel(cells[4], kEffectCell - 22, 38, 7, palette::sapphire);
  // Gold scrollwork leading into the title on the pieces beside the corners.
  for (int i : {1, 3}) {
    Mask scroll(kEffectCell, kEffectCell);
    std::vector<Point> curl;
    const bool mirrored = i == 3;
    auto mx = [&](float x) { return mirrored ? kEffectCell - x : x; };
    appendQuadratic(curl, {mx(6), 30}, {mx(32), 14}, {mx(58), 30}, 14);
    appendQuadratic(curl, {mx(58), 30}, {mx(32), 22}, {mx(6), 30}, 14);
    addPolygon(scroll, curl);
    addEllipse(scroll, mx(58), 30, 3.5f, 3.5f);
    paintGold(cells[static_cast<std::size_t>(i)], scroll, 14, 34);
  }
  return joinedStrip(cells, kEffectCell, kEffectCell);
}

// A soft round light of colour `c`, fading to nothing at `radius`.
Canvas softLight(int size, float radius, Color c, float falloff = 2.2f) {
  Canvas canvas(size, size);
  const float centre = size / 2.0f;
  canvas.fillAll([=](float x, float y) {
    const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / radius;
    const float k = d >= 1 ? 0 : std::pow(1 - d, falloff);
    return c.withAlpha(k);
  });
  return canvas;
}

// flare1: the bright star at the wand's tip, four long rays and four short ones.
Canvas flareStar() {
  const int n = 128;
  Canvas c = softLight(n, 30, rgb(0xFFF2C8), 2.5f);
  Mask rays(n, n);
  addPolygon(rays, starPoints(64, 64, 4, 62, 3.5f));
  Mask shortRays(n, n);
  addPolygon(shortRays, starPoints(64, 64, 4, 34, 2.5f, -45));
  c.fill(blurred(united(rays, shortRays), 1.5f), solid(rgb(0xFFE8A8)), Blend::Add, 0.9f);
  c.draw(softLight(n, 10, rgb(0xFFFFFF), 1.2f), 0, 0, Blend::Add);
  return c;
}

// flare2: a thin ring of pale violet light.
Canvas flareRing() {
  const int n = 128;
  Canvas c(n, n);
  Mask ring(n, n);
  addRing(ring, 64, 64, 52, 46);
  c.fill(blurred(ring, 3), solid(rgb(0xC9A8FF)), Blend::Add, 0.8f);
  c.draw(softLight(n, 50, rgb(0x6A4CB0), 1.5f), 0, 0, Blend::Add, 0.35f);
  return c;
}

// flare3: a small emerald disc with a bright rim.
Canvas flareDisc() {
  const int n = 64;
  Canvas c = softLight(n, 30, rgb(0x6CE0A8), 0.6f);
  Mask rim(n, n);
  addRing(rim, 32, 32, 29, 26);
  c.fill(blurred(rim, 1.2f), solid(rgb(0xC8FFE0)), Blend::Add, 0.7f);
  return c;
}

// flare4: a sapphire hexagon, as light through a lens's iris.
Canvas flareHexagon() {
  const int n = 64;
  Canvas c(n, n);
  Mask hex(n, n);
  addPolygon(hex, regularPolygon(32, 32, 6, 28, 0));
  c.fill(blurred(hex, 1.5f), radialGradient(32, 32, 30, {{0, rgb(0x4C7CFF, 0.35f)}, {1, rgb(0x9CC0FF, 0.9f)}}));
  return c;
}

// flare5: a broad warm halo.
Canvas flareHalo() { return softLight(256, 126, rgb(0xFFC870), 1.8f); }

// electric.png: 33 lightning segments of 32 x 32, each entering at the middle of its left edge and
// leaving at the middle of its right edge, so any run of them joins into one bolt. White, so the
// level's electric colour tints it.
Canvas lightningStrip() {
  std::vector<Canvas> cells;
  for (int f = 0; f < 33; ++f) {
    Canvas cell(32, 32);
    std::vector<Point> pts{{0, 16}};
    const int kinks = 3;
    for (int k = 1; k <= kinks; ++k) {
      const float x = 32.0f * k / (kinks + 1) + (hash01(f, k, 5) - 0.5f) * 4;
      const float y = 16 + (hash01(f, k, 9) - 0.5f) * 18;
      pts.push_back({x, y});
    }
    pts.push_back({32, 16});
    Mask bolt(32, 32), core(32, 32);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      addCapsule(bolt, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, 3.2f);
      addCapsule(core, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, 1.3f);
    }
    cell.fill(blurred(bolt, 2.5f), solid(rgb(0xB8C8FF)), Blend::Add, 0.7f);
    cell.fill(bolt, solid(rgb(0xDDE6FF)), Blend::Add, 0.6f);
    cell.fill(core, solid(rgb(0xFFFFFF)), Blend::Add);
    cells.push_back(cell);
  }
  return joinedStrip(cells, 32, 32);
}

// electricglow.png: a soft white glow, tinted by the level's colour when drawn.
Canvas lightningGlow() {
  Canvas c = softLight(32, 15.5f, rgb(0xFFFFFF), 1.6f);
  c.draw(softLight(32, 5, rgb(0xFFFFFF), 1.0f), 0, 0, Blend::Add);
  return c;
}

}  // namespace

void registerScreenEffectPictures(Registry& registry) {
  addPngPicture(registry, "graphics/screenborder.png", {64, 64, 9}, "2", screenBorderStrip);
  addPngPicture(registry, "graphics/screenborder_top.png", {64, 64, 5}, "2", borderTopStrip);
  addPngPicture(registry, "graphics/flare1.png", {}, "1", flareStar);
  addPngPicture(registry, "graphics/flare2.png", {}, "1", flareRing);
  addPngPicture(registry, "graphics/flare3.png", {}, "1", flareDisc);
  addPngPicture(registry, "graphics/flare4.png", {}, "1", flareHexagon);
  addPngPicture(registry, "graphics/flare5.png", {}, "1", flareHalo);
  addPngPicture(registry, "graphics/electric.png", {32, 32, 33}, "1", lightningStrip);
  addPngPicture(registry, "graphics/electricglow.png", {}, "1", lightningGlow);
}

}  // namespace pack
