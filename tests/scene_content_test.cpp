// The story content of the pack: the scene list and every scene it names (and the prologue) read
// cleanly; what each scene names is in the pack and in its tables; between them the scenes use every
// dialogue command and every verb; and every level reward is an item of the item table.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "adventure/cut_scene.h"
#include "adventure/inventory.h"
#include "adventure/scene_files.h"
#include "adventure/scene_map.h"
#include "services/globals.h"
#include "level_pack_fixture.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace adventure {
namespace {

// Reads the pack file at the asset prefix plus `path` as lines. A failed read records a non-fatal
// failure naming the path and returns an empty list, so the test goes on and the parser sees no
// lines.
std::vector<std::string> packLines(const std::string& path) {
  auto lines = platform::readTextLines(std::string(app::assetPrefix) + path);
  EXPECT_TRUE(lines) << path;
  return lines.value_or(std::vector<std::string>{});
}

class SceneContent : public LevelPackTest {};

// The prologue and every scene of the pack's scene list.
std::vector<std::string> storyScenes() {
  // Loading the scene map fills the shared `sceneIndex`. Its files are copied after the prologue,
  // then the index is emptied, so each test that calls this leaves it as it found it.
  tSceneMap::Load();
  std::vector<std::string> files{"0.scene"};
  for (const auto& [level, file] : sceneIndex) files.push_back(file);
  sceneIndex.clear();
  return files;
}

// Loads the scene map and the shared inventory as globals; both are cleared again at the end.
// Commands and verbs are gathered across all scenes and compared only once every scene has been
// read.
TEST_F(SceneContent, EveryScenePlaysFromItsOwnDataAndTheStoryUsesEveryCommandAndVerb) {
  tSceneMap::Load();
  ASSERT_FALSE(sceneIndex.empty());
  std::vector<std::string> files{"0.scene"};
  for (const auto& [level, file] : sceneIndex) files.push_back(file);

  inventory = std::make_shared<tInventory>();
  inventory->Load();
  const auto hotspots = parseHotspotTable(packLines("scenes/hotspots.bin"));
  const auto characters = parseNameTable(packLines("scenes/characters/characters.bin"), 1001, 9999);
  std::set<std::string> commands;
  std::set<int> verbs;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::string error;
    const auto scene = parseSceneFile(packLines("scenes/" + file), &error);
    ASSERT_TRUE(scene) << error;
    // Both views' normal and changed backgrounds; a view with no name for one of them is skipped.
    for (const auto& name :
         {scene->background[0], scene->background[1], scene->altBackground[0], scene->altBackground[1]}) {
      if (!name.empty()) {
        EXPECT_TRUE(inPack("scenes/backgrounds/" + name)) << name;
      }
    }
    if (scene->backgroundCache) {
      for (const auto& name : *scene->backgroundCache) EXPECT_TRUE(inPack("scenes/backgrounds/" + name)) << name;
    }
    // Each slot's front and back character must initialise with an image. Its id, written as text
    // by `stringFromInt`, must be a key of the character table.
    for (int slot = 0; slot < 2; ++slot) {
      for (const auto& name : {scene->characterFront[slot], scene->characterBack[slot]}) {
        if (name.empty()) continue;
        const auto c = tCharacter::Init(name, &error);
        ASSERT_TRUE(c) << error;
        EXPECT_TRUE(c->img) << name;
        EXPECT_TRUE(characters.count(platform::stringFromInt(c->id))) << name;
      }
    }
    if (scene->hotspotList) {
      for (const auto& id : *scene->hotspotList) EXPECT_TRUE(hotspots.count(id)) << id;
    }
    // Lines spoken by speaker "1" or "2" are not commands. INVENTORY and SCENE are recorded with
    // their upper-cased argument, so "Inventory" / "enable" becomes "INVENTORY ENABLE" and is told
    // apart from "INVENTORY DISABLE".
    for (const auto& lines : {scene->dialogue, scene->postDialogue}) {
      for (const tPhraseLine& p : lines) {
        const std::string word = platform::upperText(p.speaker);
        if (word == "1" || word == "2") continue;
        commands.insert(word == "INVENTORY" || word == "SCENE" ? word + " " + platform::upperText(p.text) : word);
        if (word == "ADDITEM" || word == "REMOVEITEM") {
          // An argument that `stringToInt` reads as -1 is not checked against the item table.
          const int id = platform::stringToInt(p.text);
          if (id != -1) {
            EXPECT_TRUE(inventory->inventoryLibrary.count(platform::stringFromInt(id))) << id;
          }
        }
      }
    }
    // Every scene needs a win-action list. A parameter in the item range must name an item, and
    // one in the hotspot range must name a hotspot.
    ASSERT_TRUE(scene->winAction);
    for (const tWinAction& w : *scene->winAction) {
      verbs.insert(w.action);
      for (int id : {w.param1, w.param2}) {
        if (id > 0 && id < ITEM_ID_LIMIT) {
          EXPECT_TRUE(inventory->inventoryLibrary.count(platform::stringFromInt(id)));
        }
        if (id >= HOTSPOT_ID_FIRST && id <= HOTSPOT_ID_LAST) {
          EXPECT_TRUE(hotspots.count(platform::stringFromInt(id)));
        }
      }
    }
  }
  // Equality, not inclusion: the story must use each listed command and no unlisted one. The
  // verbs, including 0, are checked the same way.
  EXPECT_EQ(commands,
            (std::set<std::string>{"ADDITEM", "REMOVEITEM", "SCENE END", "INVENTORY ENABLE", "INVENTORY DISABLE",
                                   "SETCHAR", "PLAYSOUND", "SHOWALTBACKGROUND", "SHOWNORMALBACKGROUND",
                                   "SHOWCACHEDBACKGROUND", "FADECHAR", "AUTOSTART", "WEATHER"}));
  EXPECT_EQ(verbs, (std::set<int>{0, VERB_ATTACK, VERB_LOOKAT, VERB_GIVE, VERB_USE}));
  // Both globals are cleared so later tests do not see this test's scene index or inventory.
  sceneIndex.clear();
  inventory.reset();
}

// A place the story changes (the brambles cut, the lamp lit) stays changed: once one view of a scene
// shows its changed picture, no line is spoken in a view that still shows the old one, and a view is
// changed only when the scene names a changed picture for it.
TEST_F(SceneContent, AChangedPlaceStaysChangedInEveryView) {
  for (const std::string& file : storyScenes()) {
    SCOPED_TRACE(file);
    const auto scene = parseSceneFile(packLines("scenes/" + file), nullptr);
    ASSERT_TRUE(scene);
    enum class Shows { Normal, Changed, Other };
    // Both views start on their normal picture, and a line is heard in view 1 until a SETCHAR
    // turns to view 2.
    std::array<Shows, 2> view{Shows::Normal, Shows::Normal};
    int facing = 0;
    // Maps the text "1" or "2" to slot 0 or 1; any other text gives a number the checks below
    // ignore.
    const auto slot = [](const std::string& text) { return platform::stringToInt(text) - 1; };
    for (const auto& lines : {scene->dialogue, scene->postDialogue}) {
      for (const tPhraseLine& p : lines) {
        const std::string word = platform::upperText(p.speaker);
        const int n = slot(p.text);
        if (word == "SETCHAR" && (n == 0 || n == 1)) facing = n;
        if (word == "SHOWNORMALBACKGROUND" && (n == 0 || n == 1)) view[static_cast<std::size_t>(n)] = Shows::Normal;
        // A cached picture marks the facing view Other: it neither counts as changed nor fails the
        // check below.
        if (word == "SHOWCACHEDBACKGROUND") view[static_cast<std::size_t>(facing)] = Shows::Other;
        if (word == "SHOWALTBACKGROUND" && (n == 0 || n == 1)) {
          EXPECT_FALSE(scene->altBackground[static_cast<std::size_t>(n)].empty())
              << "view " << n + 1 << " has no changed picture";
          view[static_cast<std::size_t>(n)] = Shows::Changed;
        }
        // For example, SHOWALTBACKGROUND 1, then SETCHAR 2, then a spoken line: view 1 is Changed
        // while view 2 is still Normal, so the line fails.
        if (word == "1" || word == "2") {
          const bool changedElsewhere = view[0] == Shows::Changed || view[1] == Shows::Changed;
          EXPECT_FALSE(changedElsewhere && view[static_cast<std::size_t>(facing)] == Shows::Normal)
              << "\"" << p.text << "\" is spoken in view " << facing + 1 << ", which still shows the place unchanged";
        }
      }
    }
  }
}

// A scene with two characters shows each line's speaker facing the player (the view of its slot).
// Every character stands in its one front picture: the character files name no other.
TEST_F(SceneContent, EverySpeakerFacesThePlayer) {
  for (const std::string& file : storyScenes()) {
    SCOPED_TRACE(file);
    const auto scene = parseSceneFile(packLines("scenes/" + file), nullptr);
    ASSERT_TRUE(scene);
    for (int slot = 0; slot < 2; ++slot) {
      for (const std::string& name : {scene->characterFront[slot], scene->characterBack[slot]}) {
        if (name.empty()) continue;
        std::string error;
        const auto c = tCharacter::Init(name, &error);
        ASSERT_TRUE(c && c->img) << name << ": " << error;
        // Every key line of the character's file must be one of the seven character-file keys.
        for (const std::string& line : packLines("scenes/characters/" + name + ".char")) {
          const std::string key = splitKeyLine(line).key;
          EXPECT_TRUE(key == "ID" || key == "IMAGE" || key == "CELLSTALL" || key == "CELLSWIDE" || key == "CELLSIZE" ||
                      key == "SCALE" || key == "TRANSPARENT")
              << name << ".char: \"" << line << "\" is no key of a character file";
        }
      }
    }
    // The facing check applies only to scenes that fill both slots. The facing view starts as "1"
    // and follows SETCHAR's text exactly as written, not upper-cased.
    if (!scene->charExists(0) || !scene->charExists(1)) continue;
    std::string facing = "1";
    for (const auto& lines : {scene->dialogue, scene->postDialogue}) {
      for (const tPhraseLine& p : lines) {
        if (platform::upperText(p.speaker) == "SETCHAR") facing = p.text;
        // For example, SETCHAR 2 followed by a line whose speaker is "1" fails.
        if (p.speaker == "1" || p.speaker == "2") {
          EXPECT_EQ(facing, p.speaker) << "\"" << p.text << "\" is spoken with its speaker's back turned";
        }
      }
    }
  }
}

TEST_F(SceneContent, EveryItemHasAPictureAndEveryLevelRewardIsAnItem) {
  // Uses its own inventory rather than the shared global, so nothing needs resetting afterwards.
  tInventory items;
  items.Load();
  ASSERT_FALSE(items.inventoryLibrary.empty());
  for (const auto& [key, item] : items.inventoryLibrary) EXPECT_TRUE(item->pix) << key;
  for (const auto& [key, info] : level::levelTypes().List) {
    // A reward of 0 or less means the level gives no item and is not looked up.
    if (info.rewardItem > 0) {
      EXPECT_TRUE(items.inventoryLibrary.count(platform::stringFromInt(info.rewardItem))) << key;
    }
  }
}

}  // namespace
}  // namespace adventure
