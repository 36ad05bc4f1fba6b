#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "games/matchthree/board.h"
#include "games/matchthree/board_store.h"
#include "games/matchthree/board_test_support.h"
#include "platform/hit_test.h"
#include "platform/random.h"

namespace matchthree {
namespace {

using testing::kindsOf;
using testing::loadRows;
using testing::RecordingEvents;
using testing::setKinds;

class MatchThreePointer : public ::testing::Test {
 protected:
  void SetUp() override {
    loadRows(board, {"1 1 1 1", "1 1 1 1", "1 1 3 1"});
    setKinds(board, {"abcd", "cdab", "abcd"});
    board.refreshCollisionLayer();
  }
  void TearDown() override { platform::clearHitLayers(LAYER_PLAY); }

  // One logic step of the board with the pointer on cell (x, y) (or off the board for -1).
  void step(int x, int y, bool down, bool click) {
    tPointerInput in;
    if (x >= 0) {
      in.x = board.grid(x, y).targetX;
      in.y = board.grid(x, y).targetY;
    } else {
      in.x = in.y = 5;
    }
    in.leftDown = down;
    in.leftClicked = click;
    board.mouse.check(board, in);
    board.swappedTiles.Update();
    board.fillBlanks(0);
    board.update();
  }
  void click(int x, int y) {
    step(x, y, true, true);
    step(x, y, false, false);
  }
  std::pair<int, int> selection() const { return {board.mouse.selectedX, board.mouse.selectedY}; }

  RecordingEvents events;
  tMatchThreeBoard board{&events};
};

TEST_F(MatchThreePointer, ClickingSelectsDeselectsAndMovesTheSelection) {
  click(0, 0);
  EXPECT_EQ(selection(), std::pair(0, 0));
  EXPECT_EQ(events.selects, 1);  // the glow crossed 0 in the click's step
  EXPECT_EQ(events.clicks, 1);
  click(0, 0);
  EXPECT_EQ(selection(), std::pair(-1, -1));
  EXPECT_EQ(events.deselects, 1);
  click(0, 0);
  click(2, 1);  // two columns away: the selection moves
  EXPECT_EQ(selection(), std::pair(2, 1));
  click(3, 2);  // a diagonal neighbour: the selection moves too
  EXPECT_EQ(selection(), std::pair(3, 2));
  click(2, 2);  // a chained tile: never selected, and the selection drops
  EXPECT_EQ(selection(), std::pair(-1, -1));
  click(2, 2);
  EXPECT_EQ(selection(), std::pair(-1, -1));
  EXPECT_EQ(board.grid(2, 2).mouseHighlightTargetAlpha, 0);
  EXPECT_EQ(board.grid(2, 2).targetHighlightAmount, 0);
  click(1, 1);
  step(-1, -1, true, true);  // clicking off the board drops it
  EXPECT_EQ(selection(), std::pair(-1, -1));
  EXPECT_EQ(events.swaps, 0);
}

TEST_F(MatchThreePointer, ClickingOrDraggingOntoANeighbourSwaps) {
  click(0, 0);
  click(1, 0);
  EXPECT_EQ(events.swaps, 1);
  EXPECT_EQ(kindsOf(board)[0], "bacd");
  EXPECT_EQ(selection(), std::pair(-1, -1));
  ASSERT_TRUE(testing::settle(board));
  EXPECT_EQ(kindsOf(board)[0], "abcd");  // no run: the tiles travelled back

  step(0, 1, true, true);   // press on (0, 1) ...
  step(0, 0, true, false);  // ... and drag onto (0, 0)
  EXPECT_EQ(events.swaps, 2);
  EXPECT_EQ(board.grid(0, 0).img, 2);
}

// The swaps the rules allow beside those they forbid, each from the fresh board: click `from`, then
// click `to`. Row 3 is plain, 1 1 3 1: the cell (2, 2) is chained.
TEST_F(MatchThreePointer, AllowedAndForbiddenSwaps) {
  struct Row {
    const char* what;
    int fromX, fromY, toX, toY;
    bool swaps;
  };
  const Row rows[] = {
      {"the right neighbour", 0, 0, 1, 0, true},   {"the left neighbour", 1, 0, 0, 0, true},
      {"the neighbour below", 0, 0, 0, 1, true},   {"the neighbour above", 0, 1, 0, 0, true},
      {"two columns along", 0, 0, 2, 0, false},    {"two rows down", 0, 0, 0, 2, false},
      {"a diagonal neighbour", 0, 0, 1, 1, false}, {"onto a chained neighbour", 1, 2, 2, 2, false},
      {"from a chained cell", 2, 2, 3, 2, false},  {"the same cell twice", 0, 0, 0, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SetUp();
    board.mouse = {};
    events.swaps = 0;
    click(r.fromX, r.fromY);
    click(r.toX, r.toY);
    EXPECT_EQ(events.swaps, r.swaps ? 1 : 0);
    ASSERT_TRUE(testing::settle(board));
  }
}

TEST_F(MatchThreePointer, NoSwapStartsWhileOneTravelsOrWithATileInMotion) {
  click(0, 0);
  click(1, 0);
  ASSERT_EQ(events.swaps, 1);
  click(3, 0);
  click(3, 1);  // the first swap is still travelling out
  EXPECT_EQ(events.swaps, 1);
  ASSERT_TRUE(testing::settle(board));
  // A cell that is falling cannot take part either.
  board.grid(3, 1).actualY -= 60;
  board.swappedTiles.addFallingTile(board.grid(3, 1));
  click(3, 0);
  click(3, 1);
  EXPECT_EQ(events.swaps, 1);
  board.swappedTiles.clear();
  board.grid(3, 0).actualY -= 60;
  board.swappedTiles.addFallingTile(board.grid(3, 0));
  board.mouse.selectedX = 3;
  board.mouse.selectedY = 0;
  click(3, 1);  // the selected tile is falling
  EXPECT_EQ(events.swaps, 1);
}

TEST(MatchThreeMotion, SwapSpeedsFollowTheBoardScaleAndAFailedSwapComesBack) {
  tMatchThreeBoard board;
  std::vector<std::string> rows(11, "1 1 1 1 1 1 1 1 1 1 1 1 1");
  loadRows(board, rows);
  ASSERT_DOUBLE_EQ(board.xScale, 0.625);
  platform::seedRandom(8);
  board.Build(0, 0, 1, 0);
  auto start = kindsOf(board);
  int x = 0;  // a swap that makes no run
  auto listed = [&](int sx) {
    for (const auto& m : board.validMoves.list)
      if (m.startY == 4 && m.endY == 4 && std::min(m.startX, m.endX) == sx && std::max(m.startX, m.endX) == sx + 1)
        return true;
    return false;
  };
  while (listed(x)) ++x;
  board.swapTiles(x, 4, x + 1, 4, 1);
  board.swappedTiles.Update();
  EXPECT_FLOAT_EQ(board.grid(x, 4).xSpeed, -0.3125f);
  EXPECT_FLOAT_EQ(board.grid(x + 1, 4).xSpeed, 0.3125f);
  float top = 0;
  int steps = 0;
  while (board.anyTilesMoving() && steps++ < 200) {
    board.swappedTiles.Update();
    top = std::max(top, std::abs(board.grid(x, 4).xSpeed));
  }
  EXPECT_FLOAT_EQ(top, 3.75f);
  EXPECT_EQ(kindsOf(board), start);
  EXPECT_FLOAT_EQ(board.grid(x, 4).actualX, board.grid(x, 4).targetX);

  // Falling tiles accelerate to twice the swap speed; tiles landing together make one sound.
  RecordingEvents events;
  board.setEvents(&events);
  for (int cx = 0; cx < board.Width; ++cx)
    for (int cy = 5; cy < 11; ++cy) board.grid(cx, cy).img = -1;
  board.fillBlanks(0);
  float fall = 0;
  while (!board.swappedTiles.fallingTiles.empty()) {
    board.swappedTiles.Update();
    for (const tTile* t : board.swappedTiles.fallingTiles) fall = std::max(fall, t->ySpeed);
  }
  EXPECT_FLOAT_EQ(fall, 7.5f);
  EXPECT_EQ(events.landings, 1);
}

TEST(MatchThreeRetry, TheStartStatusesComeBackUnderANewBoardWithNothingLeftInMotion) {
  platform::seedRandom(2024);
  RecordingEvents events;
  tMatchThreeBoard board(&events);
  loadRows(board, {"1 1 1 1 1 1", "1 3 2 2 4 1", "1 5 1 1 2 1", "1 1 1 1 1 1", "1 1 1 1 1 1"});
  board.fillAttempts = 6;
  board.groatpercent = 0.3f;
  board.groatbias = 4;
  board.buildLevel();
  board.addGroats();
  struct Hooks : tMatchThreeRetryHooks {
    tMatchThreeBoard* board = nullptr;
    void afterBuild() override { board->addGroats(); }
  } hooks;
  hooks.board = &board;
  tStore_MatchThree store(board, &hooks);
  auto startKinds = kindsOf(board);
  auto startStatuses = board.statuses();
  std::vector<int> startGroats;
  for (const tTile* t : board.tileList) startGroats.push_back(t->groatColor);

  // Play a little: moves that clear, then leave a swap travelling, a flag set and a selection.
  for (int i = 0; i < 4 && !board.validMoves.list.empty(); ++i) {
    auto m = board.validMoves.list.front();
    board.swapTiles(m.startX, m.startY, m.endX, m.endY, 1);
    ASSERT_TRUE(testing::settle(board));
  }
  board.swapTiles(0, 3, 1, 3, 1);
  board.swappedTiles.Update();
  board.grid(5, 4).removalFlag = 1;
  board.refreshNeeded = 1;
  board.mouse.selectedX = 2;
  board.mouse.selectedY = 2;
  board.lastMoveTime = 40;
  platform::randomIntBetween(0, 100);  // the generator has moved on

  store.Reset();
  // The blocks and chains of the start, under new random tiles and newly hidden groats.
  EXPECT_EQ(board.statuses(), startStatuses);
  const auto retryKinds = kindsOf(board);
  EXPECT_NE(retryKinds, startKinds);
  for (const std::string& row : retryKinds) EXPECT_EQ(row.find('.'), std::string::npos) << row;
  EXPECT_EQ(board.anyMatches(), 0);
  EXPECT_FALSE(board.validMoves.list.empty());
  std::vector<int> groats;
  for (const tTile* t : board.tileList) groats.push_back(t->groatColor);
  EXPECT_NE(groats, startGroats);
  EXPECT_EQ(std::count(groats.begin(), groats.end(), GROAT_NONE),
            std::count(startGroats.begin(), startGroats.end(), GROAT_NONE));
  EXPECT_FALSE(board.anyTilesMoving());
  EXPECT_EQ(board.refreshNeeded, 0);
  EXPECT_EQ(board.mouse.selectedX, -1);
  EXPECT_EQ(board.lastMoveTime, -1);
  for (const tTile* t : board.tileList) {
    EXPECT_EQ(t->removalFlag, 0);
    EXPECT_EQ(t->xSpeed, 0);
    EXPECT_EQ(t->actualX, t->targetX);
    EXPECT_EQ(t->actualY, t->targetY);
  }
  // Steps after the retry leave the fresh board as it is.
  for (int i = 0; i < 60; ++i) {
    board.swappedTiles.Update();
    board.fillBlanks(0);
    board.update();
  }
  EXPECT_EQ(kindsOf(board), retryKinds);
  EXPECT_EQ(board.remainingTiles, 6);
}

}  // namespace
}  // namespace matchthree
