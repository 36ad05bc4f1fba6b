/*
 * Supplies the particle engine with its random numbers and its drawing target. Rnd and
 * seedParticleRandom both go through the game's shared generator, so reseeding it repeats particle
 * runs. particleCanvas returns whatever canvas setParticleCanvas installed, or else a
 * function-local DisplayCanvas that draws through platform display calls. Passing nullptr to
 * setParticleCanvas brings the display back.
 */
#include <memory>

#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/image.h"
#include "platform/random.h"

namespace particles {

namespace {
// Particles draw from the game's one generator, as every other random choice does.
platform::MinStdRandom& engineRandom() { return platform::gameRandom(); }

// Modes 1 to 5 are cast straight to platform blend modes; 0, negatives and anything above 5 fall
// back to Alpha.
platform::BlendMode blendFor(int mode) {
  return mode >= 1 && mode <= 5 ? static_cast<platform::BlendMode>(mode) : platform::BlendMode::Alpha;
}

// Draws on the platform display: each sheet becomes one image made on first use and kept with the sheet.
class DisplayCanvas final : public ParticleCanvas {
 public:
  void saveState() override { saved_ = platform::getDrawState(); }
  void restoreState() override { platform::setDrawState(saved_); }
  void drawSprite(const SpriteDraw& d) override {
    const TAnimImage& sheet = *d.sheet;
    // An empty pixmap or a frame outside 0..frames-1 draws nothing, which also keeps the sx/sy
    // lookups in range.
    if (sheet.Image.empty() || d.frame < 0 || d.frame >= sheet.frames) return;
    // The cache is filled lazily through a const sheet, hence the cast; if image creation yields
    // null the cache stays empty and the next draw tries again.
    auto& cache = const_cast<TAnimImage&>(sheet).renderCache;
    if (!cache) cache = platform::imageFromPixmap(sheet.Image, platform::ImageFlags::Filtered);
    auto image = std::static_pointer_cast<platform::Image>(cache);
    if (!image) return;
    platform::setImageHandle(image, d.handleX, d.handleY);
    platform::setBlendMode(blendFor(d.blendMode));
    platform::setDrawAlpha(d.alpha);
    platform::setDrawColor(d.red, d.green, d.blue);
    platform::setDrawRotation(d.rotation);
    platform::setDrawScale(d.scaleX, d.scaleY);
    const float w = static_cast<float>(sheet.width);
    const float h = static_cast<float>(sheet.height);
    platform::drawSubImageRect(image, d.x, d.y, w, h, sheet.sx[static_cast<std::size_t>(d.frame)],
                               sheet.sy[static_cast<std::size_t>(d.frame)], w, h, 0);
  }
  void drawShape(const ShapeDraw& s) override {
    // Sprite draws leave scale and rotation in the draw state, so shapes reset them first.
    platform::setDrawScale(1, 1);
    platform::setDrawRotation(0);
    platform::setDrawColor(s.red, s.green, s.blue);
    platform::setDrawAlpha(s.alpha);
    if (s.kind == ShapeDraw::Kind::Box) platform::drawRect(s.x, s.y, s.width, s.height);
    else platform::drawOval(s.x, s.y, s.width, s.height);
  }

 private:
  platform::DrawState saved_;
};

ParticleCanvas* gCanvas = nullptr;
}  // namespace

void seedParticleRandom(long seed) { engineRandom().reseed(seed); }

float Rnd(float a, float b) { return engineRandom().floatBetween(a, b); }

// The static default is built on first call even when another canvas is installed.
ParticleCanvas& particleCanvas() {
  static DisplayCanvas display;
  return gCanvas != nullptr ? *gCanvas : display;
}

void setParticleCanvas(ParticleCanvas* canvas) { gCanvas = canvas; }

}  // namespace particles
