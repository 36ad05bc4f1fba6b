#pragma once
#include <string>
#include <vector>

#include "platform/image.h"

namespace ui {

class tGUI;

// An axis-aligned box in virtual screen units; x1 and y1 are exclusive.
struct tBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return !(x0 < x1 && y0 < y1); }
};

// The box of a frame's pixels with alpha 128 or more, in the frame's own pixels; empty when none.
tBox opaqueBox(const platform::ImagePtr& image, int frame);

// Where a widget of a shown page is drawn and where its text goes: one shape for every kind of
// widget, read from the GUI without changing it (layout checks in tests and tools).
struct tWidgetShape {
  const char* kind = "";  // "button", "check box", "slider", "text box", "header"
  int page = 0;
  int gadgetID = 0;
  std::string text;
  tBox picture;  // the opaque part of its picture; empty for a text-only widget
  tBox textBox;  // the text line as measured in its font (empty for no text)
  // Where the text must stay: the picture when the text is drawn into it, else the screen.
  tBox textRoom;
  bool clickable = false;  // answers the pointer now: on the input page, faded in, enabled, visible
};

// The widgets of the listed pages that are drawn now (page alpha above 0; buttons visible or
// fading out), in drawing order.
std::vector<tWidgetShape> widgetShapes(const tGUI& gui);

}  // namespace ui
