#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/game.h"
#include "app/main_sequence.h"
#include "help/help_system.h"
#include "level/pauser.h"
#include "platform/folder_lock.h"
#include "services/run_object.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/mouse_pointer.h"

namespace app {

// Creates the data folder and its "players" subfolder when they are missing, owner-only. True when
// both exist afterwards. The folder is never opened to other accounts.
bool ensureUserDataFolder(const std::string& userDataFolder);

// Thrown by startUp when another run holds the data folder's lock: the player has been told, and
// no file of the folder was touched.
struct DataFolderInUse : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The lock file that marks a data folder in use for a run.
inline constexpr const char* dataFolderLockName = "running.lock";

// What start-up changed that outlives one run; restores it and releases the run's state (the global
// objects, the signed-in player, the settings, the running screens) in the reverse of start-up's
// order when the run ends, however it ends.
class GameSession {
 public:
  explicit GameSession(const RunOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  const RunOptions& options() const { return options_; }
  // Takes the data folder's lock for the rest of the session. False when another run holds it.
  // When no lock can be taken for any other reason, or the folder cannot be written to (said as
  // such, not as a lock file that cannot be used), the run goes on with saving off and the player
  // told why. With the lock held, the temporary files that
  // ended runs left behind are removed.
  bool lockDataFolder(const std::string& userDataFolder);
  // Run before each save while the lock is held: when the lock file was removed or replaced since
  // it was taken, takes the lock again on the file now there, and keeps it only while every user
  // file the run read or wrote is as the run left it (UserFiles::changedByOthers). When another
  // copy holds the new lock, may have saved meanwhile, or no lock can be taken, saving goes off for
  // the rest of the run and the player is told why, as at start-up.
  void checkDataFolderLock();
  // Run before each write or removal of a user file: checkDataFolderLock, then, whatever became of
  // the lock file, the file about to be replaced is looked at (one stat). When another copy has
  // saved it since this run read or wrote it, saving goes off as above, the player told what the
  // other copy saved ("the progress of 'Ann'"), and this run's older state is written nowhere.
  void checkBeforeSave(std::string_view file);

 private:
  friend void startUp(GameSession& session, ScreenFactory& factory, SequenceServices& services, bool opening);

  struct RunState;

  platform::FolderLock folderLock_;
  std::string lockPath_;
  RunOptions options_;
  bool wasVirtualClock_;
  std::string previousFolder_;
  // Everything the run reaches by name, owned here in start-up's order.
  std::unique_ptr<RunState> run_;
};

// Start-up, in its order: archive password, window title, audio, renderer and fonts, the global
// objects, the data folder, the save scrambler's key, the random seed, the settings and the last
// player, the display, then (with `opening`) the splash screens and the intro (through `factory`).
// The session undoes it when the run ends.
void startUp(GameSession& session, ScreenFactory& factory, SequenceServices& services, bool opening = true);

}  // namespace app
