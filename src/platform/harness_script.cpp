/*
 * Turns the line-based harness script into ScriptAction values ordered by frame. Each line is
 * split into words: a frame number, a verb, then the verb's arguments; click and key expand into a
 * press plus a release one frame later. The first malformed line stops parsing and yields nullopt,
 * with an error naming that line.
 */
#include "platform/harness_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace platform {
namespace {

bool parseNumber(const std::string& word, float& out) {
  const char* end = word.data() + word.size();
  auto result = std::from_chars(word.data(), end, out);
  // The whole word must be consumed, so "12x" is refused rather than read as 12; from_chars also
  // takes no leading whitespace or '+'.
  return result.ec == std::errc() && result.ptr == end;
}

bool parseButton(const std::string& word, int& out) {
  // An absent button word arrives as an empty string and selects the left button; the numbers
  // follow ScriptAction::button's 1/2/3 convention.
  if (word.empty() || word == "left") out = 1;
  else if (word == "right") out = 2;
  else if (word == "middle") out = 3;
  else return false;
  return true;
}

}  // namespace

std::optional<std::vector<ScriptAction>> parseHarnessScript(std::string_view script, std::string* error) {
  std::vector<ScriptAction> actions;
  std::istringstream lines{std::string(script)};
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) -> std::optional<std::vector<ScriptAction>> {
    // lineNumber is captured by reference, so the message names the line being parsed when fail is
    // called.
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    // Drops the carriage return of CRLF line endings so the last word of a line compares exactly.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string frameWord, verb;
    // Lines with no words are skipped, as are lines whose first word starts with '#'; a '#' later
    // in a line is ordinary text.
    if (!(words >> frameWord) || frameWord[0] == '#') continue;
    float frameValue = 0;
    // The frame must be whole and at least 1: "0" and "2.5" fail, while "3.0" is accepted as frame
    // 3.
    if (!parseNumber(frameWord, frameValue) || frameValue < 1 || frameValue != static_cast<int>(frameValue))
      return fail("expected a frame number of 1 or more, got \"" + frameWord + "\"");
    if (!(words >> verb)) return fail("missing action");
    ScriptAction a;
    a.frame = static_cast<int>(frameValue);
    std::string w1, w2, w3;
    if (verb == "move" || verb == "click") {
      if (!(words >> w1 >> w2) || !parseNumber(w1, a.x) || !parseNumber(w2, a.y))
        return fail(verb + " needs two coordinates");
      // The button word is optional, and any words after it are ignored.
      words >> w3;
      if (!parseButton(w3, a.button)) return fail("unknown button \"" + w3 + "\"");
      a.kind = ScriptAction::Kind::Move;
      actions.push_back(a);
      // "2 click 400 300" gives Move and Down at frame 2, then Up at frame 3; the move comes first
      // so the press lands at the new position.
      if (verb == "click") {
        a.kind = ScriptAction::Kind::Down;
        actions.push_back(a);
        a.kind = ScriptAction::Kind::Up;
        a.frame += 1;
        actions.push_back(a);
      }
    } else if (verb == "down" || verb == "up") {
      words >> w1;
      if (!parseButton(w1, a.button)) return fail("unknown button \"" + w1 + "\"");
      a.kind = verb == "down" ? ScriptAction::Kind::Down : ScriptAction::Kind::Up;
      actions.push_back(a);
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      if (!(words >> a.text)) return fail(verb + " needs a key name");
      a.kind = verb == "keyup" ? ScriptAction::Kind::KeyUp : ScriptAction::Kind::KeyDown;
      actions.push_back(a);
      // "3 key Escape" gives KeyDown at frame 3 and KeyUp at frame 4; the key name itself is not
      // checked here.
      if (verb == "key") {
        a.kind = ScriptAction::Kind::KeyUp;
        a.frame += 1;
        actions.push_back(a);
      }
    } else if (verb == "text") {
      std::string rest;
      std::getline(words, rest);
      // Only the one separating space is removed, so further leading spaces and inner spacing are
      // typed as written.
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      if (rest.empty()) return fail("text needs characters");
      a.kind = ScriptAction::Kind::Text;
      a.text = rest;
      actions.push_back(a);
    } else if (verb == "focus") {
      words >> w1;
      if (w1 != "lost" && w1 != "gained") return fail("focus takes lost or gained");
      a.kind = w1 == "lost" ? ScriptAction::Kind::FocusLost : ScriptAction::Kind::FocusGained;
      actions.push_back(a);
    } else if (verb == "pointer") {
      words >> w1;
      if (w1 != "enter" && w1 != "leave") return fail("pointer takes enter or leave");
      a.kind = w1 == "enter" ? ScriptAction::Kind::PointerEnter : ScriptAction::Kind::PointerLeave;
      actions.push_back(a);
    } else if (verb == "close") {
      a.kind = ScriptAction::Kind::Close;
      actions.push_back(a);
    } else if (verb == "shot") {
      words >> a.text;
      // A bare "7 shot" is named frame-7, which also keeps the name non-empty for the check below.
      if (a.text.empty()) a.text = "frame-" + std::to_string(a.frame);
      // Refusing path separators and a leading dot keeps every shot directly inside the shots
      // folder.
      if (a.text.find_first_of("/\\") != std::string::npos || a.text[0] == '.')
        return fail("a shot name is a plain file name");
      a.kind = ScriptAction::Kind::Shot;
      actions.push_back(a);
    } else {
      return fail("unknown action \"" + verb + "\"");
    }
  }
  // The sort is stable, so actions within a frame keep their written order, such as a click's Move
  // before its Down, or an earlier line's release before a later line's press.
  std::stable_sort(actions.begin(), actions.end(),
                   [](const ScriptAction& l, const ScriptAction& r) { return l.frame < r.frame; });
  return actions;
}

}  // namespace platform
