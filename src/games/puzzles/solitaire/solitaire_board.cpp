/*
 * Loads a peg solitaire board from a level's "[CUSTOM]" section, keeps its holes in a column-major
 * grid and runs the pick-up-and-drop game on it. Load and loadSection read the rows, size the pegs
 * with setGameScale and then setGameCentre, and place every hole. countMovesLeft fills
 * validMoveList, which refreshCollisionLayer needs to be non-empty before it registers any hit
 * shapes. The mouse handler probes the play layer, picks a peg up (emptying its hole and switching
 * the layer to empty holes), and on a valid drop calls removePeg, which empties the jumped hole,
 * starts a fading dead peg and reports to the events object. Draw reads the highlight and drop
 * alphas that updateHighlights eases each step.
 */
#include "games/puzzles/solitaire/solitaire_board.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "services/globals.h"
#include "games/level_frame.h"
#include "games/puzzles/level_progress.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"

namespace solitaire {
namespace {

// Shared events object used whenever none is given, so events_ is never null and the board calls
// through it without checks.
tSolitaireEvents& neutralEvents() {
  static tSolitaireEvents none;
  return none;
}

// A layout line as it is read: spaces dropped, line ends trimmed.
std::string withoutSpaces(std::string_view line) { return platform::trimText(platform::replaceText(line, " ", "")); }

// Moves `value` towards `target` by `up` or `down` per step without passing it.
void ease(float& value, float target, float up, float down) {
  // Clamped so the value stops exactly at the target: from 0 towards 1 with `up` 0.1 it arrives
  // after ten steps.
  if (value < target) {
    value = std::min(value + up, target);
  } else if (value > target) {
    value = std::max(value - down, target);
  }
}

using ui::faderAlpha;

// Distance between hole centres at peg scale 1.
constexpr float kHoleSpacing = 64 * 1.25f;
// Half the side of the square that stands for the peg's hit shape when the picture is missing.
constexpr float kPegHitHalf = 24;

}  // namespace

// ---- Fading pegs

void tDeadSolitairePegs::add(int x, int y, float scale) {
  // A dead peg starts fully opaque at the jumped peg's place and scale.
  list.push_back({static_cast<float>(x), static_cast<float>(y), scale, 1.0f});
}

void tDeadSolitairePegs::update() {
  for (auto& peg : list) {
    // Each step takes 0.02 off alpha and 0.01 off scale, so a peg starting at alpha 1 lasts about
    // 50 steps.
    peg.alpha -= 0.02f;
    peg.scale -= 0.01f;
  }
  // Written as a negation so a NaN alpha is dropped too, not only one at 0.01 or below.
  std::erase_if(list, [](const tDeadSolitairePeg& peg) { return !(peg.alpha > 0.01f); });
}

void tDeadSolitairePegs::draw(const platform::ImagePtr& imgPeg, float alpha) const {
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  for (const auto& peg : list) {
    // A dead peg's own alpha is multiplied by the caller's alpha, such as the fader's; frame 1 of
    // the peg strip is drawn.
    platform::setDrawAlpha(peg.alpha * alpha);
    platform::setDrawScale(peg.scale, peg.scale);
    platform::drawImage(imgPeg, std::trunc(peg.x), std::trunc(peg.y), 1);
  }
  // Only the scale is put back to 1; blend mode, colour and rotation stay as set here.
  platform::setDrawScale(1, 1);
}

// ---- Parameters and layout

void checkSolitaireParameters(const level::tSolitaireParameters& p, std::string_view source) {
  auto fail = [&](std::string_view key, const std::string& what) {
    throw level::tLevelFileError(std::string(source), 0, std::string(key), what);
  };
  const std::pair<std::string_view, double> values[] = {{"BOARDWIDTH", p.boardWidth}, {"BOARDHEIGHT", p.boardHeight},
                                                        {"BOARDSCALE", p.boardScale}, {"PEGSREQUIRED", p.pegsRequired},
                                                        {"BOARDX", p.boardX},         {"BOARDY", p.boardY}};
  // The first value out of range throws, so the values after it go unchecked.
  for (const auto& [key, value] : values) {
    if (std::string problem = level::rangeProblem(key, value); !problem.empty()) fail(key, problem);
  }
}

// A null events pointer is replaced by the shared neutral object; setEvents does the same.
tSolitaireBoard::tSolitaireBoard(tSolitaireEvents* events) : events_(events ? events : &neutralEvents()) {}

void tSolitaireBoard::setEvents(tSolitaireEvents* events) { events_ = events ? events : &neutralEvents(); }

tSolitaireHole* tSolitaireBoard::hole(int x, int y) {
  if (x < 0 || y < 0 || x >= boardWidth || y >= boardHeight) return nullptr;
  // Column-major: the index is x * boardHeight + y, so on a board 7 high hole (2, 3) is entry 17.
  // refreshCollisionLayer's tags and mouseCheck's decoding of them rely on this order.
  return &holes_[static_cast<std::size_t>(x) * boardHeight + y];
}

const tSolitaireHole* tSolitaireBoard::hole(int x, int y) const {
  // The const lookup reuses the non-const one; it only reads, so casting away const changes
  // nothing.
  return const_cast<tSolitaireBoard*>(this)->hole(x, y);
}

int tSolitaireBoard::status(int x, int y) const {
  const tSolitaireHole* h = hole(x, y);
  // Places off the board read as HOLE_NONE, which lets countMovesLeft and validHole look two holes
  // past an edge without bounds checks.
  return h ? h->status : HOLE_NONE;
}

// Only copies the values; holes_ keeps its old size until Load or loadSection runs.
void tSolitaireBoard::setParameters(const level::tSolitaireParameters& p) {
  boardX = p.boardX;
  boardY = p.boardY;
  boardScale = p.boardScale;
  boardWidth = p.boardWidth;
  boardHeight = p.boardHeight;
  boardType = p.boardType;
}

void tSolitaireBoard::Load(int levelNumber) {
  loadSection(level::levelFileLines(levelNumber), level::levelFileName(levelNumber));
}

void tSolitaireBoard::loadSection(const std::vector<std::string>& lines, std::string_view source) {
  const level::tLevelSections file(lines, std::string(source));
  auto fail = [&](int line, const std::string& what) { file.fail(line, "[CUSTOM]", what); };
  // Both sides are bounded by the highest BOARDWIDTH the range table allows, and negative sizes
  // are refused before holes_ is sized from them.
  const double most = level::keyRange("BOARDWIDTH")->hi;
  if (boardWidth < 0 || boardHeight < 0 || boardWidth > most || boardHeight > most)
    fail(0, "the board size " + std::to_string(boardWidth) + " x " + std::to_string(boardHeight) + " is not usable");
  // Rows are the section's non-empty lines, spaces removed; reading stops after BOARDHEIGHT rows
  // even without the closing tag. The board is BOARDWIDTH x BOARDHEIGHT whatever the rows hold:
  // characters past its width are ignored, and a place no row reaches, or one holding anything but
  // 1 (a peg) or 2 (an empty hole), has no hole.
  const level::tLevelSection& custom = file.require("CUSTOM", "board section", false);
  std::vector<std::string> rows;
  for (const level::tSectionLine& line : custom.lines) {
    // Checked before reading each line, so lines past the last needed row are never looked at.
    if (static_cast<int>(rows.size()) == boardHeight) break;
    std::string bare = withoutSpaces(line.text);
    if (!bare.empty()) rows.push_back(std::move(bare));
  }
  // Row y, column x of the bare rows; a short or missing row gives HOLE_NONE.
  auto statusAt = [&rows](int x, int y) {
    if (static_cast<std::size_t>(y) >= rows.size()) return HOLE_NONE;
    const std::string& row = rows[static_cast<std::size_t>(y)];
    if (static_cast<std::size_t>(x) >= row.size()) return HOLE_NONE;
    const char c = row[static_cast<std::size_t>(x)];
    return c == '1' ? HOLE_PEG : c == '2' ? HOLE_EMPTY : HOLE_NONE;
  };

  // Every hole is reset to its defaults, so alphas and drop colours from an earlier board do not
  // carry over.
  holes_.assign(static_cast<std::size_t>(boardWidth) * boardHeight, tSolitaireHole{});
  // The scale must come before the centre, because setGameCentre reads pegXScale, and both before
  // the hole positions below.
  setGameScale();
  setGameCentre();
  pegsRemaining = 0;
  for (int y = 0; y < boardHeight; ++y) {
    for (int x = 0; x < boardWidth; ++x) {
      tSolitaireHole& h = *hole(x, y);
      // Each hole picks one frame of the hole strip at random, so holes do not all look the same.
      h.holeFrame = platform::randomIntBetween(0, 7);
      h.x = x;
      h.y = y;
      h.status = statusAt(x, y);
      // Screen position of the hole: with xPos 250, x 2 and scale 0.625 it is 250 + 2 * 80 * 0.625
      // = 350.
      h.actualX = static_cast<int>(std::trunc(xPos + x * kHoleSpacing * pegXScale));
      h.actualY = static_cast<int>(std::trunc(yPos + y * kHoleSpacing * pegYScale));
      if (h.status == HOLE_PEG) ++pegsRemaining;
    }
  }
  // Recorded for progressPercent, which measures pegs removed against this start count.
  startingPegs = pegsRemaining;
  validMoveList.clear();
  deadPegs.list.clear();
  // A fresh handler drops any held peg and the mouseOver pointer, which pointed into the old
  // holes_.
  mouse = tSolitaireMouseHandler{};
}

void tSolitaireBoard::loadGraphics() {
  const std::string prefix(app::assetPrefix);
  imgBoard = platform::loadImage(
      prefix + (boardType == 0 ? "graphics/solitaire_board.png" : "graphics/solitaire_board_square.png"));
  // Four peg frames: 0 the peg, 1 the held peg and counter icon, 2 the highlight, 3 the drop
  // marker.
  imgPeg = platform::loadImageStrip(prefix + "graphics/solitaire_peg.png", 64, 64, 0, 4);
  imgHole = platform::loadImageStrip(prefix + "graphics/solitaire_hole.png", 64, 64, 0, 8);
  platform::midHandleImage(imgBoard);
  platform::midHandleImage(imgHole);
  // Handle 28, 28 rather than the centre of the 64 x 64 frame.
  platform::setImageHandle(imgPeg, 28, 28);
}

void tSolitaireBoard::setGameScale() {
  // The hole grid spans at most 300 x boardScale along each side with more than one hole; a board
  // of one hole draws its peg at the board's scale.
  const float span = 300 * boardScale;
  // Example: boardScale 1, 7 x 5 holes: span 300, width gives 300 / (6 * 80) = 0.625, height gives
  // 300 / (4 * 80) = 0.9375, and the smaller, 0.625, wins.
  float scale = boardScale;
  bool sized = false;
  for (int holes : {boardWidth, boardHeight}) {
    if (holes < 2) continue;
    const float s = span / ((holes - 1) * kHoleSpacing);
    scale = sized ? std::min(scale, s) : s;
    sized = true;
  }
  pegXScale = pegYScale = scale;
}

void tSolitaireBoard::setGameCentre() {
  // Centres the grid on boardX: with boardX 400, 7 columns and scale 0.625, xPos = 400 - 6 * 50 *
  // 0.5 = 250.
  xPos = static_cast<int>(std::trunc(boardX - (boardWidth - 1) * (kHoleSpacing * pegXScale) * 0.5f));
  yPos = static_cast<int>(std::trunc(boardY - (boardHeight - 1) * (kHoleSpacing * pegYScale) * 0.5f));
}

// ---- Moves

void tSolitaireBoard::addValidMove(int startX, int startY, int endX, int endY) {
  validMoveList.push_back({startX, startY, endX, endY});
}

void tSolitaireBoard::countMovesLeft() {
  validMoveList.clear();
  // A jump needs a peg next door in that direction and an empty hole just beyond it.
  static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // right, left, down, up
  for (int y = 0; y < boardHeight; ++y) {
    for (int x = 0; x < boardWidth; ++x) {
      if (status(x, y) != HOLE_PEG) continue;
      for (const auto& d : kSteps) {
        if (status(x + d[0], y + d[1]) == HOLE_PEG && status(x + 2 * d[0], y + 2 * d[1]) == HOLE_EMPTY)
          addValidMove(x, y, x + 2 * d[0], y + 2 * d[1]);
      }
    }
  }
}

void tSolitaireBoard::removePeg(int fromX, int fromY, int toX, int toY) {
  // Dropping a peg back on its own hole jumps nothing and leaves the count alone.
  if (fromX == toX && fromY == toY) return;
  int midX = fromX, midY = fromY;
  // The jumped hole is one step from the start towards the target along the shared row or column.
  if (fromY == toY) midX += toX < fromX ? -1 : 1;
  else if (fromX == toX) midY += toY < fromY ? -1 : 1;
  if (tSolitaireHole* jumped = hole(midX, midY)) {
    jumped->status = HOLE_EMPTY;
    deadPegs.add(jumped->actualX, jumped->actualY, pegXScale);
  }
  // levelComplete fires once the remaining pegs are at or below pegsRequired, e.g. 32 pegs with 1
  // required after 31 jumps.
  --pegsRemaining;
  events_->pegJumped();
  if (pegsRemaining <= events_->pegsRequired()) events_->levelComplete();
  // The layer is rebuilt with pegs as targets; mouseCheck rebuilds it again once the moves are
  // recounted.
  refreshCollisionLayer(0);
}

// Every peg fades out, but pegsRemaining and the events are left as they were.
void tSolitaireBoard::removeAllPegs() {
  for (int x = 0; x < boardWidth; ++x) {
    for (int y = 0; y < boardHeight; ++y) {
      tSolitaireHole& h = *hole(x, y);
      if (h.status != HOLE_PEG) continue;
      h.status = HOLE_EMPTY;
      deadPegs.add(h.actualX, h.actualY, pegXScale);
    }
  }
}

int tSolitaireBoard::progressPercent() const {
  // Pegs removed over pegs that must go: 32 at the start with 1 required means 31, so 10 jumps
  // give goalPercent(10, 31).
  return games::goalPercent(static_cast<float>(startingPegs - pegsRemaining),
                            static_cast<float>(static_cast<double>(startingPegs) - events_->pegsRequired()));
}

std::vector<int> tSolitaireBoard::statuses() const {
  std::vector<int> out;
  out.reserve(holes_.size());
  for (const tSolitaireHole& h : holes_) out.push_back(h.status);
  return out;
}

void tSolitaireBoard::setStatuses(const std::vector<int>& statuses) {
  // Copies only as many statuses as both lists hold; the rest keep theirs.
  for (std::size_t i = 0; i < holes_.size() && i < statuses.size(); ++i) holes_[i].status = statuses[i];
}

// ---- Hit layer and highlights

void tSolitaireBoard::refreshCollisionLayer(int mode) {
  // Cleared first, so with no moves left or a play status other than 0 nothing can be clicked.
  platform::clearHitLayers(games::LAYER_PLAY);
  if (validMoveList.empty() || events_->playStatus() != 0) return;
  // Mode 0 makes pegs the targets (to pick up); any other mode makes empty holes the targets (to
  // drop on).
  const int wanted = mode == 0 ? HOLE_PEG : HOLE_EMPTY;
  const platform::DrawStateScope drawState;
  platform::setDrawScale(pegXScale, pegYScale);
  platform::reserveHitShapes(static_cast<std::size_t>(
      std::count_if(holes_.begin(), holes_.end(), [wanted](const tSolitaireHole& h) { return h.status == wanted; })));
  for (std::size_t i = 0; i < holes_.size(); ++i) {
    const tSolitaireHole& h = holes_[i];
    if (h.status != wanted) continue;
    // Tags start at 1 so the hole index can be recovered as tag - 1 in mouseCheck.
    const int tag = static_cast<int>(i) + 1;
    if (imgPeg) {
      platform::hitTestImage(imgPeg, static_cast<float>(h.actualX), static_cast<float>(h.actualY), 1, 0,
                             games::LAYER_PLAY, tag);
    } else {
      // Without the peg picture each target is a square kPegHitHalf * 2 wide, placed around the
      // hole centre by the peg scale.
      platform::hitTestRect(h.actualX - kPegHitHalf * pegXScale, h.actualY - kPegHitHalf * pegYScale, 2 * kPegHitHalf,
                            2 * kPegHitHalf, 0, games::LAYER_PLAY, tag);
    }
  }
}

void tSolitaireBoard::updateHighlights() {
  for (tSolitaireHole& h : holes_) {
    // Drop markers and highlights rise by 0.1 and fall by 0.05 per step; only the hole under the
    // pointer aims for a full highlight.
    ease(h.validDropAlpha, h.validDropTargetAlpha, 0.1f, 0.05f);
    h.targetHighlightAlpha = mouse.mouseOver == &h ? 1.0f : 0.0f;
    ease(h.highlightAlpha, h.targetHighlightAlpha, 0.1f, 0.05f);
  }
}

// ---- The hand

bool tSolitaireMouseHandler::validHole(const tSolitaireBoard& board, int fromX, int fromY, int toX, int toY) const {
  // Putting the peg back where it came from counts as valid, as a cancel.
  if (fromX == toX && fromY == toY) return true;
  const bool column = fromX == toX && std::abs(fromY - toY) == 2;
  const bool row = fromY == toY && std::abs(fromX - toX) == 2;
  if (!column && !row) return false;
  // The middle is the integer average, e.g. (1, 3) to (3, 3) gives (2, 3).
  return board.status((fromX + toX) / 2, (fromY + toY) / 2) == HOLE_PEG && board.status(toX, toY) == HOLE_EMPTY;
}

void tSolitaireMouseHandler::calcValidDrops(tSolitaireBoard& board) {
  if (!pegHeld) return;
  int landings = 0;
  for (int x = 0; x < board.boardWidth; ++x) {
    for (int y = 0; y < board.boardHeight; ++y) {
      // The held peg's own hole passes too and is marked red; only other holes count as landings.
      if (!validHole(board, pegHeld->x, pegHeld->y, x, y)) continue;
      tSolitaireHole& h = *board.hole(x, y);
      if (x == pegHeld->x && y == pegHeld->y) {
        h.dropRed = 200, h.dropGreen = 0, h.dropBlue = 0;
      } else {
        h.dropRed = 255, h.dropGreen = 255, h.dropBlue = 180;
        ++landings;
      }
      h.validDropTargetAlpha = 0.8f;
    }
  }
  // Which help event fires depends on whether any landing exists.
  board.events().fireHelp(landings > 0 ? HELP_PEG_LANDINGS : HELP_PEG_NO_LANDING);
}

void tSolitaireMouseHandler::clearValidDrops(tSolitaireBoard& board) {
  for (int x = 0; x < board.boardWidth; ++x)
    for (int y = 0; y < board.boardHeight; ++y) board.hole(x, y)->validDropTargetAlpha = 0;
}

void tSolitaireMouseHandler::mouseCheck(tSolitaireBoard& board, float x, float y, bool clicked) {
  mouseOver = nullptr;
  const auto tags = platform::probeRect(std::trunc(x), std::trunc(y), games::LAYER_PLAY);
  if (tags.empty()) return;
  // Only the first tag counts; index / boardHeight is the column and index % boardHeight the row.
  const int index = tags.front() - 1;
  // The max with 1 keeps a board of height 0 from dividing by zero.
  tSolitaireHole* h = board.hole(index / std::max(board.boardHeight, 1), index % std::max(board.boardHeight, 1));
  if (!h) return;
  tSolitaireEvents& events = board.events();
  auto random = [](float lo, float hi) { return platform::randomFloatBetween(lo, hi); };
  if (h->status == HOLE_PEG) {
    mouseOver = h;
    if (!clicked || pegHeld) return;
    events.playSound("sndPickup", random(0.8f, 1.0f), random(0.8f, 1.2f));
    // Held keeps the start place; emptying the hole makes validHole accept it as a landing and
    // draws it empty while the peg follows the pointer.
    pegHeld = std::make_shared<Held>(Held{h->x, h->y});
    h->status = HOLE_EMPTY;
    mouseOver = nullptr;
    calcValidDrops(board);
    // The hit layer now holds the empty holes, the only places a drop can land.
    board.refreshCollisionLayer(1);
    return;
  }
  // Clicks on anything but an empty hole, or with no peg held, do nothing.
  if (h->status != HOLE_EMPTY || !pegHeld || !clicked) return;
  if (!validHole(board, pegHeld->x, pegHeld->y, h->x, h->y)) {
    events.playSound("sndError", random(0.8f, 1.0f), random(0.8f, 1.2f));
    return;
  }
  clearValidDrops(board);
  // On a cancel removePeg returns at once, so no peg is taken and the count is unchanged.
  const bool back = h->x == pegHeld->x && h->y == pegHeld->y;
  events.playSound(back ? "sndCancel" : "sndDrop", random(0.8f, 1.0f), random(0.9f, 1.1f));
  // The peg is removed and progress set before the landing hole gets its peg.
  board.removePeg(pegHeld->x, pegHeld->y, h->x, h->y);
  events.setProgress(board.progressPercent());
  h->status = HOLE_PEG;
  pegHeld.reset();
  // The moves are recounted first, because refreshCollisionLayer registers nothing while the list
  // is empty.
  board.countMovesLeft();
  board.refreshCollisionLayer(0);
  events.updatePegCounter();
}

void tSolitaireMouseHandler::drawPegHeld(const tSolitaireBoard& board, float x, float y, float faderAlpha) const {
  if (!pegHeld) return;
  // The held peg is drawn half as large again, slightly transparent, using frame 1.
  platform::setDrawScale(board.pegXScale * 1.5f, board.pegYScale * 1.5f);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(0.85f * faderAlpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::drawImage(board.imgPeg, x, y, 1);
  platform::setDrawScale(1, 1);
}

// ---- Drawing

void tSolitaireBoard::Draw() const {
  // Every alpha below is scaled by the fader's, so the whole board fades together.
  const float f = faderAlpha(fader);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawScale(boardScale, boardScale);
  platform::setDrawColor(0, 0, 0);
  platform::setDrawAlpha(f * 0.5f);
  // Half-transparent black shadow of the board, 16 pixels right and down.
  platform::drawImage(imgBoard, static_cast<float>(boardX + 16), static_cast<float>(boardY + 16));
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(f);
  ui::beginHolder("the board", {}, f);
  ui::drawPiece(imgBoard, static_cast<float>(boardX), static_cast<float>(boardY), 0);
  ui::endHolder();
  platform::setDrawScale(pegXScale, pegYScale);
  for (int y = 0; y < boardHeight; ++y) {
    for (int x = 0; x < boardWidth; ++x) {
      const tSolitaireHole& h = *hole(x, y);
      const float hx = static_cast<float>(h.actualX), hy = static_cast<float>(h.actualY);
      platform::setDrawColor(255, 255, 255);
      if (h.status == HOLE_PEG) {
        platform::setBlendMode(platform::BlendMode::Alpha);
        platform::setDrawAlpha(f);
        platform::drawImage(imgHole, hx, hy, h.holeFrame);
        platform::drawImage(imgPeg, hx, hy, 0);
        if (h.highlightAlpha > 0) {
          platform::setBlendMode(platform::BlendMode::Light);
          platform::setDrawAlpha(h.highlightAlpha * f);
          // The highlight is frame 2 added with light blending over the peg.
          platform::drawImage(imgPeg, hx, hy, 2);
        }
      } else if (h.status == HOLE_EMPTY) {
        platform::setBlendMode(platform::BlendMode::Alpha);
        platform::setDrawAlpha(f);
        platform::drawImage(imgHole, hx, hy, h.holeFrame);
        if (h.validDropAlpha > 0) {
          platform::setDrawColor(h.dropRed, h.dropGreen, h.dropBlue);
          platform::setDrawAlpha(h.validDropAlpha * f);
          // The drop marker is frame 3, tinted with the colour calcValidDrops chose for that hole.
          platform::drawImage(imgPeg, hx, hy, 3);
        }
      }
    }
  }
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawScale(1, 1);
}

void tSolitaireBoard::drawPegCounterImage() const {
  const float f = faderAlpha(fader);
  platform::setDrawScale(1, 1);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(0, 0, 0);
  platform::setDrawAlpha(f * 0.4f);
  // Black shadow 4 pixels left and down of the icon drawn next.
  platform::drawImage(imgPeg, 681, 84, 1);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(f);
  platform::drawImage(imgPeg, 685, 80, 1);
  platform::setDrawScale(0.5f, 0.5f);
  // The required peg count is printed over the icon at half scale.
  ui::gothFont.text(std::to_string(events_->pegsRequired()), 685, 80, 1);
  platform::setDrawScale(1, 1);
}

}  // namespace solitaire
