// Level files whose values decide the outcome before the player acts, played through the game's
// real start-up on the harness: each loads and is won at once, fails with its reason on its first
// step, or plays on. The levels are shipped ones with a line or a section changed, read from a
// folder of the test's own in place of the pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/music_handler.h"
#include "games/level_kinds.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "games/matchthree/match_three.h"
#include "games/puzzles/curse/curse_game.h"
#include "games/puzzles/gears/gears_game.h"
#include "games/puzzles/jigsaw/jigsaw.h"
#include "games/puzzles/mirrors/mirrors.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "games/puzzles/tubes/tubes.h"
#include "games/puzzles/zodiac/zodiac_tiles.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "level/level_types.h"
#include "level/pauser.h"
#include "platform/input.h"
#include "services/game_stats.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "platform/stream.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace games::level_outcomes {
namespace {

using Lines = std::vector<std::string>;

// `lines` with the body of its section `name` replaced by `body`.
Lines withSection(Lines lines, const std::string& name, const Lines& body) {
  const auto open = std::find(lines.begin(), lines.end(), "[" + name + "]");
  const auto close = std::find(open, lines.end(), "[/" + name + "]");
  if (close == lines.end()) {
    ADD_FAILURE() << "no [" << name << "] section";
    return lines;
  }
  lines.insert(lines.erase(open + 1, close), body.begin(), body.end());
  return lines;
}

// `lines` without the lines that start with `key`, and with `added` at the end.
Lines edited(Lines lines, const std::vector<std::string>& dropped, const Lines& added) {
  for (const std::string& key : dropped)
    std::erase_if(lines, [&](const std::string& l) { return l.rfind(key, 0) == 0; });
  lines.insert(lines.end(), added.begin(), added.end());
  return lines;
}

// A level screen that notes how its level ended and in which logic step (1 for the first).
template <class Screen>
class Outcome : public testing_support::WatchedLevel<Screen, Outcome<Screen>> {
 public:
  int endStep = 0;  // 0 while the level plays
  int reason = 0;
  bool won = false;
  void levelComplete() override {
    won = won || endStep == 0;
    ended(0);
    Screen::levelComplete();
  }
  void levelFailed(int why) override {
    ended(why);
    Screen::levelFailed(why);
  }

 private:
  void ended(int why) {
    if (endStep > 0) return;
    endStep = this->steps + 1;
    reason = why;
  }
};

struct OutcomeCase {
  std::string what;
  int level;
  Lines lines;
  int outcome;             // what Play returns: won, or aborted after a failure or after playing on
  int reason = 0;          // the failure's reason
  int endStep = 0;         // the step the level ends in; 0: it plays on
  std::string check = {};  // what `watch` checks of the running level, see each kind
  int playOn = 120;        // the steps a level that plays on is watched
};

class LevelOutcomes : public testing_support::LevelRunTest {
 protected:
  void TearDown() override {
    level::setLevelFileFolder("");
    LevelRunTest::TearDown();
  }

  // Level `number` is read from `lines` from now on.
  void useLevel(int number, const Lines& lines) {
    const std::string folder = root_.str() + "/levels";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder + "/level" + std::to_string(number) + ".bin", std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
    level::setLevelFileFolder(folder);
  }

  // Plays `c` on `Screen`; `watch` runs every step while the level plays, with the case's check.
  template <class Screen>
  void playCase(const OutcomeCase& c, const std::function<void(Outcome<Screen>&, const std::string&)>& watch = {},
                bool relaxed = false) {
    SCOPED_TRACE(c.what);
    useLevel(c.level, c.lines);
    testing_support::OneLevelFactory<Outcome<Screen>> factory;
    factory.level->onStep = [&](Outcome<Screen>& s) {
      s.clicks.release();
      if (s.levelStatus == app::LEVEL_FAILED) s.abortGame();
      if (s.levelStatus != app::LEVEL_PLAYING) return;
      if (watch) watch(s, c.check);
      if (c.endStep == 0 && s.steps >= c.playOn && s.levelStatus == app::LEVEL_PLAYING) s.abortGame();
    };
    EXPECT_EQ(play(factory, c.level, 6000, relaxed), c.outcome);
    const Outcome<Screen>& s = *factory.level;
    EXPECT_EQ(s.loadError, "");
    EXPECT_EQ(s.endStep, c.endStep);
    EXPECT_EQ(s.reason, c.reason);
  }
};

TEST_F(LevelOutcomes, MatchThree) {
  const Lines base = testing_support::shippedLevelLines(1);
  const Lines ring = edited(withSection(base, "CUSTOM",
                                        {"2 2 2 2 2 2 2", "2 1 1 1 1 1 2", "2 1 0 0 0 1 2", "2 1 0 0 0 1 2",
                                         "2 1 1 1 1 1 2", "2 2 2 2 2 2 2"}),
                            {"FRAMEX", "FRAMEWIDTH"}, {});
  const std::vector<OutcomeCase> cases{
      {"no block, chain or enchantment: won at once", 1,
       withSection(base, "CUSTOM", {"1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1"}), app::LEVEL_COMPLETE, 0, 1},
      {"a board of two plain cells: won at once", 1, withSection(base, "CUSTOM", {"1 1"}), app::LEVEL_COMPLETE, 0, 1},
      {"a block on a board of two cells: failed for want of moves", 1, withSection(base, "CUSTOM", {"2 1"}),
       app::LEVEL_ABORTED, FAIL_NO_MOVES, 1},
      {"a play area narrower than the board: the board plays past it", 1,
       edited(base, {"FRAMEX", "FRAMEWIDTH"}, {"FRAMEX:0", "FRAMEWIDTH:240"}), app::LEVEL_ABORTED, 0, 0, "frame 0 240"},
      {"no CANDLETYPE: a candle of type 0 burns", 1, edited(base, {"CANDLETYPE"}, {}), app::LEVEL_ABORTED, 0, 0,
       "candle 0"},
      {"a ring board without FRAMEX and FRAMEWIDTH plays", 1, ring, app::LEVEL_ABORTED, 0, 0, "frame 0 800"},
      {"rows without spaces play with every other place read", 1,
       withSection(base, "CUSTOM", {"2222222", "2 2 2 2 2 2 2", "2 2 2 2 2 2 2", "2 2 2 2 2 2 2"}), app::LEVEL_ABORTED,
       0, 0, "first row 2 2 2 2 0 0 0"},
      {"keys after blanks set nothing", 1, edited(base, {}, {"  CANDLETIME:1", "\tITEMS:0", " FRAMEX:500"}),
       app::LEVEL_ABORTED, 0, 0, "frame 0 660"},
      {"an empty board: nothing to clear, won at once", 1, withSection(base, "CUSTOM", {}), app::LEVEL_COMPLETE, 0, 1},
      // With fewer than five kinds a cell may have every kind forbidden: it takes its last draw.
      {"two kinds: the board fills and plays", 1, edited(base, {"ITEMS"}, {"ITEMS:1,2"}), app::LEVEL_ABORTED, 0, 0,
       "full"},
      {"one kind: the board fills and plays", 1, edited(base, {"ITEMS"}, {"ITEMS:3"}), app::LEVEL_ABORTED, 0, 0,
       "full"},
      {"a board off the screen plays", 1, edited(base, {"FRAMEX"}, {"FRAMEX:1000000"}), app::LEVEL_ABORTED, 0, 0,
       "frame 1000000 660"},
  };
  for (const OutcomeCase& c : cases) {
    playCase<tMatchThree>(c, [](Outcome<tMatchThree>& s, const std::string& check) {
      const level::tFrameParameters& f = level::levelParameters->gameFrame;
      if (check.starts_with("candle")) {
        EXPECT_EQ(check, "candle " + std::to_string(level::candleTimer->candleType));
      } else if (check.starts_with("frame")) {
        EXPECT_EQ(check, "frame " + std::to_string(f.xOrigin) + " " + std::to_string(f.Width));
      } else if (check == "full") {
        for (const matchthree::tTile* t : s.board.tileList) {
          EXPECT_TRUE(!t->available || t->img >= 0) << t->x << "," << t->y;
        }
      } else if (check.starts_with("first row")) {
        std::string row = "first row";
        for (int x = 0; x < s.board.Width; ++x) row += " " + std::to_string(s.board.grid(x, 0).status);
        EXPECT_EQ(check, row);
      }
      EXPECT_NE(level::levelParameters->candleTimer.candleTime, 1);
    });
  }
}

// The solver plays the running level's board, whatever other board was made and dropped beside it
// (a kind's registration makes and drops a controller at the game's first start).
TEST_F(LevelOutcomes, MatchThreeSolverPlaysTheRunningBoardBesideADroppedOne) {
  useLevel(1, testing_support::shippedLevelLines(1));
  const std::unique_ptr<tLevelSolver> solver = makeLevelSolver("MATCHTHREE");
  onFrame = [&](int) { solver->onFrame(); };
  testing_support::OneLevelFactory<Outcome<tMatchThree>> factory;
  factory.level->onStep = [](Outcome<tMatchThree>& s) { s.clicks.release(); };
  { const tMatchThree dropped; }
  EXPECT_EQ(play(factory, 1, 60000, true), app::LEVEL_COMPLETE);
  EXPECT_GT(solver->movesPlayed(), 0);
}

// A board decided at its first step, won at once or left without a move, shows no hint beside its
// outcome: neither the first message, which the board fires a second into play, nor any other, for
// as long as the level-end scroll stands.
TEST_F(LevelOutcomes, MatchThreeDecidedAtItsFirstStepShowsNoHint) {
  const Lines base = testing_support::shippedLevelLines(1);
  const struct {
    std::string what;
    Lines lines;
    std::uint8_t status;
  } cases[] = {
      {"won at once", withSection(base, "CUSTOM", {"1 1"}), app::LEVEL_COMPLETE},
      {"no move at all", withSection(base, "CUSTOM", {"2 1"}), app::LEVEL_FAILED},
  };
  constexpr int kWatched = 240;  // steps after the end: four seconds
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    useLevel(1, c.lines);
    testing_support::OneLevelFactory<Outcome<tMatchThree>> factory;
    std::map<int, std::string> shown;  // by message id
    int watched = 0;
    factory.level->onStep = [&](Outcome<tMatchThree>& s) {
      if (s.endStep == 0 || s.levelStatus == app::LEVEL_ABORTED) return;
      EXPECT_EQ(s.levelStatus, c.status);
      for (const auto& m : help::helpSystem().currentHelp)
        if (m->alpha > 0 && m->fadeDir != 2)
          shown.emplace(m->id,
                        "\"" + m->rawText + "\" shows " + std::to_string(s.steps - s.endStep) + " steps after the end");
      if (++watched >= kWatched) s.abortGame();
    };
    play(factory, 1, 6000);
    EXPECT_EQ(factory.level->endStep, 1);
    EXPECT_EQ(watched, kWatched) << "the level left before its end was watched";
    for (const auto& [id, what] : shown) ADD_FAILURE() << "message " << id << " " << what;
  }
}

// Cell codes 6 to 9 are locked cells of that status, each match through one breaking one layer,
// and an ITEMS list of more than ten entries gives that many kinds: the solver wins each by pointer.
TEST_F(LevelOutcomes, MatchThreeLayersAboveTheEnchantmentAndMoreThanTenKinds) {
  const Lines base = testing_support::shippedLevelLines(1);
  const Lines layered = withSection(base, "CUSTOM",
                                    {"1 1 1 1 1 1 1 1", "1 6 1 1 1 1 7 1", "1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1",
                                     "1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1", "1 8 1 1 1 1 9 1", "1 1 1 1 1 1 1 1"});
  const struct {
    std::string what;
    Lines lines;
    int kinds;
  } cases[] = {
      {"cells of 6 to 9 layers", layered, 5},
      {"twelve kinds", edited(base, {"ITEMS"}, {"ITEMS:1,2,3,4,5,6,7,8,9,10,3,7"}), 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    useLevel(1, c.lines);
    const std::unique_ptr<tLevelSolver> solver = makeLevelSolver("MATCHTHREE");
    onFrame = [&](int) { solver->onFrame(); };
    // Each cell's statuses as they change, and the kinds the board deals.
    std::map<int, std::vector<int>> statuses;
    int kinds = 0, mostKind = -1;
    testing_support::OneLevelFactory<Outcome<tMatchThree>> factory;
    factory.level->onStep = [&](Outcome<tMatchThree>& s) {
      s.clicks.release();
      kinds = static_cast<int>(s.tilePool.size());
      for (const matchthree::tTile* t : s.board.tileList) {
        std::vector<int>& seen = statuses[t->y * s.board.Width + t->x];
        if (seen.empty() || seen.back() != t->status) seen.push_back(t->status);
        mostKind = std::max(mostKind, t->img);
      }
    };
    EXPECT_EQ(play(factory, 1, 60000, true), app::LEVEL_COMPLETE);
    EXPECT_EQ(factory.level->loadError, "");
    EXPECT_TRUE(factory.level->won);
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_GE(mostKind, c.kinds == 12 ? 10 : 0);
    for (const auto& [cell, seen] : statuses) {
      // One layer a match, down to a plain cell.
      for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 1] - 1) << "cell " << cell;
      if (seen.front() > 1) {
        EXPECT_EQ(seen.back(), 1) << "cell " << cell;
      }
    }
    if (c.kinds == 5) {
      EXPECT_EQ(statuses[6 * 8 + 6].front(), 9);
    }
  }
}

TEST_F(LevelOutcomes, Curse) {
  const Lines base = testing_support::shippedLevelLines(19);
  const std::vector<OutcomeCase> cases{
      {"NUMBLOBS x PERCENTREQUIRED below 1: won on the first step", 19, edited(base, {}, {"NUMBLOBS:1"}),
       app::LEVEL_COMPLETE, 0, 1},
      {"PERCENTREQUIRED 0.05 of 19 blobs: won on the first step", 19,
       edited(base, {}, {"NUMBLOBS:19", "PERCENTREQUIRED:0.05"}), app::LEVEL_COMPLETE, 0, 1},
      {"SPELLCASTS 0: failed with reason 6 on the first step", 19, edited(base, {}, {"SPELLCASTS:0"}),
       app::LEVEL_ABORTED, FAIL_CURSE, 1},
      {"PERCENTREQUIRED 0: won on the first step", 19, edited(base, {}, {"PERCENTREQUIRED:0"}), app::LEVEL_COMPLETE, 0,
       1},
      {"one blob of 20 to clear plays", 19, edited(base, {}, {"NUMBLOBS:20", "PERCENTREQUIRED:0.05"}),
       app::LEVEL_ABORTED, 0, 0},
      {"NUMBLOBS 0: won on the first step", 19, edited(base, {}, {"NUMBLOBS:0"}), app::LEVEL_COMPLETE, 0, 1},
      // A missing key is 0, as written.
      {"no SPELLCASTS line: failed with reason 6 on the first step", 19, edited(base, {"SPELLCASTS"}, {}),
       app::LEVEL_ABORTED, FAIL_CURSE, 1},
      {"no PERCENTREQUIRED line: won on the first step", 19, edited(base, {"PERCENTREQUIRED"}, {}), app::LEVEL_COMPLETE,
       0, 1},
      {"no NUMBLOBS line: won on the first step", 19, edited(base, {"NUMBLOBS"}, {}), app::LEVEL_COMPLETE, 0, 1},
      {"CANDLETIME 0: failed with reason 2 on the first step", 19, edited(base, {"CANDLETIME"}, {"CANDLETIME:0"}),
       app::LEVEL_ABORTED, FAIL_OUT_OF_TIME, 1},
      {"negative speeds: the blobs drift and bounce", 19,
       edited(base, {"MINSPEED", "MAXSPEED"}, {"MINSPEED:-3", "MAXSPEED:-1"}), app::LEVEL_ABORTED, 0, 0, "drift"},
  };
  for (const OutcomeCase& c : cases) {
    playCase<tCurseGame>(c, [](Outcome<tCurseGame>& s, const std::string& check) {
      if (check != "drift" || !s.blobs) return;
      for (const tCurseBlob& b : s.blobs->List) {
        EXPECT_NEAR(std::hypot(b.xSpeed, b.ySpeed), 2, 1.01);
        EXPECT_GE(b.x, s.blobs->borderLeft - 3.0f);
        EXPECT_LE(b.x, s.blobs->borderRight + 3.0f);
      }
    });
  }
}

TEST_F(LevelOutcomes, Zodiac) {
  const Lines base = testing_support::shippedLevelLines(21);
  const std::vector<OutcomeCase> cases{
      {"PERCENTREQUIRED 0: won on the first step", 21, edited(base, {}, {"PERCENTREQUIRED:0"}), app::LEVEL_COMPLETE, 0,
       1},
      {"PERCENTREQUIRED 0.04 of 24 cells, no whole tile: won on the first step", 21,
       edited(base, {}, {"PERCENTREQUIRED:0.04"}), app::LEVEL_COMPLETE, 0, 1},
      {"one tile to place plays", 21, edited(base, {}, {"PERCENTREQUIRED:0.05"}), app::LEVEL_ABORTED, 0, 0},
      // The zodiac's time runs out only on a lit candle, and one of no time cannot be lit.
      {"CANDLETIME 0 plays", 21, edited(base, {"CANDLETIME"}, {"CANDLETIME:0"}), app::LEVEL_ABORTED, 0, 0},
      {"a board of the start cell alone: failed with reason 3 on the first step", 21,
       edited(base, {"WIDTH", "HEIGHT", "STARTX", "STARTY"},
              {"WIDTH:1", "HEIGHT:1", "STARTX:0", "STARTY:0", "PERCENTREQUIRED:1"}),
       app::LEVEL_ABORTED, FAIL_NO_MOVES, 1},
  };
  for (const OutcomeCase& c : cases) playCase<tZodiacTiles>(c);
}

TEST_F(LevelOutcomes, PegSolitaire) {
  const Lines base = testing_support::shippedLevelLines(14);
  const Lines onePeg = withSection(base, "CUSTOM", {"1 2 2 2 2", "2 2 2 2 2", "2 2 2 2 2", "2 2 2 2 2", "2 2 2 2 2"});
  const std::vector<OutcomeCase> cases{
      {"PEGSREQUIRED 0 with no jump: failed with reason 3 on the first step", 14,
       edited(onePeg, {"PEGSREQUIRED"}, {"PEGSREQUIRED:0"}), app::LEVEL_ABORTED, FAIL_NO_MOVES, 1},
      {"PEGSREQUIRED 0 with jumps left plays", 14, edited(base, {"PEGSREQUIRED"}, {"PEGSREQUIRED:0"}),
       app::LEVEL_ABORTED, 0, 0},
      {"PEGSREQUIRED of every peg: won on the first step", 14, edited(base, {"PEGSREQUIRED"}, {"PEGSREQUIRED:24"}),
       app::LEVEL_COMPLETE, 0, 1},
      {"no PEGSREQUIRED line plays as 0 does", 14, edited(base, {"PEGSREQUIRED"}, {}), app::LEVEL_ABORTED, 0, 0},
      {"a board of no holes, BOARDWIDTH and BOARDHEIGHT 0 or not given: won on the first step", 14,
       edited(withSection(base, "CUSTOM", {}), {"BOARDWIDTH", "BOARDHEIGHT"}, {}), app::LEVEL_COMPLETE, 0, 1},
      // A candle of no time: out of time at once in timed play.
      {"CANDLETIME 0: failed with reason 2 on the first step", 14, edited(base, {"CANDLETIME"}, {"CANDLETIME:0"}),
       app::LEVEL_ABORTED, FAIL_OUT_OF_TIME, 1},
      {"no CANDLETIME line: failed with reason 2 on the first step", 14, edited(base, {"CANDLETIME"}, {}),
       app::LEVEL_ABORTED, FAIL_OUT_OF_TIME, 1},
      // The board is BOARDWIDTH x BOARDHEIGHT: places past it are ignored, places no row reaches
      // have no hole.
      {"rows longer than BOARDWIDTH", 14, edited(base, {"BOARDWIDTH"}, {"BOARDWIDTH:3"}), app::LEVEL_ABORTED, 0, 0,
       "3 x 5, 14 pegs"},
      {"rows shorter than BOARDWIDTH", 14, edited(base, {"BOARDWIDTH"}, {"BOARDWIDTH:7"}), app::LEVEL_ABORTED, 0, 0,
       "7 x 5, 24 pegs"},
      {"fewer rows than BOARDHEIGHT", 14, edited(base, {"BOARDHEIGHT"}, {"BOARDHEIGHT:7"}), app::LEVEL_ABORTED, 0, 0,
       "5 x 7, 24 pegs"},
      {"no BOARDWIDTH line: no hole, won on the first step", 14, edited(base, {"BOARDWIDTH"}, {}), app::LEVEL_COMPLETE,
       0, 1},
  };
  for (const OutcomeCase& c : cases) {
    playCase<tSolitaireGame>(c, [](Outcome<tSolitaireGame>& s, const std::string& check) {
      if (check.empty()) return;
      const solitaire::tSolitaireBoard& b = s.board;
      EXPECT_EQ(check, std::to_string(b.boardWidth) + " x " + std::to_string(b.boardHeight) + ", " +
                           std::to_string(b.pegsRemaining) + " pegs");
    });
  }
}

// Flasks the vat cannot fill: the level plays, and ends with "Not enough liquid collected!" once
// the flow is over (at once when the vat is empty).
TEST_F(LevelOutcomes, TubesThatCannotBeWon) {
  const Lines base = testing_support::shippedLevelLines(6);
  const std::vector<OutcomeCase> cases{
      {"an empty vat: failed with reason 5 on the first step", 6,
       withSection(base, "BLOBS", {"220,40,40,5,0", "60,190,80,5,0", "60,110,230,5,0"}), app::LEVEL_ABORTED,
       FAIL_NOT_ENOUGH_LIQUID, 1},
      {"[BLOBS] without a line: failed with reason 5 on the first step", 6, withSection(base, "BLOBS", {}),
       app::LEVEL_ABORTED, FAIL_NOT_ENOUGH_LIQUID, 1},
  };
  for (const OutcomeCase& c : cases) playCase<tubes::tTubes>(c);

  // A flask needing 7 of the 6 red blobs: the solver leads every blob home, and the level fails when
  // the flow is over.
  useLevel(6, withSection(base, "FLASKCOLORS", {"220,40,40,7", "60,190,80,5", "60,110,230,5"}));
  const std::unique_ptr<tLevelSolver> solver = makeLevelSolver("TUBES");
  onFrame = [&](int) { solver->onFrame(); };
  int blobsIn = 0;
  testing_support::OneLevelFactory<Outcome<tubes::tTubes>> factory;
  factory.level->onStep = [&](Outcome<tubes::tTubes>& s) {
    blobsIn = 0;
    for (const auto& flask : s.world.grid.flaskList) blobsIn += flask->blobsIn;
    if (s.levelStatus == app::LEVEL_FAILED) s.abortGame();
  };
  EXPECT_EQ(play(factory, 6, 20000), app::LEVEL_ABORTED);
  EXPECT_EQ(factory.level->loadError, "");
  EXPECT_GT(factory.level->endStep, 1);
  EXPECT_EQ(factory.level->reason, FAIL_NOT_ENOUGH_LIQUID);
  EXPECT_EQ(blobsIn, 18);
}

// Flasks that need no blob: the burner is lit only by the player (a turn of a tube in timed play),
// so the level plays until then and is won once the vat has run dry; with an empty vat it is won at
// once.
TEST_F(LevelOutcomes, TubesWhereNoFlaskNeedsABlob) {
  const Lines base =
      withSection(testing_support::shippedLevelLines(6), "FLASKCOLORS", {"220,40,40,0", "60,190,80,0", "60,110,230,0"});
  const std::vector<OutcomeCase> cases{
      {"blobs in the vat and no act: plays", 6, base, app::LEVEL_ABORTED, 0, 0},
      {"an empty vat: won on the first step", 6, withSection(base, "BLOBS", {}), app::LEVEL_COMPLETE, 0, 1},
  };
  for (const OutcomeCase& c : cases) playCase<tubes::tTubes>(c);

  useLevel(6, base);
  const std::unique_ptr<tLevelSolver> solver = makeLevelSolver("TUBES");
  onFrame = [&](int) { solver->onFrame(); };
  int litAt = 0;
  testing_support::OneLevelFactory<Outcome<tubes::tTubes>> factory;
  factory.level->onStep = [&](Outcome<tubes::tTubes>& s) {
    if (litAt == 0 && s.world.tubeFlame.isLit == 1) litAt = s.steps;
  };
  EXPECT_EQ(play(factory, 6, 20000), app::LEVEL_COMPLETE);
  EXPECT_EQ(factory.level->loadError, "");
  EXPECT_GT(litAt, 1);
  EXPECT_GT(factory.level->endStep, litAt);
}

TEST_F(LevelOutcomes, Gears) {
  const Lines base = testing_support::shippedLevelLines(3);
  // A size-1 cog has radius 62 at the board's scale, so two of them mesh 124 apart.
  const std::vector<OutcomeCase> cases{
      {"the handle meshes with the last cog: won on the first step", 3,
       withSection(base, "CUSTOM", {"100,300:1", "400,300:2", "500,420:0", "224,300:1"}), app::LEVEL_COMPLETE, 0, 1},
      {"the handle apart from the last cog plays", 3,
       withSection(base, "CUSTOM", {"100,300:1", "400,300:2", "500,420:0", "600,300:1"}), app::LEVEL_ABORTED, 0, 0},
  };
  for (const OutcomeCase& c : cases) playCase<tGearsGame>(c);
}

// A picture puzzle whose picture is missing draws no tiles; they play all the same, and the solver
// wins the level by pointer.
TEST_F(LevelOutcomes, JigsawWithoutItsPicture) {
  const Lines base = testing_support::shippedLevelLines(10);
  for (const Lines& lines : {edited(base, {"FILE"}, {}), edited(base, {"FILE"}, {"FILE:nowhere.png"})}) {
    useLevel(10, lines);
    const std::unique_ptr<tLevelSolver> solver = makeLevelSolver("JIGSAW");
    onFrame = [&](int) { solver->onFrame(); };
    testing_support::OneLevelFactory<Outcome<tJigsaw>> factory;
    bool undrawn = true;
    factory.level->onStep = [&](Outcome<tJigsaw>& s) {
      undrawn = undrawn && !s.grid.imgPuzzle[0] && !s.grid.imgPuzzle[1];
    };
    EXPECT_EQ(play(factory, 10, 20000), app::LEVEL_COMPLETE);
    EXPECT_EQ(factory.level->loadError, "");
    EXPECT_TRUE(factory.level->won);
    EXPECT_GT(factory.level->endStep, 1);
    EXPECT_TRUE(undrawn);
  }
}

// TEMPSPEED 0 leaves the temperature where it starts; Start still lights the burner in relaxed
// play and the pause page's Exit still leads out.
TEST_F(LevelOutcomes, TubesWithAStillThermometer) {
  useLevel(6, edited(testing_support::shippedLevelLines(6), {}, {"TEMPSPEED:0"}));
  float startTemperature = -1, lastTemperature = -1;
  bool lit = false, pausedThenExit = false;
  int phase = 0, litAt = 0;
  testing_support::OneLevelFactory<Outcome<tubes::tTubes>> factory;
  // A button is pointed at, pressed and released over ten steps.
  auto press = [](Outcome<tubes::tTubes>& s, int id, bool visibleOnly) {
    const auto b = ui::gui().button.find(id, visibleOnly);
    if (!b || b->visible != 1) return;
    const float x = b->x + b->width * b->scale / 2, y = b->y;
    if (s.steps % 10 == 0) platform::injectMouseMove(x, y);
    if (s.steps % 10 == 5) s.clicks.click(x, y);
  };
  factory.level->onStep = [&](Outcome<tubes::tTubes>& s) {
    if (s.steps % 10 == 9) s.clicks.release();
    if (!s.dataStore) return;
    const tubes::tTubeWorld& w = s.world;
    if (startTemperature < 0) startTemperature = w.thermometer.temperature;
    lastTemperature = w.thermometer.temperature;
    lit = lit || w.tubeFlame.isLit == 1;
    if (phase == 0 && s.steps > 20) {
      press(s, ui::GADGET_TUBES_START, false);
      if (lit) phase = 1, litAt = s.steps;
    } else if (phase == 1 && s.steps > litAt + 400) {
      platform::injectKey(platform::Key::Escape, true);
      platform::injectKey(platform::Key::Escape, false);
      phase = 2;
    } else if (phase == 2 && ui::pauser().Paused) {
      press(s, ui::GADGET_PAUSE_EXIT, true);
      pausedThenExit = true;
    }
  };
  EXPECT_EQ(play(factory, 6, 6000, true), app::LEVEL_ABORTED);
  EXPECT_EQ(factory.level->loadError, "");
  EXPECT_TRUE(lit);
  EXPECT_TRUE(pausedThenExit);
  EXPECT_GE(startTemperature, 0);
  EXPECT_EQ(lastTemperature, startTemperature);
  EXPECT_EQ(factory.level->endStep, 0);
}

// The pairs board is won once fewer than two tiles are left unmatched: a board of none or one is
// won in its first step.
TEST_F(LevelOutcomes, PairsBoardOfFewerThanTwoTiles) {
  const Lines base = testing_support::shippedLevelLines(8);
  const std::vector<OutcomeCase> cases{
      {"no tile: won at once", 8, withSection(base, "CUSTOM", {}), app::LEVEL_COMPLETE, 0, 1},
      {"one tile: won at once", 8, withSection(base, "CUSTOM", {"400,300"}), app::LEVEL_COMPLETE, 0, 1},
      {"two tiles play", 8, withSection(base, "CUSTOM", {"300,300", "500,300"}), app::LEVEL_ABORTED},
  };
  for (const OutcomeCase& c : cases) playCase<tPairsGame>(c);
}

// A room without a machine is cleared as it opens; the castle goes on to the next room.
TEST_F(LevelOutcomes, MirrorRoomWithoutAMachine) {
  Lines lines = testing_support::shippedLevelLines(73);
  const auto mines = std::find(lines.begin(), lines.end(), "[MINES]");
  ASSERT_NE(mines, lines.end());
  lines.erase(mines + 1, std::find(mines, lines.end(), "[/MINES]"));
  const OutcomeCase c{"room 1 without a machine", 73, lines, app::LEVEL_ABORTED, 0, 0, "", 20000};
  // The solver opens the door's lock; the first room then opens empty of machines.
  const std::unique_ptr<tLevelSolver> solver = makeLevelSolver("MIRROR");
  onFrame = [&](int) { solver->onFrame(); };
  int openedAt = 0, clearedAt = 0, secondRoomAt = 0;
  playCase<tMirrors>(c, [&](Outcome<tMirrors>& s, const std::string&) {
    if (openedAt == 0 && s.grid[0].room.levelStartTime > -1) openedAt = s.steps;
    if (clearedAt == 0 && s.grid[0].room.gridDone == 1) clearedAt = s.steps;
    if (secondRoomAt == 0 && s.subLevel == 1) secondRoomAt = s.steps;
    if (secondRoomAt > 0) s.abortGame();
  });
  EXPECT_GT(openedAt, 0);
  EXPECT_LE(clearedAt - openedAt, 1);
  EXPECT_GT(secondRoomAt, clearedAt);
}

}  // namespace
}  // namespace games::level_outcomes

namespace games::level_outcomes {
namespace {

// What a level came to in its first steps through the level screen's set-up and loop.
struct Reached {
  std::string loadError;  // "file: line N: ..." when the level was refused
  int endStep = 0;        // the step it was won or failed in; 0 while it plays
  bool won = false;
  int reason = 0;  // a failure's reason
  int clash = -1;  // the declared clash that refused it (level::tClash::id)

  std::string outcome() const {
    if (!loadError.empty()) return "refused";
    if (endStep == 0) return "plays";
    return (won ? "won in step " : "failed for reason " + std::to_string(reason) + " in step ") +
           std::to_string(endStep);
  }
};

constexpr int kWalkSteps = 3;

template <class Screen>
Reached reach(app::SequenceServices& services, int number, std::shared_ptr<tLevelFrame>& shown) {
  testing_support::OneLevelFactory<Outcome<Screen>> factory;
  shown = factory.level;
  factory.level->onStep = [](Outcome<Screen>& s) {
    if (s.levelStatus == app::LEVEL_PLAYING && s.steps < kWalkSteps) return;
    s.abortGame();
    // The level's first steps are all the walk watches: it leaves without the fade and the music's.
    if (s.FULLSCREENFADER) s.FULLSCREENFADER->alpha = 1;
    audio::musicHandler->stop(1);
  };
  app::playLevel(factory, services, number);
  const Outcome<Screen>& s = *factory.level;
  return {s.loadError, s.endStep, s.won, s.reason, s.loadClash};
}

using Reach = Reached (*)(app::SequenceServices&, int, std::shared_ptr<tLevelFrame>&);
const std::map<std::string, Reach, std::less<>> kReach{
    {"MATCHTHREE", &reach<tMatchThree>},   {"GEARS", &reach<tGearsGame>},    {"TUBES", &reach<tubes::tTubes>},
    {"SOLITAIRE", &reach<tSolitaireGame>}, {"PAIRS", &reach<tPairsGame>},    {"JIGSAW", &reach<tJigsaw>},
    {"CURSE", &reach<tCurseGame>},         {"ZODIAC", &reach<tZodiacTiles>}, {"MIRROR", &reach<tMirrors>},
};

// The walk of a level kind's screen, or none (a failure naming the kind) when kReach lacks it.
Reach reachOf(const std::string& keyword) {
  if (const auto found = kReach.find(keyword); found != kReach.end()) return found->second;
  const LevelKind* kind = levelKindOf(keyword);
  ADD_FAILURE() << (kind ? kind->controller : std::string_view("no kind")) << " (" << keyword
                << "): kReach of level_outcomes_test.cpp has no line of it";
  return nullptr;
}

std::string written(double v) {
  if (v == std::trunc(v)) return std::to_string(static_cast<long long>(v));
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// A value inside a range, away from its ends: its middle, or for a wide range a value spread
// logarithmically toward its upper end (the square root of the end, or of the span from 1), so a
// wide range is not walked at its costliest middle.
std::vector<double> insideValues(double lo, double hi, bool whole) {
  const double v = hi - lo > 1000 ? (lo >= 0 ? std::sqrt(std::max(lo, 1.0) * hi) : std::sqrt(hi)) : lo + (hi - lo) / 2;
  const double inside = whole ? std::floor(v) : v;
  if (inside <= lo || inside >= hi) return {};
  return {inside};
}

// The values a row is walked with, each with whether its range refuses it: the ends, values
// inside and one past each end of a range (a list of the fewest and most entries, entries inside
// it, and one fewer and one more), any number of a key without a range, an empty and a named text.
std::vector<std::pair<std::string, bool>> walkedValues(const level::tLevelKeyRow& row) {
  const level::tKeyRange& r = *row.range;
  using F = level::tValueForm;
  if (r.form == F::Text) return {{"", r.required}, {"walked.png", false}};
  if (!row.ranged) return {{"0", false}, {"2000000000", false}, {"-2000000000", false}, {"-0.5", false}};
  const double step = r.form == F::Real ? (r.hi - r.lo) / 1000 : 1;
  auto listed = [&](double v, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += ',';
      text += written(v);
    }
    return text;
  };
  std::vector<std::pair<std::string, bool>> values;
  if (r.form == F::IntegerList) {
    values = {{listed(r.lo, r.minCount), false},    {listed(r.hi, r.maxCount), false},
              {listed(r.lo - 1, r.minCount), true}, {listed(r.hi + 1, r.maxCount), true},
              {listed(r.lo, r.minCount - 1), true}, {listed(r.hi, r.maxCount + 1), true}};
    const std::vector<double> entries = insideValues(r.lo, r.hi, true);
    const std::vector<double> counts = insideValues(r.minCount, r.maxCount, true);
    if (!entries.empty() && !counts.empty())
      values.emplace_back(listed(entries.front(), static_cast<int>(counts.front())), false);
    return values;
  }
  // A byte keeps its low 8 bits: one past its ends is within them again.
  const bool byte = r.form == F::Byte && r.lo == 0 && r.hi == 255;
  values = {
      {written(r.lo), false}, {written(r.hi), false}, {written(r.lo - step), !byte}, {written(r.hi + step), !byte}};
  for (double v : insideValues(r.lo, r.hi, r.form != F::Real)) values.emplace_back(written(v), false);
  return values;
}

// The line of `lines` that holds `what`: a section's tag ("[CUSTOM]"), or a key's last line; 0
// when none does.
int lineOf(const Lines& lines, std::string_view what) {
  int found = 0;
  for (int n = 1; n <= static_cast<int>(lines.size()); ++n) {
    const std::string& line = lines[static_cast<std::size_t>(n - 1)];
    if (what.starts_with('[') ? level::sectionTag(line) == what : line.starts_with(std::string(what) + ":")) {
      found = n;
      if (what.starts_with('[')) break;
    }
  }
  return found;
}

// The declared clash that refused `key`'s value: the one whose check made the refusal (`clash`,
// tLevelFileError::clash), when it pairs the key with another key or section of `lines` and the
// refusal `error` names that one's line and gives the clash's reason; none otherwise.
std::optional<level::tClash> declaredClash(int clash, const std::string& error, const Lines& lines,
                                           std::string_view key) {
  const std::vector<level::tClash>& declared = level::declaredClashes();
  if (clash < 0 || clash >= static_cast<int>(declared.size())) return std::nullopt;
  const level::tClash& c = declared[static_cast<std::size_t>(clash)];
  if (c.key != key && c.with != key) return std::nullopt;
  const int line = lineOf(lines, c.key == key ? c.with : c.key);
  const std::string named = "line " + std::to_string(line);
  bool namesLine = false;
  for (std::size_t at = error.find(named); line > 0 && at != std::string::npos; at = error.find(named, at + 1)) {
    const std::size_t end = at + named.size();
    namesLine = namesLine || end == error.size() || std::isdigit(static_cast<unsigned char>(error[end])) == 0;
  }
  if (!namesLine || error.find(c.reason()) == std::string::npos) return std::nullopt;
  return c;
}

// What a level keeps for each key its file does not give, as its line would write it.
const std::map<std::string_view, std::string_view> kWrittenDefaults{
    {"CANDLETYPE", "0"},
    {"CANDLEX", "0"},
    {"CANDLEY", "0"},
    {"CANDLETIME", "0"},
    {"BACKGROUNDFILE", ""},
    {"WEATHERTYPE", "0"},
    {"MUSICFILE", ""},
    {"ELECTRICRED", "0"},
    {"ELECTRICGREEN", "0"},
    {"ELECTRICBLUE", "0"},
    {"FRAMEX", "0"},
    {"FRAMEY", "0"},
    {"FRAMEWIDTH", "800"},
    {"FRAMEHEIGHT", "600"},
    {"ITEMS", ""},
    {"FILLATTEMPTS", "0"},
    {"GROATPERCENT", "0"},
    {"GROATBIAS", "0"},
    {"TIPDELAY", "0"},
    {"WINANIM", ""},
    {"WINANIMPLAYONCE", "0"},
    {"WINANIMSPEED", "0"},
    {"TEMPSTART", "0"},
    {"TEMPEND", "0"},
    {"TEMPSPEED", "0"},
    {"BLOBSPEED", "0"},
    {"EMITTERSPEED", "0"},
    {"THERMOMETERX", "0"},
    {"THERMOMETERY", "0"},
    {"THERMOMETERANGLE", "0"},
    {"BOARDX", "0"},
    {"BOARDY", "0"},
    {"BOARDSCALE", "0"},
    {"PEGSREQUIRED", "0"},
    {"BOARDWIDTH", "0"},
    {"BOARDHEIGHT", "0"},
    {"BOARDTYPE", "0"},
    {"RUNECOUNT", "0"},
    {"RUNESIZE", "0"},
    {"PAIRSMODE", "0"},
    {"FILE", ""},
    {"PREVIEWFILE", ""},
    {"NUMBLOBS", "0"},
    {"PERCENTREQUIRED", "0"},
    {"SPELLCASTS", "0"},
    {"MINSPEED", "0"},
    {"MAXSPEED", "0"},
    {"DEATHTIME", "0"},
    {"BLOBSIZE", "0"},
    {"WIDTH", "0"},
    {"HEIGHT", "0"},
    {"STARTX", "0"},
    {"STARTY", "0"},
    {"NUMBEROFIMAGES", "0"},
    {"MATRED", "0"},
    {"MATGREEN", "0"},
    {"MATBLUE", "0"},
};

// The level kinds the walk plays, by the level table's keyword: every kind with levels of its own,
// whether kReach has its line or not (its walk then fails naming it).
std::vector<std::string> walkedKinds() {
  std::vector<std::string> kinds;
  for (const LevelKind* kind : kLevelKinds)
    if (!kind->keyword.empty()) kinds.emplace_back(kind->keyword);
  return kinds;
}

class LevelKeyWalk : public LevelOutcomes, public ::testing::WithParamInterface<std::string> {};

// Every row of the key table that a kind reads, walked from the table itself on the kind's first
// shipped level (the key's own lines dropped): the values above as the key's last line, the line
// missing, and the default written above written out. Each case comes to its outcome through the
// level screen's set-up and its first steps. A value outside its range is refused with the file,
// the line and the key, a required key missing with its name. Every other case loads and plays, or
// is won or failed at once with its reason, unless it is refused for a clash that the check
// refusing it declares (level::declareClash), with that clash's reason and the line of the other
// value. A missing line keeps the written default: the level's set-up holds what it holds with the
// default written out, and the level comes to the same outcome.
TEST_P(LevelKeyWalk, EveryKeyTheKindReadsComesToItsOutcome) {
  const std::string kind = GetParam();
  level::tLevelTypes table;
  table.addLines(
      platform::readTextLines(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/types.bin").value_or(Lines{}));
  const level::tLevelInfo* level = nullptr;
  for (const auto& [name, info] : table.List)
    if (info.levelType == kind && (!level || info.id < level->id)) level = &info;
  ASSERT_NE(level, nullptr) << "no level of " << kind;
  const int number = level->id;
  const Reach walk = reachOf(kind);
  ASSERT_NE(walk, nullptr);
  const std::vector<std::string_view> keys = level::keysOfKind(kind);

  std::shared_ptr<tLevelFrame> shown;
  int frames = 0, lockFrames = 0;
  platform::HarnessOptions options;
  options.maxFrames = 10'000'000;
  options.onFrame = [&](int) {
    ++frames;
    // A refused level's message waits for a click.
    if (shown && !shown->loadError.empty()) {
      platform::injectMouseMove(400, 300);
      platform::injectMouseButton(platform::MouseButton::Left, frames % 2 == 0);
    }
    // The castle's amulet lock, before its rooms, is left after as many frames as a level's steps.
    auto* castle = dynamic_cast<tMirrors*>(shown.get());
    auto* lock = castle ? dynamic_cast<tLevelFrame*>(castle->amulet.get()) : nullptr;
    if (lock && ++lockFrames > kWalkSteps) {
      lock->abortGame();
      if (lock->FULLSCREENFADER) lock->FULLSCREENFADER->alpha = 1;
      audio::musicHandler->stop(1);
    }
  };
  platform::Harness harness(options);
  testing_support::StartedGame game(headlessRun());
  ASSERT_TRUE(app::playerProfiles().addPlayer("Walker"));
  int walked = 0;
  std::map<std::string, int> outcomes;
  for (const level::tLevelKeyRow& row : level::levelKeyRows()) {
    const std::string key(row.range->key);
    if (std::find(keys.begin(), keys.end(), row.range->key) == keys.end()) continue;
    const auto writtenDefault = kWrittenDefaults.find(key);
    ASSERT_NE(writtenDefault, kWrittenDefaults.end()) << key << " has no written default";
    const std::optional<std::string> kept(writtenDefault->second);
    Lines base = testing_support::shippedLevelLines(number);
    std::erase_if(base, [&](const std::string& l) { return l.rfind(key + ":", 0) == 0; });
    std::vector<std::pair<std::optional<std::string>, bool>> cases{{std::nullopt, row.range->required}};
    for (const auto& [value, refused] : walkedValues(row)) cases.emplace_back(value, refused);
    if (!row.range->required &&
        std::none_of(cases.begin(), cases.end(), [&](const auto& c) { return c.first == kept; }))
      cases.emplace_back(*kept, false);
    std::optional<Reached> missing;
    std::optional<std::string> setUpMissing;
    for (const auto& [value, refused] : cases) {
      Lines lines = base;
      if (value) lines.push_back(key + ":" + *value);
      const int own = value ? static_cast<int>(lines.size()) : 0;
      const std::string what = key + (value ? ":" + *value : " missing") + " on level " + std::to_string(number);
      SCOPED_TRACE(what);
      useLevel(number, lines);
      app::currentPlayer->level = number;
      app::currentPlayer->isTimed = 1;
      app::gameStats.levelNumber = number;
      lockFrames = 0;
      ++walked;
      const Reached r = walk(game.services, number, shown);
      // What the level's set-up holds for the key.
      const std::optional<std::string> setUp = level::keptValue(shown->values(), key, kind);
      shown.reset();
      std::string outcome = r.outcome();
      if (!r.loadError.empty()) {
        EXPECT_EQ(r.loadError.rfind(level::levelFileName(number) + ": ", 0), 0u) << r.loadError;
        if (value && refused) {
          EXPECT_NE(r.loadError.find("line " + std::to_string(own) + ": " + key + " "), std::string::npos)
              << r.loadError;
        } else if (!value && refused) {
          EXPECT_NE(r.loadError.find(key + " is missing"), std::string::npos) << r.loadError;
        } else {
          const std::optional<level::tClash> clash = declaredClash(r.clash, r.loadError, lines, key);
          EXPECT_TRUE(clash) << key << (value ? ":" + *value : " missing")
                             << " is within its range and refused for no declared clash: " << r.loadError;
          if (clash) std::printf("%s: declared clash: %s\n", what.c_str(), r.loadError.c_str());
          outcome = "refused for a clash";
        }
      } else {
        EXPECT_FALSE(refused) << "loaded";
        EXPECT_LE(r.endStep, kWalkSteps);
        if (r.endStep > 0) {
          EXPECT_TRUE(r.won || r.reason > 0) << r.reason;
        }
      }
      if (!value) {
        const auto read = level::tLevelParameters::createFrom(lines, level);
        EXPECT_EQ(level::keptValue(*read, key, kind), kept) << "the level's value without the line";
        missing = r;
        setUpMissing = setUp;
      } else if (*value == kept && missing && !refused) {
        EXPECT_EQ(r.outcome(), missing->outcome()) << "the default written out, against the line missing";
        EXPECT_EQ(setUp, setUpMissing) << "the set-up's value with the default written out, against the line missing";
      }
      ++outcomes[outcome];
    }
  }
  for (const auto& [outcome, count] : outcomes) std::printf("%s: %d\n", outcome.c_str(), count);
  std::printf("%d cases in %d frames\n", walked, frames);
  EXPECT_GT(outcomes["plays"], 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LevelKeyWalk, ::testing::ValuesIn(walkedKinds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace games::level_outcomes
