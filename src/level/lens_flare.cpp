/*
 * Draws a lens-flare chain for the wand pointer. Update copies the pointer position and sets
 * visibility from the pointer's status; layout places ten sprites on the line from (centreX,
 * centreY) through that position; Draw paints them additively. Sprite 0 sits on the pointer and is
 * rotated to the centre-to-pointer angle. The other nine sit at fixed fractions of the
 * centre-to-pointer distance, either on the pointer's side or mirrored through the centre. A
 * flicker factor from a fixed-seed generator of its own, together with the screen fader, scales
 * every sprite's alpha.
 */
#include "level/lens_flare.h"

#include <cmath>
#include <string>

#include "services/game_stats.h"
#include "services/globals.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "ui/fader.h"
#include "ui/mouse_pointer.h"

namespace level {

namespace {

// The flicker drawn while drawing comes from a generator of its own.
platform::DrawingRandom& flareRandom() {
  // The fixed seed 7919 makes the flicker sequence the same on every run.
  static platform::DrawingRandom generator(7919);
  return generator;
}

}  // namespace

std::shared_ptr<tLensFlare> tLensFlare::Init(std::shared_ptr<ui::tScreenFader> fader, int centreX, int centreY) {
  auto flare = std::make_shared<tLensFlare>();
  flare->fader = std::move(fader);
  flare->loadGraphics();
  flare->centreX = centreX;
  flare->centreY = centreY;
  return flare;
}

void tLensFlare::loadGraphics() {
  // Turned on before loading, so each image's handle is its centre and layout's points become
  // sprite centres.
  platform::setAutoCentreHandle(true);
  for (int i = 1; i <= 5; ++i) {
    imgArtifact[static_cast<std::size_t>(i - 1)] = platform::loadImageFromFile(
        std::string(app::assetPrefix) + "graphics/flare" + std::to_string(i) + ".png", platform::ImageFlags::Default);
  }
}

void tLensFlare::Update() {
  x = platform::mouseX();
  y = platform::mouseY();
  visible = ui::mousePointer().Status == ui::POINTER_WAND && ui::mousePointer().wandEffects == 1 ? 1 : 0;
}

std::array<tLensFlare::Sprite, 10> tLensFlare::layout(int centreX, int centreY, float px, float py) {
  // d and a are the pointer's distance and angle from the centre, and at(k, theta) is the point k
  // times d from the centre at theta. With centre (400, 300) and pointer (500, 300), d is 100 and
  // a is 0, so the k 1.25 row at -180 lands at (275, 300) and the k 1.5 row at 0 lands at (550,
  // 300).
  const double d = std::hypot(static_cast<double>(px) - centreX, static_cast<double>(py) - centreY);
  const double a = platform::atan2Degrees(py - centreY, px - centreX);
  auto at = [&](double k, double theta) {
    return std::pair<float, float>{static_cast<float>(centreX + platform::cosDegrees(theta) * d * k),
                                   static_cast<float>(centreY + platform::sinDegrees(theta) * d * k)};
  };
  struct Row {
    int picture;
    float scale;
    float alpha;
    double k;
    double turn;  // added to a
  };
  static constexpr std::array<Row, 9> rows{{
      {4, 1.0f, 0.2f, 1.25, -180},
      {1, 0.7f, 0.5f, 1.0, -180},
      {1, 1.0f, 0.5f, 0.5, -180},
      {2, 0.25f, 0.5f, 0.45, -180},
      {2, 0.125f, 0.5f, 0.55, -180},
      {2, 0.125f, 0.5f, 0.25, 0},
      {3, 0.125f, 0.5f, 0.5, 0},
      {3, 0.2f, 0.5f, 0.4, 0},
      {1, 0.2f, 0.5f, 1.5, 0},
  }};
  std::array<Sprite, 10> out{};
  out[0] = {0, 0.75f, 1.0f, px, py};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto [sx, sy] = at(rows[i].k, a + rows[i].turn);
    out[i + 1] = {rows[i].picture, rows[i].scale, rows[i].alpha, sx, sy};
  }
  return out;
}

void tLensFlare::Draw() const {
  // The flicker comes from the cosmetic generator, so drawing never moves the game's sequence.
  const float f = flareRandom().floatBetween(0.6f, 1.0f);
  if (visible != 1 || app::gameStats.display.mouseInWindow != 1) return;
  const float fade = fader ? fader->alpha : 1.0f;
  const double a = platform::atan2Degrees(y - centreY, x - centreX);
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Light);
  const auto sprites = layout(centreX, centreY, x, y);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    platform::setDrawScale(s.scale, s.scale);
    platform::setDrawAlpha(s.alphaFactor * fade * f);
    // Only sprite 0 is rotated, and the rotation is reset right after it.
    if (i == 0) platform::setDrawRotation(static_cast<float>(a));
    platform::drawImage(imgArtifact[static_cast<std::size_t>(s.picture)], s.x, s.y, 0);
    if (i == 0) platform::setDrawRotation(0);
  }
}

}  // namespace level
