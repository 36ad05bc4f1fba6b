/*
 * Holds the rune tiles: reading their positions from a level file, dealing symbols, animating
 * turns, judging pairs, hit-testing and drawing. tRunes::init loads the images, add places each
 * tile, then populate deals a symbol to every tile. Each logic step runs update: it moves each
 * tile's frame 0.5 toward targetFrame. When two tiles turned up by turnUp have settled,
 * checkforMatches decides; a mismatch sets runeResetTime, and once that tick has passed both tiles
 * are sent back. visibleList holds the face-up unmatched tiles in turn order, and
 * refreshCollisionLayer rebuilds the click areas whenever tiles leave it.
 */
#include "games/puzzles/pairs/runes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "services/globals.h"
#include "services/player.h"
#include "audio/audio.h"
#include "games/puzzles/level_progress.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/level_sections.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/random.h"
#include "platform/text.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"

namespace games {
namespace {

constexpr std::array<int, 7> kSteps{3, 5, 7, 11, 17, 19, 23};  // each coprime to 26

// Strips blanks anywhere in the text, not just at the ends, so "1 2, 34" reads as "12,34".
std::string withoutSpaces(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

// Requires the whole text to be one integer: "12a", an empty view or a value outside int all
// return false; from_chars accepts a leading '-' but not '+'.
bool readInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && at == end;
}

// Silent when the game has no sound or no bank loaded.
void playRuneSound(const tPairsGame& game, const char* field, float volume, float rate) {
  if (game.sound && game.sound->bank) game.sound->playSnd(game.sound->bank->snd(field), volume, rate);
}

}  // namespace

// Each non-blank [CUSTOM] line is "x,y", optionally followed by ':' and text that is ignored;
// "120, 340:1" becomes "120,340:1" and reads as x 120, y 340. Both coordinates must lie within
// 0..800 and 0..600, ends included.
tPairsLayout readPairsLayout(const std::vector<std::string>& lines, std::string_view file) {
  tPairsLayout layout;
  const level::tLevelSections sections(lines, std::string(file));
  const level::tLevelSection& custom = sections.require("CUSTOM", "section of tile positions", false);
  for (const level::tSectionLine& text : custom.lines) {
    std::string bare = withoutSpaces(text.text);
    if (bare.empty()) continue;
    const std::string_view line(bare);
    // With no ':' the substr runs to the end, so the whole line is the position.
    const std::string_view place = line.substr(0, line.find(':'));
    const std::size_t comma = place.find(',');
    int x = 0, y = 0;
    const std::string quoted = "\"" + bare + "\"";
    if (comma == std::string_view::npos || !readInt(place.substr(0, comma), x) ||
        !readInt(place.substr(comma + 1), y)) {
      sections.fail(text.number, "[CUSTOM]", quoted + " is not a tile position \"x,y\"");
    }
    if (x < 0 || x > 800 || y < 0 || y > 600)
      sections.fail(text.number, "[CUSTOM]", quoted + " places a tile outside the 800 x 600 screen");
    layout.tiles.push_back({x, y});
    // The count is checked after the push, so it is the tile numbered kMostPairsTiles + 1 that is
    // reported.
    if (layout.tiles.size() > kMostPairsTiles) {
      sections.fail(text.number, "[CUSTOM]",
                    quoted + " places tile " + std::to_string(layout.tiles.size()) + "; at most " +
                        std::to_string(kMostPairsTiles) +
                        " can be drawn within a frame: " + std::string(level::refusalReason(level::tRefusal::Hang)));
    }
  }
  sections.require("CUSTOM");
  return layout;
}

// Estimates the milliseconds one frame takes: for 12 tiles of size 2 drawn straight, 3 + 12 ×
// (0.0025 + 0.0015 × 4) = 3.102; mirrored (size −2) gives 3 + 12 × (0.0025 + 0.1) = 4.23. Squaring
// makes the sign of size matter only through the choice of rates.
double pairsFrameMs(std::size_t tiles, double size) {
  constexpr double kFrameMs = 3, kTileMs = 0.0025;
  // A tile drawn straight is cheaper than one turned as it is drawn (mirrored): ms a unit of size
  // squared, up to a tile over the whole screen.
  const bool mirrored = size < 0;
  const double perCover = mirrored ? 0.025 : 0.0015, screen = mirrored ? 1.15 : 0.047;
  return kFrameMs + static_cast<double>(tiles) * (kTileMs + std::min(perCover * size * size, screen));
}

// Builds symbols from a random start by adding a random step from kSteps modulo kSymbols, then
// places two copies of each in a pool. With 12 tiles and numRunes 10, kinds is 6 and the pool
// holds six pairs; with 5 tiles one symbol is left single; with 12 tiles and numRunes 4, the pool
// cycles through 4 symbols, so two of them get four tiles.
std::vector<int> dealRunes(int tiles, int numRunes) {
  const int start = platform::randomIntBetween(0, tRunes::kSymbols - 1);
  const int step = kSteps[static_cast<std::size_t>(platform::randomIntBetween(0, static_cast<int>(kSteps.size()) - 1))];
  std::vector<int> symbols{start};
  // The pool takes a symbol for each pair of tiles: more are never dealt.
  const int kinds = std::min(numRunes, (tiles + 1) / 2);
  for (int i = 1; i < kinds; ++i) symbols.push_back((symbols.back() + step) % tRunes::kSymbols);
  std::vector<int> pool;
  for (std::size_t i = 0; static_cast<int>(pool.size()) < tiles; ++i) {
    pool.push_back(symbols[(i / 2) % symbols.size()]);
  }
  std::vector<int> dealt;
  for (int t = 0; t < tiles; ++t) {
    // Draws without replacement, so the result is a random order of the pool.
    const int pick = platform::randomIntBetween(0, static_cast<int>(pool.size()) - 1);
    const int value = pool[static_cast<std::size_t>(pick)];
    dealt.push_back(value);
    // Removing the first equal value instead of the picked slot leaves the same multiset of
    // symbols.
    pool.erase(std::find(pool.begin(), pool.end(), value));
  }
  return dealt;
}

// pairsmode is clamped to 1..3, so any other value falls back to the nearest of the three tile
// backs. The face and highlight strips are cut from the same sheet: frames 0..kSymbols−1 are the
// faces and the next kSymbols the highlights. The back strip has kFaceUp + 1 frames, one for each
// whole frame value a tile passes through.
std::shared_ptr<tRunes> tRunes::init(std::shared_ptr<ui::tScreenFader> fader, int pairsmode) {
  using platform::ImageFlags;
  const ImageFlags flags = ImageFlags::Filtered | ImageFlags::Mipmapped;
  const std::string prefix(app::assetPrefix);
  auto runes = std::make_shared<tRunes>();
  runes->fader = std::move(fader);
  runes->imgRune = platform::loadImageStrip(prefix + "graphics/runes.png", 128, 128, 0, kSymbols, flags);
  runes->imgRuneHighlight =
      platform::loadImageStrip(prefix + "graphics/runes.png", 128, 128, kSymbols, kSymbols, flags);
  platform::midHandleImage(runes->imgRune);
  platform::midHandleImage(runes->imgRuneHighlight);
  static constexpr std::array<const char*, 3> kBacks{"graphics/gravestone.png", "graphics/playingcard.png",
                                                     "graphics/stone.png"};
  const std::size_t mode = static_cast<std::size_t>(std::clamp(pairsmode, 1, 3) - 1);
  runes->imgGrave = platform::loadImageStrip(prefix + kBacks[mode], 128, 128, 0, kFaceUp + 1, flags);
  if (mode == 0) platform::setImageHandle(runes->imgGrave, 83, 62);
  if (mode == 1) platform::midHandleImage(runes->imgGrave);
  if (mode == 2) platform::setImageHandle(runes->imgGrave, 80, 62);
  return runes;
}

void tRunes::add(int x, int y, float scale) {
  tRune r;
  r.x = x;
  r.y = y;
  r.scale = scale;
  list.push_back(r);
}

// Call after every add: it deals to the current list size and resets both counters, but it leaves
// matched and frame flags as they are.
void tRunes::populate(int numRunes) {
  const std::vector<int> dealt = dealRunes(static_cast<int>(list.size()), numRunes);
  for (std::size_t i = 0; i < list.size(); ++i) list[i].rune = dealt[i];
  totalRunes = static_cast<int>(list.size());
  runesNotMatched = totalRunes;
}

// Applies no rule checks; callers decide whether the click is allowed. The push order is the order
// checkforMatches compares.
void tRunes::turnUp(int index) {
  tRune& r = list[static_cast<std::size_t>(index)];
  r.targetFrame = kFaceUp;
  r.selected = 1;
  r.isTurning = 1;
  visibleList.push_back(index);
}

void tRunes::resetTiles() {
  for (tRune& r : list) {
    r.glowAlpha = r.highlightAlpha = r.highlightTargetAlpha = 0;
    r.isTurning = r.matched = r.selected = 0;
    r.frame = 0;
    r.targetFrame = 0;
  }
  visibleList.clear();
  // -1 means no turn-back is pending; update relies on it to judge a fresh pair.
  runeResetTime = -1;
}

void tRunes::update(tPairsGame& game, int mouseOver) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    tRune& r = list[i];
    // The hovered tile's highlight rises by 0.1 per step to 0.75, and others fade by 0.05 per
    // step, so fading out takes twice as long as fading in.
    r.highlightTargetAlpha = static_cast<int>(i) == mouseOver ? 0.75f : 0.0f;
    if (r.highlightAlpha < r.highlightTargetAlpha) {
      r.highlightAlpha = std::min(r.highlightAlpha + 0.1f, r.highlightTargetAlpha);
    } else if (r.highlightAlpha > r.highlightTargetAlpha) {
      r.highlightAlpha = std::max(r.highlightAlpha - 0.05f, r.highlightTargetAlpha);
    }
    // Matched tiles stop animating their frame and only brighten their glow, reaching 1 after 50
    // steps.
    if (r.matched) {
      r.glowAlpha = std::min(r.glowAlpha + 0.02f, 1.0f);
      continue;
    }
    const float target = static_cast<float>(r.targetFrame);
    if (r.frame < target) r.frame += 0.5f;
    if (r.frame > target) r.frame -= 0.5f;
    // Frames move in 0.5 steps toward an integer target, so they land on it exactly; the snap also
    // clears isTurning.
    if (std::fabs(r.frame - target) < 0.5f) {
      r.frame = target;
      r.isTurning = 0;
    }
  }
  bool released = false;
  // A tile leaves visibleList as soon as its target is 0, while it is still turning back, and its
  // selected flag is cleared so it can be clicked again.
  for (auto it = visibleList.begin(); it != visibleList.end();) {
    tRune& r = list[static_cast<std::size_t>(*it)];
    if (r.targetFrame != 0) {
      ++it;
      continue;
    }
    r.selected = 0;
    r.isTurning = 0;
    it = visibleList.erase(it);
    released = true;
  }
  // Tiles lose their click areas when selected, so the layer is rebuilt only when one is released;
  // outside play the layer is left empty.
  if (released) refreshCollisionLayer(game.levelStatus == app::LEVEL_PLAYING);
  if (visibleList.size() != 2) return;
  const tRune& a = list[static_cast<std::size_t>(visibleList[0])];
  const tRune& b = list[static_cast<std::size_t>(visibleList[1])];
  // The pair is judged only once both tiles have finished turning up.
  if (a.isTurning || b.isTurning) return;
  const int now = app::frameTimer().ticks();
  // The first settled step decides the pair. On a mismatch at tick 100, runeResetTime becomes 105
  // and the turn-back happens at tick 106, the first tick greater than 105; until then this branch
  // does nothing.
  if (runeResetTime == -1) {
    // A player who is not timed counts as relaxed, and the match help event is shifted by
    // HELP_RELAXED_OFFSET.
    const bool relaxed = app::currentPlayer && app::currentPlayer->isTimed == 0;
    if (checkforMatches(game)) {
      game.fireHelp((relaxed ? help::HELP_RELAXED_OFFSET : 0) + HELP_PAIRS_MATCH);
    } else {
      game.fireHelp(HELP_PAIRS_MISMATCH);
      runeResetTime = now + 5;
    }
  } else if (now > runeResetTime) {
    runeResetTime = -1;
    playRuneSound(game, "sndTurnBack", platform::randomFloatBetween(0.7f, 1.0f),
                  platform::randomFloatBetween(0.9f, 1.1f));
    // Both tiles get target 0 in the same step, so they turn back together; the next update takes
    // them out of visibleList.
    for (int index : visibleList) list[static_cast<std::size_t>(index)].targetFrame = 0;
  }
}

// On a match, both tiles stay selected and are dropped from visibleList, so they never get click
// areas again. The gauge receives the matched count over the total: with 12 tiles, the first match
// passes 2 of 12.
bool tRunes::checkforMatches(tPairsGame& game) {
  if (visibleList.size() != 2) return false;
  tRune& a = list[static_cast<std::size_t>(visibleList[0])];
  tRune& b = list[static_cast<std::size_t>(visibleList[1])];
  if (a.rune != b.rune) return false;
  playRuneSound(game, "sndMatch", platform::randomFloatBetween(0.75f, 1.0f), platform::randomFloatBetween(0.9f, 1.2f));
  a.matched = b.matched = 1;
  visibleList.clear();
  runesNotMatched -= 2;
  if (game.progress) {
    game.progress->setProgress(
        goalPercent(static_cast<float>(totalRunes - runesNotMatched), static_cast<float>(totalRunes)), 0);
  }
  return true;
}

// Running out of time is checked first, so a final match made on the step the candle reaches 0
// still fails. With an odd tile count one single tile is left, which is why completion needs fewer
// than 2 tiles left rather than 0.
void tRunes::isLevelDone(tPairsGame& game) {
  if (game.levelStatus != app::LEVEL_PLAYING) return;
  if (level::candleTimer && level::candleTimer->timeRemaining <= 0) {
    game.levelFailed(FAIL_OUT_OF_TIME);
  } else if (runesNotMatched < 2) {
    game.levelComplete();
  }
}

// Tags are index + 1, which leaves 0 unused; tileOfTag undoes this. Selected tiles get no area, so
// clicks on tiles that are up or matched hit nothing. The scale is reset to 1 afterwards so later
// hit tests are not scaled.
void tRunes::refreshCollisionLayer(bool playing) const {
  platform::clearHitLayers(LAYER_PLAY);
  if (!playing) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const tRune& r = list[i];
    if (r.selected) continue;
    platform::setDrawScale(r.scale, r.scale);
    platform::hitTestImage(imgGrave, static_cast<float>(r.x), static_cast<float>(r.y), 0, 0, LAYER_PLAY,
                           static_cast<platform::HitTag>(i + 1));
  }
  platform::setDrawScale(1, 1);
}

// Tag 3 maps to tile 2; 0 or any tag past the list gives -1.
int tRunes::tileOfTag(int tag) const { return tag >= 1 && tag <= static_cast<int>(list.size()) ? tag - 1 : -1; }

void tRunes::draw(float runeSize, int pairsmode) const {
  const float alpha = fader ? fader->alpha : 1.0f;
  platform::setDrawRotation(0);
  ui::beginHolder("the board", {}, alpha);
  for (const tRune& r : list) {
    const float x = static_cast<float>(r.x);
    const float y = static_cast<float>(r.y);
    // The back image follows the frame's whole part, kept within 0..kFaceUp.
    const int back = std::clamp(static_cast<int>(std::floor(r.frame)), 0, kFaceUp);
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawColor(255, 255, 255);
    platform::setDrawAlpha(alpha);
    platform::setDrawScale(r.scale, r.scale);
    ui::drawPiece(imgGrave, x, y, back);
    if (r.highlightAlpha > 0) {
      platform::setBlendMode(platform::BlendMode::Light);
      platform::setDrawColor(255, 255, 200);
      platform::setDrawAlpha(alpha * r.highlightAlpha);
      platform::drawImage(imgGrave, x, y, back);
    }
    if (r.frame <= 5) continue;
    // The symbol widens from nothing (at frame 6; a sliver mirrored at 5.5) as the face turns
    // towards the player, to 5/6 of its height's scale once face up.
    const float scaleX = (r.frame - 6) / 6 * r.scale * 0.75f;
    const float scaleY = r.scale * 0.75f;
    // In mode 3 the symbol starts shifted along x by twice runeSize per frame still to turn, and
    // the shift reaches 0 once the tile is face up.
    const float offset = pairsmode == 3 ? (kFaceUp - r.frame) * 2 * runeSize : 0.0f;
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawColor(255, 255, 255);
    platform::setDrawAlpha(alpha);
    platform::setDrawScale(scaleX, scaleY);
    platform::drawImage(imgRune, x + offset, y, r.rune);
    if (r.matched) {
      platform::setBlendMode(platform::BlendMode::Light);
      platform::setDrawColor(255, 255, 220);
      // The glow's alpha is drawn at random between 0.75 and 1 times glowAlpha each frame, which
      // makes matched symbols flicker.
      platform::setDrawAlpha((r.glowAlpha + platform::randomFloatBetween(-0.25f * r.glowAlpha, 0)) * alpha);
      platform::drawImage(imgRuneHighlight, x, y, r.rune);
    }
  }
  ui::endHolder();
  // Restores blend mode, colour and scale so the layers drawn after the board start from defaults.
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawScale(1, 1);
}

}  // namespace games
