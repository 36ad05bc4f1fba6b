#pragma once
#include <vector>

#include "level/retry.h"

namespace matchthree {

class tMatchThreeBoard;

// What a retry asks of the level screen around the board's own reset: `beforeBuild` runs after
// the statuses are back and before the board is built again (spells, candle, time-trial clock);
// `afterBuild` right after the build (hidden groats, effects, outcome, fades, music, save...).
class tMatchThreeRetryHooks {
 public:
  virtual ~tMatchThreeRetryHooks() = default;
  virtual void beforeBuild() {}
  virtual void afterBuild() {}
};

// The retry snapshot of a match-three level: the statuses of the board-area cells when play
// starts. Reset puts them back, clears every tile, motion, flag and selection, and builds a new
// random board on them (new kinds; the hooks hide new groats after the build), so no attempt can
// be learnt by heart.
class tStore_MatchThree : public tStore {
 public:
  tStore_MatchThree(tMatchThreeBoard& board, tMatchThreeRetryHooks* hooks);
  std::vector<int> grid;  // statuses, row by row

  void Reset() override;

 private:
  void backup();  // the snapshot, taken by the constructor
  tMatchThreeBoard& board_;
  tMatchThreeRetryHooks* hooks_;
};

}  // namespace matchthree
