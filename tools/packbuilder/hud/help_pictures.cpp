// Pictures of the level-end scroll and the faerie's help: the parchment scroll in two halves, the
// reward items and the award statues with their star, the faerie in five moods, the speech bubble's
// nine pieces and tail, and the additive highlight frame.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/style.h"
#include "hud/help_pictures.h"
#include "items/reward_pictures.h"
#include "scenes/scene_person.h"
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

namespace {

// The faerie's head as the scene characters' are drawn, her face by mood: 0 content, 1 delighted
// (eyes shut in a laugh), 2 thoughtful (a glance aside, one brow up, a wry smile), 3 worried, 4
// surprised (wide eyes, brows up, mouth open).
people::Person faerieLook(int mood) {
  using people::Brows;
  using people::Look;
  using people::Mouth;
  people::Person p{.crown = 66, .headW = 25, .headH = 30};
  p.skin = rgb(0xF8D8BE);
  p.hair = rgb(0xF2C14E);
  p.eyes = rgb(0x4A6AD8);
  p.face = {.look = Look::Lashed,
            .nose = people::Nose::Button,
            .mouth = Mouth::Smile,
            .jaw = people::Jaw::Heart,
            .eyeGap = 11,
            .eyeW = 7.4f,
            .eyeH = 6,
            .iris = 4.8f,
            .tilt = 1,
            .lidLine = 2.5f,
            .browW = 2.4f,
            .arch = 2,
            .browColour = rgb(0x8A5A22),
            .mouthW = 6.5f,
            .mouthY = 21,
            .blush = 0.45f,
            .lips = rgb(0xD0506A)};
  switch (mood) {
    case 1:
      p.face.look = Look::Beaming;
      p.brows = Brows::Bright;
      p.face.mouth = Mouth::Laugh;
      p.face.mouthW = 7.5f;
      p.face.blush = 0.6f;
      break;
    case 2:
      p.face.glance = 2;
      p.face.quirk = 4;
      p.face.mouth = Mouth::Wry;
      break;
    case 3:
      p.brows = Brows::Worried;
      p.face.arch = 0;
      p.face.browW = 2.8f;
      p.face.mouth = Mouth::Fret;
      p.face.mouthW = 5.5f;
      break;
    case 4:
      p.brows = Brows::Bright;
      p.face.browLift = 3;
      p.face.eyeH = 7.2f;
      p.face.iris = 4.2f;
      p.face.lowerLid = 1.1f;
      p.face.mouth = Mouth::Gasp;
      p.face.mouthW = 7;
      break;
    default:
      break;
  }
  return p;
}

// Her head on a 256 x 512 canvas, its centre at (128, 96): golden hair in a top knot with curls
// beside the face, pointed ears, and a circlet of blossoms.
Canvas faerieHead(int mood) {
  using people::addLock;
  using people::fillHair;
  using people::kCx;
  const people::Person p = faerieLook(mood);
  const people::Frame f = people::frameOf(p);
  const float y = f.headCY, w = p.headW;
  const Color hairLight = rgb(0xFFE8A0);
  Canvas c(people::kW, people::kH);
  // Hair behind the head and the top knot.
  Mask back = people::blank();
  addEllipse(back, kCx, y - 4, w + 8, p.headH + 4);
  addEllipse(back, kCx, p.crown - 6, 14, 12);
  for (float side : {-1.0f, 1.0f})
    addLock(back, {kCx + side * (w - 2), y}, {kCx + side * (w + 10), y + 24}, {kCx + side * (w + 2), y + 44}, 16);
  fillHair(c, back, p.hair.scaled(0.85f), hairLight, {kCx, y + 80}, 60, 5, p.crown - 18, y + 44, 0.8f);
  c.fill(subtracted(grown(back, 1.2f), back), solid(p.hair.scaled(0.45f)), Blend::Over, 0.8f);
  // Pointed ears reaching out through the hair.
  Mask ears = people::blank();
  for (float side : {-1.0f, 1.0f})
    addPolygon(ears, {{kCx + side * (w - 4), y - 2},
                      {kCx + side * (w + 13), y - 14},
                      {kCx + side * (w + 3), y + 10},
                      {kCx + side * (w - 4), y + 12}});
  c.fill(ears, people::skinPaint(p.skin.scaled(0.95f), kCx, y, w + 12));
  c.fill(subtracted(grown(ears, 1.1f), ears), solid(p.skin.scaled(0.5f)));
  Mask neck = people::blank();
  addRect(neck, kCx - 7, f.chinY - 12, 14, 22);
  c.fill(neck, solid(p.skin.scaled(0.8f)));
  const Mask head = people::headShape(p, f);
  c.fill(head, people::skinPaint(p.skin, kCx, y, w));
  c.fill(subtracted(grown(head, 1.3f), head), solid(p.skin.scaled(0.5f)));
  people::drawFace(c, p, f);
  // The hair in front: a cap swept from a parting to both sides, leaving the brow clear, and a curl
  // falling beside each cheek.
  Mask front = people::blank();
  addEllipse(front, kCx, p.crown + 1, w + 4, 11);
  addLock(front, {kCx + 6, p.crown}, {kCx - 16, p.crown}, {kCx - w - 3, y - 10}, 12);
  addLock(front, {kCx + 6, p.crown}, {kCx + 20, p.crown}, {kCx + w + 3, y - 12}, 10);
  for (float side : {-1.0f, 1.0f}) {
    addLock(front, {kCx + side * (w - 3), y - 10}, {kCx + side * (w + 4), y + 8}, {kCx + side * (w - 4), y + 26}, 9);
  }
  fillHair(c, front, p.hair, hairLight, {kCx, y + 60}, 50, 9, p.crown - 4, y + 26, 0.7f);
  c.fill(subtracted(grown(front, 1.2f), front), solid(p.hair.scaled(0.45f)), Blend::Over, 0.8f);
  Mask sheen = people::blank();
  addCapsule(sheen, kCx - 14, p.crown + 3, kCx + 4, p.crown, 2.5f);
  c.fill(intersected(blurred(sheen, 1.5f), front), solid(rgb(0xFFFFFF)), Blend::Over, 0.45f);
  // A circlet of blossoms across the hair, pink and white by turns, on leaves.
  Mask leaves = people::blank(), pink = people::blank(), white = people::blank(), hearts = people::blank();
  for (int i = 0; i < 5; ++i) {
    const float a = 3.14159f * (1.15f + 0.175f * i);
    const float bx = kCx + (w + 2) * std::cos(a), by = p.crown + 16 + 16 * std::sin(a);
    addEllipse(leaves, bx - 5, by + 2, 4, 2);
    addEllipse(leaves, bx + 5, by + 2, 4, 2);
    Mask& petals = i % 2 ? white : pink;
    for (int k = 0; k < 5; ++k) {
      const float pa = 2 * 3.14159f * k / 5 - 1.57f;
      addEllipse(petals, bx + 3 * std::cos(pa), by + 3 * std::sin(pa), 2.6f, 2.6f);
    }
    addEllipse(hearts, bx, by, 1.6f, 1.6f);
  }
  c.fill(leaves, solid(rgb(0x3A9A4A)));
  for (const Mask* petals : {&pink, &white}) {
    c.fill(subtracted(grown(*petals, 0.9f), *petals), solid(rgb(0x7A3A4A)), Blend::Over, 0.7f);
  }
  c.fill(pink, radialGradient(kCx, p.crown, 40, {{0, rgb(0xFFC8DA)}, {1, rgb(0xF07AA0)}}));
  c.fill(white, radialGradient(kCx, p.crown, 40, {{0, rgb(0xFFFFFF)}, {1, rgb(0xD8E4FF)}}));
  c.fill(hearts, solid(palette::goldLight));
  return c;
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
  addPolygon(dress, {{128, 132}, {100, 236}, {156, 236}});
  addRoundRect(dress, 114, 128, 28, 36, 10);
  c.fill(dress,
         linearGradient(0, 128, 0, 236, {{0, palette::emerald.scaled(1.3f)}, {1, palette::emerald.scaled(0.6f)}}));
  bevel(c, dress, 4, 0.4f);
  Mask legs(256, 256);
  addCapsule(legs, 120, 234, 118, 250, 6);
  addCapsule(legs, 136, 234, 138, 250, 6);
  addCapsule(legs, 112, 140, 92, 170, 7);
  addCapsule(legs, 144, 140, 166, 170, 7);
  c.fill(legs, solid(rgb(0xF2C9A8)));
  c.draw(faerieHead(mood), 0, 0);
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
