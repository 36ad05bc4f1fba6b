/*
 * Snapshots the board's statuses on construction; Reset restores them, rebuilds the board between
 * the optional before and after hooks, and sets lastMoveTime to -1.
 */
#include "games/matchthree/board_store.h"

#include "games/matchthree/board.h"

namespace matchthree {

tStore_MatchThree::tStore_MatchThree(tMatchThreeBoard& board, tMatchThreeRetryHooks* hooks)
    : board_(board), hooks_(hooks) {
  backup();
}

void tStore_MatchThree::backup() { grid = board_.statuses(); }

void tStore_MatchThree::Reset() {
  board_.resetForRetry(grid);
  if (hooks_) hooks_->beforeBuild();
  board_.buildLevel();
  if (hooks_) hooks_->afterBuild();
  board_.lastMoveTime = -1;
}

}  // namespace matchthree
