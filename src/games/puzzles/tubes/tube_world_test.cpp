// The tubes play without a screen: the level section reader, the blob flow on small hand-made
// grids, and the burner, thermometer, time cog, steam and gauges.
#include "games/puzzles/tubes/tube_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "games/puzzles/tubes/tube_layout.h"
#include "level/level_parameters.h"
#include "platform/hit_test.h"
#include "platform/random.h"

namespace tubes {
namespace {

// Stands in for the screen's event side: it records each sound by field name and each help id, and
// hands back a play status and relaxed flag that the tests set directly.
class RecordingEvents : public tTubeEvents {
 public:
  std::vector<std::string> sounds;
  std::vector<int> help;
  int status = 0;
  bool relaxedPlay = false;
  // Only the field name is kept; the volume and rate are ignored.
  void playSound(std::string_view field, float, float) override { sounds.emplace_back(field); }
  void fireHelp(int id, int) override { help.push_back(id); }
  int playStatus() const override { return status; }
  bool relaxed() const override { return relaxedPlay; }
};

// A thermometer that starts at 10 and ends at 100. The thermometer test relies on the 10, and on
// EMITTERSPEED 1 letting one blob leave per update once the vat is hot.
level::tTubeParameters params(float blobSpeed = 2) {
  level::tTubeParameters p;
  p.tempStart = 10;
  p.tempEnd = 100;
  p.tempSpeed = 1;
  p.blobSpeed = blobSpeed;
  p.emitterSpeed = 1;
  return p;
}

// A section around a layout: red and green blobs, flasks and vats in the given colours.
std::vector<std::string> section(const std::vector<std::string>& layout,
                                 const std::vector<std::string>& flasks = {"255,0,0,1"},
                                 const std::vector<std::string>& vats = {"255,0,0"}, const std::string& locks = "") {
  // Each of the two lines gives two blobs, since the fifth number is a count: in the reader test,
  // 4 + 9 + 0 gives 13 pool entries. A flask line's fourth number is the blobs it needs, and a vat
  // line is only a colour.
  std::vector<std::string> lines{"[BLOBS]", "255,0,0,1,2", "0,255,0,1,2", "[/BLOBS]", "[FLASKCOLORS]"};
  lines.insert(lines.end(), flasks.begin(), flasks.end());
  lines.insert(lines.end(), {"[/FLASKCOLORS]", "[VATCOLORS]"});
  lines.insert(lines.end(), vats.begin(), vats.end());
  lines.insert(lines.end(), {"[/VATCOLORS]", "[CUSTOM]"});
  lines.insert(lines.end(), layout.begin(), layout.end());
  lines.insert(lines.end(), {"[/CUSTOM]", "[LOCKS]", locks, "[/LOCKS]"});
  return lines;
}

// A loaded and placed grid whose pieces keep their laid-out rotations.
class Rig {
 public:
  // Declared before w, so the events object already exists when the world is built from it.
  RecordingEvents events;
  tTubeWorld w{events};

  // build scrambles the turnable pieces, as the scramble test shows. The laid-out rotations are
  // therefore recorded first and set back afterwards, so each flow test runs on the grid exactly
  // as drawn.
  void load(const std::vector<std::string>& lines, float blobSpeed = 2) {
    w.grid.loadSection(lines, "test", w.gauges);
    std::vector<int> laidOut;
    for (const tTubePiece& p : w.grid.cells) laidOut.push_back(p.rotation);
    // No fader is passed to build here.
    w.build(params(blobSpeed), nullptr);
    for (std::size_t i = 0; i < laidOut.size(); ++i) w.grid.setPieceRotation(w.grid.cells[i], laidOut[i]);
  }

  // Releases one blob of the colour and runs the flow until nothing moves or falls.
  int release(int r, int g, int b, int maxSteps = 2000) {
    // The colour goes at the front of the pool, with rnum 0, before add() starts a blob.
    w.grid.blobList.insert(w.grid.blobList.begin(), {r, g, b, 0});
    w.blobs.add();
    // Until every blob has landed or rests at a stopper.
    const auto resting = [](const tTubeBlob& b) { return b.xSpeed == 0 && b.ySpeed == 0 && !b.anchored; };
    int steps = 0;
    // maxSteps bounds the loop, so a blob that never settles ends the run instead of hanging the
    // test. The step count is returned.
    while ((!std::all_of(w.blobs.list.begin(), w.blobs.list.end(), resting) || !w.blobs.fallingBlobList.empty()) &&
           steps < maxSteps) {
      w.blobs.update();
      ++steps;
    }
    return steps;
  }
  // Only for cells that carry a flask; the pointer is dereferenced unchecked.
  const tFlask& flask(int x, int y) { return *w.grid.at(x, y).flask; }
  // Counts steam particles. The flow tests read one puff as one blob lost to a dead end or a
  // turning piece.
  int puffs() const { return static_cast<int>(w.steamEmitter.list.size()); }
};

// Mixes the gtest fixture with Rig, so TEST_F bodies reach load, release, w and events directly.
class Flow : public ::testing::Test, public Rig {};

// ---- The level section

TEST(TubeSection, LayoutCharactersGiveKindsAndRotationsInEitherCase) {
  RecordingEvents ev;
  tTubeWorld w{ev};
  // The layout legend as the cases expect it: v and V are vats, | is a stopper, 5 is a straight at
  // 0 and 6 a straight at 90. The corners are 1 (0), 2 (90), 3 (270) and 4 (180), 7 is a crossing,
  // f and F are flasks, and space, 0, 8, x and q are empty.
  w.grid.loadSection(section({"vV|5x", "12345", "67 08", "fF  q"}, {"255,0,0,1", "0,255,0,2"}, {"9,8,7", "9,8,7"}), "t",
                     w.gauges);
  struct Case {
    int x, y, piece, rotation;
  };
  const Case cases[] = {{0, 0, PIECE_VAT, 0},      {1, 0, PIECE_VAT, 0},       {2, 0, PIECE_STOPPER, 0},
                        {3, 0, PIECE_STRAIGHT, 0}, {4, 0, PIECE_EMPTY, 0},     {0, 1, PIECE_CORNER, 0},
                        {1, 1, PIECE_CORNER, 90},  {2, 1, PIECE_CORNER, 270},  {3, 1, PIECE_CORNER, 180},
                        {4, 1, PIECE_STRAIGHT, 0}, {0, 2, PIECE_STRAIGHT, 90}, {1, 2, PIECE_CROSSING, 0},
                        {2, 2, PIECE_EMPTY, 0},    {3, 2, PIECE_EMPTY, 0},     {4, 2, PIECE_EMPTY, 0},
                        {0, 3, PIECE_FLASK, 0},    {1, 3, PIECE_FLASK, 0},     {4, 3, PIECE_EMPTY, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(w.grid.at(c.x, c.y).piece, c.piece);
    EXPECT_EQ(w.grid.at(c.x, c.y).rotation, c.rotation);
  }
}

TEST(TubeSection, ColoursGoToVatsAndFlasksInReadingOrderAndBlankRowsCount) {
  RecordingEvents ev;
  tTubeWorld w{ev};
  // Lower-case headers, lines starting with an apostrophe and headers padded with spaces are all
  // accepted. The spaced layout rows here read as four cells wide.
  std::vector<std::string> lines{"[blobs]",
                                 "' a comment",
                                 "10,20,30,2,4",
                                 "10,20,30,1,9",
                                 "5,5,5,0,0",
                                 "[/BLOBS]",
                                 "[FLASKCOLORS]",
                                 "10,20,30,3",
                                 "5,5,5,0",
                                 "[/FLASKCOLORS]",
                                 "[VATCOLORS]",
                                 "1,1,1",
                                 "2,2,2",
                                 "[/VATCOLORS]",
                                 "  [CUSTOM]  ",
                                 "v 5 v |",
                                 "' a comment row",
                                 "",
                                 "7 6 5 1",
                                 "f f",
                                 "[/CUSTOM]",
                                 "[LOCKS]",
                                 "1,2",
                                 "[/LOCKS]"};
  w.grid.loadSection(lines, "t", w.gauges);
  EXPECT_EQ(w.grid.gridWidth, 4);
  // Four rows: the comment row is skipped, while the blank row is kept.
  EXPECT_EQ(w.grid.gridHeight, 4);  // the blank line is a row of empty cells
  EXPECT_EQ(w.grid.at(0, 1).piece, PIECE_EMPTY);
  // The second vat in reading order takes the second vat colour, 2,2,2.
  EXPECT_EQ(w.grid.at(2, 0).flask->r, 2);
  // Vats count no blobs, which shows as blobsIn -1.
  EXPECT_EQ(w.grid.at(0, 0).flask->blobsIn, -1);
  ASSERT_EQ(w.grid.flaskList.size(), 2u);
  EXPECT_EQ(w.grid.flaskList[0]->blobsRequired, 3);
  EXPECT_EQ(w.grid.flaskList[0]->gauge->maxVal, 4);  // the first line of a repeated colour counts
  EXPECT_EQ(w.grid.flaskList[1]->gauge->maxVal, 0);
  // 4 + 9 + 0 from the three [BLOBS] lines. The vat gauge below is sized to the same 13.
  EXPECT_EQ(w.grid.blobList.size(), 13u);
  EXPECT_TRUE(std::is_sorted(w.grid.blobList.begin(), w.grid.blobList.end(),
                             [](const tBlobPool& a, const tBlobPool& b) { return a.rnum < b.rnum; }));
  EXPECT_EQ(w.grid.vatGauge->maxVal, 13);
  EXPECT_EQ(w.grid.at(1, 2).isLocked, 1);
}

TEST(TubeSection, DamagedSectionsAreRefusedWithTheirFault) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  // Each damaged section must throw tLevelFileError naming both the fault and the file.
  const std::vector<Case> cases{
      {{"[CUSTOM]", "v|", "6 ", "f ", "[/CUSTOM]"}, "no [BLOBS] section"},
      {{"[BLOBS]", "1,2,3,4,5"}, "has no [/BLOBS] line"},
      {{"[BLOBS]", "1,2,3", "[/BLOBS]", "[CUSTOM]", "v|", "6.", "f.", "[/CUSTOM]"},
       "line 2: the [BLOBS] line \"1,2,3\" needs 5 numbers"},
      {{"[BLOBS]", "1,2,3,1,8000000", "1,2,3,1,192001", "[/BLOBS]", "[CUSTOM]", "v|", "6.", "f.", "[/CUSTOM]"},
       "line 3: the [BLOBS] lines up to this one ask for 8192001 blobs; at most 8192000 fit in memory"},
      {section({"v|", "6 "}), "must be 2 to"},
      {section({"vv", "6 ", "f "}), "more small vats"},
      {section({"v|", "6 ", "ff"}), "more flasks"},
      {section({"v|", "6 ", "f "}, {"255,0,0,1"}, {"255,0,0"}, "2,0"), "line 17: the lock at 2, 0 lies outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    RecordingEvents ev;
    tTubeWorld w{ev};
    try {
      w.grid.loadSection(c.lines, "leveldata/level6.bin", w.gauges);
      ADD_FAILURE() << "accepted";
    } catch (const level::tLevelFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("leveldata/level6.bin"), std::string::npos);
    }
  }
}

// Layouts the reader takes as laid: a piece in a row that draws no such piece, a lock given twice
// (listed twice, the cell locked once), flasks that need more blobs than the vat holds.
TEST(TubeSection, OddLayoutsLoadAsLaid) {
  {
    RecordingEvents ev;
    tTubeWorld w{ev};
    // A flask in the top row, a vat in the middle row and a stopper in the bottom row all load as
    // given, and both flasks are listed.
    w.grid.loadSection(section({"vf", "v5", "f|"}, {"255,0,0,1", "0,255,0,1"}, {"255,0,0", "0,255,0"}), "t", w.gauges);
    EXPECT_EQ(w.grid.at(1, 0).piece, PIECE_FLASK);
    EXPECT_EQ(w.grid.at(0, 1).piece, PIECE_VAT);
    EXPECT_EQ(w.grid.at(1, 2).piece, PIECE_STOPPER);
    EXPECT_EQ(w.grid.flaskList.size(), 2u);
  }
  {
    RecordingEvents ev;
    tTubeWorld w{ev};
    std::vector<std::string> lines = section({"v5|", "126", "f  "}, {"255,0,0,3"}, {"255,0,0"}, "1,1");
    // A second 1,1 goes before [/LOCKS]. Both land in lockList, but the cell's isLocked stays 1.
    lines.insert(lines.end() - 1, "1,1");
    w.grid.loadSection(lines, "t", w.gauges);
    EXPECT_EQ(w.grid.lockList.size(), 2u);
    EXPECT_EQ(w.grid.at(1, 1).isLocked, 1);
    EXPECT_EQ(w.grid.flaskList[0]->blobsRequired, 3);  // of the 2 red blobs [BLOBS] holds
  }
  {
    // Numbers read as far as they go, text without digits as 0; colours past 255 are drawn clamped.
    RecordingEvents ev;
    tTubeWorld w{ev};
    std::vector<std::string> lines = section({"v|", "6 ", "f "}, {"300,0x,0,2 blobs"}, {"300,0,0"});
    // Inserted twice at the same place, so 300,0,0,5,3 ends up first and is the line whose count
    // is found.
    lines.insert(lines.begin() + 1, "300,none,0,-4,-2");
    lines.insert(lines.begin() + 1, "300,0,0,5,3");
    w.grid.loadSection(lines, "t", w.gauges);
    EXPECT_EQ(w.grid.findBlobQuantity(300, 0, 0), 3);
    ASSERT_EQ(w.grid.flaskList.size(), 1u);
    EXPECT_EQ(w.grid.flaskList[0]->r, 300);
    EXPECT_EQ(w.grid.flaskList[0]->blobsRequired, 2);
    // The list holds 3 + 0 + 2 + 2 = 7 entries.
    EXPECT_EQ(w.grid.blobList.size(), 7u);  // 3, none for -2, then the section's 2 and 2
  }
  {
    // No flask needs a blob, or there is none: the level is won once the vat runs dry. A single line
    // may fill the whole pool.
    for (const auto& layout :
         {std::vector<std::string>{"v|", "6 ", "f "}, std::vector<std::string>{"v|", "6 ", ". "}}) {
      RecordingEvents ev;
      tTubeWorld w{ev};
      std::vector<std::string> lines = section(layout, {"255,0,0,0"}, {"255,0,0"});
      // 511996 plus the section's 2 + 2 red and green blobs comes to 512000.
      lines.insert(lines.begin() + 1, "255,0,0,1,511996");
      w.grid.loadSection(lines, "t", w.gauges);
      EXPECT_TRUE(w.flasksFullEnough());
      EXPECT_EQ(w.grid.blobList.size(), 512'000u);  // the whole pool
    }
  }
}

// The most [BLOBS] lines and [LOCKS] lines load; one more is refused at its line.
TEST(TubeSection, BlobLinesAndLocksAreBoundedAtTheirLines) {
  struct Bound {
    std::string section;
    std::size_t most;
    std::function<std::vector<std::string>(std::size_t)> lines;
    // For [LOCKS] this is 17, the line after [LOCKS] in a three-row section.
    int firstLine;  // the file line of the first of the counted lines
  };
  const std::vector<Bound> bounds{
      {"[BLOBS]", kMostBlobLines,
       [](std::size_t count) {
         std::vector<std::string> lines = section({"v|", "6 ", "f "});
         // Goes after the section's own two blob lines, so the section has exactly count [BLOBS]
         // lines.
         lines.insert(lines.begin() + 3, count - 2, "0,255,0,1,2");
         return lines;
       },
       2},
      {"[LOCKS]", kMostLocks,
       [](std::size_t count) {
         std::vector<std::string> lines = section({"v|", "6 ", "f "}, {"255,0,0,1"}, {"255,0,0"}, "0,0");
         // Added to the section's 0,0 lock, giving count locks in all.
         lines.insert(lines.end() - 1, count - 1, "0,2");
         return lines;
       },
       17},
  };
  for (const Bound& b : bounds) {
    SCOPED_TRACE(b.section);
    {
      RecordingEvents ev;
      tTubeWorld w{ev};
      w.grid.loadSection(b.lines(b.most), "t", w.gauges);
      // [BLOBS] is counted through maxBlobList, which gets one entry per line.
      EXPECT_EQ(b.section == "[BLOBS]" ? w.grid.maxBlobList.size() : w.grid.lockList.size(), b.most);
    }
    RecordingEvents ev;
    tTubeWorld w{ev};
    try {
      w.grid.loadSection(b.lines(b.most + 1), "leveldata/level6.bin", w.gauges);
      ADD_FAILURE() << "accepted";
    } catch (const level::tLevelFileError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("leveldata/level6.bin"), std::string::npos) << what;
      // The refused line is the (most + 1)-th, which sits at firstLine + most: for locks, 17 +
      // kMostLocks.
      EXPECT_NE(what.find("line " + std::to_string(b.firstLine + b.most)), std::string::npos) << what;
      EXPECT_NE(what.find("the " + b.section + " section gives " + std::to_string(b.most + 1) + " lines; at most " +
                          std::to_string(b.most)),
                std::string::npos)
          << what;
    }
  }
}

// A shipped level locks only tubes of the puzzle; the first lock on anything else is refused at its
// line, naming the file.
TEST(TubeSection, LocksOffThePuzzlesTubesAreRefusedAtTheirLine) {
  struct Case {
    std::vector<std::string> locks;
    std::string refusal;  // "" when the locks are sound
  };
  const std::vector<Case> cases{
      {{"0,1", "1,1", "1,2"}, ""},  // a straight, a corner, a crossing
      {{}, ""},
      {{"0,1", "2,1"}, "line 20: the lock at 2, 1 stands on an empty cell"},
      {{"2,2"}, "line 19: the lock at 2, 2 stands on an empty cell"},  // past the end of a short row
      {{"3,1"}, "line 19: the lock at 3, 1 lies outside the 3 x 4 layout"},
      {{"0,-1"}, "line 19: the lock at 0, -1 lies outside the 3 x 4 layout"},
      {{"0,0"}, "line 19: the lock at 0, 0 stands outside the tubes between the feed pipe and the flasks"},
      {{"1,0"}, "the lock at 1, 0 stands outside the tubes"},  // a straight of the feed pipe
      {{"0,3"}, "the lock at 0, 3 stands outside the tubes"},  // a flask
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locks.empty() ? "none" : c.locks.back());
    // Read as 3 wide and 4 high. Row 0 is vat, straight, stopper; row 1 is straight, corner,
    // empty; row 2 is corner, crossing; row 3 is flask, empty, empty. Locks may stand only in rows
    // 1 and 2.
    std::vector<std::string> lines = section({"v 5 |", "6 1 .", "3 7", "f . ."});
    lines.insert(lines.end() - 1, c.locks.begin(), c.locks.end());  // from line 19, after a blank one
    try {
      checkLocksOnPieces(lines, "leveldata/level25.bin");
      EXPECT_EQ(c.refusal, "");
    } catch (const level::tLevelFileError& e) {
      const std::string what = e.what();
      EXPECT_NE(c.refusal, "") << what;
      EXPECT_EQ(what.rfind("leveldata/level25.bin: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.refusal), std::string::npos) << what;
    }
    // The game plays what the check refuses, as long as the cell is in the layout.
    if (c.refusal.find("outside the 3") == std::string::npos) {
      RecordingEvents ev;
      tTubeWorld w{ev};
      EXPECT_NO_THROW(w.grid.loadSection(lines, "t", w.gauges));
    }
  }
}

TEST(TubeSection, ScrambleNeverLeavesACornerAsLaidOutAndKeepsLockedPieces) {
  int straightsHorizontal = 0, straights = 0;
  // Over 200 seeds the horizontal straight must come out more than 20 and fewer than 60 times.
  for (int seed = 1; seed <= 200; ++seed) {
    platform::seedRandom(seed);
    RecordingEvents ev;
    tTubeWorld w{ev};
    w.grid.loadSection(section({"v5|", "126", "f  "}, {"255,0,0,1"}, {"255,0,0"}, "1,1"), "t", w.gauges);
    w.build(params(), nullptr);
    // The corner laid out at 0 is always turned away from 0.
    EXPECT_NE(w.grid.at(0, 1).rotation, 0);
    EXPECT_EQ(w.grid.at(1, 1).rotation, 90);  // locked
    EXPECT_EQ(w.grid.at(1, 0).rotation, 0);   // the feed pipe is never turned
    EXPECT_EQ(w.grid.at(0, 2).rotation, 90);  // flasks stand upright
    const int r = w.grid.at(2, 1).rotation;
    EXPECT_TRUE(r == 0 || r == 90);
    ++straights;
    straightsHorizontal += r == 0;
  }
  EXPECT_GT(straightsHorizontal, straights / 10);
  EXPECT_LT(straightsHorizontal, straights * 3 / 10);
}

TEST(TubeSection, OnlyTheTurnablePiecesThatAreDrawnTakeClicksAndOnlyWhilePlaying) {
  RecordingEvents ev;
  tTubeWorld w{ev};
  w.grid.loadSection(section({"v5|", "16.", "f.."}, {"255,0,0,1"}, {"255,0,0"}, "1,1"), "t", w.gauges);
  w.build(params(), nullptr);
  const auto tagAt = [&](int x, int y) {
    const tTubePiece& p = w.grid.at(x, y);
    // Probes a 2 by 2 rectangle at the piece's position on the play layer and takes the first tag
    // found, or 0 when none is found.
    const auto tags =
        platform::hitTestRect(static_cast<float>(p.x), static_cast<float>(p.y), 2, 2, games::LAYER_PLAY, 0);
    return tags.empty() ? 0 : tags.front();
  };
  w.grid.refreshCollisionLayer(true, w.xScale);
  // Only the unlocked corner at 0,1 has a tag, and pieceOfTag maps it back to its cell.
  EXPECT_EQ(w.grid.pieceOfTag(tagAt(0, 1)), &w.grid.at(0, 1));
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 2}, {2, 1}}) {
    EXPECT_EQ(tagAt(x, y), 0) << x << "," << y;  // locked, feed pipe, stopper, flask, empty
  }
  // Switching the layer off removes even that piece's tag.
  w.grid.refreshCollisionLayer(false, w.xScale);
  EXPECT_EQ(tagAt(0, 1), 0);
  platform::clearHitLayers(0);
}

// ---- Blob flow

TEST_F(Flow, EntryTestFollowsTheOpenSidesOfEachPiece) {
  load(section({"v|5", "126", "347", "f.."}));
  struct Case {
    int x, y;
    // A bit mask of DIR_ values. checkNewTile returns -1 for a direction that is refused.
    int acceptedFrom;  // directions of travel that may enter
  };
  const Case cases[] = {
      {0, 1, DIR_LEFT | DIR_UP},
      {1, 1, DIR_RIGHT | DIR_UP},
      {2, 1, DIR_UP | DIR_DOWN},
      {0, 2, DIR_LEFT | DIR_DOWN},
      {1, 2, DIR_RIGHT | DIR_DOWN},
      {2, 2, DIR_UP | DIR_DOWN | DIR_LEFT | DIR_RIGHT},
      {0, 0, DIR_UP | DIR_DOWN | DIR_LEFT | DIR_RIGHT},  // small vat
      {1, 0, DIR_RIGHT},                                 // stopper
      {0, 3, DIR_DOWN},                                  // flask
      {1, 3, 0},                                         // empty
      {5, 1, 0},                                         // outside
  };
  for (const Case& c : cases) {
    for (int dir : {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT}) {
      SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " dir " + std::to_string(dir));
      // For example, the corner at 0,1 (rotation 0) takes a blob moving left or up and refuses one
      // moving down or right.
      EXPECT_EQ(w.blobs.checkNewTile(dir, c.x, c.y) != -1, (c.acceptedFrom & dir) != 0);
    }
  }
  // 40 is not a multiple of 90, so the piece has no open side at that angle.
  w.grid.at(2, 1).rotation = 40;  // mid-turn: no open side
  EXPECT_EQ(w.blobs.checkNewTile(DIR_DOWN, 2, 1), -1);
}

struct RunCase {
  const char* name;
  std::vector<std::string> layout;
  int r, g, b;
  // Also -1 in flaskY when no flask should count the blob.
  int flaskX, flaskY;  // the flask that should count it, -1 none
  bool breaks;
  int puffs;
  bool rests;
  const char* flaskColour = "255,0,0,1";
};

TEST_F(Flow, ABlobEndsWhereTheTubesLeadIt) {
  const std::vector<RunCase> cases{
      {"straight down into its flask", {"v5|", "6..", "f.."}, 255, 0, 0, 0, 2, false, 0, false},
      {"straight turned across the path", {"v5|", "5..", "f.."}, 255, 0, 0, -1, -1, false, 1, false},
      {"empty cell under the vat", {"v5|", "..6", "f.."}, 255, 0, 0, -1, -1, false, 1, false},
      {"wrong colour breaks the flask", {"v5|", "6..", "F.."}, 255, 0, 0, -1, -1, true, 0, false, "0,255,0,1"},
      {"no vat of its colour: rests at the stopper", {"v5|", "6..", "f.."}, 0, 0, 255, -1, -1, false, 0, true},
      {"arcs: down-left, left-down", {"5v|", "14.", "f.."}, 255, 0, 0, 0, 2, false, 0, false},
      {"arcs: down-right, right-up, up-right, right-down",
       {"v5|", "612", "346", "..f"},
       255,
       0,
       0,
       2,
       3,
       false,
       0,
       false},
      {"arcs: down-left, left-up, up-left, left-down",
       {"55v|", "126.", "634.", "f..."},
       255,
       0,
       0,
       0,
       3,
       false,
       0,
       false},
      {"through a crossing sideways", {"v5|", "372", "..f"}, 255, 0, 0, 2, 2, false, 0, false},
      {"open end at the grid's edge", {"v5|", "3..", "f.."}, 255, 0, 0, -1, -1, false, 1, false},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Rig for each case, so no blob, puff or event carries over from an earlier case.
    Rig rig;
    auto& w = rig.w;
    auto& events = rig.events;
    rig.load(section(c.layout, {c.flaskColour}));
    rig.release(c.r, c.g, c.b);
    EXPECT_TRUE(w.blobs.fallingBlobList.empty());
    // A resting blob stays in the moving list. Every other case ends with that list empty.
    ASSERT_EQ(w.blobs.list.size(), c.rests ? 1u : 0u);
    if (c.rests) {  // on the stopper's centre, still in the moving list
      // In the layouts that rest, the stopper is the third cell of the top row.
      const tTubePiece& stopper = w.grid.at(2, 0);
      EXPECT_FLOAT_EQ(w.blobs.list.front().x, static_cast<float>(stopper.x));
      EXPECT_FLOAT_EQ(w.blobs.list.front().y, static_cast<float>(stopper.y));
    }
    EXPECT_EQ(rig.puffs(), c.puffs);
    int counted = 0;
    for (const auto& f : w.grid.flaskList) counted += f->blobsIn;
    if (c.flaskX >= 0) {
      EXPECT_EQ(rig.flask(c.flaskX, c.flaskY).blobsIn, 1);
      EXPECT_EQ(counted, 1);
      // A counted blob plays sndBlobRight exactly once.
      EXPECT_EQ(std::count(events.sounds.begin(), events.sounds.end(), "sndBlobRight"), 1);
    } else {
      EXPECT_EQ(counted, 0);
    }
    EXPECT_EQ(w.flasksBroken, c.breaks ? 1 : 0);
    // A broken flask fires help 412 once.
    EXPECT_EQ(std::count(events.help.begin(), events.help.end(), 412), c.breaks ? 1 : 0);
  }
}

TEST_F(Flow, CrossingLetsTheBlobStraightThrough) {
  // Down through the crossing, then into the flask below it.
  load(section({"v5|", "7..", "f.."}));
  release(255, 0, 0);
  // Confirms the crossing passes a blob travelling down straight into the flask.
  EXPECT_EQ(flask(0, 2).blobsIn, 1);
}

TEST_F(Flow, AFallingBlobLandsOnItsTenthStep) {
  load(section({"v5|", "6..", "f.."}));
  w.grid.blobList.insert(w.grid.blobList.begin(), {255, 0, 0, 0});
  w.blobs.add();
  while (w.blobs.fallingBlobList.empty()) w.blobs.update();
  int steps = 0;
  while (!w.blobs.fallingBlobList.empty()) {
    w.blobs.update();
    ++steps;
  }
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(flask(0, 2).blobsIn, 1);
}

TEST_F(Flow, TurningAPieceDropsTheBlobsInsideItFromTheirPlaceOnTheArc) {
  load(section({"5v|", "14.", "f.."}));
  w.grid.blobList.insert(w.grid.blobList.begin(), {255, 0, 0, 0});
  w.blobs.add();
  while (w.blobs.list.front().anchored == 0) w.blobs.update();
  for (int i = 0; i < 5; ++i) w.blobs.update();
  const tTubeBlob onArc = w.blobs.list.front();
  ASSERT_EQ(onArc.anchored, 1);
  w.turnPiece(w.grid.at(1, 1));
  ASSERT_TRUE(w.blobs.list.empty());
  const tTubeBlob& fell = w.blobs.fallingBlobList.front();
  // Half of a 128-pixel tile at the world's x scale. The falling blob must start at that radius
  // from the arc's anchor, at the anchor angle.
  const double r = 128 * w.xScale * 0.5;
  EXPECT_NEAR(fell.x, onArc.anchorX + r * std::cos(onArc.anchorAngle * 3.14159265 / 180), 0.01);
  EXPECT_NEAR(fell.y, onArc.anchorY + r * std::sin(onArc.anchorAngle * 3.14159265 / 180), 0.01);
  // The corner was laid out as 4, at 180, and one turn takes its target to 270.
  EXPECT_EQ(w.grid.at(1, 1).targetRotation, 270);
}

TEST_F(Flow, APieceInMidTurnDropsABlobThatReachesIt) {
  load(section({"v5|", "6..", "f.."}));
  // 60 sits between the laid-out 90 and any other quarter, so the straight has no open side. The
  // blob is lost as a puff.
  w.grid.at(0, 1).rotation = 60;  // still turning towards its target
  release(255, 0, 0);
  EXPECT_EQ(flask(0, 2).blobsIn, 0);
  EXPECT_EQ(puffs(), 1);
}

TEST_F(Flow, TheFirstVatOfItsColourFromTheLeftTakesTheBlob) {
  // Two red vats: the first leads into a dead end, the second into a flask.
  load(section({"v5v|", "5.6.", "f.f."}, {"255,0,0,1", "255,0,0,1"}, {"255,0,0", "255,0,0"}));
  release(255, 0, 0);
  EXPECT_EQ(puffs(), 1);
  EXPECT_EQ(flask(2, 2).blobsIn, 0);
  // With g = 1 the first vat is no longer red, so the blob runs past it to the second vat and its
  // flask.
  w.grid.at(0, 0).flask->g = 1;  // the first vat of another colour: it runs on to the second
  release(255, 0, 0);
  EXPECT_EQ(flask(2, 2).blobsIn, 1);
}

TEST_F(Flow, AFlaskBarCountsTheBlobsOfItsColour) {
  load(section({"v5|", "6..", "f.."}, {"255,0,0,2"}));
  release(255, 0, 0);
  // One blob of two needed gives 1 / 2 = 0.5.
  EXPECT_EQ(flask(0, 2).gauge->targetPercent, 0.5);
  release(255, 0, 0);
  EXPECT_EQ(flask(0, 2).blobsIn, 2);
  EXPECT_EQ(flask(0, 2).gauge->targetPercent, 1.0);  // both red blobs of the level
}

// ---- The level's end

TEST_F(Flow, TheLevelCanEndOnlyWhenTheVatIsEmptyAndNothingMovesOrFalls) {
  load(section({"v5|", "6..", "f.."}, {"255,0,0,2"}));
  // With an empty pool and nothing moving, the flow counts as finished even though the flask still
  // needs two blobs.
  w.grid.blobList.clear();
  EXPECT_TRUE(w.flowFinished());
  EXPECT_FALSE(w.flasksFullEnough());
  release(0, 0, 255);  // rests at the stopper, where it holds the level open for good
  EXPECT_FALSE(w.flowFinished());
  release(255, 0, 0);
  release(255, 0, 0);
  EXPECT_TRUE(w.flasksFullEnough());
  EXPECT_FALSE(w.flowFinished());
  w.blobs.list.clear();
  EXPECT_TRUE(w.flowFinished());
  w.grid.blobList.push_back({255, 0, 0, 5});
  EXPECT_FALSE(w.flowFinished());
  w.grid.blobList.clear();
  // The vat turns yellow, so the yellow blob runs into the red flask and breaks it. Once a flask
  // is broken, a full flask is no longer enough.
  w.grid.at(0, 0).flask->g = 255;
  release(255, 255, 0);  // breaks the full flask
  EXPECT_FALSE(w.flasksFullEnough());
}

TEST_F(Flow, ResetGivesBackTheStartWithSmallVatsStillTakingNoBlobs) {
  // A green vat over a red flask, so a released green blob breaks the flask.
  load(section({"v5|", "6..", "f.."}, {"255,0,0,1"}, {"0,255,0"}));
  const std::vector<tBlobPool> pool = w.grid.blobList;
  w.tubeFlame.light(events);
  w.timeMultiplier.toggle(w);
  w.thermometer.temperature = 90;
  release(0, 255, 0);
  ASSERT_EQ(w.flasksBroken, 1);
  w.resetPlay(pool);
  EXPECT_EQ(w.flasksBroken, 0);
  EXPECT_EQ(flask(0, 2).isBroken, 0);
  EXPECT_EQ(flask(0, 2).blobsIn, 0);
  EXPECT_EQ(w.grid.at(0, 0).flask->blobsIn, -1);
  EXPECT_EQ(w.grid.blobList.size(), pool.size());
  EXPECT_EQ(w.timeMultiplier.runSpeed, 1);
  EXPECT_EQ(w.grid.blobSpeed, w.grid.rootBlobSpeed);
  // Back to tempStart, 10.
  EXPECT_EQ(w.thermometer.temperature, 10);
  EXPECT_EQ(w.tubeFlame.isLit, 0);
  // The vat gauge starts full again.
  EXPECT_EQ(w.grid.vatGauge->percent, 1.0);
}

// ---- Burner, thermometer, cog, steam and gauges

TEST_F(Flow, ThermometerHeatsByPlayAndCogAndReleasesOnlyWhenHotAndLit) {
  load(section({"v5|", "6..", "f.."}));
  struct Case {
    bool relaxed;
    int runSpeed;
    float rise;
  };
  // The expected rises are 1, 4, 10 and 40: the cog at speed 2 gives four times the rise, relaxed
  // play ten times. In each case one unlit update brings the temperature back to 10.
  for (const Case& c : {Case{false, 1, 1}, Case{false, 2, 4}, Case{true, 1, 10}, Case{true, 2, 40}}) {
    events.relaxedPlay = c.relaxed;
    w.timeMultiplier.runSpeed = c.runSpeed;
    w.thermometer.temperature = 10;
    w.tubeFlame.isLit = 1;
    w.thermometer.Update(w);
    EXPECT_FLOAT_EQ(w.thermometer.temperature, 10 + c.rise);
    w.tubeFlame.isLit = 0;
    w.thermometer.Update(w);
    EXPECT_FLOAT_EQ(w.thermometer.temperature, 10);
  }
  events.relaxedPlay = false;
  w.timeMultiplier.runSpeed = 1;
  const std::size_t pool = w.grid.blobList.size();
  w.thermometer.Update(w);  // cold and out: nothing leaves
  EXPECT_EQ(w.grid.blobList.size(), pool);
  w.tubeFlame.isLit = 1;
  // One step below tempEnd, so this update makes the vat hot enough to release.
  w.thermometer.temperature = 99;
  w.thermometer.Update(w);  // EMITTERSPEED 1: one blob a step once hot
  EXPECT_EQ(w.grid.blobList.size(), pool - 1);
  while (!w.grid.blobList.empty()) w.thermometer.Update(w);
  EXPECT_EQ(w.tubeFlame.isLit, 0);  // out with the last blob
  EXPECT_EQ(w.grid.vatGauge->targetPercent, 0.0);
}

TEST_F(Flow, CogTogglesTheSpeedAndBackExactly) {
  // A speed of 1.7 checks that doubling and halving come back bitwise: the second comparison is
  // exact, not a float tolerance.
  load(section({"v5|", "6..", "f.."}), 1.7f);
  const float start = w.grid.blobSpeed;
  w.timeMultiplier.toggle(w);
  EXPECT_FLOAT_EQ(w.grid.blobSpeed, 2 * start);
  w.timeMultiplier.toggle(w);
  EXPECT_EQ(w.grid.blobSpeed, start);
  EXPECT_EQ(events.sounds, (std::vector<std::string>{"sndTimeFast", "sndTimeSlow"}));
}

TEST(TubeParts, SteamAndBoilShareStayFiniteWhenStartEqualsTarget) {
  // The expected values follow (first - second) / (third - second): 75 between 50 and 100 gives
  // 0.5. When the second and third are equal, the result is 1 at or above them and 0 below, with
  // no division by zero.
  EXPECT_FLOAT_EQ(tTubeSteamEmitter::boilShare(50, 50, 50), 1.0f);
  EXPECT_FLOAT_EQ(tTubeSteamEmitter::boilShare(40, 50, 50), 0.0f);
  EXPECT_FLOAT_EQ(tTubeSteamEmitter::boilShare(75, 50, 100), 0.5f);
  RecordingEvents ev;
  tTubeWorld w{ev};
  // Everything at zero, the case where the start and the target coincide.
  w.thermometer.temperature = w.thermometer.targetTemperature = w.steamEmitter.steamAt = 0;
  for (int i = 0; i < 300; ++i) w.steamEmitter.update(w);
  ASSERT_FALSE(w.steamEmitter.list.empty());
  for (const tTubeSteamParticle& p : w.steamEmitter.list) EXPECT_TRUE(std::isfinite(p.alpha));
  // 300 updates still leave at most eight particles.
  EXPECT_LE(w.steamEmitter.list.size(), 8u);
}

TEST(TubeParts, GaugesWithNoBlobsStayFiniteAndBarsMoveOnePercentAStep) {
  tFlaskGauges gauges;
  const auto none = gauges.add(0, 3);
  EXPECT_EQ(none->markerPosXOffset, 52);  // no blobs of its colour: the marker at the right end
  none->setCount(1);
  EXPECT_EQ(none->targetPercent, 0.0);
  const auto over = gauges.add(4, 9);
  EXPECT_EQ(over->markerPosXOffset, 52);  // a marker past the count is held inside the bar
  const auto g = gauges.add(4, 2);
  EXPECT_EQ(g->markerPosXOffset, 0);
  g->setCount(1);
  // A count of 1 out of 4 gives a target of 0.25.
  EXPECT_EQ(g->targetPercent, 0.25);
  gauges.Update(false);
  // The bar moves toward its target in steps of 0.01 per update.
  EXPECT_NEAR(g->percent, 0.01, 1e-9);
  for (int i = 0; i < 40; ++i) gauges.Update(false);
  // After 41 updates it has reached 0.25 and stopped there, with val following the count.
  EXPECT_EQ(g->percent, 0.25);
  EXPECT_EQ(g->val, 1);
}

}  // namespace
}  // namespace tubes
