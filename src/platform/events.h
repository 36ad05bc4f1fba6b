#pragma once

namespace platform {

// Ids of the game's application events. The platform posts the window's own events; the game
// posts some itself (a terminate request on Esc, a resume after loading or a pause).
enum class EventId : int {
  None = 0,
  AppSuspend = 0x101,       // the window lost the focus
  AppResume = 0x102,        // the window got the focus back
  AppTerminate = 0x103,     // close request: the window's close button, or posted by the game
  WindowActivate = 0x4004,  // the window was activated
  MouseEnter = 0x405,       // the pointer entered the window
  MouseLeave = 0x406,       // the pointer left the window
};

// Drains SDL's event queue: updates keyboard and mouse state and turns window events into game
// events. presentFrame calls it once per frame; modal loops may call it too. Nothing else may take
// events from SDL's queue (display code that needs window events uses SDL_AddEventWatch).
//
// Window events become, in this order of arrival: focus lost -> AppSuspend; focus gained ->
// WindowActivate then AppResume; close request (window close or SDL_QUIT, once per poll) ->
// AppTerminate; pointer entering / leaving -> MouseEnter / MouseLeave. Esc is NOT turned into
// AppTerminate here: the game posts that itself when it reads the key's hit count.
void pollSystem();

// Takes the next queued event and makes it the current event; returns its id, or None (which then
// becomes the current event) when the queue is empty. The game takes one per logic step, so events
// arriving together are answered one step apart.
EventId pollEvent();

// The event taken by the last pollEvent (None before the first, and after flushEvents).
EventId currentEvent();

// Queues an event behind those already waiting. `fromWindow` marks a terminate request that the
// window itself made (its close button, or the "X" drawn in its place in full screen), as against Esc.
void postEvent(EventId id, bool fromWindow = false);

// True when the current event is a terminate request from the window itself.
bool currentEventFromWindow();

// A close request from the window that the game has not acted on yet: set when one is queued, kept
// through flushEvents (a screen change drops the queue, not the player's wish), cleared by the
// game once it has acted on it, and when a run starts.
bool windowCloseWaiting();
void setWindowCloseWaiting(bool waiting);

// Drops every queued event; the current event becomes None.
void flushEvents();

// Whether the window has the input focus, as the last focus event said (true before any). Code
// that drains the queue can re-post the true state after it.
bool windowHasFocus();

// Number of queued events (for tests and the harness).
int pendingEventCount();

}  // namespace platform
