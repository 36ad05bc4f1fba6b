/*
 * Builds and manages the GUI's widget collections, one per kind. Each add makes a widget and
 * appends it to its page's list, returning nullptr when the page id is outside 0..149. Buttons,
 * check boxes and sliders also go into all_ with a fresh hit tag, which byTag scans to turn the
 * tags that refreshCollisionLayer registered back into widgets. Most setters act only on the input
 * page (CURRENTPAGE), while text box show, hide and setText reach every page. The hoverCheck
 * methods walk the probed tags from the last one.
 */
#include "ui/gui_collections.h"

#include <algorithm>
#include <string>

#include "services/globals.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/text.h"
#include "ui/gui.h"

namespace ui {
namespace {

// Loads a strip of square cells of the given size, with frames numbered from 0.
platform::ImagePtr loadStrip(std::string_view path, int cell, int frames, platform::ImageFlags flags) {
  return platform::loadImageStrip(std::string(app::assetPrefix) + std::string(path), cell, cell, 0, frames, flags);
}

template <class W>
std::shared_ptr<W> byTagIn(const std::vector<std::shared_ptr<W>>& all, platform::HitTag tag) {
  for (const auto& w : all) {
    if (w->tag == tag) return w;
  }
  return nullptr;
}

template <class List, class Fn>
void forCurrent(tGUI& gui, List tMenuPageLists::*member, Fn fn) {
  if (tMenuPage* p = gui.currentPage()) {
    for (auto& w : p->list.*member) fn(*w);
  }
}

template <class List>
typename List::value_type firstIn(const List& list, int id) {
  for (const auto& w : list) {
    if (w->gadgetID == id) return w;
  }
  return nullptr;
}

}  // namespace

// Buttons.

tGUIButtons::tGUIButtons(tGUI& gui)
    : img(loadStrip("graphics/gui_button.png", 64, 6, platform::ImageFlags::Filtered)), gui_(gui) {}

std::shared_ptr<tGUIButton> tGUIButtons::add(int page, int id, float x, float y, float width, std::string_view text,
                                             float scale, bool showTextOnly) {
  tMenuPage* p = gui_.page(page);
  if (!p) return nullptr;
  auto b = std::make_shared<tGUIButton>();
  b->gadgetID = id;
  // x is taken as the button's centre and stored as its left edge: x 400, width 200 and scale 1
  // give 300.
  b->x = x - width * 0.5f * scale;
  b->y = y;
  b->width = width;
  b->text = std::string(text);
  b->scale = scale;
  b->showTextOnly = showTextOnly ? 1 : 0;
  b->visible = 1;
  b->alpha = 1;  // a new button glows at its first showing
  b->tag = gui_.nextTag(GadgetKind::Button);
  p->list.buttons.push_back(b);
  all_.push_back(b);
  return b;
}

std::shared_ptr<tGUIButton> tGUIButtons::find(int id, bool allPages) const {
  // Without allPages only the input page is searched. With it, pages are searched in id order, so
  // the lowest page holding the id wins.
  if (!allPages) {
    tMenuPage* p = gui_.currentPage();
    return p ? firstIn(p->list.buttons, id) : nullptr;
  }
  for (tMenuPage& p : gui_.menupage) {
    if (auto b = firstIn(p.list.buttons, id)) return b;
  }
  return nullptr;
}

void tGUIButtons::setText(int id, std::string_view text) {
  if (auto b = find(id)) b->text = std::string(text);
}

void tGUIButtons::enable(int id) {
  // Every button with the id on the input page is changed, not just the first.
  forCurrent(gui_, &tMenuPageLists::buttons, [id](tGUIButton& b) {
    if (b.gadgetID == id) b.enabled = 1;
  });
}

void tGUIButtons::disable(int id) {
  forCurrent(gui_, &tMenuPageLists::buttons, [id](tGUIButton& b) {
    if (b.gadgetID == id) b.enabled = 0;
  });
}

void tGUIButtons::show(int id, bool instant) {
  forCurrent(gui_, &tMenuPageLists::buttons, [id, instant](tGUIButton& b) {
    // Already visible buttons are left alone. instant skips the fade by setting btnAlpha straight
    // to 1; otherwise btnAlpha stays where it is.
    if (b.gadgetID != id || b.visible == 1) return;
    b.visible = 1;
    if (instant) b.btnAlpha = 1;
  });
}

void tGUIButtons::hide(int id, bool instant) {
  forCurrent(gui_, &tMenuPageLists::buttons, [id, instant](tGUIButton& b) {
    if (b.gadgetID != id || b.visible == 0) return;
    b.visible = 0;
    // instant drops btnAlpha to 0 at once instead of leaving it where it is.
    if (instant) b.btnAlpha = 0;
  });
}

// The topmost shape decides: invisible buttons are not there to hit; a disabled one blocks.
std::shared_ptr<tGUIButton> tGUIButtons::hoverCheck() const {
  const auto tags = platform::probePointer(LAYER_GUI_BUTTONS);
  // Walking from the back gives the pointer to the button registered last.
  for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
    auto b = byTag(*it);
    // Tags unknown to this collection and hidden buttons are passed over, so a button beneath a
    // hidden one can still be hovered; a disabled one blocks those beneath.
    if (!b || b->visible == 0) continue;
    return b->enabled == 1 ? b : nullptr;
  }
  return nullptr;
}

std::shared_ptr<tGUIButton> tGUIButtons::byTag(platform::HitTag tag) const { return byTagIn(all_, tag); }

// Check boxes.

tGUICheckBoxes::tGUICheckBoxes(tGUI& gui)
    : img(loadStrip("graphics/gui_checkbox.png", 64, 3, platform::ImageFlags::Filtered)), gui_(gui) {
  // The handle (32, 27) is the same one refreshCollisionLayer sets before registering check box
  // shapes.
  platform::setImageHandle(img, 32, 27);
}

std::shared_ptr<tGUICheckBox> tGUICheckBoxes::add(int page, int id, float x, float y, std::string_view text, int state,
                                                  int textPos, float scale) {
  tMenuPage* p = gui_.page(page);
  if (!p) return nullptr;
  auto c = std::make_shared<tGUICheckBox>();
  c->gadgetID = id;
  c->x = x;
  c->y = y;
  c->text = std::string(text);
  // Any state other than 1 is stored as 0.
  c->state = state == 1 ? 1 : 0;
  c->textPos = static_cast<std::uint8_t>(textPos);
  c->scale = scale;
  c->tag = gui_.nextTag(GadgetKind::CheckBox);
  p->list.checkboxes.push_back(c);
  all_.push_back(c);
  return c;
}

std::shared_ptr<tGUICheckBox> tGUICheckBoxes::find(int id) const {
  tMenuPage* p = gui_.currentPage();
  return p ? firstIn(p->list.checkboxes, id) : nullptr;
}

void tGUICheckBoxes::toggle(const std::shared_ptr<tGUICheckBox>& box) {
  if (box) box->state = box->state == 1 ? 0 : 1;
}

void tGUICheckBoxes::forceState(int id, int state) {
  forCurrent(gui_, &tMenuPageLists::checkboxes, [id, state](tGUICheckBox& c) {
    if (c.gadgetID == id) c.state = state == 1 ? 1 : 0;
  });
}

void tGUICheckBoxes::enable(int id) {
  forCurrent(gui_, &tMenuPageLists::checkboxes, [id](tGUICheckBox& c) {
    if (c.gadgetID == id) c.enabled = 1;
  });
}

void tGUICheckBoxes::disable(int id) {
  forCurrent(gui_, &tMenuPageLists::checkboxes, [id](tGUICheckBox& c) {
    if (c.gadgetID == id) c.enabled = 0;
  });
}

std::shared_ptr<tGUICheckBox> tGUICheckBoxes::hoverCheck() const {
  const auto tags = platform::probePointer(LAYER_GUI_CHECKBOXES);
  for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
    // Unlike buttons, visibility is not checked: the topmost known check box decides, and a
    // disabled one blocks those beneath.
    if (auto c = byTag(*it)) return c->enabled == 1 ? c : nullptr;
  }
  return nullptr;
}

std::shared_ptr<tGUICheckBox> tGUICheckBoxes::byTag(platform::HitTag tag) const { return byTagIn(all_, tag); }

// Sliders.

tGUISliders::tGUISliders(tGUI& gui)
    : img(loadStrip("graphics/gui_slider.png", 64, 5, platform::ImageFlags::Filtered)), gui_(gui) {}

std::shared_ptr<tGUISlider> tGUISliders::add(int page, int id, float x, float y, int width, int low, int high,
                                             int value, std::string_view text, int textPos, int linkedTextGadget,
                                             float scale) {
  tMenuPage* p = gui_.page(page);
  if (!p) return nullptr;
  auto s = std::make_shared<tGUISlider>();
  s->gadgetID = id;
  s->x = x;
  s->y = y;
  // width is stored in a byte, so it is clamped to 0..255. low and high are put in order and value
  // is clamped between them: width 300, low 100, high 0 and value 150 become 255, 0, 100 and 100.
  s->width = static_cast<std::uint8_t>(std::clamp(width, 0, 255));
  s->low = std::min(low, high);
  s->high = std::max(low, high);
  s->value = std::clamp(value, s->low, s->high);
  s->text = std::string(text);
  s->textPos = static_cast<std::uint8_t>(textPos);
  s->linkedTextGadget = linkedTextGadget;
  s->scale = scale;
  s->tag = gui_.nextTag(GadgetKind::Slider);
  p->list.sliders.push_back(s);
  all_.push_back(s);
  return s;
}

void tGUISliders::enable(int id) {
  forCurrent(gui_, &tMenuPageLists::sliders, [id](tGUISlider& s) {
    if (s.gadgetID == id) s.enabled = 1;
  });
}

void tGUISliders::disable(int id) {
  forCurrent(gui_, &tMenuPageLists::sliders, [id](tGUISlider& s) {
    if (s.gadgetID == id) s.enabled = 0;
  });
}

void tGUISliders::setValue(int id, int value) {
  forCurrent(gui_, &tMenuPageLists::sliders, [id, value](tGUISlider& s) {
    // The value is clamped into the slider's range.
    if (s.gadgetID == id) s.value = std::clamp(value, s.low, s.high);
  });
}

std::shared_ptr<tGUISlider> tGUISliders::findCurrent(int id) const {
  tMenuPage* p = gui_.currentPage();
  return p ? firstIn(p->list.sliders, id) : nullptr;
}

int tGUISliders::getValue(int id) const {
  auto s = findCurrent(id);
  // Returns 0 when the input page has no slider with that id.
  return s ? s->value : 0;
}

void tGUISliders::setMouseValue(int id) {
  auto s = findCurrent(id);
  if (!s) return;
  // valueAt turns the pointer's x into a slider value. An unchanged value returns early, so the
  // sound and the hit refresh happen only when the knob moves.
  const int v = s->valueAt(platform::mouseX());
  if (v == s->value) return;
  s->value = std::clamp(v, s->low, s->high);
  // Sliders 641 and 646, which feed the effects volume, click on each change so the new volume can
  // be heard.
  if (id == 641 || id == 646) {
    gui_.playSound(GuiSound::Click);
  }
  // A full refresh re-registers the knob at its new position, so the hit shape follows it.
  gui_.refreshCollisionLayer(true);
}

std::shared_ptr<tGUISlider> tGUISliders::hoverCheck() const {
  // While a slider is held, the previously hovered slider is kept, so dragging continues when the
  // pointer leaves the knob.
  if (gui_.sliderHeld == 1) return gui_.parser.hoverSlider;
  const auto tags = platform::probePointer(LAYER_GUI_SLIDERS);
  for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
    if (auto s = byTag(*it)) return s->enabled == 1 ? s : nullptr;
  }
  return nullptr;
}

std::shared_ptr<tGUISlider> tGUISliders::byTag(platform::HitTag tag) const { return byTagIn(all_, tag); }

// Text boxes.

tGUITextBoxes::tGUITextBoxes(tGUI& gui)
    : img(loadStrip("graphics/gui_textbox.png", 64, 3, platform::ImageFlags::Filtered)), gui_(gui) {}

std::shared_ptr<tGUITextBox> tGUITextBoxes::add(int page, int id, float x, float y, float width, std::string_view text,
                                                float scale, bool showTextOnly, int justify) {
  tMenuPage* p = gui_.page(page);
  if (!p) return nullptr;
  auto t = std::make_shared<tGUITextBox>();
  t->gadgetID = id;
  // Centred on x the same way as buttons.
  t->x = x - width * 0.5f * scale;
  t->y = y;
  t->width = width;
  t->text = std::string(text);
  t->scale = scale;
  t->showTextOnly = showTextOnly ? 1 : 0;
  t->justify = justify;
  // Text boxes get no hit tag and no entry in all_, so they are never hovered.
  p->list.textboxes.push_back(t);
  return t;
}

void tGUITextBoxes::show(int id) {
  // Show and hide reach every page, so the same id on several pages changes on all of them.
  for (tMenuPage& p : gui_.menupage) {
    for (auto& t : p.list.textboxes) {
      if (t->gadgetID == id) t->visible = 1;
    }
  }
}

void tGUITextBoxes::hide(int id) {
  for (tMenuPage& p : gui_.menupage) {
    for (auto& t : p.list.textboxes) {
      if (t->gadgetID == id) t->visible = 0;
    }
  }
}

void tGUITextBoxes::enable(int id) {
  forCurrent(gui_, &tMenuPageLists::textboxes, [id](tGUITextBox& t) {
    if (t.gadgetID == id) t.enabled = 1;
  });
}

void tGUITextBoxes::disable(int id) {
  forCurrent(gui_, &tMenuPageLists::textboxes, [id](tGUITextBox& t) {
    if (t.gadgetID == id) t.enabled = 0;
  });
}

void tGUITextBoxes::setText(int id, std::string_view text) {
  // Searches every page, so the first text box with the id, on the lowest page id, takes the text.
  if (auto t = find(id, true)) t->text = std::string(text);
}

std::shared_ptr<tGUITextBox> tGUITextBoxes::find(int id, bool allPages) const {
  if (!allPages) {
    tMenuPage* p = gui_.currentPage();
    return p ? firstIn(p->list.textboxes, id) : nullptr;
  }
  for (tMenuPage& p : gui_.menupage) {
    if (auto t = firstIn(p.list.textboxes, id)) return t;
  }
  return nullptr;
}

// Headers, logos, wallpaper previews.

tGUIHeaders::tGUIHeaders(tGUI& gui)
    : img(loadStrip("graphics/gui_header.png", 64, 5, platform::ImageFlags::Default)), gui_(gui) {}

std::shared_ptr<tGUIHeader> tGUIHeaders::add(int page, int id, float x, float y, int width, std::string_view text,
                                             float scale) {
  tMenuPage* p = gui_.page(page);
  if (!p) return nullptr;
  auto h = std::make_shared<tGUIHeader>();
  h->gadgetID = id;
  // Headers, logos and wallpapers keep x and y as given, without centring.
  h->xPos = x;
  h->yPos = y;
  h->width = width;
  h->text = std::string(text);
  h->scale = scale;
  p->list.headers.push_back(h);
  return h;
}

void tGUIHeaders::setText(int id, std::string_view text) {
  // Headers are found on the input page only.
  if (auto h = find(id)) h->text = std::string(text);
}

std::shared_ptr<tGUIHeader> tGUIHeaders::find(int id) const {
  tMenuPage* p = gui_.currentPage();
  return p ? firstIn(p->list.headers, id) : nullptr;
}

tGUILogos::tGUILogos(tGUI& gui)
    : img(loadStrip("graphics/logo.png", 256, 3, platform::ImageFlags::Default)), gui_(gui) {}

std::shared_ptr<tGUILogo> tGUILogos::add(int page, int id, float x, float y, float scale) {
  tMenuPage* p = gui_.page(page);
  if (!p) return nullptr;
  auto l = std::make_shared<tGUILogo>();
  l->gadgetID = id;
  l->xPos = x;
  l->yPos = y;
  l->scale = scale;
  p->list.logos.push_back(l);
  return l;
}

tGUIWallpapers::tGUIWallpapers(tGUI& gui) : gui_(gui) {}

std::shared_ptr<tGUIWallpaper> tGUIWallpapers::add(int page, int id, float x, float y, std::string_view file,
                                                   float scale) {
  tMenuPage* p = gui_.page(page);
  if (!p) return nullptr;
  auto w = std::make_shared<tGUIWallpaper>();
  w->gadgetID = id;
  w->xPos = x;
  w->yPos = y;
  w->scale = scale;
  // Each wallpaper loads its own preview picture, named by file under the previews folder.
  w->img = platform::loadImage(std::string(app::assetPrefix) + "graphics/wallpapers/previews/" + std::string(file),
                               platform::ImageFlags::Filtered);
  // Moves the image's handle to its middle.
  platform::midHandleImage(w->img);
  p->list.wallpapers.push_back(w);
  return w;
}

}  // namespace ui
