/*
 * Runs the castle mirror level on top of the common level frame. Load reads the rooms and their
 * beam links, buildLevel loads art, effects and the progress gauge, and Play runs the amulet lock
 * before handing over to tLevelFrame::Play. Each frame, updateKind probes the pointer, animates
 * the current room, retraces its beam with traceBeam and applies clicks, while isLevelDone clears
 * rooms one after another through their faders. subLevel picks the room that current(), drawing
 * and hit testing use, and tStore_Mirror's snapshot lets restoreRooms put every room back for a
 * retry.
 */
#include "games/puzzles/mirrors/mirrors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "services/game_stats.h"
#include "services/globals.h"
#include "audio/audio.h"
#include "audio/sound_banks.h"
#include "games/puzzles/level_progress.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "level/screen_shaker.h"
#include "particles/effect_loader.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "ui/background_image.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "level/pauser.h"
#include "platform/maths.h"
#include "platform/fatal.h"

namespace games {

namespace {

constexpr int kClickEvent = 471;
constexpr int kTeleporterEvent = 472;
constexpr int kPrismEvent = 473;
constexpr int kMachineEvent = 474;
constexpr int kLaserOnDelay = 10;  // frameTimer ticks from a room's start to its beam
constexpr const char* kFriendsCache = "miscdata/friends.bin";

level::tCandleTimer* candle() { return level::candleTimer.get(); }

using help::fireHelp;

void softkill(std::shared_ptr<particles::tlEffect>& effect) {
  if (effect) effect->softkill();
  effect.reset();
}

}  // namespace

// An empty problem string is taken to mean the cache fits. Otherwise every room's links are
// computed from its own tiles, so play never depends on the cache, and the returned text names the
// cache file and the problem.
std::string fitFriendsCache(const std::vector<std::uint8_t>* cache, std::span<tMirrorRoom> rooms) {
  const std::string problem = cache ? readFriendsCache(*cache, rooms) : "it cannot be read";
  if (problem.empty()) return {};
  for (tMirrorRoom& room : rooms) computeFriends(room);
  return std::string(kFriendsCache) + ": " + problem + "; the beam's links are worked out from the rooms.";
}

tMirrors::tMirrors() : tLevelFrame(kMirrorsKind) {}

tMirrors::~tMirrors() = default;

void tMirrors::Load(int levelNumber) {
  std::vector<tMirrorRoom> rooms;
  loadMirrorRooms(level::levelFileLines(levelNumber), rooms, level::levelFileName(levelNumber));
  const auto stream = platform::streamOpenRead(std::string(app::assetPrefix) + kFriendsCache);
  if (const std::string note = fitFriendsCache(stream ? &stream->bytes() : nullptr, rooms); !note.empty()) {
    platform::printError("Quillhaven: Glimmerlore: %s", note.c_str());
  }
  // rooms[i] is read for each grid slot, so the level file must yield at least as many rooms as
  // the grid has. Each room gets one null effect slot per tile, so buildLaser can index glows by
  // tile index.
  for (std::size_t i = 0; i < grid.size(); ++i) {
    grid[i].room = std::move(rooms[i]);
    grid[i].effect.assign(grid[i].room.List.size(), nullptr);
  }
}

void tMirrors::loadGraphics() {
  const std::string prefix = std::string(app::assetPrefix) + "graphics/mirrors/";
  const auto filtered = platform::ImageFlags::Filtered;
  // Each strip gets its handle at its cell's centre (an 88 by 88 mirror cell at 44, 44), so pieces
  // draw centred on a tile's x and y. A strip that fails to load stays null.
  auto strip = [&](const std::string& name, int w, int h, int cells, float hx, float hy, platform::ImageFlags flags) {
    platform::ImagePtr img = platform::loadImageStrip(prefix + name, w, h, 0, cells, flags);
    if (img) img->setHandle(hx, hy);
    return img;
  };
  imgBack_ = strip("floortiles.png", 128, 128, 9, 64, 64, filtered | platform::ImageFlags::Mipmapped);
  imgMirror_ = strip("mirror.png", 88, 88, 16, 44, 44, filtered);
  for (int n = 0; n < 4; ++n) {
    imgTeleporter_[static_cast<std::size_t>(n)] =
        strip("teleporter" + std::to_string(n + 1) + ".png", 88, 90, 16, 44, 45, filtered);
  }
  imgPrism_ = strip("prism.png", 108, 110, 16, 54, 55, filtered);
  imgMine_ = strip("mine.png", 90, 90, 16, 45, 45, filtered);
  imgMineDead_ = strip("minedead.png", 90, 90, 16, 45, 45, filtered);
  imgWall_ = strip("walls.png", 160, 160, 12, 80, 80, filtered);
  imgCannon_ = strip("cannon.png", 108, 104, 16, 54, 52, filtered);
  imgLaser_ = platform::loadImage(prefix + "laser.png", filtered);
  // The beam image is anchored at its left edge, so drawLaser can rotate it about a segment's
  // start and stretch it along the segment.
  if (imgLaser_) imgLaser_->setHandle(0, 32);
  imgNodestar_ = platform::loadImage(prefix + "nodetwinkle.png");
  if (imgNodestar_)
    imgNodestar_->setHandle(static_cast<float>(imgNodestar_->width()) / 2,
                            static_cast<float>(imgNodestar_->height()) / 2);
}

void tMirrors::countMachines() {
  totalMachines = 0;
  // The sum of every room's machines is the denominator for the progress gauge in buildLaser.
  for (const tMirrorGrid& g : grid) totalMachines += g.room.totalNodes;
}

void tMirrors::buildLevel() {
  loadGraphics();
  for (tMirrorGrid& g : grid) {
    g.fader = std::make_shared<ui::tScreenFader>();
    g.laser = tMirrorLaser{};
  }
  countMachines();
  progress = tLevelProgress::Init(734, 276, background->fader);
  particleManager = particles::CreateParticleManager(100);
  particleManager->SetScreenSize(800, 600);
  particleManager->SetOrigin(400, 300, 1);
  particles::SetUpdateFrequency(60);
  library = particles::loadScreenEffects("fx/mirrors.fx");
  shaker = std::make_shared<level::tScreenShaker>();
  // The level's name, weather and frame values are copied here and written back by Play once the
  // amulet lock has run.
  const level::tLevelParameters& p = values();
  tempLevelName = p.general.levelName;
  tempWeatherType = p.general.weatherType;
  tempFrame = p.gameFrame;
  laserHasFire = 0;
}

void tMirrors::initialise() {
  tLevelFrame::initialise();
  // The lock is prepared only when loading left no error.
  if (loadError.empty()) initialiseAmuletLock(*this);
}

int tMirrors::Play() {
  if (loadError.empty()) {
    // Leaving during the lock ends the level at once, without the frame's own Play.
    if (playAmuletLock(*this) == app::LEVEL_ABORTED) {
      levelStatus = app::LEVEL_ABORTED;
      cleanUp();
      return levelStatus;
    }
    level::tLevelParameters& p = values();
    p.general.levelName = tempLevelName;
    p.general.weatherType = tempWeatherType;
    p.gameFrame = tempFrame;
    help::helpSystem().setFader(background->fader);
  }
  return tLevelFrame::Play();
}

void tMirrors::startPlay() {
  subLevel = 0;
  refreshCollisionLayer(true);
  current().fader->fade(0.02f, -0.5f, 1.0f);
  setLevelStartTime(0);
}

void tMirrors::setLevelStartTime(int r) {
  tMirrorGrid& g = grid[static_cast<std::size_t>(r)];
  const int now = app::frameTimer().ticks();
  g.room.levelStartTime = now;
  // The beam comes on kLaserOnDelay ticks later, through updateRoom: a room started at tick 500
  // gets its beam at tick 510.
  g.room.laserOnAt = now + kLaserOnDelay;
  if (g.laser.laserEnd) g.laser.laserEnd->hardkill();
  g.laser.laserEnd.reset();
  values().general.levelName = g.room.levelName;
}

void tMirrors::refreshCollisionLayer(bool on) {
  // The play layer is emptied first, so turning the layer off or ending play leaves no clickable
  // mirror. Each mirror gets a square of 129 scaled units around its centre, tagged with its list
  // index plus one. The mouse handler subtracts the one, so tile 0 has tag 1 and mouseOver 0.
  platform::clearHitLayers(LAYER_PLAY);
  if (!on || !playing()) return;
  const tMirrorRoom& room = current().room;
  platform::setDrawScale(1, 1);
  for (std::size_t i = 0; i < room.List.size(); ++i) {
    const tMirrorTile& t = room.List[i];
    if (t.tileType != MIRRORTILE_MIRROR) continue;
    platform::hitTestRect(t.x - 64 * room.xScale, t.y - 64 * room.yScale, 129 * room.xScale, 129 * room.yScale, 0,
                          LAYER_PLAY, static_cast<platform::HitTag>(i + 1));
  }
}

void tMirrors::refreshHitLayers() { refreshCollisionLayer(playing()); }

void tMirrors::tMirrorMouseHandler::update() {
  // The pointer is truncated to whole pixels before probing. With no tag under it, mouseOver
  // becomes -1; otherwise the first tag found decides.
  const float px = static_cast<float>(platform::truncateToInt(platform::mouseX()));
  const float py = static_cast<float>(platform::truncateToInt(platform::mouseY()));
  const std::vector<platform::HitTag> tags = platform::probeRect(px, py, LAYER_PLAY);
  mouseOver = tags.empty() ? -1 : tags.front() - 1;
}

void tMirrors::playBankSound(const char* field, float volume, float rate) {
  // Silent when the level has no sound or no bank.
  if (sound && sound->bank) sound->playSnd(sound->bank->snd(field), volume, rate);
}

// Turning the beam on resumes the candle, drops the old end effect and clears laserHasFire, so the
// next trace spawns a fresh end. The looping beam sound plays only on a bank that has its channel.
void tMirrors::laserOn() {
  tMirrorGrid& g = current();
  g.laser.isOn = true;
  if (candle()) candle()->setPause(0);
  laserHasFire = 0;
  softkill(g.laser.laserEnd);
  buildLaser();
  playBankSound("sndLaserOn", 1, 1);
  if (sound && sound->bank && sound->bank->hasChan("chanLaser")) {
    sound->bank->chan("chanLaser").play(sound->bank->snd("sndLaser"), 1, 1);
  }
}

// Retracing with the beam off lets buildLaser put out every glow; both beam channels are silenced
// and the end effect fades.
void tMirrors::laserOff() {
  tMirrorGrid& g = current();
  g.laser.isOn = false;
  buildLaser();
  if (sound && sound->bank) {
    for (const char* chan : {"chanLaser", "chanLaserEnd"})
      if (sound->bank->hasChan(chan)) sound->bank->chan(chan).kill();
  }
  if (g.laser.laserEnd) g.laser.laserEnd->softkill();
  playBankSound("sndLaserOff", 1, 1);
}

std::shared_ptr<particles::tlEffect> tMirrors::spawnEffect(const char* name, float x, float y, float sizeX) {
  // Returns null when there is no library or manager, when the library has no effect of that name,
  // or when the copy fails.
  if (!library || !particleManager) return nullptr;
  const auto source = library->GetEffect(name);
  if (!source) return nullptr;
  auto effect = particles::CopyEffect(source, particleManager.get(), 0);
  if (!effect) return nullptr;
  effect->SetPosition(x, y);
  effect->SetSizex(sizeX);
  particleManager->addeffect(effect);
  return effect;
}

void tMirrors::doExplosion(const tMirrorTile& tile) {
  // The explosion is drawn at 1.5 times the room's scale and shakes the screen; its volume and
  // pitch vary at random between 0.8 and 1.
  spawnEffect("explosion", tile.x, tile.y, 1.5f * current().room.xScale);
  shaker->setShake(5);
  playBankSound("sndExplosion", platform::randomFloatBetween(0.8f, 1), platform::randomFloatBetween(0.8f, 1));
}

// Called every frame from updateKind, and also from laserOn and laserOff, so the shown path
// follows the tiles. Teleporter glows are spawned only into empty slots, so a glow is not stacked
// while the beam keeps passing.
void tMirrors::buildLaser() {
  tMirrorGrid& g = current();
  tMirrorRoom& room = g.room;
  tBeamTrace trace = traceBeam(room, g.laser.isOn);
  g.laser.nodeList = std::move(trace.nodes);
  for (const ui::tCoords& c : trace.glowingTeleporters) {
    const std::size_t i = static_cast<std::size_t>(c.y * room.gridWidth + c.x);
    if (!g.effect[i]) g.effect[i] = spawnEffect("teleporter", room.List[i].x, room.List[i].y, room.xScale);
  }
  if (trace.touchedMachine) fireHelp(kMachineEvent);
  // Each machine the trace reports as exploded counts once here. The gauge takes the truncated
  // percentage, so 1 of 3 machines shows 33.
  for (const ui::tCoords& c : trace.exploded) {
    doExplosion(room.at(c.x, c.y));
    ++machinesDestroyed;
    if (progress && totalMachines > 0) {
      progress->setProgress(static_cast<int>(static_cast<double>(machinesDestroyed) / totalMachines * 100), 0);
    }
  }
  if (trace.end) addLaserEndParticles(*trace.end);
  // Glows of teleporters the beam no longer passes go out (also while the beam is off).
  for (std::size_t i = 0; i < room.List.size(); ++i) {
    const tMirrorTile& t = room.List[i];
    // Teleporters stay lit by laserHit and every other tile by laserStopped, which
    // addLaserEndParticles sets on the tile that stops the beam.
    const bool lit = t.tileType == MIRRORTILE_TELEPORTER ? t.laserHit != 0 : t.laserStopped != 0;
    if (!lit) softkill(g.effect[i]);
  }
}

void tMirrors::addLaserEndParticles(const tBeamTrace::End& end) {
  tMirrorGrid& g = current();
  const bool wanted = end.fire;
  // The end effect is replaced only when none exists or when its fire state differs from the
  // trace's. A change of fire swaps the plain end for the fire end, placed at the tip of the last
  // segment: x plus length times cos(angle), y plus length times sin(angle).
  if (!(g.laser.laserEnd && (laserHasFire != 0) == wanted)) {
    softkill(g.laser.laserEnd);
    laserHasFire = wanted ? 1 : 0;
    if (!g.laser.nodeList.empty()) {
      const tLaserNode& last = g.laser.nodeList.back();
      g.laser.laserEnd =
          spawnEffect(wanted ? "laserendfire" : "laserend",
                      static_cast<float>(last.x + last.laserLength * platform::cosDegrees(last.angle)),
                      static_cast<float>(last.y + last.laserLength * platform::sinDegrees(last.angle)), g.room.xScale);
    }
  }
  // The stopping tile is marked on every call, which keeps its glow from being put out by
  // buildLaser's last loop.
  g.room.at(end.tile.x, end.tile.y).laserStopped = 1;
}

void tMirrors::updateLaserEndParticles() {
  tMirrorGrid& g = current();
  auto& end = g.laser.laserEnd;
  if (!end) return;
  const bool hasChan = sound && sound->bank && sound->bank->hasChan("chanLaserEnd");
  // An end that has left the 800 by 600 screen is removed along with its sound. Otherwise its
  // sound is restarted when its channel is idle, and the end follows the tip of the last segment.
  if (end->GetX() < 0 || end->GetX() > 800 || end->GetY() < 0 || end->GetY() > 600) {
    if (hasChan) sound->bank->chan("chanLaserEnd").kill();
    softkill(end);
    return;
  }
  if (g.laser.nodeList.empty()) return;
  if (hasChan && !sound->bank->chan("chanLaserEnd").channel) {
    sound->bank->chan("chanLaserEnd").play(sound->bank->snd("sndLaserEnd"), 1, 1);
  }
  const tLaserNode& last = g.laser.nodeList.back();
  end->SetPosition(static_cast<float>(last.x + last.laserLength * platform::cosDegrees(last.angle)),
                   static_cast<float>(last.y + last.laserLength * platform::sinDegrees(last.angle)));
}

void tMirrors::updateParticleAlpha() {
  // Every effect takes the current room's fader alpha, so glows fade with the room.
  const float alpha = current().fader->alpha;
  for (const auto& effect : particleManager->effects()) {
    if (effect) effect->SetEffectAlpha(alpha);
  }
}

void tMirrors::killParticleEffects() {
  if (particleManager) particleManager->ClearAll();
  // The rooms' references are dropped too, so buildLaser sees empty slots and spawns fresh
  // effects.
  for (tMirrorGrid& g : grid) {
    g.laser.laserEnd.reset();
    for (auto& e : g.effect) e.reset();
  }
}

void tMirrors::updateRoom() {
  tMirrorGrid& g = current();
  tMirrorRoom& room = g.room;
  const int ticks = app::frameTimer().ticks();
  const level::tCandleTimer* c = candle();
  // The beam comes on only while it is off, play goes on and machines remain. The room must also
  // have been started (times above -1), its start delay must have passed and the candle must still
  // have time.
  if (!g.laser.isOn && playing() && room.nodesLeft > 0 && room.levelStartTime > -1 && room.laserOnAt > -1 &&
      ticks >= room.laserOnAt && c && c->timeRemaining > 0) {
    laserOn();
  }
  for (tMirrorTile& t : room.List) {
    if (t.tileType == MIRRORTILE_TELEPORTER) {
      // Animation frames wrap at 16, the cell count of these strips.
      t.teleporterFrame = std::fmod(t.teleporterFrame + 0.2f, 16.0f);
    } else if (t.tileType == MIRRORTILE_MINE) {
      // A dead machine's animation slows by 0.005 a frame until it stops.
      if (t.mineDead) t.mineAnimSpeed = std::max(0.0f, t.mineAnimSpeed - 0.005f);
      t.mineFrame = std::fmod(t.mineFrame + t.mineAnimSpeed, 16.0f);
    } else if (t.tileType == MIRRORTILE_PRISM) {
      t.prismFrame = std::fmod(t.prismFrame + 0.5f, 16.0f);
      // After more than three ticks, a prism rolls a deflection in -2..2 that never repeats the
      // last one. A repeat moves one up and 2 wraps to -2, so a last value of 2 with a roll of 2
      // gives -2.
      if (ticks > t.prismNextChange) {
        t.prismNextChange = ticks + 3;
        int r = platform::randomIntBetween(-2, 2);
        if (r == t.prismRandomiser && ++r > 2) r = -2;
        t.prismRandomiser = r;
        if (t.laserHit) playBankSound("sndBuild", platform::randomFloatBetween(0.7f, 1), 1);
      }
    }
  }
}

void tMirrors::checkmouse() {
  if (!ui::gui().leftClicked() || mouse.mouseOver < 0) return;
  tMirrorRoom& room = current().room;
  // The pointer's index is checked against the current list before use.
  if (static_cast<std::size_t>(mouse.mouseOver) >= room.List.size()) return;
  tMirrorTile& tile = room.List[static_cast<std::size_t>(mouse.mouseOver)];
  if (tile.tileType != MIRRORTILE_MIRROR) return;
  playBankSound("sndBuild", platform::randomFloatBetween(0.75f, 1), platform::randomFloatBetween(0.8f, 1));
  // One click is one step, wrapping at kBeamDirections. The first click while the candle is unlit
  // and still has time lights it.
  tile.mirrorAngle = (tile.mirrorAngle + 1) % kBeamDirections;
  if (level::tCandleTimer* c = candle(); c && !c->burning && c->timeRemaining > 0 && playing()) c->light(0);
  fireHelp(kClickEvent);
}

void tMirrors::updateKind(int stage) {
  // In the room stage, prisms and animations move before the trace and the click comes after it,
  // so a turned mirror is traced on the next frame.
  switch (static_cast<MirrorsStep>(stage)) {
    case MirrorsStep::TileUnderPointer:
      mouse.update();
      break;
    case MirrorsStep::Room:
      updateRoom();
      current().fader->update();
      buildLaser();
      updateLaserEndParticles();
      particleManager->Update();
      updateParticleAlpha();
      checkmouse();
      break;
    case MirrorsStep::Shaker:
      shaker->Update();
      break;
    case MirrorsStep::Gauge:
      progress->Update();
      break;
  }
}

// Fires the teleporter and prism help events when the current room has any of those pieces.
void tMirrors::showHelpSystem() {
  bool teleporter = false, prism = false;
  for (const tMirrorTile& t : current().room.List) {
    teleporter = teleporter || t.tileType == MIRRORTILE_TELEPORTER;
    prism = prism || t.tileType == MIRRORTILE_PRISM;
  }
  if (teleporter) fireHelp(kTeleporterEvent);
  if (prism) fireHelp(kPrismEvent);
}

void tMirrors::isLevelDone() {
  if (!playing()) return;
  level::tCandleTimer* c = candle();
  // Running out of time is checked first; it ends the level as failed, with the time clamped to 0.
  if (c && c->burning && c->timeRemaining <= 0) {
    c->timeRemaining = 0;
    levelFailed(FAIL_OUT_OF_TIME);
    return;
  }
  tMirrorGrid& g = current();
  tMirrorRoom& room = g.room;
  const int ticks = app::frameTimer().ticks();
  // Clearing happens once, guarded by gridDone. The beam stops, clicks are disabled, help events
  // are dropped, the candle pauses and the fade-out is scheduled nextSubLevelDelay ticks on, so a
  // room cleared at tick 1000 starts fading at 1020.
  if (room.gridDone == 0 && room.nodesLeft <= 0) {
    laserOff();
    nextSubLevelAt = ticks + nextSubLevelDelay;
    refreshCollisionLayer(false);
    help::helpSystem().clearEvents();
    room.gridDone = 1;
    if (c) c->setPause(1);
  }
  if (room.gridDone != 1) return;
  if (nextSubLevelAt != -1 && ticks >= nextSubLevelAt) {
    nextSubLevelAt = -1;
    g.fader->fade(0.05f, 1.0f, 0);
  }
  // Nothing more happens until the room has faded fully out. Then the effects go, and either the
  // level is won or the next room starts and fades in.
  if (g.fader->alpha > 0 || nextSubLevelAt != -1) return;
  killParticleEffects();
  // Reaching this on the last room completes the level.
  if (subLevel >= kMirrorRooms - 1) {
    levelComplete();
    return;
  }
  ++subLevel;
  setLevelStartTime(subLevel);
  current().fader->fade(0.05f, 0, 1.0f);
  refreshCollisionLayer(true);
  showHelpSystem();
}

void tMirrors::levelComplete() {
  tLevelFrame::levelComplete();
  platform::clearHitLayers(LAYER_PLAY);
}

// The beam is switched off and clicks are disabled before the frame records the failure.
void tMirrors::levelFailed(int reason) {
  levelStatus = app::LEVEL_FAILED;
  laserOff();
  platform::clearHitLayers(LAYER_PLAY);
  tLevelFrame::levelFailed(reason);
}

void tMirrors::abortGame() {
  levelStatus = app::LEVEL_ABORTED;
  refreshCollisionLayer(false);
  laserOff();
  platform::clearHitLayers(LAYER_LASER);
  tLevelFrame::abortGame();
  // The room fades from whatever alpha it has down to 0.
  current().fader->fade(0.02f, current().fader->alpha, 0);
}

void tMirrors::onLevelEnded() { platform::clearHitLayers(LAYER_PLAY); }

void tMirrors::cleanUp() {
  tLevelFrame::cleanUp();
  killParticleEffects();
  platform::clearHitLayers(LAYER_PLAY | LAYER_LASER);
}

void tMirrors::restoreRooms(const std::array<std::map<std::string, tMirrorTile>, kMirrorRooms>& saved) {
  // A retry follows a loss, which has switched the beam off already.
  current().laser.isOn = false;
  current().laser.nodeList.clear();
  // Every room is reset, not only the current one. Counters and flags go back, start times become
  // -1 so no beam starts until setLevelStartTime, and restorable fields are copied from the
  // snapshot by tileID; tiles missing from it keep their values.
  for (std::size_t r = 0; r < grid.size(); ++r) {
    tMirrorGrid& g = grid[r];
    tMirrorRoom& room = g.room;
    room.gridDone = 0;
    room.nodesLeft = room.totalNodes;
    room.levelStartTime = -1;
    room.laserOnAt = -1;
    for (tMirrorTile& t : room.List) {
      const auto it = saved[r].find(t.tileID);
      if (it == saved[r].end()) continue;
      const tMirrorTile& s = it->second;
      t.teleporterFrame = s.teleporterFrame;
      t.prismFrame = s.prismFrame;
      t.mirrorAngle = s.mirrorAngle;
      t.mineHitDamage = s.mineHitDamage;
      t.mineFrame = s.mineFrame;
      t.mineDead = s.mineDead;
      t.mineAnimSpeed = s.mineAnimSpeed;
      t.friends = s.friends;
    }
    room.resetMirrors();
    // Each room's fader is set to 0, so only room 1, faded in below, is visible.
    g.fader->setFadeValue(0);
  }
  killParticleEffects();
  laserHasFire = 0;
  subLevel = 0;
  nextSubLevelAt = -1;
  levelStatus = app::LEVEL_PLAYING;
  refreshCollisionLayer(true);
  progress->setProgress(0, 1);
  setLevelStartTime(0);
  current().fader->fade(0.02f, 0, 1.0f);
  machinesDestroyed = 0;
}

void tMirrors::drawRoom(const tMirrorGrid& g) {
  const tMirrorRoom& room = g.room;
  const float alpha = g.fader->alpha;
  // A room that has fully faded out draws nothing.
  if (alpha <= 0) return;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(alpha);
  platform::setDrawRotation(0);
  platform::setDrawScale(room.xScale, room.yScale);
  ui::beginHolder("the board", {}, alpha);
  // Floor tiles come first so every piece is drawn over them; a floor frame below 0 leaves the
  // tile bare.
  for (const tMirrorTile& t : room.List) {
    if (t.floorFrame >= 0) ui::drawPiece(imgBack_, t.x, t.y, t.floorFrame);
  }
  for (const tMirrorTile& t : room.List) {
    switch (t.tileType) {
      case MIRRORTILE_MIRROR:
        ui::drawPiece(imgMirror_, t.x, t.y, t.mirrorAngle);
        break;
      case MIRRORTILE_TELEPORTER:
        ui::drawPiece(imgTeleporter_[static_cast<std::size_t>(t.teleporterType & 3)], t.x, t.y,
                      static_cast<int>(t.teleporterFrame));
        break;
      case MIRRORTILE_PRISM:
        ui::drawPiece(imgPrism_, t.x, t.y, static_cast<int>(t.prismFrame));
        break;
      case MIRRORTILE_MINE:
        // Machines are drawn at 1.5 times the room's scale, which is restored for the next tile.
        platform::setDrawScale(1.5f * room.xScale, 1.5f * room.yScale);
        ui::drawPiece(t.mineDead ? imgMineDead_ : imgMine_, t.x, t.y, static_cast<int>(t.mineFrame));
        platform::setDrawScale(room.xScale, room.yScale);
        break;
      case MIRRORTILE_WALL:
        // A wall is drawn twice: first a dark copy at 40 percent of the room's alpha, offset by 8
        // scaled units, then the wall itself in full colour.
        platform::setDrawColor(0, 0, 0);
        platform::setDrawAlpha(0.4f * alpha);
        platform::drawImage(imgWall_, t.x + 8 * room.xScale, t.y + 8 * room.xScale, t.wallType);
        platform::setDrawColor(255, 255, 255);
        platform::setDrawAlpha(alpha);
        platform::drawImage(imgWall_, t.x, t.y, t.wallType);
        break;
      default:
        break;
    }
  }
  const tMirrorTile& cannon = room.at(room.startX, room.startY);
  // The cannon is drawn on its start tile, with its frame taken from the start direction. The beam
  // is drawn after the board's holder closes.
  ui::drawPiece(imgCannon_, cannon.x, cannon.y, room.startDir);
  ui::endHolder();
  drawLaser(g);
  platform::setDrawScale(1, 1);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(1);
}

namespace {

// The run of a beam segment, as wide as its glow, for the drawn record: boxes along it.
void recordBeam(const tLaserNode& n, float half) {
  if (!ui::recordingDrawing()) return;
  const float dx = static_cast<float>(n.endX - n.x), dy = static_cast<float>(n.endY - n.y);
  // Boxes half a glow width apart cover the segment, at least two of them. A 40-unit segment with
  // half 8 gets 5 steps and 6 boxes, at t = 0, 0.2, up to 1.
  const int steps = std::max(1, static_cast<int>(std::hypot(dx, dy) / half));
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const float x = static_cast<float>(n.x) + dx * t, y = static_cast<float>(n.y) + dy * t;
    ui::recordBox({x - half, y - half, x + half, y + half});
  }
}

// The room's tiles, each a tile's spacing wide around its centre.
struct GridBox {
  // Starting from infinite bounds lets the first tile set them. An empty list leaves the box
  // infinite, so no segment is cut.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};
GridBox gridBox(const tMirrorRoom& room) {
  GridBox b;
  const float hx = kMirrorTileSize * room.xScale / 2, hy = kMirrorTileSize * room.yScale / 2;
  for (const tMirrorTile& t : room.List) {
    b = {std::min(b.x0, t.x - hx), std::min(b.y0, t.y - hy), std::max(b.x1, t.x + hx), std::max(b.y1, t.y + hy)};
  }
  return b;
}

// A segment as drawn: one that leaves the board ends at the board's edge.
tLaserNode withinBoard(tLaserNode n, const GridBox& box) {
  // The segment is cut at the first board edge ahead of it, and directions within 1e-4 of an axis
  // skip that edge to avoid dividing by almost zero. For example, a node at x 100 heading at 0
  // degrees with length 500 and a board edge at 400 gets reach 300 and ends at x 400.
  const float c = platform::cosDegrees(n.angle), s = platform::sinDegrees(n.angle);
  float reach = n.laserLength;
  if (c > 1e-4f) reach = std::min(reach, (box.x1 - static_cast<float>(n.x)) / c);
  if (c < -1e-4f) reach = std::min(reach, (box.x0 - static_cast<float>(n.x)) / c);
  if (s > 1e-4f) reach = std::min(reach, (box.y1 - static_cast<float>(n.y)) / s);
  if (s < -1e-4f) reach = std::min(reach, (box.y0 - static_cast<float>(n.y)) / s);
  if (reach >= n.laserLength) return n;
  // A start already past the edge gives a negative reach, which is clamped to a zero-length
  // segment.
  n.laserLength = std::max(0.0f, reach);
  n.endX = platform::truncateToInt(static_cast<float>(n.x) + n.laserLength * c);
  n.endY = platform::truncateToInt(static_cast<float>(n.y) + n.laserLength * s);
  return n;
}

}  // namespace

void tMirrors::drawLaser(const tMirrorGrid& g) {
  const float alpha = g.fader->alpha;
  const tMirrorRoom& room = g.room;
  const GridBox board = gridBox(room);
  platform::setDrawColor(255, 255, 255);
  ui::beginHolder("the beam", {}, alpha);
  // Each segment is drawn as the beam image rotated to its angle and stretched by laserLength/64,
  // with an alpha picked at random each frame. A star is then drawn at its start in the Light
  // blend mode.
  for (const tLaserNode& node : g.laser.nodeList) {
    const tLaserNode n = withinBoard(node, board);
    recordBeam(n, 8 * room.yScale);
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawRotation(n.angle);
    platform::setDrawScale(n.laserLength / 64, room.yScale);
    platform::setDrawAlpha(platform::randomFloatBetween(0.25f, 0.75f) * alpha);
    platform::drawImage(imgLaser_, static_cast<float>(n.x), static_cast<float>(n.y));
    platform::setBlendMode(platform::BlendMode::Light);
    platform::setDrawRotation(0);
    platform::setDrawScale(2 * room.xScale, 2 * room.yScale);
    platform::setDrawAlpha(platform::randomFloatBetween(0.75f, 1) * alpha);
    platform::drawImage(imgNodestar_, static_cast<float>(n.x), static_cast<float>(n.y));
    platform::setDrawScale(1.2f * room.xScale, 1.2f * room.yScale);
    platform::setDrawAlpha(platform::randomFloatBetween(0.75f, 1) * alpha);
    // The end glint marks what the beam meets; a beam leaving the board meets nothing where it is cut.
    if (n.meetsPiece) platform::drawImage(imgNodestar_, static_cast<float>(n.endX), static_cast<float>(n.endY));
  }
  ui::endHolder();
  platform::setDrawRotation(0);
}

void tMirrors::drawKind(int layer) {
  switch (static_cast<MirrorsLayer>(layer)) {
    case MirrorsLayer::Room:
      drawRoom(current());
      if (particleManager) particleManager->DrawParticles(1.0f);
      break;
    case MirrorsLayer::Gauge:
      if (progress) progress->Draw();
      break;
  }
}

// gridarray is indexed [gridx][gridy] and sized width by height. Teleporters with a partner also
// carry the partner's position, and each beam segment adds its end in grid coordinates.
help::tMirrorsHelpState tMirrors::helpState() const {
  help::tMirrorsHelpState state;
  const tMirrorGrid& g = current();
  const tMirrorRoom& room = g.room;
  state.gridWidth = room.gridWidth;
  state.gridHeight = room.gridHeight;
  state.xScale = room.xScale;
  state.yScale = room.yScale;
  state.imgBack = imgBack_;
  state.gridarray.assign(static_cast<std::size_t>(room.gridWidth),
                         std::vector<help::tMirrorTileView>(static_cast<std::size_t>(room.gridHeight)));
  for (const tMirrorTile& t : room.List) {
    help::tMirrorTileView& v = state.gridarray[static_cast<std::size_t>(t.gridx)][static_cast<std::size_t>(t.gridy)];
    v.x = t.x;
    v.y = t.y;
    v.tileType = t.tileType;
    if (t.otherTeleporter) {
      v.otherX = t.otherTeleporter->x;
      v.otherY = t.otherTeleporter->y;
    }
  }
  for (const tLaserNode& n : g.laser.nodeList) {
    state.laserEnds.push_back({static_cast<float>(n.endGridCoords.x), static_cast<float>(n.endGridCoords.y)});
  }
  state.amuletNodes = amuletSockets(*this);
  return state;
}

void tStore_Mirror::backup() {
  // Each room's map is cleared and refilled with a copy of every tile keyed by tileID, so a later
  // backup holds no stale tiles.
  for (std::size_t r = 0; r < game_.grid.size(); ++r) {
    tileState[r].clear();
    for (const tMirrorTile& t : game_.grid[r].room.List) tileState[r][t.tileID] = t;
  }
}

std::shared_ptr<app::tLevelScreen> makeMirrorsLevel() { return std::make_shared<tMirrors>(); }

std::shared_ptr<tStore> tMirrors::makeStore() { return std::make_shared<tStore_Mirror>(*this); }

}  // namespace games
