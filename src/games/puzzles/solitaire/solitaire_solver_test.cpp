/*
 * Tests solvePegs on small hand-drawn positions and on every solitaire level in the game's content
 * data. rowsToPosition turns digit rows into column-major statuses, so each case reads as drawn.
 * Each sequence the solver returns is replayed by replay, which checks that every jump is legal
 * and counts the pegs left. For the content levels the board is loaded the way the game loads it,
 * and the test requires a found plan that meets the level's required peg count.
 */
#include "games/puzzles/solitaire/solitaire_solver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "level/level_parameters.h"
#include "level/level_types.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace solitaire {
namespace {

tPegPosition rowsToPosition(const std::vector<std::string>& rows) {
  // Width comes from the first row, so every row must be at least that long and rows must not be
  // empty. The digits 0, 1 and 2 become none, peg and empty.
  tPegPosition p{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
  for (int x = 0; x < p.width; ++x)
    for (int y = 0; y < p.height; ++y)
      p.status.push_back(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] - '0');
  return p;
}

// Plays the jumps on the position, checking each is legal; the pegs left.
int replay(tPegPosition p, const std::vector<tSolitaireValidMove>& moves) {
  auto at = [&](int x, int y) -> int& { return p.status[static_cast<std::size_t>(x) * p.height + y]; };
  for (const tSolitaireValidMove& m : moves) {
    const int mx = (m.startX + m.endX) / 2, my = (m.startY + m.endY) / 2;
    // Checks the same rule the solver uses: exactly two holes along one axis, over a peg, onto an
    // empty hole.
    const bool adjacent = (std::abs(m.startX - m.endX) == 2 && m.startY == m.endY) ||
                          (std::abs(m.startY - m.endY) == 2 && m.startX == m.endX);
    EXPECT_TRUE(adjacent && at(m.startX, m.startY) == HOLE_PEG && at(mx, my) == HOLE_PEG &&
                at(m.endX, m.endY) == HOLE_EMPTY);
    at(m.startX, m.startY) = at(mx, my) = HOLE_EMPTY;
    at(m.endX, m.endY) = HOLE_PEG;
  }
  int pegs = 0;
  for (int s : p.status) pegs += s == HOLE_PEG;
  return pegs;
}

TEST(SolitaireSolver, FindsLegalJumpsToTheTargetOrReportsThatNoneExist) {
  struct Case {
    std::vector<std::string> rows;
    int required;
    bool solvable;
  };
  // Cases include targets already met, so no jumps are needed, and pairs of targets on one board
  // that mark the best reachable count.
  const std::vector<Case> cases{
      {{"1121"}, 2, true},    // already there
      {{"11211"}, 1, false},  // two pegs can never meet
      {{"01110", "11211", "01110"}, 8, true},
      {{"01110", "11211", "01110"}, 7, false},
      {{"1112", "1111", "1111"}, 1, true},
      {{"0011100", "0011100", "1111111", "1112111", "1111111", "0011100", "0011100"}, 1, true},
      {{"111", "121", "111"}, 1, false},
  };
  for (const Case& c : cases) {
    // Labels a failure with the first row and the target, because several cases share a board.
    SCOPED_TRACE(c.rows[0] + " to " + std::to_string(c.required));
    const tPegPosition start = rowsToPosition(c.rows);
    const auto moves = solvePegs(start, c.required);
    ASSERT_EQ(moves.has_value(), c.solvable);
    if (moves) {
      // replay checks the legality of each jump, so a plan with an illegal jump fails even if its
      // final count is low enough.
      EXPECT_LE(replay(start, *moves), c.required);
    }
  }
}

// Every solitaire level of the adventure can be won: its board, read as the game reads it, reaches
// its required peg count by legal jumps.
TEST(SolitaireSolver, EveryAdventureSolitaireLevelIsSolvableToItsRequiredPegs) {
  // The content data folder under the source tree given by QH_SOURCE_DIR.
  const std::string data = std::string(QH_SOURCE_DIR) + "/content/data/leveldata/";
  std::ifstream table(data + "types.bin");
  ASSERT_TRUE(table) << "no level table";
  int levels = 0;
  for (std::string line; std::getline(table, line);) {
    const auto fields = platform::stringSplit(line, "|");
    // Table rows are split on '|'. The third field is the level type and the first gives the level
    // number, so "12" names level12.bin.
    if (fields.size() < 3 || platform::trimText(fields[2]) != "SOLITAIRE") continue;
    ++levels;
    const std::string name = "level" + platform::trimText(fields[0]) + ".bin";
    SCOPED_TRACE(name);
    std::vector<std::string> lines;
    std::ifstream file(data + name);
    ASSERT_TRUE(file) << "missing";
    for (std::string l; std::getline(file, l);) lines.push_back(l);
    level::tLevelInfo info;
    info.levelType = "SOLITAIRE";
    const auto parameters = level::tLevelParameters::createFrom(lines, &info);
    checkSolitaireParameters(parameters->solitaire, name);
    tSolitaireBoard board;
    board.setParameters(parameters->solitaire);
    board.loadSection(lines, name);
    // A level must start above its required count; otherwise it would be won before any move.
    EXPECT_GT(board.startingPegs, parameters->solitaire.pegsRequired);
    const auto moves = solvePegs(positionOf(board), parameters->solitaire.pegsRequired);
    ASSERT_TRUE(moves.has_value());
    EXPECT_LE(replay(positionOf(board), *moves), parameters->solitaire.pegsRequired);
  }
  // Fails if no SOLITAIRE rows were found, so the loop cannot pass with nothing checked.
  EXPECT_GT(levels, 0);
}

}  // namespace
}  // namespace solitaire
