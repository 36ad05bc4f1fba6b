/*
 * Tests the peg board on its own, with RecordingEvents standing in for the level screen that owns
 * it. loadRows builds a board from rows of digits, where each character is one hole: 1 a peg, 2 an
 * empty hole and anything else no hole. The tests cover move generation and validHole against the
 * rules, the reading of the layout section and its errors, the range checks on parameters, the
 * scale and centring of the board, and clicks of the hand at hole centres through the play hit
 * layer. They also cover the progress share and the fading of removed pegs. The hit layer is
 * global platform state, so the fixture clears it after each test.
 */
#include "games/puzzles/solitaire/solitaire_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "level/level_parameters.h"
#include "platform/hit_test.h"

namespace solitaire {
namespace {

// Records what the board tells its screen; completing sets the status as the screen does.
class RecordingEvents : public tSolitaireEvents {
 public:
  // 0 is the status under which these boards register their hit layer; levelComplete's 1 makes the
  // board register none, which the winning-jump test checks.
  int status = 0;
  // The number of pegs that may stay; 1 unless a test raises it.
  int required = 1;
  std::vector<std::string> sounds;
  std::vector<int> helps;
  std::vector<int> progress;
  int jumps = 0, counterUpdates = 0, completions = 0;
  int playStatus() const override { return status; }
  int pegsRequired() const override { return required; }
  void levelComplete() override {
    ++completions;
    status = 1;
  }
  void updatePegCounter() override { ++counterUpdates; }
  // Only the field name is kept, so tests can compare the whole sequence of sounds.
  void playSound(const char* field, float, float) override { sounds.emplace_back(field); }
  void setProgress(int percent) override { progress.push_back(percent); }
  void pegJumped() override { ++jumps; }
  void fireHelp(int id) override { helps.push_back(id); }
};

// Every board is centred on (300, 300) with one peg allowed to stay; scale defaults to 1.
level::tSolitaireParameters parametersFor(int width, int height, float scale = 1) {
  level::tSolitaireParameters p;
  p.boardX = 300;
  p.boardY = 300;
  p.boardScale = scale;
  p.boardWidth = width;
  p.boardHeight = height;
  p.pegsRequired = 1;
  return p;
}

void loadRows(tSolitaireBoard& board, const std::vector<std::string>& rows) {
  // The width comes from the first row's length; an empty list still gets width 1 with height 0.
  const int width = rows.empty() ? 1 : static_cast<int>(rows[0].size());
  board.setParameters(parametersFor(width, static_cast<int>(rows.size())));
  // The BOARDX line before the section is not part of the board, and loadSection skips it on the
  // way to [CUSTOM].
  std::vector<std::string> lines{"BOARDX:300", "[CUSTOM]"};
  lines.insert(lines.end(), rows.begin(), rows.end());
  lines.push_back("[/CUSTOM]");
  board.loadSection(lines, "test.bin");
  // countMovesLeft builds validMoveList, which movesOf and the hand tests read.
  board.countMovesLeft();
}

std::vector<tSolitaireValidMove> movesOf(const std::vector<std::string>& rows) {
  tSolitaireBoard board;
  loadRows(board, rows);
  return board.validMoveList;
}

TEST(SolitaireMoves, JumpsOverOnePegIntoAnEmptyHoleInRowOrColumn) {
  using M = tSolitaireValidMove;
  struct Case {
    std::vector<std::string> rows;
    std::vector<M> moves;
  };
  // Each move is {startX, startY, endX, endY}, with x the column. In "21112" only the peg at x 2
  // can jump: first right over x 3 to x 4, then left over x 1 to x 0.
  const std::vector<Case> cases{
      {{"112"}, {{0, 0, 2, 0}}},
      {{"211"}, {{2, 0, 0, 0}}},
      {{"111"}, {}},  // no empty hole to land in
      {{"102"}, {}},  // a missing hole cannot be jumped
      {{"110"}, {}},  // nor landed on
      {{"1", "1", "2"}, {{0, 0, 0, 2}}},
      {{"2", "1", "1"}, {{0, 2, 0, 0}}},
      {{"11"}, {}},  // the board's edge
      // Order: rows from the top, columns from the left, then right, left, down, up.
      {{"21112"}, {{2, 0, 4, 0}, {2, 0, 0, 0}}},
      {{"2", "1", "1", "2"}, {{0, 1, 0, 3}, {0, 2, 0, 0}}},
  };
  for (const Case& c : cases) {
    // Only the first row is traced, which is enough to tell the single-row cases apart.
    SCOPED_TRACE(c.rows[0]);
    EXPECT_EQ(movesOf(c.rows), c.moves);
  }
}

// The moves the rules allow beside those they forbid, each forbidden one on a board where it breaks
// one rule only (1 a peg, 2 an empty hole, 0 no hole): a drop is accepted and a jump is in the move
// list exactly when it is allowed.
TEST(SolitaireMoves, AllowedAndForbiddenMoves) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int fromX, fromY, toX, toY;
    bool allowed;
  };
  const std::vector<Case> cases{
      {"right over a peg", {"112"}, 0, 0, 2, 0, true},
      {"left over a peg", {"211"}, 2, 0, 0, 0, true},
      {"down over a peg", {"1", "1", "2"}, 0, 0, 0, 2, true},
      {"up over a peg", {"2", "1", "1"}, 0, 2, 0, 0, true},
      {"back into its own hole", {"112"}, 0, 0, 0, 0, true},
      {"over an empty hole", {"122"}, 0, 0, 2, 0, false},
      {"over a missing hole", {"102"}, 0, 0, 2, 0, false},
      {"onto a peg", {"111"}, 0, 0, 2, 0, false},
      {"onto a missing hole", {"110"}, 0, 0, 2, 0, false},
      {"diagonally over a peg", {"122", "212", "222"}, 0, 0, 2, 2, false},
      {"one hole along", {"122"}, 0, 0, 1, 0, false},
      {"three holes along over pegs", {"1112"}, 0, 0, 3, 0, false},
      {"off the board", {"11"}, 0, 0, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tSolitaireBoard board;
    loadRows(board, c.rows);
    EXPECT_EQ(board.mouse.validHole(board, c.fromX, c.fromY, c.toX, c.toY), c.allowed);
    // A drop back into the own hole is accepted but is never a jump, so it is not looked for in
    // the move list.
    if (c.fromX == c.toX && c.fromY == c.toY) continue;
    const tSolitaireValidMove move{c.fromX, c.fromY, c.toX, c.toY};
    const bool listed =
        std::find(board.validMoveList.begin(), board.validMoveList.end(), move) != board.validMoveList.end();
    EXPECT_EQ(listed, c.allowed);
  }
}

TEST(SolitaireLayout, DamagedSectionsAreRefusedWithTheFileAndTheFault) {
  struct Case {
    std::vector<std::string> lines;
    int width, height;
    const char* message;
  };
  // The first case has no section header at all, and the second has a negative width.
  const std::vector<Case> cases{
      {{"BOARDX:1"}, 3, 1, "no [CUSTOM] board section"},
      {{"[CUSTOM]", "1 1 2"}, -1, 1, "board size -1 x 1"},
  };
  for (const Case& c : cases) {
    tSolitaireBoard board;
    board.setParameters(parametersFor(c.width, c.height));
    try {
      board.loadSection(c.lines, "leveldata/level9.bin");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const level::tLevelFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // rfind at position 0 checks that the message starts with the source name and ": ".
      EXPECT_EQ(std::string(e.what()).rfind("leveldata/level9.bin: ", 0), 0u) << e.what();
    }
  }
}

// The board is BOARDWIDTH x BOARDHEIGHT whatever its rows hold: characters past the width are
// ignored, and a place no row reaches or that holds no 1 or 2 has no hole.
TEST(SolitaireLayout, RowsThatDoNotFitTheBoardAreReadWithinIt) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int width, height;
    std::vector<std::string> holes;  // the statuses read, row by row
  };
  // In "other characters" the spaces are skipped, so 1, 3, x, 2 and 0 are the five holes, and the
  // 3 and the x read as no hole. In "blanks and junk" the header is still found despite its case
  // and the spaces around it.
  const std::vector<Case> cases{
      {"a short row", {"[CUSTOM]", "1 1", "[/CUSTOM]"}, 3, 1, {"110"}},
      {"a long row", {"[CUSTOM]", "1 1 2 1", "[/CUSTOM]"}, 3, 1, {"112"}},
      {"too few rows", {"[CUSTOM]", "1 1 2"}, 3, 2, {"112", "000"}},
      {"other characters", {"[CUSTOM]", "1 3 x 2 0", "[/CUSTOM]"}, 5, 1, {"10020"}},
      {"no width", {"[CUSTOM]", "1 1 2", "[/CUSTOM]"}, 0, 1, {""}},
      {"a wide board of short rows", {"[CUSTOM]", "1 2", "2"}, 4, 3, {"1200", "2000", "0000"}},
      // Blank lines and spaces are not rows or holes; reading stops after BOARDHEIGHT rows.
      {"blanks and junk", {" [custom] ", "", "1 1 2", "  ", "0 1 2", "junk after the rows"}, 3, 2, {"112", "012"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tSolitaireBoard board;
    board.setParameters(parametersFor(c.width, c.height));
    board.loadSection(c.lines, "x");
    int pegs = 0;
    for (int y = 0; y < c.height; ++y) {
      std::string row;
      // Each status 0 to 2 becomes a digit, so a row compares as a string.
      for (int x = 0; x < c.width; ++x) row += static_cast<char>('0' + board.status(x, y));
      EXPECT_EQ(row, c.holes[static_cast<std::size_t>(y)]) << "row " << y + 1;
      pegs += static_cast<int>(std::count(row.begin(), row.end(), '1'));
    }
    // startingPegs counts exactly the 1s that were read within the board.
    EXPECT_EQ(board.startingPegs, pegs);
  }
}

TEST(SolitaireLayout, ParametersOutOfRangeAreRefused) {
  // The lambda is true when the check throws, and a check that returns means accepted.
  auto refused = [](level::tSolitaireParameters p) {
    try {
      checkSolitaireParameters(p, "f");
    } catch (const level::tLevelFileError&) {
      return true;
    }
    return false;
  };
  EXPECT_FALSE(refused(parametersFor(7, 7)));
  EXPECT_FALSE(refused(parametersFor(1, 5)));
  EXPECT_FALSE(refused(parametersFor(0, 0)));  // no holes: won at once
  EXPECT_TRUE(refused(parametersFor(-1, 5)));
  // This is one above the upper bound of the BOARDHEIGHT key.
  EXPECT_TRUE(refused(parametersFor(7, static_cast<int>(level::keyRange("BOARDHEIGHT")->hi) + 1)));
  EXPECT_FALSE(refused(parametersFor(7, 7, 0)));      // every hole on the centre
  EXPECT_FALSE(refused(parametersFor(7, 7, -2.5f)));  // mirrored
  EXPECT_TRUE(refused(parametersFor(7, 7, 16000)));
  auto p = parametersFor(7, 7);
  // A negative target and a board placed off the screen both pass, while a boardY near INT_MAX
  // does not.
  p.pegsRequired = -1;  // cannot be won
  p.boardX = -900;      // off the screen
  EXPECT_FALSE(refused(p));
  p.boardY = 2000000000;
  EXPECT_TRUE(refused(p));
}

TEST(SolitaireLayout, OneRowOrOneColumnBoardsHaveAFiniteScaleCentredOnTheBoard) {
  struct Case {
    int width, height;
    float scale;
  };
  // 300 x scale spread over (holes - 1) gaps of 80; one hole: the board's own scale.
  const std::vector<Case> cases{
      {7, 7, 300.0f / 480}, {5, 1, 300.0f / 320}, {1, 4, 300.0f / 240}, {1, 1, 1.0f}, {7, 3, 300.0f / 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    tSolitaireBoard board;
    board.setParameters(parametersFor(c.width, c.height));
    std::vector<std::string> lines{"[CUSTOM]"};
    for (int y = 0; y < c.height; ++y) lines.emplace_back(static_cast<std::size_t>(c.width), '1');
    board.loadSection(lines, "x");
    EXPECT_FLOAT_EQ(board.pegXScale, c.scale);
    EXPECT_FLOAT_EQ(board.pegYScale, c.scale);
    const tSolitaireHole& first = *board.hole(0, 0);
    const tSolitaireHole& last = *board.hole(c.width - 1, c.height - 1);
    // The midpoint of the first and the last hole must fall within one unit of boardX and boardY.
    EXPECT_NEAR((first.actualX + last.actualX) / 2.0, 300, 1);
    EXPECT_NEAR((first.actualY + last.actualY) / 2.0, 300, 1);
  }
}

// The hand on a board: pick up, put back, a bad drop, a jump.
class SolitaireHand : public ::testing::Test {
 protected:
  void SetUp() override {
    board.setEvents(&events);
    // Row 0 has pegs at x 0, 1, 3 and 4 with x 2 empty; row 1 has only a peg at x 2. Mode 0
    // registers the pegs so that the first click can hit one.
    loadRows(board, {"11211", "00100"});
    board.refreshCollisionLayer(0);
  }
  // The hit layer outlives the fixture, so it is emptied for the next test.
  void TearDown() override { platform::clearHitLayers(games::LAYER_PLAY); }
  void click(int x, int y) {
    const tSolitaireHole& h = *board.hole(x, y);
    // The click lands at the hole's centre on the screen, with the button pressed in this step.
    board.mouse.mouseCheck(board, static_cast<float>(h.actualX), static_cast<float>(h.actualY), true);
  }
  RecordingEvents events;
  tSolitaireBoard board;
};

TEST_F(SolitaireHand, PickingUpAPegWithoutAJumpShowsOnlyItsOwnHoleAndPuttingItBackCostsNothing) {
  click(2, 1);  // a peg whose only neighbour is the missing row
  ASSERT_TRUE(board.mouse.pegHeld);
  // Picking up a peg empties its hole at once. Its own hole is then the only drop target, marked
  // red at 0.8.
  EXPECT_EQ(board.status(2, 1), HOLE_EMPTY);
  EXPECT_EQ(board.hole(2, 1)->dropRed, 200);
  EXPECT_FLOAT_EQ(board.hole(2, 1)->validDropTargetAlpha, 0.8f);
  EXPECT_FLOAT_EQ(board.hole(2, 0)->validDropTargetAlpha, 0);
  EXPECT_EQ(events.helps, std::vector<int>{HELP_PEG_NO_LANDING});
  const auto moves = board.validMoveList;
  click(2, 1);
  EXPECT_FALSE(board.mouse.pegHeld);
  EXPECT_EQ(board.status(2, 1), HOLE_PEG);
  EXPECT_EQ(events.sounds, (std::vector<std::string>{"sndPickup", "sndCancel"}));
  EXPECT_EQ(board.pegsRemaining, 5);
  EXPECT_EQ(events.jumps, 0);
  // The gauge received 0 once, although no peg was taken.
  EXPECT_EQ(events.progress, std::vector<int>{0});
  EXPECT_EQ(board.validMoveList, moves);
  EXPECT_FLOAT_EQ(board.hole(2, 1)->validDropTargetAlpha, 0);
}

TEST_F(SolitaireHand, AWrongHoleKeepsThePegInTheHandAndAJumpTakesTheMiddlePeg) {
  click(0, 0);
  EXPECT_EQ(events.helps, std::vector<int>{HELP_PEG_LANDINGS});
  EXPECT_EQ(board.hole(2, 0)->dropBlue, 180);
  // While a peg is held, the layer was re-registered in mode 1, so a peg's hole has no hit area.
  click(2, 1);  // a peg: the layer holds only empty holes now, so nothing happens
  EXPECT_TRUE(board.mouse.pegHeld);
  // The status is forced so that mode 1 registers a hole that is not a landing, which gives
  // sndError.
  board.hole(2, 1)->status = HOLE_EMPTY;  // an empty hole that is no landing
  board.refreshCollisionLayer(1);
  click(2, 1);
  EXPECT_EQ(events.sounds.back(), "sndError");
  EXPECT_TRUE(board.mouse.pegHeld);
  click(2, 0);
  EXPECT_FALSE(board.mouse.pegHeld);
  EXPECT_EQ(events.sounds.back(), "sndDrop");
  EXPECT_EQ(board.status(0, 0), HOLE_EMPTY);
  EXPECT_EQ(board.status(1, 0), HOLE_EMPTY);
  EXPECT_EQ(board.status(2, 0), HOLE_PEG);
  EXPECT_EQ(board.pegsRemaining, 4);
  EXPECT_EQ(board.deadPegs.list.size(), 1u);
  EXPECT_EQ(events.jumps, 1);
  EXPECT_EQ(events.counterUpdates, 1);
  // 5 starting pegs and 1 required make 4 to remove; (5 - 4) / (5 - 1) = 25 percent.
  EXPECT_EQ(events.progress, std::vector<int>{25});  // 1 of the 4 pegs to remove
  // The only jump left is the peg at x 3, going left over x 2 into the emptied x 1.
  EXPECT_EQ(board.validMoveList, (std::vector<tSolitaireValidMove>{{3, 0, 1, 0}}));
}

TEST_F(SolitaireHand, TheWinningJumpLeavesTheJumperAndFadesTheRestWithTheBoardLocked) {
  // With 4 allowed, the first jump from 5 pegs to 4 meets the target.
  events.required = 4;
  click(4, 0);
  click(2, 0);
  EXPECT_EQ(events.completions, 1);
  EXPECT_EQ(board.status(2, 0), HOLE_PEG);
  EXPECT_EQ(events.progress, std::vector<int>{100});
  EXPECT_TRUE(platform::hitTestRect(0, 0, 800, 600, games::LAYER_PLAY, 0).empty());
  // RecordingEvents does not take the remaining pegs off, so only the jumped peg is fading here.
  EXPECT_EQ(board.deadPegs.list.size(), 1u);
}

TEST(SolitaireBoard, GaugeShareIsRealDivisionAndFullWhenTheStartMeetsTheTarget) {
  RecordingEvents events;
  tSolitaireBoard board(&events);
  board.startingPegs = 20;
  board.pegsRemaining = 11;
  events.required = 1;
  // The share is (20 - 11) / (20 - 1) = 9 / 19, which is 47.4 percent and gives 47.
  EXPECT_EQ(board.progressPercent(), 47);  // 9 / 19
  events.required = 20;
  EXPECT_EQ(board.progressPercent(), 100);
  events.required = 25;
  EXPECT_EQ(board.progressPercent(), 100);
}

TEST(SolitaireBoard, DeadPegsFadeOverFiftySteps) {
  tDeadSolitairePegs dead;
  dead.add(10, 20, 0.5f);
  int steps = 0;
  // The cap of 100 steps ends the loop even if a peg never fades.
  while (!dead.list.empty() && steps < 100) {
    dead.update();
    ++steps;
  }
  EXPECT_EQ(steps, 50);
}

}  // namespace
}  // namespace solitaire
