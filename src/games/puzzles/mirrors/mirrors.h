#pragma once
#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "games/puzzles/mirrors/mirror_beam.h"
#include "games/puzzles/mirrors/mirror_room.h"
#include "games/puzzles/mirrors/mirrors_help.h"
#include "level/level_parameters.h"
#include "level/retry.h"
#include "platform/image.h"
#include "games/puzzles/mirrors/mirrors_row.h"

namespace level {
class tScreenShaker;
}
namespace particles {
class tlEffect;
class tlEffectsLibrary;
class tlParticleManager;
}  // namespace particles
namespace ui {
class tBackgroundImage;
class tScreenFader;
}  // namespace ui

namespace games {

class tLevelProgress;

// A room's beam as shown: the path of the last trace and the effect at its end.
struct tMirrorLaser {
  bool isOn = false;
  std::vector<tLaserNode> nodeList;
  std::shared_ptr<particles::tlEffect> laserEnd;
};

// One room in play: its model, its own fader, its beam and the teleporter glows (one slot per tile
// of the room's list).
struct tMirrorGrid {
  tMirrorRoom room;
  std::shared_ptr<ui::tScreenFader> fader;
  tMirrorLaser laser;
  std::vector<std::shared_ptr<particles::tlEffect>> effect;
};

// The final castle level: the amulet lock on the door, then eight mirror rooms in turn on one
// screen. A click turns the mirror under the pointer one of its sixteen steps; the cannon's beam is
// traced again every step and wrecks the machines it rests on. A room is cleared when its last
// machine explodes; after the eighth the level is won. The candle stands still between rooms.
class tMirrors : public tLevelFrame, public help::tMirrorsHelpView {
 public:
  tMirrors();
  ~tMirrors() override;

  // The tile under the pointer among the clickable mirrors, as an index into the room's list.
  struct tMirrorMouseHandler {
    int mouseOver = -1;
    void update();
  };

  int subLevel = 0;
  std::array<tMirrorGrid, kMirrorRooms> grid;
  tMirrorMouseHandler mouse;
  std::shared_ptr<particles::tlParticleManager> particleManager;
  std::shared_ptr<particles::tlEffectsLibrary> library;
  std::shared_ptr<level::tScreenShaker> shaker;
  std::shared_ptr<tLevelProgress> progress;
  std::string tempLevelName;
  int tempWeatherType = 0;
  level::tFrameParameters tempFrame;
  int nextSubLevelDelay = 20;  // frameTimer ticks between clearing a room and fading it out
  int nextSubLevelAt = -1;
  int totalMachines = 0;
  int machinesDestroyed = 0;
  std::uint8_t laserHasFire = 0;
  // The amulet lock while it is set up or playing; none once it has been played.
  std::shared_ptr<app::tLevelScreen> amulet;

  void initialise() override;
  int Play() override;
  std::shared_ptr<app::tLevelScreen> activeStage() override { return amulet; }
  void isLevelDone() override;
  void levelComplete() override;
  void levelFailed(int reason) override;
  void abortGame() override;
  void cleanUp() override;
  help::tMirrorsHelpState helpState() const override;

  tMirrorGrid& current() { return grid[static_cast<std::size_t>(subLevel)]; }
  const tMirrorGrid& current() const { return grid[static_cast<std::size_t>(subLevel)]; }
  bool playing() const { return levelStatus == app::LEVEL_PLAYING; }

  // Starts room `r`: its beam comes on 10 ticks later, an old beam end goes, its name becomes the
  // level's name.
  void setLevelStartTime(int r);
  // Registers the current room's mirrors on the play layer (nothing when `on` is false or the level
  // has ended).
  void refreshCollisionLayer(bool on);
  void laserOn();
  void laserOff();
  // Traces the current room's beam, places glows, explosions and the beam end.
  void buildLaser();
  // Removes every effect of the particle manager and every reference the rooms keep to one.
  void killParticleEffects();
  // Back to room 1 with every room as it was at the start of play.
  void restoreRooms(const std::array<std::map<std::string, tMirrorTile>, kMirrorRooms>& saved);

 protected:
  void Load(int levelNumber) override;
  void buildLevel() override;
  std::shared_ptr<tStore> makeStore() override;
  void startPlay() override;
  void updateKind(int stage) override;
  void drawKind(int layer) override;
  void onLevelEnded() override;
  void refreshHitLayers() override;

 private:
  void loadGraphics();
  void countMachines();
  void updateRoom();
  void checkmouse();
  void showHelpSystem();
  // A copy of the library effect `name` added to the particle manager at (x, y); none without it.
  std::shared_ptr<particles::tlEffect> spawnEffect(const char* name, float x, float y, float sizeX);
  void doExplosion(const tMirrorTile& tile);
  void addLaserEndParticles(const tBeamTrace::End& end);
  void updateLaserEndParticles();
  void updateParticleAlpha();
  void drawRoom(const tMirrorGrid& g);
  void drawLaser(const tMirrorGrid& g);
  void playBankSound(const char* field, float volume, float rate);

  platform::ImagePtr imgBack_, imgMirror_, imgPrism_, imgMine_, imgMineDead_, imgWall_, imgCannon_, imgLaser_,
      imgNodestar_;
  std::array<platform::ImagePtr, 4> imgTeleporter_;
};

// The retry snapshot: every tile's restorable state per room, keyed "x:y".
class tStore_Mirror : public tStore {
 public:
  explicit tStore_Mirror(tMirrors& game) : game_(game) { backup(); }
  void Reset() override { game_.restoreRooms(tileState); }

  std::array<std::map<std::string, tMirrorTile>, kMirrorRooms> tileState;

 private:
  void backup();  // the snapshot, taken by the constructor
  tMirrors& game_;
};

// Reads the friend-link cache into the rooms. A cache that is missing (null) or does not fit them
// is refused whole and the links are worked out from the rooms instead, so they stay playable;
// returns the message saying so, or "" when the cache was used.
std::string fitFriendsCache(const std::vector<std::uint8_t>* cache, std::span<tMirrorRoom> rooms);

// The amulet lock in front of the rooms: set up behind the rooms' loading screen and played at the
// start of Play; playAmuletLock returns 10 when the player left the game during it.
void initialiseAmuletLock(tMirrors& game);
int playAmuletLock(tMirrors& game);
// The lock's sockets on screen while it is set up or playing; none after.
std::vector<help::tPointView> amuletSockets(const tMirrors& game);

}  // namespace games
