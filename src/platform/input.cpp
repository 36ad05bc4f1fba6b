/*
 * Keeps the game's keyboard, mouse and typed-character state, and changes it only from SDL events.
 * pollSystem passes each event to detail::handleInputEvent, which maps SDL key and button codes to
 * the game's numbering and writes the one shared InputState; the public readers return that state
 * or use it up. The inject functions build SDL events and push them onto SDL's queue, so scripted
 * input takes the same path as device input and shows only after the next poll. The pointer is
 * kept both in display pixels and in virtual canvas units, converted through the viewport;
 * injected moves carry the exact virtual position so it survives the trip.
 */
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>

#include "platform/events.h"
#include "platform/viewport.h"

namespace platform {
namespace {

// Key codes index the per-key arrays directly, so every code the game maps must stay below 256;
// the largest mapped code is 123 (F12).
constexpr int kKeyCount = 256;
constexpr std::size_t kCharQueueLimit = 256;
// Marks mouse motion pushed by injectMouseMove: such an event carries the exact virtual position
// as float bits in xrel / yrel (its x / y hold the rounded display position).
constexpr Uint32 kInjectedMouseId = 0x51484D31;

// Events never write slot 0 of any array, because code 0 means "not mapped"; keyIndex and
// buttonIndex send out-of-range codes there, so such codes read as not held, with no hits. The
// button arrays are indexed 1..3 by the game's button numbers. The display and virtual positions
// are always updated together.
struct InputState {
  std::array<int, kKeyCount> keyHits{};
  std::array<bool, kKeyCount> keysDown{};
  std::deque<unsigned char> chars;
  std::array<int, 4> buttonHits{};
  std::array<bool, 4> buttonsDown{};
  float displayX = 0, displayY = 0;
  float virtualX = 0, virtualY = 0;
  bool pointerShown = true;
};

// A function-local static, created on first use and shared by every function here.
InputState& state() {
  static InputState s;
  return s;
}

int keyIndex(Key key) {
  int k = static_cast<int>(key);
  return (k >= 0 && k < kKeyCount) ? k : 0;
}

int buttonIndex(MouseButton b) {
  int i = static_cast<int>(b);
  return (i >= 1 && i <= 3) ? i : 0;
}

// SDL key code -> the game's key code (0 for keys the game has no code for).
int gameKeyFromSdl(SDL_Keycode sym) {
  // Uses the fact that SDL's letter, digit and F1..F12 keycodes form consecutive runs; e.g. SDLK_c
  // gives 'A' + 2 = 67 and SDLK_F3 gives 112 + 2 = 114. Lowercase SDL letters map to the capital's
  // code.
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + static_cast<int>(sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + static_cast<int>(sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + static_cast<int>(sym - SDLK_F1);
  switch (sym) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return 17;
    case SDLK_LALT:
    case SDLK_RALT:
      return 18;
    case SDLK_PAUSE:
      return 19;
    case SDLK_ESCAPE:
      return 27;
    case SDLK_SPACE:
      return 32;
    case SDLK_PAGEUP:
      return 33;
    case SDLK_PAGEDOWN:
      return 34;
    case SDLK_END:
      return 35;
    case SDLK_HOME:
      return 36;
    case SDLK_LEFT:
      return 37;
    case SDLK_UP:
      return 38;
    case SDLK_RIGHT:
      return 39;
    case SDLK_DOWN:
      return 40;
    case SDLK_INSERT:
      return 45;
    case SDLK_DELETE:
      return 46;
    default:
      return 0;
  }
}

// The game's key code -> an SDL key code (for injection).
SDL_Keycode sdlKeyFromGame(Key key) {
  // Undoes gameKeyFromSdl for its ranges. Enter, Shift, Control and Alt map back to the main or
  // left SDL key, so keypad Enter and the right-hand modifiers are never injected.
  int k = static_cast<int>(key);
  if (k >= 'A' && k <= 'Z') return SDLK_a + (k - 'A');
  if (k >= '0' && k <= '9') return SDLK_0 + (k - '0');
  if (k >= 112 && k <= 123) return SDLK_F1 + (k - 112);
  switch (key) {
    case Key::Backspace:
      return SDLK_BACKSPACE;
    case Key::Tab:
      return SDLK_TAB;
    case Key::Enter:
      return SDLK_RETURN;
    case Key::Shift:
      return SDLK_LSHIFT;
    case Key::Control:
      return SDLK_LCTRL;
    case Key::Alt:
      return SDLK_LALT;
    case Key::Pause:
      return SDLK_PAUSE;
    case Key::Escape:
      return SDLK_ESCAPE;
    case Key::Space:
      return SDLK_SPACE;
    case Key::PageUp:
      return SDLK_PAGEUP;
    case Key::PageDown:
      return SDLK_PAGEDOWN;
    case Key::End:
      return SDLK_END;
    case Key::Home:
      return SDLK_HOME;
    case Key::Left:
      return SDLK_LEFT;
    case Key::Up:
      return SDLK_UP;
    case Key::Right:
      return SDLK_RIGHT;
    case Key::Down:
      return SDLK_DOWN;
    case Key::Insert:
      return SDLK_INSERT;
    case Key::Delete:
      return SDLK_DELETE;
    default:
      return SDLK_UNKNOWN;
  }
}

int gameButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

// Any value other than Right or Middle becomes the left button.
Uint8 sdlButtonFromGame(MouseButton b) {
  switch (b) {
    case MouseButton::Right:
      return SDL_BUTTON_RIGHT;
    case MouseButton::Middle:
      return SDL_BUTTON_MIDDLE;
    default:
      return SDL_BUTTON_LEFT;
  }
}

void queueChar(unsigned char c) {
  auto& s = state();
  // Once 256 characters are waiting, later ones are dropped; old ones are not pushed out.
  if (s.chars.size() < kCharQueueLimit) s.chars.push_back(c);
}

// Decodes UTF-8 text and queues the code points the game can take: printable Latin-1 (32..126,
// 160..255). Control characters never come from text input; malformed sequences are skipped.
void queueText(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    unsigned char c = *p;
    std::uint32_t cp = 0;
    int extra = 0;
    // The high bits of the lead byte give the sequence length and its payload bits; e.g. 0xC3
    // starts a two-byte sequence with payload 0x03.
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      // A stray continuation byte or an invalid lead byte is skipped on its own.
      ++p;
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i) {
      // On a bad continuation byte, p stays on that byte, so it is checked again as a possible
      // lead byte. The terminating NUL also fails this test, so a sequence cut short at the end
      // never reads past it.
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // E.g. 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9. The three bytes 0xE2 0x82 0xAC give
      // 0x20AC, which is above 255 and is dropped below.
      cp = (cp << 6) | (*p & 0x3F);
      ++p;
    }
    if (!ok) continue;
    // Overlong encodings that decode to a value below 32 are dropped by this range check too.
    if ((cp >= 32 && cp < 127) || (cp >= 160 && cp <= 255)) queueChar(static_cast<unsigned char>(cp));
  }
}

bool ensureEventsStarted() {
  // Returns at once when the subsystem is already running, e.g. when it was started along with
  // video.
  if (SDL_WasInit(SDL_INIT_EVENTS)) return true;
  // SIGINT and SIGTERM end the process as usual instead of arriving as a window close request,
  // which some pages answer only with an error sound.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The hint is set before this call, so it is in place when the subsystem starts; on failure
  // pushEvent drops the event.
  return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

SDL_Window* currentWindow() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  // Prefers the window under the mouse, then the one with keyboard focus, then the first id in
  // use. Without the video subsystem no window is looked up, and currentWindowId gives 0.
  if (SDL_Window* w = SDL_GetMouseFocus()) return w;
  if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
  // Window ids start at 1; the game has one window.
  for (Uint32 id = 1; id <= 8; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

Uint32 currentWindowId() {
  SDL_Window* w = currentWindow();
  return w ? SDL_GetWindowID(w) : 0;
}

void pushEvent(SDL_Event& e) {
  if (!ensureEventsStarted()) return;
  // SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered and a negative value
  // on error. Only the filtered case is retried; an error, or a failed start of the subsystem,
  // drops the event without a report.
  if (SDL_PushEvent(&e) == 0) {
    // Filtered: the event type was switched off (text input is off while not typing). Scripted
    // input must still arrive, so switch the type on and push again.
    SDL_EventState(e.type, SDL_ENABLE);
    SDL_PushEvent(&e);
  }
}

// memcpy reinterprets the 32-bit float pattern without breaking aliasing rules, and bitsFloat
// undoes it exactly, so the virtual coordinates come back bit for bit.
std::int32_t floatBits(float f) {
  std::int32_t i;
  std::memcpy(&i, &f, sizeof i);
  return i;
}

float bitsFloat(std::int32_t i) {
  float f;
  std::memcpy(&f, &i, sizeof f);
  return f;
}

}  // namespace

namespace detail {

// Called by pollSystem for every SDL event; returns true when the event was an input event.
bool handleInputEvent(const SDL_Event& e) {
  auto& s = state();
  switch (e.type) {
    case SDL_KEYDOWN: {
      int k = gameKeyFromSdl(e.key.keysym.sym);
      if (k != 0) {
        // Auto-repeat keeps the key held but adds no hit.
        if (!e.key.repeat) {
          ++s.keyHits[k];
        }
        s.keysDown[k] = true;
        // Backspace, Enter and Esc reach the character queue only here, because queueText drops
        // control characters; repeats are queued too, so a held Backspace keeps deleting.
        if (k == 8 || k == 13 || k == 27) queueChar(static_cast<unsigned char>(k));
      }
      return true;
    }
    case SDL_KEYUP: {
      int k = gameKeyFromSdl(e.key.keysym.sym);
      if (k != 0) s.keysDown[k] = false;
      return true;
    }
    case SDL_TEXTINPUT:
      queueText(e.text.text);
      return true;
    case SDL_MOUSEMOTION:
      // For injected motion the virtual position is the source, so a fractional canvas value such
      // as 250.5 is not lost to pixel rounding. For device motion the integer display pixel is the
      // source.
      if (e.motion.which == kInjectedMouseId) {
        s.virtualX = bitsFloat(e.motion.xrel);
        s.virtualY = bitsFloat(e.motion.yrel);
        PointF d = virtualToDisplay(s.virtualX, s.virtualY);
        s.displayX = d.x;
        s.displayY = d.y;
      } else {
        s.displayX = static_cast<float>(e.motion.x);
        s.displayY = static_cast<float>(e.motion.y);
        PointF v = displayToVirtual(s.displayX, s.displayY);
        s.virtualX = v.x;
        s.virtualY = v.y;
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = gameButtonFromSdl(e.button.button);
      // Buttons other than left, right and middle are reported as handled but change nothing.
      if (b != 0) {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Only presses count as hits; a release only clears the held flag.
        if (down) ++s.buttonHits[b];
        s.buttonsDown[b] = down;
      }
      return true;
    }
    default:
      // Returning false lets pollSystem handle every other event type itself.
      return false;
  }
}

// The window lost the focus: releases of keys and buttons may go elsewhere, so nothing stays held.
void releaseHeldInput() {
  // Hit counts and the character queue are kept, so a press made before the focus loss is still
  // seen.
  auto& s = state();
  s.keysDown.fill(false);
  s.buttonsDown.fill(false);
}

}  // namespace detail

std::optional<Key> keyFromName(std::string_view name) {
  // Copied because SDL needs a NUL-terminated string and a string_view need not be one.
  std::string n(name);
  SDL_Keycode sym = SDL_GetKeyFromName(n.c_str());
  // An unknown name gives SDLK_UNKNOWN, which maps to 0 and so to nullopt; so does a known SDL key
  // that has no game code.
  int k = gameKeyFromSdl(sym);
  if (k == 0) return std::nullopt;
  return static_cast<Key>(k);
}

int keyHit(Key key) {
  // Reading and clearing happen in one step, so two callers that ask about the same key split its
  // presses between them.
  auto& hits = state().keyHits[keyIndex(key)];
  int n = hits;
  hits = 0;
  return n;
}

bool keyDown(Key key) { return state().keysDown[keyIndex(key)]; }

void flushKeys() {
  auto& s = state();
  s.keyHits.fill(0);
  s.keysDown.fill(false);
  s.chars.clear();
}

int getChar() {
  auto& q = state().chars;
  // 0 cannot be confused with a real character, because only 8, 13, 27 and codes from 32 up are
  // ever queued.
  if (q.empty()) return 0;
  int c = q.front();
  q.pop_front();
  return c;
}

int mouseHit(MouseButton button) {
  int i = buttonIndex(button);
  // A button out of range gives 0 and touches no count.
  if (i == 0) return 0;
  auto& hits = state().buttonHits[i];
  int n = hits;
  hits = 0;
  return n;
}

bool mouseDown(MouseButton button) {
  int i = buttonIndex(button);
  return i != 0 && state().buttonsDown[i];
}

void flushMouse() {
  auto& s = state();
  s.buttonHits.fill(0);
  s.buttonsDown.fill(false);
}

void dropPendingInput() {
  // Polling first applies events that are already queued, injected ones included, so they are
  // cleared now instead of turning up on the next poll.
  pollSystem();
  flushKeys();
  flushMouse();
}

float mouseX() { return state().virtualX; }
float mouseY() { return state().virtualY; }
float mouseDisplayX() { return state().displayX; }
float mouseDisplayY() { return state().displayY; }

void moveMousePointer(int x, int y) {
  auto& s = state();
  s.displayX = static_cast<float>(x);
  s.displayY = static_cast<float>(y);
  // The virtual position is computed through the viewport as it is now; a later change of viewport
  // does not recompute it.
  PointF v = displayToVirtual(s.displayX, s.displayY);
  s.virtualX = v.x;
  s.virtualY = v.y;
  if (SDL_Window* w = currentWindow()) SDL_WarpMouseInWindow(w, x, y);
}

void showPointer() {
  state().pointerShown = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

void hidePointer() {
  state().pointerShown = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

bool pointerShown() { return state().pointerShown; }

void injectMouseMove(float vx, float vy) {
  PointF d = virtualToDisplay(vx, vy);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = currentWindowId();
  e.motion.which = kInjectedMouseId;
  // Rounds half away from zero to the nearest display pixel: 211.5 becomes 212 and -1.6 becomes
  // -2. handleInputEvent ignores x / y for injected motion and recomputes the display position
  // from the exact virtual one.
  e.motion.x = static_cast<Sint32>(d.x < 0 ? d.x - 0.5f : d.x + 0.5f);
  e.motion.y = static_cast<Sint32>(d.y < 0 ? d.y - 0.5f : d.y + 0.5f);
  e.motion.xrel = floatBits(vx);
  e.motion.yrel = floatBits(vy);
  pushEvent(e);
}

void injectMouseButton(MouseButton button, bool down) {
  auto& s = state();
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = currentWindowId();
  e.button.which = kInjectedMouseId;
  e.button.button = sdlButtonFromGame(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  // The stored display position is truncated here, not rounded; handleInputEvent does not read it.
  e.button.x = static_cast<Sint32>(s.displayX);
  e.button.y = static_cast<Sint32>(s.displayY);
  pushEvent(e);
}

void injectKey(Key key, bool down) {
  SDL_Keycode sym = sdlKeyFromGame(key);
  // A Key value with no SDL counterpart pushes nothing.
  if (sym == SDLK_UNKNOWN) return;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = currentWindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = 0;
  e.key.keysym.sym = sym;
  // keysym.mod stays 0, so injected keys carry no modifier state.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  pushEvent(e);
}

void injectText(std::string_view utf8) {
  std::string chunk;
  auto flush = [&] {
    if (chunk.empty()) return;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = currentWindowId();
    std::memcpy(e.text.text, chunk.data(), chunk.size());
    e.text.text[chunk.size()] = '\0';
    pushEvent(e);
    chunk.clear();
  };
  auto press = [&](Key k) {
    // Flushing before the key events keeps the typed order: in "ab\bc" the text "ab" is queued
    // before the Backspace press and "c" after it.
    flush();
    injectKey(k, true);
    injectKey(k, false);
  };
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == '\b') {
      press(Key::Backspace);
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      press(Key::Enter);
      ++i;
      continue;
    }
    if (c == 0x1B) {
      press(Key::Escape);
      ++i;
      continue;
    }
    // The length comes from the lead byte, as in queueText; an invalid lead byte counts as one
    // byte.
    std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    // A sequence cut off at the end of the input is sent as it is, and queueText then drops it.
    len = std::min(len, utf8.size() - i);
    // SDL's text event holds 31 bytes and a terminator; sequences are never split.
    if (chunk.size() + len > sizeof(SDL_TextInputEvent::text) - 1) flush();
    chunk.append(utf8.substr(i, len));
    i += len;
  }
  flush();
}

void injectWindowEvent(WindowEventKind kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = currentWindowId();
  // handleInputEvent returns false for window events, so pollSystem alone applies their effect on
  // focus and on the game's events.
  switch (kind) {
    case WindowEventKind::FocusLost:
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      break;
    case WindowEventKind::FocusGained:
      e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
      break;
    case WindowEventKind::CloseRequest:
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      break;
    case WindowEventKind::PointerEnter:
      e.window.event = SDL_WINDOWEVENT_ENTER;
      break;
    case WindowEventKind::PointerLeave:
      e.window.event = SDL_WINDOWEVENT_LEAVE;
      break;
  }
  pushEvent(e);
}

}  // namespace platform
