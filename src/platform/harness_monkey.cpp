#include "platform/harness_monkey.h"

#include <algorithm>
#include <array>
#include <string>

namespace platform {
namespace {

struct Weighted {
  HarnessMonkey::Action action;
  int weight;  // in 10,000ths of a frame
};

// Per frame: most frames move the pointer a little; presses come every few seconds, keys and text
// less often, focus loss and leaving the window rarely, and a close request about once in ten
// thousand frames, so that a run sees many screens before it ends.
constexpr auto kActions = std::to_array<Weighted>({
    {HarnessMonkey::Action::Move, 4000},
    {HarnessMonkey::Action::Jump, 150},
    {HarnessMonkey::Action::Press, 500},
    {HarnessMonkey::Action::Key, 150},
    {HarnessMonkey::Action::Text, 40},
    {HarnessMonkey::Action::Focus, 8},
    {HarnessMonkey::Action::Leave, 8},
    {HarnessMonkey::Action::Close, 1},
});
static_assert(kActions.size() == static_cast<int>(HarnessMonkey::Action::Count));

// Escape is rarer than the rest (it leaves most screens); the others are the keys screens read.
constexpr std::array kKeys{
    Key::Enter, Key::Enter, Key::Space, Key::Space, Key::Backspace, Key::Tab,      Key::Left,   Key::Right,
    Key::Up,    Key::Down,  Key::Home,  Key::End,   Key::PageUp,    Key::PageDown, Key::Delete, Key::Insert,
    Key::A,     Key::M,     Key::P,     Key::Q,     Key::Z,         Key::Digit1,   Key::Digit9, Key::F1,
    Key::F4,    Key::F10,   Key::F12,   Key::Pause, Key::Shift,     Key::Control,  Key::Alt,    Key::Escape,
};

// Pieces typed text is made of: letters, digits, punctuation, Latin-1 letters, and characters the
// game's 8-bit text drops (a CJK ideograph, an emoji), plus Backspace, Enter and Esc.
constexpr std::array<const char*, 16> kTextPieces{
    "a",  "Z",  "q", "7", " ", ".", "'", "|", "\xC3\xA9", "\xC3\x9F", "\xC3\xBF", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
    "\b", "\r", "~",
};

}  // namespace

HarnessMonkey::HarnessMonkey(std::uint64_t seed) : random_(seed) {}

int HarnessMonkey::below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

void HarnessMonkey::releaseAll() {
  if (buttonFrames_ > 0) injectMouseButton(heldButton_, false);
  if (focusFrames_ > 0) injectWindowEvent(WindowEventKind::FocusGained);
  if (outsideFrames_ > 0) injectWindowEvent(WindowEventKind::PointerEnter);
  buttonFrames_ = focusFrames_ = outsideFrames_ = 0;
}

void HarnessMonkey::press() {
  if (buttonFrames_ > 0) return;
  const int which = below(20);
  heldButton_ = which == 0 ? MouseButton::Right : which == 1 ? MouseButton::Middle : MouseButton::Left;
  // Mostly clicks (released on the next frame); some holds and drags of up to two seconds.
  buttonFrames_ = below(4) == 0 ? 2 + below(120) : 1;
  injectMouseMove(x_, y_);
  injectMouseButton(heldButton_, true);
}

void HarnessMonkey::typeText() {
  std::string text;
  for (int n = 1 + below(8); n > 0; --n) text += kTextPieces[below(static_cast<int>(kTextPieces.size()))];
  injectText(text);
}

void HarnessMonkey::act() {
  if (buttonFrames_ > 0 && --buttonFrames_ == 0) injectMouseButton(heldButton_, false);
  if (focusFrames_ > 0 && --focusFrames_ == 0) injectWindowEvent(WindowEventKind::FocusGained);
  if (outsideFrames_ > 0 && --outsideFrames_ == 0) injectWindowEvent(WindowEventKind::PointerEnter);

  int roll = below(10000);
  for (const Weighted& row : kActions) {
    if (roll >= row.weight) {
      roll -= row.weight;
      continue;
    }
    ++counts_[static_cast<int>(row.action)];
    switch (row.action) {
      case Action::Move:
        x_ = std::clamp(x_ + static_cast<float>(below(61) - 30), -20.0f, 820.0f);
        y_ = std::clamp(y_ + static_cast<float>(below(61) - 30), -20.0f, 620.0f);
        injectMouseMove(x_, y_);
        break;
      case Action::Jump:
        x_ = static_cast<float>(below(840) - 20);
        y_ = static_cast<float>(below(640) - 20);
        injectMouseMove(x_, y_);
        break;
      case Action::Press:
        press();
        break;
      case Action::Key: {
        const Key key = kKeys[below(static_cast<int>(kKeys.size()))];
        injectKey(key, true);
        injectKey(key, false);
        break;
      }
      case Action::Text:
        typeText();
        break;
      case Action::Focus:
        if (focusFrames_ == 0) {
          injectWindowEvent(WindowEventKind::FocusLost);
          focusFrames_ = 1 + below(300);
        }
        break;
      case Action::Leave:
        if (outsideFrames_ == 0) {
          injectWindowEvent(WindowEventKind::PointerLeave);
          outsideFrames_ = 1 + below(120);
        }
        break;
      case Action::Close:
        injectWindowEvent(WindowEventKind::CloseRequest);
        break;
      case Action::Count:
        break;
    }
    return;
  }
}

}  // namespace platform
