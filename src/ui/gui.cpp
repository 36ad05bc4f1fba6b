/*
 * Runs the GUI manager's step, hit registration and drawing over its page array and widget
 * collections. update reads the pointer first, steps the page faders and unlists pages that have
 * faded out. Only then does it read the step's clicks, before the widgets, window controls, slider
 * drag, name entry and quit handler use them. visiblePages is the shared list that update,
 * updateFaders and Draw walk, and hit shapes come only from the input page.
 */
#include "ui/gui.h"

#include <algorithm>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/player_profiles.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/hit_test.h"
#include "platform/input.h"

namespace ui {

tGUI::tGUI()
    : header(*this),
      button(*this),
      checkBox(*this),
      textbox(*this),
      slider(*this),
      logo(*this),
      wallpaper(*this),
      sound(makeGuiSoundBank()) {
  for (int i = 0; i < maxPages; ++i) {
    menupage[static_cast<std::size_t>(i)].pageID = i;
    menupage[static_cast<std::size_t>(i)].gui_ = this;
  }
}

tGUI::~tGUI() = default;

void tGUI::playSound(GuiSound which, float volume, float rate) {
  if (sound) sound->playSnd(which, volume, rate);
}

tMenuPage* tGUI::page(int id) {
  if (id < 0 || id >= maxPages) return nullptr;
  return &menupage[static_cast<std::size_t>(id)];
}

void tGUI::mouseFlush() {
  platform::flushMouse();
  mouseStatus[1] = 0;
  mouseStatus[2] = 0;
}

void tGUI::ResetGUI() {
  // Pages dropped from the list are hidden too, so a later show can bring them back.
  for (tMenuPage* p : visiblePages) {
    p->visible = 0;
    p->enabled = 0;
    p->fader.setFadeValue(0);
  }
  visiblePages.clear();
  platform::clearHitLayers(LAYERS_GUI_REFRESH);
}

void tGUI::refreshPlayerNames() {
  const auto& list = app::playerProfiles().list;
  const int n = static_cast<int>(list.size());
  tMenuPage* choose = page(105);
  auto onChoose = [&](int id) -> std::shared_ptr<tGUIButton> {
    if (!choose) return nullptr;
    for (auto& b : choose->list.buttons) {
      if (b->gadgetID == id) return b;
    }
    return nullptr;
  };
  for (int i = 0; i < 6; ++i) {
    auto player = onChoose(app::playerButtonIds[static_cast<std::size_t>(i)]);
    auto remove = onChoose(app::playerDeleteButtonIds[static_cast<std::size_t>(i)]);
    // Slot i shows profile playerListPtr + i. With playerListPtr 2 and five profiles, slots 0 to 2
    // show profiles 2 to 4 and slots 3 to 5 are empty.
    const int k = playerListPtr + i;
    const bool used = k >= 0 && k < n;
    if (player) player->text = used ? list[static_cast<std::size_t>(k)].name : "";
    // An empty slot is disabled and also hidden (it fades out), so no blank bar stands on the page.
    for (auto& b : {player, remove}) {
      if (!b) continue;
      b->enabled = used ? 1 : 0;
      b->visible = used ? 1 : 0;
    }
  }
}

void tGUI::hideAllPages() {
  for (tMenuPage& p : menupage) {
    // Unlike ResetGUI, this walks the whole page array, so a visible page missing from
    // visiblePages is hidden too; the hit layers are left alone.
    if (p.visible != 1) continue;
    p.visible = 0;
    p.enabled = 0;
    for (auto& b : p.list.buttons) b->alpha = 0;
    for (auto& c : p.list.checkboxes) c->alpha = 0;
    p.fader.alpha = 0;
    p.fader.targetAlpha = 0;
    p.fader.status = 0;
  }
  visiblePages.clear();
}

void tGUI::updateFaders() {
  // Ended pages are collected first and erased afterwards, because erasing from visiblePages
  // inside the loop over it would invalidate the loop's iterators.
  std::vector<tMenuPage*> ended;
  for (tMenuPage* p : visiblePages) {
    p->fader.update();
    // Only a finished fade toward 0.01 or less unlists a page; a page whose fade-in has finished
    // stays listed.
    if (p->fader.status == 0 && p->fader.targetAlpha <= 0.01f) ended.push_back(p);
  }
  for (tMenuPage* p : ended) {
    auto it = std::find(visiblePages.begin(), visiblePages.end(), p);
    if (it != visiblePages.end()) visiblePages.erase(it);
  }
}

// One terminate event for each press since the last step.
void tGUI::pauseKeyCheck() {
  const int presses = platform::keyHit(platform::Key::Escape);
  for (int i = 0; i < presses; ++i) platform::postEvent(platform::EventId::AppTerminate);
}

void tGUI::hoverCheck() {
  const auto previousButton = parser.hoverButton;
  const auto previousCheckbox = parser.hoverCheckbox;
  const auto previousSlider = parser.hoverSlider;
  auto b = button.hoverCheck();
  auto c = checkBox.hoverCheck();
  auto s = slider.hoverCheck();
  parser.hoverGadgetType = GadgetKind::None;
  tMenuPage* input = currentPage();
  // While the input page is missing, or its fader alpha is at or below clickableAlphaLevel (0.75
  // unless changed), nothing counts as hovered, so a page still fading in ignores the pointer.
  if (!input || input->fader.alpha <= clickableAlphaLevel) {
    b = nullptr;
    c = nullptr;
    s = nullptr;
  }
  parser.hoverButton = b;
  parser.hoverCheckbox = c;
  parser.hoverSlider = s;
  if (b) {
    // The rollover sound plays only when the hovered widget differs from the previous step's;
    // becoming unhovered plays nothing.
    if (b != previousButton) playSound(GuiSound::Rollover);
    parser.hoverGadgetType = GadgetKind::Button;
  }
  if (c) {
    if (c != previousCheckbox) playSound(GuiSound::Rollover);
    parser.hoverGadgetType = GadgetKind::CheckBox;
  }
  if (s) {
    if (s != previousSlider) playSound(GuiSound::Rollover);
    parser.hoverGadgetType = GadgetKind::Slider;
  }
}

// The value reaches the settings after this step's drag, so the release step's change is kept.
void tGUI::dragSlider() {
  auto h = parser.hoverSlider;
  const bool down = platform::mouseDown(platform::MouseButton::Left);
  // A press over a slider starts holding it. The slider collection's hoverCheck then keeps
  // returning that slider while it is held, so the drag goes on after the pointer leaves the knob.
  if (h && sliderHeld == 0 && down) sliderHeld = 1;
  if (h) {
    if (sliderHeld == 1) slider.setMouseValue(h->gadgetID);
    // Gadgets 641 and 646 feed the effects volume, and 643 and 648 the music volume. Any hovered
    // slider, held or not, also writes its value into its linked text box.
    if (h->gadgetID == 641 || h->gadgetID == 646) app::gameStats.sound.effectsVolume = h->value;
    if (h->gadgetID == 643 || h->gadgetID == 648) app::gameStats.sound.musicVolume = h->value;
    textbox.setText(h->linkedTextGadget, volumeText(h->value));
  }
  if (sliderHeld == 1 && !down) sliderHeld = 0;
}

void tGUI::update() {
  hoverCheck();
  updateFaders();
  pauseKeyCheck();
  // The clicks are read after the hover and fader steps and before anything that uses leftClicked,
  // so every reader in this step sees the same click.
  mouseStatus[1] = platform::mouseHit(platform::MouseButton::Left) > 0 ? 1 : 0;
  mouseStatus[2] = platform::mouseHit(platform::MouseButton::Right) > 0 ? 1 : 0;
  const float up = highlightFadeSpeedUp, down = highlightFadeSpeedDown;
  for (tMenuPage* p : visiblePages) {
    for (auto& b : p->list.buttons) b->Update(b == parser.hoverButton, up, down);
    for (auto& c : p->list.checkboxes) c->update(c == parser.hoverCheckbox, up, down);
    for (auto& s : p->list.sliders) s->update(s == parser.hoverSlider, up, down);
  }
  // The window controls run before the slider drag, name entry and quit handling, so a click they
  // take is gone for all of those.
  if (maximize && platform::displayDepth() > 0) maximize->update(*this);
  dragSlider();
  if (KEYHANDLER_NEWPLAYER) KEYHANDLER_NEWPLAYER->update(*this);
  if (appTerminator) appTerminator(CURRENTPAGE);
}

void tGUI::refreshCollisionLayer(bool full) {
  platform::clearHitLayers(LAYERS_GUI_REFRESH);
  tMenuPage* p = currentPage();
  if (!full || !p) return;
  const platform::DrawStateScope drawState;
  platform::setDrawRotation(0);
  for (auto& c : p->list.checkboxes) {
    platform::setDrawScale(c->scale, c->scale);
    platform::setImageHandle(checkBox.img, 32, 27);
    platform::hitTestImage(checkBox.img, c->x, c->y, 0, 0, LAYER_GUI_CHECKBOXES, c->tag);
  }
  for (auto& b : p->list.buttons) {
    platform::setDrawScale(b->scale, b->scale);
    // A button's hit shape has three parts. First, a rectangle over its body starting 29 scaled
    // pixels above y. Then the right cap (frame 2), handled at its left edge and placed at the
    // body's scaled end. Last, the left cap (frame 0), handled at its right edge so it lies left
    // of x.
    platform::hitTestRect(b->x, b->y - 29 * b->scale, b->width, 58, 0, LAYER_GUI_BUTTONS, b->tag);
    platform::setImageHandle(button.img, 0, 29);
    platform::hitTestImage(button.img, b->x + b->width * b->scale, b->y, 2, 0, LAYER_GUI_BUTTONS, b->tag);
    platform::setImageHandle(button.img, 64, 29);
    platform::hitTestImage(button.img, b->x, b->y, 0, 0, LAYER_GUI_BUTTONS, b->tag);
  }
  for (auto& s : p->list.sliders) {
    platform::setDrawScale(s->scale, s->scale);
    platform::setImageHandle(slider.img, 32, 29);
    platform::hitTestImage(slider.img, s->x + static_cast<float>(s->knobOffset()), s->y, 3, 0, LAYER_GUI_SLIDERS,
                           s->tag);
  }
}

void tGUI::Draw(float alpha, int exceptPage) {
  alpha = std::max(0.0f, alpha);
  for (tMenuPage* p : visiblePages) {
    if (p->pageID == exceptPage) continue;
    const float m = alpha * p->fader.alpha;
    if (m <= 0) continue;  // a page waiting to fade in
    // Draw order sets the stacking: wallpapers at the bottom, then logos, headers, buttons, text
    // boxes, check boxes, and sliders on top.
    for (auto& w : p->list.wallpapers) w->Draw(m);
    for (auto& l : p->list.logos) l->Draw(m, logo.img);
    for (auto& h : p->list.headers) h->draw(m, header.img);
    for (auto& b : p->list.buttons) b->Draw(m, button.img, b == parser.hoverButton);
    for (auto& t : p->list.textboxes) t->Draw(m, textbox.img);
    for (auto& c : p->list.checkboxes) c->draw(m, checkBox.img, c == parser.hoverCheckbox);
    for (auto& s : p->list.sliders) s->draw(m, slider.img, s == parser.hoverSlider);
  }
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(1);
  platform::setDrawScale(1, 1);
}

}  // namespace ui
