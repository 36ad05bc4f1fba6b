/*
 * Tests for the menu pages, mostly built on the GUI fixture. They cover the widget table's id
 * rules, the pictures loaded from the content pack, what the choose-player, adventure, title and
 * time-trial pages show, and how widget lookups are scoped to pages. Each page test first sets the
 * global state the page reads (profiles, list pointer, current player, trophy room) and then calls
 * show, because the widgets are checked after show has run. The last two tests need no fixture:
 * they check the slider's pointer-to-value arithmetic and the highlight's ramp on their own.
 */
#include "ui/menu_pages.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "services/screens.h"
#include "ui/gui_test_support.h"

namespace ui {
namespace {

using testing_support::GuiFixture;

class MenuPages : public GuiFixture {};

// Rows are keyed on (page, kind, id). A shared id is reported once for each extra row that repeats
// a key already seen.
TEST(MenuPageTable, GadgetIdsAreUniquePerPageAndKindButWhereShared) {
  std::set<std::tuple<int, int, int>> seen;
  std::vector<int> duplicates;
  for (const WidgetRow& r : menuPageTable()) {
    // TextButton is counted as Button and TextOnly as TextBox. This way a text button that reuses
    // a plain button's id on the same page counts as a duplicate.
    const int kind = r.kind == WidgetKind::TextButton ? static_cast<int>(WidgetKind::Button)
                     : r.kind == WidgetKind::TextOnly ? static_cast<int>(WidgetKind::TextBox)
                                                      : static_cast<int>(r.kind);
    if (!seen.insert({r.page, kind, r.id}).second) duplicates.push_back(r.id);
  }
  // The expected list is exact, so any newly shared id, or the loss of one of these two, fails the
  // test.
  EXPECT_EQ(duplicates, (std::vector<int>{757, 759}));  // the credits' version lines and the notice's two lines
}

TEST_F(MenuPages, WidgetPicturesComeFromThePackWithTheirFrameLayouts) {
  struct Case {
    const char* name;
    platform::ImagePtr image;
    int size, frames;
  };
  // Every picture is square (size is both width and height); frames is the frame count the image
  // reports.
  for (const Case& c : {Case{"button", gui().button.img, 64, 6}, Case{"text box", gui().textbox.img, 64, 3},
                        Case{"header", gui().header.img, 64, 5}, Case{"logo", gui().logo.img, 256, 3},
                        Case{"slider", gui().slider.img, 64, 5}, Case{"check box", gui().checkBox.img, 64, 3}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.image);
    EXPECT_EQ(platform::imageWidth(c.image), c.size);
    EXPECT_EQ(platform::imageHeight(c.image), c.size);
    EXPECT_EQ(platform::imageFrameCount(c.image), c.frames);
  }
  // The extras page is expected to hold four wallpaper previews. Each one has its horizontal
  // handle at half its width; for example, a 256-pixel-wide preview has handleX 128.
  const auto& previews = gui().menupage[PAGE_EXTRAS].list.wallpapers;
  ASSERT_EQ(previews.size(), 4u);
  for (const auto& p : previews) {
    ASSERT_TRUE(p->img) << p->gadgetID;
    EXPECT_FLOAT_EQ(p->img->handleX(), platform::imageWidth(p->img) / 2.0f);
  }
}

TEST_F(MenuPages, ChoosePlayerListsSixProfilesFromThePointer) {
  struct Case {
    int profiles;
    int pointerBefore;
    int pointerAfter;
    bool upEnabled, downEnabled;
    int named;  // enabled, named slots
    const char* firstName;
  };
  const std::vector<std::string> names{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"};
  // Worked cases: with 8 profiles, a pointer of 5 becomes 2, the last start that still fills six
  // slots (2 + 6 = 8), and Down is disabled. With 7 profiles and pointer 0, Down is enabled
  // because a seventh profile lies beyond the six shown. A negative pointer becomes 0, and Up is
  // enabled only when the pointer is above 0.
  for (const Case& c : {Case{3, 0, 0, false, false, 3, "P1"}, Case{8, 2, 2, true, false, 6, "P3"},
                        Case{8, 5, 2, true, false, 6, "P3"} /* clamped after deletions */,
                        Case{7, 0, 0, false, true, 6, "P1"}, Case{3, -4, 0, false, false, 3, "P1"}}) {
    SCOPED_TRACE(testing::Message() << c.profiles << " profiles, pointer " << c.pointerBefore);
    app::playerProfiles().list.clear();
    for (int i = 0; i < c.profiles; ++i) app::playerProfiles().list.push_back({names[i], "x"});
    gui().playerListPtr = c.pointerBefore;
    gui().menupage[PAGE_CHOOSEPLAYER].show(true, true, false, true);
    EXPECT_EQ(gui().playerListPtr, c.pointerAfter);
    EXPECT_EQ(gui().button.find(GADGET_PLAYERS_UP)->enabled, c.upEnabled ? 1 : 0);
    EXPECT_EQ(gui().button.find(GADGET_PLAYERS_DOWN)->enabled, c.downEnabled ? 1 : 0);
    int named = 0;
    for (int k = 0; k < 6; ++k) {
      auto player = gui().button.find(app::playerButtonIds[k]);
      auto remove = gui().button.find(app::playerDeleteButtonIds[k]);
      EXPECT_EQ(player->enabled, remove->enabled);
      EXPECT_EQ(player->enabled == 1, !player->text.empty());
      // Empty slots are hidden as well, so the page shows no blank bars.
      EXPECT_EQ(player->visible, player->enabled);
      EXPECT_EQ(remove->visible, player->enabled);
      named += player->enabled;
    }
    EXPECT_EQ(named, c.named);
    // Button 104 is expected to show the name at the list pointer, so the pointer of 2 gives "P3".
    EXPECT_EQ(gui().button.find(104)->text, c.firstName);
    EXPECT_EQ(app::gameStats.lastPlayerUsed.name, "|");
  }
}

TEST_F(MenuPages, AdventurePagesWarnAboutASavedGame) {
  app::currentPlayer = std::make_shared<app::tPlayer>();
  app::currentPlayer->name = "Ann";
  // The continue button's enabled state follows hasSavedGame directly. The warning on text box 631
  // names the player only when a save exists and is empty otherwise.
  for (int saved : {0, 1}) {
    app::currentPlayer->hasSavedGame = static_cast<std::uint8_t>(saved);
    gui().menupage[PAGE_PLAYADVENTURE].show(true, true, false, true);
    EXPECT_EQ(gui().button.find(GADGET_CONTINUE_ADVENTURE)->enabled, saved);
    EXPECT_EQ(gui().textbox.find(631)->text,
              saved ? "(Warning: If you start a new adventure, saved progress for 'Ann' will be lost!)" : "");
  }
  // The title page, shown with a current player, greets that player by name and keeps the extras
  // button hidden.
  gui().menupage[PAGE_TITLE].show(true, true, false, true);
  EXPECT_EQ(gui().header.find(GADGET_WELCOME)->text, "Welcome back, Ann.");
  EXPECT_EQ(gui().button.find(GADGET_EXTRAS)->visible, 0);
}

// A trophy room screen whose Play, updateLogic and drawScreen do nothing and whose loopDone is
// true. Registering it runs nothing, and the test sets only its selectedLevel.
struct TestTrophyRoom : app::tTrophyRoomScreen {
  int Play() override { return 0; }
  void updateLogic() override {}
  void drawScreen() override {}
  bool loopDone() const override { return true; }
};

TEST_F(MenuPages, TimeTrialPanelShowsTheAwardOfTheBestPlace) {
  auto room = std::make_shared<TestTrophyRoom>();
  app::runningScreens().trophyRoom = room;
  app::currentPlayer = std::make_shared<app::tPlayer>();
  struct Case {
    int level, position;
    const char* award;  // nullptr: hidden
  };
  // Places 1 to 3 map to gold, silver and bronze. Places 0 and 4 hide the award, and level -1
  // hides both the award and the play button.
  for (const Case& c : {Case{7, 1, "Gold Award!"}, Case{7, 2, "Silver Award!"}, Case{7, 3, "Bronze Award!"},
                        Case{7, 0, nullptr}, Case{7, 4, nullptr}, Case{-1, 1, nullptr}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " place " << c.position);
    room->selectedLevel = c.level;
    // No score position is written for a level below 1.
    if (c.level > 0) app::currentPlayer->casualHighScorePosition[c.level] = c.position;
    gui().menupage[PAGE_TIMETRIAL].show(true, true, false, true);
    auto award = gui().textbox.find(731);
    EXPECT_EQ(award->visible, c.award ? 1 : 0);
    if (c.award) {
      EXPECT_EQ(award->text, c.award);
    }
    EXPECT_EQ(gui().button.find(733)->visible, c.level > 0 ? 1 : 0);
    if (c.level > 0) {
      // The expected title has two spaces before the single-digit level.
      EXPECT_EQ(gui().textbox.find(730)->text, "Level  7 - Best Times");
      EXPECT_EQ(gui().button.find(733)->text, "Play Level 7");
    }
  }
  app::runningScreens().trophyRoom.reset();
}

TEST_F(MenuPages, WidgetQueriesKeepTheirScopes) {
  gui().menupage[PAGE_TITLE].show(true, true, false, true);
  // setText on a text box id changes it even on a page that is not shown.
  gui().textbox.setText(782, "set from afar");  // text boxes: all pages
  EXPECT_EQ(gui().textbox.find(782, true)->text, "set from afar");
  gui().button.setText(783, "not here");  // buttons: the current page only
  // Button setText only reaches the current page, so button 783 keeps "OK".
  EXPECT_EQ(gui().button.find(783, true)->text, "OK");
  // Id 757 appears twice on the credits page; setText changes only the first box found, and the
  // second keeps its "Renderer: " line.
  gui().textbox.setText(757, "first");  // two boxes share 757: only the first changes
  auto& credits = gui().menupage[PAGE_CREDITS].list.textboxes;
  std::vector<std::string> versions;
  for (auto& t : credits) {
    if (t->gadgetID == 757) versions.push_back(t->text);
  }
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0], "first");
  // rfind with position 0 only matches at the start, so this checks the prefix.
  EXPECT_EQ(versions[1].rfind("Renderer: ", 0), 0u);
  // The effects slider is not on the title page, so getValue reports 0.
  EXPECT_EQ(gui().slider.getValue(GADGET_EFFECTS_VOLUME), 0);  // not on the current page

  gui().menupage[PAGE_OPTIONS].show(true, true, false, true);
  gui().slider.setValue(GADGET_EFFECTS_VOLUME, 12);
  // On the options page the slider is found, and 12 is expected to come back as 10.
  EXPECT_EQ(gui().slider.getValue(GADGET_EFFECTS_VOLUME), 10);
}

// Track from x = 100 to 300 mapped onto 0..10. For example, 160 is 30 % along, giving 3, and 170
// is 35 % along, giving 3.5, which rounds up to 4. Pointers left of the track give low, and
// pointers at or past its end give high.
TEST(GuiSlider, PointerToValue) {
  tGUISlider s;
  s.x = 100;
  s.width = 200;
  s.scale = 1;
  s.low = 0;
  s.high = 10;
  struct Case {
    float pointer;
    int value;
  };
  for (const Case& c : {Case{50, 0}, Case{100, 0}, Case{160, 3}, Case{170, 4} /* 35 %: half up */, Case{299.9f, 10},
                        Case{300, 10}, Case{900, 10}}) {
    EXPECT_EQ(s.valueAt(c.pointer), c.value) << c.pointer;
  }
  // With low = 2, a value equal to low puts the knob at offset 0, and the track's two ends read 2
  // and 10.
  s.low = 2;  // a track that does not start at 0
  s.value = 2;
  EXPECT_EQ(s.knobOffset(), 0);
  EXPECT_EQ(s.valueAt(100), 2);
  EXPECT_EQ(s.valueAt(300), 10);
}

// Rising by 0.1 per step reaches exactly 1 in 10 steps, and falling by 0.05 reaches exactly 0 in
// 20. The exact equality checks show the alpha lands on 1 and 0 rather than overshooting or
// stopping short. Each loop is capped at 50 steps so a failure still ends.
TEST(GuiHighlight, RampsAndSnaps) {
  tGUIHighlightAlpha h;
  int up = 0;
  while (h.alpha < 1 && up < 50) {
    h.stepHighlight(true, 0.1f, 0.05f);
    ++up;
  }
  EXPECT_EQ(up, 10);
  EXPECT_EQ(h.alpha, 1);
  int down = 0;
  while (h.alpha > 0 && down < 50) {
    h.stepHighlight(false, 0.1f, 0.05f);
    ++down;
  }
  EXPECT_EQ(down, 20);
  EXPECT_EQ(h.alpha, 0);
}

}  // namespace
}  // namespace ui
