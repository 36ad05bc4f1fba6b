#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace app {

inline constexpr std::string_view gameTitle = "Quillhaven: Glimmerlore";
// The game's version: the project's, written once in CMakeLists.txt (compiled into globals.cpp).
std::string_view versionString();
// Every asset in the data archive is read through this prefix plus its path inside the archive.
inline constexpr std::string_view assetPrefix = "zip::data.bnk//";
inline constexpr std::string_view dataArchiveName = "data.bnk";
inline std::string asset(std::string_view path) { return std::string(assetPrefix).append(path); }

// The six player-name buttons of the choose-player page and their delete buttons.
inline constexpr std::array<int, 6> playerButtonIds{104, 105, 106, 107, 108, 109};
inline constexpr std::array<int, 6> playerDeleteButtonIds{110, 111, 112, 113, 114, 115};

// State that lives for the whole run, set by start-up (app/startup.h). The screens' globals are in
// services/screens.h (runningScreens()); the fonts are in ui/bitmap_font.h.
struct GameGlobals {
  std::string graphicsDriverName;  // the renderer's name, set when the display opens
  std::string userDataFolder;      // the per-user data folder, ending in "/"
  // 10 Hz ticks counting game clocks and delays; screens set its count to 0 when they start.
  platform::TickTimer frameTimer{10};
  // The pause screen's Paused flag: while it is set the full-screen fader draws nothing.
  bool paused = false;
  int gameMode = 0;  // the title screen's last result
  // The page the first title screen opens on, as the settings chose it (none: the GUI's own).
  std::optional<int> firstMenuPage;
};

GameGlobals& globals();

inline platform::TickTimer& frameTimer() { return globals().frameTimer; }
inline bool gamePaused() { return globals().paused; }

}  // namespace app
