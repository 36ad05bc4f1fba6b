#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "platform/turned_image.h"

namespace audio {
class tAudio;
}
namespace level {
class tElectric;
struct tCurseParameters;
class tLevelParameters;
struct tElectricParameters;
}  // namespace level
namespace ui {
class tScreenFader;
}

namespace games {

class tLevelProgress;

inline constexpr std::uint8_t BLOB_DRIFTING = 0;
inline constexpr std::uint8_t BLOB_BURNING = 1;
inline constexpr std::uint8_t BLOB_DYING = 2;

struct tCurseBlob {
  std::uint8_t isSpell = 0;
  int blobID = 0;
  float x = 0;
  float y = 0;
  int Frame = 0;  // picture frame 0..7
  float xSpeed = 0;
  float ySpeed = 0;
  float scale = 0;
  float angle = 0;  // degrees
  float rotSpeed = 0;
  std::uint8_t Status = BLOB_DRIFTING;
  float alpha = 0;
  int deathTime = 0;  // frame-timer tick at which burning ends
};

// The blob field of the curse level: blobs drift on diagonals inside a box and bounce off its edges;
// a drifting blob whose collider touches a burning one on the play hit layer catches fire, is joined
// to it by an arc, burns for `deathTime` ticks, then shrinks away. Burning blobs are the only shapes
// on the layer, and the layer is rebuilt as soon as a blob catches fire, so a chain runs through the
// field within one pass.
class tCurseBlobs {
 public:
  std::list<tCurseBlob> List;  // creation order
  std::shared_ptr<ui::tScreenFader> fader;
  platform::ImagePtr imgCurseBlob;  // frames 0..8, centred
  platform::ImagePtr imgCollider;   // the collision shape, centred
  int borderLeft = 0;
  int borderRight = 0;
  int borderTop = 0;
  int borderBottom = 0;
  int blobIDCounter = 0;
  int totalBlobs = 0;
  int blobsRequired = 0;
  int numBurningBlobs = 0;
  int numDyingBlobs = 0;
  int numSpellBlobs = 0;
  int numBlobsKilled = 0;

  // What the field works with; each may be none.
  std::shared_ptr<level::tElectric> electric;
  std::shared_ptr<tLevelProgress> progress;
  std::shared_ptr<audio::tAudio> sound;  // the curse bank's handler
  // The level's values: speeds, burn time (ticks), blob size.
  float minSpeed = 0;
  float maxSpeed = 0;
  int deathTicks = 0;
  float blobSize = 1;
  bool playing = true;  // only a playing level registers burning blobs
  int ticks = 0;        // the frame timer's tick count, set by the screen before each step

  // Loads the pictures and works out the box from the border's (left, top, right, bottom).
  static std::shared_ptr<tCurseBlobs> Init(std::shared_ptr<ui::tScreenFader> fader, int left, int top, int right,
                                           int bottom, const level::tCurseParameters& parameters);
  // The box and the goal without pictures: the box inset by the border tile and the blob size.
  void setBox(int left, int top, int right, int bottom);
  void setParameters(const level::tCurseParameters& parameters);

  void createBlobs(int n);
  tCurseBlob& add(float x, float y, bool burning, bool spell);
  // After a win: every drifting blob burns out at once.
  void killAllBlobs();
  void Update();
  void checkCollisions(tCurseBlob& blob);
  // Additive, flickering while alight; spell blobs add the electric glow picture in the level's
  // electric colour.
  void Draw(const platform::ImagePtr& glow, const level::tElectricParameters& colour) const;
  void refreshCollisionLayer();
  // The reaction is under way: a blob burns or dies, or a spell blob lives.
  bool reactionRunning() const { return numBurningBlobs > 0 || numDyingBlobs > 0 || numSpellBlobs > 0; }
  // Every counter back to the start, with a fresh field.
  void restart();
  // Waits for the turned copies asked for (each step, on a helper thread) and takes them: for
  // measures that need those made.
  void finishCopies();

 private:
  const tCurseBlob* blobOf(int id) const;
  // The copies of blobs drawn at `scale` (the drifting size or size 1).
  platform::TurnCache& copiesAt(float scale) const;
  void askForTurns() const;

  // Blobs at their drifting size, and burning ones once swollen (or dropped) to size 1, are drawn
  // from turned copies, shared by every blob of that frame and size; swelling and dying ones change
  // size every step and are drawn turned. A copy is made on a helper thread when a blob is about
  // to stand at its turn; the least recently drawn go past the budget.
  mutable platform::TurnCache turned_{kBlobAngleStep, kBlobCopyPixels};
  mutable platform::TurnCache burning_{kBlobAngleStep, kBurningCopyPixels};

 public:
  static constexpr float kBlobAngleStep = 2;  // degrees
  static constexpr int kTurnsAsked = 3;       // a blob's turn and the next two, asked for each step
  // Every step of the eight frames at a drifting size up to 0.9 (level 19's 0.5: about 2.4 million
  // pixels), and a dozen copies of a blob that covers the screen: up to 32 MB of copies.
  static constexpr std::size_t kBlobCopyPixels = 8u << 20;
  static constexpr float kBurningSize = 1;    // the size a burning blob swells or drops to
  static constexpr float kSwellStep = 0.05f;  // its change of size a step until then
  // A quarter of every step of the eight frames at size 1 (about 9.2 million pixels): about 10 MB
  // of copies.
  static constexpr std::size_t kBurningCopyPixels = 5u << 19;
};

// The level file's [CUSTOM] section: it must be there and closed, and carries nothing. Throws
// level::tLevelFileError naming `file` when it is not.
void checkCurseSection(const std::vector<std::string>& lines, std::string_view file);

// The share of a play area of `frameWidth` x `frameHeight` (FRAMEWIDTH, FRAMEHEIGHT) in which a
// drifting blob of BLOBSIZE `size` touches a given burning one (size 1): the chance that two blobs
// touch, at most 1 (a small play area packs them all together).
double curseTouching(double size, int frameWidth, int frameHeight);
// The costliest frame of `blobs` blobs of BLOBSIZE `size`, in ms on the core docs/performance.md
// calibrates its figures to: every blob drifting, drawn at its size (over at most the whole
// screen); and, when `cast`, a cast setting them all alight, an arc to each blob from the one it
// caught fire from and from every other burning blob it touched (`touching`: curseTouching), each
// with two glows at eight times the size (over the whole screen from size 2; turned as they are
// drawn when mirrored), every blob burning at size 1. Fitted to BM_CurseBlobs and BM_CurseCast
// (docs/performance.md, "Bounds of the level values").
double curseFrameMs(int blobs, double size, bool cast, double touching);
// The most such a frame may take: a frame longer than a quarter second is a hang.
inline constexpr double kCurseFrameMs = 250;

// The checks of a level's curse values; returns the problem, or "".
std::string checkCurseValues(const level::tLevelParameters& parameters);

}  // namespace games
