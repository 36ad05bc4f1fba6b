#include "games/matchthree/board.h"

#include <gtest/gtest.h>

#include "games/matchthree/board_test_support.h"
#include "level/level_parameters.h"
#include "platform/random.h"

namespace matchthree {
namespace {

using testing::loadRows;
using testing::setKinds;

std::vector<std::string> section(std::vector<std::string> rows) {
  std::vector<std::string> lines{"CANDLETIME:100", " [custom] "};
  lines.insert(lines.end(), rows.begin(), rows.end());
  lines.push_back("[ / CUSTOM ]");
  lines.push_back("1 1 1 1 1 1 1");  // after the section: not read
  return lines;
}

TEST(MatchThreeBoardLoad, HoleFlagsAndBorderPiecesOfASmallBoard) {
  tMatchThreeBoard board;
  board.loadSection(section({"1 1 1", "1 0 1"}), "x.bin", 400, 2);
  ASSERT_EQ(board.Width, 3);
  ASSERT_EQ(board.Height, 2);
  EXPECT_EQ(board.tileList.size(), 6u);
  const tTile& hole = board.grid(1, 1);
  EXPECT_EQ(hole.available, 0);
  EXPECT_EQ(hole.border, BORDER_UP | BORDER_LEFT | BORDER_RIGHT);
  EXPECT_FALSE(board.validSquare(1, 1, 1));
  EXPECT_TRUE(board.validSquare(1, 1, 0));

  float w = 64, h = 64;  // scale 1
  float x0 = static_cast<float>(board.xPos), y0 = static_cast<float>(board.yPos);
  std::vector<std::tuple<float, float, int>> expected = {
      {x0, y0 - h, BORDER_DOWN},
      {x0 + w, y0 - h, BORDER_DOWN},
      {x0 + 2 * w, y0 - h, BORDER_DOWN},
      {x0, y0 + 2 * h, BORDER_UP},
      {x0 + w, y0 + 2 * h, BORDER_UPLEFT | BORDER_UPRIGHT},
      {x0 + 2 * w, y0 + 2 * h, BORDER_UP},
      {x0 - w, y0, BORDER_RIGHT},
      {x0 - w, y0 + h, BORDER_RIGHT},
      {x0 + 3 * w, y0, BORDER_LEFT},
      {x0 + 3 * w, y0 + h, BORDER_LEFT},
      {x0 - w, y0 - h, BORDER_DOWNRIGHT},
      {x0 + 3 * w, y0 - h, BORDER_DOWNLEFT},
      {x0 - w, y0 + 2 * h, BORDER_UPRIGHT},
      {x0 + 3 * w, y0 + 2 * h, BORDER_UPLEFT},
  };
  ASSERT_EQ(board.borderList.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(board.borderList[i].x, std::get<0>(expected[i])) << i;
    EXPECT_FLOAT_EQ(board.borderList[i].y, std::get<1>(expected[i])) << i;
    EXPECT_EQ(board.borderList[i].border, std::get<2>(expected[i])) << i;
  }
  // Layout: centred on column 400 and row 320.
  EXPECT_EQ(board.xPos, 400 - 64);
  EXPECT_EQ(board.yPos, 320 - 32);
  EXPECT_FLOAT_EQ(board.grid(2, 1).targetX, 400 + 64);
}

TEST(MatchThreeBoardLoad, InnerCornerBits) {
  // The hole at (1, 1) has board cells up-left of it across two holes: an inner corner.
  tMatchThreeBoard board;
  loadRows(board, {"1 0 1", "0 0 1", "1 1 1"});
  EXPECT_EQ(board.grid(1, 1).border & (BORDER_UPLEFT | BORDER_DOWNLEFT | BORDER_UPRIGHT | BORDER_DOWNRIGHT),
            BORDER_UPLEFT);
  EXPECT_EQ(board.grid(1, 0).border, BORDER_LEFT | BORDER_RIGHT);
}

TEST(MatchThreeBoardLoad, CodesStatusesAndScale) {
  struct Case {
    std::vector<std::string> rows;
    int gameMode;
    std::vector<int> statuses;
    double scale;
  };
  const Case cases[] = {
      {{"5 4 3 2 1 x"}, 2, {5, 4, 3, 2, 1, 0}, 1.0},
      {{"5 4 3 2 1 x"}, 1, {3, 3, 3, 2, 1, 0}, 1.0},  // time trial: no double chains or enchantments
      {{"1 2", "1"}, 2, {1, 2, 1, 0}, 1.0},           // a short row: the missing cells are holes
  };
  for (const Case& c : cases) {
    tMatchThreeBoard board;
    loadRows(board, c.rows, c.gameMode);
    EXPECT_EQ(board.statuses(), c.statuses);
    EXPECT_DOUBLE_EQ(board.xScale, c.scale);
  }
  tMatchThreeBoard big;
  std::vector<std::string> rows(11, "1 1 1 1 1 1 1 1 1 1 1 1 1");
  loadRows(big, rows);
  EXPECT_DOUBLE_EQ(big.xScale, 0.625);
  EXPECT_DOUBLE_EQ(big.yScale, 0.625);
  EXPECT_EQ(big.xPos, 400 - 240);
  EXPECT_EQ(big.remainingTiles, 0);
}

// A board of any size loads; one without a block has nothing to clear.
TEST(MatchThreeBoardLoad, BoardsTooSmallForAMatchLoad) {
  tMatchThreeBoard board;
  board.loadSection(section({"1 0", "0 1"}), "x.bin", 400, 2);
  EXPECT_EQ(board.statuses(), (std::vector<int>{1, 0, 0, 1}));
  EXPECT_EQ(board.remainingTiles, 0);
  board.loadSection(section({"2"}), "x.bin", 400, 2);
  EXPECT_EQ(board.remainingTiles, 1);
  // A section without a row: a board of no cell, nothing to clear.
  board.loadSection(section({}), "x.bin", 400, 2);
  board.Build(10, 1000, 1, 1);
  EXPECT_EQ(board.Width * board.Height, 0);
  EXPECT_TRUE(board.tileList.empty());
  EXPECT_EQ(board.remainingTiles, 0);
}

TEST(MatchThreeBoardLoad, ABlankLineInsideTheSectionDoesNotShiftRows) {
  tMatchThreeBoard board;
  board.loadSection(section({"1 2 1", "", "3 1 1"}), "x.bin", 400, 2);
  EXPECT_EQ(board.Height, 2);
  EXPECT_EQ(board.statuses(), (std::vector<int>{1, 2, 1, 3, 1, 1}));
  EXPECT_EQ(board.remainingTiles, 2);
}

// Codes 6 to 9 are locked cells of that many layers, counted to clear like the chains.
TEST(MatchThreeBoardLoad, CodesAboveTheEnchantmentAreLockedCellsOfThatStatus) {
  tMatchThreeBoard board;
  board.loadSection(section({"1 6 7", "8 9 1"}), "x.bin", 400, 2);
  EXPECT_EQ(board.statuses(), (std::vector<int>{1, 6, 7, 8, 9, 1}));
  EXPECT_EQ(board.remainingTiles, 4);
  EXPECT_TRUE(board.isLocked(1, 0));
}

TEST(MatchThreeBoardLoad, DamagedSectionsGiveAClearError) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"ITEMS:1,2,3,4,5"}, "no [CUSTOM]"},
      {{"[CUSTOM]", "1 1 1"}, "no [/CUSTOM]"},
  };
  for (const auto& [lines, message] : cases) {
    tMatchThreeBoard board;
    try {
      board.loadSection(lines, "leveldata/level9.bin", 400, 2);
      ADD_FAILURE() << message;
    } catch (const level::tLevelFileError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("leveldata/level9.bin"), std::string::npos) << what;
      EXPECT_NE(what.find(message), std::string::npos) << what;
      EXPECT_EQ(e.key(), "[CUSTOM]");
    }
  }
}

// A row is read at places 1, 3, 5 ...: a row written without spaces gives the cells that reading
// gives, with a notice naming the file and the line.
TEST(MatchThreeBoardLoad, RowsWithoutSpacesAreReadAtEveryOtherPlaceWithANotice) {
  const struct {
    std::vector<std::string> rows;
    std::vector<int> statuses;
    std::string notice;
  } cases[] = {
      {{"1 1 1", "11311"}, {1, 1, 1, 1, 3, 1}, "leveldata/level9.bin: line 4: row 2 holds \"1\" at place 2"},
      {{"1 1 1x"}, {1, 1, 1, 0}, "line 3: row 1 holds \"x\" at place 6"},
      {{"111111", "2 2 2 2 2 2"}, {1, 1, 1, 0, 0, 0, 2, 2, 2, 2, 2, 2}, "line 3: row 1 holds \"1\" at place 2"},
      {{"1 1 1", "2 2 2"}, {1, 1, 1, 2, 2, 2}, ""},
  };
  for (const auto& c : cases) {
    tMatchThreeBoard board;
    ::testing::internal::CaptureStderr();
    board.loadSection(section(c.rows), "leveldata/level9.bin", 400, 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(board.statuses(), c.statuses) << c.rows.front();
    if (c.notice.empty()) {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(c.notice), std::string::npos) << err;
    }
  }
}

TEST(MatchThreeBoardLoad, LevelValuesAreChecked) {
  auto good = [] {
    level::tMatchThreeParameters p;
    p.items = {1, 2, 3, 4, 5};
    p.fillAttempts = 10;
    p.groatpercent = 0.25f;
    p.groatbias = 5;
    return p;
  };
  EXPECT_NO_THROW(checkMatchThreeParameters(good(), "l.bin"));
  // A level without GROATBIAS, and shares and biases beyond their ends: clamped when the groats
  // are hidden.
  for (const auto& [bias, percent] : {std::pair{0, 0.25f}, std::pair{11, -0.5f}, std::pair{5, 4.0f}}) {
    auto clamped = good();
    clamped.groatbias = bias;
    clamped.groatpercent = percent;
    EXPECT_NO_THROW(checkMatchThreeParameters(clamped, "l.bin")) << bias << " " << percent;
  }

  std::vector<std::pair<level::tMatchThreeParameters, std::string>> bad;
  for (const std::vector<int>& few : {std::vector<int>{1, 2, 3, 4}, std::vector<int>{7}}) {
    auto fewer = good();
    fewer.items = few;
    EXPECT_NO_THROW(checkMatchThreeParameters(fewer, "l.bin")) << few.size();
  }
  auto p = good();
  p.items.clear();
  bad.push_back({p, "ITEMS"});
  p = good();
  p.items[2] = -3;
  bad.push_back({p, "ITEMS"});
  p = good();
  p.items[0] = 11;  // no such tile picture
  bad.push_back({p, "ITEMS"});
  for (const auto& [params, key] : bad) {
    try {
      checkMatchThreeParameters(params, "l.bin");
      ADD_FAILURE() << key;
    } catch (const level::tLevelFileError& e) {
      EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
    }
  }
}

TEST(MatchThreeBoard, GuardRowIsNeverTakenForTiles) {
  // A column whose bottom two tiles share kind 0 must not read the guard row as a third.
  tMatchThreeBoard board;
  loadRows(board, {"1", "1", "1"});
  setKinds(board, {"b", "a", "a"});
  EXPECT_EQ(board.grid(0, 3).img, -1);
  EXPECT_EQ(board.grid(0, 3).available, 0);
  EXPECT_EQ(board.anyMatches(), 0);
  EXPECT_FALSE(board.tileCheck(0, 2, 2, 1));
  EXPECT_FALSE(board.tileCheck(0, 2, 2, 2));
  EXPECT_FALSE(board.validSquare(0, 3, 0));
}

TEST(MatchThreeBoard, CanTileGoAtRefusesEachWayOfCompletingARun) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"a.a..", ".....", "....."}, false},  // between two
      {{"a....", ".....", "....."}, true},   // one neighbour only
      {{"..aa.", ".....", "....."}, false},  // two to its right
      {{"b.b..", ".....", "....."}, true},   // another kind
  };
  for (const auto& [rows, ok] : cases) {
    tMatchThreeBoard board;
    loadRows(board, {"1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1"});
    setKinds(board, rows);
    EXPECT_EQ(board.canTileGoAt(1, 0, 0), ok) << rows[0];
  }
  tMatchThreeBoard board;
  loadRows(board, {"1 1 1", "1 1 1", "1 1 1"});
  setKinds(board, {"a..", "a..", "..."});
  EXPECT_FALSE(board.canTileGoAt(0, 2, 0));  // two above
  EXPECT_TRUE(board.canTileGoAt(1, 2, 0));
  setKinds(board, {"...", "..a", "..a"});
  EXPECT_FALSE(board.canTileGoAt(2, 0, 0));  // two below
  setKinds(board, {".a.", "...", ".a."});
  EXPECT_FALSE(board.canTileGoAt(1, 1, 0));  // between, vertically
}

TEST(MatchThreeBoard, AddPatternIsRefusedAsAWhole) {
  // Pattern 0 covers (0,0) (1,0) (2,1) from its anchor.
  struct Case {
    std::vector<std::string> codes;
    std::vector<std::string> kinds;
    int x, y, allowOnLocked;
    bool placed;
  };
  const Case cases[] = {
      {{"1 1 1", "1 1 1"}, {"...", "..."}, 0, 0, 0, true},
      {{"1 1 1", "1 1 1"}, {"...", "..."}, 1, 0, 0, false},  // reaches outside
      {{"1 1 1", "1 1 0"}, {"...", "..."}, 0, 0, 0, false},  // covers a hole
      {{"1 1 1", "1 1 1"}, {".b.", "..."}, 0, 0, 0, false},  // covers a tile
      {{"3 1 1", "1 1 1"}, {"...", "..."}, 0, 0, 0, false},  // a chained cell, not allowed
      {{"3 1 1", "1 1 1"}, {"...", "..."}, 0, 0, 1, true},   // allowed on locked cells
      {{"1 1 1", "1 1 1"}, {"...", "aa."}, 0, 0, 0, false},  // would make a run
  };
  for (const Case& c : cases) {
    tMatchThreeBoard board;
    loadRows(board, c.codes);
    setKinds(board, c.kinds);
    auto before = testing::kindsOf(board);
    EXPECT_EQ(board.addPattern(c.x, c.y, 0, 0, c.allowOnLocked), c.placed) << c.codes[0] << " " << c.kinds[0];
    if (!c.placed) {
      EXPECT_EQ(testing::kindsOf(board), before);
    } else {
      EXPECT_EQ(board.grid(c.x, c.y).img, 0);
      EXPECT_EQ(board.grid(c.x + 2, c.y + 1).img, 0);
    }
  }
}

TEST(MatchThreeBoard, BuildGivesFullRunFreeBoardsOnAnyShape) {
  const std::vector<std::vector<std::string>> shapes = {
      {"1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1"},
      {"0 1 1 1 0", "1 2 3 2 1", "1 4 0 5 1", "1 2 2 2 1", "0 1 1 1 0"},
      {"1 1 0 1 1 1 1", "2 2 0 2 2 2 2", "1 1 1 1 1 1 1"},
  };
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    for (int seed = 1; seed <= 25; ++seed) {
      platform::seedRandom(seed * 7919);
      tMatchThreeBoard board;
      loadRows(board, shapes[s]);
      board._m3numberoftiles = 4 + seed % 3;
      board.Build(8, 1000, 1, 0);
      ASSERT_EQ(board.anyMatches(), 0) << s << " " << seed;
      int blocks = 0;
      for (const tTile* t : board.tileList) {
        if (!t->available) continue;
        ASSERT_GE(t->img, 0);
        ASSERT_LE(t->img, board._m3numberoftiles);
        blocks += t->status > 1;
      }
      EXPECT_EQ(board.remainingTiles, blocks);
    }
  }
}

TEST(MatchThreeBoard, RandomLoopsEndOnAnyData) {
  // Two kinds: cells may have every kind forbidden; the build still ends and fills every cell.
  platform::seedRandom(99);
  tMatchThreeBoard few;
  loadRows(few, {"1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1"});
  few._m3numberoftiles = 1;
  few.Build(50, 1000, 1, 0);
  for (const tTile* t : few.tileList) EXPECT_GE(t->img, 0);
  // Any count of patterns: each takes empty cells, so a full board ends the placing.
  tMatchThreeBoard many;
  loadRows(many, {"1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1"});
  many._m3numberoftiles = 4;
  many.Build(2000000000, 1000, 1, 0);
  for (const tTile* t : many.tileList) EXPECT_GE(t->img, 0);
  // No ITEMS at all: kind 0 everywhere rather than kind -1.
  tMatchThreeBoard none;
  loadRows(none, {"1 1 1"});
  none._m3numberoftiles = -1;
  none.Build(5, 100, 1, 0);
  for (const tTile* t : none.tileList) EXPECT_EQ(t->img, 0);

  // Groats: settings out of range are clamped; every board cell can take at most one groat.
  struct Case {
    float percent;
    int bias;
    int groats;
    int gold, silver, bronze;  // -1: any
  };
  const Case cases[] = {
      {0.25f, 1, 2, 2, 0, 0},  // 9 cells: trunc(2.25) = 2, all gold
      {1.0f, 10, 9, 0, 0, 9},  // all bronze
      {5.0f, 0, 9, 9, 0, 0},   // percent clamped to 1, bias 0 read as 1
      {-1.0f, 5, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    tMatchThreeBoard board;
    loadRows(board, {"1 1 1", "1 0 1", "1 1 1", "0 1 0"});
    board.groatpercent = c.percent;
    board.groatbias = c.bias;
    board.addGroats();
    int counts[3] = {0, 0, 0};
    int total = 0;
    for (const tTile* t : board.tileList) {
      if (t->groatColor == GROAT_NONE) continue;
      EXPECT_TRUE(t->available);
      ++counts[t->groatColor];
      ++total;
    }
    EXPECT_EQ(total, c.groats) << c.percent;
    EXPECT_EQ(counts[0], c.gold) << c.percent;
    EXPECT_EQ(counts[1], c.silver) << c.percent;
    EXPECT_EQ(counts[2], c.bronze) << c.percent;
  }
}

TEST(MatchThreeBoard, GroatBagOfAMiddleBias) {
  // Bias 5: a bag of 5 gold, 8 silver and 4 bronze; 40 cells at 0.25 hide 10 groats.
  platform::seedRandom(5);
  tMatchThreeBoard board;
  std::vector<std::string> rows(5, "1 1 1 1 1 1 1 1");
  loadRows(board, rows);
  board.groatpercent = 0.25f;
  board.groatbias = 5;
  board.addGroats();
  int total = 0, colours = 0;
  bool seen[3] = {false, false, false};
  for (const tTile* t : board.tileList)
    if (t->groatColor != GROAT_NONE) {
      ++total;
      seen[t->groatColor] = true;
    }
  for (bool s : seen) colours += s;
  EXPECT_EQ(total, 10);
  EXPECT_GE(colours, 2);
}

TEST(MatchThreeBoard, MoveCanExistOnlyWhereALineCanBeCompleted) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"1 1 1", "1 1 1"}, true},           {{"1 1", "1 1"}, false},  // no line of three at all
      {{"3 3 3", "3 1 3", "3 3 3"}, false},                           // one free cell among locked ones
      {{"1 1 1 0", "0 0 1 0"}, true},                                 // (2,1) can carry a kind up into the line
      {{"1 0 1 0 1", "1 0 1 0 1"}, false},                            // columns of two
  };
  for (const auto& [rows, can] : cases) {
    tMatchThreeBoard board;
    loadRows(board, rows);
    board.Build(0, 0, 1, 0);
    EXPECT_EQ(board.moveCanExist(), can) << rows[0] << " / " << rows[1];
  }
  // Locked tiles of different kinds in one line cannot be joined.
  tMatchThreeBoard board;
  loadRows(board, {"3 1 3", "0 1 0"});
  setKinds(board, {"aba", ".c."});
  EXPECT_TRUE(board.moveCanExist());
  setKinds(board, {"abc", ".c."});
  EXPECT_FALSE(board.moveCanExist());
}

}  // namespace
}  // namespace matchthree
