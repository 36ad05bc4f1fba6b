// The faerie's messages of the pack: every help event the game fires (from the screens' code and
// from the scene files' HELPID) has a message the help system loads, that fits the bubble and
// stays long enough to read; and the help file holds no message that nothing fires.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "adventure/scene_files.h"
#include "app/globals.h"
#include "games/level_frame.h"
#include "games/matchthree/match_three.h"
#include "games/puzzles/gears/spindles.h"
#include "games/puzzles/jigsaw/jigsaw.h"
#include "games/puzzles/pairs/runes.h"
#include "games/puzzles/solitaire/solitaire_board.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "games/puzzles/tubes/tubes.h"
#include "games/puzzles/zodiac/zodiac_board.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level_pack_fixture.h"
#include "platform/stream.h"
#include "platform/zip_archive.h"
#include "ui/bitmap_font.h"

namespace {

// An id the game fires, and whether it is a time-trial message (kept when a new adventure starts).
struct Fired {
  int id;
  bool timeTrial = false;
};

constexpr int R = help::HELP_RELAXED_OFFSET;

// Every id the screens fire from their code. Ids that live only inside a screen's source file are
// written out with the file that fires them.
std::vector<Fired> firedByCode() {
  using namespace games;
  std::vector<Fired> ids = {
      // match-three
      {HELP_M3_START}, {HELP_M3_FIRST_REMOVAL}, {R + HELP_M3_FIRST_REMOVAL}, {HELP_M3_CANDLE_LIT},
      {R + HELP_M3_CANDLE_LIT}, {4 /* potion_shelf.cpp */}, {5 /* spells.cpp */}, {HELP_M3_CHAINED},
      {HELP_M3_DOUBLE_CHAINED}, {HELP_M3_ENCHANTED}, {HELP_M3_IDLE}, {HELP_M3_BUTTON},
      {HELP_M3_TT_START, true}, {HELP_M3_TT_REMOVAL, true}, {HELP_M3_TT_IDLE, true},
      {HELP_M3_TT_BEST_LOST, true}, {HELP_M3_TT_BUTTON, true},
      {help::HELP_NOMOVES_FIRST}, {help::HELP_NOMOVES_FIRST + 1}, {help::HELP_NOMOVES_FIRST + 2},
      // the candle's low-time warning
      {level::HELP_CANDLE_FIRST}, {level::HELP_CANDLE_FIRST + 1}, {level::HELP_CANDLE_FIRST + 2},
      {level::HELP_CANDLE_FIRST + 3}, {level::HELP_CANDLE_FIRST + 4},
      // puzzles
      {gears::HELP_COG_PICKED_UP}, {gears::HELP_COG_DROPPED}, {R + gears::HELP_COG_DROPPED}, {gears::HELP_COG_STUCK},
      {tubes::HELP_TUBES_TURN}, {R + tubes::HELP_TUBES_TURN}, {tubes::HELP_TUBES_FLASK_BROKEN}, {tubes::HELP_TUBES_IDLE},
      {HELP_PAIRS_MISMATCH}, {HELP_PAIRS_MATCH}, {R + HELP_PAIRS_MATCH},
      {HELP_ZODIAC_FIRST_TILE}, {HELP_ZODIAC_MISMATCH}, {HELP_ZODIAC_NO_NEIGHBOUR}, {HELP_ZODIAC_PLACED},
      {HELP_ZODIAC_OCCUPIED},
      {HELP_JIGSAW_TILE_HOME}, {R + HELP_JIGSAW_TILE_HOME},
      {solitaire::HELP_PEG_LANDINGS}, {solitaire::HELP_PEG_NO_LANDING}, {solitaire::HELP_PEG_JUMPED},
      {R + solitaire::HELP_PEG_JUMPED},
      {461 /* curse_game.cpp */},
      {471}, {472}, {473}, {474} /* mirrors.cpp */,
      {502}, {503}, {504}, {505}, {506}, {2010}, {2011}, {2012} /* amulets.cpp, amulet_shelf.cpp */,
      // the map's modes, the scenes and the trophy room
      {101}, {201}, {301} /* overview_map.cpp */,
      {help::HELP_SCENE_INTRO}, {help::HELP_SCENE_HINT},
      {2016 /* trophy_room.cpp */, true},
  };
  // Each level kind's start event and "?" button.
  for (const auto& kind : kLevelKinds) {
    if (kind.startEvent > 0) ids.push_back({kind.startEvent});
    if (kind.helpEvent > 0) ids.push_back({kind.helpEvent});
  }
  return ids;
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

// The HELPID of every scene file in the pack.
std::set<int> firedByScenes() {
  std::set<int> ids;
  for (const std::string& entry : platform::archiveEntryNames("data.bnk")) {
    if (entry.rfind("scenes/", 0) != 0 || entry.size() < 6 || entry.substr(entry.size() - 6) != ".scene") continue;
    const auto lines = platform::readTextLines(std::string(app::assetPrefix) + entry);
    EXPECT_TRUE(lines) << entry;
    if (!lines) continue;
    std::string error;
    const auto scene = adventure::parseSceneFile(*lines, &error);
    EXPECT_TRUE(scene) << entry << ": " << error;
    if (scene && scene->helpID != 0) ids.insert(scene->helpID);
  }
  return ids;
}

TEST_F(HelpContent, EveryFiredEventHasAMessageThatFitsTheBubble) {
  // The bubble stands over the faerie from x 85: a message is wrapped at 500 and should leave the
  // play area above it mostly clear, so four lines at most.
  constexpr int kMaxLines = 4;
  std::map<int, bool> fired;
  for (const Fired& f : firedByCode()) fired[f.id] = f.timeTrial;
  const std::set<int> scenes = firedByScenes();
  EXPECT_FALSE(scenes.empty());
  for (int id : scenes) fired.emplace(id, false);

  for (const auto& [id, timeTrial] : fired) {
    SCOPED_TRACE("help event " + std::to_string(id));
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
  // Nothing in the file that no screen and no scene fires.
  for (const auto& [key, message] : help_.help) EXPECT_TRUE(fired.count(std::stoi(key))) << key << " is never fired";
}

}  // namespace
