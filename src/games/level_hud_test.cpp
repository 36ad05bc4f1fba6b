// A level's HUD page as the frame shows it, and what a kind's row alone gives the layers below: a
// kind the game does not have, registered here, gets its page, its "?", its own states and its sounds.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "audio/audio.h"
#include "help/help_events.h"
#include "help/highlight_generators.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "level/candle_timer.h"
#include "services/game_modes.h"
#include "services/globals.h"
#include "ui/gui_test_support.h"

namespace games {
namespace {

// Far from the ids a new kind of the game would take next (docs/architecture.md names them).
constexpr int kHudTestPage = 140;
constexpr int kHudTestHelp = 131;
constexpr int kHudTestShuffle = 132;
constexpr int kHudTestArea = 90;

constexpr std::array<ui::WidgetRow, 5> kHudTestWidgets{{
    ui::page_rows::clock(kHudTestPage),
    ui::page_rows::help(kHudTestPage, kHudTestHelp),
    ui::page_rows::button(kHudTestPage, kHudTestShuffle, "Shuffle", 730, 460, 80, 0.6f),
    ui::page_rows::backToMap(kHudTestPage),
    ui::page_rows::tryAgain(kHudTestPage),
}};
constexpr std::array<audio::BankSound, 2> kHudTestSounds{{
    {"sndTick", "sounds/gears/gear_click.ogg"},
    {"sndTick", "sounds/gears/gear_drop.ogg"},
}};

void hudTestPageStates(ui::tMenuPage& page) {
  if (const auto shuffle = page.button(kHudTestShuffle)) hideAtOnce(*shuffle);
}

constexpr LevelKind kHudTestKind{
    .controller = "tHudTest",
    .bank = {kHudTestArea, "hudTest", kHudTestSounds, {}},
    .soundChannels = 2,
    .page = kHudTestPage,
    .helpGadget = kHudTestHelp,
    .hud = kHudTestWidgets,
    .pageStates = &hudTestPageStates,
};

class LevelHud : public ui::testing_support::GuiFixture {
 protected:
  static void SetUpTestSuite() {
    registerLevelKind(kHudTestKind);
    registerLevelKind(kHudTestKind);  // a second registration adds nothing
  }
  void SetUp() override {
    GuiFixture::SetUp();
    if (IsSkipped()) return;
    ui::gui().levelBorderCentreX = [] { return 300.0f; };
    app::currentPlayer = std::make_shared<app::tPlayer>();
  }
  void TearDown() override {
    app::globals().gameMode = 0;
    GuiFixture::TearDown();
  }

  // Shows the kind's page as its level does.
  static ui::tMenuPage& showHud(const LevelKind& kind) {
    tLevelFrame frame(kind);
    frame.showHudPage();
    return ui::gui().menupage[static_cast<std::size_t>(kind.page)];
  }
};

TEST_F(LevelHud, AKindsRowGivesItsPageItsHelpButtonItsStatesAndItsSounds) {
  ui::tMenuPage& page = ui::gui().menupage[kHudTestPage];
  ASSERT_EQ(page.list.buttons.size(), 4u);  // registered twice, built once
  ASSERT_EQ(page.list.textboxes.size(), 1u);
  page.button(kHudTestHelp)->enabled = 0;  // as the last level's end left it
  showHud(kHudTestKind);
  EXPECT_EQ(ui::gui().CURRENTPAGE, kHudTestPage);
  EXPECT_EQ(page.button(kHudTestHelp)->enabled, 1);
  EXPECT_EQ(page.button(ui::GADGET_BACK_TO_MAP)->visible, 0);
  EXPECT_EQ(page.button(ui::GADGET_RETRY)->visible, 0);
  EXPECT_FLOAT_EQ(page.button(ui::GADGET_BACK_TO_MAP)->x, 300 - 50 - 75);
  EXPECT_FLOAT_EQ(page.button(ui::GADGET_RETRY)->x, 350);
  EXPECT_EQ(page.button(kHudTestShuffle)->visible, 0);

  const auto sound = audio::tAudio::init(kHudTestKind.bank.area, kHudTestKind.soundChannels, {});
  ASSERT_TRUE(sound->bank);
  EXPECT_EQ(sound->bank->layout().name, "hudTest");
  EXPECT_EQ(sound->bank->sndArray("sndTick").size(), 2u);
  sound->kill();
}

// Registration refuses what the rows' static checks cannot see: a row made at run time, ids of
// screens that are no level kind and of the story scenes, and a maker of another kind's controller.
TEST_F(LevelHud, ARowOnAnotherKindsOrScreensIdsFailsNamingItsKindAndTheId) {
  // The test kind's row with one id of the gears or of another screen; what comes before that id is
  // the test kind's own, already registered, so nothing is half registered.
  constexpr std::array<ui::WidgetRow, 1> kOnGearsPage{{ui::page_rows::help(ui::PAGE_GEARS, kHudTestHelp)}};
  constexpr std::array<ui::WidgetRow, 1> kPastTheLastPage{{ui::page_rows::help(ui::kPageCount, kHudTestHelp)}};
  constexpr std::array<HelpBoxes, 1> kGearsEvent{{{401, "candle"}}};
  constexpr std::array<HelpBoxes, 1> kSatchelEvent{{{help::HELP_SATCHEL, "candle"}}};
  struct Case {
    LevelKind kind;
    std::string_view says;
  };
  const auto with = [](auto change) {
    LevelKind k = kHudTestKind;
    k.controller = "tClash";
    change(k);
    return k;
  };
  const Case cases[] = {
      {with([&](LevelKind& k) {
         k.page = ui::PAGE_GEARS;
         k.hud = kOnGearsPage;
       }),
       "page 3 already has its widgets"},
      {with([](LevelKind& k) { k.bank.area = kGearsKind.bank.area; }), "sound area 4 already holds the bank \"gears\""},
      {with([&](LevelKind& k) {
         k.page = ui::kPageCount;
         k.hud = kPastTheLastPage;
       }),
       "page 150 is past the pages there are"},
      {with([&](LevelKind& k) { k.helpBoxes = kGearsEvent; }), "help event 401 is fired by tGearsGame"},
      {with([](LevelKind& k) { k.startEvent = kGearsKind.startEvent; }), "help event 401 is fired by tGearsGame"},
      {with([](LevelKind& k) { k.helpEvent = kTubesKind.helpEvent; }), "help event 2003 is fired by tTubes"},
      {with([](LevelKind& k) { k.startEvent = help::HELP_MAP_WELCOME; }), "help event 101 is the world map's welcome"},
      {with([](LevelKind& k) { k.helpEvent = help::HELP_TROPHY_ROOM; }),
       "help event 2016 is the trophy room's welcome"},
      {with([&](LevelKind& k) { k.helpBoxes = kSatchelEvent; }), "help event 201 is the satchel's welcome"},
      {with([](LevelKind& k) { k.startEvent = level::HELP_CANDLE_FIRST + 2; }),
       "help event 922 is one of the candle's low-time warnings"},
      // An event match-three's code fires, and one a story scene's file names.
      {with([](LevelKind& k) { k.startEvent = 9; }), "help event 9 is fired by tMatchThree"},
      {with([](LevelKind& k) { k.helpEvent = 2106; }), "help event 2106 is a story scene's \"?\""},
      // A maker of another kind's controller, which would play that kind on this kind's levels.
      {with([](LevelKind& k) { k.level = kPairsKind.level; }), "its maker builds tPairsGame's controller"},
  };
  for (const Case& c : cases) {
    try {
      registerLevelKind(c.kind);
      ADD_FAILURE() << "registered: " << c.says;
    } catch (const std::invalid_argument& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("tClash"), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
  // The game's own rows kept theirs.
  EXPECT_EQ(audio::bankLayout(kGearsKind.bank.area)->name, "gears");
  EXPECT_EQ(help::highlightGeneratorName(401), "gears_firstlast");
}

TEST_F(LevelHud, MatchThreeAndTubesSetTheirOwnWidgetsByThePlayMode) {
  for (int mode : {app::GAMEMODE_CASUAL, app::GAMEMODE_ADVENTURE}) {
    SCOPED_TRACE(mode);
    app::globals().gameMode = mode;
    const ui::tMenuPage& page = showHud(kMatchThreeKind);
    const bool timeTrial = mode == app::GAMEMODE_CASUAL;
    EXPECT_EQ(page.textbox(ui::GADGET_GROAT_COUNT)->visible, timeTrial ? 0 : 1);
    EXPECT_EQ(page.textbox(16)->visible, timeTrial ? 1 : 0);
    EXPECT_EQ(page.button(ui::GADGET_RESTART)->btnAlpha, 0);
    EXPECT_EQ(page.button(ui::GADGET_BACK_TO_MAP)->visible, 0);
    EXPECT_FLOAT_EQ(page.button(ui::GADGET_BACK_TO_MAP)->x, 300 - 50 - 75);
  }
  for (int timed : {0, 1}) {
    SCOPED_TRACE(timed);
    app::currentPlayer->isTimed = static_cast<std::uint8_t>(timed);
    const ui::tMenuPage& page = showHud(kTubesKind);
    EXPECT_EQ(page.button(ui::GADGET_TUBES_START)->visible, timed ? 0 : 1);
  }
}

}  // namespace
}  // namespace games
