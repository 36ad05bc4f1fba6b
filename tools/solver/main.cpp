// qh-solve: plays levels of the adventure through the real game, headless on the virtual clock, with
// pointer input worked out from what the running level shows, and reports which were won. Each level
// kind with a solver (games::makeLevelSolver) takes part.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "services/screens.h"
#include "app/screen_factory.h"
#include "games/level_solver.h"
#include "level/level_types.h"
#include "platform/harness.h"
#include "platform/secrets.h"
#include "platform/text.h"
#include "platform/zip_archive.h"
#include "time_trial_check.h"
#include "whole_runs.h"

namespace {

// Prints the help to stderr; its 2 is the exit code for bad arguments, apart from 1 for a level
// that was not won.
int usage() {
  std::fprintf(stderr,
               "usage: qh-solve --userdata DIR [--levels N,N,...] [--relaxed] [--frames N] [--shots DIR]\n"
               "       qh-solve --list   (prints the levels of the adventure it can play, one a line)\n"
               "  plays every level of the adventure whose kind has a solver (or the levels given) as a\n"
               "  test player\n"
               "  and prints one line per level and \"N passed, N failed\"; exits 1 if any was not won.\n"
               "  --frames N   give up on a level after N frames (default 60000)\n"
               "  --shots DIR  write the last frame of each level to DIR/level<N>.png\n"
               "  --shot N     also write frame N of each level to DIR/level<N>-frame<N>.png\n"
               "  --potions N  the test player carries N potions of each spell, cast where they help\n"
               "  --casual N,N,... | all  play time-trial levels on the stopwatch instead (each win is\n"
               "               entered in the best-time table)\n"
               "       qh-solve --userdata DIR --adventure [--restart-after N] [--frames N] [--shots DIR]\n"
               "  the whole adventure from a new player on the title page to the ending, left and\n"
               "  continued after level N (default 37)\n"
               "       qh-solve --userdata DIR --trophy-room [--frames N] [--shots DIR]\n"
               "  every time-trial level chosen in the trophy room and won on the stopwatch\n");
  return 2;
}

// The level table of the pack.
const level::tLevelTypes& levelTable() {
  // Built once on the first call; the archive password must be set before populateList reads the
  // table.
  static const level::tLevelTypes table = [] {
    platform::setArchivePassword("data.bnk", platform::dataArchivePassword());
    level::tLevelTypes t;
    t.populateList();
    return t;
  }();
  return table;
}

// An empty kind stands for a level the table does not list.
std::string levelKind(int level) {
  const level::tLevelInfo* info = levelTable().ValueForKey(level);
  return info ? info->levelType : std::string();
}

// The levels of the table whose kind has a solver, in level order.
std::vector<int> solvableLevels() {
  std::vector<int> levels;
  // Probes levels 1 to 200 and keeps each one whose kind makeLevelSolver gives a solver for.
  for (int n = 1; n <= 200; ++n)
    if (games::makeLevelSolver(levelKind(n))) levels.push_back(n);
  return levels;
}

// outcome is empty when the harness stopped the level before runLevel returned; main counts only 1
// as a win.
struct Result {
  std::optional<int> outcome;
  int frames = 0;
  int moves = 0;
  std::string fault;  // a time-trial win not measured, awarded or entered as it should be
};

Result play(const app::RunOptions& base, int level, int maxFrames, const std::string& shotsDir, int shotFrame,
            bool casual) {
  // A copy, so the settings of one level never carry over to the next.
  app::RunOptions run = base;
  // A time-trial level is started through casualLevel with startLevel 0, and is always played by
  // the MATCHTHREE solver.
  run.startLevel = casual ? 0 : level;
  run.casualLevel = casual ? level : 0;
  std::unique_ptr<games::tLevelSolver> solver = games::makeLevelSolver(casual ? "MATCHTHREE" : levelKind(level));
  platform::HarnessOptions options;
  options.maxFrames = maxFrames;
  options.shotsDir = shotsDir;
  Result result;
  // Null until the harness exists, since the frame hook is built before the harness it goes into.
  platform::Harness* harnessPtr = nullptr;
  TimeTrialCheck timeTrial(level, run.testPlayer);
  // Per frame: the extra shot at shotFrame, then the solver's input, then the time-trial check's
  // reading of the won state.
  options.onFrame = [&](int frame) {
    if (frame == shotFrame && harnessPtr)
      harnessPtr->writeShot("level" + std::to_string(level) + "-frame" + std::to_string(frame));
    if (solver) solver->onFrame();
    if (casual) timeTrial.onFrame();
  };
  platform::Harness harness(std::move(options));
  harnessPtr = &harness;
  app::GameScreenFactory factory;
  // HarnessStop at the frame limit leaves outcome empty, which main prints as "not finished".
  try {
    result.outcome = app::runLevel(run, factory);
  } catch (const platform::HarnessStop&) {
  }
  // The last frame is written whether the level ended or hit the frame limit.
  harness.writeShot("level" + std::to_string(level));
  result.frames = harness.frame();
  result.moves = solver ? solver->movesPlayed() : 0;
  // Only a won time-trial level is checked against the best-time table; any other result keeps
  // fault empty.
  if (casual && result.outcome == 1) result.fault = timeTrial.fault();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::string userData, levelList, shotsDir, casualList;
  int potions = -1;
  bool relaxed = false, list = false, adventure = false, trophyRoom = false;
  int restartAfter = 37;
  int maxFrames = 60000;
  int shotFrame = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option that needs a value takes the next argument only when there is one; otherwise it
    // falls to usage().
    bool hasValue = i + 1 < argc;
    if (arg == "--userdata" && hasValue) userData = argv[++i];
    else if (arg == "--levels" && hasValue) levelList = argv[++i];
    else if (arg == "--frames" && hasValue) maxFrames = std::atoi(argv[++i]);
    else if (arg == "--shots" && hasValue) shotsDir = argv[++i];
    else if (arg == "--shot" && hasValue) shotFrame = std::atoi(argv[++i]);
    else if (arg == "--relaxed") relaxed = true;
    else if (arg == "--list") list = true;
    else if (arg == "--potions" && hasValue) potions = std::atoi(argv[++i]);
    else if (arg == "--casual" && hasValue) casualList = argv[++i];
    else if (arg == "--adventure") adventure = true;
    else if (arg == "--trophy-room") trophyRoom = true;
    else if (arg == "--restart-after" && hasValue) restartAfter = std::atoi(argv[++i]);
    else return usage();
  }
  // --userdata is needed except for --list; atoi gives 0 for text, so "--frames abc" is rejected
  // here.
  if ((userData.empty() && !list) || maxFrames <= 0) return usage();

  // data.bnk and fx/ sit beside the executables of the build folder.
  std::error_code ec;
  // On failure ec is set and the program folder and working directory stay as they were.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  app::RunOptions run;
  run.headless = true;
  run.virtualClock = true;
  run.userDataRoot = userData;
  run.testPlayer = "Solver";
  run.relaxedPlay = relaxed;
  run.potions = potions;
  if (!ec) {
    run.programFolder = exe.parent_path().string();
    // Makes relative paths such as data.bnk resolve beside the executable.
    std::filesystem::current_path(run.programFolder, ec);
  }
  if (!shotsDir.empty()) std::filesystem::create_directories(shotsDir, ec);

  // A whole run comes before --list and --levels; with both flags given, --adventure wins.
  if (adventure || trophyRoom) {
    wholerun::Options whole;
    whole.run = run;
    whole.shotsDir = shotsDir;
    whole.restartAfter = restartAfter;
    whole.levelFrames = maxFrames;
    return adventure ? wholerun::playWholeAdventure(whole) : wholerun::playWholeTimeTrial(whole);
  }
  if (list) {
    for (int level : solvableLevels()) std::printf("%d\n", level);
    return 0;
  }
  std::vector<int> levels;
  // --casual comes before --levels, which is then ignored.
  const bool casual = !casualList.empty();
  if (casual) {
    if (casualList == "all") {
      // "all" means time-trial levels 1 to 40.
      for (int n = 1; n <= 40; ++n) levels.push_back(n);
    } else {
      for (const std::string& part : platform::stringSplit(casualList, ","))
        if (int n = platform::stringToInt(part); n > 0) levels.push_back(n);
    }
  } else if (levelList.empty()) {
    levels = solvableLevels();
  } else {
    for (const std::string& part : platform::stringSplit(levelList, ","))
      if (int n = platform::stringToInt(part); n > 0) levels.push_back(n);
  }
  // E.g. "--levels 0" leaves nothing to play and exits with 1.
  if (levels.empty()) {
    std::fprintf(stderr, "qh-solve: no levels to play\n");
    return 1;
  }
  int passed = 0, failed = 0;
  for (int level : levels) {
    Result r = play(run, level, maxFrames, shotsDir, shotFrame, casual);
    // A time-trial win with a fault counts as failed.
    bool won = r.outcome && *r.outcome == 1 && r.fault.empty();
    (won ? passed : failed) += 1;
    std::string outcome = r.outcome ? "outcome " + std::to_string(*r.outcome) : "not finished";
    // Comparing the optional with 1 is false when it is empty, so an unfinished level keeps "not
    // finished".
    if (r.outcome == 1) outcome = r.fault.empty() ? "won" : "won, but " + r.fault;
    std::printf("%s %d: %s after %d frames and %d moves (%s)\n", casual ? "time-trial level" : "level", level,
                outcome.c_str(), r.frames, r.moves, casual ? "MATCHTHREE" : levelKind(level).c_str());
    // Flushed after each level so that progress shows while the run goes on, even when stdout is
    // piped.
    std::fflush(stdout);
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  // Exit code 0 only when every level was won.
  return failed == 0 ? 0 : 1;
}
