#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// What a finished program gave back: its exit status (-1 when it could not be started, did not
// end normally or was ended for running too long) and what it wrote to its standard output.
struct CommandResult {
  int status = -1;
  std::string output;
  bool timedOut = false;
};

// Runs the program argv[0] (searched on PATH) with the argument vector as it stands, never through a
// shell, with no standard input and its error output discarded; waits for it to end, at most
// `limit`. A program still running then (or still holding its output open) is killed with every
// process it started, and the result says it timed out; the call never waits much past the limit.
CommandResult runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

// The desktop a background is set on. The game's own reads the session's environment and runs the
// desktop's tools, all of them together within desktopToolTimeLimit (a hung tool is ended and
// counts as a failure, so the game never freezes on it); tests supply a fake.
struct WallpaperDesktop {
  // The running desktops as the session names them ($XDG_CURRENT_DESKTOP, colon-separated, else
  // $DESKTOP_SESSION), e.g. "ubuntu:GNOME" or "XFCE".
  std::string desktopNames;
  std::function<CommandResult(const std::vector<std::string>& argv)> run;
  // The first monitor's size in pixels; (0, 0) when unknown.
  std::function<std::pair<int, int>()> monitorSize;
};
inline constexpr std::chrono::milliseconds desktopToolTimeLimit{3000};
WallpaperDesktop systemDesktop(std::chrono::milliseconds limit = desktopToolTimeLimit);

inline constexpr std::string_view wallpaperSetText = "Desktop background successfully changed!";
inline constexpr std::string_view wallpaperErrorText = "ERROR: Unable to change desktop background!";

// The picture variant for a monitor: 's' for the 4:3 and 5:4 shapes, 'w' for every other.
char wallpaperVariant(int width, int height);

// Makes `picture` (an absolute path) the desktop background, stretched, with the desktop's own
// command-line tool: gsettings on GNOME-family desktops (GNOME, Unity, Budgie, Pantheon, Cinnamon,
// MATE), xfconf-query on XFCE. True only when the tool reported success; false on any other
// desktop.
bool setDesktopBackground(const std::string& picture, const WallpaperDesktop& desktop);

// The extras page's desktop backgrounds.
class tWallpaper {
 public:
  // Copies picture n (1..4), in the variant for the first monitor's shape, from the data archive to
  // "wallpaper.bmp" in the local data folder (created when missing; the file is replaced), makes it
  // the desktop background, and shows page 126 saying whether that worked. True when it did.
  static bool Set(int n);
  static bool Set(int n, const WallpaperDesktop& desktop);
  // The picture's path: the local data folder + "Orvellan/Quillhaven/wallpaper.bmp".
  static std::string destinationPath();
};

}  // namespace app
