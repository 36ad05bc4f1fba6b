#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/matchthree/tile.h"
#include "games/matchthree/tile_patterns.h"
#include "level/level_sections.h"

namespace level {
struct tMatchThreeParameters;
struct tFrameParameters;
}  // namespace level

namespace matchthree {

class tMatchThreeBoard;

// What the board tells the screen that owns it, and the few things it asks of it. Every hook has
// a neutral default, so the board runs on its own in tests and in the solver. Hooks that make
// sounds or effects draw their random volumes and sizes from the game's generator in the order
// they are called, so a screen and a bare board consume the same draws only if the screen adds
// none; the board's own draws never depend on the hooks.
class tBoardEvents {
 public:
  virtual ~tBoardEvents() = default;
  // The level's outcome: 0 while it is played.
  virtual int levelStatus() const { return 0; }
  // A run was flagged (the match sound).
  virtual void matchFound() {}
  // A removal starts: the hint stars' delay restarts and the stars showing fade.
  virtual void removalStarted() {}
  // A removal with flagged cells: the help event of the first removal.
  virtual void removalEvent() {}
  // A flagged tile of status 2 or less is about to be removed (`statusBefore` 1 or 2; the cell
  // still holds its kind, frame and groat).
  virtual void tileCleared(const tTile& /*cell*/) {}
  // A flagged tile of status 3 or more lost one layer (`statusBefore` is the old status).
  virtual void layerBroken(const tTile& /*cell*/, int /*statusBefore*/) {}
  // One or more tiles landed in this step (played once per step).
  virtual void tilesLanded() {}
  virtual void swapStarted() {}
  virtual void tileSelected() {}
  virtual void tileDeselected() {}
  // A swap was started by the pointer: the hint stars go.
  virtual void hintsFlushed() {}
  // A left click on a board cell with no widget under the pointer (the first-click rule that
  // lights the candle and starts the time-trial clock).
  virtual void boardClicked() {}
  // The board was locked (the potion shelf drops its selection, the arrow pointer shows).
  virtual void boardLocked() {}
  // Whether the board fader is fading (hovered tiles then do not animate).
  virtual bool boardFading() const { return false; }
  // Frames of the kind's tile image.
  virtual int tileFrames(int /*kind*/) const { return 12; }
};

// The pointer as the board's mouse handler sees it in one logic step.
struct tPointerInput {
  float x = -1;
  float y = -1;
  bool leftDown = false;
  bool leftClicked = false;  // the GUI reported a left click in this step
  bool overWidget = false;   // a GUI widget lies under the pointer
};

// The pointer's work on the board: selecting, clicking and dragging onto a neighbour to swap.
class tMatchThreeMouse {
 public:
  tTile overTile;  // x, y, img of the board cell under the pointer, all -1 for none
  int selectedX = -1;
  int selectedY = -1;
  std::uint8_t mouseHeld = 0;
  bool leftDown = false;  // as last seen by check

  tMatchThreeMouse() { overTile.x = overTile.y = overTile.img = -1; }
  void check(tMatchThreeBoard& board, const tPointerInput& input);
  void clearSelection() { selectedX = selectedY = -1; }
};

struct tTilePair {
  tTile* tile[2]{};
};

// Bookkeeping of the tiles in motion: swaps travelling out and back, and falling tiles. Every
// list holds cells of the owning board.
class tSwappedTiles {
 public:
  explicit tSwappedTiles(tMatchThreeBoard& board) : board_(board) {}

  std::vector<tTilePair> movedPairs;
  std::vector<tTilePair> returnedPairs;
  std::vector<tTile*> fallingTiles;
  std::map<std::string, tTile*> activeTiles;

  // A cell is listed once however often it is dropped again while it falls.
  void addFallingTile(tTile& tile);
  void removeFallingTile(tTile& tile);
  void addNewPair(tTile& a, tTile& b);
  void makeActive(const tTilePair& pair);
  void makeInactive(const tTilePair& pair);
  bool isActive(const tTile& tile) const;
  bool isActiveOrFalling(const tTile& tile) const;
  bool isFalling(const tTile& tile) const;

  void Update();
  void updateReturnedTiles();
  void updateMovedTiles();
  void updateFallingTiles();
  // Cancels the swaps that involve the cell (before its tile falls).
  void removeFromPairLists(const tTile& tile);
  bool doMatchCheck(const tTilePair& pair);
  static void stopTilePair(const tTilePair& pair);
  // Forgets every motion at once.
  void clear();

 private:
  tMatchThreeBoard& board_;
};

struct tValidMoveData {
  int startX = 0;
  int startY = 0;
  int endX = 0;
  int endY = 0;
};

// The swaps that would make a run now; rebuilt after every refill and board build. The same
// move may be listed more than once.
class tValidMoves {
 public:
  explicit tValidMoves(tMatchThreeBoard& board) : board_(board) {}
  std::vector<tValidMoveData> list;
  void countMoves();
  void addMove(int startX, int startY, int endX, int endY);

 private:
  tMatchThreeBoard& board_;
};

// The cells of the board, indexed [x, y]: `Width` columns and `Height` + 1 rows, the last being
// the guard row that ends the refill's downward scans (never a board cell, never a tile).
class tGrid {
 public:
  void resize(int width, int rows) {
    width_ = width;
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(width) * rows, tTile{});
  }
  tTile& operator()(int x, int y) { return cells_[static_cast<std::size_t>(y) * width_ + x]; }
  const tTile& operator()(int x, int y) const { return cells_[static_cast<std::size_t>(y) * width_ + x]; }
  int width() const { return width_; }
  int rows() const { return rows_; }

 private:
  int width_ = 0;
  int rows_ = 0;
  std::vector<tTile> cells_;
};

// The most columns and rows a "[CUSTOM]" board may have, at the hang line: the Shuffle potion's frame
// (BM_MatchThreeShuffleAtTheBound; docs/performance.md, "Bounds of the level values").
inline constexpr int kMostBoardSide = 280;

// The match-three board: the cells read from the level's "[CUSTOM]" section, their layout on the
// 800 x 600 screen, the random build of a playable board, the swap and fall motion, matching,
// removal and refill, the move list and the hidden groats. It draws nothing and plays nothing: the
// level screen owns it, draws it and hears of its events through `tBoardEvents`. Every random
// draw comes from the game's generator, so a board is the same for the same generator state.
class tMatchThreeBoard {
 public:
  static constexpr int GRID_FILL = 1;
  static constexpr int GRID_DROP = 2;
  static constexpr int SELECTION_SWAP = 1;
  static constexpr int SELECTION_SPELL = 2;

  explicit tMatchThreeBoard(tBoardEvents* events = nullptr);
  ~tMatchThreeBoard();
  tMatchThreeBoard(const tMatchThreeBoard&) = delete;
  tMatchThreeBoard& operator=(const tMatchThreeBoard&) = delete;

  tTileData tileData;
  int SELECTION_MODE = SELECTION_SWAP;
  int tileWidth = 64;
  int tileHeight = 64;
  int boardCentreX = 0;
  int boardCentreY = 0;
  int remainingTiles = 0;
  int lastMoveTime = -1;  // frameTimer tick of the last match
  double xScale = 1;
  double yScale = 1;
  int Width = 13;
  int Height = 11;
  int xPos = 0;
  int yPos = 0;
  tGrid grid;
  std::vector<borderTile> borderList;
  std::vector<tTile*> tileList;  // the Width x Height cells, row 0 first
  int mode = GRID_DROP;
  std::uint8_t refreshNeeded = 0;

  // Level parameters the board uses: `_m3numberoftiles` is the number of kinds - 1.
  int _m3numberoftiles = -1;
  int fillAttempts = 0;
  float groatpercent = 0;
  int groatbias = 0;

  tMatchThreeMouse mouse;
  tSwappedTiles swappedTiles{*this};
  tValidMoves validMoves{*this};

  void setEvents(tBoardEvents* events);
  tBoardEvents& events() { return *events_; }
  const tBoardEvents& events() const { return *events_; }
  int levelStatus() const { return events_->levelStatus(); }

  // Takes the kinds, fill attempts and groat settings of the level.
  void setParameters(const level::tMatchThreeParameters& parameters);

  // Reads the board of level `levelNumber` ("leveldata/level<N>.bin" in the data archive) and lays
  // it out about the frame's centre column `centreX`. `gameMode` 1 (time trial) reads codes above 3
  // as 3. A file that is missing or whose section is damaged raises level::tLevelFileError.
  void Load(int levelNumber, int centreX, int gameMode);
  // The same from the file's lines; `source` names the file in errors.
  void loadSection(const std::vector<std::string>& lines, std::string_view source, int centreX, int gameMode);
  void setGameScale();
  void setGameCentre(int centreX);

  // Fills the empty board cells with a random, playable arrangement: `patterns` near-match
  // patterns first (giving up after `maxTries` tries), then kinds that make no run.
  void Build(int patterns, int maxTries, int allowOnLocked, int refreshHits);
  // The build of the level's start and of every retry: Build(fillAttempts, 1000, 1, 1), a new
  // random board each time.
  void buildLevel();
  bool addPattern(int x, int y, int patternIndex, int kind, int allowOnLocked);
  int anyMatches() const;
  bool canTileGoAt(int x, int y, int kind) const;
  bool validSquare(int x, int y, int needsTile) const;
  bool isLocked(int x, int y) const;
  void recountTiles();
  // Direction 1 up, 2 down, 4 left, 8 right; any other ends the program.
  bool tileCheck(int x, int y, int direction, int distance) const;
  bool checkNeighbouringTiles(int x, int y) const;

  // Matching, removal and refill.
  bool checkForMatches(int x, int y);
  void removeFlaggedTiles();
  void fillBlanks(int force);
  int countBlanksBelow(int x, int y) const;
  float findHighestFallingTile(int x, int y) const;

  // Motion and the cells' look.
  void swapTiles(int x1, int y1, int x2, int y2, int animate);
  void update();
  bool anyTilesMoving() const;
  void refreshCollisionLayer();
  void deselectAll();
  void lockBoard();

  // Hides groats on random board cells: trunc(cells x groatpercent) of them, colours from the bag
  // that groatbias (1..10) gives. Out-of-range settings are clamped, so this always ends.
  void addGroats();

  // Idle hints: due when the level is played, a match has been made and more than 200 ticks of
  // the 10 Hz frameTimer (`ticks`) have passed since the last one.
  static constexpr int IDLE_HINT_TICKS = 200;
  bool idleHintDue(int ticks) const;
  // A random move of the list for the hint stars (none when the list is empty).
  std::optional<tValidMoveData> pickHintMove() const;
  // Whether any board-area cell is chained, double-chained or enchanted.
  void checkTileTypes(bool& chained, bool& doubleChained, bool& enchanted) const;

  // The board has no move, nothing moves and the level is played: time for the automatic shuffle.
  bool noMovesLeft() const;
  // Whether any arrangement of the unlocked tiles could give a move. When it is false, shuffling
  // cannot help, however often it is done.
  bool moveCanExist() const;

  // Puts the board back for a retry: every board-area cell gets `statuses` (row by row), its tile
  // goes, it sits at home with no speed, flag, groat or glow; the motion lists, the selection,
  // `refreshNeeded` and `lastMoveTime` are cleared.
  void resetForRetry(const std::vector<int>& statuses);
  std::vector<int> statuses() const;

  // A random kind that may stand at (x, y) without completing a run. With fewer than five kinds
  // every kind may be forbidden; the draws then stop after a bound and keep the last.
  int drawKindFor(int x, int y);
  bool isBoardCell(int x, int y) const;
  tTile* cellAt(int x, int y);
  // Gives every empty board cell a kind in place, rows from the top.
  void fillInPlace();

 private:
  // The border flags of the cells outside the board, then the border pieces around the grid.
  void addBorders();
  // addPattern with whether the board held a run before, which the planting cannot change.
  bool plantPattern(int x, int y, int patternIndex, int kind, int allowOnLocked, bool runBefore);
  // Whether a run of three passes through (x, y).
  bool runThrough(int x, int y) const;

  tBoardEvents* events_;
};

// Checks the match-three values of a level: the kinds ITEMS lists, with image numbers of 1 to 10. Raises
// level::tLevelFileError naming `source`.
void checkMatchThreeParameters(const level::tMatchThreeParameters& parameters, std::string_view source);

}  // namespace matchthree
