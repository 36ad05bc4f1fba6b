#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One line of a harness input script. A script is plain text, one action a line:
//
//   <frame> move <x> <y>          pointer to virtual position (x, y)
//   <frame> down [left|right|middle]
//   <frame> up [left|right|middle]
//   <frame> click <x> <y> [button] move there and press; released on the next frame
//   <frame> key <name>            press and release (released on the next frame)
//   <frame> keydown <name> / <frame> keyup <name>
//   <frame> text <characters...>  typed text (the rest of the line)
//   <frame> focus lost|gained     the window loses or regains the input focus
//   <frame> pointer enter|leave   the pointer enters or leaves the window
//   <frame> close                 the window's close request
//   <frame> shot [name]           capture the frame to <shots>/<name>.png (default frame-<frame>)
//
// Frames count presented frames from 1. Actions of frame N are delivered right after frame N is
// presented, so the logic steps that follow frame N see them. Blank lines and lines starting with '#'
// are skipped. Key names are SDL key names ("Escape", "Return", "Backspace", "A", "F1", "Space").
struct ScriptAction {
  enum class Kind {
    Move,
    Down,
    Up,
    KeyDown,
    KeyUp,
    Text,
    FocusLost,
    FocusGained,
    PointerEnter,
    PointerLeave,
    Close,
    Shot
  };
  int frame = 0;
  Kind kind = Kind::Move;
  float x = 0;
  float y = 0;
  int button = 1;    // 1 left, 2 right, 3 middle
  std::string text;  // key name, typed text or shot name
};

// Parses a script; compound actions (click, key) are expanded. On a malformed line returns nothing
// and sets *error to "line N: ...".
std::optional<std::vector<ScriptAction>> parseHarnessScript(std::string_view script, std::string* error);

}  // namespace platform
