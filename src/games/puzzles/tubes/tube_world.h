#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string_view>

#include "games/puzzles/tubes/tube_grid.h"
#include "platform/image.h"
#include "platform/turned_image.h"

namespace level {
struct tTubeParameters;
}
namespace ui {
class BitmapFont;
}

namespace tubes {

// What the tubes play reports to the screen around it: sounds of the alchemy bank, its two loops,
// help events, and what it reads of the level and the player.
class tTubeEvents {
 public:
  virtual ~tTubeEvents() = default;
  virtual void playSound(std::string_view field, float volume, float rate) {}
  // Starts a looping sound silent on a bank channel that is not already playing one.
  virtual void startLoop(std::string_view channel, std::string_view sound) {}
  virtual void fireHelp(int id, int force) {}
  virtual int playStatus() const { return 0; }
  virtual bool relaxed() const { return false; }
};

class tTubeWorld;

struct tTubeBlob {
  float x = 0, y = 0;
  float xSpeed = 0, ySpeed = 0;
  int gridX = 0, gridY = 0;
  tCoords lastGridHit{-1, -1};
  tFlaskColor color;
  float alpha = 0;
  float angle = 0;
  float rotDir = 0;
  std::uint8_t anchored = 0;
  int anchorX = 0, anchorY = 0;
  float anchorAngle = 0;
  float anchorDir = 0;
  int anchorStopAt = 0;
  int anchorExitDir = 0;
  std::uint8_t anchorRotationClockwise = 0;
  float height = 1.0f;
};

// The moving and falling blobs. A blob that comes to rest at a stopper stays in the moving list,
// so the level does not end by itself while it is there (the pause screen still leaves it).
class tTubeBlobs {
 public:
  explicit tTubeBlobs(tTubeWorld& world) : w_(world) {}

  platform::ImagePtr imgBlob;
  int emitterSpeed = 0;
  std::list<tTubeBlob> list;
  std::list<tTubeBlob> fallingBlobList;
  float topEdge = 0, leftEdge = 0, gridSize = 0;

  void findEdges();
  // Releases the pool's first blob into the feed pipe.
  void add();
  bool validSquare(int x, int y) const;
  tCoords pixelToGridCoords(int px, int py) const;
  void update();
  // The kind of cell (x, y) when a blob moving in `direction` may enter it, else -1.
  int checkNewTile(int direction, int x, int y) const;
  // Moves a blob of the moving list to the falling list (from its place on an arc).
  std::list<tTubeBlob>::iterator moveToFallingList(std::list<tTubeBlob>::iterator blob);
  // Every moving blob in cell (x, y) falls out.
  void dropBlobsIn(int x, int y);

 private:
  void moveBlob(std::list<tTubeBlob>::iterator& it);
  void land(tTubeBlob& blob);
  void startArc(tTubeBlob& blob, int entering, const tTubePiece& corner) const;
  tTubeWorld& w_;
};

class tTubeThermometer {
 public:
  int x = 0, y = 0, angle = 0;
  float temperature = 0;
  float startTemperature = 0;
  float targetTemperature = 0;
  float heatSpeed = 0;
  platform::ImagePtr imgThermometer, imgNeedles;

  void init(const level::tTubeParameters& p);
  void loadGraphics();
  // Heats or cools; releases blobs once hot.
  void Update(tTubeWorld& w);
  void draw(float fade, double scale) const;
  mutable platform::TurnedCopies turnedDial{2};  // the dial at its standing turn
};

class tTubeFlame {
 public:
  float x = 0, y = 0;
  float intensity = 0;
  platform::ImagePtr imgFlame;
  std::uint8_t isLit = 0;

  void light(tTubeEvents& events);
  void unlight() { isLit = 0; }
  void update();
  void draw(float fade, double scale) const;
};

class tTubeTimeCog {
 public:
  platform::ImagePtr img;
  int x = 0, y = 0;
  float angle = 0;
  float scale = 0.75f;
  std::uint8_t mouseOver = 0;
  int runSpeed = 1;

  void loadGraphics();
  void makeCollisionLayer() const;
  // Turns the cog; a click on it toggles x1 / x2 and sets the blob speed.
  void Update(tTubeWorld& w, float pointerX, float pointerY, bool clicked);
  void toggle(tTubeWorld& w);
  void Draw(float fade, std::int64_t milliseconds) const;
  // The font of its "x1" / "x2": one whose figures are lining, so the label cannot read as "XI".
  static const ui::BitmapFont& labelFont();
};

struct tTubeSteamParticle {
  float x = 0, y = 0, alpha = 0, scale = 0, angle = 0, rotSpeed = 0;
};

class tTubeSteamEmitter {
 public:
  std::list<tTubeSteamParticle> list;
  platform::ImagePtr imgSteam;
  float x = 0, y = 0;
  float steamAt = 0;

  void add(int px, int py, float alpha);
  void update(tTubeWorld& w);
  void draw(float fade, double scale) const;
  // How far the temperature is from the steam point to the target, 0..1 (1 when they meet).
  static float boilShare(float temperature, float steamAt, float target);
};

struct tTubeSplash {
  float x = 0, y = 0, alpha = 0, scale = 0;
};

class tTubeSplashes {
 public:
  platform::ImagePtr imgSplash;
  std::list<tTubeSplash> list;

  void add(float px, float py) { list.push_back({px, py, 1.0f, 0.0f}); }
  void update();
  void draw(float fade, double scale) const;
};

// The tubes play without the screen around it: the grid, the blobs and the parts about them.
class tTubeWorld {
 public:
  explicit tTubeWorld(tTubeEvents& events);

  tTubeEvents* events;
  int xPos = 0, yPos = 0;
  double xScale = 0, yScale = 0;
  tFlaskGauges gauges;
  tTubeGrid grid;
  tTubeBlobs blobs{*this};
  tTubeSplashes splashes;
  tTubeThermometer thermometer;
  tTubeSteamEmitter steamEmitter;
  tTubeFlame tubeFlame;
  tTubeTimeCog timeMultiplier;
  std::uint8_t flasksBroken = 0;
  // The tube pictures at the turns and scale they stand at, and the blobs at their whole-degree
  // turns, drawn unturned.
  mutable platform::TurnedCopies turnedPieces{64};
  mutable platform::TurnedCopies turnedBlobs{400};

  // After the grid is loaded: scale and place it, scramble it, and set up the parts from the
  // level's values.
  void build(const level::tTubeParameters& p, const std::shared_ptr<ui::tScreenFader>& fader);
  void setGameScale();
  void setGameCentre();
  // The flow's share of a logic step: blobs, gauges, steam, particles, thermometer, burner, splashes.
  void stepFlow();
  // A click on a turnable piece: a quarter turn, dropping the blobs inside it.
  void turnPiece(tTubePiece& piece);
  // Nothing left in the vat, moving or falling.
  bool flowFinished() const;
  bool flasksFullEnough() const;
  // Every picture of the play (grid, blobs, parts, gauges) and the grid's effects.
  void loadGraphics();
  // Every flask empty and whole, the vat full of `pool` again, the burner out and cold, the cog at x1.
  void resetPlay(const std::vector<tBlobPool>& pool);
};

}  // namespace tubes
