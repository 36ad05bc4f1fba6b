// Every match-three level file of the content pack: read and checked the way the level screen
// reads it, then won on the board model by the solver's pointer within the level's candle.
#include <gtest/gtest.h>

#include "games/matchthree/board.h"
#include "games/matchthree/board_test_support.h"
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

TEST_F(MatchThreeLevels, EveryLevelFileLoadsAndIsWonWithinItsCandle) {
  int levels = 0;
  for (const auto& [key, info] : level::levelTypes().List) {
    if (info.levelType != "MATCHTHREE") continue;
    std::string name = "leveldata/level" + std::to_string(info.id) + ".bin";
    ++levels;
    ASSERT_TRUE(platform::readTextLines("zip::data.bnk//" + name)) << name << " is missing from the pack";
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
    tSolverDriver driver;
    int used = testing::playWithDriver(board, candleSteps, driver);
    EXPECT_GE(used, 0) << name << ": not won within the candle";
    std::printf("%s (%s): %dx%d, %d kinds, won in %d of %d steps\n", name.c_str(), info.name.c_str(), board.Width,
                board.Height, board._m3numberoftiles + 1, used, candleSteps);
  }
  EXPECT_EQ(levels, 40);
}

}  // namespace
}  // namespace matchthree
