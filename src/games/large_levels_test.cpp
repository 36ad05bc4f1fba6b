// Large level files that play: each started through the game's real start-up on the harness (its
// kind's checks, estimates and set-up), it loads and plays a few steps. Each is measured far
// under the hang line in docs/performance.md ("Bounds of the level values"), so a refusal of one
// is a bound or an estimate set short of the line; the failure names the key that refused it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "games/level_run_test_support.h"
#include "games/puzzles/curse/curse_game.h"
#include "games/puzzles/gears/gears_game.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "games/puzzles/tubes/tubes.h"
#include "games/puzzles/zodiac/zodiac_tiles.h"
#include "level/level_parameters.h"
#include "platform/stream.h"

namespace games::large_levels {
namespace {

using Lines = std::vector<std::string>;

// `lines` with each section's body replaced and each key's line replaced (or added at the end).
Lines enlarged(Lines lines, const std::vector<std::pair<std::string, Lines>>& bodies,
               const std::vector<std::pair<std::string, std::string>>& keys) {
  for (const auto& [name, body] : bodies) {
    const auto open = std::find(lines.begin(), lines.end(), "[" + name + "]");
    const auto close = std::find(open, lines.end(), "[/" + name + "]");
    if (close == lines.end()) {
      ADD_FAILURE() << "no [" << name << "] section";
      continue;
    }
    lines.insert(lines.erase(open + 1, close), body.begin(), body.end());
  }
  for (const auto& [key, value] : keys) {
    const std::string prefix = key + ":";
    std::erase_if(lines, [&prefix](const std::string& l) { return l.starts_with(prefix); });
    lines.push_back(prefix + value);
  }
  return lines;
}

// `count` places "x,y" over the 800 x 600 screen in rows and columns, each followed by `suffix`.
Lines spreadPlaces(int count, const std::string& suffix) {
  int columns = 1;
  while (columns * columns * 560 < count * 760) ++columns;
  const int rows = (count + columns - 1) / columns;
  Lines places;
  for (int i = 0; i < count; ++i) {
    const int column = i % columns, row = i / columns;
    places.push_back(std::to_string(20 + 760 * column / std::max(1, columns - 1)) + "," +
                     std::to_string(20 + 560 * row / std::max(1, rows - 1)) + suffix);
  }
  return places;
}

Lines pegRows(int side) {
  Lines rows;
  for (int y = 0; y < side; ++y) {
    std::string row = y == 1 ? "1 2" : "1 1";
    for (int x = 2; x < side; ++x) row += " 1";
    rows.push_back(row);
  }
  return rows;
}

// A vat's feed over a row of straights, crossings below, and a row of flasks: width x height.
Lines tubeRows(int width, int height) {
  Lines rows{"v" + std::string(static_cast<std::size_t>(width - 1), '5'),
             std::string(static_cast<std::size_t>(width), '6')};
  for (int row = 2; row < height - 1; ++row) rows.emplace_back(static_cast<std::size_t>(width), '7');
  rows.emplace_back(static_cast<std::size_t>(width), 'f');
  return rows;
}

// The level screen, ending the run once it has played `kPlayedSteps` steps.
constexpr int kPlayedSteps = 3;

template <class Screen>
class PlayedLevel : public testing_support::WatchedLevel<Screen, PlayedLevel<Screen>> {
 public:
  int played = 0;
};

struct LargeCase {
  std::string what;
  int level;
  std::string key;  // the key whose size or count the file asks for
  Lines lines;
};

class LargeLevels : public testing_support::LevelRunTest {
 protected:
  void TearDown() override {
    level::setLevelFileFolder("");
    LevelRunTest::TearDown();
  }

  // The load error, or "" once the level has played its steps.
  template <class Screen>
  std::string startAndPlay(const LargeCase& c) {
    const std::string folder = root_.str() + "/levels";
    std::filesystem::create_directories(folder);
    {
      std::ofstream out(folder + "/level" + std::to_string(c.level) + ".bin", std::ios::binary);
      for (const std::string& line : c.lines) out << line << "\r\n";
    }
    level::setLevelFileFolder(folder);
    testing_support::OneLevelFactory<PlayedLevel<Screen>> factory;
    factory.level->onStep = [](PlayedLevel<Screen>& s) {
      if (s.levelStatus != app::LEVEL_PLAYING) return;
      if (++s.played >= kPlayedSteps) s.abortGame();
    };
    play(factory, c.level, 600);
    if (!factory.level->loadError.empty()) return factory.level->loadError;
    return factory.level->played >= kPlayedSteps ? "" : "the level did not play";
  }
};

TEST_F(LargeLevels, LoadAndPlayThroughTheirOwnSetUp) {
  const Lines curse = testing_support::shippedLevelLines(19), pairs = testing_support::shippedLevelLines(71),
              gears = testing_support::shippedLevelLines(3), pegs = testing_support::shippedLevelLines(14),
              zodiac = testing_support::shippedLevelLines(64), tubes = testing_support::shippedLevelLines(25);
  const auto openCurse = [&](int blobs) {
    return enlarged(
        curse, {},
        {{"NUMBLOBS", std::to_string(blobs)}, {"BLOBSIZE", "0.42"}, {"FRAMEWIDTH", "620"}, {"FRAMEHEIGHT", "560"}});
  };
  Lines spindles = spreadPlaces(1000, ":1");
  spindles[500] = spreadPlaces(1000, ":0")[500];
  Lines locks;
  for (int i = 0; i < 4096; ++i) locks.push_back(std::to_string((i / 2) % 12) + "," + (i % 2 == 0 ? "0" : "5"));
  const std::vector<LargeCase> cases{
      {"150 blobs of 0.42 in a 620 x 560 play area", 19, "NUMBLOBS", openCurse(150)},
      {"300 blobs of 0.42 in a 620 x 560 play area", 19, "NUMBLOBS", openCurse(300)},
      {"80 straight tiles of RUNESIZE 20", 71, "RUNESIZE",
       enlarged(pairs, {{"CUSTOM", spreadPlaces(80, "")}}, {{"RUNESIZE", "20"}})},
      {"1,000 tiles of RUNESIZE 2", 71, "RUNESIZE",
       enlarged(pairs, {{"CUSTOM", spreadPlaces(1000, "")}}, {{"RUNESIZE", "2"}})},
      {"1,000 spindles", 3, "[CUSTOM]", enlarged(gears, {{"CUSTOM", spindles}}, {})},
      {"a peg board of 100 x 100 at BOARDSCALE 2", 14, "BOARDWIDTH",
       enlarged(pegs, {{"CUSTOM", pegRows(100)}},
                {{"BOARDWIDTH", "100"}, {"BOARDHEIGHT", "100"}, {"BOARDSCALE", "2"}, {"PEGSREQUIRED", "1"}})},
      {"a zodiac board of 200 x 200", 64, "WIDTH",
       enlarged(zodiac, {}, {{"WIDTH", "200"}, {"HEIGHT", "200"}, {"STARTX", "100"}, {"STARTY", "100"}})},
      {"a tube layout of 64 x 48", 25, "[CUSTOM]",
       enlarged(tubes,
                {{"BLOBS", {"220,40,40,5,500"}},
                 {"FLASKCOLORS", Lines(64, "220,40,40,1")},
                 {"VATCOLORS", {"220,40,40"}},
                 {"CUSTOM", tubeRows(64, 48)},
                 {"LOCKS", {}}},
                {})},
      {"4,096 tube locks", 25, "[LOCKS]", enlarged(tubes, {{"LOCKS", locks}}, {})},
      {"1,024 [BLOBS] lines", 25, "[BLOBS]", enlarged(tubes, {{"BLOBS", Lines(1024, "220,40,40,5,500")}}, {})},
  };
  const std::map<int, std::function<std::string(const LargeCase&)>> screens{
      {19, [this](const LargeCase& c) { return startAndPlay<tCurseGame>(c); }},
      {71, [this](const LargeCase& c) { return startAndPlay<tPairsGame>(c); }},
      {3, [this](const LargeCase& c) { return startAndPlay<tGearsGame>(c); }},
      {14, [this](const LargeCase& c) { return startAndPlay<tSolitaireGame>(c); }},
      {64, [this](const LargeCase& c) { return startAndPlay<tZodiacTiles>(c); }},
      {25, [this](const LargeCase& c) { return startAndPlay<tubes::tTubes>(c); }},
  };
  for (const LargeCase& c : cases) EXPECT_EQ(screens.at(c.level)(c), "") << c.what << " (" << c.key << ")";
}

}  // namespace
}  // namespace games::large_levels
