#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ui {

class tGUI;
class tGUITextBox;

// Turns typed characters into the text of a text box (the new-player page's name field). While
// active, and only while the text box's page has the input (a page shown over it takes the keys),
// it takes at most one typed character per step, keeps it only when it is one of validChars
// and the text is shorter than maxLength, deletes with Backspace, shows "~" after the text as the
// cursor, and on Enter does what the page's OK button does (submitNewPlayerName). Texts are 8-bit
// Latin-1, as typed text arrives; a letter the save scrambler cannot store (see
// stringEncryptor::storable) is refused with the page's "cannot be used" message and the error
// sound.
class tGUIKeyHandler {
 public:
  std::string txt;
  std::string defaultTxt;
  std::uint8_t active = 0;
  std::shared_ptr<tGUITextBox> targetObject;
  std::string validChars;
  int maxLength = 0;
  int page = -1;  // the page of targetObject

  // ASCII letters, digits, "._-" and space, and the Latin-1 letters (192..255 but the signs for
  // multiplication and division).
  static constexpr std::string_view kNameChars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._-1234567890 "
      "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
      "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"
      "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
      "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";

  static std::unique_ptr<tGUIKeyHandler> Init(std::shared_ptr<tGUITextBox> textBox, std::string_view defaultText,
                                              int maxLength, int page);
  // Activating restores the default text; every call clears the keyboard state.
  void setState(int state);
  void update(tGUI& gui);
};

// The outcome of the new-player page's OK.
enum class NewPlayerResult { Created, Ignored, Refused };

// Creates the profile named `name` when the profile store accepts it (then name entry stops, the
// settings are saved and the title page is shown); a blank name does nothing; a name refused shows
// why on text box 593 with the error sound; an accepted name that could not be saved plays the
// error sound (the profile store's notice says why). The OK button (594) and Enter both call this.
NewPlayerResult submitNewPlayerName(tGUI& gui, const std::string& name);

}  // namespace ui
