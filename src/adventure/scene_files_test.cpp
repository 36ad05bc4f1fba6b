/*
 * Tests the readers of the adventure's scene, character, hotspot, name and scene-list files. Each
 * test builds a file as one newline-joined string, splits it into lines with textLines and feeds
 * them to a parser. It then checks the fields that were read, or checks that the error text
 * contains the expected reason with its line number. Line numbers in the expected messages count
 * from 1 over the lines that textLines returns. No test shares state with another.
 */
#include "adventure/scene_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace adventure {
namespace {

// Splits test text into file lines. When the last piece is empty, as a trailing newline leaves it,
// it is dropped, so "a\nb\n" gives two lines and reported line numbers match the text. Empty lines
// inside the text are kept.
std::vector<std::string> textLines(const std::string& text) {
  std::vector<std::string> out = platform::stringSplit(text, "\n");
  if (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// A scene whose win actions come first and whose keys mix cases. The parameter lines carry
// arbitrary keys ("object", "target", "x", "y") because they are read by position after each
// ACTION. The lines after [/DIALOG] and before [POSTDIALOG] are outside every section.
const char* const kScene =
    "[winaction]\n"
    "Action:3\n"
    "object:12\n"
    "target:1002\n"
    "ACTION:2\n"
    "x:205\n"
    "y:0\n"
    "[/WINACTION]\n"
    "sceneTitle:The Gate: at dusk\n"
    "hideinventory\n"
    "HINT:whatever\n"
    "helpid:2020\n"
    "Avatar:fairy\n"
    "BACKGROUND1:Gate.png\n"
    "CHARACTER1FRONT:torvane_front\n"
    "CHARACTER2BACK:warden_back\n"
    "XPOS1:250\n"
    "XPOS2:$1F4\n"
    "WEATHERTYPE:3\n"
    "CACHESOUNDS:door,owl\n"
    "[DIALOG]\n"
    "1:Hello: there\n"
    "ADDITEM:4\n"
    "[/DIALOG]\n"
    "ignored line\n"
    "[POSTDIALOG]\n"
    "2:Farewell\n"
    "SETCHAR:1\n"
    "inventory:enable\n"
    "PLAYSOUND:owl\n"
    "SHOWCACHEDBACKGROUND:night.png\n"
    "FADECHAR:2\n"
    "REMOVEITEM:-1\n"
    "WEATHER:maybe\n"
    "[/POSTDIALOG]\n"
    "[BACKGROUNDCACHE]\n"
    "Night.PNG\n"
    "\n"
    "[/BACKGROUNDCACHE]\n"
    "[HOTSPOTS]\n"
    "205\n"
    "0206\n"
    "[/HOTSPOTS]\n";

TEST(SceneFile, ReadsHeaderDialogueAndSectionsFromAnywhereInTheFile) {
  std::string error;
  const auto scene = parseSceneFile(textLines(kScene), &error);
  ASSERT_TRUE(scene) << error;
  EXPECT_EQ(scene->sceneTitle, "The Gate");  // text after a second colon is lost
  EXPECT_EQ(scene->hideInventory, 1);        // bare and lower-case
  EXPECT_EQ(scene->helpID, 2020);
  EXPECT_EQ(scene->fairyAvatar, 1);
  EXPECT_EQ(scene->background[0], "Gate.png");  // values keep their case
  // Slot 0 exists through CHARACTER1FRONT alone and slot 1 through CHARACTER2BACK alone; either
  // name is enough.
  EXPECT_TRUE(scene->charExists(0));
  EXPECT_TRUE(scene->charExists(1));
  EXPECT_EQ(scene->characterBack[1], "warden_back");
  // "$1F4" is read as hexadecimal: 0x1F4 = 500.
  EXPECT_EQ(scene->characterXPos[1], 500);
  EXPECT_EQ(scene->weatherType, 3);
  EXPECT_EQ(scene->incidentalList, "door,owl");
  ASSERT_EQ(scene->dialogue.size(), 2u);
  EXPECT_EQ(scene->dialogue[0].speaker, "1");
  EXPECT_EQ(scene->dialogue[0].text, "Hello");
  EXPECT_EQ(scene->dialogue[1].speaker, "ADDITEM");
  ASSERT_EQ(scene->postDialogue.size(), 8u);  // commands whose arguments name what the scene has
  EXPECT_EQ(scene->postDialogue[0].text, "Farewell");
  EXPECT_EQ(scene->postDialogue[0].line, 27);
  ASSERT_TRUE(scene->winAction);
  ASSERT_EQ(scene->winAction->size(), 2u);
  EXPECT_EQ((*scene->winAction)[0].action, 3);
  EXPECT_EQ((*scene->winAction)[0].param1, 12);
  EXPECT_EQ((*scene->winAction)[0].param2, 1002);
  // 205 passes the hotspot check only because [HOTSPOTS] lists it.
  EXPECT_EQ((*scene->winAction)[1].param1, 205);
  EXPECT_EQ((*scene->winAction)[1].line, 5);
  ASSERT_TRUE(scene->backgroundCache);
  // The blank line of the section is skipped; the name keeps its case.
  EXPECT_EQ(*scene->backgroundCache, std::vector<std::string>{"Night.PNG"});
  ASSERT_TRUE(scene->hotspotList);
  EXPECT_EQ(*scene->hotspotList, (std::vector<std::string>{"205", "206"}));  // as the hotspot table keys them
}

// Keys may be empty (":4"), since parameter lines are taken by position. A scene without
// [BACKGROUNDCACHE] or [HOTSPOTS] leaves those optionals empty instead of holding empty vectors.
TEST(SceneFile, MissingOptionalSectionsStayNone) {
  const auto scene = parseSceneFile(
      textLines(
          "ISPROLOG\n[DIALOG]\n[/DIALOG]\n[POSTDIALOG]\n[/POSTDIALOG]\n[WINACTION]\nACTION:2\n:4\n:0\n[/WINACTION]\n"),
      nullptr);
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->isProlog, 1);
  EXPECT_FALSE(scene->backgroundCache);
  EXPECT_FALSE(scene->hotspotList);
  EXPECT_FALSE(scene->charExists(0));
}

TEST(SceneFile, DamagedFilesAreRefusedWithAReasonInsteadOfWaitingForATag) {
  const std::string tail = "[DIALOG]\n1:a\n[/DIALOG]\n[POSTDIALOG]\n[/POSTDIALOG]\n";
  // A file of a header and one dialogue line.
  const auto said = [](const std::string& header, const std::string& line) {
    return header + "[DIALOG]\n" + line + "\n[/DIALOG]\n[POSTDIALOG]\n[/POSTDIALOG]\n";
  };
  // Each pair is a file and a fragment its error must contain. The truncated files expect the
  // missing tag to be named. The empty dialogue line counts as a line without a colon.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"TITLE:x\n", "[DIALOG]"},
      {"[DIALOG]\n1:a\n", "[/DIALOG]"},
      {"[DIALOG]\n[/DIALOG]\n", "[POSTDIALOG]"},
      {"[DIALOG]\n[/DIALOG]\n[POSTDIALOG]\n2:b\n", "[/POSTDIALOG]"},
      {said("", "no colon here"), "colon"},
      {said("", ""), "colon"},
      {tail + "[WINACTION]\nACTION:1\n:2\n", "[/WINACTION]"},
      {tail + "[HOTSPOTS]\n201\n", "[/HOTSPOTS]"},
      {tail + "[BACKGROUNDCACHE]\na.png\n", "[/BACKGROUNDCACHE]"},
      {"SCENETITLE:x\nXPOS1:-2147483649\n" + tail, "line 2: XPOS1 is -2147483649; it must be -2147483648 to"},
      {"XPOS2:x\n" + tail, "XPOS2 is \"x\""},
      {"HELPID:help\n" + tail, "line 1: HELPID is \"help\", not a whole number"},
      {"HELPID:2147483648\n" + tail, "line 1: HELPID is 2147483648; it must be -2147483648 to 2147483647"},
      // What would take a load or a frame past a quarter second.
      {"\nSCENETITLE:" + std::string(kLongestSceneTitle + 1, 'M') + "\n" + tail,
       "line 2: SCENETITLE is " + std::to_string(kLongestSceneTitle + 1) + " bytes long; it may be at most " +
           std::to_string(kLongestSceneTitle)},
      {"CACHESOUNDS:" + std::string(kMostCachedSounds, ',') + "\n" + tail,
       "line 1: CACHESOUNDS lists " + std::to_string(kMostCachedSounds + 1) + " names; it may list at most " +
           std::to_string(kMostCachedSounds)},
      // Win actions: a verb and the objects it compares, which the scene must offer.
      {tail + "[WINACTION]\nACTION:7\n:2\n:3\n[/WINACTION]\n", "line 7: ACTION is 7; it must be 0 to 4"},
      {tail + "[WINACTION]\nACTION:give\n:2\n:3\n[/WINACTION]\n", "line 7: ACTION is \"give\", not a whole number"},
      {tail + "[WINACTION]\nACTION:4\nPARAM1:12\nPARAM2:lots\n[/WINACTION]\n",
       "line 9: PARAM2 is \"lots\", not a whole"},
      {tail + "[WINACTION]\nACTION:3\nPARAM1:12\nPARAM2:-1\n[/WINACTION]\n",
       "line 9: PARAM2 is -1; it must be 0 to 99999"},
      {tail + "[WINACTION]\nACTION:3\nPARAM1:12\nPARAM2:100000\n[/WINACTION]\n", "line 9: PARAM2 is 100000"},
      {tail + "[WINACTION]\nACTION:4\nPARAM1:12\nPARAM2:1000\n[/WINACTION]\n",
       "line 9: PARAM2 is 1000; it must name an object"},
      {tail + "[WINACTION]\nACTION:2\nPARAM1:0\nPARAM2:0\n[/WINACTION]\n",
       "line 8: PARAM1 is 0; it must name an object"},
      {tail + "[WINACTION]\nACTION:0\nPARAM1:0\nPARAM2:5\n[/WINACTION]\n", "line 9: PARAM2 is 5; an ACTION 0 entry"},
      // The parameter lines are taken whatever they hold, even the end tag.
      {tail + "[WINACTION]\nACTION:0\n[/WINACTION]\n:0\n[/WINACTION]\n", "line 8: PARAM1 is \"\", not a whole number"},
      {tail + "[WINACTION]\nACTION:2\nPARAM1:205\nPARAM2:0\n[/WINACTION]\n[HOTSPOTS]\n206\n[/HOTSPOTS]\n",
       "line 8: PARAM1 is 205, a hotspot that [HOTSPOTS] does not list"},
      // No act of the scene can win it: the adventure would have no way on.
      {tail, "line 5: the file ends without a [WINACTION] section, so no act could win the scene"},
      {tail + "[WINACTION]\n\nPARAM1:4\n[/WINACTION]\n",
       "line 6: the [WINACTION] section holds no ACTION entry, so no act could win the scene"},
      {tail + "[WINACTION]\nACTION:0\n:0\n:0\n[/WINACTION]\n",
       "line 7: ACTION 0 is won only by an AUTOSTART line in [DIALOG], which this scene lacks, and no entry names a "
       "verb, so no act could win the scene"},
      {"[DIALOG]\n1:a\n[/DIALOG]\n[POSTDIALOG]\nAUTOSTART:\n[/"
       "POSTDIALOG]\n[WINACTION]\nACTION:0\n:0\n:0\nACTION:0\n:0\n:"
       "0\n[/WINACTION]\n",
       "line 8: ACTION 0 is won only by an AUTOSTART line in [DIALOG]"},
  };
  // Both conditions must hold: the parse is refused, and the error contains the reason fragment.
  for (const auto& [text, reason] : cases) {
    std::string error;
    EXPECT_FALSE(parseSceneFile(textLines(text), &error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
  }
  // Won by AUTOSTART in the dialogue, or by a sentence whatever else the section holds; a weather
  // of bits no weather has is kept, as a level's is, and a help id or a character's place of any
  // int, as are a title and a sound list at their longest.
  for (const std::string& text :
       {std::string("[DIALOG]\nautostart:\n[/DIALOG]\n[POSTDIALOG]\n[/"
                    "POSTDIALOG]\n[WINACTION]\nACTION:0\n:0\n:0\n[/WINACTION]\n"),
        tail + "[WINACTION]\nACTION:0\n:0\n:0\nACTION:2\n:4\n:0\n[/WINACTION]\n",
        "WEATHERTYPE:16\n" + tail + "[WINACTION]\nACTION:2\n:4\n:0\n[/WINACTION]\n",
        "HELPID:100000\nXPOS1:-5000\nXPOS2:2147483647\nSCENETITLE:" + std::string(kLongestSceneTitle, 'M') +
            "\nCACHESOUNDS:" + std::string(kMostCachedSounds - 1, ',') + "\n" + tail +
            "[WINACTION]\nACTION:2\n:4\n:0\n[/WINACTION]\n"}) {
    std::string error;
    EXPECT_TRUE(parseSceneFile(textLines(text), &error)) << text << " -> " << error;
  }
}

// Lines the scene does not need are read as written: a speaker that is no command is spoken, a
// command naming what the scene lacks does nothing when it runs, a hotspot entry is its number.
TEST(SceneFile, LinesTheSceneDoesNotNeedAreReadAsWritten) {
  // A minimal winning section: look at item 4. Each case below varies only the header and the
  // single dialogue line.
  const std::string won = "[WINACTION]\nACTION:2\n:4\n:0\n[/WINACTION]\n";
  const auto said = [&](const std::string& header, const std::string& line) {
    return header + "[DIALOG]\n" + line + "\n[/DIALOG]\n[POSTDIALOG]\n[/POSTDIALOG]\n" + won;
  };
  // Each pair is a file and the speaker the single dialogue line must keep. Misspelled commands,
  // commands naming ids or slots the scene lacks, and a sound name in a different case are all
  // read without error.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {said("", "3:Hello"), "3"},
      {said("", "ADDITME:4"), "ADDITME"},
      {said("", "ADDITEM:0"), "ADDITEM"},
      {said("", "ADDITEM:key"), "ADDITEM"},
      {said("", "REMOVEITEM:0"), "REMOVEITEM"},
      {said("", "INVENTORY:open"), "INVENTORY"},
      {said("BACKGROUND1:a.png\nBACKGROUND2:b.png\n", "SETCHAR:3"), "SETCHAR"},
      {said("BACKGROUND1:a.png\n", "SHOWALTBACKGROUND:1"), "SHOWALTBACKGROUND"},
      {said("CHARACTER1FRONT:a\n", "FADECHAR:2"), "FADECHAR"},
      {said("CACHESOUNDS:door,owl\n", "PLAYSOUND:Owl"), "PLAYSOUND"},
      {said("", "SHOWCACHEDBACKGROUND:night.png"), "SHOWCACHEDBACKGROUND"},
  };
  for (const auto& [text, speaker] : cases) {
    std::string error;
    const auto scene = parseSceneFile(textLines(text), &error);
    ASSERT_TRUE(scene) << text << " -> " << error;
    ASSERT_EQ(scene->dialogue.size(), 1u) << text;
    EXPECT_EQ(scene->dialogue[0].speaker, speaker) << text;
  }
  std::string error;
  // Hotspot entries are normalised to the decimal text of their number. "0205" becomes "205", 199
  // is kept although it lies outside 200..999, and "Gate" becomes "0". Nothing here is refused.
  const auto listed = parseSceneFile(
      textLines("[DIALOG]\n[/DIALOG]\n[POSTDIALOG]\n[/POSTDIALOG]\n[HOTSPOTS]\n0205\n199\nGate\n[/HOTSPOTS]\n" + won),
      &error);
  ASSERT_TRUE(listed) << error;
  EXPECT_EQ(*listed->hotspotList, (std::vector<std::string>{"205", "199", "0"}));
}

// What a scene needs clicked to be won must be there: items of the item table, hotspots of the
// hotspot table, the scene's own characters. Items it gives or takes and hotspots it lists need not:
// those the tables lack are skipped, the listed hotspots each with a note naming its line.
TEST(SceneFile, ObjectsAWinNeedsMustBeThere) {
  std::string error;
  const auto scene = parseSceneFile(textLines("[DIALOG]\nADDITEM:4\nREMOVEITEM:-1\n[/DIALOG]\n"
                                              "[POSTDIALOG]\nREMOVEITEM:9\n[/POSTDIALOG]\n"
                                              "[WINACTION]\nACTION:3\n:4\n:1002\nACTION:4\n:12\n:205\n[/WINACTION]\n"
                                              "[HOTSPOTS]\n205\n207\n[/HOTSPOTS]\n"),
                                    &error);
  ASSERT_TRUE(scene) << error;
  // The full set under which every win-action object exists. Each case removes one piece of it.
  const tSceneObjects all{std::vector<int>{4, 9, 12}, {205, 206}, {1001, 1002}};
  EXPECT_EQ(checkSceneObjects(*scene, all), "");
  // A captureless lambda converts to this plain function pointer, which lets the cases sit in an
  // array.
  struct Case {
    void (*take)(tSceneObjects&);
    const char* said;
  };
  // Removing item 9 yields "" because only REMOVEITEM names it, and dialogue commands are not
  // checked against the tables.
  const Case cases[] = {
      {[](tSceneObjects& o) {
         o.items = std::vector<int>{9, 12};
       },
       "line 10: PARAM1 is 4, which is not in the item table"},
      {[](tSceneObjects& o) {
         o.items = std::vector<int>{4, 12};
       },
       ""},  // only given and taken
      {[](tSceneObjects& o) {
         o.items = std::vector<int>{4, 9};
       },
       "line 13: PARAM1 is 12, which is not in the item table"},
      {[](tSceneObjects& o) { o.hotspots = {206}; }, "line 14: PARAM2 is 205, which is not in the hotspot table"},
      {[](tSceneObjects& o) { o.characters = {1001}; },
       "line 11: PARAM2 is 1002, which is not a character of this scene"},
      {[](tSceneObjects& o) { o.items.reset(); }, ""},  // an unknown item table judges no item
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy of `all`, so one case's removal does not leak into the
    // next.
    tSceneObjects objects = all;
    c.take(objects);
    EXPECT_EQ(checkSceneObjects(*scene, objects), c.said);
  }
  EXPECT_EQ(unknownHotspots(*scene, {205, 206}),
            (std::vector<std::string>{"line 18: HOTSPOTS is 207, which is not in the hotspot table"}));
  EXPECT_TRUE(unknownHotspots(*scene, {205, 207}).empty());
}

TEST(CharacterFile, ReadsKeysAndRefusesGridsThatWouldIndexNothing) {
  std::string error;
  // Keys match in any case. The blank line and the unknown key X are ignored.
  const auto c = parseCharacterFile(
      textLines(
          "id:1002\nIMAGE:warden.png\n\nCELLSTALL:2\ncellswide:1\nCELLSIZE:256\nSCALE:0.75\nTRANSPARENT:1\nX:1\n"),
      &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->id, 1002);
  EXPECT_EQ(c->imagePath, "warden.png");
  EXPECT_EQ(c->cellsTall, 2);
  EXPECT_EQ(c->cellsWide, 1);
  EXPECT_FLOAT_EQ(c->scale, 0.75f);
  EXPECT_EQ(c->transparent, 1);

  // Each file here is refused for one reason: id 1000 is not above 1000, the image is missing, the
  // grid is empty, the cell size is negative, or the grid is 161 tall.
  for (const char* bad :
       {"ID:1000\nIMAGE:a\nCELLSTALL:1\nCELLSWIDE:1\nCELLSIZE:8\n", "ID:1002\nCELLSTALL:1\nCELLSWIDE:1\nCELLSIZE:8\n",
        "ID:1002\nIMAGE:a\nCELLSTALL:0\nCELLSWIDE:1\nCELLSIZE:8\n",
        "ID:1002\nIMAGE:a\nCELLSTALL:1\nCELLSWIDE:1\nCELLSIZE:-8\n",
        "ID:1002\nIMAGE:a\nCELLSTALL:161\nCELLSWIDE:1\nCELLSIZE:8\n"}) {
    EXPECT_FALSE(parseCharacterFile(textLines(bad), &error)) << bad;
  }
  const std::string good = "ID:1002\nIMAGE:a\nCELLSTALL:1\nCELLSWIDE:1\nCELLSIZE:8\nSCALE:1\n";
  for (const auto& [extra, reason] : std::vector<std::pair<std::string, std::string>>{
           {"SCALE:15626", "line 7: SCALE is 15626; it must be -15625 to 15625"},
           {"SCALE:-1e9", "SCALE is -1000000000"},
           {"CELLSWIDE:161", "line 7: CELLSWIDE is 161; it must be 1 to 160"},
           {"CELLSIZE:13421773", "line 7: CELLSIZE is 13421773; it must be 1 to 13421772"},
           {"ID:abc", "ID is \"abc\", not a whole number"}}) {
    EXPECT_FALSE(parseCharacterFile(textLines(good + extra + "\n"), &error)) << extra;
    EXPECT_NE(error.find(reason), std::string::npos) << extra << " -> " << error;
  }
  // Drawn as written: nothing at scale 0, mirrored below it, and the largest grid of the largest cells.
  for (const char* extra : {"SCALE:0", "SCALE:-0.5", "SCALE:15625",
                            "CELLSTALL:160\nCELLSWIDE:160\nCELLSIZE:13421772\nSCALE:-15625\nTRANSPARENT:0"}) {
    EXPECT_TRUE(parseCharacterFile(textLines(good + extra + "\n"), &error)) << extra << " -> " << error;
  }
  // TRANSPARENT is a byte: the low 8 bits of its number, any non-zero value a ghost.
  for (const auto& [value, stored] : std::vector<std::pair<std::string, int>>{
           {"1", 1}, {"2", 2}, {"255", 255}, {"256", 0}, {"257", 1}, {"-1", 255}, {"ghost", 0}, {"3x", 3}}) {
    const auto read = parseCharacterFile(textLines(good + "TRANSPARENT:" + value + "\n"), &error);
    ASSERT_TRUE(read) << value << " -> " << error;
    EXPECT_EQ(read->transparent, stored) << value;
  }
}

TEST(SceneTables, HotspotsNamesAndSceneListSkipRecordsOutsideTheirRanges) {
  std::vector<std::string> problems;
  // Records in order: a valid 201, a blank line, ids 199 and 1000 out of range, a second 201, a
  // record with only two fields, x of -2000, width 0, and height "ten".
  const auto hotspots = parseHotspotTable(
      textLines("201|10|20|30|40|Gate|An old gate.\n\n199|0|0|1|1|x|y\n1000|0|0|1|1|x|y\n201|1|2|3|4|Door|"
                "A door.\n202|5\n203|-2000|0|10|10|x|y\n204|0|0|0|10|x|y\n205|0|0|10|ten|x|y\n"),
      &problems);
  ASSERT_EQ(hotspots.size(), 1u);
  const tHotSpot& door = hotspots.at("201");  // the later record wins
  EXPECT_EQ(door.x, 1);
  EXPECT_EQ(door.h, 4);
  EXPECT_EQ(door.name, "Door");
  EXPECT_EQ(door.descriptionText, "A door.");
  // Six problems, one per skipped record. The blank line and the replaced 201 add none. Indices 3
  // to 5 are the last three records.
  ASSERT_EQ(problems.size(), 6u);
  EXPECT_NE(problems[3].find("its x is -2000; it must be 0 to 800"), std::string::npos) << problems[3];
  EXPECT_NE(problems[4].find("its width is 0"), std::string::npos) << problems[4];
  EXPECT_NE(problems[5].find("its height is \"ten\""), std::string::npos) << problems[5];

  // With range 1..199, ids 0 and 200 are dropped. "7|Key" is kept with an empty description
  // although it has only two fields.
  const auto items = parseNameTable(textLines("4|Lantern|A brass lantern.\n0|Nothing|\n200|Too far|\n7|Key\n"), 1, 199);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items.at("4").name, "Lantern");
  EXPECT_EQ(items.at("7").description, "");

  problems.clear();
  // Only the first line is read, so "5|6" is ignored. The empty piece is skipped without a note.
  // "0012" is refused, since only plain decimal numbers count.
  EXPECT_EQ(parseSceneList(textLines("3|7|12|x||-1|74|0012\n5|6\n"), 73, &problems), (std::vector<int>{3, 7, 12}));
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "line 1: \"x\" is not a level from 1 to 73", "line 1: \"-1\" is not a level from 1 to 73",
                "line 1: \"74\" is not a level from 1 to 73", "line 1: \"0012\" is not a level from 1 to 73"}));
  // An empty file yields no levels; `problems` defaults to nullptr here.
  EXPECT_TRUE(parseSceneList({}, 73).empty());
}

}  // namespace
}  // namespace adventure
