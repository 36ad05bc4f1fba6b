// Every match-three level file of the content pack: read and checked the way the level screen
// reads it, then won on the board model by the solver's pointer within the level's candle.
#include <gtest/gtest.h>

#include "games/matchthree/board.h"
#include "games/matchthree/solver_driver.h"
#include "level/level_parameters.h"
#include "level/level_types.h"
#include "level_pack_fixture.h"
#include "platform/hit_test.h"
#include "platform/random.h"
#include "platform/stream.h"

namespace matchthree {
namespace {

class MatchThreeLevels : public LevelPackTest {
 protected:
  void TearDown() override {
    platform::clearHitLayers(LAYER_PLAY);
    LevelPackTest::TearDown();
  }
};

// Plays the board with the solver's pointer until it is cleared or `steps` logic steps have passed;
// the steps used, or -1 when the board was not cleared.
int solve(tMatchThreeBoard& board, int steps) {
  tSolverDriver driver;
  tPointerInput pointer;
  for (int step = 0; step < steps; ++step) {
    if (board.remainingTiles <= 0) return step;
    pointer.leftClicked = false;
    for (const tPointerAction& a : driver.next(board)) {
      pointer.x = a.x;
      pointer.y = a.y;
      if (a.kind == tPointerAction::Kind::Down) pointer.leftDown = pointer.leftClicked = true;
      if (a.kind == tPointerAction::Kind::Up) pointer.leftDown = false;
    }
    board.swappedTiles.Update();
    board.fillBlanks(0);
    board.update();
    board.mouse.check(board, pointer);
    if (board.noMovesLeft()) {  // the automatic shuffle
      if (!board.moveCanExist()) return -1;
      for (tTile* t : board.tileList)
        if (t->available && t->status <= STATUS_BLOCK) t->img = -1;
      board.Build(board.fillAttempts, 100, 0, 1);
    }
  }
  return board.remainingTiles <= 0 ? steps : -1;
}

TEST_F(MatchThreeLevels, EveryLevelFileLoadsAndIsWonWithinItsCandle) {
  int levels = 0;
  for (const auto& [key, info] : level::levelTypes.List) {
    if (info.levelType != "MATCHTHREE") continue;
    std::string name = "leveldata/level" + std::to_string(info.id) + ".bin";
    if (!platform::readTextLines("zip::data.bnk//" + name)) continue;  // not authored yet
    ++levels;
    auto params = level::tLevelParameters::Create(info.id);
    ASSERT_NO_THROW(checkMatchThreeParameters(params->matchThree, name));
    ASSERT_GT(params->candleTimer.candleTime, 0) << name;
    platform::seedRandom(1000 + info.id);
    tMatchThreeBoard board;
    board.setParameters(params->matchThree);
    const auto& frame = params->gameFrame;
    ASSERT_NO_THROW(board.Load(info.id, frame.xOrigin + frame.Width / 2, 2)) << name;
    board.buildLevel();
    ASSERT_FALSE(board.validMoves.list.empty()) << name;
    ASSERT_GT(board.remainingTiles, 0) << name;
    // The candle burns 10 ticks a second; a logic step is 16 ms.
    int candleSteps = params->candleTimer.candleTime * 1000 / 16;
    int used = solve(board, candleSteps);
    EXPECT_GE(used, 0) << name << ": not won within the candle";
    std::printf("%s (%s): %dx%d, %d kinds, won in %d of %d steps\n", name.c_str(), info.name.c_str(), board.Width,
                board.Height, board._m3numberoftiles + 1, used, candleSteps);
  }
  EXPECT_GT(levels, 0);
}

}  // namespace
}  // namespace matchthree
