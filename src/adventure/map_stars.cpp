/*
 * tMapStars keeps the hopping star markers and draws each one above its shadow. tVortexes keeps
 * clouds of orbiting motes, one per node, keyed by the node id written as decimal text. Both share
 * a screen fader whose alpha scales everything they draw. Init stores the fader and loads the
 * graphics, Update advances one frame and Draw renders. A vortex adds motes while its emitting
 * flag is set, and Update drops it once it has stopped emitting and its last mote has faded.
 */
#include "adventure/map_stars.h"

#include <cmath>

#include "services/globals.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/text.h"
#include "ui/fader.h"

namespace adventure {
namespace {

using app::asset;
using ui::faderAlpha;
// Converts degrees to radians for the cos and sin calls in tVortexes::Draw.
constexpr float kDegrees = 3.14159265358979f / 180.0f;

}  // namespace

tMapStars tMapStars::Init(std::shared_ptr<ui::tScreenFader> fader) {
  tMapStars stars;
  stars.fader = std::move(fader);
  stars.loadGraphics();
  return stars;
}

void tMapStars::loadGraphics() {
  // The strip has 32 frames of 64 x 64. Star and shadow share the handle (32, 58), near the bottom
  // centre, so the star's base stands on the node's point.
  imgStar = platform::loadImageStrip(asset("graphics/mapstar.png"), 64, 64, 0, 32);
  platform::setImageHandle(imgStar, 32, 58);
  imgShadow = platform::loadImage(asset("graphics/mapstar_shadow.png"));
  platform::setImageHandle(imgShadow, 32, 58);
}

void tMapStars::add(int x, int y, int levelID) {
  tMapStar star;
  star.x = x;
  star.y = y;
  star.levelID = levelID;
  // A random starting frame keeps several stars from spinning in step.
  star.Frame = static_cast<float>(platform::randomIntBetween(0, 31));
  List.push_back(star);
}

void tMapStars::Update() {
  for (tMapStar& s : List) {
    // The frame advances by half a frame per update and wraps at 32, so one spin takes 64 updates.
    s.Frame = std::fmod(s.Frame + 0.5f, 32.0f);
    // Gravity takes 0.1 off the speed on each update. Starting at 2, the star peaks after 20
    // updates at about 1.9 + 1.8 + ... + 0 = 19 units up and lands after about 40. Landing resets
    // the height to 0 and the speed to 2, which starts the next hop. The !(alt > 0) test also
    // catches NaN.
    s.vSpeed -= 0.1f;
    s.alt += s.vSpeed;
    if (!(s.alt > 0)) {
      s.alt = 0;
      s.vSpeed = 2;
    }
  }
}

void tMapStars::Draw() const {
  const platform::DrawStateScope drawState;
  platform::setDrawScale(0.5f, 0.5f);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  const float a = faderAlpha(fader);
  for (const tMapStar& s : List) {
    platform::setDrawAlpha(a * 0.4f);
    // The shadow stays on the node at 40% alpha, while the star is drawn alt units above it.
    platform::drawImage(imgShadow, static_cast<float>(s.x), static_cast<float>(s.y));
    platform::setDrawAlpha(a);
    platform::drawImage(imgStar, static_cast<float>(s.x), s.y - s.alt, platform::truncateToInt(s.Frame));
  }
}

void tVortex::addParticle() {
  tVortexParticle p;
  // Only the spin is random, at 3 to 6 degrees per update. Each mote starts at angle 270 with
  // alpha 0 and fades in at 0.1.
  p.spinSpeed = platform::randomFloatBetween(3, 6);
  List.push_back(p);
}

tVortexes tVortexes::Init(std::shared_ptr<ui::tScreenFader> fader) {
  tVortexes v;
  v.fader = std::move(fader);
  v.loadGraphics();
  return v;
}

void tVortexes::loadGraphics() {
  img = platform::loadImage(asset("graphics/vortexparticle.png"));
  platform::midHandleImage(img);
}

void tVortexes::add(int x, int y, int radius, float vSpeed, float scale, int id, int red, int green, int blue) {
  tVortex v;
  v.x = x;
  v.y = y;
  v.radius = radius;
  v.vSpeed = vSpeed;
  v.scale = scale;
  v.id = id;
  v.red = red;
  v.green = green;
  v.blue = blue;
  // Adding an id that already exists replaces that vortex and drops its motes.
  vortexList[platform::stringFromInt(id)] = std::move(v);
}

void tVortexes::Update(int ticks) {
  for (auto it = vortexList.begin(); it != vortexList.end();) {
    tVortex& v = it->second;
    for (auto p = v.List.begin(); p != v.List.end();) {
      p->angle -= p->spinSpeed;
      // The spin is at most 6 degrees, so adding 360 once brings the angle back into [0, 360).
      if (p->angle < 0) p->angle += 360;
      p->alt += v.vSpeed;
      bool gone = false;
      // A mote fades in over 10 updates at 0.1 each, then fades out at 0.005, about 200 updates.
      // It is erased once its alpha is no longer above 0.
      if (p->fadeDir == 1) {
        p->alpha += p->fadeSpeed;
        if (p->alpha >= 1) {
          p->alpha = 1;
          p->fadeDir = 2;
          p->fadeSpeed = 0.005f;
        }
      } else {
        p->alpha -= p->fadeSpeed;
        gone = !(p->alpha > 0);
      }
      // erase returns the next element, so the loop stays valid while motes are removed.
      p = gone ? v.List.erase(p) : p + 1;
    }
    // While emitting, a mote is added once ticks reach nextParticleAt, and the next one is
    // scheduled a small random number of ticks later.
    if (v.emitting && ticks >= v.nextParticleAt) {
      v.nextParticleAt = ticks + platform::randomIntBetween(1, 3);
      v.addParticle();
    }
    // A vortex is removed only when it has stopped emitting and has no motes left, so its cloud
    // fades out rather than vanishing.
    it = (!v.emitting && v.List.empty()) ? vortexList.erase(it) : std::next(it);
  }
}

void tVortexes::Draw(bool front, bool back) const {
  const platform::DrawStateScope drawState;
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Light);
  const float a = faderAlpha(fader);
  for (const auto& [key, v] : vortexList) {
    platform::setDrawColor(v.red, v.green, v.blue);
    platform::setDrawScale(v.scale, v.scale);
    for (const tVortexParticle& p : v.List) {
      // For angles 180 to 360 the sine is negative, so these motes are drawn above the centre.
      // They form the back half and are drawn only in the back pass.
      const bool far = p.angle >= 180;
      if (!(far ? back : front)) continue;
      // While fading in, the orbit grows with alpha from 0 to the full radius, so new motes spiral
      // outwards from the centre.
      const float orbit = p.fadeDir == 1 ? static_cast<float>(v.radius) * p.alpha : static_cast<float>(v.radius);
      platform::setDrawAlpha(a * p.alpha);
      // The vertical swing is 0.3 of the radius, which flattens the orbit into an ellipse.
      platform::drawImage(img, v.x + std::cos(p.angle * kDegrees) * orbit,
                          v.y - p.alt + std::sin(p.angle * kDegrees) * orbit * 0.3f);
    }
  }
}

}  // namespace adventure
