// The curse level's blobs: eight frames of a swirling curse wisp (the game draws them additively,
// tinted pale yellow, so they are light on a transparent ground), a ninth spare frame, and in cell 9
// the solid disc the game tests collisions with.
#include <cmath>
#include <numbers>
#include <vector>

#include "art/style.h"
#include "level/puzzle_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

constexpr int kCell = 128;
constexpr int kBlobFrames = 9;
constexpr float kColliderRadius = 40;

// A wisp: a soft core with curling arms, turned a little further each frame.
Canvas blobCell(int frame) {
  Canvas c(kCell, kCell);
  const float cx = kCell / 2.0f, cy = kCell / 2.0f;
  Mask body(kCell, kCell);
  addEllipse(body, cx, cy, 26, 24);
  const int arms = 3 + frame % 3;
  const float turn = static_cast<float>(frame) * 23.0f * std::numbers::pi_v<float> / 180.0f;
  for (int a = 0; a < arms; ++a) {
    float angle = turn + 2.0f * std::numbers::pi_v<float> * static_cast<float>(a) / static_cast<float>(arms);
    float x = cx, y = cy;
    for (int s = 0; s < 8; ++s) {
      const float r = 18.0f + 4.5f * static_cast<float>(s);
      angle += 0.16f;
      const float nx = cx + std::cos(angle) * r, ny = cy + std::sin(angle) * r;
      addCapsule(body, x, y, nx, ny, 11.0f - static_cast<float>(s));
      x = nx;
      y = ny;
    }
  }
  const Mask soft = blurred(body, 4);
  c.fill(soft, radialGradient(cx, cy, 56, {{0.0f, rgb(0xFFF6D8)}, {0.35f, rgb(0xC89CF0)}, {1.0f, rgb(0x3A1A66)}}));
  Mask core(kCell, kCell);
  addEllipse(core, cx, cy, 12, 12);
  c.fill(blurred(core, 5), solid(rgb(0xFFFFFF)), Blend::Add, 0.8f);
  for (int k = 0; k < 5; ++k) {
    const float a = turn * 1.7f + static_cast<float>(k) * 1.3f;
    const float r = 20.0f + 7.0f * static_cast<float>((frame + k) % 4);
    sparkle(c, cx + std::cos(a) * r, cy + std::sin(a) * r, 4.0f, rgb(0xFFF0C0), 0.7f);
  }
  return c;
}

Canvas colliderCell() {
  Canvas c(kCell, kCell);
  Mask disc(kCell, kCell);
  addEllipse(disc, kCell / 2.0f, kCell / 2.0f, kColliderRadius, kColliderRadius);
  c.fill(disc, solid(rgb(0xFFFFFF)));
  return c;
}

Canvas curseBlobSheet() {
  std::vector<Canvas> cells;
  for (int f = 0; f < kBlobFrames; ++f) cells.push_back(blobCell(f));
  cells.push_back(colliderCell());
  return joinedStrip(cells, kCell, kCell);
}

}  // namespace

void registerCursePictures(Registry& registry) {
  addPngPicture(registry, "graphics/curseblobs.png", {kCell, kCell, kBlobFrames + 1}, "1", curseBlobSheet);
}

}  // namespace pack
