// The curse level's blobs: eight frames of a swirling curse orb (the game draws them additively,
// tinted pale yellow, so they are light on a transparent ground), a ninth spare frame, and in cell 9
// the solid disc the game tests collisions with.
#include <cmath>
#include <numbers>
#include <vector>

#include "art/style.h"
#include "puzzles/puzzle_pictures.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

constexpr int kCurseCell = 128;
constexpr int kBlobFrames = 9;
constexpr float kColliderRadius = 40;

// A curse orb, lit additively, so its dark parts are simply where it adds little: a dim violet body
// with a bright rim like a bubble's, three magenta filaments curling into a hot core, and motes
// caught inside; the filaments turn a little further each frame. Green is kept low so the game's
// yellow tint leaves the hue magenta.
Canvas blobCell(int frame) {
  Canvas c(kCurseCell, kCurseCell);
  const float cx = kCurseCell / 2.0f, cy = kCurseCell / 2.0f;
  constexpr float kR = 36;
  Mask body(kCurseCell, kCurseCell);
  addEllipse(body, cx, cy, kR, kR);
  c.fill(blurred(body, 3), radialGradient(cx, cy, kR, {{0, rgb(0x401070)}, {0.7f, rgb(0x30105A)}, {1, rgb(0x5A1890)}}),
         Blend::Add);
  Mask rim(kCurseCell, kCurseCell);
  addRing(rim, cx, cy, kR, kR - 4);
  c.fill(blurred(rim, 2.5f), solid(rgb(0xB030E0)), Blend::Add, 0.9f);
  Mask lip(kCurseCell, kCurseCell);  // the lit upper-left of the bubble
  addRing(lip, cx, cy, kR - 3, kR - 7);
  Mask upperLeft(kCurseCell, kCurseCell);
  addEllipse(upperLeft, cx - 20, cy - 20, 26, 22);
  c.fill(blurred(intersected(lip, upperLeft), 1.5f), solid(rgb(0xFF90F0)), Blend::Add, 0.8f);
  const float turn = static_cast<float>(frame) * 40.0f * std::numbers::pi_v<float> / 180.0f;
  Mask arms(kCurseCell, kCurseCell);
  for (int a = 0; a < 3; ++a) {
    float angle = turn + 2.0f * std::numbers::pi_v<float> * static_cast<float>(a) / 3.0f;
    float x = cx, y = cy;
    for (int s = 0; s < 10; ++s) {
      const float r = 3.0f + 3.0f * static_cast<float>(s);
      angle += 0.32f;
      const float nx = cx + std::cos(angle) * r, ny = cy + std::sin(angle) * r;
      addCapsule(arms, x, y, nx, ny, 5.0f - 0.35f * static_cast<float>(s));
      x = nx;
      y = ny;
    }
  }
  c.fill(blurred(grown(arms, 2), 3), solid(rgb(0x8A0890)), Blend::Add, 0.8f);
  c.fill(arms, solid(rgb(0xF040C0)), Blend::Add, 0.85f);
  Mask core(kCurseCell, kCurseCell);
  addEllipse(core, cx, cy, 7, 7);
  c.fill(blurred(grown(core, 4), 5), solid(rgb(0xE02090)), Blend::Add, 0.9f);
  c.fill(blurred(core, 2), solid(rgb(0xFFD0F0)), Blend::Add, 0.9f);
  for (int k = 0; k < 4; ++k) {
    const float a = turn * 1.5f + static_cast<float>(k) * 1.6f;
    const float r = 14.0f + 5.0f * static_cast<float>((frame + k) % 4);
    sparkle(c, cx + std::cos(a) * r, cy + std::sin(a) * r, 4.0f, rgb(0xFF80E0), 0.6f);
  }
  return c;
}

Canvas colliderCell() {
  Canvas c(kCurseCell, kCurseCell);
  Mask disc(kCurseCell, kCurseCell);
  addEllipse(disc, kCurseCell / 2.0f, kCurseCell / 2.0f, kColliderRadius, kColliderRadius);
  c.fill(disc, solid(rgb(0xFFFFFF)));
  return c;
}

Canvas curseBlobSheet() {
  std::vector<Canvas> cells;
  for (int f = 0; f < kBlobFrames; ++f) cells.push_back(blobCell(f));
  cells.push_back(colliderCell());
  return joinedStrip(cells, kCurseCell, kCurseCell);
}

}  // namespace

void registerCursePictures(Registry& registry) {
  addPngPicture(registry, "graphics/curseblobs.png", {kCurseCell, kCurseCell, kBlobFrames + 1}, "2", curseBlobSheet);
}

}  // namespace pack
