/*
 * Runs the match-three level screen on top of the level frame. Load places the board, buildLevel
 * creates the chest, shelf, spells, timers and particle managers, and updateKind advances them in
 * fixed stages each frame. The board reports what happens through the nested Events object, which
 * turns each report into sounds, particle effects, floating worth text, coins flying to the chest
 * and help events. When the level stops playing, makeGroatsPermanent banks the chest's takings.
 * The retry hooks beforeBuild and afterBuild reset the timers, shelf, takings and effects around a
 * rebuild.
 */
#include "games/matchthree/match_three.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/game_modes.h"
#include "services/player.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "audio/sound_banks.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/electric.h"
#include "level/casual_timer.h"
#include "level/info_scrolls.h"
#include "level/lens_flare.h"
#include "level/level_parameters.h"
#include "level/retry.h"
#include "level/screen_border.h"
#include "level/screen_shaker.h"
#include "level/weather.h"
#include "particles/effect_loader.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "ui/background_image.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"
#include "ui/number_format.h"
#include "ui/widget_shapes.h"
#include "level/pauser.h"
#include "level/candle_visuals.h"

namespace games {
namespace {

using matchthree::tTile;

using help::fireHelp;

}  // namespace

// What the board tells the screen: sounds, effects, groats, the first-click rule.
class tMatchThree::Events : public matchthree::tBoardEvents {
 public:
  // The level owns this object through events_, so the reference never outlives the level.
  explicit Events(tMatchThree& owner) : m_(owner) {}

  int levelStatus() const override { return m_.levelStatus; }
  // Plays one of three spark variants at a random volume and rate.
  void matchFound() override {
    play("sndSpark", platform::randomIntBetween(0, 2), platform::randomFloatBetween(0.7f, 1),
         platform::randomFloatBetween(0.8f, 1.1f));
  }
  void removalStarted() override {
    if (m_.tip) m_.tip->resetTipTimer(true);
  }
  // In adventure play the first-removal event is shifted by the relaxed offset for relaxed
  // players. The time trial has its own event.
  void removalEvent() override {
    fireHelp(m_.timeTrial() ? HELP_M3_TT_REMOVAL
                            : (level::relaxedPlayer() ? help::HELP_RELAXED_OFFSET : 0) + HELP_M3_FIRST_REMOVAL,
             0);
  }
  // Each cleared tile leaves a dead-tile picture at its drawn position. Plain tiles end in
  // twinkles. Any higher status also chimes and sparks, and a tile holding a groat sends a coin
  // from its target cell to 20 below the chest point and floats its worth, e.g. colour 1 gives
  // "+5".
  void tileCleared(const tTile& cell) override {
    const float scale = static_cast<float>(m_.board.xScale);
    const float x = std::trunc(cell.actualX);
    const float y = std::trunc(cell.actualY);
    m_.deadTiles.Add(x, y, scale, cell.img, cell.frame);
    if (cell.status <= matchthree::STATUS_PLAIN) {
      m_.doEffect("twinkles", x, y);
      return;
    }
    play("sndChime", platform::randomIntBetween(0, 2), platform::randomFloatBetween(0.9f, 1.1f),
         platform::randomFloatBetween(0.99f, 1.01f));
    m_.doEffect("sparks", x, y);
    // groatWorth gives 0 for anything but colours 0-2, so tiles without a groat skip both the coin
    // and the text. The text still shows when there is no chest.
    if (const int value = groatWorth(cell.groatColor); value > 0) {
      if (m_.chest)
        m_.chest->coins.add(static_cast<int>(cell.targetX), static_cast<int>(cell.targetY), m_.chest->x,
                            m_.chest->y + 20, cell.groatColor);
      std::string text = std::to_string(value);
      text.insert(text.begin(), '+');
      m_.floatingText.Add(std::move(text), cell.targetX, cell.targetY, 0.1f, 5.0f);
    }
  }
  // The shards sit at the cell's target position, while the twinkles sit at its drawn position.
  void layerBroken(const tTile& cell, int statusBefore) override {
    const float x = std::trunc(cell.targetX);
    const float y = std::trunc(cell.targetY);
    tBlockParts& parts = m_.blockParticles;
    parts.xScale = static_cast<float>(m_.board.xScale);
    parts.yScale = static_cast<float>(m_.board.yScale);
    // A layer above the enchantment has no picture: it breaks in twinkles alone, without a sound.
    const bool pictured = statusBefore <= matchthree::STATUS_ENCHANTED;
    if (statusBefore == matchthree::STATUS_ENCHANTED) {
      // The enchanted layer breaks into four quarter pieces (frames 0-3) set 16 scaled units from
      // the centre. At xScale 0.5 the offset is 8.
      const float dx = 16 * parts.xScale;
      const float dy = 16 * parts.yScale;
      parts.add(x - dx, y - dy, 0);
      parts.add(x + dx, y - dy, 1);
      parts.add(x - dx, y + dy, 2);
      parts.add(x + dx, y + dy, 3);
    } else if (pictured) {
      // Other pictured layers scatter seven random pieces from frames 4-6, and a chain adds one
      // piece of frame 7.
      for (int i = 0; i < 7; ++i) parts.add(x, y, platform::randomIntBetween(4, 6));
      if (statusBefore == matchthree::STATUS_CHAINED) parts.add(x, y, 7);
    }
    m_.doEffect("twinkles", std::trunc(cell.actualX), std::trunc(cell.actualY));
    if (pictured)
      play(statusBefore == matchthree::STATUS_ENCHANTED ? "sndGlassBreak" : "sndChain", 0,
           platform::randomFloatBetween(0.75f, 1), platform::randomFloatBetween(0.8f, 1.2f));
  }
  void tilesLanded() override { play("sndDrop", 0, platform::randomFloatBetween(0.7f, 1), 1); }
  void swapStarted() override {
    const float volume = platform::randomFloatBetween(0.5f, 0.75f);
    play("sndSwap", 0, volume, platform::randomFloatBetween(0.8f, 1.2f));
  }
  void tileSelected() override { play("sndSelect", 0, 0.75f, 1); }
  void tileDeselected() override { play("sndDeselect", 0, 0.75f, 1); }
  void hintsFlushed() override {
    if (m_.tip) m_.tip->Flush();
  }
  // Applies the first-click rule. The click counts only while playing with valid moves, and either
  // the candle is unlit with time left or the player is relaxed. It starts the time trial's
  // stopwatch, and it lights the candle only once the player has already had a first-removal help
  // event (plain or relaxed).
  void boardClicked() override {
    level::tCandleTimer& candle = *level::candleTimer;
    const bool moves = !m_.board.validMoves.list.empty();
    const bool playing = m_.levelStatus == app::LEVEL_PLAYING;
    const bool relaxed = level::relaxedPlayer();
    if (!((candle.burning == 0 && moves && playing && candle.timeRemaining > 0) || (relaxed && moves && playing))) {
      return;
    }
    if (m_.timeTrial() && level::casualTimer) level::casualTimer->startTimer();
    const app::tPlayer* player = app::currentPlayer.get();
    if (!player) return;
    if (player->hasHelpEventFired(HELP_M3_FIRST_REMOVAL) == 1 ||
        player->hasHelpEventFired(help::HELP_RELAXED_OFFSET + HELP_M3_FIRST_REMOVAL) == 1) {
      candle.light(0);
      if (!m_.timeTrial()) fireHelp((relaxed ? help::HELP_RELAXED_OFFSET : 0) + HELP_M3_CANDLE_LIT, 0);
    }
  }
  void boardLocked() override {
    if (m_.shelf) m_.shelf->deselect();
    ui::mousePointer().SetStatus(ui::POINTER_ARROW, 1);
  }
  // The board counts as fading for as long as the board fader's status is not 0.
  bool boardFading() const override { return m_.fader && m_.fader->status != 0; }
  int tileFrames(int kind) const override {
    // Falls back to 12 frames when the kind is outside the tile pool or its slot holds no picture.
    if (kind < 0 || kind >= static_cast<int>(m_.tilePool.size())) return 12;
    const auto& img = m_.tilePool[static_cast<std::size_t>(kind)];
    return img ? platform::imageFrameCount(img) : 12;
  }

 private:
  // Does nothing when there is no sound object or no bank. `index` picks the variant within the
  // named field.
  void play(const char* field, int index, float volume, float rate) {
    if (!m_.sound || !m_.sound->bank) return;
    m_.sound->playSnd(m_.sound->bank->snd(field, static_cast<std::size_t>(index)), volume, rate);
  }
  tMatchThree& m_;
};

// The board gets a raw pointer to events_, which lives as long as the level.
tMatchThree::tMatchThree() : tLevelFrame(kMatchThreeKind), events_(std::make_unique<Events>(*this)) {
  board.setEvents(events_.get());
  fader = std::make_shared<ui::tScreenFader>();
}

// Members are destroyed in reverse order, so events_ goes before board. Clearing the pointer first
// keeps the board from reaching a freed Events while it is torn down.
tMatchThree::~tMatchThree() { board.setEvents(nullptr); }

// The time trial is the casual game mode.
bool tMatchThree::timeTrial() const { return app::globals().gameMode == app::GAMEMODE_CASUAL; }

int tMatchThree::helpButtonEvent() const { return timeTrial() ? HELP_M3_TT_BUTTON : HELP_M3_BUTTON; }

help::tKeepClear tMatchThree::helpKeepClear() const {
  help::tKeepClear keep;
  std::vector<help::tHelpRect>& cells = keep.board;
  // Each available tile keeps clear a 64 by 64 square, scaled and centred on its target cell. At
  // scale 0.75 that is 48 by 48.
  const float w = static_cast<float>(64 * board.xScale), h = static_cast<float>(64 * board.yScale);
  for (const tTile* t : board.tileList)
    if (t && t->available == 1) cells.push_back({t->targetX - w / 2, t->targetY - h / 2, w, h});
  // The board's frame round its edge: as much of each piece's picture as shows, less
  // the pixel at its rim that the scaled picture blends with what lies beside it (a frame as wide as
  // the play area ends a fraction of a pixel into the side panel).
  if (imgBorder) {
    const float s = static_cast<float>(board.xScale);
    const auto framePieces = [&](float px, float py, const std::vector<int>& frames) {
      for (int frame : frames) {
        const ui::tBox o = ui::opaqueBox(imgBorder, frame);
        if (!o.empty())
          cells.push_back({px + (o.x0 - imgBorder->handleX()) * s + 1, py + (o.y0 - imgBorder->handleY()) * s + 1,
                           (o.x1 - o.x0) * s - 2, (o.y1 - o.y0) * s - 2});
      }
    };
    for (const matchthree::borderTile& piece : board.borderList)
      framePieces(piece.x, piece.y, borderFrames(piece.border, false));
  }
  std::vector<help::tHelpRect>& beside = keep.readable;
  if (level::candleTimer) {
    const ui::tBox c = level::candleTimer->area();
    if (!c.empty()) beside.push_back({c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0});
  }
  // The potion shelf's bottles are clicked too.
  if (shelf && shelf->img) {
    // The shelf picture is placed by its handle at the shelf's fixed point.
    const float s = shelf->scale;
    beside.push_back({tPotionShelf::X - shelf->img->handleX() * s, tPotionShelf::Y - shelf->img->handleY() * s,
                      static_cast<float>(shelf->img->width()) * s, static_cast<float>(shelf->img->height()) * s});
  }
  if (timeTrial()) {
    // The best times with their medals and the stopwatch under them, read throughout the run.
    if (bestTimeIcons) {
      // The region runs from 55 left of the icons and half a spacing above them to the 800 by 600
      // screen's bottom-right corner.
      const float left = static_cast<float>(bestTimeIcons->xPos) - 55;
      const float top = static_cast<float>(bestTimeIcons->yPos - bestTimeIcons->ySpacing / 2);
      beside.push_back({left, top, 800 - left, 600 - top});
    }
    // The Restart button, hidden at the start, shows once the best time is lost: its two caps
    // stand 64 units of its scale either side of its text.
    if (const auto b = ui::gui().button.find(ui::GADGET_RESTART)) {
      const float s = b->scale;
      // Width is the button's text width plus 64 on each side, and height is 58 centred on y. At
      // scale 1 with width 100 that gives a box 228 by 58.
      beside.push_back({b->x - 64 * s, b->y - 29 * s, static_cast<float>(b->width) * s + 128 * s, 58 * s});
    }
  }
  return keep;
}

// Copies the valid swaps, then the grid cell by cell, clamped to the smaller of the board's size
// and the grid's own size so neither is overrun. A negative column count gives an empty grid.
help::tMatchThreeHelpState tMatchThree::helpState() const {
  help::tMatchThreeHelpState s;
  for (const matchthree::tValidMoveData& m : board.validMoves.list)
    s.validMoves.push_back({m.startX, m.startY, m.endX, m.endY});
  const int columns = std::min(board.Width, board.grid.width());
  const int rows = std::min(board.Height, board.grid.rows());
  s.grid.resize(static_cast<std::size_t>(std::max(columns, 0)));
  for (int x = 0; x < columns; ++x) {
    for (int y = 0; y < rows; ++y) {
      const tTile& t = board.grid(x, y);
      s.grid[static_cast<std::size_t>(x)].push_back({t.targetX, t.targetY, t.status});
    }
  }
  for (const tTile* t : board.tileList)
    if (t) s.tileList.push_back({t->targetX, t->targetY, t->status});
  s.xPos = board.xPos;
  s.yPos = board.yPos;
  s.Width = board.Width;
  s.Height = board.Height;
  s.xScale = board.xScale;
  s.yScale = board.yScale;
  return s;
}

void tMatchThree::checkParameters(const level::tLevelParameters& parameters) const {
  matchthree::checkMatchThreeParameters(parameters.matchThree, level::levelFileName(app::gameStats.levelNumber));
}

void tMatchThree::Load(int levelNumber) {
  level::tLevelParameters& p = values();
  // The time trial's frame reaches the screen's right edge: 800 wide where it starts at 0, as the
  // game's files have it, and narrower where a file moves it right, so no frame runs off the screen.
  if (timeTrial()) p.gameFrame.Width = 800 - p.gameFrame.xOrigin;
  board.setParameters(p.matchThree);
  // The board is centred on the frame's middle, 400 for a frame from 0 to 800.
  board.Load(levelNumber, p.gameFrame.xOrigin + p.gameFrame.Width / 2, timeTrial() ? 1 : 2);
  // The frame's position follows wherever the board placed itself.
  xPos = board.xPos;
  yPos = board.yPos;
}

// Graphics must be loaded before the board is built. Groats are hidden only outside the time
// trial.
void tMatchThree::buildLevel() {
  loadGraphics();
  board.buildLevel();
  if (!timeTrial()) board.addGroats();
  ui::loader().setProgress(60);
  const float scale = static_cast<float>(board.xScale);
  highlight = tMatchThreeHighlights::Init(fader, board.Width, board.Height, scale,
                                          [this](int column, int row, tMatchThreeHighlights::Cell& cell) {
                                            // The lookup rejects columns outside the board and
                                            // rows past its height, then any tile that is not
                                            // available or has no picture.
                                            if (column < 0 || column >= board.Width || row >= board.Height)
                                              return false;
                                            const tTile& t = board.grid(column, row);
                                            if (!t.available || t.img < 0) return false;
                                            cell.x = t.targetX;
                                            cell.y = t.targetY;
                                            cell.status = t.status;
                                            return true;
                                          });
  tip = tTipStars::Init(25, fader);
  // The chest and shelf use the background's fader and load pictures only in adventure play.
  chest = tGoldChest::Init(background->fader, !timeTrial());
  spells = tSpells::Init(*this, fader);
  shelf = tPotionShelf::Init(*this, background->fader, !timeTrial());
  // The icons take the shelf, so the shelf has to exist by this line.
  spellicons = tSpellIcons::Init(background->fader, !timeTrial(), *shelf);
  lensFlare = level::tLensFlare::Init(fader, border->centreX, border->centreY);
  level::casualTimer = level::tCasualTimer::Create();
  blockParticles.imgBlockParts = imgBlockParts;
  ui::loader().setProgress(70);
  particleManager = particles::CreateParticleManager(200);
  spellcastManager = particles::CreateParticleManager(100);
  for (const auto& manager : {particleManager, spellcastManager}) {
    // Both managers work in an 800 by 600 screen with the origin at its centre.
    manager->SetScreenSize(800, 600);
    manager->SetOrigin(400, 300, 1);
  }
  spellcastManager->SetIdleTimeLimit(5);
  particles::SetUpdateFrequency(60);
  library = particles::loadScreenEffects("fx/matchthree.fx");
  shaker = std::make_shared<level::tScreenShaker>();
  getCasualTimes();
  if (timeTrial()) {
    bestTimeIcons = tBestTimeIcons::Init(casualAwardTime, app::currentPlayer ? app::currentPlayer->name : "", true);
  }
}

void tMatchThree::startPlay() {
  getCasualTextboxes();
  // The board starts fully visible, and the once-only events are asked for afresh.
  fader->setFadeValue(1.0f);
  eventsFired = 0;
}

void tMatchThree::beginPass() {
  // Nothing is fired during the first 10 ticks of the frame timer.
  if (app::frameTimer().ticks() <= 10) return;
  fireHelp(timeTrial() ? HELP_M3_TT_START : HELP_M3_START, 0);
  fireOptionalEvents();
}

void tMatchThree::checkTileTypes(bool& chained, bool& doubleChained, bool& enchanted) const {
  board.checkTileTypes(chained, doubleChained, enchanted);
}

void tMatchThree::fireOptionalEvents() {
  bool chained = false, doubleChained = false, enchanted = false;
  checkTileTypes(chained, doubleChained, enchanted);
  if (chained) fireHelp(HELP_M3_CHAINED, 0);
  if (doubleChained) fireHelp(HELP_M3_DOUBLE_CHAINED, 0);
  if (enchanted) fireHelp(HELP_M3_ENCHANTED, 0);
}

matchthree::tPointerInput tMatchThree::pointerInput() const {
  matchthree::tPointerInput in;
  in.x = platform::mouseX();
  in.y = platform::mouseY();
  in.leftDown = platform::mouseDown(platform::MouseButton::Left);
  in.leftClicked = ui::gui().leftClicked();
  in.overWidget = ui::gui().parser.hoverGadgetType != ui::GadgetKind::None;
  return in;
}

void tMatchThree::updateKind(int stage) {
  switch (static_cast<MatchThreeStep>(stage)) {
    case MatchThreeStep::ShakerAndFader: {
      shaker->Update();
      // While the board fader runs, the play hit layer is emptied so no tile can be clicked. On
      // the step the fade ends, the board's collision layer is rebuilt.
      const bool wasFading = fader->status != 0;
      fader->update();
      if (fader->status != 0) {
        platform::clearHitLayers(matchthree::LAYER_PLAY);
      } else if (wasFading) {
        board.refreshCollisionLayer();
      }
      break;
    }
    case MatchThreeStep::SwapsAndSpells:
      board.swappedTiles.Update();
      spells->Update();
      spellicons->Update();
      break;
    case MatchThreeStep::Clocks:
      if (timeTrial()) level::casualTimer->Update();
      checkLastMoveTime();
      break;
    case MatchThreeStep::Cells:
      board.fillBlanks(0);
      board.update();
      highlight->Update();
      floatingText.update();
      deadTiles.update();
      blockParticles.update();
      lensFlare->Update();
      break;
    case MatchThreeStep::PointerShelfChest:
      board.mouse.check(board, pointerInput());
      shelf->Update();
      // Order matters: the chest updates, then the coins (an arrival credits the takings and holds
      // the chest open), then the counter steps toward the player's groats plus those takings.
      // With no player the base is 0.
      chest->Update();
      chest->coins.Update(*chest);
      chest->updateCounter(app::currentPlayer ? app::currentPlayer->groats : 0);
      break;
    case MatchThreeStep::Particles:
      particleManager->Update();
      spellcastManager->Update();
      break;
    case MatchThreeStep::Board:
      updateBoard();
      updateCasualTimeDisplays();
      break;
    case MatchThreeStep::BestTimeIcons:
      if (bestTimeIcons) bestTimeIcons->Update();
      break;
  }
}

void tMatchThree::isLevelDone() {
  // Only a level still playing can end here. A burnt-out candle is checked first, so a step that
  // both empties the board and runs out of time counts as failed.
  if (levelStatus != app::LEVEL_PLAYING) return;
  if (level::candleTimer->timeRemaining <= 0) {
    levelFailed(FAIL_OUT_OF_TIME);
  } else if (board.remainingTiles <= 0) {
    levelComplete();
  }
}

void tMatchThree::levelComplete() {
  if (timeTrial()) {
    softKillFX();
    // The stopwatch time is made valid only if it was still running at the win.
    if (level::casualTimer->isRunning) {
      level::casualTimer->pauseTimer();
      level::casualTimer->timeIsValid = 1;
    }
  }
  if (tip) tip->resetTipTimer(true);
  tLevelFrame::levelComplete();
  giveAward();
}

void tMatchThree::levelFailed(int reason) {
  if (tip) tip->resetTipTimer(true);
  if (timeTrial()) softKillFX();
  tLevelFrame::levelFailed(reason);
}

// Marks the level aborted directly, puts the candle out and makes the stopwatch time invalid, so
// that time cannot count.
void tMatchThree::abortGame() {
  levelStatus = app::LEVEL_ABORTED;
  level::candleTimer->extinguish();
  if (level::casualTimer) level::casualTimer->timeIsValid = 0;
  board.lockBoard();
}

// Both ends lock the board and fade it out from 1.5 (a short hold) to 0.
void tMatchThree::onLevelEnded() {
  board.lockBoard();
  fader->fade(0.02f, 1.5f, 0);
}

void tMatchThree::softKillFX() {
  for (const auto& manager : {particleManager, spellcastManager}) {
    if (!manager) continue;
    for (const auto& effect : manager->effects()) {
      if (effect) effect->softkill();
    }
  }
}

void tMatchThree::parseGUI() {
  // Acts only on a left click over an enabled, visible button.
  if (!ui::gui().leftClicked()) return;
  const auto& button = ui::gui().parser.hoverButton;
  if (button && button->enabled == 1 && button->visible == 1 && retryAbortVisible == 1 &&
      (button->gadgetID == ui::GADGET_RETRY || button->gadgetID == ui::GADGET_BACK_TO_MAP)) {
    // Leaving by Retry or Back to map banks the takings first. makeGroatsPermanent does nothing
    // while the level is still playing.
    makeGroatsPermanent();
  }
  if (button && button->enabled == 1 && button->visible == 1 && button->gadgetID == ui::GADGET_RESTART && timeTrial() &&
      levelStatus == app::LEVEL_PLAYING) {
    ui::gui().playSound(ui::GuiSound::Click, 1, 1);
    ui::gui().button.hide(ui::GADGET_RESTART, true);
    // Restart retries the time trial at once and returns, so the base class never sees this click.
    tLevelFrame::retry();
    return;
  }
  tLevelFrame::parseGUI();
}

// Once the level has ended (won, failed or left through the pause screen) the takings and the
// coins still in flight are the player's (up to the groat bound); each coin is credited once, here
// or on arrival.
void tMatchThree::makeGroatsPermanent() {
  if (levelStatus == app::LEVEL_PLAYING || !app::currentPlayer || !chest) return;
  // For example, takings of 30 with one gold coin still flying add 40. Zeroing the takings,
  // together with the coins' cleared hasValue, makes a second call add nothing.
  app::currentPlayer->addGroats(chest->groats->groatsThisLevel + chest->coins.takeValueInFlight());
  chest->groats->groatsThisLevel = 0;
}

// Banks anything left once the loop ends, whichever way the level ended.
void tMatchThree::afterLoop() { makeGroatsPermanent(); }

void tMatchThree::cleanUp() {
  tLevelFrame::cleanUp();
  if (spells && spells->sound) spells->sound->kill();
  if (chest && chest->sound) chest->sound->kill();
  // Also stops the spells' and chest's sounds, then empties the shelf's hit layer.
  platform::clearHitLayers(LAYER_SHELF);
}

void tMatchThree::refreshHitLayers() {
  // Rebuilds only when no fade is running, as the fader stage requires.
  if (fader->status == 0) board.refreshCollisionLayer();
}

void tMatchThree::checkLastMoveTime() {
  const int now = app::frameTimer().ticks();
  if (!board.idleHintDue(now)) return;
  // Adventure play only fires the idle help. lastMoveTime is left alone, so the hint stays due.
  if (!timeTrial()) {
    fireHelp(HELP_M3_IDLE, 0);
    return;
  }
  // A new star emitter goes on the start tile of a hint move only when no tip emitter is active.
  // The emitter is 32 scaled units across, half a cell.
  if (tip && tip->List.empty()) {
    if (const auto move = board.pickHintMove()) {
      const tTile& t = board.grid(move->startX, move->startY);
      const float scale = static_cast<float>(board.xScale);
      tip->AddEmitter(t.targetX, t.targetY, 32 * scale, 5, 4 * scale);
    }
  }
  // Resetting the move time restarts the idle wait before the next hint.
  board.lastMoveTime = now;
  fireHelp(HELP_M3_TT_IDLE, 0);
}

void tMatchThree::updateBoard() {
  level::tCandleTimer& candle = *level::candleTimer;
  // A candle that burnt past zero is clamped to 0, the board is locked and the candle is put out.
  if (candle.burning && candle.timeRemaining <= 0) {
    candle.timeRemaining = 0;
    board.lockBoard();
    candle.extinguish();
  }
  // The shuffle waits until no move is left and no spell is running.
  if (!board.noMovesLeft() || spells->SPELL_IN_PROGRESS != -1) return;
  if (!board.moveCanExist()) {
    // No arrangement of the free tiles can give a move: shuffling would never end.
    levelFailed(FAIL_NO_MOVES);
    return;
  }
  // The board goes into spell selection with nothing selected and no shelf highlights before the
  // shuffle is cast.
  board.SELECTION_MODE = matchthree::tMatchThreeBoard::SELECTION_SPELL;
  board.deselectAll();
  if (shelf) shelf->clearHighlights();
  if (!spells->Cast(SPELL_AUTOSHUFFLE)) return;
  // Shuffles are counted, and one of three no-moves help events fires, only when the cast
  // succeeds.
  ++shuffles;
  fireHelp(help::HELP_NOMOVES_FIRST + platform::randomIntBetween(0, 2), 1);
}

void tMatchThree::doEffect(const char* name, float x, float y) {
  // Effects are scaled to the board, with a random 0.8-1.2 variation in size.
  startEffect(particleManager, name, x, y, static_cast<float>(board.xScale) * platform::randomFloatBetween(0.8f, 1.2f));
}

void tMatchThree::startEffect(const std::shared_ptr<particles::tlParticleManager>& manager, const char* name, float x,
                              float y, float sizeX) {
  startLibraryEffect(library, manager, name, x, y, sizeX);
}

// Resets for a rebuild: no spell in progress, no electric arcs, nothing selected on the shelf and
// the candle set back to the level's time. In the time trial a fresh stopwatch is created and the
// best-time rows reset.
void tMatchThree::beforeBuild() {
  spells->SPELL_IN_PROGRESS = -1;
  if (spells->electric) spells->electric->List.clear();
  shelf->deselect();
  shelf->clearHighlights();
  level::candleTimer->reset(values().candleTimer.candleTime);
  if (timeTrial()) {
    level::casualTimer = level::tCasualTimer::Create();
    if (bestTimeIcons) bestTimeIcons->Reset(casualTimeTextbox);
  }
}

void tMatchThree::afterBuild() {
  // Re-hides groats in adventure play and drops the takings, flying coins, leftover pieces,
  // effects and pending help events. Only adventure play fades the board back in.
  if (!timeTrial()) board.addGroats();
  chest->groats->groatsThisLevel = 0;
  chest->coins.List.clear();
  blockParticles.list.clear();
  deadTiles.list.clear();
  floatingText.list.clear();
  if (tip) tip->Flush();
  if (!timeTrial()) fader->fade(0.02f, 0, 1.0f);
  if (particleManager) particleManager->ClearAll();
  if (spellcastManager) spellcastManager->ClearAll();
  help::helpSystem().clearEvents();
}

std::shared_ptr<app::tLevelScreen> makeMatchThreeLevel() { return std::make_shared<tMatchThree>(); }

std::shared_ptr<tStore> tMatchThree::makeStore() { return std::make_shared<tMatchThreeStore>(*this); }

void matchThreePageStates(ui::tMenuPage& page) {
  // The time trial shows its best times in place of the groats; Restart starts hidden.
  const bool timeTrial = app::globals().gameMode == app::GAMEMODE_CASUAL;
  // The groat counter shows only in adventure play. The text boxes from 14 to 18 hold the five
  // best times and are shown and enabled in the time trial.
  if (const auto groats = page.textbox(ui::GADGET_GROAT_COUNT)) groats->visible = timeTrial ? 0 : 1;
  for (int id = 14; id <= 18; ++id) {
    if (const auto t = page.textbox(id)) {
      t->visible = timeTrial ? 1 : 0;
      if (timeTrial) t->enabled = 1;
    }
  }
  if (const auto restart = page.button(ui::GADGET_RESTART)) hideAtOnce(*restart);
}

}  // namespace games
