// The peg solitaire pictures: a round and a square board of polished wood in a gold frame, ruby
// marbles for pegs (standing, lifted, the hover glow and the landing sign) and eight variants of a
// gold-rimmed hole. Pegs and holes are 64 x 64 cells; the peg's centre is at (28, 28), where the
// game puts its handle, so its shadow falls down and right; holes are centred.
#include "puzzles/solitaire_pictures.h"

#include <algorithm>
#include <cmath>

#include "art/style.h"
#include "pictures.h"

namespace pack {
namespace {

using namespace art;

constexpr int kSolitaireCell = 64;
constexpr float kPegX = 28, kPegY = 28;
constexpr int kBoard = 440;

// A glossy marble of `radius` at (cx, cy), lit from the top-left, with its shadow `lift` away.
void marble(Canvas& c, float cx, float cy, float radius, float lift) {
  Mask ball(c.width(), c.height());
  addEllipse(ball, cx, cy, radius, radius);
  dropShadow(c, ball, lift, lift * 1.2f, 2.5f + lift * 0.6f, 0.6f);
  c.fill(ball, radialGradient(cx - radius * 0.35f, cy - radius * 0.4f, radius * 1.6f,
                              {{0, rgb(0xFF8A8A)}, {0.25f, rgb(0xD42A3A)}, {0.7f, rgb(0x7A0A1C)}, {1, rgb(0x32020A)}}));
  // A thin gold band round the marble, as a setting would give.
  Mask band(c.width(), c.height());
  addRing(band, cx, cy, radius, radius - 1.6f);
  c.fill(band, goldPaint(cy - radius, cy + radius), Blend::Over, 0.85f);
  // Light caught under the lower edge and the window highlight on top.
  Mask rim(c.width(), c.height());
  addRing(rim, cx + radius * 0.1f, cy + radius * 0.15f, radius * 0.85f, radius * 0.6f);
  c.fill(intersected(blurred(rim, 1.5f), ball), solid(rgb(0xFF6060)), Blend::Add, 0.18f);
  Mask shine(c.width(), c.height());
  addEllipse(shine, cx - radius * 0.32f, cy - radius * 0.4f, radius * 0.34f, radius * 0.22f);
  c.fill(blurred(shine, 1.2f), solid(Color(1, 1, 1)), Blend::Over, 0.85f);
}

Canvas standingPeg() {
  Canvas c(kSolitaireCell, kSolitaireCell);
  marble(c, kPegX, kPegY, 19, 2.5f);
  return c;
}

Canvas liftedPeg() {
  Canvas c(kSolitaireCell, kSolitaireCell);
  marble(c, kPegX, kPegY, 20, 6);
  return c;
}

// The hover glow, laid on additively.
Canvas hoverGlow() {
  Canvas c(kSolitaireCell, kSolitaireCell);
  Mask ring(kSolitaireCell, kSolitaireCell);
  addRing(ring, kPegX, kPegY, 25, 17);
  c.fill(blurred(ring, 3), solid(rgb(0xFFD98A)), Blend::Add, 0.9f);
  Mask core(kSolitaireCell, kSolitaireCell);
  addEllipse(core, kPegX, kPegY, 18, 18);
  c.fill(blurred(core, 4), solid(rgb(0xFFE8B0)), Blend::Add, 0.35f);
  return c;
}

// The landing sign: white, so the game's tint gives its colour; a ring with four points.
Canvas dropSign() {
  Canvas c(kSolitaireCell, kSolitaireCell);
  Mask ring(kSolitaireCell, kSolitaireCell);
  addRing(ring, kPegX, kPegY, 15, 11.5f);
  for (int i = 0; i < 4; ++i) {
    const float a = i * 3.14159265f / 2;
    const float ca = std::cos(a), sa = std::sin(a);
    addPolygon(ring, {{kPegX + 22 * ca, kPegY + 22 * sa},
                      {kPegX + 15 * ca - 4 * sa, kPegY + 15 * sa + 4 * ca},
                      {kPegX + 15 * ca + 4 * sa, kPegY + 15 * sa - 4 * ca}});
  }
  Mask core(kSolitaireCell, kSolitaireCell);
  addEllipse(core, kPegX, kPegY, 8, 8);
  c.fill(blurred(grown(ring, 1.5f), 3), solid(Color(1, 1, 1)), Blend::Over, 0.45f);
  c.fill(ring, solid(Color(1, 1, 1)));
  c.fill(blurred(core, 3), solid(Color(1, 1, 1)), Blend::Over, 0.6f);
  return c;
}

// A hole bored into the board: a dark recess in a gold rim; variants differ in the rim's wear and
// the grain showing round it.
Canvas hole(int variant) {
  Canvas c(kSolitaireCell, kSolitaireCell);
  const float cx = 32, cy = 32;
  Mask rim(kSolitaireCell, kSolitaireCell);
  addEllipse(rim, cx, cy, 21, 21);
  Mask halo(kSolitaireCell, kSolitaireCell);
  addEllipse(halo, cx, cy, 25, 25);
  c.fill(blurred(halo, 3), solid(Color(0, 0, 0)), Blend::Over, 0.25f);
  paintGold(c, rim, cy - 21 + variant % 3, cy + 21 - variant % 2);
  // Wear on the rim.
  const std::uint32_t seed = 900 + static_cast<std::uint32_t>(variant);
  c.fill(rim, [seed](float x, float y) { return Color(0.25f, 0.12f, 0.02f, 0.45f * fbm(x / 6, y / 6, 3, seed)); });
  Mask recess(kSolitaireCell, kSolitaireCell);
  addEllipse(recess, cx, cy, 17, 17);
  c.fill(recess, radialGradient(cx + 3, cy + 4, 20, {{0, rgb(0x24140A)}, {0.7f, rgb(0x120904)}, {1, rgb(0x050201)}}));
  // Shadow under the upper lip of the recess.
  Mask lip = intersected(
      recess, shifted(scaledMask(blurred(subtracted(Mask(kSolitaireCell, kSolitaireCell, 1), recess), 3), 1.6f), 0, 3));
  c.fill(lip, solid(Color(0, 0, 0)), Blend::Over, 0.7f);
  return c;
}

Canvas board(bool square) {
  Canvas c(kBoard, kBoard);
  Mask shape(kBoard, kBoard);
  const float half = kBoard / 2.0f;
  if (square) {
    addRoundRect(shape, 14, 14, kBoard - 28, kBoard - 28, 46);
  } else {
    addEllipse(shape, half, half, half - 14, half - 14);
  }
  paintFramedWood(c, shape, 16, square ? 77 : 41);
  // An inlaid gold line inside the rim and a faint compass rose in the middle.
  Mask line(kBoard, kBoard);
  if (square) {
    Mask outer(kBoard, kBoard), inner(kBoard, kBoard);
    addRoundRect(outer, 42, 42, kBoard - 84, kBoard - 84, 26);
    addRoundRect(inner, 45, 45, kBoard - 90, kBoard - 90, 23);
    line = subtracted(outer, inner);
  } else {
    addRing(line, half, half, half - 42, half - 45);
  }
  c.fill(line, goldPaint(40, kBoard - 40), Blend::Over, 0.8f);
  Mask rose(kBoard, kBoard);
  addPolygon(rose, starPoints(half, half, 8, 150, 40, -90));
  c.fill(blurred(rose, 1), solid(rgb(0xFFD98A)), Blend::Over, 0.07f);
  // The darkened edge stays on the board: outside it the picture is clear, so its shadow (the
  // picture drawn dark) has the board's own rounded shape.
  Mask edge(kBoard, kBoard);
  for (int y = 0; y < kBoard; ++y) {
    for (int x = 0; x < kBoard; ++x) {
      const float d = std::hypot(x + 0.5f - half, y + 0.5f - half) / (half * std::sqrt(2.0f));
      const float t = std::clamp((d - 0.6f) / 0.4f, 0.0f, 1.0f);
      edge.at(x, y) = t * t * (3 - 2 * t) * 0.25f;
    }
  }
  c.fill(intersected(edge, shape), solid(Color(0.02f, 0.01f, 0.03f)), Blend::Over);
  sparkle(c, half - 120, half - 150, 14, rgb(0xFFF4D8), 0.7f);
  return c;
}

}  // namespace

void registerSolitairePictures(Registry& registry) {
  addPngPicture(registry, "graphics/solitaire_board.png", {}, "2", [] { return board(false); });
  addPngPicture(registry, "graphics/solitaire_board_square.png", {}, "2", [] { return board(true); });
  addPngPicture(registry, "graphics/solitaire_peg.png", {kSolitaireCell, kSolitaireCell, 4}, "1", [] {
    return joinedStrip({standingPeg(), liftedPeg(), hoverGlow(), dropSign()}, kSolitaireCell, kSolitaireCell);
  });
  addPngPicture(registry, "graphics/solitaire_hole.png", {kSolitaireCell, kSolitaireCell, 8}, "1", [] {
    std::vector<Canvas> cells;
    for (int v = 0; v < 8; ++v) cells.push_back(hole(v));
    return joinedStrip(cells, kSolitaireCell, kSolitaireCell);
  });
}

}  // namespace pack
