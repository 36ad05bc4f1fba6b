#pragma once
#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace platform {

// Hit-test layers: 32 layers, addressed by the bits of a 32-bit mask, holding tagged shapes placed
// as they would be drawn. Each call first collects the tags of the shapes in the `testMask` layers
// that overlap the new shape, then registers the new shape with `tag` in the `writeMask` layers
// (a write mask of 0 only tests; a test mask of 0 only registers). Tags come back in registration
// order, each registered shape once. Shapes live in virtual coordinates; the draw origin does not
// move them (screen shake is visual only, and pointer probes stay at the pointer).
using HitTag = int;

// An axis-aligned rectangle with its corner at (x, y) and its size multiplied by the current draw
// scale (negative scales extend it left or up). Rotation does not apply.
std::vector<HitTag> hitTestRect(float x, float y, float width, float height, std::uint32_t testMask,
                                std::uint32_t writeMask, HitTag tag = 0);

// What lies in the `testMask` layers under a `size` x `size` square with its corner at (x, y), in
// screen units whatever the draw state: the pointer's probe. Registers nothing.
std::vector<HitTag> probeRect(float x, float y, std::uint32_t testMask, float size = 2);
// probeRect at the pointer, its position cut to whole units.
std::vector<HitTag> probePointer(std::uint32_t testMask);

// A frame of an image placed as drawImage would place it (handle, draw scale and rotation); it
// covers the pixels whose alpha is 128 or more. A none image or a frame out of range tests and
// registers nothing. The layer keeps the image alive until the shape is cleared; pixels painted
// later count from then on.
std::vector<HitTag> hitTestImage(const ImagePtr& image, float x, float y, int frame, std::uint32_t testMask,
                                 std::uint32_t writeMask, HitTag tag = 0);
// hitTestImage at the given scale and unrotated, whatever the draw state: the form for logic, which
// leaves the draw state to drawing.
std::vector<HitTag> hitTestImageScaled(const ImagePtr& image, float x, float y, int frame, float scale,
                                       std::uint32_t testMask, std::uint32_t writeMask, HitTag tag = 0);

// Room for `more` shapes registered next, made at once (a board registering a million pegs).
void reserveHitShapes(std::size_t more);

// Empties the layers of the mask; a mask of 0 empties every layer.
void clearHitLayers(std::uint32_t mask);

}  // namespace platform
