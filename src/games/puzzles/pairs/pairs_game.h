#pragma once
#include <memory>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "games/puzzles/pairs/runes.h"
#include "games/puzzles/pairs/pairs_help.h"
#include "level/retry.h"
#include "games/puzzles/pairs/pairs_row.h"

namespace games {

class tLevelProgress;

// The rune pairs level: face-down tiles at the places the level file gives; the player turns two
// at a time, a pair with the same symbol stays up and glows, two different ones turn back after
// half a second. Won when fewer than two unmatched tiles are left, lost when the candle burns out.
// In timed play the first click on a tile lights the candle.
class tPairsGame : public tLevelFrame, public help::tPairsHelpView {
 public:
  tPairsGame();

  // Hover and click: the tile under the pointer, the click that turns it up.
  struct tPairsMouseHandler {
    int mouseOver = -1;  // index of the tile under the pointer, or -1
    void update(tPairsGame& game);
  };

  std::shared_ptr<tRunes> runes;
  tPairsMouseHandler mouse;
  std::shared_ptr<tLevelProgress> progress;

  void isLevelDone() override;
  void abortGame() override;
  void fireHelp(int id) const;
  // The tiles for the help system's highlight boxes (start event 420).
  help::tPairsHelpState helpState() const override;
  bool playing() const { return levelStatus == app::LEVEL_PLAYING; }

 protected:
  void checkParameters(const level::tLevelParameters& parameters) const override;
  void Load(int levelNumber) override;
  void buildLevel() override;
  std::shared_ptr<tStore> makeStore() override;
  void updateKind(int stage) override;
  void drawKind(int layer) override;
  void onLevelEnded() override;
  void refreshHitLayers() override;

 private:
  std::vector<tPairsLayout::Position> layout_;
};

// The retry snapshot: the layout is the snapshot; Reset turns every tile face down and deals anew.
class tStore_Pairs : public tStore {
 public:
  explicit tStore_Pairs(tPairsGame& game) : game_(game) {}
  void Reset() override;

 private:
  tPairsGame& game_;
};

// The checks of a level's pairs values against their ranges.
std::string checkPairsParameters(const level::tLevelParameters& parameters);

}  // namespace games
