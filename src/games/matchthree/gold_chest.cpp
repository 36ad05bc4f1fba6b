/*
 * Animates groats flying into a treasure chest and counts their worth. tChestCoins moves each coin
 * along a shrinking polar path toward the chest point. When a coin arrives, it credits its worth
 * to tGroats, spawns a glow, plays a coin sound and pushes back the chest's closing time.
 * tGoldChest opens while any coin is in flight, closes afterwards, and plays its queued frame
 * sequences one at a time. tGroats keeps the level's total and eases a displayed value toward the
 * player's total, which updateCounter writes into the GUI groat counter.
 */
#include "games/matchthree/gold_chest.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "services/globals.h"
#include "services/player.h"
#include "audio/audio.h"
#include "audio/sound_banks.h"
#include "platform/display.h"
#include "platform/random.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "ui/number_format.h"

namespace games {
namespace {

// Coin and glow angles are kept in degrees; this factor converts between degrees and the radians
// of the trig functions.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

using platform::randomFloatBetween;
using ui::faderAlpha;

// Loads a strip of square frames `cell` pixels wide and centres the handle, so draw positions name
// the picture's middle; a failed load is passed back unhandled.
platform::ImagePtr centred(const std::string& path, int cell, int frames) {
  platform::ImagePtr img = platform::loadImageStrip(std::string(app::assetPrefix) + path, cell, cell, 0, frames);
  if (img) platform::midHandleImage(img);
  return img;
}

}  // namespace

// Colours 0, 1 and 2 (gold, silver, bronze) are worth 10, 5 and 1; any other colour is worth
// nothing.
int groatWorth(int colour) {
  switch (colour) {
    case 0:
      return 10;
    case 1:
      return 5;
    case 2:
      return 1;
    default:
      return 0;
  }
}

// ---- Counter

std::unique_ptr<tGroats> tGroats::Init(std::shared_ptr<ui::tScreenFader> fader, float scale, bool pictures) {
  auto g = std::make_unique<tGroats>();
  g->fader = std::move(fader);
  g->scale = scale;
  // Without pictures the counter has no image and Draw returns at once, but the counting still
  // works.
  if (pictures) {
    g->img = platform::loadImage(std::string(app::assetPrefix) + "graphics/groatpile.png");
    if (g->img) platform::midHandleImage(g->img);
  }
  return g;
}

void tGroats::add(int color) { groatsThisLevel += groatWorth(color); }

std::int64_t tGroats::target(std::int64_t playerGroats) const {
  return app::addBoundedGroats(playerGroats, groatsThisLevel);
}

void tGroats::Update(std::int64_t playerGroats) {
  const std::int64_t goal = target(playerGroats);
  // Climbs one per call but never lags more than 20 behind: display 100 and goal 150 give 101,
  // then 130. It never moves down.
  if (groatsDisplayValue < goal) ++groatsDisplayValue;
  groatsDisplayValue = std::max(groatsDisplayValue, goal - 20);
}

void tGroats::Draw(const tGoldChest& chest) {
  if (!img) return;
  // The pile is placed once, relative to the chest, while both coordinates are still negative;
  // later draws keep that spot.
  if (x < 0 && y < 0) {
    x = std::trunc(chest.x - 70 * chest.scale);
    y = std::trunc(chest.y + 125 * chest.scale);
  }
  platform::setDrawScale(scale, scale);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  // A black shadow at three quarters of the fader alpha is drawn 4 pixels left and down before the
  // picture itself.
  platform::setDrawColor(0, 0, 0);
  platform::setDrawAlpha(faderAlpha(fader) * 0.75f);
  platform::drawImage(img, x - 4, y + 4);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(faderAlpha(fader));
  platform::drawImage(img, x, y);
}

// ---- Coins

void tChestCoins::loadGraphics() {
  img.clear();
  // The strips are pushed in colour order, so a coin's colour indexes its strip.
  for (const char* name : {"graphics/groat_gold.png", "graphics/groat_silver.png", "graphics/groat_bronze.png"})
    img.push_back(centred(name, 64, 16));
  imgGlow = centred("graphics/tipstar.png", 128, 1);
}

void tChestCoins::add(int fromX, int fromY, int toX, int toY, int color) {
  Coin c;
  // The coin is stored at its destination with a polar offset back to its start. The angle points
  // from the destination to the source and dist is their distance, so the coin is first drawn at
  // the source.
  c.x = toX;
  c.y = toY;
  c.Frame = static_cast<float>(platform::randomIntBetween(0, 15));
  c.animSpeed = randomFloatBetween(0.3f, 0.75f);
  c.angle = std::atan2(static_cast<float>(fromY - toY), static_cast<float>(fromX - toX)) * kDegrees;
  c.angleSpeed = randomFloatBetween(-0.5f, 0.5f);
  c.dist = std::hypot(static_cast<float>(toX - fromX), static_cast<float>(toY - fromY));
  // The random start speed may point outward; speedAdjust lowers it each update down to -10, so
  // every coin ends up falling in.
  c.speed = randomFloatBetween(-2, 2);
  c.speedAdjust = randomFloatBetween(-0.15f, -0.05f);
  c.drawAngle = static_cast<float>(platform::randomIntBetween(0, 359));
  c.rotSpeed = randomFloatBetween(-5, 5);
  c.color = color;
  List.push_back(c);
}

void tChestCoins::Update(tGoldChest& chest) {
  for (auto it = List.begin(); it != List.end();) {
    Coin& c = *it;
    c.Frame += c.animSpeed;
    // There are 16 frames, 0 to 15, and the frame wraps back to 0.
    if (static_cast<int>(c.Frame) > 15) c.Frame = 0;
    c.drawAngle = std::fmod(c.drawAngle + c.rotSpeed, 360.0f);
    // The scale grows by 0.05 up to 0.5 while the coin is far. Within 100 pixels it follows the
    // distance, so dist 50 gives 0.25.
    if (c.dist > 100) {
      c.scale = std::min(c.scale + 0.05f, 0.5f);
    } else {
      c.scale = c.dist / 100 * 0.5f;
    }
    c.angle += c.angleSpeed;
    c.speed = std::max(c.speed + c.speedAdjust, -10.0f);
    c.dist += c.speed;
    // A coin arrives once the remaining distance is no more than one step.
    if (c.dist > std::fabs(c.speed)) {
      ++it;
      continue;
    }
    addGlow(static_cast<float>(c.x), static_cast<float>(c.y));
    // Only coins still holding value credit the counter; takeValueInFlight clears that value.
    if (c.hasValue == 1 && chest.groats) chest.groats->add(c.color);
    chest.playSound("sndCoin", randomFloatBetween(0.75f, 1), randomFloatBetween(0.8f, 1));
    // Each arrival sets the close time 30 ticks ahead, so the chest stays open between coins
    // arriving close together.
    chest.closeAt = app::frameTimer().ticks() + 30;
    it = List.erase(it);
  }
  updateGlows();
}

// Sums the worth of coins still flying and clears their hasValue, so their later arrivals add
// nothing and the value counts once.
std::int64_t tChestCoins::takeValueInFlight() {
  std::int64_t worth = 0;
  for (Coin& c : List) {
    if (c.hasValue != 1) continue;
    c.hasValue = 0;
    worth += groatWorth(c.color);
  }
  return worth;
}

void tChestCoins::Draw() const {
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(faderAlpha(fader));
  // Drawn size factor per colour: gold 1, silver 0.5, bronze 0.75, times the coin's own scale.
  static constexpr float kSizes[3] = {1.0f, 0.5f, 0.75f};
  for (const Coin& c : List) {
    // Coins whose colour has no loaded strip are skipped, as when pictures were not loaded.
    if (c.color < 0 || c.color >= static_cast<int>(img.size()) || !img[static_cast<std::size_t>(c.color)]) continue;
    const float s = c.scale * kSizes[c.color];
    platform::setDrawScale(s, s);
    platform::setDrawRotation(c.drawAngle);
    platform::drawImage(img[static_cast<std::size_t>(c.color)], c.x + std::cos(c.angle / kDegrees) * c.dist,
                        c.y + std::sin(c.angle / kDegrees) * c.dist, static_cast<int>(c.Frame));
  }
  drawGlows();
  // Resets the drawing state so later draws are not rotated, faded or scaled.
  platform::setDrawRotation(0);
  platform::setDrawAlpha(1);
  platform::setDrawScale(1, 1);
  platform::setBlendMode(platform::BlendMode::Alpha);
}

void tChestCoins::addGlow(float x, float y) {
  Glow g;
  g.x = x;
  g.y = y;
  g.angle = static_cast<float>(platform::randomIntBetween(0, 359));
  g.angleSpeed = randomFloatBetween(-3, 3);
  g.scale = randomFloatBetween(0.3f, 0.5f);
  g.targetAlpha = 1;
  g.xSpeed = randomFloatBetween(-0.5f, 0.5f);
  // A glow starts rising; 0.02 added each update, up to 2, turns it into a fall.
  g.ySpeed = randomFloatBetween(-2, -1);
  g.alpha = randomFloatBetween(0, 0.5f);
  glowList.push_back(g);
}

void tChestCoins::updateGlows() {
  for (Glow& g : glowList) {
    g.angle = std::fmod(g.angle + g.angleSpeed, 360.0f);
    g.ySpeed = std::min(g.ySpeed + 0.02f, 2.0f);
    g.x += g.xSpeed;
    g.y += g.ySpeed;
    // Alpha fades in by 0.02 to target 1, then the target becomes 0 and it fades out: from a start
    // of at most 0.5, that is at least 25 updates in and 50 out.
    if (g.alpha < static_cast<float>(g.targetAlpha)) {
      g.alpha += 0.02f;
      if (g.alpha >= static_cast<float>(g.targetAlpha)) {
        g.alpha = static_cast<float>(g.targetAlpha);
        g.targetAlpha = 0;
      }
    } else if (g.alpha > static_cast<float>(g.targetAlpha)) {
      g.alpha -= 0.02f;
    }
  }
  // A glow is removed only once its fade-out is done.
  std::erase_if(glowList, [](const Glow& g) { return g.targetAlpha == 0 && g.alpha <= 0; });
}

void tChestCoins::drawGlows() const {
  if (!imgGlow) return;
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawColor(255, 255, 255);
  for (const Glow& g : glowList) {
    platform::setDrawRotation(g.angle);
    // The scale is multiplied by alpha, so the glow shrinks as it fades.
    platform::setDrawScale(g.scale * g.alpha, g.scale * g.alpha);
    platform::setDrawAlpha(faderAlpha(fader) * g.alpha);
    platform::drawImage(imgGlow, g.x, g.y);
  }
}

// ---- Chest

std::unique_ptr<tGoldChest> tGoldChest::Init(std::shared_ptr<ui::tScreenFader> fader, bool pictures) {
  auto c = std::make_unique<tGoldChest>();
  c->fader = fader;
  c->pictures = pictures;
  if (pictures) {
    c->img = centred("graphics/chest_sidebar.png", 256, 8);
    c->coins.loadGraphics();
  }
  c->scale = 0.6f;
  // The coins get the fader even without pictures, since they still credit groats.
  c->coins.fader = fader;
  c->groats = tGroats::Init(fader, 0.6f * 0.75f, pictures);
  c->sound = audio::tAudio::init(audio::AREA_GOLDCHEST, 6);
  c->groatCounter = findGroatCounter();
  if (c->groatCounter) c->groatCounter->text = "0";
  return c;
}

std::shared_ptr<ui::tGUITextBox> tGoldChest::findGroatCounter() {
  return ui::gui().textbox.find(ui::GADGET_GROAT_COUNT, true);
}

void tGoldChest::playSound(const char* field, float volume, float rate) {
  if (sound && sound->bank) sound->playSnd(sound->bank->snd(field), volume, rate);
}

void tGoldChest::openChest() {
  // Only a closed chest (status 0) opens: this queues frames 0 to 7 as an opening sequence (type
  // 1).
  if (CHEST_STATUS != 0) return;
  addAnim(0, 7, 0.3f, 1);
  CHEST_STATUS = 1;
}

void tGoldChest::closeChest() {
  // The chest closes only when it is open and closeAt has passed, queuing frames 7 back to 0 as a
  // closing sequence (type 2).
  if (CHEST_STATUS != 1 || app::frameTimer().ticks() <= closeAt) return;
  CHEST_STATUS = 0;
  addAnim(7, 0, 0.3f, 2);
}

void tGoldChest::addAnim(int startFrame, int endFrame, float speed, int animType) {
  List.push_back(AnimSeq{startFrame, endFrame, speed, animType});
}

void tGoldChest::Update() {
  // Without pictures, neither the status nor the frame ever changes.
  if (!pictures) return;
  if (coins.List.empty()) {
    closeChest();
  } else {
    openChest();
  }
  // Sequences play one at a time in queue order; each start sets Frame and plays a creak.
  if (!currentSeq && !List.empty()) {
    currentSeq = List.front();
    List.erase(List.begin());
    Frame = static_cast<float>(currentSeq->startFrame);
    playSound(currentSeq->animType == 1 ? "sndCreakOpen" : "sndCreakClose", randomFloatBetween(0.8f, 1),
              randomFloatBetween(0.8f, 1.1f));
  }
  if (!currentSeq) return;
  const auto end = static_cast<float>(currentSeq->endFrame);
  // The frame steps toward the end and is clamped to it, so the equality test below is exact: 0 to
  // 7 at 0.3 takes 24 updates.
  Frame = Frame < end ? std::min(Frame + currentSeq->speed, end) : std::max(Frame - currentSeq->speed, end);
  if (Frame == end) {
    if (currentSeq->animType == 2) playSound("sndSlam", randomFloatBetween(0.8f, 1), randomFloatBetween(0.9f, 1.1f));
    currentSeq.reset();
  }
}

void tGoldChest::updateCounter(std::int64_t playerGroats) {
  if (!groats) return;
  groats->Update(playerGroats);
  // Shows the eased display value, not the target, with thousands separators.
  if (groatCounter) groatCounter->text = ui::formatThousands(groats->groatsDisplayValue);
}

void tGoldChest::Draw() const {
  if (!img) return;
  const int frame = static_cast<int>(Frame);
  platform::setDrawScale(scale, scale);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(0, 0, 0);
  platform::setDrawAlpha(faderAlpha(fader) * 0.25f);
  platform::drawImage(img, x - 15 * scale, y + 15 * scale, frame);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(faderAlpha(fader));
  platform::drawImage(img, static_cast<float>(x), static_cast<float>(y), frame);
  platform::setDrawScale(1, 1);
  platform::setDrawAlpha(1);
}

}  // namespace games
