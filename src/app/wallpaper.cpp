/*
 * Sets the desktop background to one of the game's pictures on Linux desktops. Set copies the
 * bundled bitmap that suits the monitor's shape into a folder of the player's own, then asks the
 * desktop's settings tool (gsettings or xfconf-query) to show it, and finally reports the outcome
 * on the wallpaper message page. Every tool goes through a WallpaperDesktop's run callback.
 * systemDesktop binds that callback to runCommand, which spawns the program with its output
 * captured and one shared time budget, so tests can supply a desktop of their own. The desktop's
 * kind comes from the names in its session variables.
 */
#include "app/wallpaper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "services/globals.h"
#include "services/os_services.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "ui/display_modes.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

// The spawned tools inherit the game's environment, which posix_spawnp takes from here.
extern char** environ;

namespace app {
namespace {

// The most output kept from a tool; a listing of desktop properties is far smaller.
constexpr std::size_t kMaxOutput = 1 << 20;

// Splits a colon-separated list into upper-case names and drops empty pieces: "ubuntu:GNOME" gives
// {"UBUNTU", "GNOME"}, and "a::b" gives two names. The loop runs while start <= size so that the
// piece after the last colon is kept.
std::vector<std::string> splitNames(std::string_view names) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= names.size()) {
    const std::size_t end = std::min(names.find(':', start), names.size());
    if (end > start) out.push_back(platform::upperText(names.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

// A file URI for an absolute path, with every byte outside the unreserved set and "/" escaped.
std::string fileUri(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri;
}

bool succeeded(const WallpaperDesktop& desktop, const std::vector<std::string>& argv) {
  // A desktop without a run callback counts as a failure rather than being called.
  return desktop.run && desktop.run(argv).status == 0;
}

enum class Desktop { None, Gnome, Cinnamon, Mate, Xfce };

// The first listed name the table knows decides the kind. With "X-Cinnamon:GNOME" the result is
// Cinnamon. When no name is known the result is None, and setDesktopBackground then fails.
Desktop whichDesktop(std::string_view names) {
  for (const std::string& name : splitNames(names)) {
    if (name == "XFCE" || name == "XFCE4") return Desktop::Xfce;
    if (name == "X-CINNAMON" || name == "CINNAMON") return Desktop::Cinnamon;
    if (name == "MATE") return Desktop::Mate;
    if (name == "GNOME" || name == "GNOME-CLASSIC" || name == "GNOME-FLASHBACK" || name == "UNITY" ||
        name == "BUDGIE" || name == "BUDGIE-DESKTOP" || name == "PANTHEON" || name == "UBUNTU") {
      return Desktop::Gnome;
    }
  }
  return Desktop::None;
}

// The picture key must take the picture; the dark-style key (newer GNOME only) and the
// stretching are set where the desktop has them.
bool setWithGsettings(const std::string& schema, const std::string& key, const std::string& value, bool darkKey,
                      const WallpaperDesktop& desktop) {
  // Only the picture key decides the result; the outcomes of the dark key and "picture-options"
  // are ignored.
  if (!succeeded(desktop, {"gsettings", "set", schema, key, value})) return false;
  if (darkKey) desktop.run({"gsettings", "set", schema, key + "-dark", value});
  desktop.run({"gsettings", "set", schema, "picture-options", "stretched"});
  return true;
}

// Every monitor and workspace XFCE keeps a picture for ("/backdrop/.../last-image") takes the
// picture; a desktop that has stored none yet gets the first monitor's.
bool setWithXfconf(const std::string& picture, const WallpaperDesktop& desktop) {
  const std::string channel = "xfce4-desktop";
  // The channel's property listing; if it cannot be read, the whole set fails.
  const CommandResult listing = desktop.run({"xfconf-query", "-c", channel, "-l"});
  if (listing.status != 0) return false;
  std::vector<std::string> imageKeys;
  std::vector<std::string> styleKeys;
  std::size_t start = 0;
  const std::string& text = listing.output;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Lines are trimmed before matching, and only keys under "/backdrop/" are kept.
    const std::string line = platform::trimText(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (line.rfind("/backdrop/", 0) != 0) continue;
    if (line.ends_with("/last-image")) imageKeys.push_back(line);
    if (line.ends_with("/image-style")) styleKeys.push_back(line);
  }
  if (imageKeys.empty()) {
    // -n with -t string creates the property, since it does not exist yet.
    return succeeded(desktop, {"xfconf-query", "-c", channel, "-p", "/backdrop/screen0/monitor0/workspace0/last-image",
                               "-n", "-t", "string", "-s", picture});
  }
  bool all = true;
  // The call comes before "&& all" so every key is tried even after one fails; the result is true
  // only if all of them took the picture.
  for (const std::string& key : imageKeys)
    all = succeeded(desktop, {"xfconf-query", "-c", channel, "-p", key, "-s", picture}) && all;
  // 3 is "stretched".
  for (const std::string& key : styleKeys) desktop.run({"xfconf-query", "-c", channel, "-p", key, "-s", "3"});
  return all;
}

void showResult(bool ok) {
  // Every outcome of Set ends here: the page is opened and textbox 782 is given the success or the
  // error text.
  if (ui::tMenuPage* page = ui::gui().page(ui::PAGE_WALLPAPERSET)) page->show(true, true, true, false);
  ui::gui().textbox.setText(782, ok ? wallpaperSetText : wallpaperErrorText);
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  CommandResult result;
  // An empty argv or program name returns the default result, and a limit of zero or less returns
  // timedOut; neither spawns anything.
  if (argv.empty() || argv[0].empty()) return result;
  if (limit.count() <= 0) {
    result.timedOut = true;
    return result;
  }
  int pipeFds[2];
  // Both ends are close-on-exec. The child still gets stdout, because the copy made by dup2 does
  // not keep that flag.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The program leads a process group of its own, so a hung one is ended with everything it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end so that read sees end-of-file once the child and anything it
  // started have closed theirs.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return result;
  }

  int status = 0;
  bool ended = false;
  bool statusKnown = false;
  // Non-blocking reap, retried on EINTR. `ended` is set when the child has been reaped or when
  // waitpid fails.
  auto reap = [&] {
    if (ended) return;
    pid_t waited = 0;
    do {
      waited = waitpid(pid, &status, WNOHANG);
    } while (waited < 0 && errno == EINTR);
    ended = waited != 0;  // ECHILD too: nothing is left to wait for
    statusKnown = waited == pid;
  };
  // Read until the output closes; once the program has ended, a process it left behind may still
  // hold the output open, so reading stops shortly after.
  Clock::time_point stopReading = deadline;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(stopReading - Clock::now()).count();
    if (left <= 0) break;
    pollfd ready{pipeFds[0], POLLIN, 0};
    // Each wait is at most 50 ms, so the child is checked for exit regularly even when it prints
    // nothing.
    const int polled = poll(&ready, 1, static_cast<int>(std::min<long long>(left, 50)));
    if (polled < 0 && errno != EINTR) break;
    if (polled > 0) {
      const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
      // The size is checked before each append, so the output can run past kMaxOutput by up to one
      // buffer. Reading continues after that, so a child with a full pipe does not block.
      if (n > 0 && result.output.size() < kMaxOutput) result.output.append(buffer, static_cast<std::size_t>(n));
    }
    if (!ended) {
      reap();
      // After the child has ended, reading goes on for at most 200 ms more, and never past the
      // deadline.
      if (ended) stopReading = std::min(deadline, Clock::now() + std::chrono::milliseconds(200));
    }
  }
  close(pipeFds[0]);
  // Output closed before the exit: the child is polled every 5 ms until the deadline.
  while (!ended && Clock::now() < deadline) {
    reap();
    if (!ended) usleep(5000);
  }
  if (!ended) {
    // The negative pid ends the whole process group. The blocking wait then reaps the child, and
    // status is left at its default.
    kill(-pid, SIGKILL);
    pid_t waited = 0;
    do {
      waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    result.timedOut = true;
    return result;
  }
  // Only a normal exit sets status; a child ended by a signal keeps the default.
  if (statusKnown && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

WallpaperDesktop systemDesktop(std::chrono::milliseconds limit) {
  WallpaperDesktop desktop;
  const char* current = std::getenv("XDG_CURRENT_DESKTOP");
  const char* session = std::getenv("DESKTOP_SESSION");
  // XDG_CURRENT_DESKTOP is used when it is non-empty, otherwise DESKTOP_SESSION, otherwise an
  // empty string.
  desktop.desktopNames = current && *current ? current : (session ? session : "");
  // One time budget for every tool the desktop runs, counted from here.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Each call gets what remains of the budget. With a limit of 3000 ms and a first tool taking
  // 2500 ms, the next tool gets 500 ms. Once the deadline has passed, runCommand reports timedOut
  // without spawning.
  desktop.run = [deadline](const std::vector<std::string>& argv) {
    return runCommand(
        argv, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
  };
  // Read at the time of the call, from the display modes' desktop size.
  desktop.monitorSize = [] {
    const ui::tDisplayModes& modes = ui::displayModes();
    return std::pair<int, int>{modes.desktopWidth, modes.desktopHeight};
  };
  return desktop;
}

char wallpaperVariant(int width, int height) {
  const std::string ratio = DesktopRatio(width, height);
  // Ratios that DesktopRatio names 4:3 or 5:4 get the 's' picture; every other ratio gets 'w'.
  return ratio == "4:3" || ratio == "5:4" ? 's' : 'w';
}

bool setDesktopBackground(const std::string& picture, const WallpaperDesktop& desktop) {
  switch (whichDesktop(desktop.desktopNames)) {
    case Desktop::Gnome:
      return setWithGsettings("org.gnome.desktop.background", "picture-uri", fileUri(picture), true, desktop);
    case Desktop::Cinnamon:
      return setWithGsettings("org.cinnamon.desktop.background", "picture-uri", fileUri(picture), false, desktop);
    case Desktop::Mate:
      return setWithGsettings("org.mate.background", "picture-filename", picture, false, desktop);
    case Desktop::Xfce:
      return setWithXfconf(picture, desktop);
    case Desktop::None:
      break;
  }
  return false;
}

std::string tWallpaper::destinationPath() {
  return getSpecialFolderPath(CSIDL_LOCAL_APPDATA) + "Orvellan/Quillhaven/wallpaper.bmp";
}

bool tWallpaper::Set(int n) { return Set(n, systemDesktop()); }

bool tWallpaper::Set(int n, const WallpaperDesktop& desktop) {
  const std::string folder = getSpecialFolderPath(CSIDL_LOCAL_APPDATA) + "Orvellan/Quillhaven";
  // An n outside 1 to 4 copies nothing, but still shows the error page.
  bool ok = n >= 1 && n <= 4;
  if (ok && platform::fileKind(folder) != platform::FileKind::Folder) {
    // The folder is created only for the owner, matching the copied file.
    ok = platform::createFolder(folder, true, platform::FolderAccess::OwnerOnly);
  }
  if (ok) {
    // Without a monitorSize callback the variant is chosen for a 0 by 0 size.
    const auto [width, height] = desktop.monitorSize ? desktop.monitorSize() : std::pair<int, int>{0, 0};
    // For n 2 with variant 'w' this is assetPrefix followed by "graphics/wallpapers/paper2w.bmp".
    const std::string source = std::string(assetPrefix) + "graphics/wallpapers/paper" + platform::stringFromInt(n) +
                               wallpaperVariant(width, height) + ".bmp";
    const std::string destination = destinationPath();
    // A file of the player's own, as the saves are, whatever stood at its path.
    ok = platform::copyFile(source, destination, platform::FileAccess::OwnerOnly);
    if (ok) {
      // The desktop's tools need the full path.
      std::error_code error;
      const std::filesystem::path absolute = std::filesystem::absolute(destination, error);
      // A failure to make the path absolute fails the set before any tool runs.
      ok = !error && setDesktopBackground(absolute.string(), desktop);
    }
  }
  showResult(ok);
  return ok;
}

}  // namespace app
