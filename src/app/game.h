#pragma once
#include <optional>
#include <string>

namespace app {

class ScreenFactory;

// How the game is run. The game itself passes its program folder; the harness and tests run it
// headless on the virtual clock with a data folder of their own.
struct RunOptions {
  // No window on screen and no audio device needed (offscreen video, software renderer).
  bool headless = false;
  // The millisecond clock stands still until frames are presented (16 ms each).
  bool virtualClock = false;
  // When not empty, the root used in place of $XDG_DATA_HOME: the data folder is
  // <root>/Orvellan/Quillhaven/.
  std::string userDataRoot;
  // When not empty, the working directory is changed to it first: data.bnk, fx/ and the icon are
  // read from there.
  std::string programFolder;
  // The splash screens and the intro are not played: the game starts at the title screen (for
  // tests and benchmarks of what comes after them).
  bool skipSplash = false;
  // When above 0: no splash, intro or title screen; the test player (made when missing) is signed
  // in at this adventure level and plays it, then the run ends.
  int startLevel = 0;
  // When not empty (and startLevel is 0): no splash, intro or title screen; the test player plays
  // this scene file ("0.scene", "5.scene") at the scene's level (1 for the prologue), then the run
  // ends.
  std::string startScene;
  std::string testPlayer = "Tester";
  bool relaxedPlay = false;  // the test player plays relaxed (no burning candle)
  // When above 0: time-trial level N of the trophy room's list is played on the stopwatch in place
  // of startLevel, and a win is entered in the best-time table as the trophy room's run does.
  int casualLevel = 0;
  // When 0 or more, the test player carries this many potions of each of the nine spells.
  int potions = -1;
};

// Why the options ask for a start the game does not have or a test player it would not load again,
// or "": potions other than 0..MAX_SPELL_CHARGES (or -1, not given), a start level outside the
// adventure, a time-trial level outside 1..CASUAL_LEVEL_COUNT, a scene file not named as the
// game names them ("0.scene", "<level>.scene"). A run with such options is refused with this
// message; a test player is signed in at the start's level holding only what a player there could
// hold, so that every save the run makes loads again.
std::string checkRunOptions(const RunOptions& options);

// The program's body: start-up, then the screen sequence. Returns the process exit code. Nothing
// is caught on the way: an exception thrown from a screen or a present hook leaves through here
// after every object of the run has been released.
int runGame(const RunOptions& options = {});

// A scene-start run (options.startScene) with the screens of `factory`: start-up without the
// opening, the test player signed in, the scene played. Its outcome, or nothing when it could not
// be played.
std::optional<int> runScene(const RunOptions& options, ScreenFactory& factory);

// A level-start run (options.startLevel above 0) with the screens of `factory`: start-up without
// the opening, the test player signed in, the level played. Its outcome, or nothing when it could
// not be played.
std::optional<int> runLevel(const RunOptions& options, ScreenFactory& factory);

}  // namespace app
