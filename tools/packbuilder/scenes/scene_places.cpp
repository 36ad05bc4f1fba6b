// The places behind the props of the journey's and the road home's scenes: one landscape and light
// per island, rooms with walls, floor and furniture. The props (drawn by the scene files over
// these) stand where the hotspot table puts them; the places leave them room.
#include "scenes/scene_places.h"

#include <cmath>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"
#include "art/style.h"
#include "places/place_art.h"

namespace pack {
namespace {

using namespace art;
using namespace place;

// Quillhaven's waterfront: the sea, the town climbing the shore at the left, a stone quay below.
Canvas harbour(bool dusk) {
  Canvas c(kW, kH);
  const Sky sky = dusk ? skyFor(Light::Dusk, 301) : skyFor(Light::Day, 302, 0.08f, 0.1f);
  drawSky(c, sky, 400);
  drawHills(c, 404, 40, 200, rgb(0x5A7A6A), rgb(0x3A5A4A), 304);
  drawSea(c, 400, dusk ? rgb(0x4A4A7A) : rgb(0x3A7AB0), dusk ? rgb(0x141A34) : rgb(0x173A5C), sky, 303);
  Mask shore = blank();
  addPolygon(shore, {{0, 300}, {260, 360}, {330, 430}, {330, 520}, {0, 520}});
  c.fill(shore, linearGradient(0, 300, 0, 520, {{0, rgb(0x6A7A4A)}, {1, rgb(0x3A4A2A)}}));
  drawHouses(c, -10, 200, 360, 0.55f, rgb(0xE0D2B8), rgb(0x7A3A2A), dusk, 305);
  drawHouses(c, -30, 300, 470, 0.8f, rgb(0xD8C8A8), rgb(0x5A3A4A), dusk, 306);
  Mask quay = blank();
  addRect(quay, 0, 640, kW, 130);
  c.fill(quay, [](float x, float y) {
    const int row = static_cast<int>((y - 640) / 32), col = static_cast<int>((x + row * 45) / 90);
    return mix(rgb(0x8A8274), rgb(0x4E483E), 0.25f + 0.55f * hash01(row, col, 307));
  });
  Mask edge = blank();
  addRect(edge, 0, 636, kW, 10);
  c.fill(edge, solid(rgb(0xA8A090)));
  bevel(c, united(edge, quay), 4, 0.35f);
  if (dusk) c.fillAll(solid(rgb(0x1A1840)), Blend::Over, 0.15f);
  vignette(c, 0.4f);
  return c;
}

// The view from the lamp room: the sky, and the sea far below the gallery.
Canvas lampRoom(bool lit) {
  Canvas c(kW, kH);
  const Sky sky = lit ? skyFor(Light::Dusk, 311) : skyFor(Light::Storm, 312);
  drawSky(c, sky, 300);
  drawSea(c, 300, lit ? rgb(0x4A4A7A) : rgb(0x3A4A58), lit ? rgb(0x141A34) : rgb(0x101820), sky, 313);
  drawHeadland(c, false, 330, 220, 60, rgb(0x5A5A5A), rgb(0x3A5A3A), 314);
  if (!lit) drawRain(c, 0.7f, 315);
  return c;
}

// The snow road: white peaks, a wood of snow-laden pines, the track through fresh snow.
Canvas snowPath(bool dawn) {
  Canvas c(kW, kH);
  const Sky sky = dawn ? skyFor(Light::Dawn, 321, 0.74f, 0.42f) : skyFor(Light::Overcast, 322);
  drawSky(c, sky, 420);
  drawPeaks(c, 440, 260, 240, dawn ? rgb(0x8A80A8) : rgb(0x7A88A8), dawn ? rgb(0xFFE8E0) : rgb(0xF4F8FF), 0.6f, 323);
  drawHills(c, 470, 40, 260, rgb(0xE8EEF8), rgb(0xC0CCE0), 324);
  for (int i = 0; i < 7; ++i) {
    const float x = i < 4 ? 20.0f + i * 60 : 760.0f + (i - 4) * 90;
    drawPine(c, x, 500 + 10 * (i % 2), 170 + 40 * (i % 3), rgb(0x2E4E4E), 0.9f, 325 + i);
  }
  drawHills(c, 560, 30, 220, rgb(0xF8FAFF), rgb(0xC8D4E8), 326);
  drawPath(c, 420, 300, 470, 500, rgb(0xA8B2C8), rgb(0xC8D2E2));
  for (float x : {40.0f, 990.0f}) drawPine(c, x, 820, 560, rgb(0x24403E), 0.45f, static_cast<std::uint32_t>(x) + 327);
  drawSnowfall(c, dawn ? 120 : 360, 328);
  vignette(c, 0.35f);
  return c;
}

// Under the frozen falls at night: blue snowfields, ice peaks, the northern lights.
Canvas falls() {
  Canvas c(kW, kH);
  Sky sky = skyFor(Light::Night, 331);
  sky.bodyX = -1;
  sky.clouds = 0.1f;
  drawSky(c, sky, 460);
  drawAurora(c, 260, 332);
  drawPeaks(c, 470, 280, 200, rgb(0x3A5478), rgb(0xB8D0EC), 0.6f, 333);
  drawHills(c, 520, 40, 240, rgb(0x8AA8CC), rgb(0x4A6A90), 334);
  drawRocks(c, 0, 240, kH, 60, rgb(0x3A4A60), 335);
  drawRocks(c, 800, 1024, kH, 60, rgb(0x3A4A60), 336);
  vignette(c, 0.45f);
  return c;
}

// The town square: timbered houses round the cobbles, by day or in the evening with lit windows.
Canvas townSquare(bool dusk) {
  Canvas c(kW, kH);
  const Sky sky = dusk ? skyFor(Light::Dusk, 341) : skyFor(Light::Day, 342, 0.85f, 0.12f);
  drawSky(c, sky, 560);
  drawHouses(c, -20, 1050, 420, 0.55f, rgb(0xB8A890), rgb(0x5A3A3A), dusk, 343);
  Mask lane = blank();
  addRect(lane, 0, 420, kW, 140);
  c.fill(lane, linearGradient(0, 420, 0, 560, {{0, rgb(0x5A5048)}, {1, rgb(0x7A6E60)}}));
  drawHouses(c, -40, 1070, 560, 0.95f, rgb(0xE4D4B4), rgb(0x8A3A2A), dusk, 344);
  drawCobbles(c, 560, rgb(0x8A7E70), 345);
  Mask well = blank();
  addRoundRect(well, 840, 610, 130, 70, 10);
  c.fill(well, linearGradient(0, 610, 0, 680, {{0, rgb(0x9A9286)}, {1, rgb(0x5A5248)}}));
  bevel(c, well, 5, 0.4f);
  Mask roof = blank();
  addRect(roof, 852, 520, 8, 90);
  addRect(roof, 950, 520, 8, 90);
  addPolygon(roof, {{830, 528}, {905, 480}, {980, 528}});
  Canvas wood(kW, kH);
  paintWood(wood, roof, 346);
  c.draw(wood, 0, 0);
  if (dusk) c.fillAll(solid(rgb(0x201A40)), Blend::Over, 0.15f);
  vignette(c, 0.4f);
  return c;
}

// The night sky a room's window looks out on, the moon where the window is, dark hills below.
Canvas nightBeyond(std::uint32_t seed, float moonX, float moonY, float moonR, float hillsY) {
  Canvas c(kW, kH);
  Sky sky = skyFor(Light::Night, seed, moonX, moonY);
  sky.bodyR = moonR;
  drawSky(c, sky, hillsY + 60);
  drawHills(c, hillsY, 40, 180, rgb(0x1E2A3A), rgb(0x0A1018), seed + 1);
  return c;
}

// The edge of the Thornwood: great oaks and beeches close together, a track running in under them.
Canvas forestEdge(bool morning) {
  Canvas c(kW, kH);
  const Sky sky = morning ? skyFor(Light::Golden, 361, 0.5f, 0.2f) : skyFor(Light::Dusk, 362);
  // The sky runs down to the ground; a far line of wooded hills closes the gap under the crowns.
  drawSky(c, sky, 480);
  const Color leaf = morning ? rgb(0x4A7A2A) : rgb(0x26402A);
  drawHills(c, 446, 14, 150, leaf.scaled(0.55f), leaf.scaled(0.4f), 360);
  for (int i = 0; i < 9; ++i)
    drawLeafTree(c, i * 125.0f + 30 * hash01(i, 1, 363), 480, 360, leaf.scaled(0.8f), rgb(0x2A2018), 364 + i);
  Mask ground = blank();
  addRect(ground, 0, 470, kW, 300);
  c.fill(ground, linearGradient(0, 470, 0, kH, {{0, morning ? rgb(0x5A7A30) : rgb(0x26361E)}, {1, rgb(0x141C10)}}));
  drawPath(c, 460, 440, 520, 470, rgb(0x7A6448), rgb(0x4A3E2E));
  for (int i = 0; i < 5; ++i)
    drawLeafTree(c, (i < 3 ? 10.0f + i * 90 : 700.0f + (i - 3) * 250), 560 + 30 * (i % 2), 520, leaf, rgb(0x3A2A1E),
                 370 + i);
  Mask ferns = blank();
  for (int i = 0; i < 50; ++i) {
    const float x = hash01(i, 1, 375) * kW, y = 600 + hash01(i, 2, 375) * 160;
    addEllipse(ferns, x, y, 30, 10);
  }
  c.fill(ferns, solid(leaf.scaled(0.7f)));
  if (morning) drawLightRays(c, 520, 0, 800, rgb(0xFFE8B0), 0.3f);
  else drawMist(c, 440, 600, rgb(0x8A9AA8), 0.4f, 376);
  vignette(c, 0.5f);
  return c;
}

// The cursed grove: a ring of dead, twisted trees in violet fog; cleared, leaves again and sun.
Canvas grove(bool cleared) {
  Canvas c(kW, kH);
  Sky sky = cleared ? skyFor(Light::Golden, 381, 0.3f, 0.18f) : skyFor(Light::Storm, 382);
  if (!cleared) sky.middle = rgb(0x3A2A4A), sky.horizon = rgb(0x6A4A7A);
  drawSky(c, sky, 450);
  drawHills(c, 450, 40, 220, cleared ? rgb(0x4A6A30) : rgb(0x2A2430), cleared ? rgb(0x2A4A20) : rgb(0x141018), 383);
  for (int i = 0; i < 6; ++i) {
    const float x = 60.0f + i * 170, g = 520 + 20 * (i % 2), h = 260 + 60 * hash01(i, 1, 384);
    if (cleared) drawLeafTree(c, x, g, h, rgb(0x5A8A30), rgb(0x3A2A1A), 385 + i);
    else drawDeadTree(c, x, g, h, rgb(0x2A2230), 385 + i);
  }
  Mask ring = blank();
  addEllipse(ring, 512, 640, 420, 90);
  c.fill(ring,
         linearGradient(0, 550, 0, 730,
                        {{0, cleared ? rgb(0x6A8A3A) : rgb(0x2A2A2E)}, {1, cleared ? rgb(0x3A5A22) : rgb(0x141218)}}));
  Mask caps = blank();
  for (int i = 0; i < 18; ++i) {
    const float a = i / 18.0f * 6.283f;
    addEllipse(caps, 512 + std::cos(a) * 400, 640 + std::sin(a) * 84, 10, 6);
  }
  c.fill(caps, solid(cleared ? rgb(0xE0D0A0) : rgb(0x8A4AB0)));
  if (cleared) drawLightRays(c, 300, 0, 700, rgb(0xFFE8A0), 0.3f);
  else drawMist(c, 480, 700, rgb(0x7A5A9A), 0.5f, 386);
  vignette(c, 0.5f);
  return c;
}

// The ember pass: black mountains under falling ash, lava glowing in the gorge, sparks on the wind.
Canvas emberPass() {
  Canvas c(kW, kH);
  const Sky sky = skyFor(Light::Ember, 391);
  drawSky(c, sky, 420);
  drawPeaks(c, 440, 280, 200, rgb(0x3A2420), rgb(0xE06A2A), 0.06f, 392);
  c.fillAll(linearGradient(0, 380, 0, 520, {{0, rgb(0xFF6A20, 0)}, {1, rgb(0xFF6A20, 0.35f)}}), Blend::Add);
  drawHills(c, 560, 60, 160, rgb(0x2A1814), rgb(0x120A08), 393);
  Mask cracks = blank();
  for (int i = 0; i < 14; ++i) {
    const float x = hash01(i, 1, 394) * kW, y = 580 + hash01(i, 2, 394) * 180;
    addCapsule(cracks, x, y, x + 60 * (hash01(i, 3, 394) - 0.5f) + 40, y + 10, 2);
  }
  glow(c, cracks, 10, rgb(0xFF6A10), 0.8f);
  c.fill(cracks, solid(rgb(0xFFC060)));
  drawEmbers(c, 70, 80, 700, 395);
  // Grey ash drifting down like snow, lit from below by the fires.
  Mask ash = blank();
  for (int i = 0; i < 160; ++i) {
    const float x = hash01(i, 1, 396) * kW, y = hash01(i, 2, 396) * kH, r = 1 + 2.2f * hash01(i, 3, 396);
    addEllipse(ash, x, y, r * 1.3f, r);
  }
  c.fill(blurred(ash, 0.9f), linearGradient(0, 0, 0, kH, {{0, rgb(0x8A807A)}, {1, rgb(0xC09080)}}), Blend::Over, 0.7f);
  vignette(c, 0.5f);
  return c;
}

// The old forge cut into the mountain: rock walls, a vent to the sky, tools on the wall.
Canvas forge(Light outside) {
  Canvas c(kW, kH);
  drawRoom(c, {.wall = Wall::Rock,
               .floor = Floor::Flags,
               .wallColour = rgb(0x4A3A34),
               .floorColour = rgb(0x3A302A),
               .floorY = 600,
               .beams = true,
               .light = outside == Light::Dawn ? rgb(0xFFD8A0) : rgb(0xFF8A30),
               .lightX = 430,
               .seed = 401});
  drawWindow(c, 380, 70, 200, 120, false, skyFor(outside, 402, 0.5f, 0.2f), rgb(0x5A4A42));
  if (outside == Light::Dawn) drawLightRays(c, 480, 130, 500, rgb(0xFFE0A0), 0.35f);
  // Tongs, hammers and a horseshoe on pegs.
  Mask tools = blank();
  addRect(tools, 600, 250, 120, 8);
  addCapsule(tools, 616, 258, 612, 380, 3);
  addCapsule(tools, 624, 258, 630, 380, 3);
  addCapsule(tools, 660, 258, 660, 360, 4);
  addRect(tools, 646, 350, 28, 16);
  addRing(tools, 700, 300, 16, 10);
  c.fill(tools, linearGradient(0, 250, 0, 380, {{0, rgb(0x9A9CA8)}, {1, rgb(0x3A3C48)}}));
  bevel(c, tools, 2, 0.5f);
  Mask chains = blank();
  for (float x : {250.0f, 700.0f}) addCapsule(chains, x, 40, x + 10, 200, 2.5f);
  c.fill(chains, solid(rgb(0x2A2A30)));
  if (outside == Light::Storm)
    c.fillAll(radialGradient(430, 500, 600, {{0, rgb(0x80B0FF, 0.25f)}, {1, rgb(0x80B0FF, 0)}}), Blend::Add);
  return c;
}

// Thornkeep from the far bank of its moat: the curtain wall running off to towers, hills behind.
Canvas moat() {
  Canvas c(kW, kH);
  const Sky sky = skyFor(Light::Golden, 411, 0.86f, 0.3f);
  drawSky(c, sky, 430);
  drawHills(c, 430, 60, 300, rgb(0x6A8A5A), rgb(0x4A6A3A), 412);
  Mask castle = blank();
  addRect(castle, 0, 200, kW, 360);
  for (float x : {60.0f, 700.0f, 900.0f}) {
    addRect(castle, x, 90, 90, 470);
    addPolygon(castle, {{x - 10, 94}, {x + 45, 10}, {x + 100, 94}});
  }
  for (float x = 0; x < kW; x += 36) addRect(castle, x, 178, 20, 24);
  c.fill(castle, [](float x, float y) {
    const int row = static_cast<int>(y / 26), col = static_cast<int>((x + (row % 2) * 24) / 48);
    const Color stone = mix(rgb(0x9A9080), rgb(0x6A6256), hash01(row, col, 413));
    return mix(stone, stone.scaled(0.7f), std::clamp((y - 100) / 500, 0.0f, 1.0f));
  });
  Mask slits = blank();
  for (float x : {95.0f, 735.0f, 935.0f}) addRoundRect(slits, x + 10, 180, 12, 40, 6);
  c.fill(slits, solid(rgb(0x1A1410)));
  Mask roofs = blank();
  for (float x : {60.0f, 700.0f, 900.0f}) addPolygon(roofs, {{x - 10, 94}, {x + 45, 10}, {x + 100, 94}});
  c.fill(roofs, linearGradient(0, 10, 0, 94, {{0, rgb(0x3A4A7A)}, {1, rgb(0x1A2A4A)}}));
  Mask bank = blank();
  addRect(bank, 0, 700, kW, 70);
  c.fill(bank, linearGradient(0, 700, 0, kH, {{0, rgb(0x4A6A2A)}, {1, rgb(0x2A3A1A)}}));
  drawReeds(c, 0, 260, 720, 70, rgb(0x5A6A2A), 414);
  drawReeds(c, 800, 1024, 720, 70, rgb(0x5A6A2A), 415);
  vignette(c, 0.4f);
  return c;
}

}  // namespace

Canvas drawScenery(ScenePlace scenery) {
  switch (scenery) {
    case ScenePlace::Harbour:
      return harbour(false);
    case ScenePlace::HarbourDusk:
      return harbour(true);
    case ScenePlace::LampRoom:
      return lampRoom(false);
    case ScenePlace::LampRoomLit:
      return lampRoom(true);
    case ScenePlace::SnowPath:
      return snowPath(false);
    case ScenePlace::SnowPathDawn:
      return snowPath(true);
    case ScenePlace::Falls:
      return falls();
    case ScenePlace::TownSquare:
      return townSquare(false);
    case ScenePlace::TownSquareDusk:
      return townSquare(true);
    case ScenePlace::CloisterNight:
      return nightBeyond(351, 0.42f, 0.22f, 0.05f, 420);
    case ScenePlace::ForestEdge:
      return forestEdge(false);
    case ScenePlace::ForestEdgeMorning:
      return forestEdge(true);
    case ScenePlace::Grove:
      return grove(false);
    case ScenePlace::GroveCleared:
      return grove(true);
    case ScenePlace::EmberPass:
      return emberPass();
    case ScenePlace::Forge:
      return forge(Light::Ember);
    case ScenePlace::ForgeFlare:
      return forge(Light::Storm);
    case ScenePlace::ForgeDawn:
      return forge(Light::Dawn);
    case ScenePlace::Moat:
      return moat();
    case ScenePlace::CastleNight:
      return nightBeyond(421, 0.2f, 0.18f, 0.045f, 330);
  }
  return Canvas(kW, kH);
}

}  // namespace pack
