/*
 * Paints the house's composite surfaces onto a Canvas by chaining the paints and effects from
 * effects.h with the mask operations from shapes.h. Each function layers fills in a fixed order
 * (base material, rim or outline, then bevels, shadows and highlights), and later fills land on
 * top of earlier ones. Framed pieces derive an inner area with shrunk and paint the gold rim under
 * the wood or dark inset. framedWoodSheet renders one large framed panel and cuts it into a strip
 * of nine cells with cropped and joinedStrip.
 */
#include "art/style.h"

#include <algorithm>
#include <cmath>

namespace art {

void paintWood(Canvas& c, const Mask& shape, std::uint32_t seed, bool uniformRows) {
  Paint wood = woodPaint(seed, palette::woodDark, palette::wood.scaled(0.9f));
  if (uniformRows) {
    // Sampling wood at a fixed x makes each row one colour, so the wood does not vary along x.
    Paint rowWood = [wood](float, float y) { return wood(40.5f, y); };
    c.fill(shape, rowWood);
  } else {
    c.fill(shape, wood);
  }
  bevel(c, shape, 3, 0.55f);
}

void paintGold(Canvas& c, const Mask& shape, float top, float bottom) {
  c.fill(shape, goldPaint(top, bottom));
  bevel(c, shape, 2, 0.8f);
}

void paintFramedWood(Canvas& c, const Mask& shape, float rim, std::uint32_t seed, bool uniformRows) {
  Mask inner = shrunk(shape, rim);
  float top = 0, bottom = static_cast<float>(shape.height());
  // Limits of the shape's rows give the gold's banding.
  for (int y = 0; y < shape.height(); ++y) {
    bool any = false;
    // The first and last rows holding any pixel above half coverage set the gold gradient's
    // extent. An empty shape keeps 0 and the full height.
    for (int x = 0; x < shape.width() && !any; ++x) any = shape.at(x, y) > 0.5f;
    if (any) {
      top = static_cast<float>(y);
      break;
    }
  }
  for (int y = shape.height() - 1; y >= 0; --y) {
    bool any = false;
    for (int x = 0; x < shape.width() && !any; ++x) any = shape.at(x, y) > 0.5f;
    if (any) {
      bottom = static_cast<float>(y + 1);
      break;
    }
  }
  paintGold(c, shape, top, bottom);
  // The wood sits below the rim: a dark line where they meet.
  c.fill(grown(inner, 1), solid(Color(0.1f, 0.05f, 0.0f)), Blend::Over, 0.8f);
  // The wood and its bevel are painted on a separate canvas, so the bevel lights only the wood
  // area and not the gold rim.
  Canvas wood(c.width(), c.height());
  paintWood(wood, inner, seed, uniformRows);
  c.draw(wood, 0, 0);
  // Inner shadow under the upper rim.
  Mask shade = intersected(
      inner, shifted(scaledMask(blurred(subtracted(Mask(c.width(), c.height(), 1), inner), 3), 1.6f), 0, 2));
  c.fill(shade, solid(Color(0, 0, 0)), Blend::Over, 0.55f);
}

void paintInset(Canvas& c, const Mask& shape, float rim, float top, float bottom) {
  Mask inner = shrunk(shape, rim);
  paintGold(c, shape, top, bottom);
  c.fill(inner, linearGradient(0, top, 0, bottom, {{0, rgb(0x0B0710)}, {1, rgb(0x251A2E)}}));
  Mask shade = intersected(
      inner, shifted(scaledMask(blurred(subtracted(Mask(c.width(), c.height(), 1), inner), 4), 1.5f), 0, 2));
  c.fill(shade, solid(Color(0, 0, 0)), Blend::Over, 0.8f);
}

void paintParchment(Canvas& c, const Mask& shape, std::uint32_t seed) {
  c.fill(shape, parchmentPaint(seed));
  // Burnt edge: darken near the outside of the shape, broken up by noise.
  Mask edge = subtracted(shape, shrunk(shape, 10));
  Mask rough(shape.width(), shape.height());
  for (int y = 0; y < shape.height(); ++y)
    for (int x = 0; x < shape.width(); ++x)
      rough.at(x, y) = edge.at(x, y) * (0.4f + 0.6f * fbm(x / 14.0f, y / 14.0f, 3, seed + 3));
  c.fill(blurred(rough, 3), solid(rgb(0x6B4120)), Blend::Over, 0.8f);
}

void paintJewel(Canvas& c, float cx, float cy, float radius, Color gem) {
  // Drawn on a small canvas of its own around the jewel, then laid onto the picture.
  float outer = radius * 1.35f + 1;
  // Half-size of the local canvas. Example: radius 8 gives outer 11.8, half 18, and a 37-pixel
  // square canvas.
  int half = static_cast<int>(std::ceil(outer)) + 6;
  int ox = static_cast<int>(std::floor(cx)) - half, oy = static_cast<int>(std::floor(cy)) - half;
  // The jewel centre in local coordinates keeps its fractional part, so the local canvas lands on
  // whole pixels while the jewel stays at its true position.
  float lx = cx - ox, ly = cy - oy;
  Canvas local(2 * half + 1, 2 * half + 1);
  Mask setting(local.width(), local.height());
  addEllipse(setting, lx, ly, outer, outer);
  dropShadow(local, setting, 1, 2, 2, 0.6f);
  paintGold(local, setting, ly - radius * 1.4f, ly + radius * 1.4f);
  Mask stone(local.width(), local.height());
  addEllipse(stone, lx, ly, radius, radius);
  local.fill(stone, gemPaint(lx, ly, radius, gem));
  bevel(local, stone, std::max(1.5f, radius * 0.3f), 0.5f);
  sparkle(local, lx - radius * 0.35f, ly - radius * 0.4f, std::max(2.0f, radius * 0.7f), Color(1, 1, 1), 0.8f);
  c.draw(local, ox, oy);
}

Canvas glowFor(const Mask& shape, float radius, Color color) {
  Canvas g(shape.width(), shape.height());
  // A halo spreading outward from the edge, thinning toward the middle of the face.
  Mask halo = blurred(outlineOf(shape, radius * 0.6f), radius);
  g.fill(scaledMask(halo, 1.6f), solid(color));
  // A brighter rim right at the edge.
  g.fill(scaledMask(blurred(outlineOf(shape, 1.5f), 1.2f), 0.8f), solid(mix(color, Color(1, 1, 1), 0.5f)), Blend::Add);
  // A faint wash over the face.
  g.fill(shape, solid(color), Blend::Add, 0.12f);
  return g;
}

void paintGoldLettering(Canvas& c, const Mask& letters, float top, float bottom, float outline) {
  Mask outer = grown(letters, outline);
  // The shadow is cast from the grown outline, so it sits under both the dark border and the
  // letters.
  dropShadow(c, outer, outline * 0.6f + 1, outline + 2, outline + 2, 0.75f);
  c.fill(outer, solid(rgb(0x24120A)));
  c.fill(letters, goldPaint(top, bottom));
  bevel(c, letters, std::max(1.5f, outline * 0.6f), 0.7f);
}

void paintCarved(Canvas& c, const Mask& groove, Color floor, float depth, float strength) {
  const int d = std::max(1, static_cast<int>(std::lround(depth)));
  c.fill(groove, solid(floor), Blend::Over, 0.85f * strength);
  // The groove shifted down-right by d leaves its upper-left band uncovered; that band is shaded
  // like a wall in shadow.
  c.fill(subtracted(groove, shifted(groove, d, d)), solid(Color(0, 0, 0)), Blend::Over, 0.55f * strength);
  // The band left by the up-left shift is the lower-right inner wall, which is lit.
  c.fill(subtracted(groove, shifted(groove, -d, -d)), solid(Color(1, 0.96f, 0.86f)), Blend::Over, 0.35f * strength);
  // The part of the down-right copy outside the groove (grown half a pixel) is a thin highlight on
  // the surface past the groove's lower-right lip.
  c.fill(subtracted(shifted(groove, d, d), grown(groove, 0.5f)), solid(Color(1, 0.97f, 0.9f)), Blend::Over,
         0.25f * strength);
}

Canvas framedWoodSheet(std::uint32_t seed) {
  Mask frame(192, 192);
  addRoundRect(frame, 8, 8, 176, 176, 18);
  Canvas whole(192, 192);
  paintFramedWood(whole, frame, 8, seed);
  std::vector<Canvas> cells;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) cells.push_back(cropped(whole, col * 64, row * 64, 64, 64));
  return joinedStrip(cells, 64, 64);
}

Canvas cropped(const Canvas& c, int x, int y, int w, int h) {
  Canvas out(w, h);
  // Drawing the source at (-x, -y) brings its region at (x, y) to the origin. Pixels outside the
  // source stay as the new canvas holds them.
  out.draw(c, -x, -y);
  return out;
}

Canvas joinedStrip(const std::vector<Canvas>& cells, int cellWidth, int cellHeight) {
  // Cells are laid left to right in one row of height cellHeight, in vector order.
  Canvas out(cellWidth * static_cast<int>(cells.size()), cellHeight);
  for (std::size_t i = 0; i < cells.size(); ++i) out.draw(cells[i], static_cast<int>(i) * cellWidth, 0);
  return out;
}

}  // namespace art
