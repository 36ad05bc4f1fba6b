#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/game.h"
#include "app/main_sequence.h"
#include "help/help_system.h"
#include "level/pauser.h"
#include "services/run_object.h"
#include "services/user_files.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/mouse_pointer.h"

namespace app {

// Creates the data folder and its "players" subfolder when they are missing, owner-only. True when
// both exist afterwards; otherwise saving goes off in `files`, the player told why. The folder is
// never opened to other accounts.
bool ensureUserDataFolder(const std::string& userDataFolder, UserFiles& files);

// Thrown by startUp when another run holds the data folder's lock: the player has been told, and
// no file of the folder was touched.
struct DataFolderInUse : std::runtime_error {
  using std::runtime_error::runtime_error;
};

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
  // Takes the data folder's lock for the rest of the session (UserFiles::lockFolder). False when
  // another run holds it. With the lock held, the temporary files that ended runs left behind are
  // removed.
  bool lockDataFolder(const std::string& userDataFolder);
  // The run's user files: the data folder's lock, saving on or off, and each file as the run left
  // it. Start-up hands it to every saver.
  UserFiles& userFiles();

 private:
  friend void startUp(GameSession& session, ScreenFactory& factory, SequenceServices& services, bool opening);

  struct RunState;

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
