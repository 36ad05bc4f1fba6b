/*
 * Runs the rune pairs level. Load reads the tile places from the level file and refuses a layout
 * whose estimated frame cost passes kPairsFrameMs; buildLevel then places the runes, makes the
 * progress gauge and deals the symbols. Each logic step and draw layer is dispatched by its stage
 * number to the runes, the mouse handler or the gauge. The mouse handler finds the tile under the
 * pointer and turns it up on a left click, and the retry store deals again over the kept layout.
 */
#include "games/puzzles/pairs/pairs_game.h"

#include <cstdio>

#include <cmath>
#include <utility>

#include "services/game_stats.h"
#include "services/globals.h"
#include "audio/audio.h"
#include "games/puzzles/level_progress.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "ui/background_image.h"
#include "ui/fader.h"
#include "ui/gui.h"

namespace games {

tPairsGame::tPairsGame() : tLevelFrame(kPairsKind) {}

// The three values are checked in the listed order and the first problem is returned; an empty
// string means all are in range.
std::string checkPairsParameters(const level::tLevelParameters& parameters) {
  const level::tPairsParameters& p = parameters.pairs;
  const std::pair<std::string_view, double> values[] = {
      {"PAIRSMODE", p.pairsmode}, {"RUNECOUNT", p.numRunes}, {"RUNESIZE", p.runeSize}};
  for (const auto& [key, value] : values) {
    if (std::string problem = level::rangeProblem(key, value); !problem.empty()) return problem;
  }
  return {};
}

void tPairsGame::checkParameters(const level::tLevelParameters& parameters) const {
  if (std::string problem = checkPairsParameters(parameters); !problem.empty()) throw levelError(problem);
}

namespace {
// Tiles drawn large cost more each: their count and size together are held at the hang line.
const level::tClash kTilesPastTheHangLine = level::declareClash({"RUNESIZE", "[CUSTOM]", level::tRefusal::Hang});
}  // namespace

// The [CUSTOM] section is looked up only to name its line in the refusal, with 0 when it is
// absent; snprintf cuts the text at 160 characters.
void tPairsGame::Load(int levelNumber) {
  const std::vector<std::string> lines = level::levelFileLines(levelNumber);
  tPairsLayout layout = readPairsLayout(lines, level::levelFileName(levelNumber));
  const float size = values().pairs.runeSize;
  if (const double ms = pairsFrameMs(layout.tiles.size(), size); ms > kPairsFrameMs) {
    const level::tLevelSection* custom = level::tLevelSections(lines, level::levelFileName(levelNumber)).find("CUSTOM");
    char text[160];
    std::snprintf(text, sizeof text,
                  " is %g with the %zu tiles of [CUSTOM] (line %d): about %.0f ms a frame, past %.0f: ",
                  static_cast<double>(size), layout.tiles.size(), custom ? custom->openLine : 0, ms, kPairsFrameMs);
    throw levelError(kTilesPastTheHangLine.refusal(values().where(kTilesPastTheHangLine.key) + text));
  }
  // Only a layout within the limit is kept, and objectCount then records its tile count.
  layout_ = std::move(layout.tiles);
  values().pairs.objectCount = static_cast<int>(layout_.size());
}

// Tiles must be added before populate deals numRunes symbols over them; the collision layer is
// then refreshed as for play.
void tPairsGame::buildLevel() {
  const level::tPairsParameters& p = values().pairs;
  runes = tRunes::init(background->fader, p.pairsmode);
  for (const auto& place : layout_) runes->add(place.x, place.y, p.runeSize);
  progress = tLevelProgress::Init(734, 276, background->fader);
  runes->populate(p.numRunes);
  runes->refreshCollisionLayer(true);
}

void tPairsGame::fireHelp(int id) const { help::helpSystem().fireEvent(id, 0); }

// Without runes, as before buildLevel, an empty state is returned.
help::tPairsHelpState tPairsGame::helpState() const {
  help::tPairsHelpState state;
  if (!runes) return state;
  state.imgGrave = runes->imgGrave;
  for (const tRune& r : runes->list) {
    state.runes.push_back({static_cast<float>(r.x), static_cast<float>(r.y), r.scale});
  }
  return state;
}

// A stage number outside PairsStep matches no case and does nothing.
void tPairsGame::updateKind(int stage) {
  switch (static_cast<PairsStep>(stage)) {
    case PairsStep::Runes:
      runes->update(*this, mouse.mouseOver);
      break;
    case PairsStep::Pointer:
      mouse.update(*this);
      break;
    case PairsStep::Gauge:
      progress->Update();
      break;
  }
}

void tPairsGame::isLevelDone() { runes->isLevelDone(*this); }

void tPairsGame::drawKind(int layer) {
  switch (static_cast<PairsLayer>(layer)) {
    case PairsLayer::Runes:
      runes->draw(values().pairs.runeSize, values().pairs.pairsmode);
      break;
    case PairsLayer::Gauge:
      progress->Draw();
      break;
  }
}

// After the level ends the collision layer is refreshed with false, as when not playing.
void tPairsGame::onLevelEnded() { runes->refreshCollisionLayer(false); }

// Hover is cleared so no tile stays marked after the abort.
void tPairsGame::abortGame() {
  tLevelFrame::abortGame();
  mouse.mouseOver = -1;
}

void tPairsGame::refreshHitLayers() { runes->refreshCollisionLayer(playing()); }

// Only the first hit tag is used. An unlit candle is lit before the face-up count is checked, so a
// click while two tiles are up still lights it but turns nothing; the sound gets two random
// factors, 0.7 to 1.0 and 0.9 to 1.1.
void tPairsGame::tPairsMouseHandler::update(tPairsGame& game) {
  tRunes& runes = *game.runes;
  const std::vector<platform::HitTag> tags = platform::probePointer(LAYER_PLAY);
  mouseOver = tags.empty() ? -1 : runes.tileOfTag(tags.front());
  if (mouseOver < 0 || !ui::gui().leftClicked()) return;
  level::tCandleTimer* candle = level::candleTimer.get();
  if (candle && candle->burning == 0 && game.playing()) candle->light(0);
  if (runes.visibleList.size() >= 2) return;
  if (game.sound && game.sound->bank) {
    game.sound->playSnd(game.sound->bank->snd("sndTurn"), platform::randomFloatBetween(0.7f, 1.0f),
                        platform::randomFloatBetween(0.9f, 1.1f));
  }
  runes.turnUp(mouseOver);
  runes.refreshCollisionLayer(game.playing());
}

// With no runes built nothing is reset; otherwise every tile is reset, the symbols are dealt again
// and the gauge goes back to 0.
void tStore_Pairs::Reset() {
  if (!game_.runes) return;
  game_.runes->resetTiles();
  game_.runes->populate(game_.values().pairs.numRunes);
  if (game_.progress) game_.progress->setProgress(0, 1);
}

std::shared_ptr<app::tLevelScreen> makePairsLevel() { return std::make_shared<tPairsGame>(); }

std::shared_ptr<tStore> tPairsGame::makeStore() { return std::make_shared<tStore_Pairs>(*this); }

}  // namespace games
