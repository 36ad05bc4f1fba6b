/*
 * Implements lightning arcs and the sparks they throw. tElectric::Init loads a 33-frame strip and
 * a trimmed glow, and creates a tElectricSparks that shares its fader. add builds an arc; Update
 * grows each arc and, on the step it reaches full size, hands its end to addSparks once. Draw
 * paints every arc's segments, then its two end glows, then all sparks. The flicker in Draw comes
 * from a separately seeded generator, not from the platform random calls used when adding arcs and
 * sparks.
 */
#include "level/electric.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "services/globals.h"
#include "level/level_parameters.h"
#include "platform/display.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/turned_image.h"
#include "ui/fader.h"

namespace level {

namespace {

constexpr int kStripFrames = 33;
constexpr int kSegment = 32;

// The flicker drawn while drawing comes from a generator of its own.
platform::DrawingRandom& sparkRandom() {
  // The static generator is built on first use with a fixed seed.
  static platform::DrawingRandom generator(104729);
  return generator;
}

platform::ImagePtr loadGlow() {
  platform::ImagePtr glow =
      platform::loadImage(std::string(app::assetPrefix) + "graphics/electricglow.png", platform::ImageFlags::Default);
  return glow;
}

void setElectricColour() {
  // Without level parameters, the colour comes from a default-constructed tElectricParameters.
  const tElectricParameters colour = levelParameters ? levelParameters->electric : tElectricParameters{};
  platform::setDrawColor(colour.RED, colour.Green, colour.Blue);
}

using ui::faderAlpha;

}  // namespace

std::shared_ptr<tElectricSparks> tElectricSparks::Init(std::shared_ptr<ui::tScreenFader> fader) {
  auto sparks = std::make_shared<tElectricSparks>();
  sparks->fader = std::move(fader);
  sparks->img = loadGlow();
  platform::midHandleImage(sparks->img);  // sparks are centred on their position
  return sparks;
}

void tElectricSparks::add(int x, int y, int angle, float speed) {
  tElectricSpark s;
  s.x = x;
  s.y = y;
  // Angle is in degrees; the velocity is cos and sin of it times the speed, so angle 90 at speed
  // 2.5 gives ySpeed 2.5.
  s.xSpeed = static_cast<float>(platform::cosDegrees(angle) * speed);
  s.ySpeed = static_cast<float>(platform::sinDegrees(angle) * speed);
  List.push_back(s);
}

void tElectricSparks::Update() {
  for (tElectricSpark& s : List) {
    // Each step's position is truncated toward zero, so fractions never build up. Speed 0.9 from
    // 100 stays at 100, while -0.1 goes to 99.9 and becomes 99, one unit a step.
    s.x = platform::truncateToInt(static_cast<double>(s.x) + s.xSpeed);
    s.y = platform::truncateToInt(static_cast<double>(s.y) + s.ySpeed);
    s.alpha -= 0.02f;
  }
  // Fifty steps of 0.02 in single precision leave alpha a hair above 0, so a spark is removed on
  // the step after.
  std::erase_if(List, [](const tElectricSpark& s) { return !(s.alpha > 0); });
}

void tElectricSparks::Draw() const {
  platform::setBlendMode(platform::BlendMode::Light);
  setElectricColour();
  for (const tElectricSpark& s : List) {
    platform::setDrawScale(s.scale, s.scale);
    platform::setDrawAlpha(s.alpha * faderAlpha(fader));
    platform::drawImage(img, static_cast<float>(s.x), static_cast<float>(s.y), 0);
  }
}

std::shared_ptr<tElectric> tElectric::Init(float glowScale, std::shared_ptr<ui::tScreenFader> fader) {
  auto electric = std::make_shared<tElectric>();
  electric->fader = fader;
  electric->sparks = tElectricSparks::Init(fader);
  electric->glowScale = glowScale;
  electric->image = platform::loadImageStrip(std::string(app::assetPrefix) + "graphics/electric.png", 32, 32, 0,
                                             kStripFrames, platform::ImageFlags::Default);
  // The handle sits at the left edge, halfway up, so each frame begins at the point it is drawn
  // at.
  platform::setImageHandle(electric->image, 0, 16);
  electric->glow = loadGlow();
  platform::midHandleImage(electric->glow);
  electric->glow = platform::trimmedImage(electric->glow);  // drawn large: no transparent margin
  return electric;
}

void tElectric::add(int owner, int toX, int toY, int fromX, int fromY) {
  tElectricArc arc;
  arc.x = fromX;
  arc.y = fromY;
  arc.endX = toX;
  arc.endY = toY;
  arc.alpha = 1;
  arc.scale = 0;
  const double dx = static_cast<double>(fromX) - toX;
  const double dy = static_cast<double>(fromY) - toY;
  // Example: length 100 gives 100/32+1 = 4 frames and shrink 100/128 = 0.78125. Length 0 gives 1
  // frame squeezed by 0. Length 2500 is capped at 32 frames, and shrink of about 2.44 stretches
  // them.
  const int length = platform::truncateToInt(std::sqrt(dx * dx + dy * dy));
  // At most the 32 frames a run can start within, so the run always stays inside the strip.
  arc.imgCount = std::min(length / kSegment + 1, kStripFrames - 1);
  // firstImg stays within 0 to 32 minus imgCount, so firstImg plus imgCount never passes 32.
  arc.firstImg = platform::randomIntBetween(0, kStripFrames - 1 - arc.imgCount);
  arc.angle = static_cast<float>(platform::atan2Degrees(toY - fromY, toX - fromX));
  arc.owner = owner;
  arc.shrink = static_cast<float>(length) / static_cast<float>(arc.imgCount * kSegment);
  List.push_back(arc);
}

void tElectric::removeArcs(int owner) {
  std::erase_if(List, [owner](const tElectricArc& arc) { return arc.owner == owner; });
}

void tElectric::Update() {
  for (tElectricArc& arc : List) {
    // Full-size arcs are skipped, so each arc throws its sparks only once.
    if (arc.isFullSize) continue;
    arc.scale += 0.2f;
    // Five steps of 0.2 land on exactly 1, which does not exceed 1; the sixth step clamps the
    // scale and throws the sparks.
    if (arc.scale > 1) {
      arc.scale = 1;
      arc.isFullSize = 1;
      addSparks(arc.endX, arc.endY, 8);
    }
  }
  sparks->Update();
}

void tElectric::Draw() const {
  platform::setBlendMode(platform::BlendMode::Light);
  setElectricColour();
  const float fade = faderAlpha(fader);
  for (const tElectricArc& arc : List) {
    platform::setDrawRotation(arc.angle);
    platform::setDrawScale(arc.scale * arc.shrink, arc.scale);
    platform::setDrawAlpha(sparkRandom().floatBetween(0.75f, 1.0f) * arc.alpha * fade);
    // Segments are spaced 32 times scale times shrink along the angle, matching each frame's x
    // scale, so they abut and the run grows out from the arc's start.
    const double step = kSegment * static_cast<double>(arc.scale) * arc.shrink;
    for (int e = 0; e < arc.imgCount; ++e) {
      platform::drawImage(image, static_cast<float>(arc.x + platform::cosDegrees(arc.angle) * e * step),
                          static_cast<float>(arc.y + platform::sinDegrees(arc.angle) * e * step), arc.firstImg + e);
    }
    // A fresh flicker is drawn for the two end glows.
    platform::setDrawAlpha(sparkRandom().floatBetween(0.75f, 1.0f) * arc.alpha * fade);
    // The glow is round: drawn unturned, its scaled copy is kept and blended as it stands.
    platform::setDrawRotation(0);
    platform::setDrawScale(glowScale, glowScale);
    platform::drawImage(glow, static_cast<float>(arc.x), static_cast<float>(arc.y), 0);
    platform::drawImage(glow, static_cast<float>(arc.endX), static_cast<float>(arc.endY), 0);
  }
  // Rotation is reset here because the sparks' Draw never sets one.
  platform::setDrawRotation(0);
  sparks->Draw();
}

void tElectric::addSparks(int x, int y, int count) {
  for (int i = 0; i < count; ++i) {
    // Each spark gets a random speed from 1 to 4 and a random whole-degree heading.
    const float speed = platform::randomFloatBetween(1, 4);
    const int angle = platform::randomIntBetween(0, 359);
    sparks->add(x, y, angle, speed);
  }
}

}  // namespace level
