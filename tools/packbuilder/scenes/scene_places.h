#pragma once
#include "art/canvas.h"
#include "pack.h"

// The story scenes' places, painted from the pieces of places/place_art.h.
namespace pack {

// The prologue's backgrounds: Thornkeep's hall, the Vellmark road, Ostvar's harbour and the
// Grimsulk gate, each with its alternate ("scenes/backgrounds/*.jpg", 1024 x 768).
void registerPrologueBackgrounds(Registry& registry);

// The bare places behind the props of the journey's and the road home's scenes, 1024 x 768. The
// rooms whose walls a prop draws (the cloister, the hall of mirrors) get the sky their windows show.
enum class ScenePlace {
  Harbour,
  HarbourDusk,
  LampRoom,
  LampRoomLit,
  SnowPath,
  SnowPathDawn,
  Falls,
  TownSquare,
  TownSquareDusk,
  CloisterNight,
  ForestEdge,
  ForestEdgeMorning,
  Grove,
  GroveCleared,
  EmberPass,
  Forge,
  ForgeFlare,
  ForgeDawn,
  Moat,
  CastleNight
};
art::Canvas drawScenery(ScenePlace scenery);

}  // namespace pack
