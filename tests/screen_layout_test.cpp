// The layout check and the reference comparison on small made-up screens.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include "services/user_files_test_support.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "reference_pictures.h"
#include "screen_layout.h"
#include "ui/drawn_record.h"

namespace testing_support {
namespace {

constexpr std::uint32_t kLayer = 1u << 20;

// A w x h image, transparent but for an opaque white block in `opaque`.
platform::ImagePtr blockImage(int w, int h, const tBox& opaque) {
  auto image = std::make_shared<platform::Image>(w, h, 1, platform::ImageFlags{});
  platform::Pixmap* pixels = platform::lockImage(image, 0);
  if (!pixels) return nullptr;
  for (int y = static_cast<int>(opaque.y0); y < static_cast<int>(opaque.y1); ++y)
    for (int x = static_cast<int>(opaque.x0); x < static_cast<int>(opaque.x1); ++x) pixels->setPixel(x, y, 0xFFFFFFFFu);
  platform::unlockImage(image, 0);
  return image;
}

TEST(ScreenLayoutScan, FindsEachTagsBoxCentreAndWhetherItLeavesTheScreen) {
  platform::setDrawScale(1, 1);
  platform::hitTestRect(100, 200, 40, 20, 0, kLayer, 1);
  platform::hitTestRect(-30, 10, 60, 60, 0, kLayer, 2);    // half off the left edge
  platform::hitTestRect(-900, 300, 50, 50, 0, kLayer, 3);  // far beyond the scanned margin
  platform::hitTestRect(790, 590, 10, 10, 0, kLayer, 4);   // touching the corner from inside
  // An image shape: only its opaque half counts.
  const platform::ImagePtr image = blockImage(16, 16, {0, 0, 8, 16});
  ASSERT_TRUE(image);
  platform::setDrawScale(2, 2);
  platform::hitTestImage(image, 400, 300, 0, 0, kLayer, 5);
  platform::setDrawScale(1, 1);

  const auto shapes = scanHitLayer(kLayer);
  platform::clearHitLayers(kLayer);
  ASSERT_EQ(shapes.size(), 5u);
  const auto near = [](float a, float b) { return std::abs(a - b) <= 4; };
  const struct {
    int tag;
    tBox box;
    bool offScreen;
  } cases[] = {{1, {100, 200, 140, 220}, false},
               {2, {-32, 8, 32, 72}, true},
               {4, {788, 588, 800, 600}, false},
               {5, {400, 300, 416, 332}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const HitShape& s = shapes.at(c.tag);
    EXPECT_TRUE(near(s.box.x0, c.box.x0) && near(s.box.y0, c.box.y0) && near(s.box.x1, c.box.x1) &&
                near(s.box.y1, c.box.y1))
        << s.box.x0 << " " << s.box.y0 << " " << s.box.x1 << " " << s.box.y1;
    EXPECT_TRUE(near(s.cx, (c.box.x0 + c.box.x1) / 2) && near(s.cy, (c.box.y0 + c.box.y1) / 2)) << s.cx << " " << s.cy;
    EXPECT_EQ(s.offScreen, c.offScreen);
  }
  EXPECT_TRUE(shapes.at(3).offScreen);
}

TEST(ScreenLayoutFaults, EachRuleOnAMadeUpScreen) {
  ScreenLayout layout;
  layout.covers = {{"the header", {0, 0, 800, 55}, false}, {"the faerie's help bubble", {80, 500, 400, 600}, true}};
  const auto clickable = [](const char* name, tBox box, bool gui = false) {
    return Clickable{name,
                     box,
                     (box.x0 + box.x1) / 2,
                     (box.y0 + box.y1) / 2,
                     std::nullopt,
                     box.x0 < 0 || box.y0 < 0 || box.x1 > 800 || box.y1 > 600,
                     gui};
  };
  layout.clickables = {
      clickable("sound", {300, 200, 340, 240}),
      clickable("left out", {-20, 200, 20, 240}),
      clickable("in the header", {300, 20, 340, 60}),
      clickable("touching the header", {300, 40, 340, 100}),
      clickable("button over the header", {300, 10, 340, 50}, true),
      clickable("button under the bubble", {100, 540, 160, 580}, true),
  };
  Clickable shelf = clickable("shelf bottle 0", {700, 100, 720, 130});
  shelf.drawn = tBox{683, 80, 703, 110};
  layout.clickables.push_back(shelf);
  Clickable onPicture = clickable("shelf bottle 1", {700, 200, 720, 230});
  onPicture.drawn = tBox{698, 198, 722, 232};
  layout.clickables.push_back(onPicture);
  // A panel covers what it cuts, not what lies wholly on it, nor a tag whose shapes lie apart (its
  // centre is on none of them).
  layout.covers.push_back({"a panel at (500, 300)", {500, 300, 700, 450}, false, true});
  layout.clickables.push_back(clickable("potion on the panel", {550, 350, 590, 390}));
  layout.clickables.push_back(clickable("potion cut by the panel", {470, 330, 530, 390}));
  Clickable apart = clickable("potion in two places", {400, 320, 640, 360});
  apart.centreOnShape = false;
  layout.clickables.push_back(apart);
  layout.texts = {{"fits", "OK", {390, 295, 410, 305}, {300, 280, 500, 320}},
                  {"too long", "Continue Saved Game", {250, 295, 550, 305}, {300, 280, 500, 320}},
                  {"off the bottom", "Hello", {10, 595, 60, 610}, {0, 0, 800, 600}}};
  // Text over text: a label over a stock count; a shadow under its own text, a line just touching
  // the next, and a text hidden by a panel drawn between are none.
  layout.drawnTexts = {{"2 in stock", {100, 150, 160, 170}, 0},    {"Swap Potion", {140, 148, 230, 168}, 1},
                       {"Buy", {300, 150, 330, 170}, 2},           {"Buy", {301, 151, 331, 171}, 3},
                       {"First line", {300, 200, 380, 224}, 4},    {"Second line", {300, 221, 390, 245}, 5},
                       {"Under a panel", {520, 310, 600, 330}, 6}, {"Over the panel", {530, 312, 620, 332}, 8}};
  layout.drawnPanels = {{{500, 300, 700, 450}, 7}};

  std::vector<std::string> found;
  for (const LayoutFault& f : layoutFaults(layout)) found.push_back(f.shape + ": " + f.fault);
  EXPECT_EQ(found,
            (std::vector<std::string>{
                "left out: off screen", "in the header: under the header",
                "button under the bubble: under the faerie's help bubble", "shelf bottle 0: away from its picture",
                "potion cut by the panel: under a panel at (500, 300)", "too long: text cut by its box",
                "off the bottom: text cut by its box", "text 'Swap Potion': over text '2 in stock'"}));
}

// The faerie's rule: nothing drawn meets her or the bubble her messages need, whether drawn under
// them or over them (a beam); what only touches them, or lies beside them, does not.
TEST(ScreenLayoutFaults, NothingDrawnMeetsTheFaerieOrHerBubble) {
  ScreenLayout layout;
  layout.faerie = FaerieSpot{{584, 500, 672, 597}, {604, 296, 785, 496}, 10};
  layout.shapes = {{"the candle", {{720, 365, 740, 515}}, 5},
                   {"the clock", {{676, 560, 716, 600}}, 6},
                   {"the board", {{100, 100, 560, 500}, {540, 480, 590, 540}}, 1},
                   {"the beam", {{300, 280, 605, 296}, {300, 380, 700, 396}}, 12},
                   {"text box '0' (gadget 11)", {{672, 250, 698, 296.5f}}, 7}};
  std::vector<std::string> found;
  for (const LayoutFault& f : layoutFaults(layout)) found.push_back(f.shape + ": " + f.fault);
  EXPECT_EQ(found, (std::vector<std::string>{"the candle: under the faerie's bubble", "the board: under the faerie",
                                             "the beam: over the faerie's bubble"}));
  // The bubble drawn lower than where she was told to stand meets the clock.
  layout.faerie->shown = {604, 556, 785, 600};
  found.clear();
  for (const LayoutFault& f : layoutFaults(layout)) found.push_back(f.shape + ": " + f.fault);
  EXPECT_EQ(std::count(found.begin(), found.end(), "the clock: under the faerie's bubble as drawn"), 1) << found.size();
  layout.faerie.reset();  // a screen without her
  EXPECT_TRUE(layoutFaults(layout).empty());
}

// Her bubble is drawn at 0.8 of its message's opacity, the fader's alpha times the message's fade,
// wherever she stands.
TEST(ScreenLayoutFaults, TheFaeriesBubbleIsDrawnAtItsOpacity) {
  const struct {
    float bubble, fader, message;
    bool fault;
  } cases[] = {
      {0.8f, 1, 1, false},      // shown whole
      {0.4f, 0.5f, 1, false},   // over a fading screen
      {0.2f, 1, 0.25f, false},  // fading in
      {1, 1, 1, true},          // opaque
      {0.8f, 0.5f, 1, true},    // the fader left out
      {0.5f, 0.5f, 1, true},    // opaque over a fading screen
      {1, 1, 0, false},         // no message shows
  };
  for (const auto& c : cases) {
    ScreenLayout layout;
    layout.faerie = FaerieSpot{{20, 500, 100, 597}, {70, 520, 500, 600}, 10};
    layout.faerie->bubbleAlpha = c.bubble;
    layout.faerie->faderAlpha = c.fader;
    layout.faerie->messageAlpha = c.message;
    std::vector<std::string> found;
    for (const LayoutFault& f : layoutFaults(layout)) found.push_back(f.shape + ": " + f.fault);
    EXPECT_EQ(found, c.fault ? std::vector<std::string>{"the faerie's bubble: drawn at another opacity"}
                             : std::vector<std::string>{})
        << c.bubble << " for " << c.fader << " x " << c.message;
  }
}

// The text rule reads what the frame drew: a holder's picture is the opaque part of the pieces it
// drew (handle, draw scale and stretch applied), and a text it drew must stay inside it.
TEST(ScreenLayoutDrawn, ATextDrawnWiderThanItsHoldersPictureIsCut) {
  const platform::ImagePtr image = blockImage(16, 8, {4, 2, 12, 6});
  ASSERT_TRUE(image);
  const bool wasVirtual = platform::virtualClockInUse();
  platform::useVirtualClock(true);
  platform::setVirtualClock(1000);
  ui::recordDrawing(true);  // a fresh record
  platform::setImageHandle(image, 8, 4);
  platform::setDrawScale(2, 2);

  ui::beginHolder("button 'Continue' (gadget 1)", {}, 1);
  ui::recordPiece(image, 0, 100, 100);                  // (84, 92)-(116, 108), opaque (92, 96)-(108, 104)
  ui::recordStretchedPiece(image, 0, 200, 100, 32, 8);  // (168, 92)-(232, 108), opaque (184, 96)-(216, 104)
  ui::recordText("Continue", {95, 95, 210, 105}, 1);
  ui::recordText("Continue", {60, 95, 250, 105}, 0.2f);  // a glow fading out: not seen
  ui::endHolder();
  ui::beginHolder("button 'Big' (gadget 2)", {}, 1);
  ui::recordPiece(image, 0, 400, 300);
  ui::recordText("Big", {380, 290, 420, 310}, 1);
  ui::endHolder();
  ui::recordText("A loose line", {0, 400, 900, 420}, 1);  // no holder: only the screen's edge cuts it
  platform::advanceVirtualClock(16);
  const ScreenLayout layout = currentLayout();
  const ui::tDrawnFrame frame = ui::lastDrawnFrame();
  platform::setDrawScale(1, 1);
  platform::useVirtualClock(wasVirtual);

  ASSERT_EQ(frame.holders.size(), 2u);
  const tBox picture = ui::drawnPicture(frame.holders[0]);
  EXPECT_TRUE(picture.x0 == 92 && picture.y0 == 96 && picture.x1 == 216 && picture.y1 == 104)
      << picture.x0 << " " << picture.y0 << " " << picture.x1 << " " << picture.y1;
  std::vector<std::string> found;
  for (const LayoutFault& f : layoutFaults(layout)) found.push_back(f.shape + ": " + f.fault);
  EXPECT_EQ(found, (std::vector<std::string>{"button 'Big' (gadget 2) text: text cut by its box",
                                             "text 'A loose line': cut by the screen's edge"}));
}

TEST(ReferencePictures, EqualPasses_DifferentFailsNamingBothPictures_UpdatingWrites) {
  app::testing_support::TempFolder folder;
  const std::string references = folder.str() + "reference/", diffs = folder.str() + "diff/";
  std::filesystem::create_directories(references);
  platform::Pixmap drawn(8, 6, 0xFF102030u);
  EXPECT_FALSE(matchesReference("screen", drawn, references, diffs, false));  // no reference yet
  EXPECT_TRUE(matchesReference("screen", drawn, references, diffs, true));
  EXPECT_TRUE(std::filesystem::exists(references + "screen.png"));
  EXPECT_TRUE(matchesReference("screen", drawn, references, diffs, false));

  drawn.setPixel(3, 2, 0xFF112030u);
  const ::testing::AssertionResult differs = matchesReference("screen", drawn, references, diffs, false);
  ASSERT_FALSE(differs);
  const std::string why = differs.message();
  EXPECT_NE(why.find("1 pixels differ (by up to 1 in a channel) within (3, 2)-(3, 2)"), std::string::npos) << why;
  for (const std::string& file : {diffs + "screen.png", diffs + "screen-diff.png"}) {
    EXPECT_NE(why.find(file), std::string::npos) << why;
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
  }
  const auto diff = platform::loadPixmap(diffs + "screen-diff.png");
  ASSERT_TRUE(diff);
  EXPECT_EQ(diff->pixel(3, 2), 0xFFFF0000u);
  EXPECT_EQ(diff->pixel(0, 0), 0xFF04080Cu);  // the reference at a quarter
  EXPECT_FALSE(matchesReference("screen", platform::Pixmap(9, 6, 0xFF102030u), references, diffs, false));
}

}  // namespace
}  // namespace testing_support
