/*
 * Runs spell casts on a match-three level and draws the shelf's spell icons. `Update` watches the
 * shelf and calls `Cast` once enough tiles are picked. `Cast` checks the charge and board, then
 * `startSpellcastEffect` plays the build-up and records the spell in `SPELL_IN_PROGRESS`. Each
 * later `Update` goes through `checkSpellsEnded`, which waits for the spell-cast manager to empty
 * (or a step cap), applies the spell through `LevelSpellEffects`, spends a charge and returns the
 * board to swapping. `tSpellIcons` holds one image strip per shelf spell and spins an icon on
 * request.
 */
#include "games/matchthree/spells.h"

#include <algorithm>
#include <cmath>

#include "services/globals.h"
#include "services/game_modes.h"
#include "services/player.h"
#include "audio/audio.h"
#include "audio/sound_banks.h"
#include "games/matchthree/match_three.h"
#include "games/matchthree/potion_shelf.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/casual_timer.h"
#include "level/electric.h"
#include "level/screen_shaker.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/random.h"
#include "ui/fader.h"
#include "ui/mouse_pointer.h"

namespace games {
namespace {

using matchthree::tMatchThreeBoard;
using matchthree::tTile;

// The help event fired for each cast a player makes in adventure mode.
inline constexpr int HELP_SPELL_CAST = 5;

using platform::randomFloatBetween;

void setPointer(int status, int effects) { ui::mousePointer().SetStatus(status, effects); }

// A missing manager counts as idle, so the waits never block on it.
bool managerBusy(const std::shared_ptr<particles::tlParticleManager>& manager) {
  return manager && !manager->effects().empty();
}

// The level's effects, sounds, shaking and hint stars for the spells' actions.
class LevelSpellEffects : public tSpellEffects {
 public:
  LevelSpellEffects(tMatchThree& level, tSpells& spells) : level_(level), spells_(spells) {}
  // The flag picks the spell-cast manager, whose effects the build-up waits on, over the board's
  // particle manager.
  void effect(const char* name, float x, float y, float sizeFactor, bool castManager) override {
    level_.startEffect(castManager ? level_.spellcastManager : level_.particleManager, name, x, y, sizeFactor);
  }
  void sound(const char* field, float volume, float rate) override {
    // No sound bank means silence rather than a failed call.
    if (spells_.sound && spells_.sound->bank) spells_.sound->playSnd(spells_.sound->bank->snd(field), volume, rate);
  }
  void shake(int amount) override {
    if (level_.shaker) level_.shaker->setShake(amount);
  }
  // Refuses while earlier stars or emitters remain, so at most one hint shows. The emitter's sizes
  // follow the board's xScale, 32 and 4 at scale 1, and the result reports whether an emitter was
  // really added.
  bool showHint(float x, float y) override {
    tTipStars* tip = level_.tip.get();
    if (!tip || !tip->List.empty() || !tip->emitterList.empty()) return false;
    const float s = static_cast<float>(level_.board.xScale);
    tip->AddEmitter(x, y, 64 * s / 2, 5, 4 * s);
    return !tip->emitterList.empty();
  }
  // Removes the arcs the Light spell's build-up drew.
  void clearArcs() override {
    if (spells_.electric) spells_.electric->List.clear();
  }

 private:
  tMatchThree& level_;
  tSpells& spells_;
};

}  // namespace

std::unique_ptr<tSpells> tSpells::Init(tMatchThree& level, std::shared_ptr<ui::tScreenFader> fader) {
  std::unique_ptr<tSpells> s(new tSpells(level));
  s->fader = fader;
  // The electric arcs share the spells' fader.
  s->electric = level::tElectric::Init(10.0f, fader);
  s->sound = audio::tAudio::init(audio::AREA_SPELLS, 4);
  return s;
}

// The auto-shuffle always reports one charge, so it can run whatever the player holds. Other ids
// read the player's stored count, or 0 without a player or for an id off the shelf.
int tSpells::charges(int id) {
  if (id == SPELL_AUTOSHUFFLE) return 1;  // the board's own shuffle never depends on a stored count
  if (!app::currentPlayer || id < 0 || id >= PLAYER_SPELLS) return 0;
  return app::currentPlayer->spellcasts[static_cast<std::size_t>(id)];
}

// Tip stars and arcs advance first, then a pending cast may start, then a running one is checked.
// A cast started in this call thus gets its first build-up step counted at once.
void tSpells::Update() {
  if (level_.tip) level_.tip->Update();
  if (electric) electric->Update();
  tPotionShelf* shelf = level_.shelf.get();
  if (shelf && shelf->SELECTEDID >= 0 && shelf->SELECTEDID < PLAYER_SPELLS) {
    const int id = shelf->SELECTEDID;
    const std::size_t n = shelf->selectionList.size();
    // A cast starts only when exactly the needed number of tiles is picked; Hint also needs at
    // least one valid move. A larger selection never casts.
    if (n == static_cast<std::size_t>(tilesNeeded(id)) && (id != SPELL_HINT || !level_.board.validMoves.list.empty())) {
      // Highlights are cleared before casting, except for Hint, whose highlights go only if the
      // cast goes ahead, since a dropped Hint keeps its potion.
      if (id != SPELL_HINT) shelf->clearHighlights();
      if (Cast(id)) {
        if (id == SPELL_HINT) shelf->clearHighlights();
        setPointer(ui::POINTER_WAND, 0);
      }
    }
  }
  checkSpellsEnded();
}

// Deselects the potion and returns the board and pointer to swapping, so `Update` will not try
// this cast again.
void tSpells::dropCast() {
  if (tPotionShelf* shelf = level_.shelf.get()) {
    shelf->clearHighlights();
    shelf->deselect();
  }
  level_.board.SELECTION_MODE = tMatchThreeBoard::SELECTION_SWAP;
  setPointer(ui::POINTER_ARROW, 1);
}

bool tSpells::Cast(int id) {
  if (id < 0 || id > SPELL_AUTOSHUFFLE || charges(id) <= 0) return false;
  // Waits (the selection stays, so the next step tries again) while the board or a cast is busy.
  // The auto-shuffle also waits for the cast effects to end: dropped, it would be asked for again,
  // with its help message, in every step until they had.
  if (level_.board.anyTilesMoving() || SPELL_IN_PROGRESS != -1) return false;
  if (id == SPELL_AUTOSHUFFLE && managerBusy(level_.spellcastManager)) return false;
  tMatchThreeBoard& board = level_.board;
  // A Hint with stars already showing, with the level over or with no move is dropped outright
  // rather than retried.
  if (id == SPELL_HINT) {
    const bool hintShowing = level_.tip && (!level_.tip->List.empty() || !level_.tip->emitterList.empty());
    if (hintShowing || level_.levelStatus != 0 || board.validMoves.list.empty()) {
      dropCast();  // nothing to show: the potion is kept
      return false;
    }
  }
  if (level_.tip) level_.tip->Flush();
  board.lastMoveTime = -1;
  const tSpellInfo& info = kSpellTable[static_cast<std::size_t>(id)];
  switch (info.place) {
    case SpellPlace::HintTile: {
      const auto& moves = board.validMoves.list;
      // `validMoves` is non-empty here because of the check above. A random move's start tile
      // gives the screen spot for the stars.
      const auto& move =
          moves[static_cast<std::size_t>(platform::randomIntBetween(0, static_cast<int>(moves.size()) - 1))];
      const tTile& t = board.grid(move.startX, move.startY);
      spell_hintX = static_cast<int>(t.targetX);
      spell_hintY = static_cast<int>(t.targetY);
      startSpellcastEffect(id, spell_hintX, spell_hintY);
      break;
    }
    case SpellPlace::PickedTiles:
      // -1,-1 tells `startSpellcastEffect` to put the build effect on each picked tile instead of
      // one point.
      startSpellcastEffect(id, -1, -1);
      break;
    case SpellPlace::BoardCentre:
      startSpellcastEffect(id, board.boardCentreX, board.boardCentreY);
      break;
  }
  if (id != SPELL_AUTOSHUFFLE && app::globals().gameMode == app::GAMEMODE_ADVENTURE)
    help::helpSystem().fireEvent(HELP_SPELL_CAST, 0);
  // Clearing the selected id stops `Update` from casting again; the picked cells stay on the shelf
  // for `applySpell`.
  if (id != SPELL_AUTOSHUFFLE && level_.shelf) level_.shelf->SELECTEDID = -1;
  // The auto-shuffle does not come from a shelf click, so the board is put in spell mode here.
  if (id == SPELL_AUTOSHUFFLE) board.SELECTION_MODE = tMatchThreeBoard::SELECTION_SPELL;
  return true;
}

void tSpells::startSpellcastEffect(int id, int x, int y) {
  // While effects of an earlier cast still run the cast is dropped: no build-up, nothing spent.
  if (managerBusy(level_.spellcastManager)) return;
  const tSpellInfo& info = kSpellTable[static_cast<std::size_t>(id)];
  if (sound && sound->bank) sound->playSnd(sound->bank->snd(info.buildSound), 1, 1);
  const std::vector<ui::tCoords> none;
  // Without a shelf an empty local list stands in, so the loops below run zero times.
  const std::vector<ui::tCoords>& picked = level_.shelf ? level_.shelf->selectionList : none;
  // Picks outside the board give no tile and are skipped by every use below.
  auto screenOf = [&](const ui::tCoords& c) -> const tTile* {
    if (c.x < 0 || c.y < 0 || c.x >= level_.board.Width || c.y >= level_.board.Height) return nullptr;
    return &level_.board.grid(c.x, c.y);
  };
  // The Light arc runs from the first picked tile to the last.
  if (id == SPELL_LIGHT && electric && !picked.empty()) {
    const tTile* a = screenOf(picked.front());
    const tTile* b = screenOf(picked.back());
    if (a && b)
      electric->add(1, static_cast<int>(a->targetX), static_cast<int>(a->targetY), static_cast<int>(b->targetX),
                    static_cast<int>(b->targetY));
  }
  // The auto-shuffle pauses both level timers and remembers whether the casual clock ran, so
  // `checkSpellsEnded` can restore it as it was.
  if (id == SPELL_AUTOSHUFFLE) {
    if (level::candleTimer) level::candleTimer->setPause(1);
    clockWasRunning = level::casualTimer && level::casualTimer->isRunning;
    if (level::casualTimer) level::casualTimer->pauseTimer();
  } else {
    // Other spells play the cast sound at a random volume and rate between 0.8 and 1, and start
    // the cast effect at the pointer.
    if (sound && sound->bank)
      sound->playSnd(sound->bank->snd("sndSpellCast"), randomFloatBetween(0.8f, 1), randomFloatBetween(0.8f, 1));
    level_.startEffect(level_.particleManager, "spellcast", platform::mouseX(), platform::mouseY(), 0);
  }
  if (x == -1 && y == -1) {
    for (const ui::tCoords& c : picked)
      if (const tTile* t = screenOf(c))
        level_.startEffect(level_.spellcastManager, info.buildEffect, t->targetX, t->targetY, 0);
  } else {
    level_.startEffect(level_.spellcastManager, info.buildEffect, static_cast<float>(x), static_cast<float>(y), 0);
  }
  // Only board-centre spells have a pre-effect in the table, so x and y here are the board centre.
  if (info.preEffect)
    level_.startEffect(level_.particleManager, info.preEffect, static_cast<float>(x), static_cast<float>(y), 3.0f);
  SPELL_IN_PROGRESS = id;
  // Restarts the count that `checkSpellsEnded` caps at kMaxBuildUpSteps.
  buildUpSteps = 0;
}

void tSpells::checkSpellsEnded() {
  if (SPELL_IN_PROGRESS < 0) return;
  ++buildUpSteps;
  // Waits for the build-up effects to finish, but never more than kMaxBuildUpSteps calls, so a
  // long effect cannot hold the spell forever.
  if (managerBusy(level_.spellcastManager) && buildUpSteps < kMaxBuildUpSteps) return;
  const int id = SPELL_IN_PROGRESS;
  std::vector<ui::tCoords> none;
  LevelSpellEffects fx(level_, *this);
  tSpellTarget target{level_.board, level_.shelf ? level_.shelf->selectionList : none,
                      fx,           level_.levelStatus,
                      spell_hintX,  spell_hintY};
  // A false result keeps `SPELL_IN_PROGRESS`, so the same spell is tried again on the next
  // `Update`.
  if (!applySpell(id, target)) return;
  if (level_.shelf && id != SPELL_HINT) level_.shelf->clearHighlights();
  setPointer(ui::POINTER_ARROW, 1);
  if (id == SPELL_AUTOSHUFFLE) {
    if (level::candleTimer) level::candleTimer->setPause(0);
    // The clock runs on only if it ran before: a shuffle before the first click starts nothing.
    if (level::casualTimer && clockWasRunning) level::casualTimer->startTimer();
    // The auto-shuffle's stored count is put back to 1, so it is always ready again.
    if (app::currentPlayer) app::currentPlayer->spellcasts[SPELL_AUTOSHUFFLE] = 1;
  } else if (app::currentPlayer && app::spellCheatMode != 1) {
    int& count = app::currentPlayer->spellcasts[static_cast<std::size_t>(id)];
    count = std::max(count - 1, 0);
  }
  // Tiles are recounted and the level's end is checked before the spell is released and the board
  // returns to swapping.
  level_.board.recountTiles();
  level_.isLevelDone();
  SPELL_IN_PROGRESS = -1;
  level_.board.SELECTION_MODE = tMatchThreeBoard::SELECTION_SWAP;
}

void tSpells::Draw() const {
  // Arcs are not drawn in casual mode.
  if (electric && app::globals().gameMode != app::GAMEMODE_CASUAL) electric->Draw();
}

// ---- Icons

std::unique_ptr<tSpellIcons> tSpellIcons::Init(std::shared_ptr<ui::tScreenFader> fader, bool pictures,
                                               const tPotionShelf& shelf) {
  auto icons = std::make_unique<tSpellIcons>();
  icons->fader = std::move(fader);
  // Without pictures the list stays empty and no image is loaded, so `Draw` shows nothing.
  if (!pictures) return icons;
  for (int i = 0; i < PLAYER_SPELLS; ++i) {
    auto& img = icons->img[static_cast<std::size_t>(i)];
    img = platform::loadImageStrip(
        std::string(app::assetPrefix) + "graphics/shelf/spellicon_" + std::to_string(i) + ".png", 64, 64, 0, 16);
    if (img) platform::midHandleImage(img);
  }
  // Icons are made only for potions holding a charge at this time, keyed as the shelf keys them.
  for (const auto& [key, p] : shelf.potions) {
    if (tSpells::charges(p.id) < 1) continue;
    icons->List[key] = Icon{p.x, p.y, p.id, 0, false};
  }
  return icons;
}

void tSpellIcons::spinIcon(int id) {
  // A key not in the list leaves every icon still.
  const auto it = List.find(std::to_string(id));
  if (it != List.end()) it->second.isAnimating = true;
}

void tSpellIcons::Update() {
  for (auto& [key, icon] : List) {
    if (!icon.isAnimating) continue;
    // At 0.2 frames per update a spin lasts 80 updates, through frames 0 to 15, and then rests at
    // frame 0.
    icon.Frame += 0.2f;
    if (icon.Frame >= 16) {
      icon.Frame = 0;
      icon.isAnimating = false;
    }
  }
}

void tSpellIcons::Draw() const {
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(fader ? fader->alpha : 1.0f);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawScale(scale, scale);
  for (const auto& [key, icon] : List) {
    // Icons whose spell has since run out of charges are skipped, even though they stay in the
    // list.
    if (icon.id < 0 || icon.id >= PLAYER_SPELLS || tSpells::charges(icon.id) <= 0) continue;
    if (const auto& image = img[static_cast<std::size_t>(icon.id)])
      platform::drawImage(image, static_cast<float>(icon.x), static_cast<float>(icon.y), static_cast<int>(icon.Frame));
  }
  // Scale and alpha go back to 1 so later drawing is not affected.
  platform::setDrawScale(1, 1);
  platform::setDrawAlpha(1);
}

}  // namespace games
