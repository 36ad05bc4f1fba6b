#include "ui/widget_shapes.h"

#include <algorithm>

#include "platform/image.h"
#include "ui/bitmap_font.h"
#include "ui/gui.h"

namespace ui {
namespace {

constexpr tBox kScreen{0, 0, 800, 600};

tBox unite(const tBox& a, const tBox& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

tBox opaqueBox(const platform::ImagePtr& image, int frame) {
  if (!image || frame < 0 || frame >= image->frameCount()) return {};
  const platform::Pixmap& pixels = image->framePixels(frame);
  int x0 = pixels.width(), y0 = pixels.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      if ((pixels.pixel(x, y) >> 24) < 128) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 + 1), static_cast<float>(y1 + 1)};
}

namespace {

// A frame drawn with its handle at (x, y), `sx` by `sy`.
tBox placed(const platform::ImagePtr& image, int frame, float hx, float hy, float x, float y, float sx, float sy) {
  const tBox part = opaqueBox(image, frame);
  if (part.empty()) return {};
  return {x + (part.x0 - hx) * sx, y + (part.y0 - hy) * sy, x + (part.x1 - hx) * sx, y + (part.y1 - hy) * sy};
}

// The end pieces and the middle stretched between them, as buttons, sliders and text boxes draw
// them (handles (64, 29) and (0, 29), the middle `width` x scale long).
tBox threePieces(const platform::ImagePtr& image, float x, float y, float width, float scale) {
  const float right = x + width * scale;
  tBox box = unite(placed(image, 0, 64, 29, x, y, scale, scale), placed(image, 2, 0, 29, right, y, scale, scale));
  const tBox middle = placed(image, 1, 0, 29, x, y, 1, scale);
  if (!middle.empty()) box = unite(box, {x, middle.y0, right, middle.y1});
  return box;
}

// One line of gothFont at `scale`, aligned at x as BitmapFont::text aligns it.
tBox textLine(const std::string& text, float x, float y, float scale, int align) {
  if (text.empty()) return {};
  const float w = gothFont.StringWidth(text) * scale;
  const float h = static_cast<float>(gothFont.blockSize) * scale;
  const float left = align == 1 ? x - w / 2 : align == 2 ? x - w : x;
  return {left, y - h / 2, left + w, y + h / 2};
}

}  // namespace

std::vector<tWidgetShape> widgetShapes(const tGUI& gui) {
  std::vector<tWidgetShape> shapes;
  for (const tMenuPage* p : gui.visiblePages) {
    if (p->fader.alpha <= 0) continue;
    const bool input = p->pageID == gui.CURRENTPAGE && p->visible && p->fader.alpha > gui.clickableAlphaLevel;
    const auto add = [&](const char* kind, int id, const std::string& text, tBox picture, tBox line, bool boxed,
                         bool clickable) {
      tWidgetShape s;
      s.kind = kind;
      s.page = p->pageID;
      s.gadgetID = id;
      s.text = text;
      s.picture = picture;
      s.textBox = line;
      s.textRoom = boxed && !picture.empty() ? picture : kScreen;
      s.clickable = clickable;
      shapes.push_back(std::move(s));
    };
    for (const auto& h : p->list.headers) {
      const float half = h->scale * static_cast<float>(h->width) * 0.5f;
      const tBox picture = unite(placed(gui.header.img, 0, 0, 0, h->xPos - half, h->yPos, h->scale, h->scale),
                                 placed(gui.header.img, 4, 64, 0, h->xPos + half, h->yPos, h->scale, h->scale));
      // The end pieces hold the ribbon and the studs; the name stays between them.
      tBox room = picture;
      room.x0 = h->xPos - half + 64 * h->scale;
      room.x1 = h->xPos + half - 64 * h->scale;
      add("header", h->gadgetID, h->text, picture, textLine(h->text, h->xPos, h->yPos + 28 * h->scale, 0.4f * h->scale, 1),
          true, false);
      shapes.back().textRoom = room;
    }
    for (const auto& b : p->list.buttons) {
      if (b->visible == 0 && b->btnAlpha == 0) continue;
      const tBox picture = b->showTextOnly ? tBox{} : threePieces(gui.button.img, b->x, b->y, b->width, b->scale);
      const tBox line = textLine(b->text, b->x + b->width * b->scale / 2, b->y, 0.4f * b->scale, 1);
      add("button", b->gadgetID, b->text, picture, line, true, input && b->visible && b->enabled);
    }
    for (const auto& t : p->list.textboxes) {
      if (t->visible == 0) continue;
      const tBox picture = t->showTextOnly ? tBox{} : threePieces(gui.textbox.img, t->x, t->y, t->width, t->scale);
      const float at = t->justify == 1 ? t->x + t->width * t->scale / 2 : t->justify == 2 ? t->x + t->width * t->scale : t->x;
      add("text box", t->gadgetID, t->text, picture, textLine(t->text, at, t->y, 0.4f * t->scale, t->justify), true,
          false);
    }
    for (const auto& c : p->list.checkboxes) {
      const tBox picture = placed(gui.checkBox.img, 0, 32, 27, c->x, c->y, c->scale, c->scale);
      const float at = c->textPos == 0 ? c->x - 40 * c->scale : c->x + 40 * c->scale;
      const tBox line = c->textPos <= 1 ? textLine(c->text, at, c->y, 0.6f * c->scale, c->textPos == 0 ? 2 : 0) : tBox{};
      add("check box", c->gadgetID, c->text, picture, line, false, input && c->enabled);
    }
    for (const auto& s : p->list.sliders) {
      const tBox picture = threePieces(gui.slider.img, s->x, s->y, s->width, s->scale);
      const float at = s->textPos == 0 ? s->x - 60 * s->scale : s->x + 60 * s->scale;
      const tBox line = s->textPos <= 1 ? textLine(s->text, at, s->y, 0.6f * s->scale, s->textPos == 0 ? 2 : 0) : tBox{};
      add("slider", s->gadgetID, s->text, picture, line, false, input && s->enabled);
    }
  }
  return shapes;
}

}  // namespace ui
