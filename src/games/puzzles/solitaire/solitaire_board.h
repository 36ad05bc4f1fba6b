#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_sections.h"
#include "platform/image.h"

namespace level {
struct tSolitaireParameters;
}
namespace ui {
class tScreenFader;
}

namespace solitaire {

// Hole statuses.
inline constexpr int HOLE_NONE = 0;
inline constexpr int HOLE_PEG = 1;
inline constexpr int HOLE_EMPTY = 2;

// Help events of the peg board.
inline constexpr int HELP_PEG_LANDINGS = 451;
inline constexpr int HELP_PEG_NO_LANDING = 452;
inline constexpr int HELP_PEG_JUMPED = 453;

// One position of the board.
struct tSolitaireHole {
  int holeFrame = 0;
  int x = 0, y = 0;
  int actualX = 0, actualY = 0;
  int status = HOLE_NONE;
  float highlightAlpha = 0;
  float targetHighlightAlpha = 0;
  float validDropAlpha = 0;
  float validDropTargetAlpha = 0;
  int dropRed = 0, dropGreen = 0, dropBlue = 0;
};

// One possible jump: the jumping peg's hole and its landing hole.
struct tSolitaireValidMove {
  int startX = 0, startY = 0, endX = 0, endY = 0;
  bool operator==(const tSolitaireValidMove&) const = default;
};

// Removed pegs shrinking and fading away.
class tDeadSolitairePegs {
 public:
  struct tDeadSolitairePeg {
    float x = 0, y = 0, scale = 0, alpha = 0;
  };
  std::vector<tDeadSolitairePeg> list;
  void add(int x, int y, float scale);
  void update();
  void draw(const platform::ImagePtr& imgPeg, float alpha) const;
};

// What the board tells the level screen that owns it.
class tSolitaireEvents {
 public:
  virtual ~tSolitaireEvents() = default;
  virtual int playStatus() const { return 0; }
  virtual int pegsRequired() const { return 0; }
  virtual void levelComplete() {}
  virtual void updatePegCounter() {}
  // "sndPickup", "sndDrop", "sndCancel" or "sndError".
  virtual void playSound(const char* /*field*/, float /*volume*/, float /*rate*/) {}
  virtual void setProgress(int /*percent*/) {}
  // A jump was made: the candle lights on the first one, and the help hears of it.
  virtual void pegJumped() {}
  virtual void fireHelp(int /*id*/) {}
};

class tSolitaireBoard;

// The player's hand: picks a peg up, shows where it may land and puts it down.
class tSolitaireMouseHandler {
 public:
  struct Held {
    int x = 0, y = 0;
  };
  std::shared_ptr<Held> pegHeld;              // the hole the peg in the hand came from
  const tSolitaireHole* mouseOver = nullptr;  // the peg under the pointer

  // One logic step with the pointer at (x, y) in virtual units; `clicked` when the left button was
  // pressed in this step.
  void mouseCheck(tSolitaireBoard& board, float x, float y, bool clicked);
  void calcValidDrops(tSolitaireBoard& board);
  void clearValidDrops(tSolitaireBoard& board);
  // A legal landing hole for the peg from (fromX, fromY), or its own hole.
  bool validHole(const tSolitaireBoard& board, int fromX, int fromY, int toX, int toY) const;
  void drawPegHeld(const tSolitaireBoard& board, float x, float y, float faderAlpha) const;
};

// The peg board: the holes read from the level file, the jumps possible now, a jump, hover and drop
// highlights, drawing and the hit layer of the pegs that may be picked up.
class tSolitaireBoard {
 public:
  explicit tSolitaireBoard(tSolitaireEvents* events = nullptr);

  platform::ImagePtr imgBoard;
  platform::ImagePtr imgPeg;   // 0 standing, 1 lifted (and the hit shape), 2 hover glow, 3 drop sign
  platform::ImagePtr imgHole;  // 8 hole variants
  std::shared_ptr<ui::tScreenFader> fader;
  int boardX = 0, boardY = 0;
  int boardWidth = 0, boardHeight = 0;
  int boardType = 0;
  float boardScale = 0;
  float pegXScale = 0, pegYScale = 0;
  int xPos = 0, yPos = 0;
  tDeadSolitairePegs deadPegs;
  std::vector<tSolitaireValidMove> validMoveList;
  int pegsRemaining = 0;
  int startingPegs = 0;
  tSolitaireMouseHandler mouse;

  void setEvents(tSolitaireEvents* events);
  tSolitaireEvents& events() const { return *events_; }

  // The hole at [x, y]; none outside the board.
  tSolitaireHole* hole(int x, int y);
  const tSolitaireHole* hole(int x, int y) const;
  int status(int x, int y) const;

  // Takes the board's place and size from the level's parameters (checked first).
  void setParameters(const level::tSolitaireParameters& parameters);
  // Reads "leveldata/level<N>.bin"'s layout section; throws level::tLevelFileError for a damaged file.
  void Load(int levelNumber);
  // The same from the file's lines; `source` names the file in messages.
  void loadSection(const std::vector<std::string>& lines, std::string_view source);
  void loadGraphics();
  void setGameScale();
  void setGameCentre();
  // Clears the play hit layer, then, while a jump exists and the level is playing, registers the
  // pegs (mode 0) or the empty holes (mode 1).
  void refreshCollisionLayer(int mode);
  void countMovesLeft();
  void addValidMove(int startX, int startY, int endX, int endY);
  void removeAllPegs();
  // The peg between from and to is taken; may complete the level.
  void removePeg(int fromX, int fromY, int toX, int toY);
  void updateHighlights();
  // Every hole's status, column by column (the retry snapshot).
  std::vector<int> statuses() const;
  void setStatuses(const std::vector<int>& statuses);
  // Share of the work done in whole percent (100 when the start already meets the target).
  int progressPercent() const;

  void Draw() const;
  void drawPegCounterImage() const;

 private:
  tSolitaireEvents* events_;
  std::vector<tSolitaireHole> holes_;  // [x * boardHeight + y]
};

// Checks the level's board values; throws level::tLevelFileError naming `source`.
void checkSolitaireParameters(const level::tSolitaireParameters& parameters, std::string_view source);

}  // namespace solitaire
