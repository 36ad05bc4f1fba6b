// The faerie on every match-three board of the adventure and of the time trial: she stands whole on
// the screen, her hints are drawn at their own size, she covers no cell, and neither she nor the
// tallest bubble any message can need covers a shelf bottle, a shown button or the time trial's
// Restart button (it shows during play).
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "games/matchthree/match_three_test_support.h"
#include "games/matchthree/potion_shelf.h"
#include "help/help_system.h"
#include "level/best_times.h"
#include "level/level_types.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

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
      if (looked) return;
      looked = true;
      const help::tHelpStance& s = help::helpSystem().stance();
      if (s.textScale != help::HELP_SCALE) covered.push_back("the hints are drawn small");
      const help::tHelpRect her = help::faerieBox(s);
      // Beside the board she may stand on the bottom edge with her legs below it, her head and
      // shoulders (the top three fifths of her) in sight; no other edge may cut her.
      if (her.x < 0 || her.y < 0 || her.x + her.w > 800 || her.y + her.h * 0.6f > 600)
        covered.push_back("the screen's edge cuts her off");
      const help::tHelpRect boxes[] = {her, help::bubbleBox(s, help::helpSystem().mostLines(s), s.wrapWidth)};
      const platform::DrawState saved = platform::getDrawState();
      platform::setDrawScale(1, 1);  // probes are scaled by the draw scale
      std::set<std::string> seen;
      // Her translucent bubble may lie over the board's cells; she may not.
      for (platform::HitTag tag : platform::hitTestRect(her.x, her.y, her.w, her.h, matchthree::LAYER_PLAY, 0))
        seen.insert("cell " + std::to_string(tag));
      for (const help::tHelpRect& r : boxes) {
        for (platform::HitTag tag : platform::hitTestRect(r.x, r.y, r.w, r.h, LAYER_SHELF, 0))
          seen.insert("bottle " + std::to_string(tag));
        for (platform::HitTag tag : platform::hitTestRect(r.x, r.y, r.w, r.h, ui::LAYER_GUI_BUTTONS, 0)) {
          const auto b = ui::gui().button.byTag(tag);
          if (b && (b->visible || (casual > 0 && b->gadgetID == ui::GADGET_RESTART)))
            seen.insert("button '" + b->text + "'");
        }
      }
      platform::setDrawState(saved);
      covered.insert(covered.end(), seen.begin(), seen.end());
      m.abortGame();
    };
    play(factory, level, 600);
    if (!looked) covered.push_back("the level never ran a step");
    return covered;
  }
};

// The boards of a mode: adventure level numbers, or time-trial level numbers (played as the trophy
// room starts them, on the stopwatch).
struct Boards {
  const char* name;
  bool timeTrial;
};

std::vector<int> boardsOf(const Boards& mode) {
  std::vector<int> numbers;
  if (mode.timeTrial) {
    std::vector<std::string> lines;
    std::ifstream list(std::string(QH_SOURCE_DIR) + "/content/data/miscdata/casual.bin");
    for (std::string line; std::getline(list, line);) lines.push_back(line);
    for (const auto& [key, entry] : level::tCasualLevelCache(lines).map) numbers.push_back(std::stoi(key));
    return numbers;
  }
  level::tLevelTypes types;
  EXPECT_TRUE(types.populateFrom(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/types.bin"));
  for (const auto& [key, info] : types.List)
    if (info.levelType == "MATCHTHREE") numbers.push_back(info.id);
  return numbers;
}

void PrintTo(const Boards& mode, std::ostream* os) { *os << mode.name; }

class FaerieInEveryMode : public FaerieOnEveryBoard, public testing::WithParamInterface<Boards> {};

TEST_P(FaerieInEveryMode, HerReadableHintsCoverNothingThePlayerClicks) {
  const Boards& mode = GetParam();
  const std::vector<int> boards = boardsOf(mode);
  EXPECT_FALSE(boards.empty());
  for (int n : boards) {
    const std::vector<std::string> covered = mode.timeTrial ? coveredOn(1, n) : coveredOn(n, 0);
    for (const std::string& what : covered) ADD_FAILURE() << mode.name << " level " << n << ": " << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, FaerieInEveryMode,
                         testing::Values(Boards{"adventure", false}, Boards{"time trial", true}),
                         [](const testing::TestParamInfo<Boards>& info) {
                           return std::string(info.param.timeTrial ? "TimeTrial" : "Adventure");
                         });

}  // namespace
}  // namespace games
