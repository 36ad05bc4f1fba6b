/*
 * Tests the real GUI, driven through the fixture: scripted or injected pointer and key input, page
 * shows and hides with their fades, hover checks, slider drags, the Esc path and drawing. Scripted
 * tests call useScript before runFrames, which runs one GUI step and then draws and presents a
 * frame, so input scripted for frame N is seen by step N+1. Other tests inject input directly,
 * call pollSystem to deliver it, and then call hoverCheck or updateFaders themselves. Most results
 * are read from the parser's hover fields, the visiblePages list and the recording sound bank.
 */
#include "ui/gui.h"

#include <gtest/gtest.h>

#include "ui/gui_test_support.h"
#include "ui/menu_pages.h"

namespace ui {
namespace {

using testing_support::GuiFixture;

class Gui : public GuiFixture {};

// Which button a click reached in a step, 0 for none.
int clickedButton() {
  // A click counts only if the parser's hover kind is Button in that step; the button pointer is
  // still checked, and a null pointer gives 0.
  if (!gui().leftClicked() || gui().parser.hoverGadgetType != GadgetKind::Button) return 0;
  return gui().parser.hoverButton ? gui().parser.hoverButton->gadgetID : 0;
}

TEST_F(Gui, TitlePageTakesClicksOnlyOnceFadedInAndRollsOverOncePerButton) {
  useScript(
      "1 move 340 300\n"
      "10 click 340 300\n"  // the page is still fading in
      "60 click 340 300\n"  // Play
      "70 move 340 360\n"   // onto Game Options
      "80 click 340 360\n");
  gui().menupage[PAGE_TITLE].show(true, true, true, false);
  // The ChangePage sound plays when the page is shown, before any step has run.
  EXPECT_EQ(sound->count(GuiSound::ChangePage), 1);
  std::vector<std::pair<int, int>> clicks;  // step, gadget
  runFrames(90, [&](int step) {
    if (gui().leftClicked()) clicks.emplace_back(step, clickedButton());
  });
  ASSERT_EQ(clicks.size(), 3u);
  // The click scripted for frame 10 reaches step 11 while the page is still fading in, so the
  // click is seen but no button takes it.
  EXPECT_EQ(clicks[0], std::make_pair(11, 0));
  EXPECT_EQ(clicks[1], std::make_pair(61, GADGET_PLAY));
  EXPECT_EQ(clicks[2], std::make_pair(81, GADGET_OPTIONS));
  // Only two rollovers, for Play and for Game Options; staying on Play through the click at frame
  // 60 does not play it again.
  EXPECT_EQ(sound->count(GuiSound::Rollover), 2);
}

TEST_F(Gui, DeleteButtonsOverThePlayerButtonsTakeThePointer) {
  addProfiles({"Ann", "Bo", "Cy"});
  useScript("");
  gui().menupage[PAGE_CHOOSEPLAYER].show(true, true, false, true);
  runFrames(2);
  struct Case {
    float x, y;
    int hovered;  // 0: none
  };
  // (440, 175) lies on player 1's right end piece and on delete button 1's left piece.
  for (const Case& c : {Case{440, 175, 110}, Case{340, 185, 104}, Case{300, 225, 105}, Case{450, 265, 112},
                        Case{340, 360, 0} /* slot 5: no profile, disabled */}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // pollSystem delivers the move at once, without frames, so hoverCheck sees the new pointer
    // position in the same pass.
    platform::injectMouseMove(c.x, c.y);
    platform::pollSystem();
    gui().hoverCheck();
    // In the first case the point lies on both player 1's button and delete button 1; expecting
    // 110 shows that the delete button takes the pointer.
    EXPECT_EQ(gui().parser.hoverButton ? gui().parser.hoverButton->gadgetID : 0, c.hovered);
  }
}

TEST_F(Gui, SliderDragReachesTheSettingsIncludingTheReleaseStep) {
  app::gameStats.sound.effectsVolume = 5;
  // Track 280..430 (250 x 0.6); the knob of value 5 sits at 355.
  useScript(
      "2 move 355 220\n"
      "3 down\n"
      "5 move 325 220\n"   // 30 %: 3
      "7 move 400 220\n"   // 80 %: 8
      "9 move 500 220\n"   // past the end: 10
      "11 move 265 220\n"  // left of the track on the release step: 0
      "11 up\n");
  gui().menupage[PAGE_OPTIONS].show(true, true, false, true);
  std::vector<int> settings;
  // settings[i] holds the volume after step i+1, so settings[5] shows the move scripted for frame
  // 5, which reaches step 6. For that move, (325 - 280) / 150 = 0.3 of the range 0..10 gives 3.
  runFrames(14, [&](int) { settings.push_back(app::gameStats.sound.effectsVolume); });
  EXPECT_EQ(settings[5], 3);
  EXPECT_EQ(settings[7], 8);
  EXPECT_EQ(settings[9], 10);
  // The move and the release share frame 11; a final value of 0 shows that the release step still
  // applies the drag before the slider is let go.
  EXPECT_EQ(app::gameStats.sound.effectsVolume, 0);
  EXPECT_EQ(gui().slider.getValue(GADGET_EFFECTS_VOLUME), 0);
  EXPECT_EQ(gui().textbox.find(642)->text, "Off");
  EXPECT_EQ(gui().sliderHeld, 0);
  // The volume goes 5 to 3, 3 to 8, 8 to 10 and 10 to 0, which is four changes and therefore four
  // clicks.
  EXPECT_EQ(sound->count(GuiSound::Click), 4);  // one per change of the effects volume
}

TEST_F(Gui, APageReShownWhileFadingOutIsListedOnce) {
  tMenuPage& title = gui().menupage[PAGE_TITLE];
  tMenuPage& options = gui().menupage[PAGE_OPTIONS];
  title.show(true, true, false, true);
  gui().updateFaders();
  options.show(true, true, false, false);  // the title fades out
  for (int i = 0; i < 5; ++i) gui().updateFaders();
  // The title is shown again while it is still fading out from the options page's show, and it
  // must not gain a second entry in visiblePages.
  title.show(true, true, false, false);
  EXPECT_EQ(listed(PAGE_TITLE), 1);
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_TITLE);
  // Sixty steps are enough for every fade to end, leaving only the title listed at full alpha.
  for (int i = 0; i < 60; ++i) gui().updateFaders();
  ASSERT_EQ(gui().visiblePages.size(), 1u);
  EXPECT_EQ(gui().visiblePages[0], &title);
  EXPECT_FLOAT_EQ(title.fader.alpha, 1);

  // Showing a visible page without hiding others changes nothing.
  sound->played.clear();
  // Showing a page that is already visible, without hiding the others, plays no sound and leaves
  // its alpha unchanged.
  title.show(false, true, true, false);
  EXPECT_TRUE(sound->played.empty());
  EXPECT_FLOAT_EQ(title.fader.alpha, 1);
}

TEST_F(Gui, AFadeThatStartsOnItsTargetEnds) {
  tMenuPage& options = gui().menupage[PAGE_OPTIONS];
  options.show(true, true, false, true);  // instant: alpha 0 until the first step
  options.hide();                         // fades from 0 to 0
  gui().updateFaders();
  // A fade from 0 to 0 ends on its first step and drops the page from the list; if it did not, the
  // later show would leave the page listed twice.
  EXPECT_EQ(listed(PAGE_OPTIONS), 0);
  options.show(true, true, false, false);
  EXPECT_EQ(listed(PAGE_OPTIONS), 1);
}

TEST_F(Gui, PauseOverlayAndReturnToTheHud) {
  tMenuPage& hud = gui().menupage[PAGE_GEARS];
  tMenuPage& pause = gui().menupage[PAGE_PAUSED];
  hud.show(true, true, true, false);
  EXPECT_EQ(sound->count(GuiSound::ChangePage), 0);  // HUD pages never play it
  for (int i = 0; i < 60; ++i) gui().updateFaders();
  gui().button.show(GADGET_RETRY, true);  // the level's retry offer
  // The pause page is shown without hiding the HUD, which stays listed under it while the pause
  // page takes the input.
  pause.show(false, true, false, true);
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_PAUSED);
  EXPECT_EQ(listed(PAGE_GEARS), 1);
  hud.show(true, false, false, true);
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_GEARS);
  ASSERT_EQ(gui().visiblePages.size(), 1u);
  EXPECT_EQ(gui().visiblePages[0], &hud);
  // The retry button shown before the pause keeps its visible state after the HUD is shown again.
  EXPECT_EQ(gui().button.find(GADGET_RETRY)->visible, 1);  // not reset
}

TEST_F(Gui, EscQueuesTheTerminateEventAndTheQuitHandlingSeesTheInputPage) {
  std::vector<int> pages;
  gui().appTerminator = [&](int page) { pages.push_back(page); };
  gui().menupage[PAGE_QUIT].show(true, true, false, true);
  // Both presses land before a single update, so update sees them within one step.
  for (int press = 0; press < 2; ++press) {  // two presses within one step
    platform::injectKey(platform::Key::Escape, true);
    platform::injectKey(platform::Key::Escape, false);
  }
  deliver();
  gui().update();
  EXPECT_EQ(platform::pollEvent(), platform::EventId::AppTerminate);
  EXPECT_EQ(platform::pollEvent(), platform::EventId::AppTerminate);
  EXPECT_EQ(platform::pollEvent(), platform::EventId::None);
  // Two AppTerminate events are queued, one per press, but the quit handler runs once and is given
  // the page that takes input.
  EXPECT_EQ(pages, std::vector<int>{PAGE_QUIT});
}

TEST_F(Gui, OnlyTheInputPageAnswersThePointer) {
  // The title page fades out under the options page: its Play button at (340, 300) does not answer.
  gui().menupage[PAGE_TITLE].show(true, true, false, true);
  gui().menupage[PAGE_OPTIONS].show(false, true, false, true);
  gui().updateFaders();
  platform::injectMouseMove(340, 300);
  deliver();
  gui().hoverCheck();
  // The title page is still listed and fading, yet hoverCheck ignores its button because the
  // options page is the one taking input.
  EXPECT_EQ(gui().parser.hoverButton, nullptr);
  platform::injectMouseMove(340, 450);  // the options page's OK
  deliver();
  gui().hoverCheck();
  ASSERT_NE(gui().parser.hoverButton, nullptr);
  EXPECT_EQ(gui().parser.hoverButton->gadgetID, GADGET_OPTIONS_OK);
}

TEST_F(Gui, HoverTypeFollowsTheKindUnderThePointer) {
  app::gameStats.sound.effectsVolume = 5;  // the knob at 355
  gui().menupage[PAGE_OPTIONS].show(true, true, false, true);
  gui().updateFaders();
  struct Case {
    float x, y;
    GadgetKind type;
    int gadget;
  };
  for (const Case& c : {Case{445, 330, GadgetKind::CheckBox, GADGET_SHOW_INTRO},
                        Case{445, 375, GadgetKind::CheckBox, GADGET_FULLSCREEN},
                        Case{355, 220, GadgetKind::Slider, GADGET_EFFECTS_VOLUME},
                        Case{340, 450, GadgetKind::Button, GADGET_OPTIONS_OK}, Case{600, 100, GadgetKind::None, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    platform::injectMouseMove(c.x, c.y);
    platform::pollSystem();
    gui().hoverCheck();
    EXPECT_EQ(gui().parser.hoverGadgetType, c.type);
    int gadget = 0;
    // The hover pointer matching the expected kind is read only when that kind is expected, so in
    // the None case no pointer is touched.
    if (c.type == GadgetKind::CheckBox) gadget = gui().parser.hoverCheckbox->gadgetID;
    if (c.type == GadgetKind::Slider) gadget = gui().parser.hoverSlider->gadgetID;
    if (c.type == GadgetKind::Button) gadget = gui().parser.hoverButton->gadgetID;
    EXPECT_EQ(gadget, c.gadget);
  }
}

// Hovering is logic: it finds the same gadgets whatever scale and rotation the last drawing left,
// and leaves them for the next drawing.
TEST_F(Gui, HoverNeitherReadsNorChangesTheDrawState) {
  gui().menupage[PAGE_OPTIONS].show(true, true, false, true);
  gui().updateFaders();
  struct Left {
    float scale, rotation;
  };
  struct Case {
    float x, y;
    int gadget;
  };
  // The draw states left behind include zero and negative scales; none of them may shift where the
  // gadgets are found.
  for (const Left& left : {Left{0, 0}, Left{-3, 90}, Left{0.25f, 30}}) {
    for (const Case& c : {Case{445, 330, GADGET_SHOW_INTRO}, Case{340, 450, GADGET_OPTIONS_OK}}) {
      SCOPED_TRACE(testing::Message() << "scale " << left.scale << ", rotation " << left.rotation << " at " << c.x
                                      << "," << c.y);
      platform::setDrawScale(left.scale, left.scale);
      platform::setDrawRotation(left.rotation);
      platform::injectMouseMove(c.x, c.y);
      platform::pollSystem();
      gui().hoverCheck();
      const auto& hover = gui().parser;
      EXPECT_EQ(hover.hoverCheckbox ? hover.hoverCheckbox->gadgetID
                : hover.hoverButton ? hover.hoverButton->gadgetID
                                    : 0,
                c.gadget);
      const platform::DrawState after = platform::getDrawState();
      EXPECT_EQ(after.scaleX, left.scale);
      EXPECT_EQ(after.scaleY, left.scale);
      EXPECT_EQ(after.rotation, left.rotation);
    }
  }
  // Restores the default draw state so later tests do not start with the scale and rotation set
  // here.
  platform::setDrawState(platform::DrawState{});
}

TEST_F(Gui, HiddenAndDisabledButtonsDoNotAnswer) {
  gui().menupage[PAGE_GEARS].show(true, true, false, true);
  // Hiding the button instantly means it starts with no fade, so it is unhoverable from the first
  // check.
  gui().button.hide(GADGET_RETRY, true);  // as a level starts
  gui().updateFaders();
  auto hoveredAt = [](float x, float y) {
    platform::injectMouseMove(x, y);
    platform::pollSystem();
    gui().hoverCheck();
    return gui().parser.hoverButton ? gui().parser.hoverButton->gadgetID : 0;
  };
  auto retry = gui().button.find(GADGET_RETRY);
  const float x = retry->x + retry->width * retry->scale / 2, y = retry->y;
  EXPECT_EQ(hoveredAt(x, y), 0);
  gui().button.show(GADGET_RETRY, false);  // fades in over 20 steps, hoverable at once
  EXPECT_EQ(hoveredAt(x, y), GADGET_RETRY);
  // With the 0.05 step, 20 updates take btnAlpha from 0 to 1 (20 x 0.05 = 1).
  for (int i = 0; i < 20; ++i) retry->Update(true, 0.1f, 0.05f);
  EXPECT_EQ(retry->btnAlpha, 1);
  gui().button.disable(GADGET_RETRY);
  // Disabling the button removes it from hovering even though it is fully visible.
  EXPECT_EQ(hoveredAt(x, y), 0);
  gui().button.enable(GADGET_RETRY);
  gui().button.hide(GADGET_RETRY, false);  // fades out over 20 steps, unhoverable at once
  EXPECT_EQ(hoveredAt(x, y), 0);
  // Nineteen fade-out steps leave about 0.05 of alpha; the twentieth step brings it to 0.
  for (int i = 0; i < 19; ++i) retry->Update(false, 0.1f, 0.05f);
  EXPECT_GT(retry->btnAlpha, 0);
  retry->Update(false, 0.1f, 0.05f);
  EXPECT_EQ(retry->btnAlpha, 0);
}

TEST_F(Gui, ResetGuiLetsItsPagesBeShownAgain) {
  tMenuPage& tubes = gui().menupage[PAGE_TUBES];
  tubes.show(true, true, false, true);
  gui().ResetGUI();
  // ResetGUI empties visiblePages, so the next show is not treated as a show of a page that is
  // already visible.
  EXPECT_TRUE(gui().visiblePages.empty());
  tubes.show(false, true, false, true);
  EXPECT_EQ(listed(PAGE_TUBES), 1);
}

TEST_F(Gui, DrawShowsTheVisiblePagesButTheExceptedOne) {
  useScript("");
  gui().menupage[PAGE_TITLE].show(true, true, false, true);
  runFrames(2);
  auto litPixels = [] {
    platform::Pixmap frame = platform::captureFrame();
    int lit = 0;
    // Counts non-black pixels in a 180 x 40 area around the Play button; the alpha byte is masked
    // off.
    for (int y = 280; y < 320; ++y) {
      for (int x = 250; x < 430; ++x) lit += (frame.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    }
    return lit;
  };
  EXPECT_GT(litPixels(), 1000);  // the Play button
  platform::clearScreen();
  // The title page is passed as the page to leave out, so nothing is drawn where its Play button
  // sits.
  gui().Draw(1, PAGE_TITLE);
  platform::presentFrame(0);
  EXPECT_EQ(litPixels(), 0);
  // Draw leaves the draw alpha at 1 for whatever is drawn after it.
  EXPECT_EQ(platform::getDrawAlpha(), 1);
}

}  // namespace
}  // namespace ui
