#pragma once
#include <cstdint>

#include "art/canvas.h"

// The drawn things of the world map: each island's landmark and the small scenery scattered over
// the islands. Every picture is drawn from its foot, so the map places it by where it stands.
namespace pack {

enum class Landmark { Windmill, Lighthouse, Falls, Cloister, StoneCircle, Forge, Castle };
// Landmarks are kLandmarkW x kLandmarkH, standing on the ground at (kLandmarkW / 2, kLandmarkFoot).
inline constexpr int kLandmarkW = 140, kLandmarkH = 150, kLandmarkFoot = 136;
art::Canvas landmarkPicture(Landmark kind);

enum class Scenery { Oak, Pine, SnowPine, Cottage, Hill, Peak, Reeds, DeadTree, Rock };
// Scenery is kSceneryW x kSceneryH, standing at (kSceneryW / 2, kSceneryFoot); `tint` colours its
// leaves, grass or roof, and `seed` varies its outline.
inline constexpr int kSceneryW = 48, kSceneryH = 56, kSceneryFoot = 50;
art::Canvas sceneryPicture(Scenery kind, art::Color tint, std::uint32_t seed);

// The shape spread outward by about `width` pixels (from a blur, which keeps clear of the distance
// helpers' stray rows on large canvases), and the band that spreading adds.
art::Mask spreadMask(const art::Mask& m, float width);
art::Mask rimMask(const art::Mask& m, float width);

}  // namespace pack
