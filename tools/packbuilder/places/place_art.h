#pragma once
#include <cstdint>

#include "art/canvas.h"

// The pieces the places of the adventure are painted from: skies in the light of an hour, the land
// forms of the islands (sea and coast, snowy peaks, forest, marsh, town roofs, volcanic rock) and
// rooms (walls, floor, beams, windows set in the wall, furniture). Every size is in pixels of the
// 1024 x 768 backgrounds; each function paints over what is already there.
namespace pack::place {

// The size every place is painted at, and an empty mask of that size.
inline constexpr int kW = 1024, kH = 768;
inline art::Mask blank() { return art::Mask(kW, kH); }

enum class Light { Day, Golden, Dusk, Night, Dawn, Storm, Overcast, Ember };

struct Sky {
  art::Color top, middle, horizon;
  art::Color body;                         // the sun or the moon
  float bodyX = -1, bodyY = 0, bodyR = 0;  // no body where bodyX < 0
  bool moon = false;                       // the body is the moon (cratered, stars about it)
  bool stars = false;
  float clouds = 0.5f;  // 0 clear .. 1 overcast
  std::uint32_t seed = 1;
};

// A sky in the given light; the moon (with stars) only at Night, the sun at Day, Golden and Dawn.
Sky skyFor(Light light, std::uint32_t seed, float bodyX = 0.78f, float bodyY = 0.2f);
void drawSky(art::Canvas& c, const Sky& sky, float horizonY);
// The share of a place's sky, above horizonY, whose colour its clouds visibly change as drawSky
// paints it on a whole place (0: a clear sky, 1: clouds over all of it).
float visibleCloudShare(const Sky& sky, float horizonY);

// Rolling land from the left edge to the right, its top near baseY, textured between two colours.
void drawHills(art::Canvas& c, float baseY, float amplitude, float period, art::Color top, art::Color bottom,
               std::uint32_t seed);
// Jagged peaks standing on baseY, up to `height` high; snowCaps whitens their tops.
void drawPeaks(art::Canvas& c, float baseY, float height, float period, art::Color rock, art::Color snow,
               float snowCaps, std::uint32_t seed);
// Open water from `top` to the bottom, with waves and the sky's body glittering on it.
void drawSea(art::Canvas& c, float top, art::Color far, art::Color near, const Sky& sky, std::uint32_t seed);
// A rocky headland rising from the sea at one side of the picture.
void drawHeadland(art::Canvas& c, bool right, float seaTop, float width, float height, art::Color rock,
                  art::Color grass, std::uint32_t seed);
// A row of gabled houses along `groundY` from x0 to x1; lit windows glow.
void drawHouses(art::Canvas& c, float x0, float x1, float groundY, float scale, art::Color wall, art::Color roof,
                bool lit, std::uint32_t seed);
// A broad-leaved tree (round crown) or a pine (tiers, optionally snow-laden).
void drawLeafTree(art::Canvas& c, float x, float groundY, float height, art::Color leaf, art::Color trunk,
                  std::uint32_t seed);
void drawPine(art::Canvas& c, float x, float groundY, float height, art::Color needle, float snow, std::uint32_t seed);
// A bare, twisted tree.
void drawDeadTree(art::Canvas& c, float x, float groundY, float height, art::Color bark, std::uint32_t seed);
void drawReeds(art::Canvas& c, float x0, float x1, float groundY, float height, art::Color reed, std::uint32_t seed);
void drawRocks(art::Canvas& c, float x0, float x1, float groundY, float size, art::Color rock, std::uint32_t seed);
// Cobbles from `top` to the bottom edge, smaller with distance.
void drawCobbles(art::Canvas& c, float top, art::Color stone, std::uint32_t seed);
// A track or path from the bottom edge to a vanishing point.
void drawPath(art::Canvas& c, float bottomX, float bottomWidth, float topX, float topY, art::Color near,
              art::Color far);

// Weather and air.
void drawMist(art::Canvas& c, float y0, float y1, art::Color colour, float strength, std::uint32_t seed);
void drawRain(art::Canvas& c, float strength, std::uint32_t seed);
void drawSnowfall(art::Canvas& c, int flakes, std::uint32_t seed);
void drawEmbers(art::Canvas& c, int sparks, float y0, float y1, std::uint32_t seed);
void drawAurora(art::Canvas& c, float y, std::uint32_t seed);
void drawFireflies(art::Canvas& c, int count, float y0, float y1, art::Color colour, std::uint32_t seed);
void drawLightRays(art::Canvas& c, float x, float y, float spread, art::Color colour, float strength);

// Rooms: a back wall down to floorY and a floor below it, seen from the front.
enum class Wall { Stone, Plaster, Timber, Rock };
enum class Floor { Planks, Flags, Chequer };
struct Room {
  Wall wall = Wall::Stone;
  Floor floor = Floor::Flags;
  art::Color wallColour, floorColour;
  float floorY = 500;
  bool beams = false;  // ceiling beams across the top
  art::Color light;    // the room's warm or cold light, pooled on the floor
  float lightX = 512;
  std::uint32_t seed = 1;
};
void drawRoom(art::Canvas& c, const Room& room);
// A window set in the wall: an arched or square frame of stone or wood with the sky (and what the
// sky shows) behind its panes.
void drawWindow(art::Canvas& c, float x, float y, float w, float h, bool arched, const Sky& outside, art::Color frame);
void drawTable(art::Canvas& c, float x, float y, float w, float h, std::uint32_t seed);
void drawShelf(art::Canvas& c, float x, float y, float w, float h, int rows, std::uint32_t seed);
// A banner's badge: Ostvar's golden lantern (the one Torvane gave his hall) or the old king's star.
enum class Emblem { Lantern, Star };
// A gold lantern `h` high, its ring at (cx, top): a peaked cap, a cage of bars round lit panes with a
// flame inside, and a footed base.
void drawLanternEmblem(art::Canvas& c, float cx, float top, float h);
// A banner hung from a gilt rod, trimmed and charged with its emblem. Thornkeep flies Ostvar's lantern
// on black while he reigns.
void drawHangingBanner(art::Canvas& c, float x, float y, float w, float h, art::Color cloth, art::Color trim,
                       Emblem emblem = Emblem::Lantern);
// A tongue of flame: a curved, leaning teardrop from its base to its tip.
void addFlame(art::Mask& m, float x, float base, float width, float height, float lean);
// A fire of `tongues` curved tongues across `width` centred on x at `base`, the tallest `height`
// high, in three layers from red to a white heart, glowing.
void drawFire(art::Canvas& c, float x, float base, float width, float height, int tongues, std::uint32_t seed);
void drawHearth(art::Canvas& c, float x, float floorY, float w, float h, bool burning);
void drawCandleStand(art::Canvas& c, float x, float floorY, float height);
void drawColumn(art::Canvas& c, float x, float top, float bottom, float width, art::Color stone);
void drawArcade(art::Canvas& c, float x0, float x1, float top, float bottom, int arches, art::Color stone,
                const Sky& outside);
void drawRug(art::Canvas& c, float cx, float y, float w, float h, art::Color colour);

}  // namespace pack::place
