#pragma once
#include <cstdint>

#include "art/canvas.h"
#include "art/shapes.h"

// Noise, material paints and lighting effects of the house style: parchment, dark wood, gold trim
// and jewel colours.
namespace art {

namespace palette {
inline constexpr Color parchment = rgb(0xE8D5A8);
inline constexpr Color parchmentDark = rgb(0xC4A46A);
inline constexpr Color ink = rgb(0x2B1A0E);
inline constexpr Color woodDark = rgb(0x2E1B10);
inline constexpr Color wood = rgb(0x5A3720);
inline constexpr Color woodLight = rgb(0x8A5A34);
inline constexpr Color goldDark = rgb(0x8A5A12);
inline constexpr Color gold = rgb(0xD9A931);
inline constexpr Color goldLight = rgb(0xFFE89A);
inline constexpr Color ruby = rgb(0xB0122E);
inline constexpr Color emerald = rgb(0x138A52);
inline constexpr Color sapphire = rgb(0x1D4FB8);
inline constexpr Color amethyst = rgb(0x7A2DB0);
inline constexpr Color night = rgb(0x141233);
inline constexpr Color cream = rgb(0xFFF4DA);
}  // namespace palette

// Deterministic smooth noise in 0..1 (value noise with a smooth step), and fractal sums of it.
float valueNoise(float x, float y, std::uint32_t seed);
float fbm(float x, float y, int octaves, std::uint32_t seed);

namespace hashing {
constexpr std::uint32_t mixBits(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}
constexpr std::uint32_t mixedB(std::uint32_t b) { return mixBits(b + 0x85EBCA77U); }
constexpr std::uint32_t mixedSeed(std::uint32_t seed) { return mixBits(seed * 0xC2B2AE3DU + 1); }
// hash01 from its b and seed terms already mixed (the terms are XORed, so they may be taken apart).
constexpr float hash01Mixed(std::uint32_t a, std::uint32_t bAndSeed) {
  std::uint32_t h = mixBits(a * 0x9E3779B1U ^ bAndSeed);
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}
}  // namespace hashing

// A hash of integers to 0..1, for scattering stars, specks and sparkles.
constexpr float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  return hashing::hash01Mixed(a, hashing::mixedB(b) ^ hashing::mixedSeed(seed));
}

// Material paints.
Paint parchmentPaint(std::uint32_t seed, float scale = 1);
// Wood grain running along x (planks, frames); `scale` stretches the grain.
Paint woodPaint(std::uint32_t seed, Color dark = palette::woodDark, Color light = palette::wood, float scale = 1);
// Polished gold banded across y from top to bottom (light from above).
Paint goldPaint(float top, float bottom);
// A faceted gem lit from the top-left.
Paint gemPaint(float cx, float cy, float radius, Color base);

// Lighting through a shape: raised edges lit from the top-left (light at -45 degrees by default).
void bevel(Canvas& canvas, const Mask& shape, float radius, float strength, float lightDegrees = -135);
// A soft halo of colour spread from the shape (over the canvas or added as light).
void glow(Canvas& canvas, const Mask& shape, float radius, Color color, float strength, Blend blend = Blend::Add);
// A soft shadow placed under what is already drawn.
void dropShadow(Canvas& canvas, const Mask& shape, float dx, float dy, float radius, float opacity);
// Darkens the picture toward its edges.
void vignette(Canvas& canvas, float strength, float inner = 0.55f);
// Scatters four-pointed sparkles of light in a box.
void sparkles(Canvas& canvas, int count, float x, float y, float w, float h, float minSize, float maxSize, Color color,
              std::uint32_t seed);
// Adds one four-pointed sparkle with a soft core.
void sparkle(Canvas& canvas, float cx, float cy, float size, Color color, float strength = 1);

}  // namespace art
