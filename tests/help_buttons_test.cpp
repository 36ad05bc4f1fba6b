// The "?" button of every screen that has one, clicked by pointer where the frame drew it, and the
// faerie's answer read from what the following frames drew: every level kind (the time trial's
// match-three board and the mirror level's lock and rooms included) and a story scene.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/game.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "games/level_run_test_support.h"
#include "games/matchthree/match_three.h"
#include "games/puzzles/amulets/amulets.h"
#include "help/help_system.h"
#include "platform/harness.h"
#include "services/screens.h"
#include "ui/drawn_record.h"
#include "ui/gui.h"

namespace {

constexpr int kScenePage = 11;
constexpr int kSceneHelpButton = 207;

// A screen with a "?" button: how to reach it and what its click must show.
struct HelpButton {
  const char* name;
  int level = 0;                // adventure level played, or
  int casual = 0;               // time-trial level played, or
  const char* scene = nullptr;  // story scene played
  int page;                     // the menu page holding the button
  int gadget;                   // the button
  int event;                    // the faerie's message it must bring (a scene's: its HELPID)
  bool openLock = false;        // the mirror level's lock is opened at once, to reach its rooms
};

constexpr HelpButton kHelpButtons[] = {
    {"matchthree", 1, 0, nullptr, 2, 12, games::HELP_M3_BUTTON},
    {"timetrial", 1, 34, nullptr, 2, 12, games::HELP_M3_TT_BUTTON},
    {"gears", 3, 0, nullptr, 3, 31, 2002},
    {"tubes", 6, 0, nullptr, 4, 41, 2003},
    {"pairs", 8, 0, nullptr, 6, 61, 2004},
    {"zodiac", 21, 0, nullptr, 8, 83, 2005},
    {"picturepuzzle", 10, 0, nullptr, 5, 51, 2006},
    {"pegsolitaire", 14, 0, nullptr, 9, 92, 2007},
    {"curse", 19, 0, nullptr, 7, 72, 2008},
    {"mirrors", 73, 0, nullptr, 10, 101, 2009, true},
    {"amuletlock", 73, 0, nullptr, 12, 112, 2010},
    {"scene", 0, 0, "6.scene", kScenePage, kSceneHelpButton, 2106},
};

void PrintTo(const HelpButton& row, std::ostream* os) { *os << row.name; }

// The "?" as the last frame drew it, fully shown.
std::optional<ui::tBox> drawnQuestionMark() {
  for (const ui::tDrawnText& t : ui::lastDrawnFrame().texts)
    if (t.text == "?" && t.alpha >= 0.99f) return t.box;
  return std::nullopt;
}

// Whether the last frame drew every line of the message, fully faded in.
bool drawnWhole(const help::tHelpText& message) {
  for (const ui::tTextLine& line : message.text) {
    bool drawn = false;
    for (const ui::tDrawnText& t : ui::lastDrawnFrame().texts) drawn = drawn || (t.text == line.txt && t.alpha >= 0.9f);
    if (!drawn) return false;
  }
  return !message.text.empty();
}

class HelpButtons : public games::testing_support::LevelRunTest, public ::testing::WithParamInterface<HelpButton> {
 protected:
  void SetUp() override {
    LevelRunTest::SetUp();
    wasRecording_ = ui::recordingDrawing();
    if (!wasRecording_) ui::recordDrawing(true);
  }
  void TearDown() override {
    if (!wasRecording_) ui::recordDrawing(false);
    LevelRunTest::TearDown();
  }

 private:
  bool wasRecording_ = false;
};

// Whether the row's button can be clicked now: its page is up, the button shown and enabled, and
// a level is being played.
bool readyToClick(const HelpButton& row) {
  if (ui::gui().CURRENTPAGE != row.page) return false;
  const auto button = ui::gui().button.find(row.gadget);
  if (!button || button->visible != 1 || button->enabled != 1 || button->btnAlpha < 1) return false;
  if (row.scene) return true;
  const auto level = app::runningScreens().runningLevel();
  if (!level) return false;
  const auto stage = level->activeStage();
  return (stage ? stage->levelStatus : level->levelStatus) == app::LEVEL_PLAYING;
}

TEST_P(HelpButtons, ClickingTheQuestionMarkShowsTheFaeriesHint) {
  const HelpButton& row = GetParam();
  app::RunOptions run = headlessRun();
  run.startLevel = row.level;
  run.casualLevel = row.casual;
  if (row.scene) run.startScene = row.scene;

  games::testing_support::PointerClicks pointer;
  int readyFrames = 0, clickedAt = -1, frames = 0;
  std::string expected;      // the message's first line
  std::ostringstream shown;  // the faerie's messages at the head of her queue after the click
  int lastShown = -1;
  bool seen = false;
  platform::HarnessOptions options;
  options.maxFrames = 3000;
  options.onFrame = [&](int frame) {
    frames = frame;
    pointer.release();
    if (row.openLock && games::tAmulets::playing() && frame % 30 == 0) {
      const auto lock = games::tAmulets::playing();
      if (lock->levelStatus == app::LEVEL_PLAYING && lock->progress < games::LOCK_OPENING)
        lock->setProgressStage(games::LOCK_OPENING);
    }
    if (clickedAt < 0) {
      if (row.scene && !readyToClick(row) && app::runningScreens().cutScene && frame % 40 == 0) {
        pointer.click(400, 250);  // on through the scene's dialogue
        return;
      }
      readyFrames = readyToClick(row) ? readyFrames + 1 : 0;
      if (readyFrames < 20) return;
      const auto mark = drawnQuestionMark();
      if (!mark) return;
      pointer.click((mark->x0 + mark->x1) / 2, (mark->y0 + mark->y1) / 2);
      clickedAt = frame;
      return;
    }
    const auto found = help::helpSystem().help.find(std::to_string(row.event));
    if (found == help::helpSystem().help.end()) {
      expected = "<none: the help file has no such message>";
      throw platform::HarnessStop();
    }
    if (expected.empty() && !found->second->text.empty()) expected = found->second->text.front().txt;
    if (!help::helpSystem().currentHelp.empty() && help::helpSystem().currentHelp.front()->id != lastShown) {
      lastShown = help::helpSystem().currentHelp.front()->id;
      shown << " " << lastShown;
    }
    if (drawnWhole(*found->second)) {
      seen = true;
      throw platform::HarnessStop();
    }
    if (frame > clickedAt + 300) throw platform::HarnessStop();
  };
  {
    platform::Harness harness(options);
    try {
      app::runGame(run);
    } catch (const platform::HarnessStop&) {
    }
  }
  ASSERT_GE(clickedAt, 0) << "the \"?\" was not shown ready to click within " << frames << " frames";
  EXPECT_TRUE(seen) << "the click on the \"?\" at frame " << clickedAt << " drew no hint \"" << expected
                    << "\" (help event " << row.event << ") within 300 frames; the faerie showed:"
                    << (shown.str().empty() ? std::string(" nothing") : shown.str());
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, HelpButtons, ::testing::ValuesIn(kHelpButtons),
                         [](const ::testing::TestParamInfo<HelpButton>& info) { return std::string(info.param.name); });

// Every level kind's "?" is in the table, on its own page.
TEST(HelpButtonsTable, HoldsEveryLevelKind) {
  for (const games::LevelKind* kind : games::kLevelKinds) {
    bool found = false;
    for (const HelpButton& row : kHelpButtons)
      found = found || (row.page == kind->page && row.gadget == kind->helpGadget);
    EXPECT_TRUE(found) << kind->controller << "'s \"?\" (page " << kind->page << ", gadget " << kind->helpGadget
                       << ") is not in kHelpButtons";
  }
}

}  // namespace
