#pragma once
#include <cstdint>
#include <vector>

#include "art/canvas.h"
#include "art/effects.h"
#include "art/shapes.h"
#include "art/text.h"

// The house style's composed materials: later pictures are built from these so the game looks like
// one piece. Each paints through a shape onto a canvas of the same size as the shape's mask.
namespace art {

// Dark polished wood with grain running along x; `uniformRows` makes every row one colour, for
// pieces the game stretches sideways.
void paintWood(Canvas& c, const Mask& shape, std::uint32_t seed, bool uniformRows = false);
// Gold with a bevel and a bright upper edge, banded between `top` and `bottom`.
void paintGold(Canvas& c, const Mask& shape, float top, float bottom);
// A gold-framed panel: a gold rim of `rim` pixels around a wooden inside, with an inner shadow.
void paintFramedWood(Canvas& c, const Mask& shape, float rim, std::uint32_t seed, bool uniformRows = false);
// A recessed dark field with a thin gold rim (text boxes, slider grooves).
void paintInset(Canvas& c, const Mask& shape, float rim, float top, float bottom);
// Aged parchment with darker, slightly burnt edges.
void paintParchment(Canvas& c, const Mask& shape, std::uint32_t seed);
// A round gem in a gold setting.
void paintJewel(Canvas& c, float cx, float cy, float radius, Color gem);
// The additive glow the game lays over a hovered widget: light spread around and over the shape.
Canvas glowFor(const Mask& shape, float radius, Color color = rgb(0xFFD27A));
// Lettering in gold with a dark outline and shadow (titles, logos).
void paintGoldLettering(Canvas& c, const Mask& letters, float top, float bottom, float outline);

// Cuts a groove into what is already drawn: its floor darkened to `floor`, the wall under the light
// (top-left) in shadow and the far wall caught by it, `depth` pixels deep.
void paintCarved(Canvas& c, const Mask& groove, Color floor, float depth = 2, float strength = 1);

// The nine 64 x 64 cells (row by row) of a gold-rimmed wooden panel, for frames the game stretches
// around a rectangle.
Canvas framedWoodSheet(std::uint32_t seed);
// A part of a canvas (transparent where it reaches past the edge).
Canvas cropped(const Canvas& c, int x, int y, int w, int h);
// Cells laid left to right, each cellWidth x cellHeight, into one strip.
Canvas joinedStrip(const std::vector<Canvas>& cells, int cellWidth, int cellHeight);

}  // namespace art
