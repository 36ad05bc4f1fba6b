// The zodiac board's rules: the colour section, the level checks, geometry, placement, the queue
// and the highlight sweep.
#include "games/puzzles/zodiac/zodiac_board.h"

#include <gtest/gtest.h>

#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "platform/random.h"

namespace games {
namespace {

// Each case either reads a list of colours or throws with exactly the given message; the first
// case shows a trimmed, lower-case header, a blank line skipped, spaces round numbers, a fourth
// piece ignored, and nothing read after [/COLORS].
TEST(ZodiacColors, SectionIsReadOrRejectedWithAReason) {
  const struct {
    std::vector<std::string> lines;
    std::vector<ui::tColor> colors;
    std::string error;  // a part of the message, "" when read
  } cases[] = {
      {{"WIDTH:5", " [colors] ", "255,0,0", "", " 0, 128 ,255,extra", "[/COLORS]", "9,9,9"},
       {{255, 0, 0}, {0, 128, 255}},
       ""},
      {{"WIDTH:5"}, {}, "leveldata/level21.bin: no [COLORS] section"},
      {{"[COLORS]", "1,2,3"}, {}, "leveldata/level21.bin: line 1: the [COLORS] section has no [/COLORS] line"},
      {{"[COLORS]", "[/colors]"}, {}, "leveldata/level21.bin: line 1: the [COLORS] section lists no colour"},
      {{"[COLORS]", "1,2", "[/COLORS]"}, {}, "leveldata/level21.bin: line 2: \"1,2\" is not r,g,b"},
  };
  for (const auto& c : cases) {
    try {
      // The file name is part of every error message, as the expected strings show.
      const tZodiacColors read = readZodiacColors(c.lines, "leveldata/level21.bin");
      // Getting here means nothing was thrown, so only the reading case may reach this check.
      EXPECT_EQ(c.error, "");
      EXPECT_EQ(read.colors, c.colors);
    } catch (const level::tLevelFileError& e) {
      // The whole message must match; the line numbers count from 1, and the missing-end and
      // no-colour errors point at the [COLORS] line itself.
      EXPECT_EQ(e.what(), c.error);
      EXPECT_EQ(e.key(), "[COLORS]");
    }
  }
}

// The error is matched as a substring, so a case names only the telling part of the message.
TEST(ZodiacParameters, BoardSignsAndStartCellAreChecked) {
  const struct {
    int w, h, sx, sy, signs;
    std::string error;
  } cases[] = {
      {6, 4, 0, 3, 12, ""},
      {6, 4, 5, 0, 1, ""},
      {6, 4, 2, 2, 0, "NUMBEROFIMAGES is 0"},    // would index sign -1
      {6, 4, 2, 2, 13, "NUMBEROFIMAGES is 13"},  // more than the sheet has: the sign draw never ends
      {6, 4, 6, 0, 4, "lies off the board"},
      {6, 4, 0, -1, 4, "lies off the board"},
      {1, 1, 0, 0, 4, ""},  // the start cell alone: no move, failed at once
      {0, 4, 0, 0, 4, "a cell for the start"},
      {2001, 4, 0, 0, 4, "WIDTH is 2001"},
  };
  for (const auto& c : cases) {
    level::tLevelParameters p;
    p.zodiac.gridWidth = c.w;
    p.zodiac.gridHeight = c.h;
    p.zodiac.startX = c.sx;
    p.zodiac.startY = c.sy;
    p.zodiac.numberOfImages = c.signs;
    // Fixed here; only the board, start cell and sign count vary between cases.
    p.zodiac.percentRequired = 0.5;
    const std::string error = checkZodiacParameters(p);
    if (c.error.empty()) {
      EXPECT_EQ(error, "") << c.w << "x" << c.h;
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// The scale is the least of 550 / (128 x width), 440 / (128 x height) and 1: 10 x 5 gives 550/1280
// (its 640 height then shrinks to 275); 4 x 8 gives 440/1024 because the height limits it; 3 x 3
// fits at 1.
TEST(ZodiacBoard, ScaleFitsTheAreaAndTheBoardIsCentred) {
  const struct {
    int w, h;
    float scale;
  } cases[] = {{10, 5, 550.0f / 1280}, {3, 3, 1.0f}, {6, 4, 550.0f / 768}, {4, 8, 440.0f / 1024}};
  for (const auto& c : cases) {
    tZodiacBoard b;
    b.init(c.w, c.h, 0, 0, 0.5, 330, 300);
    EXPECT_FLOAT_EQ(b.xScale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(b.yScale, c.scale);
    const tZodiacTile& first = b.at(0, 0);
    const tZodiacTile& last = b.at(c.w - 1, c.h - 1);
    // The midpoint of the first and last cell centres lies on the requested centre, within one
    // unit.
    EXPECT_NEAR((first.x + last.x) / 2, 330, 1);
    EXPECT_NEAR((first.y + last.y) / 2, 300, 1);
    EXPECT_EQ(b.at(0, 0).Status, ZODIAC_START);
  }
}

TEST(ZodiacBoard, RequiredTilesAndGaugeAreTruncated) {
  tZodiacBoard b;
  b.init(4, 4, 0, 0, 0.5, 330, 300);
  // 4 x 4 = 16 cells x 0.5 = 8 tiles needed.
  EXPECT_EQ(b.piecesRequired, 8);
  // The returned gauge is the placed share of the goal, cut to an int: 1 of 8 is 12.5, so 12.
  EXPECT_EQ(b.place({0, {1, 1, 1}}, 1, 0), 12);  // 1 / 8 x 100 = 12.5
  EXPECT_FALSE(b.goalMet());
}

// A 3 x 3 board with the start cell at the centre; the tile tried is a red A.
TEST(ZodiacBoard, PlacementByColourAndSign) {
  // Red and blue differ in every channel, so only the sign can match across them.
  const ui::tColor red{200, 0, 0}, blue{0, 0, 200};
  const int A = 0, B = 1;
  struct Placed {
    int x, y, sign;
    ui::tColor color;
  };
  // Each case starts a fresh board, places its tiles with place(), then asks about a red sign A.
  const struct {
    std::string name;
    std::vector<Placed> placed;
    int x, y;
    tZodiacFit fit;
  } cases[] = {
      {"next to the start cell", {}, 1, 0, {true, 0, false}},
      {"same colour", {{0, 0, B, red}}, 0, 1, {true, 0, false}},  // red A beside red B at [0,0]
      {"same sign", {{0, 0, A, blue}}, 0, 1, {true, 0, false}},
      {"colour and sign neighbours", {{0, 0, B, red}, {0, 2, A, blue}}, 0, 1, {true, 0, false}},
      {"neither", {{0, 0, B, blue}}, 0, 1, {false, HELP_ZODIAC_MISMATCH, true}},
      {"neither, beside the start cell too", {{0, 0, B, blue}}, 1, 0, {false, HELP_ZODIAC_MISMATCH, true}},
      {"occupied", {{0, 0, A, red}}, 0, 0, {false, HELP_ZODIAC_OCCUPIED, false}},
      {"the start cell itself", {}, 1, 1, {false, HELP_ZODIAC_OCCUPIED, false}},
      {"the start cell diagonal only", {}, 0, 0, {false, HELP_ZODIAC_NO_NEIGHBOUR, false}},
  };
  // The occupied test comes before the neighbour test, so the start cell itself reports OCCUPIED,
  // and a cell touching the start cell only diagonally reports NO_NEIGHBOUR; a mismatch is forced,
  // and the start cell beside it does not save it.
  for (const auto& c : cases) {
    tZodiacBoard b;
    b.init(3, 3, 1, 1, 1.0, 330, 300);
    for (const Placed& p : c.placed) b.place({p.sign, p.color}, p.x, p.y);
    const tZodiacFit fit = b.checkCanGoAt({A, red}, c.x, c.y);
    EXPECT_EQ(fit.fits, c.fit.fits) << c.name;
    EXPECT_EQ(fit.helpEvent, c.fit.helpEvent) << c.name;
    EXPECT_EQ(fit.forced, c.fit.forced) << c.name;
  }
}

// With a single sign in play every tile shares its sign with every neighbour, so colour never
// blocks a move.
TEST(ZodiacBoard, OneSignFitsBesideAnyPlacedTile) {
  tZodiacBoard b;
  b.init(3, 1, 0, 0, 1.0, 330, 300);
  b.place({0, {1, 2, 3}}, 1, 0);
  EXPECT_TRUE(b.checkCanGoAt({0, {9, 9, 9}}, 2, 0).fits);
}

// The start cell never takes a tile, so a goal of 100% on a 2 x 2 board is out of reach once the
// other three cells are full; after clear() only the start cell's two orthogonal neighbours are
// open again.
TEST(ZodiacBoard, AFullBoardShortOfTheGoalHasNoMovesAndClearKeepsTheStartCell) {
  tZodiacBoard b;
  b.init(2, 2, 0, 0, 1.0, 330, 300);  // 4 required; only 3 cells can take a tile
  for (const auto& [x, y] : {std::pair{1, 0}, {0, 1}, {1, 1}}) b.place({0, {5, 5, 5}}, x, y);
  EXPECT_TRUE(b.validMoves({0, {5, 5, 5}}).empty());
  EXPECT_FALSE(b.goalMet());
  b.clear();
  EXPECT_EQ(b.piecesAdded, 0);
  EXPECT_EQ(b.at(0, 0).Status, ZODIAC_START);
  EXPECT_EQ(b.validMoves({0, {5, 5, 5}}).size(), 2u);
}

// A placed cell grows 0.05 per step from 0, so it reaches 1 on step 20; grow() reports it on that
// step only, and the scale ends exactly at 1.
TEST(ZodiacBoard, PlacedTileGrowsInTwentyStepsAndLandsOnce) {
  tZodiacBoard b;
  b.init(2, 1, 0, 0, 0.5, 330, 300);
  b.place({0, {5, 5, 5}}, 1, 0);
  int landedAt = 0, landings = 0;
  for (int step = 1; step <= 30; ++step) {
    if (!b.grow().empty()) {
      landedAt = step;
      ++landings;
    }
  }
  EXPECT_EQ(landedAt, 20);
  EXPECT_EQ(landings, 1);
  EXPECT_EQ(b.at(1, 0).scale, 1.0f);
}

// After each pop the queue is full again and the old second tile is now current, so pop shifts the
// queue rather than redrawing it.
TEST(ZodiacQueue, HoldsThreeTilesFromTheLevelsSignsAndColours) {
  platform::seedRandom(3);
  const std::vector<ui::tColor> colors{{1, 0, 0}, {0, 1, 0}};
  tZodiacQueue q;
  q.refreshList(2, colors);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(q.List.size(), 3u);
    const tZodiacNextPiece second = q.List[1];
    q.pop(2, colors);
    EXPECT_EQ(q.current().Frame, second.Frame);
    EXPECT_EQ(q.current().color, second.color);
    for (const auto& p : q.List) {
      EXPECT_TRUE(p.Frame == 0 || p.Frame == 1);
      EXPECT_TRUE(p.color == colors[0] || p.color == colors[1]);
    }
  }
}

// Ticks run at 10 Hz, so the 15..30 s delay is 150..300 ticks.
TEST(ZodiacSweep, LightsOneDiagonalPerTickAfterTheTrigger) {
  platform::seedRandom(1);
  tZodiacSweep s;
  s.setTrigger(0);
  ASSERT_GE(s.nextTrigger, 150);
  ASSERT_LE(s.nextTrigger, 300);
  // At the trigger tick the sweep only starts; the first diagonal lights on the next tick.
  EXPECT_TRUE(s.update(s.nextTrigger, 3, 2).empty());
  const int t0 = s.nextTrigger + 1;
  using Cells = std::vector<std::pair<int, int>>;
  // On a 3 x 2 board the diagonals x + y = 0..3 hold 1, 2, 2 and 1 cells, each listed by rising x,
  // falling y; the tick after the last one lights nothing and ends the sweep.
  const Cells expected[] = {{{0, 0}}, {{1, 0}, {0, 1}}, {{2, 0}, {1, 1}}, {{2, 1}}, {}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.update(t0 + i, 3, 2), expected[i]) << "diagonal " << i;
    // A second call in the same tick lights nothing, so a tick counts once however often update
    // runs.
    EXPECT_TRUE(s.update(t0 + i, 3, 2).empty());  // once per tick
  }
  EXPECT_FALSE(s.Running);
  // The next sweep is armed from the tick the last one ended, at least 150 ticks later.
  EXPECT_GE(s.nextTrigger, t0 + 4 + 150);
}

}  // namespace
}  // namespace games
