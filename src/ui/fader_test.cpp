/*
 * Tests the ramp arithmetic of both faders and when the full-screen fader draws. run collects
 * alpha after each update so whole ramps can be compared. The drawing test opens a headless
 * 800x600 display and reads back the centre pixel of a captured frame.
 */
#include "ui/fader.h"

#include <gtest/gtest.h>

#include <vector>

#include "services/globals.h"
#include "platform/display.h"
#include "platform/image.h"

namespace ui {
namespace {

std::vector<float> run(tScreenFader& fader, int updates) {
  std::vector<float> values;
  for (int i = 0; i < updates; ++i) {
    fader.update();
    values.push_back(fader.alpha);
  }
  return values;
}

TEST(ScreenFader, RampsLandOnTheTargetWithinOneStep) {
  tScreenFader quarter;
  quarter.fade(0.25f, 0, 1);
  // The third step starts 0.25 short of 1, so it lands on 1 rather than needing a fourth step.
  EXPECT_EQ(run(quarter, 3), (std::vector<float>{0.25f, 0.5f, 1.0f}));
  EXPECT_EQ(quarter.status, 0);

  tScreenFader tenth;
  tenth.fade(0.1f, 0, 1);
  const std::vector<float> up = run(tenth, 9);
  // With a tenth, the eighth value is still below 1, and the ninth has come within one step and
  // landed.
  EXPECT_LT(up[7], 1.0f);
  EXPECT_EQ(up[8], 1.0f);
  EXPECT_EQ(tenth.status, 0);

  tScreenFader down;
  down.fade(0.1f, 1, 0);
  int updates = 0;
  while (down.status == 1 && updates < 20) {
    const float before = down.alpha;
    down.update();
    ++updates;
    EXPECT_LT(down.alpha, before);
  }
  EXPECT_EQ(down.alpha, 0.0f);
  EXPECT_LE(updates, 10);
}

TEST(ScreenFader, SetFadeValueAndRampsThatStartOnTheirTarget) {
  tScreenFader fader;
  fader.fade(0.1f, 0, 1);
  fader.update();
  fader.setFadeValue(0.3f);
  EXPECT_EQ(fader.status, 0);
  fader.update();
  EXPECT_EQ(fader.alpha, 0.3f);
  EXPECT_EQ(fader.targetAlpha, 0.3f);

  // A ramp from a value to itself ends at the first update instead of running for ever.
  fader.fade(0.1f, 0, 0);
  fader.update();
  EXPECT_EQ(fader.alpha, 0.0f);
  EXPECT_EQ(fader.status, 0);
}

TEST(FullScreenFader, FadeOutAtHalfSpeedEndsAfterOneUpdate) {
  tFullScreenFader fader;
  fader.fadeOut(0.5f);
  // Half speed from 0: the first step reaches 0.5, which is exactly one step short of 1, so it
  // lands.
  fader.update();
  EXPECT_EQ(fader.alpha, 1.0f);
  EXPECT_EQ(fader.status, 0);
  fader.fadeIn(0.5f);
  EXPECT_EQ(fader.alpha, 1.0f);
  EXPECT_EQ(fader.targetAlpha, 0.0f);
}

TEST(FullScreenFader, DrawsDarkeningOnlyWhenVisibleAndNotPaused) {
  platform::setHeadless(true);
  ASSERT_TRUE(platform::openDisplay(800, 600));
  tFullScreenFader fader;
  // A small pixmap replaces the loaded picture so the test does not rest on the asset; Draw
  // stretches it over the whole screen.
  fader.img = platform::imageFromPixmap(platform::Pixmap(4, 4, 0xFF000000u), platform::ImageFlags::None);

  struct Case {
    float alpha;
    bool paused;
    bool darkened;
  };
  for (const Case& c : {Case{0.5f, false, true}, Case{0.0f, false, false}, Case{0.5f, true, false}}) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " paused " << c.paused);
    app::globals().paused = c.paused;
    fader.alpha = c.alpha;
    platform::setClearColor(255, 255, 255);
    platform::clearScreen();
    fader.Draw();
    platform::presentFrame(0);
    const std::uint32_t centre = platform::captureFrame().pixel(400, 300);
    if (c.darkened) {
      // Over the white clear colour, a draw at alpha 0.5 brings the red channel (bits 16 to 23) to
      // about half, 128.
      EXPECT_NEAR(static_cast<int>((centre >> 16) & 255), 128, 2);
    } else {
      EXPECT_EQ(centre, 0xFFFFFFFFu);
    }
  }
  app::globals().paused = false;
  platform::setClearColor(0, 0, 0);
  platform::closeDisplay();
}

}  // namespace
}  // namespace ui
