/*
 * Checks the board's rules on small hand-built boards: which runs checkForMatches flags, how
 * removeFlaggedTiles peels statuses, where fillBlanks drops and queues tiles, that countMoves
 * agrees with a brute-force search, and when idle hints fall due. Each case builds a fresh board
 * from status code rows and kind letters. RecordingEvents counts what the board reports, and
 * seeded random keeps refills and builds repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "games/matchthree/board.h"
#include "games/matchthree/board_test_support.h"
#include "platform/random.h"

namespace matchthree {
namespace {

using testing::kindsOf;
using testing::loadRows;
using testing::RecordingEvents;
using testing::setKinds;

// One string per row, top row first, with X for a flagged cell, so whole boards compare at once.
std::vector<std::string> flagsOf(const tMatchThreeBoard& board) {
  std::vector<std::string> rows;
  for (int y = 0; y < board.Height; ++y) {
    std::string row;
    for (int x = 0; x < board.Width; ++x) row += board.grid(x, y).removalFlag ? 'X' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(MatchThreeMatching, RunsThroughACellAreFlagged) {
  struct Case {
    std::vector<std::string> kinds;
    int x, y;
    std::vector<std::string> flags;
  };
  // Example, the T case checked at (2,0): the horizontal arms give 1 + 1 + 1 and the vertical 0 +
  // 2 + 1. Both lines reach three, yet one matchFound event is expected.
  const Case cases[] = {
      {{"aaab.", "bcdef", "cdefb"}, 1, 0, {"XXX..", ".....", "....."}},  // three
      {{"aaaab", "bcdef", "cdefb"}, 0, 0, {"XXXX.", ".....", "....."}},  // four
      {{"aaaaa", "bcdef", "cdefb"}, 4, 0, {"XXXXX", ".....", "....."}},  // five from the end
      {{"aaabc", "adefb", "acdef"}, 0, 0, {"XXX..", "X....", "X...."}},  // L through the corner
      {{"baaab", "cdaef", "cdabf"}, 2, 0, {".XXX.", "..X..", "..X.."}},  // T
      {{"aabcd", "bcdef", "cdefb"}, 0, 0, {".....", ".....", "....."}},  // two only
  };
  for (const Case& c : cases) {
    RecordingEvents events;
    tMatchThreeBoard board(&events);
    loadRows(board, {"1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1"});
    setKinds(board, c.kinds);
    // A check finds a run exactly when some cell is expected flagged.
    bool any = c.flags != std::vector<std::string>{".....", ".....", "....."};
    EXPECT_EQ(board.checkForMatches(c.x, c.y), any) << c.kinds[0];
    EXPECT_EQ(flagsOf(board), c.flags) << c.kinds[0];
    EXPECT_EQ(board.refreshNeeded, any ? 1 : 0);
    EXPECT_EQ(events.matches, any ? 1 : 0);
  }
}

TEST(MatchThreeMatching, ATravellingSwapAndAnEndedLevelStopRuns) {
  RecordingEvents events;
  tMatchThreeBoard board(&events);
  loadRows(board, {"1 1 1 1 1"});
  setKinds(board, {"aaaab"});
  board.swappedTiles.addNewPair(board.grid(2, 0), board.grid(3, 0));
  EXPECT_FALSE(board.checkForMatches(0, 0));  // (2,0) is in a swap: the run is two long
  board.swappedTiles.clear();
  // Setting the events' status ends the level for the board, so the check returns before
  // lastMoveTime is stamped.
  events.status = 2;
  EXPECT_FALSE(board.checkForMatches(0, 0));
  EXPECT_EQ(board.lastMoveTime, -1);
}

TEST(MatchThreeRemoval, EachStatusLosesOneLayer) {
  struct Case {
    int status;
    int groat;
    int statusAfter;
    bool tileStays;
    int remainingDrop;
    int paidGroat;  // groat reported with the cleared tile; the cell keeps its groat when unpaid
  };
  // Codes 1 and 2 lose their tile; 2 drops to 1 and counts against remainingTiles. Codes 3 to 5
  // keep the tile and lose one level. -2 in paidGroat marks these layered cases, which are checked
  // through brokenLayers instead.
  const Case cases[] = {
      {1, GROAT_SILVER, 1, false, 0, GROAT_SILVER},  // reported, but a plain cell's groat stays
      {2, GROAT_SILVER, 1, false, 1, GROAT_SILVER},
      {3, GROAT_NONE, 2, true, 0, -2},
      {4, GROAT_NONE, 3, true, 0, -2},
      {5, GROAT_NONE, 4, true, 0, -2},
  };
  for (const Case& c : cases) {
    RecordingEvents events;
    tMatchThreeBoard board(&events);
    loadRows(board, {"1 1 1"});
    setKinds(board, {"aaa"});
    tTile& cell = board.grid(1, 0);
    cell.status = c.status;
    cell.groatColor = c.groat;
    // The status was set by hand, so the remaining count is redone before it is read.
    board.recountTiles();
    int remaining = board.remainingTiles;
    // Row aaa checked at (0,0) flags all three cells, the one under test among them.
    ASSERT_TRUE(board.checkForMatches(0, 0));
    board.removeFlaggedTiles();
    EXPECT_EQ(cell.status, c.statusAfter) << c.status;
    EXPECT_EQ(cell.img >= 0, c.tileStays) << c.status;
    EXPECT_EQ(cell.removalFlag, 0);
    EXPECT_EQ(board.remainingTiles, remaining - c.remainingDrop) << c.status;
    EXPECT_EQ(board.grid(0, 0).img, -1);
    EXPECT_EQ(events.removalEvents, 1);
    if (c.paidGroat == -2) {
      EXPECT_EQ(events.brokenLayers, std::vector<int>{c.status});
    } else {
      EXPECT_EQ(events.clearedGroats[1], c.paidGroat);
      EXPECT_EQ(cell.groatColor, c.status == 1 ? c.groat : GROAT_NONE) << c.status;
    }
    EXPECT_EQ(board.refreshNeeded, 0);
  }
}

TEST(MatchThreeRemoval, NothingHappensOnceTheLevelIsOver) {
  RecordingEvents events;
  tMatchThreeBoard board(&events);
  // Three block cells, so remainingTiles starts at 3 and must stay there.
  loadRows(board, {"2 2 2"});
  setKinds(board, {"aaa"});
  board.checkForMatches(0, 0);
  events.status = 1;
  board.removeFlaggedTiles();
  EXPECT_EQ(kindsOf(board), std::vector<std::string>{"aaa"});
  EXPECT_EQ(board.remainingTiles, 3);
}

TEST(MatchThreeRefill, TilesNeverFallThroughHolesOrLockedCells) {
  platform::seedRandom(3);
  tMatchThreeBoard board;
  // Column 0: a tile above a hole; column 1: a locked tile over an emptied cell.
  loadRows(board, {"1 1 1", "0 3 1", "1 1 1", "1 1 1"});
  setKinds(board, {"abc", ".de", ".ab", "ecd"});
  board.grid(0, 2).img = -1;
  board.grid(1, 2).img = -1;
  board.grid(1, 3).img = -1;
  // In column 0, a stays on row 0 because the hole on row 1 ends countBlanksBelow. (0,2) queues
  // one height above its own target, because the walk up stops at the hole. In column 1, the two
  // blanks under the locked d fill bottom first.
  board.fillBlanks(0);
  EXPECT_EQ(board.grid(0, 0).img, 0);  // stayed above the hole
  EXPECT_FALSE(board.swappedTiles.isFalling(board.grid(0, 0)));
  EXPECT_EQ(board.grid(1, 1).img, 3);  // the locked tile stays
  // New tiles under the locked tile start over it, queued one cell height apart, bottom first.
  const tTile& low = board.grid(1, 3);
  const tTile& high = board.grid(1, 2);
  float h = static_cast<float>(64 * board.yScale);
  EXPECT_FLOAT_EQ(low.actualY, high.targetY - h);
  EXPECT_FLOAT_EQ(high.actualY, low.actualY - h);
  EXPECT_FLOAT_EQ(board.grid(0, 2).actualY, board.grid(0, 2).targetY - h);
  // Afterwards every available cell holds a tile and no hole does.
  for (const tTile* t : board.tileList) EXPECT_EQ(t->available != 0, t->img >= 0);
  EXPECT_EQ(low.alpha, 0);
  // Only the three new tiles fall; no tile dropped.
  EXPECT_EQ(board.swappedTiles.fallingTiles.size(), 3u);
}

TEST(MatchThreeRefill, TilesDropIntoGapsAndNewOnesQueueAboveTheHighest) {
  platform::seedRandom(11);
  tMatchThreeBoard board;
  loadRows(board, {"1 1", "1 1", "1 1", "1 1"});
  setKinds(board, {"ab", "ba", "..", "ab"});
  // Bottom up, ba drops from row 1 to row 2 first, then ab from row 0 to row 1, leaving row 0 for
  // new tiles.
  board.fillBlanks(0);
  EXPECT_EQ(kindsOf(board)[2], "ba");  // the tiles above dropped one row
  EXPECT_EQ(kindsOf(board)[3], "ab");
  const tTile& dropped = board.grid(0, 2);
  EXPECT_FLOAT_EQ(dropped.actualY, board.grid(0, 1).targetY);  // drawn from where it was
  // The new tiles of the top rows start above the highest drawn tile of the column.
  float h = static_cast<float>(64 * board.yScale);
  EXPECT_FLOAT_EQ(board.grid(0, 1).actualY, board.grid(0, 0).targetY);
  // Column 0's highest drawn point is the tile still drawn at row 0, so the new tile starts one
  // height above it.
  EXPECT_FLOAT_EQ(board.grid(0, 0).actualY, board.grid(0, 0).targetY - h);
}

TEST(MatchThreeRefill, ATileDroppedAgainWhileFallingIsListedOnceAndKeepsItsPlace) {
  platform::seedRandom(12);
  tMatchThreeBoard board;
  loadRows(board, {"1", "1", "1", "1", "1"});
  setKinds(board, {"a", "b", ".", "c", "d"});
  board.fillBlanks(0);  // a and b fall one row; a new tile comes in at the top
  // Two steps leave the tiles midway and still listed as falling.
  board.swappedTiles.Update();
  board.swappedTiles.Update();
  tTile& b = board.grid(0, 2);
  ASSERT_TRUE(board.swappedTiles.isFalling(b));
  float drawn = b.actualY;
  board.grid(0, 3).img = -1;  // the cell below it empties while it still falls
  // b drops again, from row 2 to row 3. It keeps its drawn height, and its old falling entry is
  // removed.
  board.fillBlanks(0);
  tTile& moved = board.grid(0, 3);
  EXPECT_EQ(moved.img, 1);
  EXPECT_FLOAT_EQ(moved.actualY, drawn);
  int listed = 0;
  for (const tTile* t : board.swappedTiles.fallingTiles) listed += (t == &moved);
  EXPECT_EQ(listed, 1);
  // Each tile appears at most once in the falling list.
  std::set<const tTile*> unique(board.swappedTiles.fallingTiles.begin(), board.swappedTiles.fallingTiles.end());
  EXPECT_EQ(unique.size(), board.swappedTiles.fallingTiles.size());
  EXPECT_TRUE(testing::settle(board));
}

TEST(MatchThreeRefill, CascadesSettleIntoAFullRunFreeBoard) {
  for (int seed = 1; seed <= 10; ++seed) {
    platform::seedRandom(seed);
    RecordingEvents events;
    tMatchThreeBoard board(&events);
    // A ring of blocks around a chained cell, a hole and more blocks.
    loadRows(board, {"1 1 1 1 1 1", "1 2 2 2 2 1", "1 2 3 0 2 1", "1 2 2 2 2 1", "1 1 1 1 1 1"});
    board.Build(6, 1000, 1, 0);
    for (int move = 0; move < 5 && !board.validMoves.list.empty(); ++move) {
      tValidMoveData m = board.validMoves.list.front();
      board.swapTiles(m.startX, m.startY, m.endX, m.endY, 1);
      ASSERT_TRUE(testing::settle(board)) << seed;
      EXPECT_EQ(board.anyMatches(), 0) << seed;
      int blocks = 0;
      // After every cascade, remainingTiles must equal the available cells still above status 1.
      for (const tTile* t : board.tileList) blocks += t->available && t->status > 1;
      EXPECT_EQ(board.remainingTiles, blocks);
    }
  }
}

// Every swap of two orthogonal unlocked tiles that makes a run, found by trying them all.
std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> bruteForceMoves(tMatchThreeBoard& b) {
  std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> moves;
  auto runThrough = [&](int x, int y) {
    int k = b.grid(x, y).img;
    auto same = [&](int cx, int cy) { return b.validSquare(cx, cy, 1) && b.grid(cx, cy).img == k; };
    for (int dir = 0; dir < 2; ++dir) {
      int dx = dir == 0, dy = dir == 1, n = 1;
      for (int i = 1; same(x - i * dx, y - i * dy); ++i) ++n;
      for (int i = 1; same(x + i * dx, y + i * dy); ++i) ++n;
      if (n >= 3) return true;
    }
    return false;
  };
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x)
      for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        int x2 = x + dx, y2 = y + dy;
        if (!b.validSquare(x2, y2, 1) || !b.validSquare(x, y, 1) || !b.isBoardCell(x, y) || !b.isBoardCell(x2, y2) ||
            b.isLocked(x, y) || b.isLocked(x2, y2))
          continue;
        // Kinds are swapped in place and swapped back, so the board is unchanged by the search.
        // runThrough counts runs of any length and ignores tiles in motion.
        std::swap(b.grid(x, y).img, b.grid(x2, y2).img);
        if (runThrough(x, y) || runThrough(x2, y2)) moves.insert({{x, y}, {x2, y2}});
        std::swap(b.grid(x, y).img, b.grid(x2, y2).img);
      }
  return moves;
}

TEST(MatchThreeMoves, TheMoveListHoldsEveryMoveAndNoOther) {
  for (int seed = 1; seed <= 40; ++seed) {
    platform::seedRandom(seed * 31);
    tMatchThreeBoard board;
    loadRows(board, {"1 1 1 1 1 1 0", "1 3 1 1 4 1 1", "1 1 0 1 1 5 1", "1 1 1 2 2 1 1", "0 1 1 1 1 1 1"});
    board._m3numberoftiles = 4;
    board.Build(seed % 7, 1000, 1, 0);
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> listed;
    for (const auto& m : board.validMoves.list) {
      EXPECT_FALSE(board.isLocked(m.startX, m.startY));
      EXPECT_FALSE(board.isLocked(m.endX, m.endY));
      EXPECT_EQ(std::abs(m.startX - m.endX) + std::abs(m.startY - m.endY), 1);
      auto a = std::pair{m.startX, m.startY}, b = std::pair{m.endX, m.endY};
      // Listed moves are directed; ordering the two cells makes a move and its reverse compare
      // equal to the brute-force pair.
      listed.insert(a < b ? std::pair{a, b} : std::pair{b, a});
    }
    EXPECT_EQ(listed, bruteForceMoves(board)) << seed;
  }
}

TEST(MatchThreeMoves, ShapesAndLockedTiles) {
  struct Case {
    std::vector<std::string> codes;
    std::vector<std::string> kinds;
    std::size_t moves;
  };
  // Example, second case: the pair aa at (0,1),(1,1) targets (2,1), and the a above and the a
  // below each give a move. Those two a's also make a gap at (2,1) that the pair's (1,1) fills, a
  // third move.
  const Case cases[] = {
      {{"1 1 1 1", "1 1 1 1"}, {"aabc", "cdae"}, 1},  // pair and a diagonal third
      // thirds above and below the target; they also make a gap shape for the pair's second tile
      {{"1 1 1 1", "1 1 1 1", "1 1 1 1"}, {"bcad", "aaed", "bcae"}, 3},
      {{"1 1 1", "1 1 1"}, {"aba", "cad"}, 1},  // gap shape
      {{"1 1 1", "1 3 1"}, {"aba", "cad"}, 0},  // the mover is chained
      {{"1 4 1", "1 1 1"}, {"aba", "cad"}, 0},  // the target is locked
  };
  for (const Case& c : cases) {
    tMatchThreeBoard board;
    loadRows(board, c.codes);
    setKinds(board, c.kinds);
    board.validMoves.countMoves();
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> listed;
    for (const auto& m : board.validMoves.list) listed.insert({{m.startX, m.startY}, {m.endX, m.endY}});
    EXPECT_EQ(listed.size(), c.moves) << c.kinds[0];
  }
}

TEST(MatchThreeHints, IdleHintsAndTileTypes) {
  RecordingEvents events;
  tMatchThreeBoard board(&events);
  loadRows(board, {"1 1 1 3", "1 1 5 1"});
  // The only move is (1,1) onto (1,0), filling the gap between the a's of row 0, so the random
  // hint pick is certain.
  setKinds(board, {"abac", "cadb"});
  board.validMoves.countMoves();
  EXPECT_FALSE(board.idleHintDue(10000));  // no match yet in this level
  board.lastMoveTime = 50;
  EXPECT_FALSE(board.idleHintDue(250));
  // lastMoveTime 50 plus the delay is 250 and the check is strict, so 250 is not yet due and 251
  // is.
  EXPECT_TRUE(board.idleHintDue(251));
  events.status = 1;
  EXPECT_FALSE(board.idleHintDue(251));
  auto hint = board.pickHintMove();
  ASSERT_TRUE(hint);
  EXPECT_EQ(std::tuple(hint->startX, hint->startY, hint->endX, hint->endY), std::tuple(1, 1, 1, 0));
  bool chained, doubleChained, enchanted;
  board.checkTileTypes(chained, doubleChained, enchanted);
  // Codes 3 and 5 in the rows make chained and enchanted true; no cell has the double-chained
  // status.
  EXPECT_TRUE(chained);
  EXPECT_FALSE(doubleChained);
  EXPECT_TRUE(enchanted);
}

}  // namespace
}  // namespace matchthree
