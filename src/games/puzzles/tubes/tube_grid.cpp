/*
 * Loads and steps the tubes board. loadSection reads the level sections into a column-major cell
 * vector, a colour-ordered blob pool, flasks and locks, and adds a bar to tFlaskGauges for each
 * [BLOBS] line and each flask; the grid keeps shared pointers to those bars. randomize must follow
 * loading, because it walks the cells loadSection sized and copies each flask cell's position to
 * its gauge. update steps turning, highlights and broken-flask liquid, while the gauges ease
 * toward their targets in tFlaskGauges::Update and are repainted pixel by pixel. Hit tags are cell
 * index plus one, as tagOf and pieceOfTag convert them.
 */
#include "games/puzzles/tubes/tube_grid.h"

#include <algorithm>
#include <cmath>

#include "services/globals.h"
#include "games/level_frame.h"
#include "games/puzzles/tubes/tube_layout.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "particles/effect_loader.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/collections.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace tubes {

namespace {

constexpr int kBar = 128;  // a gauge bar's picture width
constexpr int kBarHeight = 64;
constexpr int kBarMargin = kBar / 10;  // 12
// kBarInner is 104: the bar's width less a 12 px margin on each side.
constexpr int kBarInner = kBar - 2 * kBarMargin;

// Reads only the first three fields as red, green and blue; every caller passes rows at least that
// wide.
std::shared_ptr<tFlask> flaskOfColour(const std::vector<int>& entry) {
  auto flask = std::make_shared<tFlask>();
  flask->r = entry[0];
  flask->g = entry[1];
  flask->b = entry[2];
  return flask;
}

}  // namespace

// ---- Gauges

void tFlaskGauge::setCount(int count) {
  val = count;
  // percent is not touched here; Update moves it toward the target. With maxVal 20, a count of 5
  // gives 0.25 and a count of 30 gives 1.0; maxVal 0 gives 0.
  targetPercent = maxVal > 0 ? std::clamp(static_cast<double>(val) / maxVal, 0.0, 1.0) : 0.0;
}

void tFlaskGauges::loadPictures() {
  const std::string prefix(app::assetPrefix);
  pxBlack = platform::loadPixmap(prefix + "graphics/flask_gauge_black.png");
  pxWhite = platform::loadPixmap(prefix + "graphics/flask_gauge_white.png");
  imgGauge = platform::loadImage(prefix + "graphics/flask_gauge_front.png");
  imgMarker = platform::loadImage(prefix + "graphics/flask_gauge_marker.png");
  if (imgGauge) platform::midHandleImage(imgGauge);
  if (imgMarker) platform::midHandleImage(imgMarker);
}

std::shared_ptr<tFlaskGauge> tFlaskGauges::add(int maxVal, int marker) {
  auto gauge = std::make_shared<tFlaskGauge>();
  gauge->img = platform::createImage(kBar, kBarHeight, 1);
  platform::midHandleImage(gauge->img);
  gauge->maxVal = maxVal;
  // The marker offset is measured from the bar's centre: marker 5 of 20 gives truncate(104 * 0.25
  // - 52) = -26. maxVal 0 puts it at +52, the right end.
  const double share = maxVal > 0 ? std::clamp(static_cast<double>(marker) / maxVal, 0.0, 1.0) : 1.0;
  gauge->markerPosXOffset = platform::truncateToInt(kBarInner * share - kBarInner / 2);
  List.push_back(gauge);
  return gauge;
}

void tFlaskGauges::Update(bool force) {
  for (const auto& g : List) {
    const double before = g->percent;
    // Steps 0.01 per call without overshooting the target, and val follows by truncation: maxVal
    // 50 at 0.37 gives 18. Repainting happens only on movement or when forced, because paint
    // rewrites every pixel.
    if (g->percent < g->targetPercent) {
      g->percent = std::min(g->percent + 0.01, g->targetPercent);
      g->val = platform::truncateToInt(g->maxVal * g->percent);
    } else if (g->percent > g->targetPercent) {
      g->percent = std::max(g->percent - 0.01, g->targetPercent);
      g->val = platform::truncateToInt(g->maxVal * g->percent);
    }
    if (force || g->percent != before) paint(*g);
  }
}

void tFlaskGauges::paint(tFlaskGauge& gauge) const {
  if (!gauge.img || !pxWhite || !pxBlack) return;
  platform::Pixmap* px = platform::lockImage(gauge.img, 0);
  if (!px) return;
  // The split column is 12 + truncate(104 * percent), so 0.5 gives 64. Columns left of it copy the
  // white pixmap, the rest the black one, and pixels outside a pixmap are written as 0.
  const int split = kBarMargin + platform::truncateToInt(kBarInner * std::clamp(gauge.percent, 0.0, 1.0));
  for (int y = 0; y < kBarHeight; ++y) {
    for (int x = 0; x < kBar; ++x) {
      const platform::Pixmap& from = x < split ? *pxWhite : *pxBlack;
      px->setPixel(x, y, from.contains(x, y) ? from.pixel(x, y) : 0);
    }
  }
  platform::unlockImage(gauge.img, 0);
}

// ---- Pieces

int openSides(int piece, int rotation) {
  // A vat is open on all sides at any angle. Any other kind has no open side while off a quarter
  // turn, as during its 10-degree turning steps.
  if (piece == PIECE_VAT) return DIR_UP | DIR_DOWN | DIR_LEFT | DIR_RIGHT;
  if (rotation % 90 != 0) return 0;
  // Normalises negative angles, so -90 becomes 270; a corner at 270 takes the default case, up and
  // right.
  const int r = ((rotation % 360) + 360) % 360;
  switch (piece) {
    case PIECE_STRAIGHT:
      return (r == 0 || r == 180) ? (DIR_LEFT | DIR_RIGHT) : (DIR_UP | DIR_DOWN);
    case PIECE_CROSSING:
      return DIR_UP | DIR_DOWN | DIR_LEFT | DIR_RIGHT;
    case PIECE_CORNER:
      switch (r) {
        case 0:
          return DIR_RIGHT | DIR_DOWN;
        case 90:
          return DIR_DOWN | DIR_LEFT;
        case 180:
          return DIR_LEFT | DIR_UP;
        default:
          return DIR_UP | DIR_RIGHT;
      }
    default:
      return 0;
  }
}

// ---- The grid

void tTubeGrid::loadGraphics() {
  const std::string prefix(app::assetPrefix);
  const auto strip = [&](const char* name, int frames) {
    auto img = platform::loadImageStrip(prefix + name, 128, 128, 0, frames,
                                        platform::ImageFlags::Filtered | platform::ImageFlags::Mipmapped);
    if (img) platform::midHandleImage(img);
    return img;
  };
  imgVat = strip("graphics/glasstubes_vat.png", 10);
  imgTube = strip("graphics/glasstubes.png", 6);
  imgTubeShadow = strip("graphics/glasstubes_shadow.png", 6);
  imgFlask = platform::loadImageStrip(prefix + "graphics/glasstubes_flask.png", 128, 128, 0, 5,
                                      platform::ImageFlags::Filtered | platform::ImageFlags::Mipmapped);
  // The flask strip gets a fixed handle of (51, 37), where the other strips are centred.
  if (imgFlask) platform::setImageHandle(imgFlask, 51, 37);
  imgBack = platform::loadImage(prefix + "graphics/tiles_back.png",
                                platform::ImageFlags::Filtered | platform::ImageFlags::Mipmapped);
  if (imgBack) platform::midHandleImage(imgBack);
  imgTubeColor = platform::loadImage(prefix + "graphics/tubecolor.png");
  if (imgTubeColor) platform::setImageHandle(imgTubeColor, 32, 72);
  particleManager = particles::CreateParticleManager(100);
  particleManager->SetScreenSize(800, 600);
  particleManager->SetOrigin(400, 300, 1);
  library = particles::loadScreenEffects("fx/alchemy.fx");
  particles::SetUpdateFrequency(60);
}

void tTubeGrid::Load(int levelNumber, tFlaskGauges& gauges) {
  loadSection(level::levelFileLines(levelNumber), level::levelFileName(levelNumber), gauges);
}

void tTubeGrid::loadSection(const std::vector<std::string>& lines, std::string_view source, tFlaskGauges& gauges) {
  // closedOrNone gives null for an absent section, which counts as empty below except for the
  // required BLOBS and CUSTOM.
  const level::tLevelSections file(lines, std::string(source));
  const level::tLevelSection* blobs = closedOrNone(file, "BLOBS");
  const level::tLevelSection* flaskColours = closedOrNone(file, "FLASKCOLORS");
  const level::tLevelSection* vatColours = closedOrNone(file, "VATCOLORS");
  const level::tLevelSection* custom = closedOrNone(file, "CUSTOM");
  const level::tLevelSection* locks = closedOrNone(file, "LOCKS");
  // A file without its vat or its layout, or with a section left open, is a malformed section: there
  // is no pool, gauge or grid to play.
  if (!blobs) file.require("BLOBS");
  if (!custom) file.require("CUSTOM", "tube layout");
  const auto fail = [&](int line, const char* key, const std::string& what) { file.fail(line, key, what); };

  // Pool and vat gauge.
  const std::vector<std::vector<int>> blobLines = tubeDataFields(file, blobs, 5);
  // Without a line the vat is empty and has no gauge to draw: the level ends on its first step.
  if (blobLines.size() > kMostBlobLines) {
    fail(dataLineNumbers(blobs)[kMostBlobLines], "[BLOBS]",
         "the [BLOBS] section gives " + std::to_string(blobLines.size()) + " lines; at most " +
             std::to_string(kMostBlobLines) +
             " fit in memory: " + std::string(level::refusalReason(level::tRefusal::Memory)));
  }
  // The pool holds one entry a blob (a count below 1 adds none).
  long long poolBlobs = 0;
  // Counts below 1 add nothing to the running total. It is checked after each line, so the
  // reported line is the first one to pass kMostPoolBlobs.
  for (std::size_t i = 0; i < blobLines.size(); ++i) {
    poolBlobs += std::max(blobLines[i][4], 0);
    if (poolBlobs > kMostPoolBlobs) {
      fail(dataLineNumbers(blobs)[i], "[BLOBS]",
           "the [BLOBS] lines up to this one ask for " + std::to_string(poolBlobs) + " blobs; at most " +
               std::to_string(kMostPoolBlobs) +
               " fit in memory: " + std::string(level::refusalReason(level::tRefusal::Memory)));
    }
  }
  // Both pool lists are emptied before adding, so a reload does not append to the previous level's
  // pool.
  maxBlobList.clear();
  blobList.clear();
  addBlobLines(blobLines, gauges);
  const std::vector<std::vector<int>> flaskEntries = tubeDataFields(file, flaskColours, 4);
  const std::vector<std::vector<int>> vatEntries = tubeDataFields(file, vatColours, 3);

  const tTubeLayout layout = readTubeLayout(file, *custom);
  const int width = layout.width;
  const int height = static_cast<int>(layout.rows.size());
  gridWidth = width;
  gridHeight = height;
  // Every cell is reset to its defaults, clearing the locks and rotations of any earlier level
  // before the layout is laid.
  cells.assign(static_cast<std::size_t>(width) * height, tTubePiece{});
  flaskList.clear();
  lockList.clear();
  std::size_t nextVat = 0, nextFlask = 0;
  for (int k = 0; k < height; ++k) {
    const std::string& row = layout.rows[static_cast<std::size_t>(k)];
    const int lineNumber = layout.lineNumbers[static_cast<std::size_t>(k)];
    for (int c = 0; c < width; ++c) {
      tTubePiece& p = at(c, k);
      p.gridX = c;
      p.gridY = k;
      // Rows shorter than the layout width are padded with spaces.
      const char ch = c < static_cast<int>(row.size()) ? row[c] : ' ';
      const LayoutChar kind = layoutOf(ch);
      p.piece = kind.piece;
      setPieceRotation(p, kind.rotation);
      if (kind.piece == PIECE_VAT) {
        // More vats or flasks than colour lines would read colours that are not there.
        if (nextVat >= vatEntries.size())
          fail(lineNumber, "[VATCOLORS]", "the layout has more small vats than [VATCOLORS] lines");
        // Colour lines are used in reading order: row by row from the top, left to right within
        // each row. blobsIn -1 marks a small vat rather than a flask.
        p.flask = flaskOfColour(vatEntries[nextVat++]);
        p.flask->blobsIn = -1;
      } else if (kind.piece == PIECE_FLASK) {
        if (nextFlask >= flaskEntries.size())
          fail(lineNumber, "[FLASKCOLORS]", "the layout has more flasks than [FLASKCOLORS] lines");
        const std::vector<int>& e = flaskEntries[nextFlask++];
        p.flask = flaskOfColour(e);
        p.flask->blobsRequired = e[3];
        flaskList.push_back(p.flask);
        // The flask's bar holds the pool count for its colour, or 0 when no [BLOBS] line has it,
        // which puts the marker at the right end. The marker stands at the required count.
        p.flask->gauge = gauges.add(findBlobQuantity(e[0], e[1], e[2]), e[3]);
      }
    }
  }
  const std::vector<std::vector<int>> lockLines = tubeDataFields(file, locks, 2);
  const std::vector<int> lockLineNumbers = dataLineNumbers(locks);
  if (lockLines.size() > kMostLocks) {
    fail(lockLineNumbers[kMostLocks], "[LOCKS]",
         "the [LOCKS] section gives " + std::to_string(lockLines.size()) + " lines; at most " +
             std::to_string(kMostLocks) +
             " can be drawn within a frame: " + std::string(level::refusalReason(level::tRefusal::Hang)));
  }
  for (std::size_t i = 0; i < lockLines.size(); ++i) {
    const std::vector<int>& f = lockLines[i];
    const std::string where = "the lock at " + std::to_string(f[0]) + ", " + std::to_string(f[1]);
    // A lock outside the layout would mark a cell that does not exist.
    if (!inside(f[0], f[1])) {
      fail(lockLineNumbers[i], "[LOCKS]",
           where + " lies outside the " + std::to_string(width) + " x " + std::to_string(height) + " layout");
    }
    lockList.push_back({f[0], f[1]});
    // A locked cell gets no backing tile, keeps its layout rotation in randomize, and is not
    // turnable or hit-tested.
    at(f[0], f[1]).isLocked = 1;
  }
}

void tTubeGrid::addBlobLines(const std::vector<std::vector<int>>& lines, tFlaskGauges& gauges) {
  for (const std::vector<int>& f : lines) {
    // Each line's count goes to maxBlobList as given, even if negative. The pool gets one entry
    // per blob, each with a random number from 1 to 1000 that decides its release order.
    maxBlobList.push_back({f[0], f[1], f[2], f[4]});
    for (int i = 0; i < f[4]; ++i) blobList.push_back({f[0], f[1], f[2], platform::randomIntBetween(1, 1000)});
    // Each line replaces vatGauge with a full bar sized to the pool so far: lines of 10 and 5
    // blobs give bars of 10 and 15, and the last one is the vat's.
    vatGauge = gauges.add(static_cast<int>(blobList.size()), f[3]);
    vatGauge->percent = vatGauge->targetPercent = 1.0;
  }
  // One stable sort gives the order a sort after each line would: by number, ties as added.
  platform::sortStableAscending(blobList, tBlobPool::compareRnums);
}

void tTubeGrid::setPieceRotation(tTubePiece& piece, int angle) {
  // Sets the target as well, so no turn is animated. Angles are held to 0..359: -90 becomes 270
  // and 450 becomes 90.
  piece.rotation = piece.targetRotation = ((angle % 360) + 360) % 360;
}

// Cell centres are laid at a pitch of 128*scale from (xPos, yPos). Row 0 keeps its rotations. An
// unlocked corner turns 1 to 3 quarter turns, so it always moves from its layout angle, while an
// unlocked straight comes out horizontal one time in five.
void tTubeGrid::randomize(const std::shared_ptr<ui::tScreenFader>& screenFader, int xPos, int yPos, double scale) {
  fader = screenFader;
  for (int i = 0; i < gridWidth; ++i) {
    for (int j = 0; j < gridHeight; ++j) {
      tTubePiece& p = at(i, j);
      p.x = xPos + i * 128 * scale;
      p.y = yPos + j * 128 * scale;
      if (j < 1) continue;
      if (p.piece == PIECE_CORNER && p.isLocked == 0) {
        setPieceRotation(p, p.rotation + platform::randomIntBetween(1, 3) * 90);
      } else if (p.piece == PIECE_STRAIGHT && p.isLocked == 0) {
        setPieceRotation(p, platform::randomIntBetween(1, 5) == 1 ? 0 : 90);
      } else if (p.piece == PIECE_FLASK) {
        setPieceRotation(p, 90);
        if (p.flask && p.flask->gauge) {
          p.flask->gauge->x = platform::truncateToInt(p.x);
          p.flask->gauge->y = platform::truncateToInt(p.y);
        }
      }
    }
  }
}

void tTubeGrid::adjustBlobSpeed(float factor) {
  // Both speeds scale by twice the factor, so a factor of 0.5 leaves them as they were.
  blobSpeed *= factor * 2;
  rootBlobSpeed *= factor * 2;
}

void tTubeGrid::refreshCollisionLayer(bool playing, double scale) const {
  // The layer is cleared even when not playing, so pieces cannot be hit then.
  platform::clearHitLayers(games::LAYER_PLAY);
  if (!playing) return;
  const platform::DrawStateScope drawState;
  platform::setDrawScale(1, 1);
  const double size = 128 * scale;
  for (int j = 1; j < gridHeight - 1; ++j) {
    for (int i = 0; i < gridWidth; ++i) {
      const tTubePiece& p = at(i, j);
      if (!p.turnable()) continue;
      // Each turnable middle-row cell gets a square of side 128*scale centred on it, with
      // coordinates truncated to whole pixels and tagged with its cell index plus one.
      platform::hitTestRect(static_cast<float>(platform::truncateToInt(p.x - size / 2)),
                            static_cast<float>(platform::truncateToInt(p.y - size / 2)),
                            static_cast<float>(platform::truncateToInt(size)),
                            static_cast<float>(platform::truncateToInt(size)), 0, games::LAYER_PLAY, tagOf(p));
    }
  }
}

tTubePiece* tTubeGrid::pieceOfTag(int tag) {
  const int index = tag - 1;
  // Tag 0 or any tag past the last cell gives null.
  if (index < 0 || index >= static_cast<int>(cells.size())) return nullptr;
  return &cells[static_cast<std::size_t>(index)];
}

void tTubeGrid::update(const tTubePiece* mouseOver) {
  for (tTubePiece& p : cells) {
    // The highlight rises 0.1 per step and falls 0.02, so it fades in over 10 steps and out over
    // 50. It snaps to the target once within a step of it.
    p.targetHighlightAlpha = &p == mouseOver ? 1.0f : 0.0f;
    if (p.highlightAlpha < p.targetHighlightAlpha) {
      p.highlightAlpha += 0.1f;
      if (std::fabs(p.highlightAlpha - p.targetHighlightAlpha) < 0.1f) p.highlightAlpha = p.targetHighlightAlpha;
    } else if (p.highlightAlpha > p.targetHighlightAlpha) {
      p.highlightAlpha -= 0.02f;
      if (std::fabs(p.highlightAlpha - p.targetHighlightAlpha) < 0.02f) p.highlightAlpha = p.targetHighlightAlpha;
    }
    if (p.rotation != p.targetRotation) {
      // Turning only ever adds 10 degrees and wraps at 360, so 350 steps to 0.
      p.rotation += 10;
      if (p.rotation >= 360) p.rotation -= 360;
    }
    // A broken flask's liquid loses 0.005 alpha per step, gone in 200 steps from 1, and grows
    // 0.002 in scale while any is left.
    if (p.flask && p.flask->isBroken == 1) {
      p.flask->liquidAlpha = std::max(0.0f, p.flask->liquidAlpha - 0.005f);
      if (p.flask->liquidAlpha > 0) p.flask->liquidScale += 0.002f;
    }
  }
}

void tTubeGrid::updateVatOscillate(std::int64_t milliseconds) {
  // The small vats bob 5 px either way, with the milliseconds taken as degrees: a cycle of 360 ms.
  vatOscillate = 5.0f * static_cast<float>(std::cos(static_cast<double>(milliseconds) * 3.14159265358979 / 180.0));
}

void tTubeGrid::stopFlaskEmitters() {
  for (const auto& f : flaskList) {
    if (!f->fx) continue;
    // The pointer is dropped after softkill, so a second call skips that flask.
    f->fx->softkill();
    f->fx.reset();
  }
}

int tTubeGrid::findBlobQuantity(int r, int g, int b) const {
  // The first [BLOBS] line of that exact colour gives the count; with none, the count is 0.
  for (const tMaxBlob& m : maxBlobList)
    if (m.r == r && m.g == g && m.b == b) return m.num;
  return 0;
}

}  // namespace tubes
