/*
 * Builds the options' list of display modes from a replaceable source, narrows it for the current
 * window mode, matches the settings' display record against it, and reopens the display from that
 * record. The mode lists and the desktop size live in the displayModes() instance; getResolutions
 * fills resList and the desktop size, filterResList reads both, and findResInList reads the
 * filtered copy, so they must run in that order. changeGraphicsMode reads and rewrites
 * app::gameStats.display and opens through a replaceable opener. If that fails it falls back to an
 * 800 x 600 window, then resets the virtual canvas and tells the pointer and the particle engine.
 */
#include "ui/display_modes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/os_services.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/fatal.h"
#include "ui/mouse_pointer.h"

namespace ui {

tGfxMode tGfxMode::make(int width, int height) {
  tGfxMode m;
  m.width = width;
  m.height = height;
  // Aspect is height over width: 1024 x 768 gives 0.75 (type 1), 1280 x 720 gives 0.5625 (type 2),
  // 720 x 480 gives about 0.667 (type 0). A width of 0 or less gives aspect 0 and type 0.
  m.aspect = width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 0;
  // Widened to 64 bits before multiplying, so the product cannot overflow int.
  m.totalPixels = static_cast<std::int64_t>(width) * height;
  const float a = m.aspect;
  if (std::fabs(a - 0.75f) < 0.01f || std::fabs(a - 0.8f) < 0.01f) {
    m.graphicsType = 1;
  } else if (std::fabs(a - 0.5625f) < 0.01f || std::fabs(a - 0.625f) < 0.01f) {
    m.graphicsType = 2;
  }
  return m;
}

int tGfxMode::comparePixelCount(const tGfxMode& a, const tGfxMode& b) {
  if (a.totalPixels < b.totalPixels) return -1;
  if (a.totalPixels > b.totalPixels) return 1;
  return 0;
}

DisplayModeSource platformDisplayModeSource() {
  DisplayModeSource s;
  s.count = [] { return platform::countDisplayModes(); };
  s.mode = [](int i) { return platform::getDisplayMode(i); };
  s.desktopSize = [] {
    const platform::DisplayMode desktop = platform::desktopDisplayMode();
    return std::pair<int, int>{desktop.width, desktop.height};
  };
  return s;
}

bool tDisplayModes::modeAlreadyExists(const std::vector<tGfxMode>& list, const tGfxMode& mode) {
  return std::any_of(list.begin(), list.end(),
                     [&](const tGfxMode& m) { return m.width == mode.width && m.height == mode.height; });
}

void tDisplayModes::getResolutions() {
  resList.clear();
  // A source without a count function yields an empty list.
  const int n = source_.count ? source_.count() : 0;
  for (int i = 0; i < n; ++i) {
    const platform::DisplayMode dm = source_.mode(i);
    const tGfxMode mode = tGfxMode::make(dm.width, dm.height);
    // Duplicates are judged on width and height only, so the first listing of a size wins whatever
    // its depth or rate.
    if (modeAlreadyExists(resList, mode) || mode.width < 640 || mode.height < 480) continue;
    resList.push_back(mode);
  }
  // The stable sort keeps modes with equal pixel counts in the source's order.
  std::stable_sort(resList.begin(), resList.end(),
                   [](const tGfxMode& a, const tGfxMode& b) { return tGfxMode::comparePixelCount(a, b) < 0; });
  const auto desktop = source_.desktopSize ? source_.desktopSize() : std::pair<int, int>{0, 0};
  desktopWidth = desktop.first;
  desktopHeight = desktop.second;
}

void tDisplayModes::filterResList() {
  resListFiltered.clear();
  // Only the value 1 counts as full screen.
  const bool full = app::gameStats.display.fullScreen == 1;
  for (const tGfxMode& m : resList) {
    // The comparison is strict: on a 1024 x 768 desktop the 1024 x 768 mode itself is not offered
    // as a window.
    if (full || (m.graphicsType == 1 && m.width < desktopWidth && m.height < desktopHeight)) {
      resListFiltered.push_back(m);
    }
  }
  resArray = resListFiltered;
}

std::optional<tGfxMode> tDisplayModes::findResInList() {
  auto& display = app::gameStats.display;
  // A single offered mode overwrites the record's size, whatever it was, and the depth follows
  // fullScreen: 32 or 0.
  if (resArray.size() == 1) {
    const tGfxMode& only = resArray.front();
    display.width = only.width;
    display.height = only.height;
    display.depth = display.fullScreen == 1 ? 32 : 0;
    return only;
  }
  // With several or no modes the record is left alone and only an exact size match is returned.
  for (const tGfxMode& m : resArray) {
    if (m.width == display.width && m.height == display.height) return m;
  }
  return std::nullopt;
}

tDisplayModes& displayModes() {
  static tDisplayModes instance;
  return instance;
}

namespace {

// A function-local static, so the opener exists before any caller touches it.
std::function<bool(int, int, int)>& displayOpener() {
  static std::function<bool(int, int, int)> opener;
  return opener;
}

bool openTheDisplay(int width, int height, int depth) {
  if (displayOpener()) return displayOpener()(width, height, depth);
  // Without a replacement the platform opens at 60 Hz with flag 0.
  return platform::openDisplay(width, height, depth, 60, 0);
}

// Runs after each successful open, whichever attempt succeeded.
void applyCanvasAndServices(bool windowed) {
  platform::setVirtualCanvasSize(800, 600);
  platform::setClipRect(0, 0, 800, 600);
  if (windowed) app::enableMinMaxBoxes();
  app::setWindowIcon();
  // The pointer may have no particle manager; when it has one, its origin goes to the canvas
  // centre.
  if (mousePointer().particleManager) {
    mousePointer().particleManager->SetScreenSize(800, 600);
    mousePointer().particleManager->SetOrigin(platform::virtualWidth() / 2.0f, platform::virtualHeight() / 2.0f, 1);
  }
  mousePointer().noteWindowState();
  particles::SetUpdateFrequency(60);
  app::globals().graphicsDriverName = platform::rendererName();
}

}  // namespace

void setDisplayOpener(std::function<bool(int, int, int)> opener) { displayOpener() = std::move(opener); }

void changeGraphicsMode() {
  auto& display = app::gameStats.display;
  // The depth is derived before the size check, which needs it to know whether a window is meant.
  display.depth = display.fullScreen == 1 ? 32 : 0;
  const tDisplayModes& modes = displayModes();
  // Example: a window on a 1024 x 768 desktop with a 1024 x 768 record opens at 800 x 600. When
  // desktopWidth is still 0, getResolutions has not run and the fit check is skipped.
  if (display.width <= 0 || display.height <= 0 ||
      (display.depth == 0 && modes.desktopWidth > 0 &&
       (display.width >= modes.desktopWidth || display.height >= modes.desktopHeight))) {
    // A size adopted for full screen (or none at all) would not fit as a window.
    display.width = 800;
    display.height = 600;
  }
  platform::closeDisplay();
  if (!openTheDisplay(display.width, display.height, display.depth)) {
    // No display at all: no other mode would help.
    if (const std::string why = platform::displayProblem(); !why.empty())
      platform::fatalError("Quillhaven: Glimmerlore: the game's window cannot be opened: " + why + ".");
    platform::printError(
        "Quillhaven: Glimmerlore: the display mode %dx%d%s cannot be opened; using an 800x600 "
        "window.",
        display.width, display.height, display.depth != 0 ? " full screen" : " (window)");
    // The record is rewritten so the settings describe what is actually on screen.
    display.width = 800;
    display.height = 600;
    display.depth = 0;
    display.fullScreen = 0;
    if (!openTheDisplay(800, 600, 0)) {
      const std::string why = platform::displayProblem();
      platform::fatalError("The display cannot be opened, not even as an 800x600 window" +
                           (why.empty() ? std::string() : ": " + why) + ".");
    }
  }
  applyCanvasAndServices(display.depth == 0);
}

}  // namespace ui
