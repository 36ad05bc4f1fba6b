#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/display.h"

namespace ui {

// One display mode as the options offer it: size, aspect (height / width) and its aspect class
// `graphicsType`: 1 for 4:3 or 5:4, 2 for 16:9 or 16:10, 0 for any other (within 0.01).
struct tGfxMode {
  int width = 0;
  int height = 0;
  float aspect = 0;
  std::uint8_t graphicsType = 0;
  std::int64_t totalPixels = 0;

  static tGfxMode make(int width, int height);
  // -1 when a has fewer pixels than b, 1 when more, 0 when equal.
  static int comparePixelCount(const tGfxMode& a, const tGfxMode& b);
};

// Where the modes come from: the platform's list of the first display, and the desktop's size.
// Tests supply their own.
struct DisplayModeSource {
  std::function<int()> count;
  std::function<platform::DisplayMode(int)> mode;
  // The size of the first monitor's desktop as it is now.
  std::function<std::pair<int, int>()> desktopSize;
};
DisplayModeSource platformDisplayModeSource();

// The GUI manager's display-mode lists: `resList` holds every distinct size of at least 640 x 480,
// ascending by pixel count, the first listing of each size kept; `resListFiltered` (and `resArray`)
// what the current window mode offers: every mode in full screen, in a window only 4:3 and 5:4
// sizes strictly smaller than the desktop.
class tDisplayModes {
 public:
  std::vector<tGfxMode> resList;
  std::vector<tGfxMode> resListFiltered;
  std::vector<tGfxMode> resArray;
  int desktopWidth = 0;
  int desktopHeight = 0;

  void setSource(DisplayModeSource source) { source_ = std::move(source); }

  // Rebuilds resList (and records the desktop's size); built once, when the GUI is made.
  void getResolutions();
  static bool modeAlreadyExists(const std::vector<tGfxMode>& list, const tGfxMode& mode);
  // For gameStats' fullScreen setting.
  void filterResList();
  // When exactly one mode is offered, the settings' display record adopts its size (and the depth
  // of the window mode) and it is returned; otherwise the mode of the record's size, or none.
  std::optional<tGfxMode> findResInList();

 private:
  DisplayModeSource source_ = platformDisplayModeSource();
};

tDisplayModes& displayModes();

// Closes and reopens the display from the settings' display record: depth 32 in full screen, 0 in
// a window; the 800 x 600 virtual canvas with its clip rectangle; the window's boxes and icon; the
// pointer's particle manager and the particle engine's rate. A window that would not fit the
// desktop opens at 800 x 600. When the mode cannot be opened, a message goes to the standard error
// stream and an 800 x 600 window opens instead (the record then says so); when not even that
// opens, the program ends with a message. Pictures and effects survive: images keep their pixels
// and make textures for the new display on demand.
void changeGraphicsMode();

// How changeGraphicsMode opens the display (platform::openDisplay unless replaced; tests replace it
// to see the fallback). An empty function restores the platform's.
void setDisplayOpener(std::function<bool(int width, int height, int depth)> opener);

}  // namespace ui
