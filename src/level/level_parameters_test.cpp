#include "level/level_parameters.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "level/level_types.h"

namespace level {
namespace {

std::shared_ptr<tLevelParameters> read(const std::vector<std::string>& lines, const std::string& kind,
                                       const std::string& name = "Mossy Steps") {
  games::registerLevelKinds();  // the kinds' rows name the keys each kind reads
  tLevelInfo info{7, name, kind, 2, 0};
  return tLevelParameters::createFrom(lines, &info);
}

// A small level file of each kind with the quirks the reader keeps.
const std::vector<std::string> kFile = {
    "' a comment: CANDLETIME:1",
    " 'CANDLEX:5",                     // not a comment, but " 'CANDLEX" is no key
    "candletime:90",                   // keys are case-insensitive
    "CANDLEY :40",                     // a blank before the colon: no key
    "MUSICFILE:a:b.ogg",               // later colons are part of the value
    "BACKGROUNDFILE: bk/Forest.jpg ",  // values keep blanks and case
    "CANDLETYPE:258",                  // low 8 bits
    "CANDLEX:$1F",
    "WEATHERTYPE:%110",
    "FRAMEX:  12abc",
    "FRAMEY:-5000000",
    "FRAMEWIDTH:",
    "ELECTRICRED:255",
    "TIPDELAY:5",
    "PERCENTREQUIRED:0.75",
    "ITEMS:3,1,2",
    "WINANIM:gears/win.png",
    "no colon here",
    "[CUSTOM]",
    "GROATBIAS:4",  // section lines with a known key apply too
    "GROATBIAS:6",  // the last occurrence wins
    "[/CUSTOM]",
};

TEST(LevelParameters, KeysAndConversionsOfEachKind) {
  struct Case {
    std::string kind;
    std::function<void(const tLevelParameters&)> check;
  };
  const std::vector<Case> cases = {
      {"MATCHTHREE",
       [](const tLevelParameters& p) {
         EXPECT_EQ(p.matchThree.tipDelay, 50);
         EXPECT_EQ(p.matchThree.items, (std::vector<int>{3, 1, 2}));
         EXPECT_EQ(p.matchThree._m3numberoftiles, 2);
         EXPECT_EQ(p.matchThree.groatbias, 6);
         EXPECT_EQ(p.zodiac.tipDelay, 0);
         EXPECT_EQ(p.curse.percentRequired, 0.0f);
         EXPECT_EQ(p.gears.winAnimFile, "");
       }},
      {"zodiac",  // the kind is upper-cased
       [](const tLevelParameters& p) {
         EXPECT_EQ(p.zodiac.tipDelay, 50);
         EXPECT_DOUBLE_EQ(p.zodiac.percentRequired, 0.75);
         EXPECT_EQ(p.matchThree.tipDelay, 0);
         EXPECT_TRUE(p.matchThree.items.empty());
         EXPECT_EQ(p.matchThree._m3numberoftiles, 0);
       }},
      {"CURSE",
       [](const tLevelParameters& p) {
         EXPECT_FLOAT_EQ(p.curse.percentRequired, 0.75f);
         EXPECT_EQ(p.zodiac.percentRequired, 0.0);
       }},
      {"GEARS",
       [](const tLevelParameters& p) {
         EXPECT_EQ(p.gears.winAnimFile, "gears/win.png");
         EXPECT_EQ(p.matchThree.tipDelay, 0);
         EXPECT_EQ(p.zodiac.tipDelay, 0);
       }},
      {"MIRROR", [](const tLevelParameters& p) { EXPECT_EQ(p.matchThree.groatbias, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto p = read(kFile, c.kind);
    // The common keys, on every kind.
    EXPECT_EQ(p->candleTimer.candleTime, 90);
    EXPECT_EQ(p->candleTimer.candleY, 0);
    EXPECT_EQ(p->candleTimer.candleType, 2);
    EXPECT_EQ(p->candleTimer.candleX, 31);
    EXPECT_EQ(p->general.weatherType, 6);
    EXPECT_EQ(p->general.musicFile, "a:b.ogg");
    EXPECT_EQ(p->general.backgroundfile, " bk/Forest.jpg ");
    EXPECT_EQ(p->general.levelName, "Mossy Steps");
    EXPECT_EQ(p->gameFrame.xOrigin, 12);
    EXPECT_EQ(p->gameFrame.yOrigin, -5000000);
    EXPECT_EQ(p->gameFrame.Width, 0);
    EXPECT_EQ(p->gameFrame.Height, 600);
    EXPECT_EQ(p->electric.RED, 255);
    c.check(*p);
  }
}

TEST(LevelParameters, EveryKindKeyFillsItsField) {
  auto tubes = read({"TEMPSTART:10", "TEMPEND:90", "TEMPSPEED:0.5", "BLOBSPEED:2.5", "EMITTERSPEED:3",
                     "THERMOMETERX:700", "THERMOMETERY:300", "THERMOMETERANGLE:-15"},
                    "TUBES");
  EXPECT_EQ(tubes->tubes.tempStart, 10);
  EXPECT_EQ(tubes->tubes.tempEnd, 90);
  EXPECT_FLOAT_EQ(tubes->tubes.tempSpeed, 0.5f);
  EXPECT_FLOAT_EQ(tubes->tubes.blobSpeed, 2.5f);
  EXPECT_EQ(tubes->tubes.emitterSpeed, 3);
  EXPECT_EQ(tubes->tubes.thermometerX, 700);
  EXPECT_EQ(tubes->tubes.thermometerY, 300);
  EXPECT_EQ(tubes->tubes.thermometerAngle, -15);

  auto sol = read(
      {"BOARDX:100", "BOARDY:80", "BOARDSCALE:0.8", "PEGSREQUIRED:1", "BOARDWIDTH:7", "BOARDHEIGHT:7", "BOARDTYPE:2"},
      "SOLITAIRE");
  EXPECT_EQ(sol->solitaire.boardX, 100);
  EXPECT_EQ(sol->solitaire.boardY, 80);
  EXPECT_FLOAT_EQ(sol->solitaire.boardScale, 0.8f);
  EXPECT_EQ(sol->solitaire.pegsRequired, 1);
  EXPECT_EQ(sol->solitaire.boardWidth, 7);
  EXPECT_EQ(sol->solitaire.boardHeight, 7);
  EXPECT_EQ(sol->solitaire.boardType, 2);

  auto pairs = read({"RUNECOUNT:12", "RUNESIZE:0.9", "PAIRSMODE:2"}, "PAIRS");
  EXPECT_EQ(pairs->pairs.numRunes, 12);
  EXPECT_FLOAT_EQ(pairs->pairs.runeSize, 0.9f);
  EXPECT_EQ(pairs->pairs.pairsmode, 2);

  auto jig = read({"FILE:graphics/jigsaw/a.jpg", "PREVIEWFILE:graphics/jigsaw/a_small.jpg"}, "JIGSAW");
  EXPECT_EQ(jig->jigsaw.jigsawFile, "graphics/jigsaw/a.jpg");
  EXPECT_EQ(jig->jigsaw.previewFile, "graphics/jigsaw/a_small.jpg");

  auto curse =
      read({"NUMBLOBS:30", "SPELLCASTS:3", "MINSPEED:1.5", "MAXSPEED:3", "DEATHTIME:4", "BLOBSIZE:0.6"}, "CURSE");
  EXPECT_EQ(curse->curse.numCurseBlobs, 30);
  EXPECT_EQ(curse->curse.spellCastsRemaining, 3);
  EXPECT_FLOAT_EQ(curse->curse.minSpeed, 1.5f);
  EXPECT_FLOAT_EQ(curse->curse.maxSpeed, 3.0f);
  EXPECT_EQ(curse->curse.deathTime, 40);
  EXPECT_FLOAT_EQ(curse->curse.blobsize, 0.6f);

  auto zod = read({"WIDTH:8", "HEIGHT:6", "STARTX:120", "STARTY:90", "NUMBEROFIMAGES:12", "MATRED:200", "MATGREEN:150",
                   "MATBLUE:40"},
                  "ZODIAC");
  EXPECT_EQ(zod->zodiac.gridWidth, 8);
  EXPECT_EQ(zod->zodiac.gridHeight, 6);
  EXPECT_EQ(zod->zodiac.startX, 120);
  EXPECT_EQ(zod->zodiac.startY, 90);
  EXPECT_EQ(zod->zodiac.numberOfImages, 12);
  EXPECT_EQ(zod->zodiac.materialColor, (ui::tColor{200, 150, 40}));

  auto gears = read({"WINANIMPLAYONCE:257", "WINANIMSPEED:0.25", "FILLATTEMPTS:9"}, "GEARS");
  EXPECT_EQ(gears->gears.winAnimPlayOnce, 1);
  EXPECT_FLOAT_EQ(gears->gears.winAnimSpeed, 0.25f);
  EXPECT_EQ(gears->matchThree.fillAttempts, 0);  // a match-three key on a gears level

  auto m3 = read({"FILLATTEMPTS:9", "GROATPERCENT:12.5", "ITEMS:", "FRAMEHEIGHT:480"}, "MATCHTHREE");
  EXPECT_EQ(m3->matchThree.fillAttempts, 9);
  EXPECT_FLOAT_EQ(m3->matchThree.groatpercent, 12.5f);
  EXPECT_EQ(m3->matchThree.items, (std::vector<int>{0}));  // an empty value is one item 0
  EXPECT_EQ(m3->matchThree._m3numberoftiles, 0);
  EXPECT_EQ(m3->gameFrame.Height, 480);
  EXPECT_NE(m3->problem, "");  // one item 0 cannot be played

  // Nothing reads the tip delay: a value too large for its tenths is held within the int range.
  auto tips = read({"TIPDELAY:2000000000"}, "MATCHTHREE");
  EXPECT_EQ(tips->matchThree.tipDelay, 2147483640);
  EXPECT_EQ(tips->problem, "");
}

TEST(LevelParameters, AKindReadsTheKeysRegisteredForIt) {
  constexpr std::array<std::string_view, 2> keys{"STARTY", "STARTX"};
  registerLevelKeys("lantern", keys);
  auto p = read({"STARTX:4", "TIPDELAY:3", "RUNECOUNT:12", "CANDLETIME:60"}, "LANTERN");
  EXPECT_EQ(p->zodiac.startX, 4);
  EXPECT_EQ(p->zodiac.tipDelay, 0);  // not registered for the kind
  EXPECT_EQ(p->pairs.numRunes, 0);
  EXPECT_EQ(p->candleTimer.candleTime, 60);
  EXPECT_EQ(p->missingKey(true), "");                             // the required keys of other kinds are not asked for
  std::vector<std::string_view> expected = keysOfKind("MIRROR");  // the common keys
  expected.insert(expected.end(), {"STARTX", "STARTY"});          // then the kind's, in the table's order
  EXPECT_EQ(keysOfKind("LANTERN"), expected);
  // A key two kinds read goes to the record its row names for each.
  for (const char* kind : {"ZODIAC", "MATCHTHREE"}) {
    auto tips = read({"TIPDELAY:3"}, kind);
    EXPECT_EQ(tips->zodiac.tipDelay, kind[0] == 'Z' ? 30 : 0) << kind;
    EXPECT_EQ(tips->matchThree.tipDelay, kind[0] == 'Z' ? 0 : 30) << kind;
  }
}

TEST(LevelParameters, ARowNamingKeysTheReaderCannotKeepFailsToRegister) {
  struct Case {
    std::string_view keyword;
    std::vector<std::string_view> keys;
    std::string_view named;  // in the message
  };
  const std::vector<Case> cases = {
      {"SNOWGLOBE", {"BOARDX", "NOSUCHKEY"}, "NOSUCHKEY"},
      {"SNOWGLOBE", {"CANDLETIME"}, "CANDLETIME"},          // read by every level already
      {"SNOWGLOBE", {"BOARDX", "RUNECOUNT"}, "RUNECOUNT"},  // two kinds' records
      {"SNOWGLOBE", {"BOARDX", "TIPDELAY"}, "TIPDELAY"},    // its row names no record of the kind
      {"SNOWGLOBE", {"PERCENTREQUIRED"}, "PERCENTREQUIRED"},
      {"", {"BOARDX"}, "keyword"},
  };
  const std::vector<std::string_view> common = keysOfKind("");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::string(c.named));
    try {
      registerLevelKeys(c.keyword, c.keys);
      ADD_FAILURE() << "registered";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
    EXPECT_EQ(keysOfKind(c.keyword), common);  // nothing was registered
  }
}

TEST(LevelParameters, FirstValueOutsideItsRangeIsKeptWithItsLineAndKey) {
  // The quirks file: CANDLETYPE:258 stores its low byte 2, within range; FRAMEX "  12abc" reads as
  // 12; FRAMEY:-5000000 on line 11 is the first value outside its range.
  auto quirks = read(kFile, "GEARS");
  EXPECT_EQ(quirks->problem, "line 11: FRAMEY is -5000000; it must be -1000000 to 1000000");
  EXPECT_EQ(quirks->candleTimer.candleType, 2);
  EXPECT_EQ(quirks->where("CANDLETIME"), "line 3: CANDLETIME");
  EXPECT_EQ(quirks->where("CANDLEY"), "CANDLEY");  // "CANDLEY :40" is no key
  EXPECT_EQ(quirks->located("leveldata/level7.bin: FRAMEY is -5"), "line 11: FRAMEY is -5");
  EXPECT_EQ(quirks->located("the board is too small"), "the board is too small");

  EXPECT_EQ(read({"' PAIRSMODE:0", "PAIRSMODE:0", "RUNESIZE:big"}, "PAIRS")->problem,
            "line 2: PAIRSMODE is 0; it must be 1 to 3");
  EXPECT_EQ(read({"PAIRSMODE:0"}, "GEARS")->problem, "");   // not a key of gears levels
  EXPECT_EQ(read({"RUNESIZE:big"}, "PAIRS")->problem, "");  // read as 0, a size of its own
  EXPECT_EQ(read({"RUNESIZE:16000"}, "PAIRS")->problem, "line 1: RUNESIZE is 16000; it must be -15625 to 15625");
  EXPECT_EQ(read({"CANDLETYPE:256"}, "PAIRS")->problem, "");  // stored as 0, a type of its own candle
  EXPECT_EQ(read({"CANDLETIME:120", "RUNECOUNT:6"}, "PAIRS")->missingKey(true), "PAIRSMODE is missing");
  EXPECT_EQ(read({"RUNECOUNT:6", "RUNESIZE:1", "PAIRSMODE:1"}, "PAIRS")->missingKey(false), "");
}

TEST(LevelParameters, NumbersAreWholeTextsWithinTheirBounds) {
  const struct {
    const char* text;
    bool whole;
    const char* problem;  // "" fits 0 to 10
  } cases[] = {
      {"5", true, ""},
      {" +5\t", true, ""},
      {"10", true, ""},
      {"0.5", false, ""},
      {"1e1", false, ""},
      {"11", true, "is 11; it must be 0 to 10"},
      {"-1", false, "is -1; it must be 0 to 10"},
      {"5.0", true, "is \"5.0\", not a whole number from 0 to 10"},
      {"5 5", true, "not a whole number"},
      {"$A", true, ""},
      {"%101", true, ""},
      {"$B", true, "is 11"},
      {"$G", true, "not a whole number"},
      {"%2", true, "not a whole number"},
      {"99999999999999999999", true, "not a whole number"},
      {"1e400", false, "not a number"},
      {"nan", false, "not a number"},
      {"", false, "not a number"},
  };
  for (const auto& c : cases) {
    const std::string problem = checkNumber(c.text, 0, 10, c.whole);
    if (*c.problem == 0) {
      EXPECT_EQ(problem, "") << c.text;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
    }
  }
}

// A byte-order mark before the first key is the file's encoding: the key after it is read. Blanks
// before a key make it match no key, so its value is not read and not judged.
TEST(LevelParameters, KeysAfterAByteOrderMarkAreReadKeysAfterBlanksAreNot) {
  auto p = read({"\xEF\xBB\xBF"
                 "CANDLETIME:45",
                 "  CANDLEX:12", "\tCANDLEY:700", "CANDLEY:20"},
                "PAIRS");
  EXPECT_EQ(p->candleTimer.candleTime, 45);
  EXPECT_EQ(p->candleTimer.candleX, 0);
  EXPECT_EQ(p->candleTimer.candleY, 20);
  EXPECT_EQ(p->problem, "");
  EXPECT_EQ(p->lineOf("CANDLEX"), 0);
  EXPECT_EQ(read({"CANDLETYPE:1", "  PAIRSMODE:2"}, "PAIRS")->missingKey(true), "PAIRSMODE is missing");
}

TEST(LevelParameters, MissingFileOrTableEntryGivesDefaults) {
  tLevelInfo info{3, "Old Mill", "GEARS", 1, 0};
  auto p = tLevelParameters::createFrom(std::nullopt, &info);
  EXPECT_EQ(p->general.levelName, "Old Mill");
  EXPECT_EQ(p->gameFrame.Width, 800);
  EXPECT_EQ(p->gameFrame.Height, 600);
  EXPECT_EQ(p->candleTimer.candleTime, 0);
  EXPECT_EQ(p->general.musicFile, "");

  // Not in the table: only the common keys apply and the name stays empty.
  auto orphan = tLevelParameters::createFrom(std::vector<std::string>{"CANDLETIME:30", "TIPDELAY:2"}, nullptr);
  EXPECT_EQ(orphan->candleTimer.candleTime, 30);
  EXPECT_EQ(orphan->matchThree.tipDelay, 0);
  EXPECT_EQ(orphan->general.levelName, "");
}

TEST(LevelTypes, TableRows) {
  tLevelTypes table;
  testing::internal::CaptureStderr();
  table.addLines({"1|Mossy Steps|MATCHTHREE|1|0", "", "07|Old Mill|GEARS|1|12", "2|Short|PAIRS", "3|First|TUBES|2|0",
                  "3|Second|CURSE|2|5|extra", "9||MIRROR|$A|%11"});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("line 4"), std::string::npos);  // the short line is named and skipped

  EXPECT_EQ(table.List.size(), 4u);
  ASSERT_NE(table.ValueForKey(7), nullptr);
  EXPECT_EQ(table.List.count("07"), 0u);
  EXPECT_EQ(table.ValueForKey(7)->name, "Old Mill");
  EXPECT_EQ(table.ValueForKey(7)->rewardItem, 12);
  EXPECT_EQ(table.ValueForKey(2), nullptr);
  EXPECT_EQ(table.ValueForKey(3)->name, "Second");  // the later row wins
  EXPECT_EQ(table.ValueForKey(3)->levelType, "CURSE");
  EXPECT_EQ(table.ValueForKey(9)->name, "");
  EXPECT_EQ(table.ValueForKey(9)->shopID, 10);
  EXPECT_EQ(table.ValueForKey(9)->rewardItem, 3);
  EXPECT_FALSE(table.populateFrom("/nonexistent/types.bin"));
}

}  // namespace
}  // namespace level
