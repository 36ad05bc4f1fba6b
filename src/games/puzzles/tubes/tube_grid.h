#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_sections.h"
#include "platform/image.h"

namespace particles {
class tlEffect;
class tlEffectsLibrary;
class tlParticleManager;
}  // namespace particles
namespace ui {
class tScreenFader;
}

namespace tubes {

// Cell kinds.
inline constexpr int PIECE_EMPTY = -1;
inline constexpr int PIECE_STRAIGHT = 0;
inline constexpr int PIECE_CROSSING = 1;
inline constexpr int PIECE_CORNER = 2;
inline constexpr int PIECE_VAT = 10;
inline constexpr int PIECE_FLASK = 20;
inline constexpr int PIECE_STOPPER = 30;

// Directions of travel (and open sides).
inline constexpr int DIR_UP = 1;
inline constexpr int DIR_DOWN = 2;
inline constexpr int DIR_LEFT = 4;
inline constexpr int DIR_RIGHT = 8;

// Bounds the reader accepts for a grid. The layout's cells are stepped and drawn every frame: with
// the blobs flowing and every weather bit set, 128 x 96 takes a few ms, while at 256 x 192 the
// pipes' turned copies are made anew frame after frame, for seconds (BM_TubesLayoutAtTheBound;
// docs/performance.md, "Bounds of the level values"). Between, the cost is not monotonic: 160 x 120
// took about a quarter second a frame, 144 x 108 more than five minutes for its frames.
inline constexpr int kMaxGridWidth = 128;
inline constexpr int kMaxGridHeight = 96;
// Each [BLOBS] line holds a vat gauge of 32 KB, and the pool one entry of 16 bytes a blob (a blob
// let out moves the rest): both are held at a memory line, 128 MB, where a blob let out still
// takes a few ms (BM_TubesAtTheBound).
inline constexpr std::size_t kMostBlobLines = 4096;
inline constexpr long long kMostPoolBlobs = 8'192'000;
// Each [LOCKS] line draws its lock every frame, a cell given twice included: at the hang line,
// a frame of a quarter second on the calibrating core with the blobs flowing
// (BM_TubeLocksAtTheBound; docs/performance.md, "Bounds of the level values").
inline constexpr std::size_t kMostLocks = 700'000;

// One bar of the vat or a flask: a 128 x 64 picture repainted from the filled and empty pixmaps.
struct tFlaskGauge {
  platform::ImagePtr img;
  double percent = 0;
  double targetPercent = 0;
  int val = 0;
  int maxVal = 0;
  int x = 0, y = 0;
  int markerPosXOffset = 0;

  // targetPercent = val / maxVal held to 0..1 (0 for an empty bar of no blobs).
  void setCount(int count);
};

class tFlaskGauges {
 public:
  std::shared_ptr<platform::Pixmap> pxBlack, pxWhite;
  platform::ImagePtr imgGauge, imgMarker;
  std::vector<std::shared_ptr<tFlaskGauge>> List;

  void loadPictures();
  // A new bar of `maxVal` with the marker at `marker` of it (the right end when maxVal is 0, and
  // held inside the bar).
  std::shared_ptr<tFlaskGauge> add(int maxVal, int marker);
  // Moves every bar 1% towards its target; repaints the bars that moved, or all when forced.
  void Update(bool force);
  void paint(tFlaskGauge& gauge) const;
};

struct tFlaskColor {
  int r = 0, g = 0, b = 0;
  bool sameColour(int R, int G, int B) const { return r == R && g == G && b == B; }
};

// The record of a flask or a small vat (blobsIn -1).
struct tFlask : tFlaskColor {
  int blobsIn = 0;
  int blobsRequired = 0;
  std::uint8_t isBroken = 0;
  float liquidScale = 1.0f;
  float liquidAlpha = 1.0f;
  std::shared_ptr<tFlaskGauge> gauge;
  std::shared_ptr<particles::tlEffect> fx;
};

struct tMaxBlob {
  int r = 0, g = 0, b = 0, num = 0;
};

struct tBlobPool {
  int r = 0, g = 0, b = 0, rnum = 0;
  static int compareRnums(const tBlobPool& a, const tBlobPool& b) {
    return a.rnum < b.rnum ? -1 : (b.rnum < a.rnum ? 1 : 0);
  }
};

struct tTubePiece {
  int piece = PIECE_EMPTY;
  double x = 0, y = 0;
  int gridX = 0, gridY = 0;
  int rotation = 0;
  int targetRotation = 0;
  float highlightAlpha = 0;
  float targetHighlightAlpha = 0;
  std::shared_ptr<tFlask> flask;
  std::uint8_t isLocked = 0;

  bool turnable() const {
    return isLocked == 0 && (piece == PIECE_STRAIGHT || piece == PIECE_CROSSING || piece == PIECE_CORNER);
  }
  bool turning() const { return rotation != targetRotation; }
};

// The open sides (DIR_ bits) of a kind at a rotation; none while a piece is between quarter turns.
int openSides(int piece, int rotation);

struct tCoords {
  int x = 0, y = 0;
};

// The board of the tubes level: cells read from the level file, the pool of blobs waiting in the
// large vat, the flasks and locks, the blob speed, and the board's pictures and effects.
class tTubeGrid {
 public:
  int gridWidth = 0;
  int gridHeight = 0;
  std::vector<tTubePiece> cells;  // column-major: [x * gridHeight + y]
  std::shared_ptr<ui::tScreenFader> fader;
  float vatOscillate = 0;
  std::vector<tMaxBlob> maxBlobList;
  std::vector<tBlobPool> blobList;
  float blobSpeed = 0;
  float rootBlobSpeed = 0;
  std::vector<std::shared_ptr<tFlask>> flaskList;
  std::vector<tCoords> lockList;
  std::shared_ptr<tFlaskGauge> vatGauge;

  platform::ImagePtr imgVat, imgTube, imgTubeShadow, imgFlask, imgBack, imgTubeColor;
  std::shared_ptr<particles::tlParticleManager> particleManager;
  std::shared_ptr<particles::tlEffectsLibrary> library;

  tTubePiece& at(int x, int y) { return cells[static_cast<std::size_t>(x) * gridHeight + y]; }
  const tTubePiece& at(int x, int y) const { return cells[static_cast<std::size_t>(x) * gridHeight + y]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < gridWidth && y < gridHeight; }

  // The pictures, the particle manager and "fx/alchemy.fx".
  void loadGraphics();

  // Reads "leveldata/level<N>.bin" from the data archive; throws level::tLevelFileError.
  void Load(int levelNumber, tFlaskGauges& gauges);
  // The same from the file's lines; `source` names the file in messages.
  void loadSection(const std::vector<std::string>& lines, std::string_view source, tFlaskGauges& gauges);
  // Adds [BLOBS] lines (red, green, blue, gauge marker, count) to the pool, each with its vat gauge,
  // the last one the vat's; the pool in its random release order.
  void addBlobLines(const std::vector<std::vector<int>>& lines, tFlaskGauges& gauges);

  // Cell centres from the grid's origin and pitch, then the scrambled start rotations.
  void randomize(const std::shared_ptr<ui::tScreenFader>& screenFader, int xPos, int yPos, double scale);
  void adjustBlobSpeed(float factor);
  void setPieceRotation(tTubePiece& piece, int angle);
  // Rebuilds hit layer 1 from the turnable pieces that are drawn; nothing while not playing.
  void refreshCollisionLayer(bool playing, double scale) const;
  // One step of turning and highlights; `mouseOver` is the piece under the pointer.
  void update(const tTubePiece* mouseOver);
  void updateVatOscillate(std::int64_t milliseconds);
  void stopFlaskEmitters();
  int findBlobQuantity(int r, int g, int b) const;

  // The cell a hit-layer tag stands for.
  int tagOf(const tTubePiece& piece) const { return piece.gridX * gridHeight + piece.gridY + 1; }
  tTubePiece* pieceOfTag(int tag);
};

}  // namespace tubes
