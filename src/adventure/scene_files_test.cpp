#include "adventure/scene_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace adventure {
namespace {

std::vector<std::string> textLines(const std::string& text) {
  std::vector<std::string> out = platform::stringSplit(text, "\n");
  if (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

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
    "[/POSTDIALOG]\n"
    "[BACKGROUNDCACHE]\n"
    "Night.PNG\n"
    "\n"
    "[/BACKGROUNDCACHE]\n"
    "[HOTSPOTS]\n"
    "205\n"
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
  EXPECT_TRUE(scene->charExists(0));
  EXPECT_TRUE(scene->charExists(1));
  EXPECT_EQ(scene->characterBack[1], "warden_back");
  EXPECT_EQ(scene->characterXPos[1], 500);
  EXPECT_EQ(scene->weatherType, 3);
  EXPECT_EQ(scene->incidentalList, "door,owl");
  ASSERT_EQ(scene->dialogue.size(), 2u);
  EXPECT_EQ(scene->dialogue[0].speaker, "1");
  EXPECT_EQ(scene->dialogue[0].text, "Hello");
  EXPECT_EQ(scene->dialogue[1].speaker, "ADDITEM");
  ASSERT_EQ(scene->postDialogue.size(), 1u);
  EXPECT_EQ(scene->postDialogue[0].text, "Farewell");
  ASSERT_TRUE(scene->winAction);
  ASSERT_EQ(scene->winAction->size(), 2u);
  EXPECT_EQ((*scene->winAction)[0].action, 3);
  EXPECT_EQ((*scene->winAction)[0].param1, 12);
  EXPECT_EQ((*scene->winAction)[0].param2, 1002);
  EXPECT_EQ((*scene->winAction)[1].param1, 205);
  ASSERT_TRUE(scene->backgroundCache);
  EXPECT_EQ(*scene->backgroundCache, std::vector<std::string>{"Night.PNG"});
  ASSERT_TRUE(scene->hotspotList);
  EXPECT_EQ(*scene->hotspotList, std::vector<std::string>{"205"});
}

TEST(SceneFile, MissingOptionalSectionsStayNone) {
  const auto scene = parseSceneFile(textLines("ISPROLOG\n[DIALOG]\n[/DIALOG]\n[POSTDIALOG]\n[/POSTDIALOG]\n"), nullptr);
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->isProlog, 1);
  EXPECT_FALSE(scene->winAction);
  EXPECT_FALSE(scene->backgroundCache);
  EXPECT_FALSE(scene->hotspotList);
  EXPECT_FALSE(scene->charExists(0));
}

// A win action's parameter lines are taken whatever they hold, even a tag.
TEST(SceneFile, ParameterLinesAreNeverTakenForTheEndTag) {
  const auto scene = parseSceneFile(
      textLines("[DIALOG]\n[/DIALOG]\n[POSTDIALOG]\n[/POSTDIALOG]\n[WINACTION]\nACTION:0\n[/WINACTION]\n:0\n[/WINACTION]\n"),
      nullptr);
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->winAction->size(), 1u);
  EXPECT_EQ((*scene->winAction)[0].param1, 0);
}

TEST(SceneFile, DamagedFilesAreRefusedWithAReasonInsteadOfWaitingForATag) {
  const std::string tail = "[DIALOG]\n1:a\n[/DIALOG]\n[POSTDIALOG]\n[/POSTDIALOG]\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"TITLE:x\n", "[DIALOG]"},
      {"[DIALOG]\n1:a\n", "[/DIALOG]"},
      {"[DIALOG]\n[/DIALOG]\n", "[POSTDIALOG]"},
      {"[DIALOG]\n[/DIALOG]\n[POSTDIALOG]\n2:b\n", "[/POSTDIALOG]"},
      {"[DIALOG]\nno colon here\n[/DIALOG]\n", "colon"},
      {"[DIALOG]\n\n[/DIALOG]\n", "colon"},
      {tail + "[WINACTION]\nACTION:1\n:2\n", "[/WINACTION]"},
      {tail + "[WINACTION]\nACTION:7\n:2\n:3\n[/WINACTION]\n", "verb"},
      {tail + "[HOTSPOTS]\n201\n", "[/HOTSPOTS]"},
      {tail + "[BACKGROUNDCACHE]\na.png\n", "[/BACKGROUNDCACHE]"},
      {"WEATHERTYPE:16\n" + tail, "line 1: WEATHERTYPE is 16; it must be 0 to 15"},
      {"SCENETITLE:x\nXPOS1:-2000\n" + tail, "line 2: XPOS1 is -2000; it must be 0 to 800"},
      {"XPOS2:801\n" + tail, "XPOS2 is 801"},
      {"HELPID:help\n" + tail, "line 1: HELPID is \"help\", not a whole number"},
  };
  for (const auto& [text, reason] : cases) {
    std::string error;
    EXPECT_FALSE(parseSceneFile(textLines(text), &error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
  }
}

TEST(CharacterFile, ReadsKeysAndRefusesGridsThatWouldIndexNothing) {
  std::string error;
  const auto c = parseCharacterFile(
      textLines("id:1002\nIMAGE:warden.png\n\nCELLSTALL:2\ncellswide:1\nCELLSIZE:256\nSCALE:0.75\nTRANSPARENT:1\nX:1\n"),
      &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->id, 1002);
  EXPECT_EQ(c->imagePath, "warden.png");
  EXPECT_EQ(c->cellsTall, 2);
  EXPECT_EQ(c->cellsWide, 1);
  EXPECT_FLOAT_EQ(c->scale, 0.75f);
  EXPECT_EQ(c->transparent, 1);

  for (const char* bad : {"ID:1000\nIMAGE:a\nCELLSTALL:1\nCELLSWIDE:1\nCELLSIZE:8\n",
                          "ID:1002\nCELLSTALL:1\nCELLSWIDE:1\nCELLSIZE:8\n",
                          "ID:1002\nIMAGE:a\nCELLSTALL:0\nCELLSWIDE:1\nCELLSIZE:8\n",
                          "ID:1002\nIMAGE:a\nCELLSTALL:1\nCELLSWIDE:1\nCELLSIZE:-8\n",
                          "ID:1002\nIMAGE:a\nCELLSTALL:1000\nCELLSWIDE:1000\nCELLSIZE:8\n"}) {
    EXPECT_FALSE(parseCharacterFile(textLines(bad), &error)) << bad;
  }
  const std::string good = "ID:1002\nIMAGE:a\nCELLSTALL:1\nCELLSWIDE:1\nCELLSIZE:8\nSCALE:1\n";
  for (const auto& [extra, reason] : std::vector<std::pair<std::string, std::string>>{
           {"TRANSPARENT:257", "line 7: TRANSPARENT is 257; it must be 0 to 1"},
           {"SCALE:0", "SCALE is 0"},
           {"SCALE:40", "SCALE is 40; it must be 0.1 to 4"},
           {"CELLSIZE:2049", "CELLSIZE is 2049"},
           {"ID:abc", "ID is \"abc\", not a whole number"}}) {
    EXPECT_FALSE(parseCharacterFile(textLines(good + extra + "\n"), &error)) << extra;
    EXPECT_NE(error.find(reason), std::string::npos) << extra << " -> " << error;
  }
  EXPECT_TRUE(parseCharacterFile(textLines(good + "SCALE:4\nTRANSPARENT:0\n"), &error)) << error;
}

TEST(SceneTables, HotspotsNamesAndSceneListSkipRecordsOutsideTheirRanges) {
  std::vector<std::string> problems;
  const auto hotspots =
      parseHotspotTable(textLines("201|10|20|30|40|Gate|An old gate.\n\n199|0|0|1|1|x|y\n1000|0|0|1|1|x|y\n201|1|2|3|4|Door|"
                              "A door.\n202|5\n203|-2000|0|10|10|x|y\n204|0|0|0|10|x|y\n205|0|0|10|ten|x|y\n"),
                        &problems);
  ASSERT_EQ(hotspots.size(), 1u);
  const tHotSpot& door = hotspots.at("201");  // the later record wins
  EXPECT_EQ(door.x, 1);
  EXPECT_EQ(door.h, 4);
  EXPECT_EQ(door.name, "Door");
  EXPECT_EQ(door.descriptionText, "A door.");
  ASSERT_EQ(problems.size(), 6u);
  EXPECT_NE(problems[3].find("its x is -2000; it must be 0 to 800"), std::string::npos) << problems[3];
  EXPECT_NE(problems[4].find("its width is 0"), std::string::npos) << problems[4];
  EXPECT_NE(problems[5].find("its height is \"ten\""), std::string::npos) << problems[5];

  const auto items = parseNameTable(textLines("4|Lantern|A brass lantern.\n0|Nothing|\n200|Too far|\n7|Key\n"), 1, 199);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items.at("4").name, "Lantern");
  EXPECT_EQ(items.at("7").description, "");

  EXPECT_EQ(parseSceneList(textLines("3|7|12|x||-1|74|0012\n5|6\n"), 73), (std::vector<int>{3, 7, 12}));
  EXPECT_TRUE(parseSceneList({}, 73).empty());
}

}  // namespace
}  // namespace adventure
