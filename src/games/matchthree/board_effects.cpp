/*
 * Implements five short-lived board effects: score text, removed tiles spinning away, falling lock
 * pieces, a periodic diagonal glint sweep and hint stars. Each effect keeps a vector of items. A
 * per-step update moves and fades the items, then prunes them with removeExpired, and a const draw
 * sets the platform's global draw state item by item. The sweep and the stars are timed against
 * app::frameTimer() ticks, while the other effects change by a fixed amount on each update call.
 * Because draw state is global, each draw sets what it needs; the sweep and the stars put defaults
 * back through resetDrawing, and the score text wraps its settings in a DrawStateScope.
 */
#include "games/matchthree/board_effects.h"

#include <algorithm>
#include <string>
#include <utility>

#include "services/globals.h"
#include "platform/display.h"
#include "platform/random.h"
#include "ui/bitmap_font.h"
#include "ui/fader.h"

namespace games {
namespace {

using ui::faderAlpha;

// Erase-remove in one pass: survivors keep their relative order and every item the predicate
// accepts is dropped.
template <typename List, typename Expired>
void removeExpired(List& list, Expired expired) {
  list.erase(std::remove_if(list.begin(), list.end(), expired), list.end());
}

// Puts alpha, rotation, colour and blend mode back to plain values so that later drawing does not
// inherit the Light blend or a faded alpha; scale is left as the caller set it.
void resetDrawing() {
  platform::setDrawAlpha(1);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Alpha);
}

}  // namespace

// Only the start values are set here; the rise and growth speeds come from Item's defaults.
void tFloatingText::Add(std::string txt, float x, float y, float scale, float alpha) {
  Item item;
  item.txt = std::move(txt);
  item.x = x;
  item.y = y;
  item.scale = scale;
  item.alpha = alpha;
  list.push_back(std::move(item));
}

void tFloatingText::update() {
  for (Item& i : list) {
    i.y += i.ySpeed;
    i.scale += i.scaleSpeed;
    // Alpha falls by a fixed 0.1 whatever it started at, so the starting alpha sets the lifetime:
    // 5.0 is still 0.1 after 49 steps and about 0 after 50, when the item is removed.
    i.alpha -= 0.1f;
  }
  removeExpired(list, [](const Item& i) { return i.alpha <= 0.05f; });
}

void tFloatingText::Draw() const {
  if (list.empty()) return;
  const platform::DrawStateScope drawState;
  platform::setDrawColor(255, 255, 100);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  for (const Item& i : list) {
    platform::setDrawScale(i.scale, i.scale);
    // Alpha above 1 is kept while the item lives, so the text stays fully opaque until its alpha
    // drops below 1; the clamp only affects drawing.
    platform::setDrawAlpha(std::clamp(i.alpha, 0.0f, 1.0f));
    ui::scoreFont.text(i.txt, i.x, i.y, 1);
  }
}

void tDeadTiles::Add(float x, float y, float boardScale, int img, float frame) {
  // One value shared by every item: update shrinks all tiles by 2.5% of the scale passed with the
  // most recent Add.
  xScale = boardScale;
  Item item;
  item.img = img;
  item.frame = frame;
  item.x = x;
  item.y = y;
  item.scale = boardScale * 0.5f;
  item.rotSpeed = platform::randomFloatBetween(-2, 2);
  list.push_back(item);
}

void tDeadTiles::update() {
  for (Item& i : list) {
    i.angle += i.rotSpeed;
    i.alpha -= 0.01f;
    i.scale -= 0.025f * xScale;
  }
  // With boardScale 0.625 a tile starts at 0.3125 and loses 0.015625 a step, so its scale ends it
  // long before its alpha (1 minus 0.01 a step) reaches 0.01.
  removeExpired(list, [](const Item& i) { return i.alpha <= 0.01f || i.scale <= 0.02f; });
}

void tDeadTiles::draw(const std::vector<platform::ImagePtr>& tilePool, float alpha) const {
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Alpha);
  for (const Item& i : list) {
    // An index outside the pool, or an empty picture, draws nothing instead of indexing past the
    // vector.
    if (i.img < 0 || i.img >= static_cast<int>(tilePool.size()) || !tilePool[static_cast<std::size_t>(i.img)]) continue;
    platform::setDrawScale(i.scale, i.scale);
    // The caller's alpha multiplies each tile's own fade.
    platform::setDrawAlpha(i.alpha * alpha);
    platform::setDrawRotation(i.angle);
    platform::drawImage(tilePool[static_cast<std::size_t>(i.img)], i.x, i.y, static_cast<int>(i.frame));
  }
  platform::setDrawRotation(0);
}

void tBlockParts::add(float x, float y, int type) {
  using platform::randomFloatBetween;
  Item p;
  p.x = x;
  p.y = y;
  // The type doubles as the frame drawn from imgBlockParts.
  p.frame = type;
  p.scale = xScale;
  p.scaleSpeed = randomFloatBetween(0.01f, 0.02f) * xScale;
  // Alpha starts at 3 and falls 0.06 a step, so a piece lives close to 50 steps; draw clamps it to
  // 1, so the piece stays opaque for about its first two thirds.
  p.alpha = 3.0f;
  if (type <= 3) {
    // Quarter: horizontal range, vertical range, spin range.
    struct Range {
      float lo, hi;
    };
    struct Quarter {
      Range xs, ys, rot;
    };
    // One row per quarter type. Horizontal speeds are multiplied by xScale and vertical speeds by
    // yScale; spin is not scaled.
    static constexpr Quarter kQuarters[4] = {
        {{-2, -1}, {-1, 0}, {-5, -0.5f}},
        {{1, 2}, {-1, 0}, {0.5f, 5}},
        {{-2, 1}, {0, 1}, {-5, -0.5f}},
        {{1, 2}, {0, 1}, {0.5f, 5}},
    };
    // std::max keeps a negative type from indexing before the table; the branch above keeps the
    // index at most 3.
    const Quarter& q = kQuarters[std::max(type, 0)];
    p.xSpeed = randomFloatBetween(q.xs.lo, q.xs.hi) * xScale;
    p.ySpeed = randomFloatBetween(q.ys.lo, q.ys.hi) * yScale;
    p.rotSpeed = randomFloatBetween(q.rot.lo, q.rot.hi);
    p.angle = 0;
  } else {
    // Pieces other than quarters start at a random angle and leave upwards or level, at any
    // horizontal speed within ±2 scaled.
    p.rotSpeed = randomFloatBetween(-5, 5);
    p.angle = static_cast<float>(platform::randomIntBetween(0, 359));
    p.xSpeed = randomFloatBetween(-2, 2) * xScale;
    p.ySpeed = randomFloatBetween(-2, 0) * yScale;
  }
  list.push_back(p);
}

void tBlockParts::update() {
  // Gravity is derived from yScale on every step, so a new scale takes effect at once.
  gravity = 0.2f * yScale;
  for (Item& p : list) {
    // Falling speed is capped at 12 times yScale; at yScale 0.625 gravity adds 0.125 a step and
    // the cap is 7.5.
    p.ySpeed = std::min(p.ySpeed + gravity, 12 * yScale);
    p.x += p.xSpeed;
    p.y += p.ySpeed;
    p.angle += p.rotSpeed;
    p.scale += p.scaleSpeed;
    p.alpha -= 0.06f;
  }
  removeExpired(list, [](const Item& p) { return p.alpha < 0.06f; });
}

void tBlockParts::draw(float faderAlpha) const {
  if (!imgBlockParts) return;
  platform::setBlendMode(platform::BlendMode::Alpha);
  for (const Item& p : list) {
    // Quarters (frames 0-3) are drawn at most 80% opaque; other pieces can be fully opaque.
    const float a = p.frame <= 3 ? std::min(p.alpha, 0.8f) : p.alpha;
    platform::setDrawAlpha(std::clamp(a, 0.0f, 1.0f) * faderAlpha);
    platform::setDrawRotation(p.angle);
    platform::setDrawScale(p.scale, p.scale);
    platform::drawImage(imgBlockParts, p.x, p.y, p.frame);
  }
  platform::setDrawAlpha(1);
  platform::setDrawRotation(0);
}

std::shared_ptr<tMatchThreeHighlights> tMatchThreeHighlights::Init(std::shared_ptr<ui::tScreenFader> fader, int width,
                                                                   int height, float boardScale, CellReader cells) {
  auto h = std::make_shared<tMatchThreeHighlights>();
  h->fader = std::move(fader);
  // maxX is the number of sweep passes, width + height. A 13 by 11 board gives 24 passes, ptr 0 to
  // 23, which reach the far cell (12,10) at ptr 22.
  h->maxX = width + height;
  h->height = height;
  h->scale = boardScale;
  h->cellAt = std::move(cells);
  h->img = platform::loadImage(std::string(app::assetPrefix) + "graphics/zodiachighlight.png");
  // Mid-handling draws the glint centred on each cell's position.
  if (h->img) platform::midHandleImage(h->img);
  // Arms the first sweep, so it cannot start before 150 ticks have passed.
  h->setTrigger();
  return h;
}

void tMatchThreeHighlights::setTrigger() {
  // The next sweep is due between 150 and 300 ticks from now, in multiples of 10.
  nextTrigger = app::frameTimer().ticks() + platform::randomIntBetween(15, 30) * 10;
}

void tMatchThreeHighlights::Update() {
  const int now = app::frameTimer().ticks();
  // A sweep starts only when none is running. Zeroing lastHighlightsAdded lets its first diagonal
  // be added in this same call.
  if (now > nextTrigger && Running == 0) {
    currentPtr = 0;
    Running = 1;
    lastHighlightsAdded = 0;
  }
  // At most one diagonal per tick: a second Update in the same tick finds now equal to
  // lastHighlightsAdded.
  if (Running == 1 && now > lastHighlightsAdded) {
    Cell cell;
    // Walks one anti-diagonal from (currentPtr, 0) down and to the left. Late passes start past
    // the right edge, and the reader gets those columns too, so it must return false for cells
    // that are not on the board.
    for (int column = currentPtr, row = 0; column >= 0 && row < height; --column, ++row) {
      if (cellAt && cellAt(column, row, cell)) add(cell.x, cell.y, cell.status);
    }
    ++currentPtr;
    lastHighlightsAdded = now;
  }
  // A glint rises 0.05 a step to 0.5, which takes 10 steps, then falls 0.05 a step.
  for (Item& g : List) {
    if (g.fadeDir == 1) {
      g.alpha += 0.05f;
      if (g.alpha >= 0.5f) {
        g.alpha = 0.5f;
        g.fadeDir = 0;
      }
    } else {
      g.alpha -= 0.05f;
    }
  }
  // Only glints that are fading out are removed, so a new glint starting at alpha 0 survives.
  removeExpired(List, [](const Item& g) { return g.fadeDir == 0 && g.alpha <= 0; });
  // The sweep ends after its last pass and schedules the next one from now.
  if (Running == 1 && currentPtr >= maxX) {
    setTrigger();
    Running = 0;
  }
}

void tMatchThreeHighlights::add(float x, float y, int status) {
  Item g;
  g.x = x;
  g.y = y;
  g.Status = static_cast<std::uint8_t>(status);
  List.push_back(g);
}

void tMatchThreeHighlights::Draw() const {
  // Nothing is drawn while the game is paused, although Update keeps running.
  if (app::gamePaused() || !img || List.empty()) return;
  platform::setDrawScale(scale * 0.5f, scale * 0.5f);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawColor(255, 255, 255);
  for (const Item& g : List) {
    // Cells whose status is below 2 glint at a tenth of the strength; the fader's alpha dims the
    // whole sweep.
    platform::setDrawAlpha(g.alpha * faderAlpha(fader) * (g.Status < 2 ? 0.1f : 1.0f));
    platform::drawImage(img, g.x, g.y);
  }
  resetDrawing();
}

std::shared_ptr<tTipStars> tTipStars::Init(int tipDelay, std::shared_ptr<ui::tScreenFader> fader) {
  auto t = std::make_shared<tTipStars>();
  t->tipDelay = tipDelay;
  t->fader = std::move(fader);
  t->img = platform::loadImageStrip(std::string(app::assetPrefix) + "graphics/tipstar.png", 128, 128, 0, 2);
  if (t->img) platform::midHandleImage(t->img);
  return t;
}

void tTipStars::resetTipTimer(bool flush) {
  if (flush) Flush();
}

// The emitter goes with its stars, so a new hint can be added as soon as they have faded.
void tTipStars::Flush() {
  // Stars are not removed here; Update drops each one once its alpha reaches 0.
  for (Star& s : List) s.fadeDir = 2;
  emitterList.clear();
}

void tTipStars::AddEmitter(float x, float y, float radius, int seconds, float scale) {
  // Only one hint at a time: requests are ignored until the emitter list is empty again.
  if (!emitterList.empty()) return;
  Emitter e;
  e.x = x;
  e.y = y;
  e.radius = radius;
  e.scale = scale;
  // stopTime counts 10 ticks per second, so 5 seconds from tick 0 gives tick 50.
  e.stopTime = app::frameTimer().ticks() + seconds * 10;
  emitterList.push_back(e);
  // Two stars at the emitter's point, one with frame 0 and one with frame 1.
  for (int i = 0; i < 2; ++i) _addStar(x, y, scale, platform::randomIntBetween(0, 360), i);
}

void tTipStars::_addStar(float x, float y, float scale, int, int frame) {
  Star s;
  s.x = x;
  s.y = y;
  s.scale = scale;
  s.Frame = frame;
  // The star's speeds keep their zero defaults, so it turns in place.
  s.angle = static_cast<float>(platform::randomIntBetween(0, 359));
  s.rotSpeed = platform::randomFloatBetween(-1, 1);
  List.push_back(s);
}

void tTipStars::Update() {
  for (Star& s : List) {
    s.angle += s.rotSpeed;
    s.x += s.xSpeed;
    s.y += s.ySpeed;
    if (s.fadeDir == 1) {
      // Fades in by 0.1 a step, reaching full alpha in 10 steps.
      s.alpha = std::min(s.alpha + 0.1f, 1.0f);
      if (s.alpha >= 1.0f) s.fadeDir = 0;
    } else if (s.fadeDir == 2) {
      s.alpha -= 0.03f;
    }
  }
  removeExpired(List, [](const Star& s) { return s.fadeDir == 2 && s.alpha <= 0; });
  // An emitter whose time has come fades the stars out and goes once none is left.
  const int now = app::frameTimer().ticks();
  const auto due = [now](const Emitter& e) { return now >= e.stopTime; };
  // Until an emitter is due, the stars are left as they are.
  if (!std::any_of(emitterList.begin(), emitterList.end(), due)) return;
  for (Star& s : List) s.fadeDir = 2;
  // The due emitter is erased only after every star has gone, so AddEmitter stays blocked during
  // the fade-out. From alpha 1 at 0.03 a step, the fade-out takes 34 steps.
  if (List.empty()) {
    std::erase_if(emitterList, due);
    resetTipTimer(false);
  }
}

void tTipStars::Draw() const {
  if (!img || List.empty()) return;
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawColor(255, 255, 255);
  for (const Star& s : List) {
    // Size follows alpha, so stars grow as they appear and shrink as they fade; at scale 2.5 and
    // alpha 1 a star is drawn at 1.25.
    const float size = s.scale * s.alpha * 0.5f;
    platform::setDrawScale(size, size);
    platform::setDrawAlpha(s.alpha * faderAlpha(fader));
    platform::setDrawRotation(s.angle);
    platform::drawImage(img, s.x, s.y, s.Frame);
  }
  resetDrawing();
}

}  // namespace games
