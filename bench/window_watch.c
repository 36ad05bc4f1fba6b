/* Starts a program on the X display named by $DISPLAY and prints "PID MS": its process id and the
 * milliseconds from its start until one of its top-level windows was mapped and then stayed mapped
 * for SETTLE milliseconds (a window that is unmapped or destroyed sooner does not count). The
 * program keeps running; on a timeout "PID -1" is printed. Meant for a display without a window
 * manager, where top-level windows are children of the root window.
 *
 *   window_watch SETTLE_MS TIMEOUT_MS program [arguments...]
 */
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s SETTLE_MS TIMEOUT_MS program [arguments...]\n", argv[0]);
    return 2;
  }
  const double settle = atof(argv[1]);
  const double timeout = atof(argv[2]);
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "window_watch: cannot open the display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const double start = nowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(display));
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  Window mapped = 0;
  double mappedAt = 0;
  for (;;) {
    const double t = nowMs();
    if (mapped && t - mappedAt >= settle) {
      printf("%d %.0f\n", (int)pid, mappedAt - start);
      break;
    }
    if (t - start >= timeout) {
      printf("%d -1\n", (int)pid);
      break;
    }
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == MapNotify && !mapped) {
        mapped = e.xmap.window;
        mappedAt = nowMs();
      } else if ((e.type == UnmapNotify && e.xunmap.window == mapped) ||
                 (e.type == DestroyNotify && e.xdestroywindow.window == mapped)) {
        mapped = 0;
      }
    }
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 2);
  }
  fflush(stdout);
  XCloseDisplay(display);
  return 0;
}
