// Pictures of the level-end scroll and the faerie's help: the parchment scroll in two halves, the
// reward items and the award statues with their star, the faerie in five moods, the speech bubble's
// nine pieces and tail, and the additive highlight frame.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/style.h"
#include "level/help_pictures.h"
#include "level/reward_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

// A rolled parchment scroll, 512 x 256, cut by the game into a left and a right half that meet at
// the centre.
Canvas infoScroll() {
  const int w = 512, h = 256;
  Canvas c(w, h);
  Mask sheet(w, h);
  addRoundRect(sheet, 40, 52, w - 80.0f, h - 104.0f, 6);
  dropShadow(c, sheet, 0, 6, 8, 0.55f);
  Canvas paper(w, h);
  paintParchment(paper, sheet, 71);
  c.draw(paper, 0, 0);
  Mask trim(w, h);
  addRect(trim, 56, 66, w - 112.0f, 3);
  addRect(trim, 56, h - 69.0f, w - 112.0f, 3);
  paintGold(c, trim, 60, h - 60.0f);
  for (float cx : {40.0f, w - 40.0f}) {
    Mask roll(w, h);
    addRoundRect(roll, cx - 22, 36, 44, h - 72.0f, 20);
    Canvas wood(w, h);
    paintWood(wood, roll, 17);
    c.draw(wood, 0, 0);
    bevel(c, roll, 6, 0.5f);
    Mask caps(w, h);
    addEllipse(caps, cx, 34, 16, 10);
    addEllipse(caps, cx, h - 34.0f, 16, 10);
    paintGold(c, caps, 20, h - 20.0f);
    paintJewel(c, cx, 34, 6, palette::ruby);
    paintJewel(c, cx, h - 34.0f, 6, palette::ruby);
  }
  return c;
}

// The star behind rewards, drawn additively at four times its size: 64 x 64, soft rays.
Canvas rewardStar() {
  Canvas c(64, 64);
  c.fillAll(radialGradient(
      32, 32, 30,
      {{0, Color(1, 0.95f, 0.7f, 0.55f)}, {0.3f, Color(1, 0.8f, 0.3f, 0.18f)}, {1, Color(1, 0.7f, 0.2f, 0)}}));
  Mask star(64, 64);
  addPolygon(star, starPoints(32, 32, 8, 31, 5));
  c.fill(blurred(star, 1.5f),
         radialGradient(32, 32, 31, {{0, Color(1, 0.9f, 0.55f, 0.55f)}, {1, Color(1, 0.8f, 0.4f, 0)}}), Blend::Add);
  return c;
}

// Reward item n, bobbing over 32 frames while a glint sweeps across it.
Canvas rewardItem(int n) {
  std::vector<Canvas> cells;
  for (int f = 0; f < 32; ++f) {
    const float phase = f / 32.0f * 2 * kPi;
    cells.push_back(rewardObject(n, 64 + 4 * std::sin(phase), 0.5f + 0.5f * std::sin(phase)));
  }
  return joinedStrip(cells, 128, 128);
}

// An award statue: a winged cup on a plinth in the award's metal, a glint sweeping across it over
// 24 frames.
Canvas statue(Color metal, Color light) {
  std::vector<Canvas> cells;
  for (int f = 0; f < 24; ++f) {
    Canvas cell(128, 128);
    Mask body(128, 128);
    std::vector<Point> cup;
    appendQuadratic(cup, {34, 22}, {38, 70}, {58, 76}, 12);
    cup.push_back({70, 76});
    appendQuadratic(cup, {70, 76}, {90, 70}, {94, 22}, 12);
    addPolygon(body, cup);
    addRect(body, 58, 74, 12, 18);
    addRoundRect(body, 44, 90, 40, 8, 3);
    addRing(body, 30, 42, 14, 8);
    addRing(body, 98, 42, 14, 8);
    Mask plinth(128, 128);
    addRoundRect(plinth, 36, 98, 56, 22, 4);
    dropShadow(cell, united(body, plinth), 0, 3, 4, 0.5f);
    Canvas wood(128, 128);
    paintWood(wood, plinth, 9);
    cell.draw(wood, 0, 0);
    cell.fill(body, linearGradient(0, 20, 0, 100, {{0, light}, {0.5f, metal}, {1, metal.scaled(0.55f)}}));
    bevel(cell, body, 3, 0.7f);
    const float gx = -20 + f * (168.0f / 24);
    Mask glint(128, 128);
    addPolygon(glint, {{gx, 10}, {gx + 10, 10}, {gx - 20, 110}, {gx - 30, 110}});
    cell.fill(intersected(glint, body), solid(Color(1, 1, 1)), Blend::Add, 0.45f);
    paintJewel(cell, 64, 46, 7, palette::ruby);
    cells.push_back(cell);
  }
  return joinedStrip(cells, 128, 128);
}

}  // namespace

Canvas faerieCell(int mood) {
  Canvas c(256, 256);
  Mask wings(256, 256);
  addEllipse(wings, 92, 118, 44, 26);
  addEllipse(wings, 164, 118, 44, 26);
  addEllipse(wings, 102, 158, 30, 16);
  addEllipse(wings, 154, 158, 30, 16);
  c.fill(wings, solid(Color(0.75f, 0.9f, 1.0f)), Blend::Over, 0.45f);
  c.fill(outlineOf(wings, 2), solid(Color(0.9f, 0.97f, 1.0f)), Blend::Over, 0.8f);
  Mask dress(256, 256);
  addPolygon(dress, {{128, 128}, {100, 236}, {156, 236}});
  addRoundRect(dress, 114, 124, 28, 40, 10);
  c.fill(dress,
         linearGradient(0, 124, 0, 236, {{0, palette::emerald.scaled(1.3f)}, {1, palette::emerald.scaled(0.6f)}}));
  bevel(c, dress, 4, 0.4f);
  Mask legs(256, 256);
  addCapsule(legs, 120, 234, 118, 250, 6);
  addCapsule(legs, 136, 234, 138, 250, 6);
  addCapsule(legs, 112, 140, 92, 170, 7);
  addCapsule(legs, 144, 140, 166, 170, 7);
  c.fill(legs, solid(rgb(0xF2C9A8)));
  Mask hair(256, 256);
  addEllipse(hair, 128, 92, 34, 36);
  addEllipse(hair, 106, 116, 12, 22);
  addEllipse(hair, 150, 116, 12, 22);
  c.fill(hair, linearGradient(0, 56, 0, 136, {{0, palette::goldLight}, {1, palette::gold}}));
  Mask face(256, 256);
  addEllipse(face, 128, 100, 25, 28);
  c.fill(face, solid(rgb(0xF6D4B8)));
  Mask cheeks(256, 256);
  addEllipse(cheeks, 114, 110, 6, 4);
  addEllipse(cheeks, 142, 110, 6, 4);
  c.fill(blurred(cheeks, 2), solid(rgb(0xE88A8A)), Blend::Over, 0.5f);
  const float eyeH = mood == 4 ? 5.5f : 4.0f;
  Mask eyes(256, 256);
  if (mood == 1) {
    addRing(eyes, 117, 101, 5, 3);
    addRing(eyes, 139, 101, 5, 3);
    Mask cut(256, 256);
    addRect(cut, 100, 101, 56, 10);
    eyes = subtracted(eyes, cut);
  } else {
    addEllipse(eyes, 117, 98, 3.2f, eyeH);
    addEllipse(eyes, 139, 98, 3.2f, eyeH);
  }
  c.fill(eyes, solid(palette::ink));
  Mask brows(256, 256);
  // Worried brows rise toward the middle; thoughtful raises the right one alone. No mood lowers
  // them inward, which reads as a frown.
  const float tilt = mood == 3 ? 3.0f : 0.0f;
  const float lift = mood == 4 ? -4.0f : 0.0f;
  const float rightLift = mood == 2 ? -4.0f : 0.0f;
  addCapsule(brows, 111, 89 + lift + tilt, 122, 88 + lift - tilt, 1.6f);
  addCapsule(brows, 134, 88 + lift + rightLift - tilt, 145, 89 + lift + rightLift + tilt - (mood == 2 ? 1 : 0), 1.6f);
  c.fill(brows, solid(palette::goldDark));
  Mask mouth(256, 256);
  if (mood == 4) {
    addEllipse(mouth, 128, 116, 4, 5);
  } else if (mood == 3) {
    std::vector<Point> frown;
    appendQuadratic(frown, {120, 119}, {128, 112}, {136, 119}, 8);
    for (std::size_t i = 1; i < frown.size(); ++i)
      addCapsule(mouth, frown[i - 1].x, frown[i - 1].y, frown[i].x, frown[i].y, 1.6f);
  } else if (mood == 2) {
    // A small smile drawn to one side.
    std::vector<Point> smile;
    appendQuadratic(smile, {123, 115}, {130, 119}, {136, 113}, 8);
    for (std::size_t i = 1; i < smile.size(); ++i)
      addCapsule(mouth, smile[i - 1].x, smile[i - 1].y, smile[i].x, smile[i].y, 1.6f);
  } else {
    std::vector<Point> smile;
    const float depth = mood == 1 ? 10.0f : 6.0f;
    appendQuadratic(smile, {118, 113}, {128, 113 + depth}, {138, 113}, 8);
    for (std::size_t i = 1; i < smile.size(); ++i)
      addCapsule(mouth, smile[i - 1].x, smile[i - 1].y, smile[i].x, smile[i].y, 1.8f);
  }
  c.fill(mouth, solid(rgb(0x8A2030)));
  Mask wand(256, 256);
  addCapsule(wand, 166, 170, 196, 120, 2.5f);
  paintGold(c, wand, 118, 172);
  sparkle(c, 198, 116, 26, Color(1, 0.97f, 0.8f), 1);
  sparkles(c, 5, 60, 60, 140, 120, 4, 9, Color(1, 0.95f, 0.75f), 300 + mood);
  return c;
}

namespace {

Canvas faerie() {
  std::vector<Canvas> cells;
  for (int mood = 0; mood < 5; ++mood) cells.push_back(faerieCell(mood));
  return joinedStrip(cells, 256, 256);
}

// The speech bubble: a cream panel with a thin gold rim drawn whole on 192 x 192 and cut into its
// nine cells (0-8, the middle ones the same in every row or column so they stretch), then the tail
// (9) that leaves the left edge downward toward the faerie.
Canvas speechBubble() {
  Canvas panel(192, 192);
  Mask shape(192, 192);
  addRoundRect(shape, 20, 20, 152, 152, 30);
  panel.fill(shape, solid(palette::cream));
  panel.fill(subtracted(shape, shrunk(shape, 4)), solid(palette::gold));
  std::vector<Canvas> cells;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) cells.push_back(cropped(panel, col * 64, row * 64, 64, 64));
  Canvas tail(64, 64);
  Mask t(64, 64);
  addRect(t, 20, 0, 44, 64);
  addPolygon(t, {{24, 8}, {0, 64}, {44, 40}});
  tail.fill(t, solid(palette::cream));
  Mask rim(64, 64);
  addRect(rim, 20, 0, 4, 10);
  addCapsule(rim, 22, 9, 1, 62, 3.5f);
  addCapsule(rim, 1, 62, 44, 40, 3.5f);
  tail.fill(rim, solid(palette::gold));
  cells.push_back(tail);
  return joinedStrip(cells, 64, 64);
}

// The highlight frame, drawn additively: a golden glow around a 64 x 64 hole, cut into its four
// corners (0, 2, 5, 7) and four edges (1 top, 3 left, 4 right, 6 bottom).
Canvas highlightFrame() {
  Canvas whole(192, 192);
  Mask line(192, 192);
  addRoundRect(line, 46, 46, 100, 100, 16);
  Mask hole(192, 192);
  addRect(hole, 64, 64, 64, 64);
  Mask ring = subtracted(line, shrunk(line, 8));
  whole.fill(blurred(grown(ring, 3), 8), solid(rgb(0xFFB02A)), Blend::Add, 1.0f);
  whole.fill(ring, solid(rgb(0xFFF0B0)), Blend::Add, 0.85f);
  whole.clipTo(subtracted(Mask(192, 192, 1), hole));
  const int cellsAt[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
  std::vector<Canvas> cells;
  for (const auto& at : cellsAt) cells.push_back(cropped(whole, at[0] * 64, at[1] * 64, 64, 64));
  return joinedStrip(cells, 64, 64);
}

}  // namespace

void registerHelpPictures(Registry& registry) {
  addPngPicture(registry, "graphics/infoscroll.png", {256, 256, 2}, "1", infoScroll);
  addPngPicture(registry, "graphics/rewarditems/star.png", {}, "2", rewardStar);
  // One item picture per reward number of the level table.
  for (int n = 11; n <= 30; ++n)
    addPngPicture(registry, "graphics/rewarditems/" + std::to_string(n) + ".png", {128, 128, 32}, "2",
                  [n] { return rewardItem(n); });
  addPngPicture(registry, "graphics/rewardstatue_gold.png", {128, 128, 24}, "1",
                [] { return statue(palette::gold, palette::goldLight); });
  addPngPicture(registry, "graphics/rewardstatue_silver.png", {128, 128, 24}, "1",
                [] { return statue(rgb(0xB8BCC8), rgb(0xF4F6FA)); });
  addPngPicture(registry, "graphics/rewardstatue_bronze.png", {128, 128, 24}, "1",
                [] { return statue(rgb(0xA8642C), rgb(0xE8B07A)); });
  addPngPicture(registry, "graphics/avatars/ui-help.png", {256, 256, 5}, "2", faerie);
  addPngPicture(registry, "help/graphics/speechbubblehelp.png", {64, 64, 10}, "1", speechBubble);
  addPngPicture(registry, "help/graphics/highlight.png", {64, 64, 8}, "2", highlightFrame);
}

}  // namespace pack
