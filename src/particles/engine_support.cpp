#include <cstdint>

#include "particles/effects_library.h"
#include "particles/engine.h"

namespace particles {

namespace {
// Minimal-standard generator (multiplier 48271, modulus 2^31 - 1); a seed of 0 is taken as 1.
struct EngineRandom {
  std::int64_t state = 1;
  double next() {
    state = state * 48271 % 2147483647;
    return static_cast<double>(state) / 2147483647.0;
  }
};
EngineRandom gRandom;

class NullCanvas final : public ParticleCanvas {
 public:
  void drawSprite(const SpriteDraw&) override {}
};

ParticleCanvas* gCanvas = nullptr;
}  // namespace

ParticleCanvas& displayParticleCanvas();

void seedParticleRandom(long seed) {
  std::int64_t s = seed % 2147483647;
  if (s < 0) s += 2147483647;
  gRandom.state = s == 0 ? 1 : s;
}

float Rnd(float a, float b) {
  float lo = a < b ? a : b;
  float hi = a < b ? b : a;
  return static_cast<float>(lo + (static_cast<double>(hi) - lo) * gRandom.next());
}

ParticleCanvas& particleCanvas() { return gCanvas != nullptr ? *gCanvas : displayParticleCanvas(); }

void setParticleCanvas(ParticleCanvas* canvas) { gCanvas = canvas; }

ParticleCanvas& displayParticleCanvas() {
  static NullCanvas canvas;
  return canvas;
}

}  // namespace particles
