// The curse level played through the game's real start-up and screens on the harness, with real
// pointer clicks.
#include "games/puzzles/curse/curse_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "services/globals.h"
#include "games/level_run_test_support.h"
#include "games/puzzles/curse/curse_solver.h"
#include "games/puzzles/level_progress.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/electric.h"
#include "level/info_scrolls.h"
#include "platform/input.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"

namespace games {
namespace {

class WatchedCurse : public testing_support::WatchedLevel<tCurseGame, WatchedCurse> {
 public:
  std::string wandText() const {
    const auto box = ui::gui().textbox.find(71, true);
    return box ? box->text : "";
  }
  std::string scrollText() const { return infoScroll->scroll ? infoScroll->scroll->txt : ""; }
  // A corner of the play area far from every blob, or nothing.
  bool emptySpot(float& x, float& y) const {
    for (float cx : {60.0f, 600.0f, 330.0f})
      for (float cy : {150.0f, 540.0f, 330.0f}) {
        bool clear = true;
        for (const tCurseBlob& b : blobs->List)
          clear = clear && (b.x - cx) * (b.x - cx) + (b.y - cy) * (b.y - cy) > 130 * 130;
        if (clear) {
          x = cx, y = cy;
          return true;
        }
      }
    return false;
  }
};

using CurseFactory = testing_support::OneLevelFactory<WatchedCurse>;

class CurseLevel : public testing_support::LevelRunTest {
 protected:
  CurseFactory factory;
};

constexpr int kFirstCurseLevel = 19;

// Casts through real clicks wherever chooseCast points, and along the way checks that the candle
// lit, that no burning or dying counter ever went below zero, and that the wand text read "2" just
// after the first cast.
TEST_F(CurseLevel, SolverWinsByPointerAndTheCountersStayTrueAfterwards) {
  tCastArea area{16, 64, 644, 584};
  int casts = 0;
  bool candleLit = false, negative = false;
  std::string afterFirstCast;
  factory.level->onStep = [&](WatchedCurse& c) {
    // Each step lets go of the button, so a click made on one step is released on the next one;
    // casting only on even steps keeps a press and its release apart.
    c.clicks.release();
    candleLit = candleLit || level::candleTimer->burning == 1;
    // Latched over the whole run, so a single step with a negative counter fails the test even if
    // the counter recovers later.
    negative = negative || c.blobs->numBurningBlobs < 0 || c.blobs->numDyingBlobs < 0;
    // Read on the first step that shows two charges after the first click, so it checks that the
    // text box changed as soon as the charge was spent, not some steps later.
    if (casts == 1 && afterFirstCast.empty() && c.spellsRemaining->numWands == 2) afterFirstCast = c.wandText();
    // Only casts between reactions, which matches when the wands allow a cast.
    if (!c.playing() || c.blobs->reactionRunning() || c.steps % 2) return;
    float x = 0, y = 0;
    if (c.spellsRemaining->numWands > 0 && chooseCast(*c.blobs, area, x, y)) {
      c.clicks.click(x, y);
      ++casts;
    }
  };
  EXPECT_EQ(play(factory, kFirstCurseLevel, 20000), app::LEVEL_COMPLETE);
  const WatchedCurse& c = *factory.level;
  EXPECT_TRUE(candleLit);
  EXPECT_FALSE(negative);
  EXPECT_EQ(afterFirstCast, "2");
  // A win needs at least blobsRequired blobs caught, and the level may end with more than that.
  EXPECT_GE(c.blobs->numBlobsKilled, c.blobs->blobsRequired);
  EXPECT_EQ(c.progress->targetProgress, 100);
}

// Every charge cast into empty space: once the last reaction is over the curse wins.
TEST_F(CurseLevel, ChargesSpentWithBlobsLeftLoseWithTheCurseTooPowerful) {
  int outsideClicks = 0, chargesAfterOutside = -1;
  std::string failText, wandText;
  float failTextScale = 0;
  factory.level->onStep = [&](WatchedCurse& c) {
    c.clicks.release();
    // The failure scroll is read only once it is showing; the test then aborts, so play returns
    // LEVEL_ABORTED rather than waiting on the lost screen.
    if (c.levelStatus == app::LEVEL_FAILED && failText.empty() && c.infoScroll->scroll) {
      failText = c.scrollText();
      failTextScale = c.infoScroll->scroll->fontScale;
      wandText = c.wandText();
      c.abortGame();
    }
    if (!c.playing() || c.steps % 2 || c.steps < 4) return;
    // x = 5 lies on the frame outside the play area, so these two clicks must leave the charge
    // count unchanged, as checked later against 3.
    if (outsideClicks < 2) {  // clicks on the border do nothing
      c.clicks.click(5, 300);
      ++outsideClicks;
      return;
    }
    if (chargesAfterOutside < 0) chargesAfterOutside = c.spellsRemaining->numWands;
    float x = 0, y = 0;
    // Each cast goes to a point more than 130 units from every blob centre, so the spells are
    // meant to catch nothing until all charges are gone.
    if (!c.blobs->reactionRunning() && c.spellsRemaining->numWands > 0 && c.emptySpot(x, y)) c.clicks.click(x, y);
  };
  EXPECT_EQ(play(factory, kFirstCurseLevel, 20000), app::LEVEL_ABORTED);
  const WatchedCurse& c = *factory.level;
  EXPECT_EQ(chargesAfterOutside, 3);
  EXPECT_EQ(failText, "The curse was too powerful!");
  EXPECT_FLOAT_EQ(failTextScale, 0.6f);  // the curse writes its failure smaller than the common 0.7
  EXPECT_EQ(c.spellsRemaining->numWands, 0);
  EXPECT_EQ(wandText, "0");
  EXPECT_FALSE(c.blobs->List.empty());
}

// The candle burns out mid-reaction; Try Again gives a fresh field, full charges, no arcs left
// behind and the wand with its glow under the pointer.
TEST_F(CurseLevel, CandleLossThenTryAgainRestoresTheStart) {
  tCastArea area{16, 64, 644, 584};
  bool cast = false, shortened = false, retried = false, checked = false;
  int lastIdBefore = -1;
  std::string failText;
  factory.level->onStep = [&](WatchedCurse& c) {
    c.clicks.release();
    if (c.playing() && !cast && c.steps > 4 && c.steps % 2 == 0) {
      float x = 0, y = 0;
      if (chooseCast(*c.blobs, area, x, y)) {
        c.clicks.click(x, y);
        cast = true;
      }
    } else if (c.playing() && cast && !shortened && !c.electric->List.empty()) {
      level::candleTimer->timeRemaining = 0;
      shortened = true;
    }
    if (c.levelStatus == app::LEVEL_FAILED && failText.empty()) {
      failText = c.scrollText();
      // The highest id handed out before the retry; the fresh field's blobs must have higher ids,
      // which shows the counter carries on and is not reset.
      lastIdBefore = c.blobs->blobIDCounter - 1;
    }
    if (c.retryAbortVisible == 1 && !retried && c.steps % 2 == 0) {
      c.clickButton(ui::GADGET_RETRY);
      retried = true;
    } else if (retried && c.playing() && !checked) {
      EXPECT_TRUE(c.electric->List.empty());
      EXPECT_EQ(c.blobs->List.size(), 30u);
      EXPECT_GT(c.blobs->List.front().blobID, lastIdBefore);
      EXPECT_EQ(c.blobs->numBlobsKilled + c.blobs->numBurningBlobs + c.blobs->numDyingBlobs + c.blobs->numSpellBlobs,
                0);
      EXPECT_EQ(c.spellsRemaining->numWands, 3);
      EXPECT_EQ(c.wandText(), "3");
      EXPECT_EQ(c.progress->targetProgress, 0);
      EXPECT_EQ(level::candleTimer->timeRemaining, level::candleTimer->maxTime);
      // The pointer is now inside, with no reaction and charges restored, so the wands' next
      // Update should show the wand with its glow (effects 1).
      platform::injectMouseMove(300, 300);  // into the play area, between reactions
      checked = true;
    } else if (checked && c.steps % 2 == 0) {
      EXPECT_EQ(ui::mousePointer().Status, ui::POINTER_WAND);
      EXPECT_EQ(ui::mousePointer().wandEffects, 1);
      c.abortGame();
    }
  };
  EXPECT_EQ(play(factory, kFirstCurseLevel, 20000), app::LEVEL_ABORTED);
  EXPECT_EQ(failText, "Out of time!");
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace games

namespace games {
namespace {

// The first message frames the play area and the wand count; the frame, drawn around the outside
// of its box at its widest pulse, leaves the header's "?" button clear.
TEST_F(CurseLevel, TheFirstMessagesFrameLeavesTheHelpButtonClear) {
  std::vector<help::tHighlightCoords> boxes;
  float bx = -1, by = -1;
  factory.level->onStep = [&](WatchedCurse& c) {
    // Waits for the start event 460 to be the current help, and collects its boxes only once.
    if (!boxes.empty() || help::helpSystem().currentHelp.empty() || help::helpSystem().currentHelp.front()->id != 460)
      return;
    if (!help::helpSystem().highlight->List) return;
    for (const auto& b : *help::helpSystem().highlight->List) boxes.push_back(*b);
    if (const auto button = ui::gui().button.find(c.kind.helpGadget, true)) {
      // The button's centre x counts its scale; by is its top edge.
      bx = button->x + button->width * button->scale / 2;
      by = button->y;
    }
    c.abortGame();
  };
  EXPECT_EQ(play(factory, kFirstCurseLevel, 600), app::LEVEL_ABORTED);
  // The start event's two boxes: the play area and the wand count.
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_GT(bx, 0) << "the help button";
  // 64 × 0.35 = 22.4 units, the band the frame takes up outside each box.
  constexpr float kEdge = 64 * 0.35f;  // the frame's widest edge
  for (const help::tHighlightCoords& b : boxes) {
    // A 20 × 20 square around the button point counts as touching the frame if it overlaps the box
    // grown by kEdge on every side while not lying wholly inside the box.
    const bool inOuter =
        bx + 10 > b.x - kEdge && bx - 10 < b.x + b.w + kEdge && by + 10 > b.y - kEdge && by - 10 < b.y + b.h + kEdge;
    const bool inInner = bx - 10 > b.x && bx + 10 < b.x + b.w && by - 10 > b.y && by + 10 < b.y + b.h;
    EXPECT_FALSE(inOuter && !inInner) << b.x << "," << b.y << " " << b.w << "x" << b.h;
  }
}

}  // namespace
}  // namespace games
