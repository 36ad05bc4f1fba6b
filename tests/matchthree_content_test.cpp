// The match-three content of the pack: every match-three level of the level table has its file,
// read by the level framework and by the board reader in adventure and time-trial play; what each
// file names is in the pack; every block, chain and enchantment can be broken; the board fits the
// frame; and the time-trial list names only match-three level files.
#include <gtest/gtest.h>

#include <set>

#include "services/globals.h"
#include "games/matchthree/board.h"
#include "level/best_times.h"
#include "level/level_parameters.h"
#include "level/level_types.h"
#include "level_pack_fixture.h"
#include "platform/hit_test.h"
#include "platform/stream.h"

namespace matchthree {
namespace {

class MatchThreeContent : public LevelPackTest {
 protected:
  void TearDown() override {
    platform::clearHitLayers(LAYER_PLAY);
    LevelPackTest::TearDown();
  }
};

std::vector<int> matchThreeLevels() {
  std::vector<int> out;
  for (const auto& [key, info] : level::levelTypes().List)
    if (info.levelType == "MATCHTHREE") out.push_back(info.id);
  return out;
}

// A cell of status 2 or more can be cleared only as part of a run of three board cells; a locked
// cell keeps its tile, so the two others of that run must be cells whose tiles can move.
bool canBeBroken(const tMatchThreeBoard& b, int x, int y) {
  auto status = [&](int cx, int cy) {
    return (cx < 0 || cy < 0 || cx >= b.Width || cy >= b.Height) ? STATUS_NONE : b.grid(cx, cy).status;
  };
  const bool locked = status(x, y) > STATUS_BLOCK;
  for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}})
    for (int first = -2; first <= 0; ++first) {
      bool ok = true;
      for (int i = first; i < first + 3; ++i) {
        const int s = status(x + i * dx, y + i * dy);
        if (s == STATUS_NONE || (i != 0 && locked && s > STATUS_BLOCK)) ok = false;
      }
      if (ok) return true;
    }
  return false;
}

TEST(MatchThreeContentRule, ALockNeedsTwoMovableCellsBesideItInALine) {
  tMatchThreeBoard board;
  board.loadSection({"[CUSTOM]", "1 1 3 1 1", "0 0 1 0 0", "1 2 1 0 1", "0 0 4 1 1", "[/CUSTOM]"}, "fixture", 400, 2);
  EXPECT_TRUE(canBeBroken(board, 2, 0));  // two plain cells to its left
  EXPECT_TRUE(canBeBroken(board, 1, 2));  // a block between plain cells
  EXPECT_TRUE(canBeBroken(board, 2, 3));  // two plain cells to its right
  board.loadSection({"[CUSTOM]", "1 3 3 3 1", "1 0 5 0 1", "0 0 1 0 1", "2 0 0 0 1", "[/CUSTOM]"}, "fixture", 400, 2);
  EXPECT_FALSE(canBeBroken(board, 1, 0));  // a lock beside it, a hole below
  EXPECT_FALSE(canBeBroken(board, 2, 0));  // locks beside it and below it
  EXPECT_FALSE(canBeBroken(board, 2, 1));  // a lock above, holes at its sides and below
  EXPECT_FALSE(canBeBroken(board, 0, 3));  // a block with no line of three board cells
}

TEST_F(MatchThreeContent, EveryLevelFileIsCompleteAndPlayable) {
  const std::vector<int> levels = matchThreeLevels();
  EXPECT_EQ(levels.size(), 40u);
  for (int n : levels) {
    const std::string name = "leveldata/level" + std::to_string(n) + ".bin";
    SCOPED_TRACE(name);
    ASSERT_TRUE(inPack(name));
    auto p = level::tLevelParameters::Create(n);
    ASSERT_NO_THROW(checkMatchThreeParameters(p->matchThree, name));
    const auto& m3 = p->matchThree;
    EXPECT_EQ(std::set<int>(m3.items.begin(), m3.items.end()).size(), m3.items.size()) << "a kind listed twice";
    for (int item : m3.items) EXPECT_TRUE(inPack("graphics/matchthree/" + std::to_string(item) + ".png")) << item;
    EXPECT_TRUE(m3.groatpercent >= 0 && m3.groatpercent <= 1) << m3.groatpercent;
    EXPECT_TRUE(m3.groatbias >= 1 && m3.groatbias <= 10) << m3.groatbias;
    EXPECT_TRUE(inPack("graphics/backgrounds/" + p->general.backgroundfile)) << p->general.backgroundfile;
    EXPECT_TRUE(inPack("music/" + p->general.musicFile)) << p->general.musicFile;
    EXPECT_GT(p->candleTimer.candleTime, 0);
    EXPECT_TRUE(p->candleTimer.candleType >= 1 && p->candleTimer.candleType <= 3);
    const auto& f = p->gameFrame;
    EXPECT_TRUE(f.xOrigin >= 0 && f.yOrigin >= 0 && f.xOrigin + f.Width <= 800 && f.yOrigin + f.Height <= 600);

    for (int mode : {1, 2}) {
      tMatchThreeBoard board;
      board.setParameters(m3);
      ASSERT_NO_THROW(board.Load(n, f.xOrigin + f.Width / 2, mode)) << "game mode " << mode;
      int toClear = 0;
      for (int y = 0; y < board.Height; ++y)
        for (int x = 0; x < board.Width; ++x) {
          if (board.grid(x, y).status < STATUS_BLOCK) continue;
          ++toClear;
          EXPECT_TRUE(canBeBroken(board, x, y)) << "cell " << x << "," << y << " can never be cleared";
        }
      EXPECT_GT(toClear, 0) << "nothing to clear: won at once";
      // The cells lie inside the frame's wooden border (40 units at the sides and bottom, the
      // 64-unit header at the top).
      const double half = board.tileWidth * board.xScale / 2;
      EXPECT_GE(board.xPos - half, f.xOrigin + 40);
      EXPECT_LE(board.xPos + (board.Width - 1) * 2 * half + half, f.xOrigin + f.Width - 40);
      EXPECT_GE(board.yPos - half, f.yOrigin + 64);
      EXPECT_LE(board.yPos + (board.Height - 1) * 2 * half + half, f.yOrigin + f.Height - 40);
      if (mode != 2) continue;
      // The candle (its holder and its flame, by kind) stands on the screen clear of every board
      // cell and the border drawn 0.27 of a tile round it: in the frame's margin or in a gap
      // the board's shape leaves.
      struct Reach {
        float left, right, up, down;
      };
      constexpr Reach kReach[] = {{12, 12, 170, 3}, {32, 48, 175, 38}, {23, 23, 168, 43}};
      const Reach& r = kReach[p->candleTimer.candleType - 1];
      const float cx = static_cast<float>(p->candleTimer.candleX), cy = static_cast<float>(p->candleTimer.candleY);
      EXPECT_TRUE(cx - r.left >= 0 && cx + r.right <= 800 && cy - r.up >= 0 && cy + r.down <= 600)
          << "candle off the screen";
      const float reach = static_cast<float>(half * 1.54);
      int cells = 0;
      for (const tTile* t : board.tileList) {
        if (!t || t->available != 1) continue;
        ++cells;
        const bool clear = cx + r.right <= t->targetX - reach || cx - r.left >= t->targetX + reach ||
                           cy + r.down <= t->targetY - reach || cy - r.up >= t->targetY + reach;
        EXPECT_TRUE(clear) << "candle over the board's cell at " << t->targetX << ", " << t->targetY;
      }
      EXPECT_GT(cells, 0);
    }
  }
}

TEST_F(MatchThreeContent, TimeTrialListNamesMatchThreeLevelFiles) {
  auto lines = platform::readTextLines(std::string(app::assetPrefix) + "miscdata/casual.bin");
  ASSERT_TRUE(lines);
  level::tCasualLevelCache cache(*lines);
  ASSERT_EQ(cache.map.size(), 40u);
  std::set<std::string> files;
  for (int n : matchThreeLevels()) files.insert("level" + std::to_string(n) + ".bin");
  for (const auto& [key, card] : cache.map) {
    EXPECT_TRUE(files.count(card.filename)) << "card " << key << ": " << card.filename;
    EXPECT_TRUE(inPack("leveldata/" + card.filename)) << card.filename;
  }
}

}  // namespace
}  // namespace matchthree
