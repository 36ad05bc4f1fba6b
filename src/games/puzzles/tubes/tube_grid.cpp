#include "games/puzzles/tubes/tube_grid.h"

#include <algorithm>
#include <cmath>

#include "services/globals.h"
#include "games/level_frame.h"
#include "level/level_parameters.h"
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

constexpr int kBar = 128;              // a gauge bar's picture width
constexpr int kBarHeight = 64;
constexpr int kBarMargin = kBar / 10;  // 12
constexpr int kBarInner = kBar - 2 * kBarMargin;

std::string withoutSpaces(std::string_view line) {
  std::string out;
  for (char c : line)
    if (c != ' ') out += c;
  return out;
}

std::string tagOfLine(std::string_view line) { return platform::upperText(platform::trimText(line)); }

// The lines of one bracketed section; nullopt when the file has no such opening line.
struct Section {
  bool found = false;
  std::vector<std::string> lines;  // every line between the tags, comments included
};

Section readSection(const std::vector<std::string>& lines, std::string_view name, std::string_view source) {
  Section s;
  const std::string open = "[" + std::string(name) + "]";
  const std::string close = "[/" + std::string(name) + "]";
  std::size_t at = 0;
  while (at < lines.size() && tagOfLine(lines[at]) != open) ++at;
  if (at == lines.size()) return s;
  s.found = true;
  for (++at; at < lines.size(); ++at) {
    if (tagOfLine(lines[at]) == close) return s;
    s.lines.push_back(lines[at]);
  }
  throw tTubeLevelError(std::string(source) + ": the " + open + " section has no " + close + " line");
}

bool isComment(std::string_view line) { return !line.empty() && line.front() == '\''; }

// The integer fields of a data line; a line with fewer than `count` fields is refused.
std::vector<int> fields(std::string_view line, std::size_t count, std::string_view what, std::string_view source) {
  std::vector<std::string> parts = platform::stringSplit(line, ",");
  if (parts.size() < count) {
    throw tTubeLevelError(std::string(source) + ": the " + std::string(what) + " line \"" + std::string(line) +
                          "\" needs " + std::to_string(count) + " numbers separated by commas");
  }
  std::vector<int> out;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::string why = level::checkNumber(parts[i], -1e6, 1e6, true); !why.empty()) {
      throw tTubeLevelError(std::string(source) + ": the " + std::string(what) + " line \"" + std::string(line) +
                            "\": field " + std::to_string(i + 1) + " " + why);
    }
    out.push_back(platform::stringToInt(parts[i]));
  }
  return out;
}

std::vector<std::string> dataLines(const Section& s) {
  std::vector<std::string> out;
  for (const std::string& line : s.lines) {
    if (isComment(line) || platform::trimText(line).empty()) continue;
    out.push_back(line);
  }
  return out;
}

void checkColour(const std::vector<int>& f, std::string_view what, std::string_view source) {
  for (int i = 0; i < 3; ++i) {
    if (f[i] < 0 || f[i] > 255) {
      throw tTubeLevelError(std::string(source) + ": a " + std::string(what) + " colour has the value " +
                            std::to_string(f[i]) + "; colours are 0 to 255");
    }
  }
}

struct LayoutChar {
  int piece;
  int rotation;
};

LayoutChar layoutOf(char c) {
  switch (c) {
    case '1': return {PIECE_CORNER, 0};
    case '2': return {PIECE_CORNER, 90};
    case '3': return {PIECE_CORNER, 270};
    case '4': return {PIECE_CORNER, 180};
    case '5': return {PIECE_STRAIGHT, 0};
    case '6': return {PIECE_STRAIGHT, 90};
    case '7': return {PIECE_CROSSING, 0};
    case 'v': case 'V': return {PIECE_VAT, 0};
    case '|': return {PIECE_STOPPER, 0};
    case 'f': case 'F': return {PIECE_FLASK, 0};
    default: return {PIECE_EMPTY, 0};
  }
}

// What each row may hold: the feed pipe on top, the flasks at the bottom, tubes between.
bool allowedInRow(const LayoutChar& c, int row, int height) {
  if (c.piece == PIECE_EMPTY) return true;
  if (row == 0) return c.piece == PIECE_VAT || c.piece == PIECE_STOPPER || (c.piece == PIECE_STRAIGHT && c.rotation == 0);
  if (row == height - 1) return c.piece == PIECE_FLASK;
  return c.piece == PIECE_STRAIGHT || c.piece == PIECE_CROSSING || c.piece == PIECE_CORNER;
}

}  // namespace

// ---- Gauges

void tFlaskGauge::setCount(int count) {
  val = count;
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
  const double share = maxVal > 0 ? std::clamp(static_cast<double>(marker) / maxVal, 0.0, 1.0) : 1.0;
  gauge->markerPosXOffset = platform::truncateToInt(kBarInner * share - kBarInner / 2);
  List.push_back(gauge);
  return gauge;
}

void tFlaskGauges::Update(bool force) {
  for (const auto& g : List) {
    const double before = g->percent;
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
  if (piece == PIECE_VAT) return DIR_UP | DIR_DOWN | DIR_LEFT | DIR_RIGHT;
  if (rotation % 90 != 0) return 0;
  const int r = ((rotation % 360) + 360) % 360;
  switch (piece) {
    case PIECE_STRAIGHT: return (r == 0 || r == 180) ? (DIR_LEFT | DIR_RIGHT) : (DIR_UP | DIR_DOWN);
    case PIECE_CROSSING: return DIR_UP | DIR_DOWN | DIR_LEFT | DIR_RIGHT;
    case PIECE_CORNER:
      switch (r) {
        case 0: return DIR_RIGHT | DIR_DOWN;
        case 90: return DIR_DOWN | DIR_LEFT;
        case 180: return DIR_LEFT | DIR_UP;
        default: return DIR_UP | DIR_RIGHT;
      }
    default: return 0;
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
  const std::string name = "leveldata/level" + std::to_string(levelNumber) + ".bin";
  auto lines = platform::readTextLines(std::string(app::assetPrefix) + name);
  if (!lines) throw tTubeLevelError(name + ": the level file cannot be read");
  loadSection(*lines, name, gauges);
}

void tTubeGrid::loadSection(const std::vector<std::string>& lines, std::string_view source, tFlaskGauges& gauges) {
  const auto fail = [&](const std::string& what) { throw tTubeLevelError(std::string(source) + ": " + what); };
  const Section blobs = readSection(lines, "BLOBS", source);
  const Section flaskColours = readSection(lines, "FLASKCOLORS", source);
  const Section vatColours = readSection(lines, "VATCOLORS", source);
  const Section custom = readSection(lines, "CUSTOM", source);
  const Section locks = readSection(lines, "LOCKS", source);
  if (!blobs.found) fail("no [BLOBS] section");
  if (!custom.found) fail("no [CUSTOM] tube layout");

  // Pool and vat gauge.
  maxBlobList.clear();
  blobList.clear();
  std::vector<std::vector<int>> blobLines;
  for (const std::string& line : dataLines(blobs)) {
    std::vector<int> f = fields(line, 5, "[BLOBS]", source);
    checkColour(f, "[BLOBS]", source);
    if (f[4] < 0 || f[4] > 500) fail("a [BLOBS] line asks for " + std::to_string(f[4]) + " blobs; 0 to 500 are allowed");
    blobLines.push_back(std::move(f));
  }
  if (blobLines.empty()) fail("the [BLOBS] section lists no blobs");
  for (const std::vector<int>& f : blobLines) {
    maxBlobList.push_back({f[0], f[1], f[2], f[4]});
    for (int i = 0; i < f[4]; ++i) blobList.push_back({f[0], f[1], f[2], platform::randomIntBetween(1, 1000)});
    platform::sortStableAscending(blobList, tBlobPool::compareRnums);
    vatGauge = gauges.add(static_cast<int>(blobList.size()), f[3]);
    vatGauge->percent = vatGauge->targetPercent = 1.0;
  }

  std::vector<std::vector<int>> flaskEntries, vatEntries;
  for (const std::string& line : dataLines(flaskColours)) {
    flaskEntries.push_back(fields(line, 4, "[FLASKCOLORS]", source));
    checkColour(flaskEntries.back(), "[FLASKCOLORS]", source);
    if (flaskEntries.back()[3] < 0 || flaskEntries.back()[3] > 500)
      fail("a flask requires " + std::to_string(flaskEntries.back()[3]) + " blobs; 0 to 500 are allowed");
  }
  for (const std::string& line : dataLines(vatColours)) {
    vatEntries.push_back(fields(line, 3, "[VATCOLORS]", source));
    checkColour(vatEntries.back(), "[VATCOLORS]", source);
  }

  // Layout rows: every non-comment line, blank ones included.
  std::vector<std::string> rows;
  for (const std::string& line : custom.lines)
    if (!isComment(line)) rows.push_back(withoutSpaces(line));
  int width = 0;
  for (const std::string& row : rows) {
    if (!row.empty()) {
      width = static_cast<int>(row.size());
      break;
    }
  }
  const int height = static_cast<int>(rows.size());
  if (width < 2 || height < 3 || width > kMaxGridWidth || height > kMaxGridHeight) {
    fail("the tube layout is " + std::to_string(width) + " x " + std::to_string(height) + "; it must be 2 to " +
         std::to_string(kMaxGridWidth) + " cells wide and 3 to " + std::to_string(kMaxGridHeight) + " rows high");
  }
  gridWidth = width;
  gridHeight = height;
  cells.assign(static_cast<std::size_t>(width) * height, tTubePiece{});
  flaskList.clear();
  lockList.clear();
  std::size_t nextVat = 0, nextFlask = 0;
  for (int k = 0; k < height; ++k) {
    for (int c = 0; c < width; ++c) {
      tTubePiece& p = at(c, k);
      p.gridX = c;
      p.gridY = k;
      const char ch = c < static_cast<int>(rows[k].size()) ? rows[k][c] : ' ';
      const LayoutChar kind = layoutOf(ch);
      if (!allowedInRow(kind, k, height)) {
        fail("row " + std::to_string(k + 1) + " column " + std::to_string(c + 1) + " holds \"" + std::string(1, ch) +
             "\", which that row cannot hold (feed pipe on top: v, 5, |; tubes 1 to 7 between; flasks f at the bottom)");
      }
      p.piece = kind.piece;
      setPieceRotation(p, kind.rotation);
      if (kind.piece == PIECE_VAT) {
        if (nextVat >= vatEntries.size()) fail("the layout has more small vats than [VATCOLORS] lines");
        const std::vector<int>& e = vatEntries[nextVat++];
        p.flask = std::make_shared<tFlask>();
        p.flask->r = e[0];
        p.flask->g = e[1];
        p.flask->b = e[2];
        p.flask->blobsIn = -1;
      } else if (kind.piece == PIECE_FLASK) {
        if (nextFlask >= flaskEntries.size()) fail("the layout has more flasks than [FLASKCOLORS] lines");
        const std::vector<int>& e = flaskEntries[nextFlask++];
        p.flask = std::make_shared<tFlask>();
        p.flask->r = e[0];
        p.flask->g = e[1];
        p.flask->b = e[2];
        p.flask->blobsRequired = e[3];
        flaskList.push_back(p.flask);
        p.flask->gauge = gauges.add(findBlobQuantity(e[0], e[1], e[2]), e[3]);
      }
    }
  }
  for (const std::string& line : dataLines(locks)) {
    const std::vector<int> f = fields(line, 2, "[LOCKS]", source);
    if (!inside(f[0], f[1])) {
      fail("the lock at " + std::to_string(f[0]) + ", " + std::to_string(f[1]) + " lies outside the " +
           std::to_string(width) + " x " + std::to_string(height) + " layout");
    }
    lockList.push_back({f[0], f[1]});
    at(f[0], f[1]).isLocked = 1;
  }
  // A level that fills itself, or that no flow can fill, is no puzzle.
  bool anyRequired = false;
  for (const std::shared_ptr<tFlask>& flask : flaskList) {
    const int available = findBlobQuantity(flask->r, flask->g, flask->b);
    if (flask->blobsRequired > available) {
      fail("a flask requires " + std::to_string(flask->blobsRequired) + " blobs of " + std::to_string(flask->r) + "," +
           std::to_string(flask->g) + "," + std::to_string(flask->b) + ", but [BLOBS] holds " +
           std::to_string(available) + ": the level could never be won");
    }
    anyRequired = anyRequired || flask->blobsRequired > 0;
  }
  if (!anyRequired) fail("no flask requires a blob: the level would be won without a move");
}

void tTubeGrid::setPieceRotation(tTubePiece& piece, int angle) {
  piece.rotation = piece.targetRotation = ((angle % 360) + 360) % 360;
}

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
  blobSpeed *= factor * 2;
  rootBlobSpeed *= factor * 2;
}

void tTubeGrid::refreshCollisionLayer(bool playing, double scale) const {
  platform::clearHitLayers(games::LAYER_PLAY);
  if (!playing) return;
  const platform::DrawStateScope drawState;
  platform::setDrawScale(1, 1);
  const double size = 128 * scale;
  for (int j = 1; j < gridHeight - 1; ++j) {
    for (int i = 0; i < gridWidth; ++i) {
      const tTubePiece& p = at(i, j);
      if (!p.turnable()) continue;
      platform::hitTestRect(static_cast<float>(platform::truncateToInt(p.x - size / 2)),
                            static_cast<float>(platform::truncateToInt(p.y - size / 2)),
                            static_cast<float>(platform::truncateToInt(size)),
                            static_cast<float>(platform::truncateToInt(size)), 0, games::LAYER_PLAY, tagOf(p));
    }
  }
}

tTubePiece* tTubeGrid::pieceOfTag(int tag) {
  const int index = tag - 1;
  if (index < 0 || index >= static_cast<int>(cells.size())) return nullptr;
  return &cells[static_cast<std::size_t>(index)];
}

void tTubeGrid::update(const tTubePiece* mouseOver) {
  for (tTubePiece& p : cells) {
    p.targetHighlightAlpha = &p == mouseOver ? 1.0f : 0.0f;
    if (p.highlightAlpha < p.targetHighlightAlpha) {
      p.highlightAlpha += 0.1f;
      if (std::fabs(p.highlightAlpha - p.targetHighlightAlpha) < 0.1f) p.highlightAlpha = p.targetHighlightAlpha;
    } else if (p.highlightAlpha > p.targetHighlightAlpha) {
      p.highlightAlpha -= 0.02f;
      if (std::fabs(p.highlightAlpha - p.targetHighlightAlpha) < 0.02f) p.highlightAlpha = p.targetHighlightAlpha;
    }
    if (p.rotation != p.targetRotation) {
      p.rotation += 10;
      if (p.rotation >= 360) p.rotation -= 360;
    }
    if (p.flask && p.flask->isBroken == 1) {
      p.flask->liquidAlpha = std::max(0.0f, p.flask->liquidAlpha - 0.005f);
      if (p.flask->liquidAlpha > 0) p.flask->liquidScale += 0.002f;
    }
  }
}

void tTubeGrid::updateVatOscillate(std::int64_t milliseconds) {
  vatOscillate = 5.0f * static_cast<float>(std::cos(static_cast<double>(milliseconds) * 3.14159265358979 / 180.0));
}

void tTubeGrid::stopFlaskEmitters() {
  for (const auto& f : flaskList) {
    if (!f->fx) continue;
    f->fx->softkill();
    f->fx.reset();
  }
}

int tTubeGrid::findBlobQuantity(int r, int g, int b) const {
  for (const tMaxBlob& m : maxBlobList)
    if (m.r == r && m.g == g && m.b == b) return m.num;
  return 0;
}

}  // namespace tubes
