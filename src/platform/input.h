#pragma once
#include <optional>
#include <string_view>

namespace platform {

// Key codes: the game's numbering (Enter 13, Esc 27, letters by their capital's code, F1 112...).
enum class Key : int {
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Shift = 16,
  Control = 17,
  Alt = 18,
  Pause = 19,
  Escape = 27,
  Space = 32,
  PageUp = 33,
  PageDown = 34,
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Insert = 45,
  Delete = 46,
  Digit0 = 48,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  A = 65,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  F1 = 112,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// The key an SDL key name stands for ("Escape", "Return", "Backspace", "A", "F1", "Space"; case
// does not matter), or nothing when the game has no code for it.
std::optional<Key> keyFromName(std::string_view name);

// Mouse buttons in the game's numbering.
enum class MouseButton : int { Left = 1, Right = 2, Middle = 3 };

// All state below is updated from events inside pollSystem(), never read from the device
// directly, so scripted input behaves exactly like real input.

// Presses of the key since the last call for that key; reading clears the count. Auto-repeat
// does not count as a press.
int keyHit(Key key);
// Whether the key is held.
bool keyDown(Key key);
// Clears the typed-character queue, the held keys and every key's hit count.
void flushKeys();

// Takes the next character from the typed-character queue, or returns 0 when it is empty.
// Characters are 8-bit (Latin-1; typed text outside it is dropped). Backspace gives 8, Enter 13
// and Esc 27, also when auto-repeated. The queue holds up to 256 characters; more are dropped.
int getChar();

// Clicks of the button since the last call for that button; reading clears the count.
int mouseHit(MouseButton button);
// Whether the button is held.
bool mouseDown(MouseButton button);
// Clears the held buttons and every button's click count.
void flushMouse();

// Drops the input given up to now: takes what the window has sent (as pollSystem does), then
// clears the keys, the typed characters and the mouse buttons with their counts. The pointer's
// position and the window's events (focus, close, the pointer entering or leaving) are kept.
void dropPendingInput();

// The pointer in virtual canvas units (it may lie outside the canvas, also below 0).
float mouseX();
float mouseY();
// The pointer in display (window) pixels.
float mouseDisplayX();
float mouseDisplayY();

// Moves the pointer to display pixels (x, y): the system pointer is warped when a window exists,
// and the state changes at once either way.
void moveMousePointer(int x, int y);

// Show or hide the system pointer (the game draws its own). Remembered without a display.
void showPointer();
void hidePointer();
bool pointerShown();

// Scripted input for tests and the harness. Each call pushes real SDL events, which the next
// pollSystem() handles exactly like device input; SDL's event subsystem is started on demand, so
// this works with no window open.

// Moves the pointer to virtual canvas coordinates (kept exact, not rounded to display pixels).
void injectMouseMove(float vx, float vy);
void injectMouseButton(MouseButton button, bool down);
void injectKey(Key key, bool down);
// Types text: each character arrives in the typed-character queue. "\b", "\r" or "\n" and "\x1b"
// are pressed and released as Backspace, Enter and Esc. The game takes one character per logic
// step while Enter's hit count is seen at once, so a script types a text and presses Enter in
// separate frames.
void injectText(std::string_view utf8);

enum class WindowEventKind { FocusLost, FocusGained, CloseRequest, PointerEnter, PointerLeave };
void injectWindowEvent(WindowEventKind kind);

}  // namespace platform
