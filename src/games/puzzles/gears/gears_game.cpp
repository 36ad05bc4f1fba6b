/*
 * Runs the gears puzzle level: Load parses and checks the level's layout, buildLevel builds and
 * shuffles the board, and then each frame updateKind advances sounds, board, clicks and the win
 * animation by stage, while drawKind paints the board, the win picture and the carried cog by
 * layer. The board (cogs) calls back into the level through its events interface, and
 * chainComplete sets allCogsMatched, which isLevelDone turns into a win. A burnt-out candle turns
 * into a failure instead. The hit layer LAYER_PLAY is rebuilt with each target's tag set to its
 * index in cogs.list, and spindleUnderPointer reads that index back. tStore_Gears snapshots the
 * cog states when it is made and puts them back on retry.
 */
#include "games/puzzles/gears/gears_game.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "services/game_stats.h"
#include "services/globals.h"
#include "platform/stream.h"
#include "level/screen_border.h"
#include "services/game_modes.h"
#include "services/player.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "audio/sound_banks.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/info_scrolls.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"
#include "ui/background_image.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"
#include "level/pauser.h"
#include "level/weather.h"
#include "level/casual_timer.h"
#include "level/candle_visuals.h"

namespace games {
namespace {

using gears::SpindlePtr;

// Collider scale per cog kind, multiplied by cogs.scale. For example, board scale 0.5 and kind 2
// give 0.5 * 0.6 = 0.3; kinds 4 and 5 share 0.2.
constexpr float kColliderFactor[6] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.2f};

// False when there is no current player, so help-gated steps never happen without one.
bool helpSeen(int id) { return app::currentPlayer && app::currentPlayer->hasHelpEventFired(id) != 0; }

using help::fireHelp;

// True only while the candle exists, has not been lit (not burning) and still has time left.
bool candleWaiting() {
  const auto& candle = level::candleTimer;
  return candle && candle->burning == 0 && candle->timeRemaining > 0;
}

}  // namespace

// ---- Ticker and win animation

bool tGearTicker::update(std::int64_t now) {
  // The first call clicks at once, because nextClickTime starts at 0. Each click cuts the pause by
  // stepSize down to minPause, so with the defaults the gaps are 425, 350, 275, 200, 150, 150 ms.
  if (now < nextClickTime) return false;
  pause = std::max(pause - stepSize, minPause);
  nextClickTime = now + pause;
  return true;
}

std::shared_ptr<tWinAnimation> tWinAnimation::Init(const std::shared_ptr<ui::tScreenFader>& fader,
                                                   const std::string& file, std::uint8_t playOnce, float speed) {
  auto anim = std::make_shared<tWinAnimation>();
  // An empty file name leaves img null: Draw then draws nothing and frameCount reports 6.
  if (!file.empty()) {
    anim->img = platform::loadImageStrip(std::string(app::assetPrefix) + "graphics/" + file, 256, 256, 0, 6);
    // With the handle in the picture's middle, Draw's x and y place the frame's middle.
    if (anim->img) platform::midHandleImage(anim->img);
  }
  anim->playOnce = playOnce;
  anim->animSpeed = speed;
  anim->fader = fader;
  return anim;
}

int tWinAnimation::frameCount() const { return img ? platform::imageFrameCount(img) : 6; }

// frontFrameAlpha climbs by animSpeed each update, and on reaching 1 the front frame advances and
// the fade restarts from 0. At 0.01 that is 100 updates per frame.
void tWinAnimation::Update() {
  if (!animPlaying) return;
  frontFrameAlpha += animSpeed;
  if (frontFrameAlpha < 1) return;
  // Clamped to at least 1 so the modulo below never divides by zero.
  const int count = std::max(frameCount(), 1);
  frontFrameAlpha = 0;
  ++frontFrame;
  // Past the last frame: a play-once animation stops holding the last frame on both layers;
  // otherwise it wraps, e.g. with 6 frames, 6 % 6 = 0.
  if (frontFrame > count - 1) {
    if (playOnce == 1) {
      animStop();
      frontFrame = backFrame = count - 1;
      return;
    }
    frontFrame %= count;
  }
  backFrame = frontFrame - 1;
  // On frame 0 a looping animation fades over the last frame (5 into 0 for six frames); a
  // play-once one fades frame 0 over itself.
  if (backFrame < 0) backFrame = playOnce ? frontFrame : count - 1;
}

// Cross-fade: the back frame is drawn at the screen fader's alpha, then the front frame over it at
// frontFrameAlpha times that alpha. Scale and alpha are put back afterwards.
void tWinAnimation::Draw() const {
  if (!img) return;
  const float f = fader ? fader->alpha : 1.0f;
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawScale(scale, scale);
  platform::setDrawAlpha(f);
  ui::beginHolder("the wheel", {}, f);
  ui::drawPiece(img, static_cast<float>(x), static_cast<float>(y), backFrame);
  platform::setDrawAlpha(frontFrameAlpha * f);
  ui::drawPiece(img, static_cast<float>(x), static_cast<float>(y), frontFrame);
  ui::endHolder();
  platform::setDrawScale(1, 1);
  platform::setDrawAlpha(1);
}

// ---- The level

tGearsGame::tGearsGame() : tLevelFrame(kGearsKind) { cogs.events = this; }

// Unhooks the board's back-pointer so it cannot call into a destroyed level.
tGearsGame::~tGearsGame() { cogs.events = nullptr; }

void tGearsGame::Load(int levelNumber) {
  section_ = gears::readGearsSection(level::levelFileLines(levelNumber), level::levelFileName(levelNumber));
  // Any non-empty problem text from the layout check aborts loading with a levelError.
  if (std::string problem = gears::checkGearsLayout(section_); !problem.empty()) throw levelError(problem);
}

// Snapshot for the help highlights. Null spindle entries are skipped; firstCog, lastCog and
// winAnim stay unset or default when absent.
help::tGearsHelpState tGearsGame::helpState() const {
  help::tGearsHelpState s;
  s.imgCog.assign(imgCog.begin(), imgCog.end());
  s.imgSpindle = imgSpindle;
  s.scale = cogs.scale;
  const auto view = [](const gears::spindle& sp) { return help::tSpindleView{sp.x, sp.y, sp.cog}; };
  for (const gears::SpindlePtr& sp : cogs.list)
    if (sp) s.spindles.push_back(view(*sp));
  if (cogs.firstCog) s.firstCog = view(*cogs.firstCog);
  if (cogs.lastCog) s.lastCog = view(*cogs.lastCog);
  if (winAnim)
    s.winAnim = {winAnim->img, static_cast<float>(winAnim->x), static_cast<float>(winAnim->y), winAnim->scale};
  return s;
}

void tGearsGame::loadGraphics() {
  const std::string prefix = std::string(app::assetPrefix) + "graphics/";
  const platform::AutoCentreScope centring(true);
  using platform::ImageFlags;
  const ImageFlags smooth = ImageFlags::Filtered | ImageFlags::Mipmapped;
  // Files cog1 to cog5 fill slots 0 to 4; slot 5 is the handle picture.
  for (int i = 0; i < 5; ++i)
    imgCog[static_cast<std::size_t>(i)] = platform::loadImage(prefix + "cog" + std::to_string(i + 1) + ".png", smooth);
  imgCog[5] = platform::loadImage(prefix + "cog_handle.png", smooth);
  // Frame 0 is the bare spindle drawn on empty spindles, frame 1 the cap drawn over a cog (see
  // drawBoard).
  imgSpindle = platform::loadImageStrip(prefix + "cog_spindle.png", 64, 64, 0, 2);
  // Only the last spindle's kind, when it is 0 to 4, gets a metal picture. This needs cogs.build
  // to have run first; other slots stay null and drawBoard falls back to the plain picture.
  if (cogs.lastCog && cogs.lastCog->cog >= 0 && cogs.lastCog->cog < 5) {
    const int c = cogs.lastCog->cog;
    imgCogMetal[static_cast<std::size_t>(c)] =
        platform::loadImage(prefix + "cog" + std::to_string(c + 1) + "m.png", smooth);
  }
  imgCollider = platform::loadImage(prefix + "cogcollider.png");
}

// Order matters: build sets lastCog before loadGraphics reads it, and the shuffle runs on the
// built board.
void tGearsGame::buildLevel() {
  cogs.build(section_);
  loadGraphics();
  cogs.shuffle();
  const level::tGearsParameters& p = values().gears;
  // The win picture takes the background's fader, so it fades with the screen.
  winAnim = tWinAnimation::Init(background->fader, p.winAnimFile, p.winAnimPlayOnce, p.winAnimSpeed);
  ui::gui().textbox.setText(30, values().general.levelName);
}

void tGearsGame::refreshCollisionLayer() {
  // Cleared first so no stale targets survive. Outside play, or with the board hidden, the layer
  // stays empty and clicks hit nothing.
  platform::clearHitLayers(LAYER_PLAY);
  if (tLevelFrame::levelStatus != app::LEVEL_PLAYING || !cogs.visible) return;
  if (!mouse.cogHeld) {
    for (std::size_t i = 0; i < cogs.list.size(); ++i) {
      const gears::spindle& s = *cogs.list[i];
      // Empty spindles (cog -1) get no target, so without a cog in hand only cogs can be clicked.
      if (s.cog < 0 || s.cog > 5) continue;
      const float k = cogs.scale * kColliderFactor[s.cog];
      platform::setDrawScale(k, k);
      platform::setDrawRotation(static_cast<float>(s.angle));
      platform::hitTestImage(imgCollider, static_cast<float>(s.x), static_cast<float>(s.y), 0, 0, LAYER_PLAY,
                             static_cast<platform::HitTag>(i));
    }
  } else {
    // With a cog in the hand only the empty spindles are targets, enlarged.
    platform::setDrawScale(cogs.scale * 3, cogs.scale * 3);
    for (std::size_t i = 0; i < cogs.list.size(); ++i) {
      const SpindlePtr& s = cogs.list[i];
      // Occupied spindles and the two end spindles are never drop targets.
      if (s->hasCog() || s == cogs.firstCog || s == cogs.lastCog) continue;
      platform::setDrawRotation(static_cast<float>(s->angle));
      platform::hitTestImage(imgSpindle, static_cast<float>(s->x), static_cast<float>(s->y), 0, 0, LAYER_PLAY,
                             static_cast<platform::HitTag>(i));
    }
  }
  // Restores the shared draw state that the hit shapes changed.
  platform::setDrawRotation(0);
  platform::setDrawScale(1, 1);
}

SpindlePtr tGearsGame::spindleUnderPointer() const {
  const auto hits = platform::probePointer(LAYER_PLAY);
  // The first hit's tag is an index into cogs.list. A miss, or a tag outside the list, gives null.
  if (hits.empty() || hits.front() < 0 || static_cast<std::size_t>(hits.front()) >= cogs.list.size()) return nullptr;
  return cogs.list[static_cast<std::size_t>(hits.front())];
}

void tGearsGame::playSound(const char* field, float volume, float rate) {
  // Plays nothing when there is no sound object or bank.
  if (sound && sound->bank) sound->playSnd(sound->bank->snd(field), volume, rate);
}

void tGearsGame::cogPickedUp() {
  // Lights the not-yet-lit candle only if the drop help has already fired. The pick-up help fires
  // every time.
  if (candleWaiting() && helpSeen(gears::HELP_COG_DROPPED)) level::candleTimer->light(0);
  fireHelp(gears::HELP_COG_PICKED_UP, 0);
}

void tGearsGame::cogDropped() {
  // Lights on a drop once the pick-up help has fired, also for a relaxed player. The null check
  // matters in that case, and the relaxed player gets the offset help id.
  if ((candleWaiting() || level::relaxedPlayer()) && helpSeen(gears::HELP_COG_PICKED_UP)) {
    if (level::candleTimer) level::candleTimer->light(0);
    fireHelp((level::relaxedPlayer() ? help::HELP_RELAXED_OFFSET : 0) + gears::HELP_COG_DROPPED, 0);
  }
}

void tGearsGame::cogStuck() { fireHelp(gears::HELP_COG_STUCK, 1); }

void tGearsGame::isLevelDone() {
  if (tLevelFrame::levelStatus != app::LEVEL_PLAYING) return;
  auto& candle = *level::candleTimer;
  // The candle is checked first, so running out of time fails the level even if the chain was
  // completed this frame. A negative remainder is clamped to 0.
  if (candle.burning && candle.timeRemaining <= 0) {
    candle.timeRemaining = 0;
    levelFailed(FAIL_OUT_OF_TIME);
  } else if (allCogsMatched == 1) {
    levelComplete();
  }
}

void tGearsGame::levelComplete() {
  // The base handling runs first, then the candle is put out and marked complete.
  tLevelFrame::levelComplete();
  if (level::candleTimer) {
    level::candleTimer->extinguish();
    level::candleTimer->levelStatus = app::LEVEL_COMPLETE;
  }
  // A fresh ticker has nextClickTime 0, so clicking starts on the next Banks step.
  gearTicker = std::make_shared<tGearTicker>();
  // The turning loop starts silent; the bank swells it step by step.
  if (sound && sound->bank && sound->bank->hasChan("chanGearTurn"))
    sound->bank->chan("chanGearTurn").play(sound->bank->snd("sndGearTurn"), 0, 1.0f);
  if (winAnim) winAnim->animStart();
}

void tGearsGame::onLevelEnded() {
  platform::clearHitLayers(LAYER_PLAY);
  // A cog in the hand is dropped from it; Try Again gives it back to its starting spindle.
  mouse.cogHeld = nullptr;
  mouse.cogOver = nullptr;
  mouse.spindleOver = nullptr;
}

// One stage per call. The ticker stays null until a win, so no clicks sound before it. Clicks vary
// at random in volume (0.8 to 1) and rate (0.98 to 1.02). A left click is acted on only while the
// fader is idle (status 0), whereas hover is checked every frame. Both read the hit layer built by
// refreshCollisionLayer.
void tGearsGame::updateKind(int stage) {
  switch (static_cast<GearsStep>(stage)) {
    case GearsStep::Banks:
      if (sound && sound->bank) sound->bank->updateGears();
      if (gearTicker && gearTicker->update(platform::millisecondsSinceStart()))
        playSound("sndGearClick", platform::randomFloatBetween(0.8f, 1.0f), platform::randomFloatBetween(0.98f, 1.02f));
      break;
    case GearsStep::Board:
      cogs.update(mouse);
      // After cogs.update, the carried cog follows the pointer; drawCogHeld draws it there.
      mouse.updateCogHeldPos(platform::mouseX(), platform::mouseY());
      break;
    case GearsStep::Clicks: {
      const bool clicked = ui::gui().leftClicked();
      if (clicked && background->fader->status == 0) mouse.clickCheck(cogs, spindleUnderPointer());
      mouse.hoverCheck(spindleUnderPointer());
      break;
    }
    case GearsStep::WinAnimation:
      if (winAnim) winAnim->Update();
      break;
  }
}

namespace {

// The farthest a frame's opaque pixels (alpha 128 or more) lie from the image's handle.
float sweptRadius(const platform::ImagePtr& img, int frame) {
  // Measured once per picture and frame (an entry whose picture has gone is measured again).
  struct Known {
    std::weak_ptr<platform::Image> image;
    float radius = 0;
  };
  static std::map<std::pair<const void*, int>, Known> known;
  const auto key = std::pair{static_cast<const void*>(img.get()), frame};
  // The weak pointer must still lock to this same image, so a new picture reusing a freed address
  // is measured afresh.
  if (const auto at = known.find(key); at != known.end() && at->second.image.lock() == img) return at->second.radius;
  float farthest = 0;
  // Out-of-range frames measure 0, and that 0 is cached too.
  if (frame >= 0 && frame < img->frameCount()) {
    const platform::Pixmap& pixels = img->framePixels(frame);
    const float hx = img->handleX(), hy = img->handleY();
    // Alpha is the top byte, and distance runs from each pixel's centre. For example, with the
    // handle at (32, 32), an opaque pixel at (63, 32) lies 31.5 away.
    for (int v = 0; v < pixels.height(); ++v)
      for (int u = 0; u < pixels.width(); ++u)
        if ((pixels.pixel(u, v) >> 24) >= 128)
          farthest =
              std::max(farthest, std::hypot(static_cast<float>(u) + 0.5f - hx, static_cast<float>(v) + 0.5f - hy));
  }
  known[key] = {img, farthest};
  return farthest;
}

}  // namespace

// Three passes over the spindles: all cog shadows first so they sit under everything, then empty
// spindles, then cogs with caps. Each pass sets its own colour and alpha from the fader.
void tGearsGame::drawBoard() const {
  const float f = background->fader->alpha;
  platform::setDrawScale(cogs.scale, cogs.scale);
  platform::setBlendMode(platform::BlendMode::Alpha);
  auto cogPicture = [&](const gears::spindle& s) {
    // The metal picture is used only on the last spindle and only when it was loaded.
    const bool metal =
        cogs.lastCog.get() == &s && s.cog >= 0 && s.cog < 5 && imgCogMetal[static_cast<std::size_t>(s.cog)];
    return metal ? imgCogMetal[static_cast<std::size_t>(s.cog)] : imgCog[static_cast<std::size_t>(s.cog)];
  };
  auto glow = [&](const platform::ImagePtr& img, const gears::spindle& s, int frame) {
    // An additive yellow copy at highlightAlpha; zero or below draws nothing. Colour and blend are
    // restored afterwards.
    if (s.highlightAlpha <= 0) return;
    platform::setBlendMode(platform::BlendMode::Light);
    platform::setDrawAlpha(s.highlightAlpha);
    platform::setDrawColor(255, 255, 0);
    platform::drawImage(img, static_cast<float>(s.x), static_cast<float>(s.y), frame);
    platform::setDrawColor(255, 255, 255);
    platform::setBlendMode(platform::BlendMode::Alpha);
  };
  // For the drawn record: the square around the circle a turning picture sweeps.
  auto recordTurning = [&](const platform::ImagePtr& img, const gears::spindle& s, int frame) {
    if (!ui::recordingDrawing() || !img) return;
    // For example, a swept radius of 100 pixels at scale 0.5 records the box 50 either side of the
    // spindle.
    const float r = sweptRadius(img, frame) * static_cast<float>(cogs.scale);
    const float x = static_cast<float>(s.x), y = static_cast<float>(s.y);
    if (r > 0) ui::recordBox({x - r, y - r, x + r, y + r});
  };
  ui::beginHolder("the board", {}, f);
  // Shadows.
  platform::setDrawColor(0, 0, 0);
  for (const SpindlePtr& s : cogs.list) {
    // Shadows sit 5 units down-right at 80% of the fader times the cog's own alpha.
    if (!s->hasCog() || s->cog > 5) continue;
    platform::setDrawRotation(static_cast<float>(s->angle));
    platform::setDrawAlpha(f * 0.8f * s->alpha);
    platform::drawImage(imgCog[static_cast<std::size_t>(s->cog)], static_cast<float>(s->x + 5),
                        static_cast<float>(s->y + 5));
  }
  // Empty spindles.
  for (const SpindlePtr& s : cogs.list) {
    if (s->hasCog()) continue;
    platform::setDrawRotation(static_cast<float>(s->angle));
    platform::setDrawColor(0, 0, 0);
    platform::setDrawAlpha(f * 0.8f);
    platform::drawImage(imgSpindle, static_cast<float>(s->x + 2), static_cast<float>(s->y + 2), 0);
    platform::setDrawColor(255, 255, 255);
    platform::setDrawAlpha(f);
    platform::drawImage(imgSpindle, static_cast<float>(s->x), static_cast<float>(s->y), 0);
    recordTurning(imgSpindle, *s, 0);
    glow(imgSpindle, *s, 0);
  }
  // Cogs with their caps.
  for (const SpindlePtr& s : cogs.list) {
    if (!s->hasCog() || s->cog > 5) continue;
    platform::setDrawRotation(static_cast<float>(s->angle));
    platform::setDrawColor(255, 255, 255);
    platform::setDrawAlpha(f * s->alpha);
    platform::drawImage(cogPicture(*s), static_cast<float>(s->x), static_cast<float>(s->y));
    recordTurning(cogPicture(*s), *s, 0);
    // The glow always uses the plain cog outline, even over a metal cog.
    glow(imgCog[static_cast<std::size_t>(s->cog)], *s, 0);
    // Cap frame 1 goes only on kinds below COG_HANDLE, so the handle gets no cap.
    if (s->cog < gears::COG_HANDLE) {
      platform::setDrawColor(0, 0, 0);
      platform::setDrawAlpha(f * 0.8f * s->alpha);
      platform::drawImage(imgSpindle, static_cast<float>(s->x + 2), static_cast<float>(s->y + 2), 1);
      platform::setDrawColor(255, 255, 255);
      platform::setDrawAlpha(f * s->alpha);
      platform::drawImage(imgSpindle, static_cast<float>(s->x), static_cast<float>(s->y), 1);
    }
  }
  ui::endHolder();
  platform::setDrawRotation(0);
  platform::setDrawScale(1, 1);
  platform::setDrawAlpha(1);
  platform::setDrawColor(255, 255, 255);
}

void tGearsGame::drawCogHeld() const {
  // The carried cog is drawn half-transparent and unrotated at cogHeldX and cogHeldY, which the
  // Board stage updates.
  if (!mouse.cogHeld || mouse.cogHeld->cog < 0 || mouse.cogHeld->cog > 5) return;
  platform::setDrawScale(cogs.scale, cogs.scale);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(0.5f * background->fader->alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::drawImage(imgCog[static_cast<std::size_t>(mouse.cogHeld->cog)], mouse.cogHeldX, mouse.cogHeldY);
  platform::setDrawScale(1, 1);
  platform::setDrawAlpha(1);
}

void tGearsGame::drawKind(int layer) {
  switch (static_cast<GearsLayer>(layer)) {
    case GearsLayer::Board:
      drawBoard();
      break;
    case GearsLayer::WinAnimation:
      if (winAnim) winAnim->Draw();
      break;
    case GearsLayer::HeldCog:
      drawCogHeld();
      break;
  }
}

// ---- Retry

tStore_Gears::tStore_Gears(tGearsGame& game) : game_(game) { backup(); }

// Whatever the board holds when the store is made becomes the retry state.
void tStore_Gears::backup() { List = game_.cogs.cogStates(); }

void tStore_Gears::Reset() {
  // Also drops any held cog and stops the ticker; the win picture is stopped and rewound to frame
  // 0 with no fade.
  game_.cogs.setCogStates(List);
  // The win flag goes with the board: a retry never hands out a win.
  game_.allCogsMatched = 0;
  game_.gearTicker = nullptr;
  game_.mouse.cogHeld = nullptr;
  if (game_.winAnim) {
    game_.winAnim->animStop();
    game_.winAnim->frontFrame = game_.winAnim->backFrame = 0;
    game_.winAnim->frontFrameAlpha = 0;
  }
}

std::shared_ptr<app::tLevelScreen> makeGearsLevel() { return std::make_shared<tGearsGame>(); }

std::shared_ptr<tStore> tGearsGame::makeStore() { return std::make_shared<tStore_Gears>(*this); }

}  // namespace games
