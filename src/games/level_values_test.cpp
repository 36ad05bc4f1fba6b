// Level values through each kind's own reading, as the level screens read them up to and including
// their Load, without a display: every shipped level passes; each key's edges load, values outside
// them are refused with the line and the key. The fixtures are shipped levels of each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "services/game_stats.h"
#include "services/globals.h"
#include "app/main_sequence.h"
#include "games/level_kinds.h"
#include "games/level_frame.h"
#include "games/matchthree/board.h"
#include "games/matchthree/match_three.h"
#include "games/puzzles/curse/curse_blobs.h"
#include "games/puzzles/curse/curse_game.h"
#include "games/puzzles/gears/gears_game.h"
#include "games/puzzles/gears/spindles.h"
#include "games/puzzles/jigsaw/jigsaw.h"
#include "games/puzzles/mirrors/mirror_room.h"
#include "games/puzzles/mirrors/mirrors.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/pairs/runes.h"
#include "games/puzzles/solitaire/solitaire_board.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "games/puzzles/tubes/tube_grid.h"
#include "games/puzzles/tubes/tubes.h"
#include "games/puzzles/zodiac/zodiac_board.h"
#include "games/puzzles/zodiac/zodiac_tiles.h"
#include "level/level_parameters.h"
#include "level/level_types.h"
#include "platform/stream.h"

namespace games {
namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view kFileName = "leveldata/level1.bin";

template <class Screen>
struct Opened : Screen {
  using Screen::checkParameters;
};

// The frame's checks and the kind's, as set-up runs them: the first problem, or "".
template <class Screen>
std::string checked(const Opened<Screen>& screen, const Lines& lines) {
  level::tLevelInfo info;
  info.id = 1;
  info.name = "Values";
  info.levelType = std::string(screen.kind.keyword);
  app::gameStats.levelNumber = 1;
  level::levelParameters = level::tLevelParameters::createFrom(lines, &info);
  const level::tLevelParameters& p = *level::levelParameters;
  if (std::string problem = checkCommonParameters(p, screen.kind); !problem.empty()) return problem;
  try {
    screen.checkParameters(p);
    return {};
  } catch (const level::tLevelFileError& e) {
    return p.located(e).located();
  }
}

std::string readMatchThree(const Lines& lines) {
  app::globals().gameMode = app::GAMEMODE_ADVENTURE;
  Opened<tMatchThree> screen;
  if (std::string problem = checked(screen, lines); !problem.empty()) return problem;
  const level::tLevelParameters& p = *level::levelParameters;
  screen.board.setParameters(p.matchThree);
  try {
    screen.board.loadSection(lines, kFileName, p.gameFrame.xOrigin + p.gameFrame.Width / 2, 2);
  } catch (const level::tLevelFileError& e) {
    return e.what();
  }
  return {};
}

// What `read` throws as the kind's Load reports it, or "".
template <class Read>
std::string thrown(Read&& read) {
  try {
    read();
  } catch (const level::tLevelFileError& e) {
    return e.what();
  }
  return {};
}

std::string readGears(const Lines& lines) {
  Opened<tGearsGame> screen;
  if (std::string problem = checked(screen, lines); !problem.empty()) return problem;
  gears::tGearsSection section;
  if (std::string problem = thrown([&] { section = gears::readGearsSection(lines, kFileName); }); !problem.empty())
    return problem;
  return gears::checkGearsLayout(section);
}

std::string readTubes(const Lines& lines) {
  Opened<tubes::tTubes> screen;
  if (std::string problem = checked(screen, lines); !problem.empty()) return problem;
  try {
    screen.world.grid.loadSection(lines, kFileName, screen.world.gauges);
  } catch (const level::tLevelFileError& e) {
    return e.what();
  }
  return tubes::checkTubeLayout(screen.world.grid);
}

std::string readSolitaire(const Lines& lines) {
  Opened<tSolitaireGame> screen;
  if (std::string problem = checked(screen, lines); !problem.empty()) return problem;
  screen.board.setParameters(level::levelParameters->solitaire);
  return thrown([&] { screen.board.loadSection(lines, kFileName); });
}

std::string readPairs(const Lines& lines) {
  Opened<tPairsGame> screen;
  if (std::string problem = checked(screen, lines); !problem.empty()) return problem;
  return thrown([&] { readPairsLayout(lines, kFileName); });
}

std::string readJigsaw(const Lines& lines) {
  Opened<tJigsaw> screen;
  if (std::string problem = checked(screen, lines); !problem.empty()) return problem;
  return thrown([&] { checkJigsawSection(lines, kFileName); });
}

std::string readCurse(const Lines& lines) {
  Opened<tCurseGame> screen;
  if (std::string problem = checked(screen, lines); !problem.empty()) return problem;
  return thrown([&] { checkCurseSection(lines, kFileName); });
}

std::string readZodiac(const Lines& lines) {
  Opened<tZodiacTiles> screen;
  if (std::string problem = checked(screen, lines); !problem.empty()) return problem;
  return thrown([&] { readZodiacColors(lines, kFileName); });
}

std::string readMirror(const Lines& lines) {
  Opened<tMirrors> screen;
  if (std::string problem = checked(screen, lines); !problem.empty()) return problem;
  std::vector<tMirrorRoom> rooms;
  return thrown([&] { loadMirrorRooms(lines, rooms, kFileName); });
}

using Reader = std::function<std::string(const Lines&)>;
const std::map<std::string, Reader, std::less<>> kReaders{
    {"MATCHTHREE", readMatchThree}, {"GEARS", readGears},   {"TUBES", readTubes},
    {"SOLITAIRE", readSolitaire},   {"PAIRS", readPairs},   {"JIGSAW", readJigsaw},
    {"CURSE", readCurse},           {"ZODIAC", readZodiac}, {"MIRROR", readMirror},
};

// The reader of a level kind's file, or none (a failure naming the kind) when kReaders lacks it.
const Reader* readerOf(const std::string& keyword) {
  if (const auto found = kReaders.find(keyword); found != kReaders.end()) return &found->second;
  const LevelKind* kind = levelKindOf(keyword);
  ADD_FAILURE() << (kind ? kind->controller : std::string_view("no kind")) << " (" << keyword
                << "): kReaders of level_values_test.cpp has no reader of it";
  return nullptr;
}

const std::string kLevelFolder = std::string(QH_SOURCE_DIR) + "/content/data/leveldata/";

std::string kindOf(int number) {
  level::tLevelTypes table;
  table.addLines(platform::readTextLines(kLevelFolder + "types.bin").value_or(Lines{}));
  const level::tLevelInfo* info = table.ValueForKey(number);
  return info ? info->levelType : std::string();
}

// One line added to the end of a shipped level. `refusal` is "" when the level must still load,
// else a piece of the message; a refused value is named with its own line unless `elsewhere` (a
// value that clashes with another key, which the message may name instead).
struct ValueCase {
  std::string line;
  std::string refusal;
  bool elsewhere = false;
};

void expectCases(int levelNumber, const std::vector<ValueCase>& cases) {
  const Lines base = testing_support::shippedLevelLines(levelNumber);
  const std::string kind = kindOf(levelNumber);
  const Reader* reader = readerOf(kind);
  ASSERT_TRUE(reader) << levelNumber;
  ASSERT_EQ((*reader)(base), "") << "the fixture itself";
  const std::string at = "line " + std::to_string(base.size() + 1) + ": ";
  for (const ValueCase& c : cases) {
    Lines lines = base;
    lines.push_back(c.line);
    const std::string problem = (*reader)(lines);
    SCOPED_TRACE(kind + " " + c.line);
    if (c.refusal.empty()) {
      EXPECT_EQ(problem, "");
      continue;
    }
    EXPECT_NE(problem.find(c.refusal), std::string::npos) << problem;
    if (!c.elsewhere) {
      EXPECT_EQ(problem.rfind(at + c.line.substr(0, c.line.find(':')), 0), 0u) << problem;
    }
  }
}

// Values nothing numeric accepts ("99999999999999999999" reads as 1661992959, wrapped to 32 bits).
std::vector<ValueCase> hostile(const std::string& key) {
  std::vector<ValueCase> out;
  for (const char* v : {"2000000000", "-2000000000", "99999999999999999999"})
    out.push_back({key + ":" + v, key + " is"});
  return out;
}

// Text that does not begin with a number reads as 0: refused only as 0 would be (`refusal`).
std::vector<ValueCase> readAsZero(const std::string& key, const std::string& refusal, bool elsewhere = false) {
  std::vector<ValueCase> out;
  for (const char* v : {"abc", "", "nan", "inf"}) out.push_back({key + ":" + v, refusal, elsewhere});
  return out;
}

std::vector<ValueCase> operator+(std::vector<ValueCase> a, const std::vector<ValueCase>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(LevelValues, EveryShippedLevelLoads) {
  level::tLevelTypes table;
  table.addLines(platform::readTextLines(kLevelFolder + "types.bin").value_or(Lines{}));
  ASSERT_FALSE(table.List.empty());
  for (const auto& [key, info] : table.List) {
    SCOPED_TRACE("level " + std::to_string(info.id));
    const Reader* reader = readerOf(info.levelType);
    if (!reader) continue;
    EXPECT_EQ((*reader)(testing_support::shippedLevelLines(info.id)), "") << "level " << info.id;
  }
}

TEST(LevelValues, CommonKeys) {
  // Pairs 8: a candle level.
  expectCases(8,
              std::vector<ValueCase>{
                  {"CANDLETYPE:1", ""},
                  {"CANDLETYPE:3", ""},
                  {"CANDLETYPE:0", ""},    // a candle of our own choosing, as without the line
                  {"CANDLETYPE:258", ""},  // its low byte, 2
                  {"CANDLETYPE:256", ""},  // 0
                  {"CANDLEX:0", ""},
                  {"CANDLEX:800", ""},
                  {"CANDLEX:-1", ""},  // off the screen: only not seen
                  {"CANDLEY:600", ""},
                  {"CANDLEY:2000000000", ""},
                  {"CANDLETIME:30", ""},
                  {"CANDLETIME:3601", ""},
                  {"CANDLETIME:0", ""},   // out of time at once
                  {"CANDLETIME:-1", ""},  // the same
                  {"CANDLETIME:100000000", ""},
                  {"CANDLETIME: 120 ", ""},
                  {"candletime:+120", ""},
                  {"CANDLETIME:100000001", "CANDLETIME is 100000001; it must be -100000000 to 100000000"},
                  {"CANDLETIME:-100000001", "CANDLETIME is -100000001"},
                  {"CANDLETIME:300000000", "CANDLETIME is 300000000"},
                  {"CANDLETIME:90s", ""},
                  {"CANDLETIME:1e3", ""},  // read as 1
                  {"CANDLETIME:$FF", ""},  // 255
                  {"CANDLETIME:$FG", ""},  // read as 15
                  {"WEATHERTYPE:15", ""},
                  {"WEATHERTYPE:16", ""},  // a bit of no weather
                  {"WEATHERTYPE:-1", ""},  // every bit
                  {"ELECTRICRED:0", ""},
                  {"ELECTRICGREEN:255", ""},
                  {"ELECTRICBLUE:256", ""},  // drawn as 255
                  {"ELECTRICBLUE:-9", ""},   // drawn as 0
                  {"FRAMEX:141", ""},        // the play area may reach past the screen
                  {"FRAMEX:561", ""},
                  {"FRAMEX:1000001", "FRAMEX is 1000001; it must be -1000000 to 1000000"},
                  {"FRAMEY:-1", ""},
                  {"FRAMEY:-1000001", "FRAMEY is -1000001"},
                  {"FRAMEWIDTH:800", ""},
                  {"FRAMEWIDTH:239", ""},
                  {"FRAMEWIDTH:-5", ""},
                  {"FRAMEHEIGHT:0", ""},
                  {"FRAMEHEIGHT:1000001", "FRAMEHEIGHT is 1000001"},
                  {"MUSICFILE:12abc", ""},
              } + hostile("CANDLETIME") +
                  hostile("FRAMEWIDTH") + readAsZero("CANDLETIME", "") + readAsZero("FRAMEWIDTH", ""));
}

TEST(LevelValues, MatchThree) {
  expectCases(1,
              std::vector<ValueCase>{
                  {"ITEMS:10,9,8,7,6,5,4,3,2,1", ""},
                  {"ITEMS: 1, 2, 3, 4, 5", ""},
                  {"ITEMS:1,2,3,4", ""},  // a cell may take a kind that makes a run
                  {"ITEMS:7", ""},
                  {"ITEMS:1,2,3,4,5,6,7,8,9,10,1", ""},  // eleven kinds
                  {"ITEMS:", "ITEMS holds an entry that is \"\", read as 0"},
                  {"ITEMS:0,1,2,3,4", "ITEMS holds an entry that is 0; it must be 1 to 10"},
                  {"ITEMS:1,2,3,4,11", "is 11"},
                  {"ITEMS:1,2,x,4,5", "ITEMS holds an entry that is \"x\", read as 0; it must be 1 to 10"},
                  {"ITEMS:1,2,3,4,5x", ""},
                  {"ITEMS:1,2,3,4,2000000000", "is 2000000000"},
                  {"FILLATTEMPTS:0", ""},
                  {"FILLATTEMPTS:1000", ""},
                  {"FILLATTEMPTS:-1", ""},  // no pattern placed
                  {"FILLATTEMPTS:2000000000", ""},
                  // Nothing reads the tip delay: any value loads, its tenths held within the int range.
                  {"TIPDELAY:0", ""},
                  {"TIPDELAY:601", ""},
                  {"TIPDELAY:2000000000", ""},
                  {"TIPDELAY:abc", ""},
                  // The groats' share and bias are held to 0..1 and 1..10 when they are hidden.
                  {"GROATPERCENT:0", ""},
                  {"GROATPERCENT:1.5", ""},
                  {"GROATPERCENT:-1", ""},
                  {"GROATBIAS:0", ""},
                  {"GROATBIAS:11", ""},
                  // The board is centred in the play area, under the side panel or off the screen
                  // too (cells there cannot be clicked; the pause page leads out).
                  {"FRAMEWIDTH:600", ""},
                  {"FRAMEWIDTH:800", ""},
                  {"FRAMEX:140", ""},
                  {"FRAMEX:1000000", ""},
                  // The board is centred on the play area and may reach past it.
                  {"FRAMEWIDTH:400", ""},
                  {"FRAMEWIDTH:240", ""},
                  {"FRAMEHEIGHT:400", ""},
              } + readAsZero("FILLATTEMPTS", "") +
                  readAsZero("GROATPERCENT", ""));
}

TEST(LevelValues, Gears) {
  expectCases(3, std::vector<ValueCase>{
                     // The win animation holds its first picture at a speed of 0 or below.
                     {"WINANIMSPEED:0.001", ""},
                     {"WINANIMSPEED:0", ""},
                     {"WINANIMSPEED:-1", ""},
                     {"WINANIMSPEED:1.5", ""},
                     {"WINANIMPLAYONCE:1", ""},
                     {"WINANIMPLAYONCE:257", ""},  // its low byte, 1
                     {"WINANIMPLAYONCE:2", ""},    // loops, as 0 does
                     {"CANDLETIME:300000000", "CANDLETIME is 300000000"},
                 } + readAsZero("WINANIMSPEED", ""));
}

TEST(LevelValues, Tubes) {
  expectCases(6,
              std::vector<ValueCase>{
                  {"TEMPSTART:0", ""},
                  {"TEMPSTART:101", ""},  // above its end: blobs leave as the burner is lit
                  {"TEMPEND:-1", ""},
                  {"TEMPSPEED:0", ""},   // the temperature stays where it starts
                  {"TEMPSPEED:-1", ""},  // and moves away from its end
                  {"TEMPSPEED:10.5", ""},
                  {"BLOBSPEED:0.1", ""},
                  {"BLOBSPEED:10", ""},
                  {"BLOBSPEED:0", ""},   // the blobs stay in the vat
                  {"BLOBSPEED:-3", ""},  // and go back
                  {"BLOBSPEED:1000000", ""},
                  {"BLOBSPEED:1000001", "BLOBSPEED is 1000001; it must be -1000000 to 1000000"},
                  {"EMITTERSPEED:0", ""},  // a blob every step or two
                  {"EMITTERSPEED:-2000000000", ""},
                  {"THERMOMETERX:800", ""},
                  {"THERMOMETERY:601", ""},  // off the screen
                  {"THERMOMETERANGLE:-360", ""},
                  {"THERMOMETERANGLE:721", ""},
                  {"CANDLETIME:300000000", "CANDLETIME is 300000000"},  // read by no tube, refused alike
              } + hostile("BLOBSPEED") +
                  readAsZero("BLOBSPEED", "") + readAsZero("EMITTERSPEED", ""));
}

TEST(LevelValues, PegSolitaire) {
  // Level 14: a 5 x 5 board at scale 1.1 centred on 330, 305; its holes span 330 x 330.
  expectCases(14,
              std::vector<ValueCase>{
                  {"BOARDX:200", ""},
                  {"BOARDX:600", ""},
                  {"BOARDX:-2000", ""},  // pegs off the screen cannot be moved: the pause page leads out
                  {"BOARDX:100", ""},
                  {"BOARDX:1000001", "BOARDX is 1000001; it must be -1000000 to 1000000"},
                  {"BOARDY:200", ""},
                  {"BOARDY:601", ""},
                  {"BOARDY:-1000001", "BOARDY is -1000001"},
                  {"BOARDSCALE:0.25", ""},
                  {"BOARDSCALE:2", ""},
                  {"BOARDSCALE:0", ""},     // every hole on the centre
                  {"BOARDSCALE:-0.5", ""},  // mirrored
                  {"BOARDSCALE:-15625", ""},
                  {"BOARDSCALE:15625", ""},  // the holes lie apart, a screen of them drawn
                  {"BOARDSCALE:-15626", "BOARDSCALE is -15626; it must be -15625 to 15625"},
                  {"BOARDSCALE:15626", "BOARDSCALE is 15626"},

                  {"PEGSREQUIRED:1", ""},
                  {"PEGSREQUIRED:0", ""},    // no jump is left before the goal: failed
                  {"PEGSREQUIRED:399", ""},  // no more pegs than that at the start: won on the first step
                  {"PEGSREQUIRED:2000000000", ""},
                  {"PEGSREQUIRED:-2000000000", ""},  // cannot be won
                  {"BOARDWIDTH:0", ""},              // no hole: won at once
                  {"BOARDWIDTH:-1", "BOARDWIDTH is -1; it must be 0 to 1100"},
                  {"BOARDWIDTH:1100", ""},
                  {"BOARDWIDTH:1101", "BOARDWIDTH is 1101"},
                  {"BOARDWIDTH:4", ""},   // the rows' fifth places are ignored
                  {"BOARDHEIGHT:6", ""},  // the sixth row has no hole
                  {"BOARDTYPE:0", ""},
                  {"BOARDTYPE:2", ""},  // the square board, as 1
              } + hostile("BOARDX") +
                  hostile("BOARDSCALE") + readAsZero("BOARDX", "") + readAsZero("BOARDSCALE", "") +
                  readAsZero("PEGSREQUIRED", ""));
}

TEST(LevelValues, Pairs) {
  expectCases(8,
              std::vector<ValueCase>{
                  {"RUNECOUNT:1", ""},
                  {"RUNECOUNT:26", ""},
                  {"RUNECOUNT:0", ""},   // one symbol
                  {"RUNECOUNT:27", ""},  // the symbols again
                  {"RUNECOUNT:2000000000", ""},
                  {"RUNECOUNT:6.5", ""},  // read as 6
                  {"RUNECOUNT:12abc", ""},
                  {"RUNESIZE:0.1", ""},
                  {"RUNESIZE:2", ""},
                  {"RUNESIZE:0", ""},       // not seen
                  {"RUNESIZE:-0.25", ""},   // mirrored
                  {"RUNESIZE:-15625", ""},  // the level's 30 tiles, each over the whole screen
                  {"RUNESIZE:15625", ""},
                  {"RUNESIZE:-15626", "RUNESIZE is -15626; it must be -15625 to 15625"},
                  {"RUNESIZE:15626", "RUNESIZE is 15626"},
                  {"PAIRSMODE:1", ""},
                  {"PAIRSMODE:3", ""},
                  {"PAIRSMODE:0", "PAIRSMODE is 0"},
                  {"PAIRSMODE:4", "PAIRSMODE is 4"},
              } + hostile("RUNESIZE") +
                  readAsZero("RUNECOUNT", "") + readAsZero("RUNESIZE", ""));
}

TEST(LevelValues, Jigsaw) {
  expectCases(10, std::vector<ValueCase>{
                      {"FILE:winterloom.png", ""},
                      {"FILE:  ", ""},  // the pieces play undrawn
                      {"FILE:nowhere.png", ""},
                      {"PREVIEWFILE:", ""},  // the pin alone
                  });
}

TEST(LevelValues, Curse) {
  expectCases(19,
              std::vector<ValueCase>{
                  {"NUMBLOBS:2", ""},    // one blob to clear at the level's 0.5
                  {"NUMBLOBS:1", ""},    // none to clear: won on the first step
                  {"NUMBLOBS:45", ""},   // level 65's count
                  {"NUMBLOBS:850", ""},  // a cast among them all within the frame the loader allows
                  {"NUMBLOBS:900", "BLOBSIZE 0.5: a cast among them all would take about", true},
                  {"NUMBLOBS:0", ""},  // none to clear: won on the first step
                  {"NUMBLOBS:-1", "NUMBLOBS is -1; it must be 0 to 100000"},
                  {"NUMBLOBS:100001", "NUMBLOBS is 100001"},
                  {"PERCENTREQUIRED:0.05", ""},
                  {"PERCENTREQUIRED:1", ""},
                  {"PERCENTREQUIRED:0", ""},      // none to clear: won on the first step
                  {"PERCENTREQUIRED:-0.01", ""},  // none to clear
                  {"PERCENTREQUIRED:1.01", ""},   // fails once the charges are spent
                  {"PERCENTREQUIRED:1000001", "PERCENTREQUIRED is 1000001; it must be -1000000 to 1000000"},
                  {"SPELLCASTS:1", ""},
                  {"SPELLCASTS:50", ""},
                  {"SPELLCASTS:0", ""},   // fails on the first step
                  {"SPELLCASTS:-1", ""},  // the same
                  {"SPELLCASTS:2000000000", ""},
                  {"MINSPEED:0", ""},
                  {"MINSPEED:1.0", ""},  // the level's MAXSPEED
                  {"MINSPEED:1.5", ""},  // speeds are drawn between the two, in either order
                  {"MAXSPEED:20", ""},
                  {"MAXSPEED:20.5", ""},
                  {"MINSPEED:-3", ""},  // along the opposite diagonal
                  {"MAXSPEED:-1000000", ""},
                  {"MAXSPEED:1000001", "MAXSPEED is 1000001; it must be -1000000 to 1000000"},
                  {"DEATHTIME:1", ""},
                  {"DEATHTIME:61", ""},
                  {"DEATHTIME:0", ""},  // a blob that catches fire dies at once
                  {"DEATHTIME:300000000", "DEATHTIME is 300000000; it must be -100000000 to 100000000"},
                  {"BLOBSIZE:0.1", ""},
                  {"BLOBSIZE:0.5", ""},
                  {"BLOBSIZE:0", ""},      // not seen
                  {"BLOBSIZE:0.9", ""},    // drops to size 1 on fire
                  {"BLOBSIZE:-0.4", ""},   // mirrored
                  {"BLOBSIZE:15625", ""},  // the level's 30 over the whole screen
                  {"BLOBSIZE:-15625", ""},
                  {"BLOBSIZE:-15626", "BLOBSIZE is -15626; it must be -15625 to 15625"},
                  {"BLOBSIZE:15626", "BLOBSIZE is 15626"},
              } + hostile("NUMBLOBS") +
                  hostile("BLOBSIZE") + hostile("DEATHTIME") + readAsZero("NUMBLOBS", "") + readAsZero("BLOBSIZE", "") +
                  readAsZero("DEATHTIME", ""));
  // Every blob is drawn at its size, and a cast draws an arc to each blob from every burning blob it
  // touches, as many as the play area packs together, where the level plays: the count and the size
  // together are held at the hang line.
  struct Cast {
    std::string blobs, size, more, refusal;
  };
  for (const Cast& c : std::vector<Cast>{
           {"45", "0.42", "", ""},  // level 65's
           {"850", "0.42", "", ""},
           {"600", "0.42", "FRAMEWIDTH:100",
            "is 600 with line 26: BLOBSIZE 0.42: a cast among them all would take about"},
           {"30", "1.9", "", ""},  // the glows nearly cover the screen
           {"49", "10", "", ""},
           {"50", "10", "", "is 50 with line 26: BLOBSIZE 10: drawing them would take about"},
           {"45", "2", "", ""},
           {"200", "2", "", "is 200 with line 26: BLOBSIZE 2: a cast among them all would take about"},
           {"200", "-1", "", ""},
           {"300", "-1", "", "is 300 with line 26: BLOBSIZE -1: a cast among them all would take about"},
           {"200", "0.42", "PERCENTREQUIRED:0", ""},  // won on the first step
           {"4000", "0.42", "SPELLCASTS:0", ""},      // failed on the first step
       }) {
    Lines lines = testing_support::shippedLevelLines(19);
    lines.push_back("NUMBLOBS:" + c.blobs);
    lines.push_back("BLOBSIZE:" + c.size);
    if (!c.more.empty()) lines.push_back(c.more);
    const std::string problem = readCurse(lines);
    if (c.refusal.empty()) {
      EXPECT_EQ(problem, "") << c.blobs << " of " << c.size;
    } else {
      EXPECT_EQ(problem.rfind("line 25: NUMBLOBS " + c.refusal, 0), 0u) << problem;
      EXPECT_NE(problem.find("the game would hang"), std::string::npos) << problem;
    }
  }
}

TEST(LevelValues, Zodiac) {
  // Level 21: a 6 x 4 board started at 2, 1.
  expectCases(21,
              std::vector<ValueCase>{
                  {"WIDTH:2000", ""},
                  {"WIDTH:2001", "WIDTH is 2001"},
                  {"WIDTH:0", "WIDTH", true},
                  {"HEIGHT:2000", ""},
                  {"STARTX:5", ""},
                  {"STARTX:6", "STARTX: the start cell 6,1 lies off the board (line 13: WIDTH 6); written outside"},
                  {"STARTX:2000", "STARTX is 2000"},
                  {"STARTY:3", ""},
                  {"STARTY:4", "lies off the board (line 14: HEIGHT 4)"},
                  {"NUMBEROFIMAGES:1", ""},
                  {"NUMBEROFIMAGES:12", ""},
                  {"NUMBEROFIMAGES:0", "NUMBEROFIMAGES is 0"},
                  {"NUMBEROFIMAGES:13", "NUMBEROFIMAGES is 13"},
                  {"MATRED:0", ""},
                  {"MATBLUE:256", "MATBLUE is 256"},
                  {"PERCENTREQUIRED:0", ""},     // no tile: won on the first step
                  {"PERCENTREQUIRED:0.04", ""},  // 0.96 of a tile: none
                  {"PERCENTREQUIRED:0.05", ""},  // one tile of the 24
                  {"PERCENTREQUIRED:0.99", ""},  // 23: every cell but the start
                  {"PERCENTREQUIRED:1", ""},     // the full board then fails the level
                  {"PERCENTREQUIRED:-1", ""},    // won on the first step
                  {"PERCENTREQUIRED:1.01", ""},  // fails once the board is full
                  {"PERCENTREQUIRED:-1000001", "PERCENTREQUIRED is -1000001"},
                  {"TIPDELAY:0", ""},
                  {"TIPDELAY:-2000000000", ""},
              } + hostile("WIDTH") +
                  hostile("PERCENTREQUIRED") + readAsZero("WIDTH", "WIDTH", true) + readAsZero("PERCENTREQUIRED", ""));
}

// A key read by several kinds is refused alike by each, whatever its kind does with it.
TEST(LevelValues, SameKeySameRangeInEveryKind) {
  struct Shared {
    std::string line;
    std::vector<int> levels;
  };
  const Shared shared[] = {
      {"PERCENTREQUIRED:-1000001", {19, 21}},
      {"PERCENTREQUIRED:1000000.5", {19, 21}},
      {"CANDLETIME:300000000", {1, 3, 8, 10, 14, 19, 21, 27, 73}},
      {"FRAMEX:1000001", {1, 3, 6, 8, 73}},
  };
  for (const Shared& s : shared) {
    std::string first;
    for (int number : s.levels) {
      Lines lines = testing_support::shippedLevelLines(number);
      lines.push_back(s.line);
      const Reader* reader = readerOf(kindOf(number));
      if (!reader) continue;
      std::string problem = (*reader)(lines);
      ASSERT_NE(problem, "") << s.line << " on level " << number;
      problem = problem.substr(problem.find(": ") + 2);  // without the line's number
      if (first.empty()) first = problem;
      EXPECT_EQ(problem, first) << s.line << " on level " << number;
    }
  }
}

// A number as a level file would give it: whole, or the shortest decimal that reads back the same.
std::string written(double v) {
  if (v == std::trunc(v)) return std::to_string(static_cast<long long>(v));
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// What a file's value of `range` is kept as: a byte keeps its low 8 bits.
double stored(const level::tKeyRange& range, double v) {
  return range.form == level::tValueForm::Byte ? static_cast<double>(static_cast<long long>(v) & 0xFF) : v;
}

// Every row of the key table, walked from the table itself, on a shipped level of every kind that
// reads the key (the key's own lines dropped): each end of its range and one past each end, written
// as the key's last line, and the line missing. A value outside the range is refused with its line,
// its key and the range; one within it loads, unless the kind refuses it for a clash with another
// value of the level, naming the key; a missing line is refused only for a required key. (What a
// loaded value does in play is walked by LevelKeyWalk.EveryKeyTheKindReadsComesToItsOutcome.)
TEST(LevelValues, EveryRowOfTheKeyTableAtItsEnds) {
  level::tLevelTypes table;
  table.addLines(platform::readTextLines(kLevelFolder + "types.bin").value_or(Lines{}));
  std::map<std::string, int> levelOfKind;  // the lowest level of each kind
  for (const auto& [name, info] : table.List) {
    auto [at, added] = levelOfKind.emplace(info.levelType, info.id);
    if (!added) at->second = std::min(at->second, info.id);
  }
  for (const level::tLevelKeyRow& row : level::levelKeyRows()) {
    const level::tKeyRange& range = *row.range;
    const std::string key(range.key);
    int kinds = 0;
    for (const auto& [kind, number] : levelOfKind) {
      const std::vector<std::string_view> keys = level::keysOfKind(kind);
      if (std::find(keys.begin(), keys.end(), range.key) == keys.end()) continue;
      ++kinds;
      Lines base = testing_support::shippedLevelLines(number);
      std::erase_if(base, [&](const std::string& l) { return l.rfind(key + ":", 0) == 0; });
      const Reader* reader = readerOf(kind);
      if (!reader) continue;
      const Reader& read = *reader;
      const std::string at = "line " + std::to_string(base.size() + 1) + ": " + key;
      SCOPED_TRACE(key + " on level " + std::to_string(number) + " (" + kind + ")");
      // The line missing: the key's default, refused only when the key is required or when the default
      // clashes with another value of the level (a board of no holes beside rows of holes).
      if (const std::string problem = read(base); range.required) {
        EXPECT_EQ(problem, key + " is missing");
      } else if (!problem.empty()) {
        EXPECT_NE(problem.find("line "), std::string::npos) << problem;
        EXPECT_EQ(problem.find("it must "), std::string::npos) << problem;
      }
      if (!row.ranged || range.form == level::tValueForm::Text) {
        // Text is refused only when a required key is empty; a number of any value is kept.
        const bool text = range.form == level::tValueForm::Text;
        for (const std::string& value : text ? Lines{""} : Lines{"", "2000000000", "-2000000000", "-0.5"}) {
          Lines lines = base;
          lines.push_back(key + ":" + value);
          const std::string problem = read(lines);
          if (range.required) {
            EXPECT_EQ(problem.rfind(at + " is empty", 0), 0u) << problem;
          } else {
            EXPECT_EQ(problem, "") << value;
          }
        }
        continue;
      }
      const bool list = range.form == level::tValueForm::IntegerList;
      const double step = range.form == level::tValueForm::Real ? (range.hi - range.lo) / 1000 : 1;
      struct Value {
        double v;
        int count;  // entries of a list
      };
      std::vector<Value> values{{range.lo, range.minCount},
                                {range.hi, range.maxCount},
                                {range.lo - step, range.minCount},
                                {range.hi + step, range.maxCount}};
      if (list) {
        values.push_back({range.lo, range.minCount - 1});
        values.push_back({range.hi, range.maxCount + 1});
      }
      for (const Value& value : values) {
        std::string text = !list || value.count > 0 ? written(value.v) : "";
        for (int i = 1; i < value.count; ++i) text += "," + written(value.v);
        Lines lines = base;
        lines.push_back(key + ":" + text);
        const std::string problem = read(lines);
        const double kept = stored(range, value.v);
        const bool outside = kept < range.lo || kept > range.hi ||
                             (list && (value.count < range.minCount || value.count > range.maxCount));
        SCOPED_TRACE(lines.back());
        if (outside) {
          EXPECT_EQ(problem.rfind(at + " ", 0), 0u) << problem;
          EXPECT_NE(problem.find("it must "), std::string::npos) << problem;
        } else if (!problem.empty()) {
          // A clash with another value of the level (the start cell off a narrower board), named
          // with the line and key of either; never the key's own range.
          EXPECT_NE(problem.find("line "), std::string::npos) << problem;
          EXPECT_EQ(problem.find(key + " is " + text + ";"), std::string::npos) << problem;
        }
      }
    }
    EXPECT_GT(kinds, 0) << key << " is read by no kind";
  }
}

TEST(LevelValues, KeysAKindNeedsMustBeGiven) {
  struct Dropped {
    int level;
    std::string key;
  };
  for (const Dropped& d : {Dropped{21, "WIDTH"}, Dropped{1, "ITEMS"}, Dropped{8, "PAIRSMODE"}}) {
    Lines lines = testing_support::shippedLevelLines(d.level);
    std::erase_if(lines, [&](const std::string& l) { return l.rfind(d.key + ":", 0) == 0; });
    const Reader* reader = readerOf(kindOf(d.level));
    if (!reader) continue;
    EXPECT_EQ((*reader)(lines), d.key + " is missing") << d.level;
  }
  // Tubes burn no candle.
  Lines tubes = testing_support::shippedLevelLines(6);
  EXPECT_TRUE(std::none_of(tubes.begin(), tubes.end(), [](const std::string& l) { return l.rfind("CANDLE", 0) == 0; }));
}

// The mirror rooms' own section: a machine's damage and the rooms' sizes and cannon.
TEST(LevelValues, MirrorRoomSections) {
  const Lines base = testing_support::shippedLevelLines(73);
  ASSERT_EQ(readMirror(base), "");
  // The first line of `section` in the first room, replaced by `text`.
  auto with = [&](const std::string& section, const std::string& key, const std::string& text) {
    Lines lines = base;
    auto open = std::find(lines.begin(), lines.end(), section);
    EXPECT_NE(open, lines.end()) << section;
    auto at = std::find_if(open, lines.end(), [&](const std::string& l) { return l.rfind(key, 0) == 0; });
    if (key.empty()) at = open + 1;
    EXPECT_NE(at, lines.end());
    if (at != lines.end()) *at = text;
    return readMirror(lines);
  };
  struct Case {
    std::string section, key, text, refusal;
  };
  const std::vector<Case> cases{
      {"[MINES]", "", "1|2|0.01", ""},
      {"[MINES]", "", "1|2|1", ""},
      {"[MINES]", "", "1|2|0.000001", "the damage is 1e-06; it must be 0.01 to 1"},
      {"[MINES]", "", "1|2|0", "the damage is 0"},
      {"[MINES]", "", "1|2|-1", "the damage is -1"},
      {"[MINES]", "", "1|2|1.5", "the damage is 1.5"},
      {"[MINES]", "", "1|2|lots", "not a number"},
      {"[MINES]", "", "1|2|inf", "not a number"},
      {"[MINES]", "", "-1|2|0.2", "the column is -1"},
      {"[MINES]", "", "x|2|0.2", "the column is \"x\""},
      {"[PARAMS]", "STARTDIR", "STARTDIR:15", ""},
      {"[PARAMS]", "STARTDIR", "STARTDIR:16", "STARTDIR is 16; it must be 0 to 15"},
      {"[PARAMS]", "STARTDIR", "STARTDIR:east", "STARTDIR is \"east\""},
      {"[PARAMS]", "GRIDWIDTH", "GRIDWIDTH:2000000000", "GRIDWIDTH is 2000000000; it must be 1 to 56"},
      {"[PARAMS]", "GRIDHEIGHT", "GRIDHEIGHT:0", "GRIDHEIGHT is 0"},
      {"[PARAMS]", "STARTX", "STARTX:-5", "STARTX is -5"},
  };
  for (const Case& c : cases) {
    const std::string problem = with(c.section, c.key, c.text);
    if (c.refusal.empty()) {
      EXPECT_EQ(problem, "") << c.text;
    } else {
      EXPECT_NE(problem.find(c.refusal), std::string::npos) << c.text << ": " << problem;
      EXPECT_EQ(problem.rfind(std::string(kFileName) + ": line ", 0), 0u) << problem;
      EXPECT_NE(problem.find(" in [LEVEL1]"), std::string::npos) << problem;
    }
  }
}

// Keys a room's [PARAMS] does not know, with any value or none, are passed over: the rooms load as
// they do without them.
TEST(LevelValues, AMirrorRoomIgnoresKeysItDoesNotKnow) {
  const Lines base = testing_support::shippedLevelLines(73);
  Lines lines;
  for (const std::string& line : base) {
    lines.push_back(line);
    if (line == "[PARAMS]") {
      for (const char* unknown : {"BACKDROP:../castle.jpg", "BACKDROP:", "SHADOWS", "LAMPS:-7|x"})
        lines.emplace_back(unknown);
    }
  }
  ASSERT_EQ(readMirror(lines), "");
  std::vector<tMirrorRoom> plain, withUnknown;
  loadMirrorRooms(base, plain, kFileName);
  loadMirrorRooms(lines, withUnknown, kFileName);
  ASSERT_EQ(withUnknown.size(), plain.size());
  for (std::size_t r = 0; r < plain.size(); ++r) {
    const tMirrorRoom& a = plain[r];
    const tMirrorRoom& b = withUnknown[r];
    EXPECT_EQ(b.levelName, a.levelName);
    EXPECT_EQ(std::tie(b.gridWidth, b.gridHeight, b.startX, b.startY, b.startDir, b.totalNodes),
              std::tie(a.gridWidth, a.gridHeight, a.startX, a.startY, a.startDir, a.totalNodes))
        << a.levelName;
    EXPECT_EQ(b.List.size(), a.List.size()) << a.levelName;
  }
}

// A room without a machine loads (it is cleared as it opens); a castle without any is refused.
TEST(LevelValues, MirrorRoomsWithoutMachines) {
  Lines lines = testing_support::shippedLevelLines(73);
  auto emptyMines = [&lines](std::size_t room) {
    auto open = lines.begin();
    for (std::size_t r = 0; r <= room; ++r) open = std::find(open + (r > 0 ? 1 : 0), lines.end(), "[MINES]");
    if (open == lines.end()) return false;
    lines.erase(open + 1, std::find(open, lines.end(), "[/MINES]"));
    return true;
  };
  ASSERT_TRUE(emptyMines(0));
  EXPECT_EQ(readMirror(lines), "");
  for (std::size_t room = 1; emptyMines(room); ++room) {
  }
  EXPECT_NE(readMirror(lines).find("no machine stands in any room"), std::string::npos) << readMirror(lines);
}

// A key written after blanks is no key: its value is neither read nor judged, and a key a kind
// needs is missing when it is only written so.
TEST(LevelValues, KeysAfterBlanksMatchNoKey) {
  for (const char* line : {"  CANDLETIME:1", "\tFRAMEX:700", " ITEMS:0", "CANDLETIME :1"}) {
    Lines lines = testing_support::shippedLevelLines(1);
    lines.push_back(line);
    EXPECT_EQ(readMatchThree(lines), "") << line;
  }
  Lines lines = testing_support::shippedLevelLines(1);
  for (std::string& l : lines)
    if (l.starts_with("ITEMS:")) l = " " + l;
  EXPECT_EQ(readMatchThree(lines), "ITEMS is missing");
}

// Without FRAMEX and FRAMEWIDTH the play area is the whole screen and the board is centred on it.
TEST(LevelValues, MissingFrameKeysGiveTheWholeScreen) {
  Lines lines = testing_support::shippedLevelLines(1);
  std::erase_if(lines, [](const std::string& l) { return l.starts_with("FRAMEX") || l.starts_with("FRAMEWIDTH"); });
  EXPECT_EQ(readMatchThree(lines), "");
  EXPECT_EQ(level::levelParameters->gameFrame.Width, 800);
}

// A shipped level with its section `name` holding `body` in place of its own lines.
Lines withSection(int levelNumber, const std::string& name, const Lines& body) {
  Lines lines = testing_support::shippedLevelLines(levelNumber);
  const auto open = std::find(lines.begin(), lines.end(), "[" + name + "]");
  const auto close = std::find(open, lines.end(), "[/" + name + "]");
  EXPECT_NE(close, lines.end()) << name;
  if (close == lines.end()) return lines;
  lines.erase(open + 1, close);
  lines.insert(open + 1, body.begin(), body.end());
  return lines;
}

// Layouts that could never be played are refused; those won at once load.
TEST(LevelValues, LayoutsWonWithoutPlayOrNeverPlayableAreRefused) {
  struct Case {
    int level;
    std::string section;
    Lines body;
    std::string refusal;  // "" when the level loads
  };
  // Gears: a size-1 cog has radius 62 at the board's scale, so two of them mesh 124 apart.
  const std::vector<Case> cases{
      {3, "CUSTOM", {"100,300:1", "400,300:2", "500,420:0", "600,300:1"}, ""},
      {3, "CUSTOM", {"100,300:1", "400,300:2", "500,420:0", "224,300:1"}, ""},  // a chain at once: won
      {3, "CUSTOM", {"100,300:1", "400,300:0", "500,420:0", "600,300:1"}, "no cog stands between"},
      {3, "CUSTOM", {"100,300:1", "400,300:2", "500,420:3", "600,300:1"}, "no cog can be moved"},
      // Match-three: plain cells only leave nothing to clear, so the level is won at once, whatever
      // the board's size; a block on a board too small for a match fails for want of moves.
      {1, "CUSTOM", {"1 1 1 1", "1 1 1 1", "1 1 1 1"}, ""},
      {1, "CUSTOM", {"1 1"}, ""},
      {1, "CUSTOM", {"0 0", "0 1"}, ""},
      {1, "CUSTOM", {"2 1"}, ""},
      {1, "CUSTOM", {"1 1 1 1", "1 1 2 1", "1 1 1 1"}, ""},
      {1, "CUSTOM", {"1 1 1 1", "1 1 5 1", "1 1 1 1"}, ""},
      // Tubes 6: every straight and corner between the feed pipe and the flasks locked, then all
      // but one.
      {6,
       "LOCKS",
       {"1,1", "3,1", "5,1", "6,1", "1,2", "2,2", "3,2", "6,2", "2,3", "3,3", "4,3", "6,3"},
       "no straight or corner tube can be turned"},
      {6, "LOCKS", {"1,1", "3,1", "5,1", "6,1", "1,2", "2,2", "3,2", "6,2", "2,3", "3,3", "4,3"}, ""},
      // A lock given twice, a piece in a row that does not draw it, flasks the vat cannot fill: they play.
      {6, "LOCKS", {"0,1", "0,1"}, ""},
      {6,
       "CUSTOM",
       {"v 5 v 5 v 5 | . . .", "6 . 6 . 3 2 . . . .", "3 2 6 7 . 6 . . . .", ". 6 3 2 . 6 . . . .",
        ". f . f . f 5 . . ."},
       ""},
      {6, "FLASKCOLORS", {"220,40,40,7", "60,190,80,5", "60,110,230,5"}, ""},
  };
  for (const Case& c : cases) {
    const Reader* reader = readerOf(kindOf(c.level));
    if (!reader) continue;
    const std::string problem = (*reader)(withSection(c.level, c.section, c.body));
    SCOPED_TRACE(std::to_string(c.level) + " " + c.body.back());
    if (c.refusal.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.refusal), std::string::npos) << problem;
    }
  }
}

TEST(LevelValues, ZodiacColoursAndSpindlesAreNumbers) {
  const Lines zodiac = testing_support::shippedLevelLines(21);
  auto colours = std::find(zodiac.begin(), zodiac.end(), "[COLORS]");
  ASSERT_NE(colours, zodiac.end());
  for (const auto& [text, refusal] : std::vector<std::pair<std::string, std::string>>{
           {"0,0,255", ""}, {"256,0,0", "red is 256"}, {"0,-1,0", "green is -1"}, {"0,0,blue", "blue is \"blue\""}}) {
    Lines lines = zodiac;
    lines[static_cast<std::size_t>(colours - zodiac.begin()) + 1] = text;
    const std::string problem = readZodiac(lines);
    if (refusal.empty()) {
      EXPECT_EQ(problem, "") << text;
    } else {
      EXPECT_NE(problem.find(refusal), std::string::npos) << problem;
    }
  }
  const Lines gears = testing_support::shippedLevelLines(3);
  auto spindles = std::find(gears.begin(), gears.end(), "[CUSTOM]");
  ASSERT_NE(spindles, gears.end());
  for (const auto& [text, refusal] :
       std::vector<std::pair<std::string, std::string>>{{"90,304:1", ""},
                                                        {"90,304:1x", "of whole numbers"},
                                                        {"9o,304:1", "of whole numbers"},
                                                        {"90,304:9", "a cog other than 0 to 5"},
                                                        {"90,-4:1", "outside the 800 x 600 screen"}}) {
    Lines lines = gears;
    lines[static_cast<std::size_t>(spindles - gears.begin()) + 1] = text;
    const std::string problem = readGears(lines);
    if (refusal.empty()) {
      EXPECT_EQ(problem, "") << text;
    } else {
      EXPECT_NE(problem.find(refusal), std::string::npos) << problem;
    }
  }
}

}  // namespace
}  // namespace games
