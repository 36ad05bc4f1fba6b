#include "ui/drawn_record.h"

#include "platform/clock.h"

namespace ui {
namespace {

struct Record {
  bool on = false;
  int currentAt = -1;  // the clock's millisecond of the frame being drawn
  int order = 0;
  tDrawnFrame current, previous;
};

Record& record() {
  static Record r;
  return r;
}

// The frame being drawn: a new one when the clock has moved since the last entry.
tDrawnFrame& frameNow(int& order) {
  Record& r = record();
  const int now = platform::millisecondsSinceStart();
  if (now != r.currentAt) {
    r.previous = std::move(r.current);
    r.current = {};
    r.currentAt = now;
    r.order = 0;
  }
  order = r.order++;
  return r.current;
}

}  // namespace

void recordDrawing(bool on) {
  Record& r = record();
  r = {};
  r.on = on;
}

bool recordingDrawing() { return record().on; }

const tDrawnFrame& lastDrawnFrame() {
  Record& r = record();
  return r.currentAt < platform::millisecondsSinceStart() ? r.current : r.previous;
}

void recordText(std::string text, const tBox& box, float alpha) {
  if (!record().on) return;
  int order = 0;
  tDrawnFrame& f = frameNow(order);
  f.texts.push_back({std::move(text), box, alpha, order});
}

void recordPanel(const tBox& box, float alpha, bool plate) {
  if (!record().on) return;
  int order = 0;
  tDrawnFrame& f = frameNow(order);
  f.panels.push_back({box, alpha, order, plate});
}

}  // namespace ui
