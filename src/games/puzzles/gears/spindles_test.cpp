#include "games/puzzles/gears/spindles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "games/puzzles/gears/gears_solver.h"
#include "level/level_sections.h"
#include "platform/random.h"

namespace gears {
namespace {

tGearsSection read(std::vector<std::string> body, bool closed = true) {
  std::vector<std::string> lines{"BACKGROUNDFILE:x.jpg", "[CUSTOM]"};
  lines.insert(lines.end(), body.begin(), body.end());
  if (closed) lines.push_back("[/CUSTOM]");
  return readGearsSection(lines, "leveldata/level3.bin");
}

// What reading the section throws: "file: line N: message", or "" when it reads.
std::string refusal(std::vector<std::string> body) {
  try {
    read(std::move(body));
  } catch (const level::tLevelFileError& e) {
    EXPECT_EQ(e.key(), "[CUSTOM]");
    return e.what();
  }
  return {};
}

TEST(GearsSection, ReadsSpindleLines) {
  struct Case {
    std::string line;
    int x, y, cog;
  } cases[] = {
      {"120,340:3", 120, 340, 3},
      {"1 2 0 , 3 4 0 : 0", 120, 340, 0},
      {"5,010:2", 5, 10, 2},  // the cog is its own field after the colon
  };
  for (const Case& c : cases) {
    const tGearsSection s = read({"90,300:1", c.line, "500,300:2"});
    ASSERT_EQ(s.spindles.size(), 3u);
    EXPECT_EQ(s.spindles[1].x, c.x) << c.line;
    EXPECT_EQ(s.spindles[1].y, c.y) << c.line;
    EXPECT_EQ(s.spindles[1].cog, c.cog) << c.line;
  }
  // Comments and blank lines add nothing; a missing closing line ends the section at the file's end.
  EXPECT_EQ(read({"90,300:1", "'120,340:3", "", "500,300:2"}, false).spindles.size(), 2u);
}

TEST(GearsSection, RefusesWhatCannotBePlayed) {
  const std::pair<std::vector<std::string>, std::string> bad[]{
      {{"90,300:1", "120,340:6", "500,300:2"}, "line 4: \"120,340:6\" gives a cog other than 0 to 5"},
      {{"90,300:1", "120,340:-1", "500,300:2"}, "line 4: \"120,340:-1\" gives a cog"},
      {{"90,300:1", "120340:3", "500,300:2"}, "line 4: \"120340:3\" is not a spindle"},
      {{"90,300:1", "120,340", "500,300:2"}, "line 4: \"120,340\" is not a spindle"},
      {{"90,300:1", "900,340:1", "500,300:2"}, "line 4: \"900,340:1\" places a spindle outside"},
      {{"90,300:1"}, "line 2: the [CUSTOM] section gives fewer than two spindles"},
      {{"90,300:0", "500,300:2"}, "line 2: the first and the last spindle must carry a cog"},
  };
  for (const auto& [body, message] : bad)
    EXPECT_EQ(refusal(body).rfind("leveldata/level3.bin: " + message, 0), 0u) << refusal(body);
  try {
    readGearsSection({"90,300:1", "500,300:2"}, "leveldata/level3.bin");
    ADD_FAILURE() << "no [CUSTOM] line";
  } catch (const level::tLevelFileError& e) {
    EXPECT_EQ(std::string(e.what()), "leveldata/level3.bin: no [CUSTOM] section of spindles");
  }

  // The most spindles, and one more.
  std::vector<std::string> most(kMostSpindles, "400,300:1");
  most[1] = "400,300:0";
  EXPECT_EQ(refusal(most), "");
  most.push_back("400,300:1");
  EXPECT_NE(
      refusal(most).find("the [CUSTOM] section gives " + std::to_string(kMostSpindles + 1) + " spindles; at most " +
                         std::to_string(kMostSpindles) + " can be drawn within a frame: the game would hang"),
      std::string::npos)
      << refusal(most);
}

// Records what the board asks of its screen.
struct Events : tGearsEvents {
  int status = 0;
  int completions = 0;
  std::vector<std::string> sounds;
  int playStatus() const override { return status; }
  void chainComplete() override { ++completions; }
  void playSound(const char* field, float, float) override { sounds.emplace_back(field); }
};

struct Board {
  Events events;
  tSpindles board;
  explicit Board(const std::vector<tSpindleLine>& lines) {
    board.events = &events;
    board.build(tGearsSection{lines});
  }
  spindle& at(std::size_t i) { return *board.list[i]; }
};

TEST(GearsBoard, CogsTouchOnlyWithinTheMeshBand) {
  // Two of the largest cogs (radius 62): centres 124 apart touch, and down to 121; 120 and 125 do not.
  for (auto [gap, touch] : std::vector<std::pair<int, bool>>{{124, true}, {121, true}, {120, false}, {125, false}}) {
    Board b({{100, 300, 1}, {100 + gap, 300, 1}});
    EXPECT_EQ(b.board.touches(b.at(0), b.at(1)), touch) << gap;
  }
}

TEST(GearsBoard, ChainFromTheHandleToTheLastCogWinsWithAlternatingDirections) {
  // Handle (radius 62) -> A (size 2, 38) -> B (size 4, 14) -> last (size 2, 38), in a line.
  Board b({{100, 300, 1}, {200, 300, 3}, {252, 300, 5}, {304, 300, 3}});
  b.board.alignAll();
  EXPECT_EQ(b.events.completions, 1);
  EXPECT_EQ(b.at(1).rotDir, 1);
  EXPECT_EQ(b.at(2).rotDir, 0);
  EXPECT_EQ(b.at(3).rotDir, 1);
  EXPECT_EQ(b.at(0).cog, COG_HANDLE);
  EXPECT_EQ(b.at(0).radius, 62);  // the handle keeps the size its line gave

  // Not while the level is over.
  b.events.status = 2;
  b.board.alignAll();
  EXPECT_EQ(b.events.completions, 1);
}

TEST(GearsBoard, AForkStopsTheWalk) {
  // A touches both B (towards the last cog) and a spare C: no win.
  Board b({{100, 300, 1}, {200, 300, 3}, {252, 300, 5}, {200, 352, 5}, {304, 300, 3}});
  b.board.alignAll();
  EXPECT_EQ(b.events.completions, 0);
}

TEST(GearsBoard, AfterTheWinSmallCogsTurnFasterUpToFullSpeed) {
  Board b({{100, 300, 1}, {200, 300, 3}, {252, 300, 5}, {304, 300, 3}});
  b.board.alignAll();
  b.events.status = 1;
  tGearMouse mouse;
  for (int i = 0; i < 150; ++i) b.board.update(mouse);
  EXPECT_FLOAT_EQ(b.board.baseSpeed, 1.0f);
  const double before = b.at(2).angle;
  b.board.update(mouse);
  const double turned = std::fmod(b.at(2).angle - before + 720, 360);
  EXPECT_NEAR(std::min(turned, 360 - turned), 5.0, 1e-4);  // 10 teeth: five times the speed
}

TEST(GearsBoard, SetVisibleSetsWhatItsFlagSays) {
  Board b({{100, 300, 1}, {300, 300, 1}});
  b.board.setVisible(0);
  b.board.setVisible(0);
  EXPECT_EQ(b.board.visible, 0);
  b.board.setVisible(1);
  EXPECT_EQ(b.board.visible, 1);
}

TEST(GearsBoard, ShuffleMovesEachCogOnceAndEndsWithoutEmptySpindles) {
  platform::seedRandom(7);
  // Every spindle full: nothing can move, and the shuffle still ends.
  Board full({{100, 300, 1}, {300, 100, 2}, {300, 500, 3}, {500, 300, 1}});
  full.board.shuffle();
  EXPECT_EQ(full.at(1).cog, 1);
  EXPECT_EQ(full.at(2).cog, 2);
  // One cog and one empty spindle: the cog always moves.
  Board one({{100, 300, 1}, {300, 100, 2}, {300, 500, 0}, {500, 300, 1}});
  one.board.shuffle();
  EXPECT_EQ(one.at(1).cog, COG_NONE);
  EXPECT_EQ(one.at(2).cog, 1);
  EXPECT_EQ(one.at(2).numTeeth, 40);
}

TEST(GearsMouse, PickUpCarryAndDropRealignsTheChain) {
  Board b({{100, 300, 1}, {500, 500, 3}, {200, 300, 0}, {252, 300, 5}, {304, 300, 3}});
  tGearMouse mouse;
  mouse.clickCheck(b.board, b.board.list[0]);  // the handle is fixed
  EXPECT_EQ(b.events.sounds.back(), "sndGearStuck");
  EXPECT_FALSE(mouse.cogHeld);
  mouse.clickCheck(b.board, b.board.list[1]);
  ASSERT_TRUE(mouse.cogHeld);
  EXPECT_EQ(b.at(1).cog, COG_NONE);
  mouse.clickCheck(b.board, b.board.list[4]);  // the last cog is no place to drop on
  ASSERT_TRUE(mouse.cogHeld);
  mouse.clickCheck(b.board, b.board.list[2]);
  EXPECT_FALSE(mouse.cogHeld);
  EXPECT_EQ(b.at(2).cog, 2);
  EXPECT_EQ(b.events.completions, 1);
  EXPECT_EQ(b.events.sounds.back(), "sndGearConnect");
  // Nothing is picked up once the level is over.
  b.events.status = 1;
  mouse.clickCheck(b.board, b.board.list[2]);
  EXPECT_FALSE(mouse.cogHeld);
}

// The moves of the hand the rules allow beside those they forbid, each from the same board: the
// handle (0), cogs on 1 and 3, an empty spindle (2) and the last cog (4). `carried` is the spindle
// whose cog is in the hand first (-1: the hand is empty).
TEST(GearsMouse, AllowedAndForbiddenMoves) {
  const std::vector<tSpindleLine> lines{{100, 300, 1}, {500, 500, 3}, {200, 450, 0}, {400, 100, 2}, {304, 300, 3}};
  struct Case {
    const char* what;
    int carried, clicked, status;
    bool heldAfter, stuck;
  };
  const Case cases[] = {
      {"pick up a cog", -1, 1, 0, true, false},
      {"pick up from an empty spindle", -1, 2, 0, false, false},
      {"pick up the handle", -1, 0, 0, false, true},
      {"pick up the last cog", -1, 4, 0, false, true},
      {"pick up once the level is over", -1, 1, 1, false, false},
      {"drop on an empty spindle", 1, 2, 0, false, false},
      {"drop back on its own spindle", 1, 1, 0, false, false},
      {"drop on a spindle with a cog", 1, 3, 0, true, false},
      {"drop on the handle", 1, 0, 0, true, false},
      {"drop on the last cog", 1, 4, 0, true, false},
      {"drop once the level is over", 1, 2, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b(lines);
    tGearMouse mouse;
    if (c.carried >= 0) {
      mouse.clickCheck(b.board, b.board.list[static_cast<std::size_t>(c.carried)]);
      ASSERT_TRUE(mouse.cogHeld);
    }
    const int cogsBefore = static_cast<int>(
        std::count_if(b.board.list.begin(), b.board.list.end(), [](const SpindlePtr& s) { return s->hasCog(); }));
    b.events.status = c.status;
    b.events.sounds.clear();
    mouse.clickCheck(b.board, b.board.list[static_cast<std::size_t>(c.clicked)]);
    EXPECT_EQ(mouse.cogHeld != nullptr, c.heldAfter);
    EXPECT_EQ(!b.events.sounds.empty() && b.events.sounds.front() == "sndGearStuck", c.stuck);
    const int cogsAfter = static_cast<int>(
        std::count_if(b.board.list.begin(), b.board.list.end(), [](const SpindlePtr& s) { return s->hasCog(); }));
    // A cog leaves a spindle only into the hand and comes back only onto the spindle clicked.
    const int moved = c.carried >= 0 ? (c.heldAfter ? 0 : 1) : (c.heldAfter ? -1 : 0);
    EXPECT_EQ(cogsAfter - cogsBefore, moved);
    if (c.carried >= 0 && !c.heldAfter) {
      EXPECT_TRUE(b.at(static_cast<std::size_t>(c.clicked)).hasCog());
    }
  }
}

TEST(GearsSolver, FindsAPlacementAndTheMovesThatReachIt) {
  // The cogs lie on the wrong spindles; the solver carries them to a chain and the chain wins.
  Board b({{100, 300, 1}, {200, 300, 0}, {252, 300, 0}, {300, 520, 5}, {420, 100, 3}, {304, 300, 3}});
  const auto placement = findWinningPlacement(b.board);
  ASSERT_TRUE(placement);
  tGearMouse mouse;
  for (int i = 0; i < 10 && b.events.completions == 0; ++i) {
    const auto move = nextMove(b.board, *placement);
    ASSERT_TRUE(move);
    mouse.clickCheck(b.board, b.board.list[static_cast<std::size_t>(move->from)]);
    mouse.clickCheck(b.board, b.board.list[static_cast<std::size_t>(move->to)]);
  }
  EXPECT_EQ(b.events.completions, 1);
  // No placement exists when the cogs cannot bridge the gap.
  Board far({{100, 300, 1}, {200, 300, 5}, {600, 300, 3}});
  EXPECT_FALSE(findWinningPlacement(far.board));
}

}  // namespace
}  // namespace gears
