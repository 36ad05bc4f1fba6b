/*
 * Reads a zodiac level's colour list, checks its board values, and runs the board, the queue of
 * upcoming tiles and a timed highlight sweep. The board lays out scaled tile cells around a centre
 * point and judges whether a queued tile may go on a cell. It places tiles and reports progress
 * toward the required count, and steps each tile's grow or shrink animation. The queue is refilled
 * from the colour list after each pop, so that list must not be empty. The sweep lights one
 * diagonal of cells per tick whenever its randomly timed trigger passes.
 */
#include "games/puzzles/zodiac/zodiac_board.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "platform/random.h"
#include "platform/text.h"

namespace games {

// Each non-empty line must hold at least three comma-separated whole numbers from 0 to 255. Fields
// after the third are not read.
tZodiacColors readZodiacColors(const std::vector<std::string>& lines, std::string_view file) {
  tZodiacColors out;
  const level::tLevelSections sections(lines, std::string(file));
  const level::tLevelSection& colours = sections.require("COLORS", "section", false);
  for (const level::tSectionLine& text : colours.lines) {
    const std::string& line = text.text;
    if (line.empty()) continue;
    const std::vector<std::string> pieces = platform::stringSplit(line, ",");
    if (pieces.size() < 3) sections.fail(text.number, "[COLORS]", "\"" + line + "\" is not r,g,b");
    for (std::size_t i = 0; i < 3; ++i) {
      if (std::string why = level::checkNumber(pieces[i], 0, 255, true); !why.empty())
        sections.fail(text.number, "[COLORS]",
                      "\"" + line + "\": " +
                          (i == 0   ? "red "
                           : i == 1 ? "green "
                                    : "blue ") +
                          why);
    }
    out.colors.push_back(
        {platform::stringToInt(pieces[0]), platform::stringToInt(pieces[1]), platform::stringToInt(pieces[2])});
  }
  sections.require("COLORS");
  // A dealt tile draws its colour from the list: an empty one has none to give.
  if (out.colors.empty()) sections.fail(colours.openLine, "[COLORS]", "the [COLORS] section lists no colour");
  return out;
}

namespace {
// The start cell is placed on the board: one off it would be written outside the cells.
const level::tClash kStartXOffTheBoard = level::declareClash({"STARTX", "WIDTH", level::tRefusal::Crash});
const level::tClash kStartYOffTheBoard = level::declareClash({"STARTY", "HEIGHT", level::tRefusal::Crash});
}  // namespace

// Checks run in order: board size, then value ranges, then the start cell. Only the first problem
// found is returned.
std::string checkZodiacParameters(const level::tLevelParameters& parameters) {
  const level::tZodiacTilesParameters& p = parameters.zodiac;
  // A board needs its start cell; one of the start cell alone fails on its first step (no place for
  // a tile) unless nothing is required.
  if (p.gridWidth < 1 || p.gridHeight < 1) {
    return "WIDTH and HEIGHT give a board of " + std::to_string(p.gridWidth) + " x " + std::to_string(p.gridHeight) +
           "; it must have a cell for the start";
  }
  const std::pair<std::string_view, double> values[] = {{"WIDTH", p.gridWidth},
                                                        {"HEIGHT", p.gridHeight},
                                                        {"NUMBEROFIMAGES", p.numberOfImages},
                                                        {"PERCENTREQUIRED", p.percentRequired}};
  for (const auto& [key, value] : values) {
    if (std::string problem = level::rangeProblem(key, value); !problem.empty()) return problem;
  }
  for (const auto& [clash, start, side] : {std::tuple{kStartXOffTheBoard, p.startX, p.gridWidth},
                                           std::tuple{kStartYOffTheBoard, p.startY, p.gridHeight}}) {
    // The start must index a cell. For example, WIDTH 5 allows STARTX 0 to 4, so STARTX 5 is
    // refused.
    if (start >= 0 && start < side) continue;
    return clash.refusal(std::string(clash.key) + ": the start cell " + std::to_string(p.startX) + "," +
                         std::to_string(p.startY) + " lies off the board (" + parameters.where(clash.with) + " " +
                         std::to_string(side) + "); written outside the board's cells, ");
  }
  // A goal below one tile is met as play starts, and one above the cells besides the start fails
  // with "No moves remaining!" once the board is full: both are levels.
  return {};
}

// Fits the board into 550 x 440 and never enlarges it. A board 1100 units wide and 440 high gets
// 0.5.
float zodiacBoardScale(int width, int height) {
  const float xs = 550.0f / static_cast<float>(width * kZodiacCell);
  const float ys = 440.0f / static_cast<float>(height * kZodiacCell);
  return std::min({xs, ys, 1.0f});
}

void tZodiacBoard::init(int width, int height, int sx, int sy, double percentRequired, int centreX, int centreY) {
  Width = width;
  Height = height;
  startX = sx;
  startY = sy;
  xScale = yScale = zodiacBoardScale(width, height);
  // The cell positions are centred on centreX and centreY. With 3 columns, a scaled cell of 50 and
  // centreX 400, xpos is 350 and the cells sit at 350, 400 and 450.
  xpos = platform::truncateToInt(centreX - (Width - 1) * kZodiacCell * xScale * 0.5);
  ypos = platform::truncateToInt(centreY - (Height - 1) * kZodiacCell * yScale * 0.5);
  // percentRequired is a fraction here, truncated to whole cells: a 5 x 4 board at 0.5 needs 10
  // pieces.
  piecesRequired = platform::truncateToInt(Width * Height * percentRequired);
  piecesAdded = 0;
  List.clear();
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      tZodiacTile t;
      t.x = x * kZodiacCell * xScale + static_cast<float>(xpos);
      t.y = y * kZodiacCell * yScale + static_cast<float>(ypos);
      t.gridx = x;
      t.gridy = y;
      // Each tile gets a random offset of 45 to 270, with a random sign.
      t.startOffset = platform::randomIntBetween(45, 270);
      if (platform::randomIntBetween(0, 1) == 1) t.startOffset = -t.startOffset;
      List.push_back(t);
    }
  }
  // Marked after the loop has filled the board. It relies on the start cell lying on the board,
  // which checkZodiacParameters enforces.
  at(startX, startY).Status = ZODIAC_START;
}

// The cell must be on the board and empty. It also needs an occupied neighbour (the start cell or
// a placed tile). A placed neighbour clashes only when it differs in both colour and image. Only a
// clash sets the last field to true.
tZodiacFit tZodiacBoard::checkCanGoAt(const tZodiacNextPiece& tile, int x, int y) const {
  if (!onBoard(x, y) || at(x, y).Status != ZODIAC_EMPTY) return {false, HELP_ZODIAC_OCCUPIED, false};
  bool neighbour = false;
  bool clash = false;
  constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& step : kSteps) {
    const int nx = x + step[0], ny = y + step[1];
    if (!onBoard(nx, ny)) continue;
    const tZodiacTile& n = at(nx, ny);
    if (n.Status <= ZODIAC_EMPTY) continue;
    neighbour = true;
    if (n.Status == ZODIAC_PLACED && !(n.color == tile.color) && n.image != tile.Frame) clash = true;
  }
  if (!neighbour) return {false, HELP_ZODIAC_NO_NEIGHBOUR, false};
  if (clash) return {false, HELP_ZODIAC_MISMATCH, true};
  return {true, 0, false};
}

std::vector<const tZodiacTile*> tZodiacBoard::validMoves(const tZodiacNextPiece& tile) const {
  std::vector<const tZodiacTile*> moves;
  for (int x = 0; x < Width; ++x) {
    for (int y = 0; y < Height; ++y) {
      // Scanned column by column, so moves come in order of x, then y.
      if (checkCanGoAt(tile, x, y).fits) moves.push_back(&at(x, y));
    }
  }
  return moves;
}

// The caller must check the fit first, since nothing is checked here. Progress is truncated and
// can pass 100: 3 placed of 10 required gives 30. With no requirement it is 100 at once.
int tZodiacBoard::place(const tZodiacNextPiece& tile, int x, int y) {
  tZodiacTile& cell = at(x, y);
  cell.image = tile.Frame;
  cell.color = tile.color;
  cell.Status = ZODIAC_PLACED;
  cell.targetScale = 1.0f;
  cell.scaling = 1;
  ++piecesAdded;
  if (piecesRequired <= 0) return 100;
  return platform::truncateToInt(static_cast<double>(piecesAdded) / piecesRequired * 100.0);
}

// Moves each animating tile 0.05 toward its target per call. It returns only tiles that settled at
// full size, as pointers into List.
std::vector<const tZodiacTile*> tZodiacBoard::grow() {
  std::vector<const tZodiacTile*> landed;
  for (tZodiacTile& t : List) {
    if (!t.scaling) continue;
    if (t.scale < t.targetScale) {
      t.scale = std::min(t.scale + 0.05f, t.targetScale);
    } else {
      t.scale = std::max(t.scale - 0.05f, t.targetScale);
    }
    // The growth steps in single precision overshoot 1 by a hair; close enough counts as there.
    if (std::abs(t.scale - t.targetScale) < 0.001f) {
      const bool grown = t.targetScale >= 1.0f;
      t.scale = t.targetScale;
      t.scaling = 0;
      if (grown) landed.push_back(&t);
    }
  }
  return landed;
}

void tZodiacBoard::clear() {
  for (tZodiacTile& t : List) {
    // The start cell keeps its status. The images are left as they are, but empty status hides
    // them from checkCanGoAt.
    if (t.Status != ZODIAC_START) t.Status = ZODIAC_EMPTY;
    t.color = {};
    t.scale = 0;
    t.scaling = 0;
  }
  piecesAdded = 0;
}

void tZodiacQueue::refreshList(int signs, const std::vector<ui::tColor>& colors) {
  // Tops the queue up to maxPieces. signs must be at least 1 and colors must not be empty.
  while (static_cast<int>(List.size()) < maxPieces) {
    tZodiacNextPiece p;
    p.Frame = platform::randomIntBetween(0, signs - 1);
    p.color = colors[static_cast<std::size_t>(platform::randomIntBetween(0, static_cast<int>(colors.size()) - 1))];
    List.push_back(p);
  }
}

void tZodiacQueue::pop(int signs, const std::vector<ui::tColor>& colors) {
  // Pops the front tile and refills, so the queue stays at maxPieces.
  if (!List.empty()) List.erase(List.begin());
  refreshList(signs, colors);
}

// The next sweep comes 150 to 300 ticks later, in steps of 10.
void tZodiacSweep::setTrigger(int tick) { nextTrigger = tick + platform::randomIntBetween(15, 30) * 10; }

// Lights the cells with x + y equal to currentPtr, one diagonal per call. On a 2 x 2 board,
// diagonal 0 lights (0,0), diagonal 1 lights (1,0) and (0,1), diagonal 2 lights (1,1) and diagonal
// 3 lights nothing, and then the sweep stops and sets its next trigger.
std::vector<std::pair<int, int>> tZodiacSweep::update(int tick, int width, int height) {
  std::vector<std::pair<int, int>> lit;
  maxX = width + height;
  if (!Running && tick > nextTrigger) {
    currentPtr = 0;
    Running = true;
    lastHighlightsAdded = 0;
  }
  // At most one diagonal per tick: the tick has to pass the last one that lit cells. Starting
  // resets that tick to 0, so the first diagonal comes on the trigger tick.
  if (!Running || tick <= lastHighlightsAdded) return lit;
  for (int x = currentPtr; x >= 0; --x) {
    const int y = currentPtr - x;
    if (x < width && y < height) lit.emplace_back(x, y);
  }
  ++currentPtr;
  lastHighlightsAdded = tick;
  if (currentPtr >= maxX) {
    setTrigger(tick);
    Running = false;
  }
  return lit;
}

}  // namespace games
