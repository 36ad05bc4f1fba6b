/*
 * Name typing for the new-player page and the submission of a typed name. Init binds a handler to
 * a text box and page. setState activates the handler and restores the default text. update takes
 * at most one character per step while the handler's page is current, handles Backspace and calls
 * submitNewPlayerName on Enter. submitNewPlayerName asks the profile store to accept and add the
 * name, then saves and shows the title page. Refusals from typing and from submitting both go
 * through showNameRefused.
 */
#include "ui/name_entry.h"

#include "services/game_stats.h"
#include "services/player_profiles.h"
#include "services/string_encryptor.h"
#include "platform/input.h"
#include "platform/text.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace ui {
namespace {

void showNameRefused(tGUI& gui, const std::string& name, std::string_view why) {
  // For example, why "' already exists!" gives "Name 'BOB' already exists!".
  gui.textbox.setText(GADGET_NAME_MESSAGE, "Name '" + name + std::string(why));
  gui.textbox.show(GADGET_NAME_MESSAGE);
  gui.playSound(GuiSound::Error);
}

}  // namespace

std::unique_ptr<tGUIKeyHandler> tGUIKeyHandler::Init(std::shared_ptr<tGUITextBox> textBox, std::string_view defaultText,
                                                     int maxLength, int page) {
  auto handler = std::make_unique<tGUIKeyHandler>();
  handler->txt = std::string(defaultText);
  handler->defaultTxt = std::string(defaultText);
  handler->targetObject = std::move(textBox);
  handler->validChars = std::string(kNameChars);
  handler->maxLength = maxLength;
  handler->page = page;
  return handler;
}

void tGUIKeyHandler::setState(int state) {
  // Any state other than 1 deactivates the handler.
  active = state == 1 ? 1 : 0;
  if (active == 1) txt = defaultTxt;
  platform::flushKeys();
}

void tGUIKeyHandler::update(tGUI& gui) {
  // Keys are only read when the handler's page is the current page, so a page shown over it takes
  // the keys instead.
  if (active == 1 && gui.CURRENTPAGE == page) {
    const int c = platform::getChar();
    const char typed = static_cast<char>(c);
    // Codes outside 1..255 are ignored. A character is only added while the text is shorter than
    // maxLength and the character is in validChars.
    if (c > 0 && c < 256 && static_cast<int>(txt.size()) < maxLength && validChars.find(typed) != std::string::npos) {
      // A letter the save scrambler cannot store is not added. The message shows the text with
      // that letter appended, while txt itself stays unchanged.
      if (app::stringEncryptor::storable(typed)) {
        gui.textbox.hide(GADGET_NAME_MESSAGE);
        txt.push_back(typed);
      } else {
        showNameRefused(gui, txt + typed, "' cannot be used!");
      }
    }
    // Backspace (code 8) hides the message and removes the last character; on empty text it only
    // hides the message.
    if (c == 8) {
      gui.textbox.hide(GADGET_NAME_MESSAGE);
      if (!txt.empty()) txt.pop_back();
    }
    if (platform::keyHit(platform::Key::Enter) > 0) submitNewPlayerName(gui, txt);
  }
  // The text box is refreshed on every call, even when inactive or on another page; "~" marks the
  // cursor only while the handler is active.
  if (targetObject) targetObject->text = active == 1 ? txt + "~" : txt;
}

NewPlayerResult submitNewPlayerName(tGUI& gui, const std::string& name) {
  // Only r == 1 lets the name be added. A result of 0 is reported as an existing name, and any
  // other result as a name that cannot be used.
  const int r = app::playerProfiles().isNameValid(name);
  if (r == 1 && app::playerProfiles().addPlayer(name)) {
    if (gui.KEYHANDLER_NEWPLAYER) gui.KEYHANDLER_NEWPLAYER->setState(0);
    app::playerProfiles().saveSettings();
    if (tMenuPage* title = gui.page(PAGE_TITLE)) title->show(true, true, true, false);
    return NewPlayerResult::Created;
  }
  const std::string trimmed = platform::trimText(name);
  // A blank or all-space name returns before any message or sound.
  if (trimmed.empty()) return NewPlayerResult::Ignored;
  // The store accepted the name, but addPlayer failed.
  if (r == 1) {
    // Accepted but not saved: the profile store told the player why (the title screen shows it).
    gui.playSound(GuiSound::Error);
    return NewPlayerResult::Refused;
  }
  // The message shows the trimmed name, not the text as typed with its spaces.
  showNameRefused(gui, trimmed, r == 0 ? "' already exists!" : "' cannot be used!");
  return NewPlayerResult::Refused;
}

}  // namespace ui
