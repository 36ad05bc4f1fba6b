/*
 * Keeps one process-wide queue of game events. pollSystem drains SDL's queue and turns window
 * events into ids, and both it and the game add them through postEvent. pollEvent then takes one
 * at a time into the current-event slot that currentEvent and currentEventFromWindow read. The
 * focus flag and the pending close request sit beside the queue and survive flushEvents.
 */
#include "platform/events.h"

#include <SDL.h>

#include <deque>

namespace platform {

namespace detail {
bool handleInputEvent(const SDL_Event& e);
void releaseHeldInput();
}  // namespace detail

namespace {

// Events beyond this many waiting are dropped (oldest first), so a loop that never takes events
// cannot grow the queue without bound.
constexpr std::size_t kQueueLimit = 1024;

// fromWindow is only true for AppTerminate, because postEvent clears it for any other id.
struct QueuedEvent {
  EventId id;
  bool fromWindow;
};

struct EventQueue {
  std::deque<QueuedEvent> waiting;
  EventId current = EventId::None;
  bool currentFromWindow = false;
  bool focused = true;
  bool closeWaiting = false;
};

// A function-local static, so the queue exists on its first use from any caller.
EventQueue& queue() {
  static EventQueue q;
  return q;
}

}  // namespace

void postEvent(EventId id, bool fromWindow) {
  auto& q = queue();
  if (id == EventId::None) return;
  // At the limit the oldest entry goes before the new one is added, so the queue never holds more
  // than kQueueLimit. If the dropped entry is an AppTerminate, closeWaiting stays set.
  if (q.waiting.size() >= kQueueLimit) q.waiting.pop_front();
  q.waiting.push_back({id, fromWindow && id == EventId::AppTerminate});
  if (fromWindow && id == EventId::AppTerminate) q.closeWaiting = true;
}

EventId pollEvent() {
  auto& q = queue();
  if (q.waiting.empty()) {
    q.current = EventId::None;
    q.currentFromWindow = false;
  } else {
    q.current = q.waiting.front().id;
    q.currentFromWindow = q.waiting.front().fromWindow;
    q.waiting.pop_front();
  }
  return q.current;
}

EventId currentEvent() { return queue().current; }

bool currentEventFromWindow() { return queue().currentFromWindow; }

bool windowCloseWaiting() { return queue().closeWaiting; }

void setWindowCloseWaiting(bool waiting) { queue().closeWaiting = waiting; }

void flushEvents() {
  auto& q = queue();
  q.waiting.clear();
  q.current = EventId::None;
  q.currentFromWindow = false;
}

bool windowHasFocus() { return queue().focused; }

int pendingEventCount() { return static_cast<int>(queue().waiting.size()); }

void pollSystem() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  // Closing the last window brings both a window close event and SDL_QUIT: one request.
  bool closeRequested = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Keyboard and mouse events taken by the input code stop here and never reach the window
    // switch.
    if (detail::handleInputEvent(e)) continue;
    if (e.type == SDL_QUIT) {
      if (!closeRequested) postEvent(EventId::AppTerminate, true);
      closeRequested = true;
      continue;
    }
    if (e.type != SDL_WINDOWEVENT) continue;
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // Held input is released before the focus flag drops and AppSuspend is queued.
        detail::releaseHeldInput();
        queue().focused = false;
        postEvent(EventId::AppSuspend);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        queue().focused = true;
        postEvent(EventId::WindowActivate);
        postEvent(EventId::AppResume);
        break;
      case SDL_WINDOWEVENT_CLOSE:
        if (!closeRequested) postEvent(EventId::AppTerminate, true);
        closeRequested = true;
        break;
      case SDL_WINDOWEVENT_ENTER:
        postEvent(EventId::MouseEnter);
        break;
      case SDL_WINDOWEVENT_LEAVE:
        postEvent(EventId::MouseLeave);
        break;
      default:
        break;
    }
  }
}

}  // namespace platform
