#include "games/matchthree/board.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "services/globals.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "platform/fatal.h"
#include "platform/hit_test.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace matchthree {

namespace {

tBoardEvents& neutralEvents() {
  static tBoardEvents none;
  return none;
}

std::string withoutSpaces(std::string_view line) {
  std::string out;
  for (char c : line)
    if (static_cast<unsigned char>(c) > 32) out += c;
  return out;
}

// The most kinds a cell can have forbidden is four, so with five or more kinds a draw is accepted
// within a few tries; the bound only matters for levels with fewer kinds.
constexpr int kMaxKindDraws = 64;

}  // namespace

tMatchThreeBoard::tMatchThreeBoard(tBoardEvents* events) : events_(events ? events : &neutralEvents()) {
  tileData.fetchData();
}

tMatchThreeBoard::~tMatchThreeBoard() = default;

void tMatchThreeBoard::setEvents(tBoardEvents* events) { events_ = events ? events : &neutralEvents(); }

void tMatchThreeBoard::setParameters(const level::tMatchThreeParameters& parameters) {
  _m3numberoftiles = static_cast<int>(parameters.items.size()) - 1;
  fillAttempts = parameters.fillAttempts;
  groatpercent = parameters.groatpercent;
  groatbias = parameters.groatbias;
}

void checkMatchThreeParameters(const level::tMatchThreeParameters& parameters, std::string_view source) {
  auto fail = [&](std::string_view key, const std::string& what) {
    throw level::tLevelFileError(std::string(source), 0, std::string(key), what);
  };
  const level::tKeyRange& items = *level::keyRange("ITEMS");
  const int count = static_cast<int>(parameters.items.size());
  if (count < items.minCount || count > items.maxCount)
    fail("ITEMS", "ITEMS lists " + std::to_string(count) + " tile kinds; it must list " +
                      std::to_string(items.minCount) + " to " + std::to_string(items.maxCount));
  for (int item : parameters.items)
    if (std::string problem = level::rangeProblem("ITEMS", item); !problem.empty()) fail("ITEMS", problem);
  // The groats' share and bias are clamped when the groats are hidden.
}

namespace {

// The cell codes of the "[CUSTOM]" section, row by row.
struct tBoardCodes {
  int width = 0;
  int height = 0;
  std::vector<int> codes;
};

// The rows are the section's non-empty lines; each gives one character per column at places 1, 3,
// 5 ..., a missing or non-digit character being a hole.
tBoardCodes readBoardCodes(const level::tLevelSections& sections) {
  const level::tLevelSection& custom = sections.require("CUSTOM", "board section");
  auto fail = [&](int line, const std::string& what) { sections.fail(line, "[CUSTOM]", what); };
  std::vector<const level::tSectionLine*> rows;
  for (const level::tSectionLine& line : custom.lines)
    if (!withoutSpaces(line.text).empty()) rows.push_back(&line);
  // A section without a row is a board of no cell: nothing is left to clear.
  tBoardCodes board;
  if (rows.empty()) return board;
  board.width = static_cast<int>(withoutSpaces(rows[0]->text).size());
  board.height = static_cast<int>(rows.size());
  // The hang line: a shuffle (the Shuffle potion's, or the board's own when no move is left) starts
  // an effect on every cell in one step, about 3 us a cell on the calibrated core the first time (the
  // system clearing fresh memory for the copies): 280 x 280 took 190 to 320 ms, 300 x 300 200 to 370.
  // Swaps and cascades alone take under a microsecond a cell a frame.
  if (board.width > kMostBoardSide || board.height > kMostBoardSide)
    fail(custom.openLine,
         "the board is " + std::to_string(board.width) + " x " + std::to_string(board.height) + "; at most " +
             std::to_string(kMostBoardSide) + " x " + std::to_string(kMostBoardSide) +
             " can be played within a frame: " + std::string(level::refusalReason(level::tRefusal::Hang)));
  board.codes.assign(static_cast<std::size_t>(board.width) * board.height, 0);
  for (int y = 0; y < board.height; ++y) {
    const std::string& row = rows[y]->text;
    // A row written without the spaces between its cells loses every second column: said, not refused.
    for (std::size_t pos = 1; pos < row.size(); pos += 2) {
      if (row[pos] == ' ' || row[pos] == '\t') continue;
      const level::tLevelFileError notice(sections.file(), rows[y]->number, "[CUSTOM]",
                                          "row " + std::to_string(y + 1) + " holds \"" + std::string(1, row[pos]) +
                                              "\" at place " + std::to_string(pos + 1) +
                                              ", between two cells: the cells are read at places 1, 3, 5 ... "
                                              "(\"1 1 3\")");
      platform::printError("Quillhaven: Glimmerlore: %s.", notice.what());
      break;
    }
    for (int x = 0; x < board.width; ++x) {
      std::size_t pos = static_cast<std::size_t>(2 * x);
      char c = pos < row.size() ? row[pos] : ' ';
      int code = (c >= '0' && c <= '9') ? c - '0' : 0;
      // A code above 5 is a locked cell of that many layers: each match through it breaks one, as for
      // the chains and the enchantment, with no picture of its own over the tile.
      board.codes[static_cast<std::size_t>(y) * board.width + x] = code;
    }
  }
  return board;
}

}  // namespace

// ---- The level section

void tMatchThreeBoard::Load(int levelNumber, int centreX, int gameMode) {
  loadSection(level::levelFileLines(levelNumber), level::levelFileName(levelNumber), centreX, gameMode);
}

void tMatchThreeBoard::loadSection(const std::vector<std::string>& lines, std::string_view source, int centreX,
                                   int gameMode) {
  const tBoardCodes board = readBoardCodes(level::tLevelSections(lines, std::string(source)));
  const int width = board.width;
  const int height = board.height;
  const std::vector<int>& codes = board.codes;
  Width = width;
  Height = height;
  grid.resize(Width, Height + 1);
  tileList.clear();
  borderList.clear();
  swappedTiles.clear();
  validMoves.list.clear();
  setGameScale();
  setGameCentre(centreX);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      tTile& t = grid(x, y);
      t = tTile{};
      t.x = x;
      t.y = y;
      t.groatColor = GROAT_NONE;
      t.img = -1;
      t.actualX = t.targetX = static_cast<float>(x * tileWidth * xScale + xPos);
      t.actualY = t.targetY = static_cast<float>(y * tileHeight * yScale + yPos);
      tileList.push_back(&t);
    }
  }
  // The guard row: never a board cell, never a tile, off screen.
  for (int x = 0; x < Width; ++x) {
    tTile& t = grid(x, Height);
    t = tTile{};
    t.x = x;
    t.y = Height;
    t.img = -1;
    t.groatColor = GROAT_NONE;
    t.actualX = 100000;
    t.targetY = 100000;
  }
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      int code = codes[static_cast<std::size_t>(y) * Width + x];
      if (code < 1) continue;
      tTile& t = grid(x, y);
      t.status = (gameMode == 1 && code > STATUS_CHAINED) ? STATUS_CHAINED : code;
      t.available = 1;
    }
  }
  addBorders();
  recountTiles();
}

void tMatchThreeBoard::addBorders() {
  // Side flags, then corner flags from the side flags of the neighbours.
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      tTile& t = grid(x, y);
      if (t.available || t.status != 0) continue;
      if (isBoardCell(x, y - 1)) t.border |= BORDER_UP;
      if (isBoardCell(x, y + 1)) t.border |= BORDER_DOWN;
      if (isBoardCell(x - 1, y)) t.border |= BORDER_LEFT;
      if (isBoardCell(x + 1, y)) t.border |= BORDER_RIGHT;
    }
  }
  auto flags = [&](int x, int y) { return (x >= 0 && x < Width && y >= 0 && y < Height) ? grid(x, y).border : 0; };
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      tTile& t = grid(x, y);
      if (t.available) continue;
      int corner = 0;
      if ((flags(x - 1, y) & BORDER_UP) && (flags(x, y - 1) & BORDER_LEFT)) corner |= BORDER_UPLEFT;
      if ((flags(x, y - 1) & BORDER_RIGHT) && (flags(x + 1, y) & BORDER_UP)) corner |= BORDER_UPRIGHT;
      if ((flags(x - 1, y) & BORDER_DOWN) && (flags(x, y + 1) & BORDER_LEFT)) corner |= BORDER_DOWNLEFT;
      if ((flags(x + 1, y) & BORDER_DOWN) && (flags(x, y + 1) & BORDER_RIGHT)) corner |= BORDER_DOWNRIGHT;
      t.border |= corner;
    }
  }
  // Border pieces outside the grid.
  float w = static_cast<float>(tileWidth * xScale);
  float h = static_cast<float>(tileHeight * yScale);
  auto add = [&](float px, float py, int border) {
    if (border != 0) borderList.push_back({px, py, border});
  };
  auto piece = [&](int bx, int by, int straight, int towardsLower, int towardsHigher, bool alongX) {
    if (isBoardCell(bx, by)) return straight;
    int border = 0;
    if (alongX ? isBoardCell(bx - 1, by) : isBoardCell(bx, by - 1)) border |= towardsLower;
    if (alongX ? isBoardCell(bx + 1, by) : isBoardCell(bx, by + 1)) border |= towardsHigher;
    return border;
  };
  for (int i = 0; i < Width; ++i)
    add(i * w + xPos, -h + yPos, piece(i, 0, BORDER_DOWN, BORDER_DOWNLEFT, BORDER_DOWNRIGHT, true));
  for (int i = 0; i < Width; ++i)
    add(i * w + xPos, Height * h + yPos, piece(i, Height - 1, BORDER_UP, BORDER_UPLEFT, BORDER_UPRIGHT, true));
  for (int j = 0; j < Height; ++j)
    add(-w + xPos, j * h + yPos, piece(0, j, BORDER_RIGHT, BORDER_UPRIGHT, BORDER_DOWNRIGHT, false));
  for (int j = 0; j < Height; ++j)
    add(Width * w + xPos, j * h + yPos, piece(Width - 1, j, BORDER_LEFT, BORDER_UPLEFT, BORDER_DOWNLEFT, false));
  if (isBoardCell(0, 0)) add(-w + xPos, -h + yPos, BORDER_DOWNRIGHT);
  if (isBoardCell(Width - 1, 0)) add(Width * w + xPos, -h + yPos, BORDER_DOWNLEFT);
  if (isBoardCell(0, Height - 1)) add(-w + xPos, Height * h + yPos, BORDER_UPRIGHT);
  if (isBoardCell(Width - 1, Height - 1)) add(Width * w + xPos, Height * h + yPos, BORDER_UPLEFT);
}

void tMatchThreeBoard::setGameScale() {
  xScale = 550.0 / (Width * 64);
  yScale = 440.0 / (Height * 64);
  double s = std::min(xScale, yScale);
  if (s > 1) s = 1;
  xScale = yScale = s;
}

void tMatchThreeBoard::setGameCentre(int centreX) {
  xPos = static_cast<int>(std::trunc(centreX - (Width - 1) * 64 * xScale * 0.5));
  yPos = static_cast<int>(std::trunc(320 - (Height - 1) * 64 * yScale * 0.5));
  boardCentreX = centreX;
  boardCentreY = 320;
}

// ---- Queries

bool tMatchThreeBoard::isBoardCell(int x, int y) const {
  return x >= 0 && x < Width && y >= 0 && y < Height && grid.rows() > y && grid(x, y).available;
}

tTile* tMatchThreeBoard::cellAt(int x, int y) {
  if (x < 0 || x >= Width || y < 0 || y >= Height || grid.rows() <= y) return nullptr;
  return &grid(x, y);
}

bool tMatchThreeBoard::validSquare(int x, int y, int needsTile) const {
  if (x < 0 || x >= Width || y < 0 || y >= Height || grid.rows() <= y) return false;
  return needsTile != 1 || grid(x, y).img >= 0;
}

bool tMatchThreeBoard::isLocked(int x, int y) const {
  if (x < 0 || x >= Width || y < 0 || y >= Height || grid.rows() <= y) return false;
  return grid(x, y).status > STATUS_BLOCK;
}

void tMatchThreeBoard::recountTiles() {
  remainingTiles = 0;
  for (const tTile* t : tileList)
    if (t->available && t->status > STATUS_PLAIN) ++remainingTiles;
}

bool tMatchThreeBoard::tileCheck(int x, int y, int direction, int distance) const {
  int tx = x, ty = y;
  switch (direction) {
    case 1:
      ty -= distance;
      break;
    case 2:
      ty += distance;
      break;
    case 4:
      tx -= distance;
      break;
    case 8:
      tx += distance;
      break;
    default:
      platform::fatalError("tile check failed!");
  }
  if (!validSquare(tx, ty, 0) || !validSquare(x, y, 0)) return false;
  if (distance == 1) return grid(tx, ty).img == grid(x, y).img;
  return grid(tx, ty).img != grid(x, y).img;
}

bool tMatchThreeBoard::checkNeighbouringTiles(int, int) const { return false; }

int tMatchThreeBoard::anyMatches() const {
  int count = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      int k = grid(x, y).img;
      if (k < 0) continue;
      auto same = [&](int cx, int cy) { return validSquare(cx, cy, 1) && grid(cx, cy).img == k; };
      if (same(x + 1, y) && same(x + 2, y)) ++count;
      if (same(x, y + 1) && same(x, y + 2)) ++count;
    }
    if (count > 0) return count;
  }
  return count;
}

bool tMatchThreeBoard::canTileGoAt(int x, int y, int kind) const {
  auto holds = [&](int cx, int cy) { return validSquare(cx, cy, 1) && grid(cx, cy).img == kind; };
  if (holds(x - 1, y) && holds(x + 1, y)) return false;
  if (holds(x - 2, y) && holds(x - 1, y)) return false;
  if (holds(x + 1, y) && holds(x + 2, y)) return false;
  if (holds(x, y - 1) && holds(x, y + 1)) return false;
  if (holds(x, y - 2) && holds(x, y - 1)) return false;
  if (holds(x, y + 1) && holds(x, y + 2)) return false;
  return true;
}

int tMatchThreeBoard::drawKindFor(int x, int y) {
  int top = std::max(_m3numberoftiles, 0);
  int kind = 0;
  for (int i = 0; i < kMaxKindDraws; ++i) {
    kind = platform::randomIntBetween(0, top);
    if (canTileGoAt(x, y, kind)) break;
  }
  return kind;
}

// ---- Building

bool tMatchThreeBoard::addPattern(int x, int y, int patternIndex, int kind, int allowOnLocked) {
  return plantPattern(x, y, patternIndex, kind, allowOnLocked, anyMatches() > 0);
}

bool tMatchThreeBoard::runThrough(int x, int y) const {
  const int k = grid(x, y).img;
  auto same = [&](int cx, int cy) { return validSquare(cx, cy, 1) && grid(cx, cy).img == k; };
  for (int from = -2; from <= 0; ++from) {
    if (same(x + from, y) && same(x + from + 1, y) && same(x + from + 2, y)) return true;
    if (same(x, y + from) && same(x, y + from + 1) && same(x, y + from + 2)) return true;
  }
  return false;
}

// Placing kinds in empty cells only adds runs through the cells placed, so the board has a run
// afterwards exactly when it had one before (`runBefore`) or one passes through a placed cell.
bool tMatchThreeBoard::plantPattern(int x, int y, int patternIndex, int kind, int allowOnLocked, bool runBefore) {
  if (patternIndex < 0 || patternIndex >= static_cast<int>(tileData.tileList.size())) return false;
  const auto& cells = tileData.tileList[patternIndex].tileList;
  int maxStatus = allowOnLocked == 1 ? STATUS_ENCHANTED : STATUS_BLOCK;
  for (const auto& c : cells) {
    int cx = x + c.x, cy = y + c.y;
    if (!isBoardCell(cx, cy)) return false;
    const tTile& t = grid(cx, cy);
    if (t.img >= 0 || t.status > maxStatus) return false;
  }
  for (const auto& c : cells) grid(x + c.x, y + c.y).img = kind;
  const bool run =
      runBefore || std::any_of(cells.begin(), cells.end(), [&](const auto& c) { return runThrough(x + c.x, y + c.y); });
  if (run) {
    for (const auto& c : cells) grid(x + c.x, y + c.y).img = -1;
    return false;
  }
  return true;
}

void tMatchThreeBoard::Build(int patterns, int maxTries, int allowOnLocked, int refreshHits) {
  // A planted pattern never leaves a run, so whether the board has one stays as it was at the start.
  const bool runBefore = anyMatches() > 0;
  int placed = 0;
  int tries = 0;
  while (placed < patterns) {
    int x = platform::randomIntBetween(0, Width - 1);
    int y = platform::randomIntBetween(0, Height - 1);
    int kind = platform::randomIntBetween(0, std::max(_m3numberoftiles, 0));
    int index = platform::randomIntBetween(0, tileData.MaxPatterns);
    ++tries;
    if (plantPattern(x, y, index, kind, allowOnLocked, runBefore)) {
      ++placed;
    } else if (tries > maxTries) {
      break;
    }
  }
  fillInPlace();
  validMoves.countMoves();
  if (refreshHits == 1) refreshCollisionLayer();
  recountTiles();
}

void tMatchThreeBoard::buildLevel() { Build(fillAttempts, 1000, 1, 1); }

// ---- Groats

void tMatchThreeBoard::addGroats() {
  int n = std::clamp(groatbias, 1, 10);
  int cells = 0, free = 0;
  for (const tTile* t : tileList) {
    if (!t->available) continue;
    ++cells;
    if (t->groatColor == GROAT_NONE) ++free;
  }
  float percent = std::clamp(groatpercent, 0.0f, 1.0f);
  int count = std::min(static_cast<int>(std::trunc(cells * percent)), free);
  std::vector<int> bag;
  bag.insert(bag.end(), 10 - n, GROAT_GOLD);
  bag.insert(bag.end(), 2 * std::min(10 - n, n - 1), GROAT_SILVER);
  bag.insert(bag.end(), n - 1, GROAT_BRONZE);
  for (int i = 0; i < count; ++i) {
    tTile* chosen = nullptr;
    // Random cells as the level rules draw them; a sparse board falls back to the first free cell
    // after many misses, so this always ends.
    for (int tries = 0; tries < 10000 && !chosen; ++tries) {
      int x = platform::randomIntBetween(0, Width - 1);
      int y = platform::randomIntBetween(0, Height - 1);
      tTile& t = grid(x, y);
      if (t.available && t.groatColor == GROAT_NONE) chosen = &t;
    }
    if (!chosen)
      for (tTile* t : tileList)
        if (t->available && t->groatColor == GROAT_NONE) {
          chosen = t;
          break;
        }
    chosen->groatColor = bag[platform::randomIntBetween(0, static_cast<int>(bag.size()) - 1)];
  }
}

// ---- Moves

bool tMatchThreeBoard::noMovesLeft() const {
  return levelStatus() == 0 && validMoves.list.empty() && !anyTilesMoving();
}

bool tMatchThreeBoard::moveCanExist() const {
  auto movable = [&](int x, int y) { return isBoardCell(x, y) && grid(x, y).status <= STATUS_BLOCK; };
  // A move exists for some arrangement when a line of three board cells has an unlocked member
  // `a` with an unlocked neighbour `b` outside the line, and the line's locked cells (whose kinds
  // stay) agree with each other: `b` can then carry the line's kind into `a`.
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      for (int dir = 0; dir < 2; ++dir) {
        int dx = dir == 0 ? 1 : 0, dy = dir == 0 ? 0 : 1;
        int lx[3], ly[3];
        bool line = true;
        for (int i = 0; i < 3; ++i) {
          lx[i] = x + i * dx;
          ly[i] = y + i * dy;
          if (!isBoardCell(lx[i], ly[i])) line = false;
        }
        if (!line) continue;
        for (int a = 0; a < 3; ++a) {
          if (!movable(lx[a], ly[a])) continue;
          int fixedKind = -2;
          bool agree = true;
          for (int i = 0; i < 3; ++i) {
            if (i == a || movable(lx[i], ly[i])) continue;
            int k = grid(lx[i], ly[i]).img;
            if (fixedKind == -2) fixedKind = k;
            else if (fixedKind != k) agree = false;
          }
          if (!agree) continue;
          static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
          for (const auto& s : kSteps) {
            int bx = lx[a] + s[0], by = ly[a] + s[1];
            bool inLine = false;
            for (int i = 0; i < 3; ++i)
              if (lx[i] == bx && ly[i] == by) inLine = true;
            if (!inLine && movable(bx, by)) return true;
          }
        }
      }
    }
  }
  return false;
}

// ---- Retry

std::vector<int> tMatchThreeBoard::statuses() const {
  std::vector<int> out;
  out.reserve(tileList.size());
  for (const tTile* t : tileList) out.push_back(t->status);
  return out;
}

void tMatchThreeBoard::resetForRetry(const std::vector<int>& stored) {
  swappedTiles.clear();
  for (std::size_t i = 0; i < tileList.size(); ++i) {
    tTile& t = *tileList[i];
    if (i < stored.size()) t.status = stored[i];
    t.actualX = t.targetX;
    t.actualY = t.targetY;
    t.img = -1;
    t.groatColor = GROAT_NONE;
    t.xSpeed = t.ySpeed = 0;
    t.removalFlag = 0;
    t.frame = 0;
    t.animationDir = 0;
    t.highlightAmount = t.targetHighlightAmount = 0;
    t.highlightAlpha = t.targetHighlightAlpha = 0;
    t.mouseHighlightAlpha = t.mouseHighlightTargetAlpha = 0;
    t.alpha = 1.0f;
  }
  refreshNeeded = 0;
  mouse.clearSelection();
  mouse.mouseHeld = 0;
  SELECTION_MODE = SELECTION_SWAP;
  validMoves.list.clear();
  lastMoveTime = -1;
}

}  // namespace matchthree
