#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

class UserFiles;

struct tDisplayProperties {
  int width = 0;
  int height = 0;
  int depth = 0;
  std::uint8_t mouseInWindow = 1;  // kept by the mouse pointer
  std::uint8_t fullScreen = 1;
};

struct tGeneralProperties {
  std::uint8_t askForResolution = 0;  // 1: loadPrefs chooses no first page
  std::uint8_t prefsLoadedOK = 0;     // 1 once a settings file has been read
  std::uint8_t showIntro = 1;         // play the story intro at start-up
};

// Volumes 0..10, applied as volume / 10.
struct tSoundProperties {
  int effectsVolume = 8;
  int musicVolume = 5;
};

struct tResolutionProperties {
  int currentModePtr = 0;  // index of the chosen display mode on the options page
};

// The profile signed in last; "|" for none.
struct tLastPlayerProperties {
  std::string name = "|";
  std::string filename = "|";
};

struct tGameProgress {
  int currentMapArea = 1;  // not used
};

// First title-screen pages loadPrefs may choose.
inline constexpr int PAGE_TITLE = 100;
inline constexpr int PAGE_NEW_PLAYER = 104;
inline constexpr int PAGE_CHOOSE_PLAYER = 105;

// The largest a settings file can be (two short names and a few numbers); a larger one is refused
// unread.
inline constexpr std::uint64_t maxPrefsFileBytes = 4096;

// The settings and a few values handed between screens. The settings file "display.bin" in the data
// folder holds, little-endian: int32 0, int32 0, int32 depth, byte fullScreen, byte 0, scrambled
// last-player name, scrambled last-player file name, int32 effects volume, int32 music volume and,
// optionally, byte showIntro. Width and height are not stored.
class tGameStats {
 public:
  tGameStats();

  int levelNumber = 0;  // the level file to play next
  int highLevelReached = 1;
  tDisplayProperties display;
  std::shared_ptr<tDisplayProperties> displayFullScreen;  // not used
  tGeneralProperties general;
  tSoundProperties sound;
  tResolutionProperties resolutionSelector;
  tLastPlayerProperties lastPlayerUsed;
  tGameProgress progress;

  // The game's data folder (ends in "/"); set at start-up before loadPrefs.
  std::string dataFolder;

  // Reads "display.bin" through `files`. A missing file keeps every setting. A short, damaged or too large file, or
  // one with a value out of range (a depth other than 0 for a window, 16, 24 or 32; a full-screen or
  // intro byte other than 0 or 1; a volume outside 0..10; a file name the game never makes), is
  // refused with a message on the standard error stream, the player is told, and nothing changes.
  // Returns the page the title screen should open on (only when askForResolution is 0):
  // PAGE_NEW_PLAYER without profiles, PAGE_CHOOSE_PLAYER without a last player or without a
  // settings file read, else PAGE_TITLE; nothing to keep the GUI's own first page.
  std::optional<int> loadPrefs(UserFiles& files, std::size_t profileCount);
  // Writes all ten items atomically through `files`; false (the old file kept, the player told)
  // when it cannot be written.
  bool savePrefs(UserFiles& files) const;

  // The file's content, and reading it back into this record (false, with `why` set and nothing
  // changed, when refused).
  std::vector<std::uint8_t> prefsBytes() const;
  bool readPrefsBytes(std::span<const std::uint8_t> bytes, std::string& why);

  std::string prefsPath() const;
};

extern tGameStats gameStats;

}  // namespace app
