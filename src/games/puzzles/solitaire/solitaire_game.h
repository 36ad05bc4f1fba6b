#pragma once
#include <memory>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "games/puzzles/solitaire/solitaire_board.h"
#include "games/puzzles/solitaire/solitaire_help.h"
#include "level/retry.h"
#include "games/puzzles/solitaire/solitaire_row.h"

namespace ui {
class tGUITextBox;
}

namespace games {

class tLevelProgress;

inline constexpr int HELP_SOLITAIRE_START = 450;

// The peg solitaire level: jump a peg over a neighbour into an empty hole in its row or column; the
// level is won once no more than the required pegs are left, and lost when no jump is left or the
// lit candle burns out. A counter shows the pegs still to remove, the gauge the share done.
class tSolitaireGame : public tLevelFrame, public solitaire::tSolitaireEvents, public help::tSolitaireHelpView {
 public:
  tSolitaireGame();
  ~tSolitaireGame() override;

  solitaire::tSolitaireBoard board;
  std::shared_ptr<tLevelProgress> progress;
  std::shared_ptr<ui::tGUITextBox> pegCounter;

  // Frame methods.
  void isLevelDone() override;
  void levelComplete() override;
  void levelFailed(int reason) override;

  void updatePegCounter() override;
  // What the help's peg highlights read: the holes, the jumps and the held peg.
  help::tSolitaireHelpState helpState() const override;
  std::string pegCounterText() const;

  // What the board tells the screen.
  int playStatus() const override { return tLevelFrame::levelStatus; }
  int pegsRequired() const override;
  void playSound(const char* field, float volume, float rate) override;
  void setProgress(int percent) override;
  void pegJumped() override;
  void fireHelp(int id) override;

 protected:
  void checkParameters(const level::tLevelParameters& parameters) const override;
  void Load(int levelNumber) override;
  void buildLevel() override;
  std::shared_ptr<tStore> makeStore() override;
  void updateKind(int stage) override;
  void drawKind(int layer) override;
  void onLevelEnded() override;
  void refreshHitLayers() override;
};

// The retry snapshot: every hole's status at the start.
class tStore_Solitaire : public tStore {
 public:
  explicit tStore_Solitaire(tSolitaireGame& game);
  std::vector<int> board;
  void Reset() override;

 private:
  void backup();  // the snapshot, taken by the constructor
  tSolitaireGame& game_;
};

}  // namespace games
