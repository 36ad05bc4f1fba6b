// The spell shop of the world map: the potions for sale (turning glimmer, 16 frames), the cell
// backdrop and grid frame, the shop's potion cabinet, and the eight shopkeepers.
#include "map/shop_pictures.h"

#include <cmath>
#include <string>
#include <vector>

#include "art/style.h"
#include "scenes/scene_person.h"
#include "boards/sidebar_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

constexpr int kPotionFrames = 16;

// ---- Potions for sale -----------------------------------------------------------------------------

// The flask of a spell in a 128 x 128 cell: round, square or cone by id, like the shelf's bottles.
Mask shopFlaskShape(int id) {
  Mask m(128, 128);
  switch (id % 3) {
    case 0:
      addEllipse(m, 64, 82, 40, 38);
      break;
    case 1:
      addRoundRect(m, 26, 44, 76, 76, 16);
      break;
    default:
      addPolygon(m, {{64, 36}, {110, 120}, {18, 120}});
      break;
  }
  addRoundRect(m, 52, 14, 24, 40, 5);
  return m;
}

// Frame f of 16: the liquid sways, bubbles rise and a glint circles the flask.
Canvas potionFrame(int id, int frame) {
  Canvas c(128, 128);
  const float phase = frame * 2 * kPi / kPotionFrames;
  const Color liquid = spellPotionColour(id);
  const Mask shape = shopFlaskShape(id);
  Mask shadow(128, 128);
  addEllipse(shadow, 64, 121, 38, 5);
  c.fill(blurred(shadow, 3), solid(Color(0, 0, 0, 0.45f)));
  c.fill(blurred(shape, 6), solid(liquid.withAlpha(0.35f)), Blend::Add);
  c.fill(shape, solid(Color(0.78f, 0.88f, 0.95f, 0.35f)));
  // The liquid's surface tilts one way and back over the loop.
  const float level = 70, tilt = 4 * std::sin(phase);
  Mask fill(128, 128);
  addPolygon(fill, {{0, level - tilt}, {128, level + tilt}, {128, 128}, {0, 128}});
  const Mask inside = intersected(shrunk(shape, 4), fill);
  c.fill(inside, linearGradient(0, level, 0, 122, {{0, liquid.scaled(1.25f)}, {1, liquid.scaled(0.5f)}}));
  Mask bubbles(128, 128);
  for (int k = 0; k < 3; ++k) {
    const float t = std::fmod(frame / static_cast<float>(kPotionFrames) + k / 3.0f, 1.0f);
    addEllipse(bubbles, 50 + 14 * k, 114 - 40 * t, 2.5f + k * 0.8f, 2.5f + k * 0.8f);
  }
  c.fill(intersected(bubbles, inside), solid(Color(1, 1, 1, 0.6f)), Blend::Add);
  c.fill(outlineOf(shrunk(shape, 1), 2), solid(Color(1, 1, 1, 0.55f)));
  Mask cork(128, 128);
  addRoundRect(cork, 49, 6, 30, 16, 5);
  c.fill(cork, linearGradient(0, 6, 0, 22, {{0, rgb(0xC89A62)}, {1, rgb(0x7A5530)}}));
  Mask shine(128, 128);
  addCapsule(shine, 40, 62, 34, 104, 6);
  c.fill(blurred(intersected(shine, shape), 2), solid(Color(1, 1, 1, 0.5f)), Blend::Add);
  sparkle(c, 64 + 34 * std::cos(phase), 78 + 30 * std::sin(phase), 12, rgb(0xFFF4C0),
          0.55f + 0.45f * std::sin(phase * 2));
  return c;
}

Canvas potionStrip(int id) {
  std::vector<Canvas> cells;
  for (int f = 0; f < kPotionFrames; ++f) cells.push_back(potionFrame(id, f));
  return joinedStrip(cells, 128, 128);
}

// ---- Grid cells and frame -------------------------------------------------------------------------

// A rounded niche with a warm light at its back.
Canvas shopCellBack() {
  Canvas c(128, 128);
  Mask niche(128, 128);
  addRoundRect(niche, 6, 6, 116, 116, 22);
  c.fill(niche, radialGradient(64, 58, 70, {{0, rgb(0x6A4424)}, {0.7f, rgb(0x3A2412)}, {1, rgb(0x24160C)}}));
  c.fill(subtracted(niche, shrunk(niche, 4)), goldPaint(6, 122));
  return c;
}

// ---- The cabinet ----------------------------------------------------------------------------------

// 384 x 512, centred by the game; the potions stand at (±110 | 0, -144 | -4 | 136) from the centre,
// their charge stars 64 pixels above each, so every place gets an arched niche and a board.
Canvas cabinet() {
  constexpr int W = 384, H = 512;
  Canvas c(W, H);
  Mask body(W, H);
  addRoundRect(body, 6, 6, W - 12, H - 12, 18);
  dropShadow(c, body, 0, 4, 6, 0.5f);
  paintFramedWood(c, body, 7, 23);
  for (int row = 0; row < 3; ++row) {
    const float y = 256 - 144 + 140.0f * row;
    for (int col = 0; col < 3; ++col) {
      const float x = 192 - 110 + 110.0f * col;
      Mask niche(W, H);
      addRoundRect(niche, x - 44, y - 96, 88, 120, 34);
      c.fill(niche, linearGradient(0, y - 96, 0, y + 24, {{0, rgb(0x140C06)}, {1, rgb(0x2C1A0E)}}));
      c.fill(niche, radialGradient(x, y, 44, {{0, rgb(0xFFC870, 0.35f)}, {1, rgb(0xFFC870, 0)}}), Blend::Add);
      c.fill(subtracted(grown(niche, 3), niche), goldPaint(y - 99, y + 27));
    }
    Mask board(W, H);
    addRoundRect(board, 18, y + 20, W - 36, 18, 4);
    dropShadow(c, board, 0, 3, 3, 0.5f);
    paintFramedWood(c, board, 2, 31 + row);
  }
  return c;
}

// ---- Shopkeepers ----------------------------------------------------------------------------------

enum class Neck { GoldCollar, Fur, Scarf, Brooch, Pendant, Apron };

// A keeper's head is drawn as the scene characters' are, from a description with a face of its own,
// and enlarged onto the portrait; the portrait adds the robe, what is worn at the neck and the hat.
struct Keeper {
  std::uint32_t robe;
  int hat;    // 0 pointed hat, 1 hood, 2 cap, 3 bare head
  Neck neck;  // each keeper dressed for a different island
  bool spectacles;
  people::Person head;
};

using people::Beard;
using people::Brows;
using people::Hair;
using people::Jaw;
using people::Look;
using people::Mouth;
using people::Nose;

const Keeper kKeepers[8] = {
    // A motherly herb-wife: round-faced and rosy, her hair in a bun, smiling.
    {0x3A3C9A,
     3,
     Neck::GoldCollar,
     false,
     {.crown = 100,
      .headW = 31,
      .headH = 34,
      .skin = rgb(0xF0C8A0),
      .hair = rgb(0x6A4A2A),
      .eyes = rgb(0x4A6A9A),
      .hairStyle = Hair::Bun,
      .brows = Brows::Kind,
      .face = {.look = Look::Lashed,
               .nose = Nose::Button,
               .mouth = Mouth::Smile,
               .jaw = Jaw::Jowly,
               .eyeGap = 12,
               .eyeW = 6.5f,
               .eyeH = 4.6f,
               .lowerLid = 0.7f,
               .arch = 2,
               .mouthW = 8.5f,
               .age = 0.35f,
               .blush = 0.5f,
               .lips = rgb(0xB04A4A)}}},
    // A young pedlar under a cap: dark hair, a sidelong grin, a snub nose.
    {0x8A2A36,
     2,
     Neck::Scarf,
     false,
     {.crown = 100,
      .headW = 28,
      .headH = 35,
      .skin = rgb(0xD9A57C),
      .hair = rgb(0x3A2414),
      .eyes = rgb(0x5A3A1A),
      .hairStyle = Hair::Short,
      .brows = Brows::Bright,
      .face = {.nose = Nose::Snub,
               .mouth = Mouth::Smile,
               .jaw = Jaw::Square,
               .eyeGap = 11.5f,
               .glance = 1,
               .browW = 3.6f,
               .mouthW = 9,
               .blush = 0.2f}}},
    // A hooded girl of the frost isles: auburn hair, long lashes, a gentle mouth.
    {0x2E6A4A,
     1,
     Neck::Fur,
     false,
     {.crown = 100,
      .headW = 26,
      .headH = 34,
      .skin = rgb(0xF2D2B0),
      .hair = rgb(0xC06A28),
      .eyes = rgb(0x3A8A6A),
      .hairStyle = Hair::Long,
      .brows = Brows::Kind,
      .face = {.look = Look::Lashed,
               .nose = Nose::Faint,
               .mouth = Mouth::Gentle,
               .jaw = Jaw::Heart,
               .eyeGap = 11,
               .eyeW = 7.2f,
               .eyeH = 6,
               .iris = 4.6f,
               .tilt = 1,
               .lidLine = 2.3f,
               .browW = 2.4f,
               .arch = 2.5f,
               .mouthW = 6,
               .blush = 0.45f,
               .lips = rgb(0xC8505A),
               .freckles = true}}},
    // A learned alchemist in spectacles: a long nose, a neat moustache, a thoughtful frown.
    {0x5A2A7A,
     0,
     Neck::Pendant,
     true,
     {.crown = 100,
      .headW = 27,
      .headH = 35,
      .skin = rgb(0xB07850),
      .hair = rgb(0x1A1410),
      .eyes = rgb(0x3A2A1A),
      .hairStyle = Hair::Short,
      .beard = Beard::Moustache,
      .brows = Brows::Worried,
      .face = {.nose = Nose::Long,
               .mouth = Mouth::Fret,
               .jaw = Jaw::Oval,
               .eyeGap = 11.5f,
               .eyeW = 6.4f,
               .eyeH = 4.4f,
               .droop = 0.25f,
               .browW = 3,
               .age = 0.3f,
               .blush = 0.1f}}},
    // An old bald bookseller: a white beard trimmed short, bushy brows, a bulb of a nose, twinkling.
    {0x7A5A22,
     3,
     Neck::Brooch,
     true,
     {.crown = 100,
      .headW = 30,
      .headH = 34,
      .skin = rgb(0xF0C8A0),
      .hair = rgb(0xE8E8E8),
      .eyes = rgb(0x6A8AAA),
      .hairStyle = Hair::Bald,
      .beard = Beard::Short,
      .brows = Brows::Kind,
      .face = {.nose = Nose::Bulb,
               .mouth = Mouth::Smile,
               .jaw = Jaw::Oval,
               .eyeGap = 12,
               .eyeW = 6,
               .eyeH = 4,
               .lowerLid = 0.6f,
               .browW = 4.2f,
               .bushy = true,
               .age = 0.85f,
               .blush = 0.35f,
               .ruddy = 0.3f}}},
    // A smith: a ginger beard, a broken nose, a square jaw, stern under his cap.
    {0x24506E,
     2,
     Neck::Apron,
     false,
     {.crown = 100,
      .headW = 32,
      .headH = 35,
      .skin = rgb(0xE8B890),
      .hair = rgb(0xA04A1A),
      .eyes = rgb(0x5A6A3A),
      .hairStyle = Hair::Short,
      .beard = Beard::Short,
      .brows = Brows::Stern,
      .face = {.nose = Nose::Broken,
               .mouth = Mouth::Grim,
               .jaw = Jaw::Square,
               .eyeGap = 12.5f,
               .eyeW = 6,
               .eyeH = 4,
               .droop = 0.15f,
               .browW = 4,
               .bushy = true,
               .age = 0.4f,
               .ruddy = 0.4f,
               .scar = true}}},
    // A fair young seer under her hood: golden hair, wide eyes under anxious brows.
    {0x6E2A5A,
     1,
     Neck::Pendant,
     false,
     {.crown = 100,
      .headW = 26,
      .headH = 35,
      .skin = rgb(0xF5D8BC),
      .hair = rgb(0xE8C050),
      .eyes = rgb(0x6A5AB0),
      .hairStyle = Hair::Long,
      .brows = Brows::Worried,
      .face = {.look = Look::Lashed,
               .nose = Nose::Button,
               .mouth = Mouth::Gentle,
               .jaw = Jaw::Oval,
               .eyeGap = 11.5f,
               .eyeW = 7.6f,
               .eyeH = 6.6f,
               .iris = 5,
               .lidLine = 2.4f,
               .browW = 2.2f,
               .browLift = 1.5f,
               .mouthW = 6.5f,
               .blush = 0.35f,
               .lips = rgb(0xC86070)}}},
    // A gaunt old trapper: a drooping grey moustache, hollow cheeks, heavy lids, a long nose.
    {0x40402A,
     0,
     Neck::Fur,
     false,
     {.crown = 100,
      .headW = 25,
      .headH = 36,
      .skin = rgb(0xC89468),
      .hair = rgb(0x8A8478),
      .eyes = rgb(0x4A4A3A),
      .hairStyle = Hair::Short,
      .beard = Beard::Moustache,
      .brows = Brows::Stern,
      .face = {.nose = Nose::Long,
               .mouth = Mouth::Grim,
               .jaw = Jaw::Gaunt,
               .eyeGap = 11,
               .eyeW = 6,
               .eyeH = 4,
               .tilt = -1,
               .droop = 0.4f,
               .browW = 3.4f,
               .age = 0.7f,
               .blush = 0}}},
};

// The head as the scenes draw it, enlarged so its half height is 48 pixels, its centre at (128, 122).
Canvas keeperHead(const people::Person& p, bool behind) {
  const Canvas src = people::portraitHead(p, behind);
  const float k = 48 / p.headH, cy = people::frameOf(p).headCY;
  Canvas c(256, 256);
  auto at = [&](int x, int y) {
    return x < 0 || y < 0 || x >= src.width() || y >= src.height() ? Pixel{} : src.at(x, y);
  };
  auto lerp = [](const Pixel& u, const Pixel& v, float t) {
    return Pixel{u.r + (v.r - u.r) * t, u.g + (v.g - u.g) * t, u.b + (v.b - u.b) * t, u.a + (v.a - u.a) * t};
  };
  for (int y = 0; y < 256; ++y) {
    const float sy = (y + 0.5f - 122) / k + cy - 0.5f;
    const int y0 = static_cast<int>(std::floor(sy));
    for (int x = 0; x < 256; ++x) {
      const float sx = (x + 0.5f - 128) / k + people::kCx - 0.5f;
      const int x0 = static_cast<int>(std::floor(sx));
      c.at(x, y) =
          lerp(lerp(at(x0, y0), at(x0 + 1, y0), sx - x0), lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx - x0), sy - y0);
    }
  }
  return c;
}

// What the keeper wears at the neck, over the robe.
void paintNeck(Canvas& c, const Keeper& k, const Color& robe) {
  switch (k.neck) {
    case Neck::GoldCollar: {
      Mask collar(256, 256);
      addPolygon(collar, {{96, 178}, {128, 222}, {160, 178}, {150, 176}, {128, 206}, {106, 176}});
      paintGold(c, collar, 176, 222);
      break;
    }
    case Neck::Fur: {  // a thick white fur about the shoulders
      Mask fur(256, 256);
      for (int i = 0; i < 9; ++i) addEllipse(fur, 70 + i * 14.5f, 190 - 10 * std::sin(i / 8.0f * 3.14159f), 16, 13);
      c.fill(fur, linearGradient(0, 170, 0, 205, {{0, rgb(0xF6F2EA)}, {1, rgb(0xB8B0A4)}}));
      bevel(c, fur, 5, 0.4f);
      break;
    }
    case Neck::Scarf: {  // a striped scarf, knotted, its end hanging
      Mask scarf(256, 256);
      addRoundRect(scarf, 92, 172, 72, 20, 9);
      addPolygon(scarf, {{134, 184}, {150, 184}, {156, 246}, {138, 246}});
      Mask stripes(256, 256);
      for (float y = 176; y < 250; y += 14) addRect(stripes, 80, y, 96, 6);
      c.fill(scarf, solid(rgb(0xE8D8B0)));
      c.fill(intersected(scarf, stripes), solid(robe.scaled(1.3f)));
      bevel(c, scarf, 4, 0.35f);
      break;
    }
    case Neck::Brooch: {  // a high collar closed with a jewelled brooch
      Mask collar(256, 256);
      addPolygon(collar, {{100, 160}, {156, 160}, {166, 196}, {128, 204}, {90, 196}});
      c.fill(collar, solid(robe.scaled(1.35f)));
      bevel(c, collar, 4, 0.4f);
      paintJewel(c, 128, 196, 9, palette::ruby);
      break;
    }
    case Neck::Pendant: {  // a cord with a moonstone
      std::vector<Point> cord;
      appendQuadratic(cord, {104, 178}, {128, 236}, {152, 178}, 12);
      Mask line(256, 256);
      for (std::size_t i = 1; i < cord.size(); ++i)
        addCapsule(line, cord[i - 1].x, cord[i - 1].y, cord[i].x, cord[i].y, 1.6f);
      c.fill(line, solid(palette::goldDark));
      paintJewel(c, 128, 212, 8, rgb(0xB8D8F0));
      break;
    }
    case Neck::Apron: {  // a smith's leather apron on straps
      Mask apron(256, 256);
      addRoundRect(apron, 98, 200, 60, 70, 8);
      addCapsule(apron, 102, 202, 96, 178, 4);
      addCapsule(apron, 154, 202, 160, 178, 4);
      c.fill(apron, linearGradient(0, 178, 0, 256, {{0, rgb(0x8A5A32)}, {1, rgb(0x4A2E18)}}));
      bevel(c, apron, 4, 0.4f);
      break;
    }
  }
}

// A head-and-shoulders portrait of 256 x 256 standing on its bottom edge.
Canvas shopkeeper(const Keeper& k) {
  Canvas c(256, 256);
  const Color robe = rgb(k.robe);
  if (k.hat == 1) {
    Mask hoodBack(256, 256);
    addEllipse(hoodBack, 128, 118, 66, 76);
    c.fill(hoodBack, solid(robe.scaled(0.55f)));
  }
  c.draw(keeperHead(k.head, true), 0, 0);
  Mask body(256, 256);
  addPolygon(body, {{28, 256}, {44, 206}, {96, 178}, {160, 178}, {212, 206}, {228, 256}});
  dropShadow(c, body, 0, -2, 6, 0.4f);
  c.fill(body, linearGradient(0, 178, 0, 256, {{0, robe.scaled(1.15f)}, {1, robe.scaled(0.6f)}}));
  bevel(c, body, 6, 0.4f);
  c.draw(keeperHead(k.head, false), 0, 0);
  paintNeck(c, k, robe);
  if (k.spectacles) {
    const float s = 48 / k.head.headH, gap = k.head.face.eyeGap * s, eyeY = 122 + s;
    Mask rims(256, 256);
    for (float side : {-1.0f, 1.0f}) addRing(rims, 128 + side * gap, eyeY, 14, 11.5f);
    addCapsule(rims, 128 - gap + 13, eyeY - 2, 128 + gap - 13, eyeY - 2, 1.3f);
    paintGold(c, rims, eyeY - 14, eyeY + 14);
  }
  Mask top(256, 256);
  switch (k.hat) {
    case 0:
      addPolygon(top, {{84, 96}, {172, 96}, {148, 10}, {138, 4}});
      c.fill(top, linearGradient(84, 0, 172, 0, {{0, robe.scaled(0.7f)}, {1, robe.scaled(1.2f)}}));
      {
        Mask brim(256, 256);
        addEllipse(brim, 128, 96, 66, 12);
        c.fill(brim, solid(robe.scaled(0.8f)));
        Mask band(256, 256);
        addRect(band, 88, 82, 80, 8);
        paintGold(c, intersected(band, top), 82, 90);
        sparkle(c, 146, 40, 10, rgb(0xFFF4C0), 0.8f);
      }
      break;
    case 1: {
      // The hood frames the face and the hair over the brow.
      Mask face(256, 256);
      addEllipse(face, 128, 128, k.head.headW * 48 / k.head.headH + 4, 52);
      addEllipse(top, 128, 110, 64, 74);
      c.fill(subtracted(top, face), solid(robe.scaled(0.85f)));
      bevel(c, subtracted(top, face), 5, 0.35f);
      break;
    }
    case 2:
      addEllipse(top, 128, 84, 46, 26);
      c.fill(top, linearGradient(0, 58, 0, 110, {{0, robe.scaled(1.2f)}, {1, robe.scaled(0.7f)}}));
      {
        Mask tassel(256, 256);
        addEllipse(tassel, 128, 58, 8, 8);
        paintGold(c, tassel, 50, 66);
      }
      break;
    default:
      break;
  }
  return c;
}

}  // namespace

void registerShopPictures(Registry& registry) {
  addPngPicture(registry, "shop/images/back.png", {}, "1", shopCellBack);
  addPngPicture(registry, "shop/images/border.png", {64, 64, 9}, "1", [] { return framedWoodSheet(17); });
  addPngPicture(registry, "shop/images/shelf.png", {}, "1", cabinet);
  for (int id = 0; id < 9; ++id) {
    addPngPicture(registry, "shop/images/" + std::to_string(id) + ".png", {128, 128, kPotionFrames}, "1",
                  [id] { return potionStrip(id); });
  }
  for (int n = 0; n < 8; ++n) {
    addPngPicture(registry, "graphics/avatars/ui-shopkeeper" + std::to_string(n + 1) + ".png", {}, "2",
                  [n] { return shopkeeper(kKeepers[n]); });
  }
}

}  // namespace pack
