#pragma once
// A record of what the ui layer draws on screen, for layout checks in tests and tools: every line
// of text the bitmap fonts draw and every framed panel, in drawing order, with their boxes. Off
// unless asked for; the record keeps the frame being drawn and the one before it, told apart by the
// millisecond clock (on the harness's virtual clock it advances only when a frame is presented).
#include <string>
#include <vector>

#include "ui/widget_shapes.h"

namespace ui {

struct tDrawnText {
  std::string text;
  tBox box;  // the glyphs' advance by the font's block height, on screen
  float alpha = 0;
  int order = 0;  // drawing order within the frame, shared with the panels
};

struct tDrawnPanel {
  tBox box;  // the centre with the frame's edges around it, on screen
  float alpha = 0;
  int order = 0;
  bool plate = false;  // a label's plate: it follows the pointer over what it names, covering text only
};

struct tDrawnFrame {
  std::vector<tDrawnText> texts;
  std::vector<tDrawnPanel> panels;
};

void recordDrawing(bool on);
bool recordingDrawing();
// What was drawn in the last frame that is complete: the frame before the clock's present
// millisecond. Empty when nothing was recorded.
const tDrawnFrame& lastDrawnFrame();

// Called by the fonts and the panel drawing.
void recordText(std::string text, const tBox& box, float alpha);
void recordPanel(const tBox& box, float alpha, bool plate = false);

}  // namespace ui
