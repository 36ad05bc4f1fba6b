#pragma once
#include <filesystem>
#include <string>

#include "app/game.h"
#include "app/screens.h"
#include "platform/harness.h"

namespace bench {

// Starts `levelNumber` through the game's real start-up, headless on the virtual clock, with the
// screens of `factory`, in a fresh data folder `folderName` under the temporary folder (removed
// afterwards); returns when the level screen's loop ends.
inline void runLevelHeadless(app::ScreenFactory& factory, int levelNumber, const std::string& folderName) {
  const std::string folder = (std::filesystem::temp_directory_path() / folderName).string();
  std::filesystem::remove_all(folder);
  {
    platform::HarnessOptions options;
    platform::Harness harness(options);
    app::RunOptions run;
    run.headless = true;
    run.virtualClock = true;
    run.userDataRoot = folder;
    run.startLevel = levelNumber;
    app::runLevel(run, factory);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace bench
