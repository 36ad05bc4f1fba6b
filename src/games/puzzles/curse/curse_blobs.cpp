/*
 * Runs the curse puzzle's blobs. Init loads the blob and collider strips and derives speeds,
 * counts and a bounding box from the level parameters; restart fills the list and zeroes the
 * counters. Each Update moves drifting blobs, bouncing them inside the box. A drifting blob that
 * touches anything on the play hit layer catches fire. A burning blob turns dying after its death
 * time, and a dying blob is removed once it has faded or shrunk away. The hit layer is then
 * rebuilt from burning blobs, and rotated copies are asked for ahead of drawing. Free functions
 * estimate a frame's cost from blob count and size, so a level's values can be refused.
 */
#include "games/puzzles/curse/curse_blobs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

#include "services/globals.h"
#include "audio/audio.h"
#include "audio/sound_banks.h"
#include "games/level_frame.h"
#include "games/puzzles/level_progress.h"
#include "level/electric.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/turned_image.h"
#include "ui/fader.h"
#include "ui/drawn_record.h"

namespace games {

namespace {

// Used with blobSize both for the box inset in setBox and in curseTouching, so the two estimates
// agree.
constexpr int kBorderTile = 64;  // cell width of the screen border's tile picture
constexpr int kBlobCell = 128;
constexpr int kBlobFrames = 8;  // the frames blobs are made with

// Truncates toward zero: 2.9 gives 2 and -1.7 gives -1.
int trunc(float v) { return static_cast<int>(v); }

// Does nothing without a sound or its bank; the volume is random between minVolume and 1, and the
// next value between 0.8 and 1.2.
void playRandomly(const std::shared_ptr<audio::tAudio>& sound, const char* name, int index, float minVolume) {
  if (!sound || !sound->bank) return;
  sound->playSnd(sound->bank->snd(name, index), platform::randomFloatBetween(minVolume, 1.0f),
                 platform::randomFloatBetween(0.8f, 1.2f));
}

}  // namespace

// The order matters: setParameters runs before setBox because the box inset reads blobSize.
std::shared_ptr<tCurseBlobs> tCurseBlobs::Init(std::shared_ptr<ui::tScreenFader> fader, int left, int top, int right,
                                               int bottom, const level::tCurseParameters& parameters) {
  auto blobs = std::make_shared<tCurseBlobs>();
  blobs->fader = std::move(fader);
  const std::string url = std::string(app::assetPrefix) + "graphics/curseblobs.png";
  blobs->imgCurseBlob = platform::loadImageStrip(url, kBlobCell, kBlobCell, 0, 9);
  blobs->imgCollider = platform::loadImageStrip(url, kBlobCell, kBlobCell, 9, 1);
  platform::midHandleImage(blobs->imgCurseBlob);
  platform::midHandleImage(blobs->imgCollider);
  // Turned every frame: without the cells' transparent margins there is less to sample.
  blobs->imgCurseBlob = platform::trimmedImage(blobs->imgCurseBlob);
  blobs->setParameters(parameters);
  blobs->setBox(left, top, right, bottom);
  return blobs;
}

void tCurseBlobs::setParameters(const level::tCurseParameters& parameters) {
  minSpeed = parameters.minSpeed;
  maxSpeed = parameters.maxSpeed;
  deathTicks = parameters.deathTime;
  blobSize = parameters.blobsize;
  totalBlobs = parameters.numCurseBlobs;
  // Truncated, so 7 blobs at 0.99 need 6 and 50 at 0.8 need 40; a result of 0 turns off the
  // progress updates in checkCollisions.
  blobsRequired = trunc(static_cast<float>(parameters.numCurseBlobs) * parameters.percentRequired);
}

void tCurseBlobs::setBox(int left, int top, int right, int bottom) {
  // Keeps blob centres half a scaled tile inside the border. At blobSize 1 on a box of
  // 0,0,800,600, the inset is 32 and the box becomes left 64, right 736, top 96, bottom 536.
  const float inset = 0.5f * kBorderTile * blobSize;
  borderLeft = trunc(left + 32 + inset);
  borderRight = trunc(right - 32 - inset);
  borderTop = trunc(top + 64 + inset);
  borderBottom = trunc(bottom - 32 - inset);
}

// Replaces every blob but leaves the counters as they were; restart is what zeroes them.
void tCurseBlobs::createBlobs(int n) {
  List.clear();
  for (int i = 0; i < n; ++i) {
    const int y = platform::randomIntBetween(borderTop, borderBottom);
    const int x = platform::randomIntBetween(borderLeft, borderRight);
    add(static_cast<float>(x), static_cast<float>(y), false, false);
  }
}

// Blobs added as burning get a death time here but do not raise numBurningBlobs. Spell blobs are
// counted only in numSpellBlobs.
tCurseBlob& tCurseBlobs::add(float x, float y, bool burning, bool spell) {
  tCurseBlob b;
  b.Status = burning ? BLOB_BURNING : BLOB_DRIFTING;
  if (burning) b.deathTime = ticks + deathTicks;
  b.isSpell = spell ? 1 : 0;
  if (spell) ++numSpellBlobs;
  b.alpha = 1;
  b.x = x;
  b.y = y;
  b.scale = blobSize;
  b.Frame = trunc(platform::randomFloatBetween(0, kBlobFrames));
  b.angle = static_cast<float>(platform::randomIntBetween(0, 359));
  b.rotSpeed = platform::randomFloatBetween(-2, 2);
  // Heads the blob roughly diagonally: a quarter turn picked at random, plus 45, plus up to 10
  // degrees either way. For example, quarter 1 with -10 gives 125 degrees.
  const double d = 90.0 * platform::randomIntBetween(0, 3) + 45 + platform::randomIntBetween(-10, 10);
  const float v = platform::randomFloatBetween(minSpeed, maxSpeed);
  b.xSpeed = static_cast<float>(platform::cosDegrees(d)) * v;
  b.ySpeed = static_cast<float>(platform::sinDegrees(d)) * v;
  // Each blob gets a new id, which serves as its hit-layer tag and as the key of its electric
  // arcs.
  b.blobID = blobIDCounter++;
  List.push_back(b);
  return List.back();
}

// Only drifting blobs are set alight. Their death time is the current tick, so they turn dying on
// the first Update after ticks moves past it.
void tCurseBlobs::killAllBlobs() {
  for (tCurseBlob& b : List) {
    if (b.Status != BLOB_DRIFTING) continue;
    b.Status = BLOB_BURNING;
    b.deathTime = ticks;
    ++numBurningBlobs;  // counted, so that their burning out keeps the counters true
  }
}

// Walks the list with an iterator so dying blobs can be erased mid-pass.
void tCurseBlobs::Update() {
  for (auto it = List.begin(); it != List.end();) {
    tCurseBlob& b = *it;
    if (b.Status == BLOB_DRIFTING) {
      checkCollisions(b);
      b.x += b.xSpeed;
      b.y += b.ySpeed;
      // Right and bottom flip the speed; left and top force it positive with fabs, so a blob past
      // those edges always heads back in.
      if (b.x >= static_cast<float>(borderRight)) b.xSpeed = -b.xSpeed;
      if (b.x <= static_cast<float>(borderLeft)) b.xSpeed = std::fabs(b.xSpeed);
      if (b.y >= static_cast<float>(borderBottom)) b.ySpeed = -b.ySpeed;
      if (b.y <= static_cast<float>(borderTop)) b.ySpeed = std::fabs(b.ySpeed);
    }
    // fmod keeps the sign, so a blob turning backwards can hold negative angles such as -1 after 1
    // - 2.
    b.angle = std::fmod(b.angle + b.rotSpeed, 360.0f);
    if (b.Status == BLOB_BURNING) {
      b.scale = std::min(b.scale + kSwellStep, kBurningSize);
      // The test is strictly greater, so a blob lit at tick t with deathTicks d turns dying at the
      // first step after t + d.
      if (ticks > b.deathTime) {
        b.Status = BLOB_DYING;
        // Spell blobs never entered the burning or dying counts, so they leave only numSpellBlobs
        // when removed.
        if (!b.isSpell) {
          --numBurningBlobs;
          ++numDyingBlobs;
        }
        if (electric && electric->sparks) electric->addSparks(trunc(b.x), trunc(b.y), 4);
      }
    } else if (b.Status == BLOB_DYING) {
      // Starting from scale 1, the scale drops below zero after about 21 steps, long before alpha
      // does after about 101, so the shrinking ends the blob.
      b.alpha -= 0.01f;
      b.scale -= 0.05f;
      if (b.alpha < 0 || b.scale < 0) {
        playRandomly(sound, "sndExplode", 0, 0.75f);
        if (electric) electric->removeArcs(b.blobID);
        if (b.isSpell) {
          --numSpellBlobs;
        } else {
          --numDyingBlobs;
        }
        // erase gives the next blob, and continue skips the ++it below so no blob is passed over.
        it = List.erase(it);
        continue;
      }
    }
    ++it;
  }
  // Runs after every blob has moved, so the layer and the copies asked for match the positions
  // Draw will use.
  refreshCollisionLayer();
  askForTurns();
}

// The exact float comparison holds because drifting blobs keep the blobSize set in add, and
// swelling is clamped to kBurningSize with std::min. Any other scale falls to the burning cache.
platform::TurnCache& tCurseBlobs::copiesAt(float scale) const { return scale == blobSize ? turned_ : burning_; }

void tCurseBlobs::askForTurns() const {
  // Each blob drawn from a copy asks for the turns it stands at and will stand at next, at the size
  // it is drawn at then; a burning blob still swelling asks for those it reaches size 1 at.
  for (const tCurseBlob& b : List) {
    // For example, a gap of 0.3 to kBurningSize with a step of 0.1 gives ceil(3), so three steps.
    int swelling = 0;  // steps until it stands at size 1 (a larger blob drops to it at once)
    if (b.Status == BLOB_BURNING && b.scale != kBurningSize) {
      swelling = b.scale < kBurningSize ? static_cast<int>(std::ceil((kBurningSize - b.scale) / kSwellStep)) : 1;
    } else if (b.Status != BLOB_DRIFTING && b.scale != kBurningSize) {
      continue;
    }
    const float scale = b.Status == BLOB_DRIFTING ? b.scale : kBurningSize;
    platform::TurnCache& copies = copiesAt(scale);
    // A blob at its size that has not turned onto another step asked for its turns the step before.
    if (swelling == 0 && copies.steppedAngle(b.angle) == copies.steppedAngle(b.angle - b.rotSpeed)) continue;
    // A swelling blob asks for the angle it will have when it reaches full size; the further turns
    // follow in the direction it rotates.
    const float at = b.angle + b.rotSpeed * static_cast<float>(swelling);
    const float onward = b.rotSpeed < 0 ? -kBlobAngleStep : kBlobAngleStep;
    for (int step = 0; step < kTurnsAsked; ++step) {
      copies.askAhead(imgCurseBlob, b.Frame, at + onward * static_cast<float>(step), scale, platform::BlendMode::Light);
    }
  }
}

// A linear search, returning nullptr once the blob has been erased.
const tCurseBlob* tCurseBlobs::blobOf(int id) const {
  for (const tCurseBlob& b : List)
    if (b.blobID == id) return &b;
  return nullptr;
}

// The draw scale is set because the hit test reads it. Any tag on the play layer sets the blob
// alight, but only tags naming a burning blob draw an arc.
void tCurseBlobs::checkCollisions(tCurseBlob& blob) {
  platform::setDrawRotation(0);
  platform::setDrawScale(blob.scale, blob.scale);
  const std::vector<platform::HitTag> hits = platform::hitTestImage(
      imgCollider, static_cast<float>(trunc(blob.x)), static_cast<float>(trunc(blob.y)), 0, LAYER_PLAY, 0);
  platform::setDrawScale(1, 1);
  if (hits.empty()) return;
  blob.Status = BLOB_BURNING;
  ++numBurningBlobs;
  ++numBlobsKilled;
  blob.deathTime = ticks + deathTicks;
  // Rebuilt at once, so blobs later in the same Update pass can catch fire from this one in the
  // same step.
  refreshCollisionLayer();
  for (platform::HitTag tag : hits) {
    const tCurseBlob* other = blobOf(tag);
    if (!other || other->Status != BLOB_BURNING) continue;
    if (electric) electric->add(other->blobID, trunc(other->x), trunc(other->y), trunc(blob.x), trunc(blob.y));
    playRandomly(sound, "sndArc", platform::randomIntBetween(0, 2), 0.5f);
  }
  // A goal of zero never reaches goalPercent.
  if (progress && blobsRequired > 0) {
    progress->setProgress(goalPercent(static_cast<float>(numBlobsKilled), static_cast<float>(blobsRequired)), 0);
  }
}

// The layer is cleared even when not playing, so nothing can ignite until play starts.
void tCurseBlobs::refreshCollisionLayer() {
  platform::clearHitLayers(LAYER_PLAY);
  if (!playing) return;
  platform::setDrawRotation(0);
  for (const tCurseBlob& b : List) {
    if (b.Status != BLOB_BURNING) continue;
    platform::setDrawScale(b.scale, b.scale);
    platform::hitTestImage(imgCollider, static_cast<float>(trunc(b.x)), static_cast<float>(trunc(b.y)), 0, 0,
                           LAYER_PLAY, b.blobID);
  }
  platform::setDrawScale(1, 1);
}

// Counters are zeroed after createBlobs, whose adds would otherwise raise numSpellBlobs.
void tCurseBlobs::restart() {
  createBlobs(totalBlobs);
  numBlobsKilled = 0;
  numBurningBlobs = 0;
  numDyingBlobs = 0;
  numSpellBlobs = 0;
  refreshCollisionLayer();
}

void tCurseBlobs::finishCopies() {
  turned_.finishAhead();
  burning_.finishAhead();
}

// Only blobs at exactly blobSize or kBurningSize use cached turned copies; swelling and dying
// sizes are drawn directly. Alight blobs flicker in alpha between 0.75 and 1 each frame.
void tCurseBlobs::Draw(const platform::ImagePtr& glow, const level::tElectricParameters& colour) const {
  const float fade = fader ? fader->alpha : 1.0f;
  platform::setBlendMode(platform::BlendMode::Light);
  ui::beginHolder("the drifting blobs", {}, fade);
  for (const tCurseBlob& b : List) {
    const bool alight = b.Status != BLOB_DRIFTING;
    platform::setDrawRotation(b.angle);
    platform::setDrawScale(b.scale, b.scale);
    platform::setDrawColor(255, 255, 160);
    platform::setDrawAlpha(b.alpha * fade * (alight ? platform::randomFloatBetween(0.75f, 1) : 1.0f));
    if (b.scale == blobSize || b.scale == kBurningSize) {
      copiesAt(b.scale).draw(imgCurseBlob, b.x, b.y, b.Frame, b.angle, b.scale);
      ui::recordPiece(imgCurseBlob, b.Frame, b.x, b.y);
    } else {
      ui::drawPiece(imgCurseBlob, b.x, b.y, b.Frame);
    }
    if (!alight) continue;
    platform::setDrawRotation(0);
    platform::setDrawAlpha(b.alpha * fade * platform::randomFloatBetween(0.75f, 1));
    platform::setDrawColor(colour.RED, colour.Green, colour.Blue);
    if (b.isSpell && glow) platform::drawImage(glow, b.x, b.y, 0);
  }
  ui::endHolder();
  // Puts back the default blend, rotation, scale, colour and alpha, so later drawing does not
  // inherit a blob's state.
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawScale(1, 1);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(1);
}

void checkCurseSection(const std::vector<std::string>& lines, std::string_view file) {
  level::tLevelSections(lines, std::string(file)).require("CUSTOM");
}

namespace {
// Every blob is drawn at its size, and blobs that touch when a cast sets them alight make an arc
// between every two of them: their count and size together are held at the hang line.
const level::tClash kPastTheHangLine = level::declareClash({"NUMBLOBS", "BLOBSIZE", level::tRefusal::Hang});
}  // namespace

// For size 1 in an 800×600 frame, the insets are 64, giving 672 by 440. The reach is 80, so
// pi·6400/295680 ≈ 0.068. The result is capped at 1, and each side is at least 1.
double curseTouching(double size, int frameWidth, int frameHeight) {
  // The box blob centres keep to (setBox), and the disc about a burning blob (size 1) that a
  // drifting one of `size` touches: the collider's radius is 40 pixels a unit of size.
  constexpr double kColliderRadius = 40;
  const double insets = kBorderTile * size;
  const double width = std::max(frameWidth - 64 - insets, 1.0), height = std::max(frameHeight - 96 - insets, 1.0);
  const double reach = kColliderRadius * (1 + std::fabs(size));
  return std::min(1.0, std::numbers::pi * reach * reach / (width * height));
}

// For 100 blobs of size 1, drifting costs 2.5 + 100·(0.0025 + 0.05·0.75) = 6.5. A cast with
// touching 0.068 gives arcs = 100 + 4950·0.068 ≈ 437, then 2.5 + 2 + 437·0.0375 ≈ 20.9.
double curseFrameMs(int blobs, double size, bool cast, double touching) {
  constexpr double kFrameMs = 2.5, kBurningBlobMs = 0.02, kArcMs = 0.0055, kDriftingBlobMs = 0.0025;
  constexpr double kToSizeOne = 0.032, kToTheScreen = 0.021;  // an arc's glows, ms a unit of size squared
  constexpr double kMirrored = 3.7;                           // the glows turned as they are drawn
  constexpr double kDrifting = 0.05, kScreenCover = 110;      // a drifting blob, ms a unit of size squared
  const double n = std::max(blobs, 0);
  const double cover = size * size;
  // The cover beyond 0.25 is clamped, so blobs of size 0.5 or under cost only kDriftingBlobMs
  // each.
  const double drifting = kFrameMs + n * (kDriftingBlobMs + kDrifting * std::clamp(cover - 0.25, 0.0, kScreenCover));
  if (!cast) return drifting;
  // Each blob catches fire from one blob at least (the spell's among them), and from every other
  // burning blob it touches then: at most every pair that touches.
  const double arcs = n + n * (n - 1) / 2 * std::clamp(touching, 0.0, 1.0);
  const double glows = kToSizeOne * std::min(cover, 1.0) + kToTheScreen * std::clamp(cover - 1, 0.0, 3.0);
  return std::max(drifting, kFrameMs + n * kBurningBlobMs + arcs * (kArcMs + (size < 0 ? kMirrored : 1) * glows));
}

std::string checkCurseValues(const level::tLevelParameters& parameters) {
  const level::tCurseParameters& p = parameters.curse;
  const std::pair<std::string_view, double> values[] = {
      {"NUMBLOBS", p.numCurseBlobs},
      {"PERCENTREQUIRED", p.percentRequired},
      {"SPELLCASTS", p.spellCastsRemaining},
      {"MINSPEED", p.minSpeed},
      {"MAXSPEED", p.maxSpeed},
      {"DEATHTIME", p.deathTime / 10.0},
      {"BLOBSIZE", p.blobsize},
  };
  // Returns the first value out of range; DEATHTIME is range-checked after dividing by 10.
  for (const auto& [key, value] : values) {
    if (std::string problem = level::rangeProblem(key, value); !problem.empty()) return problem;
  }
  // A level won or lost before the first cast never draws its arcs.
  const bool cast =
      static_cast<int>(static_cast<float>(p.numCurseBlobs) * p.percentRequired) >= 1 && p.spellCastsRemaining >= 1;
  const level::tFrameParameters& frame = parameters.gameFrame;
  const double touching = curseTouching(p.blobsize, frame.Width, frame.Height);
  if (const double ms = curseFrameMs(p.numCurseBlobs, p.blobsize, cast, touching); ms > kCurseFrameMs) {
    // When the cast estimate equals the drift-only one, the drifting term dominated, and the
    // message blames drawing rather than a cast.
    const bool drawing = ms == curseFrameMs(p.numCurseBlobs, p.blobsize, false, touching);
    char text[160];
    std::snprintf(text, sizeof text,
                  " is %d with %s %g: %s would take about %.0f ms a frame, past %.0f: ", p.numCurseBlobs,
                  parameters.where(kPastTheHangLine.with).c_str(), static_cast<double>(p.blobsize),
                  drawing ? "drawing them" : "a cast among them all", ms, kCurseFrameMs);
    // The message starts with where the level sets the clashing key, followed by the counts and
    // times written above.
    return kPastTheHangLine.refusal(parameters.where(kPastTheHangLine.key) + text);
  }
  return {};
}

}  // namespace games
