#pragma once
#include <memory>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "games/puzzles/tubes/tube_world.h"
#include "games/puzzles/tubes/tubes_help.h"
#include "level/retry.h"
#include "games/puzzles/tubes/tubes_row.h"

namespace tubes {

// Help events of the tubes level.
inline constexpr int HELP_TUBES_START = 410;
inline constexpr int HELP_TUBES_TURN = 411;
inline constexpr int HELP_TUBES_FLASK_BROKEN = 412;
inline constexpr int HELP_TUBES_IDLE = 413;

// The piece under the pointer and the idle-hint clock.
class tTubeMouseHandler {
 public:
  tTubePiece* mouseOver = nullptr;
  int lastClickTime = -1;  // frameTimer tick of the last left click
};

// The alchemy tubes level: the player turns tube pieces to lead coloured blobs from the large vat
// through the small vats of their colour into the flasks of that colour. Won when the vat is empty,
// nothing moves any more and every flask holds its requirement; lost when a flask takes a wrong
// colour or one is left short.
class tTubes : public games::tLevelFrame, public help::tTubesHelpView, private tTubeEvents {
 public:
  tTubes();
  ~tTubes() override;

  tTubeWorld world{*this};
  tTubeMouseHandler mouse;

  void isLevelDone() override;
  void parseGUI() override;
  // A click on a turnable piece turns it; any other click goes to the HUD.
  void checkMouse();
  void updateMouse();

  help::tTubesHelpState helpState() const override;

 protected:
  void checkParameters(const level::tLevelParameters& parameters) const override;
  void Load(int levelNumber) override;
  void buildLevel() override;
  std::shared_ptr<tStore> makeStore() override;
  void startPlay() override;
  void updateKind(int stage) override;
  void drawKind(int layer) override;
  void onLevelEnded() override;
  void refreshHitLayers() override;

 private:
  // tTubeEvents
  void playSound(std::string_view field, float volume, float rate) override;
  void startLoop(std::string_view channel, std::string_view sound) override;
  void fireHelp(int id, int force) override;
  int playStatus() const override { return levelStatus; }
  bool relaxed() const override;
  void lightBurnerIfReady();
};

// The retry snapshot: the scrambled start rotations and the pool in its release order.
class tStore_Tubes : public tStore {
 public:
  explicit tStore_Tubes(tTubes& screen) : screen_(screen) { backup(); }
  std::vector<int> tubeRot;
  std::vector<tBlobPool> blobList;

  void Reset() override;

 private:
  void backup();  // the snapshot, taken by the constructor
  tTubes& screen_;
};

// Level-value checks of a tubes level; "" when it can be played.
std::string checkTubeParameters(const level::tTubeParameters& p);
// Why a loaded tube layout is still no puzzle, or "": no straight or corner between the feed pipe
// and the flasks can be turned (every one locked, or none laid), so the player has nothing to do:
// the level would be decided before the player acts (and in timed play, where a turn lights the
// burner, it could not start at all).
std::string checkTubeLayout(const tTubeGrid& grid);

}  // namespace tubes
