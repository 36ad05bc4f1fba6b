// The border, the lens flare and the screen shaker, drawn headlessly and read back from the frame.
#include "level/screen_border.h"

#include <gtest/gtest.h>

#include "level/lens_flare.h"
#include "level/level_parameters.h"
#include "level/screen_shaker.h"
#include "platform/harness.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "ui/bitmap_font.h"
#include "ui/fader.h"
#include "ui/mouse_pointer.h"
#include "ui/mouse_pointer_test_support.h"

namespace level {
namespace {

constexpr std::uint32_t kClear = 0x204060;

class ScreenEffectsTest : public ui::testing_support::PackFolderTest {
 protected:
  void SetUp() override {
    PackFolderTest::SetUp();
    if (IsSkipped()) return;
    harness_ = std::make_unique<platform::Harness>(platform::HarnessOptions{});
    ASSERT_TRUE(platform::openDisplay(800, 600));
    fader->setFadeValue(1);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      harness_.reset();
      platform::closeDisplay();
      mousePointer_.reset();
    }
    PackFolderTest::TearDown();
  }
  // Clears to a blue that no effect draws, draws, presents.
  template <class Draw>
  void frame(Draw draw) {
    platform::setClearColor(0x20, 0x40, 0x60);
    platform::clearScreen();
    draw();
    platform::presentFrame(0);
  }
  std::shared_ptr<ui::tScreenFader> fader = std::make_shared<ui::tScreenFader>();
  app::RunObjectOwner<ui::tMousePointer> mousePointer_{ui::mousePointer};

 private:
  std::unique_ptr<platform::Harness> harness_;
};

TEST_F(ScreenEffectsTest, BorderFramesTheRectangleAndMasksOutsideIt) {
  auto whole = tScreenBorder::Init(fader, 2, 0, 0, 800, 600);
  EXPECT_EQ(whole->centreX, 400);
  EXPECT_EQ(whole->centreY, 300);
  EXPECT_FALSE(whole->imgBorder_top);
  frame([&] { whole->draw(); });
  EXPECT_NE(shotPixel(5, 300), kClear);    // the left edge of the frame
  EXPECT_NE(shotPixel(400, 595), kClear);  // the bottom edge
  EXPECT_EQ(shotPixel(400, 300), kClear);  // the play area shows through
  EXPECT_EQ(shotPixel(100, 100), kClear);

  auto inset = tScreenBorder::Init(fader, 2, 150, 100, 500, 400);
  frame([&] { inset->draw(); });
  const std::uint32_t fill = shotPixel(50, 300);  // left band
  EXPECT_NE(fill, kClear);
  EXPECT_EQ(shotPixel(750, 300), fill);  // right band
  EXPECT_EQ(shotPixel(400, 40), fill);   // top band
  EXPECT_EQ(shotPixel(400, 560), fill);  // bottom band
  EXPECT_NE(shotPixel(155, 300), kClear);
  EXPECT_EQ(shotPixel(400, 300), kClear);

  // The titled border's header row is a full cell deep.
  auto titled = tScreenBorder::Init(fader, 1, 0, 0, 800, 600);
  ASSERT_TRUE(titled->imgBorder_top);
  EXPECT_EQ(titled->headerY, 35);
  frame([&] { whole->draw(); });
  const std::uint32_t plainAt50 = shotPixel(400, 50);
  frame([&] { titled->draw(); });
  EXPECT_EQ(plainAt50, kClear);
  EXPECT_NE(shotPixel(400, 50), kClear);

  // Faded out, it draws nothing.
  fader->setFadeValue(0);
  frame([&] { titled->draw(); });
  EXPECT_EQ(shotPixel(5, 300), kClear);
}

// The title is laid out once per name, so a border kept across changes of the name must draw each
// name as a border made for it does: short, long enough to take the scrollwork's room, none.
TEST_F(ScreenEffectsTest, TheHeadersTitleFollowsEachChangeOfTheLevelName) {
  if (!ui::gothFont.hasGlyph('O')) ui::loadFonts();
  const std::shared_ptr<tLevelParameters> kept = levelParameters;
  levelParameters = std::make_shared<tLevelParameters>();
  const auto header = [] {
    const platform::Pixmap shot = platform::captureFrame();
    return platform::pixmapRegion(shot, 0, 0, 680, 64);
  };
  auto border = tScreenBorder::Init(fader, 1, 0, 0, 680, 600);
  const std::string longName = "The Long Road Home Through the Marshes of Ostvar and the Library of Whispers";
  platform::PixelBuffer before;
  for (const std::string& name : {std::string("Ostvar's Harbour"), longName, std::string(), longName}) {
    levelParameters->general.levelName = name;
    frame([&] { border->draw(); });
    const platform::PixelBuffer seen = header().pixels();
    EXPECT_NE(seen, before) << "\"" << name << "\" drew as the name before it";
    frame([&] { tScreenBorder::Init(fader, 1, 0, 0, 680, 600)->draw(); });
    EXPECT_EQ(seen, header().pixels()) << "\"" << name << "\"";
    before = seen;
  }
  levelParameters = kept;
}

TEST_F(ScreenEffectsTest, LensFlareStringsItsSpritesThroughTheCentreAndFollowsTheWand) {
  const auto sprites = tLensFlare::layout(400, 300, 500, 300);
  EXPECT_FLOAT_EQ(sprites[0].x, 500);    // flare1 at the pointer
  EXPECT_NEAR(sprites[1].x, 275, 1e-3);  // flare5 at 1.25 on the far side
  EXPECT_NEAR(sprites[2].x, 300, 1e-3);  // flare2 at 1 on the far side
  EXPECT_NEAR(sprites[9].x, 550, 1e-3);  // flare2 at 1.5 beyond the pointer
  EXPECT_NEAR(sprites[9].y, 300, 1e-3);
  EXPECT_EQ(sprites[1].picture, 4);
  EXPECT_FLOAT_EQ(sprites[1].alphaFactor, 0.2f);
  const auto down = tLensFlare::layout(400, 300, 400, 400);
  EXPECT_NEAR(down[6].y, 325, 1e-3);  // flare3 at 0.25 toward the pointer
  EXPECT_NEAR(down[3].y, 250, 1e-3);  // flare2 at 0.5 away from it

  mousePointer_.own(std::make_unique<ui::tMousePointer>());
  auto flare = tLensFlare::Init(fader, 400, 300);
  platform::injectMouseMove(600, 300);
  platform::pollSystem();
  flare->Update();
  EXPECT_EQ(flare->visible, 0);  // the arrow shows no flare
  ui::mousePointer().SetStatus(ui::POINTER_WAND, 1);
  flare->Update();
  EXPECT_EQ(flare->visible, 1);
  frame([&] { flare->Draw(); });
  EXPECT_NE(shotPixel(600, 300), kClear);
  EXPECT_NE(shotPixel(150, 300), kClear);  // flare5's halo on the far side

  app::gameStats.display.mouseInWindow = 0;
  frame([&] { flare->Draw(); });
  EXPECT_EQ(shotPixel(600, 300), kClear);
  EXPECT_EQ(shotPixel(150, 300), kClear);
}

TEST(ScreenShaker, AmplitudeDecaysAndTheOriginReturnsHome) {
  struct Case {
    float amount;
    int updates;
  };
  for (Case c : {Case{0.03f, 1}, Case{5, 100}, Case{8, 160}}) {
    tScreenShaker shaker;
    shaker.setShake(c.amount);
    int n = 0;
    bool moved = false;
    while (shaker._shaking == 1 && n < 1000) {
      shaker.Update();
      ++n;
      const platform::PointF o = platform::getDrawOrigin();
      moved = moved || o.x != 0 || o.y != 0;
      if (shaker._shaking == 1) {
        EXPECT_LE(std::abs(o.x), shaker.shakeAmt);
        EXPECT_LE(std::abs(o.y), shaker.shakeAmt);
      }
    }
    EXPECT_EQ(n, c.updates) << c.amount;
    EXPECT_EQ(platform::getDrawOrigin().x, 0);
    EXPECT_EQ(platform::getDrawOrigin().y, 0);
    EXPECT_EQ(moved, c.amount > 1) << c.amount;
    shaker.Update();  // idle: nothing
    EXPECT_EQ(platform::getDrawOrigin().x, 0);
  }
}

}  // namespace
}  // namespace level
