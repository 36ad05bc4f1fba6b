// X11 stays in this file: its macros (None, Status, Bool) clash with the platform's names, so
// the platform's header comes first.
#include "platform/display_internal.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::detail {

// Without a window manager nobody acts on the request for full screen: the X window keeps its
// windowed size while SDL draws for the whole screen, and the picture shows cropped. The window is
// then laid over the whole screen here. (libX11 is already loaded by SDL's X11 driver.)
void fillScreenWithoutWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
  static void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return;
  auto internAtom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(SDL_LoadFunction(x11, "XInternAtom"));
  auto getProperty =
      reinterpret_cast<int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                               unsigned long*, unsigned char**)>(SDL_LoadFunction(x11, "XGetWindowProperty"));
  auto xfree = reinterpret_cast<int (*)(void*)>(SDL_LoadFunction(x11, "XFree"));
  auto attributes =
      reinterpret_cast<Status (*)(Display*, Window, XWindowAttributes*)>(SDL_LoadFunction(x11, "XGetWindowAttributes"));
  auto moveResize = reinterpret_cast<int (*)(Display*, Window, int, int, unsigned, unsigned)>(
      SDL_LoadFunction(x11, "XMoveResizeWindow"));
  auto sync = reinterpret_cast<int (*)(Display*, Bool)>(SDL_LoadFunction(x11, "XSync"));
  if (!internAtom || !getProperty || !xfree || !attributes || !moveResize || !sync) return;
  Display* display = wm.info.x11.display;
  XWindowAttributes a{};
  if (!attributes(display, wm.info.x11.window, &a)) return;
  // A window manager names itself on the root window.
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  const bool managed = check &&
                       getProperty(display, a.root, check, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                                   &data) == Success &&
                       count > 0;
  if (data) xfree(data);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (managed || (a.width == w && a.height == h)) return;
  SDL_Rect bounds{0, 0, w, h};
  SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds);
  moveResize(display, wm.info.x11.window, bounds.x, bounds.y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  sync(display, False);
#else
  (void)window;
#endif
}

}  // namespace platform::detail
