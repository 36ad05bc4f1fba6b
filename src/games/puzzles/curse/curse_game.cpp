/*
 * The curse level's screen: it builds the blob field, arcs, progress gauge, wands and lens flare
 * inside the screen border, then steps them in stages and draws them in two layers. On each step
 * the Time stage copies the frame timer's tick and the playing state into the blob field before
 * the Blobs stage updates it. In the Blobs stage the mouse handler casts a spell blob on a left
 * click inside the border. isLevelDone decides the outcome from the kills, the candle's time and
 * the wands left.
 */
#include "games/puzzles/curse/curse_game.h"

#include <cmath>

#include "services/globals.h"
#include "audio/audio.h"
#include "audio/sound_banks.h"
#include "games/puzzles/level_progress.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/electric.h"
#include "level/lens_flare.h"
#include "level/screen_border.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/text.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "ui/background_image.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/mouse_pointer.h"

namespace games {

namespace {

// Sent to the help system on each cast.
constexpr int kCastEvent = 461;
// How far, in pixels, the mouse must move from where it stood when the level was built before the
// candle lights by itself: from (100, 100) to (190, 160) is about 108.2, so the candle lights.
constexpr int kCandleStartDistance = 100;

}  // namespace

tCurseGame::tCurseGame() : tLevelFrame(kCurseKind) { failedTextScale = 0.6f; }

void tCurseGame::checkParameters(const level::tLevelParameters& parameters) const {
  if (std::string problem = checkCurseValues(parameters); !problem.empty()) throw levelError(problem);
}

void tCurseGame::Load(int levelNumber) {
  checkCurseSection(level::levelFileLines(levelNumber), level::levelFileName(levelNumber));
}

// The blob field is given its electric effect, gauge and sound before createBlobs fills it; the
// arcs' glows are made at eight times the blob size, and the box is the border's rectangle cut to
// whole pixels.
void tCurseGame::buildLevel() {
  const level::tCurseParameters& p = values().curse;
  const auto& fader = background->fader;
  electric = level::tElectric::Init(p.blobsize * 8, fader);
  progress = tLevelProgress::Init(734, 276, fader);
  const int left = static_cast<int>(border->xOrigin);
  const int top = static_cast<int>(border->yOrigin);
  blobs = tCurseBlobs::Init(fader, left, top, static_cast<int>(border->xOrigin + border->Width),
                            static_cast<int>(border->yOrigin + border->Height), p);
  blobs->electric = electric;
  blobs->progress = progress;
  blobs->sound = sound;
  blobs->createBlobs(p.numCurseBlobs);
  spellsRemaining = tWands::Init(p.spellCastsRemaining, fader);
  lensFlare = level::tLensFlare::Init(fader, border->centreX, border->centreY);
  setMouseStartPos();
}

void tCurseGame::setMouseStartPos() {
  xMouseStart = platform::truncateToInt(platform::mouseX());
  yMouseStart = platform::truncateToInt(platform::mouseY());
}

// Nothing happens without a candle, outside play, or once the candle burns.
void tCurseGame::checkMouseMoved() {
  level::tCandleTimer* candle = level::candleTimer.get();
  if (!candle || !playing() || candle->burning) return;
  const double dx = platform::mouseX() - xMouseStart;
  const double dy = platform::mouseY() - yMouseStart;
  if (std::sqrt(dx * dx + dy * dy) > kCandleStartDistance) candle->light(0);
}

// Time must run before Blobs in a step, so that the field moves and burns with the current tick
// and playing state; the sound bank hears the number of burning blobs after each update.
void tCurseGame::updateKind(int stage) {
  switch (static_cast<CurseStep>(stage)) {
    case CurseStep::Time:
      blobs->ticks = app::frameTimer().ticks();
      blobs->playing = playing();
      checkMouseMoved();
      break;
    case CurseStep::Wands: {
      tWands::tStep step;
      step.playing = playing();
      step.overGadget = ui::gui().parser.hoverGadgetType != ui::GadgetKind::None;
      step.inside = mouse.isInsideBorder(*this);
      step.reactionRunning = blobs->reactionRunning();
      spellsRemaining->Update(step);
      break;
    }
    case CurseStep::Blobs:
      blobs->Update();
      mouse.Update(*this);
      lensFlare->Update();
      electric->Update();
      if (sound && sound->bank) sound->bank->updateCurse(blobs->numBurningBlobs);
      break;
    case CurseStep::Gauge:
      progress->Update();
      break;
  }
}

// A win is tested first, so a field that reaches its goal on the step the candle runs out still
// counts as won. The curse fails only with no wands, blobs left and no reaction running, so a
// chain still burning after the last cast can yet win.
void tCurseGame::isLevelDone() {
  const level::tCandleTimer& candle = *level::candleTimer;
  if (blobs->numBlobsKilled >= blobs->blobsRequired) {
    blobs->killAllBlobs();
    levelComplete();
  } else if (candle.timeRemaining <= 0) {  // lit or not: a candle of no time cannot be lit
    levelFailed(FAIL_OUT_OF_TIME);
  } else if (spellsRemaining->numWands <= 0 && !blobs->List.empty() && !blobs->reactionRunning()) {
    levelFailed(FAIL_CURSE);
  }
}

void tCurseGame::levelFailed(int reason) {
  tLevelFrame::levelFailed(reason);
  if (spellsRemaining->glow) spellsRemaining->glow->softkill();
  ui::mousePointer().SetStatus(ui::POINTER_ARROW, 1);
}

void tCurseGame::abortGame() {
  tLevelFrame::abortGame();
  if (spellsRemaining) spellsRemaining->canCastSpell = 0;
}

// With playing false the rebuilt play layer registers no burning blobs.
void tCurseGame::onLevelEnded() {
  blobs->playing = false;
  blobs->refreshCollisionLayer();
}

void tCurseGame::refreshHitLayers() {
  blobs->playing = playing();
  blobs->refreshCollisionLayer();
}

// The counters, field, arcs, gauge and wands all go back to the level's start values.
void tCurseGame::restart() {
  blobs->restart();
  electric->List.clear();  // the arcs of the old field's blobs go with them
  progress->setProgress(0, 1);
  spellsRemaining->reset(values().curse.spellCastsRemaining);
}

void tCurseGame::drawKind(int layer) {
  switch (static_cast<CurseLayer>(layer)) {
    case CurseLayer::Blobs:
      blobs->Draw(electric->glow, values().electric);
      electric->Draw();
      lensFlare->Draw();
      break;
    case CurseLayer::Hud:
      progress->Draw();
      spellsRemaining->Draw();
      break;
  }
}

help::tCurseHelpState tCurseGame::helpState() const {
  help::tCurseHelpState state;
  if (border) {
    state.borderX = border->xOrigin;
    state.borderY = border->yOrigin;
    state.borderWidth = border->Width;
    state.borderHeight = border->Height;
  }
  if (progress)
    state.progress = {progress->img, static_cast<float>(progress->x), static_cast<float>(progress->y), progress->scale};
  return state;
}

// The border inset by 16 pixels at the left, right and bottom and by 64 at the top.
bool tCurseGame::tCurseMouseHandler::isInsideBorder(const tCurseGame& game) const {
  const auto& b = *game.border;
  const float x = platform::mouseX();
  const float y = platform::mouseY();
  return x > b.xOrigin + 16 && x < b.xOrigin + b.Width - 16 && y > b.yOrigin + 64 && y < b.yOrigin + b.Height - 16;
}

// The probe uses the mouse position cut to whole pixels; mouseOver is the first tag hit there, or
// -1 if none.
void tCurseGame::tCurseMouseHandler::Update(tCurseGame& game) {
  const float px = static_cast<float>(platform::truncateToInt(platform::mouseX()));
  const float py = static_cast<float>(platform::truncateToInt(platform::mouseY()));
  const std::vector<platform::HitTag> tags = platform::probeRect(px, py, LAYER_PLAY);
  mouseOver = tags.empty() ? -1 : tags.front();
  tWands& wands = *game.spellsRemaining;
  level::tCandleTimer& candle = *level::candleTimer;
  if (!isInsideBorder(game) || ui::gui().parser.hoverGadgetType != ui::GadgetKind::None || !ui::gui().leftClicked() ||
      wands.numWands < 1 || !game.playing() || !wands.canCastSpell || candle.timeRemaining <= 0) {
    return;
  }
  // A cast lights an unlit candle.
  if (!candle.burning) candle.light(0);
  if (game.sound && game.sound->bank && game.sound->bank->hasChan("chanSpellcast")) {
    game.sound->bank->chan("chanSpellcast")
        .play(game.sound->bank->snd("sndSpellcast"), platform::randomFloatBetween(0.75f, 1),
              platform::randomFloatBetween(0.8f, 1.2f));
  }
  game.electric->addSparks(static_cast<int>(px), static_cast<int>(py), 10);
  // The layer is rebuilt at once so the new spell blob is a burning shape on the next blob update.
  game.blobs->add(px, py, true, true);
  game.blobs->refreshCollisionLayer();
  wands.useCharge();
  help::helpSystem().fireEvent(kCastEvent, 0);
}

std::shared_ptr<app::tLevelScreen> makeCurseLevel() { return std::make_shared<tCurseGame>(); }

std::shared_ptr<tStore> tCurseGame::makeStore() { return std::make_shared<tStore_Curse>(*this); }

}  // namespace games
