#pragma once
#include <string>
#include <vector>

#include "games/matchthree/board.h"
#include "games/matchthree/solver_driver.h"

namespace matchthree::testing {

// Records what the board tells its screen.
class RecordingEvents : public tBoardEvents {
 public:
  int status = 0;
  int matches = 0, landings = 0, swaps = 0, selects = 0, deselects = 0, clicks = 0, removalEvents = 0;
  std::vector<int> clearedGroats;  // groat of every tile cleared
  std::vector<int> brokenLayers;   // status before, for every broken layer
  int levelStatus() const override { return status; }
  void matchFound() override { ++matches; }
  void removalEvent() override { ++removalEvents; }
  void tileCleared(const tTile& cell) override { clearedGroats.push_back(cell.groatColor); }
  void layerBroken(const tTile&, int before) override { brokenLayers.push_back(before); }
  void tilesLanded() override { ++landings; }
  void swapStarted() override { ++swaps; }
  void tileSelected() override { ++selects; }
  void tileDeselected() override { ++deselects; }
  void boardClicked() override { ++clicks; }
};

// Loads a board from rows of cell codes ("1 1 0 2") laid out about column 400.
inline void loadRows(tMatchThreeBoard& board, const std::vector<std::string>& rows, int gameMode = 2) {
  std::vector<std::string> lines{"ITEMS:1,2,3,4,5", "[CUSTOM]"};
  lines.insert(lines.end(), rows.begin(), rows.end());
  lines.push_back("[/CUSTOM]");
  board.loadSection(lines, "test.bin", 400, gameMode);
  if (board._m3numberoftiles < 0) board._m3numberoftiles = 4;
}

// Sets the kinds from rows of letters: 'a' is kind 0, 'b' 1 ...; '.' leaves no tile.
inline void setKinds(tMatchThreeBoard& board, const std::vector<std::string>& rows) {
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
      board.grid(x, y).img = rows[y][x] == '.' ? -1 : rows[y][x] - 'a';
}

inline std::vector<std::string> kindsOf(const tMatchThreeBoard& board) {
  std::vector<std::string> rows;
  for (int y = 0; y < board.Height; ++y) {
    std::string row;
    for (int x = 0; x < board.Width; ++x) {
      int k = board.grid(x, y).img;
      row += k < 0 ? '.' : static_cast<char>('a' + k);
    }
    rows.push_back(row);
  }
  return rows;
}

// Runs the board's logic steps (motion, refill, look) until nothing moves; false if it never
// settles within `maxSteps`.
inline bool settle(tMatchThreeBoard& board, int maxSteps = 5000) {
  for (int i = 0; i < maxSteps; ++i) {
    board.swappedTiles.Update();
    board.fillBlanks(0);
    board.update();
    if (!board.anyTilesMoving()) {
      bool empty = false;
      for (const tTile* t : board.tileList) empty = empty || (t->available && t->img < 0);
      if (!empty) return true;
    }
  }
  return false;
}

// Plays the board with the solver's pointer actions fed to the board's own pointer handler, one
// logic step at a time in the level screen's order, shuffling a board without moves as the screen
// does. The steps used to clear every block, or -1 when they were not cleared within `steps` or
// no move can ever exist.
inline int playWithDriver(tMatchThreeBoard& board, int steps, tSolverDriver& driver) {
  tPointerInput pointer;
  for (int step = 0; step < steps; ++step) {
    if (board.remainingTiles <= 0) return step;
    pointer.leftClicked = false;
    for (const tPointerAction& a : driver.next(board)) {
      pointer.x = a.x;
      pointer.y = a.y;
      if (a.kind == tPointerAction::Kind::Down) pointer.leftDown = pointer.leftClicked = true;
      if (a.kind == tPointerAction::Kind::Up) pointer.leftDown = false;
    }
    board.swappedTiles.Update();
    board.fillBlanks(0);
    board.update();
    board.mouse.check(board, pointer);
    if (board.noMovesLeft()) {
      if (!board.moveCanExist()) return -1;
      for (tTile* t : board.tileList)
        if (t->available && t->status <= STATUS_BLOCK) t->img = -1;
      board.Build(board.fillAttempts, 100, 0, 1);
    }
  }
  return board.remainingTiles <= 0 ? steps : -1;
}

}  // namespace matchthree::testing
