// The faerie's messages of the pack: every help event the game fires (from the screens' code and
// from the scene files' HELPID) has a message the help system loads, that fits the bubble and
// stays long enough to read; and the help file holds no message that nothing fires.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "adventure/scene_files.h"
#include "services/globals.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "games/matchthree/match_three.h"
#include "help/help_events.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level_pack_fixture.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "platform/zip_archive.h"
#include "ui/bitmap_font.h"

namespace {

// An id the game fires, and whether it is a time-trial message (kept when a new adventure starts).
struct Fired {
  int id;
  bool timeTrial = false;
  std::string_view owner = "a screen of no level kind";  // whose table names it
};

// Every id the screens fire from their code: each level kind's, from its row (its start and "?"
// events and those its code fires), and the other screens'.
std::vector<Fired> firedByCode() {
  using namespace games;
  // The time-trial messages, kept when a new adventure starts.
  const std::set<int> timeTrial = {HELP_M3_TT_START,     HELP_M3_TT_REMOVAL, HELP_M3_TT_IDLE,
                                   HELP_M3_TT_BEST_LOST, HELP_M3_TT_BUTTON,  help::HELP_TROPHY_ROOM};
  std::map<int, std::string_view> ids;
  for (const int id : {
           // the board's no-moves notes and the candle's low-time warning
           help::HELP_NOMOVES_FIRST,
           help::HELP_NOMOVES_FIRST + 1,
           help::HELP_NOMOVES_FIRST + 2,
           level::HELP_CANDLE_FIRST,
           level::HELP_CANDLE_FIRST + 1,
           level::HELP_CANDLE_FIRST + 2,
           level::HELP_CANDLE_FIRST + 3,
           level::HELP_CANDLE_FIRST + 4,
           // the map's modes, the scenes and the trophy room
           help::HELP_MAP_WELCOME,
           help::HELP_SATCHEL,
           help::HELP_SHOP,
           help::HELP_SCENE_INTRO,
           help::HELP_SCENE_HINT,
           help::HELP_TROPHY_ROOM,
       })
    ids.emplace(id, "a screen of no level kind");
  for (const LevelKind* kind : kLevelKinds) {
    for (const int id : {kind->startEvent, kind->helpEvent})
      if (id > 0) ids.emplace(id, kind->controller);
    for (const int id : kind->codeEvents) ids.emplace(id, kind->controller);
  }
  std::vector<Fired> fired;
  for (const auto& [id, owner] : ids) fired.push_back({id, timeTrial.count(id) > 0, owner});
  return fired;
}

class HelpContent : public LevelPackTest {
 protected:
  void SetUp() override {
    LevelPackTest::SetUp();
    if (IsSkipped()) return;
    ui::loadFonts();
    help_.scale = help::HELP_SCALE;
    help_.loadHelp();
  }
  help::tHelpSystem help_;
};

// Every scene file in the pack, by its entry name.
std::map<std::string, adventure::tSceneFile> packScenes() {
  std::map<std::string, adventure::tSceneFile> scenes;
  for (const std::string& entry : platform::archiveEntryNames("data.bnk")) {
    if (entry.rfind("scenes/", 0) != 0 || entry.size() < 6 || entry.substr(entry.size() - 6) != ".scene") continue;
    const auto lines = platform::readTextLines(std::string(app::assetPrefix) + entry);
    EXPECT_TRUE(lines) << entry;
    if (!lines) continue;
    std::string error;
    const auto scene = adventure::parseSceneFile(*lines, &error);
    EXPECT_TRUE(scene) << entry << ": " << error;
    if (scene) scenes.emplace(entry, *scene);
  }
  return scenes;
}

// The HELPID of every scene file in the pack.
std::set<int> firedByScenes() {
  std::set<int> ids;
  for (const auto& [entry, scene] : packScenes())
    if (scene.helpID != 0) ids.insert(scene.helpID);
  return ids;
}

TEST_F(HelpContent, EveryFiredEventHasAMessageThatFitsTheBubble) {
  // The bubble stands over the faerie from x 85: a message is wrapped at 500 and should leave the
  // play area above it mostly clear, so four lines at most.
  constexpr int kMaxLines = 4;
  std::map<int, Fired> fired;
  for (const Fired& f : firedByCode()) fired[f.id] = f;
  const std::set<int> scenes = firedByScenes();
  EXPECT_FALSE(scenes.empty());
  for (int id : scenes) fired.emplace(id, Fired{id, false, "a story scene"});

  for (const auto& [id, f] : fired) {
    const bool timeTrial = f.timeTrial;
    SCOPED_TRACE("help event " + std::to_string(id) + ", fired by " + std::string(f.owner));
    const auto found = help_.help.find(std::to_string(id));
    ASSERT_NE(found, help_.help.end()) << "no message";
    const help::tHelpText& m = *found->second;
    ASSERT_FALSE(m.text.empty());
    EXPECT_LE(static_cast<int>(m.text.size()), kMaxLines);
    EXPECT_GT(m.Width, 0);
    EXPECT_LE(m.Width, 500);
    for (const auto& line : m.text) EXPECT_EQ(line.txt.find('|'), std::string::npos);
    EXPECT_TRUE(m.faerie_mood >= 0 && m.faerie_mood <= 4) << m.faerie_mood;
    // Long enough to read (about three words a second), short enough not to linger.
    int words = 0;
    for (const auto& line : m.text) words += static_cast<int>(std::count(line.txt.begin(), line.txt.end(), ' ')) + 1;
    EXPECT_GE(m.expiryTime, std::max(40, words * 10 / 3)) << words << " words";
    EXPECT_LE(m.expiryTime, 300);
    EXPECT_EQ(m.casualOnly, timeTrial ? 1 : 0);
  }
  // Nothing in the file that no screen and no scene fires: a level kind's code fires only the events
  // its row names.
  for (const auto& [key, message] : help_.help)
    EXPECT_TRUE(fired.count(std::stoi(key))) << key << " is never fired: no level kind's row, screen or scene has it";
}

// A message is true whenever its event fires: the first cast of a potion (event 5) may leave more
// of that potion on the shelf, so its message does not say the potion is gone.
TEST_F(HelpContent, TheFirstCastsMessageHoldsWhateverPotionsAreLeft) {
  const auto found = help_.help.find("5");
  ASSERT_NE(found, help_.help.end());
  for (const char* gone : {"potion is used up", "empty", "no more", "none left", "run out"}) {
    EXPECT_EQ(found->second->rawText.find(gone), std::string::npos) << found->second->rawText;
  }
}

// The faerie's face (her picture's frame, the message's mood) matches what she says: praise with
// her delighted face, warnings with her worried one, and plain instructions never worried.
TEST_F(HelpContent, TheFaeriesFaceSuitsTheKindOfMessage) {
  constexpr int kDelighted = 1, kWorried = 3;
  const std::vector<std::string> praise = {"Good match!",
                                           "Well placed!",
                                           "They match!",
                                           "Lovely!",
                                           "One piece is home!",
                                           "You have hit a machine!",
                                           "The amulets are in place!",
                                           "All the gems are in place.",
                                           "The lock is turning.",
                                           "Welcome to the map!"};
  const std::vector<std::string> warnings = {"Oh no",
                                             "Quickly!",
                                             "Hurry",
                                             "Not much time",
                                             "The candle will soon",
                                             "The flame is flickering",
                                             "That cog is stuck",
                                             "That sign does not",
                                             "A sign must touch",
                                             "That place is already",
                                             "This peg has nowhere",
                                             "That was the wrong",
                                             "Watch the thermoscope!",
                                             "The gold time has slipped"};
  const auto startsWithAny = [](const std::string& text, const std::vector<std::string>& openings) {
    for (const std::string& o : openings)
      if (text.rfind(o, 0) == 0) return true;
    return false;
  };
  int praised = 0, warned = 0;
  for (const auto& [key, m] : help_.help) {
    SCOPED_TRACE("help event " + key + ": " + m->rawText);
    if (startsWithAny(m->rawText, praise)) {
      EXPECT_EQ(m->faerie_mood, kDelighted);
      ++praised;
    } else if (startsWithAny(m->rawText, warnings)) {
      EXPECT_EQ(m->faerie_mood, kWorried);
      ++warned;
    } else {
      EXPECT_NE(m->faerie_mood, kWorried);
    }
  }
  EXPECT_GE(praised, 10);
  EXPECT_GE(warned, 10);
}

// A scene the player has to solve (its dialogue hands over the satchel) answers its "?" button with
// a hint of its own: an event that no screen and no other scene fires, whose message says what the
// scene is for without naming the item that solves it, in a bubble that stays on the scene's
// picture, left of the verb panel (x 680) and above the screen's bottom edge.
TEST_F(HelpContent, EveryScenesQuestionMarkHintsAtItsOwnGoal) {
  std::map<int, std::string> itemNames;
  const auto table = platform::readTextLines(std::string(app::assetPrefix) + "inventory/inventory.bin");
  ASSERT_TRUE(table);
  for (const std::string& line : *table) {
    const auto f = platform::stringSplit(line, "|");
    if (f.size() >= 2) itemNames[std::stoi(f[0])] = platform::lowerText(f[1]);
  }
  std::set<int> byCode;
  for (const Fired& f : firedByCode()) byCode.insert(f.id);
  std::map<int, std::string> owner;
  int solvable = 0;
  for (const auto& [entry, scene] : packScenes()) {
    SCOPED_TRACE(entry);
    const bool handsOverTheSatchel = std::any_of(scene.dialogue.begin(), scene.dialogue.end(), [](const auto& p) {
      return platform::upperText(p.speaker) == "INVENTORY" && platform::upperText(p.text) == "ENABLE";
    });
    // An event of the scenes' own block, which start-up refuses to every level kind.
    if (scene.helpID != 0) {
      EXPECT_EQ(help::screenFiringHelpEvent(scene.helpID), "a story scene's \"?\"") << scene.helpID;
    }
    if (!handsOverTheSatchel) continue;
    ++solvable;
    ASSERT_NE(scene.helpID, 0) << "no \"?\" button";
    EXPECT_EQ(byCode.count(scene.helpID), 0u) << scene.helpID << " is a screen's event";
    const auto [other, fresh] = owner.emplace(scene.helpID, entry);
    EXPECT_TRUE(fresh) << scene.helpID << " is also " << other->second << "'s";
    const auto found = help_.help.find(std::to_string(scene.helpID));
    ASSERT_NE(found, help_.help.end()) << "no message for " << scene.helpID;
    const help::tHelpText& m = *found->second;
    ASSERT_TRUE(scene.winAction && !scene.winAction->empty());
    const adventure::tWinAction& win = scene.winAction->front();
    const std::string text = platform::lowerText(m.rawText);
    for (int object : {win.param1, win.param2}) {
      if (itemNames.count(object)) {
        EXPECT_EQ(text.find(itemNames[object]), std::string::npos) << m.rawText;
      }
    }
    const help::tHelpRect box = help::bubbleBox(help::tHelpStance{}, m.text.size(), m.Width);
    EXPECT_LE(m.text.size(), 3u) << m.rawText;
    EXPECT_GE(box.x, 10);
    EXPECT_LE(box.x + box.w, 680);
    EXPECT_GE(box.y, 60);
    EXPECT_LE(box.y + box.h, 600);
  }
  EXPECT_GT(solvable, 0);
}

}  // namespace
