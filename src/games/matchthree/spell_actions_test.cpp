/*
 * Tests the spell actions, the potion shelf layout reader and the spell solver on small boards
 * built by the test support. Each test loads rows of codes, sets tile kinds from letter rows, then
 * applies one spell through `applySpell` with a recording `tSpellEffects`. It checks the kinds and
 * statuses left on the board, and checks that the selection is emptied and the board goes back to
 * swap mode. It also checks the cases where an action must wait and is not applied, and the
 * picking rules of `canTileBeClicked` and `tilesNeeded`.
 */
#include "games/matchthree/spell_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/matchthree/board_test_support.h"
#include "games/matchthree/potion_shelf.h"
#include "games/matchthree/spell_solver.h"
#include "platform/random.h"

namespace games {
namespace {

using matchthree::tMatchThreeBoard;
using matchthree::testing::kindsOf;
using matchthree::testing::loadRows;
using matchthree::testing::RecordingEvents;
using matchthree::testing::setKinds;

// One string per board row, each cell written as '0' plus its status, so rows compare directly
// with the expected status strings of the cases.
std::vector<std::string> statusesOf(const tMatchThreeBoard& board) {
  std::vector<std::string> rows;
  for (int y = 0; y < board.Height; ++y) {
    std::string row;
    for (int x = 0; x < board.Width; ++x) row += static_cast<char>('0' + board.grid(x, y).status);
    rows.push_back(row);
  }
  return rows;
}

// Records the name of each effect and sound field asked for; `hintFree` sets what `showHint`
// returns, so a test can make the Hint spell wait.
class CountingEffects : public tSpellEffects {
 public:
  std::vector<std::string> effects, sounds;
  bool hintFree = true;
  void effect(const char* name, float, float, float, bool) override { effects.emplace_back(name); }
  void sound(const char* field, float, float) override { sounds.emplace_back(field); }
  bool showHint(float, float) override { return hintFree; }
};

// One spell applied to a small fixed board: the kinds and statuses after it ('.' no tile).
TEST(MatchThreeSpells, EachSpellOnAFixedBoard) {
  // `codes` are the rows given to `loadRows`; in these cases each number shows again as that
  // cell's status in `statusesAfter` when the spell leaves the cell alone (the multi case keeps
  // its 3). `picked` is the selection in click order.
  struct Case {
    const char* what;
    int spell;
    std::vector<std::string> codes;
    std::vector<std::string> kinds;
    std::vector<ui::tCoords> picked;
    std::vector<std::string> kindsAfter;
    std::vector<std::string> statusesAfter;
  };
  // Swap example: picking (2,0) 'b' and (2,1) 'a' turns row 0 into "aaad", and the run of three
  // a's is removed, leaving "...d" and "cdbe". Light example: picks (3,0) and (0,0) clear both
  // ends, and the status-3 'c' between them becomes status 1 but keeps its kind.
  const Case cases[] = {
      {"vanish takes the tile",
       SPELL_VANISH,
       {"1 1 1 1", "1 2 1 1"},
       {"abcd", "cdab"},
       {{1, 1}},
       {"abcd", "c.ab"},
       {"1111", "1111"}},
      {"swap of two far tiles removes the run it makes",
       SPELL_SWAP,
       {"1 1 1 1", "1 1 1 1"},
       {"aabd", "cdae"},
       {{2, 0}, {2, 1}},
       {"...d", "cdbe"},
       {"1111", "1111"}},
      {"chainbreak takes the chain and the tile",
       SPELL_CHAINBREAK,
       {"1 4 1 1", "1 1 1 1"},
       {"abcd", "cdab"},
       {{1, 0}},
       {"a.cd", "cdab"},
       {"1111", "1111"}},
      {"enchantment takes the enchanted tile",
       SPELL_ENCHANTMENT,
       {"1 1 5 1", "1 1 1 1"},
       {"abcd", "cdab"},
       {{2, 0}},
       {"ab.d", "cdab"},
       {"1111", "1111"}},
      {"multi takes its kind but not a chained one",
       SPELL_MULTI,
       {"1 3 2 1", "1 1 1 1"},
       {"aaab", "cdab"},
       {{0, 0}},
       {".a.b", "cd.b"},
       {"1311", "1111"}},
      {"explode at a corner: neighbours in the grid, locks gone",
       SPELL_EXPLODE,
       {"1 3 1 1", "5 1 1 1"},
       {"abcd", "cdab"},
       {{0, 0}},
       {".bcd", "cdab"},
       {"1111", "1111"}},
      {"light along a row skips the hole",
       SPELL_LIGHT,
       {"2 0 3 1", "1 1 1 1"},
       {"a.cd", "cdab"},
       {{3, 0}, {0, 0}},
       {"..c.", "cdab"},
       {"1011", "1111"}},
      {"light down a column",
       SPELL_LIGHT,
       {"1 1 1 1", "1 1 2 1"},
       {"abcd", "cdab"},
       {{2, 0}, {2, 1}},
       {"ab.d", "cd.b"},
       {"1111", "1111"}},
  };
  for (const Case& c : cases) {
    RecordingEvents events;
    tMatchThreeBoard board(&events);
    loadRows(board, c.codes);
    setKinds(board, c.kinds);
    // Gold groats on the picked tiles let the check below see whether any groat of a taken tile
    // was paid out.
    for (const ui::tCoords& p : c.picked) board.grid(p.x, p.y).groatColor = matchthree::GROAT_GOLD;
    // The board is put in spell mode as it is during a cast; every case expects it back in swap
    // mode afterwards.
    board.SELECTION_MODE = tMatchThreeBoard::SELECTION_SPELL;
    std::vector<ui::tCoords> selection = c.picked;
    CountingEffects fx;
    // Level status and hint position keep their defaults of 0, so no action here has to wait.
    tSpellTarget target{board, selection, fx};
    EXPECT_TRUE(applySpell(c.spell, target)) << c.what;
    EXPECT_EQ(kindsOf(board), c.kindsAfter) << c.what;
    EXPECT_EQ(statusesOf(board), c.statusesAfter) << c.what;
    EXPECT_TRUE(selection.empty()) << c.what;
    EXPECT_EQ(board.SELECTION_MODE, tMatchThreeBoard::SELECTION_SWAP) << c.what;
    // The picked tiles lose their groats: none is paid for a tile a spell took.
    for (int groat : events.clearedGroats) EXPECT_NE(groat, matchthree::GROAT_GOLD) << c.what;
  }
}

TEST(MatchThreeSpells, SwapStripsBothGroatsAndShuffleKeepsThemOnlyForTheAutoShuffle) {
  RecordingEvents events;
  tMatchThreeBoard board(&events);
  loadRows(board, {"1 1 1 1 1", "1 1 1 1 1", "1 3 1 1 1"});
  // A 5x3 board with one status-3 tile at (1,2), used below as the chained tile.
  board._m3numberoftiles = 4;
  setKinds(board, {"abcde", "cdeab", "eabcd"});
  board.grid(0, 0).groatColor = board.grid(4, 2).groatColor = matchthree::GROAT_SILVER;
  std::vector<ui::tCoords> selection{{0, 0}, {4, 2}};
  CountingEffects fx;
  tSpellTarget swap{board, selection, fx};
  ASSERT_TRUE(applySpell(SPELL_SWAP, swap));
  // The kinds of the two far tiles trade places ('a' and 'd', seen as imgs 0 and 3), and no run
  // forms, so both stay on the board.
  EXPECT_EQ(board.grid(0, 0).img, 3);
  EXPECT_EQ(board.grid(4, 2).img, 0);
  EXPECT_EQ(board.grid(0, 0).groatColor, matchthree::GROAT_NONE);
  EXPECT_EQ(board.grid(4, 2).groatColor, matchthree::GROAT_NONE);

  // The swap has already emptied the selection, so both shuffles run with no picked cells. Every
  // tile is made bronze first, so the check can tell which shuffle stripped groats.
  for (int spell : {SPELL_SHUFFLE, SPELL_AUTOSHUFFLE}) {
    for (matchthree::tTile* t : board.tileList) t->groatColor = matchthree::GROAT_BRONZE;
    const int chainedKind = board.grid(1, 2).img;
    tSpellTarget shuffle{board, selection, fx};
    shuffle.levelStatus = 2;  // the shuffles apply even once the level has ended
    ASSERT_TRUE(applySpell(spell, shuffle));
    EXPECT_EQ(board.grid(1, 2).img, chainedKind);  // a chained tile keeps its kind
    EXPECT_EQ(board.grid(1, 2).groatColor, matchthree::GROAT_BRONZE);
    // Only the auto-shuffle leaves the unlocked tile's groat. The plain Shuffle strips it, as Swap
    // did.
    EXPECT_EQ(board.grid(0, 0).groatColor,
              spell == SPELL_AUTOSHUFFLE ? matchthree::GROAT_BRONZE : matchthree::GROAT_NONE);
    // After a shuffle every tile holds a kind; none is left at a negative img.
    for (const matchthree::tTile* t : board.tileList) EXPECT_GE(t->img, 0);
  }
}

TEST(MatchThreeSpells, ActionsWaitWhileTheLevelIsOverOrNoHintCanShow) {
  RecordingEvents events;
  tMatchThreeBoard board(&events);
  loadRows(board, {"1 1 1 1", "1 1 1 1"});
  setKinds(board, {"abcd", "cdab"});
  std::vector<ui::tCoords> selection{{0, 0}};
  CountingEffects fx;
  tSpellTarget target{board, selection, fx};
  // A nonzero level status makes these actions return false. The board and the one picked cell
  // stay as they were, so the action can be tried again.
  target.levelStatus = 1;
  for (int spell : {SPELL_VANISH, SPELL_EXPLODE, SPELL_MULTI}) EXPECT_FALSE(applySpell(spell, target)) << spell;
  EXPECT_EQ(kindsOf(board), (std::vector<std::string>{"abcd", "cdab"}));
  EXPECT_EQ(selection.size(), 1u);

  // Hint: no move on the board, or stars that cannot show, and nothing is applied.
  target.levelStatus = 0;
  // With no valid move there is no tile for the hint stars, so Hint waits.
  board.validMoves.list.clear();
  EXPECT_FALSE(applySpell(SPELL_HINT, target));
  board.validMoves.addMove(0, 0, 1, 0);
  fx.hintFree = false;
  // A move exists, but the stars cannot show yet, so Hint still waits.
  EXPECT_FALSE(applySpell(SPELL_HINT, target));
  fx.hintFree = true;
  EXPECT_TRUE(applySpell(SPELL_HINT, target));
  // Once the stars show, the Hint action plays its own sound field.
  EXPECT_EQ(fx.sounds.back(), "sndHint");
}

TEST(MatchThreeSpells, TilesThatMayBePickedBySpell) {
  // Statuses 1 to 5 for each spell id; -1 and 9 are no potion.
  const std::pair<int, const char*> rows[] = {
      {SPELL_HINT, "11111"},        {SPELL_VANISH, "11000"}, {SPELL_SWAP, "11000"},        {SPELL_CHAINBREAK, "00110"},
      {SPELL_ENCHANTMENT, "00001"}, {SPELL_MULTI, "11000"},  {SPELL_EXPLODE, "11111"},     {SPELL_LIGHT, "11111"},
      {SPELL_SHUFFLE, "11111"},     {-1, "00000"},           {SPELL_AUTOSHUFFLE, "00000"},
  };
  // Example: status 3 with Chainbreak reads allowed[2] = '1', matching the chained bits. Id -1 and
  // the auto-shuffle allow no status, so no tile can be picked for them.
  for (const auto& [spell, allowed] : rows)
    for (int status = 1; status <= 5; ++status)
      EXPECT_EQ(canTileBeClicked(spell, status), allowed[status - 1] == '1') << spell << " " << status;
  EXPECT_EQ(tilesNeeded(SPELL_SWAP), 2);
  EXPECT_EQ(tilesNeeded(SPELL_LIGHT), 2);
  EXPECT_EQ(tilesNeeded(SPELL_SHUFFLE), 1);
  EXPECT_EQ(tilesNeeded(SPELL_AUTOSHUFFLE), 0);
  EXPECT_EQ(getPotionName(4), "Enchantment");
  EXPECT_EQ(getPotionName(9), "");
}

TEST(MatchThreeShelf, LayoutLinesSkipWhatCannotBePlaced) {
  // Lines are "id|x|y". The carriage return, blank line, padded number and extra field are
  // tolerated. Ids 9 and -1, the two-field line and "abc" give no record, so only three of the
  // eight lines are kept.
  const std::vector<tShelfRecord> records = parseShelfLayout({
      "0|-110|-144\r",
      "",
      "1| 12 |x7|extra",
      "9|1|1",
      "-1|2|2",
      "3|4",
      "abc",
      "8|+5|-6",
  });
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].id, 0);
  EXPECT_EQ(records[0].y, -144);
  EXPECT_EQ(records[1].x, 12);
  // "x7" has no leading digits, so y reads as 0 and the record is still kept.
  EXPECT_EQ(records[1].y, 0);  // no digits read as 0
  EXPECT_EQ(records[2].id, 8);
  EXPECT_EQ(records[2].x, 5);
  EXPECT_EQ(records[2].y, -6);
}

}  // namespace
}  // namespace games

namespace games {
namespace {

TEST(MatchThreeSpellSolver, ChoosesTheSpellThatClearsMostWithTheChargesHeld) {
  using matchthree::testing::loadRows;
  matchthree::testing::RecordingEvents events;
  matchthree::tMatchThreeBoard board(&events);
  // Statuses of the cross around (1,1) are all 2, and (3,2) holds the only status 3.
  loadRows(board, {"1 2 1 1 1", "2 2 2 1 1", "1 2 1 3 1"});
  matchthree::testing::setKinds(board, {"abcde", "cdeab", "eabcd"});
  board.recountTiles();
  std::array<int, PLAYER_SPELLS> charges{};
  // With no charges held the solver proposes nothing.
  EXPECT_FALSE(chooseSpell(board, charges));
  charges[SPELL_EXPLODE] = 1;
  auto choice = chooseSpell(board, charges);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->spell, SPELL_EXPLODE);
  EXPECT_EQ(choice->cells, (std::vector<ui::tCoords>{{1, 1}}));  // five blocks in its cross
  // Chainbreak is tried before Explode, so once it is held it wins even though Explode still could
  // clear five.
  charges[SPELL_CHAINBREAK] = 1;
  choice = chooseSpell(board, charges);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->spell, SPELL_CHAINBREAK);
  EXPECT_EQ(choice->cells, (std::vector<ui::tCoords>{{3, 2}}));
}

}  // namespace
}  // namespace games
