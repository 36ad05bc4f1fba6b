/*
 * Runs the picture puzzle level and its tilted preview picture. buildLevel sizes and centres the
 * board from the grid's scale, loads the pictures, lays every tile in its own cell, shuffles and
 * registers the click rects. Each frame the Pieces stage reads a click, updates which tile is
 * under the pointer, flies tiles and reacts to their landings. The Board stage locks the board
 * once a lit candle runs out. isLevelDone then decides win or failure. Because checkMouse runs
 * before updateMouse, a click acts on the tile found under the pointer in the previous frame.
 */
#include "games/puzzles/jigsaw/jigsaw.h"

#include <string>
#include <utility>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/player.h"
#include "audio/audio.h"
#include "audio/sound_banks.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/info_scrolls.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "level/screen_border.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "ui/background_image.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "level/pauser.h"
#include "level/candle_visuals.h"

namespace games {
namespace {

constexpr float kSidePanelX = 616;  // the preview, the candle and the clock stand right of here

}  // namespace

// ---- Preview

std::shared_ptr<tJigsawPreview> tJigsawPreview::init(std::shared_ptr<ui::tScreenFader> fader,
                                                     const std::string& previewFile) {
  auto p = std::make_shared<tJigsawPreview>();
  p->img = platform::loadImage(std::string(app::assetPrefix) + "graphics/puzzlepics/" + previewFile);
  if (p->img) platform::setImageHandle(p->img, 256, 40);
  p->imgPin = platform::loadImage(std::string(app::assetPrefix) + "graphics/jigsaw_pin.png");
  if (p->imgPin) platform::setImageHandle(p->imgPin, 29, 20);
  p->fader = std::move(fader);
  // The tilt is picked once per level, between 5 and 20 degrees.
  p->angle = platform::randomFloatBetween(5, 20);
  return p;
}

void tJigsawPreview::draw() const {
  // Without a fader the preview draws fully opaque.
  const float fade = fader ? fader->alpha : 1.0f;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawScale(0.4f, 0.4f);
  platform::setDrawRotation(angle);
  if (img) {
    // A black copy at half alpha, 5 px right and down of the picture, serves as its shadow.
    platform::setDrawColor(0, 0, 0);
    platform::setDrawAlpha(fade * 0.5f);
    platform::drawImage(img, 735, 105);
    platform::setDrawColor(255, 255, 255);
    platform::setDrawAlpha(fade);
    ui::beginHolder("the preview", {}, fade);
    ui::drawPiece(img, 730, 100, 0);
    ui::endHolder();
  }
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(fade);
  // The pin is drawn untilted and at 0.7 scale over the picture's anchor point; only rotation and
  // scale are put back afterwards.
  platform::setDrawRotation(0);
  platform::setDrawScale(0.7f, 0.7f);
  if (imgPin) platform::drawImage(imgPin, 730, 100);
  platform::setDrawScale(1, 1);
}

// ---- The level

void checkJigsawSection(const std::vector<std::string>& lines, std::string_view file) {
  level::tLevelSections(lines, std::string(file)).require("CUSTOM", "section", false);
}

tJigsaw::tJigsaw() : tLevelFrame(kJigsawKind) {}

tJigsaw::~tJigsaw() = default;

bool tJigsaw::playing() const { return levelStatus == app::LEVEL_PLAYING; }

void tJigsaw::Load(int levelNumber) {
  // Only checks that the level file has its section; nothing from it is kept.
  checkJigsawSection(level::levelFileLines(levelNumber), level::levelFileName(levelNumber));
}

help::tKeepClear tJigsaw::helpKeepClear() const {
  // xPos and yPos are the centre of the top-left cell, so half a cell is taken off to reach the
  // board's corner.
  const float w = jigsaw::TILE_SIZE * grid.xScale, h = jigsaw::TILE_SIZE * grid.yScale;
  // Right of the board the side panel holds the preview, the candle and the clock.
  return {{{kSidePanelX, 0, 800 - kSidePanelX, 600}},
          {{static_cast<float>(xPos) - w / 2, static_cast<float>(yPos) - h / 2, jigsaw::GRID_WIDTH * w,
            jigsaw::GRID_HEIGHT * h}}};
}

void tJigsaw::buildLevel() {
  const level::tPuzzleParameters& p = values().jigsaw;
  const int cellW = platform::truncateToInt(jigsaw::TILE_SIZE * grid.xScale);
  const int cellH = platform::truncateToInt(jigsaw::TILE_SIZE * grid.yScale);
  const int w = platform::truncateToInt(jigsaw::GRID_WIDTH * jigsaw::TILE_SIZE * grid.xScale);
  const int h = platform::truncateToInt(jigsaw::GRID_HEIGHT * jigsaw::TILE_SIZE * grid.yScale);
  // Centre minus half the board plus half a cell gives the first cell's centre. For example, with
  // cells 100 px wide the 5-column board is 500 wide, so xPos = centre − 250 + 50.
  xPos = platform::truncateToInt(jigsaw::GRID_CENTRE_X - w * 0.5 + cellW * 0.5);
  yPos = platform::truncateToInt(jigsaw::GRID_CENTRE_Y - h * 0.5 + cellH * 0.5);
  preview = tJigsawPreview::init(background->fader, platform::trimText(p.previewFile));
  // A picture that is missing, or too small to cut, leaves its tiles undrawn; they still play.
  grid.loadGraphics(platform::trimText(p.jigsawFile));
  // Pieces must exist before shuffle, which does nothing unless the list holds all PIECE_COUNT
  // tiles. The hit rects come last, so they match the dealt board.
  grid.initPieces(xPos, yPos);
  grid.shuffle();
  grid.refreshCollisionLayer(playing());
}

void tJigsaw::play(const char* field, float volume, float rate) {
  // With no sound or no bank loaded, the call is silent.
  if (!sound || !sound->bank) return;
  sound->playSnd(sound->bank->snd(field), volume, rate);
}

void tJigsaw::updateKind(int stage) {
  switch (static_cast<JigsawStep>(stage)) {
    case JigsawStep::Pieces:
      checkMouse();
      updateMouse();
      updateGrid();
      grid.sparks.update();
      break;
    case JigsawStep::Board:
      updateBoard();
      break;
  }
}

void tJigsaw::checkMouse() {
  // A board that has ended takes no clicks, whatever its hit layer still holds.
  if (!playing() || !ui::gui().leftClicked()) return;
  // mouseOver is -1 when no tile is under the pointer, and it may be stale, so it is range-checked
  // before indexing.
  if (mouseOver < 0 || mouseOver >= static_cast<int>(grid.list.size())) return;
  jigsaw::tJigsawPiece& p = grid.list[static_cast<std::size_t>(mouseOver)];
  if (!p.marked) {
    play("sndPickup", platform::randomFloatBetween(0.2f, 0.5f), platform::randomFloatBetween(0.9f, 1.1f));
    p.marked = 1;
    // The second mark starts the swap: swapMarked clears both marks and sends the two tiles flying
    // to each other's cells.
    if (grid.countMarked() == 2) grid.swapMarked(playing());
  } else {
    play("sndDeselect", platform::randomFloatBetween(0.2f, 0.4f), platform::randomFloatBetween(0.9f, 1.1f));
    p.marked = 0;
  }
}

void tJigsaw::updateMouse() { mouseOver = jigsaw::tJigsawGrid::pieceAt(platform::mouseX(), platform::mouseY()); }

void tJigsaw::updateGrid() {
  const jigsaw::tLandings landings = grid.update(playing());
  level::tCandleTimer* candle = level::candleTimer.get();
  for (int index : landings.arrivedHome) {
    // The candle is lit only when it is unlit and still has time, so only the first tile home
    // lights it.
    if (candle && !candle->burning && candle->timeRemaining > 0 && playing()) candle->light(0);
    help::helpSystem().fireEvent((level::relaxedPlayer() ? help::HELP_RELAXED_OFFSET : 0) + HELP_JIGSAW_TILE_HOME, 0);
    const jigsaw::tJigsawPiece& p = grid.list[static_cast<std::size_t>(index)];
    // Three sparks per edge, twelve in all, on a square the size of a tile.
    grid.sparks.add(p.x, p.y, 64 * grid.xScale, 3);
  }
  // A tile landing home is also in arrived, so it plays both drop sounds. Several tiles landing in
  // one frame still play each sound once.
  if (!landings.arrivedHome.empty()) {
    play("sndDropCorrect", platform::randomFloatBetween(0.7f, 1.0f), platform::randomFloatBetween(0.8f, 1.1f));
  }
  if (!landings.arrived.empty()) {
    play("sndDrop", platform::randomFloatBetween(0.7f, 1.0f), platform::randomFloatBetween(0.8f, 1.1f));
  }
}

void tJigsaw::updateBoard() {
  level::tCandleTimer* candle = level::candleTimer.get();
  if (candle && candle->burning && candle->timeRemaining <= 0) {
    // Time is clamped at zero before the board stops taking clicks and the candle goes out.
    candle->timeRemaining = 0;
    grid.lockBoard();
    candle->extinguish();
  }
}

// A candle with no time left fails the level, lit or not (one of no time cannot be lit).
void tJigsaw::isLevelDone() {
  if (!playing()) return;
  const level::tCandleTimer* candle = level::candleTimer.get();
  // The win is tested first, so the last tile landing on the final tick still wins.
  if (grid.numberCorrect() == jigsaw::PIECE_COUNT) {
    levelComplete();
  } else if (candle && candle->timeRemaining <= 0) {
    levelFailed(FAIL_OUT_OF_TIME);
  }
}

void tJigsaw::onLevelEnded() { grid.lockBoard(); }

void tJigsaw::refreshHitLayers() { grid.refreshCollisionLayer(playing()); }

void tJigsaw::drawKind(int layer) {
  const float fade = background->fader->alpha;
  switch (static_cast<JigsawLayer>(layer)) {
    case JigsawLayer::Grid:
      ui::beginHolder("the board", {}, fade);
      grid.draw(fade, mouseOver);
      grid.drawBorder(fade);
      // Flying tiles are drawn after the holder closes, so they pass over the board and its
      // border.
      ui::endHolder();
      grid.drawMovingTiles(fade);
      break;
    case JigsawLayer::Sparks:
      grid.sparks.draw();
      break;
    case JigsawLayer::Preview:
      if (preview) preview->draw();
      break;
  }
}

// ---- Retry

void tStore_Jigsaw::Reset() { screen_.grid.shuffle(); }

std::shared_ptr<app::tLevelScreen> makeJigsawLevel() { return std::make_shared<tJigsaw>(); }

// Retrying leaves the tiles where they lie and deals them anew with a fresh shuffle.
std::shared_ptr<tStore> tJigsaw::makeStore() { return std::make_shared<tStore_Jigsaw>(*this); }

}  // namespace games
