// qh-harness: runs the game's real start-up and screens headless, on the virtual clock, with
// scripted input, writing captured frames. See docs/harness.md for the script format.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/game.h"
#include "app/screen_changes.h"
#include "platform/display.h"
#include "platform/fatal.h"
#include "platform/file_system.h"
#include "platform/harness.h"
#include "platform/program_folder.h"
#include "monkey_soak.h"

namespace {

// Prints the help to stderr and returns 2. Every caller returns this value straight from main, so
// a bad command line ends the process with exit code 2. The script and shots-folder checks below
// use the same code.
int usage() {
  std::fprintf(stderr,
               "usage: qh-harness --userdata DIR [--script FILE] [--frames N] [--shots DIR] [--no-splash]\n"
               "                  [--level N [--player NAME] [--relaxed] [--potions N]] [--casual N]\n"
               "                  [--scene FILE [--player NAME]] [--draw-on-demand]\n"
               "  --userdata DIR  data folder root used in place of the user's\n"
               "  --script FILE   input script (see docs/harness.md)\n"
               "  --frames N      stop after N presented frames (0: run until the game ends)\n"
               "  --shots DIR     write the frames the script asks for, and the last one\n"
               "  --no-splash     start at the title screen, without the splash screens\n"
               "  --draw-on-demand  carry out a frame's draws only when its pixels are read (a shot)\n"
               "  --level N       play adventure level N at once (no title screen) as a test player\n"
               "  --scene FILE    play the scene scenes/FILE at once (\"0.scene\" is the prologue) as a test player\n"
               "                  at the scene's level, holding only what a player there could hold\n"
               "  --player NAME   the test player's name (made when missing; default Tester)\n"
               "  --relaxed       the test player plays relaxed instead of timed\n"
               "  --potions N     the test player carries N potions (0-3) of each spell\n"
               "  --casual N      play time-trial level N (1-40) on the stopwatch instead of --level\n"
               "       qh-harness --userdata DIR --changes\n"
               "  --changes       a first launch (DIR fresh) driven through the main changes of screen; prints\n"
               "                  each change's time from the click to the new screen's first lit frame, split\n"
               "       qh-harness --userdata DIR --monkey SEED [--frames N] [--run-frames N] [--level N]\n"
               "  --monkey SEED   random input from SEED through the title pages and the levels, the game\n"
               "                  started again whenever it ends, for N frames in all (default 10000);\n"
               "                  --run-frames cuts a run off (default 20000), --level plays only level N\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string userData, scriptPath, shotsDir, player = "Tester";
  int frames = 0;
  bool noSplash = false;
  int level = 0;
  std::string scene;
  bool relaxed = false;
  int potions = -1;
  int casual = 0;
  bool monkey = false;
  bool changes = false;
  MonkeySoak soak;
  bool badNumber = false;
  // Reads the whole argument as a base-10 int with from_chars. An empty string, trailing text
  // ("12x") or a value out of int range sets badNumber instead of stopping at once, so each bad
  // number gets its own message. The returned value is then never used, because main checks
  // badNumber after the loop. A leading minus parses, so "-3" gives -3 and is left for the range
  // checks.
  const auto number = [&badNumber](const char* text) {
    const std::string_view digits(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
      std::fprintf(stderr, "qh-harness: \"%s\" is not a whole number\n", text);
      badNumber = true;
    }
    return value;
  };
  // An option that takes a value consumes the next argument only when one exists, so a trailing
  // "--level" falls through to usage. A repeated option overwrites the earlier value, and any
  // unknown argument ends in usage.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--userdata" && hasValue) userData = argv[++i];
    else if (arg == "--script" && hasValue) scriptPath = argv[++i];
    else if (arg == "--shots" && hasValue) shotsDir = argv[++i];
    else if (arg == "--frames" && hasValue) frames = number(argv[++i]);
    else if (arg == "--no-splash") noSplash = true;
    else if (arg == "--draw-on-demand") platform::setDrawOnDemand(true);
    else if (arg == "--level" && hasValue) level = number(argv[++i]);
    else if (arg == "--scene" && hasValue) scene = argv[++i];
    else if (arg == "--player" && hasValue) player = argv[++i];
    else if (arg == "--relaxed") relaxed = true;
    else if (arg == "--potions" && hasValue) potions = number(argv[++i]);
    else if (arg == "--casual" && hasValue) casual = number(argv[++i]);
    else if (arg == "--changes") changes = true;
    else if (arg == "--monkey" && hasValue) {
      monkey = true;
      // Read with strtoull into the 64-bit seed rather than through number, so a seed may exceed
      // int range. Text with no leading digits gives 0, with no message.
      soak.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--run-frames" && hasValue) soak.runFrames = number(argv[++i]);
    else return usage();
  }
  // Only frames and level are range-checked here. potions and casual go on as given into
  // RunOptions, where app::checkRunOptions sees them.
  if (badNumber || userData.empty() || frames < 0 || level < 0 || player.empty()) return usage();
  // The game runs in the build folder; the folders given are the caller's, relative to where it is.
  for (std::string* folder : {&userData, &shotsDir}) {
    std::error_code error;
    if (!folder->empty()) *folder = std::filesystem::absolute(*folder, error).string();
  }

  platform::HarnessOptions options;
  options.maxFrames = frames;
  options.shotsDir = shotsDir;
  if (!scriptPath.empty()) {
    // Binary mode hands the script's bytes to the parser without newline translation.
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "qh-harness: cannot read the script %s\n", scriptPath.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto script = platform::parseHarnessScript(text.str(), &error);
    if (!script) {
      platform::printError("qh-harness: %s: %s", scriptPath.c_str(), error.c_str());
      return 2;
    }
    // A script that parses can still carry keys the harness does not know. These are refused here
    // instead of being silently ignored during the run.
    if (std::string key = platform::firstUnknownKey(*script); !key.empty()) {
      platform::printError("qh-harness: %s: unknown key \"%s\"", scriptPath.c_str(), key.c_str());
      return 2;
    }
    options.script = std::move(*script);
  }
  // The shots folder is made before the game starts, so the first frame the script asks for has
  // somewhere to go.
  if (!shotsDir.empty() && !platform::createFolder(shotsDir, true)) {
    std::fprintf(stderr, "qh-harness: cannot create the shots folder %s\n", shotsDir.c_str());
    return 2;
  }

  app::RunOptions run;
  run.headless = true;
  run.virtualClock = true;
  run.userDataRoot = userData;
  run.skipSplash = noSplash;
  run.startLevel = level;
  run.startScene = scene;
  run.testPlayer = player;
  run.relaxedPlay = relaxed;
  run.potions = potions;
  run.casualLevel = casual;
  // An empty reason means the options can run; any other text is printed and ends with code 2.
  if (const std::string why = app::checkRunOptions(run); !why.empty()) {
    std::fprintf(stderr, "qh-harness: %s\n", why.c_str());
    return 2;
  }
  // The game's data where the game finds it: beside the executable (the build folder), else in the
  // installed data folder.
  run.programFolder = platform::requireGameDataFolder();

  // In monkey mode, --frames replaces the soak's frame budget only when it is positive, so 0 keeps
  // the default of 10000. A script is refused because the monkey supplies the input, and
  // --run-frames 0 or below is refused too. The options built above are not used here:
  // runMonkeySoak makes its own Harness for each run.
  if (monkey) {
    if (frames > 0) soak.frames = frames;
    soak.level = level;
    if (soak.runFrames <= 0 || !scriptPath.empty()) return usage();
    return runMonkeySoak(run, soak);
  }

  // The trace and tour are built in every mode but are attached to the harness only for --changes.
  app::ScreenChangeTrace trace;
  app::ScreenChangeTour tour(trace);
  if (changes) {
    // The tour measures a real first launch, so any option that skips the splash screens or jumps
    // straight into play is refused.
    if (!scriptPath.empty() || noSplash || level > 0 || !scene.empty() || casual > 0) return usage();
    // When no --frames is given, a tour that never finishes still stops after 10000 frames.
    if (options.maxFrames == 0) options.maxFrames = 10000;
    options.onFrame = [&tour](int frame) {
      tour.onFrame(frame);
      // Throwing from the frame callback unwinds out of runGame. The catch below turns it into
      // exit code 0.
      if (tour.done()) throw platform::HarnessStop();
    };
  }
  // The options are moved into the harness, so they must be fully set up before this line.
  platform::Harness harness(std::move(options));
  int code = 0;
  try {
    code = app::runGame(run);
    // The "last" shot is written only when runGame returns normally. A HarnessStop skips it.
    harness.writeShot("last");
  } catch (const platform::HarnessStop&) {
    code = 0;
  }
  // The trace is printed even when the tour stopped short. The warning goes to stderr, but the
  // exit code is still the one set above.
  if (changes) {
    std::printf("%s", app::formatScreenChanges(trace.changes()).c_str());
    if (!tour.done()) std::fprintf(stderr, "qh-harness: the tour did not reach the continued adventure's map\n");
  }
  std::printf("qh-harness: %d frames, %zu shots\n", harness.frame(), harness.shotsWritten().size());
  return code;
}
