// The zodiac solver's choice, and the adventure's zodiac boards played by it with many deals.
#include "games/puzzles/zodiac/zodiac_solver.h"

#include <gtest/gtest.h>

#include "level/level_parameters.h"
#include "level/level_types.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace games {
namespace {

TEST(ZodiacSolver, KeepsTheNextTileAPlaceAndGivesUpWhenNothingFits) {
  // 2 x 2, start at [0,0], a blue B at [1,0]. A red B fits on [0,1] and [1,1]; only [1,1] leaves
  // the red A that comes next a place ([0,1], beside the start cell and the red B).
  const ui::tColor red{200, 0, 0}, blue{0, 0, 200};
  const int A = 0, B = 1;
  tZodiacBoard b;
  b.init(2, 2, 0, 0, 1.0, 330, 300);
  b.place({B, blue}, 1, 0);
  tZodiacQueue q;
  q.List = {{B, red}, {A, red}, {A, red}};
  EXPECT_EQ(chooseZodiacMove(b, q, 2, {red, blue}), 3);
  q.List = {{A, red}, {A, red}, {A, red}};  // beside the blue B only: fits nowhere but [0,1]
  b.place({B, blue}, 0, 1);
  EXPECT_EQ(chooseZodiacMove(b, q, 2, {red, blue}), -1);
}

// Plays a level's board with random deals as the game deals them; true when the goal is met.
bool playsThrough(const level::tLevelParameters& p, const std::vector<ui::tColor>& colors) {
  const auto& z = p.zodiac;
  tZodiacBoard b;
  b.init(z.gridWidth, z.gridHeight, z.startX, z.startY, z.percentRequired, 330, 300);
  tZodiacQueue q;
  q.refreshList(z.numberOfImages, colors);
  while (!b.goalMet()) {
    const int cell = chooseZodiacMove(b, q, z.numberOfImages, colors);
    if (cell < 0) return false;
    const tZodiacTile& t = b.List[static_cast<std::size_t>(cell)];
    b.place(q.current(), t.gridx, t.gridy);
    q.pop(z.numberOfImages, colors);
  }
  return true;
}

TEST(ZodiacSolver, WinsEveryAdventureZodiacBoardWithAnyDeal) {
  const auto table = platform::readTextLines(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/types.bin");
  ASSERT_TRUE(table);
  int levels = 0;
  for (const std::string& row : *table) {
    const std::vector<std::string> f = platform::stringSplit(row, "|");
    if (f.size() < 3 || f[2] != "ZODIAC") continue;
    ++levels;
    const auto lines =
        platform::readTextLines(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/level" + f[0] + ".bin");
    ASSERT_TRUE(lines) << f[0];
    level::tLevelInfo info{platform::stringToInt(f[0]), f[1], "ZODIAC", 1, 0};
    const auto p = level::tLevelParameters::createFrom(*lines, &info);
    ASSERT_EQ(checkZodiacParameters(*p), "") << f[0];
    const tZodiacColors colors = readZodiacColors(*lines, "level" + f[0] + ".bin");
    int lost = 0;
    for (int seed = 1; seed <= 50; ++seed) {
      platform::seedRandom(seed);
      if (!playsThrough(*p, colors.colors)) ++lost;
    }
    EXPECT_EQ(lost, 0) << "level " << f[0];
  }
  EXPECT_EQ(levels, 4);
}

}  // namespace
}  // namespace games
