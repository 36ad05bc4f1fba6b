// The help queue's rules, the bubble's geometry and the shown-once record, on a fake tick source
// (the frameTimer's count is set by hand).
#include "help/help_system.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "services/globals.h"
#include "services/notices.h"
#include "services/player.h"
#include "level/candle_timer.h"
#include "platform/clock.h"

namespace help {
namespace {

class HelpSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wasVirtual_ = platform::virtualClockInUse();
    platform::useVirtualClock(true);
    app::frameTimer().setTicks(0);
    app::currentPlayer = std::make_shared<app::tPlayer>();
    h_.scale = HELP_SCALE;
    h_.highlight = std::make_unique<tHelpHighlight>();
    // id | text | seconds | mood | casualOnly
    h_.addHelpLines({"501|First message|10|2|0", "502|Second %message|10|3|0", "503|Third|10|4|0", "504|Quick|0|1|0",
                     "18|Time-trial message|10|1|1", "", "777|short line|5"});
  }
  void TearDown() override {
    app::currentPlayer.reset();
    platform::useVirtualClock(wasVirtual_);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) h_.Update();
  }
  const tHelpText* head() const { return h_.currentHelp.empty() ? nullptr : h_.currentHelp.front().get(); }

  tHelpSystem h_;
  bool wasVirtual_ = false;
};

TEST_F(HelpSystemTest, ReadsFiveFieldLinesAndSkipsEmptyAndShortOnes) {
  EXPECT_EQ(h_.help.size(), 5u);
  EXPECT_EQ(h_.help.count("777"), 0u);
  const tHelpText& two = *h_.help.at("502");
  EXPECT_EQ(two.text.size(), 3u);  // "%" breaks the line and adds an empty one
  EXPECT_EQ(two.expiryTime, 100);
  EXPECT_EQ(two.faerie_mood, 3);
  EXPECT_EQ(h_.findHeight(h_.help.at("501")->text, HELP_SCALE), 15);
  EXPECT_TRUE(h_.isCasualOnly("18"));
  EXPECT_FALSE(h_.isCasualOnly("501"));
  EXPECT_FALSE(h_.isCasualOnly("12345"));
}

TEST_F(HelpSystemTest, ShownOncePerPlayerUnlessForced) {
  struct Case {
    const char* what;
    bool alreadyShown;
    int force;
    bool queued;
  };
  const Case cases[] = {
      {"new id", false, 0, true},
      {"seen id, not forced", true, 0, false},
      {"seen id, forced", true, 1, true},
  };
  for (const Case& c : cases) {
    h_.setFader(nullptr);
    app::currentPlayer->helpItemsShown.clear();
    if (c.alreadyShown) app::currentPlayer->helpItemsShown["501"] = "501";
    h_.fireEvent(501, c.force);
    EXPECT_EQ(h_.currentHelp.size(), c.queued ? 1u : 0u) << c.what;
    EXPECT_EQ(app::currentPlayer->hasHelpEventFired(501), 1) << c.what;
  }
  // An id without a message shows nothing but is recorded, so screens waiting on it go on.
  h_.setFader(nullptr);
  h_.fireEvent(90002, 0);
  EXPECT_TRUE(h_.currentHelp.empty());
  EXPECT_EQ(app::currentPlayer->hasHelpEventFired(90002), 1);
}

TEST_F(HelpSystemTest, QueueRules) {
  struct Case {
    const char* what;
    std::vector<int> fired;  // fired together at tick 0, force 1
    int stepsRun;
    int headId;          // 0: queue empty
    std::size_t queued;  // entries left
  };
  const Case cases[] = {
      // A message fades in from -2: 10 steps to show, 15 to full.
      {"one message shows", {501}, 15, 501, 1},
      // The head fades out at once when another is queued; only the last one queued is seen.
      {"three queued: only the last remains", {501, 502, 503}, 3, 503, 1},
      // Firing the message on show again closes its bubble within two steps.
      {"same id twice closes it", {501, 501}, 2, 0, 0},
  };
  for (const Case& c : cases) {
    h_.setFader(nullptr);
    for (int id : c.fired) h_.fireEvent(id, 1);
    steps(c.stepsRun);
    EXPECT_EQ(head() ? head()->id : 0, c.headId) << c.what;
    EXPECT_EQ(h_.currentHelp.size(), c.queued) << c.what;
  }
}

TEST_F(HelpSystemTest, FadeInTimingMoodAndExpiry) {
  h_.fireEvent(501, 0);
  EXPECT_EQ(h_.avatarFrame, 2);
  steps(9);
  EXPECT_LE(head()->alpha, 0);
  steps(1);
  EXPECT_GT(head()->alpha, 0);  // first drawn on the 10th update
  steps(4);
  EXPECT_EQ(head()->fadeDir, 1);
  steps(1);
  EXPECT_EQ(head()->fadeDir, 0);  // full on the 15th
  EXPECT_FLOAT_EQ(h_.avatarAlpha, 1);
  // The mood follows a newly fired message at once, while the old one still shows.
  h_.fireEvent(503, 0);
  EXPECT_EQ(h_.avatarFrame, 4);
  EXPECT_EQ(head()->id, 501);
  // A 0-second message starts fading on the first step in which the ticks have moved on.
  h_.setFader(nullptr);
  h_.fireEvent(504, 0);
  steps(15);
  ASSERT_TRUE(head());
  EXPECT_EQ(head()->fadeDir, 0);
  app::frameTimer().setTicks(1);
  steps(1);
  ASSERT_TRUE(head());
  EXPECT_EQ(head()->fadeDir, 2);
  // Ticks run from the fire: a message whose time ran out while it waited is dropped unseen.
  h_.setFader(nullptr);
  app::frameTimer().setTicks(0);
  h_.fireEvent(501, 1);
  app::frameTimer().setTicks(200);
  steps(1);
  EXPECT_TRUE(h_.currentHelp.empty());
}

TEST_F(HelpSystemTest, ClearEventsFadesTheHeadThenTheFaerieFadesOverTenSteps) {
  h_.fireEvent(501, 1);
  steps(15);
  h_.fireEvent(503, 1);
  h_.fireEvent(502, 1);
  h_.clearEvents();
  for (const auto& m : h_.currentHelp) EXPECT_EQ(m->hasExpired, 1);
  steps(5);  // the head fades out from full by 0.2 a step
  EXPECT_EQ(h_.currentHelp.size(), 3u);
  steps(1);
  EXPECT_EQ(h_.currentHelp.size(), 2u);
  steps(2);  // the others go one per step
  EXPECT_TRUE(h_.currentHelp.empty());
  EXPECT_GT(h_.avatarAlpha, 0);
  steps(9);
  EXPECT_GT(h_.avatarAlpha, 0);
  steps(1);
  EXPECT_LE(h_.avatarAlpha, 0);
}

// From a level's end no event shows or counts as shown, forced or not, until play resumes or the
// next screen binds the help system; what was queued fades out, and a notice for the player shows.
TEST_F(HelpSystemTest, AfterTheEndOfPlayNoEventShowsUntilPlayResumes) {
  h_.fireEvent(501, 0);
  steps(15);
  h_.endPlay();
  EXPECT_EQ(head()->fadeDir, 2);
  for (int force : {0, 1}) h_.fireEvent(502, force);
  EXPECT_EQ(h_.currentHelp.size(), 1u);
  EXPECT_EQ(app::currentPlayer->hasHelpEventFired(502), 0);
  app::clearNotices();
  app::tellPlayer("Saving Failed", "Your progress could not be saved");
  steps(30);  // the hint fades out, then the notice in
  ASSERT_EQ(h_.currentHelp.size(), 1u);
  EXPECT_LT(head()->id, 0);
  EXPECT_EQ(head()->alpha, 1);
  for (const auto resume : {+[](tHelpSystem& h) { h.resumePlay(); }, +[](tHelpSystem& h) { h.setFader(nullptr); }}) {
    h_.endPlay();
    resume(h_);
    h_.fireEvent(502, 1);
    EXPECT_EQ(h_.currentHelp.back()->id, 502);
    EXPECT_EQ(app::currentPlayer->hasHelpEventFired(502), 1);
  }
}

TEST_F(HelpSystemTest, BubbleGeometryForOneAndTwoLines) {
  auto find = [](const std::vector<tFramePiece>& pieces, int frame) -> const tFramePiece* {
    for (const auto& p : pieces)
      if (p.frame == frame) return &p;
    return nullptr;
  };
  // One line: height 12; the tail is 12 high and there is no left edge.
  const auto one = bubblePieces(85, 561.25f, 200, 12);
  ASSERT_TRUE(find(one, 9));
  EXPECT_FLOAT_EQ(find(one, 9)->h, 12);
  EXPECT_FLOAT_EQ(find(one, 9)->x, 69);
  EXPECT_FLOAT_EQ(find(one, 9)->y, 561.25f);
  EXPECT_EQ(find(one, 3), nullptr);
  EXPECT_EQ(one.size(), 9u);
  // Two lines: height 25, the tail 16 high, a left edge of 9 above it.
  const auto two = bubblePieces(85, 548.75f, 200, 25);
  ASSERT_TRUE(find(two, 3));
  EXPECT_FLOAT_EQ(find(two, 3)->h, 9);
  EXPECT_FLOAT_EQ(find(two, 9)->h, 16);
  EXPECT_FLOAT_EQ(find(two, 9)->y, 548.75f + 9);
  // Corners lie outside the box; the centre covers it.
  EXPECT_FLOAT_EQ(find(two, 0)->x, 69);
  EXPECT_FLOAT_EQ(find(two, 0)->y, 548.75f - 16);
  EXPECT_FLOAT_EQ(find(two, 8)->x, 285);
  EXPECT_FLOAT_EQ(find(two, 4)->w, 200);
  EXPECT_FLOAT_EQ(find(two, 4)->h, 25);
  // The height is truncated: 12.6 a line at scale 0.21.
  EXPECT_EQ(h_.findHeight(std::vector<ui::tTextLine>(2), 0.21f), 25);
  EXPECT_EQ(h_.findHeight(std::vector<ui::tTextLine>(3), 0.21f), 37);
}

// Expiry times are seconds in the file and tenths in memory; a huge one stays inside the int range.
TEST(HelpSystemFile, ExpiryTimesInTenthsHeldInsideTheIntRange) {
  tHelpSystem system;
  system.addHelpLines({"1|A|6|1|0", "2|B|999999999|1|0", "3|C|-999999999|1|0"});
  ASSERT_EQ(system.help.size(), 3u);
  EXPECT_EQ(system.help["1"]->expiryTime, 60);
  EXPECT_EQ(system.help["2"]->expiryTime, INT_MAX);
  EXPECT_EQ(system.help["3"]->expiryTime, INT_MIN);
}

TEST(HelpSystemWiring, CandleWarningAndCasualRecordReachTheHelpSystem) {
  app::RunObjectOwner<tHelpSystem> owner(helpSystem, createHelpSystem());
  ASSERT_TRUE(level::candleHelpEvent);
  ASSERT_TRUE(app::tPlayer::isCasualOnlyHelpEvent);
  helpSystem().help.clear();
  helpSystem().addHelpLines({"920|Hurry!|6|3|0", "2016|Trophies|10|1|1"});
  app::currentPlayer = std::make_shared<app::tPlayer>();
  level::candleHelpEvent(920, 1);
  EXPECT_EQ(helpSystem().currentHelp.size(), 1u);
  EXPECT_TRUE(app::tPlayer::isCasualOnlyHelpEvent("2016"));
  EXPECT_FALSE(app::tPlayer::isCasualOnlyHelpEvent("920"));
  app::currentPlayer.reset();
  disconnectHelpSystem();
  EXPECT_FALSE(level::candleHelpEvent);
}

}  // namespace
}  // namespace help

namespace help {
namespace {

TEST(HelpStance, InHerCornerElseBesideTheBoardElseHerBubbleOverTheBoardElseSheStandsLower) {
  const struct Case {
    const char* what;
    tKeepClear keep;
    float avatarX, avatarY, bubbleX, bubbleBase;
    int wrapWidth;
  } cases[] = {
      {"nothing to keep clear", {}, 55, 600, HELP_X, HELP_Y, 500},
      {"cells right of her, above her bubble", {{}, {{120, 440, 50, 50}}}, 55, 600, HELP_X, HELP_Y, 500},
      {"a cell where her bubble would be", {{}, {{300, 520, 50, 50}}}, 624, 632, 634, 526, 150},
      {"a board whose lower rows reach the side panel",
       {{}, {{300, 520, 50, 50}, {586, 505, 20, 50}}},
       628,
       660,
       626,
       552,
       150},
      {"a board out to the side panel's edge: her bubble over its cells",
       {{}, {{300, 520, 50, 50}, {610, 480, 50, 50}}},
       55,
       600,
       HELP_X,
       HELP_Y,
       500},
      {"a full side panel, a cell where her bubble would be",
       {{{616, 0, 184, 600}}, {{300, 520, 50, 50}}},
       55,
       600,
       HELP_X,
       HELP_Y,
       500},
      {"a cell at the very bottom left, the side panel full",
       {{{616, 0, 184, 600}}, {{0, 550, 60, 50}}},
       55,
       660,
       HELP_X,
       588,
       560},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tHelpStance s = stanceClearOf(c.keep);
    EXPECT_EQ(s.avatarX, c.avatarX);
    EXPECT_EQ(s.avatarY, c.avatarY);
    EXPECT_EQ(s.wrapWidth, c.wrapWidth);
    EXPECT_EQ(s.bubbleX, c.bubbleX);
    EXPECT_EQ(s.bubbleBase, c.bubbleBase);
    EXPECT_EQ(s.textScale, HELP_SCALE);
    // Her bubble beside her: its tail, at its left side's foot, reaches down to her picture.
    const tHelpRect her = faerieBox(s), bubble = bubbleBox(s, 2, s.wrapWidth);
    EXPECT_LE(bubble.x, her.x + her.w);
    EXPECT_GE(bubble.x + 16, her.x);
    EXPECT_GE(bubble.y + bubble.h, her.y);
    EXPECT_LT(her.y, 600);  // something of her shows
    if (s.avatarY <= 600) {
      // Where she stands on the screen she stands whole on it.
      EXPECT_GE(her.x, 0);
      EXPECT_LE(her.x + her.w, 800);
      EXPECT_LE(her.y + her.h, 600);
    }
  }
  // Beside the board, the tallest message decides: a bubble too tall for the screen is refused.
  const tKeepClear bottomRow{{}, {{300, 520, 50, 50}}};
  EXPECT_EQ(stanceClearOf(bottomRow, [](const tHelpStance&) { return std::size_t{8}; }).wrapWidth, 150);
  EXPECT_EQ(stanceClearOf(bottomRow, [](const tHelpStance&) { return std::size_t{40}; }).avatarX, 55);
  // The bubble's box: border and tail around the text, the last line's base at bubbleBase.
  const tHelpRect bubble = bubbleBox(tHelpStance{}, 2, 300);
  EXPECT_FLOAT_EQ(bubble.x, HELP_X - 16);
  EXPECT_FLOAT_EQ(bubble.w, 332);
  const float pitch = HELP_LINE_SPACING * HELP_SCALE;
  EXPECT_FLOAT_EQ(bubble.y, HELP_Y - 2 * pitch - pitch / 2 - 16);
  EXPECT_FLOAT_EQ(bubble.h, 2 * pitch + 32);
}

TEST(HelpStance, BindingAScreenPutsTheFaerieBackInTheCorner) {
  tHelpSystem h;
  h.setStance({650, 532, 620, 400, 160});
  EXPECT_EQ(h.x, 620);
  EXPECT_EQ(h.y, 400);
  h.setFader(nullptr);
  EXPECT_EQ(h.stance().avatarX, 55);
  EXPECT_EQ(h.stance().wrapWidth, 500);
  EXPECT_EQ(h.x, HELP_X);
  EXPECT_EQ(h.y, HELP_Y);
}

}  // namespace
}  // namespace help
