/*
 * Runs the zodiac level on top of tLevelFrame: Load keeps the level's colour list, buildLevel lays
 * out the board, picks the level's signs and fills the tile queue, and the kind's step and draw
 * rows then call updateKind and drawKind with the zodiac stages. A click on a cell goes through
 * the board's placement rule; a refusal fires its help event, while an accepted tile is placed,
 * the queue pops, and the hit layer, the cached validMoves and the move count are rebuilt in that
 * order. grid.grow, the highlight sweep and the sparks advance once per step, and isLevelDone
 * reads the candle and the cached validMoves to fail or complete the level. boardFader fades the
 * board, its frame and the help bubble together once the level is won.
 */
#include "games/puzzles/zodiac/zodiac_tiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "services/globals.h"
#include "services/player.h"
#include "audio/audio.h"
#include "games/puzzles/level_progress.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "level/screen_border.h"
#include "platform/display.h"
#include "platform/clock.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "ui/background_image.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/drawn_record.h"

namespace games {

namespace {

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

using help::fireHelp;

// The draw state is global, so every piece of drawing starts from this plain state before setting
// its own colour, scale or rotation.
void resetDraw(float alpha) {
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(alpha);
  platform::setDrawRotation(0);
}

}  // namespace

// The end test runs before the pointer places a tile (the kind's row): a tile that leaves the next
// fitting nowhere ends the level in the following step.
tZodiacTiles::tZodiacTiles() : tLevelFrame(kZodiacKind) {}

void tZodiacTiles::checkParameters(const level::tLevelParameters& parameters) const {
  // The board header's checks, raised as a level error with their text.
  if (std::string problem = checkZodiacParameters(parameters); !problem.empty()) throw levelError(problem);
}

void tZodiacTiles::Load(int levelNumber) {
  // colorList feeds every queue refill, so it must be read before buildLevel fills the queue.
  colorList = readZodiacColors(level::levelFileLines(levelNumber), level::levelFileName(levelNumber)).colors;
}

void tZodiacTiles::buildLevel() {
  const auto& p = values().zodiac;
  using platform::ImageFlags;
  const ImageFlags flags = ImageFlags::Filtered | ImageFlags::Mipmapped;
  const std::string prefix(app::assetPrefix);
  boardFader = std::make_shared<ui::tScreenFader>();
  // The board is centred on the screen border's centre, so the frame drawn round it stays centred
  // too.
  grid.init(p.gridWidth, p.gridHeight, p.startX, p.startY, p.percentRequired, border->centreX, border->centreY);
  progress = tLevelProgress::Init(734, 276, background->fader);
  imgBack_ = platform::loadImageStrip(prefix + "graphics/zodiactiles.png", 128, 128, 0, 3, flags);
  imgBorder_ = platform::loadImageStrip(prefix + "graphics/zodiacborder.png", 64, 64, 0, 9, flags);
  platform::midHandleImage(imgBack_);
  platform::setImageHandle(imgBorder_, 0, 0);  // the frame's pieces are placed by their corners
  // The level's signs: a random choice of NUMBEROFIMAGES of the twelve, different on each load.
  std::vector<int> taken;
  // Draws until numberOfImages different signs are taken, throwing back repeats, so more than
  // twelve could never finish; checkZodiacParameters keeps it to 1..12. A tile's Frame indexes
  // imgTiles, the level's own choice of signs, not the sheet.
  while (static_cast<int>(taken.size()) < p.numberOfImages) {
    const int sign = platform::randomIntBetween(0, kZodiacSigns - 1);
    if (std::find(taken.begin(), taken.end(), sign) != taken.end()) continue;
    taken.push_back(sign);
    imgTiles.push_back(platform::loadImageStrip(prefix + "graphics/zodiacsigns.png", 128, 128, sign, 1, flags));
    platform::midHandleImage(imgTiles.back());
  }
  // The queue sits under the candle's x when there is a candle, else at 734.
  queueX = level::candleTimer ? platform::truncateToInt(level::candleTimer->x) : 734;
  nextPieces.refreshList(p.numberOfImages, colorList);
  imgSlot_ = platform::loadImageStrip(prefix + "graphics/zodiacnexttiles.png", 256, 256, 0, 2, flags);
  imgGlow_ = platform::loadImageStrip(prefix + "graphics/tipstar.png", 128, 128, 0, 2);
  imgSpark_ = platform::loadImage(prefix + "graphics/twinkle1.png");
  imgHighlight_ = platform::loadImage(prefix + "graphics/zodiachighlight.png");
  for (const auto& img : {imgSlot_, imgGlow_, imgSpark_, imgHighlight_}) platform::midHandleImage(img);
  // The hit layer and validMoves must exist before the move count, which may put the candle out at
  // once when nothing fits.
  refreshCollisionLayer();
  countPossibleMoves();
}

// The help bubble fades with the board when the level is won.
std::shared_ptr<ui::tScreenFader> tZodiacTiles::helpFader() const { return boardFader; }

void tZodiacTiles::startPlay() {
  boardFader->setFadeValue(1.0f);
  // Armed once Play has zeroed the tick count, so the first sweep comes 15 to 30 s into play.
  sweep.setTrigger(app::frameTimer().ticks());
}

// One rectangle per cell, tagged with its List index plus 1, so updateMouse can tell a cell from
// tag 0; the rectangle starts at the cell's corner, half a 128 cell scaled from its centre.
// Outside play the layer is left empty, but validMoves is still refreshed.
void tZodiacTiles::refreshCollisionLayer() {
  platform::clearHitLayers(LAYER_PLAY);
  validMoves.clear();
  if (playing()) {
    platform::setDrawScale(grid.xScale, grid.yScale);
    platform::reserveHitShapes(grid.List.size());
    for (std::size_t i = 0; i < grid.List.size(); ++i) {
      const tZodiacTile& t = grid.List[i];
      platform::hitTestRect(static_cast<float>(platform::truncateToInt(t.x - 64 * grid.xScale)),
                            static_cast<float>(platform::truncateToInt(t.y - 64 * grid.yScale)), 129, 129, 0,
                            LAYER_PLAY, static_cast<platform::HitTag>(i + 1));
    }
    platform::setDrawScale(1, 1);
  }
  // An empty queue leaves validMoves empty, which isLevelDone reads as no moves.
  if (!nextPieces.List.empty()) validMoves = grid.validMoves(nextPieces.current());
}

// Requires a non-empty queue; with no cell for the current tile the candle is put out.
void tZodiacTiles::countPossibleMoves() {
  nextPieces.numberOfMoves = static_cast<int>(grid.validMoves(nextPieces.current()).size());
  if (nextPieces.numberOfMoves == 0 && level::candleTimer) level::candleTimer->extinguish();
}

void tZodiacTiles::playSound(const char* name, float volume, float rate) {
  // Silent when the level has no sound bank.
  if (sound && sound->bank) sound->playSnd(sound->bank->snd(name), volume, rate);
}

// Each spark starts on a circle of `radius` round (x, y) and flies outward along its own angle at
// minSpeed..maxSpeed, with a random spin of up to 10 degrees a step.
void tZodiacTiles::addSparks(float x, float y, float radius, int count, float minSpeed, float maxSpeed) {
  for (int i = 0; i < count; ++i) {
    const float a = radians(static_cast<float>(platform::randomIntBetween(0, 359)));
    const float v = platform::randomFloatBetween(minSpeed, maxSpeed);
    tSpark s{};
    s.x = x + std::cos(a) * radius;
    s.y = y + std::sin(a) * radius;
    s.alpha = platform::randomFloatBetween(0.5f, 1.0f);
    s.rotSpeed = platform::randomFloatBetween(-10, 10);
    s.angle = static_cast<float>(platform::randomIntBetween(0, 359));
    s.xSpeed = std::cos(a) * v;
    s.ySpeed = std::sin(a) * v;
    sparks.push_back(s);
  }
}

// Only the first hit tag counts, and only tags 1..List.size() name a cell; the hovered cell is
// kept for the preview even without a click.
void tZodiacTiles::updateMouse() {
  const std::vector<platform::HitTag> tags = platform::probePointer(LAYER_PLAY);
  mouseOver = nullptr;
  if (!tags.empty() && tags.front() >= 1 && tags.front() <= static_cast<int>(grid.List.size())) {
    mouseOver = &grid.List[static_cast<std::size_t>(tags.front() - 1)];
  }
  if (!mouseOver || !ui::gui().leftClicked()) return;
  const int x = mouseOver->gridx, y = mouseOver->gridy;
  const tZodiacFit fit = grid.checkCanGoAt(nextPieces.current(), x, y);
  if (!fit.fits) {
    fireHelp(fit.helpEvent, fit.forced);
    // A refused click ends here: the help event explains why, and the board, queue and candle stay
    // as they were.
    playSound("sndError", platform::randomFloatBetween(0.7f, 1.0f), platform::randomFloatBetween(0.9f, 1.0f));
    return;
  }
  help::helpSystem().clearEvents();
  const bool seenFirst = app::currentPlayer && app::currentPlayer->hasHelpEventFired(HELP_ZODIAC_FIRST_TILE);
  level::tCandleTimer* candle = level::candleTimer.get();
  // The candle is lit only once the first-tile help has already fired, time remains and it is not
  // yet burning, so the very first tile never starts the clock.
  if (candle && candle->burning == 0 && candle->timeRemaining > 0 && playing() && seenFirst) candle->light(0);
  // The first-tile event fires until the player has seen it; after that each placement fires the
  // placed event.
  fireHelp(seenFirst ? HELP_ZODIAC_PLACED : HELP_ZODIAC_FIRST_TILE, false);
  addSparks(static_cast<float>(queueX), static_cast<float>(queueY), 40, 20, 1, 3);
  playSound("sndSpark", platform::randomFloatBetween(0.75f, 1.0f), platform::randomFloatBetween(0.9f, 1.1f));
  // Placed before the pop, since both read the current tile; the hit layer, validMoves and move
  // count then follow the new current tile.
  const int percent = grid.place(nextPieces.current(), x, y);
  nextPieces.pop(values().zodiac.numberOfImages, colorList);
  refreshCollisionLayer();
  countPossibleMoves();
  if (progress) progress->setProgress(percent, 0);
}

// The stage arrives as an int from the kind's step row.
void tZodiacTiles::updateKind(int stage) {
  switch (static_cast<ZodiacStep>(stage)) {
    case ZodiacStep::Grows:
      growBoard();
      break;
    case ZodiacStep::Highlights:
      updateHighlights();
      break;
    case ZodiacStep::PointerAndSparks:
      updateMouse();
      updateSparks();
      break;
    case ZodiacStep::Gauge:
      progress->Update();
      break;
  }
}

void tZodiacTiles::growBoard() {
  // Turns the queue's glow 0.1 degree a step, wrapped below 360.
  glowAngle = std::fmod(glowAngle + 0.1f, 360.0f);
  boardFader->update();
  // Only cells that finished growing this step thud and throw sparks, ten on a circle of half a
  // scaled cell.
  for (const tZodiacTile* t : grid.grow()) {
    playSound("sndThud", platform::randomFloatBetween(0.6f, 1.0f), platform::randomFloatBetween(0.9f, 1.1f));
    addSparks(static_cast<float>(platform::truncateToInt(t->x)), static_cast<float>(platform::truncateToInt(t->y)),
              kZodiacCell * grid.xScale * 0.5f, 10, 0.5f, 1.0f);
  }
}

void tZodiacTiles::updateHighlights() {
  // Each lit cell starts a glow at alpha 0, rising, with the cell's status at that moment, which
  // later decides its brightness.
  for (const auto& [x, y] : sweep.update(app::frameTimer().ticks(), grid.Width, grid.Height)) {
    const tZodiacTile& t = grid.at(x, y);
    highlights.push_back({t.x, t.y, 0, true, t.Status});
  }
  // A glow rises 0.05 a step to 0.5 (10 steps), then falls 0.05 a step and is dropped once it
  // reaches 0, about 20 steps in all.
  for (tGlow& h : highlights) {
    if (h.rising) {
      h.alpha += 0.05f;
      if (h.alpha >= 0.5f) h.rising = false;
    } else {
      h.alpha -= 0.05f;
    }
  }
  std::erase_if(highlights, [](const tGlow& h) { return !h.rising && h.alpha <= 0; });
}

void tZodiacTiles::updateSparks() {
  for (tSpark& s : sparks) {
    s.x += s.xSpeed;
    // A gravity of 0.03 a step, with the fall speed capped at 3.
    s.ySpeed = std::min(s.ySpeed + 0.03f, 3.0f);
    s.y += s.ySpeed;
    s.angle += s.rotSpeed;
    // Fading 0.02 a step, a spark starting at alpha 1 lasts about 50 steps.
    s.alpha -= 0.02f;
  }
  std::erase_if(sparks, [](const tSpark& s) { return s.alpha < 0.01f; });
}

// Running out of time is tested first; short of the goal, the level fails when the cached
// validMoves is empty, and otherwise it is complete.
void tZodiacTiles::isLevelDone() {
  if (!playing()) return;
  level::tCandleTimer* candle = level::candleTimer.get();
  if (candle && candle->burning && candle->timeRemaining <= 0) {
    candle->timeRemaining = 0;
    levelFailed(FAIL_OUT_OF_TIME);
  } else if (!grid.goalMet()) {
    if (validMoves.empty()) levelFailed(FAIL_NO_MOVES);
  } else {
    levelComplete();
  }
}

void tZodiacTiles::levelComplete() {
  tLevelFrame::levelComplete();
  // The board then fades out through boardFader, which helpFader also hands to the help bubble.
  boardFader->fade(0.02f, 1.5f, 0.0f);
}

void tZodiacTiles::onLevelEnded() {
  // Clears the hit layer and the hover, so no cell can be clicked or previewed after the end.
  platform::clearHitLayers(LAYER_PLAY);
  mouseOver = nullptr;
}

void tZodiacTiles::abortGame() {
  tLevelFrame::abortGame();
  // Rebuilt after the frame's abort, so the hit layer matches the level no longer playing.
  refreshCollisionLayer();
}

void tZodiacTiles::refreshHitLayers() { refreshCollisionLayer(); }

help::tZodiacHelpState tZodiacTiles::helpState() const {
  help::tZodiacHelpState s;
  s.startX = grid.startX;
  s.startY = grid.startY;
  // Indexed [column][row] as the help view expects, filled from each cell's gridx and gridy.
  s.gridarray.assign(static_cast<std::size_t>(grid.Width),
                     std::vector<help::tPointView>(static_cast<std::size_t>(grid.Height)));
  for (const tZodiacTile& t : grid.List) {
    s.gridarray[static_cast<std::size_t>(t.gridx)][static_cast<std::size_t>(t.gridy)] = {t.x, t.y};
  }
  s.imgTiles = imgTiles;
  s.xScale = grid.xScale;
  s.yScale = grid.yScale;
  // Left at its defaults when there is no gauge.
  if (progress)
    s.progress = {progress->img, static_cast<float>(progress->x), static_cast<float>(progress->y), progress->scale};
  return s;
}

void tZodiacTiles::drawKind(int layer) {
  switch (static_cast<ZodiacLayer>(layer)) {
    case ZodiacLayer::Board:
      drawPlayArea();
      break;
    case ZodiacLayer::Hud:
      drawKindHud();
      break;
  }
}

void tZodiacTiles::drawPlayArea() {
  drawBoard();
  const float alpha = boardFader->alpha;
  platform::setBlendMode(platform::BlendMode::Light);
  // Highlights use the x scale on both axes.
  platform::setDrawScale(grid.xScale, grid.xScale);
  for (const tGlow& h : highlights) {
    // A glow over a placed cell shines at full strength, one over an empty or start cell at a
    // tenth.
    platform::setDrawAlpha(h.alpha * alpha * (h.Status == ZODIAC_PLACED ? 1.0f : 0.1f));
    platform::drawImage(imgHighlight_, h.x, h.y, 0);
  }
  drawBorder();
  resetDraw(1);
  platform::setDrawScale(1, 1);
}

help::tKeepClear tZodiacTiles::helpKeepClear() const {
  help::tKeepClear keep;
  std::vector<help::tHelpRect>& cells = keep.board;
  // Each cell's box is the background picture's size under the board's scale; zero when that
  // picture is missing.
  const float w = imgBack_ ? static_cast<float>(platform::imageWidth(imgBack_)) * grid.xScale : 0;
  const float h = imgBack_ ? static_cast<float>(platform::imageHeight(imgBack_)) * grid.yScale : 0;
  for (const tZodiacTile& t : grid.List) cells.push_back({t.x - w / 2, t.y - h / 2, w, h});
  // Its frame round them, with the gems at its corners.
  const float s = grid.xScale;
  // The board spans from cell (0, 0)'s centre less half a scaled cell; the frame adds 32 units on
  // each side, so 64 to each dimension.
  cells.push_back({grid.xpos - 64 * s - 32, grid.ypos - 64 * s - 32, grid.Width * kZodiacCell * s + 64,
                   grid.Height * kZodiacCell * grid.yScale + 64});
  if (level::candleTimer) {
    const ui::tBox c = level::candleTimer->area();
    // The candle's area is kept readable, but only when it is not empty.
    if (!c.empty()) keep.readable.push_back({c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0});
  }
  return keep;
}

void tZodiacTiles::drawBoard() const {
  const float alpha = std::min(boardFader->alpha, 1.0f);
  const ui::tColor mat = values().zodiac.materialColor;
  ui::beginHolder("the board", {}, alpha);
  for (const tZodiacTile& t : grid.List) {
    resetDraw(alpha);
    platform::setDrawScale(grid.xScale, grid.yScale);
    if (t.Status != ZODIAC_PLACED) {
      ui::drawPiece(imgBack_, t.x, t.y, t.Status == ZODIAC_START ? 1 : 0);
      continue;
    }
    if (t.scale != t.targetScale) ui::drawPiece(imgBack_, t.x, t.y, 0);
    platform::setDrawAlpha(alpha * t.scale);
    platform::setDrawColor(mat.r, mat.g, mat.b);
    platform::setDrawScale(grid.xScale * t.scale, grid.yScale * t.scale);
    platform::setDrawRotation((1 - t.scale) * static_cast<float>(t.startOffset));
    platform::drawImage(imgBack_, t.x, t.y, 2);
    platform::setDrawColor(t.color.r, t.color.g, t.color.b);
    platform::setDrawScale(grid.xScale * t.scale * 0.75f, grid.yScale * t.scale * 0.75f);
    platform::drawImage(imgTiles[static_cast<std::size_t>(t.image)], t.x, t.y, 0);
  }
  ui::endHolder();
  // The current tile is previewed over the hovered cell whatever the rules say, pulsing between
  // alpha 0.5 and 1 (cosine of the milliseconds read as degrees, so a 360 ms cycle).
  if (mouseOver && !nextPieces.List.empty()) {
    const tZodiacNextPiece& tile = nextPieces.current();
    const float pulse =
        (std::cos(radians(static_cast<float>(platform::millisecondsSinceStart()))) * 0.5f + 0.5f) * 0.5f + 0.5f;
    resetDraw(alpha * pulse);
    platform::setDrawColor(tile.color.r, tile.color.g, tile.color.b);
    platform::setDrawScale(grid.xScale, grid.yScale);
    platform::drawImage(imgTiles[static_cast<std::size_t>(tile.Frame)], mouseOver->x, mouseOver->y, 0);
  }
}

void tZodiacTiles::drawBorder() const {
  resetDraw(std::min(boardFader->alpha, 1.0f));
  // L and T are the board's top-left corner, half a scaled cell before cell (0, 0)'s centre; W and
  // H are its scaled size.
  const float L = grid.xpos - 64 * grid.xScale, T = grid.ypos - 64 * grid.yScale;
  const float W = grid.Width * kZodiacCell * grid.xScale, H = grid.Height * kZodiacCell * grid.yScale;
  // Corners outside the board's corners, edges 32 units thick along its sides.
  platform::setDrawScale(1, 1);
  const struct {
    int frame;
    float x, y, w, h;
  } pieces[] = {
      {0, L - 32, T - 32, 32, 32}, {2, L + W, T - 32, 32, 32}, {6, L - 32, T + H, 32, 32}, {8, L + W, T + H, 32, 32},
      {1, L, T - 32, W, 32},       {7, L, T + H, W, 32},       {3, L - 32, T, 32, H},      {5, L + W, T, 32, H},
  };
  ui::beginHolder("the board", {}, std::min(boardFader->alpha, 1.0f));
  for (const auto& p : pieces) ui::drawStretchedPiece(imgBorder_, p.x, p.y, p.w, p.h, p.frame);
  ui::endHolder();
}

// The current tile sits at the queue position at scale 0.35 under two glows turning opposite ways,
// the second at half speed; the next two sit 115 units lower, 25 to the left and right, at half
// that scale. Each is slot frame 0, the sign at 1.5 times the slot scale, then slot frame 1 over
// it.
void tZodiacTiles::drawQueue() const {
  const float alpha = background->fader->alpha;
  const float base = 0.35f;
  for (std::size_t i = 0; i < nextPieces.List.size(); ++i) {
    const float x = static_cast<float>(queueX) + (i == 0 ? 0.0f : i == 1 ? -25.0f : 25.0f);
    const float y = static_cast<float>(queueY) + (i == 0 ? 0.0f : 115.0f);
    const float s = i == 0 ? base : base * 0.5f;
    resetDraw(alpha);
    platform::setDrawScale(s, s);
    platform::drawImage(imgSlot_, x, y, 0);
    if (i == 0) {
      platform::setBlendMode(platform::BlendMode::Light);
      platform::setDrawAlpha(alpha * 0.5f);  // soft enough to leave the page's labels readable
      platform::setDrawScale(1.5f, 1.5f);
      platform::setDrawRotation(glowAngle);
      platform::drawImage(imgGlow_, x, y, 0);
      platform::setDrawRotation(-0.5f * glowAngle);
      platform::drawImage(imgGlow_, x, y, 1);
      resetDraw(alpha);
    }
    const tZodiacNextPiece& tile = nextPieces.List[i];
    platform::setDrawColor(tile.color.r, tile.color.g, tile.color.b);
    platform::setDrawScale(1.5f * s, 1.5f * s);
    platform::drawImage(imgTiles[static_cast<std::size_t>(tile.Frame)], x, y, 0);
    platform::setDrawColor(255, 255, 255);
    platform::setDrawScale(s, s);
    platform::drawImage(imgSlot_, x, y, 1);
  }
}

void tZodiacTiles::drawKindHud() {
  drawQueue();
  progress->Draw();
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawColor(255, 255, 255);
  // The twinkle picture is 64 units across: a spark is at most a cell's half at full alpha.
  for (const tSpark& s : sparks) {
    // The spark shrinks with its alpha as it fades.
    platform::setDrawScale(s.alpha * grid.xScale, s.alpha * grid.xScale);
    platform::setDrawAlpha(s.alpha);
    platform::setDrawRotation(s.angle);
    platform::drawImage(imgSpark_, s.x, s.y, 0);
  }
  resetDraw(1);
  platform::setDrawScale(1, 1);
}

// Back to the start of play: the board holds only the start cell, the gauge is set to 0, and the
// hit layer and move count are rebuilt for the current queue, which keeps its tiles.
void tStore_Zodiac::Reset() {
  game_.grid.clear();
  game_.levelStatus = app::LEVEL_PLAYING;
  if (game_.progress) game_.progress->setProgress(0, 1);
  game_.refreshCollisionLayer();
  game_.countPossibleMoves();
}

std::shared_ptr<app::tLevelScreen> makeZodiacLevel() { return std::make_shared<tZodiacTiles>(); }

std::shared_ptr<tStore> tZodiacTiles::makeStore() { return std::make_shared<tStore_Zodiac>(*this); }

}  // namespace games
