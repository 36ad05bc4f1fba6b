// Dealing, the tile section reader, the level checks and the turning symbol of the rune pairs level.
#include "games/puzzles/pairs/runes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "games/puzzles/pairs/pairs_game.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "platform/display.h"
#include "platform/random.h"

namespace games {
namespace {

// How many tiles got each symbol dealt, most first.
std::vector<int> tilesPerSymbol(const std::vector<int>& dealt) {
  std::map<int, int> count;
  for (int s : dealt) ++count[s];
  std::vector<int> counts;
  for (const auto& [symbol, n] : count) counts.push_back(n);
  std::sort(counts.rbegin(), counts.rend());
  return counts;
}

TEST(RunePairsDeal, SymbolsAreDealtInPairsWalkingTheListAgainWhenTilesRemain) {
  const struct {
    int tiles, numRunes;
    std::vector<int> counts;  // tiles per symbol, most first
  } cases[] = {
      {8, 4, {2, 2, 2, 2}},   // four pairs
      {7, 4, {2, 2, 2, 1}},   // three pairs and a single tile
      {12, 4, {4, 4, 2, 2}},  // the list walked again from its start: the first two twice over
      {16, 4, {4, 4, 4, 4}},  // walked twice: four of each, any two of a symbol match
      {2, 1, {2}},
      {52, 26, std::vector<int>(26, 2)},  // every symbol, each once as a pair
      {4, 0, {4}},
      {4, -5, {4}},                // below 1: one symbol
      {6, 2000000000, {2, 2, 2}},  // no more symbols than pairs
      {60, 30, {4, 4, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},  // past 26: again
  };
  for (int seed = 1; seed <= 20; ++seed) {
    platform::seedRandom(seed);
    for (const auto& c : cases) {
      const std::vector<int> dealt = dealRunes(c.tiles, c.numRunes);
      ASSERT_EQ(dealt.size(), static_cast<std::size_t>(c.tiles));
      for (int s : dealt) EXPECT_TRUE(s >= 0 && s < tRunes::kSymbols) << s;
      EXPECT_EQ(tilesPerSymbol(dealt), c.counts) << c.tiles << " tiles, " << c.numRunes << " symbols";
    }
  }
}

TEST(RunePairsDeal, TheSingleTileOfAnOddDealIsTheLastListedSymbol) {
  platform::seedRandom(7);
  // 7 tiles of 4 symbols: the symbols are s, s + d, s + 2d, s + 3d; the lone one is s + 3d.
  const std::vector<int> dealt = dealRunes(7, 4);
  std::map<int, int> count;
  for (int s : dealt) ++count[s];
  std::vector<int> symbols;
  for (const auto& [s, n] : count) symbols.push_back(s);
  ASSERT_EQ(symbols.size(), 4u);
  int lone = -1;
  for (const auto& [s, n] : count) {
    if (n == 1) lone = s;
  }
  // Some symbol s and step d give the four symbols with the lone one last.
  bool found = false;
  for (int d : {3, 5, 7, 11, 17, 19, 23}) {
    const int s = ((lone - 3 * d) % 26 + 26) % 26;
    std::set<int> listed{s, (s + d) % 26, (s + 2 * d) % 26, lone};
    if (listed == std::set<int>(symbols.begin(), symbols.end())) found = true;
  }
  EXPECT_TRUE(found);
}

TEST(RunePairsLayout, ReadsTilePositionsBetweenTheSectionLines) {
  const tPairsLayout layout = readPairsLayout(
      {"RUNECOUNT:4", " [custom] ", "100, 200", "", "  300 ,40:ignored", "660,600", "[/Custom]", "5,5"}, "l.bin");
  ASSERT_EQ(layout.tiles.size(), 3u);
  EXPECT_EQ(layout.tiles[0].x, 100);
  EXPECT_EQ(layout.tiles[0].y, 200);
  EXPECT_EQ(layout.tiles[1].x, 300);
  EXPECT_EQ(layout.tiles[1].y, 40);
  EXPECT_EQ(layout.tiles[2].x, 660);
}

TEST(RunePairsLayout, DamagedSectionsAreRefusedWithTheReason) {
  const struct {
    std::vector<std::string> lines;
    const char* reason;
  } cases[] = {
      {{"RUNECOUNT:4", "1,2"}, "leveldata/level8.bin: no [CUSTOM] section"},
      {{"[CUSTOM]", "1,2", "3,4"}, "leveldata/level8.bin: line 1: the [CUSTOM] section has no [/CUSTOM] line"},
      {{"[CUSTOM]", "12"}, "leveldata/level8.bin: line 2: \"12\" is not a tile position"},
      {{"[CUSTOM]", "1,2", "a,4", "[/CUSTOM]"}, "line 3: \"a,4\" is not a tile position"},
      {{"[CUSTOM]", "1,2,3", "[/CUSTOM]"}, "is not a tile position"},
      {{"[CUSTOM]", "99999999999,1", "[/CUSTOM]"}, "is not a tile position"},
      {{"[CUSTOM]", "-5,10", "[/CUSTOM]"}, "outside the 800 x 600 screen"},
      {{"[CUSTOM]", "10,601", "[/CUSTOM]"}, "outside the 800 x 600 screen"},
  };
  for (const auto& c : cases) {
    try {
      readPairsLayout(c.lines, "leveldata/level8.bin");
      ADD_FAILURE() << c.reason;
    } catch (const level::tLevelFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_EQ(e.key(), "[CUSTOM]");
    }
  }
  // The most tiles, and one more.
  std::vector<std::string> most{"[CUSTOM]"};
  most.insert(most.end(), kMostPairsTiles, "400,300");
  most.push_back("[/CUSTOM]");
  EXPECT_EQ(readPairsLayout(most, "leveldata/level8.bin").tiles.size(), kMostPairsTiles);
  most.insert(most.end() - 1, "400,300");
  try {
    readPairsLayout(most, "leveldata/level8.bin");
    ADD_FAILURE() << "one tile past the bound";
  } catch (const level::tLevelFileError& e) {
    EXPECT_NE(std::string(e.what()).find("line " + std::to_string(kMostPairsTiles + 2) + ": \"400,300\" places tile " +
                                         std::to_string(kMostPairsTiles + 1) + "; at most " +
                                         std::to_string(kMostPairsTiles) +
                                         " can be drawn within a frame: the game would hang"),
              std::string::npos)
        << e.what();
  }
}

TEST(RunePairsLayout, LevelValuesThatCannotBePlayedAreRefused) {
  const struct {
    int mode, numRunes;
    float size;
    const char* reason;  // "" when the values pass
  } cases[] = {
      {1, 6, 0.8f, ""},
      {3, 26, 0.5f, ""},
      {0, 6, 0.8f, "PAIRSMODE is 0"},
      {4, 6, 0.8f, "PAIRSMODE is 4"},
      {2, 0, 0.8f, ""},  // one symbol dealt
      {2, 2000000000, 0.8f, ""},
      {2, 6, 0.0f, ""},   // not seen
      {2, 6, -1.0f, ""},  // mirrored
      {2, 6, 2.5f, ""},
      {2, 6, 16000.0f, "RUNESIZE is 16000"},
  };
  for (const auto& c : cases) {
    level::tLevelParameters p;
    p.pairs.pairsmode = c.mode;
    p.pairs.numRunes = c.numRunes;
    p.pairs.runeSize = c.size;
    const std::string problem = checkPairsParameters(p);
    if (*c.reason == 0) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
  }
}

// The symbol of a tile turning face up, drawn alone: a white 128 x 128 square with its handle at the
// centre, the tile's back transparent. Its inked width follows (frame - 6) / 6 of 0.75 x the tile's
// scale: nothing at frame 6, a mirrored sliver at 5.5, 5/6 of the symbol's height once face up.
TEST(RunePairsDrawing, TheSymbolWidensFromFrameSixAsTheTileTurnsUp) {
  platform::setHeadless(true);
  ASSERT_TRUE(platform::openDisplay(800, 600));
  tRunes runes;
  runes.imgRune = platform::imageFromPixmap(platform::Pixmap(128, 128, 0xFFFFFFFFu), platform::ImageFlags::None);
  platform::midHandleImage(runes.imgRune);
  runes.imgGrave = platform::createImage(128, 128, tRunes::kFaceUp + 1, platform::ImageFlags::None);
  runes.add(400, 300, 1.0f);
  runes.list[0].rune = 0;
  // Frame, and the symbol's width and height in pixels (0 where nothing is drawn).
  const struct {
    float frame;
    int width, height;
  } rows[] = {{0, 0, 0},   {5, 0, 0},   {5.5f, 8, 96}, {6, 0, 0},       {6.5f, 8, 96}, {7, 16, 96},
              {8, 32, 96}, {9, 48, 96}, {10, 64, 96},  {10.5f, 72, 96}, {11, 80, 96}};
  for (const auto& row : rows) {
    runes.list[0].frame = row.frame;
    platform::setClearColor(0, 0, 0);
    platform::clearScreen();
    runes.draw(1.0f, 1);
    const platform::Pixmap canvas = platform::captureCanvas();
    int x0 = 800, x1 = 0, y0 = 600, y1 = 0;
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        if ((canvas.pixel(x, y) & 0xFF) < 128) continue;
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      }
    }
    const int width = std::max(0, x1 - x0), height = std::max(0, y1 - y0);
    EXPECT_NEAR(width, row.width, 1) << "frame " << row.frame;
    EXPECT_NEAR(height, row.height, 1) << "frame " << row.frame;
  }
  platform::closeDisplay();
}

}  // namespace
}  // namespace games
