#pragma once
#include <cstdint>

#include "art/canvas.h"
#include "places/place_art.h"

// The great views of the land, painted from the place pieces: Thornkeep on its hill over the
// Vellmark valley, Quillhaven's harbour with its tower and the islands out at sea, and the landmarks
// they are built from. Heights are in pixels of a 768-high picture; widths follow the canvas, so a
// view can be painted 1024 or 1280 wide.
namespace pack::place {

// Thornkeep: a tall keep between round towers, a battlemented curtain wall and its gate, standing
// on groundY in stone of the given tone; k scales it (1: the keep about 330 pixels high).
void drawCastle(art::Canvas& c, float cx, float groundY, float k, art::Color stone, bool lit, std::uint32_t seed);
// Quillhaven's tower: a banded round tower on its rock from groundY up to a flat gallery at topY,
// crowned by a lit lantern unless `lantern` is false (the title stands its candle there instead);
// `shade` darkens its whitewash for the evening.
void drawHarbourTower(art::Canvas& c, float x, float groundY, float topY, bool lantern, float shade = 1);
// A thick candle in a brass dish from the dish's rim at `baseY` up to the foot of its wick at `topY`,
// and the warm light it casts; the game draws its flame.
void drawCandle(art::Canvas& c, float x, float topY, float baseY);
// The islands of the adventure far out on the horizon: the snow peak, the wooded isle, the smoking
// fire mountain, hazed towards the sky's horizon colour. `peakHeight` scales the snow peak (1: 92
// pixels above the horizon).
void drawIslands(art::Canvas& c, float horizonY, const Sky& sky, std::uint32_t seed, float peakHeight = 1);
void drawSailboat(art::Canvas& c, float x, float waterY, float k, art::Color sail);
// Ostvar's banner flying from a mast at (x, y): a black field with a golden lantern.
void drawOstvarFlag(art::Canvas& c, float x, float y, float w, float h);
// A two-masted ship in the box (x, y, w, h), its waterline near the bottom: a planked hull with a
// raised stern, gunports and lit stern windows, square sails on their yards (full of wind, or furled
// at anchor), a jib to the bowsprit, the rigging, and at the masthead Ostvar's banner or the old
// king's star.
struct TallShip {
  float x, y, w, h;
  bool furled = false;
  bool ostvars = true;
  bool distant = false;  // too far off to make out the badge on Ostvar's flag
};
void drawTallShip(art::Canvas& c, const TallShip& ship);

// Thornkeep on its hill over the valley, the grey sea on the horizon at the left, a village and a
// road below, trees at the edges; the lower left is left calm for captions.
struct ValleyView {
  Light light = Light::Dusk;
  float castleX = 0.55f;  // relative to the width
  bool village = true;
  std::uint32_t seed = 1;
};
art::Canvas drawValley(int width, const ValleyView& view);

// Quillhaven at the water: the town climbing its hill on the right under the tower, the sea and the
// islands, a headland and boats on the left; the middle is left open for what is shown over it.
struct HarbourView {
  Light light = Light::Dusk;
  float towerX = 0.855f;  // relative to the width
  float towerTopY = 243;
  bool candle = false;  // a candle on the gallery in place of the lantern, its wick's foot 46 above towerTopY
  std::uint32_t seed = 1;
  float peakHeight = 1;  // the far snow peak's height (see drawIslands)
  bool nearBoat = true;  // the sailboat in the headland's lee
};
art::Canvas drawHarbourView(int width, const HarbourView& view);

}  // namespace pack::place
