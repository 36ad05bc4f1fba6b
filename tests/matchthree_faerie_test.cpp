// The faerie on every match-three board of the adventure: her hints are drawn at the parchment's readable size, and neither she nor the tallest bubble any
// message can need covers a cell, a shelf bottle or a shown button.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "games/matchthree/match_three_test_support.h"
#include "games/matchthree/potion_shelf.h"
#include "help/help_system.h"
#include "level/level_types.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "ui/gui.h"
#include "ui/parchment_text.h"

namespace games {
namespace {

class FaerieOnEveryBoard : public testing_support::LevelRunTest {
 protected:
  // Level `level` (or time-trial level `casual`) started with a potion of every spell on the shelf;
  // what the faerie covers once the screen is built, one line per covered shape.
  std::vector<std::string> coveredOn(int level, int casual) {
    std::vector<std::string> covered;
    WatchedFactory factory;
    potions = 1;
    casualLevel = casual;
    bool looked = false;
    factory.level->onStep = [&](WatchedMatchThree& m) {
      if (looked || !help::helpSystem) return;
      looked = true;
      const help::tHelpStance& s = help::helpSystem->stance();
      if (s.textScale != ui::kParchmentTextScale) covered.push_back("the hints are drawn small");
      const help::tHelpRect boxes[] = {help::faerieBox(s),
                                       help::bubbleBox(s, help::helpSystem->mostLines(s), s.wrapWidth)};
      const platform::DrawState saved = platform::getDrawState();
      platform::setDrawScale(1, 1);  // probes are scaled by the draw scale
      std::set<std::string> seen;
      for (const help::tHelpRect& r : boxes) {
        for (platform::HitTag tag : platform::hitTestRect(r.x, r.y, r.w, r.h, matchthree::LAYER_PLAY, 0))
          seen.insert("cell " + std::to_string(tag));
        for (platform::HitTag tag : platform::hitTestRect(r.x, r.y, r.w, r.h, LAYER_SHELF, 0))
          seen.insert("bottle " + std::to_string(tag));
        for (platform::HitTag tag : platform::hitTestRect(r.x, r.y, r.w, r.h, ui::LAYER_GUI_BUTTONS, 0)) {
          const auto b = ui::gui->button.byTag(tag);
          if (b && b->visible) seen.insert("button '" + b->text + "'");
        }
      }
      platform::setDrawState(saved);
      covered.insert(covered.end(), seen.begin(), seen.end());
      m.abortGame();
    };
    play(factory, level, 600);
    EXPECT_TRUE(looked) << "level " << level << " never ran a step";
    return covered;
  }
};

TEST_F(FaerieOnEveryBoard, HerReadableHintsCoverNothingThePlayerClicks) {
  level::tLevelTypes types;
  ASSERT_TRUE(types.populateFrom(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/types.bin"));
  int boards = 0;
  for (const auto& [key, info] : types.List) {
    if (info.levelType != "MATCHTHREE") continue;
    ++boards;
    for (const std::string& what : coveredOn(info.id, 0)) ADD_FAILURE() << "level " << info.id << ": " << what;
  }
  EXPECT_GT(boards, 0);
}

}  // namespace
}  // namespace games
