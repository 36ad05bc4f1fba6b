/*
 * Runs the parts around the tubes grid. The thermometer heats while the burner is lit and releases
 * blobs once it is hot, the time cog switches between normal and double speed, and steam and
 * splash particles fade out. tTubeWorld::build scales and centres the grid from its size,
 * scrambles it, and places the steam and burner beside the top-left cell. stepFlow advances every
 * part once per logic step, and the parts read shared state such as runSpeed, the burner and the
 * temperature through the world. resetPlay returns all of this to how it stood before the first
 * blob.
 */
#include "games/puzzles/tubes/tube_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "services/globals.h"
#include "games/level_frame.h"
#include "level/level_parameters.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/random.h"
#include "platform/text.h"

namespace tubes {

// ---- Thermometer

void tTubeThermometer::init(const level::tTubeParameters& p) {
  temperature = startTemperature = static_cast<float>(p.tempStart);
  targetTemperature = static_cast<float>(p.tempEnd);
  heatSpeed = p.tempSpeed;
  x = p.thermometerX;
  y = p.thermometerY;
  angle = p.thermometerAngle;
}

void tTubeThermometer::loadGraphics() {
  const std::string prefix(app::assetPrefix);
  imgThermometer = platform::loadImage(prefix + "graphics/thermometer.png");
  if (imgThermometer) platform::midHandleImage(imgThermometer);
  imgNeedles = platform::loadImageStrip(prefix + "graphics/thermometer_needles.png", 128, 64, 0, 2);
  if (imgNeedles) platform::setImageHandle(imgNeedles, 47, 32);
}

void tTubeThermometer::Update(tTubeWorld& w) {
  const int runSpeed = w.timeMultiplier.runSpeed;
  // The factor is 1 at x1 and 4 at x2, times 10 in relaxed play; e.g. heatSpeed 0.5 at x2 in
  // relaxed play moves the temperature by 20 a step.
  float factor = runSpeed == 1 ? 1.0f : 4.0f;
  if (w.events->relaxed()) factor *= 10;
  if (w.tubeFlame.isLit == 1) {
    if (temperature < targetTemperature) temperature = std::min(temperature + heatSpeed * factor, targetTemperature);
    // Within 1% of the target, each step draws k from 1..emitterSpeed and adds a blob when
    // runSpeed reaches k, so x2 releases blobs more often.
    if (temperature >= 0.99f * targetTemperature) {
      const int k = platform::randomIntBetween(1, w.blobs.emitterSpeed);
      if (runSpeed >= k) w.blobs.add();
    }
  } else {
    // Cooling never goes below the start temperature.
    temperature = std::max(temperature - heatSpeed * factor, startTemperature);
  }
}

// ---- Burner

void tTubeFlame::light(tTubeEvents& events) {
  isLit = 1;
  events.startLoop("chanGas", "sndGas");
}

// Brightness moves by 0.01 a step, so it goes from dark to fully lit, or back, in 100 steps.
void tTubeFlame::update() { intensity = isLit ? std::min(1.0f, intensity + 0.01f) : std::max(0.0f, intensity - 0.01f); }

// ---- Time cog

void tTubeTimeCog::loadGraphics() {
  img = platform::loadImageStrip(std::string(app::assetPrefix) + "graphics/timecog.png", 128, 128, 0, 2,
                                 platform::ImageFlags::Filtered);
  if (img) platform::midHandleImage(img);
}

void tTubeTimeCog::makeCollisionLayer() const {
  platform::clearHitLayers(games::LAYER_TIMECOG);
  const platform::DrawStateScope drawState;
  platform::setDrawScale(scale, scale);
  platform::setDrawRotation(0);
  // The cog is stamped into its own hit layer at its current scale, and Update probes that layer
  // with the pointer.
  platform::hitTestImage(img, static_cast<float>(x), static_cast<float>(y), 0, 0, games::LAYER_TIMECOG, 1);
}

void tTubeTimeCog::Update(tTubeWorld& w, float pointerX, float pointerY, bool clicked) {
  // The cog turns 0.5 degrees a step at x1 and 1 at x2, wrapped below 360.
  angle = std::fmod(angle + runSpeed * 0.5f, 360.0f);
  const bool hit = !platform::probeRect(std::trunc(pointerX), std::trunc(pointerY), games::LAYER_TIMECOG).empty();
  mouseOver = hit ? 1 : 0;
  if (hit && clicked) toggle(w);
}

void tTubeTimeCog::toggle(tTubeWorld& w) {
  if (runSpeed == 1) {
    runSpeed = 2;
    w.events->playSound("sndTimeFast", 1.0f, 1.0f);
  } else {
    runSpeed = 1;
    w.events->playSound("sndTimeSlow", 1.0f, 1.0f);
  }
  // Blob speed is always the root speed times the cog's factor, so toggling back restores it
  // exactly.
  w.grid.blobSpeed = w.grid.rootBlobSpeed * static_cast<float>(runSpeed);
}

// ---- Steam

float tTubeSteamEmitter::boilShare(float temperature, float steamAt, float target) {
  // When the target is not above the steam point (NaN included), the share is a step: 1 from
  // steamAt up, else 0. E.g. steamAt 60, target 100 and temperature 80 give 0.5.
  if (!(target > steamAt)) return temperature >= steamAt ? 1.0f : 0.0f;
  return std::clamp((temperature - steamAt) / (target - steamAt), 0.0f, 1.0f);
}

void tTubeSteamEmitter::add(int px, int py, float alpha) {
  tTubeSteamParticle p;
  p.x = static_cast<float>(px);
  p.y = static_cast<float>(py);
  p.alpha = alpha;
  p.angle = static_cast<float>(platform::randomIntBetween(0, 359));
  p.rotSpeed = platform::randomFloatBetween(-1, 1);
  list.push_back(p);
}

void tTubeSteamEmitter::update(tTubeWorld& w) {
  const tTubeThermometer& t = w.thermometer;
  if (t.temperature >= steamAt) {
    w.events->startLoop("chanBoil", "sndBoil");
    const float r = platform::randomFloatBetween(0, 1);
    // About one step in ten adds a particle while fewer than eight are alive; its alpha is drawn
    // between the boil share and 1, so hotter steam is more opaque.
    if (r > 0.9f && list.size() < 8) {
      add(platform::truncateToInt(x), platform::truncateToInt(y),
          platform::randomFloatBetween(boilShare(t.temperature, steamAt, t.targetTemperature), 1));
    }
  }
  for (auto it = list.begin(); it != list.end();) {
    it->scale += 0.01f;
    it->alpha -= 0.005f;
    it->angle += it->rotSpeed;
    // Alpha drops by 0.005 a step, so a particle lasts at most 200 steps; erase returns the next
    // iterator, so the loop continues.
    it = it->alpha > 0 ? std::next(it) : list.erase(it);
  }
}

// ---- Splashes

void tTubeSplashes::update() {
  for (auto it = list.begin(); it != list.end();) {
    it->scale += 0.02f;
    it->alpha -= 0.01f;
    it = it->alpha > 0 ? std::next(it) : list.erase(it);
  }
}

// ---- The play

tTubeWorld::tTubeWorld(tTubeEvents& ev) : events(&ev) {}

void tTubeWorld::setGameScale() {
  const double inf = std::numeric_limits<double>::infinity();
  // The span between the first and last cell centres (128 px apart unscaled) is fitted into 500 x
  // 300, never above 0.5. A single column or row gives infinity, so it does not limit the scale.
  // E.g. 9 x 6 gives 500/1024 and 300/640, so the scale is 0.46875.
  const double sx = grid.gridWidth > 1 ? 500.0 / ((grid.gridWidth - 1) * 128) : inf;
  const double sy = grid.gridHeight > 1 ? 300.0 / ((grid.gridHeight - 1) * 128) : inf;
  xScale = yScale = std::min({sx, sy, 0.5});
}

void tTubeWorld::setGameCentre() {
  // Centres that span on (400, 300); e.g. 9 columns at 0.46875 put the first column at 400 - 1024
  // * 0.46875 / 2 = 160.
  xPos = platform::truncateToInt(400 - (grid.gridWidth - 1) * 128 * xScale * 0.5);
  yPos = platform::truncateToInt(300 - (grid.gridHeight - 1) * 128 * yScale * 0.5);
}

void tTubeWorld::build(const level::tTubeParameters& p, const std::shared_ptr<ui::tScreenFader>& fader) {
  blobs.emitterSpeed = p.emitterSpeed;
  thermometer.init(p);
  timeMultiplier.x = 730;
  timeMultiplier.y = 530;
  timeMultiplier.runSpeed = 1;
  // Scale and centre must come before randomize, which takes xPos, yPos and xScale.
  setGameScale();
  setGameCentre();
  blobs.findEdges();
  flasksBroken = 0;
  grid.randomize(fader, xPos, yPos, xScale);
  grid.blobSpeed = grid.rootBlobSpeed = p.blobSpeed;
  grid.adjustBlobSpeed(static_cast<float>(xScale));
  const tTubePiece& first = grid.at(0, 0);
  steamEmitter.x = static_cast<float>(first.x - 155 * xScale);
  steamEmitter.y = static_cast<float>(first.y);
  // Steam starts halfway between the start and target temperatures, e.g. 20 and 100 give 60; init
  // has already set temperature to the start.
  steamEmitter.steamAt = (thermometer.targetTemperature + thermometer.temperature) * 0.5f;
  tubeFlame.x = steamEmitter.x;
  tubeFlame.y = steamEmitter.y;
  tubeFlame.intensity = 0;
  tubeFlame.isLit = 0;
}

void tTubeWorld::loadGraphics() {
  const std::string prefix(app::assetPrefix);
  const auto centred = [&](const char* name) {
    auto img = platform::loadImage(prefix + name);
    if (img) platform::midHandleImage(img);
    return platform::trimmedImage(img);  // turned and scaled each frame: no transparent margin to sample
  };
  grid.loadGraphics();
  gauges.loadPictures();
  blobs.imgBlob = centred("graphics/tubeblob.png");
  splashes.imgSplash = centred("graphics/tubeblob_ripple.png");
  steamEmitter.imgSteam = centred("graphics/tubesteam.png");
  tubeFlame.imgFlame = centred("graphics/candleglow.png");
  thermometer.loadGraphics();
  timeMultiplier.loadGraphics();
}

void tTubeWorld::stepFlow() {
  blobs.update();
  gauges.Update(false);
  steamEmitter.update(*this);
  if (grid.particleManager) grid.particleManager->Update();
  thermometer.Update(*this);
  tubeFlame.update();
  splashes.update();
}

void tTubeWorld::turnPiece(tTubePiece& piece) {
  piece.targetRotation += 90;
  // Keeps the rotation in 0..270: 270 + 90 wraps to 0.
  if (piece.targetRotation > 359) piece.targetRotation -= 360;
  blobs.dropBlobsIn(piece.gridX, piece.gridY);
}

bool tTubeWorld::flowFinished() const {
  return grid.blobList.empty() && blobs.list.empty() && blobs.fallingBlobList.empty();
}

bool tTubeWorld::flasksFullEnough() const {
  return std::none_of(grid.flaskList.begin(), grid.flaskList.end(), [](const std::shared_ptr<tFlask>& f) {
    // True when no flask is short of blobs or broken, and also true when there are no flasks.
    return f->blobsIn < f->blobsRequired || f->isBroken == 1;
  });
}

void tTubeWorld::resetPlay(const std::vector<tBlobPool>& pool) {
  for (tTubePiece& p : grid.cells) {
    if (!p.flask) continue;
    // A small vat's record keeps its -1: it takes no blobs.
    p.flask->blobsIn = p.piece == PIECE_VAT ? -1 : 0;
    p.flask->liquidAlpha = 1.0f;
    p.flask->liquidScale = 1.0f;
    p.flask->isBroken = 0;
    if (p.flask->gauge) {
      p.flask->gauge->percent = p.flask->gauge->targetPercent = 0;
      p.flask->gauge->val = 0;
    }
  }
  flasksBroken = 0;
  if (grid.vatGauge) grid.vatGauge->percent = grid.vatGauge->targetPercent = 1.0;
  gauges.Update(true);
  grid.blobList.clear();
  blobs.fallingBlobList.clear();
  blobs.list.clear();
  grid.stopFlaskEmitters();
  timeMultiplier.runSpeed = 1;
  grid.blobSpeed = grid.rootBlobSpeed;
  // Moving and falling blobs are cleared before the pool is copied back in, so nothing from the
  // last play stays in motion.
  grid.blobList = pool;
  thermometer.temperature = thermometer.startTemperature;
  tubeFlame.isLit = 0;
  tubeFlame.intensity = 0;
}

}  // namespace tubes
