/*
 * Records what each frame draws while recording is on: texts, panels, holders with their image
 * pieces, and one faerie with her bubble, each numbered in drawing order. Frames are told apart by
 * the clock's millisecond: the first entry at a new millisecond moves the current frame to
 * `previous` and starts an empty one. Pieces and boxes go into the holder opened by beginHolder
 * until endHolder or a new frame; outside a holder they are dropped. The drawn* functions turn
 * recorded pieces into boxes around their opaque pixels.
 */
#include "ui/drawn_record.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/display.h"

namespace ui {
namespace {

struct Record {
  bool on = false;
  // Starts at -1 so that the first entry always opens a frame.
  int currentAt = -1;  // the clock's millisecond of the frame being drawn
  int order = 0;
  // An index into current.holders; -1 means that no holder is open.
  int openHolder = -1;  // in `current`
  tDrawnFrame current, previous;
};

Record& record() {
  static Record r;
  return r;
}

// The frame being drawn: a new one when the clock has moved since the last entry.
tDrawnFrame& frameNow() {
  Record& r = record();
  const int now = platform::millisecondsSinceStart();
  if (now != r.currentAt) {
    r.previous = std::move(r.current);
    r.current = {};
    r.currentAt = now;
    r.order = 0;
    r.openHolder = -1;
  }
  return r.current;
}

// An empty box is ignored, so uniting starts from an empty box.
tBox unite(const tBox& a, const tBox& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// A piece of `w` x `h` frame pixels drawn with its handle at (x, y): the handle (scaled by
// `stretchX`, `stretchY` for a stretched frame) and the draw scale and origin applied.
void addPiece(const platform::ImagePtr& image, int frame, float x, float y, float w, float h, float stretchX,
              float stretchY) {
  Record& r = record();
  if (!r.on || !image) return;
  tDrawnFrame& f = frameNow();
  // frameNow runs first, so a piece arriving at a new millisecond finds no holder open and is
  // dropped.
  if (r.openHolder < 0) return;
  const platform::PointF s = platform::getDrawScale(), o = platform::getDrawOrigin();
  // Example: handle (32, 16), scale 2, origin 0 and x 100 give x0 = 100 - 64 = 36, and a 64-pixel
  // frame ends at x1 = 164.
  const float x0 = x + o.x - image->handleX() * stretchX * s.x, y0 = y + o.y - image->handleY() * stretchY * s.y;
  const float x1 = x0 + w * s.x, y1 = y0 + h * s.y;
  // min and max keep the box ordered when a negative scale flips the piece.
  f.holders[static_cast<std::size_t>(r.openHolder)].pieces.push_back(
      {image, frame, {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}});
}

}  // namespace

void recordDrawing(bool on) {
  Record& r = record();
  // Resets both frames, the order counter and the open holder.
  r = {};
  r.on = on;
}

bool recordingDrawing() { return record().on; }

const tDrawnFrame& lastDrawnFrame() {
  Record& r = record();
  // Once the clock has passed the current frame's millisecond, that frame is complete and is
  // returned; while it is still being drawn, the one before it is returned.
  return r.currentAt < platform::millisecondsSinceStart() ? r.current : r.previous;
}

void recordText(std::string text, const tBox& box, float alpha) {
  Record& r = record();
  if (!r.on) return;
  tDrawnFrame& f = frameNow();
  // Each text keeps the holder it was drawn in, or -1.
  f.texts.push_back({std::move(text), box, alpha, r.order++, r.openHolder});
}

void recordPanel(const tBox& box, float alpha, bool plate) {
  Record& r = record();
  if (!r.on) return;
  tDrawnFrame& f = frameNow();
  f.panels.push_back({box, alpha, r.order++, plate});
}

void beginHolder(std::string name, const tBox& room, float alpha) {
  Record& r = record();
  if (!r.on) return;
  tDrawnFrame& f = frameNow();
  // The index is taken before the push, so it names the new holder.
  r.openHolder = static_cast<int>(f.holders.size());
  f.holders.push_back({std::move(name), {}, room, alpha, r.order++});
}

void endHolder() { record().openHolder = -1; }

void recordPiece(const platform::ImagePtr& image, int frame, float x, float y) {
  if (!record().on || !image) return;
  addPiece(image, frame, x, y, static_cast<float>(image->width()), static_cast<float>(image->height()), 1, 1);
}

void recordStretchedPiece(const platform::ImagePtr& image, int frame, float x, float y, float width, float height) {
  // The stretch factors divide by the image's size, so images of zero size are skipped.
  if (!record().on || !image || image->width() <= 0 || image->height() <= 0) return;
  addPiece(image, frame, x, y, width, height, width / static_cast<float>(image->width()),
           height / static_cast<float>(image->height()));
}

void recordBox(const tBox& box) {
  Record& r = record();
  if (!r.on || box.empty()) return;
  tDrawnFrame& f = frameNow();
  // A box piece has no image; drawnPiece returns its box unchanged.
  if (r.openHolder >= 0) f.holders[static_cast<std::size_t>(r.openHolder)].pieces.push_back({nullptr, 0, box});
}

void drawPiece(const platform::ImagePtr& image, float x, float y, int frame) {
  platform::drawImage(image, x, y, frame);
  recordPiece(image, frame, x, y);
}

void drawStretchedPiece(const platform::ImagePtr& image, float x, float y, float width, float height, int frame) {
  platform::drawImageStretched(image, x, y, width, height, frame);
  recordStretchedPiece(image, frame, x, y, width, height);
}

void recordFaerie(const tBox& her, const tBox& bubble) {
  Record& r = record();
  if (!r.on) return;
  // One faerie per frame; a later call replaces her and empties the shown area of the bubble.
  frameNow().faerie = tDrawnFaerie{her, bubble, {}, r.order++};
}

void recordFaerieBubble(const tBox& shown) {
  Record& r = record();
  if (!r.on) return;
  tDrawnFrame& f = frameNow();
  // Bubble areas that arrive before recordFaerie in the same frame are ignored.
  if (f.faerie) f.faerie->shown = unite(f.faerie->shown, shown);
}

void recordFaerieBubbleAlpha(float drawn, float fader, float message) {
  Record& r = record();
  if (!r.on) return;
  tDrawnFrame& f = frameNow();
  if (!f.faerie) return;
  f.faerie->bubbleAlpha = drawn;
  f.faerie->faderAlpha = fader;
  f.faerie->messageAlpha = message;
}

tBox drawnPiece(const tDrawnPiece& p) {
  if (!p.image) return p.placed;
  // The opaque box is in frame pixels and is scaled to the placed size. Example: a 64-pixel image
  // placed 128 wide gives kx = 2, so opaque columns 27..37 map to x0 + 54 .. x0 + 74.
  const tBox part = opaqueBox(p.image, p.frame);
  // A fully transparent piece adds nothing to the holder's picture.
  if (part.empty()) return {};
  const float kx = (p.placed.x1 - p.placed.x0) / static_cast<float>(p.image->width());
  const float ky = (p.placed.y1 - p.placed.y0) / static_cast<float>(p.image->height());
  return {p.placed.x0 + part.x0 * kx, p.placed.y0 + part.y0 * ky, p.placed.x0 + part.x1 * kx,
          p.placed.y0 + part.y1 * ky};
}

tBox drawnPicture(const tDrawnHolder& holder) {
  tBox picture;
  for (const tDrawnPiece& p : holder.pieces) picture = unite(picture, drawnPiece(p));
  return picture;
}

// A room given to beginHolder wins; otherwise the union of the drawn pieces is used.
tBox drawnRoom(const tDrawnHolder& holder) { return holder.room.empty() ? drawnPicture(holder) : holder.room; }

}  // namespace ui
